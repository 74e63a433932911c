// TCell: the in-place editor operations and the editor event hooks.
#include "grid/TCell.h"

#include <algorithm>
#include <cstring>

#include "framework/gdi/CFont.h"

namespace {

// The class of the own editors; NULL: plain CWnd objects.
CRuntimeClass* g_pEditorClass = NULL;

// Left, centred and right-aligned: ES_MULTILINE makes the centred and right alignment work; the
// editors are used as single-line fields.
const DWORD kEditorStyles[3] = {
    WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL | ES_LEFT,
    WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL | ES_CENTER,
    WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOHSCROLL | ES_RIGHT,
};

BOOL IsHandled(LRESULT lResult)
{
    return static_cast<int>(lResult) == TCL_HANDLED;
}

BOOL HasWindow(const CWnd* pWnd)
{
    return pWnd != NULL && pWnd->m_hWnd != NULL;
}

} // namespace

// ---- The editor objects ----

CRuntimeClass* TCell::SetEditorClass(CRuntimeClass* pClass)
{
    if (pClass != NULL && (pClass->m_pfnCreateObject == NULL || !pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))))
        return NULL;
    CRuntimeClass* pOld = g_pEditorClass;
    g_pEditorClass = pClass;
    return pOld;
}

CRuntimeClass* TCell::GetEditorClass()
{
    return g_pEditorClass;
}

CWnd* TCell::NewEditorObject()
{
    if (g_pEditorClass != NULL) {
        CObject* pObject = g_pEditorClass->CreateObject();
        if (pObject != NULL)
            return static_cast<CWnd*>(pObject);
    }
    return new CWnd;
}

BOOL TCell::IsCellEditable(int col, int row) const
{
    return !IsCellReadOnly(col, row) && !Columns[col].NoEditor;
}

LRESULT TCell::SendToEditor(CWnd* pEditor, UINT message, WPARAM wParam, LPARAM lParam)
{
    return HasWindow(pEditor) ? ::SendMessageA(pEditor->m_hWnd, message, wParam, lParam) : 0;
}

BOOL TCell::CreateEditors()
{
    CRect rcEmpty(0, 0, 0, 0);
    for (int i = 0; i < 3; i++) {
        if (Editors[i]->m_hWnd != NULL)
            continue;
        // An editor class chosen after the grid was constructed still applies to its windows.
        if (g_pEditorClass != NULL && Editors[i]->GetRuntimeClass() != g_pEditorClass) {
            if (ActiveEditor == Editors[i].get())
                ActiveEditor = NULL;
            Editors[i].reset(NewEditorObject());
        }
        if (!Editors[i]->Create("EDIT", NULL, kEditorStyles[i], rcEmpty, this, static_cast<UINT>(i + 1)))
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

// ---- Attaching, placing and focusing the editor ----

void TCell::RestoreEditorFocus()
{
    if (m_hWnd == NULL || State.Focus != 1)
        return;
    HWND hFocus = ::GetFocus();
    int col = State.CurrentColumn, row = State.CurrentRow;
    if (hFocus == m_hWnd) {
        if (GetColumn(col) != NULL && IsCellEditable(col, row) && HasWindow(ActiveEditor))
            ActiveEditor->SetFocus();
        return;
    }
    // Only a focus inside the grid is taken back: a focus flag that is out of date must not pull
    // the focus away from another window.
    BOOL bInside = hFocus != NULL && ::IsChild(m_hWnd, hFocus);
    if (bInside && (!HasWindow(ActiveEditor) || IsCellReadOnly(col, row)))
        SetFocus();
}

void TCell::SyncEditor(const TCellState* pOld, const TCellState* pNew)
{
    HideEditor();
    int col = State.CurrentColumn, row = State.CurrentRow;
    CWnd* pEditor = NULL;
    if (ColumnCount > 0 && RowCount > 0 && GetColumn(col) != NULL && row >= 0 && row < RowCount &&
        IsCellEditable(col, row))
        pEditor = GetCellEditor(col, row);

    if (ActiveEditor != NULL && ActiveEditor != pEditor)
        SendToEditor(ActiveEditor, TCEM_END, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    BOOL bMoved = pOld->CurrentColumn != pNew->CurrentColumn || pOld->CurrentRow != pNew->CurrentRow;
    BOOL bChanged = pEditor != NULL && (bMoved || pEditor != ActiveEditor);
    ActiveEditor = pEditor;
    if (!bChanged)
        return;

    SendToEditor(pEditor, TCEM_BEGIN, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    if (Columns[col].OwnerEditor)
        return;   // the owner's editor fills itself
    // Moving up or down keeps the caret's character position.
    DWORD dwCaret = 0, dwEnd = 0;
    BOOL bKeepCaret = pOld->CurrentColumn == pNew->CurrentColumn && pOld->CurrentRow != pNew->CurrentRow &&
                      HasWindow(pEditor);
    if (bKeepCaret)
        pEditor->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwCaret), reinterpret_cast<LPARAM>(&dwEnd));
    SelectEditor();
    PrepareEditor();
    SetEditText(GetCellText(col, row));
    SetEditModify(FALSE);
    if (bKeepCaret && HasWindow(ActiveEditor)) {
        ActiveEditor->SendMessage(EM_SETSEL, dwCaret, static_cast<LPARAM>(dwCaret));
        ActiveEditor->SendMessage(EM_SCROLLCARET);
    }
}

BOOL TCell::HideEditor()
{
    if (!HasWindow(ActiveEditor))
        return FALSE;
    // A move hides the editor up to three times; only the first costs a window change.
    if ((::GetWindowLongA(ActiveEditor->m_hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
        return TRUE;
    if (EditorHideDeferred) {
        if (DeferredHide != NULL && DeferredHide != ActiveEditor->m_hWnd && ::IsWindow(DeferredHide))
            ::SetWindowPos(DeferredHide, NULL, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        DeferredHide = ActiveEditor->m_hWnd;
        return TRUE;
    }
    ActiveEditor->SetWindowPos(NULL, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void TCell::PlaceEditor()
{
    HideEditor();
    if (m_hWnd == NULL)
        return;
    int col = State.CurrentColumn, row = State.CurrentRow;
    if (IsCellReadOnly(col, row) || !HasWindow(ActiveEditor)) {
        SetEditModify(FALSE);
    } else {
        CRect rcCell, rcText, rcClient;
        GetCellWindowRect(col, row, &rcCell);
        GetCellTextRect(col, row, &rcText);
        rcText.OffsetRect(-State.ScrollX, -State.ScrollY);
        GetClientRect(&rcClient);
        rcCell.right = std::min(rcCell.right, rcClient.right);
        rcText.right = std::min(rcText.right, rcClient.right);
        CSFont* pFont = Fonts.GetAt(GetCellFont(col, row));
        // The edit control lays its text out again on every WM_SETFONT, even with the same font.
        if (pFont != NULL && ActiveEditor->SendMessage(WM_GETFONT) != reinterpret_cast<LRESULT>(pFont->m_hObject))
            SetEditFont(pFont, FALSE);
        MoveEditor(rcCell, rcText);
    }
    RestoreEditorFocus();
}

void TCell::DestroyEditor()
{
    if (HasWindow(ActiveEditor))
        ActiveEditor->DestroyWindow();
}

void TCell::PrepareEditor()
{
    if (!IsOwnEditor(ActiveEditor) || !HasWindow(ActiveEditor))
        return;
    CString strMask, strText;
    GetEditMask(&strMask, &strText);
    ActiveEditor->SendMessage(TCEM_SETMASK, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(strMask)),
                              reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText)));
    // Without a mask the column's limit applies; a column without one lifts the limit another
    // column left behind.
    if (strMask.IsEmpty()) {
        const TCellColumn* pColumn = GetColumn(State.CurrentColumn);
        int nLimit = pColumn != NULL && pColumn->MaxChars > 0 ? pColumn->MaxChars : 0;
        ActiveEditor->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nLimit));
    }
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
    if (!HasWindow(ActiveEditor) || GetColumn(State.CurrentColumn) == NULL)
        return TRUE;
    if (Columns[State.CurrentColumn].OwnerEditor)
        return !IsHandled(SendToEditor(ActiveEditor, TCEM_COMMIT, static_cast<WPARAM>(State.CurrentColumn),
                                       static_cast<LPARAM>(State.CurrentRow)));
    if (GetEditModify()) {
        char szText[TCL_TEXTBUFFER];
        GetEditText(szText, TCL_TEXTBUFFER);
        if (!ValidateCellText(State.CurrentColumn, State.CurrentRow, szText))
            return FALSE;   // the text stays in the editor, modified
        SetEditModify(FALSE);
    }
    return TRUE;
}

BOOL TCell::BeginEdit(BOOL bReload)
{
    int col = State.CurrentColumn, row = State.CurrentRow;
    if (GetColumn(col) == NULL || row < 0 || row >= RowCount)
        return FALSE;
    // A cell that has stopped being editable (edit mode off, a column or row made read-only or
    // without editor) lets its editor go as a state change would.
    if (ActiveEditor == NULL || !IsCellEditable(col, row)) {
        SyncEditor(&State, &State);
        if (ActiveEditor == NULL) {
            RestoreEditorFocus();
            return FALSE;
        }
    }
    SendToEditor(ActiveEditor, TCEM_END, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    if (IsEditModeOn())
        SendToEditor(ActiveEditor, TCEM_BEGIN, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    if (Columns[col].OwnerEditor)
        return TRUE;
    // The editor stays shown while it is refilled and placed again (as after a move in the page).
    BOOL bDefer = DeferEditorHide();
    HideEditor();
    // A relayout keeps what was typed and not yet committed.
    if (bReload || !GetEditModify()) {
        SelectEditor();
        PrepareEditor();
        SetEditText(GetCellText(col, row));
        SetEditModify(FALSE);
    }
    PlaceEditor();
    if (bDefer)
        EndEditorHideDeferral();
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
    if (!IsOwnEditor(ActiveEditor) || !HasWindow(ActiveEditor))
        return;
    CWnd* pEditor = ActiveEditor;
    CRect rcWindow, rcFormat;
    BOOL bFramed = (Style & TCLS_NOFOCUSRECT) != 0 && ::GetFocus() == pEditor->m_hWnd;
    BOOL bStyleChanged;
    if (bFramed) {
        // Without a focus frame the focused editor shows a sunken edge over the whole cell.
        bStyleChanged = pEditor->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        rcWindow = rcCell;
        const TCellColumn* pColumn = GetColumn(State.CurrentColumn);
        if (pColumn != NULL && pColumn->HasImage)
            rcWindow.left += pColumn->ImageWidth + 4;
        rcWindow.top += 1;
        rcFormat = rcText;
        rcFormat.OffsetRect(-rcWindow.left, -rcWindow.top);
        rcFormat.DeflateRect(2, 2);
    } else {
        bStyleChanged = pEditor->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
        rcWindow = rcText;
        rcFormat.SetRect(0, 0, rcText.right - rcText.left, rcText.bottom - rcText.top);
    }
    rcFormat.right += 1;
    // An editor still shown from the last cell is moved without its old pixels: it shows new text.
    if (pEditor->m_hWnd == DeferredHide)
        DeferredHide = NULL;
    pEditor->SetWindowPos(NULL, rcWindow.left, rcWindow.top, std::max(rcWindow.Width(), 0),
                          std::max(rcWindow.Height(), 0),
                          SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOCOPYBITS | (bStyleChanged ? SWP_FRAMECHANGED : 0));
    // The edit control recomputes its formatting rectangle when it is sized, so it is set after.
    pEditor->SendMessage(bFramed ? EM_SETRECTNP : EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rcFormat));
}

void TCell::SelectEditor()
{
    const TCellColumn* pColumn = GetColumn(State.CurrentColumn);
    if (pColumn != NULL && pColumn->OwnerEditor)
        return;
    CWnd* pEditor = GetCellEditor(State.CurrentColumn, State.CurrentRow);
    ActiveEditor = pEditor;
    // The focus follows when the cell changes to an editor of another alignment.
    HWND hFocus = ::GetFocus();
    if (hFocus == NULL || !HasWindow(pEditor) || hFocus == pEditor->m_hWnd)
        return;
    for (const std::unique_ptr<CWnd>& editor : Editors) {
        if (editor->m_hWnd == hFocus) {
            pEditor->SetFocus();
            return;
        }
    }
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
