// TCell: painting: the cells on WM_PAINT, the header bands on WM_NCPAINT, titles, images, custom draw, repaints.
#include "grid/TCell.h"

#include <algorithm>

#include "framework/windows/CClientDC.h"
#include "framework/gdi/CDC.h"
#include "framework/windows/CPaintDC.h"
#include "framework/gdi/CRgn.h"
#include "framework/windows/CWindowDC.h"
#include "grid/TCellGeometry.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const UINT kDefaultTextFormat = DT_SINGLELINE | DT_NOPREFIX;

// A parts value of 0 stands for the whole cell. Any other value limits drawing to the flagged
// parts.
BOOL Wants(UINT nParts, UINT nPart)
{
    return nParts == 0 || (nParts & nPart) != 0;
}

} // namespace

// ---- Colours ----

const TCellColorPair& TCell::DataCellColors(int col, int row)
{
    // The tables hold pointers to members of TCellColors, not colours, so they can be static and
    // still follow later changes to Colors.
    static const TCellColorPair cell = {&TCellColors::CellBk, &TCellColors::CellText};
    static const TCellColorPair selected = {&TCellColors::SelectedBk, &TCellColors::SelectedText};
    static const TCellColorPair cursor = {&TCellColors::CursorBk, &TCellColors::CursorText};
    static const TCellColorPair cursorRow = {&TCellColors::CursorRowBk, &TCellColors::CursorRowText};
    static const TCellColorPair current = {&TCellColors::CurrentBk, &TCellColors::CurrentText};
    static const TCellColorPair readOnly = {&TCellColors::ReadOnlyBk, &TCellColors::ReadOnlyText};

    // Keeps the filler row, whose index is RowCount, from reading past RowFlags.
    if (row < 0 || row >= RowCount)
        return cell;
    BYTE f = RowFlags[row];
    // The current row is decided before the flags of other rows. Without focus the row has one
    // look, selected or cursor. With focus the current cell stands out, and the rest of the row is
    // selected or cursorRow, so TCR_READONLY on the current row is not consulted here.
    if (row == State.CurrentRow) {
        if (!State.Focus)
            return (f & TCR_SELECTED) ? selected : cursor;
        if (col == State.CurrentColumn)
            return IsCellReadOnly(col, row) ? readOnly : current;
        return (f & TCR_SELECTED) ? selected : cursorRow;
    }
    // Selection wins over read-only when a row has both flags.
    if (f & TCR_SELECTED)
        return selected;
    if (f & TCR_READONLY)
        return readOnly;
    return cell;
}

COLORREF TCell::GetCellBkColor(int col, int row)
{
    return Colors.*DataCellColors(col, row).Bk;
}

COLORREF TCell::GetCellTextColor(int col, int row)
{
    return Colors.*DataCellColors(col, row).Text;
}

COLORREF TCell::GetFixedCellBkColor(int fcol, int row)
{
    const TCellColumn* pColumn = GetFixedColumn(fcol);
    // Flat and plain fixed cells borrow the row's data colours through column -1, so they follow
    // selection and the current row. Other fixed cells keep one colour in every state.
    if ((Style & TCLS_FLATFIXED) != 0 || (pColumn != NULL && pColumn->PlainFixed))
        return GetCellBkColor(-1, row);
    return Colors.FixedBk;
}

COLORREF TCell::GetFixedCellTextColor(int fcol, int row)
{
    const TCellColumn* pColumn = GetFixedColumn(fcol);
    if ((Style & TCLS_FLATFIXED) != 0 || (pColumn != NULL && pColumn->PlainFixed))
        return GetCellTextColor(-1, row);
    return Colors.FixedText;
}

// ---- DC preparation ----

void TCell::IntersectClipDevice(CDC* pDC, const RECT& rcDevice)
{
    // Clip regions are in device units, so the rectangle must not be shifted by the viewport
    // origin. RGN_AND can only narrow the existing clip, which keeps the update region in force.
    CRgn rgn;
    if (rgn.CreateRectRgnIndirect(&rcDevice))
        pDC->SelectClipRgn(&rgn, RGN_AND);
}

// Puts logical 0,0 at the top left of the first visible cell. If that column starts at 200 and
// ScrollX is 230, the origin is -30 and the column's first 30 pixels lie left of the client area.
// The result must go to EndCellPaint.
int TCell::BeginCellPaint(CDC* pDC)
{
    int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(ColumnPosAt(State.FirstVisibleColumn) - State.ScrollX,
                        RowPosAt(State.FirstVisibleRow) - State.ScrollY);
    pDC->SelectObject(Fonts.GetAt(0));
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(Colors.CellBk);
    pDC->SetTextColor(Colors.CellText);
    // The pen is a member shared by all cell painting and is rebuilt here to pick up the present
    // grid line colour. One begin and end pair should therefore finish before the next starts.
    GridPen.DeleteObject();
    GridPen.CreatePen(PS_SOLID, 0, Colors.GridLine);
    pDC->SelectObject(&GridPen);
    return nSaved;
}

void TCell::EndCellPaint(CDC* pDC, int nSavedDC)
{
    // Restoring first takes GridPen out of the DC, because GDI does not delete a pen that is still
    // selected.
    pDC->RestoreDC(nSavedDC);
    GridPen.DeleteObject();
}

// Needs a window DC, since the row header lies outside the client area. Vertically it scrolls with
// the cells, hence the client top in the origin; horizontally it stays at the border.
int TCell::BeginRowHeaderPaint(CDC* pDC)
{
    int nSaved = pDC->SaveDC();
    pDC->SetViewportOrg(BorderX, GetClientTop() + RowPosAt(State.FirstVisibleRow) - State.ScrollY);
    pDC->SelectObject(Fonts.GetAt(FixedFont));
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(Colors.FixedBk);
    pDC->SetTextColor(Colors.FixedText);
    CRect rc;
    GetRowHeaderRect(&rc);
    // Without this clip a first row that is partly scrolled away would draw its hidden top over
    // the corner titles.
    IntersectClipDevice(pDC, rc);
    return nSaved;
}

int TCell::BeginColumnHeaderPaint(CDC* pDC)
{
    int nSaved = pDC->SaveDC();
    // The header follows horizontal scrolling only, so y stays at the window's top edge.
    pDC->SetViewportOrg(GetCellsLeft() + ColumnPosAt(State.FirstVisibleColumn) - State.ScrollX, 0);
    pDC->SelectObject(Fonts.GetAt(HeaderFont));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(Colors.HeaderBk);
    pDC->SetTextColor(Colors.HeaderText);
    CRect rc;
    GetColumnHeaderRect(&rc);
    IntersectClipDevice(pDC, rc);
    return nSaved;
}

// The corner scrolls in neither direction, so its origin holds no scroll position.
int TCell::BeginCornerPaint(CDC* pDC)
{
    int nSaved = pDC->SaveDC();
    pDC->SetViewportOrg(BorderX, 0);
    pDC->SelectObject(Fonts.GetAt(HeaderFont));
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(Colors.HeaderBk);
    pDC->SetTextColor(Colors.HeaderText);
    CRect rc;
    GetCornerRect(&rc);
    IntersectClipDevice(pDC, rc);
    return nSaved;
}

void TCell::EndPartPaint(CDC* pDC, int nSavedDC)
{
    pDC->RestoreDC(nSavedDC);
}

void TCell::EndCornerPaint(CDC* pDC, int nSavedDC)
{
    EndPartPaint(pDC, nSavedDC);
}

void TCell::EndColumnHeaderPaint(CDC* pDC, int nSavedDC)
{
    EndPartPaint(pDC, nSavedDC);
}

// The saved state lets EndNcPaint undo the clip region that PaintNonClient selects.
int TCell::BeginNcPaint(CDC* pDC)
{
    return pDC->SaveDC();
}

void TCell::EndNcPaint(CDC* pDC, int nSavedDC)
{
    pDC->RestoreDC(nSavedDC);
}

// ---- WM_PAINT and WM_NCPAINT ----

void TCell::OnPaint()
{
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 0, 0);
    // Must run before CPaintDC is constructed: BeginPaint validates the window, and the update
    // region would then be empty. The region object has to exist already, as GetUpdateRgn only
    // fills it.
    GetUpdateRgn(&rgn, TRUE);
    CPaintDC dc(this);
    PaintClientArea(&dc, &rgn);
}

void TCell::PaintClientArea(CDC* pDC, CRgn* pUpdateRgn)
{
    // The update region is in client coordinates, but PaintCells expects them relative to the
    // origin set by BeginCellPaint. With the first column at 200 and ScrollX 230, the copy moves
    // 30 to the right. The caller's region stays as it was.
    CRgn moved;
    moved.CreateRectRgn(0, 0, 0, 0);
    moved.CopyRgn(pUpdateRgn);
    moved.OffsetRgn(State.ScrollX - ColumnPosAt(State.FirstVisibleColumn),
                    State.ScrollY - RowPosAt(State.FirstVisibleRow));
    int nSaved = BeginCellPaint(pDC);
    PaintCells(pDC, &moved);
    EndCellPaint(pDC, nSaved);
}

void TCell::OnNcPaint(HRGN hRgn)
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRgn rgn;
    RECT box;
    // WM_NCPAINT passes 1 instead of a region handle when the whole frame needs painting, so the
    // value is checked before it is used as a handle.
    if (reinterpret_cast<UINT_PTR>(hRgn) > 1 && ::GetRgnBox(hRgn, &box) > NULLREGION && !::IsRectEmpty(&box)) {
        // Works on a copy, because the system's region is still needed by Default below. The
        // offset turns screen coordinates into window coordinates.
        rgn.CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(rgn, hRgn, NULL, RGN_COPY);
        rgn.OffsetRgn(-rcWindow.left, -rcWindow.top);
    } else {
        rgn.CreateRectRgn(0, 0, rcWindow.Width(), rcWindow.Height());
    }
    {
        // The inner block releases the window DC before Default paints the frame.
        CWindowDC dc(this);
        PaintWindowArea(&dc, &rgn);
    }
    // The system's frame painting (borders, caption, scroll bars) is only needed when the region
    // reaches beyond the headers; drawing the scroll bars costs more than a scrolled strip.
    CRect rcInner(BorderX, BorderY + CaptionHeight, GetCellsRight(), GetCellsBottom());
    CRect rcBox;
    // The box lies within the inner area exactly when intersecting the two gives the box back. If
    // the inner area spans y 20 to 200, a box from 40 to 60 skips Default, while one from 190 to
    // 210 is cut to 200 and calls it.
    if (rgn.GetRgnBox(&rcBox) == NULLREGION || !rcInner.IntersectRect(&rcInner, &rcBox) || rcInner != rcBox)
        Default();
}

void TCell::PaintWindowArea(CDC* pDC, CRgn* pRgn)
{
    // The header loops run from the first to the last visible index, so the range must be current
    // before they start.
    UpdateVisibleRange();
    int nSaved = BeginNcPaint(pDC);
    PaintNonClient(pDC, pRgn);
    EndNcPaint(pDC, nSaved);
}

// ---- Cells ----

void TCell::PaintCells(CDC* pDC, CRgn* pUpdateRgn)
{
    // Three coordinate systems meet here: positions in the whole grid, the view, which is the
    // client area shifted by the scroll position, and logical DC coordinates, which are grid
    // positions minus xOrigin and yOrigin.
    int xOrigin = ColumnPosAt(State.FirstVisibleColumn);
    int yOrigin = RowPosAt(State.FirstVisibleRow);
    int cx, cy;
    GetClientSize(&cx, &cy);
    CRect view(0, 0, cx, cy);
    view.OffsetRect(State.ScrollX, State.ScrollY);
    CRect box;
    // Without a usable region the whole view is painted. It is expressed relative to the origin
    // like a real region, so the offset below fits both cases: with width 400, ScrollX 230 and
    // xOrigin 200, the box runs from 30 to 430 and becomes 230 to 630.
    if (pUpdateRgn == NULL || pUpdateRgn->GetRgnBox(&box) == ERROR)
        box.SetRect(view.left - xOrigin, view.top - yOrigin, view.right - xOrigin, view.bottom - yOrigin);
    box.OffsetRect(xOrigin, yOrigin);

    // The filler column and row reach past the view so that they are painted like cells.
    ColumnPositions[ColumnCount + 1] = view.right > GetTotalWidth() ? view.right + 1 : GetTotalWidth();
    RowFillerPos = view.bottom > GetTotalHeight() ? view.bottom + 1 : GetTotalHeight();

    // The ends c2 and r2 are exclusive, and the added 1 includes the cell under the box's far
    // edge. With 3 columns the limit is 4, which lets the loop reach index 3, the filler column,
    // and no further.
    int c1 = std::min(PaintColumnFromPos(box.left), ColumnCount + 1);
    int c2 = std::min(PaintColumnFromPos(box.right) + 1, ColumnCount + 1);
    int r1 = std::min(PaintRowFromPos(box.top), RowCount + 1);
    int r2 = std::min(PaintRowFromPos(box.bottom) + 1, RowCount + 1);
    for (int r = r1; r < r2; r++) {
        // Fills the row across the full view width first. DrawCell then repaints the background
        // only where a cell's colour differs from its row's.
        CRect rcRow(view.left - xOrigin, RowPosAt(r) - yOrigin, view.right - xOrigin, RowPosAt(r + 1) - yOrigin);
        pDC->FillSolidRect(&rcRow, GetCellBkColor(-1, r));
        for (int c = c1; c < c2; c++)
            DrawCell(c, r, pDC, 0);
    }
}

void TCell::DrawLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

void TCell::DrawLine(CDC* pDC, COLORREF crColor, int x1, int y1, int x2, int y2)
{
    // The pen is destroyed when this method returns, so the old one has to be selected back before
    // that.
    CPen pen(PS_SOLID, 0, crColor);
    HGDIOBJ hOld = pDC->SelectObject(pen.m_hObject);
    DrawLine(pDC, x1, y1, x2, y2);
    if (hOld != NULL)
        pDC->SelectObject(hOld);
}

// Steps shared by DrawCell and DrawOwnerCell: background, grid lines, focus frame.
void TCell::DrawCellFrame(CDC* pDC, const RECT& rc, int col, int row, COLORREF crBk, COLORREF crRowBk,
                          UINT nParts)
{
    // With parts 0 the row's fill is already in place, so an equal colour needs no second fill. A
    // partial redraw fills only when the background is asked for.
    if ((nParts == 0 && crBk != crRowBk) || (nParts & TCPP_BACKGROUND) != 0)
        pDC->FillSolidRect(&rc, crBk);
    if (!Wants(nParts, TCPP_FRAME))
        return;

    BOOL bHorz = (Style & TCLS_HORZLINES) != 0;
    BOOL bVert = (Style & TCLS_VERTLINES) != 0;
    if (bHorz || bVert) {
        CPen shadow;
        HGDIOBJ hOld = NULL;
        // Lines normally use the GridPen selected by BeginCellPaint. On a cell whose background
        // equals the grid line colour they would vanish, so a shadow pen replaces it for this
        // cell.
        if (crBk == Colors.GridLine && shadow.CreatePen(PS_SOLID, 0, Colors.Shadow3D))
            hOld = pDC->SelectObject(shadow.m_hObject);
        // The lines take the cell's own last pixel row and column, so neighbouring cells do not
        // draw the same line twice.
        if (bHorz)
            DrawLine(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
        if (bVert)
            DrawLine(pDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
        if (hOld != NULL)
            pDC->SelectObject(hOld);
    }

    BOOL bValid = col >= 0 && col < ColumnCount && row >= 0 && row < RowCount;
    if (State.Focus && bValid && col == State.CurrentColumn && row == State.CurrentRow &&
        (Style & TCLS_NOFOCUSRECT) == 0) {
        // The focus frame stays inside the grid lines: a cell 80 pixels wide with vertical lines
        // gets a frame of 79.
        int cx = (rc.right - rc.left) - (bVert ? 1 : 0);
        int cy = (rc.bottom - rc.top) - (bHorz ? 1 : 0);
        pDC->Draw3dRect(rc.left, rc.top, cx, cy, Colors.FocusFrame, Colors.FocusFrame);
    }
}

void TCell::DrawCell(int col, int row, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetCellClientRect(col, row, &rc);
    // Cells outside the clip leave here, before the owner is asked for text or images.
    if (!pDC->RectVisible(&rc))
        return;
    BOOL bValid = col >= 0 && col < ColumnCount && row >= 0 && row < RowCount;
    if (bValid && Columns[col].OwnerDraw) {
        DrawOwnerCell(col, row, pDC, nParts);
        return;
    }
    COLORREF crBk = GetCellBkColor(col, row);
    COLORREF crText = GetCellTextColor(col, row);
    COLORREF crRowBk = GetCellBkColor(-1, row);
    DrawCellFrame(pDC, rc, col, row, crBk, crRowBk, nParts);
    // Filler cells have a background and lines but no contents, and their index must not reach
    // Columns.
    if (!bValid)
        return;
    // Besides the text, DrawCellImage reads this colour back from the DC as the background of the
    // image.
    pDC->SetBkColor(crBk);
    DrawCellContents(pDC, rc, Columns[col], col, row, FALSE, crBk, crText, nParts);
}

void TCell::DrawCellContents(CDC* pDC, const RECT& rcCell, const TCellColumn& column, int col, int row,
                             BOOL bFixed, COLORREF crBk, COLORREF crText, UINT nParts)
{
    // Copy what is needed: the queries below may change the grid's arrays.
    BOOL bHasImage = column.HasImage != 0;
    int nImageWidth = column.ImageWidth;
    int nImageHeight = column.ImageHeight;
    // Centring applies only to columns that show nothing but an image; next to text the image
    // keeps its usual place.
    BOOL bCentreImage = column.ImageOnly && (column.TextFormat & DT_CENTER) != 0;
    UINT nFormat = column.TextFormat != 0 ? column.TextFormat : kDefaultTextFormat;

    CRect rcText(rcCell);
    if (bHasImage) {
        // The space is reserved even when the cell has no image, so texts line up down the column.
        // An image 16 pixels wide moves the text 20 to the right.
        rcText.left += nImageWidth + 4;
        if (Wants(nParts, TCPP_IMAGE)) {
            int nImage = -1;
            HIMAGELIST hList = GetCellImageList(col, row, &nImage, bFixed);
            if (hList != NULL) {
                CRect rcImage(rcCell);
                TCellGeometry::ImageRect(&rcImage, nImageWidth, nImageHeight, bCentreImage, TRUE);
                DrawCellImage(hList, nImage, pDC, rcImage);
            }
        }
    }
    if (!Wants(nParts, TCPP_TEXT))
        return;
    // The text lies in a shared buffer until DrawText below, so no further text query may be
    // placed between the two.
    const char* pszText = bFixed ? GetFixedCellText(col, row) : GetCellText(col, row);
    if (pszText == NULL)
        return;
    int nFont = bFixed ? GetFixedCellFont(col, row) : GetCellFont(col, row);
    CSFont* pFont = Fonts.GetAt(nFont);
    if (pFont == NULL)
        return;
    ApplyTextInset(&rcText, nFont);
    // Selecting a font makes the system look it up again; the band's font is mostly the cell's.
    HGDIOBJ hOld = NULL;
    if (::GetCurrentObject(pDC->m_hDC, OBJ_FONT) != pFont->m_hObject)
        hOld = pDC->SelectObject(pFont->m_hObject);
    pDC->SetTextColor(crText);
    // With parts 0 the background is in bk already (the cell's own fill or its row's).
    if (nParts != 0 && (nParts & TCPP_BACKGROUND) == 0)
        pDC->FillSolidRect(&rcText, crBk);
    pDC->DrawText(pszText, -1, &rcText, nFormat);
    if (hOld != NULL)
        pDC->SelectObject(hOld);
}

// The owner receives the DC as prepared by the caller. The rectangle is in its logical
// coordinates, not in client coordinates.
void TCell::SendCustomDraw(int col, int row, CDC* pDC, const RECT& rcCell, UINT nParts, BOOL bFixed)
{
    HWND hOwner = GetOwnerHwnd();
    if (hOwner == NULL)
        return;
    TCellCustomDraw record;
    ZeroMemory(&record, sizeof(record));
    record.CtlType = 0xFF;
    record.CtlID = ControlId;
    record.Column = static_cast<UINT>(col);
    // The requested parts travel in the high word, limited to eight bits: parts 4 gives
    // 0x00040001.
    record.Action = ((nParts & 0xFF) << 16) | 1;
    record.State = 0;
    record.hwndItem = m_hWnd;
    record.hDC = pDC->m_hDC;
    record.rcItem = rcCell;
    record.Row = row;
    // Tells the owner how to read Column: as an index into the fixed columns when this is 1, into
    // the data columns otherwise.
    record.Fixed = bFixed ? 1 : 0;
    ::SendMessageA(hOwner, TCLN_CUSTOMDRAW, ControlId, reinterpret_cast<LPARAM>(&record));
}

void TCell::DrawOwnerCell(int col, int row, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetCellClientRect(col, row, &rc);
    // Background, grid lines and focus frame are drawn before the owner is called, so its drawing
    // goes on top. Text and images are not queried for such a cell.
    DrawCellFrame(pDC, rc, col, row, GetCellBkColor(col, row), GetCellBkColor(-1, row), nParts);
    SendCustomDraw(col, row, pDC, rc, nParts, FALSE);
}

// ---- Fixed cells ----

void TCell::DrawFixedFrame(CDC* pDC, const RECT& rc, int fcol, int row, COLORREF crBk, UINT nParts)
{
    if (!Wants(nParts, TCPP_FRAME))
        return;
    const TCellColumn* pColumn = GetFixedColumn(fcol);
    // Raised cells look like buttons and get their lines whatever the grid line styles say. Flat
    // or plain ones obey TCLS_HORZLINES and TCLS_VERTLINES.
    BOOL bRaised = !(pColumn != NULL && pColumn->PlainFixed) && (Style & TCLS_FLATFIXED) == 0;
    COLORREF crLine = bRaised ? kBlack : Colors.GridLine;
    if (crLine == crBk)
        crLine = Colors.Shadow3D;
    if (bRaised || (Style & TCLS_HORZLINES) != 0)
        DrawLine(pDC, crLine, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
    if (bRaised || (Style & TCLS_VERTLINES) != 0)
        DrawLine(pDC, crLine, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
    if (!bRaised)
        return;
    // The current row's raised cell is edged with shadow colour at top and bottom and looks
    // pressed in. The other rows get a light left and top edge.
    if (row == State.CurrentRow && row >= 0 && row < RowCount) {
        DrawLine(pDC, Colors.Shadow3D, rc.left, rc.top, rc.right - 1, rc.top);
        DrawLine(pDC, Colors.Shadow3D, rc.left, rc.bottom - 2, rc.right - 1, rc.bottom - 2);
    } else {
        CPen pen(PS_SOLID, 0, Colors.Light3D);
        HGDIOBJ hOld = pDC->SelectObject(pen.m_hObject);
        pDC->MoveTo(rc.left, rc.bottom - 2);
        pDC->LineTo(rc.left, rc.top);
        pDC->LineTo(rc.right - 1, rc.top);
        if (hOld != NULL)
            pDC->SelectObject(hOld);
    }
}

void TCell::DrawFixedCell(int fcol, int row, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetFixedCellPaintRect(fcol, row, &rc);
    if (!pDC->RectVisible(&rc))
        return;
    BOOL bValid = fcol >= 0 && fcol < FixedColumnCount && row >= 0 && row < RowCount;
    if (bValid && FixedColumns[fcol].OwnerDraw) {
        DrawOwnerFixedCell(fcol, row, pDC, nParts);
        return;
    }
    COLORREF crBk = GetFixedCellBkColor(fcol, row);
    COLORREF crText = GetFixedCellTextColor(fcol, row);
    // Unlike DrawCell, this fills the background for parts 0 as well, because PaintRowHeader does
    // not fill the row beforehand.
    if (Wants(nParts, TCPP_BACKGROUND))
        pDC->FillSolidRect(&rc, crBk);
    DrawFixedFrame(pDC, rc, fcol, row, crBk, nParts);
    if (!bValid)
        return;
    pDC->SetBkColor(crBk);
    DrawCellContents(pDC, rc, FixedColumns[fcol], fcol, row, TRUE, crBk, crText, nParts);
}

void TCell::DrawOwnerFixedCell(int fcol, int row, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetFixedCellPaintRect(fcol, row, &rc);
    // Only the frame is drawn here, so filling the background falls to the owner.
    DrawFixedFrame(pDC, rc, fcol, row, GetFixedCellBkColor(fcol, row), nParts);
    SendCustomDraw(fcol, row, pDC, rc, nParts, TRUE);
}

// ---- Images ----

HIMAGELIST TCell::GetCellImageList(int col, int row, int* pImage, BOOL bFixed)
{
    *pImage = -1;
    // The column pointer is used for the image list before the image is queried, since that query
    // runs owner code that may change the column array.
    const TCellColumn* pColumn = bFixed ? GetFixedColumn(col) : GetColumn(col);
    HIMAGELIST hList = GetImageList(pColumn != NULL ? pColumn->ImageList : -1);
    *pImage = bFixed ? GetFixedCellImage(col, row) : GetCellImage(col, row);
    return hList;
}

void TCell::DrawCellImage(HIMAGELIST hList, int nImage, CDC* pDC, const RECT& rect)
{
    if (hList == NULL || nImage < 0)
        return;
    IMAGEINFO info;
    if (!ImageList_GetImageInfo(hList, nImage, &info))
        return;
    int cx = info.rcImage.right - info.rcImage.left;
    int cy = info.rcImage.bottom - info.rcImage.top;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // A smaller image is centred: 16 pixels in a width of 20 start 2 pixels in. A larger one
    // starts at the top left corner and is clipped below.
    int x = rect.left + (cx < width ? (width - cx) / 2 : 0);
    int y = rect.top + (cy < height ? (height - cy) / 2 : 0);
    int nSaved = pDC->SaveDC();
    // The background colour is a property of the image list and outlasts this call, so it is set
    // again for each image to match the cell being drawn.
    ImageList_SetBkColor(hList, pDC->GetBkColor());
    if (cx > width || cy > height)
        pDC->IntersectClipRect(&rect);
    ImageList_Draw(hList, nImage, pDC->m_hDC, x, y, ILD_NORMAL);
    pDC->RestoreDC(nSaved);
}

// ---- Non-client bands ----

void TCell::PaintNonClient(CDC* pDC, CRgn* pRgn)
{
    int cx, cy;
    GetClientSize(&cx, &cy);
    // The header bands can be repainted without PaintCells running, so the filler extents are
    // brought up to date here too. With columns totalling 300 in a client area of 400, unscrolled,
    // the filler ends at 400.
    ColumnPositions[ColumnCount + 1] = std::max(GetTotalWidth(), cx + State.ScrollX);
    RowFillerPos = std::max(GetTotalHeight(), cy + State.ScrollY);
    // Must come before any change of origin. The region is in window coordinates, and the
    // rectangles tested with RectVisible below are as well.
    if (pRgn != NULL)
        pDC->SelectClipRgn(pRgn, RGN_AND);

    CRect rcWindow;
    GetWindowRect(&rcWindow);

    // The strip under the row header, from the bottom edge of the cells to the window border.
    CRect box(BorderX, GetCellsBottom(), GetCellsLeft(), rcWindow.Height() - BorderY);
    if (pDC->RectVisible(&box)) {
        BOOL bFlat = (Style & TCLS_FLATFIXED) != 0;
        COLORREF crBk = bFlat ? Colors.CellBk : Colors.FixedBk;
        COLORREF crLine = bFlat ? Colors.GridLine : kBlack;
        if (crLine == crBk)
            crLine = Colors.Shadow3D;
        pDC->FillSolidRect(&box, crBk);
        if (bFlat)
            pDC->Draw3dRect(box.left, box.top, box.Width(), 2, Colors.Face3D, crBk);
        else
            pDC->Draw3dRect(&box, Colors.Light3D, Colors.Face3D);
        DrawLine(pDC, crLine, box.left, box.bottom - 1, box.right - 1, box.bottom - 1);
        DrawLine(pDC, crLine, box.right - 1, box.top, box.right - 1, box.bottom);
    }

    // The piece of the header band to the right of the cells, up to the window border.
    CRect end(GetCellsRight(), BorderY + CaptionHeight, rcWindow.Width() - BorderX, GetClientTop());
    if (pDC->RectVisible(&end)) {
        BOOL bFlat = (Style & TCLS_FLATHEADER) != 0;
        COLORREF crBk = bFlat ? Colors.CellBk : Colors.HeaderBk;
        COLORREF crLine = bFlat ? Colors.GridLine : kBlack;
        if (crLine == crBk)
            crLine = Colors.Shadow3D;
        pDC->FillSolidRect(&end, crBk);
        if (!bFlat)
            pDC->Draw3dRect(&end, Colors.Light3D, Colors.Face3D);
        DrawLine(pDC, crLine, end.left, end.bottom - 1, end.right - 1, end.bottom - 1);
        DrawLine(pDC, crLine, end.right - 1, end.top, end.right - 1, end.bottom);
    }

    if ((Style & TCLS_COLHEADER) != 0) {
        // The corner exists only where both headers meet. Each paint method below saves and
        // restores the DC, so the next one starts again from window coordinates.
        if ((Style & TCLS_ROWHEADER) != 0) {
            PaintCornerTitleBand(pDC);
            PaintCorner(pDC);
        }
        PaintTitleBand(pDC);
        PaintColumnHeader(pDC);
    }
    if ((Style & TCLS_ROWHEADER) != 0)
        PaintRowHeader(pDC);
}

// Fills a title band. Its header's preparation clips to the header below the band, so the clip
// is set to the band itself (within the region being painted).
static void FillBand(CDC* pDC, const RECT& rcBand, HRGN hClip, BOOL bHadClip, COLORREF crBk)
{
    ::SelectClipRgn(pDC->m_hDC, bHadClip ? hClip : NULL);
    // The clip takes the band in device units as it stands, whatever the origin. Selecting it
    // copies the region, so the handle can be deleted at once.
    HRGN hBand = ::CreateRectRgnIndirect(&rcBand);
    ::ExtSelectClipRgn(pDC->m_hDC, hBand, RGN_AND);
    ::DeleteObject(hBand);
    CRect rc(rcBand);
    // Filling works in logical units, and the header's preparation has moved the origin. With an
    // origin of -30, a band starting at device x 0 starts at logical 30. The clip cuts off the
    // extra pixel added on the right.
    pDC->DPtoLP(&rc);
    rc.right += 1;
    pDC->FillSolidRect(&rc, crBk);
}

void TCell::PaintTitleBand(CDC* pDC)
{
    CRect band;
    GetTitleBandRect(&band);
    if (!pDC->RectVisible(&band))
        return;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 1 only if the DC has a clip region. It must be fetched before
    // BeginColumnHeaderPaint narrows the clip to the header, which leaves out the band.
    BOOL bHadClip = ::GetClipRgn(pDC->m_hDC, clip) == 1;
    int nSaved = BeginColumnHeaderPaint(pDC);
    FillBand(pDC, band, clip, bHadClip, Colors.HeaderBk);
    EndColumnHeaderPaint(pDC, nSaved);
}

void TCell::PaintCornerTitleBand(CDC* pDC)
{
    CRect band;
    GetCornerTitleBandRect(&band);
    if (!pDC->RectVisible(&band))
        return;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    // As in PaintTitleBand, the clip is taken before the preparation narrows it, so that FillBand
    // can go back to it.
    BOOL bHadClip = ::GetClipRgn(pDC->m_hDC, clip) == 1;
    int nSaved = BeginCornerPaint(pDC);
    FillBand(pDC, band, clip, bHadClip, Colors.HeaderBk);
    EndCornerPaint(pDC, nSaved);
}

void TCell::PaintColumnHeader(CDC* pDC)
{
    CRect rc;
    GetColumnHeaderRect(&rc);
    // Tested before the origin moves, while the DC still uses window coordinates like the
    // rectangle.
    if (!pDC->RectVisible(&rc))
        return;
    int cx, cy;
    GetClientSize(&cx, &cy);
    ColumnPositions[ColumnCount + 1] = std::max(GetTotalWidth(), cx + State.ScrollX);
    int nSaved = BeginColumnHeaderPaint(pDC);
    // With a single column the loop goes one index further, to the filler, for which
    // DrawColumnTitle draws an empty title box.
    int last = State.LastVisibleColumn + (ColumnCount == 1 ? 1 : 0);
    for (int i = State.FirstVisibleColumn; i <= last; i++)
        DrawColumnTitle(i, pDC, 0);
    EndColumnHeaderPaint(pDC, nSaved);
}

void TCell::PaintCorner(CDC* pDC)
{
    CRect rc;
    GetCornerRect(&rc);
    if (!pDC->RectVisible(&rc))
        return;
    int nSaved = BeginCornerPaint(pDC);
    // Fixed columns do not scroll, so all of them are drawn and there is no visible range to
    // consult.
    for (int i = 0; i < FixedColumnCount; i++)
        DrawFixedTitle(i, pDC, 0);
    EndCornerPaint(pDC, nSaved);
}

void TCell::PaintRowHeader(CDC* pDC)
{
    CRect rc;
    GetRowHeaderRect(&rc);
    if (!pDC->RectVisible(&rc))
        return;
    int nSaved = BeginRowHeaderPaint(pDC);
    // With a single row the filler row is included, and DrawFixedCell gives it a background and
    // frame without contents.
    int last = State.LastVisibleRow + (RowCount == 1 ? 1 : 0);
    for (int r = State.FirstVisibleRow; r <= last; r++) {
        for (int f = 0; f < FixedColumnCount; f++)
            DrawFixedCell(f, r, pDC, 0);
    }
    EndPartPaint(pDC, nSaved);
}

// ---- Titles ----

void TCell::DrawTitleBox(CDC* pDC, const RECT& rc, COLORREF crBk, BOOL bRaised, UINT nParts)
{
    if (Wants(nParts, TCPP_BACKGROUND))
        pDC->FillSolidRect(&rc, crBk);
    if (!Wants(nParts, TCPP_FRAME))
        return;
    COLORREF crLine = bRaised ? kBlack : Colors.GridLine;
    // A line in the colour of the background would not be seen, so the shadow colour takes its
    // place.
    if (crLine == crBk)
        crLine = Colors.Shadow3D;
    DrawLine(pDC, crLine, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
    DrawLine(pDC, crLine, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
    if (bRaised) {
        CPen pen(PS_SOLID, 0, Colors.Light3D);
        HGDIOBJ hOld = pDC->SelectObject(pen.m_hObject);
        pDC->MoveTo(rc.left, rc.bottom - 2);
        pDC->LineTo(rc.left, rc.top);
        pDC->LineTo(rc.right - 1, rc.top);
        if (hOld != NULL)
            pDC->SelectObject(hOld);
    }
}

void TCell::DrawColumnTitle(int col, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetColumnTitlePaintRect(col, &rc);
    if (!pDC->RectVisible(&rc))
        return;
    BOOL bRaised = (Style & TCLS_FLATHEADER) == 0;
    COLORREF crBk = bRaised ? Colors.HeaderBk : Colors.CellBk;
    COLORREF crText = bRaised ? Colors.HeaderText : Colors.CellText;
    DrawTitleBox(pDC, rc, crBk, bRaised, nParts);
    // The filler title ends here with its empty box, before its index is used on Columns.
    if (col < 0 || col >= ColumnCount)
        return;
    rc.DeflateRect(1, 1);
    TCellColumnTitle title = Columns[col].TitleBlock;
    DrawTitle(&title, pDC, rc, crBk, crText, nParts);
}

void TCell::DrawFixedTitle(int fcol, CDC* pDC, UINT nParts)
{
    // Out-of-range indexes draw nothing at all, whereas DrawColumnTitle still draws a box for
    // them.
    if (fcol < 0 || fcol >= FixedColumnCount)
        return;
    CRect rc;
    GetFixedTitlePaintRect(fcol, &rc);
    if (!pDC->RectVisible(&rc))
        return;
    BOOL bRaised = (Style & TCLS_FLATHEADER) == 0;
    COLORREF crBk = bRaised ? Colors.HeaderBk : Colors.CellBk;
    COLORREF crText = bRaised ? Colors.HeaderText : Colors.CellText;
    DrawTitleBox(pDC, rc, crBk, bRaised, nParts);
    rc.DeflateRect(1, 1);
    TCellColumnTitle title = FixedColumns[fcol].TitleBlock;
    DrawTitle(&title, pDC, rc, crBk, crText, nParts);
}

void TCell::DrawTitle(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rect, COLORREF crBk,
                      COLORREF crText, UINT nParts)
{
    pDC->SetTextColor(crText);
    pDC->SetBkColor(crBk);
    const CSFont* pFont = Fonts.GetAt(HeaderFont);
    HGDIOBJ hOld = pFont != NULL ? pDC->SelectObject(pFont->m_hObject) : NULL;
    CRect rcImage, rcText;
    GetTitleRects(pTitle, pDC, rect, &rcImage, &rcText);
    if (Wants(nParts, TCPP_IMAGE))
        DrawTitleImage(pTitle, pDC, rcImage);
    if (Wants(nParts, TCPP_TEXT))
        DrawTitleText(pTitle, pDC, rcText);
    if (hOld != NULL)
        pDC->SelectObject(hOld);
}

void TCell::GetTitleRects(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rcCell, RECT* pImageRect,
                          RECT* pTextRect)
{
    ::SetRect(pTextRect, rcCell.left + 2, rcCell.top, rcCell.right - 2, rcCell.bottom - 1);
    ::SetRect(pImageRect, rcCell.left + 2, rcCell.top, rcCell.left + 2, rcCell.top);
}

void TCell::DrawTitleImage(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rect)
{
    if ((pTitle->TitleFlags & TCTF_IMAGE) != 0)
        DrawCellImage(TitleImageList, pTitle->TitleImage, pDC, rect);
}

// Titles wrap at word breaks unless they are flagged as single line. Drawing and measuring both
// take the format from here, so their line breaks agree.
static UINT TitleFormat(BYTE flags)
{
    return (flags & TCTF_SINGLELINE) != 0 ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK | DT_VCENTER;
}

void TCell::DrawTitleText(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rect)
{
    if ((pTitle->TitleFlags & TCTF_NOTITLE) != 0)
        return;
    UINT nFormat = TitleFormat(pTitle->TitleFlags);
    UINT nAlign = 0;
    // Centred is the default when neither alignment flag is set, and TCTF_LEFT wins if both are.
    if ((pTitle->TitleFlags & TCTF_LEFT) == 0) {
        nAlign = (pTitle->TitleFlags & TCTF_RIGHT) != 0 ? DT_RIGHT : DT_CENTER;
        CRect rcMeasure(rect);
        pDC->DrawText(pTitle->Title, -1, &rcMeasure, nFormat | nAlign | DT_CALCRECT | DT_EXTERNALLEADING);
        // Text wider than its cell falls back to left alignment, so its beginning stays readable.
        // A title measuring 75 in a width of 60 is drawn from the left edge and not cut on both
        // sides.
        if (rcMeasure.Width() > rect.right - rect.left)
            nAlign = 0;
    }
    CRect rc(rect);
    pDC->DrawText(pTitle->Title, -1, &rc, nFormat | nAlign | DT_EXTERNALLEADING);
}

int TCell::MeasureTitleText(CDC* pDC, RECT* pRect, const char* pszText, UINT nFormat)
{
    // With DT_VCENTER or DT_BOTTOM DrawText answers the offset of the text's bottom within the
    // rectangle, not the text's height: the vertical placement is left out of the measuring.
    return pDC->DrawText(pszText, -1, pRect, (nFormat & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT | DT_EXTERNALLEADING);
}

// The rectangle goes in with the width available for wrapping and comes back with the size of the
// text; the height is also returned. A title marked TCTF_NOTITLE gives width and height 0.
int TCell::MeasureTitle(const TCellColumnTitle* pTitle, RECT* pRect)
{
    if ((pTitle->TitleFlags & TCTF_NOTITLE) != 0) {
        pRect->right = pRect->left;
        return 0;
    }
    UINT nFormat = TitleFormat(pTitle->TitleFlags);
    if (pRect->right - pRect->left > 20 && (pTitle->TitleFlags & TCTF_LEFT) == 0)
        nFormat |= (pTitle->TitleFlags & TCTF_RIGHT) != 0 ? DT_RIGHT : DT_CENTER;
    // Before the window exists a DC for the screen is used, so titles can be measured ahead of
    // creation.
    CWindowDC dc(m_hWnd != NULL ? this : NULL);
    CFont* pOld = dc.SelectObject(Fonts.GetAt(HeaderFont));
    int nHeight = MeasureTitleText(&dc, pRect, pTitle->Title, nFormat);
    if (pOld != NULL)
        dc.SelectObject(pOld);
    return nHeight;
}

BOOL TCell::GetTitleImageSize(SIZE* pSize, int nImage)
{
    IMAGEINFO info;
    if (TitleImageList != NULL && nImage >= 0 && ImageList_GetImageInfo(TitleImageList, nImage, &info)) {
        pSize->cx = info.rcImage.right - info.rcImage.left;
        pSize->cy = info.rcImage.bottom - info.rcImage.top;
        return TRUE;
    }
    // The size is filled in on failure too, so callers can use it without checking the result.
    pSize->cx = 20;
    pSize->cy = 20;
    return FALSE;
}

// ---- WM_CTLCOLOREDIT ----

LRESULT TCell::OnCtlColorEdit(HDC hDC, HWND hWndCtl)
{
    if (hDC == NULL)
        return Default();
    ::SetBkColor(hDC, GetCellBkColor(State.CurrentColumn, State.CurrentRow));
    ::SetTextColor(hDC, GetCellTextColor(State.CurrentColumn, State.CurrentRow));
    // Windows fills the editor's background with the returned brush and does not delete it, so the
    // brush has to outlive this message.
    return reinterpret_cast<LRESULT>(RefreshEditorBrush());
}

// ---- Repaint operations ----

BOOL TCell::IsEditorCovering(int col, int row) const
{
    // The editor is taken to sit on the current cell, and a hidden one covers nothing. The redraw
    // methods use this to avoid painting over the text being edited.
    return ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL && ::IsWindowVisible(ActiveEditor->m_hWnd) &&
           col == State.CurrentColumn && row == State.CurrentRow;
}

// Parts 0 only invalidates, and the cell is drawn with the next WM_PAINT. Other parts are drawn at
// once, and only if the cell is in the visible range. FALSE means nothing was done.
BOOL TCell::RedrawCell(int col, int row, UINT nParts)
{
    if (m_hWnd == NULL || IsEditorCovering(col, row))
        return FALSE;
    if (nParts == 0) {
        CRect rc;
        GetCellWindowRect(col, row, &rc);
        InvalidateRect(&rc, TRUE);
        return TRUE;
    }
    if (col < State.FirstVisibleColumn || col > State.LastVisibleColumn || row < State.FirstVisibleRow ||
        row > State.LastVisibleRow)
        return FALSE;
    CClientDC dc(this);
    int nSaved = BeginCellPaint(&dc);
    DrawCell(col, row, &dc, nParts);
    EndCellPaint(&dc, nSaved);
    return TRUE;
}

BOOL TCell::RedrawColumn(int col, UINT nParts)
{
    CRect rc;
    if (!GetColumnClientRect(col, &rc))
        return FALSE;
    if (nParts != 0) {
        CClientDC dc(this);
        int nSaved = BeginCellPaint(&dc);
        for (int r = State.FirstVisibleRow; r <= State.LastVisibleRow; r++) {
            if (!IsEditorCovering(col, r))
                DrawCell(col, r, &dc, nParts);
        }
        EndCellPaint(&dc, nSaved);
        return TRUE;
    }
    // Extends the rectangle above the client area, over the column header. RDW_FRAME then brings a
    // WM_NCPAINT that redraws the title along with the cells.
    rc.top -= GetClientTop();
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&rc);
    if (IsEditorCovering(col, State.CurrentRow)) {
        CRect rcCell;
        GetCellWindowRect(State.CurrentColumn, State.CurrentRow, &rcCell);
        CRgn cell;
        cell.CreateRectRgnIndirect(&rcCell);
        // Cuts the editor's cell out of the region, so the erase does not reach under the open
        // editor.
        rgn.CombineRgn(&rgn, &cell, RGN_DIFF);
    }
    RedrawWindow(NULL, &rgn, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
    return TRUE;
}

BOOL TCell::RedrawRow(int row, UINT nParts)
{
    CRect rc;
    if (!GetRowClientRect(row, &rc))
        return FALSE;
    if (nParts != 0) {
        // The fixed cells need a window DC and another origin, so they are drawn by their own
        // method before the client DC is opened.
        RedrawFixedRow(row, nParts);
        CClientDC dc(this);
        int nSaved = BeginCellPaint(&dc);
        for (int c = State.FirstVisibleColumn; c <= State.LastVisibleColumn; c++) {
            if (!IsEditorCovering(c, row))
                DrawCell(c, row, &dc, nParts);
        }
        EndCellPaint(&dc, nSaved);
        return TRUE;
    }
    // Extends the rectangle to the left over the row header, so the row's fixed cells are
    // repainted too.
    rc.left -= GetCellsLeft();
    RedrawWindow(&rc, NULL, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
    return TRUE;
}

BOOL TCell::RedrawFixedCell(int fcol, int row, UINT nParts)
{
    if (m_hWnd == NULL || (Style & TCLS_ROWHEADER) == 0 || fcol < 0 || fcol >= FixedColumnCount ||
        row < State.FirstVisibleRow || row > State.LastVisibleRow || row < 0)
        return FALSE;
    if (nParts != 0) {
        CWindowDC dc(this);
        int nSaved = BeginRowHeaderPaint(&dc);
        DrawFixedCell(fcol, row, &dc, nParts);
        EndPartPaint(&dc, nSaved);
        return TRUE;
    }
    // Client coordinates, in which the row header lies left of 0. With a header width of 40 and a
    // first fixed column 25 wide, that column spans -40 to -15.
    CRect rc(FixedPosAt(fcol) - RowHeaderWidth, RowPosAt(row) - State.ScrollY,
             FixedPosAt(fcol + 1) - RowHeaderWidth, RowPosAt(row + 1) - State.ScrollY);
    RedrawWindow(&rc, NULL, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

BOOL TCell::RedrawFixedColumn(int fcol, UINT nParts)
{
    if (m_hWnd == NULL || (Style & TCLS_ROWHEADER) == 0 || fcol < 0 || fcol >= FixedColumnCount)
        return FALSE;
    if (nParts != 0) {
        CWindowDC dc(this);
        int nSaved = BeginRowHeaderPaint(&dc);
        // One prepared DC serves all visible rows, which saves setting it up for each cell as
        // repeated calls to RedrawFixedCell would.
        for (int r = State.FirstVisibleRow; r <= State.LastVisibleRow; r++)
            DrawFixedCell(fcol, r, &dc, nParts);
        EndPartPaint(&dc, nSaved);
        return TRUE;
    }
    int cx, cy;
    GetClientSize(&cx, &cy);
    CRect rc(FixedPosAt(fcol) - RowHeaderWidth, 0, FixedPosAt(fcol + 1) - RowHeaderWidth, cy);
    RedrawWindow(&rc, NULL, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

BOOL TCell::RedrawFixedRow(int row, UINT nParts)
{
    if (m_hWnd == NULL || (Style & TCLS_ROWHEADER) == 0 || row < 0 || row < State.FirstVisibleRow ||
        row > State.LastVisibleRow)
        return FALSE;
    if (nParts != 0) {
        CWindowDC dc(this);
        int nSaved = BeginRowHeaderPaint(&dc);
        for (int f = 0; f < FixedColumnCount; f++)
            DrawFixedCell(f, row, &dc, nParts);
        EndPartPaint(&dc, nSaved);
        return TRUE;
    }
    // The row header lies left of the client area, so the rectangle ends at 0 and starts at the
    // window's left edge.
    CRect rc(-GetCellsLeft(), RowPosAt(row) - State.ScrollY, 0, RowPosAt(row + 1) - State.ScrollY);
    RedrawWindow(&rc, NULL, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

// With parts the visible cells are drawn at once, column by column, leaving out the cell under the
// editor. With parts 0 the client area is invalidated and drawn later.
BOOL TCell::RedrawAll(UINT nParts, BOOL bWithFixed)
{
    if (m_hWnd == NULL)
        return FALSE;
    if (nParts != 0) {
        for (int c = State.FirstVisibleColumn; c <= State.LastVisibleColumn; c++)
            RedrawColumn(c, nParts);
        if (bWithFixed) {
            for (int f = 0; f < FixedColumnCount; f++)
                RedrawFixedColumn(f, nParts);
        }
        return TRUE;
    }
    // SWP_FRAMECHANGED makes Windows recalculate and repaint the non-client area, where the
    // headers lie. InvalidateRect below reaches only the client area.
    if (bWithFixed) {
        for (int i = 0; i < 2; i++)
            SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    InvalidateRect(NULL, TRUE);
    return TRUE;
}
