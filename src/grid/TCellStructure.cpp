// TCell: the structure operations: columns, fixed columns, rows, widths, heights and row flags.
#include "grid/TCell.h"

#include <algorithm>

// Keeps the grid's columns, fixed columns and rows as indexed records and edits them. Descriptors
// and widths sit in parallel vectors that must stay index-aligned, while rows exist only as a
// count and one flag byte each. A structural change validates its arguments, edits the records,
// refreshes the count and recalculates the layout before positions are asked for; with a window it
// then deals with the editor and repainting, and finally calls UpdateLayout. SelectedCount mirrors
// the selected bits in RowFlags, so code that changes or drops flags must adjust it too.
const TCellColumn* TCell::GetColumn(int col) const
{
    if (col < 0 || col >= ColumnCount)
        return NULL;
    return &Columns[col];
}

const TCellColumn* TCell::GetFixedColumn(int fcol) const
{
    if (fcol < 0 || fcol >= FixedColumnCount)
        return NULL;
    return &FixedColumns[fcol];
}

// The automatic width of a descriptor; also fixes a non-positive ImageWidth and stores the width
// in the descriptor.
int TCell::CalcAutoWidth(TCellColumn& column, BOOL bWithTitle, BOOL bFixed)
{
    int nChars = column.WidthChars < 1 ? 10 : column.WidthChars;
    const CSFont* pFont = Fonts.GetAt(column.Font);
    int nMetric = 0;
    // The sign of Width selects the metric: negative uses the average character width, zero or
    // positive the maximum. It has to be read here, before the result overwrites it below.
    if (pFont != NULL)
        nMetric = column.Width < 0 ? pFont->GetAveCharWidth() : pFont->GetMaxCharWidth();
    // With 10 characters, a metric of 12 and a 16-pixel image, the width is 10 * 12 + 4 = 124,
    // then 124 + 16 + 4 = 144. Without a font the text part shrinks to the 4 pixels of padding.
    int w = column.ImageOnly ? 0 : nChars * nMetric + 4;
    if (column.HasImage) {
        if (column.ImageWidth <= 0)
            column.ImageWidth = 16;
        w += column.ImageWidth + 4;
    }
    if (bWithTitle && (column.TitleBlock.TitleFlags & TCTF_NOTITLE) == 0) {
        if (!bFixed) {
            // An ordinary title is measured in a box 1000 wide and one header line high, so the
            // title can widen the column.
            RECT rc = {0, 0, 1000, GetFontHeight(HeaderFont)};
            MeasureTitle(&column.TitleBlock, &rc);
            w = std::max(w, static_cast<int>(rc.right - rc.left) + 16);
        } else {
            // A fixed column's title is measured in a box as wide as the content computed so far,
            // and widens the column only if the measured width plus 4 exceeds it.
            RECT rc = {0, 0, w, 0};
            MeasureTitle(&column.TitleBlock, &rc);
            w = std::max(w, static_cast<int>(rc.right - rc.left) + 4);
        }
    }
    column.Width = w;
    return w;
}

// Inserts descriptors and their widths side by side, starting at index at, which callers must
// already have brought into 0..size. The counts are left to the callers, who reread them from the
// vector size.
BOOL TCell::InsertColumnRecords(std::vector<TCellColumn>& columns, std::vector<int>& widths, int at,
                                const TCellColumn* pColumns, int nCount, BOOL bFixed)
{
    // A null pColumns means one default column, whatever nCount says.
    int n = pColumns != NULL ? nCount : 1;
    TCellColumn defaultColumn = DefaultColumn();
    for (int i = 0; i < n; i++) {
        TCellColumn column = pColumns != NULL ? pColumns[i] : defaultColumn;
        // Terminates the caller's title by force, before CalcAutoWidth may measure it.
        column.TitleBlock.Title[sizeof(column.TitleBlock.Title) - 1] = '\0';
        if (column.ImageWidth <= 0)
            column.ImageWidth = 16;
        if (column.ImageHeight <= 0)
            column.ImageHeight = 16;
        if (column.Width <= 0)
            CalcAutoWidth(column, TRUE, bFixed);
        // Adding i keeps the source order: three columns inserted at 2 land at 2, 3 and 4.
        columns.insert(columns.begin() + at + i, column);
        widths.insert(widths.begin() + at + i, column.Width);
    }
    return TRUE;
}

BOOL TCell::InsertColumns(int at, const TCellColumn* pColumns, int nCount)
{
    if (at > ColumnCount || (pColumns != NULL && nCount <= 0))
        return FALSE;
    if (at < 0)
        at = ColumnCount;
    // Compares with the current column as it stood before the insertion and the layout
    // recalculation.
    BOOL bAtOrLeftOfCurrent = at <= State.CurrentColumn;

    InsertColumnRecords(Columns, ColumnWidths, at, pColumns, nCount, FALSE);
    ColumnCount = static_cast<int>(Columns.size());
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        if (bAtOrLeftOfCurrent)
            BeginEdit(TRUE);
        InvalidateFromColumn(ColumnPosAt(at));
    }
    UpdateLayout(TRUE);
    return TRUE;
}

int TCell::AddColumn(const TCellColumn* pColumns, int nCount)
{
    int at = ColumnCount;
    return InsertColumns(at, pColumns, nCount) ? at : -1;
}

BOOL TCell::DeleteColumns(int at, int nCount)
{
    if (nCount <= 0 || ColumnCount <= 0)
        return FALSE;
    if (at < 0)
        at = ColumnCount - 1;
    if (at >= ColumnCount)
        return FALSE;
    // Clamps the run to the columns that exist: with 5 columns, at 3 and nCount 10, two are
    // deleted.
    int n = std::min(nCount, ColumnCount - at);
    BOOL bAtOrLeftOfCurrent = at <= State.CurrentColumn;

    Columns.erase(Columns.begin() + at, Columns.begin() + at + n);
    ColumnWidths.erase(ColumnWidths.begin() + at, ColumnWidths.begin() + at + n);
    ColumnCount = static_cast<int>(Columns.size());
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        if (bAtOrLeftOfCurrent)
            BeginEdit(TRUE);
        // After the tail is deleted, at equals the new ColumnCount, so ColumnPosAt must accept the
        // index one past the last column.
        InvalidateFromColumn(ColumnPosAt(at));
    }
    UpdateLayout(TRUE);
    return TRUE;
}

BOOL TCell::SetColumnWidth(int col, int nWidth)
{
    if (col < 0 || col >= ColumnCount)
        return FALSE;
    // The left edge is taken under the old layout, because repainting starts at the smaller of the
    // old and new positions.
    int nOldLeft = ColumnPosAt(col);
    TCellColumn& column = Columns[col];
    // A non-positive request keeps the stored width if that is positive; otherwise the width is
    // calculated from the content, ignoring the title.
    if (nWidth <= 0)
        nWidth = column.Width > 0 ? column.Width : CalcAutoWidth(column, FALSE, FALSE);
    column.Width = nWidth;
    ColumnWidths[col] = nWidth;
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        InvalidateFromColumn(std::min(nOldLeft, ColumnPosAt(col)));
    }
    UpdateLayout(TRUE);
    return TRUE;
}

int TCell::GetColumnWidth(int col) const
{
    if (col < 0 || col >= ColumnCount)
        return 0;
    return ColumnWidths[col];
}

BOOL TCell::InsertFixedColumns(int at, const TCellColumn* pColumns, int nCount)
{
    // Fixed columns can be inserted only while the row header style is set; deleting them has no
    // such condition.
    if ((Style & TCLS_ROWHEADER) == 0)
        return FALSE;
    if (at > FixedColumnCount || (pColumns != NULL && nCount <= 0))
        return FALSE;
    if (at < 0)
        at = FixedColumnCount;

    InsertColumnRecords(FixedColumns, FixedWidths, at, pColumns, nCount, TRUE);
    FixedColumnCount = static_cast<int>(FixedColumns.size());
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        BeginEdit(TRUE);
    }
    UpdateLayout(TRUE);
    return TRUE;
}

int TCell::AddFixedColumn(const TCellColumn* pColumns, int nCount)
{
    int at = FixedColumnCount;
    return InsertFixedColumns(at, pColumns, nCount) ? at : -1;
}

BOOL TCell::DeleteFixedColumns(int at, int nCount)
{
    if (nCount <= 0 || FixedColumnCount <= 0)
        return FALSE;
    if (at < 0)
        at = FixedColumnCount - 1;
    if (at >= FixedColumnCount)
        return FALSE;
    int n = std::min(nCount, FixedColumnCount - at);

    FixedColumns.erase(FixedColumns.begin() + at, FixedColumns.begin() + at + n);
    FixedWidths.erase(FixedWidths.begin() + at, FixedWidths.begin() + at + n);
    FixedColumnCount = static_cast<int>(FixedColumns.size());
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        BeginEdit(TRUE);
    }
    UpdateLayout(TRUE);
    // Fixed columns are drawn in the window frame, so the repaint needs RDW_FRAME; RDW_UPDATENOW
    // makes it happen before the call returns.
    if (m_hWnd != NULL)
        RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

int TCell::GetFixedColumnWidth(int fcol)
{
    if (fcol < 0 || fcol >= FixedColumnCount)
        return 0;
    return FixedWidths[fcol];
}

BOOL TCell::SetFixedColumnWidth(int fcol, int nWidth)
{
    if (fcol < 0 || fcol >= FixedColumnCount)
        return FALSE;
    TCellColumn& column = FixedColumns[fcol];
    if (nWidth <= 0)
        nWidth = column.Width > 0 ? column.Width : CalcAutoWidth(column, FALSE, TRUE);
    column.Width = nWidth;
    FixedWidths[fcol] = nWidth;
    RecalcLayout();
    UpdateLayout(TRUE);
    return TRUE;
}

BOOL TCell::InsertRows(int at, int nCount)
{
    if (at > RowCount || nCount <= 0)
        return FALSE;
    if (at < 0)
        at = RowCount;
    BOOL bAtOrAboveCurrent = at <= State.CurrentRow;

    // New rows start with all flags clear, so SelectedCount stays correct without adjustment.
    RowFlags.insert(RowFlags.begin() + at, static_cast<size_t>(nCount), 0);
    RowCount += nCount;
    RecalcLayout();
    if (m_hWnd != NULL) {
        if (bAtOrAboveCurrent)
            BeginEdit(TRUE);
        InvalidateFromRow(RowPosAt(at));
    }
    UpdateLayout(TRUE);
    return TRUE;
}

int TCell::AddRows(int nCount)
{
    int at = RowCount;
    return InsertRows(at, nCount) ? at : -1;
}

// Rebuilds the rows instead of growing or shrinking them, so every selected and read-only flag is
// lost even when the count stays the same. Zero just empties the grid.
BOOL TCell::SetRowCount(int nCount)
{
    if (nCount < 0)
        return FALSE;
    if (RowCount > 0)
        DeleteRows(0, RowCount);
    if (nCount > 0)
        InsertRows(-1, nCount);
    return TRUE;
}

BOOL TCell::DeleteRows(int at, int nCount)
{
    if (nCount <= 0 || RowCount <= 0)
        return FALSE;
    if (at < 0)
        at = RowCount - 1;
    if (at >= RowCount)
        return FALSE;
    int n = std::min(nCount, RowCount - at);
    BOOL bAtOrAboveCurrent = at <= State.CurrentRow;

    // Selected rows must be subtracted while their flags still exist, before the erase below.
    if (SelectedCount > 0) {
        for (int r = at; r < at + n; r++) {
            if (RowFlags[r] & TCR_SELECTED)
                SelectedCount--;
        }
    }
    RowFlags.erase(RowFlags.begin() + at, RowFlags.begin() + at + n);
    RowCount -= n;
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        if (bAtOrAboveCurrent)
            BeginEdit(TRUE);
        InvalidateFromRow(RowPosAt(at));
    }
    UpdateLayout(TRUE);
    return TRUE;
}

// All rows share one height; row only decides where repainting starts, and -1 stands for the whole
// grid. A height of -1 asks for the calculated default, while zero and other negatives are
// refused.
BOOL TCell::SetRowHeight(int row, int nHeight)
{
    if (nHeight == -1)
        nHeight = CalcDefaultRowHeight();
    else if (nHeight <= 0)
        return FALSE;
    // In an empty grid row is not checked, and the height is just stored for rows added later.
    if (RowCount <= 0) {
        RowHeight = nHeight;
        DefaultRowHeight = nHeight;
        return TRUE;
    }
    if (row < -1 || row >= RowCount)
        return FALSE;
    RowHeight = nHeight;
    DefaultRowHeight = nHeight;
    RecalcLayout();
    if (m_hWnd != NULL) {
        HideEditor();
        // Passing ScrollY for row -1 gives a client top of ScrollY - ScrollY = 0, so the whole
        // visible area is repainted.
        InvalidateFromRow(row < 0 ? State.ScrollY : RowPosAt(row));
    }
    UpdateLayout(TRUE);
    return TRUE;
}

int TCell::GetRowHeight(int row) const
{
    if (row < 0 || row >= RowCount)
        return 0;
    return RowHeight;
}

// nHow 0 clears the flag, 1 sets it and 2 toggles it; row -1 applies this to all rows. Pass one
// flag at a time, since the selection count is maintained only when flag equals TCR_SELECTED
// exactly.
BOOL TCell::ChangeRowFlag(int row, int nHow, BYTE flag)
{
    if (RowCount <= 0 || row < -1 || row >= RowCount)
        return FALSE;
    // Brings the visible range up to date for the visibility test on a single row below.
    UpdateVisibleRange();
    if (nHow < 0 || nHow > 2)
        return FALSE;
    BOOL bSelection = flag == TCR_SELECTED;

    if (row >= 0) {
        BYTE old = RowFlags[row];
        BYTE now = nHow == 0 ? static_cast<BYTE>(old & ~flag)
                 : nHow == 1 ? static_cast<BYTE>(old | flag)
                             : static_cast<BYTE>(old ^ flag);
        RowFlags[row] = now;
        // The count moves only if the bit really changed, so selecting an already selected row
        // does not count it twice.
        if (bSelection && (old ^ now) & TCR_SELECTED)
            SelectedCount += (now & TCR_SELECTED) ? 1 : -1;
        BOOL bVisible = row >= State.FirstVisibleRow && row <= State.LastVisibleRow;
        // A selection change outside the visible rows sends no redraw; other flags send it
        // regardless of visibility.
        if (m_hWnd != NULL && (!bSelection || bVisible))
            SendMessage(TCLM_REDRAWROW, static_cast<WPARAM>(row), 0);
        return TRUE;
    }

    for (int r = 0; r < RowCount; r++) {
        BYTE& f = RowFlags[r];
        f = nHow == 0 ? static_cast<BYTE>(f & ~flag)
          : nHow == 1 ? static_cast<BYTE>(f | flag)
                      : static_cast<BYTE>(f ^ flag);
    }
    // Toggling all rows swaps the two groups: with 10 rows and 3 selected, 10 - 3 = 7 are selected
    // afterwards.
    if (bSelection)
        SelectedCount = nHow == 0 ? 0 : nHow == 1 ? RowCount : RowCount - SelectedCount;
    // The frame too: flat fixed cells show the colours of their row.
    if (m_hWnd != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    return TRUE;
}

BOOL TCell::SelectRow(int row, int nHow)
{
    return ChangeRowFlag(row, nHow, TCR_SELECTED);
}

BOOL TCell::SetRowReadOnly(int row, int nHow)
{
    return ChangeRowFlag(row, nHow, TCR_READONLY);
}

BOOL TCell::IsRowSelected(int row) const
{
    return row >= 0 && row < RowCount && (RowFlags[row] & TCR_SELECTED) != 0;
}

BOOL TCell::IsRowReadOnly(int row) const
{
    return row >= 0 && row < RowCount && (RowFlags[row] & TCR_READONLY) != 0;
}

// The search starts after from, so a caller begins with -1 and passes each result back in until -1
// is returned.
int TCell::GetNextSelectedRow(int from) const
{
    if (SelectedCount <= 0 || from < -1 || from >= RowCount)
        return -1;
    for (int r = from + 1; r < RowCount; r++) {
        if (RowFlags[r] & TCR_SELECTED)
            return r;
    }
    return -1;
}

// Takes a horizontal position in grid coordinates and repaints from there to the right edge,
// including the header above.
void TCell::InvalidateFromColumn(int xGrid)
{
    if (m_hWnd == NULL)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int left = xGrid - State.ScrollX;
    if (left >= rcClient.right)
        return;
    int nHeader = (Style & TCLS_COLHEADER) != 0 ? GetClientTop() - GetHeaderTop() : 0;
    // A column starting left of the view is clamped: position 120 with ScrollX 200 gives -80,
    // hence 0. The negative top reaches into the frame, where the column header lies above the
    // client area.
    CRect rc(std::max(left, 0), -nHeader, rcClient.right, rcClient.bottom);
    RedrawWindow(&rc, NULL, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
}

void TCell::InvalidateFromRow(int yGrid)
{
    if (m_hWnd == NULL)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int top = yGrid - State.ScrollY;
    if (top >= rcClient.bottom)
        return;
    int nHeader = (Style & TCLS_ROWHEADER) != 0 ? RowHeaderWidth : 0;
    // The row header lies left of the client area, hence the negative left edge and RDW_FRAME
    // below.
    CRect rc(-nHeader, std::max(top, 0), rcClient.right, rcClient.bottom);
    RedrawWindow(&rc, NULL, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
}
