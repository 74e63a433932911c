// CTarvolenView: the editing keys of the table (Esc, Enter, Tab, the edges of the rows and of the
// translation column, Ctrl+Home and Ctrl+End), taken from the grid before it maps them itself.
#include "views/CTarvolenView.h"

#include "framework/docview/CCmdUI.h"
#include "res/resource.h"
#include "tablegrid/TTableGrid.h"

namespace {

BOOL IsKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

} // namespace

// The grid offers each key twice when its editor hands the key on: first the editor's report (lParam
// 0), before the editor acts, then the key the editor hands to the grid (lParam of the key). A key
// taken at the first offer never comes the second time.
BOOL CTarvolenView::OnGridKey(const TGridInput* pInput)
{
    if (pInput == NULL || pInput->message != WM_KEYDOWN || m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return FALSE;
    const int nRows = m_pGrid->GetRowCount();
    if (nRows <= 0 || IsKeyDown(VK_MENU))
        return FALSE;
    const BOOL bFromEditor = pInput->lParam == 0;
    const BOOL bCtrl = IsKeyDown(VK_CONTROL);
    const BOOL bShift = IsKeyDown(VK_SHIFT);
    const int nRow = m_pGrid->GetCurrentRow();
    TCellState state;
    m_pGrid->GetState(&state);
    const int nColumn = m_pGrid->DataToTable(state.CurrentColumn);

    switch (pInput->wParam) {
    case VK_RETURN:
        if (bCtrl)
            return FALSE;
        // On the last row (and in a filter of one row) Enter commits where it stands.
        if (m_pGrid->CommitEditor() && nRow + 1 < nRows)
            m_pGrid->GoToCell(nColumn, nRow + 1);
        return TRUE;
    case VK_DOWN:
    case VK_UP:
        if (bCtrl || bShift)
            return FALSE;
        if (pInput->wParam == VK_DOWN ? nRow + 1 < nRows : nRow > 0)
            return FALSE;   // the grid moves, committing on the way
        m_pGrid->CommitEditor();
        return TRUE;
    case VK_TAB: {
        if (bCtrl)
            return FALSE;
        const int nTarget = bShift ? nRow - 1 : nRow + 1;
        if (m_pGrid->CommitEditor() && nTarget >= 0 && nTarget < nRows)
            m_pGrid->GoToCell(COLUMN_TRANSLATION, nTarget);
        return TRUE;
    }
    case VK_HOME:
    case VK_END:
        if (bCtrl && !bShift) {
            m_pGrid->GoToCell(nColumn, pInput->wParam == VK_HOME ? 0 : nRows - 1);
            return TRUE;
        }
        [[fallthrough]];   // Home and End at the ends of the text
    case VK_LEFT:
    case VK_RIGHT:
        // The editor moves its caret inside the text itself; what it hands on at an end of the text
        // (or with Ctrl) would leave the translation column for the source text's.
        return !bShift && !bFromEditor && nColumn == COLUMN_TRANSLATION && m_nPane == PANE_DICTIONARY;
    }
    return FALSE;
}

void CTarvolenView::CancelEdit()
{
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL || m_pGrid->GetCurrentEditor() == NULL)
        return;
    m_pGrid->BeginEdit(TRUE);
}

BOOL CTarvolenView::OnEditingCommand(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    switch (nID) {
    case ID_EDIT_REPLACETEXT:
        if (nCode == CN_COMMAND)
            OpenFindDialog(TRUE);
        return TRUE;
    case ID_EDIT_FINDNEXTMATCH:
    case ID_EDIT_FINDPREVMATCH:
        if (nCode == CN_COMMAND)
            OnFindAgain(nID == ID_EDIT_FINDNEXTMATCH);
        return TRUE;
    }
    return FALSE;
}
