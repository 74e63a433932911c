// TCell: construction, the window and its creation messages, the message dispatch, fonts, colours and style.
#include "grid/TCell.h"

#include <cstring>

#include "framework/base/AfxModal.h"
#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/gdi/CDC.h"

// Sets up the grid's tables, fonts and colours before a window exists, then hands window messages
// to the handlers that do the work. The constructor leaves valid empty tables, WM_NCCREATE copies
// the window's style into the cached flags, and WM_CREATE makes the editors and runs the first
// layout. The setters change a table entry or a flag first and lay the grid out afterwards, some
// only when the caller asks. While drawing is held, the pending flags collect the layout work, and
// the release of WM_SETREDRAW carries it out.
IMPLEMENT_DYNCREATE(TCell, CWnd)

namespace {

// The grid's window class, registered by the first Create of the process.
CString g_strGridClass;

// Window styles the grid uses besides its own low word.
const DWORD kGridClassStyle = CS_DBLCLKS;
HBRUSH const kGridClassBrush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(5));

} // namespace

TCell::TCell()
    : ColumnCount(0), FixedColumnCount(0), RowCount(0), RowFillerPos(0), SelectedCount(0), RowHeight(0),
      DefaultRowHeight(0), HeaderFont(0), FixedFont(0), TitleImageList(NULL), Style(0), ExStyle(0),
      HasHScroll(FALSE), HasVScroll(FALSE), EditModeAvailable(FALSE), EditModeOn(FALSE), ControlId(0),
      NotifyTarget(NULL), BorderX(0), BorderY(0), CaptionHeight(0), TitleBandHeight(0), HeaderHeight(0),
      RowHeaderWidth(0), DrawHeld(FALSE), LayoutPending(FALSE), FramePending(FALSE), ActiveEditor(NULL),
      PlacedChild(NULL), EditorHideDeferred(FALSE), DeferredHide(NULL), ScrollBarDepth(0)
{
    CellTextBuffer[0] = FixedTextBuffer[0] = '\0';
    memset(&State, 0, sizeof(State));
    memset(&Colors, 0, sizeof(Colors));
    ColumnPositions.assign(2, 0);
    FixedPositions.assign(1, 0);
    RowFlags.assign(1, 0);
    for (std::unique_ptr<CWnd>& editor : Editors)
        editor.reset(NewEditorObject());

    CreateDefaultFont();
    InitColors();
    DefaultRowHeight = CalcDefaultRowHeight();
    RowHeight = DefaultRowHeight;
}

TCell::~TCell()
{
    // Destroy the window while the grid's own handlers can still run.
    if (m_hWnd != NULL)
        DestroyWindow();
    DeleteEditorBrush();
}

TCellColumn TCell::DefaultColumn()
{
    TCellColumn column;
    // Clearing the whole record leaves Width at 0, which makes an insertion compute the width, and
    // Font at 0, the default font.
    memset(&column, 0, sizeof(column));
    column.WidthChars = 10;
    column.ImageWidth = 16;
    column.ImageHeight = 16;
    strcpy(column.TitleBlock.Title, "NoName");
    return column;
}

BOOL TCell::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext,
                   DWORD dwExStyle)
{
    // The class name doubles as the registered flag. A failed registration leaves it empty, so the
    // next Create tries again.
    if (g_strGridClass.IsEmpty()) {
        LPCSTR lpszClass =
            AfxRegisterWndClass(kGridClassStyle, ::LoadCursor(NULL, IDC_ARROW), kGridClassBrush, NULL);
        if (lpszClass == NULL)
            return FALSE;
        g_strGridClass = lpszClass;
    }
    dwStyle |= WS_CHILD;
    // CreateEx takes a width and height where CWnd::Create takes the rectangle: left 10 and right
    // 110 become x 10 and width 100. An extended style counts only together with a parent, whose
    // handle this branch needs.
    if (dwExStyle != 0 && pParentWnd != NULL)
        return CWnd::CreateEx(dwExStyle, g_strGridClass, NULL, dwStyle, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, pParentWnd->m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
    return CWnd::Create(g_strGridClass, NULL, dwStyle, rect, pParentWnd, nID, pContext);
}

LRESULT TCell::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both range tests run before the switch and depend on the message numbers between their two
    // ends belonging to that group. A case added below for a number inside either range would not
    // be reached.
    if (message >= TCLM_SETSCROLLX && message <= TCLM_SETFOCUSSTATE)
        return OnStateCommand(message, wParam, lParam);
    if (message >= TCLM_EDITERRSPACE && message <= TCLM_EDITMOUSE)
        return OnEditorMessage(message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        return OnNcCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_NCCALCSIZE:
        return OnNcCalcSize(static_cast<BOOL>(wParam), lParam);
    case WM_NCHITTEST:
        return OnNcHitTest(CPoint(lParam));
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_NCPAINT:
        OnNcPaint(reinterpret_cast<HRGN>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;   // Every pixel of the client area is painted by PaintCells.
    case WM_CTLCOLOREDIT:
        return OnCtlColorEdit(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(lParam));
        return 0;
    case WM_SETREDRAW:
        return OnSetRedraw(static_cast<BOOL>(wParam));

    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_CHAR:
        OnCharOrKeyUp(TCE_CHAR, wParam, lParam);
        return 0;
    case WM_KEYUP:
        OnCharOrKeyUp(TCE_KEYUP, wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        // Inside a dialog this brings the arrow keys to the grid instead of moving the focus
        // between controls; Tab and Enter are not asked for.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        Notify(TCE_LBUTTONDBLCLK, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        Notify(TCE_LBUTTONUP, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        Notify(TCE_RBUTTONDOWN, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        Notify(TCE_RBUTTONUP, wParam, lParam);
        return 0;
    case WM_RBUTTONDBLCLK:
        Notify(TCE_RBUTTONDBLCLK, wParam, lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        OnNcLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_NCRBUTTONDOWN:
        OnNcRButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    case WM_HSCROLL:
        OnScroll(FALSE, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_VSCROLL:
        OnScroll(TRUE, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        return OnClipboardMessage(message);

    case TCLM_GETSTATE:
        if (wParam == 0)
            return 0;
        GetState(reinterpret_cast<TCellState*>(wParam));
        return 1;
    case TCLM_REDRAWCELL:
        // For a single cell lParam holds the row, which leaves no room for a parts mask, so the
        // full mask is passed and the cell is painted at once. The row and column messages take
        // the mask from the low byte of lParam, where 0 only invalidates.
        return RedrawCell(static_cast<int>(wParam), static_cast<int>(lParam), 0xFF);
    case TCLM_REDRAWCOLUMN:
        return RedrawColumn(static_cast<int>(wParam), static_cast<UINT>(lParam & 0xFF));
    case TCLM_REDRAWROW:
        return RedrawRow(static_cast<int>(wParam), static_cast<UINT>(lParam & 0xFF));
    case TCLM_REDRAWFIXEDCOLUMN:
        return RedrawFixedColumn(static_cast<int>(wParam), static_cast<UINT>(lParam & 0xFF));
    case TCLM_REDRAWFIXEDCELL:
        return RedrawFixedCell(static_cast<int>(wParam), static_cast<int>(lParam), 0xFF);
    case TCLM_REDRAWFIXEDROW:
        return RedrawFixedRow(static_cast<int>(wParam), static_cast<UINT>(lParam & 0xFF));
    case TCLM_SETCOLUMNWIDTH:
    case TCLM_SETFIXEDCOLUMNWIDTH:
    case TCLM_SETROWHEIGHT:
    case TCLM_SELECTROW:
    case TCLM_SETROWREADONLY:
        return OnAskBefore(message, wParam, lParam);
    case TCLM_INSERTCOLUMNS: {
        const TCellColumnArray* pArray = reinterpret_cast<const TCellColumnArray*>(lParam);
        // No array at all means one default column, through the default arguments of
        // InsertColumns. An array without records is passed on with a count of 0, whatever its own
        // count says.
        if (pArray == NULL)
            return InsertColumns(static_cast<int>(wParam));
        return InsertColumns(static_cast<int>(wParam), pArray->columns != NULL ? pArray->columns : NULL,
                             pArray->columns != NULL ? pArray->count : 0);
    }
    case TCLM_INSERTROWS:
        return InsertRows(static_cast<int>(wParam), static_cast<int>(lParam));
    case TCLM_DELETECOLUMNS:
        return DeleteColumns(static_cast<int>(wParam), static_cast<int>(lParam));
    case TCLM_DELETEROWS:
        return DeleteRows(static_cast<int>(wParam), static_cast<int>(lParam));
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT TCell::OnNcCreate(CREATESTRUCT* pcs)
{
    // For a child window the hMenu field carries the control id, not a menu.
    ControlId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(pcs->hMenu));
    Style = static_cast<DWORD>(pcs->style) | WS_CHILD;
    ExStyle = pcs->dwExStyle & ~(WS_EX_NOPARENTNOTIFY | WS_EX_MDICHILD);
    HasHScroll = (Style & WS_HSCROLL) != 0;
    HasVScroll = (Style & WS_VSCROLL) != 0;
    EditModeAvailable = (Style & TCLS_EDITABLE) != 0;
    EditModeOn = EditModeAvailable;
    // Both results depend on the style, which was still 0 in the constructor: TCLS_MULTISELECT
    // selects the cursor colours and TCLS_NOFOCUSRECT adds to the row height. Style must therefore
    // be stored before these calls.
    InitColors();
    DefaultRowHeight = CalcDefaultRowHeight();
    LRESULT lResult = Default();
    // A zero result ends the creation, so the frame is touched only on success. SWP_FRAMECHANGED
    // makes Windows ask for the client area again, now that the cached style flags are set.
    if (lResult)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    return lResult;
}

LRESULT TCell::OnCreate(CREATESTRUCT* pcs)
{
    if (Default() == -1)
        return -1;
    // Returning -1 from WM_CREATE makes Windows destroy the window, so a grid without its editors
    // does not come into use.
    if (!CreateEditors())
        return -1;
    RecalcLayout();
    return 0;
}

void TCell::OnSysColorChange()
{
    // Colors holds copies of the system colours, which stay at their old values until they are
    // read again.
    InitColors();
    Default();
}

void TCell::OnSetFont(HFONT hFont, BOOL bRedraw)
{
    // Only entry 0, the default font, takes the new font; columns whose Font names another entry
    // keep theirs.
    CSFont* pFont = Fonts.GetAt(0);
    if (pFont != NULL)
        pFont->SetFromHandle(hFont);
    Default();
}

// Holding the drawing also holds every layout but its tables; the release does the rest once.
LRESULT TCell::OnSetRedraw(BOOL bRedraw)
{
    if (!bRedraw) {
        DrawHeld = TRUE;
        return Default();
    }
    DrawHeld = FALSE;
    BOOL bPending = LayoutPending, bFrame = FramePending;
    LayoutPending = FALSE;
    FramePending = FALSE;
    // The bars, the frame and the state are brought up to date while the window is still hidden;
    // the editor is placed once it shows again.
    if (bPending) {
        UpdateScrollBars(TRUE);
        if (bFrame)
            SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        TCellState old, now;
        if (ChangeState(TCK_RESIZE, 0, 0, &old, &now, FALSE))
            ApplyState(&old, &now, TRUE);
    }
    LRESULT lResult = Default();
    if (bPending)
        FinishLayout();
    return lResult;
}

// ---- Colours and fonts ----

void TCell::InitColors()
{
    BOOL bMulti = (Style & TCLS_MULTISELECT) != 0;
    Colors.GridLine = ::GetSysColor(COLOR_BTNFACE);
    Colors.FocusFrame = ::GetSysColor(COLOR_WINDOWTEXT);
    Colors.CellBk = ::GetSysColor(COLOR_WINDOW);
    Colors.CellText = ::GetSysColor(COLOR_WINDOWTEXT);
    Colors.SelectedBk = ::GetSysColor(COLOR_HIGHLIGHT);
    Colors.SelectedText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // With multiple selection the cursor row uses the window colours swapped, which keeps it
    // distinct from marked rows in the highlight colours. Without it the cursor itself takes the
    // highlight colours.
    Colors.CursorBk = ::GetSysColor(bMulti ? COLOR_WINDOWTEXT : COLOR_HIGHLIGHT);
    Colors.CursorText = ::GetSysColor(bMulti ? COLOR_WINDOW : COLOR_HIGHLIGHTTEXT);
    // The editor and cursor row pairs are copies of the cursor pair, so they have to be assigned
    // after it.
    Colors.EditorBk = Colors.CursorBk;
    Colors.EditorText = Colors.CursorText;
    Colors.CursorRowBk = Colors.CursorBk;
    Colors.CursorRowText = Colors.CursorText;
    Colors.CurrentBk = ::GetSysColor(COLOR_WINDOW);
    Colors.CurrentText = ::GetSysColor(COLOR_WINDOWTEXT);
    Colors.ReadOnlyBk = ::GetSysColor(COLOR_BTNFACE);
    Colors.ReadOnlyText = ::GetSysColor(COLOR_BTNTEXT);
    Colors.HeaderBk = ::GetSysColor(COLOR_BTNFACE);
    Colors.HeaderText = ::GetSysColor(COLOR_BTNTEXT);
    Colors.FixedBk = ::GetSysColor(COLOR_BTNFACE);
    Colors.FixedText = ::GetSysColor(COLOR_BTNTEXT);
    Colors.Face3D = ::GetSysColor(COLOR_BTNFACE);
    Colors.Shadow3D = ::GetSysColor(COLOR_BTNSHADOW);
    Colors.Light3D = ::GetSysColor(COLOR_BTNHIGHLIGHT);
}

void TCell::CreateDefaultFont()
{
    // This runs on an empty table, which makes the new font entry 0, the one that OnSetFont later
    // changes.
    Fonts.Add(new CSFont(&DefaultFontDescription()));
}

int TCell::CalcDefaultRowHeight()
{
    if (Fonts.IsEmpty())
        return 18;
    // The tallest font in the table decides, even if no column uses it. Text heights 16 and 20
    // with internal leadings 3 and 4 give 19 and 24, so the result is 24, or 26 with
    // TCLS_NOFOCUSRECT.
    int nExtra = (Style & TCLS_NOFOCUSRECT) != 0 ? 2 : 0;
    int nHeight = 0;
    for (INT_PTR i = 0; i < Fonts.GetSize(); i++) {
        const CSFont* pFont = Fonts.GetAt(i);
        int h = pFont->GetTextHeight() + pFont->GetInternalLeading() + nExtra;
        if (i == 0 || h > nHeight)
            nHeight = h;
    }
    return nHeight;
}

int TCell::GetFontHeight(int nFont) const
{
    const CSFont* pFont = Fonts.GetAt(nFont);
    return pFont != NULL ? pFont->GetTextHeight() : 18;
}

CSFont* TCell::GetFont(int nIndex) const
{
    return Fonts.GetAt(nIndex);
}

int TCell::AddFont(const LOGFONT* pLogFont)
{
    if (pLogFont == NULL)
        return -1;
    return static_cast<int>(Fonts.Add(new CSFont(pLogFont)));
}

int TCell::AddFont(const CSFont* pFont)
{
    if (pFont == NULL)
        return -1;
    return static_cast<int>(Fonts.Add(new CSFont(*pFont)));
}

BOOL TCell::SetFontFrom(int nIndex, CFont* pSource, BOOL bRelayout)
{
    CSFont* pFont = Fonts.GetAt(nIndex);
    if (pFont == NULL || pSource == NULL)
        return FALSE;
    LOGFONT lf;
    // GetObject returns the number of bytes it stored; anything but a full LOGFONT leaves the
    // entry as it was.
    if (pSource->GetObject(sizeof(lf), &lf) != sizeof(lf))
        return FALSE;
    pFont->SetLogFont(&lf);
    if (bRelayout)
        UpdateLayout(TRUE);
    return TRUE;
}

BOOL TCell::SetColumnFont(int col, int nFont, BOOL bRelayout)
{
    if (col < 0 || col >= ColumnCount || Fonts.GetAt(nFont) == NULL)
        return FALSE;
    // The column stores an index, not a font, so a later change to that table entry also reaches
    // the column. The check above keeps an index without a font out of the column.
    Columns[col].Font = nFont;
    if (bRelayout)
        UpdateLayout(TRUE);
    return TRUE;
}

int TCell::GetColumnFont(int col) const
{
    if (col < 0 || col >= ColumnCount)
        return -1;
    return Columns[col].Font;
}

int TCell::ChooseFont(int nIndex)
{
    // An index of -1 asks for a matching or new entry; another index without a font is refused
    // before the dialog opens.
    if (nIndex != -1 && Fonts.GetAt(nIndex) == NULL)
        return -1;

    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    CModalRequest request(CModalRequest::fontDialog);
    request.hOwner = m_hWnd;
    request.dwFlags = CF_SCREENFONTS | CF_EFFECTS;
    request.pData = &lf;
    if (AfxDoModal(request) != IDOK)
        return -1;

    if (nIndex == -1) {
        for (INT_PTR i = 0; i < Fonts.GetSize(); i++) {
            const CSFont* pFont = Fonts.GetAt(i);
            // The numeric fields are compared as bytes but the face name as a string, because
            // bytes after its terminating null can differ between equal names. Comparing the whole
            // structure could miss a match and append the same font twice.
            if (memcmp(&pFont->LogFont, &lf, offsetof(LOGFONT, lfFaceName)) == 0 &&
                strncmp(pFont->LogFont.lfFaceName, lf.lfFaceName, LF_FACESIZE) == 0)
                return static_cast<int>(i);
        }
        return AddFont(&lf);
    }
    // The entry is changed in place, so everything that refers to this index takes the new font.
    // No layout runs here; that is left to the caller.
    Fonts.GetAt(nIndex)->SetLogFont(&lf);
    return nIndex;
}

// ---- Images ----

void TCell::SetImageList(int nIndex, HIMAGELIST hList)
{
    if (nIndex < 0)
        return;
    // The table grows to reach the index and fills the gap with NULL: setting index 3 in a table
    // of one entry makes four, with 1 and 2 empty.
    if (static_cast<size_t>(nIndex) >= ImageLists.size())
        ImageLists.resize(nIndex + 1, NULL);
    ImageLists[nIndex] = hList;
}

HIMAGELIST TCell::GetImageList(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= ImageLists.size())
        return NULL;
    return ImageLists[nIndex];
}

// ---- Style and edit mode ----

DWORD TCell::SetGridStyle(DWORD dwStyle, BOOL bRelayout)
{
    DWORD dwOld = Style;
    dwStyle |= WS_CHILD;
    Style = dwStyle;
    HasHScroll = (dwStyle & WS_HSCROLL) != 0;
    HasVScroll = (dwStyle & WS_VSCROLL) != 0;
    // The exclusive or picks out the changed bits, so edit mode is reset only when TCLS_EDITABLE
    // itself changes. A grid switched off through SetEditMode stays off when, say, only a scroll
    // bar style is added.
    if (((dwOld ^ dwStyle) & TCLS_EDITABLE) != 0) {
        EditModeAvailable = (dwStyle & TCLS_EDITABLE) != 0;
        EditModeOn = EditModeAvailable;
    }
    // Before the window exists only the cached values change, and OnNcCreate replaces them with
    // the style the window is created with.
    if (m_hWnd != NULL) {
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
        if (bRelayout)
            UpdateLayout(TRUE);
    }
    return dwOld;
}

BOOL TCell::SetEditMode(int nHow)
{
    if (!EditModeAvailable) {
        EditModeOn = FALSE;
        UpdateLayout(FALSE);
        // Without TCLS_EDITABLE the mode is forced off, so only a request for off succeeds; on and
        // toggle return FALSE.
        return nHow == 0;
    }
    switch (nHow) {
    case 0:
        EditModeOn = FALSE;
        break;
    case 1:
        EditModeOn = TRUE;
        break;
    case 2:
        EditModeOn = !EditModeOn;
        break;
    default:
        // An unknown request leaves before the layout, with the mode unchanged.
        return FALSE;
    }
    UpdateLayout(FALSE);
    return TRUE;
}

BOOL TCell::IsCellReadOnly(int col, int row) const
{
    if (ColumnCount <= 0 || RowCount <= 0 || !IsEditModeOn())
        return TRUE;
    // An invalid cell counts as read-only, so a caller need not check the range first. The test
    // also protects the table reads below: RowFlags has one entry more than there are rows, and
    // row == RowCount would otherwise read that extra one.
    if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return TRUE;
    if (Columns[col].ReadOnly)
        return TRUE;
    return (RowFlags[row] & TCR_READONLY) != 0;
}
