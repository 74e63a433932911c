// TCell: the state-change commands, the clipboard messages passed to the editor, and the messages from the in-place editor.
#include "grid/TCell.h"

// The state change kind of a command TCLM_SETSCROLLX .. TCLM_SETFOCUSSTATE (3 .. 25).
static int KindOfCommand(UINT message)
{
    return static_cast<int>(message - TCLM_SETSCROLLX) + 3;
}

LRESULT TCell::OnStateCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    int a = static_cast<int>(wParam);
    int b = static_cast<int>(lParam);
    // The moves take no second argument; the scroll bar commands keep theirs (the position or the
    // number of rows).
    if (message >= TCLM_MOVEUP && message <= TCLM_PAGERIGHT && message != TCLM_HSCROLL && message != TCLM_VSCROLL)
        b = 0;
    TCellState old, now;
    if (!ChangeState(KindOfCommand(message), a, b, &old, &now, TRUE))
        return 0;
    ApplyState(&old, &now, TRUE);
    // The owner hears of the change when the screen shows it.
    UpdateWindow();
    Notify(TCE_STATECHANGED, reinterpret_cast<WPARAM>(&now), static_cast<LPARAM>(message));
    return 1;
}

// WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR act on the editor's text, and only while no row is marked.
LRESULT TCell::OnClipboardMessage(UINT message)
{
    if (GetSelectedCount() > 0 || ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL)
        return 0;
    return ActiveEditor->SendMessage(message, 0, 0);
}

LRESULT TCell::OnEditorMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCLM_EDITERRSPACE:
        return OnEditErrSpace(wParam, lParam);
    case TCLM_EDITCHANGE:
        return OnEditChange(wParam, lParam);
    case TCLM_EDITKILLFOCUS: {
        OnEditKillFocus(wParam, lParam);
        HWND hFocus = ::GetFocus();
        if (hFocus != m_hWnd && (hFocus == NULL || !::IsChild(m_hWnd, hFocus)))
            return SendMessage(TCLM_SETFOCUSSTATE, 0, 0);
        return 0;
    }
    case TCLM_EDITSETFOCUS:
        OnEditSetFocus(wParam, lParam);
        return SendMessage(TCLM_SETFOCUSSTATE, 0, 1);
    case TCLM_EDITDBLCLK:
        return OnEditDblClk(wParam, lParam);
    case TCLM_EDITCHAR:
        return OnEditChar(wParam, lParam);
    }
    // TCLM_EDITKEYDOWN, TCLM_EDITKEYUP and TCLM_EDITMOUSE are for subclasses; the editor goes on.
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL TCell::MoveToCell(int col, int row, BOOL bScroll)
{
    if (m_hWnd != NULL)
        return SendMessage(bScroll ? TCLM_GOTOCELL : TCLM_SETCURRENTCELL, static_cast<WPARAM>(col),
                           static_cast<LPARAM>(row)) != 0;
    if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return FALSE;
    State.CurrentColumn = col;
    State.CurrentRow = row;
    return TRUE;
}

BOOL TCell::ScrollToCell(int col, int row, BOOL bKeepVisible)
{
    if (m_hWnd == NULL)
        return FALSE;
    LRESULT x = SendMessage(TCLM_SETSCROLLX, static_cast<WPARAM>(GetColumnPos(col)), bKeepVisible);
    LRESULT y = SendMessage(TCLM_SETSCROLLY, static_cast<WPARAM>(GetRowPos(row)), bKeepVisible);
    return x != 0 || y != 0;
}
