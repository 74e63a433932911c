// TCell: the state engine: the state change kinds, normalisation, the question to the owner, and applying a state with its economical repaint.
#include "grid/TCell.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/gdi/CRgn.h"
#include "framework/windows/CWindowDC.h"

namespace {

const int kLineStepX = 20;    // pixels of a horizontal line step
const int kPageStepX = 100;   // pixels a horizontal page step adds to the page

// A 64-bit intermediate brought back into int range; a row count times the row height of a very
// long grid, or a huge line count from a sender, must not overflow.
int Saturate(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// First value = min(value, hi), then max(that, lo): the lower bound wins when hi < lo.
int ClampInto(long long value, long long lo, long long hi)
{
    return Saturate(std::max(std::min(value, hi), lo));
}

} // namespace

// ---- The kinds that need more than one line ----

void TCell::PageRows(TCellState* p, BOOL bDown)
{
    int offset = p->CurrentRow - p->FirstVisibleRow;
    long long distance = static_cast<long long>(RowPosAt(p->LastVisibleRow)) - RowPosAt(p->FirstVisibleRow);
    int r = RowFromPos(Saturate(bDown ? p->ScrollY + distance : p->ScrollY - distance));
    p->ScrollY = RowPosAt(r);
    p->CurrentRow = Saturate(static_cast<long long>(r) + offset);
}

void TCell::PageColumns(TCellState* p, BOOL bRight)
{
    int offset = p->CurrentColumn - p->FirstVisibleColumn;
    long long distance =
        static_cast<long long>(ColumnPosAt(p->LastVisibleColumn)) - ColumnPosAt(p->FirstVisibleColumn);
    int c = ColumnFromPos(Saturate(bRight ? p->ScrollX + distance : p->ScrollX - distance));
    p->ScrollX = ColumnPosAt(c);
    p->CurrentColumn = Saturate(static_cast<long long>(c) + offset);
}

BOOL TCell::ApplyHScrollCode(TCellState* p, int nCode, int nPos, BOOL* pKeepVisible)
{
    if (nCode == SB_LEFT || nCode == SB_RIGHT || nCode == SB_ENDSCROLL)
        return FALSE;
    if (ColumnCount < 1 || nCode < 0 || nCode > SB_ENDSCROLL)
        return TRUE;
    int first = p->FirstVisibleColumn, last = p->LastVisibleColumn;
    switch (nCode) {
    case SB_LINELEFT:
        *pKeepVisible = FALSE;
        p->ScrollX = Saturate(static_cast<long long>(p->ScrollX) - kLineStepX);
        if (first == 0)
            p->CurrentColumn--;
        else
            p->CurrentColumn = ClampInto(p->CurrentColumn, first, last - 2);
        break;
    case SB_LINERIGHT:
        if (last == ColumnCount) {
            p->CurrentColumn++;   // the columns end inside the view: move, and keep the cell visible
        } else {
            *pKeepVisible = FALSE;
            p->ScrollX = Saturate(static_cast<long long>(p->ScrollX) + kLineStepX);
            p->CurrentColumn = ClampInto(p->CurrentColumn, first + 1, last - 1);
        }
        break;
    case SB_PAGELEFT:
        *pKeepVisible = FALSE;
        p->ScrollX = Saturate(static_cast<long long>(p->ScrollX) - kPageStepX);
        if (first == 0) {
            p->CurrentColumn = 0;
        } else if (last == first) {
            p->CurrentColumn--;
            *pKeepVisible = TRUE;
        } else {
            PageColumns(p, FALSE);
        }
        break;
    case SB_PAGERIGHT:
        *pKeepVisible = FALSE;
        p->ScrollX = Saturate(static_cast<long long>(p->ScrollX) + kPageStepX);
        if (last >= ColumnCount - 1) {
            p->CurrentColumn = last;
        } else if (last == first) {
            p->CurrentColumn++;
            *pKeepVisible = TRUE;
        } else {
            PageColumns(p, TRUE);
        }
        break;
    case SB_THUMBPOSITION: {
        *pKeepVisible = FALSE;
        int c = ColumnFromPos(nPos);
        p->ScrollX = nPos;
        int newFirst = nPos > ColumnPosAt(c) ? c + 1 : c;
        long long newLast = static_cast<long long>(c) + (last - first);
        p->CurrentColumn = ClampInto(p->CurrentColumn, newFirst, newLast - 1);
        break;
    }
    case SB_THUMBTRACK:
        p->ScrollX = nPos;
        *pKeepVisible = FALSE;
        break;
    }
    return TRUE;
}

BOOL TCell::ApplyVScrollCode(TCellState* p, int nCode, int nPos, BOOL* pKeepVisible)
{
    if (nCode == SB_TOP || nCode == SB_BOTTOM || nCode == SB_ENDSCROLL)
        return FALSE;
    if (RowCount < 1 || nCode < 0 || nCode > SB_ENDSCROLL)
        return TRUE;
    int first = p->FirstVisibleRow, last = p->LastVisibleRow;
    long long n = std::max(nPos, 1);   // rows of a line step
    switch (nCode) {
    case SB_LINEUP:
        if (first == 0) {
            p->CurrentRow--;
        } else if (last - n >= 0) {
            p->ScrollY = Saturate(p->ScrollY - n * RowHeight);
            p->CurrentRow = ClampInto(p->CurrentRow, first, last - n - 1);
        }
        break;
    case SB_LINEDOWN:
        if (last == RowCount) {
            p->CurrentRow++;
        } else {
            p->ScrollY = Saturate(p->ScrollY + n * RowHeight);
            p->CurrentRow = ClampInto(p->CurrentRow, first + n, last - 1);
        }
        break;
    case SB_PAGEUP:
        if (first == 0)
            p->CurrentRow = 0;
        else if (last == first)
            p->CurrentRow--;
        else
            PageRows(p, FALSE);
        break;
    case SB_PAGEDOWN:
        if (last >= RowCount - 1)
            p->CurrentRow = last;
        else if (last == first)
            p->CurrentRow++;
        else
            PageRows(p, TRUE);
        break;
    case SB_THUMBPOSITION: {
        int r = RowFromPos(nPos);
        p->ScrollY = nPos;
        int newFirst = nPos > RowPosAt(r) ? r + 1 : r;
        long long newLast = static_cast<long long>(r) + (last - first);
        p->CurrentRow = ClampInto(p->CurrentRow, newFirst, newLast - 1);
        break;
    }
    case SB_THUMBTRACK:
        p->ScrollY = nPos;
        *pKeepVisible = FALSE;
        break;
    }
    return TRUE;
}

// ---- ChangeState ----

BOOL TCell::ChangeState(TCellChangeKind nKind, int a, int b, TCellState* pOld, TCellState* pNew, BOOL bAsk)
{
    TCellState old;
    GetState(&old);
    TCellState now = old;
    *pOld = old;
    *pNew = now;
    BOOL bKeepVisible = TRUE;

    switch (nKind) {
    case TCK_CAPTURE:   // capture only
        return TRUE;
    case TCK_RESIZE:   // a new view size; the owner is not asked
        bAsk = FALSE;
        break;
    case TCK_SCROLLX:
        now.ScrollX = a;
        bKeepVisible = b != 0;
        break;
    case TCK_SCROLLY:
        now.ScrollY = a;
        bKeepVisible = b != 0;
        break;
    case TCK_GOTOCELL:
        now.CurrentColumn = a;
        now.CurrentRow = b;
        break;
    case TCK_SETCELL:
        now.CurrentColumn = a;
        now.CurrentRow = b;
        bKeepVisible = FALSE;
        break;
    case TCK_MOVEUP:
        bKeepVisible = a != 0;
        if (now.CurrentRow != 0)
            now.CurrentRow--;
        break;
    case TCK_MOVEDOWN:
        bKeepVisible = a != 0;
        if (now.CurrentRow != RowCount - 1)
            now.CurrentRow++;
        break;
    case TCK_MOVELEFT:
        bKeepVisible = a != 0;
        if (now.CurrentColumn != 0)
            now.CurrentColumn--;
        break;
    case TCK_MOVERIGHT:
        bKeepVisible = a != 0;
        if (now.CurrentColumn != ColumnCount - 1)
            now.CurrentColumn++;
        break;
    case TCK_HSCROLL:
        if (!ApplyHScrollCode(&now, a, b, &bKeepVisible))
            return FALSE;
        break;
    case TCK_VSCROLL:
        if (!ApplyVScrollCode(&now, a, b, &bKeepVisible))
            return FALSE;
        break;
    case TCK_FIRSTROW:
        now.CurrentRow = 0;
        break;
    case TCK_LASTROW:
        now.CurrentRow = RowCount - 1;
        break;
    case TCK_TOPROW:
        now.CurrentRow = now.FirstVisibleRow;
        break;
    case TCK_BOTTOMROW:
        // The row above the partly visible bottom row is as far as "bottom" goes.
        if (now.CurrentRow != now.LastVisibleRow - 1)
            now.CurrentRow = now.LastVisibleRow;
        break;
    case TCK_FIRSTCOLUMN:
        now.CurrentColumn = 0;
        break;
    case TCK_LASTCOLUMN:
        now.CurrentColumn = ColumnCount - 1;
        break;
    case TCK_LEFTCOLUMN:
        now.CurrentColumn = now.FirstVisibleColumn;
        break;
    case TCK_RIGHTCOLUMN:
        if (now.CurrentColumn != now.LastVisibleColumn - 1)
            now.CurrentColumn = now.LastVisibleColumn;
        break;
    case TCK_PAGEUP:
        if (now.FirstVisibleRow == 0)
            now.CurrentRow = 0;
        else
            PageRows(&now, FALSE);
        break;
    case TCK_PAGEDOWN:
        if (now.LastVisibleRow >= RowCount - 1)
            now.CurrentRow = now.LastVisibleRow;
        else
            PageRows(&now, TRUE);
        break;
    case TCK_PAGELEFT:
        if (now.FirstVisibleColumn == 0)
            now.CurrentColumn = 0;
        else
            PageColumns(&now, FALSE);
        break;
    case TCK_PAGERIGHT:
        if (now.LastVisibleColumn >= ColumnCount - 1)
            now.CurrentColumn = now.LastVisibleColumn;
        else
            PageColumns(&now, TRUE);
        break;
    case TCK_FOCUS:
        now.OwnFocus = a;
        now.Focus = b;
        break;
    default:   // unknown kinds change nothing but are normalised like any other
        break;
    }

    // Normalise: the scroll range of the window's size, offsets and current cell inside it.
    now.ScrollMaxX = GetScrollMaxX(0);
    now.ScrollMaxY = GetScrollMaxY(0);
    now.ScrollX = std::max(std::min(now.ScrollX, now.ScrollMaxX), 0);
    now.ScrollY = std::max(std::min(now.ScrollY, now.ScrollMaxY), 0);
    now.CurrentColumn = std::max(std::min(now.CurrentColumn, ColumnCount - 1), 0);
    now.CurrentRow = std::max(std::min(now.CurrentRow, RowCount - 1), 0);

    CRect view;
    if (nKind == TCK_RESIZE && (a != 0 || b != 0)) {
        view.SetRect(0, 0, a, b);
    } else {
        int cx, cy;
        GetClientSize(&cx, &cy);
        view.SetRect(0, 0, cx, cy);
    }
    if (bKeepVisible)
        ScrollOffsetsToShow(now.CurrentColumn, now.CurrentRow, &now.ScrollX, &now.ScrollY, &view);
    view.OffsetRect(now.ScrollX, now.ScrollY);

    // The filler entries only ever grow to the total size here, even when the change is refused.
    ColumnPositions[ColumnCount + 1] = std::max(ColumnPositions[ColumnCount + 1], ColumnPositions[ColumnCount]);
    RowFillerPos = std::max(RowFillerPos, RowPosAt(RowCount));
    now.ExtentX = std::max(ColumnPositions[ColumnCount + 1], static_cast<int>(view.right));
    now.ExtentY = std::max(RowFillerPos, static_cast<int>(view.bottom));
    GetVisibleRange(&view, &now.FirstVisibleColumn, &now.FirstVisibleRow, &now.LastVisibleColumn,
                    &now.LastVisibleRow);

    *pNew = now;
    if (memcmp(&now, &old, sizeof(TCellState)) == 0)
        return FALSE;
    if (bAsk) {
        HWND hOwner = GetOwnerHwnd();
        if (hOwner != NULL &&
            ::SendMessageA(hOwner, TCLN_STATECHANGING, ControlId, reinterpret_cast<LPARAM>(pNew)) != 0)
            return FALSE;
        if (!CanLeaveCell(pNew->CurrentColumn, pNew->CurrentRow))
            return FALSE;
    }
    return TRUE;
}

// ---- ApplyState ----

BOOL TCell::ApplyState(const TCellState* pOld, const TCellState* pNew, BOOL bScroll)
{
    const TCellState old = *pOld;
    TCellState now = *pNew;
    // An owner may change the structure while it is asked; the proposal must not point past it.
    now.CurrentColumn = std::max(std::min(now.CurrentColumn, ColumnCount - 1), 0);
    now.CurrentRow = std::max(std::min(now.CurrentRow, RowCount - 1), 0);

    int nReserved = State.Reserved;
    State = now;
    State.Reserved = nReserved;
    ColumnPositions[ColumnCount + 1] = std::max(now.ExtentX, ColumnPositions[ColumnCount]);
    RowFillerPos = std::max(now.ExtentY, RowPosAt(RowCount));
    if (m_hWnd == NULL)
        return FALSE;

    // A move within the page leaves the editor shown while it is refilled and moved to its new
    // cell: nothing scrolls under it, and hiding and showing it again costs more than the move.
    BOOL bDefer = bScroll && old.ScrollX == now.ScrollX && old.ScrollY == now.ScrollY && DeferEditorHide();
    HideEditor();
    if (bScroll)
        RepaintForState(old, now);
    UpdateScrollBars(bScroll);
    SyncEditor(&old, &now);
    PlaceEditor();
    if (bDefer)
        EndEditorHideDeferral();
    return TRUE;
}

BOOL TCell::DeferEditorHide()
{
    if (EditorHideDeferred)
        return FALSE;   // the outer deferral ends it
    EditorHideDeferred = TRUE;
    DeferredHide = NULL;
    return TRUE;
}

void TCell::EndEditorHideDeferral()
{
    EditorHideDeferred = FALSE;
    HWND hHide = DeferredHide;
    DeferredHide = NULL;
    if (hHide != NULL && ::IsWindow(hHide))   // not shown again: hidden now
        ::SetWindowPos(hHide, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ScrollWindow moves every child window along, one window-server round trip each. The own
// editors are hidden while the cells scroll and placed anew when shown, as is PlacedChild, so when
// they are the only children the pixels are scrolled alone; any other child window moves with the
// cells as before.
void TCell::ScrollCells(int dx, int dy)
{
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        BOOL bOwnHidden = (::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) == 0 &&
                          (hChild == PlacedChild ||
                           std::any_of(Editors, Editors + 3, [hChild](const std::unique_ptr<CWnd>& editor) {
                               return editor->m_hWnd == hChild;
                           }));
        if (!bOwnHidden) {
            ScrollWindow(dx, dy);
            return;
        }
    }
    ::ScrollWindowEx(m_hWnd, dx, dy, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE);
}

// Scrolls what can be kept and invalidates the rest: the strips the scrolling uncovers, and the
// rows (or, when the cursor marking stays, the cells) of the old and the new current cell. An
// axis scrolled by at least the visible size is repainted whole. The cells move with ScrollWindow
// and the header bands of the non-client area with ScrollDC; the invalid parts are computed in the
// new coordinates and invalidated after the scroll, which would otherwise move them along.
void TCell::RepaintForState(const TCellState& old, const TCellState& now)
{
    int dx = old.ScrollX - now.ScrollX;
    int dy = old.ScrollY - now.ScrollY;
    CRect rcClient;
    GetClientRect(&rcClient);
    BOOL bWholeWidth = dx != 0 && std::abs(dx) >= rcClient.Width();
    BOOL bWholeHeight = dy != 0 && std::abs(dy) >= rcClient.Height();
    BOOL bMarkingChanged = old.CurrentRow != now.CurrentRow || old.Focus != now.Focus;
    // Client coordinates reach the bands above and left of the cells with negative values.
    int nAbove = (Style & TCLS_COLHEADER) != 0 ? GetClientTop() - (BorderY + CaptionHeight) : 0;
    int nLeft = (Style & TCLS_ROWHEADER) != 0 ? RowHeaderWidth : 0;

    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    auto add = [&update](const RECT& rc) {
        if (::IsRectEmpty(&rc))
            return;
        CRgn part;
        part.CreateRectRgnIndirect(&rc);
        update.CombineRgn(&update, &part, RGN_OR);
    };
    // Window coordinates of a band to client coordinates.
    auto addWindowRect = [&](RECT rc) {
        ::OffsetRect(&rc, -GetCellsLeft(), -GetClientTop());
        add(rc);
    };

    if (dx != 0 && !bWholeWidth && (Style & TCLS_COLHEADER) != 0) {
        CRect band(GetCellsLeft(), BorderY + CaptionHeight, GetCellsRight(), GetClientTop());
        if (!band.IsRectEmpty()) {
            CWindowDC dc(this);
            CRect rcUncovered(0, 0, 0, 0);
            dc.ScrollDC(dx, 0, &band, &band, NULL, &rcUncovered);
            CRect strip(band);
            if (dx < 0)
                strip.left = std::max(strip.right + dx, band.left);
            else
                strip.right = std::min(strip.left + dx, band.right);
            addWindowRect(strip);
            if (rcUncovered.IntersectRect(&rcUncovered, &band))
                addWindowRect(rcUncovered);
        }
    }
    if (dy != 0 && !bWholeHeight && (Style & TCLS_ROWHEADER) != 0) {
        CRect band;
        GetRowHeaderRect(&band);
        if (!band.IsRectEmpty()) {
            CWindowDC dc(this);
            CRect rcUncovered(0, 0, 0, 0);
            dc.ScrollDC(0, dy, &band, &band, NULL, &rcUncovered);
            CRect strip(band);
            if (dy < 0)
                strip.top = std::max(strip.bottom + dy, band.top);
            else
                strip.bottom = std::min(strip.top + dy, band.bottom);
            addWindowRect(strip);
            if (rcUncovered.IntersectRect(&rcUncovered, &band))
                addWindowRect(rcUncovered);
        }
    }
    if (!bWholeWidth && !bWholeHeight && (dx != 0 || dy != 0))
        ScrollCells(dx, dy);

    if (bWholeWidth)
        add(CRect(rcClient.left, rcClient.top - nAbove, rcClient.right, rcClient.bottom));
    if (bWholeHeight)
        add(CRect(rcClient.left - nLeft, rcClient.top, rcClient.right, rcClient.bottom));
    if (bMarkingChanged && !bWholeHeight) {
        const int rows[2] = {old.CurrentRow, now.CurrentRow};
        for (int row : rows) {
            CRect rc;
            if (GetRowClientRect(row, &rc)) {
                rc.left -= nLeft;
                add(rc);
            }
        }
    } else if (!bMarkingChanged && !bWholeWidth && !bWholeHeight) {
        const POINT cells[2] = {{old.CurrentColumn, old.CurrentRow}, {now.CurrentColumn, now.CurrentRow}};
        for (const POINT& cell : cells) {
            CRect rc;
            GetCellWindowRect(cell.x, cell.y, &rc);
            if (rc.IntersectRect(&rc, &rcClient))
                add(rc);
        }
    }

    RECT box;
    if (update.GetRgnBox(&box) != NULLREGION)
        RedrawWindow(NULL, &update, RDW_FRAME | RDW_INVALIDATE);
}
