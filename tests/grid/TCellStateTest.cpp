// Tests of the state engine: every state change kind as a table, the scroll-bar codes, paging, clamping, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "GridTestSupport.h"

namespace {

typedef ExpectedMessage X;

// A grid of 5 columns of 100 pixels and 100 rows of 20 pixels in a 250 x 210 client area without
// borders or headers: columns 0 and 1 and rows 0..9 are fully visible, column 2 and row 10 partly.
// The scroll maxima are 250 and 1790.
class TCellStateEngine : public TFiveColumnGrid
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateOwner());
        MakeGrid(0);
    }

    // Puts the grid into a state without running the cell into view.
    void Start(int col, int row, int sx, int sy)
    {
        grid.SendMessage(TCLM_SETCURRENTCELL, col, row);
        grid.SendMessage(TCLM_SETSCROLLX, sx, 0);
        grid.SendMessage(TCLM_SETSCROLLY, sy, 0);
        ASSERT_EQ(col, grid.State.CurrentColumn);
        ASSERT_EQ(row, grid.State.CurrentRow);
        ASSERT_EQ(sx, grid.State.ScrollX);
        ASSERT_EQ(sy, grid.State.ScrollY);
        owner.Flush();
    }
};

struct StateCase {
    const char* what;
    TCellChangeKind kind;
    int a, b;
    int col, row, sx, sy;       // the starting state
    BOOL result;
    int ecol, erow, esx, esy;   // the proposed state (the starting one when nothing changes)
};

// A kind the engine does not know.
const TCellChangeKind kUnknownKind = static_cast<TCellChangeKind>(99);

// clang-format off
const StateCase kStateCases[] = {
    // a capture only; a resize to the window's own size finds nothing to change
    {"capture",                              TCK_CAPTURE,     0, 0,        0, 5, 0, 0,       TRUE,  0, 5, 0, 0},
    {"size unchanged",                       TCK_RESIZE,      0, 0,        0, 9, 0, 0,       FALSE, 0, 9, 0, 0},
    {"size smaller keeps the cell",          TCK_RESIZE,      250, 100,    0, 9, 0, 0,       TRUE,  0, 9, 0, 100},
    // scroll offsets, with and without keeping the cell visible
    {"scroll x",                             TCK_SCROLLX,     120, 0,      0, 0, 0, 0,       TRUE,  0, 0, 120, 0},
    {"scroll x kept back by the cell",       TCK_SCROLLX,     120, 1,      0, 0, 0, 0,       FALSE, 0, 0, 0, 0},
    {"scroll x beyond the maximum",          TCK_SCROLLX,     999, 0,      0, 0, 0, 0,       TRUE,  0, 0, 250, 0},
    {"scroll y below 0",                     TCK_SCROLLY,     -50, 0,      0, 0, 0, 300,     TRUE,  0, 0, 0, 0},
    {"scroll y",                             TCK_SCROLLY,     400, 0,      0, 0, 0, 0,       TRUE,  0, 0, 0, 400},
    // go to a cell (into view) and set it (no scrolling)
    {"go to a far cell",                     TCK_GOTOCELL,    4, 50,       0, 0, 0, 0,       TRUE,  4, 50, 250, 810},
    {"go to an impossible cell",             TCK_GOTOCELL,    -5, 10000,   0, 0, 0, 0,       TRUE,  0, 99, 0, 1790},
    {"go to the current cell",               TCK_GOTOCELL,    0, 0,        0, 0, 0, 0,       FALSE, 0, 0, 0, 0},
    {"set a far cell",                       TCK_SETCELL,     4, 50,       0, 0, 0, 0,       TRUE,  4, 50, 0, 0},
    // one step, stopping at the edges
    {"up at the top",                        TCK_MOVEUP,      1, 0,        0, 0, 0, 0,       FALSE, 0, 0, 0, 0},
    {"up",                                   TCK_MOVEUP,      1, 0,        0, 5, 0, 0,       TRUE,  0, 4, 0, 0},
    {"down at the bottom",                   TCK_MOVEDOWN,    1, 0,        0, 99, 0, 1790,   FALSE, 0, 99, 0, 1790},
    {"down into the partly visible row",     TCK_MOVEDOWN,    1, 0,        0, 9, 0, 0,       TRUE,  0, 10, 0, 10},
    {"down without keeping it visible",      TCK_MOVEDOWN,    0, 0,        0, 9, 0, 0,       TRUE,  0, 10, 0, 0},
    {"left at the left edge",                TCK_MOVELEFT,    1, 0,        0, 0, 0, 0,       FALSE, 0, 0, 0, 0},
    {"left into view",                       TCK_MOVELEFT,    1, 0,        3, 0, 250, 0,     TRUE,  2, 0, 200, 0},
    {"right just far enough",                TCK_MOVERIGHT,   1, 0,        1, 0, 0, 0,       TRUE,  2, 0, 50, 0},
    {"right without scrolling",              TCK_MOVERIGHT,   0, 0,        1, 0, 0, 0,       TRUE,  2, 0, 0, 0},
    {"right at the right edge",              TCK_MOVERIGHT,   1, 0,        4, 0, 250, 0,     FALSE, 4, 0, 250, 0},
    // first, last, top, bottom, left and right
    {"first row",                            TCK_FIRSTROW,    0, 0,        0, 50, 0, 900,    TRUE,  0, 0, 0, 0},
    {"last row",                             TCK_LASTROW,     0, 0,        0, 0, 0, 0,       TRUE,  0, 99, 0, 1790},
    {"top row",                              TCK_TOPROW,      0, 0,        0, 55, 0, 1000,   TRUE,  0, 50, 0, 1000},
    {"bottom row: the partly visible one",   TCK_BOTTOMROW,   0, 0,        0, 0, 0, 0,       TRUE,  0, 10, 0, 10},
    {"bottom row from the row above it",     TCK_BOTTOMROW,   0, 0,        0, 9, 0, 0,       FALSE, 0, 9, 0, 0},
    {"first column",                         TCK_FIRSTCOLUMN, 0, 0,        3, 0, 250, 0,     TRUE,  0, 0, 0, 0},
    {"last column",                          TCK_LASTCOLUMN,  0, 0,        0, 0, 0, 0,       TRUE,  4, 0, 250, 0},
    {"left column",                          TCK_LEFTCOLUMN,  0, 0,        4, 0, 250, 0,     TRUE,  2, 0, 200, 0},
    {"right column: the partly visible one", TCK_RIGHTCOLUMN, 0, 0,        0, 0, 0, 0,       TRUE,  2, 0, 50, 0},
    {"right column from the one before it",  TCK_RIGHTCOLUMN, 0, 0,        1, 0, 0, 0,       FALSE, 1, 0, 0, 0},
    // paging keeps the cell's place in the page
    {"page up on the first page",            TCK_PAGEUP,      0, 0,        0, 5, 0, 0,       TRUE,  0, 0, 0, 0},
    {"page up from inside a page",           TCK_PAGEUP,      0, 0,        0, 53, 0, 1000,   TRUE,  0, 43, 0, 800},
    {"page down from inside a page",         TCK_PAGEDOWN,    0, 0,        0, 3, 0, 0,       TRUE,  0, 13, 0, 200},
    {"page down on the last page",           TCK_PAGEDOWN,    0, 0,        0, 95, 0, 1790,   TRUE,  0, 99, 0, 1790},
    {"page left",                            TCK_PAGELEFT,    0, 0,        3, 0, 250, 0,     TRUE,  1, 0, 0, 0},
    {"page right",                           TCK_PAGERIGHT,   0, 0,        0, 0, 0, 0,       TRUE,  2, 0, 200, 0},
    {"page right on the last page",          TCK_PAGERIGHT,   0, 0,        3, 0, 250, 0,     TRUE,  4, 0, 250, 0},
    // an unknown kind is normalised only
    {"unknown kind",                         kUnknownKind,    7, 7,        0, 5, 0, 0,       FALSE, 0, 5, 0, 0},
};

// TCK_VSCROLL: the vertical scroll bar codes with the position (or number of rows) b.
const StateCase kVScrollCases[] = {
    {"line up on the first page",   TCK_VSCROLL, SB_LINEUP, 0,             0, 5, 0, 0,       TRUE,  0, 4, 0, 0},
    {"line up",                     TCK_VSCROLL, SB_LINEUP, 0,             0, 55, 0, 1000,   TRUE,  0, 55, 0, 980},
    {"line up by 3 rows",           TCK_VSCROLL, SB_LINEUP, 3,             0, 59, 0, 1000,   TRUE,  0, 56, 0, 940},
    {"line down",                   TCK_VSCROLL, SB_LINEDOWN, 0,           0, 5, 0, 0,       TRUE,  0, 5, 0, 20},
    {"line down drags the top row", TCK_VSCROLL, SB_LINEDOWN, 0,           0, 0, 0, 0,       TRUE,  0, 1, 0, 20},
    {"line down by 3 rows",         TCK_VSCROLL, SB_LINEDOWN, 3,           0, 0, 0, 0,       TRUE,  0, 3, 0, 60},
    {"line down when the rows end", TCK_VSCROLL, SB_LINEDOWN, 0,           0, 95, 0, 1790,   TRUE,  0, 96, 0, 1790},
    {"page up on the first page",   TCK_VSCROLL, SB_PAGEUP, 0,             0, 5, 0, 0,       TRUE,  0, 0, 0, 0},
    {"page up",                     TCK_VSCROLL, SB_PAGEUP, 0,             0, 53, 0, 1000,   TRUE,  0, 43, 0, 800},
    {"page down",                   TCK_VSCROLL, SB_PAGEDOWN, 0,           0, 3, 0, 0,       TRUE,  0, 13, 0, 200},
    {"thumb position inside a row", TCK_VSCROLL, SB_THUMBPOSITION, 1005,   0, 5, 0, 0, TRUE,  0, 51, 0, 1005},
    {"thumb track",                 TCK_VSCROLL, SB_THUMBTRACK, 1005,      0, 5, 0, 0,    TRUE,  0, 5, 0, 1005},
    {"top",                         TCK_VSCROLL, SB_TOP, 0,                0, 5, 0, 0,       FALSE, 0, 5, 0, 0},
    {"bottom",                      TCK_VSCROLL, SB_BOTTOM, 0,             0, 5, 0, 0,       FALSE, 0, 5, 0, 0},
    {"end scroll",                  TCK_VSCROLL, SB_ENDSCROLL, 0,          0, 5, 0, 0,       FALSE, 0, 5, 0, 0},
    {"an unknown code",             TCK_VSCROLL, 9, 400,                   0, 5, 0, 0,       FALSE, 0, 5, 0, 0},
};

// TCK_HSCROLL: the horizontal codes move by pixels.
const StateCase kHScrollCases[] = {
    {"line left at the left edge",      TCK_HSCROLL, SB_LINELEFT, 0,          1, 0, 0, 0,       TRUE,  0, 0, 0, 0},
    {"line left",                       TCK_HSCROLL, SB_LINELEFT, 0,          3, 0, 150, 0,     TRUE,  2, 0, 130, 0},
    {"line right",                      TCK_HSCROLL, SB_LINERIGHT, 0,         0, 0, 0, 0,       TRUE,  1, 0, 20, 0},
    {"line right when the columns end", TCK_HSCROLL, SB_LINERIGHT, 0,         3, 0, 250, 0,     TRUE,  4, 0, 250, 0},
    {"page left",                       TCK_HSCROLL, SB_PAGELEFT, 0,          3, 0, 250, 0,     TRUE,  1, 0, 0, 0},
    {"page left on the first page",     TCK_HSCROLL, SB_PAGELEFT, 0,          1, 0, 0, 0,       TRUE,  0, 0, 0, 0},
    {"page right",                      TCK_HSCROLL, SB_PAGERIGHT, 0,         0, 0, 0, 0,       TRUE,  3, 0, 250, 0},
    {"page right on the last page",     TCK_HSCROLL, SB_PAGERIGHT, 0,         3, 0, 250, 0,     TRUE,  4, 0, 250, 0},
    {"thumb position",                  TCK_HSCROLL, SB_THUMBPOSITION, 150,   0, 0, 0, 0,  TRUE,  2, 0, 150, 0},
    {"thumb track",                     TCK_HSCROLL, SB_THUMBTRACK, 150,      0, 0, 0, 0,     TRUE,  0, 0, 150, 0},
    {"left",                            TCK_HSCROLL, SB_LEFT, 0,              1, 0, 0, 0,       FALSE, 1, 0, 0, 0},
    {"right",                           TCK_HSCROLL, SB_RIGHT, 0,             1, 0, 0, 0,       FALSE, 1, 0, 0, 0},
    {"end scroll",                      TCK_HSCROLL, SB_ENDSCROLL, 0,         1, 0, 0, 0,       FALSE, 1, 0, 0, 0},
};
// clang-format on

class TCellStateTable : public TCellStateEngine, public testing::WithParamInterface<StateCase>
{
};

TEST_P(TCellStateTable, ProposesAndApplies)
{
    const StateCase& c = GetParam();
    Start(c.col, c.row, c.sx, c.sy);
    TCellState old, now;
    BOOL bResult = grid.ChangeState(c.kind, c.a, c.b, &old, &now, TRUE);
    EXPECT_EQ(c.result, bResult);
    EXPECT_EQ(c.ecol, now.CurrentColumn);
    EXPECT_EQ(c.erow, now.CurrentRow);
    EXPECT_EQ(c.esx, now.ScrollX);
    EXPECT_EQ(c.esy, now.ScrollY);
    // The old record is the state before; the grid has not changed yet.
    EXPECT_EQ(0, memcmp(&old, &grid.State, offsetof(TCellState, ExtentX)));
    if (!bResult || c.kind == TCK_CAPTURE) {
        // Nothing to change: nobody was asked.
        EXPECT_NO_MESSAGES(owner);
        return;
    }
    if (c.kind == TCK_RESIZE) {
        EXPECT_NO_MESSAGES(owner);   // a new size is never proposed to the owner
        return;
    }
    // The owner was asked with the proposal, which then becomes the grid's state.
    ASSERT_EQ(1u, owner.Messages.size());
    EXPECT_EQ(static_cast<UINT>(TCLN_STATECHANGING), owner.Messages[0].message);
    EXPECT_EQ(0, memcmp(&now, &owner.Messages[0].state, sizeof(now)));
    EXPECT_TRUE(grid.ApplyState(&old, &now, TRUE));
    TCellState after;
    grid.GetState(&after);
    EXPECT_EQ(0, memcmp(&now, &after, sizeof(now)));
    EXPECT_GRID_INVARIANTS(grid);
}

std::string CaseName(const testing::TestParamInfo<StateCase>& info)
{
    std::string name;
    for (const char* p = info.param.what; *p; p++)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TCellStateTable, testing::ValuesIn(kStateCases), CaseName);
INSTANTIATE_TEST_SUITE_P(VerticalBar, TCellStateTable, testing::ValuesIn(kVScrollCases), CaseName);
INSTANTIATE_TEST_SUITE_P(HorizontalBar, TCellStateTable, testing::ValuesIn(kHScrollCases), CaseName);

TEST_F(TCellStateEngine, TheRecordHoldsTheVisibleRangeAndExtents)
{
    Start(0, 3, 0, 0);
    TCellState old, now;
    ASSERT_TRUE(grid.ChangeState(TCK_PAGEDOWN, 0, 0, &old, &now, FALSE));
    EXPECT_EQ(0, now.FirstVisibleColumn);
    EXPECT_EQ(10, now.FirstVisibleRow);
    EXPECT_EQ(2, now.LastVisibleColumn);   // ColumnFromPos(250): column 2 partly visible
    EXPECT_EQ(20, now.LastVisibleRow);     // row 20 partly visible
    EXPECT_EQ(0, old.FirstVisibleRow);
    EXPECT_EQ(10, old.LastVisibleRow);
    EXPECT_EQ(500, now.ExtentX);           // the columns reach beyond the view
    EXPECT_EQ(2000, now.ExtentY);
    EXPECT_EQ(250, now.ScrollMaxX);
    EXPECT_EQ(1790, now.ScrollMaxY);
    EXPECT_EQ(0, now.Reserved);

    // At the far corner the view's edges end the scrolled area.
    Start(4, 99, 250, 1790);
    grid.GetState(&now);
    EXPECT_EQ(5, now.LastVisibleColumn);   // ColumnCount: the columns end inside the view
    EXPECT_EQ(100, now.LastVisibleRow);
    EXPECT_EQ(500, now.ExtentX);
    EXPECT_EQ(2000, now.ExtentY);
}

TEST_F(TCellStateEngine, PagingDownAndUpReturns)
{
    // From anywhere inside a page in the middle of the grid, a page down and a page up (by key
    // command or by scroll bar) come back to the same cell and offset.
    for (int top : {10, 37, 50}) {
        for (int offset : {0, 4, 9}) {
            Start(1, top + offset, 0, top * 20);
            for (int k = 0; k < 2; k++) {
                TCellState old, now;
                ASSERT_TRUE(grid.ChangeState(k == 0 ? TCK_PAGEDOWN : TCK_VSCROLL, k == 0 ? 0 : SB_PAGEDOWN, 0, &old,
                                             &now, FALSE));
                EXPECT_EQ(top + 10, now.FirstVisibleRow);
                EXPECT_EQ(top + 10 + offset, now.CurrentRow);
                grid.ApplyState(&old, &now, TRUE);
                ASSERT_TRUE(grid.ChangeState(k == 0 ? TCK_PAGEUP : TCK_VSCROLL, k == 0 ? 0 : SB_PAGEUP, 0, &old,
                                             &now, FALSE));
                grid.ApplyState(&old, &now, TRUE);
                EXPECT_EQ(top * 20, grid.State.ScrollY) << "top " << top << " offset " << offset;
                EXPECT_EQ(top + offset, grid.State.CurrentRow) << "top " << top << " offset " << offset;
                EXPECT_GRID_INVARIANTS(grid);
            }
        }
    }
}

TEST_F(TCellStateEngine, ASingleRowViewStepsByRows)
{
    // A view lower than a row shows one row only: the page codes of the bar move by one row.
    grid.MoveWindow(0, 0, 250, 15);
    Start(0, 5, 0, 100);
    ASSERT_EQ(grid.State.FirstVisibleRow, grid.State.LastVisibleRow);
    TCellState old, now;
    ASSERT_TRUE(grid.ChangeState(TCK_VSCROLL, SB_PAGEDOWN, 0, &old, &now, FALSE));
    EXPECT_EQ(6, now.CurrentRow);
    ASSERT_TRUE(grid.ChangeState(TCK_VSCROLL, SB_PAGEUP, 0, &old, &now, FALSE));
    EXPECT_EQ(4, now.CurrentRow);
}

TEST_F(TCellStateEngine, LineStepsDoNotOverflowWithHugeCounts)
{
    // A sender's row count is multiplied by the row height; the product saturates and clamps.
    Start(0, 50, 0, 1000);
    TCellState old, now;
    ASSERT_TRUE(grid.ChangeState(TCK_VSCROLL, SB_LINEDOWN, 0x7FFFFFFF, &old, &now, FALSE));
    EXPECT_EQ(1790, now.ScrollY);
    EXPECT_EQ(99, now.CurrentRow);
    // Up by more rows than the view reaches: nothing moves.
    EXPECT_FALSE(grid.ChangeState(TCK_VSCROLL, SB_LINEUP, 0x7FFFFFFF, &old, &now, FALSE));
}

TEST_F(TCellStateEngine, AGridWithoutRowsOrColumnsChangesNothing)
{
    TTestCell empty;
    ASSERT_TRUE(CreateGrid(empty, owner, 0, 250, 210));
    owner.Flush();
    TCellState old, now;
    for (int code = SB_LINEUP; code <= SB_THUMBTRACK; code++) {
        EXPECT_FALSE(empty.ChangeState(TCK_HSCROLL, code, 50, &old, &now, TRUE)) << "horizontal code " << code;
        EXPECT_FALSE(empty.ChangeState(TCK_VSCROLL, code, 50, &old, &now, TRUE)) << "vertical code " << code;
    }
    EXPECT_FALSE(empty.ChangeState(TCK_GOTOCELL, 3, 7, &old, &now, TRUE));   // clamped to (0, 0)
    EXPECT_EQ(0, now.CurrentColumn);
    EXPECT_EQ(0, now.CurrentRow);
    EXPECT_GRID_INVARIANTS(empty);
    EXPECT_NO_MESSAGES(owner);

    // Columns but no rows: the current row stays 0.
    TCellColumn column = MakeColumn("A", 100);
    empty.InsertColumns(-1, &column, 1);
    owner.Flush();
    EXPECT_FALSE(empty.ChangeState(TCK_MOVEDOWN, 1, 0, &old, &now, TRUE));
    EXPECT_EQ(0, now.CurrentRow);
}

TEST_F(TCellStateEngine, TheOwnerCanRefuseCursorMovesAndScrolling)
{
    Start(0, 5, 0, 0);
    owner.StateChangingAnswer = 1;
    TCellState before = grid.State;
    EXPECT_EQ(0, grid.SendMessage(TCLM_GOTOCELL, 3, 40));
    EXPECT_EQ(0, grid.SendMessage(TCLM_SETSCROLLY, 300, 0));
    EXPECT_EQ(0, grid.SendMessage(TCLM_VSCROLL, SB_PAGEDOWN, 0));
    EXPECT_EQ(0, memcmp(&before, &grid.State, sizeof(before)));
    static const ExpectedMessage expected[] = {
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_STATECHANGING, 0, 0, 0, 0},
    };
    EXPECT_SEQUENCE(owner, expected);
    // The question came with the proposal and the grid's control identifier.
    EXPECT_EQ(3, owner.Messages[0].state.CurrentColumn);
    EXPECT_EQ(40, owner.Messages[0].state.CurrentRow);
    EXPECT_EQ(100, owner.Messages[0].wParam);
    EXPECT_GRID_INVARIANTS(grid);

    // Without asking, the same change goes through.
    owner.Flush();
    TCellState old, now;
    EXPECT_TRUE(grid.ChangeState(TCK_GOTOCELL, 3, 40, &old, &now, FALSE));
    EXPECT_NO_MESSAGES(owner);
}

// An editor standing over the current cell that holds modified text.
class TCellStateWithEditor : public TCellStateEngine
{
protected:
    void SetUp() override
    {
        TCellStateEngine::SetUp();
        pEditor = grid.Editors[0].get();
        ASSERT_NE(nullptr, pEditor->m_hWnd);
        // Edit mode on: the editor attached to the current cell takes part in every move.
        grid.SetGridStyle(grid.GetGridStyle() | TCLS_EDITABLE, FALSE);
        ASSERT_TRUE(grid.BeginEdit(TRUE));
        ASSERT_EQ(pEditor, grid.ActiveEditor);
        pEditor->SetWindowText("typed");
        pEditor->SendMessage(EM_SETMODIFY, TRUE);
        owner.Flush();
    }
    void TearDown() override { grid.ActiveEditor = NULL; }
    CWnd* pEditor = nullptr;
};

TEST_F(TCellStateWithEditor, ARefusedCommitKeepsTheCursor)
{
    owner.ValidateAnswer = TCL_HANDLED;
    TCellState before = grid.State;
    EXPECT_EQ(0, grid.SendMessage(TCLM_MOVEDOWN, 1));
    EXPECT_EQ(0, memcmp(&before, &grid.State, sizeof(before)));
    static const ExpectedMessage expected[] = {
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_VALIDATE, 0, 0, 0, X::WParam | X::LParam},   // the text of cell (0, 0)
    };
    EXPECT_SEQUENCE(owner, expected);
    EXPECT_EQ("typed", owner.ValidatedText);
    // The editor keeps its text and its modified flag.
    EXPECT_NE(0, pEditor->SendMessage(EM_GETMODIFY));

    // Scrolling leaves the cell where it is, so the editor is not asked.
    owner.Flush();
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETSCROLLY, 100, 0));
    for (const OwnerMessage& m : owner.Messages)
        EXPECT_NE(static_cast<UINT>(TCLN_VALIDATE), m.message);

    // Accepted: the move commits and the modified flag is cleared.
    owner.ValidateAnswer = 0;
    owner.Flush();
    EXPECT_EQ(1, grid.SendMessage(TCLM_GOTOCELL, 1, 1));
    EXPECT_EQ(0, pEditor->SendMessage(EM_GETMODIFY));
    EXPECT_EQ(1, grid.State.CurrentRow);
}

TEST_F(TCellStateWithEditor, ANewSizeNeverAsksNorCommits)
{
    Start(0, 9, 0, 0);
    pEditor->SendMessage(EM_SETMODIFY, TRUE);
    owner.ValidateAnswer = TCL_HANDLED;
    owner.StateChangingAnswer = 1;
    // Lower by 100 pixels: row 9 must stay visible.
    grid.MoveWindow(0, 0, 250, 110);
    EXPECT_EQ(9, grid.State.CurrentRow);
    EXPECT_EQ(90, grid.State.ScrollY);
    EXPECT_NO_MESSAGES(owner);
    EXPECT_GRID_INVARIANTS(grid);
}

// Layouts while the owner holds the drawing: each used to hide, refill, show and refocus the
// editor and notify the owner; now the release places the editor and notifies once.
TEST_F(TCellStateWithEditor, LayoutsWhileDrawingIsHeldEndOnceAtTheRelease)
{
    grid.SetGridStyle(grid.GetGridStyle() | TCLS_NOTIFY, FALSE);
    Start(1, 3, 0, 0);
    ASSERT_EQ(pEditor, grid.ActiveEditor);
    pEditor->SetWindowText("typed");
    pEditor->SendMessage(EM_SETMODIFY, TRUE);
    auto stateChanges = [this] {
        int n = 0;
        for (const OwnerMessage& m : owner.Messages)
            n += m.message == TCLN_NOTIFY && m.code == TCE_STATECHANGED;
        return n;
    };
    auto shown = [this] { return (pEditor->GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_TRUE(shown());

    // Holding and releasing without a layout changes nothing.
    grid.SendMessage(WM_SETREDRAW, FALSE);
    grid.SendMessage(WM_SETREDRAW, TRUE);
    EXPECT_NO_MESSAGES(owner);
    EXPECT_TRUE(shown());

    grid.SendMessage(WM_SETREDRAW, FALSE);
    grid.SetColumnWidth(0, 60);
    grid.SetColumnWidth(1, 130);
    grid.AddRows(5);
    EXPECT_EQ(0, stateChanges());
    EXPECT_FALSE(shown());
    // The layout values are current while the end waits.
    EXPECT_EQ(60, grid.GetColumnPos(1));
    EXPECT_EQ(105 * 20, grid.GetTotalHeight());
    EXPECT_GRID_INVARIANTS(grid);

    grid.SendMessage(WM_SETREDRAW, TRUE);
    EXPECT_EQ(1, stateChanges());
    ASSERT_TRUE(shown());
    CRect rcEditor, rcText;
    pEditor->GetWindowRect(&rcEditor);
    grid.ScreenToClient(&rcEditor);
    grid.GetCellTextRect(1, 3, &rcText);
    EXPECT_EQ(rcText.left, rcEditor.left);
    EXPECT_EQ(rcText.top, rcEditor.top);
    EXPECT_EQ(std::min(static_cast<int>(rcText.right), 250), static_cast<int>(rcEditor.right));
    // What was typed survives the layouts.
    char szText[32];
    pEditor->GetWindowText(szText, sizeof(szText));
    EXPECT_STREQ("typed", szText);
    EXPECT_NE(0, pEditor->SendMessage(EM_GETMODIFY));

    // Rows removed under a grid scrolled to its end: the release brings the scroll offset back
    // into the smaller range.
    grid.SendMessage(TCLM_GOTOCELL, 1, 104);
    ASSERT_GT(grid.State.ScrollY, 1000);
    grid.SendMessage(WM_SETREDRAW, FALSE);
    grid.DeleteRows(50, 55);
    grid.SendMessage(WM_SETREDRAW, TRUE);
    EXPECT_EQ(49, grid.State.CurrentRow);
    EXPECT_EQ(50 * 20 - 210, grid.State.ScrollY);
    EXPECT_TRUE(shown());
    EXPECT_GRID_INVARIANTS(grid);

    // Without the hold, every layout ends at once.
    owner.Flush();
    grid.SetColumnWidth(0, 70);
    grid.SetColumnWidth(1, 120);
    EXPECT_EQ(2, stateChanges());
    EXPECT_TRUE(shown());
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellStateEngine, AFocusChangeMayScrollTheCellIntoView)
{
    Start(2, 30, 0, 0);   // the current cell lies outside the view
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETFOCUSSTATE, 1, 1));
    EXPECT_EQ(1, grid.State.Focus);
    EXPECT_EQ(1, grid.State.OwnFocus);
    EXPECT_EQ(50, grid.State.ScrollX);
    EXPECT_EQ(620 - 210, grid.State.ScrollY);
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETFOCUSSTATE, 0, 1));
    EXPECT_EQ(0, grid.State.OwnFocus);
    EXPECT_EQ(0, grid.SendMessage(TCLM_SETFOCUSSTATE, 0, 1));   // no change
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellStateEngine, WithoutAWindowTheStateIsStoredOnly)
{
    TTestCell loose;
    TCellColumn column = MakeColumn("A", 100);
    loose.InsertColumns(-1, &column, 1);
    loose.AddRows(10);
    TCellState old, now;
    ASSERT_TRUE(loose.ChangeState(TCK_GOTOCELL, 0, 7, &old, &now, TRUE));
    EXPECT_EQ(7, now.CurrentRow);
    EXPECT_FALSE(loose.ApplyState(&old, &now, TRUE));
    EXPECT_EQ(7, loose.State.CurrentRow);
    EXPECT_TRUE(loose.MoveToCell(0, 3, TRUE));
    EXPECT_EQ(3, loose.State.CurrentRow);
    EXPECT_FALSE(loose.MoveToCell(1, 3, TRUE));   // no such column
    EXPECT_FALSE(loose.ScrollToCell(0, 3, TRUE));
    EXPECT_EQ(3, loose.State.CurrentRow);
}

} // namespace
