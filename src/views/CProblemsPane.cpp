// CProblemsPane: the table of the findings, its texts asked of the problem index row by row.
#include "views/CProblemsPane.h"

#include <algorithm>

#include "dictionary/CDictionary.h"
#include "framework/gdi/CFont.h"
#include "tablegrid/TTableGrid.h"

namespace {

struct ColumnInfo
{
    LPCSTR lpszTitle;
    int nWidth;     // in average characters of the table's font
    UINT nOptions;
};

const ColumnInfo kColumns[CProblemsPane::COLUMN_COUNT] = {
    {"Row", 7, TCO_ALIGNRIGHT | TCO_TITLERIGHT},
    {"Severity", 9, TCO_ALIGNLEFT | TCO_TITLELEFT},
    {"Code", 12, TCO_ALIGNLEFT | TCO_TITLELEFT},
    {"Message", 50, TCO_ALIGNLEFT | TCO_TITLELEFT},
    {"Source", 30, TCO_ALIGNLEFT | TCO_TITLELEFT},
    {"Translation", 30, TCO_ALIGNLEFT | TCO_TITLELEFT},
};

} // namespace

// The pane's table: its rows come and go at the end only, and its frame (title band, borders) stays as
// it is, so a change of their number lays out the rows and the scroll bars alone; the grid's own
// InsertRows and DeleteRows also lay out the frame again and paint at once, which under Wine takes most
// of a frame at a million rows.
class CProblemsPane::CTable : public TTableGrid
{
public:
    void SetRowsAtEnd(int nCount)
    {
        const int nOld = RowCount;
        if (nCount == nOld || nCount < 0 || RowFlags.empty())
            return;
        for (int r = nCount; r < nOld && SelectedCount > 0; r++)
            if (RowFlags[r] & TCR_SELECTED)
                SelectedCount--;
        const BYTE nEnd = RowFlags.back();   // the entry past the last row
        RowFlags.pop_back();
        RowFlags.resize(static_cast<size_t>(nCount), 0);
        RowFlags.push_back(nEnd);
        RowCount = nCount;
        RecalcLayout();
        UpdateScrollBars(TRUE);
        TCellState old, now;
        if (ChangeState(TCK_RESIZE, 0, 0, &old, &now, FALSE))
            ApplyState(&old, &now, TRUE);
        InvalidateFromRow(RowPosAt(std::min(nOld, nCount)));
    }
};

CProblemsPane::CProblemsPane()
    : m_pDict(NULL), m_pIndex(NULL), m_nFetched(-1), m_nEntry(-1), m_nMarked(-1)
{
}

CProblemsPane::~CProblemsPane() {}

BOOL CProblemsPane::Create(CWnd* pParent, UINT nID)
{
    if (!CWnd::Create(NULL, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    std::unique_ptr<CTable> pGrid(new CTable);
    if (!pGrid->Create(0, CRect(0, 0, 0, 0), this, GRID_ID))
        return FALSE;
    m_pGrid = std::move(pGrid);
    for (const ColumnInfo& column : kColumns)
        m_pGrid->AddTableColumn(column.lpszTitle, TGT_TEXT, FALSE, column.nWidth, FALSE, NULL, column.nOptions);
    m_pGrid->SetupColumns(0, 0);
    m_pGrid->SetEditMode(0);   // read-only: no cell opens an editor
    m_pGrid->SetOption(TGO_FORWARDKEYS, TRUE);   // Enter is the pane's
    m_pGrid->SetOption(TGO_CMD_OWNERCOLORS, TRUE);
    FitColumns();
    m_pGrid->ShowWindow(SW_SHOW);
    return TRUE;
}

void CProblemsPane::FitColumns()
{
    // Each column as wide as its share of average characters in the cells' font.
    CFont* pFont = m_pGrid->SetGridFont(NULL, 0x200, FALSE);
    HDC hDC = ::GetDC(m_pGrid->m_hWnd);
    HGDIOBJ hOld = pFont != NULL && pFont->m_hObject != NULL ? ::SelectObject(hDC, pFont->m_hObject) : NULL;
    TEXTMETRICA tm;
    const int nChar = ::GetTextMetricsA(hDC, &tm) ? tm.tmAveCharWidth : 7;
    if (hOld != NULL)
        ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_pGrid->m_hWnd, hDC);
    for (int i = 0; i < COLUMN_COUNT; i++)
        m_pGrid->SetTableColumnWidth(i, kColumns[i].nWidth * nChar + 12, TRUE, FALSE);
}

void CProblemsPane::SetListFont(HFONT hFont)
{
    LOGFONT lf;
    if (m_pGrid == NULL || hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf))
        return;
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return;
    m_pGrid->SetGridFont(&font, 0x200, TRUE);   // the grid keeps a font of its own made from it
    m_pGrid->RecalcRowHeight();
    FitColumns();
    m_pGrid->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
}

void CProblemsPane::SetSource(const CDictionary* pDict, CProblemIndex* pIndex, std::function<void(int nEntry)> fnOpen)
{
    m_pDict = pDict;
    m_pIndex = pIndex;
    m_fnOpen = std::move(fnOpen);
    m_nFetched = -1;
}

void CProblemsPane::Refresh(int nFirstChanged)
{
    m_nFetched = -1;
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return;
    const int nCount = m_pIndex != NULL && m_pIndex->IsBuilt() ? std::min(m_pIndex->GetFindingCount(), TG_MAXROWS) : 0;
    const int nOld = m_pGrid->GetRowCount();
    // Rows come and go at the end: the table paints again only from there down, and its scroll bar.
    if (nCount != nOld)
        m_pGrid->SetRowsAtEnd(nCount);
    // The rows above the first changed finding show what they showed; those on screen below it show
    // other findings now.
    TCellState state;
    m_pGrid->GetState(&state);
    const int nLast = std::min(state.LastVisibleRow, nCount - 1);
    for (int r = std::max(nFirstChanged, state.FirstVisibleRow); r <= nLast; r++)
        m_pGrid->RedrawRow(r, 0);
    m_nMarked = m_pGrid->GetCurrentRow();
}

TTableGrid* CProblemsPane::GetGrid() const
{
    return m_pGrid.get();
}

int CProblemsPane::GetItemCount() const
{
    return m_pGrid != NULL ? m_pGrid->GetRowCount() : 0;
}

int CProblemsPane::GetSelectedItem() const
{
    return m_pGrid != NULL ? m_pGrid->GetCurrentRow() : -1;
}

BOOL CProblemsPane::SelectItem(int nItem)
{
    if (m_pGrid == NULL || nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    TCellState state;
    m_pGrid->GetState(&state);
    m_pGrid->GoToCell(std::max(0, m_pGrid->DataToTable(state.CurrentColumn)), nItem);
    OnCurrentMoved();
    return TRUE;
}

void CProblemsPane::SelectAtRow(int nRow)
{
    if (m_pIndex == NULL)
        return;
    const int nCount = GetItemCount();
    if (nCount > 0)
        SelectItem(std::min(m_pIndex->GetFirstFindingAt(nRow), nCount - 1));
}

BOOL CProblemsPane::Fetch(int nItem)
{
    if (m_pIndex == NULL || m_pDict == NULL || !m_pIndex->IsBuilt() || nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    if (nItem == m_nFetched)
        return TRUE;
    int nEntry = -1;
    CheckRule nRule = CHECK_FORMAT;
    if (!m_pIndex->GetFinding(nItem, nEntry, nRule) || nEntry >= m_pDict->GetCount())
        return FALSE;
    CCheckProblem problems[CHECK_RULE_COUNT];
    const int n = m_pIndex->GetProblems(*m_pDict, nEntry, problems);
    const CCheckRuleInfo& rule = CTranslationCheck::GetRule(nRule);
    m_strCells[COLUMN_ROW].Format("%d", m_pIndex->GetFullRow(nEntry) + 1);
    m_strCells[COLUMN_SEVERITY] = rule.nSeverity == CHECK_ERROR ? "error" : "warning";
    m_strCells[COLUMN_CODE] = rule.lpszCode;
    m_strCells[COLUMN_MESSAGE].Empty();
    for (int i = 0; i < n; i++)
        if (problems[i].nRule == nRule)
            m_strCells[COLUMN_MESSAGE] = problems[i].strMessage;
    m_strCells[COLUMN_SOURCE] = CString(m_pDict->GetSource(nEntry));
    m_strCells[COLUMN_TRANSLATION] = CString(m_pDict->GetTranslation(nEntry));
    m_nFetched = nItem;
    m_nEntry = nEntry;
    return TRUE;
}

CString CProblemsPane::GetItemText(int nItem, int nColumn)
{
    if (nColumn < 0 || nColumn >= COLUMN_COUNT || !Fetch(nItem))
        return CString();
    return m_strCells[nColumn];
}

BOOL CProblemsPane::OpenItem(int nItem)
{
    if (!Fetch(nItem) || !m_fnOpen)
        return FALSE;
    m_fnOpen(m_nEntry);
    return TRUE;
}

LRESULT CProblemsPane::OnGetColor(WPARAM wAddress, LPARAM lParam)
{
    TGridColorRequest* pRequest = reinterpret_cast<TGridColorRequest*>(lParam);
    if (pRequest == NULL || m_pGrid == NULL || TG_ADDRESS_ROW(wAddress) != m_pGrid->GetCurrentRow() ||
        TG_ADDRESS_COLUMN(wAddress) >= COLUMN_COUNT)
        return 0;
    pRequest->color = ::GetSysColor(pRequest->what == 0 ? COLOR_HIGHLIGHT : COLOR_HIGHLIGHTTEXT);
    return 1;
}

void CProblemsPane::OnCurrentMoved()
{
    const int nRow = m_pGrid != NULL ? m_pGrid->GetCurrentRow() : -1;
    if (nRow == m_nMarked)
        return;
    if (m_nMarked >= 0 && m_nMarked < GetItemCount())
        m_pGrid->RedrawRow(m_nMarked, 0);
    m_nMarked = nRow;
    if (nRow >= 0)
        m_pGrid->RedrawRow(nRow, 0);
}

BOOL CProblemsPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const TGridInput* pInput = reinterpret_cast<const TGridInput*>(lParam);
    if (pInput == NULL || m_pGrid == NULL || pInput->hwndFrom != m_pGrid->m_hWnd)
        return CWnd::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    if (pInput->message == WM_KEYDOWN && pInput->wParam == VK_RETURN) {
        OpenItem(GetSelectedItem());
        *pResult = 1;
    }
    return TRUE;
}

LRESULT CProblemsPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TGN_GETDATA:
        return Fetch(TG_ADDRESS_ROW(lParam)) && TG_ADDRESS_COLUMN(lParam) < COLUMN_COUNT
                   ? reinterpret_cast<LRESULT>(static_cast<LPCSTR>(m_strCells[TG_ADDRESS_COLUMN(lParam)]))
                   : 0;
    case TGN_GETEDITKIND:
        return TGE_READONLY;
    case TGN_GETCOLOR:
        return OnGetColor(wParam, lParam);
    case WM_COMMAND:
        if (m_pGrid != NULL && reinterpret_cast<HWND>(lParam) == m_pGrid->m_hWnd) {
            if (HIWORD(wParam) == TGC_CHANGED)
                OnCurrentMoved();
            else if (HIWORD(wParam) == TGC_DBLCLK)
                OpenItem(GetSelectedItem());
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL && lParam == 0)
            return 0;   // Esc in the table: nothing to cancel
        break;
    case WM_SIZE:
        if (m_pGrid != NULL && m_pGrid->m_hWnd != NULL)
            m_pGrid->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (m_pGrid != NULL && m_pGrid->m_hWnd != NULL)
            m_pGrid->SetFocus();
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the table covers the pane
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
