// CTableDemoFrame: the demo's window for a TTableGrid; answers TGN_GETDATA and TGN_SETDATA from arrays.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <map>
#include <string>
#include <vector>

#include "framework/windows/CWnd.h"
#include "CNoteEditor.h"
#include "tablegrid/TProfileWidthStore.h"
#include "tablegrid/TTableGrid.h"

class CTableDemoFrame : public CWnd
{
public:
    explicit CTableDemoFrame(int nRows);
    ~CTableDemoFrame() override;

    // The frame with its table: a row-number fixed column, a text column, a note typed into the
    // frame's own editor (edit kind TGE_OWNER: the grid asks for it with TGN_EDITREQUEST), a count
    // with digits and fill, a hexadecimal column, a price with implied decimals (the three under
    // one group caption), a colour, a state with images picked from a dropped list, a toggled flag,
    // a priority in the attached list editor (hot keys l, m, h) and a level stepped by Space or a
    // double-click. Rows are moved by dragging them in the row header or with Ctrl+Up/Down; the
    // column widths are kept in tabledemo.ini beside the program; cells have tooltips.
    BOOL CreateFrame();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT OnCreate();
    void OnSize(int cx, int cy);
    const void* OnGetData(int col, int row);
    LRESULT OnSetData(const TGridChange* pChange);
    int OnGetEditKind(int col, int row);
    LRESULT OnEditRequest(const TGridChange* pChange);
    void OnMoveRow(int target, int row);
    const char* OnToolTip(int col, int row);
    int DataRow(int row) const { return m_order[static_cast<size_t>(row)]; }
    void PostNcDestroy() override;
    HIMAGELIST MakeStateImages();

    int m_nRows;
    TProfileWidthStore m_widths;   // the grid saves into it when it is destroyed: declared before it
    CNoteEditor m_noteEditor;   // a child of m_grid: declared first, so the grid goes first
    TTableGrid m_grid;
    HIMAGELIST m_hImages;
    std::vector<int> m_counts;
    std::vector<DWORD> m_flags;
    std::vector<int> m_prices;
    std::vector<BYTE> m_states;
    std::vector<BYTE> m_done;
    std::vector<BYTE> m_priority;
    std::vector<BYTE> m_level;
    std::vector<int> m_order;             // shown row -> row of the arrays (rows can be moved)
    std::map<int, std::string> m_texts;   // edited texts by row; the others are made from the row
    std::map<int, std::string> m_notes;   // notes by row; the other rows have none
    std::map<int, COLORREF> m_colors;
    // The value handed out last for a column whose values are made on request.
    int m_nNumber;
    COLORREF m_crColor;
    char m_szText[64];
    char m_szTip[96];
};
