// TCell: keyboard, mouse, header clicks and drags, font picking, sizing cursors, scroll bars, focus and the key-repeat throttle.
#include "grid/TCell.h"

#include <algorithm>

#include "framework/windows/CRectTracker.h"
#include "grid/TCellResources.h"
#include "grid/TCellSizeTracker.h"

namespace {

BOOL IsHandled(LRESULT lResult)
{
    return static_cast<int>(lResult) == TCL_HANDLED;
}

// The modifier state that belongs to the key message being processed (it follows the queue, so a
// key typed ahead is read with the modifiers it was typed with, and a test can set it).
BOOL IsKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// Repeat count in the low word, the key flags (scan code, extended, context, previous state,
// transition) in the high word: the 32 bits of the key message's lParam.
LPARAM KeyData(LPARAM lKeyData)
{
    return static_cast<LPARAM>(static_cast<DWORD>(lKeyData));
}

// The row-sizing cursor from the application's resources (the grid's resource script puts it
// there); the system's north-south cursor for a program linked without them.
HCURSOR RowSizeCursor()
{
    static HCURSOR s_hCursor = NULL;
    if (s_hCursor == NULL) {
        s_hCursor = ::LoadCursorA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(TCL_IDC_ROWSIZE));
        if (s_hCursor == NULL)
            s_hCursor = ::LoadCursor(NULL, IDC_SIZENS);
    }
    return s_hCursor;
}

const int kMinSize = 4;          // the smallest width or height a drag gives
const int kBarThickness = 2;     // the sizing bar

} // namespace

// ---- Keyboard ----

void TCell::OnKeyDown(UINT nKey, LPARAM lKeyData)
{
    if (IsHandled(Notify(TCE_KEYDOWN, nKey, KeyData(lKeyData))))
        return;
    BOOL bCtrl = IsKeyDown(VK_CONTROL);
    BOOL bShift = IsKeyDown(VK_SHIFT);
    UINT nCommand = 0;
    switch (nKey) {
    case VK_UP:
    case VK_DOWN:
        if (bShift && (Style & TCLS_MULTISELECT) != 0) {
            if ((Style & TCLS_SHIFTSELECT) != 0)
                SendMessage(TCLM_SELECTROW, static_cast<WPARAM>(State.CurrentRow), 2);
        } else if (bCtrl && (Style & TCLS_CTRLREADONLY) != 0) {
            SendMessage(TCLM_SETROWREADONLY, static_cast<WPARAM>(State.CurrentRow), 2);
        }
        nCommand = nKey == VK_UP ? TCLM_MOVEUP : TCLM_MOVEDOWN;
        break;
    case VK_RETURN:
        nCommand = TCLM_MOVEDOWN;   // never toggles a mark
        break;
    case VK_LEFT:
        nCommand = TCLM_MOVELEFT;
        break;
    case VK_RIGHT:
        nCommand = TCLM_MOVERIGHT;
        break;
    case VK_PRIOR:
        nCommand = bCtrl ? TCLM_FIRSTROW : bShift ? TCLM_TOPROW : TCLM_PAGEUP;
        break;
    case VK_NEXT:
        nCommand = bCtrl ? TCLM_LASTROW : bShift ? TCLM_BOTTOMROW : TCLM_PAGEDOWN;
        break;
    case VK_HOME:
        nCommand = bCtrl ? TCLM_FIRSTCOLUMN : bShift ? TCLM_LEFTCOLUMN : TCLM_PAGELEFT;
        break;
    case VK_END:
        nCommand = bCtrl ? TCLM_LASTCOLUMN : bShift ? TCLM_RIGHTCOLUMN : TCLM_PAGERIGHT;
        break;
    case VK_TAB: {
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent != NULL)
            ::SendMessageA(hParent, WM_NEXTDLGCTL, bShift && !bCtrl ? 1 : 0, 0);
        return;
    }
    default:
        Default();
        return;
    }
    SendMessage(nCommand, 1, 0);
}

void TCell::OnCharOrKeyUp(UINT nCode, WPARAM wParam, LPARAM lKeyData)
{
    if (!IsHandled(Notify(nCode, wParam, KeyData(lKeyData))))
        Default();
}

BOOL TCell::PreTranslateMessage(MSG* pMsg)
{
    // Of a run of queued auto-repeats only the last is carried out, so a slow repaint never lets
    // the cursor run on after the key is released.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && m_hWnd != NULL) {
        MSG next;
        if (::PeekMessageA(&next, m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && next.wParam == pMsg->wParam)
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Mouse in the cells ----

void TCell::OnLButtonDown(UINT nFlags, LPARAM lPoint)
{
    if (IsHandled(Notify(TCE_LBUTTONDOWN, nFlags, lPoint)))
        return;
    CPoint pt(lPoint);
    int x = pt.x + State.ScrollX, y = pt.y + State.ScrollY;
    int col, row;
    CellFromPoint(x, y, &col, &row);
    // Beyond the last column (row) lies the filler, whose index the state engine clamps to the
    // last one; anywhere else a missing index keeps the current one.
    if (col < 0)
        col = x > GetTotalWidth() ? ColumnCount : State.CurrentColumn;
    if (row < 0)
        row = y > GetTotalHeight() ? RowCount : State.CurrentRow;
    TCellState old, now;
    if (ChangeState(TCK_GOTOCELL, col, row, &old, &now, TRUE) && ApplyState(&old, &now, TRUE)) {
        UpdateWindow();
        Notify(TCE_STATECHANGED, reinterpret_cast<WPARAM>(&now), TCLM_GOTOCELL);
    }
    TakeFocus();
}

// ---- Headers ----

void TCell::OnNcLButtonDown(UINT nHitCode, POINT ptScreen)
{
    if (IsHandled(Notify(TCE_NCLBUTTONDOWN, nHitCode, MAKELPARAM(ptScreen.x, ptScreen.y))))
        return;
    int index, row;
    if (!HitTestNc(static_cast<int>(nHitCode), ptScreen, &index, &row)) {
        Default();
        TakeFocus();
        return;
    }
    CPoint ptClient(ptScreen);
    ScreenToClient(&ptClient);
    switch (nHitCode) {
    case TCLHT_COLUMN:
        MoveToCell(index, State.CurrentRow, TRUE);
        break;
    case TCLHT_ROW:
        MoveToCell(State.CurrentColumn, row, TRUE);
        break;
    case TCLHT_COLSIZE:
        if ((Style & TCLS_COLSIZE) != 0)
            TrackColumnSize(index, ptClient, FALSE);
        break;
    case TCLHT_FIXEDSIZE:
        if ((Style & TCLS_COLSIZE) != 0)
            TrackColumnSize(index, ptClient, TRUE);
        break;
    case TCLHT_ROWSIZE:
        if ((Style & TCLS_ROWSIZE) != 0)
            TrackRowSize(row, ptClient);
        break;
    default:
        Default();
        break;
    }
    TakeFocus();
}

// A vertical bar over the whole height of the window from the top, dragged sideways; the width
// follows from where the dragged edge was let go.
void TCell::TrackColumnSize(int index, POINT ptClient, BOOL bFixed)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    TCellSizeTracker tracker(CPoint(ptClient.x, 0), rcClient.top - GetClientTop(), rcClient.bottom, TRUE,
                             kBarThickness, CRectTracker::solidLine);
    if (!tracker.Track(this, ptClient, FALSE, GetParent()))
        return;
    if (!bFixed) {
        int width = tracker.m_rect.left + State.ScrollX - GetColumnPos(index);
        width = std::max(std::min(width, rcClient.Width()), kMinSize);
        SendMessage(TCLM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), width);
        return;
    }
    int width = tracker.m_rect.left + GetCellsLeft() - (BorderX + FixedPosAt(index));
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    int others = FixedPosAt(FixedColumnCount) - GetFixedColumnWidth(index);
    int widest = std::max(rcWindow.Width() - others - kMinSize, kMinSize);
    width = std::max(std::min(width, widest), kMinSize);
    SendMessage(TCLM_SETFIXEDCOLUMNWIDTH, static_cast<WPARAM>(index), width);
}

// A horizontal bar across the row header and the cells, dragged up or down; all rows take the
// height (the dragged row names where the repaint starts with TCLS_KEEPROWHEIGHT).
void TCell::TrackRowSize(int row, POINT ptClient)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    TCellSizeTracker tracker(CPoint(0, ptClient.y), rcClient.left - GetCellsLeft(), rcClient.right, FALSE,
                             kBarThickness, CRectTracker::solidLine);
    if (!tracker.Track(this, ptClient, FALSE, GetParent()))
        return;
    int height = std::max(static_cast<int>(tracker.m_rect.bottom) + State.ScrollY - GetRowPos(row), kMinSize);
    SendMessage(TCLM_SETROWHEIGHT, (Style & TCLS_KEEPROWHEIGHT) != 0 ? static_cast<WPARAM>(row) : static_cast<WPARAM>(-1),
                height);
}

// A double click on a title chooses the font of that column's cells.
void TCell::OnNcLButtonDblClk(UINT nHitCode, POINT ptScreen)
{
    int index, row;
    if ((Style & TCLS_FONTPICK) != 0 && (nHitCode == TCLHT_COLUMN || nHitCode == TCLHT_FIXEDTITLE) &&
        HitTestNc(static_cast<int>(nHitCode), ptScreen, &index, &row)) {
        BOOL bFixed = nHitCode == TCLHT_FIXEDTITLE;
        int nFont = ChooseFont(-1);
        if (nFont >= 0) {
            if (bFixed)
                FixedColumns[index].Font = nFont;
            else
                Columns[index].Font = nFont;
            if ((Style & TCLS_KEEPROWHEIGHT) != 0)
                UpdateLayout(TRUE);
            else
                SetRowHeight(-1, -1);   // the row height follows the fonts
            SendMessage(bFixed ? TCLM_REDRAWFIXEDCOLUMN : TCLM_REDRAWCOLUMN, static_cast<WPARAM>(index), 0);
        }
    }
    Default();
}

// A right click on the column header chooses the font of every title and of the fixed cells.
void TCell::OnNcRButtonDown(UINT nHitCode, POINT ptScreen)
{
    Default();
    if (IsHandled(Notify(TCE_NCRBUTTONDOWN, nHitCode, MAKELPARAM(ptScreen.x, ptScreen.y))))
        return;
    if ((Style & TCLS_FONTPICK) != 0 && (Style & TCLS_COLHEADER) != 0) {
        CRect rcWindow, rcHeader;
        GetWindowRect(&rcWindow);
        GetColumnHeaderRect(&rcHeader);
        if (rcHeader.PtInRect(CPoint(ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top))) {
            int nFont = ChooseFont(-1);
            if (nFont >= 0) {
                HeaderFont = nFont;
                FixedFont = nFont;
                UpdateLayout(TRUE);   // the header height follows the font
            }
        }
    }
    TakeFocus();
}

BOOL TCell::OnSetCursor(HWND hWnd, UINT nHitCode, UINT message)
{
    switch (nHitCode) {
    case TCLHT_COLSIZE:
    case TCLHT_FIXEDSIZE:
        if ((Style & TCLS_COLSIZE) != 0)
            ::SetCursor(::LoadCursor(NULL, IDC_SIZEWE));
        return TRUE;
    case TCLHT_ROWSIZE:
        if ((Style & TCLS_ROWSIZE) != 0)
            ::SetCursor(RowSizeCursor());
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

// ---- Scroll bars ----

void TCell::OnScroll(BOOL bVertical, UINT nCode, int nPos, HWND hBar)
{
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (hBar != NULL)
        ::GetScrollInfo(hBar, SB_CTL, &si);
    else
        ::GetScrollInfo(m_hWnd, bVertical ? SB_VERT : SB_HORZ, &si);
    // The vertical line and page codes keep the message's own position: a sender may put a
    // number of rows there.
    int nUsed = !bVertical || nCode > SB_PAGEDOWN ? si.nTrackPos : nPos;
    if (IsHandled(Notify(bVertical ? TCE_VSCROLL : TCE_HSCROLL, nCode, nUsed)))
        return;
    SendMessage(bVertical ? TCLM_VSCROLL : TCLM_HSCROLL, nCode, nUsed);
}

// ---- Focus ----

void TCell::OnSetFocus(HWND hLost)
{
    Default();
    if (IsHandled(Notify(TCE_SETFOCUS, reinterpret_cast<WPARAM>(hLost), 0)))
        return;
    if (!IsCellReadOnly(State.CurrentColumn, State.CurrentRow) && ActiveEditor != NULL &&
        ActiveEditor->m_hWnd != NULL) {
        ActiveEditor->SetFocus();   // the editor reports TCLM_EDITSETFOCUS, which sets the flags
        return;
    }
    SendMessage(TCLM_SETFOCUSSTATE, 1, 1);
}

void TCell::OnKillFocus(HWND hGaining)
{
    Default();
    if (IsHandled(Notify(TCE_KILLFOCUS, reinterpret_cast<WPARAM>(hGaining), 0)))
        return;
    BOOL bToChild = hGaining != NULL && ::IsChild(m_hWnd, hGaining);
    SendMessage(TCLM_SETFOCUSSTATE, 0, bToChild);
}

void TCell::TakeFocus()
{
    if (m_hWnd == NULL)
        return;
    HWND hFocus = ::GetFocus();
    if (hFocus == m_hWnd || (hFocus != NULL && ::IsChild(m_hWnd, hFocus)))
        return;
    SetFocus();
}
