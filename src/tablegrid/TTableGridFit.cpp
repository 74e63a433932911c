// TTableGrid: column fitting (one column, all columns with the spare width shared) and group captions.
#include "tablegrid/TTableGrid.h"

#include <algorithm>
#include <cstring>

#include "framework/gdi/CDC.h"
#include "framework/windows/CWindowDC.h"

namespace {

// The widest line of a title (lines end at line feeds).
int TitleWidth(CDC& dc, const char* pszTitle)
{
    // Walks the title line by line and keeps the widest extent in pixels. For "Ab\r\nLonger" it
    // measures the 2 characters "Ab", then the 6 of "Longer". An empty title gives 0; the pointer
    // itself must not be null.
    int nWidest = 0;
    const char* p = pszTitle;
    for (;;) {
        const char* pEnd = strchr(p, '\n');
        int n = pEnd != NULL ? static_cast<int>(pEnd - p) : static_cast<int>(strlen(p));
        // A carriage return before the line feed is not part of the text and would otherwise add
        // to the measured width.
        if (n > 0 && p[n - 1] == '\r')
            n--;
        if (n > 0)
            nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(p, n).cx));
        if (pEnd == NULL)
            break;
        p = pEnd + 1;
    }
    return nWidest;
}

} // namespace

// ---- Fitting ----

int TTableGrid::AutoFitColumn(int col, UINT nFlags, int nRows)
{
    // A result of 0 means that the column could not be measured; it is passed on and the present
    // width stays. Otherwise the return value is read back from the grid after the change.
    int w = FitColumnWidth(col, nFlags, nRows);
    if (w <= 0)
        return w;
    SetTableColumnWidth(col, w, TRUE, TRUE);
    return GetTableColumnWidth(col);
}

// Computes a width without applying it; AutoFitColumn and AutoFitColumns do the setting. Bit 0x01
// of nFlags includes the title, 0x08 measures the rows in view instead of a count, and 0x20 lets a
// column that already fits switch to the width of its contents. Returns 0 if the column has no
// place in the grid or the window does not exist, otherwise at least 1.
int TTableGrid::FitColumnWidth(int col, UINT nFlags, int nRows)
{
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF || m_hWnd == NULL)
        return 0;
    // Fixed columns are mapped to negative numbers, the complement of their index: -1 is fixed
    // column 0, -2 is fixed column 1.
    BOOL bFixed = m < 0;
    int index = bFixed ? ~m : m;
    if ((bFixed && index >= FixedColumnCount) || (!bFixed && index >= ColumnCount))
        return 0;
    const TCellColumn& column = bFixed ? FixedColumns[index] : Columns[index];

    // Only the rows asked for are measured, so the cost does not grow with the row count.
    int first, last;
    if (nFlags & 0x08) {
        first = State.FirstVisibleRow;
        last = State.LastVisibleRow;
    } else {
        // The last row is inclusive. With row 5 at the top and a negative nRows, rows 5 to 35 are
        // measured.
        first = std::max(State.FirstVisibleRow, 0);
        last = first + (nRows < 0 ? 30 : nRows);
    }
    // With no rows this makes last -1, so the loop below does not run and the width comes from the
    // title, if asked for, and the padding.
    last = std::min(last, RowCount - 1);

    CWindowDC dc(this);
    int m1 = 0, nMeasured = 0;
    CSFont* pFont = Fonts.GetAt(column.Font);
    HGDIOBJ hOld = pFont != NULL && pFont->m_hObject != NULL ? dc.SelectObject(pFont->m_hObject) : NULL;
    for (int row = std::max(first, 0); row <= last; row++) {
        const char* pszText = FormatCell(index, row, bFixed);
        nMeasured++;
        if (pszText == NULL || pszText[0] == '\0')
            continue;
        SIZE size;
        if (::GetTextExtentPoint32A(dc.m_hDC, pszText, static_cast<int>(strlen(pszText)), &size))
            m1 = std::max(m1, static_cast<int>(size.cx));
    }
    // The image takes its own width, or 16 pixels where none is given, plus a gap of 8. It counts
    // only if more than one row was measured.
    if (nMeasured > 1 && column.HasImage)
        m1 += (column.ImageWidth > 0 ? column.ImageWidth : 16) + 8;
    // Taken before the title is looked at, so that the 0x20 case below can fall back to the width
    // of the cell texts alone.
    int nContents = m1 + 8;
    if (nFlags & 0x01) {
        CSFont* pTitleFont = Fonts.GetAt(HeaderFont);
        if (pTitleFont != NULL && pTitleFont->m_hObject != NULL)
            dc.SelectObject(pTitleFont->m_hObject);
        m1 = std::max(m1, TitleWidth(dc, column.TitleBlock.Title));
    }
    if (hOld != NULL)
        dc.SelectObject(hOld);

    // The width is capped so that one long text cannot push the column beyond the window. With a
    // window of 400 pixels and a scroll bar of 17, the limit is 400 - 17 - 8 = 375.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    int nAvailable = rcWindow.Width();
    if (GetStyle() & WS_VSCROLL)
        nAvailable -= ::GetSystemMetrics(SM_CXVSCROLL);
    int w = std::min(m1 + 8, nAvailable - 8);
    int nPresent = GetTableColumnWidth(col);
    // Within 2 pixels the column counts as fitted and keeps its width, unless 0x20 is set. With
    // 0x20, repeated fits alternate: for contents of 60 and a title of 100 the first gives 108,
    // the next 68, and the one after that 108 again.
    if (std::abs(w - nPresent) <= 2) {
        if ((nFlags & 0x20) == 0)
            return nPresent;
        w = nContents;
    }
    return std::max(w, 1);
}

// Works in passes: measure the columns, set the row header, share out the spare width, then write
// the data widths and lay out once. The order matters, since the spare width depends on both the
// measured total and the new row header. Bit 0x02 leaves restored widths alone and 0x04 leaves out
// the sharing; the flags also go on to FitColumnWidth.
void TTableGrid::AutoFitColumns(UINT nFlags, int nRows)
{
    int n = GetTableColumnCount();
    if (((nFlags & 0x02) != 0 && (StateFlags & TGSF_WIDTHSRESTORED) != 0) || n == 0)
        return;
    BOOL bVisible = m_hWnd != NULL && IsWindowVisible();
    // Remembers whether painting was already held back, so that the end of the method does not
    // switch it on for a caller that had switched it off.
    UINT nPaint = Options & TGO_NOPAINT;
    if (bVisible)
        Options |= TGO_NOPAINT;

    std::vector<int> widths(n);
    int nDataTotal = 0, nStretch = 0;
    for (int t = 0; t < n; t++) {
        const TColumnDesc* pDesc = Desc(t);
        UINT nOptions = pDesc != NULL ? pDesc->options : 0;
        // A column of fixed width is not measured, but its present width still counts in the
        // total, because it takes up room that the others cannot have.
        widths[t] = (nOptions & TCO_FIXEDWIDTH) != 0 ? GetTableColumnWidth(t) : FitColumnWidth(t, nFlags, nRows);
        if (TableToGrid(t) >= 0) {
            nDataTotal += widths[t];
            if ((nOptions & (TCO_NOSTRETCH | TCO_FIXEDWIDTH)) == 0)
                nStretch++;
        }
    }
    // The row header takes its new width first: the spare width is what the data columns leave.
    for (int t = 0; t < n; t++) {
        if (TableToGrid(t) < 0 && widths[t] > 0)
            SetTableColumnWidth(t, widths[t], TRUE, TRUE);
    }
    // Fixed columns are part of the row header; the spare width goes to the data columns only, so
    // that the data columns end exactly at the cells' right edge.
    if ((nFlags & 0x04) == 0 && nStretch > 0 && m_hWnd != NULL) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        // What is left of the window after the row header, the border and the measured data
        // columns. It can be negative when the columns are wider than the window; then nothing is
        // shared and nothing shrinks.
        int nSpare = rcWindow.Width() - GetCellsLeft() - BorderX - nDataTotal - 1;
        if (GetStyle() & WS_VSCROLL)
            nSpare -= ::GetSystemMetrics(SM_CXVSCROLL);
        // The division remainder goes out one pixel at a time from the left. A spare width of 11
        // over 3 columns gives d = 3 and r = 2, so the columns gain 4, 4 and 3 and no pixel is
        // left over.
        int d = nSpare < 1 ? 0 : nSpare / nStretch;
        int r = nSpare < 1 ? 0 : nSpare - d * nStretch;
        if (d > 0 || r > 0) {
            for (int t = 0; t < n; t++) {
                const TColumnDesc* pDesc = Desc(t);
                // A column of fixed width keeps it: it takes no share either.
                if (TableToGrid(t) < 0 || (pDesc != NULL && (pDesc->options & (TCO_NOSTRETCH | TCO_FIXEDWIDTH)) != 0))
                    continue;
                widths[t] += d + (r > 0 ? 1 : 0);
                if (r > 0)
                    r--;
            }
        }
    }
    // The widths go into the tables at once and the layout follows once: a relayout per column
    // would cost a frame change of the window each.
    BOOL bChanged = FALSE;
    // Fixed columns were set above and are skipped here. Columns and ColumnWidths both hold the
    // width and have to be written together, or the layout would work with two different values. A
    // column whose width is already right does not cause a relayout.
    for (int t = 0; t < n; t++) {
        int m = TableToGrid(t);
        if (m < 0 || widths[t] <= 0 || m >= ColumnCount || ColumnWidths[m] == widths[t])
            continue;
        Columns[m].Width = widths[t];
        Columns[m].WidthChars = 0;
        ColumnWidths[m] = widths[t];
        bChanged = TRUE;
    }
    if (bChanged) {
        RecalcLayout();
        if (m_hWnd != NULL)
            HideEditor();
        UpdateLayout(TRUE);
    }

    // Restores just the paint bit and leaves other options as they are now. The redraw includes
    // the frame, because the titles and the row header are painted in the non-client area.
    Options = (Options & ~TGO_NOPAINT) | nPaint;
    if (m_hWnd != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
}

// ---- Group captions ----

BOOL TTableGrid::SetColumnGroup(int col, const char* pszCaption, int nLast)
{
    // Links columns col to nLast under one caption. The leader's groupLink names the last column
    // and a member's groupLink names the leader: for col 2 and nLast 4, column 2 links to 4, while
    // 3 and 4 link to 2. DrawColumnTitle relies on both directions. nLast equal to col gives a
    // group of one column.
    TColumnDesc* pDesc = Desc(col);
    int n = GetTableColumnCount();
    if (pDesc == NULL || TableToGrid(col) < 0 || nLast < col || nLast >= n)
        return FALSE;
    // The whole range is checked before anything is written, so that a refused call leaves the
    // descriptors as they were.
    for (int t = col + 1; t <= nLast; t++) {
        if (TableToGrid(t) < 0)
            return FALSE;   // a fixed column cannot lie under a caption
    }
    pDesc->options = (pDesc->options & ~TCO_INGROUP) | TCO_GROUP;
    pDesc->groupCaption = pszCaption != NULL ? pszCaption : "";
    pDesc->groupLink = static_cast<short>(nLast);
    for (int t = col + 1; t <= nLast; t++) {
        // A column is either leader or member, so the leader bit goes when the member bit comes. A
        // column that led another group before loses that role here.
        TColumnDesc& member = Descriptors[t];
        member.options = (member.options & ~TCO_GROUP) | TCO_INGROUP;
        member.groupLink = static_cast<short>(col);
    }
    UpdateLayout(TRUE);   // the header height follows the caption
    return TRUE;
}

// Measures the titles and takes the tallest as the header height. On the way it stores the caption
// height in the group leaders, which DrawColumnTitle later uses to split the title area, so this
// has to run after a caption or a width has changed.
int TTableGrid::CalcColumnHeaderHeight()
{
    if (ColumnCount <= 0 || m_hWnd == NULL)
        return TCell::CalcColumnHeaderHeight();
    int h = GetFontHeight(HeaderFont);
    int nTable = GetTableColumnCount();
    CWindowDC dc(this);
    CSFont* pFont = Fonts.GetAt(HeaderFont);
    HGDIOBJ hOld = pFont != NULL && pFont->m_hObject != NULL ? dc.SelectObject(pFont->m_hObject) : NULL;
    for (int i = 0; i < ColumnCount; i++) {
        const TCellColumnTitle& title = Columns[i].TitleBlock;
        // Very narrow columns would wrap their title into a tall stack of letters, so they have no
        // say in the height.
        if (ColumnWidths[i] <= 4 || (title.TitleFlags & TCTF_NOTITLE) != 0)
            continue;
        UINT nFormat = (title.TitleFlags & TCTF_SINGLELINE) != 0 ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK | DT_VCENTER;
        if (ColumnWidths[i] > 20 && (title.TitleFlags & TCTF_LEFT) == 0)
            nFormat |= (title.TitleFlags & TCTF_RIGHT) != 0 ? DT_RIGHT : DT_CENTER;
        RECT rc = {0, 0, ColumnWidths[i], 100};
        int nHeight = MeasureTitleText(&dc, &rc, title.Title, nFormat);
        TColumnDesc* pDesc = Desc(DataToTable(i));
        if (pDesc != NULL && (pDesc->options & TCO_GROUP) != 0 && pDesc->groupLink > 0) {
            // The link can point past the end if there are fewer columns than when the group was
            // made; it is then pulled back to the last column.
            if (pDesc->groupLink >= nTable)
                pDesc->groupLink = static_cast<short>(nTable - 1);
            // The caption is measured over the width of the whole group: columns of 50, 60 and 70
            // pixels give it 180 to wrap in.
            RECT rcCaption = {0, 0, ColumnWidths[i], 100};
            int nLast = TableToGrid(pDesc->groupLink);
            for (int d = i + 1; nLast >= 0 && nLast < ColumnCount && d <= nLast; d++)
                rcCaption.right += ColumnWidths[d];
            // A caption may wrap even where the leader's own title is limited to a single line.
            // The 4 pixels are the margin of the caption part.
            int nCaption = MeasureTitleText(&dc, &rcCaption, pDesc->groupCaption, nFormat & ~DT_SINGLELINE) + 4;
            pDesc->captionHeight = static_cast<short>(nCaption);
            // Caption and title are stacked: a caption part of 18 and a title of 14 need 18 + 14 +
            // 4 = 36. With TCO_GROUPONLY the caption stands alone.
            nHeight = (pDesc->options & TCO_GROUPONLY) != 0 ? nCaption : nCaption + nHeight + 4;
        } else if (pDesc != NULL && (pDesc->options & TCO_INGROUP) != 0 && pDesc->groupLink >= 0) {
            // A member needs room for the caption above its own title. The height is read from the
            // leader, so the leader has to be measured earlier in this loop.
            const TColumnDesc* pLeader = Desc(pDesc->groupLink);
            if (pLeader != NULL && (pDesc->options & TCO_GROUPONLY) == 0)
                nHeight += pLeader->captionHeight;
        }
        h = std::max(h, nHeight);
    }
    if (hOld != NULL)
        dc.SelectObject(hOld);
    // The fixed columns' titles share the same strip, so the header is never lower than they need.
    HeaderHeight = std::max(h + 4, CalcFixedTitleHeight());
    return HeaderHeight;
}

// Paints the box first and the text into it, one pixel in from the edge. A flat header takes the
// colours of the cells, a raised one those of the header.
void TTableGrid::DrawTitleBlock(CDC* pDC, const RECT& rc, const TCellColumnTitle& title, UINT nParts)
{
    BOOL bRaised = (Style & TCLS_FLATHEADER) == 0;
    COLORREF crBk = bRaised ? Colors.HeaderBk : Colors.CellBk;
    COLORREF crText = bRaised ? Colors.HeaderText : Colors.CellText;
    DrawTitleBox(pDC, rc, crBk, bRaised, nParts);
    CRect rcText(rc);
    rcText.DeflateRect(1, 1);
    // DrawTitle takes a pointer it could write through; the copy keeps the caller's title
    // unchanged.
    TCellColumnTitle copy = title;
    DrawTitle(&copy, pDC, rcText, crBk, crText, nParts);
}

// A column outside a group is left to the base class. A grouped one paints its own title in the
// lower part and then the caption across the whole group, so repainting any one column of the
// group brings back the complete caption.
void TTableGrid::DrawColumnTitle(int col, CDC* pDC, UINT nParts)
{
    const TColumnDesc* pDesc = col >= 0 && col < ColumnCount ? Desc(DataToTable(col)) : NULL;
    if (pDesc == NULL || (pDesc->options & (TCO_GROUP | TCO_INGROUP)) == 0) {
        TCell::DrawColumnTitle(col, pDC, nParts);
        return;
    }
    CRect r;
    GetColumnTitlePaintRect(col, &r);
    if (!pDC->RectVisible(&r))
        return;
    int nLeader = (pDesc->options & TCO_GROUP) != 0 ? DataToTable(col) : pDesc->groupLink;
    const TColumnDesc* pLeader = Desc(nLeader);
    int nLeaderGrid = TableToGrid(nLeader);
    int nLastGrid = pLeader != NULL ? TableToGrid(pLeader->groupLink) : -1;
    // If the links no longer lead to a valid leader and last column, the column is drawn as an
    // ordinary one instead of using a wrong index.
    if (pLeader == NULL || (pLeader->options & TCO_GROUP) == 0 || nLeaderGrid < 0 || nLeaderGrid >= ColumnCount ||
        nLastGrid < 0 || nLastGrid >= ColumnCount) {
        TCell::DrawColumnTitle(col, pDC, nParts);
        return;
    }
    // With a title area of 40 and a caption of 18, the column's own title gets the lower 22
    // pixels. With TCO_GROUPONLY the caption takes the full height, rcOwn is empty and no own
    // title is drawn.
    int h = (pDesc->options & TCO_GROUPONLY) != 0 ? r.Height() : pLeader->captionHeight;
    CRect rcOwn(r.left, r.top + h, r.right, r.bottom);
    if (rcOwn.Height() > 0)
        DrawTitleBlock(pDC, rcOwn, Columns[col].TitleBlock, nParts);
    CRect rcFirst, rcLast;
    GetColumnTitlePaintRect(nLeaderGrid, &rcFirst);
    GetColumnTitlePaintRect(nLastGrid, &rcLast);
    CRect rcCaption(rcFirst.left, r.top, rcLast.right, r.top + h);
    // The caption borrows the leader's title block for its alignment and other settings; only the
    // text is replaced and the image flag removed.
    TCellColumnTitle caption = Columns[nLeaderGrid].TitleBlock;
    strncpy(caption.Title, pLeader->groupCaption, sizeof(caption.Title) - 1);
    // strncpy writes no terminator when the caption fills the buffer, so the last byte is set by
    // hand.
    caption.Title[sizeof(caption.Title) - 1] = '\0';
    caption.TitleFlags &= ~static_cast<BYTE>(TCTF_IMAGE);
    DrawTitleBlock(pDC, rcCaption, caption, nParts);
}
