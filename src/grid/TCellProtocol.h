// The grid's message interface: message numbers, notification, query and hit codes, style bits and records.
#pragma once

#include <windows.h>

// ---------------------------------------------------------------------------------------------
// Style bits (low word of the grid's window style)
// ---------------------------------------------------------------------------------------------
#define TCLS_NOTIFY          0x0001  // TCLN_NOTIFY notifications are sent
#define TCLS_HORZLINES       0x0002  // grid line along the bottom edge of every cell
#define TCLS_VERTLINES       0x0004  // grid line along the right edge of every cell
#define TCLS_EDITABLE        0x0008  // edit mode is available (and starts on)
#define TCLS_COLHEADER       0x0010  // title band and column header shown
#define TCLS_ROWHEADER       0x0020  // row header (fixed columns), corner and size box shown
#define TCLS_FLATFIXED       0x0040  // fixed cells flat in the data-cell colours of their row
#define TCLS_FLATHEADER      0x0080  // titles flat in CellBk/CellText
#define TCLS_MULTISELECT     0x0100  // rows can be marked; cursor colours become text on window
#define TCLS_COLSIZE         0x0200  // columns can be resized by dragging
#define TCLS_ROWSIZE         0x0400  // the row height can be changed by dragging
#define TCLS_FONTPICK        0x0800  // fonts can be chosen from the headers
#define TCLS_SHIFTSELECT     0x1000  // Shift+Up/Down toggle the row mark before moving
#define TCLS_CTRLREADONLY    0x2000  // Ctrl+Up/Down toggle the row's read-only mark before moving
#define TCLS_KEEPROWHEIGHT   0x4000  // a column font does not recompute the row height
#define TCLS_NOFOCUSRECT     0x8000  // no frame around the current cell; rows 2 pixels taller

// Row flags (one byte per row)
#define TCR_SELECTED         0x01    // the row is marked
#define TCR_READONLY         0x02    // the row is read-only

// Title flags of TCellColumnTitle
#define TCTF_IMAGE           0x01    // the title has an image (TitleImage of the title image list)
#define TCTF_NOTITLE         0x02    // the column has no title: not measured, not drawn
#define TCTF_SINGLELINE      0x04    // single line (otherwise word-wrapped)
#define TCTF_LEFT            0x08    // left-aligned
#define TCTF_RIGHT           0x10    // right-aligned (otherwise centred)

// Paint parts (low byte of a parts mask; 0 = everything)
#define TCPP_BACKGROUND      0x01    // background
#define TCPP_FRAME           0x02    // grid lines, raised edges, focus frame
#define TCPP_IMAGE           0x04    // image
#define TCPP_TEXT            0x08    // text

// Non-client hit codes (WM_NCHITTEST answers)
#define TCLHT_COLHEADER      100     // column header outside any title
#define TCLHT_COLUMN         101     // a data-column title
#define TCLHT_COLSIZE        102     // the 4-pixel sizing zone left of a column's right edge
#define TCLHT_ROWHEADER      103     // row header or corner outside any item
#define TCLHT_FIXEDTITLE     104     // a fixed-column title in the corner
#define TCLHT_FIXEDSIZE      105     // the sizing zone of a fixed column
#define TCLHT_ROW            106     // a row in the row header
#define TCLHT_ROWSIZE        107     // the 4-pixel sizing zone above a row's bottom edge
#define TCLHT_SIZEBOX        108     // the box below the row header

// ---------------------------------------------------------------------------------------------
// Messages from the grid to its owner
// ---------------------------------------------------------------------------------------------
#define TCLN_NOTIFY          0x600   // wParam: control id; lParam: TCellNotify*; only with TCLS_NOTIFY
#define TCLN_STATECHANGING   0x824   // wParam: control id; lParam: proposed TCellState*; nonzero refuses
#define TCLN_QUERY           0x825   // wParam: TCQ_ code; lParam: TCellQuery*; -2 = answered
#define TCLN_VALIDATE        0x826   // wParam: 2; lParam: TCellQuery* with the text; -2 refuses it
#define TCLN_CUSTOMDRAW      0x82B   // wParam: control id; lParam: TCellCustomDraw*

// The answer that means handled, cancelled, answered or refused.
#define TCL_HANDLED          (-2)

// Notification codes (TCellNotify::code)
#define TCE_SETFOCUS             0x602  // wParam: window that lost the focus
#define TCE_KILLFOCUS            0x603  // wParam: window that gets the focus
#define TCE_STATECHANGED         0x604  // lParam: cause (command number, 0x804 click, 0 relayout)
#define TCE_SIZE                 0x605  // wParam, lParam: new client width and height
#define TCE_CHAR                 0x606  // wParam: character; lParam: repeat count and key flags
#define TCE_KEYDOWN              0x607  // wParam: virtual key; lParam: as TCE_CHAR
#define TCE_KEYUP                0x608  // wParam: virtual key; lParam: as TCE_CHAR
#define TCE_LBUTTONDBLCLK        0x60A  // wParam: MK_ flags; lParam: client point (y high, x low)
#define TCE_LBUTTONDOWN          0x60B  // as TCE_LBUTTONDBLCLK; -2: the click does nothing
#define TCE_LBUTTONUP            0x60C  // as TCE_LBUTTONDBLCLK
#define TCE_RBUTTONDBLCLK        0x60D  // as TCE_LBUTTONDBLCLK
#define TCE_RBUTTONDOWN          0x60E  // as TCE_LBUTTONDBLCLK
#define TCE_RBUTTONUP            0x60F  // as TCE_LBUTTONDBLCLK
#define TCE_HSCROLL              0x613  // wParam: SB_ code; lParam: track position; -2: no scrolling
#define TCE_VSCROLL              0x614  // wParam: SB_ code; lParam: position; -2: no scrolling
#define TCE_NCLBUTTONDOWN        0x615  // wParam: TCLHT_ code; lParam: screen point; -2: no header action
#define TCE_NCRBUTTONDOWN        0x616  // as TCE_NCLBUTTONDOWN
#define TCE_EDITERRSPACE         0x617  // lParam: the editor window; answer returned to the editor
#define TCE_EDITCHANGE           0x618  // lParam: the editor window; answer returned to the editor
#define TCE_EDITKILLFOCUS        0x619  // lParam: the editor window
#define TCE_EDITSETFOCUS         0x61A  // lParam: the editor window
#define TCE_EDITDBLCLK           0x61B  // wParam: MK_ flags; lParam: the editor; -2: no default
#define TCE_EDITCHAR             0x61C  // wParam: character; lParam: the editor; -2: dropped
#define TCE_COLUMNWIDTHCHANGING  0x61D  // wParam, lParam of TCLM_SETCOLUMNWIDTH; -2 cancels
#define TCE_FIXEDWIDTHCHANGING   0x61E  // wParam, lParam of TCLM_SETFIXEDCOLUMNWIDTH; -2 cancels
#define TCE_ROWHEIGHTCHANGING    0x61F  // wParam, lParam of TCLM_SETROWHEIGHT; -2 cancels
#define TCE_SELECTIONCHANGING    0x620  // wParam, lParam of TCLM_SELECTROW; -2 cancels
#define TCE_READONLYCHANGING     0x621  // wParam, lParam of TCLM_SETROWREADONLY; -2 cancels

// Query codes (TCLN_QUERY wParam)
#define TCQ_EDITOR           1       // type -1 -> 9, value = the owner's editor (CWnd*)
#define TCQ_CELLTEXT         2       // type 0, value = 4096-byte buffer for the data-cell text
#define TCQ_EDITMASK         3       // type 11, value = CString* receiving the edit mask
#define TCQ_EDITTEXT         4       // type 11, value = CString* receiving the mask's default text
#define TCQ_CELLIMAGE        5       // type 5, value = image index (preset -1)
#define TCQ_FIXEDTEXT        6       // as TCQ_CELLTEXT for a fixed cell (column = fixed column)
#define TCQ_FIXEDIMAGE       7       // as TCQ_CELLIMAGE for a fixed cell

// Value types of TCellQuery::type
#define TCQT_TEXT            0       // value: a text buffer
#define TCQT_IMAGE           5       // value: an image index
#define TCQT_EDITOR          9       // value: a CWnd*
#define TCQT_STRING          11      // value: a CString*
#define TCQT_NONE            (-1)    // nothing answered yet

#define TCL_TEXTBUFFER       4096    // size of the shared query text buffers

// ---------------------------------------------------------------------------------------------
// Commands to the grid
// ---------------------------------------------------------------------------------------------
#define TCLM_GETSTATE            0x801  // wParam: 60-byte TCellState buffer
#define TCLM_SETSCROLLX          0x802  // wParam: ScrollX; lParam: keep visible
#define TCLM_SETSCROLLY          0x803  // wParam: ScrollY; lParam: keep visible
#define TCLM_GOTOCELL            0x804  // wParam: column; lParam: row
#define TCLM_SETCURRENTCELL      0x805  // wParam: column; lParam: row (never scrolls)
#define TCLM_MOVEUP              0x806  // wParam: keep visible
#define TCLM_MOVEDOWN            0x807  // wParam: keep visible
#define TCLM_MOVELEFT            0x808  // wParam: keep visible
#define TCLM_MOVERIGHT           0x809  // wParam: keep visible
#define TCLM_HSCROLL             0x80A  // wParam: SB_ code; lParam: position
#define TCLM_VSCROLL             0x80B  // wParam: SB_ code; lParam: position or row count
#define TCLM_FIRSTROW            0x80C  // first row
#define TCLM_LASTROW             0x80D  // last row
#define TCLM_TOPROW              0x80E  // first visible row
#define TCLM_BOTTOMROW           0x80F  // last visible row
#define TCLM_FIRSTCOLUMN         0x810  // first column
#define TCLM_LASTCOLUMN          0x811  // last column
#define TCLM_LEFTCOLUMN          0x812  // first visible column
#define TCLM_RIGHTCOLUMN         0x813  // last visible column
#define TCLM_PAGEUP              0x814  // page up
#define TCLM_PAGEDOWN            0x815  // page down
#define TCLM_PAGELEFT            0x816  // page left
#define TCLM_PAGERIGHT           0x817  // page right
#define TCLM_SETFOCUSSTATE       0x818  // wParam: OwnFocus; lParam: Focus
#define TCLM_REDRAWCELL          0x819  // wParam: column; lParam: row; paints at once
#define TCLM_REDRAWCOLUMN        0x81A  // wParam: column; lParam low byte != 0: paint at once
#define TCLM_REDRAWROW           0x81B  // wParam: row; lParam low byte != 0: paint at once
#define TCLM_REDRAWFIXEDCOLUMN   0x81C  // wParam: fixed column; lParam low byte != 0: at once
#define TCLM_REDRAWFIXEDCELL     0x81D  // wParam: fixed column; lParam: row; paints at once
#define TCLM_REDRAWFIXEDROW      0x81E  // wParam: row; lParam low byte != 0: at once
#define TCLM_SETCOLUMNWIDTH      0x81F  // wParam: column; lParam: width (<= 0 automatic); asks first
#define TCLM_SETFIXEDCOLUMNWIDTH 0x820  // wParam: fixed column; lParam: width; asks first
#define TCLM_SETROWHEIGHT        0x821  // wParam: row or -1; lParam: height (-1 default); asks first
#define TCLM_SELECTROW           0x822  // wParam: row or -1; lParam: 0 clear, 1 set, 2 toggle; asks first
#define TCLM_SETROWREADONLY      0x823  // wParam: row or -1; lParam: 0 clear, 1 set, 2 toggle; asks first
#define TCLM_INSERTCOLUMNS       0x827  // wParam: position (-1 append); lParam: TCellColumnArray* or NULL
#define TCLM_INSERTROWS          0x828  // wParam: position (-1 append); lParam: number of rows
#define TCLM_DELETECOLUMNS       0x829  // wParam: first column (-1 the last); lParam: count
#define TCLM_DELETEROWS          0x82A  // wParam: first row (-1 the last); lParam: count

// Editor -> grid messages (lParam: the editor window)
#define TCLM_EDITERRSPACE        0x621  // the editor reported EN_ERRSPACE
#define TCLM_EDITCHANGE          0x622  // EN_CHANGE
#define TCLM_EDITKILLFOCUS       0x623  // the editor lost the focus
#define TCLM_EDITSETFOCUS        0x624  // the editor got the focus
#define TCLM_EDITDBLCLK          0x625  // wParam: MK_ flags; -2: the editor skips its default
#define TCLM_EDITKEYDOWN         0x626  // wParam: virtual key; -2: the editor swallows the key
#define TCLM_EDITCHAR            0x627  // wParam: character; -2: the editor drops it
#define TCLM_EDITKEYUP           0x628  // wParam: virtual key; -2: the editor skips the key-up
#define TCLM_EDITMOUSE           0x629  // wParam: the mouse message; -2: the editor skips it

// Grid -> editor messages (wParam: column; lParam: row)
#define TCEM_BEGIN               0x62A  // the editor became the active editor for this cell
#define TCEM_COMMIT              0x62B  // store the value now; -2: refused, the cell must not be left
#define TCEM_END                 0x62C  // the editor stops being the active editor
// Grid -> own editor (the grid's three editors only)
#define TCEM_SETMASK             0x62D  // wParam: mask specification; lParam: default text (const char*, may be NULL); TRUE when set

// ---------------------------------------------------------------------------------------------
// State change kinds (TCell::ChangeState); the commands TCLM_SETSCROLLX .. TCLM_SETFOCUSSTATE map
// to TCK_SCROLLX .. TCK_FOCUS, one each
// ---------------------------------------------------------------------------------------------
enum TCellChangeKind : int {
    TCK_CAPTURE     = 1,   // the current state only; nothing changes
    TCK_RESIZE      = 2,   // a new view size (a, b: width and height, 0 0 the window's); never asked
    TCK_SCROLLX     = 3,   // a: ScrollX; b: keep the current cell visible
    TCK_SCROLLY     = 4,   // a: ScrollY; b: keep the current cell visible
    TCK_GOTOCELL    = 5,   // a: column; b: row; scrolled into view
    TCK_SETCELL     = 6,   // a: column; b: row; never scrolls
    TCK_MOVEUP      = 7,   // one row up; a: keep visible
    TCK_MOVEDOWN    = 8,   // one row down; a: keep visible
    TCK_MOVELEFT    = 9,   // one column left; a: keep visible
    TCK_MOVERIGHT   = 10,  // one column right; a: keep visible
    TCK_HSCROLL     = 11,  // a: SB_ code; b: position
    TCK_VSCROLL     = 12,  // a: SB_ code; b: position or number of rows
    TCK_FIRSTROW    = 13,  // the first row
    TCK_LASTROW     = 14,  // the last row
    TCK_TOPROW      = 15,  // the first visible row
    TCK_BOTTOMROW   = 16,  // the last visible row
    TCK_FIRSTCOLUMN = 17,  // the first column
    TCK_LASTCOLUMN  = 18,  // the last column
    TCK_LEFTCOLUMN  = 19,  // the first visible column
    TCK_RIGHTCOLUMN = 20,  // the last visible column
    TCK_PAGEUP      = 21,  // a page up, the cell keeping its place in the page
    TCK_PAGEDOWN    = 22,  // a page down, likewise
    TCK_PAGELEFT    = 23,  // a page left, likewise
    TCK_PAGERIGHT   = 24,  // a page right, likewise
    TCK_FOCUS       = 25,  // a: OwnFocus; b: Focus
};

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// The grid state: 15 signed 32-bit fields, 60 bytes.
struct TCellState {
    int Focus;               // 1 while the grid or its editor has the keyboard focus
    int OwnFocus;            // 1 while the grid window itself has the focus
    int Reserved;            // 0
    int ScrollX;             // grid-space x shown at the left edge of the cell area
    int ScrollY;             // grid-space y shown at the top edge of the cell area
    int ScrollMaxX;          // largest allowed ScrollX
    int ScrollMaxY;          // largest allowed ScrollY
    int CurrentColumn;       // data column of the current cell
    int CurrentRow;          // row of the current cell
    int FirstVisibleColumn;  // column at the view's left edge
    int FirstVisibleRow;     // row at the view's top edge
    int LastVisibleColumn;   // column at the view's right edge (ColumnCount when columns end inside)
    int LastVisibleRow;      // row at the view's bottom edge (RowCount when rows end inside)
    int ExtentX;             // right end of the scrolled area in grid space
    int ExtentY;             // bottom end of the scrolled area in grid space
};
static_assert(sizeof(TCellState) == 60, "the grid state record is 15 ints");

// The record of TCLN_NOTIFY; lives on the grid's stack for the duration of the call.
struct TCellNotify {
    HWND hwndFrom;           // the grid window
    UINT idFrom;             // the grid's control identifier
    UINT code;               // TCE_ code
    WPARAM wParam;           // first parameter of the event
    LPARAM lParam;           // second parameter of the event
    TCellState state;        // the new state (TCE_STATECHANGED) or the current one
};

// The record of TCLN_QUERY and TCLN_VALIDATE.
struct TCellQuery {
    HWND hwndFrom;           // the grid window
    UINT idFrom;             // cached control identifier
    int Reserved1;           // 0
    int column;              // data column (fixed column for TCQ_FIXEDTEXT, TCQ_FIXEDIMAGE)
    int row;                 // row
    int Reserved2;           // 0
    int type;                // value type, preset by the grid (TCQT_)
    int Reserved3;           // 0
    INT_PTR value;           // value or pointer, preset by the grid
    int Reserved4;           // 0
};

// The record of TCLN_CUSTOMDRAW, laid out like DRAWITEMSTRUCT with the cell kind added.
struct TCellCustomDraw {
    UINT CtlType;            // 0xFF
    UINT CtlID;              // control identifier
    UINT Column;             // data or fixed column
    UINT Action;             // (paint parts << 16) | 1
    UINT State;              // 0
    HWND hwndItem;           // the grid window
    HDC hDC;                 // the device context, prepared for the cell's band
    RECT rcItem;             // the cell rectangle in the coordinates of hDC
    int Row;                 // row
    int Fixed;               // 0 data cell, 1 fixed cell
};

// The title block of a column descriptor.
struct TCellColumnTitle {
    BYTE TitleFlags;         // TCTF_ bits
    int TitleImage;          // image index in the title image list (with TCTF_IMAGE)
    int Reserved1;           // 0
    char Title[128];         // zero-terminated title, at most 127 characters
};

// A data-column or fixed-column descriptor; the grid copies each record whole.
struct TCellColumn {
    int OwnerDraw;           // nonzero: the owner paints the contents (TCLN_CUSTOMDRAW)
    int OwnerEditor;         // nonzero: the in-place editor comes from the owner
    int ReadOnly;            // nonzero: never edited
    int NoEditor;            // nonzero: no in-place editor
    int HasImage;            // nonzero: cells show an image at their left
    int ImageOnly;           // nonzero: no text; the automatic width ignores characters
    int PlainFixed;          // fixed columns: painted flat in the data-cell colours of the row
    UINT TextFormat;         // DrawText flags; 0 = DT_SINGLELINE | DT_NOPREFIX
    int ImageList;           // index into the grid's image-list table; -1 none
    int Font;                // index into the font table
    int MaxChars;            // editor text limit when positive
    int WidthChars;          // characters of the automatic width; below 1 means 10
    int Width;               // pixels; 0 compute on insertion; negative: average character width
    int ImageWidth;          // image width; 16 when not positive
    int ImageHeight;         // image height; 16 when not positive
    TCellColumnTitle TitleBlock;
    int Reserved2;           // 0
};

static_assert(sizeof(TCellColumn) == 204, "the column descriptor keeps its 32-bit layout");

// The lParam of TCLM_INSERTCOLUMNS: count records.
struct TCellColumnArray {
    int count;
    TCellColumn* columns;
};
