// CNoteEditor: the Note column's editor: created over the grid, placed over the current cell while the grid uses it.
#include "CNoteEditor.h"

#include <algorithm>

#include "grid/TCellProtocol.h"

CNoteEditor::CNoteEditor()
    : m_pGrid(NULL), m_bEditing(FALSE), m_nColumn(-1), m_nRow(-1)
{
}

BOOL CNoteEditor::CreateEditor(TTableGrid* pGrid, UINT nId, int nMaxChars)
{
    m_pGrid = pGrid;
    CRect rcEmpty(0, 0, 0, 0);
    if (!Create("EDIT", NULL, WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS | ES_LEFT | ES_AUTOHSCROLL, rcEmpty, pGrid, nId))
        return FALSE;
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nMaxChars));
    return TRUE;
}

LRESULT CNoteEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCEM_BEGIN:
        OnBegin(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case TCEM_END:
        OnEnd();
        return 0;
    case WM_WINDOWPOSCHANGING:
        OnPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    }
    return TCellEdit::WindowProc(message, wParam, lParam);
}

void CNoteEditor::OnBegin(int col, int row)
{
    m_bEditing = TRUE;
    m_nColumn = col;
    m_nRow = row;
    CRect rc = CellRect();
    SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CNoteEditor::OnEnd()
{
    m_bEditing = FALSE;
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNoteEditor::OnPosChanging(WINDOWPOS* pPos)
{
    if (!m_bEditing || pPos == NULL || (pPos->flags & SWP_HIDEWINDOW) == 0 || m_pGrid == NULL)
        return;
    // While the grid moves to another cell it hides this editor before it says so with
    // TCEM_BEGIN or TCEM_END: that hide is let through.
    int col = -1, row = -1;
    if (!m_pGrid->GetCurrentCell(&col, &row) || col != m_nColumn || row != m_nRow)
        return;
    CRect rc = CellRect();
    pPos->flags &= ~static_cast<UINT>(SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    pPos->x = rc.left;
    pPos->y = rc.top;
    pPos->cx = rc.Width();
    pPos->cy = rc.Height();
}

CRect CNoteEditor::CellRect() const
{
    CRect rc(0, 0, 0, 0);
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return rc;
    m_pGrid->GetCellWindowRect(m_nColumn, m_nRow, &rc);
    rc.right -= 1;    // the grid lines stay in sight
    rc.bottom -= 1;
    CRect rcClient;
    m_pGrid->GetClientRect(&rcClient);
    rc.right = std::min(rc.right, rcClient.right);
    CRect rcSeen;
    if (rc.IsRectEmpty() || !rcSeen.IntersectRect(&rc, &rcClient))
        rc.SetRect(-rc.Width() - 1, -rc.Height() - 1, -1, -1);
    return rc;
}
