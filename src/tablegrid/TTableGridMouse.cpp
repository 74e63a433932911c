// TTableGrid: mouse behaviours: row selection, title clicks, edge fitting, row drags with auto-scroll, Alt marking, tooltips, the wheel.
#include "tablegrid/TTableGrid.h"

#include <algorithm>
#include <cstring>

#include "framework/windows/CWindowDC.h"

namespace {

// The identifier tells the drag timer from other timers of the window in WM_TIMER. At 200
// milliseconds a drag scrolls up to five times a second.
const UINT_PTR kDragTimer = 1;
const UINT kDragInterval = 200;

// The high bit of GetKeyState tells whether the key was down when the current message was queued,
// which suits a click better than the state of the keyboard at this instant.
BOOL IsKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// Packs a point as mouse messages do, x in the low word and y in the high word. The masks keep
// negative coordinates, as on a monitor left of the main one, from spilling over: x = -5 becomes
// 0xFFFB, which reads back as -5 when taken as a short.
LPARAM ScreenPointParam(POINT pt)
{
    return static_cast<LPARAM>((static_cast<DWORD>(pt.y & 0xFFFF) << 16) | static_cast<DWORD>(pt.x & 0xFFFF));
}

} // namespace

// The value -1 stands for no row and no running timer. The cursors stay null until the first row
// drag loads them.
TTableDrag::TTableDrag()
    : row(-1), target(TGDT_NONE), scrollStep(0), timer(-1), dropCursor(NULL), noDropCursor(NULL), savedCursor(NULL),
      pressedRow(-1)
{
    start.x = start.y = 0;
    last.x = last.y = 0;
    anchor.x = anchor.y = 0;
}

// ---- Message dispatch ----

BOOL TTableGrid::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = 0;
    // TRUE means that the message is dealt with and *pResult is its answer; FALSE leaves it to the
    // caller. Many cases still hand the message to TCell themselves, before or after their own
    // work, and that order is part of the behaviour.
    switch (message) {
    case WM_LBUTTONDOWN:
        OnPressCells(static_cast<UINT>(wParam), lParam);
        return TRUE;
    case WM_MOUSEMOVE: {
        if (ToolTip != NULL) {
            const MSG* pMsg = CWnd::GetCurrentMessage();
            if (pMsg != NULL)
                RelayToolTip(*pMsg);
        }
        MouseMove(CPoint(lParam), static_cast<UINT>(wParam));
        *pResult = TCell::WindowProc(message, wParam, lParam);
        return TRUE;
    }
    case WM_LBUTTONUP:
        // The release point is stored in screen coordinates before EndDrag runs, which uses it for
        // the drop and for a click on the row header.
        Drag.last = CPoint(lParam);
        ClientToScreen(&Drag.last);
        if (ForwardInput())
            return TRUE;
        EndDrag();
        *pResult = TCell::WindowProc(message, wParam, lParam);
        return TRUE;
    case WM_RBUTTONDOWN:
        OnRightPress(static_cast<UINT>(wParam), lParam);
        return TRUE;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        *pResult = TCell::WindowProc(message, wParam, lParam);
        ForwardInput();
        return TRUE;
    // Non-client messages carry the hit-test code in wParam and a screen point in lParam, whereas
    // the client messages above carry key flags and a client point.
    case WM_NCLBUTTONDOWN:
        OnPressHeaders(static_cast<UINT>(wParam), CPoint(lParam));
        return TRUE;
    case WM_NCLBUTTONUP:
        *pResult = OnReleaseHeaders(static_cast<UINT>(wParam), CPoint(lParam), TRUE);
        return TRUE;
    case WM_NCLBUTTONDBLCLK:
        OnHeaderDblClk(static_cast<UINT>(wParam), CPoint(lParam));
        return TRUE;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
        ForwardInput();
        return TRUE;
    case WM_NCMOUSEMOVE: {
        CPoint pt(lParam);
        ScreenToClient(&pt);
        if (ToolTip != NULL) {
            // Over the row header the tooltip is told of a move at the client point left of the cells,
            // where the row header's tools lie.
            const MSG* pMsg = CWnd::GetCurrentMessage();
            if (pMsg != NULL) {
                MSG relay = *pMsg;
                relay.message = WM_MOUSEMOVE;
                // wParam holds a hit-test code here, which would be read as key and button flags
                // in a WM_MOUSEMOVE.
                relay.wParam = 0;
                relay.lParam = ScreenPointParam(pt);
                RelayToolTip(relay);
            }
        }
        MouseMove(pt, 0);
        *pResult = TCell::WindowProc(message, wParam, lParam);
        return TRUE;
    }
    case WM_TIMER:
        // The timer runs during the whole drag, but a tick matters only while the pointer is where
        // it should scroll. Other ticks and other timers are returned as not handled.
        if (wParam != kDragTimer || Drag.scrollStep == 0 || (StateFlags & TGSF_DRAGGING) == 0)
            return FALSE;
        OnAutoScroll(wParam);
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        *pResult = TCell::WindowProc(message, wParam, lParam);
        ForwardInput();
        return TRUE;
    case WM_MOUSEWHEEL: {
        // One notch is one line step whatever its size; a line step of the grid moves 3 rows.
        short nDelta = static_cast<short>(HIWORD(wParam));
        PostMessage(WM_VSCROLL, MAKEWPARAM(nDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 3), 0);
        *pResult = TRUE;
        return TRUE;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse: a drag or press in progress ends without a move.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && (StateFlags & (TGSF_DRAGGING | TGSF_PRESSED | TGSF_MARKING)) != 0) {
            // Without this flag EndDrag reports no row move, and an owner using TGO_DRAGDROP is
            // told 0 for the drop.
            StateFlags &= ~TGSF_DROPOK;
            // Drawing the indicator again removes it. It has to happen before the target is reset,
            // because the target says where it was drawn.
            if (Drag.target >= TGDT_AFTERLAST && (StateFlags & TGSF_DRAGGING) != 0 && (Options & TGO_MOVEROWS) != 0)
                DrawDropIndicator(Drag.target);
            Drag.target = TGDT_NONE;
            // Otherwise EndDrag would take the interrupted press for a finished click and change
            // the selection.
            Drag.pressedRow = -1;
            EndDrag();
        }
        *pResult = TCell::WindowProc(message, wParam, lParam);
        return TRUE;
    case WM_NOTIFY: {
        NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
        // Only the tooltip's request for text is answered here; other notifications are left to
        // the caller.
        if (pHeader == NULL || pHeader->code != TTN_NEEDTEXTA)
            return FALSE;
        *pResult = OnNeedToolText(pHeader);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- Presses in the cells ----

void TTableGrid::OnPressCells(UINT nFlags, LPARAM lPoint)
{
    // Tries the meanings of a press in turn: input forwarded elsewhere, Alt marking, a change of
    // the row selection, then the ordinary press with a possible drag. The first two end the
    // handling; a selection change still goes on to the ordinary press.
    CPoint pt(lPoint);
    CPoint ptScreen(pt);
    ClientToScreen(&ptScreen);
    int row = RowFromPoint(ptScreen.x, ptScreen.y);
    if (ForwardInput())
        return;
    if (IsKeyDown(VK_MENU) && (Options & TGO_ALTDRAG) != 0) {
        // Clearing TGSF_MARKED makes the next mouse move set a new anchor instead of stretching
        // the old block. The capture keeps the moves coming when the pointer leaves the window.
        StateFlags = (StateFlags & ~TGSF_MARKED) | TGSF_MARKING;
        SetCapture();
        Drag.target = TGDT_NONE;
        return;
    }
    // The owner can refuse the change by answering anything but 0. The selection is done before
    // the base class gets the press, so a Shift range starts from the row that was current until
    // now.
    if (row >= 0 && (nFlags & (MK_SHIFT | MK_CONTROL)) != 0 && (Style & TCLS_MULTISELECT) != 0 &&
        SendToOwner(TGN_SELCHANGING, ControlId, row) == 0) {
        if (nFlags & MK_CONTROL) {
            SelectRow(row, 2);
        } else {
            // The range works in both directions: with row 7 current, a Shift press on row 4
            // covers rows 4 to 7. Rows already selected are passed over.
            int from = std::min(State.CurrentRow, row), to = std::max(State.CurrentRow, row);
            for (int r = from; r <= to; r++) {
                if (!IsRowSelected(r))
                    SelectRow(r, 1);
            }
        }
        SendCommand(TGC_SELCHANGED);
    }
    TCell::WindowProc(WM_LBUTTONDOWN, nFlags, lPoint);
    // Moving rows needs no permission at this point; for a general drag the owner is asked and can
    // decline with 0.
    BOOL bDrag = row >= 0 && (Options & TGO_MOVEROWS) != 0;
    if (!bDrag && (Options & TGO_DRAGDROP) != 0) {
        // The row goes into the high word and the table column into the low word: row 3, column 2
        // gives 0x00030002. Both are read after the base class has handled the press.
        LPARAM lDrag = static_cast<LPARAM>((static_cast<DWORD>(State.CurrentRow) << 16) |
                                           (static_cast<DWORD>(DataToTable(State.CurrentColumn)) & 0xFFFF));
        bDrag = SendToOwner(TGN_BEGINDRAG, ControlId, lDrag) != 0;
    }
    // This only arms the drag. MouseMove starts it once the pointer has left the small area around
    // Drag.start, so a plain click stays a click.
    if (bDrag && (StateFlags & (TGSF_DRAGGING | TGSF_PRESSED)) == 0) {
        StateFlags |= TGSF_PRESSED;
        SetCapture();
        Drag.start = ptScreen;
    }
}

void TTableGrid::OnRightPress(UINT nFlags, LPARAM lPoint)
{
    // The right button pressed during a drag with the left one calls it off and has no other
    // effect.
    if (StateFlags & TGSF_DRAGGING) {
        CancelDrag();
        return;
    }
    TCell::WindowProc(WM_RBUTTONDOWN, nFlags, lPoint);
    CPoint pt(lPoint);
    int col = -1, row = -1;
    // The scroll offsets turn the client point into a position within the whole table. The current
    // cell moves only if a real data cell was hit.
    if (!CellFromPoint(pt.x + State.ScrollX, pt.y + State.ScrollY, &col, &row) || col < 0 || col >= ColumnCount ||
        row < 0 || row >= RowCount)
        return;
    MoveToCell(col, row, TRUE);
    ForwardInput();
}

// ---- Headers ----

void TTableGrid::OnPressHeaders(UINT nHitCode, POINT ptScreen)
{
    // The hit is worked out before the base class gets the press, so the actions below refer to
    // the column or row that was under the pointer at that time.
    int index = -1, row = -1;
    BOOL bFound = HitTestNc(static_cast<int>(nHitCode), ptScreen, &index, &row);
    TCell::WindowProc(WM_NCLBUTTONDOWN, nHitCode, ScreenPointParam(ptScreen));
    if (bFound) {
        switch (nHitCode) {
        case TCLHT_COLUMN:
            SendCommand(TGC_TITLECLICK);
            break;
        case TCLHT_FIXEDTITLE:
            if (Style & TCLS_MULTISELECT) {
                // The corner title works as a switch: with nothing selected it passes 1 to select,
                // with at least one row selected it passes 0 to clear.
                SelectRow(-1, SelectedCount == 0 ? 1 : 0);
                if (FixedColumnCount == 1 && FixedToTable(0) == -1)
                    RedrawFixedColumn(0, 0);
                SendCommand(TGC_FIXEDTITLECLICK);
            }
            break;
        case TCLHT_ROW:
            // With the capture set, the button release arrives as a client message instead of
            // WM_NCLBUTTONUP. pressedRow keeps the press in mind, so that EndDrag can still carry
            // out the row click if no drag came of it.
            if (row >= 0 && row < RowCount && (Options & TGO_MOVEROWS) != 0) {
                StateFlags |= TGSF_PRESSED;
                SetCapture();
                Drag.start = ptScreen;
                if (Style & TCLS_MULTISELECT)
                    Drag.pressedRow = row;
            }
            break;
        default:
            break;
        }
    }
    ForwardInput();
}

LRESULT TTableGrid::OnReleaseHeaders(UINT nHitCode, POINT ptScreen, BOOL bForward)
{
    // Reached in two ways: from the release message itself with bForward TRUE, and from EndDrag
    // with FALSE when the capture had diverted the release. In the second case neither the base
    // class nor ForwardInput is called.
    int index = -1, row = -1;
    BOOL bFound = HitTestNc(static_cast<int>(nHitCode), ptScreen, &index, &row);
    if (bForward)
        TCell::WindowProc(WM_NCLBUTTONUP, nHitCode, ScreenPointParam(ptScreen));
    if (bFound && nHitCode == TCLHT_ROW && row >= 0 && row < RowCount && (Style & TCLS_MULTISELECT) != 0 &&
        SendToOwner(TGN_SELCHANGING, ControlId, row) == 0) {
        // Shift takes the rows between the current one and the clicked one; without it the click
        // acts on the single row. The owner has been asked once for the whole change, not row by
        // row.
        if (IsKeyDown(VK_SHIFT)) {
            int from = std::min(State.CurrentRow, row), to = std::max(State.CurrentRow, row);
            for (int r = from; r <= to; r++) {
                if (!IsRowSelected(r))
                    SelectRow(r, 1);
            }
        } else {
            SelectRow(row, 2);
        }
        SendCommand(TGC_SELCHANGED);
    }
    return bForward ? ForwardInput() : 0;
}

void TTableGrid::OnHeaderDblClk(UINT nHitCode, POINT ptScreen)
{
    int index = -1, row = -1;
    // A double click that hits nothing known is passed on as a simple press, so quick clicking
    // there loses no press.
    if (!HitTestNc(static_cast<int>(nHitCode), ptScreen, &index, &row)) {
        TCell::WindowProc(WM_NCLBUTTONDOWN, nHitCode, ScreenPointParam(ptScreen));
        return;
    }
    if (nHitCode == TCLHT_COLUMN) {
        SendCommand(TGC_TITLEDBLCLK);
        return;
    }
    // A double click on a column edge fits widths: the column itself, its right neighbour with
    // Shift, or all columns with Ctrl. Shift together with Ctrl adds 0x04, which leaves the spare
    // width unshared.
    if (nHitCode == TCLHT_COLSIZE && index >= 0 && index < ColumnCount && !Columns[index].ImageOnly) {
        BOOL bShift = IsKeyDown(VK_SHIFT);
        if (IsKeyDown(VK_CONTROL)) {
            // All columns by the rows in view: a fit costs the same whatever the number of rows.
            AutoFitColumns((bShift ? 0x04 : 0) | 0x08, -1);
        } else {
            int target = index;
            if (bShift && index + 1 < ColumnCount && !Columns[index + 1].ImageOnly)
                target = index + 1;
            // 0x29 is 0x01 + 0x08 + 0x20: include the title, measure the rows in view, and switch
            // to the contents' width if the column already fits. Repeated double clicks can
            // therefore alternate between two widths. The row count of -1 has no effect together
            // with 0x08.
            AutoFitColumn(DataToTable(target), 0x29, -1);
        }
    }
    TCell::WindowProc(WM_NCLBUTTONDBLCLK, nHitCode, ScreenPointParam(ptScreen));
}

// ---- Mouse movement: Alt marking, drags, title tips ----

void TTableGrid::MouseMove(POINT ptClient, UINT nFlags)
{
    // Goes through the states of a press: marking, pressed but not yet moved, dragging. With none
    // of them active it only offers the title tip. The screen point is kept in Drag.last in all
    // cases.
    POINT ptScreen = ptClient;
    ClientToScreen(&ptScreen);
    Drag.last = ptScreen;

    if (StateFlags & TGSF_MARKING) {
        int col = -1, row = -1;
        // Outside the data cells the marked block stays as it was last.
        if (!HitTest(ptScreen.x, ptScreen.y, &col, &row) || row < 0 || row >= RowCount || TableToGrid(col) < 0 ||
            TableToGrid(col) >= ColumnCount)
            return;
        GoToCell(col, row);
        // Row and column in one number allow a single comparison to tell whether the cell has
        // changed: row 2, column 5 gives 0x00020005.
        int nCode = (State.CurrentRow << 16) | State.CurrentColumn;
        // The first cell becomes the anchor and clears the row selection. Later cells span a
        // rectangle from the anchor whose right and bottom edges are exclusive: anchor column 4,
        // row 2 and current column 1, row 5 give left 1, top 2, right 5, bottom 6.
        if ((StateFlags & TGSF_MARKED) == 0) {
            StateFlags |= TGSF_MARKED;
            SelectRow(-1, 0);
            ::SetRect(&Highlight, State.CurrentColumn, State.CurrentRow, State.CurrentColumn + 1, State.CurrentRow + 1);
            Drag.anchor.x = State.CurrentColumn;
            Drag.anchor.y = State.CurrentRow;
        } else if (nCode != Drag.target) {
            ::SetRect(&Highlight, std::min<int>(Drag.anchor.x, State.CurrentColumn),
                      std::min<int>(Drag.anchor.y, State.CurrentRow), std::max<int>(Drag.anchor.x, State.CurrentColumn) + 1,
                      std::max<int>(Drag.anchor.y, State.CurrentRow) + 1);
        }
        // Repaints only on a change of cell, not for each pixel the mouse moves.
        if (nCode != Drag.target) {
            Drag.target = nCode;
            InvalidateRect(NULL, FALSE);
        }
        return;
    }
    if (StateFlags & TGSF_PRESSED) {
        // PtInRect leaves out the right and bottom edge, so the pointer may stray 2 pixels to each
        // side. From a start at x = 100, the positions 98 to 102 are still a click.
        RECT rcStill = {Drag.start.x - 2, Drag.start.y - 2, Drag.start.x + 3, Drag.start.y + 3};
        if (::PtInRect(&rcStill, ptScreen))
            return;
        Drag.scrollStep = 0;
        Drag.timer = static_cast<INT_PTR>(SetTimer(kDragTimer, kDragInterval));
        StateFlags = (StateFlags & ~TGSF_PRESSED) | TGSF_DRAGGING;
        if (Options & TGO_MOVEROWS) {
            // The cursors are shared system cursors: they are loaded once, kept for later drags
            // and need not be destroyed.
            if (Drag.dropCursor == NULL)
                Drag.dropCursor = ::LoadCursor(NULL, IDC_SIZENS);
            if (Drag.noDropCursor == NULL)
                Drag.noDropCursor = ::LoadCursor(NULL, IDC_NO);
            Drag.savedCursor = ::SetCursor(Drag.dropCursor);
            // The row to move is the current row when the drag starts, not the row under the
            // pointer.
            Drag.row = GetCurrentRow();
        }
        Drag.target = TGDT_NONE;
    }
    if ((StateFlags & TGSF_DRAGGING) == 0) {
        ShowTitleTipAt(ptClient.x, ptClient.y);
        return;
    }
    if (Options & TGO_DRAGDROP) {
        if (SendToOwner(TGN_DRAGOVER, ControlId, ScreenPointParam(ptScreen)) != 0)
            StateFlags |= TGSF_DROPOK;
        else
            StateFlags &= ~TGSF_DROPOK;
    }
    if ((Options & TGO_MOVEROWS) == 0)
        return;

    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // A drop behind the last row is possible only while that row is in view; otherwise the empty
    // place would lie somewhere else.
    BOOL bLastShown = State.LastVisibleRow >= RowCount - 1;
    BOOL bAccepted = FALSE;
    int nTarget = TGDT_NONE;
    int y = ptScreen.y;   // the point that counts for the auto-scroll
    BOOL bOutside = FALSE;
    if (rcWindow.PtInRect(ptScreen)) {
        CRect rcClient;
        GetClientRect(&rcClient);
        int col = -1, row = -1;
        // Inside the cells a row is the target, and the empty space below the rows means behind
        // the last one. Outside the client area, the row header is accepted as well if it hits a
        // row.
        if (rcClient.PtInRect(ptClient)) {
            HitTest(ptScreen.x, ptScreen.y, &col, &row);
            if (row >= 0 && row < RowCount) {
                bAccepted = TRUE;
                nTarget = row;
            } else if (bLastShown) {
                bAccepted = TRUE;
                nTarget = TGDT_AFTERLAST;
            }
        } else if (HitTest(ptScreen.x, ptScreen.y, &col, &row) && row >= 0 && row < RowCount) {
            bAccepted = TRUE;
            nTarget = row;
        } else if (ptClient.y < rcClient.top) {
            // Over the titles: refused, and scrolled as just above the window.
            y = rcWindow.top - 2;
            bOutside = TRUE;
        }
    } else {
        bOutside = TRUE;
        // A strip of 10 pixels below the window still counts as behind the last row, since a full
        // window leaves no empty space to drop on.
        if (y >= rcWindow.bottom && y < rcWindow.bottom + 10 && bLastShown) {
            bAccepted = TRUE;
            nTarget = TGDT_AFTERLAST;
        }
    }
    if (bAccepted) {
        ::SetCursor(Drag.dropCursor);
        StateFlags |= TGSF_DROPOK;
    } else {
        ::SetCursor(Drag.noDropCursor);
        StateFlags &= ~TGSF_DROPOK;
        nTarget = TGDT_NONE;
    }
    // The first call removes the old indicator and the second draws the new one. For TGDT_NONE the
    // call does nothing, so entering and leaving a valid target need no special case.
    if (nTarget != Drag.target) {
        DrawDropIndicator(Drag.target);
        Drag.target = nTarget;
        DrawDropIndicator(Drag.target);
    }
    Drag.scrollStep = 0;
    int nRowHeight = std::max(RowHeight, 1);
    // The further away the pointer, the faster the scrolling. With rows of 20 pixels, 45 below the
    // window gives 45 / 20 + 1 = 3 rows per tick, and 2 above it gives -1. To the left or right of
    // the window nothing scrolls.
    if (bOutside && ptScreen.x > rcWindow.left && ptScreen.x < rcWindow.right) {
        if (y >= rcWindow.bottom)
            Drag.scrollStep = (y - rcWindow.bottom) / nRowHeight + 1;
        else if (y < rcWindow.top)
            Drag.scrollStep = -((rcWindow.top - y) / nRowHeight) - 1;
    }
}

void TTableGrid::DrawDropIndicator(int row)
{
    // DrawFocusRect inverts the pixels, so a second call with the same row at the same scroll
    // position erases the first. Calls have to come in such pairs. TGDT_NONE lies below
    // TGDT_AFTERLAST and is turned away here.
    if (m_hWnd == NULL || row < TGDT_AFTERLAST || RowCount <= 0 || GetTableColumnCount() <= 0)
        return;
    BOOL bBelow = row == TGDT_AFTERLAST;
    if (bBelow)
        row = RowCount - 1;
    RECT rcCell;
    GetCellScreenRect(&rcCell, 0, row);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The line lies on the top edge of the target row, or on the bottom edge of the last row. It
    // is converted to window coordinates because a window DC is used below.
    int y = (bBelow ? rcCell.bottom : rcCell.top) - rcWindow.top;
    // Only within the cell area: the indicator never covers the titles or the border.
    if (y < GetClientTop() - 1 || y > GetCellsBottom())
        return;
    int right = rcWindow.Width();
    if (GetStyle() & WS_VSCROLL)
        right -= ::GetSystemMetrics(SM_CXVSCROLL);
    RECT rc = {0, y - 1, right, y + 1};
    CWindowDC dc(this);
    if (dc.m_hDC != NULL)
        ::DrawFocusRect(dc.m_hDC, &rc);
}

void TTableGrid::OnAutoScroll(UINT_PTR nId)
{
    int f = State.FirstVisibleRow;
    // Nothing to do when the wanted end is reached; this spares erasing and redrawing the
    // indicator on each tick.
    if ((Drag.scrollStep > 0 && f + 1 >= RowCount) || (Drag.scrollStep < 0 && f <= 0))
        return;
    // Keeps the new top row within the table: from row 2 a step of -5 leads to row 0.
    int top = std::max(0, std::min(f + Drag.scrollStep, RowCount - 1));
    // The indicator is XOR drawing: it is taken away before the cells move and drawn again after
    // the uncovered rows were painted.
    int nTarget = Drag.target;
    if (nTarget >= TGDT_AFTERLAST && (Options & TGO_MOVEROWS) != 0)
        DrawDropIndicator(nTarget);
    // While the cells move no indicator is on the screen, and the target says so to code that runs
    // during the scroll. Afterwards the same row is marked at its new place.
    Drag.target = TGDT_NONE;
    SendMessage(TCLM_SETSCROLLY, static_cast<WPARAM>(GetRowPos(top)), 0);
    UpdateWindow();
    if (nTarget >= TGDT_AFTERLAST && (Options & TGO_MOVEROWS) != 0)
        DrawDropIndicator(nTarget);
    Drag.target = nTarget;
}

// ---- The end of a drag ----

void TTableGrid::EndDrag()
{
    // Marking ends without touching TGSF_MARKED or Highlight, so the marked block outlives the
    // release of the button.
    if (StateFlags & TGSF_MARKING) {
        StateFlags &= ~TGSF_MARKING;
        Drag.target = TGDT_NONE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Drag.pressedRow = -1;
        return;
    }
    if (StateFlags & TGSF_DRAGGING) {
        StateFlags &= ~TGSF_DRAGGING;   // first, so that the release of the capture finds no drag
        if (Options & TGO_DRAGDROP) {
            // The owner is always told about the end of its drag: 1 if the last position was
            // accepted, 0 if not.
            SendToOwner(TGN_DROP, (StateFlags & TGSF_DROPOK) != 0 ? 1 : 0, ScreenPointParam(Drag.last));
        } else if ((StateFlags & TGSF_DROPOK) != 0 && Drag.target >= TGDT_AFTERLAST) {
            // The indicator is removed before the owner is told, as moving the row may repaint the
            // cells beneath it.
            DrawDropIndicator(Drag.target);
            int nTarget = Drag.target, nRow = Drag.row;
            Drag.target = TGDT_NONE;
            // The target is the row to insert before, so two targets leave the order as it is: row
            // 4 dropped before row 4 or before row 5. The last row dropped behind the last is the
            // same case.
            BOOL bNoChange = nTarget == nRow || nTarget == nRow + 1 || (nTarget == TGDT_AFTERLAST && nRow == RowCount - 1);
            if (!bNoChange && nRow >= 0)
                SendToOwner(TGN_MOVEROW, static_cast<WPARAM>(nTarget), nRow);
        }
        Drag.target = TGDT_NONE;
        StateFlags &= ~TGSF_DROPOK;
        if (Drag.timer != -1)
            KillTimer(kDragTimer);
        Drag.timer = -1;
        Drag.scrollStep = 0;
        if (Drag.savedCursor != NULL)
            ::SetCursor(Drag.savedCursor);
        Drag.savedCursor = NULL;
        // The capture is released only if this window still holds it; after WM_CAPTURECHANGED it
        // may belong to another one.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    } else if (StateFlags & TGSF_PRESSED) {
        StateFlags &= ~TGSF_PRESSED;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // The press never became a drag, so it was a click on a row header. The hit test is
        // repeated at the release point, because the button may have been let go somewhere else.
        if (Drag.pressedRow >= 0) {
            LRESULT nHit = SendMessage(WM_NCHITTEST, 0, ScreenPointParam(Drag.last));
            OnReleaseHeaders(static_cast<UINT>(nHit), Drag.last, FALSE);
        }
    }
    Drag.pressedRow = -1;
}

void TTableGrid::CancelDrag()
{
    // The indicator is removed first, as the next lines clear the state that tells where it is.
    // EndDrag then does the remaining work: timer, cursor and capture.
    if ((Options & TGO_MOVEROWS) != 0 && (StateFlags & TGSF_DROPOK) != 0 && Drag.target >= TGDT_AFTERLAST)
        DrawDropIndicator(Drag.target);
    // A cancelled drag drops nothing, neither a move nor onto the owner.
    StateFlags &= ~TGSF_DROPOK;
    Drag.target = TGDT_NONE;
    Drag.pressedRow = -1;
    EndDrag();
}

// ---- Tooltips ----

void TTableGrid::EnableToolTips(BOOL bOn)
{
    // The tooltip window is created on first use and destroyed when switched off. LastTool goes
    // back to -1 with it, since a new window knows no tools.
    if (bOn && ToolTip == NULL && m_hWnd != NULL) {
        ToolTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, NULL,
                                    ::GetModuleHandleA(NULL), NULL);
        if (ToolTip != NULL)
            ::SendMessageA(ToolTip, TTM_SETMAXTIPWIDTH, 0, 600);   // texts of several lines break at their ends
        LastTool = -1;
    }
    if (ToolTip != NULL)
        ::SendMessageA(ToolTip, TTM_ACTIVATE, bOn, 0);
    if (!bOn && ToolTip != NULL) {
        ::DestroyWindow(ToolTip);
        ToolTip = NULL;
        LastTool = -1;
    }
}

INT_PTR TTableGrid::OnToolHitTest(POINT point, TOOLINFOA* pInfo)
{
    if (ToolTip == NULL || m_hWnd == NULL)
        return -1;
    POINT ptScreen = point;
    ClientToScreen(&ptScreen);
    int col = -1, row = -1;
    // Rows -1 and -2 are let through beside the data rows, so places above the first row can have
    // tips too.
    if (!HitTest(ptScreen.x, ptScreen.y, &col, &row) || col < 0 || row < -2 || row >= RowCount)
        return -1;
    RECT rc;
    GetCellScreenRect(&rc, col, row);
    if (::IsRectEmpty(&rc))
        return -1;
    // Tool rectangles are given in client coordinates. Taking 2 pixels off each side leaves a gap
    // between neighbouring cells.
    ScreenToClient(&rc);
    ::InflateRect(&rc, -2, -2);
    INT_PTR nId = static_cast<INT_PTR>(static_cast<DWORD>(TG_ADDRESS(col, row)));
    if (pInfo != NULL) {
        // The V1 size ends after lpszText and is accepted by older versions of the common controls
        // as well, which refuse a larger structure.
        memset(pInfo, 0, TTTOOLINFOA_V1_SIZE);
        pInfo->cbSize = TTTOOLINFOA_V1_SIZE;
        pInfo->hwnd = m_hWnd;
        pInfo->uId = static_cast<UINT_PTR>(nId);
        pInfo->rect = rc;
        pInfo->uFlags = 0;
        // The text is not looked up now: the tooltip asks with TTN_NEEDTEXT when it is about to
        // show, and OnNeedToolText answers.
        pInfo->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return nId;
}

void TTableGrid::RelayToolTip(const MSG& msg)
{
    TOOLINFOA info;
    INT_PTR nHit = OnToolHitTest(CPoint(msg.lParam), &info);
    // The tooltip knows one tool at a time, the cell under the pointer. Moving to another cell
    // removes the old tool and adds the new one, so large tables need no tool per cell. Window and
    // identifier are enough to name the tool to delete.
    if (nHit != LastTool) {
        if (LastTool != -1) {
            TOOLINFOA old;
            memset(&old, 0, TTTOOLINFOA_V1_SIZE);
            old.cbSize = TTTOOLINFOA_V1_SIZE;
            old.hwnd = m_hWnd;
            old.uId = static_cast<UINT_PTR>(LastTool);
            ::SendMessageA(ToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&old));
        }
        if (nHit != -1)
            ::SendMessageA(ToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        LastTool = nHit;
    }
    // The event goes to the tooltip after the change of tools, so that it is matched against the
    // new cell.
    MSG relay = msg;
    ::SendMessageA(ToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

LRESULT TTableGrid::OnNeedToolText(NMHDR* pHeader)
{
    NMTTDISPINFOA* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pHeader);
    LPARAM lId = static_cast<LPARAM>(pHeader->idFrom);
    // With this flag the identifier is a window handle and not a cell address, so the cell is
    // found from the cursor position instead.
    if (pInfo->uFlags & TTF_IDISHWND) {
        POINT pt;
        ::GetCursorPos(&pt);
        int col = -1, row = -1;
        if (!HitTest(pt.x, pt.y, &col, &row) || col < 0)
            return 0;
        lId = TG_ADDRESS(col, row);
    }
    const char* pszText = QueryToolTip(lId);
    // The tooltip gets the pointer, not a copy, so the text from QueryToolTip has to stay valid
    // after this method returns. A null text becomes an empty one, for which no tip is shown.
    pInfo->lpszText = const_cast<char*>(pszText != NULL ? pszText : "");
    return 0;
}
