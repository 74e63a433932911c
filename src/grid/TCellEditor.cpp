// TCell: the in-place editor operations and the editor event hooks.
#include "grid/TCell.h"

#include <cstring>

#include "framework/CFont.h"

namespace {

// The buffer the editor text is read into on commit.
char g_szEditText[TCL_TEXTBUFFER];

const DWORD kEditorStyles[3] = {
    WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL | ES_LEFT,
    WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL | ES_CENTER,
    WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL | ES_RIGHT,
};

BOOL IsHandled(LRESULT lResult)
{
    return static_cast<int>(lResult) == TCL_HANDLED;
}

} // namespace

BOOL TCell::CreateEditors()
{
    CRect rcEmpty(0, 0, 0, 0);
    for (int i = 0; i < 3; i++) {
        if (Editors[i]->m_hWnd == NULL &&
            !Editors[i]->Create("EDIT", NULL, kEditorStyles[i], rcEmpty, this, static_cast<UINT>(i + 1)))
            return FALSE;
    }
    return TRUE;
}

BOOL TCell::IsOwnEditor(CWnd* pWnd)
{
    if (pWnd == NULL)
        return FALSE;
    for (const std::unique_ptr<CWnd>& editor : Editors) {
        if (pWnd == editor.get() || (pWnd->m_hWnd != NULL && pWnd->m_hWnd == editor->m_hWnd))
            return TRUE;
    }
    return FALSE;
}

HBRUSH TCell::RefreshEditorBrush()
{
    return CreateEditorBrush(TRUE);
}

HBRUSH TCell::CreateEditorBrush(BOOL bSolid)
{
    DeleteEditorBrush();
    EditorBrush.CreateSolidBrush(GetCellBkColor(State.CurrentColumn, State.CurrentRow));
    return static_cast<HBRUSH>(EditorBrush.m_hObject);
}

void TCell::DeleteEditorBrush()
{
    EditorBrush.DeleteObject();
}

CWnd* TCell::GetCellEditor(int col, int row)
{
    const TCellColumn* pColumn = GetColumn(col);
    if (pColumn == NULL)
        return NULL;
    if (!pColumn->OwnerEditor)
        return GetDefaultEditor(col, row);
    TCellQuery query;
    InitQuery(&query, col, row, TCQT_NONE, 0);
    if (!IsHandled(SendQuery(TCQ_EDITOR, &query)) || query.type != TCQT_EDITOR)
        return NULL;
    return reinterpret_cast<CWnd*>(query.value);
}

CWnd* TCell::GetDefaultEditor(int col, int row)
{
    const TCellColumn* pColumn = GetColumn(col);
    if (pColumn == NULL)
        return NULL;
    if ((pColumn->TextFormat & DT_CENTER) != 0)
        return Editors[1].get();
    if ((pColumn->TextFormat & DT_RIGHT) != 0)
        return Editors[2].get();
    return Editors[0].get();
}

void TCell::RestoreEditorFocus()
{
}

// Attaching an editor to the current cell follows with the editing machinery; until then no
// editor becomes active and the cells are only shown.
void TCell::SyncEditor(const TCellState* pOld, const TCellState* pNew)
{
    HideEditor();
}

BOOL TCell::HideEditor()
{
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL)
        return FALSE;
    ActiveEditor->SetWindowPos(NULL, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void TCell::PlaceEditor()
{
    HideEditor();
}

void TCell::DestroyEditor()
{
    if (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL)
        ActiveEditor->DestroyWindow();
}

void TCell::PrepareEditor()
{
}

void TCell::GetEditMask(CString* pMask, CString* pText)
{
    pMask->Empty();
    pText->Empty();
    TCellQuery query;
    InitQuery(&query, State.CurrentColumn, State.CurrentRow, TCQT_STRING, reinterpret_cast<INT_PTR>(pMask));
    if (!IsHandled(SendQuery(TCQ_EDITMASK, &query)))
        return;
    InitQuery(&query, State.CurrentColumn, State.CurrentRow, TCQT_STRING, reinterpret_cast<INT_PTR>(pText));
    SendQuery(TCQ_EDITTEXT, &query);
}

BOOL TCell::CommitEdit()
{
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL || GetColumn(State.CurrentColumn) == NULL)
        return TRUE;
    if (Columns[State.CurrentColumn].OwnerEditor)
        return !IsHandled(ActiveEditor->SendMessage(TCEM_COMMIT, static_cast<WPARAM>(State.CurrentColumn),
                                                    static_cast<LPARAM>(State.CurrentRow)));
    if (GetEditModify()) {
        GetEditText(g_szEditText, TCL_TEXTBUFFER);
        if (!ValidateCellText(State.CurrentColumn, State.CurrentRow, g_szEditText))
            return FALSE;
        SetEditModify(FALSE);
    }
    return TRUE;
}

BOOL TCell::BeginEdit(BOOL bReload)
{
    if (GetColumn(State.CurrentColumn) == NULL || State.CurrentRow < 0 || State.CurrentRow >= RowCount)
        return FALSE;
    if (ActiveEditor == NULL) {
        SyncEditor(&State, &State);
        if (ActiveEditor == NULL)
            return FALSE;
    }
    PlaceEditor();
    return TRUE;
}

BOOL TCell::CanLeaveCell(int col, int row)
{
    if (col == State.CurrentColumn && row == State.CurrentRow)
        return TRUE;
    return CommitEdit();
}

BOOL TCell::GetEditModify()
{
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL)
        return FALSE;
    return ActiveEditor->SendMessage(EM_GETMODIFY) != 0;
}

void TCell::SetEditModify(BOOL bModified)
{
    if (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL)
        ActiveEditor->SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified));
}

void TCell::SetEditFont(CFont* pFont, BOOL bRedraw)
{
    if (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL)
        ActiveEditor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != NULL ? pFont->m_hObject : NULL),
                                  bRedraw);
}

CFont* TCell::GetEditFont()
{
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL)
        return NULL;
    return CFont::FromHandle(reinterpret_cast<HFONT>(ActiveEditor->SendMessage(WM_GETFONT)));
}

void TCell::SetEditText(const char* pszText)
{
    if (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL)
        ActiveEditor->SetWindowText(pszText != NULL ? pszText : "");
}

int TCell::GetEditText(char* pszBuffer, int nSize)
{
    if (pszBuffer == NULL || nSize <= 0)
        return 0;
    pszBuffer[0] = '\0';
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL)
        return 0;
    return ActiveEditor->GetWindowText(pszBuffer, nSize);
}

void TCell::MoveEditor(const RECT& rcCell, const RECT& rcText)
{
}

void TCell::SelectEditor()
{
}

LRESULT TCell::OnEditErrSpace(WPARAM wParam, LPARAM lParam)
{
    return Notify(TCE_EDITERRSPACE, wParam, lParam);
}

LRESULT TCell::OnEditChange(WPARAM wParam, LPARAM lParam)
{
    return Notify(TCE_EDITCHANGE, wParam, lParam);
}

LRESULT TCell::OnEditKillFocus(WPARAM wParam, LPARAM lParam)
{
    return Notify(TCE_EDITKILLFOCUS, wParam, lParam);
}

LRESULT TCell::OnEditSetFocus(WPARAM wParam, LPARAM lParam)
{
    return Notify(TCE_EDITSETFOCUS, wParam, lParam);
}

LRESULT TCell::OnEditDblClk(WPARAM wParam, LPARAM lParam)
{
    return Notify(TCE_EDITDBLCLK, wParam, lParam);
}

LRESULT TCell::OnEditChar(WPARAM wParam, LPARAM lParam)
{
    return Notify(TCE_EDITCHAR, wParam, lParam);
}
