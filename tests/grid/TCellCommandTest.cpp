// Tests of the command messages: state commands with their results and notifications, the clipboard, the editor messages.
#include <gtest/gtest.h>

#include <cstring>

#include "GridTestSupport.h"
#include "framework/windows/AfxRegisterWndClass.h"

namespace {

// Sends command messages to a grid of five columns and checks the result, the new state and the
// exact sequence of messages its owner receives. A command that would change the state first asks
// the owner with TCLN_STATECHANGING; if the owner agrees, the change is made and, with the notify
// style, reported by TCLN_NOTIFY, whose lParam names the command that caused it. Start puts the
// grid into a known state and empties the owner's record, so that a comparison sees just the
// command under test. The clipboard and editor tests add a recording child window in the place of
// an editor.
typedef ExpectedMessage X;
// The last field of an expected message says which of its values are compared. With this flag
// alone the code must match, while a wParam or lParam written as 0 is merely a filler.
const int kCode = X::Code;

// A window standing in for an in-place editor: records what the grid sends it.
class TRecordingEditor : public CWnd
{
public:
    // The parent must already have its window, as its handle is used here. The child lacks
    // WS_VISIBLE and stays hidden, which is enough for a window that just takes messages.
    BOOL CreateIn(CWnd* pParent)
    {
        LPCSTR lpszClass = AfxRegisterWndClass(0);
        return CreateEx(0, lpszClass, "", WS_CHILD, 0, 0, 50, 20, pParent->m_hWnd, NULL);
    }
    // The four clipboard messages stop here and return Answer. The rest, including those sent
    // during creation, must reach the base class for the window to work.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COPY || message == WM_CUT || message == WM_PASTE || message == WM_CLEAR) {
            Received.push_back({message, wParam, lParam});
            return Answer;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> Received;
    // Not zero, so that an answer handed back through the grid can be told from the 0 the grid
    // gives when no editor took the message.
    LRESULT Answer = 7;
};

// The geometry of the state tests (5 columns of 100, 100 rows of 20, a 250 x 210 client area),
// with notifications on.
class TCellCommands : public TFiveColumnGrid
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateOwner());
        Make(TCLS_NOTIFY);
    }
    // Separate from SetUp so that a test can destroy the grid and make it again with another
    // style.
    void Make(DWORD dwStyle) { MakeGrid(WS_VISIBLE | dwStyle); }
    // The cell is set before the offsets, and with TCLM_SETCURRENTCELL, which does not scroll, so
    // sx and sy decide the view. The flush at the end drops the messages these three commands
    // caused. The focus flags are not reset.
    void Start(int col, int row, int sx, int sy)
    {
        grid.SendMessage(TCLM_SETCURRENTCELL, col, row);
        grid.SendMessage(TCLM_SETSCROLLX, sx, 0);
        grid.SendMessage(TCLM_SETSCROLLY, sy, 0);
        ASSERT_EQ(row, grid.State.CurrentRow);
        ASSERT_EQ(sy, grid.State.ScrollY);
        owner.Flush();
    }
    // Shows the windows (queries of the painting are not recorded from here on).
    void Show()
    {
        owner.RecordQueries = FALSE;
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.UpdateWindow();
    }
    void TearDown() override
    {
        // The editor is a local of the test body and is already destroyed when TearDown runs, so
        // the pointer has to go before hiding the windows makes the grid handle messages.
        grid.ActiveEditor = NULL;
        owner.ShowWindow(SW_HIDE);
    }
};

struct CommandCase {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every state command changes something when started from cell (2, 5) with the view at (150, 0),
// which shows columns 1..4 and rows 0..10.
const CommandCase kCommands[] = {
    {TCLM_SETSCROLLX, 120, 0},      {TCLM_SETSCROLLY, 300, 0},    {TCLM_GOTOCELL, 4, 40},
    {TCLM_SETCURRENTCELL, 4, 40},   {TCLM_MOVEUP, 1, 0},          {TCLM_MOVEDOWN, 1, 0},
    {TCLM_MOVELEFT, 1, 0},          {TCLM_MOVERIGHT, 1, 0},       {TCLM_HSCROLL, SB_LINERIGHT, 0},
    {TCLM_VSCROLL, SB_LINEDOWN, 0}, {TCLM_FIRSTROW, 0, 0},        {TCLM_LASTROW, 0, 0},
    {TCLM_TOPROW, 0, 0},            {TCLM_BOTTOMROW, 0, 0},       {TCLM_FIRSTCOLUMN, 0, 0},
    {TCLM_LASTCOLUMN, 0, 0},        {TCLM_LEFTCOLUMN, 0, 0},      {TCLM_RIGHTCOLUMN, 0, 0},
    {TCLM_PAGEUP, 0, 0},            {TCLM_PAGEDOWN, 0, 0},        {TCLM_PAGELEFT, 0, 0},
    {TCLM_PAGERIGHT, 0, 0},         {TCLM_SETFOCUSSTATE, 1, 1},
};

TEST_F(TCellCommands, EachStateCommandReportsItselfAsTheCause)
{
    for (const CommandCase& c : kCommands) {
        // Started anew for each command, since the state one command leaves may be one in which
        // the next changes nothing.
        Start(2, 5, 150, 0);
        EXPECT_EQ(1, grid.SendMessage(c.message, c.wParam, c.lParam)) << GridMessageName(c.message, 0) << std::hex
                                                                      << " 0x" << c.message;
        const ExpectedMessage expected[] = {
            {TCLN_STATECHANGING, 0, 0, 0, 0},
            {TCLN_NOTIFY, TCE_STATECHANGED, 0, static_cast<INT_PTR>(c.message), kCode | X::LParam},
        };
        EXPECT_SEQUENCE(owner, expected) << std::hex << "0x" << c.message;
        // The notification carries the new state, which is the grid's state now.
        TCellState now;
        grid.GetState(&now);
        ASSERT_FALSE(owner.Messages.empty());
        EXPECT_EQ(0, memcmp(&now, &owner.Messages.back().state, sizeof(now))) << std::hex << "0x" << c.message;
        // The first message is the question, which carries the proposed state. It must equal the
        // final state byte for byte, so the owner agreed to exactly what was done.
        EXPECT_EQ(0, memcmp(&now, &owner.Messages.front().state, sizeof(now))) << "the proposal was applied";
        EXPECT_GRID_INVARIANTS(grid);
        // Undoes TCLM_SETFOCUSSTATE from the table, which Start would not. After the other
        // commands the flag is already off and this changes nothing.
        grid.SendMessage(TCLM_SETFOCUSSTATE, 0, 0);
    }
}

TEST_F(TCellCommands, CommandsThatChangeNothingSendNothing)
{
    struct Case {
        const char* what;
        int col, row, sx, sy;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // The offsets are the limits of the view: 100 rows of 20 less a height of 210 give 1790, and 5
    // columns of 100 less a width of 250 give 250. In the last case row 10 covers 200 to 220 and
    // is cut off at 210, so row 9 is already the lowest whole row.
    const Case cases[] = {
        {"down on the last row", 0, 99, 0, 1790, TCLM_MOVEDOWN, 1, 0},
        {"up on the first row", 0, 0, 0, 0, TCLM_MOVEUP, 1, 0},
        {"right on the last column", 4, 0, 250, 0, TCLM_MOVERIGHT, 1, 0},
        {"to the current cell", 2, 5, 150, 0, TCLM_GOTOCELL, 2, 5},
        {"scroll bar top", 2, 5, 150, 0, TCLM_VSCROLL, SB_TOP, 0},
        {"scroll bar bottom", 2, 5, 150, 0, TCLM_VSCROLL, SB_BOTTOM, 0},
        {"scroll bar end", 2, 5, 150, 0, TCLM_VSCROLL, SB_ENDSCROLL, 0},
        {"horizontal bar end", 2, 5, 150, 0, TCLM_HSCROLL, SB_ENDSCROLL, 0},
        {"the same focus state", 2, 5, 150, 0, TCLM_SETFOCUSSTATE, 0, 0},
        {"bottom row from the row above it", 0, 9, 0, 0, TCLM_BOTTOMROW, 0, 0},
    };
    for (const Case& c : cases) {
        Start(c.col, c.row, c.sx, c.sy);
        TCellState before = grid.State;
        EXPECT_EQ(0, grid.SendMessage(c.message, c.wParam, c.lParam)) << c.what;
        EXPECT_NO_MESSAGES(owner) << c.what;
        EXPECT_EQ(0, memcmp(&before, &grid.State, sizeof(before))) << c.what;
    }
}

TEST_F(TCellCommands, ARefusedChangeRepaintsNothingAndReportsNothing)
{
    Show();
    // One Start serves the whole table, because a refused command leaves the grid in place for the
    // next. It has to come before the owner begins to refuse, or its own commands would fail.
    Start(2, 5, 150, 0);
    // Paints what Start's scrolling left invalid; otherwise the first check would find that old
    // update area.
    grid.UpdateWindow();
    owner.StateChangingAnswer = 1;
    for (const CommandCase& c : kCommands) {
        EXPECT_EQ(0, grid.SendMessage(c.message, c.wParam, c.lParam)) << std::hex << "0x" << c.message;
        CRect rcUpdate;
        EXPECT_FALSE(grid.GetUpdateRect(&rcUpdate)) << std::hex << "0x" << c.message;
    }
    for (const OwnerMessage& m : owner.Messages)
        EXPECT_EQ(static_cast<UINT>(TCLN_STATECHANGING), m.message);
    // One question for each command in the table, and by the loop above nothing else.
    EXPECT_EQ(sizeof(kCommands) / sizeof(kCommands[0]), owner.Messages.size());
}

TEST_F(TCellCommands, TheOwnerHearsOfAChangeWhenTheScreenShowsIt)
{
    Show();
    int nChecked = 0;
    // Runs while the grid is still inside the command. An empty update area at that moment means
    // the painting was finished before the owner was told.
    owner.NotifyHook = [&](const TCellNotify& n) {
        if (n.code != TCE_STATECHANGED)
            return;
        RECT rc;
        EXPECT_FALSE(::GetUpdateRect(grid.m_hWnd, &rc, FALSE)) << "cause 0x" << std::hex << n.lParam;
        nChecked++;
    };
    EXPECT_EQ(1, grid.SendMessage(TCLM_GOTOCELL, 4, 60));
    EXPECT_EQ(1, grid.SendMessage(TCLM_MOVEUP, 1));
    EXPECT_EQ(1, grid.SendMessage(TCLM_PAGEUP));
    // Without this count the test would also pass if the hook were never called.
    EXPECT_EQ(3, nChecked);
}

TEST_F(TCellCommands, WithoutTheNotifyStyleOnlyTheQuestionIsSent)
{
    grid.DestroyWindow();
    Make(0);
    EXPECT_EQ(1, grid.SendMessage(TCLM_GOTOCELL, 3, 3));
    static const ExpectedMessage asked[] = {{TCLN_STATECHANGING, 0, 0, 0, 0}};
    EXPECT_SEQUENCE(owner, asked);
    // The question still refuses.
    owner.Flush();
    owner.StateChangingAnswer = 1;
    EXPECT_EQ(0, grid.SendMessage(TCLM_GOTOCELL, 0, 0));
    // Still the row of the accepted move, so the refusal works without the notify style too.
    EXPECT_EQ(3, grid.State.CurrentRow);
    EXPECT_SEQUENCE(owner, asked);
}

TEST_F(TCellCommands, ScrollBarCommandsKeepTheirPosition)
{
    // The position of TCLM_VSCROLL and TCLM_HSCROLL used to be dropped with the moves' lParam.
    EXPECT_EQ(1, grid.SendMessage(TCLM_VSCROLL, SB_LINEDOWN, 3));
    // For a line command the position is a count of lines: 3 rows of 20 give 60.
    EXPECT_EQ(60, grid.State.ScrollY);
    EXPECT_EQ(1, grid.SendMessage(TCLM_VSCROLL, SB_THUMBPOSITION, 1005));
    // For the thumb the position is an offset in pixels. 1005 is no multiple of the row height 20
    // and is kept without rounding.
    EXPECT_EQ(1005, grid.State.ScrollY);
    EXPECT_EQ(1, grid.SendMessage(TCLM_HSCROLL, SB_THUMBTRACK, 150));
    EXPECT_EQ(150, grid.State.ScrollX);
    // The moves ignore lParam: one row, whatever it holds.
    int row = grid.State.CurrentRow;
    EXPECT_EQ(1, grid.SendMessage(TCLM_MOVEDOWN, 1, 5));
    EXPECT_EQ(row + 1, grid.State.CurrentRow);
}

TEST_F(TCellCommands, GetState)
{
    // A null pointer is answered with 0.
    EXPECT_EQ(0, grid.SendMessage(TCLM_GETSTATE, 0));
    Start(2, 5, 150, 40);
    TCellState s;
    // Filled with a pattern so that a field the grid does not write, Reserved included, shows up
    // as a wrong value.
    memset(&s, 0x55, sizeof(s));
    EXPECT_EQ(1, grid.SendMessage(TCLM_GETSTATE, reinterpret_cast<WPARAM>(&s)));
    EXPECT_EQ(0, s.Reserved);
    EXPECT_EQ(2, s.CurrentColumn);
    EXPECT_EQ(5, s.CurrentRow);
    EXPECT_EQ(150, s.ScrollX);
    EXPECT_EQ(40, s.ScrollY);
    // The offset 40 divided by the row height 20 gives row 2 as the first.
    EXPECT_EQ(2, s.FirstVisibleRow);
    EXPECT_EQ(12, s.LastVisibleRow);   // RowFromPos(250): row 12 partly visible
    EXPECT_EQ(500, s.ExtentX);
    EXPECT_EQ(2000, s.ExtentY);
    EXPECT_NO_MESSAGES(owner);
}

TEST_F(TCellCommands, MoveToCellAndScrollToCellUseTheCommands)
{
    EXPECT_TRUE(grid.MoveToCell(3, 50, TRUE));
    EXPECT_EQ(TCLM_GOTOCELL, owner.Messages.back().lParam);
    // Row 50 ends at 51 * 20 = 1020. Less the height of 210, that is the smallest offset at which
    // the whole row is in view, 810.
    EXPECT_EQ(1020 - 210, grid.State.ScrollY);   // the cell came into view
    owner.Flush();
    EXPECT_TRUE(grid.MoveToCell(0, 0, FALSE));
    EXPECT_EQ(TCLM_SETCURRENTCELL, owner.Messages.back().lParam);
    EXPECT_EQ(1020 - 210, grid.State.ScrollY);   // not scrolled
    EXPECT_FALSE(grid.MoveToCell(0, 0, FALSE));
    owner.Flush();
    // Both offsets at once: two commands.
    EXPECT_TRUE(grid.ScrollToCell(1, 10, FALSE));
    EXPECT_EQ(100, grid.State.ScrollX);
    EXPECT_EQ(200, grid.State.ScrollY);
    // The horizontal offset goes first, and each of the two commands asks and reports by itself,
    // so the owner could refuse one and allow the other.
    static const ExpectedMessage both[] = {
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETSCROLLX, kCode | X::LParam},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETSCROLLY, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, both);
    EXPECT_FALSE(grid.ScrollToCell(1, 10, FALSE));
}

TEST_F(TCellCommands, ClipboardMessagesGoToTheActiveEditorWhileNoRowIsMarked)
{
    TRecordingEditor editor;
    ASSERT_TRUE(editor.CreateIn(&grid));
    const UINT messages[] = {WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR};
    for (UINT message : messages)   // no active editor
        EXPECT_EQ(0, grid.SendMessage(message, 1, 2));
    grid.ActiveEditor = &editor;
    for (UINT message : messages)
        EXPECT_EQ(7, grid.SendMessage(message, 1, 2));
    ASSERT_EQ(4u, editor.Received.size());
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(messages[i], editor.Received[i].message);
        EXPECT_EQ(0u, editor.Received[i].wParam);   // sent on without the parameters
        EXPECT_EQ(0, editor.Received[i].lParam);
    }
    // Two marked rows: the editor is left alone.
    editor.Received.clear();
    grid.SelectRow(3, 1);
    grid.SelectRow(4, 1);
    for (UINT message : messages)
        EXPECT_EQ(0, grid.SendMessage(message));
    EXPECT_TRUE(editor.Received.empty());
    // Row -1 with 0 takes the marks off all rows, after which the editor gets the clipboard
    // messages again.
    grid.SelectRow(-1, 0);
    EXPECT_EQ(7, grid.SendMessage(WM_COPY));
}

TEST_F(TCellCommands, EditorMessagesBecomeNotifications)
{
    TRecordingEditor editor;
    ASSERT_TRUE(editor.CreateIn(&grid));
    LPARAM hEditor = reinterpret_cast<LPARAM>(editor.m_hWnd);
    // The answers are looked up by notification code. The 5 differs from the others to show that
    // the owner's value comes back as it is and not as a mere yes or no.
    owner.NotifyAnswers[TCE_EDITERRSPACE] = TCL_HANDLED;
    owner.NotifyAnswers[TCE_EDITCHANGE] = 5;
    owner.NotifyAnswers[TCE_EDITDBLCLK] = TCL_HANDLED;
    owner.NotifyAnswers[TCE_EDITCHAR] = TCL_HANDLED;
    struct Case {
        UINT message;
        WPARAM wParam;
        UINT code;
        LRESULT answer;
    };
    const Case cases[] = {
        {TCLM_EDITERRSPACE, 0, TCE_EDITERRSPACE, TCL_HANDLED},
        {TCLM_EDITCHANGE, 0, TCE_EDITCHANGE, 5},
        {TCLM_EDITDBLCLK, MK_LBUTTON, TCE_EDITDBLCLK, TCL_HANDLED},
        {TCLM_EDITCHAR, 'x', TCE_EDITCHAR, TCL_HANDLED},
    };
    for (const Case& c : cases) {
        owner.Flush();
        EXPECT_EQ(c.answer, grid.SendMessage(c.message, c.wParam, hEditor));
        // The message's wParam and the editor's handle in lParam must both reach the owner
        // unchanged.
        const ExpectedMessage expected[] = {
            {TCLN_NOTIFY, c.code, static_cast<INT_PTR>(c.wParam), hEditor, X::Code | X::WParam | X::LParam}};
        EXPECT_SEQUENCE(owner, expected);
    }
    // The key and mouse reports are the table grid's: the base grid lets the editor go on.
    owner.Flush();
    EXPECT_EQ(0, grid.SendMessage(TCLM_EDITKEYDOWN, VK_DOWN, hEditor));
    EXPECT_EQ(0, grid.SendMessage(TCLM_EDITKEYUP, VK_DOWN, hEditor));
    EXPECT_EQ(0, grid.SendMessage(TCLM_EDITMOUSE, WM_LBUTTONDOWN, hEditor));
    EXPECT_NO_MESSAGES(owner);
}

TEST_F(TCellCommands, EditorFocusReportsSetTheFocusFlags)
{
    TRecordingEditor editor;
    ASSERT_TRUE(editor.CreateIn(&grid));
    LPARAM hEditor = reinterpret_cast<LPARAM>(editor.m_hWnd);
    // The result tells whether the state changed. The owner hears of the editor's focus first and
    // is then asked about the flag.
    EXPECT_EQ(1, grid.SendMessage(TCLM_EDITSETFOCUS, 0, hEditor));
    static const ExpectedMessage gained[] = {
        {TCLN_NOTIFY, TCE_EDITSETFOCUS, 0, 0, kCode},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, gained);
    // Focus covers the grid with its editors, OwnFocus the grid window alone, so with the editor
    // reporting the focus just the first is set.
    EXPECT_EQ(1, grid.State.Focus);
    EXPECT_EQ(0, grid.State.OwnFocus);
    // Reported twice (message and notification): the second report changes nothing.
    owner.Flush();
    EXPECT_EQ(0, grid.SendMessage(TCLM_EDITSETFOCUS, 0, hEditor));
    static const ExpectedMessage again[] = {{TCLN_NOTIFY, TCE_EDITSETFOCUS, 0, 0, kCode}};
    EXPECT_SEQUENCE(owner, again);

    // The focus went to a window outside the grid: the focus flag goes off.
    owner.Flush();
    ::SetFocus(NULL);
    // Where the focus is now decides, not the message alone: here no window has it, so the flag
    // goes off. The next test sends the same message while the grid has the focus.
    EXPECT_EQ(1, grid.SendMessage(TCLM_EDITKILLFOCUS, 0, hEditor));
    static const ExpectedMessage lost[] = {
        {TCLN_NOTIFY, TCE_EDITKILLFOCUS, 0, 0, kCode},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETFOCUSSTATE, kCode | X::LParam},
    };
    EXPECT_SEQUENCE(owner, lost);
    EXPECT_EQ(0, grid.State.Focus);
}

TEST_F(TCellCommands, AnEditorLosingTheFocusToTheGridKeepsTheFlag)
{
    Show();
    grid.SetFocus();
    // Checked first, because the rest proves nothing unless the grid really got the focus.
    ASSERT_EQ(grid.m_hWnd, ::GetFocus());
    ASSERT_EQ(1, grid.State.Focus);
    owner.Flush();
    // The result is 0 because no state changes, yet the owner is still told that the editor lost
    // the focus.
    EXPECT_EQ(0, grid.SendMessage(TCLM_EDITKILLFOCUS, 0, 0));
    static const ExpectedMessage expected[] = {{TCLN_NOTIFY, TCE_EDITKILLFOCUS, 0, 0, kCode}};
    EXPECT_SEQUENCE(owner, expected);
    EXPECT_EQ(1, grid.State.Focus);
}

} // namespace
