// Tests of the table grid's mouse behaviours: row selection, title clicks, row drags with auto-scroll and their cancelling, Alt marking, tooltips, the wheel and input offered to the owner.
#include "TableTestSupport.h"

namespace {

// Drives a real grid window with synthetic mouse messages and checks three things: the grid's
// state flags, its selection, and the messages its owner recorded. The usual path is MakeColumns,
// then Press, Move and Release in client coordinates, then a look at what the owner received.
// SendMessage returns only after the grid has handled the message, so flags can be read straight
// after each step. The owner's record is shared state that keeps growing, so tests call
// owner.Flush() just before the step whose messages they count. Non-client input (titles, row
// header) is sent directly with screen coordinates and a hit-test code.
class TableMouse : public TableBehaviour
{
protected:
    // The owner's texts are filled before the columns are added, so the grid finds values as soon
    // as it asks. The ASSERT lines leave only this helper when they fail; the calling test runs
    // on.
    void MakeColumns(int nRows, int nMode = 4)
    {
        FillTexts(0, nRows, "a");
        FillTexts(1, nRows, "b");
        ASSERT_EQ(0, grid.AddTableColumn("A", TGT_TEXT, TRUE, 100, TRUE, NULL, 0x4001));
        ASSERT_EQ(1, grid.AddTableColumn("B", TGT_TEXT, TRUE, 100, TRUE, NULL, 0x4001));
        grid.SetupColumns(nRows, nMode);
        // The pixel arithmetic of the tests rests on this height of 20: moving 5 pixels up from a
        // row's middle stays in the row, and 50 pixels span two and a half rows.
        grid.SetRowHeight(-1, 20);
        Show();
    }
    // Ctrl and Shift travel in nFlags, as Windows sends them, so the keyboard state need not be
    // touched. Alt has no such flag and needs another way, see AltMarksACellRange.
    void Press(CPoint pt, UINT nFlags = MK_LBUTTON) { grid.SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(pt.x, pt.y)); }
    void Move(CPoint pt) { grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); }
    void Release(CPoint pt) { grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y)); }
    // A client point at a distance below (positive) or above (negative) the window.
    CPoint OutsideWindow(int dy)
    {
        CRect rc;
        grid.GetWindowRect(&rc);
        // A window rectangle's bottom is exclusive, so the last pixel row is bottom - 1. With dy =
        // 50 the point lies 50 pixels past that row; with dy = -1 it lies one pixel above the top.
        CPoint pt((rc.left + rc.right) / 2, dy > 0 ? rc.bottom - 1 + dy : rc.top + dy);
        grid.ScreenToClient(&pt);
        return pt;
    }
    // Starts a row drag from the row: a press and a move of 3 pixels.
    void StartDrag(int row)
    {
        CPoint pt = CellPoint(0, row);
        Press(pt);
        Move(CPoint(pt.x, pt.y + 3));
        // A failure here ends StartDrag but not its caller, whose later checks may then fail as a
        // consequence.
        ASSERT_NE(0u, grid.StateFlags & TGSF_DRAGGING);
    }
    std::vector<TableMessage> Moves() const { return owner.Only(TGN_MOVEROW); }
    std::vector<int> Selected() const
    {
        // Starts before the first row with -1 and feeds each hit back in until a negative row ends
        // the walk. The tests compare the result with ascending lists.
        std::vector<int> rows;
        for (int r = grid.GetNextSelectedRow(-1); r >= 0; r = grid.GetNextSelectedRow(r))
            rows.push_back(r);
        return rows;
    }
    // Nothing of a drag is left: no flag, no capture, no timer.
    void ExpectNoDrag()
    {
        EXPECT_EQ(0u, grid.StateFlags & (TGSF_DRAGGING | TGSF_PRESSED | TGSF_DROPOK | TGSF_MARKING));
        // GetCapture reports the capture window of the calling thread, which is enough because the
        // grid lives on the test's thread.
        EXPECT_NE(grid.m_hWnd, ::GetCapture());
        // KillTimer fails for a timer that does not exist, so FALSE proves that timer 1 was
        // already gone. If one were left, this check would also remove it.
        EXPECT_FALSE(::KillTimer(grid.m_hWnd, 1));
    }
};

TEST_F(TableMouse, CtrlAndShiftClicksSelectRows)
{
    MakeColumns(10);
    owner.Flush();
    Press(CellPoint(0, 4), MK_LBUTTON | MK_CONTROL);
    // A Ctrl+click on an unselected row adds it, and the owner is asked once beforehand with the
    // clicked row in lParam.
    EXPECT_EQ(std::vector<int>{4}, Selected());
    EXPECT_TRUE(owner.HasCommand(TGC_SELCHANGED));
    ASSERT_EQ(1u, owner.Only(TGN_SELCHANGING).size());
    EXPECT_EQ(4, owner.Only(TGN_SELCHANGING)[0].lParam);

    // Shift+click on row 2 while row 6 is current: rows 2 to 6, row 4 stays selected.
    grid.SetCurrentRow(6);
    // The range runs from the current row to the clicked one, here upwards from 6 to 2, and the
    // clicked row becomes the current one.
    Press(CellPoint(0, 2), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6}), Selected());
    EXPECT_EQ(2, grid.GetCurrentRow());

    // Ctrl toggles; a veto changes nothing and reports nothing.
    Press(CellPoint(0, 3), MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ((std::vector<int>{2, 4, 5, 6}), Selected());
    // A nonzero answer to TGN_SELCHANGING is the veto. The flush after it matters, because the
    // earlier clicks have already recorded TGC_SELCHANGED.
    owner.SelChangingAnswer = 1;
    owner.Flush();
    Press(CellPoint(0, 8), MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ((std::vector<int>{2, 4, 5, 6}), Selected());
    EXPECT_FALSE(owner.HasCommand(TGC_SELCHANGED));
}

TEST_F(TableMouse, TitleClicksAreReported)
{
    MakeColumns(10, 2);   // with the placeholder fixed column
    RECT rc;
    // Row -1 asks for the rectangle of the column's title instead of a cell.
    grid.GetCellScreenRect(&rc, 1, -1);
    // Non-client messages carry screen coordinates, so the rectangle is used without conversion to
    // client coordinates.
    LPARAM lTitle = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    owner.Flush();
    grid.SendMessage(WM_NCLBUTTONDOWN, TCLHT_COLUMN, lTitle);
    // The click moved the current cell to the column first.
    EXPECT_EQ((std::vector<UINT>{TGC_CHANGED, TGC_TITLECLICK}), owner.Commands()) << owner.Describe();
    owner.Flush();
    grid.SendMessage(WM_NCLBUTTONDBLCLK, TCLHT_COLUMN, lTitle);
    // The current cell is already in this column after the first click, so no TGC_CHANGED comes
    // before the double click's command.
    EXPECT_EQ(std::vector<UINT>{TGC_TITLEDBLCLK}, owner.Commands()) << owner.Describe();

    // The fixed title selects every row, then none.
    CRect rcWindow;
    grid.GetWindowRect(&rcWindow);
    // The point is counted from the window's left edge: past the border and 5 pixels into the
    // fixed column. The hit test below confirms the spot before it is clicked.
    LPARAM lFixed = MAKELPARAM(rcWindow.left + grid.GetBorderX() + 5, rc.top + 3);
    ASSERT_EQ(TCLHT_FIXEDTITLE, grid.SendMessage(WM_NCHITTEST, 0, lFixed));
    owner.Flush();
    grid.SendMessage(WM_NCLBUTTONDOWN, TCLHT_FIXEDTITLE, lFixed);
    EXPECT_EQ(10, grid.GetSelectedCount());
    EXPECT_EQ(std::vector<UINT>{TGC_FIXEDTITLECLICK}, owner.Commands()) << owner.Describe();
    // The same click now finds all 10 rows selected and therefore clears them.
    grid.SendMessage(WM_NCLBUTTONDOWN, TCLHT_FIXEDTITLE, lFixed);
    EXPECT_EQ(0, grid.GetSelectedCount());
}

TEST_F(TableMouse, DraggedRowsAreMovedWhereTheyWouldChangeTheOrder)
{
    MakeColumns(10);
    grid.SetOption(TGO_MOVEROWS, TRUE);
    struct {
        int target;
        // Row 4 is dragged and dropped before the target. Before row 5 or before itself it would
        // stay where it is, so nothing is sent; before row 6 or row 2 the order changes and one
        // message goes out.
        bool sent;
    } cases[] = {{5, false}, {6, true}, {2, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        CPoint pt = CellPoint(0, 4);
        Press(pt);
        // Up to 2 pixels the press stays a press.
        Move(CPoint(pt.x + 2, pt.y - 2));
        EXPECT_EQ(0u, grid.StateFlags & TGSF_DRAGGING);
        EXPECT_NE(0u, grid.StateFlags & TGSF_PRESSED);
        // The capture is taken at the press, not when the drag starts, so moves outside the window
        // already reach the grid.
        EXPECT_EQ(grid.m_hWnd, ::GetCapture());
        Move(CPoint(pt.x, pt.y + 3));
        EXPECT_NE(0u, grid.StateFlags & TGSF_DRAGGING);
        CPoint ptTarget = CellPoint(0, c.target);
        ptTarget.y -= 5;   // the upper half of the row: the dragged row goes before it
        Move(ptTarget);
        // The place counts as allowed even for targets 4 and 5. That the order would not change is
        // decided only at the release.
        EXPECT_NE(0u, grid.StateFlags & TGSF_DROPOK);
        owner.Flush();
        Release(ptTarget);
        std::vector<TableMessage> moves = Moves();
        ASSERT_EQ(c.sent ? 1u : 0u, moves.size()) << owner.Describe();
        if (c.sent) {
            // TGN_MOVEROW carries the row to insert before in wParam and the dragged row in
            // lParam.
            EXPECT_EQ(c.target, static_cast<int>(moves[0].wParam));
            EXPECT_EQ(4, static_cast<int>(moves[0].lParam));
        }
        ExpectNoDrag();
        // Makes row 4 current again, so that each case starts from the same state.
        grid.SetCurrentRow(4);
    }
}

TEST_F(TableMouse, DropBelowTheLastRow)
{
    MakeColumns(5);
    grid.SetOption(TGO_MOVEROWS, TRUE);
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    // Five rows of 20 pixels leave free space at the bottom of the client area, which makes this a
    // point below the last row.
    CPoint ptBelow(30, rcClient.bottom - 5);   // no row there, and the last row is shown
    for (int row : {2, 4}) {
        SCOPED_TRACE(row);
        grid.SetCurrentRow(row);
        StartDrag(row);
        Move(ptBelow);
        EXPECT_NE(0u, grid.StateFlags & TGSF_DROPOK);
        owner.Flush();
        Release(ptBelow);
        std::vector<TableMessage> moves = Moves();
        if (row == 2) {
            ASSERT_EQ(1u, moves.size());
            // -1 stands for the place after the last row, since there is no row to insert before.
            EXPECT_EQ(-1, static_cast<int>(moves[0].wParam));
            EXPECT_EQ(2, static_cast<int>(moves[0].lParam));
        } else {
            EXPECT_TRUE(moves.empty());   // the last row after the last row: no change
        }
    }
    // A refused place (beyond the window's side) sends nothing.
    grid.SetCurrentRow(1);
    StartDrag(1);
    CRect rcWindow;
    grid.GetWindowRect(&rcWindow);
    // The whole window's width plus 40 is beyond the right side in client coordinates too.
    CPoint ptAside(rcWindow.Width() + 40, 20);
    Move(ptAside);
    EXPECT_EQ(0u, grid.StateFlags & TGSF_DROPOK);
    owner.Flush();
    Release(ptAside);
    EXPECT_TRUE(Moves().empty());
}

TEST_F(TableMouse, RowHeaderPressDragsOrSelects)
{
    MakeColumns(10, 2);   // the placeholder fixed column is the row header
    grid.SetOption(TGO_MOVEROWS, TRUE);
    RECT rc;
    grid.GetCellScreenRect(&rc, 0, 3);
    CRect rcWindow;
    grid.GetWindowRect(&rcWindow);
    // The row header is not part of the client area, so the point is built in screen coordinates:
    // x from the window's edge, y from the middle of row 3.
    POINT ptHeader = {rcWindow.left + grid.GetBorderX() + 5, (rc.top + rc.bottom) / 2};
    LPARAM lHeader = MAKELPARAM(ptHeader.x, ptHeader.y);
    ASSERT_EQ(TCLHT_ROW, grid.SendMessage(WM_NCHITTEST, 0, lHeader));
    // A press and release without a move toggles the row's selection.
    owner.Flush();
    grid.SendMessage(WM_NCLBUTTONDOWN, TCLHT_ROW, lHeader);
    // The press alone selects nothing yet, because it may still become a drag. The release or a
    // further move decides.
    EXPECT_NE(0u, grid.StateFlags & TGSF_PRESSED);
    // The press goes out as a non-client message in screen coordinates, but the moves and the
    // release are client messages, so the same point is needed in both systems.
    CPoint ptClient(ptHeader);
    grid.ScreenToClient(&ptClient);
    Release(ptClient);
    EXPECT_EQ(std::vector<int>{3}, Selected());
    EXPECT_TRUE(owner.HasCommand(TGC_SELCHANGED));
    ExpectNoDrag();
    // A press and a drag moves the row instead.
    grid.SendMessage(WM_NCLBUTTONDOWN, TCLHT_ROW, lHeader);
    CPoint ptTarget = CellPoint(0, 8);
    ptTarget.y -= 5;
    // 4 pixels are past the limit of 2 within which a press stays a press, so this move starts the
    // drag.
    Move(CPoint(ptClient.x, ptClient.y + 4));
    Move(ptTarget);
    owner.Flush();
    Release(ptTarget);
    std::vector<TableMessage> moves = Moves();
    ASSERT_EQ(1u, moves.size()) << owner.Describe();
    EXPECT_EQ(8, static_cast<int>(moves[0].wParam));
    EXPECT_EQ(3, static_cast<int>(moves[0].lParam));
    // Row 3 is still selected from the first press. Had the release of the drag toggled it as
    // well, the list would now be empty.
    EXPECT_EQ(std::vector<int>{3}, Selected());
    ExpectNoDrag();
}

TEST_F(TableMouse, AutoScrollStepsByTheDistanceFromTheWindow)
{
    // Enough rows that the end of the table never limits a step.
    MakeColumns(1000);
    grid.SetOption(TGO_MOVEROWS, TRUE);
    // The steps checked below follow from this height: 50 pixels are 2.5 rows and give 3, and a
    // single pixel already gives 1, so a started row counts as a whole one.
    ASSERT_EQ(20, grid.GetRowHeight(0));
    StartDrag(0);
    // 50 pixels below: 3 rows per tick.
    Move(OutsideWindow(50));
    // The timer message is sent by hand, so the test does not wait for real ticks. The id 1 is the
    // one ExpectNoDrag looks for.
    grid.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(3, grid.State.FirstVisibleRow);
    grid.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(6, grid.State.FirstVisibleRow);
    // 1 pixel above: 1 row up.
    Move(OutsideWindow(-1));
    grid.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(5, grid.State.FirstVisibleRow);
    // Back inside: no step.
    Move(CellPoint(0, 8));
    grid.SendMessage(WM_TIMER, 1, 0);
    // The drag is still running here; only the scrolling pauses while the mouse is inside the
    // window.
    EXPECT_EQ(5, grid.State.FirstVisibleRow);
    Release(CellPoint(0, 8));
    ExpectNoDrag();
}

TEST_F(TableMouse, CancelledDragsLeaveNothingBehind)
{
    MakeColumns(10);
    grid.SetOption(TGO_MOVEROWS, TRUE);
    const char* const kWays[] = {"Esc in the grid", "Esc in the editor", "right button", "lost capture"};
    for (const char* pszWay : kWays) {
        SCOPED_TRACE(pszWay);
        grid.SetCurrentRow(4);
        StartDrag(4);
        CPoint ptTarget = CellPoint(0, 7);
        Move(ptTarget);
        // Flushed before the cancelling, so a row move sent by the cancelling itself would be
        // caught as well.
        owner.Flush();
        std::string way = pszWay;
        if (way == "Esc in the grid")
            grid.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        else if (way == "Esc in the editor")
            EXPECT_EQ(TCL_HANDLED, grid.SendMessage(TCLM_EDITKEYDOWN, VK_ESCAPE, 0));
        else if (way == "right button")
            grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(ptTarget.x, ptTarget.y));
        else
            owner.SetCapture();
        // Checked before the capture is released below. In the last case the owner holds the
        // capture, and the grid must have dropped the drag on losing it.
        ExpectNoDrag();
        ::ReleaseCapture();
        // The button still comes up after a cancelled drag. This release must not count as a drop,
        // and pumping afterwards also delivers messages that were only posted.
        Release(ptTarget);
        PumpMessages();
        EXPECT_TRUE(Moves().empty()) << owner.Describe();
        EXPECT_EQ(4, grid.GetCurrentRow());
    }
}

// Two grids of one owner: each drag is the grid's own (the drag state used to be one for the
// whole program, so a second grid's drag rewrote the first one's row and target).
TEST_F(TableMouse, TwoGridsDoNotShareADrag)
{
    MakeColumns(10);
    grid.SetOption(TGO_MOVEROWS, TRUE);
    TTestTableGrid other;
    // Both grids report to the same owner, so each half of the test flushes the record before
    // counting its own messages.
    ASSERT_TRUE(other.Create(0, CRect(0, 0, 500, 300), &owner, 78));
    ASSERT_EQ(0, other.AddTableColumn("A", TGT_TEXT, TRUE, 100, TRUE, NULL, 0x4001));
    other.SetupColumns(10, 4);
    other.SetRowHeight(-1, 20);
    other.SetOption(TGO_MOVEROWS, TRUE);
    auto OtherPoint = [&other](int row) {
        RECT rc;
        other.GetCellScreenRect(&rc, 0, row);
        CPoint pt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        other.ScreenToClient(&pt);
        return pt;
    };
    // The values of a drag record that has never been used: -1 for rows and timer, 0 for the
    // scroll step and the start point.
    auto ExpectIdle = [](const TTableDrag& drag) {
        EXPECT_EQ(-1, drag.row);
        EXPECT_EQ(TGDT_NONE, drag.target);
        EXPECT_EQ(0, drag.scrollStep);
        EXPECT_EQ(-1, drag.timer);
        EXPECT_EQ(-1, drag.pressedRow);
        EXPECT_EQ(0, drag.start.x);
        EXPECT_EQ(0, drag.start.y);
    };

    // A drag in the first grid, while the other one sees the mouse pass over its rows.
    grid.SetCurrentRow(4);
    StartDrag(4);
    CPoint ptTarget = CellPoint(0, 7);
    ptTarget.y -= 5;
    Move(ptTarget);
    // No button is set in wParam, so this is a mere hover and must leave the other grid's record
    // untouched.
    other.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(OtherPoint(2).x, OtherPoint(2).y));
    EXPECT_EQ(7, grid.GetDrag().target);
    EXPECT_EQ(4, grid.GetDrag().row);
    ExpectIdle(other.GetDrag());
    EXPECT_EQ(0u, other.StateFlags & (TGSF_DRAGGING | TGSF_PRESSED | TGSF_DROPOK | TGSF_MARKING));
    owner.Flush();
    Release(ptTarget);
    ASSERT_EQ(1u, Moves().size()) << owner.Describe();
    EXPECT_EQ(7, static_cast<int>(Moves()[0].wParam));
    EXPECT_EQ(4, static_cast<int>(Moves()[0].lParam));

    // Then one in the other grid: the first grid's record keeps its own row.
    other.SetCurrentRow(1);
    CPoint pt = OtherPoint(1);
    other.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    other.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y + 3));
    CPoint ptOther = OtherPoint(8);
    ptOther.y -= 5;
    other.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptOther.x, ptOther.y));
    EXPECT_EQ(1, other.GetDrag().row);
    EXPECT_EQ(8, other.GetDrag().target);
    // The first grid's record still names row 4 after its drag has ended, while its target is
    // reset. The row alone therefore does not tell whether a drag is running.
    EXPECT_EQ(4, grid.GetDrag().row);
    EXPECT_EQ(TGDT_NONE, grid.GetDrag().target);
    owner.Flush();
    other.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptOther.x, ptOther.y));
    ASSERT_EQ(1u, Moves().size()) << owner.Describe();
    EXPECT_EQ(8, static_cast<int>(Moves()[0].wParam));
    EXPECT_EQ(1, static_cast<int>(Moves()[0].lParam));
    EXPECT_EQ(0u, other.StateFlags & (TGSF_DRAGGING | TGSF_PRESSED | TGSF_DROPOK | TGSF_MARKING));
    ExpectNoDrag();
    other.DestroyWindow();
}

TEST_F(TableMouse, DraggingOutToTheOwner)
{
    MakeColumns(10);
    grid.SetOption(TGO_DRAGDROP, TRUE);
    // Nonzero answers let the owner accept the drag at the press and the place under the mouse
    // during the move.
    owner.BeginDragAnswer = 1;
    owner.DragOverAnswer = 1;
    CPoint pt = CellPoint(1, 3);
    owner.Flush();
    Press(pt);
    std::vector<TableMessage> begins = owner.Only(TGN_BEGINDRAG);
    ASSERT_EQ(1u, begins.size());
    // This message packs the row in the high word and the column in the low word, so row 3 and
    // column 1 give 0x30001. It is not the cell address with the column in the top byte.
    EXPECT_EQ((3 << 16) | 1, static_cast<int>(begins[0].lParam));
    Move(CPoint(pt.x + 10, pt.y));
    ASSERT_FALSE(owner.Only(TGN_DRAGOVER).empty());
    CPoint ptScreen(pt.x + 10, pt.y);
    grid.ClientToScreen(&ptScreen);
    // The owner gets the position in screen coordinates, though the grid received it in client
    // coordinates.
    EXPECT_EQ(MAKELPARAM(ptScreen.x, ptScreen.y), owner.Only(TGN_DRAGOVER).back().lParam);
    Release(CPoint(pt.x + 10, pt.y));
    std::vector<TableMessage> drops = owner.Only(TGN_DROP);
    ASSERT_EQ(1u, drops.size());
    EXPECT_EQ(1u, drops[0].wParam);
    // With the drag offered to the owner, a release reports a drop and no row move.
    EXPECT_TRUE(Moves().empty());
    ExpectNoDrag();
}

TEST_F(TableMouse, AltMarksACellRange)
{
    MakeColumns(10);
    grid.SetOption(TGO_ALTDRAG, TRUE);
    // Mouse messages have no flag for Alt, so the thread's key state is changed instead. The saved
    // state is put back right after the press, so that nothing later sees Alt held down.
    BYTE saved[256], keys[256];
    ::GetKeyboardState(saved);
    memcpy(keys, saved, sizeof(keys));
    // The high bit of a key's byte means that the key is down.
    keys[VK_MENU] = 0x80;
    ::SetKeyboardState(keys);
    Press(CellPoint(0, 2));
    ::SetKeyboardState(saved);
    EXPECT_NE(0u, grid.StateFlags & TGSF_MARKING);
    EXPECT_EQ(grid.m_hWnd, ::GetCapture());
    Move(CellPoint(0, 2));
    Move(CellPoint(1, 5));
    EXPECT_NE(0u, grid.StateFlags & TGSF_MARKED);
    // The rectangle is half-open: columns 0 to 1 give left 0 and right 2, rows 2 to 5 give top 2
    // and bottom 6.
    EXPECT_EQ(0, grid.Highlight.left);
    EXPECT_EQ(2, grid.Highlight.top);
    EXPECT_EQ(2, grid.Highlight.right);
    EXPECT_EQ(6, grid.Highlight.bottom);
    EXPECT_EQ(5, grid.GetCurrentRow());
    // The range is painted as selected.
    EXPECT_EQ(grid.Colors.SelectedBk, grid.GetCellBkColor(0, 3));
    Release(CellPoint(1, 5));
    ExpectNoDrag();
    EXPECT_NE(0u, grid.StateFlags & TGSF_MARKED);   // the marking stays until cleared
}

TEST_F(TableMouse, WheelScrollsThreeRowsPerNotch)
{
    MakeColumns(1000);
    struct {
        short delta;
        int first;
    } cases[] = {{-120, 3}, {-480, 6}, {-1, 9}, {120, 6}, {600, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // The delta is the signed high word of wParam; a negative one scrolls down.
        EXPECT_EQ(TRUE, grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0));
        PumpMessages();
        EXPECT_EQ(c.first, grid.State.FirstVisibleRow);
    }
}

TEST_F(TableMouse, InputIsOfferedToTheOwnerFirst)
{
    MakeColumns(10);
    grid.SetCurrentRow(1);
    owner.NotifyAnswer = 1;
    owner.Flush();
    CPoint pt = CellPoint(1, 6);
    Press(pt);
    std::vector<TableMessage> notes = owner.Only(WM_NOTIFY);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<UINT>(WM_LBUTTONDOWN), notes[0].input.message);
    EXPECT_EQ(MAKELPARAM(pt.x, pt.y), notes[0].input.lParam);
    EXPECT_EQ(grid.m_hWnd, notes[0].input.hwndFrom);
    // A nonzero answer stops the grid's own handling, so the press on row 6 leaves row 1 current.
    EXPECT_EQ(1, grid.GetCurrentRow());   // the owner handled it
    // A right click moves the current cell and is offered afterwards.
    owner.NotifyAnswer = 0;
    owner.Flush();
    grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    // The order is the reverse of the left button's: the cell moves before the owner is told.
    EXPECT_EQ(6, grid.GetCurrentRow());
    EXPECT_EQ(1u, owner.Only(WM_NOTIFY).size());
}

TEST_F(TableMouse, ToolTipsAskTheOwnerForTheCellText)
{
    MakeColumns(10);
    CPoint pt = CellPoint(1, 5);
    TOOLINFOA info;
    EXPECT_EQ(-1, grid.OnToolHitTest(pt, &info));   // tooltips are off
    grid.SetOption(TGO_CMD_TOOLTIPS, TRUE);
    // The tool id is the cell address, with column 1 in the top byte and row 5 below it. Each cell
    // is thus a tool of its own.
    ASSERT_EQ(0x01000005, grid.OnToolHitTest(pt, &info));
    RECT rcCell;
    grid.GetCellScreenRect(&rcCell, 1, 5);
    grid.ScreenToClient(&rcCell);
    // The tool's rectangle is the cell's in client coordinates, drawn in by 2 pixels.
    EXPECT_EQ(rcCell.left + 2, info.rect.left);
    EXPECT_EQ(rcCell.bottom - 2, info.rect.bottom);
    EXPECT_EQ(grid.m_hWnd, info.hwnd);
    // The callback marker makes the tooltip ask for the text with TTN_NEEDTEXT when it needs it,
    // which the hand-made message below imitates.
    EXPECT_EQ(LPSTR_TEXTCALLBACKA, info.lpszText);

    NMTTDISPINFOA need;
    memset(&need, 0, sizeof(need));
    need.hdr.hwndFrom = NULL;
    need.hdr.idFrom = 0x01000005;
    need.hdr.code = TTN_NEEDTEXTA;
    owner.ToolTipText = "row five";
    owner.Flush();
    grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&need));
    ASSERT_EQ(1u, owner.Only(TGN_GETTOOLTIP).size());
    EXPECT_EQ(0x01000005, owner.Only(TGN_GETTOOLTIP)[0].lParam);
    EXPECT_STREQ("row five", need.lpszText);
    grid.SetOption(TGO_CMD_TOOLTIPS, FALSE);
    EXPECT_EQ(-1, grid.OnToolHitTest(pt, &info));
}

// The row header lies outside the client area: a mouse move over it reaches the tooltip as a tool of
// the fixed cell, whose text is asked of the owner like a data cell's.
TEST_F(TableMouse, ToolTipsOverTheRowHeaderNameTheFixedCell)
{
    FillTexts(0, 10, "a");
    // Ten zero values are enough for the row header, since only the tooltip's text is checked.
    owner.Ints[1].resize(10);
    ASSERT_EQ(0, grid.AddTableColumn("A", TGT_TEXT, TRUE, 100, TRUE, NULL, 0x4001));
    ASSERT_EQ(1, grid.AddTableColumn("#", TGT_INT, FALSE, 40, TRUE, NULL, TCO_FIXED | TCO_ALIGNRIGHT));
    grid.SetupColumns(10, 0);
    grid.SetRowHeight(-1, 20);
    Show();
    grid.SetOption(TGO_CMD_TOOLTIPS, TRUE);
    RECT rc;
    grid.GetCellScreenRect(&rc, 1, 3);
    CPoint ptScreen((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    CPoint pt = ptScreen;
    grid.ScreenToClient(&pt);
    // The row header lies left of the client area, so its client x is negative. Without this the
    // test would not cover a non-client point.
    ASSERT_LT(pt.x, 0);
    TOOLINFOA info;
    ASSERT_EQ(static_cast<INT_PTR>(TG_ADDRESS(1, 3)), grid.OnToolHitTest(pt, &info));
    EXPECT_LT(info.rect.left, 0);
    ASSERT_NE(static_cast<HWND>(NULL), grid.ToolTip);
    // The hit test alone registers nothing; the tool appears only with the mouse move that
    // follows.
    EXPECT_EQ(0, ::SendMessageA(grid.ToolTip, TTM_GETTOOLCOUNT, 0, 0));
    grid.SendMessage(WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(ptScreen.x, ptScreen.y));
    ASSERT_EQ(1, ::SendMessageA(grid.ToolTip, TTM_GETTOOLCOUNT, 0, 0));
    TOOLINFOA tool;
    // The V1 size leaves out the structure's later members, so the clearing and cbSize stop at the
    // same place.
    memset(&tool, 0, TTTOOLINFOA_V1_SIZE);
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    ASSERT_TRUE(::SendMessageA(grid.ToolTip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(static_cast<UINT_PTR>(TG_ADDRESS(1, 3)), tool.uId);

    NMTTDISPINFOA need;
    memset(&need, 0, sizeof(need));
    // The id read back from the tooltip is used for the request, which shows that the registered
    // tool leads to the right cell.
    need.hdr.idFrom = tool.uId;
    need.hdr.code = TTN_NEEDTEXTA;
    owner.ToolTipText = "row four";
    owner.Flush();
    grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&need));
    ASSERT_EQ(1u, owner.Only(TGN_GETTOOLTIP).size());
    EXPECT_EQ(TG_ADDRESS(1, 3), owner.Only(TGN_GETTOOLTIP)[0].lParam);
    EXPECT_STREQ("row four", need.lpszText);
}

} // namespace
