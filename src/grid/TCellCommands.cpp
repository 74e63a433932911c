// TCell: the state-change commands, the clipboard messages passed to the editor, and the messages from the in-place editor.
#include "grid/TCell.h"

namespace {

// The state change kind of each state command.
const struct {
    UINT message;
    TCellChangeKind kind;
} kCommandKinds[] = {
    {TCLM_SETSCROLLX, TCK_SCROLLX},         {TCLM_SETSCROLLY, TCK_SCROLLY},
    {TCLM_GOTOCELL, TCK_GOTOCELL},          {TCLM_SETCURRENTCELL, TCK_SETCELL},
    {TCLM_MOVEUP, TCK_MOVEUP},              {TCLM_MOVEDOWN, TCK_MOVEDOWN},
    {TCLM_MOVELEFT, TCK_MOVELEFT},          {TCLM_MOVERIGHT, TCK_MOVERIGHT},
    {TCLM_HSCROLL, TCK_HSCROLL},            {TCLM_VSCROLL, TCK_VSCROLL},
    {TCLM_FIRSTROW, TCK_FIRSTROW},          {TCLM_LASTROW, TCK_LASTROW},
    {TCLM_TOPROW, TCK_TOPROW},              {TCLM_BOTTOMROW, TCK_BOTTOMROW},
    {TCLM_FIRSTCOLUMN, TCK_FIRSTCOLUMN},    {TCLM_LASTCOLUMN, TCK_LASTCOLUMN},
    {TCLM_LEFTCOLUMN, TCK_LEFTCOLUMN},      {TCLM_RIGHTCOLUMN, TCK_RIGHTCOLUMN},
    {TCLM_PAGEUP, TCK_PAGEUP},              {TCLM_PAGEDOWN, TCK_PAGEDOWN},
    {TCLM_PAGELEFT, TCK_PAGELEFT},          {TCLM_PAGERIGHT, TCK_PAGERIGHT},
    {TCLM_SETFOCUSSTATE, TCK_FOCUS},
};

// FALSE for a message that is no state command.
BOOL KindOfCommand(UINT message, TCellChangeKind* pKind)
{
    for (const auto& entry : kCommandKinds) {
        if (entry.message == message) {
            *pKind = entry.kind;
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

LRESULT TCell::OnStateCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    int a = static_cast<int>(wParam);
    int b = static_cast<int>(lParam);
    // The moves take no second argument; the scroll bar commands keep theirs (the position or the
    // number of rows).
    if (message >= TCLM_MOVEUP && message <= TCLM_PAGERIGHT && message != TCLM_HSCROLL && message != TCLM_VSCROLL)
        b = 0;
    TCellChangeKind kind;
    TCellState old, now;
    if (!KindOfCommand(message, &kind) || !ChangeState(kind, a, b, &old, &now, TRUE))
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
