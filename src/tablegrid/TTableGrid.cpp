// TTableGrid: construction, style, table columns and their maps, set-up, widths, fonts, options, current cell, hit testing, messages.
#include "tablegrid/TTableGrid.h"

#include <algorithm>
#include <cstring>

#include "controls/TCellEdit.h"
#include "framework/windows/CClientDC.h"
#include "framework/gdi/CFont.h"

namespace {

// Presents table columns on a cell grid that keeps data and fixed columns in two lists. Callers
// use table column numbers, which stay the same when a column moves between the lists;
// TableToGridMap turns a number into a position, and DataToTableMap and FixedToTableMap lead back.
// Maps, grid columns and Descriptors must change together. Cell data, edit permission, colors and
// tips are requested from the parent window by messages. SetupColumns comes after the columns are
// added, because it loads or fits their widths before the grid is shown again.
const UINT kListEditorId = 1003;
const DWORD kListEditorStyle = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
const DWORD kComposedStyle = 0x10B0123E;   // visible, border, both bars, shift-select, sizing, headers, editable, lines
// Stands in FixedToTableMap for a fixed column without a table column. Cast to int it is -1, the
// same answer FixedToTable gives for an invalid position.
const UINT kPlaceholder = static_cast<UINT>(-1);

void CopyTitle(TCellColumn& column, const char* pszTitle)
{
    const char* psz = pszTitle != NULL ? pszTitle : "";
    strncpy(column.TitleBlock.Title, psz, sizeof(column.TitleBlock.Title) - 1);
    column.TitleBlock.Title[sizeof(column.TitleBlock.Title) - 1] = '\0';
}

} // namespace

// ---- Descriptors ----

TColumnDesc::TColumnDesc()
    : defined(0), radix(10), digits(0), fill('0'), decimals(0), options(0x4001), type(TGT_INT), groupLink(-1),
      captionHeight(0)
{
    editMask[0] = '\0';
    maskTemplate[0] = '\0';
}

TValueFormat TColumnDesc::Format() const
{
    TValueFormat format;
    format.Type = type;
    format.Radix = radix;
    format.Digits = digits;
    format.Fill = fill;
    format.Decimals = decimals;
    format.Sign = (options & TCO_SIGN) != 0;
    return format;
}

// ---- Construction and creation ----

TTableGrid::TTableGrid()
    : OwnerColors(0), RowHeaderColors(0), ItemColors(0), StyleApplied(0), EditState(TGES_IDLE), EditRow(-1), EditColumn(-1), MaskColumn(-1),
      Busy(0), WidthStore(NULL), Options(0), StateFlags(0), ListColumn(-1), ToolTip(NULL), LastTool(-1)
{
    memset(&Change, 0, sizeof(Change));
    ::SetRect(&Highlight, -1, -1, -1, -1);
    // The grid's own editors are the masked in-place editors.
    if (TCell::GetEditorClass() == NULL)
        TCell::SetEditorClass(RUNTIME_CLASS(TCellEdit));
    // Font table: 0 default, 1 cells, 2 titles, 3 fixed cells.
    for (int i = 0; i < 3; i++)
        Fonts.Add(new CSFont(*Fonts.GetAt(0)));
    SetHeaderFont(2);
    SetFixedFont(3);
    ListEditor.m_pGrid = this;
}

TTableGrid::~TTableGrid()
{
    // The window goes first, while the table grid's own handlers can still run.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL TTableGrid::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The bits 0x080F are held back from the window creation; ApplyStyle gets the full dwStyle
    // once the window exists.
    DWORD dwCreate = dwStyle & ~static_cast<DWORD>(0x080F);
    BOOL bResult = TCell::Create(dwCreate, rect, pParentWnd, nID, NULL, 0);
    if (bResult)
        ApplyStyle(dwStyle, TRUE);
    // Set even when the creation failed, so AddTableColumn and SetupColumns do not compose a style
    // of their own later.
    StyleApplied = 1;
    return bResult;
}

void TTableGrid::ApplyStyle(DWORD dwStyle, BOOL bCompose)
{
    DWORD dwResult = dwStyle;
    if (bCompose) {
        dwResult = (dwStyle & ~static_cast<DWORD>(0x0801)) | kComposedStyle;
        // The tests look at the caller's dwStyle and not at dwResult, because kComposedStyle has
        // already put bits of its own into dwResult.
        if (dwStyle & TCLS_NOTIFY)
            dwResult |= TCLS_NOTIFY;
        if (dwStyle & TCLS_EDITABLE)
            dwResult |= TCLS_MULTISELECT;
        // kComposedStyle contains WS_VISIBLE (0x10000000), so the bit has to be taken out again
        // here after the two were combined.
        if (dwStyle & TCLS_COLHEADER)
            dwResult &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    SetGridStyle(dwResult, TRUE);
    if (bCompose)
        SetEditMode(1);
    StyleApplied = 1;
}

// ---- The maps ----

int TTableGrid::GetTableColumnCount() const
{
    return static_cast<int>(TableToGridMap.GetSize());
}

int TTableGrid::DataToTable(int col) const
{
    if (col < 0 || col >= DataToTableMap.GetSize())
        return -1;
    return static_cast<int>(DataToTableMap[col]);
}

int TTableGrid::FixedToTable(int fcol) const
{
    if (fcol < 0 || fcol >= FixedToTableMap.GetSize())
        return -1;
    return static_cast<int>(FixedToTableMap[fcol]);
}

// The result falls into three ranges: 0 and above is a position among the data columns, a negative
// value is ~f for fixed position f (-1 for 0, -2 for 1), and 0x7FFFFFFF means an invalid number.
// The last one also passes a test for m >= 0, so callers must rule it out before they index
// Columns.
int TTableGrid::TableToGrid(int col) const
{
    if (col < 0 || col >= TableToGridMap.GetSize())
        return 0x7FFFFFFF;
    return static_cast<int>(TableToGridMap[col]);
}

// The pointer goes into the Descriptors vector, so it must not be kept across AddTableColumn,
// which can resize the vector.
TColumnDesc* TTableGrid::Desc(int tcol)
{
    if (tcol < 0 || static_cast<size_t>(tcol) >= Descriptors.size())
        return NULL;
    return &Descriptors[tcol];
}

const TColumnDesc* TTableGrid::Desc(int tcol) const
{
    if (tcol < 0 || static_cast<size_t>(tcol) >= Descriptors.size())
        return NULL;
    return &Descriptors[tcol];
}

TColumnDesc* TTableGrid::DescOf(int col, BOOL bFixed)
{
    return Desc(bFixed ? FixedToTable(col) : DataToTable(col));
}

const TColumnDesc* TTableGrid::GetColumnDesc(int col) const
{
    return Desc(col);
}

// ---- Table columns ----

int TTableGrid::AddTableColumn(const char* pszTitle, int nType, BOOL bEditable, int nWidth, BOOL bWidthInPixels,
                               CFont* pFont, UINT nOptions)
{
    if (!StyleApplied)
        ApplyStyle(m_hWnd != NULL ? GetStyle() : 0, TRUE);
    int t = GetTableColumnCount();
    if (t >= TG_MAXCOLUMNS)
        return -1;   // the cell address has one byte for the column
    BOOL bFixed = (nOptions & TCO_FIXED) != 0;
    int index = bFixed ? FixedColumnCount : ColumnCount;

    TCellColumn column;
    memset(&column, 0, sizeof(column));
    CopyTitle(column, pszTitle);
    column.TitleBlock.TitleFlags = 0;
    column.OwnerDraw = nType == TGT_COLOR || nType == TGT_NONE || (nOptions & TCO_OWNERDRAW) != 0;
    column.OwnerEditor = QueryEditKind(t, 0) == TGE_FLAGGED || (nOptions & (TCO_LISTEDITOR | TCO_OWNEREDIT)) != 0;
    if (!bEditable) {
        column.ReadOnly = 1;
        nOptions |= TCO_READONLY;
    } else {
        nOptions &= ~TCO_READONLY;
    }
    if (nWidth <= 0) {
        nWidth = 10;
        bWidthInPixels = FALSE;
    }
    if (bWidthInPixels)
        column.Width = nWidth;
    else
        column.WidthChars = nWidth;
    int nFont = -1;
    if (pFont != NULL) {
        LOGFONT lf;
        if (pFont->GetObject(sizeof(lf), &lf) == sizeof(lf))
            nFont = AddFont(&lf);
        if (nFont >= 0)
            StateFlags |= TGSF_COLUMNFONT;
    }
    if (nFont < 0)
        nFont = bFixed ? 3 : 1;
    column.Font = nFont;

    if (bFixed)
        FixedToTableMap.InsertAt(index, static_cast<UINT>(t));
    else
        DataToTableMap.InsertAt(index, static_cast<UINT>(t));
    if (Descriptors.size() < static_cast<size_t>(t) + 1)
        Descriptors.resize(t + 1);
    Descriptors[t] = TColumnDesc();
    Descriptors[t].type = nType;

    if (bFixed)
        InsertFixedColumns(-1, &column, 1);
    else
        InsertColumns(-1, &column, 1);
    TableToGridMap.SetAtGrow(t, static_cast<UINT>(bFixed ? ~index : index));
    SetColumnOptions(t, nOptions);
    return t;
}

// Appends a data column to the fixed columns, then removes it from the data columns. With three
// data columns and no fixed one, moving column 1 turns TableToGridMap from 0, 1, 2 into 0, -1, 2,
// and closing the gap gives 0, -1, 1; DataToTableMap ends as 0, 2.
void TTableGrid::MoveColumnToFixed(int tcol)
{
    int d = TableToGrid(tcol);
    int f = FixedColumnCount;
    TCellColumn copy = Columns[d];
    // The width in use is put into the copy, so the column carries it over into the other list.
    copy.Width = GetColumnWidth(d);
    // The standard cell font is exchanged for the standard font of fixed cells; a font of the
    // column's own stays.
    if (copy.Font == 1)
        copy.Font = 3;
    FixedToTableMap.InsertAt(f, static_cast<UINT>(tcol));
    InsertFixedColumns(-1, &copy, 1);
    TableToGridMap[tcol] = static_cast<UINT>(~f);
    for (INT_PTR t = 0; t < TableToGridMap.GetSize(); t++) {
        int m = static_cast<int>(TableToGridMap[t]);
        if (m >= 0 && m > d)
            TableToGridMap[t] = static_cast<UINT>(m - 1);
    }
    DeleteColumns(d, 1);
    DataToTableMap.RemoveAt(d);
}

// Puts a fixed column in front of the data columns. With column 0 as data and columns 1 and 2
// fixed, TableToGridMap is 0, -1, -2; moving column 1 makes it 1, 0, -1. Adding 1 moves a data
// position up but a complemented fixed position down: -2 stands for position 1, -1 for position 0.
void TTableGrid::MoveColumnToData(int tcol)
{
    int f = ~TableToGrid(tcol);
    TCellColumn copy = FixedColumns[f];
    copy.Width = GetFixedColumnWidth(f);
    if (copy.Font == 3)
        copy.Font = 1;
    DataToTableMap.InsertAt(0, static_cast<UINT>(tcol));
    InsertColumns(0, &copy, 1);
    for (INT_PTR t = 0; t < TableToGridMap.GetSize(); t++) {
        int m = static_cast<int>(TableToGridMap[t]);
        if (m >= 0)
            TableToGridMap[t] = static_cast<UINT>(m + 1);
        else if (~m > f)
            TableToGridMap[t] = static_cast<UINT>(m + 1);
    }
    // Set after the loop, which would otherwise count the moved column among the data columns and
    // shift it to 1.
    TableToGridMap[tcol] = 0;
    DeleteFixedColumns(f, 1);
    FixedToTableMap.RemoveAt(f);
}

void TTableGrid::SetColumnOptions(int col, UINT nOptions)
{
    // Options of 0 count as nothing to set, so this call cannot clear all flags of a column.
    if (col < 0 || col >= GetTableColumnCount() || nOptions == 0)
        return;
    if (Descriptors.size() < static_cast<size_t>(col) + 1)
        Descriptors.resize(col + 1);
    // Grouping does not apply to fixed columns, so a column that becomes fixed loses its group
    // flags.
    if (nOptions & TCO_FIXED)
        nOptions &= ~(TCO_GROUP | TCO_INGROUP);
    Descriptors[col].defined = 1;
    // Painting is held off while a move leaves maps and columns briefly out of step. The caller's
    // own TGO_NOPAINT is remembered and put back afterwards.
    UINT nPaint = Options & TGO_NOPAINT;
    Options |= TGO_NOPAINT;

    int m = TableToGrid(col);
    if (m >= 0 && (nOptions & TCO_FIXED) != 0)
        MoveColumnToFixed(col);
    else if (m < 0 && (nOptions & TCO_FIXED) == 0)
        MoveColumnToData(col);

    Options = (Options & ~TGO_NOPAINT) | nPaint;
    if (m_hWnd != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);

    // Left alignment is given as DT_SINGLELINE because DT_LEFT is 0, which the test below would
    // take for no alignment at all.
    int nFormat = (nOptions & TCO_ALIGNLEFT) ? DT_SINGLELINE
                  : (nOptions & TCO_ALIGNRIGHT) ? DT_RIGHT
                  : (nOptions & TCO_ALIGNCENTER) ? DT_CENTER
                                                  : 0;
    // Texts such as "&File" are shown as they are, not with an underlined accelerator.
    if (nFormat != 0)
        nFormat |= DT_SINGLELINE | DT_NOPREFIX;
    int nLayout = (nOptions & TCO_TITLELEFT) ? 8 : (nOptions & TCO_TITLERIGHT) ? 16 : 0;
    SetColumnAlignment(col, nFormat, nLayout);

    // The position is looked up again, since a move above has changed it.
    m = TableToGrid(col);
    TCellColumn& column = m >= 0 ? Columns[m] : FixedColumns[~m];
    if (m >= 0)
        column.ReadOnly = (nOptions & TCO_READONLY) != 0;
    column.OwnerEditor = (nOptions & (TCO_LISTEDITOR | TCO_OWNEREDIT)) != 0;
    // The cells show their value-list entry's image: TCell draws images only in image columns.
    if ((nOptions & (TCO_LISTEDIT | TCO_LISTIMAGE)) == (TCO_LISTEDIT | TCO_LISTIMAGE))
        column.HasImage = 1;
    // Stored after SetColumnAlignment, which rewrites alignment bits in options: without an
    // alignment flag it sets TCO_ALIGNLEFT. The assignment brings back the flags as passed, less
    // the group flags of a fixed column.
    Descriptors[col].options = nOptions;
    MaskColumn = -1;   // the next text editor takes the overwrite mode of the new options
}

UINT TTableGrid::GetColumnOptions(int col) const
{
    const TColumnDesc* pDesc = Desc(col);
    return pDesc != NULL ? pDesc->options : 0;
}

// Sets the text format and the title layout independently; -1 leaves that part as it is. The
// descriptor's flags and the grid column are updated together, so that GetColumnOptions matches
// what is drawn.
void TTableGrid::SetColumnAlignment(int col, int nTextFormat, int nTitleLayout)
{
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF)
        return;
    TCellColumn* pColumn = m >= 0 ? (m < ColumnCount ? &Columns[m] : NULL)
                                  : (~m < FixedColumnCount ? &FixedColumns[~m] : NULL);
    if (pColumn == NULL)
        return;
    if (Descriptors.size() < static_cast<size_t>(col) + 1)
        Descriptors.resize(col + 1);
    TColumnDesc& desc = Descriptors[col];
    if (nTitleLayout != -1) {
        desc.options &= ~0x7000u;
        desc.options |= nTitleLayout == 8 ? TCO_TITLELEFT : nTitleLayout == 16 ? TCO_TITLERIGHT : TCO_TITLECENTER;
        pColumn->TitleBlock.TitleFlags = static_cast<BYTE>(nTitleLayout);
    }
    if (nTextFormat != -1) {
        desc.options &= ~0x7u;
        // The low two bits hold the horizontal alignment: DT_LEFT is 0, DT_CENTER 1 and DT_RIGHT
        // 2. Added flags such as DT_SINGLELINE lie above them and do not disturb the test.
        desc.options |= (nTextFormat & 3) == 0 ? TCO_ALIGNLEFT : (nTextFormat & 3) == 2 ? TCO_ALIGNRIGHT
                                                                                      : TCO_ALIGNCENTER;
        pColumn->TextFormat = static_cast<UINT>(nTextFormat);
    }
    if (m_hWnd != NULL && !(Options & TGO_NOPAINT))
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
}

BOOL TTableGrid::SetColumnFormat(int col, int nRadix, int nDigits, char cFill, int nDecimals)
{
    TColumnDesc* pDesc = Desc(col);
    if (pDesc == NULL)
        return FALSE;
    pDesc->radix = nRadix == 0 ? 10 : nRadix;
    pDesc->digits = std::max(nDigits, 0);
    pDesc->fill = cFill;
    pDesc->decimals = std::max(nDecimals, 0);
    if (m_hWnd != NULL && !(Options & TGO_NOPAINT))
        Invalidate(FALSE);
    return TRUE;
}

BOOL TTableGrid::SetColumnEditMask(int col, const char* pszMask, const char* pszTemplate)
{
    TColumnDesc* pDesc = Desc(col);
    if (pDesc == NULL)
        return FALSE;
    strncpy(pDesc->editMask, pszMask != NULL ? pszMask : "", sizeof(pDesc->editMask) - 1);
    pDesc->editMask[sizeof(pDesc->editMask) - 1] = '\0';
    strncpy(pDesc->maskTemplate, pszTemplate != NULL ? pszTemplate : "", sizeof(pDesc->maskTemplate) - 1);
    pDesc->maskTemplate[sizeof(pDesc->maskTemplate) - 1] = '\0';
    return TRUE;
}

BOOL TTableGrid::AddValueItem(int col, const TValueItem& item)
{
    TColumnDesc* pDesc = Desc(col);
    if (pDesc == NULL)
        return FALSE;
    pDesc->values.push_back(item);
    // ListColumn is a data position, so it is translated before the comparison with a table
    // number. Its idle value -1 translates to -1, which equals no valid column.
    if (DataToTable(ListColumn) == col)
        ListColumn = -1;   // the list editor reloads
    return TRUE;
}

BOOL TTableGrid::RemoveValueItems(int col)
{
    TColumnDesc* pDesc = Desc(col);
    if (pDesc == NULL)
        return FALSE;
    pDesc->values.clear();
    if (DataToTable(ListColumn) == col)
        ListColumn = -1;
    return TRUE;
}

// ---- Set-up and rows ----

void TTableGrid::SetupColumns(int nRowCount, int nMode, const char* pszKey, ITableWidthStore* pStore)
{
    if (TitleTip.m_hWnd == NULL)
        TitleTip.Create(this);
    BOOL bVisible = m_hWnd != NULL && IsWindowVisible();
    if (bVisible)
        ShowWindow(SW_HIDE);
    if (!StyleApplied)
        ApplyStyle(m_hWnd != NULL ? GetStyle() : 0, TRUE);
    if (nMode == 2 || nMode == 4)
        SetGridStyle(Style | TCLS_MULTISELECT, TRUE);
    if (nMode == 2 && FixedColumnCount == 0) {
        TCellColumn column;
        memset(&column, 0, sizeof(column));
        column.HasImage = 1;
        column.ImageOnly = 1;
        column.Width = 25;
        FixedToTableMap.InsertAt(0, kPlaceholder);
        InsertFixedColumns(0, &column, 1);
        StateFlags |= TGSF_PLACEHOLDER;
    }
    WidthKey = pszKey != NULL ? pszKey : "";
    WidthStore = pStore;
    BOOL bFit = !WidthKey.IsEmpty() && GetTableColumnCount() > 0 && !LoadColumnWidths();
    if (nRowCount >= 0) {
        nRowCount = std::min(nRowCount, TG_MAXROWS);
        if (RowCount > 0)
            DeleteRows(0, RowCount);
        if (nRowCount > 0)
            AddRows(nRowCount);
    }
    if (ListEditor.m_hWnd == NULL && m_hWnd != NULL) {
        ListEditor.Create(kListEditorStyle, CRect(0, 0, 10, 10), this, kListEditorId);
        ListEditor.m_pGrid = this;
        PlacedChild = ListEditor.m_hWnd;   // OpenList places it on every opening
    }
    if (bFit)
        AutoFitColumns(1, -1);
    StateFlags |= TGSF_SETUP;
    if (RowCount > 0)
        SendCommand(TGC_CHANGED);
    if (StateFlags & TGSF_COLUMNFONT)
        RecalcRowHeight();
    if (bVisible)
        ShowWindow(SW_SHOWNA);
    if (m_hWnd != NULL)
        UpdateWindow();
}

void TTableGrid::SetTableRowCount(int nCount)
{
    nCount = std::max(0, std::min(nCount, TG_MAXROWS));
    int nOld = RowCount;
    if (nCount == nOld)
        return;
    if (nCount < nOld)
        DeleteRows(nCount, nOld - nCount);
    else
        AddRows(nCount - nOld);
    // TGC_CHANGED is sent only when an empty table gets its first rows; other changes of the count
    // are made without it.
    if (nOld == 0 && RowCount > 0)
        SendCommand(TGC_CHANGED);
    RefreshGrid(FALSE);
    // The current cell may hold other data now, so an open editor gets its text anew.
    ReloadEditor();
}

void TTableGrid::SendCommand(UINT nCode)
{
    if (m_hWnd == NULL)
        return;
    // Laid out like the notification of a standard control: the id in the low word, the code in
    // the high word, the window handle in lParam.
    SendToOwner(WM_COMMAND, MAKEWPARAM(ControlId, nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- Widths ----

int TTableGrid::GetTableColumnWidth(int col)
{
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF)
        return 0;
    return m >= 0 ? GetColumnWidth(m) : GetFixedColumnWidth(~m);
}

void TTableGrid::SetTableColumnWidth(int col, int nWidth, BOOL bPixels, BOOL bOnlyIfChanged)
{
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF)
        return;
    if (bOnlyIfChanged && GetTableColumnWidth(col) == nWidth)
        return;
    TCellColumn& column = m >= 0 ? Columns[m] : FixedColumns[~m];
    // Both units are cleared first, so that a width left in the other one cannot compete with the
    // new one.
    column.Width = 0;
    column.WidthChars = 0;
    // A negative character count is stored as its size plus a mark: -12 gives WidthChars 12 and
    // Width -1.
    if (nWidth < 0 && !bPixels) {
        column.Width = -1;
        nWidth = -nWidth;
    }
    if (bPixels)
        column.Width = nWidth;
    else
        column.WidthChars = nWidth;
    if (m >= 0)
        SetColumnWidth(m, -1);
    else
        SetFixedColumnWidth(~m, -1);
}

// ---- Fonts ----

CFont* TTableGrid::SetGridFont(CFont* pFont, int nWhich, BOOL bRedraw)
{
    // Without a font the call is a query. The first bit that matches, in the order 0x400, 0x100,
    // 0x200, picks the font for fixed cells, titles or cells; the pointer still belongs to the
    // table.
    if (pFont == NULL) {
        if (nWhich & 0x400)
            return Fonts.GetAt(3);
        if (nWhich & 0x100)
            return Fonts.GetAt(2);
        if (nWhich & 0x200)
            return Fonts.GetAt(1);
        return NULL;
    }
    // Takes the data columns back to the common cell font, so columns with a font of their own
    // follow the change too.
    if (nWhich & 0x800) {
        for (TCellColumn& column : Columns)
            column.Font = 1;
    }
    if (nWhich & 0x400)
        SetFontFrom(3, pFont, bRedraw);
    if (nWhich & 0x200)
        SetFontFrom(1, pFont, bRedraw);
    if (nWhich & 0x100)
        SetFontFrom(2, pFont, bRedraw);
    // Titles do not count for the row height, so a change of the title font alone (0x100) skips
    // the calculation, while 0x300 needs it.
    if ((nWhich & 0xF00) != 0x100)
        RecalcRowHeight();
    return NULL;
}

void TTableGrid::RecalcRowHeight()
{
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == NULL)
        return;
    int nMax = 0;
    for (int t = 0; t < GetTableColumnCount(); t++) {
        int m = TableToGrid(t);
        const TCellColumn* pColumn = m >= 0 ? GetColumn(m) : GetFixedColumn(~m);
        CSFont* pFont = pColumn != NULL ? Fonts.GetAt(pColumn->Font) : NULL;
        // A column whose font has no GDI object is left out of the measurement.
        if (pFont == NULL || pFont->m_hObject == NULL)
            continue;
        HGDIOBJ hOld = ::SelectObject(hDC, pFont->m_hObject);
        TEXTMETRICA tm;
        if (::GetTextMetricsA(hDC, &tm))
            nMax = std::max(nMax, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
        ::SelectObject(hDC, hOld);
    }
    ::ReleaseDC(m_hWnd, hDC);
    // With no font measured, both heights stay as they are. Index -1 addresses the selection field
    // of the combo box, which gets the tallest font's height plus 1.
    if (nMax > 0) {
        SetRowHeight(-1, -1);
        if (ListEditor.m_hWnd != NULL)
            ListEditor.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), nMax + 1);
    }
}

// The high word of lParam is the table column, the low word tells whether to redraw. Fixed columns
// and invalid numbers are refused with 0.
LRESULT TTableGrid::OnSetColumnFont(HFONT hFont, LPARAM lParam)
{
    int col = static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
    BOOL bRedraw = LOWORD(lParam) != 0;
    int m = TableToGrid(col);
    if (m < 0 || m == 0x7FFFFFFF || m >= ColumnCount)
        return 0;
    LOGFONT lf;
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) != sizeof(lf))
        return 0;
    int nFont = -1;
    for (INT_PTR i = 0; i < Fonts.GetSize(); i++) {
        const CSFont* pFont = Fonts.GetAt(i);
        // An equal font already in the table is reused, so repeated messages do not make the table
        // grow. The name is compared as a string, because bytes behind its terminating zero may
        // differ.
        if (memcmp(&pFont->LogFont, &lf, offsetof(LOGFONT, lfFaceName)) == 0 &&
            strncmp(pFont->LogFont.lfFaceName, lf.lfFaceName, LF_FACESIZE) == 0) {
            nFont = static_cast<int>(i);
            break;
        }
    }
    if (nFont < 0)
        nFont = AddFont(&lf);
    if (nFont < 0)
        return 0;
    Columns[m].Font = nFont;
    if (bRedraw)
        RedrawColumn(m, 0);
    return 1;
}

// ---- Options ----

void TTableGrid::SetOption(UINT nBits, BOOL bOn)
{
    if ((nBits & 0x1000) == 0) {
        if (bOn)
            Options |= nBits;
        else
            Options &= ~nBits;
        return;
    }
    switch (nBits) {
    case TGO_CMD_RELOADLIST:
        ListColumn = -1;
        break;
    case TGO_CMD_OWNERCOLORS:
        OwnerColors = bOn ? 1 : 0;
        break;
    case TGO_CMD_TOOLTIPS:
        EnableToolTips(bOn);
        break;
    case TGO_CMD_ROWHEADERCOLORS:
        RowHeaderColors = bOn ? 1 : 0;
        break;
    default:
        break;
    }
}

// ---- Current cell ----

int TTableGrid::GetCurrentRow() const
{
    return RowCount > 0 ? State.CurrentRow : -1;
}

void TTableGrid::SetCurrentRow(int row)
{
    MoveToCell(State.CurrentColumn, row, TRUE);
}

void TTableGrid::SetCurrentColumn(int col)
{
    int m = TableToGrid(col);
    if (m < 0 || m >= ColumnCount)
        return;
    MoveToCell(m, State.CurrentRow, TRUE);
}

void TTableGrid::GoToCell(int col, int row)
{
    int m = TableToGrid(col);
    if (m < 0 || m >= ColumnCount)
        return;
    MoveToCell(m, row, TRUE);
    // A move refused because the editor's text was not stored leaves that text in the editor.
    if ((State.CurrentColumn != m || State.CurrentRow != row) && GetEditModify())
        return;
    ReloadEditor();
}

void TTableGrid::ReloadEditor()
{
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL || IsOwnEditor(ActiveEditor) == FALSE)
        return;
    SetEditText(GetCellText(State.CurrentColumn, State.CurrentRow));
}

CWnd* TTableGrid::GetCurrentEditor()
{
    return GetDefaultEditor(State.CurrentColumn, State.CurrentRow);
}

// ---- Repainting ----

void TTableGrid::RedrawTableCell(int row, int col)
{
    if (row < 0 && col < 0)
        return;
    // -1 acts as a wildcard: without a column the row is repainted in both the data and the fixed
    // part, without a row the whole column is.
    if (col == -1) {
        RedrawRow(row, 0xFF);
        RedrawFixedRow(row, 0xFF);
        return;
    }
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF)
        return;
    if (row == -1) {
        if (m >= 0)
            RedrawColumn(m, 0xFF);
        else
            RedrawFixedColumn(~m, 0xFF);
        return;
    }
    if (m >= 0)
        RedrawCell(m, row, 0xFF);
    else
        RedrawFixedCell(~m, row, 0xFF);
}

void TTableGrid::RefreshGrid(BOOL bFull)
{
    if (bFull)
        RedrawAll(0, TRUE);
    else
        RedrawAll(TCPP_IMAGE | TCPP_TEXT, FALSE);
}

void TTableGrid::RefreshScrollBars(BOOL bRedraw)
{
    UpdateScrollBars(bRedraw);
}

// ---- Hit testing and rectangles ----

BOOL TTableGrid::HitTest(int x, int y, int* pCol, int* pRow)
{
    if (m_hWnd == NULL || pCol == NULL || pRow == NULL)
        return FALSE;
    POINT pt = {x, y};
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Points at or beyond the right edge of the client area, such as those on the vertical scroll
    // bar, belong to no cell.
    if (pt.x >= rcClient.right)
        return FALSE;
    if (rcClient.PtInRect(pt)) {
        int col = -1, row = -1;
        // Adding the scroll offset turns the client point into a position in the whole cell area.
        // The result is not checked: a point over no cell still gives TRUE with the start value
        // -1, so callers must look at the column and row.
        CellFromPoint(pt.x + State.ScrollX, pt.y + State.ScrollY, &col, &row);
        *pCol = DataToTable(col);
        *pRow = row;
        return TRUE;
    }
    POINT ptScreen = {x, y};
    // Titles and fixed cells lie outside the client area, so the window's own non-client hit test
    // finds the part first.
    int nHit = static_cast<int>(SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)));
    int index = -1, row = -1;
    if (!HitTestNc(nHit, ptScreen, &index, &row))
        return FALSE;
    if (pt.x < 0) {
        // Left of the client area, an index that names no fixed column is taken as the last one;
        // without fixed columns this ends as -1.
        if (index < 0 || index >= FixedColumnCount)
            index = FixedColumnCount - 1;
        *pCol = FixedToTable(index);
    } else {
        *pCol = DataToTable(index);
    }
    *pRow = row;
    // On a title: the upper part of a grouped column's title is its group caption.
    const TColumnDesc* pGroup = row == -1 ? GroupLeaderOf(*pCol) : NULL;
    // -pt.y is the height above the cells. With a header of 40 and a caption of 16, values above
    // 24 are in the caption: a point at -30 gives row -2, one at -10 stays row -1.
    if (pGroup != NULL && -pt.y > HeaderHeight - pGroup->captionHeight)
        *pRow = -2;
    return TRUE;
}

// The meaning of groupLink depends on the flag: in a member (TCO_INGROUP) it names the leader, in
// the leader (TCO_GROUP) the last column of the group. The result is NULL for an invalid or
// ungrouped column, and also when the link leads to a column without TCO_GROUP.
const TColumnDesc* TTableGrid::GroupLeaderOf(int col) const
{
    const TColumnDesc* pDesc = Desc(col);
    if (pDesc != NULL && (pDesc->options & TCO_INGROUP) != 0 && pDesc->groupLink >= 0)
        pDesc = Desc(pDesc->groupLink);
    return pDesc != NULL && (pDesc->options & TCO_GROUP) != 0 ? pDesc : NULL;
}

int TTableGrid::RowFromPoint(int x, int y)
{
    int col = -1, row = -1;
    if (!HitTest(x, y, &col, &row))
        return -1;
    return row;
}

void TTableGrid::GetCellScreenRect(RECT* pRect, int col, int row)
{
    if (pRect == NULL)
        return;
    ::SetRectEmpty(pRect);
    if (m_hWnd == NULL)
        return;
    // Column -1 means the current cell, and the row passed in is then replaced.
    if (col == -1) {
        col = DataToTable(State.CurrentColumn);
        row = State.CurrentRow;
    }
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF)
        return;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    RECT rc;
    // Row -1 asks for the title and -2 for the group caption. Titles and fixed cells are worked
    // out relative to the window and then moved by its screen position; data cells start from
    // client coordinates.
    if (row < 0) {
        if (m < 0) {
            GetFixedTitlePaintRect(~m, &rc);
            ::OffsetRect(&rc, BorderX, 0);
        } else {
            GetColumnTitlePaintRect(m, &rc);
            ::OffsetRect(&rc, ColumnPosAt(State.FirstVisibleColumn) + GetCellsLeft() - State.ScrollX, 0);
            const TColumnDesc* pLeader = GroupLeaderOf(col);
            if (pLeader != NULL && row == -1) {
                rc.top += pLeader->captionHeight;
            } else if (pLeader != NULL) {
                // The caption spans the group from its leader to the column its link names.
                int nFirst = TableToGrid(static_cast<int>(pLeader - &Descriptors[0]));
                int nLast = TableToGrid(pLeader->groupLink);
                rc.bottom = rc.top + pLeader->captionHeight;
                // Widens the rectangle from the asked column to its whole group. With columns 50
                // wide, a group of positions 1 to 3 and position 2 asked for, 100 to 150 grows by
                // 50 on each side and becomes 50 to 200.
                if (nFirst >= 0 && nFirst < ColumnCount)
                    rc.left -= GetColumnPos(m) - GetColumnPos(nFirst);
                if (nLast >= 0 && nLast < ColumnCount)
                    rc.right += GetColumnPos(nLast + 1) - GetColumnPos(m + 1);
            }
        }
        ::OffsetRect(&rc, rcWindow.left, rcWindow.top);
    } else if (m < 0) {
        GetFixedCellRect(~m, row, &rc);
        ::OffsetRect(&rc, BorderX + rcWindow.left, GetClientTop() - State.ScrollY + rcWindow.top);
    } else {
        GetCellWindowRect(m, row, &rc);
        ClientToScreen(&rc);
    }
    *pRect = rc;
}

void TTableGrid::GetEditorRect(RECT* pRect)
{
    if (pRect == NULL)
        return;
    if (EditState != TGES_ATTACHED && ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL &&
        ::IsWindowVisible(ActiveEditor->m_hWnd)) {
        ActiveEditor->GetWindowRect(pRect);
        return;
    }
    GetCellScreenRect(pRect, -1, 0);
}

// Steps through the columns in display order; a negative *pCol starts at the first one. With two
// fixed columns, data position 1 continues at 2 + 1 + 1 = 4. When FALSE is returned, *pCol keeps
// its value, so a loop must end on the result.
BOOL TTableGrid::NextColumn(int* pCol)
{
    if (pCol == NULL)
        return FALSE;
    int m = *pCol < 0 ? 0x7FFFFFFF : TableToGrid(*pCol);
    // The position in display order: fixed columns first, then data columns.
    int pos;
    if (*pCol < 0)
        pos = 0;
    else if (m == 0x7FFFFFFF)
        return FALSE;
    else if (m < 0)
        pos = ~m + 1;
    else
        pos = FixedColumnCount + m + 1;
    for (; pos < FixedColumnCount + ColumnCount; pos++) {
        int t = pos < FixedColumnCount ? FixedToTable(pos) : DataToTable(pos - FixedColumnCount);
        // Skips a fixed column that holds the placeholder.
        if (t >= 0) {
            *pCol = t;
            return TRUE;
        }
    }
    return FALSE;
}

void TTableGrid::SetHighlight(BOOL bOn, const RECT* pRange)
{
    if (bOn && pRange != NULL) {
        Highlight = *pRange;
        int l = TableToGrid(Highlight.left), r = TableToGrid(Highlight.right);
        Highlight.left = l;
        Highlight.right = r == 0x7FFFFFFF ? r : r + 1;
        Highlight.bottom += 1;
        StateFlags |= TGSF_MARKED;
    } else {
        StateFlags &= ~TGSF_MARKED;
        ::SetRect(&Highlight, -1, -1, -1, -1);
    }
    if (m_hWnd != NULL)
        InvalidateRect(NULL, FALSE);
}

// ---- Messages ----

LRESULT TTableGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // Editing and mouse handling get each message first; what they take never reaches the cases
    // below or the base class.
    if (OnEditMessage(message, wParam, lParam, &lResult) || OnMouseMessage(message, wParam, lParam, &lResult))
        return lResult;
    switch (message) {
    case TGN_SETCOLUMNFONT:
        return OnSetColumnFont(reinterpret_cast<HFONT>(wParam), lParam);
    case TGN_GETCOLUMNFONT: {
        const TCellColumn* pColumn = GetColumn(static_cast<int>(wParam));
        CSFont* pFont = pColumn != NULL ? Fonts.GetAt(pColumn->Font) : NULL;
        return pFont != NULL ? reinterpret_cast<LRESULT>(pFont->m_hObject) : 0;
    }
    case WM_SYSCOLORCHANGE:
        TCell::InitColors();
        return Default();
    case WM_PAINT:
        // BeginPaint and EndPaint validate the update region without drawing. Without them Windows
        // would keep sending WM_PAINT while painting is off.
        if (Options & TGO_NOPAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(m_hWnd, &ps);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        break;
    case WM_NCPAINT:
        if (Options & TGO_NOPAINT)
            return 0;
        break;
    case WM_SETFOCUS:
        TCell::WindowProc(message, wParam, lParam);
        SendCommand(TGC_SETFOCUS);
        // When both flags are set, the first focus ends the row display by clearing them together;
        // TGO_CURSORROW on its own survives.
        if ((Options & (TGO_ROWUNTILFOCUS | TGO_CURSORROW)) == (TGO_ROWUNTILFOCUS | TGO_CURSORROW))
            Options &= ~(TGO_ROWUNTILFOCUS | TGO_CURSORROW);
        return 0;
    case WM_KILLFOCUS:
        // Focus going to the grid's own editor is not a real departure, so the base class does not
        // get to handle it. The owner is still told.
        if (Busy || (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL &&
                     reinterpret_cast<HWND>(wParam) == ActiveEditor->m_hWnd))
            Default();
        else
            TCell::WindowProc(message, wParam, lParam);
        SendCommand(TGC_KILLFOCUS);
        return 0;
    case WM_DESTROY:
        // The widths are saved before the base class handles the destruction, while the columns
        // can still be read.
        SaveColumnWidths();
        break;
    default:
        break;
    }
    return TCell::WindowProc(message, wParam, lParam);
}

void TTableGrid::ShowTitleTipAt(int x, int y)
{
    if ((Options & TGO_NOTITLETIP) != 0 || x < 1 || y < 1 || TitleTip.m_hWnd == NULL)
        return;
    int col = -1, row = -1;
    if (!CellFromPoint(x + State.ScrollX, y + State.ScrollY, &col, &row) || col < 0 || col >= ColumnCount || row < 0 ||
        row >= RowCount)
        return;
    // The open editor already shows this cell's text, and a tip would cover it.
    if (col == State.CurrentColumn && row == State.CurrentRow && ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL &&
        ::IsWindowVisible(ActiveEditor->m_hWnd))
        return;
    const char* pszText = NULL;
    if (Options & TGO_OWNERTITLETIP) {
        LRESULT lText = SendToOwner(TGN_GETTITLETIP, static_cast<WPARAM>(static_cast<DWORD>(TG_ADDRESS(DataToTable(col), row))),
                                    ControlId);
        // The owner answers -1 to have the grid's own text shown, 0 for no tip, or the address of
        // a text.
        pszText = lText == -1 ? GetCellText(col, row) : reinterpret_cast<const char*>(lText);
    } else {
        pszText = GetCellText(col, row);
    }
    if (pszText == NULL)
        return;
    CString strText(pszText);   // the formatting buffer is shared
    RECT rc;
    GetCellWindowRect(col, row, &rc);
    CSFont* pFont = Fonts.GetAt(GetCellFont(col, row));
    // The flag works for a single tip and is cleared as soon as it is used.
    if (Options & TGO_TIPFONTONCE) {
        TitleTip.ForceShow();
        Options &= ~TGO_TIPFONTONCE;
    }
    TitleTip.TitleTipShow(rc, strText, 0, NULL, pFont != NULL ? &pFont->LogFont : NULL, ZTitleTip::DefaultColor,
                          ZTitleTip::DefaultColor);
}

// ---- Messages to the owner ----

LRESULT TTableGrid::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sending waits for the parent's answer, so structures on the caller's stack may be passed.
    // Without a window or parent the answer is 0, which the query methods turn into NULL or FALSE.
    HWND hParent = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    if (hParent == NULL)
        return 0;
    return ::SendMessageA(hParent, message, wParam, lParam);
}

const void* TTableGrid::QueryCellData(int col, int row)
{
    return reinterpret_cast<const void*>(SendToOwner(TGN_GETDATA, ControlId, TG_ADDRESS(col, row)));
}

LRESULT TTableGrid::StoreCellData(TGridChange* pChange)
{
    return SendToOwner(TGN_SETDATA, ControlId, reinterpret_cast<LPARAM>(pChange));
}

int TTableGrid::QueryEditKind(int col, int row)
{
    return static_cast<int>(SendToOwner(TGN_GETEDITKIND, ControlId, TG_ADDRESS(col, row)));
}

BOOL TTableGrid::RequestEdit(TGridChange* pChange)
{
    return SendToOwner(TGN_EDITREQUEST, ControlId, reinterpret_cast<LPARAM>(pChange)) != 0;
}

const char* TTableGrid::QueryToolTip(LPARAM lAddress)
{
    return reinterpret_cast<const char*>(SendToOwner(TGN_GETTOOLTIP, ControlId, lAddress));
}

void TTableGrid::PrepareDC(CDC* pDC)
{
}

BOOL TTableGrid::QueryCellColor(int col, int row, TGridColorRequest* pRequest)
{
    // Going through DWORD keeps a negative address from being sign-extended into a 64-bit WPARAM.
    // Here the address travels in wParam, because lParam is needed for the request.
    WPARAM wAddress = static_cast<WPARAM>(static_cast<DWORD>(TG_ADDRESS(col, row)));
    return SendToOwner(TGN_GETCOLOR, wAddress, reinterpret_cast<LPARAM>(pRequest)) != 0;
}

BOOL TTableGrid::ForwardInput()
{
    // Works on the message being handled at this moment, so it is meant to be called from within a
    // message handler; without a current message it returns FALSE.
    const MSG* pMsg = CWnd::GetCurrentMessage();
    if (pMsg == NULL || m_hWnd == NULL)
        return FALSE;
    TGridInput input;
    input.hwndFrom = m_hWnd;
    input.idFrom = ControlId;
    input.message = pMsg->message;
    input.lParam = pMsg->lParam;
    input.wParam = pMsg->wParam;
    return SendToOwner(WM_NOTIFY, ControlId, reinterpret_cast<LPARAM>(&input)) != 0;
}
