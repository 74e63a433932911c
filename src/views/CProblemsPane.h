// CProblemsPane: the Problems pane: a read-only table of every shown finding of the checker, one row each.
#pragma once

#include <functional>
#include <memory>

#include "check/CProblemIndex.h"
#include "framework/windows/CWnd.h"

class CDictionary;
class TTableGrid;

// The findings are rows of the program's own table grid, its texts asked of the problem index row by row:
// a change of the findings' number adds or removes rows at the end and paints only the rows on screen
// that show other findings now.
class CProblemsPane : public CWnd
{
public:
    // The table's columns.
    enum { COLUMN_ROW, COLUMN_SEVERITY, COLUMN_CODE, COLUMN_MESSAGE, COLUMN_SOURCE, COLUMN_TRANSLATION, COLUMN_COUNT };
    static constexpr UINT GRID_ID = 1200;

    CProblemsPane();
    ~CProblemsPane() override;

    // A child of pParent with the control id nID, hidden; the table inside it.
    BOOL Create(CWnd* pParent, UINT nID);
    // What the table shows (not owned); fnOpen is called with an entry on Enter or a double-click.
    void SetSource(const CDictionary* pDict, CProblemIndex* pIndex, std::function<void(int nEntry)> fnOpen);
    // The findings changed from finding nFirstChanged on: the table takes their number and paints again
    // those of its rows on screen that show them.
    void Refresh(int nFirstChanged = 0);
    // Selects (and shows) the first finding at or after full row nRow.
    void SelectAtRow(int nRow);
    // Makes finding nItem the selected one and shows it; FALSE for an item that is none.
    BOOL SelectItem(int nItem);
    // The table's font: the cells take it, and the columns their widths in its characters.
    void SetListFont(HFONT hFont);

    TTableGrid* GetGrid() const;
    int GetItemCount() const;
    // The selected finding, -1 when the table is empty.
    int GetSelectedItem() const;
    // The text of one cell of the table, as the table shows it.
    CString GetItemText(int nItem, int nColumn);
    // Opens the entry of a finding (as Enter does); FALSE for an item that is none.
    BOOL OpenItem(int nItem);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    class CTable;

    // The finding of an item and the texts of its cells, kept for the table's questions about the
    // cells of one row.
    BOOL Fetch(int nItem);
    // The selected row's colours: the whole row is marked, as a list marks its selected item.
    LRESULT OnGetColor(WPARAM wAddress, LPARAM lParam);
    void OnCurrentMoved();
    void FitColumns();

    std::unique_ptr<CTable> m_pGrid;
    const CDictionary* m_pDict;         // not owned
    CProblemIndex* m_pIndex;            // not owned
    std::function<void(int nEntry)> m_fnOpen;
    int m_nFetched;                     // the item whose cells are below, -1 none
    int m_nEntry;
    CString m_strCells[COLUMN_COUNT];
    int m_nMarked;                      // the row painted as selected, -1 none
};
