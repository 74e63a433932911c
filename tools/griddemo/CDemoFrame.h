// CDemoFrame: the demo's top-level window; hosts a TCell, answers its text queries and keeps the texts edited in it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "framework/windows/CWnd.h"
#include "grid/TCell.h"

class CDemoFrame : public CWnd
{
public:
    explicit CDemoFrame(int nRows);

    // The frame with its grid: a fixed row-number column and three titled data columns.
    BOOL CreateFrame();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT OnCreate();
    void OnSize(int cx, int cy);
    LRESULT OnQuery(UINT nCode, TCellQuery* pQuery);
    LRESULT OnValidate(const TCellQuery* pQuery);
    void OnGridNotify(const TCellNotify* pNotify);
    void OnMouseWheel(int nDelta);
    void PostNcDestroy() override;

    int m_nRows;
    TCell m_grid;
    std::map<std::pair<int, int>, std::string> m_texts;   // committed edits by (column, row)
};
