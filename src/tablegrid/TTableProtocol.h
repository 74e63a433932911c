// The table grid's owner protocol: messages to the owner, cell addresses, WM_COMMAND codes, records, edit kinds and option bits.
#pragma once

#include <windows.h>

#include <cstddef>

// ---------------------------------------------------------------------------------------------
// Messages from the table grid to its parent (all sent with SendMessage)
// ---------------------------------------------------------------------------------------------
#define TGN_GETDATA          0x860   // wParam: control id; lParam: cell address; answer: pointer to the raw value, 0 none
#define TGN_SETDATA          0x862   // wParam: control id; lParam: TGridChange*; nonzero = accepted
#define TGN_GETEDITKIND      0x863   // wParam: control id; lParam: cell address; answer: TGE_ kind
#define TGN_EDITREQUEST      0x864   // wParam: control id; lParam: TGridChange*; see the change codes
#define TGN_DRAWCELL         0x866   // wParam: control id; lParam: TGridDraw*; answer ignored
#define TGN_SETCOLUMNFONT    0x867   // to the grid: wParam HFONT; lParam column << 16 | redraw; 1 on success
#define TGN_GETCOLUMNFONT    0x868   // to the grid: wParam data column; answer: the column's HFONT, 0 none
#define TGN_BEGINDRAG        0x869   // wParam: control id; lParam: CurrentRow << 16 | table column; nonzero = drag
#define TGN_DRAGOVER         0x86A   // wParam: control id; lParam: screen y << 16 | x; nonzero = drop possible
#define TGN_DROP             0x86B   // wParam: 1 if the last TGN_DRAGOVER accepted; lParam: screen y << 16 | x
#define TGN_MOVEROW          0x86C   // wParam: target row (-1 after the last); lParam: row to move
#define TGN_GETCOLOR         0x86D   // wParam: column << 24 | row; lParam: TGridColorRequest*; nonzero = use it
#define TGN_GETMASK          0x86E   // to the grid itself: wParam row | column << 24; lParam 0
#define TGN_GETTOOLTIP       0x86F   // wParam: control id; lParam: column << 24 | row; answer: const char*
#define TGN_GETTITLETIP      0x870   // wParam: column << 24 | row; lParam: control id; answer: text, -1 = cell text
#define TGN_SELCHANGING      0x881   // wParam: control id; lParam: row; nonzero = no Ctrl/Shift selection now
#define TGN_TEXTNOTSTORED    0x871   // wParam: control id; lParam: TGridTextNotStored*; the editor keeps the text

// The cell address of TGN_GETDATA and TGN_GETEDITKIND: row in bits 0..23, table column in 24..31.
#define TG_ADDRESS(col, row) \
    ((LPARAM)(DWORD)((((DWORD)(row)) & 0x00FFFFFFu) | (((DWORD)(col)) << 24)))
#define TG_ADDRESS_ROW(addr)    ((int)(((DWORD)(addr)) & 0x00FFFFFFu))
#define TG_ADDRESS_COLUMN(addr) ((int)((((DWORD)(addr)) >> 24) & 0xFFu))
// The addresses reach 2^24 rows and 256 table columns; a grid holds no more than that.
#define TG_MAXROWS           0x01000000
#define TG_MAXCOLUMNS        256

// ---------------------------------------------------------------------------------------------
// WM_COMMAND notification codes (high word of wParam; lParam: the grid window)
// ---------------------------------------------------------------------------------------------
#define TGC_CHANGED          1       // rows appeared, or the current cell moved
#define TGC_DBLCLK           2       // double-click on a cell
#define TGC_SETFOCUS         4       // the grid got the focus
#define TGC_KILLFOCUS        5       // the grid lost the focus
#define TGC_FIXEDTITLECLICK  0x87B   // a fixed-column title was clicked (with TCLS_MULTISELECT)
#define TGC_TITLEDBLCLK      0x87C   // double-click on a data-column title
#define TGC_TITLECLICK       0x87E   // click on a data-column title
#define TGC_SELCHANGED       0x881   // the row selection changed by a Ctrl or Shift click

// ---------------------------------------------------------------------------------------------
// Edit kinds (TGN_GETEDITKIND answers)
// ---------------------------------------------------------------------------------------------
#define TGE_EDIT             1000    // the grid's own text editor
#define TGE_FLAGGED          1001    // the column's editor comes from the owner
#define TGE_TOGGLE           1002    // Space or a double-click asks the owner to toggle the value
#define TGE_READONLY         1003    // not editable
#define TGE_OWNER            1004    // the owner supplies an editor window (TGN_EDITREQUEST code 1)
#define TGE_VIEWONLY         1005    // the grid's own text editor, read-only: parts can be selected and copied

// Codes in the low 16 bits of TGridChange::text when it carries no text
#define TGCH_VALUE           0       // value set by the grid (list pick, cycling, hot key); toggle request
#define TGCH_EDITOR          1       // editor request
#define TGCH_BEGINOWNER      2       // begin of an owner edit
#define TGCH_ENDOWNER        3       // end of an owner edit
#define TGCH_NOVALUE         8       // toggle ended without a new value, or a type 11 column

// State flags of a table grid (GetStateFlags)
#define TGSF_SETUP           0x0001u  // SetupColumns has run
#define TGSF_COLUMNFONT      0x0002u  // a column has a font of its own: the set-up measures the rows again
#define TGSF_DRAGGING        0x0004u  // a row drag is under way (the mouse moved past the press)
#define TGSF_PRESSED         0x0008u  // a press that becomes a drag once the mouse moves
#define TGSF_DROPOK          0x0010u  // a drop is possible where the mouse is
#define TGSF_WIDTHSRESTORED  0x0020u  // the saved column widths were applied
#define TGSF_PLACEHOLDER     0x0040u  // the placeholder fixed column of set-up mode 2 is there
#define TGSF_ENTERPOSTED     0x0080u  // a double-click posted Enter: the owner's answer to it is ignored
#define TGSF_MARKED          0x0100u  // Alt marking has marked a cell range (Highlight)
#define TGSF_MARKING         0x0200u  // an Alt press holds the mouse for marking

// The edit phases of a table grid (GetEditState)
enum TTableEditState : int {
    TGES_IDLE      = 0,      // no edit of the grid's own is open
    TGES_TOGGLE    = 1,      // the owner accepted a toggle request; ends when the editor is hidden
    TGES_LISTIMAGE = 2,      // the list editor is dropped down over an image list column
    TGES_LIST      = 3,      // the list editor is dropped down
    TGES_ATTACHED  = 4,      // the list editor is the cell's in-place editor, not dropped down
    TGES_OWNER     = 5,      // the owner edits the cell (TCO_OWNEREDIT)
};

// The drop target of a row drag, when it is no row (a row >= 0 is the row the drop goes before)
enum TTableDropTarget : int {
    TGDT_NONE      = -2,     // no drop is possible here
    TGDT_AFTERLAST = -1,     // after the last row (TGN_MOVEROW's target -1)
};

// The value GetCellInt gives when the owner has no value for a cell.
#define NO_VALUE             979797979
// The value of a value list's fallback entry (counts only as the last entry).
#define TG_FALLBACK          (-777777)

// ---------------------------------------------------------------------------------------------
// Column options (TCO_ bits of a column descriptor)
// ---------------------------------------------------------------------------------------------
#define TCO_ALIGNLEFT        0x00000001u  // text left-aligned
#define TCO_ALIGNRIGHT       0x00000002u  // text right-aligned
#define TCO_ALIGNCENTER      0x00000004u  // text centred
#define TCO_VALUELIST        0x00000008u  // typed text must be the text of a value-list entry
#define TCO_CYCLE            0x00000010u  // with TCO_LISTEDIT: Space or a double-click steps to the next value
#define TCO_FIXEDWIDTH       0x00000020u  // fitting keeps the width
#define TCO_SIGN             0x00000040u  // numbers always carry a sign
#define TCO_OVERWRITE        0x00000080u  // the text editor works in overwrite mode
#define TCO_LISTEDIT         0x00000100u  // without TCO_VALUELIST: values are picked, not typed
#define TCO_LISTIMAGE        0x00000200u  // with TCO_LISTEDIT: the cell shows its entry's image
#define TCO_LOOKUP           0x00000400u  // with TCO_LISTEDIT: the cell shows its entry's text
#define TCO_FIXED            0x00000800u  // the column is a fixed column of the row header
#define TCO_TITLELEFT        0x00001000u  // title left-aligned
#define TCO_TITLERIGHT       0x00002000u  // title right-aligned
#define TCO_TITLECENTER      0x00004000u  // title centred
#define TCO_READONLY         0x00008000u  // not editable
#define TCO_NOSTRETCH        0x00100000u  // no share of spare width when fitting
#define TCO_LISTEDITOR       0x00200000u  // the list editor is the column's in-place editor
#define TCO_OWNEREDIT        0x00400000u  // beginning an edit is handed to the owner
#define TCO_ITEMCOLORS       0x00800000u  // cell colours from the value-list entry
#define TCO_GROUP            0x01000000u  // the column starts a group caption
#define TCO_INGROUP          0x02000000u  // the column lies under another column's group caption
#define TCO_OWNERMASK        0x04000000u  // the edit mask is asked with TGN_GETMASK
#define TCO_OWNERDRAW        0x08000000u  // cells drawn like colour columns (TGN_DRAWCELL)
#define TCO_GROUPONLY        0x10000000u  // the group caption does not add to the title height

// ---------------------------------------------------------------------------------------------
// Behaviour options (TGO_ bits, SetOption) and SetOption commands
// ---------------------------------------------------------------------------------------------
#define TGO_NOPAINT          0x0001u  // cells and non-client area are not painted
#define TGO_CURSORCELL       0x0002u  // the current cell in CurrentBk/CurrentText
#define TGO_ENTERKEY         0x0004u  // Enter commits the text editor
#define TGO_CURSORROW        0x0008u  // the current row in CellBk/CellText
#define TGO_DRAGDROP         0x0010u  // rows are dragged out to the owner
#define TGO_FORWARDKEYS      0x0020u  // keys are first offered to the owner (WM_NOTIFY)
#define TGO_ENTERMOVES       0x0040u  // with TGO_ENTERKEY: Enter is offered to the owner after the commit
#define TGO_MOVEROWS         0x0080u  // rows can be moved
#define TGO_KEEPEDITOR       0x0100u  // no commit when the focus leaves for a window outside the grid
#define TGO_DBLCLKENTER      0x0200u  // a double-click that starts no edit acts as Enter
#define TGO_ROWUNTILFOCUS    0x0400u  // with TGO_CURSORROW: both cleared at the first focus
#define TGO_ALTDRAG          0x0800u  // Alt+click captures the mouse without selecting
#define TGO_NOTITLETIP       0x2000u  // no title tips
#define TGO_OWNERTITLETIP    0x4000u  // title-tip text asked of the owner
#define TGO_TIPFONTONCE      0x8000u  // the next title tip is shown even if the text fits

#define TGO_CMD_RELOADLIST   0x1001u  // forget the list column: the list editor reloads
#define TGO_CMD_OWNERCOLORS  0x1002u  // owner colours on or off
#define TGO_CMD_TOOLTIPS     0x1003u  // tool tips on or off
#define TGO_CMD_ROWHEADERCOLORS 0x1004u  // row-header cells ask TGN_GETCOLOR (their table column) on or off

// Column types (what a TGN_GETDATA answer points to)
#define TGT_CHAR             0       // char
#define TGT_BYTE             1       // unsigned 8-bit
#define TGT_SHORT            2       // signed 16-bit
#define TGT_WORD             3       // unsigned 16-bit
#define TGT_DWORD            4       // unsigned 32-bit
#define TGT_INT              5       // signed 32-bit
#define TGT_DECIMAL          6       // signed 32-bit, always radix 10
#define TGT_FLOAT            7       // 32-bit float
#define TGT_DOUBLE           8       // 64-bit double
#define TGT_TEXT             9       // zero-terminated text
#define TGT_COLOR            10      // COLORREF; the cell is filled with it
#define TGT_NONE             11      // no value

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// The change record of TGN_SETDATA and TGN_EDITREQUEST: a member of the grid, valid during the call.
struct TGridChange {
    int column;              // table column
    int row;                 // row
    HWND editor;             // the in-place editor's window, or 0
    INT_PTR text;            // the parsed text (const char*), or a TGCH_ code in the low 16 bits
    int leftover;            // 1 when the parsed text had characters left over
    union {
        char c;              // types 0 and 1
        short s;             // types 2 and 3
        int i;               // types 4, 5, 6 and 11
        float f;             // type 7
        double d;            // type 8
        const char* psz;     // type 9: the text
        unsigned char raw[8];
    } value;
};
static_assert(offsetof(TGridChange, value) % 8 == 0, "the value is 8-byte aligned");

// The record of TGN_TEXTNOTSTORED: a text committed from the in-place editor held characters that the
// ANSI code page lacks, so nothing was stored (never a look-alike or '?'); valid during the call.
struct TGridTextNotStored {
    int column;              // table column
    int row;                 // row
    HWND editor;             // the in-place editor's window, which still holds the text
    const WCHAR* text;       // the editor's text
    const WCHAR* reason;     // which characters, as CLostCharacters::Describe names them
};

// The draw record of TGN_DRAWCELL, on the stack of the drawing call.
struct TGridDraw {
    int reserved;            // 0
    int state;               // 1 normal, 4 row selected, + 2 for the current cell
    RECT rect;               // the cell rectangle, right and bottom already reduced by 1
    int row;                 // row
    int column;              // table column
    HDC hDC;                 // the device context, text and background colours selected
};

// Draw states of TGridDraw::state
#define TGDS_NORMAL          1
#define TGDS_CURRENT         2
#define TGDS_SELECTED        4

// The colour request of TGN_GETCOLOR.
struct TGridColorRequest {
    COLORREF color;          // written by the owner
    UINT id;                 // control id
    BYTE what;               // 0 background asked, 1 text colour asked
};

// The forwarded input record of WM_NOTIFY (the grid's mouse, scroll and, with TGO_FORWARDKEYS, keys).
struct TGridInput {
    HWND hwndFrom;           // the grid window
    UINT_PTR idFrom;         // control id
    UINT message;            // the window message (WM_KEYDOWN or WM_CHAR for the editor's keys)
    LPARAM lParam;           // lParam of the message (0 for editor keys)
    WPARAM wParam;           // wParam of the message (the key for editor keys)
};
