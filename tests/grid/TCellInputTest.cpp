// Tests of the grid's input: keys with modifiers, the repeat throttle, clicks, header clicks and drags, cursors, fonts, scroll bars, focus.
#include <gtest/gtest.h>

#include <cstring>

#include "GridTestSupport.h"
#include "framework/base/AfxModal.h"
#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/gdi/CRgn.h"
#include "framework/windows/CScrollBar.h"
#include "grid/TCellResources.h"

namespace {

// The last field of an expected row names the fields that must match, and the fields left out are
// written as 0 for filler. A row ending in 0 pins down just the message itself.
typedef ExpectedMessage X;
const int kCode = X::Code;
const int kAll = X::Code | X::WParam | X::LParam;

// Cells of 100 x 20 pixels: 5 columns and 100 rows, as in the state tests. With headers the grid
// gets a fixed column of 50 pixels and the window grows by the header sizes, so that the client
// area stays 250 x 210.
class TCellInput : public testing::Test
{
protected:
    // Declared before the grid, so C++ destroys it after the grid: the owner object outlives the
    // one that reports to it.
    TRecordingOwner owner;
    TTestCell grid;

    void SetUp() override { ASSERT_TRUE(owner.CreateOwner(600, 500)); }
    void TearDown() override
    {
        owner.ShowWindow(SW_HIDE);
        // Editors holds the editor windows and ActiveEditor is a plain pointer to one of them, so
        // a test that set it must not leave it pointing there when the grid is destroyed.
        grid.ActiveEditor = NULL;
    }

    // Builds the grid in a fixed order: create, columns, fixed column, row height, rows, and the
    // size last, because headers and scroll bars change how much of the window is client area. An
    // ASSERT in here ends this function alone; the calling test runs on.
    void Make(DWORD dwStyle, int nRows = 100, int nColumns = 5)
    {
        ASSERT_TRUE(CreateGrid(grid, owner, WS_VISIBLE | TCLS_NOTIFY | dwStyle, 250, 210));
        std::vector<TCellColumn> columns(nColumns, MakeColumn("Col", 100));
        ASSERT_TRUE(grid.InsertColumns(-1, columns.data(), nColumns));
        if ((dwStyle & TCLS_ROWHEADER) != 0) {
            TCellColumn fixed = MakeColumn("#", 50);
            ASSERT_TRUE(grid.InsertFixedColumns(-1, &fixed, 1));
        }
        ASSERT_TRUE(grid.SetRowHeight(-1, 20));
        grid.AddRows(nRows);
        CRect rcWindow, rcClient;
        grid.GetWindowRect(&rcWindow);
        grid.GetClientRect(&rcClient);
        // Whatever the window has beyond its client area (headers, borders, scroll bars) is added
        // to the wanted size. If window and client differ by 50 pixels in width, the window
        // becomes 300 wide and the client area 250.
        grid.MoveWindow(0, 0, 250 + rcWindow.Width() - rcClient.Width(), 210 + rcWindow.Height() - rcClient.Height());
        grid.GetClientRect(&rcClient);
        ASSERT_EQ(CRect(0, 0, 250, 210), rcClient);
        // Switched off before the list is emptied, so that a test's expected sequence starts from
        // nothing and holds no messages from the set-up.
        owner.RecordQueries = FALSE;
        owner.Flush();
    }
    void Show()
    {
        // Shown without activation, so that showing the owner does not itself move the focus. The
        // painting is forced at once, and what it reports is dropped with the rest.
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.UpdateWindow();
        owner.Flush();
    }
    // Brings the grid to a known cell and scroll position. The view must be able to show the cell:
    // row 55 with sy 1000 works, since 210 pixels from there show rows 50 to 60.
    void Start(int col, int row, int sx, int sy)
    {
        grid.SendMessage(TCLM_SETCURRENTCELL, col, row);
        // The offsets are set after the cell, so they have the last word. Scrolling can drag the
        // current cell along to keep it in view, which is why the cell is checked again below.
        grid.SendMessage(TCLM_SETSCROLLX, sx, 0);
        grid.SendMessage(TCLM_SETSCROLLY, sy, 0);
        ASSERT_EQ(col, grid.State.CurrentColumn);
        ASSERT_EQ(row, grid.State.CurrentRow);
        owner.Flush();
    }
    // A point given in window coordinates of the grid, on the screen.
    CPoint Screen(int x, int y)
    {
        CRect rcWindow;
        grid.GetWindowRect(&rcWindow);
        return CPoint(rcWindow.left + x, rcWindow.top + y);
    }
    // Non-client mouse messages carry the hit code in wParam and screen coordinates in lParam. The
    // test picks the code itself, so the grid is not asked what lies under the point.
    LRESULT SendNc(UINT message, UINT nHitCode, CPoint ptScreen)
    {
        return grid.SendMessage(message, nHitCode, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    // The cause of the last TCE_STATECHANGED, 0 when there was none.
    INT_PTR LastCause() const
    {
        // The index is unsigned, so it is compared before it is lowered: an empty list ends the
        // loop at once instead of wrapping round to a huge index.
        for (size_t i = owner.Messages.size(); i-- > 0;)
            if (owner.Messages[i].message == TCLN_NOTIFY && owner.Messages[i].code == TCE_STATECHANGED)
                return owner.Messages[i].lParam;
        return 0;
    }
    // The first notification with the code; NULL when there is none.
    const OwnerMessage* Find(UINT nCode) const
    {
        for (const OwnerMessage& m : owner.Messages)
            if (m.message == TCLN_NOTIFY && m.code == nCode)
                return &m;
        return nullptr;
    }
};

// ---- Keys ----

struct KeyCase {
    const char* what;
    UINT key;
    BOOL ctrl, shift;
    // Bits added to the grid's basic style for this case alone.
    DWORD style;
    // With a view of 250 x 210, a vertical offset of 1000 shows rows 50 to 59 whole and half of
    // row 60, so the bottom row is 60 and a page is 10 rows. An offset of 250 across starts in the
    // middle of column 2, which still counts as the left column.
    int col, row, sx, sy;   // the starting state
    UINT cause;             // the command the key gave (0: none)
    int ecol, erow;
    // They are read from the row the key was pressed on, not from the row the cursor has reached
    // by then.
    BOOL marked, readOnly;  // the flags of the starting row afterwards
};

// Both bits are needed before Shift with Up or Down marks a row; the table has a case with each
// one missing, and neither marks.
const DWORD kMulti = TCLS_MULTISELECT | TCLS_SHIFTSELECT;

// clang-format off
const KeyCase kKeyCases[] = {
    {"up",                VK_UP,     0, 0, 0, 2, 5, 150, 0,       TCLM_MOVEUP, 2, 4, 0, 0},
    {"down",              VK_DOWN,   0, 0, 0, 2, 5, 150, 0,       TCLM_MOVEDOWN, 2, 6, 0, 0},
    {"enter",             VK_RETURN, 0, 0, 0, 2, 5, 150, 0,       TCLM_MOVEDOWN, 2, 6, 0, 0},
    {"left",              VK_LEFT,   0, 0, 0, 2, 5, 150, 0,       TCLM_MOVELEFT, 1, 5, 0, 0},
    {"ctrl left",         VK_LEFT,   1, 0, 0, 2, 5, 150, 0,       TCLM_MOVELEFT, 1, 5, 0, 0},
    {"right",             VK_RIGHT,  0, 0, 0, 2, 5, 150, 0,       TCLM_MOVERIGHT, 3, 5, 0, 0},
    {"page up",           VK_PRIOR,  0, 0, 0, 2, 55, 150, 1000,   TCLM_PAGEUP, 2, 45, 0, 0},
    {"shift page up",     VK_PRIOR,  0, 1, 0, 2, 55, 150, 1000,   TCLM_TOPROW, 2, 50, 0, 0},
    {"ctrl page up",      VK_PRIOR,  1, 0, 0, 2, 55, 150, 1000,   TCLM_FIRSTROW, 2, 0, 0, 0},
    {"page down",         VK_NEXT,   0, 0, 0, 2, 55, 150, 1000,   TCLM_PAGEDOWN, 2, 65, 0, 0},
    {"shift page down",   VK_NEXT,   0, 1, 0, 2, 55, 150, 1000,   TCLM_BOTTOMROW, 2, 60, 0, 0},
    {"ctrl page down",    VK_NEXT,   1, 0, 0, 2, 55, 150, 1000,   TCLM_LASTROW, 2, 99, 0, 0},
    {"ctrl shift page down: ctrl first", VK_NEXT, 1, 1, 0, 2, 55, 150, 1000, TCLM_LASTROW, 2, 99, 0, 0},
    {"home",              VK_HOME,   0, 0, 0, 3, 5, 250, 0,       TCLM_PAGELEFT, 1, 5, 0, 0},
    {"shift home",        VK_HOME,   0, 1, 0, 3, 5, 250, 0,       TCLM_LEFTCOLUMN, 2, 5, 0, 0},
    {"ctrl home",         VK_HOME,   1, 0, 0, 3, 5, 250, 0,       TCLM_FIRSTCOLUMN, 0, 5, 0, 0},
    {"end",               VK_END,    0, 0, 0, 0, 5, 0, 0,         TCLM_PAGERIGHT, 2, 5, 0, 0},
    {"shift end",         VK_END,    0, 1, 0, 0, 5, 0, 0,         TCLM_RIGHTCOLUMN, 2, 5, 0, 0},
    {"ctrl end",          VK_END,    1, 0, 0, 0, 5, 0, 0,         TCLM_LASTCOLUMN, 4, 5, 0, 0},
    // marks toggled before Up and Down
    {"shift down marks the row", VK_DOWN, 0, 1, kMulti, 2, 5, 150, 0, TCLM_MOVEDOWN, 2, 6, 1, 0},
    {"shift up marks the row",   VK_UP, 0, 1, kMulti, 2, 5, 150, 0,   TCLM_MOVEUP, 2, 4, 1, 0},
    {"shift down without shift-select, ctrl not looked at", VK_DOWN, 1, 1,
        TCLS_MULTISELECT | TCLS_CTRLREADONLY, 2, 5, 150, 0,           TCLM_MOVEDOWN, 2, 6, 0, 0},
    {"shift down without multi-select", VK_DOWN, 0, 1, TCLS_SHIFTSELECT, 2, 5, 150, 0, TCLM_MOVEDOWN, 2, 6, 0, 0},
    {"ctrl up toggles read-only", VK_UP, 1, 0, TCLS_CTRLREADONLY, 2, 5, 150, 0, TCLM_MOVEUP, 2, 4, 0, 1},
    {"ctrl down toggles read-only", VK_DOWN, 1, 0, TCLS_CTRLREADONLY, 2, 5, 150, 0, TCLM_MOVEDOWN, 2, 6, 0, 1},
    {"ctrl shift down: the mark wins", VK_DOWN, 1, 1, kMulti | TCLS_CTRLREADONLY, 2, 5, 150, 0,
                                                                  TCLM_MOVEDOWN, 2, 6, 1, 0},
    {"shift enter never toggles", VK_RETURN, 0, 1, kMulti, 2, 5, 150, 0, TCLM_MOVEDOWN, 2, 6, 0, 0},
    {"ctrl enter never toggles",  VK_RETURN, 1, 0, TCLS_CTRLREADONLY, 2, 5, 150, 0, TCLM_MOVEDOWN, 2, 6, 0, 0},
    // keys without a command
    {"a letter",          'A',       0, 0, 0, 2, 5, 150, 0,       0, 2, 5, 0, 0},
    {"down on the last row", VK_DOWN, 0, 0, 0, 2, 99, 150, 1790,  0, 2, 99, 0, 0},
};
// clang-format on

TEST_F(TCellInput, KeysWithModifiers)
{
    Make(0);
    // Read once before the loop, so that each case adds its bits to the same base and none of them
    // carry over to the next case.
    DWORD dwBase = grid.GetGridStyle();
    for (const KeyCase& c : kKeyCases) {
        grid.SetGridStyle(dwBase | c.style, FALSE);
        // The keys toggle these flags, so leftovers would reverse a result. Row 5 is marked by the
        // Shift+Down case and is the starting row of the Shift+Up case as well; without clearing,
        // that second toggle would unmark it.
        grid.SelectRow(-1, 0);
        grid.SetRowReadOnly(-1, 0);
        Start(c.col, c.row, c.sx, c.sy);
        {
            // WM_KEYDOWN says nothing about Ctrl or Shift, so their state has to be in place while
            // the message is handled. The block ends it before the checks.
            TModifierKeys keys(c.ctrl, c.shift);
            grid.SendMessage(WM_KEYDOWN, c.key, 0x00480001);
        }
        // Ends the test here rather than read the front of an empty list.
        ASSERT_FALSE(owner.Messages.empty()) << c.what;
        // The key must be reported before anything else happens, since the owner's answer decides
        // whether the grid acts on it.
        const OwnerMessage& first = owner.Messages.front();
        EXPECT_EQ(static_cast<UINT>(TCE_KEYDOWN), first.code) << c.what;
        EXPECT_EQ(static_cast<INT_PTR>(c.key), first.wParam) << c.what;
        EXPECT_EQ(0x00480001, first.lParam) << c.what;   // repeat count and key flags
        // For a letter, or Down on the last row, the expected cause is 0: no state change may be
        // reported at all.
        EXPECT_EQ(static_cast<INT_PTR>(c.cause), LastCause()) << c.what;
        EXPECT_EQ(c.ecol, grid.State.CurrentColumn) << c.what;
        EXPECT_EQ(c.erow, grid.State.CurrentRow) << c.what;
        EXPECT_EQ(c.marked, grid.IsRowSelected(c.row)) << c.what;
        EXPECT_EQ(c.readOnly, grid.IsRowReadOnly(c.row)) << c.what;
        // Checked after each case, so that a damaged state is blamed on the key that caused it and
        // not on a later one.
        EXPECT_GRID_INVARIANTS(grid) << c.what;
    }
}

TEST_F(TCellInput, AToggledMarkIsAskedForFirst)
{
    Make(kMulti);
    Start(0, 5, 0, 0);
    // The owner answers this one question with a refusal. That stops the mark but not the move.
    owner.NotifyAnswers[TCE_SELECTIONCHANGING] = TCL_HANDLED;
    {
        TModifierKeys keys(FALSE, TRUE);
        grid.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    }
    static const ExpectedMessage expected[] = {
        {TCLN_NOTIFY, TCE_KEYDOWN, VK_DOWN, 1, kAll},
        {TCLN_NOTIFY, TCE_SELECTIONCHANGING, 5, 2, kAll},   // refused: the row stays unmarked
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_MOVEDOWN, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, expected);
    EXPECT_FALSE(grid.IsRowSelected(5));
    // The cursor goes from row 5 to row 6 although the mark was refused.
    EXPECT_EQ(6, grid.State.CurrentRow);
}

TEST_F(TCellInput, TheOwnerCanTakeTheKeys)
{
    Make(0);
    // Once the owner has handled the key, the sequence ends with the notification: no question
    // about a state change follows, and the current row stays 0.
    owner.NotifyAnswers[TCE_KEYDOWN] = TCL_HANDLED;
    EXPECT_EQ(0, grid.SendMessage(WM_KEYDOWN, VK_DOWN, 1));
    static const ExpectedMessage expected[] = {{TCLN_NOTIFY, TCE_KEYDOWN, VK_DOWN, 1, kAll}};
    EXPECT_SEQUENCE(owner, expected);
    EXPECT_EQ(0, grid.State.CurrentRow);
    // Characters and key-ups are only reported.
    owner.Flush();
    grid.SendMessage(WM_CHAR, 'a', 1);
    // Bits 30 and 31 are set as in a real key-up: the key was down before and is now being
    // released. The grid must hand the value on unaltered.
    grid.SendMessage(WM_KEYUP, VK_DOWN, 0xC0000001);
    static const ExpectedMessage reported[] = {
        {TCLN_NOTIFY, TCE_CHAR, 'a', 1, kAll},
        {TCLN_NOTIFY, TCE_KEYUP, VK_DOWN, static_cast<INT_PTR>(0xC0000001u), kAll},
    };
    EXPECT_SEQUENCE(owner, reported);
    // An exact match: the grid asks a dialog for the arrow keys and for nothing more, so it does
    // not claim Tab through this answer.
    EXPECT_EQ(DLGC_WANTARROWS, grid.SendMessage(WM_GETDLGCODE));
}

TEST_F(TCellInput, TabMovesTheDialogFocus)
{
    // In WM_NEXTDLGCTL an lParam of 0 makes wParam a direction: 0 for the next control, 1 for the
    // previous one. Shift turns the direction round, while Ctrl+Tab goes forward like a plain Tab.
    Make(0);
    grid.SendMessage(WM_KEYDOWN, VK_TAB, 1);
    {
        TModifierKeys keys(FALSE, TRUE);
        grid.SendMessage(WM_KEYDOWN, VK_TAB, 1);
    }
    {
        TModifierKeys keys(TRUE, FALSE);
        grid.SendMessage(WM_KEYDOWN, VK_TAB, 1);
    }
    static const ExpectedMessage expected[] = {
        {TCLN_NOTIFY, TCE_KEYDOWN, VK_TAB, 1, kAll}, {WM_NEXTDLGCTL, 0, 0, 0, X::WParam | X::LParam},
        {TCLN_NOTIFY, TCE_KEYDOWN, VK_TAB, 1, kAll}, {WM_NEXTDLGCTL, 0, 1, 0, X::WParam | X::LParam},
        {TCLN_NOTIFY, TCE_KEYDOWN, VK_TAB, 1, kAll}, {WM_NEXTDLGCTL, 0, 0, 0, X::WParam | X::LParam},
    };
    // No state change is in the list, so Tab leaves the current cell alone.
    EXPECT_SEQUENCE(owner, expected);
}

TEST_F(TCellInput, QueuedRepeatsOfAKeyAreCarriedOutOnce)
{
    Make(0);
    Start(0, 5, 0, 0);
    // Posted, not sent: the repeats have to be waiting in the queue together for the grid to drop
    // them. Bit 30 of the value marks a key that was already down, as in auto-repeat.
    for (int i = 0; i < 5; i++)
        grid.PostMessage(WM_KEYDOWN, VK_DOWN, 0x40000001);
    PumpMessages();
    // Five queued messages move the cursor one row, from 5 to 6.
    EXPECT_EQ(6, grid.State.CurrentRow);
    int nKeys = 0;
    for (const OwnerMessage& m : owner.Messages)
        nKeys += m.message == TCLN_NOTIFY && m.code == TCE_KEYDOWN ? 1 : 0;
    // The dropped repeats are not reported to the owner either.
    EXPECT_EQ(1, nKeys);

    // Other keys in between: each is carried out.
    grid.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    grid.PostMessage(WM_KEYDOWN, VK_RIGHT, 1);
    grid.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    PumpMessages();
    EXPECT_EQ(8, grid.State.CurrentRow);
    EXPECT_EQ(1, grid.State.CurrentColumn);
}

// ---- Clicks in the cells ----

TEST_F(TCellInput, AClickMakesTheCellCurrentAndTakesTheFocus)
{
    Make(0);
    Show();
    ::SetFocus(NULL);
    owner.Flush();
    // With nothing scrolled, x 160 lies in column 1 (100 to 199) and y 65 in row 3 (60 to 79).
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 65));
    EXPECT_EQ(1, grid.State.CurrentColumn);
    EXPECT_EQ(3, grid.State.CurrentRow);
    // The order matters: the owner is asked first, then the cell moves, and only then does the
    // grid take the focus, which is a second state change with its own question.
    static const ExpectedMessage expected[] = {
        {TCLN_NOTIFY, TCE_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 65), kAll},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_GOTOCELL, kCode | X::LParam},
        {TCLN_NOTIFY, TCE_SETFOCUS, 0, 0, kCode},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, expected);
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());

    // A click into the partly visible column scrolls it into view.
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 10));
    EXPECT_EQ(2, grid.State.CurrentColumn);
    EXPECT_EQ(50, grid.State.ScrollX);

    // Refused by the owner: nothing happens.
    owner.NotifyAnswers[TCE_LBUTTONDOWN] = TCL_HANDLED;
    owner.Flush();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(2, grid.State.CurrentColumn);
    // The one message is the notification that was refused; no state change follows it.
    EXPECT_EQ(1u, owner.Messages.size());

    // The other buttons only notify.
    owner.Flush();
    // Pairs of the window message sent and the notification code expected for it. The refusal set
    // above concerns TCE_LBUTTONDOWN, which none of these gives.
    const UINT buttons[][2] = {{WM_LBUTTONUP, TCE_LBUTTONUP},       {WM_LBUTTONDBLCLK, TCE_LBUTTONDBLCLK},
                               {WM_RBUTTONDOWN, TCE_RBUTTONDOWN},   {WM_RBUTTONUP, TCE_RBUTTONUP},
                               {WM_RBUTTONDBLCLK, TCE_RBUTTONDBLCLK}};
    for (const auto& b : buttons)
        grid.SendMessage(b[0], MK_RBUTTON, MAKELPARAM(10, 10));
    // The count is settled first because the loop below reads five entries by index.
    ASSERT_EQ(5u, owner.Messages.size());
    for (size_t i = 0; i < 5; i++) {
        EXPECT_EQ(buttons[i][1], owner.Messages[i].code);
        EXPECT_EQ(MAKELPARAM(10, 10), owner.Messages[i].lParam);
    }
    EXPECT_EQ(2, grid.State.CurrentColumn);
}

TEST_F(TCellInput, ClicksIntoTheFillerGoToTheLastRowOrColumn)
{
    // Rows end at y 60 and columns at x 200, so the rest of the view belongs to no cell.
    Make(0, 3, 2);   // 200 x 60 pixels of cells in the 250 x 210 view
    struct Case {
        int x, y;
        int col, row;
    };
    // The two axes are limited separately: at (230, 30) the column is cut back to the last one, 1,
    // while the row is the one really hit, 30 / 20 = 1. The final case lies inside a cell and
    // guards the ordinary path.
    const Case cases[] = {
        {230, 150, 1, 2},   // below and right of every cell
        {230, 30, 1, 1},    // right of the last column
        {50, 150, 0, 2},    // below the last row
        {150, 10, 1, 0},
    };
    for (const Case& c : cases) {
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(c.col, grid.State.CurrentColumn) << c.x << "," << c.y;
        EXPECT_EQ(c.row, grid.State.CurrentRow) << c.x << "," << c.y;
        EXPECT_GRID_INVARIANTS(grid);
    }
}

// ---- Headers ----

TEST_F(TCellInput, HeaderClicksMoveToTheColumnOrRow)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER);
    Start(0, 4, 0, 0);
    int yHeader = grid.GetHeaderTop() + 2;
    CPoint pt = Screen(grid.GetCellsLeft() + 220, yHeader);   // column 2, partly visible
    SendNc(WM_NCLBUTTONDOWN, TCLHT_COLUMN, pt);
    EXPECT_EQ(2, grid.State.CurrentColumn);
    // A click on a title changes the column alone, and a click in the row header further down
    // changes the row alone.
    EXPECT_EQ(4, grid.State.CurrentRow);
    EXPECT_EQ(50, grid.State.ScrollX);
    // The focus entries are optional here: unlike the test of cell clicks, this one neither shows
    // the owner nor takes the focus away beforehand.
    const ExpectedMessage column[] = {
        {TCLN_NOTIFY, TCE_NCLBUTTONDOWN, TCLHT_COLUMN, MAKELPARAM(pt.x, pt.y), kAll},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_GOTOCELL, kCode | X::LParam},
        {TCLN_NOTIFY, TCE_SETFOCUS, 0, 0, kCode | X::Optional},
        {TCLN_STATECHANGING, 0, 0, 0, X::Optional},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam | X::Optional},
    };
    EXPECT_SEQUENCE(owner, column);

    owner.Flush();
    // Five pixels into row 7, counted from the top of the client area, since the column header
    // above it is not part of the rows.
    SendNc(WM_NCLBUTTONDOWN, TCLHT_ROW, Screen(grid.GetBorderX() + 10, grid.GetClientTop() + 7 * 20 + 5));
    EXPECT_EQ(2, grid.State.CurrentColumn);
    EXPECT_EQ(7, grid.State.CurrentRow);

    // The owner takes the click: no move.
    owner.NotifyAnswers[TCE_NCLBUTTONDOWN] = TCL_HANDLED;
    SendNc(WM_NCLBUTTONDOWN, TCLHT_ROW, Screen(grid.GetBorderX() + 10, grid.GetClientTop() + 2 * 20 + 5));
    // A click that was carried out would have made row 2 current.
    EXPECT_EQ(7, grid.State.CurrentRow);
}

struct DragCase {
    const char* what;
    int xTo;                // client x the mouse is let go at (its drag started 2 pixels left of the edge)
    UINT finish;            // WM_LBUTTONUP, or the message that cancels
    // Column 1 starts at x 100, so letting go at 240 gives 140 and at 150 gives 50. Letting go at
    // 50 would give -50 and is raised to 4; at 400 it would give 300 and is held to 250, the width
    // of the client area.
    int width;              // the width afterwards
};

TEST_F(TCellInput, DraggingAColumnEdge)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_COLSIZE);
    // clang-format off
    const DragCase cases[] = {
        {"wider",                          240, WM_LBUTTONUP, 140},
        {"narrower",                       150, WM_LBUTTONUP, 50},
        {"left of the column's start",     50,  WM_LBUTTONUP, 4},
        {"beyond the client's right edge", 400, WM_LBUTTONUP, 250},
        {"cancelled by Esc",               240, WM_KEYDOWN, 100},
        {"cancelled by the right button",  240, WM_RBUTTONDOWN, 100},
        {"let go where it started",        198, WM_LBUTTONUP, 100},
    };
    // clang-format on
    for (const DragCase& c : cases) {
        // Undoes the width left by the case before. The flush after it matters too: Find must not
        // come across a width question from an earlier drag.
        grid.SetColumnWidth(1, 100);
        owner.Flush();
        int y = grid.GetHeaderTop() + 2;
        // The mouse goes down 2 pixels left of column 1's right edge (grid x 200).
        CPoint down = Screen(grid.GetCellsLeft() + 198, y);
        // The mouse messages are queued before the button goes down, because the drag is carried
        // out inside the handling of that click and reads them from there. SendNc returns when the
        // drag is over. The coordinates are client ones, unlike those of the click.
        grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.xTo, 5));
        if (c.finish == WM_KEYDOWN)
            grid.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        else
            grid.PostMessage(c.finish, 0, MAKELPARAM(c.xTo, 5));
        SendNc(WM_NCLBUTTONDOWN, TCLHT_COLSIZE, down);
        EXPECT_EQ(c.width, grid.GetColumnWidth(1)) << c.what;
        const OwnerMessage* pAsked = Find(TCE_COLUMNWIDTHCHANGING);
        // A drag that ends where it began is no change, so the owner must not be asked, just as
        // for a cancelled one.
        BOOL bCommitted = c.finish == WM_LBUTTONUP && c.xTo != 198;
        ASSERT_EQ(bCommitted, pAsked != nullptr) << c.what;
        if (pAsked != nullptr) {
            EXPECT_EQ(1, pAsked->wParam) << c.what;
            EXPECT_EQ(c.width, pAsked->lParam) << c.what;
        }
        // Whichever way the drag ended, the mouse must be free again, or other windows would get
        // no mouse input.
        EXPECT_EQ(nullptr, ::GetCapture()) << c.what;
        EXPECT_GRID_INVARIANTS(grid) << c.what;
    }

    // The owner refuses the new width.
    owner.NotifyAnswers[TCE_COLUMNWIDTHCHANGING] = TCL_HANDLED;
    grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(240, 5));
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(240, 5));
    SendNc(WM_NCLBUTTONDOWN, TCLHT_COLSIZE, Screen(grid.GetCellsLeft() + 198, grid.GetHeaderTop() + 2));
    // The last case above left the width at 100, and an accepted drag would have made it 140.
    EXPECT_EQ(100, grid.GetColumnWidth(1));
}

TEST_F(TCellInput, DraggingAFixedColumnEdge)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_COLSIZE);
    int y = grid.GetHeaderTop() + 2;
    // The fixed column's edge lies at window x BorderX + 50, client x -2 is inside its zone.
    ASSERT_EQ(0, grid.GetBorderX());
    grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 5));
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
    SendNc(WM_NCLBUTTONDOWN, TCLHT_FIXEDSIZE, Screen(48, y));
    // Client x 30 is 80 in window coordinates, as the cells begin at 50. The column starts at
    // window x 0, so it becomes 80 wide.
    EXPECT_EQ(80, grid.GetFixedColumnWidth(0));
    const OwnerMessage* pAsked = Find(TCE_FIXEDWIDTHCHANGING);
    ASSERT_NE(nullptr, pAsked);
    EXPECT_EQ(0, pAsked->wParam);
    EXPECT_EQ(80, pAsked->lParam);
    EXPECT_GRID_INVARIANTS(grid);

    // Far to the right: the window's width less the other fixed columns (none) and 4 pixels.
    CRect rcWindow;
    grid.GetWindowRect(&rcWindow);
    // Computed anew, because the edge moved with the first drag.
    int xEdge = grid.GetCellsLeft() - 2;   // 78 in window coordinates, client x -2
    grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 5));
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(2000, 5));
    SendNc(WM_NCLBUTTONDOWN, TCLHT_FIXEDSIZE, Screen(xEdge, y));
    EXPECT_EQ(rcWindow.Width() - 4, grid.GetFixedColumnWidth(0));
}

// A row drag from row 3's sizing zone (client y 78, the row ends at 80) down to client y 100.
class TCellRowDrag : public TCellInput, public testing::WithParamInterface<DWORD>
{
};

TEST_P(TCellRowDrag, SizesEveryRow)
{
    // The test runs once with 0 and once with TCLS_KEEPROWHEIGHT.
    DWORD dwKeep = GetParam();
    Make(TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_ROWSIZE | dwKeep);
    // The x is negative because the mouse moves in the row header, left of the client area.
    grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, 100));
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(-20, 100));
    SendNc(WM_NCLBUTTONDOWN, TCLHT_ROWSIZE, Screen(grid.GetBorderX() + 10, grid.GetClientTop() + 78));
    // The bar's bottom edge (2 pixels below where it was let go) less the row's top.
    EXPECT_EQ(102 - 60, grid.GetRowHeight(0));
    // The rows share one height: dragging the edge of row 3 changes the first and the last row as
    // well.
    EXPECT_EQ(42, grid.GetRowHeight(99));
    const OwnerMessage* pAsked = Find(TCE_ROWHEIGHTCHANGING);
    ASSERT_NE(nullptr, pAsked);
    // The style changes what the owner is asked about, the dragged row or -1, but not the outcome:
    // the height is 42 for both parameters.
    EXPECT_EQ(dwKeep != 0 ? 3 : -1, pAsked->wParam);
    EXPECT_EQ(42, pAsked->lParam);
    EXPECT_GRID_INVARIANTS(grid);

    // Up beyond the row's top: the smallest height.
    owner.Flush();
    grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, 0));
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(-20, 0));
    // The rows are 42 high now, so y 40 is 2 pixels above the edge of row 0. Letting go at 0 puts
    // the bar's bottom edge at 2, which would give a height of 2; the limit makes it 4.
    SendNc(WM_NCLBUTTONDOWN, TCLHT_ROWSIZE, Screen(grid.GetBorderX() + 10, grid.GetClientTop() + 40));
    EXPECT_EQ(4, grid.GetRowHeight(0));
    EXPECT_GRID_INVARIANTS(grid);
}

INSTANTIATE_TEST_SUITE_P(RowHeight, TCellRowDrag, testing::Values(0u, static_cast<DWORD>(TCLS_KEEPROWHEIGHT)));

TEST_F(TCellInput, SizingZonesWithoutTheSizingStyleDoNothing)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER);
    grid.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(240, 5));
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(240, 5));
    // The hit code claims a sizing zone although the style is missing, so the grid must look at
    // its style as well before it starts a drag.
    SendNc(WM_NCLBUTTONDOWN, TCLHT_COLSIZE, Screen(grid.GetCellsLeft() + 198, grid.GetHeaderTop() + 2));
    EXPECT_EQ(100, grid.GetColumnWidth(1));
    EXPECT_EQ(nullptr, Find(TCE_COLUMNWIDTHCHANGING));
    PumpMessages();   // the mouse messages meant for a drag that did not start
}

TEST_F(TCellInput, SizingCursors)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_COLSIZE | TCLS_ROWSIZE);
    HCURSOR hArrow = ::LoadCursor(NULL, IDC_ARROW);
    HCURSOR hRowSize = ::LoadCursorA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(TCL_IDC_ROWSIZE));
    // Checked before the table is built, because a NULL cursor there has another meaning: the
    // arrow stays.
    ASSERT_NE(nullptr, hRowSize) << "the grid's cursor resource is linked into the program";
    struct Case {
        UINT hit;
        DWORD remove;       // style bits taken away
        HCURSOR cursor;     // NULL: the arrow stays
    };
    const Case cases[] = {
        {TCLHT_COLSIZE, 0, ::LoadCursor(NULL, IDC_SIZEWE)},
        {TCLHT_FIXEDSIZE, 0, ::LoadCursor(NULL, IDC_SIZEWE)},
        {TCLHT_ROWSIZE, 0, hRowSize},
        {TCLHT_COLSIZE, TCLS_COLSIZE, NULL},
        {TCLHT_ROWSIZE, TCLS_ROWSIZE, NULL},
    };
    DWORD dwStyle = grid.GetGridStyle();
    for (const Case& c : cases) {
        // Built from the style saved before the loop, so that a bit removed for one case is back
        // for the next.
        grid.SetGridStyle(dwStyle & ~c.remove, FALSE);
        ::SetCursor(hArrow);
        // The hit code goes in the low word and the mouse message in the high word, as Windows
        // sends them. The grid answers TRUE even where the arrow stays.
        EXPECT_EQ(TRUE, grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.m_hWnd),
                                         MAKELPARAM(c.hit, WM_MOUSEMOVE)));
        // The arrow was set just before the message, so a sizing cursor left over from the
        // previous case cannot pass for a result.
        EXPECT_EQ(c.cursor != NULL ? c.cursor : hArrow, ::GetCursor()) << c.hit;
    }
}

// ---- Font picking ----

class TCellFontPick : public TCellInput
{
protected:
    // Answers the font dialog with a 30-pixel font.
    static INT_PTR ChooseBig(CModalRequest& req)
    {
        // The request carries the LOGFONT that the dialog would fill in. Writing to it and
        // returning IDOK is the same to the grid as a user's choice.
        LOGFONT* pFont = static_cast<LOGFONT*>(req.pData);
        // A negative lfHeight asks for the height of the characters, without the internal leading
        // that a positive one includes.
        pFont->lfHeight = -30;
        pFont->lfWeight = FW_BOLD;
        strcpy(pFont->lfFaceName, "Arial");
        return IDOK;
    }
};

TEST_F(TCellFontPick, ADoubleClickOnATitleChoosesTheColumnFont)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_FONTPICK);
    // Takes the dialog requests for as long as it lives: ChooseBig answers them and m_requests
    // keeps them for the checks.
    CScopedModalHandler handler(ChooseBig);
    int y = grid.GetHeaderTop() + 2;
    SendNc(WM_NCLBUTTONDBLCLK, TCLHT_COLUMN, Screen(grid.GetCellsLeft() + 150, y));
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(CModalRequest::fontDialog, handler.m_requests[0].kind);
    EXPECT_EQ(grid.m_hWnd, handler.m_requests[0].hOwner);
    EXPECT_EQ(static_cast<DWORD>(CF_SCREENFONTS | CF_EFFECTS), handler.m_requests[0].dwFlags);
    // The grid starts with font 0 alone. The chosen font is added as 1 and given to column 1, the
    // one under x 150, while column 0 stays with font 0.
    ASSERT_EQ(2, grid.GetFontCount());
    EXPECT_EQ(1, grid.GetColumnFont(1));
    EXPECT_EQ(0, grid.GetColumnFont(0));
    // The row height follows the larger font.
    EXPECT_EQ(grid.CalcDefaultRowHeight(), grid.GetRowHeight(0));
    EXPECT_GT(grid.GetRowHeight(0), 20);
    EXPECT_GRID_INVARIANTS(grid);

    // The fixed column's title: the same font is found again, not added.
    SendNc(WM_NCLBUTTONDBLCLK, TCLHT_FIXEDTITLE, Screen(grid.GetBorderX() + 10, y));
    // ChooseBig gives the same description again, so the list must not grow; the fixed column
    // shares index 1.
    EXPECT_EQ(2, grid.GetFontCount());
    EXPECT_EQ(1, grid.GetFixedColumn(0)->Font);
    EXPECT_EQ(nullptr, Find(TCE_NCLBUTTONDOWN));   // a double click notifies nothing
}

TEST_F(TCellFontPick, KeepRowHeightKeepsTheHeight)
{
    Make(TCLS_COLHEADER | TCLS_FONTPICK | TCLS_KEEPROWHEIGHT);
    CScopedModalHandler handler(ChooseBig);
    SendNc(WM_NCLBUTTONDBLCLK, TCLHT_COLUMN, Screen(grid.GetCellsLeft() + 50, grid.GetHeaderTop() + 2));
    EXPECT_EQ(1, grid.GetColumnFont(0));
    // The column has the 30-pixel font, yet the height set by Make stays.
    EXPECT_EQ(20, grid.GetRowHeight(0));
}

TEST_F(TCellFontPick, ARightClickOnTheHeaderChoosesTheHeaderFont)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_FONTPICK);
    Show();
    ::SetFocus(NULL);
    owner.Flush();
    // Kept for comparison: the header has to grow once it uses the larger font.
    int nHeader = grid.GetHeaderHeight();
    CScopedModalHandler handler(ChooseBig);
    CPoint pt = Screen(grid.GetCellsLeft() + 150, grid.GetHeaderTop() + 2);
    SendNc(WM_NCRBUTTONDOWN, TCLHT_COLUMN, pt);
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(1, grid.GetHeaderFont());
    // One choice sets the font of both headers, the titles and the fixed part.
    EXPECT_EQ(1, grid.GetFixedFont());
    EXPECT_GT(grid.GetHeaderHeight(), nHeader);
    const OwnerMessage* pNotified = Find(TCE_NCRBUTTONDOWN);
    ASSERT_NE(nullptr, pNotified);
    EXPECT_EQ(MAKELPARAM(pt.x, pt.y), pNotified->lParam);
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());

    // In the row header: no dialog.
    SendNc(WM_NCRBUTTONDOWN, TCLHT_ROW, Screen(grid.GetBorderX() + 10, grid.GetClientTop() + 30));
    // Still the single request from the click on the title.
    EXPECT_EQ(1u, handler.m_requests.size());
}

TEST_F(TCellFontPick, WithoutTheStyleOrWhenCancelledNothingChanges)
{
    Make(TCLS_COLHEADER | TCLS_ROWHEADER);
    Show();
    ::SetFocus(NULL);
    owner.Flush();
    CScopedModalHandler handler(ChooseBig);
    CPoint pt = Screen(grid.GetCellsLeft() + 150, grid.GetHeaderTop() + 2);
    // This double click must leave no trace: the expected list below begins with the right click
    // that comes after it.
    SendNc(WM_NCLBUTTONDBLCLK, TCLHT_COLUMN, pt);
    SendNc(WM_NCRBUTTONDOWN, TCLHT_COLUMN, pt);
    EXPECT_TRUE(handler.m_requests.empty());
    // The right click only notifies and takes the focus.
    static const ExpectedMessage expected[] = {
        {TCLN_NOTIFY, TCE_NCRBUTTONDOWN, TCLHT_COLUMN, MAKELPARAM(pt.x, pt.y), kAll},
        {TCLN_NOTIFY, TCE_SETFOCUS, 0, 0, kCode},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, expected);
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());

    grid.SetGridStyle(grid.GetGridStyle() | TCLS_FONTPICK, FALSE);
    // The queued answer takes the place of ChooseBig for the next dialog. The request is still
    // recorded, but no font is added and the column keeps font 0.
    handler.QueueAnswer(IDCANCEL);
    SendNc(WM_NCLBUTTONDBLCLK, TCLHT_COLUMN, pt);
    EXPECT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(1, grid.GetFontCount());
    EXPECT_EQ(0, grid.GetColumnFont(1));
}

// ---- Scroll bars ----

TEST_F(TCellInput, ScrollBarMessagesUseTheTrackPosition)
{
    Make(WS_HSCROLL | WS_VSCROLL);
    // Row 5 covers y 100 to 119 and stays visible while the view scrolls by 60, so the scrolling
    // does not have to move the cursor.
    Start(0, 5, 0, 0);
    // Line and page codes of the vertical bar keep the message's position: a number of rows.
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 3), 0);
    // Three rows of 20 pixels, taken from the high word of wParam.
    EXPECT_EQ(60, grid.State.ScrollY);
    const OwnerMessage* pBar = Find(TCE_VSCROLL);
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(SB_LINEDOWN, pBar->wParam);
    EXPECT_EQ(3, pBar->lParam);
    EXPECT_EQ(TCLM_VSCROLL, LastCause());

    // The thumb codes take the bar's position, not the message's 16-bit one.
    owner.Flush();
    // The bar and the message are given different positions, 1234 and 7, so the result shows which
    // one was used. The message has 16 bits for it, too few for the pixel height of a long grid.
    grid.SetScrollPos(SB_VERT, 1234, FALSE);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(1234, grid.State.ScrollY);
    pBar = Find(TCE_VSCROLL);
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(1234, pBar->lParam);

    // Horizontally every code takes it.
    owner.Flush();
    grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 9), 0);
    // One step of 20 pixels; the 9 in the message has no effect.
    EXPECT_EQ(20, grid.State.ScrollX);
    pBar = Find(TCE_HSCROLL);
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(SB_LINERIGHT, pBar->wParam);
    EXPECT_EQ(0, pBar->lParam);   // the bar's position before the step
    grid.SetScrollPos(SB_HORZ, 130, FALSE);
    grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(130, grid.State.ScrollX);

    // The owner can take the scrolling.
    owner.NotifyAnswers[TCE_VSCROLL] = TCL_HANDLED;
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // The page step was refused, so the position set with the thumb remains.
    EXPECT_EQ(1234, grid.State.ScrollY);
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellInput, AScrollBarControlIsReadForItsPosition)
{
    // The grid has no scroll bar styles here, so the position has to come from the control whose
    // handle is in lParam.
    Make(0);
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_HORZ, CRect(0, 300, 200, 316), &owner, 7));
    // Range 0 to 499 for 500 pixels of columns, with a page of 250. The highest position is then
    // 499 - 250 + 1 = 250, so 150 is kept as given.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_POS | SIF_PAGE, 0, 499, 250, 150, 0};
    bar.SetScrollInfo(&si, FALSE);
    grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(150, grid.State.ScrollX);
    const OwnerMessage* pBar = Find(TCE_HSCROLL);
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(150, pBar->lParam);
}

// ---- Focus ----

TEST_F(TCellInput, FocusMovesBetweenTheGridAndAnotherWindow)
{
    Make(0);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE, 300, 0, 50, 50,
                               owner.m_hWnd, NULL));
    Show();
    // The other window takes the focus before the flush, so that the grid gains it from a known
    // window and the list starts empty.
    other.SetFocus();
    owner.Flush();

    grid.SetFocus();
    // The notification names the opposite window: on gaining the focus the one that had it, and on
    // losing it the one that gets it.
    const ExpectedMessage gained[] = {
        {TCLN_NOTIFY, TCE_SETFOCUS, reinterpret_cast<INT_PTR>(other.m_hWnd), 0, kAll},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, gained);
    EXPECT_EQ(1, grid.State.Focus);
    EXPECT_EQ(1, grid.State.OwnFocus);

    owner.Flush();
    other.SetFocus();
    const ExpectedMessage lost[] = {
        {TCLN_NOTIFY, TCE_KILLFOCUS, reinterpret_cast<INT_PTR>(other.m_hWnd), 0, kAll},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, lost);
    EXPECT_EQ(0, grid.State.Focus);
    EXPECT_EQ(0, grid.State.OwnFocus);

    // The owner can keep the flags as they are.
    owner.NotifyAnswers[TCE_SETFOCUS] = TCL_HANDLED;
    grid.SetFocus();
    // The window does have the focus here, but the flags stay 0, because the refusal comes before
    // the state change.
    EXPECT_EQ(0, grid.State.Focus);
    other.DestroyWindow();
}

TEST_F(TCellInput, TheFocusPassesToTheEditorOfAnEditableCell)
{
    Make(TCLS_EDITABLE);
    CWnd* pEditor = grid.Editors[0].get();
    // Set by hand: the test wants the focus to pass on without first starting an edit.
    grid.ActiveEditor = pEditor;
    Show();
    ::SetFocus(NULL);
    owner.Flush();
    grid.SetFocus();
    EXPECT_EQ(pEditor->m_hWnd, ::GetFocus());
    // The grid had the focus for a moment and gave it to its child.
    EXPECT_EQ(1, grid.State.Focus);
    EXPECT_EQ(0, grid.State.OwnFocus);
    const OwnerMessage* pKill = Find(TCE_KILLFOCUS);
    ASSERT_NE(nullptr, pKill);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(pEditor->m_hWnd), pKill->wParam);

    // A read-only row keeps the focus in the grid.
    ::SetFocus(NULL);
    // Row 0 is the current row, so the current cell can no longer be edited and the editor must
    // not get the focus.
    grid.SetRowReadOnly(0, 1);
    grid.SetFocus();
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());
    EXPECT_EQ(1, grid.State.OwnFocus);
}

// ---- Repaint economy ----

// Collects the non-client regions painted (window coordinates).
class TNcRecordingCell : public TTestCell
{
public:
    // An empty region has to exist from the start, as CombineRgn needs a valid target.
    TNcRecordingCell() { Painted.CreateRectRgn(0, 0, 0, 0); }
    // Adds up the regions of all calls until Change resets the sum, and then paints as usual. A
    // call without a region adds nothing to the sum.
    void PaintNonClient(CDC* pDC, CRgn* pRgn) override
    {
        if (pRgn != NULL)
            Painted.CombineRgn(&Painted, pRgn, RGN_OR);
        TTestCell::PaintNonClient(pDC, pRgn);
    }
    CRgn Painted;
};

// A region made of rectangles.
struct TRegion {
    CRgn rgn;
    TRegion(std::initializer_list<CRect> rects)
    {
        // Begins empty and adds one rectangle at a time, so overlaps do no harm and an empty list
        // gives the empty region, which the tests use for "nothing painted".
        rgn.CreateRectRgn(0, 0, 0, 0);
        for (const CRect& rc : rects) {
            CRgn part;
            part.CreateRectRgnIndirect(&rc);
            rgn.CombineRgn(&rgn, &part, RGN_OR);
        }
    }
};

// Compares the areas covered, not the rectangles they were written with, and describes both
// regions when they differ.
testing::AssertionResult SameRegion(const char* pszWhat, const CRgn& actual, const TRegion& expected)
{
    if (actual.EqualRgn(&expected.rgn))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << pszWhat << ": expected " << DescribeRegion(expected.rgn) << ", actual "
                                       << DescribeRegion(actual);
}

class TCellRepaintEconomy : public testing::Test
{
protected:
    TRecordingOwner owner;
    TNcRecordingCell grid;
    CRect rowHeader, columnHeader;   // the bands, window coordinates

    // Headers, 5 columns of 100, 100 rows of 20 and a client area of 250 x 200.
    void SetUp() override
    {
        // The client area is 200 high, exactly 10 rows, so that a scroll by one row uncovers one
        // whole row and no partly visible one blurs the expected strips.
        ASSERT_TRUE(owner.CreateOwner(600, 500));
        ASSERT_TRUE(CreateGrid(grid, owner, WS_VISIBLE | TCLS_COLHEADER | TCLS_ROWHEADER, 250, 200));
        std::vector<TCellColumn> columns(5, MakeColumn("Col", 100));
        grid.InsertColumns(-1, columns.data(), 5);
        TCellColumn fixed = MakeColumn("#", 50);
        grid.InsertFixedColumns(-1, &fixed, 1);
        grid.SetRowHeight(-1, 20);
        grid.AddRows(100);
        CRect rcWindow, rcClient;
        grid.GetWindowRect(&rcWindow);
        grid.GetClientRect(&rcClient);
        grid.MoveWindow(0, 0, 250 + rcWindow.Width() - rcClient.Width(), 200 + rcWindow.Height() - rcClient.Height());
        grid.GetClientRect(&rcClient);
        ASSERT_EQ(CRect(0, 0, 250, 200), rcClient);
        // Read after the final resize, because the bands depend on the size of the window.
        grid.GetRowHeaderRect(&rowHeader);
        grid.GetColumnHeaderRect(&columnHeader);
        owner.RecordQueries = FALSE;
        // Topmost and away from the corner where other test programs put their windows: a window
        // covering the grid would add its area to what scrolling invalidates.
        ::SetWindowPos(owner.m_hWnd, HWND_TOPMOST, 640, 480, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Paints everything now; from here on a pending region can come from the change under test
        // alone.
        owner.UpdateWindow();
    }
    void TearDown() override { owner.ShowWindow(SW_HIDE); }

    void Start(int col, int row, int sx, int sy)
    {
        grid.SendMessage(TCLM_SETCURRENTCELL, col, row);
        grid.SendMessage(TCLM_SETSCROLLX, sx, 0);
        grid.SendMessage(TCLM_SETSCROLLY, sy, 0);
    }
    // Runs the engine and applies the state without painting; returns the update region of the
    // client area, read before anything is painted.
    void Change(TCellChangeKind nKind, int a, int b, CRgn* pClientUpdate)
    {
        // Pending painting is finished first and the recording emptied after it; the other way
        // round, the old painting would count as part of the change.
        grid.UpdateWindow();
        grid.Painted.SetRectRgn(0, 0, 0, 0);
        TCellState old, now;
        ASSERT_TRUE(grid.ChangeState(nKind, a, b, &old, &now, TRUE));
        ASSERT_TRUE(grid.ApplyState(&old, &now, TRUE));
        pClientUpdate->CreateRectRgn(0, 0, 0, 0);
        // Must come before the next UpdateWindow, which paints the region and so empties it. FALSE
        // leaves the background unerased.
        grid.GetUpdateRgn(pClientUpdate, FALSE);
    }
    // What was painted of a band (window coordinates) once the grid is brought up to date.
    void PaintedIn(const CRect& band, CRgn* pPainted)
    {
        grid.UpdateWindow();
        CRgn rgnBand;
        rgnBand.CreateRectRgnIndirect(&band);
        pPainted->CreateRectRgn(0, 0, 0, 0);
        // Cuts the recording down to the band, so that painting in the other header or the border
        // does not count.
        pPainted->CombineRgn(&grid.Painted, &rgnBand, RGN_AND);
    }
};

TEST_F(TCellRepaintEconomy, AOneRowScrollInvalidatesTheStripAndTheMarkedRows)
{
    // One row down from the top row: the cursor is dragged from row 0 to row 1.
    CRgn client, rows, titles;
    Change(TCK_VSCROLL, SB_LINEDOWN, 0, &client);
    EXPECT_EQ(20, grid.State.ScrollY);
    EXPECT_EQ(1, grid.State.CurrentRow);
    // The bottom 20 pixels are the row scrolled in. The top 20 pixels are row 1, which has taken
    // the marking from row 0.
    EXPECT_TRUE(SameRegion("cells", client, TRegion{{0, 0, 250, 20}, {0, 180, 250, 200}}));
    PaintedIn(rowHeader, &rows);
    int top = rowHeader.top, bottom = rowHeader.bottom;
    EXPECT_TRUE(SameRegion("row header", rows,
                           TRegion{{rowHeader.left, top, rowHeader.right, top + 20},
                                   {rowHeader.left, bottom - 20, rowHeader.right, bottom}}));
    PaintedIn(columnHeader, &titles);
    EXPECT_TRUE(SameRegion("column header", titles, TRegion{}));
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellRepaintEconomy, AOneRowScrollThatKeepsTheMarkingRepaintsTheCurrentCell)
{
    Start(0, 5, 0, 0);
    CRgn client;
    Change(TCK_VSCROLL, SB_LINEDOWN, 0, &client);
    EXPECT_EQ(5, grid.State.CurrentRow);
    // Row 5 stood at 100 and is now at 80. It stays current, so its current cell alone is
    // repainted, 100 pixels wide, and not the whole row.
    EXPECT_TRUE(SameRegion("cells", client, TRegion{{0, 80, 100, 100}, {0, 180, 250, 200}}));
}

TEST_F(TCellRepaintEconomy, AHorizontalStepScrollsTheColumnHeader)
{
    Start(0, 5, 0, 0);
    CRgn client, rows, titles;
    Change(TCK_HSCROLL, SB_LINERIGHT, 0, &client);
    EXPECT_EQ(20, grid.State.ScrollX);
    // The scroll moves column 0 partly out of view, so column 1 becomes current. The old cell now
    // covers x -20 to 80 and the new one 80 to 180, together 0 to 180 in the view.
    EXPECT_EQ(1, grid.State.CurrentColumn);
    // The strip on the right, and the old and the new current cell (the row keeps its marking).
    EXPECT_TRUE(SameRegion("cells", client, TRegion{{0, 100, 180, 120}, {230, 0, 250, 200}}));
    PaintedIn(columnHeader, &titles);
    EXPECT_TRUE(SameRegion("column header", titles,
                           TRegion{{columnHeader.right - 20, columnHeader.top, columnHeader.right, columnHeader.bottom}}));
    PaintedIn(rowHeader, &rows);
    // The current row has not changed and the rows have not moved, so the row header needs no
    // painting.
    EXPECT_TRUE(SameRegion("row header", rows, TRegion{}));
}

TEST_F(TCellRepaintEconomy, AJumpFurtherThanTheViewRepaintsTheAxis)
{
    CRgn client, rows;
    Change(TCK_LASTROW, 0, 0, &client);
    // 100 rows of 20 pixels less the view of 200. Nothing visible before is still in view, so
    // there is nothing worth scrolling.
    EXPECT_EQ(1800, grid.State.ScrollY);
    EXPECT_TRUE(SameRegion("cells", client, TRegion{{0, 0, 250, 200}}));
    PaintedIn(rowHeader, &rows);
    EXPECT_TRUE(SameRegion("row header", rows, TRegion{{rowHeader}}));
}

TEST_F(TCellRepaintEconomy, AFocusChangeRepaintsTheCurrentRow)
{
    Start(1, 3, 0, 0);
    CRgn client, rows;
    Change(TCK_FOCUS, 1, 1, &client);
    // Row 3 across the full width of the view, not just the cell in column 1, and the matching
    // part of the row header.
    EXPECT_TRUE(SameRegion("cells", client, TRegion{{0, 60, 250, 80}}));
    PaintedIn(rowHeader, &rows);
    EXPECT_TRUE(SameRegion("row header", rows,
                           TRegion{{rowHeader.left, rowHeader.top + 60, rowHeader.right, rowHeader.top + 80}}));
}

} // namespace
