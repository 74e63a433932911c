// TTableGrid: cell values (format, parse, store), cell colours, owner-drawn cells, images, painting hooks and the editor hooks.
#include "tablegrid/TTableGrid.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/CMaskEdit.h"
#include "framework/gdi/CDC.h"
#include "framework/base/CodePage.h"
#include "framework/gdi/CPen.h"

namespace {

// An empty part mask counts as a request for all parts, so Wants(0, TCPP_BACKGROUND) is TRUE.
// Callers that must not fill on a full paint have to test nParts != 0 themselves, as DrawOwnerCell
// does.
BOOL Wants(UINT nParts, UINT nPart)
{
    return nParts == 0 || (nParts & nPart) != 0;
}

// CommitEditor and ValidateCellText keep texts up to this size on the stack.
const int kStackText = 256;

} // namespace

// ---- The change record ----

void TTableGrid::FillChange(int tcol, int row, INT_PTR text, int leftover)
{
    // Change is one shared record, so it is wiped first: value bytes left from an earlier cell
    // would otherwise travel with the next request.
    memset(&Change, 0, sizeof(Change));
    Change.column = tcol;
    Change.row = row;
    Change.editor = ActiveEditor != NULL ? ActiveEditor->m_hWnd : NULL;
    // This field is either a pointer to the typed text or one of the TGCH_ codes telling the
    // receiver what kind of request it is.
    Change.text = text;
    Change.leftover = leftover;
}

// ---- Values ----

const TValueItem* TTableGrid::FindValueItem(const TColumnDesc& desc, int nValue)
{
    // The first item with an equal value wins. Failing that, the last item is the answer if its
    // value is TG_FALLBACK. With values 1, 2, TG_FALLBACK, a cell holding 7 gets the third item;
    // without the fallback it gets NULL. A fallback placed anywhere but last is not used as a
    // default.
    if (desc.values.empty())
        return NULL;
    for (const TValueItem& item : desc.values) {
        if (item.value == nValue)
            return &item;
    }
    const TValueItem& last = desc.values.back();
    return last.value == TG_FALLBACK ? &last : NULL;
}

int TTableGrid::GetCellInt(int col, int row, BOOL bFixed)
{
    // Two different "nothing" answers leave here: 0 for a column without a descriptor or with a
    // type outside 0 to 6, and NO_VALUE when the column is fine but the cell has no data.
    // FormatCell and GetCellImageList test for NO_VALUE.
    int t = bFixed ? FixedToTable(col) : DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL || pDesc->type < 0 || pDesc->type > 6)
        return 0;
    const void* p = QueryCellData(t, row);
    if (p == NULL)
        return NO_VALUE;
    return ReadTableInt(pDesc->type, p);
}

const char* TTableGrid::FormatCell(int col, int row, BOOL bFixed)
{
    // The result is borrowed, not allocated: it points into the cell data, a value item or the
    // formatter's result. For a TGT_COLOR column it is no text at all but the address of a
    // COLORREF, which is how DrawOwnerContent reads it. Rows are not checked here, so callers must
    // pass one in range.
    int t = bFixed ? FixedToTable(col) : DataToTable(col);
    TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL)
        return NULL;
    // The default is written back into the descriptor, so a column left at radix 0 stays decimal
    // from its first formatting on.
    if (pDesc->radix == 0)
        pDesc->radix = 10;
    if ((pDesc->options & (TCO_LISTEDIT | TCO_LOOKUP)) == (TCO_LISTEDIT | TCO_LOOKUP)) {
        // A lookup column needs at least two value items before it shows any text.
        if (pDesc->values.size() < 2)
            return NULL;
        int v = GetCellInt(col, row, bFixed);
        pDesc = Desc(t);   // the owner may have changed the columns meanwhile
        if (v == NO_VALUE || pDesc == NULL)
            return NULL;
        const TValueItem* pItem = FindValueItem(*pDesc, v);
        return pItem != NULL ? static_cast<const char*>(pItem->text) : NULL;
    }
    // Taken before the data is queried, so nothing below has to touch the descriptor after that
    // call.
    TValueFormat format = pDesc->Format();
    const void* p = QueryCellData(t, row);
    if (p == NULL)
        return NULL;
    switch (format.Type) {
    case TGT_TEXT:
    case TGT_COLOR:
        return static_cast<const char*>(p);
    default:
        return FormatTableValue(format, p);
    }
}

BOOL TTableGrid::ParseCell(int col, int row, char* pszText)
{
    if (GetParent() == NULL || col < 0 || col >= ColumnCount || row < 0 || row >= RowCount || Columns[col].ImageOnly)
        return TRUE;
    int t = DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    FillChange(t, row, 0, 0);
    if (pDesc == NULL || Columns[col].ReadOnly || pDesc->type == TGT_COLOR)
        return TRUE;
    int nKind = QueryEditKind(t, row);
    if (nKind == TGE_READONLY || nKind == TGE_VIEWONLY)
        return TRUE;
    pDesc = Desc(t);
    if (pDesc == NULL || pszText == NULL)
        return TRUE;
    FillChange(t, row, reinterpret_cast<INT_PTR>(pszText), 0);

    if (pDesc->type == TGT_TEXT) {
        Change.value.psz = pszText;
    } else if (pDesc->options & TCO_VALUELIST) {
        for (const TValueItem& item : pDesc->values) {
            if (item.value != TG_FALLBACK && strcmp(item.text, pszText) == 0)
                return SetCellValue(col, row, item.value);
        }
        return FALSE;
    } else if (pDesc->type == TGT_NONE) {
        Change.text = TGCH_NOVALUE;
    } else {
        TParsedValue parsed;
        if (!ParseTableValue(pDesc->Format(), pszText, &parsed))
            return FALSE;   // refused without asking the owner: nothing is stored wrong or cut
        memcpy(Change.value.raw, parsed.Bytes, sizeof(parsed.Bytes));
        Change.leftover = parsed.Leftover;
    }
    return StoreCellData(&Change) != 0;
}

BOOL TTableGrid::SetCellValue(int col, int row, int nValue)
{
    // Stores a number directly, bypassing the text parser. It is shared by value-list parsing, hot
    // keys, cycling and picks from the list. No read-only test is made here, so callers must have
    // settled that before.
    int t = DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL || row < 0 || row >= RowCount)
        return FALSE;
    FillChange(t, row, TGCH_VALUE, 0);
    // Colour columns report success without storing anything, in line with ParseCell, which
    // accepts and ignores text for them.
    if (pDesc->type == TGT_COLOR)
        return TRUE;
    StoreTableInt(pDesc->type, nValue, Change.value.raw);
    // The redraw comes after the store has succeeded, so a refused value leaves the cell's picture
    // alone.
    if (StoreCellData(&Change) == 0)
        return FALSE;
    RedrawCell(col, row, 0xFF);
    return TRUE;
}

const char* TTableGrid::GetCellTextAt(int col, int row)
{
    // TableToGrid packs two column ranges into one number: zero and up is a data column, a
    // negative number is the complement of a fixed column. So -1 means fixed column 0 and -3 means
    // fixed column 2. 0x7FFFFFFF is turned away as no grid column.
    int m = TableToGrid(col);
    if (m == 0x7FFFFFFF || row < 0 || row >= RowCount)
        return NULL;
    return m >= 0 ? GetCellText(m, row) : GetFixedCellText(~m, row);
}

const char* TTableGrid::GetCellText(int col, int row)
{
    // FormatCell does not check its row, so this test and the one in GetFixedCellText stand in
    // front of it. Image-only columns have no text to give.
    if (ColumnCount <= 0 || RowCount <= 0 || col < 0 || col >= ColumnCount || row < 0 || row >= RowCount ||
        Columns[col].ImageOnly)
        return NULL;
    return FormatCell(col, row, FALSE);
}

const char* TTableGrid::GetFixedCellText(int fcol, int row)
{
    if (ColumnCount <= 0 || RowCount <= 0 || fcol < 0 || fcol >= FixedColumnCount || row < 0 || row >= RowCount ||
        FixedColumns[fcol].ImageOnly)
        return NULL;
    return FormatCell(fcol, row, TRUE);
}

BOOL TTableGrid::ValidateCellText(int col, int row, const char* pszText)
{
    // ParseCell rewrites the text in place and may lengthen it by the column's decimals.
    const TColumnDesc* pDesc = Desc(DataToTable(col));
    // A null text is treated as empty, so the buffer below holds just the terminator.
    size_t nLength = pszText != NULL ? strlen(pszText) : 0;
    // Room for the text, its terminator and the decimals that may be added: "12.5" in a column
    // with 3 decimals needs 4 + 1 + 3 = 8 bytes. The clamp keeps a negative or huge decimals
    // setting from distorting the size.
    size_t nSize = nLength + 1 + (pDesc != NULL ? static_cast<size_t>(std::min(std::max(pDesc->decimals, 0), TV_MAXDIGITS)) : 0);
    char szStack[kStackText];
    std::vector<char> heap;
    char* pBuffer = szStack;
    // A need of 256 bytes still fits the stack buffer; 257 goes to the heap. The vector must live
    // until ParseCell returns, as pBuffer points into it.
    if (nSize > sizeof(szStack)) {
        heap.resize(nSize);
        pBuffer = heap.data();
    }
    if (pszText != NULL)
        memcpy(pBuffer, pszText, nLength + 1);
    else
        pBuffer[0] = '\0';
    // Accepted text is also stored by this call, so it must not be used as a mere test.
    return ParseCell(col, row, pBuffer);
}

BOOL TTableGrid::CommitEditor()
{
    int col = State.CurrentColumn, row = State.CurrentRow;
    // An editor open over its cell (its own style: the grid's window may be hidden still).
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL || (ActiveEditor->GetStyle() & WS_VISIBLE) == 0 ||
        col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return TRUE;
    if (Columns[col].ReadOnly || !GetEditModify())
        return TRUE;
    int nKind = QueryEditKind(DataToTable(col), row);
    if (nKind == TGE_READONLY || nKind == TGE_VIEWONLY)
        return TRUE;
    return StoreEditorText();
}

BOOL TTableGrid::StoreEditorText()
{
    int col = State.CurrentColumn, row = State.CurrentRow;
    if (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL && ::IsWindowUnicode(ActiveEditor->m_hWnd)) {
        // A Unicode editor's text is converted exactly; one the code page cannot hold is not stored
        // at all, and the owner is told which characters it lacks.
        CWideString strTyped;
        ActiveEditor->GetWindowText(strTyped);
        std::string text;
        CLostCharacters lost;
        if (!WideToAnsi(strTyped.data(), static_cast<int>(strTyped.size()), text, &lost)) {
            CWideString strReason = lost.Describe();
            TGridTextNotStored record;
            record.column = DataToTable(col);
            record.row = row;
            record.editor = ActiveEditor->m_hWnd;
            record.text = strTyped.c_str();
            record.reason = strReason.c_str();
            SendToOwner(TGN_TEXTNOTSTORED, ControlId, reinterpret_cast<LPARAM>(&record));
            return FALSE;   // the editor keeps its text and modify flag
        }
        if (!ValidateCellText(col, row, text.c_str()))
            return FALSE;
        SetEditModify(FALSE);
        return TRUE;
    }
    int nLength = ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL
                      ? static_cast<int>(ActiveEditor->SendMessage(WM_GETTEXTLENGTH))
                      : 255;
    char szStack[kStackText];
    std::vector<char> heap;
    char* pBuffer = szStack;
    int nSize = kStackText;
    if (nLength > 250) {
        heap.resize(static_cast<size_t>(nLength) + 1);
        pBuffer = heap.data();
        nSize = nLength + 1;
    }
    GetEditText(pBuffer, nSize);
    if (!ValidateCellText(col, row, pBuffer))
        return FALSE;   // the editor keeps its text and modify flag
    SetEditModify(FALSE);
    return TRUE;
}

void TTableGrid::SetEditText(const char* pszText)
{
    if (ActiveEditor != NULL && ActiveEditor->m_hWnd != NULL && ::IsWindowUnicode(ActiveEditor->m_hWnd))
        ActiveEditor->SetWindowText(AnsiToWide(pszText != NULL ? pszText : "").c_str());
    else
        TCell::SetEditText(pszText);
}

BOOL TTableGrid::CommitEdit()
{
    // Unlike CommitEditor, this does not ask whether the editor is visible or query the edit kind
    // first; ParseCell makes that query when the text gets there.
    if (ActiveEditor == NULL || ActiveEditor->m_hWnd == NULL || GetColumn(State.CurrentColumn) == NULL)
        return TRUE;
    // Columns with an owner editor leave saving to the base class, because the grid cannot know
    // how such a window holds its value.
    if (Columns[State.CurrentColumn].OwnerEditor)
        return TCell::CommitEdit();
    if (!GetEditModify())
        return TRUE;
    return StoreEditorText();
}

// ---- Colours ----

BOOL TTableGrid::PickCellColor(int col, int row, BOOL bText, COLORREF* pColor)
{
    int t = DataToTable(col);
    if (ItemColors && row != State.CurrentRow) {
        const TColumnDesc* pDesc = Desc(t);
        if (pDesc != NULL && pDesc->defined && (pDesc->options & TCO_ITEMCOLORS) != 0) {
            int v = GetCellInt(col, row, FALSE);
            pDesc = Desc(t);
            const TValueItem* pItem = pDesc != NULL ? FindValueItem(*pDesc, v) : NULL;
            if (pItem != NULL) {
                COLORREF c = bText ? pItem->textColor : pItem->background;
                if (c != static_cast<COLORREF>(-1)) {
                    *pColor = c;
                    return TRUE;
                }
            }
        }
    }
    if (OwnerColors) {
        TGridColorRequest request;
        request.color = 0;
        request.id = ControlId;
        request.what = bText ? 1 : 0;
        if (QueryCellColor(t >= 0 ? t : GetTableColumnCount(), row, &request)) {
            *pColor = request.color;
            return TRUE;
        }
    }
    if ((StateFlags & TGSF_MARKED) != 0 && col >= Highlight.left && col < Highlight.right && row >= Highlight.top &&
        row < Highlight.bottom) {
        *pColor = bText ? Colors.SelectedText : Colors.SelectedBk;
        return TRUE;
    }
    if (row == State.CurrentRow && row >= 0 && row < RowCount) {
        if ((Options & TGO_CURSORCELL) != 0 && col == State.CurrentColumn) {
            *pColor = bText ? Colors.CurrentText : Colors.CurrentBk;
            return TRUE;
        }
        if ((Options & TGO_CURSORROW) != 0) {
            *pColor = bText ? Colors.CellText : Colors.CellBk;
            return TRUE;
        }
    }
    return FALSE;
}

COLORREF TTableGrid::GetCellBkColor(int col, int row)
{
    COLORREF c;
    // c has no value unless PickCellColor returns TRUE, so it must not be read on the other path.
    if (PickCellColor(col, row, FALSE, &c))
        return c;
    return TCell::GetCellBkColor(col, row);
}

COLORREF TTableGrid::GetCellTextColor(int col, int row)
{
    COLORREF c;
    if (PickCellColor(col, row, TRUE, &c))
        return c;
    return TCell::GetCellTextColor(col, row);
}

// The row header's cells take the owner's colour for their row when it gives one (a mark of the row's
// state); the rest keep the fixed look.
BOOL TTableGrid::PickFixedCellColor(int fcol, int row, BOOL bText, COLORREF* pColor)
{
    int t = FixedToTable(fcol);
    if (!RowHeaderColors || t < 0 || row < 0 || row >= RowCount)
        return FALSE;
    TGridColorRequest request;
    request.color = 0;
    request.id = ControlId;
    request.what = bText ? 1 : 0;
    if (!QueryCellColor(t, row, &request))
        return FALSE;
    *pColor = request.color;
    return TRUE;
}

COLORREF TTableGrid::GetFixedCellBkColor(int fcol, int row)
{
    COLORREF c;
    if (PickFixedCellColor(fcol, row, FALSE, &c))
        return c;
    return TCell::GetFixedCellBkColor(fcol, row);
}

COLORREF TTableGrid::GetFixedCellTextColor(int fcol, int row)
{
    COLORREF c;
    if (PickFixedCellColor(fcol, row, TRUE, &c))
        return c;
    return TCell::GetFixedCellTextColor(fcol, row);
}

void TTableGrid::InitColors()
{
    // The colour table is loaded once by the grid and again only on WM_SYSCOLORCHANGE.
}

// ---- Fonts and images ----

int TTableGrid::GetCellFont(int col, int row)
{
    // The result serves as an index into Fonts, so an empty grid answers with font 0 instead of
    // asking the base class about a column that does not exist.
    if (ColumnCount <= 0)
        return 0;
    return TCell::GetCellFont(col, row);
}

HIMAGELIST TTableGrid::GetCellImageList(int col, int row, int* pImage, BOOL bFixed)
{
    int t = bFixed ? FixedToTable(col) : DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    // Both flags are needed for images by value. A NULL list together with index -1 is the answer
    // for "no image", given here when the cell has no data or no item fits.
    if (pDesc != NULL && pDesc->defined &&
        (pDesc->options & (TCO_LISTEDIT | TCO_LISTIMAGE)) == (TCO_LISTEDIT | TCO_LISTIMAGE)) {
        *pImage = -1;
        int v = GetCellInt(col, row, bFixed);
        pDesc = Desc(t);
        if (v == NO_VALUE || pDesc == NULL)
            return NULL;
        const TValueItem* pItem = FindValueItem(*pDesc, v);
        if (pItem == NULL)
            return NULL;
        *pImage = pItem->image;
        return pItem->imageList;
    }
    if (bFixed && col >= 0 && col < FixedColumnCount && FixedToTable(col) == -1) {
        // The placeholder column of the row marks shows no image of its own.
        *pImage = -1;
        return NULL;
    }
    return TCell::GetCellImageList(col, row, pImage, bFixed);
}

void TTableGrid::DrawCellImage(HIMAGELIST hList, int nImage, CDC* pDC, const RECT& rect)
{
    if (m_hWnd != NULL) {
        // The window's own palette is carried over to the target DC, so that on a palette display
        // the image uses the same colours as the grid. It is selected as a background palette.
        HDC hClient = ::GetDC(m_hWnd);
        if (hClient != NULL) {
            HPALETTE hPalette = static_cast<HPALETTE>(::GetCurrentObject(hClient, OBJ_PAL));
            if (hPalette != NULL) {
                ::SelectPalette(pDC->m_hDC, hPalette, TRUE);
                ::RealizePalette(pDC->m_hDC);
            }
            ::ReleaseDC(m_hWnd, hClient);
        }
    }
    TCell::DrawCellImage(hList, nImage, pDC, rect);
    // The DC is prepared again after the base class has drawn with it, the same order the painting
    // hooks keep.
    PrepareDC(pDC);
}

// ---- Owner-drawn cells ----

void TTableGrid::DrawOwnerContent(int col, int row, BOOL bFixed, CDC* pDC, const RECT& rc)
{
    // The row is checked before it indexes RowFlags, because this method is also reached for rows
    // outside the data.
    BOOL bSelected = row >= 0 && row < RowCount && (RowFlags[row] & TCR_SELECTED) != 0;
    BOOL bCurrentRow = row == State.CurrentRow;
    // A fixed cell is not treated as the current cell, even on the current row.
    BOOL bCurrentCell = !bFixed && bCurrentRow && col == State.CurrentColumn;
    COLORREF crOldText = 0, crOldBk = 0;
    BOOL bHighlight = bSelected || bCurrentRow;
    // The text and background colours are changed for selected and current rows alike. The same
    // flag guards the restoring at the end, so the saved values are used just when they were
    // really set.
    if (bHighlight) {
        crOldText = pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        crOldBk = pDC->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    }
    int t = bFixed ? FixedToTable(col) : DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    // Colour columns are painted here from the stored COLORREF; the other types are handed to the
    // owner with TGN_DRAWCELL.
    if (pDesc != NULL && pDesc->type == TGT_COLOR) {
        const COLORREF* pColor = reinterpret_cast<const COLORREF*>(FormatCell(col, row, bFixed));
        if (pColor != NULL) {
            COLORREF c = *pColor;
            // The fill stops one pixel short wherever a grid line is drawn, or it would wipe the
            // line out.
            RECT rcFill = rc;
            if (Style & TCLS_HORZLINES)
                rcFill.bottom -= 1;
            if (Style & TCLS_VERTLINES)
                rcFill.right -= 1;
            pDC->FillSolidRect(&rcFill, c);
            if (bCurrentCell) {
                CPen pen(PS_SOLID, 1, c);
                HGDIOBJ hOldPen = pDC->SelectObject(pen.m_hObject);
                HGDIOBJ hOldBrush = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
                // The pen has the cell's own colour and the raster mode inverts it, so the frame
                // contrasts with the fill: on yellow (255, 255, 0) it comes out blue (0, 0, 255).
                // The null brush keeps the inside as filled.
                int nOldRop = ::SetROP2(pDC->m_hDC, R2_NOTCOPYPEN);
                ::Rectangle(pDC->m_hDC, rcFill.left + 1, rcFill.top + 1, rcFill.right - 1, rcFill.bottom - 1);
                ::SetROP2(pDC->m_hDC, nOldRop);
                ::SelectObject(pDC->m_hDC, hOldBrush);
                // The old pen goes back before the local pen is destroyed, since a GDI object must
                // not be deleted while selected.
                if (hOldPen != NULL)
                    pDC->SelectObject(hOldPen);
            }
        }
    } else {
        TGridDraw draw;
        memset(&draw, 0, sizeof(draw));
        draw.state = (bSelected ? TGDS_SELECTED : TGDS_NORMAL) + (bCurrentCell ? TGDS_CURRENT : 0);
        draw.rect = rc;
        // The owner's rectangle leaves out the last pixel on the right and bottom whatever the
        // line style.
        draw.rect.right -= 1;
        draw.rect.bottom -= 1;
        draw.row = row;
        draw.column = t;
        draw.hDC = pDC->m_hDC;
        // The record lives on this stack frame, so the owner may use the pointer during the call
        // but must not keep it.
        SendToOwner(TGN_DRAWCELL, ControlId, reinterpret_cast<LPARAM>(&draw));
    }
    if (bHighlight) {
        pDC->SetTextColor(crOldText);
        pDC->SetBkColor(crOldBk);
    }
}

void TTableGrid::DrawOwnerCell(int col, int row, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetCellClientRect(col, row, &rc);
    // A request for the frame alone draws the lines and returns below without calling the owner.
    if (nParts == 0 || nParts == TCPP_FRAME) {
        if (Style & TCLS_HORZLINES)
            DrawLine(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
        if (Style & TCLS_VERTLINES)
            DrawLine(pDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
    }
    if (nParts == TCPP_FRAME)
        return;
    // The background is filled just when its bit is set explicitly. On a full paint (nParts 0)
    // Wants would say yes, hence the extra test.
    if (nParts != 0 && Wants(nParts, TCPP_BACKGROUND)) {
        CRect rcFill(rc);
        if (Style & TCLS_HORZLINES)
            rcFill.bottom -= 1;
        if (Style & TCLS_VERTLINES)
            rcFill.right -= 1;
        pDC->FillSolidRect(&rcFill, GetCellBkColor(col, row));
    }
    DrawOwnerContent(col, row, FALSE, pDC, rc);
}

void TTableGrid::DrawOwnerFixedCell(int fcol, int row, CDC* pDC, UINT nParts)
{
    CRect rc;
    GetFixedCellPaintRect(fcol, row, &rc);
    COLORREF crBk = GetFixedCellBkColor(fcol, row);
    // Here a full paint does fill the background, unlike in DrawOwnerCell. The fill precedes the
    // frame, which would otherwise be covered.
    if (Wants(nParts, TCPP_BACKGROUND))
        pDC->FillSolidRect(&rc, crBk);
    if (nParts == 0 || nParts == TCPP_FRAME)
        DrawFixedFrame(pDC, rc, fcol, row, crBk, 0);
    if (nParts == TCPP_FRAME)
        return;
    DrawOwnerContent(fcol, row, TRUE, pDC, rc);
}

// ---- Painting hooks ----

int TTableGrid::BeginRowHeaderPaint(CDC* pDC)
{
    // The base class sets the DC up first and PrepareDC follows, so its settings are the last to
    // apply. The hooks below keep this order and pass the base result on unchanged.
    int n = TCell::BeginRowHeaderPaint(pDC);
    PrepareDC(pDC);
    return n;
}

int TTableGrid::BeginCornerPaint(CDC* pDC)
{
    int n = TCell::BeginCornerPaint(pDC);
    PrepareDC(pDC);
    return n;
}

int TTableGrid::BeginColumnHeaderPaint(CDC* pDC)
{
    int n = TCell::BeginColumnHeaderPaint(pDC);
    PrepareDC(pDC);
    return n;
}

int TTableGrid::BeginCellPaint(CDC* pDC)
{
    int n = TCell::BeginCellPaint(pDC);
    // The data columns' font is the cell font: selected once for the band, not for every cell
    // (each SelectObject makes the system look the font up again).
    CSFont* pCellFont = Fonts.GetAt(1);
    if (pCellFont != NULL && pCellFont->m_hObject != NULL)
        pDC->SelectObject(pCellFont->m_hObject);
    // This must follow the font selection, so that PrepareDC sees the DC as the cells will use it.
    PrepareDC(pDC);
    return n;
}

int TTableGrid::BeginNcPaint(CDC* pDC)
{
    int n = TCell::BeginNcPaint(pDC);
    PrepareDC(pDC);
    return n;
}

void TTableGrid::PaintCells(CDC* pDC, CRgn* pUpdateRgn)
{
    // While TGO_NOPAINT is set nothing is drawn and the region is not remembered here; whoever
    // clears the option has to ask for a repaint.
    if (Options & TGO_NOPAINT)
        return;
    TCell::PaintCells(pDC, pUpdateRgn);
}

void TTableGrid::PaintNonClient(CDC* pDC, CRgn* pRgn)
{
    if (Options & TGO_NOPAINT)
        return;
    TCell::PaintNonClient(pDC, pRgn);
}

// ---- Editors ----

CWnd* TTableGrid::GetCellEditor(int col, int row)
{
    int t = DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL)
        return NULL;
    int nKind = QueryEditKind(t, row);
    if (nKind == TGE_READONLY)
        return NULL;
    if (nKind == TGE_OWNER) {
        FillChange(t, row, TGCH_EDITOR, 0);
        Change.editor = NULL;
        return reinterpret_cast<CWnd*>(SendToOwner(TGN_EDITREQUEST, ControlId, reinterpret_cast<LPARAM>(&Change)));
    }
    pDesc = Desc(t);
    if (pDesc == NULL)
        return NULL;
    UINT nOptions = pDesc->options;
    if (nOptions & TCO_LISTEDITOR)
        return &ListEditor;
    if (((nOptions & TCO_LISTEDIT) != 0 && (nOptions & TCO_VALUELIST) == 0) || (nKind != TGE_EDIT && nKind != TGE_VIEWONLY))
        return NULL;
    CWnd* pEditor = GetDefaultEditor(col, row);
    // One editor serves the cells of either kind: its read-only state follows the cell it is given for.
    if (pEditor != NULL && pEditor->m_hWnd != NULL) {
        BOOL bViewOnly = nKind == TGE_VIEWONLY;
        if (((pEditor->GetStyle() & ES_READONLY) != 0) != bViewOnly)
            ::SendMessageA(pEditor->m_hWnd, EM_SETREADONLY, bViewOnly, 0);
    }
    if (pEditor != NULL && col != MaskColumn) {
        CMaskEdit* pMask = dynamic_cast<CMaskEdit*>(pEditor);
        if (pMask != NULL)
            pMask->SetOverwriteMode((nOptions & TCO_OVERWRITE) != 0);
        MaskColumn = col;
    }
    return pEditor;
}

void TTableGrid::SyncEditor(const TCellState* pOld, const TCellState* pNew)
{
    TCell::SyncEditor(pOld, pNew);
    BOOL bMoved = pOld->CurrentColumn != pNew->CurrentColumn || pOld->CurrentRow != pNew->CurrentRow;
    if (bMoved && RowCount > 0) {
        if ((StateFlags & TGSF_MARKED) != 0 && SelectedCount > 0)
            SetHighlight(FALSE, NULL);
        SendCommand(TGC_CHANGED);
    }
    TitleTip.TitleTipHide();
}

BOOL TTableGrid::HideEditor()
{
    if (EditState == TGES_ATTACHED || EditState == TGES_OWNER)
        return FALSE;
    TTableEditState nOld = EditState;
    EditState = TGES_IDLE;
    if (nOld == TGES_TOGGLE && EditRow >= 0) {
        FillChange(DataToTable(EditColumn), EditRow, TGCH_NOVALUE, 0);
        StoreCellData(&Change);
    } else if (nOld == TGES_LISTIMAGE || nOld == TGES_LIST) {
        CloseList();
    }
    return TCell::HideEditor();
}

void TTableGrid::PlaceEditor()
{
    if (EditState == TGES_OWNER) {
        FillChange(DataToTable(EditColumn), State.CurrentRow, TGCH_BEGINOWNER, 0);
        RequestEdit(&Change);
    }
    TCell::PlaceEditor();
}

void TTableGrid::GetEditMask(CString* pMask, CString* pText)
{
    int t = DataToTable(State.CurrentColumn);
    // Without a table column both strings stay as the caller passed them; with a missing
    // descriptor they are emptied.
    if (t < 0)
        return;
    const TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL) {
        pMask->Empty();
        pText->Empty();
        return;
    }
    if (pDesc->options & TCO_OWNERMASK) {
        SendMessage(TGN_GETMASK, static_cast<WPARAM>(static_cast<DWORD>(TG_ADDRESS(t, State.CurrentRow))), 0);
        return;
    }
    *pMask = pDesc->editMask;
    *pText = pDesc->maskTemplate;
}

LRESULT TTableGrid::OnEditChange(WPARAM wParam, LPARAM lParam)
{
    return 0;
}

LRESULT TTableGrid::OnEditKillFocus(WPARAM wParam, LPARAM lParam)
{
    HWND hFocus = ::GetFocus();
    if (hFocus == m_hWnd)
        return 0;
    // Focus moving to the grid or one of its children is no reason to save. When it leaves, the
    // text is committed unless TGO_KEEPEDITOR is set.
    BOOL bInside = hFocus != NULL && ::IsChild(m_hWnd, hFocus);
    if (!bInside && (Options & TGO_KEEPEDITOR) == 0)
        CommitEditor();
    return 0;
}

LRESULT TTableGrid::OnEditDblClk(WPARAM wParam, LPARAM lParam)
{
    return SendToOwner(TCLM_EDITDBLCLK, 0, lParam) != 0 ? TCL_HANDLED : 0;
}

LRESULT TTableGrid::OnEditChar(WPARAM wParam, LPARAM lParam)
{
    LRESULT lAnswer = 0;
    ForwardEditorInput(WM_CHAR, wParam, &lAnswer);   // the character is the editor's whatever the answer
    return 0;
}
