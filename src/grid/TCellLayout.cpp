// TCell: the layout: position tables, non-client bands, visible range, excess and scroll bars, rectangles, hit tests.
#include "grid/TCell.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "framework/gdi/CDC.h"
#include "framework/windows/CScrollBar.h"
#include "framework/windows/CWindowDC.h"
#include "grid/TCellBarPainter.h"
#include "grid/TCellGeometry.h"

// ---- Position tables ----

int TCell::ColumnPosAt(int i) const
{
    if (i <= 0)
        return 0;
    // Higher indexes are clamped to the filler's far edge: with 3 columns, 4, 5 and above give
    // ColumnPositions[4].
    if (i > ColumnCount + 1)
        i = ColumnCount + 1;
    return ColumnPositions[i];
}

// Rows have no table: a position is the index times RowHeight, and the filler row's end alone is
// stored. With RowHeight 20 and 5 rows, index 5 gives 100 and index 6 or more gives RowFillerPos.
int TCell::RowPosAt(int i) const
{
    if (i <= 0)
        return 0;
    if (i > RowCount)
        return RowFillerPos;
    // The product is taken in 64 bits and capped: 200,000,000 rows of 20 pixels make
    // 4,000,000,000, which an int can't hold, so the result is INT_MAX.
    long long pos = static_cast<long long>(i) * RowHeight;
    return pos > INT_MAX ? INT_MAX : static_cast<int>(pos);
}

int TCell::FixedPosAt(int i) const
{
    if (i <= 0)
        return 0;
    if (i > FixedColumnCount)
        i = FixedColumnCount;
    return FixedPositions[i];
}

// Unlike ColumnPosAt, this wraps past the total width instead of reaching the filler: with 3
// columns, index 3 gives the total width and index 4 gives 0. HitColumnHeader gets an empty span
// for a filler index this way.
int TCell::GetColumnPos(int col) const
{
    if (col < 0)
        return 0;
    return ColumnPositions[col % (ColumnCount + 1)];
}

int TCell::GetRowPos(int row) const
{
    if (row < 0)
        return 0;
    return RowPosAt(row % (RowCount + 1));
}

int TCell::GetTotalWidth() const
{
    return ColumnPositions[ColumnCount];
}

int TCell::GetTotalHeight() const
{
    return RowPosAt(RowCount);
}

int TCell::ColumnFromPos(int x) const
{
    return TCellGeometry::IndexFromPos([this](int i) { return ColumnPositions[i]; }, ColumnCount, x);
}

int TCell::RowFromPos(int y) const
{
    return TCellGeometry::IndexFromPos([this](int i) { return RowPosAt(i); }, RowCount, y);
}

int TCell::PaintColumnFromPos(int x) const
{
    return TCellGeometry::IndexFromPos([this](int i) { return ColumnPositions[i]; }, ColumnCount + 1, x);
}

int TCell::PaintRowFromPos(int y) const
{
    return TCellGeometry::IndexFromPos([this](int i) { return RowPosAt(i); }, RowCount + 1, y);
}

// Shrinks both fillers to nothing by ending them where the real columns and rows end.
// ColumnPositions must already hold ColumnCount + 2 entries with the sums filled in;
// UpdateVisibleRange then stretches the fillers.
void TCell::ResetFillers()
{
    ColumnPositions[ColumnCount + 1] = ColumnPositions[ColumnCount];
    RowFillerPos = RowPosAt(RowCount);
}

// ---- Non-client metrics and layout values ----

void TCell::RecalcNcMetrics()
{
    if (m_hWnd != NULL) {
        Style = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
        ExStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    }
    // WS_CAPTION is made of two bits, one of which is WS_BORDER, so the whole mask has to match; a
    // plain border would otherwise count as a caption.
    CaptionHeight = (Style & WS_CAPTION) == WS_CAPTION ? ::GetSystemMetrics(SM_CYCAPTION) : 0;
    // A trial client rectangle of 150 by 150 is grown to its window size to learn the border. If
    // it becomes 154 wide, BorderX is (154 - 150) / 2 = 2; the caption is taken off the height
    // before halving.
    RECT rc = {0, 0, 150, 150};
    if (::AdjustWindowRectEx(&rc, Style, FALSE, ExStyle)) {
        BorderX = ((rc.right - rc.left) - 150) / 2;
        BorderY = ((rc.bottom - rc.top) - 150 - CaptionHeight) / 2;
    } else {
        BorderX = 0;
        BorderY = 0;
    }
}

void TCell::GetClientSize(int* pcx, int* pcy) const
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd != NULL)
        ::GetClientRect(m_hWnd, &rc);
    *pcx = rc.right;
    *pcy = rc.bottom;
}

int TCell::GetHeaderTop() const
{
    return (Style & TCLS_COLHEADER) != 0 ? BorderY + TitleBandHeight + CaptionHeight : BorderY;
}

int TCell::GetClientTop() const
{
    return (Style & TCLS_COLHEADER) != 0 ? GetHeaderTop() + HeaderHeight : GetHeaderTop();
}

int TCell::GetCellsLeft() const
{
    return (Style & TCLS_ROWHEADER) != 0 ? BorderX + RowHeaderWidth : BorderX;
}

int TCell::GetCellsRight() const
{
    int cx, cy;
    GetClientSize(&cx, &cy);
    return GetCellsLeft() + cx;
}

int TCell::GetCellsBottom() const
{
    int cx, cy;
    GetClientSize(&cx, &cy);
    return GetClientTop() + cy;
}

int TCell::GetGridExtentX()
{
    RecalcNcMetrics();
    return GetCellsLeft() + BorderX + GetTotalWidth();
}

// ---- Relayout ----

void TCell::RecalcLayout()
{
    ColumnPositions.resize(ColumnCount + 2);
    ColumnPositions[0] = 0;
    for (int i = 0; i < ColumnCount; i++)
        ColumnPositions[i + 1] = ColumnPositions[i] + ColumnWidths[i];
    // Has to follow the loop, as the filler starts from the last sum.
    ResetFillers();

    // The lower bound is applied last, so an empty grid gives 0: min(current, -1) is -1, and
    // max(-1, 0) is 0.
    State.CurrentColumn = std::max(std::min(State.CurrentColumn, ColumnCount - 1), 0);
    State.CurrentRow = std::max(std::min(State.CurrentRow, RowCount - 1), 0);
    State.ScrollMaxX = GetScrollMaxX(0);
    State.ScrollMaxY = GetScrollMaxY(0);
    UpdateVisibleRange();
    RecalcFixedColumns();
    CalcColumnHeaderHeight();
}

// Sums the fixed widths into edges, with no filler entry, and the last edge becomes the row
// header's width. Widths of 30 and 50 give edges 0, 30, 80 and a RowHeaderWidth of 80, which
// OnNcCalcSize takes off the client area when the frame is recalculated.
void TCell::RecalcFixedColumns()
{
    FixedPositions.resize(FixedColumnCount + 1);
    FixedPositions[0] = 0;
    for (int i = 0; i < FixedColumnCount; i++)
        FixedPositions[i + 1] = FixedPositions[i] + FixedWidths[i];
    RowHeaderWidth = FixedPositions[FixedColumnCount];
}

void TCell::UpdateLayout(BOOL bFrameChanged)
{
    InitColors();
    RecalcLayout();
    // While the owner holds the drawing (changing rows and several widths in a row), each layout
    // keeps only its tables; the bars, the frame, the state, the editor (which costs more to
    // hide, refill and show than the layout itself) and the owner's notification follow once,
    // when drawing resumes.
    if (DrawHeld && m_hWnd != NULL) {
        LayoutPending = TRUE;
        FramePending = FramePending || bFrameChanged;
        return;
    }
    UpdateScrollBars(TRUE);
    if (bFrameChanged && m_hWnd != NULL)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    TCellState old, now;
    if (ChangeState(TCK_RESIZE, 0, 0, &old, &now, FALSE))
        ApplyState(&old, &now, TRUE);
    if (m_hWnd != NULL)
        FinishLayout();
}

// The owner hears of the layout last, after the window update and the editor, with a state taken
// at that point. The lParam of 0 sets this notification apart from the one OnAskBefore sends,
// which carries the message number.
void TCell::FinishLayout()
{
    UpdateWindow();
    BeginEdit(FALSE);
    TCellState now;
    GetState(&now);
    Notify(TCE_STATECHANGED, reinterpret_cast<WPARAM>(&now), 0);
}

// The range is looked up over real columns and rows alone; then the fillers are stretched to the
// end of the view if it reaches past the cells. With 300 pixels of columns, a client width of 500
// and no scroll, the filler spans 300 to 500; with 900 pixels it stays empty.
void TCell::UpdateVisibleRange()
{
    GetVisibleRange(NULL, &State.FirstVisibleColumn, &State.FirstVisibleRow, &State.LastVisibleColumn,
                    &State.LastVisibleRow);
    // Without this reset, a filler left wide by a larger window would stay wide, since the max
    // below can't lower it.
    ResetFillers();
    if (m_hWnd != NULL) {
        int cx, cy;
        GetClientSize(&cx, &cy);
        ColumnPositions[ColumnCount + 1] = std::max(ColumnPositions[ColumnCount + 1], cx + State.ScrollX);
        RowFillerPos = std::max(RowFillerPos, cy + State.ScrollY);
    }
}

// A given pView is in grid coordinates, with scrolling already counted; NULL stands for the client
// area moved by the scroll offsets. Each of the four results may be left out with NULL.
BOOL TCell::GetVisibleRange(const RECT* pView, int* pCol1, int* pRow1, int* pCol2, int* pRow2)
{
    CRect view;
    if (pView != NULL) {
        view = *pView;
    } else {
        int cx, cy;
        GetClientSize(&cx, &cy);
        view.SetRect(0, 0, cx, cy);
        view.OffsetRect(State.ScrollX, State.ScrollY);
    }
    int col1 = ColumnFromPos(view.left);
    int row1 = RowFromPos(view.top);
    int col2 = ColumnFromPos(view.right);
    int row2 = RowFromPos(view.bottom);
    if (pCol1 != NULL)
        *pCol1 = col1;
    if (pRow1 != NULL)
        *pRow1 = row1;
    if (pCol2 != NULL)
        *pCol2 = col2;
    if (pRow2 != NULL)
        *pRow2 = row2;
    return col2 >= col1 && row2 >= row1;
}

// ---- Excess and scroll bars ----

int TCell::GetScrollMaxX(int nAvailable)
{
    int total = GetTotalWidth();
    // The window rectangle is measured, not the client area, because the client area changes with
    // the bars shown. A window 640 wide with a right border of 2 and cells starting at 52 leaves
    // 586 pixels. Both directions are passed on, since a bar in one takes room from the other.
    if (nAvailable == 0 && m_hWnd != NULL) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        nAvailable = TCellGeometry::AvailableWithBar(
            total, rcWindow.Width() - BorderX - GetCellsLeft(), HasVScroll, GetTotalHeight(),
            rcWindow.Height() - BorderY - GetClientTop(), HasHScroll, ::GetSystemMetrics(SM_CYHSCROLL),
            ::GetSystemMetrics(SM_CXVSCROLL));
    }
    return TCellGeometry::Excess(total, nAvailable);
}

int TCell::GetScrollMaxY(int nAvailable)
{
    int total = GetTotalHeight();
    if (nAvailable == 0 && m_hWnd != NULL) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        nAvailable = TCellGeometry::AvailableWithBar(
            total, rcWindow.Height() - BorderY - GetClientTop(), HasHScroll, GetTotalWidth(),
            rcWindow.Width() - BorderX - GetCellsLeft(), HasVScroll, ::GetSystemMetrics(SM_CXVSCROLL),
            ::GetSystemMetrics(SM_CYHSCROLL));
    }
    return TCellGeometry::Excess(total, nAvailable);
}

void TCell::SetBarInfo(CScrollBar* pBar, BOOL bVert, SCROLLINFO* pInfo, BOOL bRedraw)
{
    pInfo->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (pBar != NULL)
        pBar->SetScrollInfo(pInfo, bRedraw);
    else
        SetScrollInfo(bVert ? SB_VERT : SB_HORZ, pInfo, bRedraw);
}

void TCell::UpdateScrollBars(BOOL bRedraw, CScrollBar* pVertBar, CScrollBar* pHorzBar)
{
    if (m_hWnd == NULL)
        return;
    // Showing or hiding a bar resizes the client area, and WM_SIZE lays out again from inside.
    if (ScrollBarDepth > 3)
        return;
    ScrollBarDepth++;
    int cx, cy;
    GetClientSize(&cx, &cy);
    for (int nBar = 0; nBar < 2; nBar++) {
        BOOL bVert = nBar == 0;
        CScrollBar* pBar = bVert ? pVertBar : pHorzBar;
        if (pBar == NULL)
            pBar = GetScrollBarCtrl(bVert ? SB_VERT : SB_HORZ);
        SCROLLINFO si;
        ZeroMemory(&si, sizeof(si));
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        int excess = bVert ? State.ScrollMaxY : State.ScrollMaxX;
        BOOL bHasStyle = bVert ? HasVScroll : HasHScroll;
        if (excess > 0 && (bHasStyle || pBar != NULL)) {
            int total = bVert ? GetTotalHeight() : GetTotalWidth();
            int extent = bVert ? cy : cx;
            if (total > extent) {
                si.nMax = total - 1;
                si.nPage = static_cast<UINT>(std::max(extent, 0));
            }
            si.nPos = bVert ? State.ScrollY : State.ScrollX;
        }
        // Setting a bar redraws it, which costs more than a one-row scroll of the cells: a bar
        // that already shows these values is left alone.
        SCROLLINFO now;
        ZeroMemory(&now, sizeof(now));
        now.cbSize = sizeof(now);
        now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        BOOL bHas = pBar != NULL ? pBar->GetScrollInfo(&now, now.fMask)
                                 : GetScrollInfo(bVert ? SB_VERT : SB_HORZ, &now, now.fMask);
        if (bHas && now.nMin == si.nMin && now.nMax == si.nMax && now.nPage == si.nPage && now.nPos == si.nPos)
            continue;
        // A move of the position alone that leaves the thumb on the same pixels (a one-row scroll
        // of many rows) is set without the redraw, which costs more than the scroll itself; one
        // that moves the thumb redraws the track alone where that can be done.
        BOOL bShown = FALSE;
        if (bRedraw && bHas && now.nMin == si.nMin && now.nMax == si.nMax && now.nPage == si.nPage) {
            SCROLLBARINFO before, after;
            ZeroMemory(&before, sizeof(before));
            ZeroMemory(&after, sizeof(after));
            before.cbSize = after.cbSize = sizeof(SCROLLBARINFO);
            HWND hBar = pBar != NULL ? pBar->m_hWnd : m_hWnd;
            LONG idObject = pBar != NULL ? OBJID_CLIENT : (bVert ? OBJID_VSCROLL : OBJID_HSCROLL);
            if (::GetScrollBarInfo(hBar, idObject, &before)) {
                SetBarInfo(pBar, bVert, &si, FALSE);
                BOOL bAfter = ::GetScrollBarInfo(hBar, idObject, &after);
                BOOL bSameStates = bAfter && memcmp(after.rgstate, before.rgstate, sizeof(after.rgstate)) == 0;
                bShown = bSameStates && after.xyThumbTop == before.xyThumbTop &&
                         after.xyThumbBottom == before.xyThumbBottom;
                // Only the thumb moved: the track is drawn here, the arrows stay as they are.
                if (!bShown && bSameStates && pBar == NULL &&
                    TCellBarPainter::PaintTrack(m_hWnd, bVert ? SB_VERT : SB_HORZ, after))
                    bShown = TRUE;
                if (!bShown)
                    SetBarInfo(pBar, bVert, &now, FALSE);   // back, so that the redrawing set changes it
            }
        }
        if (!bShown)
            SetBarInfo(pBar, bVert, &si, bRedraw);
    }
    ScrollBarDepth--;
}

// ---- Rectangles ----

void TCell::GetCellRect(int col, int row, RECT* pRect) const
{
    // Grid coordinates, before scrolling. An index equal to the count gives the filler's span, and
    // one outside on either side gives an empty span, as both edges are clamped to the same value.
    pRect->left = ColumnPosAt(col);
    pRect->top = RowPosAt(row);
    pRect->right = ColumnPosAt(col + 1);
    pRect->bottom = RowPosAt(row + 1);
}

// Measured from the corner of the first visible cell, while GetCellWindowRect subtracts the exact
// scroll offsets. If the first visible column starts at 100 and ScrollX is 130, a cell at 200 has
// its left edge at 100 here and at 70 there.
void TCell::GetCellClientRect(int col, int row, RECT* pRect) const
{
    GetCellRect(col, row, pRect);
    ::OffsetRect(pRect, -ColumnPosAt(State.FirstVisibleColumn), -RowPosAt(State.FirstVisibleRow));
}

void TCell::GetCellWindowRect(int col, int row, RECT* pRect) const
{
    GetCellRect(col, row, pRect);
    ::OffsetRect(pRect, -State.ScrollX, -State.ScrollY);
}

void TCell::ApplyTextInset(RECT* pRect, int nFont) const
{
    const CSFont* pFont = Fonts.GetAt(nFont);
    TCellGeometry::TextInset(pRect, pFont != NULL ? pFont->GetTextHeight() : -1);
}

void TCell::GetCellTextRect(int col, int row, RECT* pRect)
{
    GetCellRect(col, row, pRect);
    const TCellColumn* pColumn = GetColumn(col);
    if (pColumn != NULL && pColumn->HasImage)
        pRect->left += pColumn->ImageWidth + 4;
    ApplyTextInset(pRect, GetCellFont(col, row));
}

// Gives the part of a row inside the client area. With rows of 20 and ScrollY 30, row 1 runs from
// -10 to 10 and is cut to 0 to 10. On FALSE the rectangle is left empty.
BOOL TCell::GetRowClientRect(int row, RECT* pRect)
{
    ::SetRectEmpty(pRect);
    if (m_hWnd == NULL || row < 0 || row >= RowCount || row < State.FirstVisibleRow ||
        row > State.LastVisibleRow)
        return FALSE;
    RECT rc;
    GetClientRect(&rc);
    rc.top = std::max(static_cast<int>(rc.top), RowPosAt(row) - State.ScrollY);
    rc.bottom = std::min(static_cast<int>(rc.bottom), RowPosAt(row + 1) - State.ScrollY);
    if (rc.top >= rc.bottom)
        return FALSE;
    *pRect = rc;
    return TRUE;
}

// The sides aren't clipped to the client area as in GetRowClientRect: left is negative when the
// column is partly scrolled out.
BOOL TCell::GetColumnClientRect(int col, RECT* pRect)
{
    ::SetRectEmpty(pRect);
    if (m_hWnd == NULL || col < 0 || col >= ColumnCount || col < State.FirstVisibleColumn ||
        col > State.LastVisibleColumn)
        return FALSE;
    RECT rc;
    GetClientRect(&rc);
    rc.left = ColumnPosAt(col) - State.ScrollX;
    rc.right = ColumnPosAt(col + 1) - State.ScrollX;
    if (rc.right <= 0 || rc.left >= rc.right || rc.bottom <= rc.top)
        return FALSE;
    *pRect = rc;
    return TRUE;
}

void TCell::GetFixedCellRect(int fcol, int row, RECT* pRect)
{
    pRect->left = FixedPosAt(fcol);
    pRect->top = RowPosAt(row);
    pRect->right = FixedPosAt(fcol + 1);
    pRect->bottom = RowPosAt(row + 1);
}

void TCell::GetFixedCellPaintRect(int fcol, int row, RECT* pRect)
{
    GetFixedCellRect(fcol, row, pRect);
    ::OffsetRect(pRect, 0, -RowPosAt(State.FirstVisibleRow));
}

void TCell::GetFixedCellTextRect(int fcol, int row, RECT* pRect)
{
    GetFixedCellPaintRect(fcol, row, pRect);
    const TCellColumn* pColumn = GetFixedColumn(fcol);
    if (pColumn != NULL && pColumn->HasImage)
        pRect->left += pColumn->ImageWidth + 4;
    ApplyTextInset(pRect, GetFixedCellFont(fcol, row));
}

// Two systems are mixed: left and right are grid coordinates, top and bottom are window
// coordinates. GetColumnTitlePaintRect then shifts left and right alone, by the first visible
// column.
void TCell::GetColumnTitleRect(int col, RECT* pRect)
{
    pRect->left = ColumnPosAt(col);
    pRect->top = GetHeaderTop();
    pRect->right = ColumnPosAt(col + 1);
    pRect->bottom = GetClientTop();
}

void TCell::GetColumnTitlePaintRect(int col, RECT* pRect)
{
    GetColumnTitleRect(col, pRect);
    ::OffsetRect(pRect, -ColumnPosAt(State.FirstVisibleColumn), 0);
}

void TCell::GetFixedTitleRect(int fcol, RECT* pRect)
{
    pRect->left = FixedPosAt(fcol);
    pRect->top = GetHeaderTop();
    pRect->right = FixedPosAt(fcol + 1);
    pRect->bottom = GetClientTop();
}

void TCell::GetFixedTitlePaintRect(int fcol, RECT* pRect)
{
    GetFixedTitleRect(fcol, pRect);
}

// ---- Bands (window coordinates) ----

void TCell::GetTitleBandRect(RECT* pRect)
{
    int top = BorderY + CaptionHeight;
    ::SetRect(pRect, GetCellsLeft(), top, GetCellsRight(), top + TitleBandHeight);
}

void TCell::GetCornerTitleBandRect(RECT* pRect)
{
    int top = BorderY + CaptionHeight;
    ::SetRect(pRect, BorderX, top, GetCellsLeft(), top + TitleBandHeight);
}

void TCell::GetColumnHeaderRect(RECT* pRect)
{
    ::SetRect(pRect, GetCellsLeft(), GetHeaderTop(), GetCellsRight(), GetClientTop());
}

void TCell::GetCornerRect(RECT* pRect)
{
    ::SetRect(pRect, BorderX, GetHeaderTop(), GetCellsLeft(), GetClientTop());
}

// Ends at the client bottom, so the strip beside a horizontal scroll bar isn't part of it;
// OnNcHitTest reports that strip as TCLHT_SIZEBOX.
void TCell::GetRowHeaderRect(RECT* pRect)
{
    ::SetRect(pRect, BorderX, GetClientTop(), GetCellsLeft(), GetCellsBottom());
}

void TCell::SetTitleBandHeight(int nHeight, BOOL bRelayout)
{
    TitleBandHeight = nHeight < 1 ? 0 : nHeight;
    if (bRelayout && m_hWnd != NULL)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

int TCell::GetTitleBandHeight()
{
    return TitleBandHeight;
}

// ---- Title heights ----

int TCell::CalcColumnHeaderHeight()
{
    int h = GetFontHeight(HeaderFont);
    if (ColumnCount > 0 && m_hWnd != NULL) {
        CWindowDC dc(this);
        CFont* pOld = dc.SelectObject(Fonts.GetAt(HeaderFont));
        for (int i = 0; i < ColumnCount; i++) {
            const TCellColumnTitle& title = Columns[i].TitleBlock;
            // Columns of 4 pixels or less don't count, so a nearly closed column can't stretch the
            // header with its wrapped title.
            if (ColumnWidths[i] <= 4 || (title.TitleFlags & TCTF_NOTITLE) != 0)
                continue;
            RECT rc = {0, 0, ColumnWidths[i], 100};
            UINT nFormat = (title.TitleFlags & TCTF_SINGLELINE) != 0 ? DT_SINGLELINE | DT_VCENTER
                                                                     : DT_WORDBREAK | DT_VCENTER;
            h = std::max(h, MeasureTitleText(&dc, &rc, title.Title, nFormat));
        }
        if (pOld != NULL)
            dc.SelectObject(pOld);
    }
    // The fixed titles share the same band, so the taller wins. Their result already contains its
    // own 4 pixels: a text height of 16 here gives 20, and 32 there gives 36, which becomes
    // HeaderHeight.
    HeaderHeight = std::max(h + 4, CalcFixedTitleHeight());
    return HeaderHeight;
}

int TCell::CalcFixedTitleHeight()
{
    int h = GetFontHeight(HeaderFont);
    if (FixedColumnCount > 0 && m_hWnd != NULL) {
        CWindowDC dc(this);
        CFont* pOld = dc.SelectObject(Fonts.GetAt(HeaderFont));
        for (int i = 0; i < FixedColumnCount; i++) {
            const TCellColumnTitle& title = FixedColumns[i].TitleBlock;
            if (FixedWidths[i] <= 4 || (title.TitleFlags & TCTF_NOTITLE) != 0)
                continue;
            RECT rc = {0, 0, FixedWidths[i], 100};
            UINT nFormat = (title.TitleFlags & TCTF_SINGLELINE) != 0 ? DT_SINGLELINE | DT_VCENTER
                                                                     : DT_WORDBREAK | DT_VCENTER;
            h = std::max(h, MeasureTitleText(&dc, &rc, title.Title, nFormat));
        }
        if (pOld != NULL)
            dc.SelectObject(pOld);
    }
    return h + 4;
}

// ---- Points ----

BOOL TCell::CellFromPoint(int x, int y, int* pCol, int* pRow) const
{
    // Takes grid coordinates and looks through the visible range alone, fillers excluded. Both
    // edges count as inside, so on a shared edge the first match wins: with columns of 100, x =
    // 100 gives column 0 if that is in the range.
    int col = -1, row = -1;
    int lastCol = std::min(State.LastVisibleColumn, ColumnCount - 1);
    for (int i = State.FirstVisibleColumn; i <= lastCol; i++) {
        if (ColumnPosAt(i) <= x && x <= ColumnPosAt(i + 1)) {
            col = i;
            break;
        }
    }
    int lastRow = std::min(State.LastVisibleRow, RowCount - 1);
    for (int r = State.FirstVisibleRow; r <= lastRow; r++) {
        if (RowPosAt(r) <= y && y <= RowPosAt(r + 1)) {
            row = r;
            break;
        }
    }
    if (pCol != NULL)
        *pCol = col;
    if (pRow != NULL)
        *pRow = row;
    return col >= 0 && row >= 0;
}

BOOL TCell::CellFromPointAll(int x, int y, int* pCol, int* pRow) const
{
    int col = -1, row = -1;
    for (int i = 0; i < ColumnCount; i++) {
        if (ColumnPosAt(i) <= x && x <= ColumnPosAt(i + 1)) {
            col = i;
            break;
        }
    }
    // Rows share one height: the first row whose span holds y is the one above a shared edge.
    if (RowCount > 0 && y >= 0 && y <= GetTotalHeight()) {
        // With 5 rows of 20, y = 40 divides to 2 and is moved back to row 1 by the next test; y =
        // 100 gives 5, then 4. A RowHeight of 0 takes row 0 without dividing.
        row = RowHeight > 0 ? y / RowHeight : 0;
        if (row > 0 && RowPosAt(row) == y)
            row--;
        row = std::min(row, RowCount - 1);
    }
    if (pCol != NULL)
        *pCol = col;
    if (pRow != NULL)
        *pRow = row;
    return col >= 0 && row >= 0;
}

// pX and pY hold the current offsets on entry and change just as far as needed. Here pView is in
// client coordinates, since the offsets are added to it either way, unlike in GetVisibleRange.
void TCell::ScrollOffsetsToShow(int col, int row, int* pX, int* pY, const RECT* pView)
{
    CRect view;
    if (pView != NULL) {
        view = *pView;
    } else {
        int cx, cy;
        GetClientSize(&cx, &cy);
        view.SetRect(0, 0, cx, cy);
    }
    view.OffsetRect(*pX, *pY);
    CRect cell;
    GetCellRect(col, row, &cell);
    if (ColumnCount > 0) {
        // A cell hidden on the left is brought to the left edge. One hidden on the right moves in
        // by the overhang: with offset 100, a view 300 wide and a cell from 380 to 460, the offset
        // becomes 100 + 460 - 400 = 160. A cell wider than the view shows its left edge.
        if (cell.left < view.left || cell.right <= view.left)
            *pX = cell.left;
        else if (cell.left >= view.right || cell.right > view.right)
            *pX = cell.Width() > view.Width() ? cell.left : *pX + cell.right - view.right;
    }
    if (RowCount > 0) {
        if (cell.top < view.top || cell.bottom <= view.top)
            *pY = cell.top;
        else if (cell.top >= view.bottom || cell.bottom > view.bottom)
            *pY = RowHeight > view.Height() ? cell.top : *pY + cell.bottom - view.bottom;
    }
}

BOOL TCell::GetCurrentCell(int* pCol, int* pRow) const
{
    *pCol = State.CurrentColumn;
    *pRow = State.CurrentRow;
    // An empty grid gives FALSE although both outputs have been written.
    return ColumnCount != 0 && RowCount != 0;
}

BOOL TCell::GetFirstVisibleCell(int* pCol, int* pRow) const
{
    *pCol = State.FirstVisibleColumn;
    *pRow = State.FirstVisibleRow;
    return ColumnCount != 0 && RowCount != 0;
}

BOOL TCell::GetLastVisibleCell(int* pCol, int* pRow) const
{
    *pCol = State.LastVisibleColumn;
    *pRow = State.LastVisibleRow;
    return ColumnCount != 0 && RowCount != 0;
}

// ---- Non-client hit test ----

LRESULT TCell::OnNcCalcSize(BOOL bCalcValidRects, LPARAM lParam)
{
    RECT* pRect = bCalcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                  : reinterpret_cast<RECT*>(lParam);
    // The bands come off before Default, which then removes caption, borders and scroll bars from
    // what is left. The min keeps the rectangle from turning inside out: left 10, a header of 50
    // and right 40 give 40.
    if ((Style & TCLS_ROWHEADER) != 0)
        pRect->left = std::min(pRect->left + RowHeaderWidth, pRect->right);
    if ((Style & TCLS_COLHEADER) != 0)
        pRect->top = std::min(pRect->top + TitleBandHeight + HeaderHeight, pRect->bottom);
    LRESULT lResult = Default();
    RecalcNcMetrics();
    return lResult;
}

int TCell::HitColumnHeader(int x) const
{
    int xGrid = x - GetCellsLeft() + State.ScrollX;
    BOOL bSizing = (Style & TCLS_COLSIZE) != 0;
    for (int i = State.FirstVisibleColumn; i <= State.LastVisibleColumn; i++) {
        int left = GetColumnPos(i), right = GetColumnPos(i + 1);
        // The sizing strip is the last 4 pixels of a column and is tested first because it lies
        // inside the column: in a column from 100 to 200, 196 to 199 mean sizing and 100 to 195
        // the title.
        if (bSizing && right - 4 <= xGrid && xGrid < right)
            return TCLHT_COLSIZE;
        if (left <= xGrid && xGrid < right)
            return TCLHT_COLUMN;
    }
    return TCLHT_COLHEADER;
}

int TCell::HitRowHeader(int y) const
{
    int yGrid = y - GetClientTop() + State.ScrollY;
    BOOL bSizing = (Style & TCLS_ROWSIZE) != 0;
    for (int r = State.FirstVisibleRow; r <= State.LastVisibleRow; r++) {
        int top = GetRowPos(r), bottom = GetRowPos(r + 1);
        if (bSizing && bottom - 4 <= yGrid && yGrid < bottom)
            return TCLHT_ROWSIZE;
        if (top <= yGrid && yGrid < bottom)
            return TCLHT_ROW;
    }
    return TCLHT_ROWHEADER;
}

int TCell::HitCorner(int x) const
{
    int xFixed = x - BorderX;
    BOOL bSizing = (Style & TCLS_COLSIZE) != 0;
    for (int i = 0; i < FixedColumnCount; i++) {
        int left = FixedPosAt(i), right = FixedPosAt(i + 1);
        if (bSizing && right - 4 <= xFixed && xFixed < right)
            return TCLHT_FIXEDSIZE;
        if (left <= xFixed && xFixed < right)
            return TCLHT_FIXEDTITLE;
    }
    return TCLHT_ROWHEADER;
}

LRESULT TCell::OnNcHitTest(POINT ptScreen)
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    POINT pt = {ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top};
    CRect rc;
    if ((Style & TCLS_COLHEADER) != 0) {
        GetColumnHeaderRect(&rc);
        if (rc.PtInRect(pt))
            return HitColumnHeader(pt.x);
    }
    if ((Style & TCLS_ROWHEADER) != 0) {
        GetRowHeaderRect(&rc);
        if (rc.PtInRect(pt))
            return HitRowHeader(pt.y);
        GetCornerRect(&rc);
        if (rc.PtInRect(pt))
            return HitCorner(pt.x);
        rc.SetRect(BorderX, GetCellsBottom(), GetCellsLeft(), rcWindow.Height() - BorderY);
        if (rc.PtInRect(pt))
            return TCLHT_SIZEBOX;
    }
    return Default();
}

// Finds the column or row under a point whose kind OnNcHitTest has already told: nHitCode picks
// the search and has to belong to the same point. Other codes give FALSE with both outputs at -1.
BOOL TCell::HitTestNc(int nHitCode, POINT ptScreen, int* pIndex, int* pRow)
{
    *pIndex = -1;
    *pRow = -1;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    int x = ptScreen.x - rcWindow.left;
    int y = ptScreen.y - rcWindow.top;
    int xGrid = x - GetCellsLeft() + State.ScrollX;
    int xFixed = x - BorderX;

    switch (nHitCode) {
    case TCLHT_COLUMN:
        for (int i = State.FirstVisibleColumn; i <= State.LastVisibleColumn && i < ColumnCount; i++) {
            if (GetColumnPos(i) <= xGrid && xGrid < GetColumnPos(i + 1)) {
                *pIndex = i;
                return TRUE;
            }
        }
        return FALSE;
    case TCLHT_COLSIZE:
        // e is a right edge, so the column being sized is e - 1: with columns of 100, grid
        // position 197 lies in the strip before edge 2 and gives column 1.
        for (int e = State.FirstVisibleColumn + 1; e <= State.LastVisibleColumn + 1 && e <= ColumnCount; e++) {
            int edge = GetColumnPos(e);
            if (edge - 4 <= xGrid && xGrid < edge) {
                *pIndex = e - 1;
                return TRUE;
            }
        }
        return FALSE;
    case TCLHT_FIXEDTITLE:
    case TCLHT_FIXEDSIZE:
        for (int i = 0; i < FixedColumnCount; i++) {
            int left = FixedPosAt(i), right = FixedPosAt(i + 1);
            BOOL bHit = nHitCode == TCLHT_FIXEDTITLE ? left <= xFixed && xFixed < right
                                                     : right - 4 <= xFixed && xFixed < right;
            if (bHit) {
                *pIndex = i;
                return TRUE;
            }
        }
        return FALSE;
    case TCLHT_ROW:
    case TCLHT_ROWSIZE:
        for (int i = 0; i < FixedColumnCount; i++) {
            if (FixedPosAt(i) <= xFixed && xFixed < FixedPosAt(i + 1)) {
                *pIndex = i;
                break;
            }
        }
        *pRow = RowFromPos(y - GetClientTop() + State.ScrollY);
        // The result depends on the row alone; *pIndex stays -1 when the point isn't over a fixed
        // column.
        return *pRow >= 0 && *pRow < RowCount;
    }
    return FALSE;
}
