// CProblemsPane: the Problems pane: a read-only list of every shown finding of the checker, one row each.
#pragma once

#include <functional>

#include "check/CProblemIndex.h"
#include "framework/windows/CWnd.h"

class CDictionary;

class CProblemsPane : public CWnd
{
public:
    // The list's columns.
    enum { COLUMN_ROW, COLUMN_SEVERITY, COLUMN_CODE, COLUMN_MESSAGE, COLUMN_SOURCE, COLUMN_TRANSLATION, COLUMN_COUNT };
    static constexpr UINT LIST_ID = 1200;

    CProblemsPane();
    ~CProblemsPane() override;

    // A child of pParent with the control id nID, hidden; the list inside it.
    BOOL Create(CWnd* pParent, UINT nID);
    // What the list shows (not owned); fnOpen is called with an entry on Enter or a double-click.
    void SetSource(const CDictionary* pDict, CProblemIndex* pIndex, std::function<void(int nEntry)> fnOpen);
    // The findings changed from finding nFirstChanged on: the list takes their number and draws again
    // those of its rows on screen that show them.
    void Refresh(int nFirstChanged = 0);
    // Selects (and shows) the first finding at or after full row nRow.
    void SelectAtRow(int nRow);
    void SetListFont(HFONT hFont);

    HWND GetList() const { return m_hList; }
    int GetItemCount() const;
    int GetSelectedItem() const;
    // The text of one cell of the list, as the list shows it.
    CString GetItemText(int nItem, int nColumn);
    // Opens the entry of a finding (as Enter does); FALSE for an item that is none.
    BOOL OpenItem(int nItem);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // The finding of an item and the problems of its entry, kept for the list's questions about the
    // cells of one row.
    BOOL Fetch(int nItem);

    HWND m_hList;                       // the list view, a child of this window
    const CDictionary* m_pDict;         // not owned
    CProblemIndex* m_pIndex;            // not owned
    std::function<void(int nEntry)> m_fnOpen;
    int m_nFetched;                     // the item whose finding is below, -1 none
    int m_nEntry;
    CheckRule m_nRule;
    CString m_strMessage;
    CString m_strText;                  // the text handed out last
};
