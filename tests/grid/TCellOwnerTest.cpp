// Tests of the owner protocol: notifications, queries with their records and answers, validation, ask-before.
#include <gtest/gtest.h>

#include <cstring>

#include "GridTestSupport.h"

namespace {

typedef ExpectedMessage X;
// The masks fill the last field of an expected message and say which parts must match. An entry
// that uses kCode lists zeros for the two parameters because they are not compared there.
const int kCode = X::Code;
const int kAll = X::Code | X::WParam | X::LParam;

// Each test gets a fresh owner and grid: Make builds the grid, the test calls it, and what the
// owner recorded is compared with an expected sequence. The owner is declared first, so it is
// destroyed last and still exists while the grid that points at it goes away.
class TCellOwner : public testing::Test
{
protected:
    TRecordingOwner owner;
    TTestCell grid;

    // A failed ASSERT here makes the framework skip the test body, so no test runs with an owner
    // that has no window.
    void SetUp() override { ASSERT_TRUE(owner.CreateOwner()); }

    // Builds a grid of three data columns of 80 pixels and ten rows unless told otherwise. The
    // tests rely on these numbers: valid columns are 0 to 2 and valid rows 0 to 9.
    void Make(DWORD dwStyle, int nRows = 10)
    {
        ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER | dwStyle, 400, 300));
        TCellColumn columns[3] = {MakeColumn("A", 80), MakeColumn("B", 80), MakeColumn("C", 80)};
        ASSERT_TRUE(grid.InsertColumns(-1, columns, 3));
        // The fixed column exists only with this style, so tests that read fixed cells must pass
        // it or insert one themselves.
        if (dwStyle & TCLS_ROWHEADER) {
            TCellColumn fixed = MakeColumn("#", 40);
            ASSERT_TRUE(grid.InsertFixedColumns(-1, &fixed, 1));
        }
        grid.AddRows(nRows);
        // Building the grid may already have sent messages. They are dropped so that a test's
        // expected sequence begins with its own first call.
        owner.Flush();
    }
};

// ---- Queries ----

TEST_F(TCellOwner, CellTextQueryRecord)
{
    Make(0);
    const char* pszText = grid.GetCellText(2, 7);
    ASSERT_NE(nullptr, pszText);
    // The call takes the column first, while the text names the row first. Two different numbers
    // make a swapped pair visible.
    EXPECT_STREQ("r7c2", pszText);
    static const ExpectedMessage expected[] = {{TCLN_QUERY, TCQ_CELLTEXT, 2, 7, kAll}};
    EXPECT_SEQUENCE(owner, expected);
    // This is a reference to the owner's last record, not a copy, so it has to be checked before
    // the next query overwrites it.
    const TCellQuery& q = owner.LastQuery;
    EXPECT_EQ(grid.m_hWnd, q.hwndFrom);
    // The id that CreateGrid gave the control; the notification test changes it and sees the new
    // one in the record.
    EXPECT_EQ(100u, q.idFrom);
    EXPECT_EQ(0, q.Reserved1);
    EXPECT_EQ(0, q.Reserved2);
    EXPECT_EQ(0, q.Reserved3);
    EXPECT_EQ(0, q.Reserved4);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(pszText), q.value);   // the shared buffer
    // The fixed-cell query uses the other buffer, so the data text stays valid.
    grid.SetGridStyle(grid.GetGridStyle() | TCLS_ROWHEADER, FALSE);
    TCellColumn fixed = MakeColumn("#", 40);
    grid.InsertFixedColumns(-1, &fixed, 1);
    const char* pszFixed = grid.GetFixedCellText(0, 3);
    ASSERT_NE(nullptr, pszFixed);
    EXPECT_STREQ("4", pszFixed);
    // Different addresses alone would not be enough: the next check reads the first pointer again,
    // after the second query, to see that its text was not overwritten.
    EXPECT_NE(pszText, pszFixed);
    EXPECT_STREQ("r7c2", pszText);
    EXPECT_EQ(TCQ_FIXEDTEXT, owner.Messages.back().code);
}

TEST_F(TCellOwner, QueryAnswersTable)
{
    Make(TCLS_ROWHEADER);
    // One shape serves both tables. The answer decides whether the owner replies at all, the type
    // is what it writes back, and accepted is the grid's verdict on the two together.
    struct Case {
        const char* what;
        BOOL answer;     // the owner answers -2
        int type;        // the type it leaves in the record
        BOOL accepted;
    };
    // A text query goes out with type 0, so only a reply that leaves 0 in the record counts. In
    // the second row the owner does answer -2, but with type 1, and the getter returns null just
    // as if nobody had answered.
    static const Case textCases[] = {
        {"-2 with the type kept", TRUE, 0, TRUE},
        {"-2 with another type", TRUE, 1, FALSE},
        {"no answer", FALSE, 0, FALSE},
    };
    for (const Case& c : textCases) {
        owner.AnswerTexts = c.answer;
        owner.TextType = c.type;
        EXPECT_EQ(c.accepted, grid.GetCellText(0, 0) != nullptr) << "data text: " << c.what;
        EXPECT_EQ(c.accepted, grid.GetFixedCellText(0, 0) != nullptr) << "fixed text: " << c.what;
    }
    // The same rule with type 5 for images: here 0 is the wrong type and 5 the right one, the
    // reverse of the text table.
    static const Case imageCases[] = {
        {"-2 with the type kept", TRUE, 5, TRUE},
        {"-2 with another type", TRUE, 0, FALSE},
        {"no answer", FALSE, 5, FALSE},
    };
    for (const Case& c : imageCases) {
        // An ImageIndex of -1 stands for an owner that does not answer, which is why the check of
        // the preset values further down sets it again.
        owner.ImageIndex = c.answer ? 3 : -1;
        owner.ImageType = c.type;
        // A refused reply and a missing one look alike to the caller: both give -1, the result for
        // no image.
        EXPECT_EQ(c.accepted ? 3 : -1, grid.GetCellImage(1, 1)) << "data image: " << c.what;
        EXPECT_EQ(c.accepted ? 3 : -1, grid.GetFixedCellImage(0, 1)) << "fixed image: " << c.what;
    }
    // The image query is preset with type 5 and value -1.
    owner.ImageIndex = -1;
    grid.GetCellImage(2, 4);
    EXPECT_EQ(5, owner.LastQuery.type);
    EXPECT_EQ(-1, owner.LastQuery.value);
    EXPECT_EQ(2, owner.LastQuery.column);
    EXPECT_EQ(4, owner.LastQuery.row);
}

TEST_F(TCellOwner, NoQueryForInvalidCellsImageOnlyColumnsOrWithoutOwner)
{
    Make(TCLS_ROWHEADER);
    TCellColumn imageOnly = MakeColumn("img", 30);
    imageOnly.ImageOnly = 1;
    grid.AddColumn(&imageOnly);
    owner.Flush();
    EXPECT_EQ(nullptr, grid.GetCellText(3, 0));   // image only
    // The grid now has columns 0 to 3, rows 0 to 9 and fixed column 0. These calls use the first
    // index past each end and -1, the values an off-by-one range check would let through.
    EXPECT_EQ(nullptr, grid.GetCellText(4, 0));
    EXPECT_EQ(nullptr, grid.GetCellText(0, 10));
    EXPECT_EQ(nullptr, grid.GetCellText(-1, 0));
    EXPECT_EQ(nullptr, grid.GetFixedCellText(1, 0));
    EXPECT_EQ(-1, grid.GetCellImage(0, -1));
    EXPECT_EQ(-1, grid.GetFixedCellImage(-1, 0));
    // The results alone would not show this: the indexes have to be rejected before the owner is
    // asked.
    EXPECT_NO_MESSAGES(owner);

    TTestCell orphan;   // no window, no owner
    orphan.AddColumn();
    orphan.AddRows(2);
    EXPECT_EQ(nullptr, orphan.GetCellText(0, 0));
    EXPECT_EQ(-1, orphan.GetCellImage(0, 0));
    // With nobody to ask, validation accepts the text, whereas the text and image getters report
    // that there is nothing.
    EXPECT_TRUE(orphan.ValidateCellText(0, 0, "x"));
}

TEST_F(TCellOwner, QueriesGoToTheOwnerNotificationsToTheTarget)
{
    Make(TCLS_NOTIFY);
    TRecordingOwner other, target;
    ASSERT_TRUE(other.CreateOwner());
    ASSERT_TRUE(target.CreateOwner());

    grid.SetOwner(&other);
    // No separate target is set yet, so the owner also counts as the receiver of notifications.
    EXPECT_EQ(&other, grid.GetNotifyOwner());
    EXPECT_NE(nullptr, grid.GetCellText(0, 0));
    EXPECT_TRUE(owner.Messages.empty());
    EXPECT_EQ(1u, other.Messages.size());

    // The previous target is returned. It is null here although notifications were going to the
    // owner, so that fallback is not reported as a target.
    EXPECT_EQ(nullptr, grid.SetNotifyTarget(&target));
    grid.Notify(TCE_KEYUP, 'A', 0);
    grid.GetCellText(1, 1);
    grid.ValidateCellText(1, 1, "t");
    static const ExpectedMessage toTarget[] = {{TCLN_NOTIFY, TCE_KEYUP, 'A', 0, kAll}};
    EXPECT_SEQUENCE(target, toTarget);
    // This owner was not flushed after the first GetCellText, so that query for cell 0,0 opens the
    // sequence. The key notification is absent because the target received it.
    static const ExpectedMessage toOwner[] = {
        {TCLN_QUERY, TCQ_CELLTEXT, 0, 0, kCode}, {TCLN_QUERY, TCQ_CELLTEXT, 1, 1, kAll}, {TCLN_VALIDATE, 0, 1, 1, kAll}};
    EXPECT_SEQUENCE(other, toOwner);
    EXPECT_EQ(&target, grid.SetNotifyTarget(nullptr));
    other.Flush();
    // Without a target, notifications go to the owner again, so this one arrives where the queries
    // go.
    grid.Notify(TCE_KEYUP, 'B', 0);
    EXPECT_EQ(1u, other.Messages.size());
}

TEST_F(TCellOwner, ValidationRecordAndAnswers)
{
    Make(0);
    EXPECT_TRUE(grid.ValidateCellText(1, 2, "hello"));
    EXPECT_EQ("hello", owner.ValidatedText);
    EXPECT_EQ(0, owner.LastQuery.type);
    EXPECT_EQ(1, owner.LastQuery.column);
    EXPECT_EQ(2, owner.LastQuery.row);
    // Only TCL_HANDLED refuses the text. The answer 1 below shows that another nonzero value still
    // accepts it, so the result must not be treated as a plain true or false.
    owner.ValidateAnswer = TCL_HANDLED;
    EXPECT_FALSE(grid.ValidateCellText(1, 2, "refused"));
    owner.ValidateAnswer = 1;
    EXPECT_TRUE(grid.ValidateCellText(1, 2, "other answers accept"));
}

TEST_F(TCellOwner, EditorAndMaskQueries)
{
    Make(0);
    TCellColumn own = MakeColumn("own", 50);
    own.OwnerEditor = 1;
    grid.AddColumn(&own);   // column 3
    owner.Flush();

    // For a column marked OwnerEditor the grid asks the owner, and without an answer the cell has
    // no editor. It does not fall back to one of the grid's own.
    EXPECT_EQ(nullptr, grid.GetCellEditor(3, 0));
    static const ExpectedMessage asked[] = {{TCLN_QUERY, TCQ_EDITOR, 3, 0, kAll}};
    EXPECT_SEQUENCE(owner, asked);
    // These are the values preset before the owner sees the record. They are still there because
    // the owner did not answer.
    EXPECT_EQ(-1, owner.LastQuery.type);
    EXPECT_EQ(0, owner.LastQuery.value);
    // No window is created for it, since only its address is compared.
    CWnd editor;
    owner.Editor = &editor;
    EXPECT_EQ(&editor, grid.GetCellEditor(3, 0));
    // Other columns use the grid's own editors, chosen by the alignment.
    EXPECT_TRUE(grid.IsOwnEditor(grid.GetCellEditor(0, 0)));
    EXPECT_EQ(nullptr, grid.GetCellEditor(9, 0));

    // Both strings start filled, so finding them empty afterwards proves that GetEditMask cleared
    // them and did not merely leave them alone.
    CString mask("x"), text("y");
    owner.Flush();
    grid.GetEditMask(&mask, &text);
    EXPECT_TRUE(mask.IsEmpty());
    EXPECT_TRUE(text.IsEmpty());
    static const ExpectedMessage unanswered[] = {{TCLN_QUERY, TCQ_EDITMASK, 0, 0, kCode}};
    EXPECT_SEQUENCE(owner, unanswered);   // the text is asked only for an answered mask
    owner.Mask = "999";
    owner.MaskText = "___";
    owner.Flush();
    grid.GetEditMask(&mask, &text);
    EXPECT_STREQ("999", mask);
    EXPECT_STREQ("___", text);
    static const ExpectedMessage answered[] = {{TCLN_QUERY, TCQ_EDITMASK, 0, 0, kCode},
                                               {TCLN_QUERY, TCQ_EDITTEXT, 0, 0, kCode}};
    EXPECT_SEQUENCE(owner, answered);
    EXPECT_EQ(11, owner.LastQuery.type);
}

// ---- Notifications ----

TEST_F(TCellOwner, NotifyRecordCarriesTheCurrentState)
{
    Make(TCLS_NOTIFY);
    // Taken before the notification, to be compared with the copy of the state that travels in the
    // record.
    TCellState state;
    grid.GetState(&state);
    EXPECT_EQ(0, grid.Notify(TCE_CHAR, 'x', 0x10001));
    const TCellNotify& n = owner.LastNotify;
    EXPECT_EQ(grid.m_hWnd, n.hwndFrom);
    EXPECT_EQ(100u, n.idFrom);
    EXPECT_EQ(static_cast<UINT>(TCE_CHAR), n.code);
    EXPECT_EQ(static_cast<WPARAM>('x'), n.wParam);
    EXPECT_EQ(0x10001, n.lParam);
    // The comparison covers all bytes of the record, padding included, so it holds only if both
    // copies were filled in the same way.
    EXPECT_EQ(0, memcmp(&state, &n.state, sizeof(state)));
    // The answer is passed back; the control id is read afresh.
    owner.NotifyAnswers[TCE_CHAR] = TCL_HANDLED;
    EXPECT_EQ(TCL_HANDLED, grid.Notify(TCE_CHAR, 'y', 0));
    grid.SetDlgCtrlID(321);
    grid.Notify(TCE_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(321u, owner.LastNotify.idFrom);
    // TCE_STATECHANGED reports the record it is given.
    TCellState given = state;
    // Row 77 does not exist in a grid of ten rows, so the number can only have come from the given
    // record and not from the grid's own state.
    given.CurrentRow = 77;
    grid.Notify(TCE_STATECHANGED, reinterpret_cast<WPARAM>(&given), 0x804);
    EXPECT_EQ(77, owner.LastNotify.state.CurrentRow);
    EXPECT_EQ(0x804, owner.LastNotify.lParam);
}

TEST_F(TCellOwner, WithoutTheNotifyStyleNothingIsNotified)
{
    Make(0);
    // The owner is prepared to answer, so the 0 below shows that it was not asked, not that it
    // stayed silent.
    owner.NotifyAnswers[TCE_CHAR] = TCL_HANDLED;
    EXPECT_EQ(0, grid.Notify(TCE_CHAR, 'x', 0));
    EXPECT_NO_MESSAGES(owner);
    // The queries and the validation still go to the owner.
    grid.GetCellText(0, 0);
    grid.ValidateCellText(0, 0, "v");
    static const ExpectedMessage expected[] = {{TCLN_QUERY, TCQ_CELLTEXT, 0, 0, kCode}, {TCLN_VALIDATE, 0, 0, 0, 0}};
    EXPECT_SEQUENCE(owner, expected);
}

TEST_F(TCellOwner, EditorHooksNotifyTheirCodes)
{
    Make(TCLS_NOTIFY);
    struct Case {
        // The hooks share one signature, which lets the loop call them through a member pointer.
        // Each has to pass on both parameters and hand back the owner's answer.
        LRESULT (TCell::*hook)(WPARAM, LPARAM);
        UINT code;
    };
    static const Case cases[] = {
        {&TCell::OnEditErrSpace, TCE_EDITERRSPACE}, {&TCell::OnEditChange, TCE_EDITCHANGE},
        {&TCell::OnEditKillFocus, TCE_EDITKILLFOCUS}, {&TCell::OnEditSetFocus, TCE_EDITSETFOCUS},
        {&TCell::OnEditDblClk, TCE_EDITDBLCLK},     {&TCell::OnEditChar, TCE_EDITCHAR},
    };
    for (const Case& c : cases) {
        owner.Flush();
        owner.NotifyAnswers[c.code] = TCL_HANDLED;
        EXPECT_EQ(TCL_HANDLED, (grid.*c.hook)(5, 6)) << GridMessageName(TCLN_NOTIFY, c.code);
        // Built anew in each pass because the code comes from the current case; a static array
        // would keep the first one.
        const ExpectedMessage expected[] = {{TCLN_NOTIFY, c.code, 5, 6, kAll}};
        EXPECT_TRUE(SequenceMatches(owner.Messages, expected, 1));
    }
}

// ---- Ask before ----

TEST_F(TCellOwner, AskBeforeOrder)
{
    Make(TCLS_NOTIFY);
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETCOLUMNWIDTH, 1, 95));
    EXPECT_EQ(95, grid.GetColumnWidth(1));
    // Ask, the relayout's own report, then the report with the request's number.
    static const ExpectedMessage expected[] = {
        {TCLN_NOTIFY, TCE_COLUMNWIDTHCHANGING, 1, 95, kAll},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, 0, kAll},
        {TCLN_NOTIFY, TCE_STATECHANGED, 0, TCLM_SETCOLUMNWIDTH, kAll},
    };
    EXPECT_SEQUENCE(owner, expected);
    TCellState state;
    grid.GetState(&state);
    // The last report must carry the state as it is after the change. A record filled before the
    // new layout would differ here.
    EXPECT_EQ(0, memcmp(&state, &owner.Messages.back().state, sizeof(state)));
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellOwner, AskBeforeRequestsTable)
{
    struct Case {
        const char* what;
        UINT message;
        UINT askCode;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        // Decides between two and three messages. A new column width gives the question, the
        // relayout's report and the final report; selecting a row gives only the question and the
        // final report.
        BOOL relayout;   // the operation reports its own relayout first
    };
    static const Case cases[] = {
        {"column width", TCLM_SETCOLUMNWIDTH, TCE_COLUMNWIDTHCHANGING, 0, 120, 1, TRUE},
        {"fixed width", TCLM_SETFIXEDCOLUMNWIDTH, TCE_FIXEDWIDTHCHANGING, 0, 55, 1, TRUE},
        {"row height", TCLM_SETROWHEIGHT, TCE_ROWHEIGHTCHANGING, static_cast<WPARAM>(-1), 25, 1, TRUE},
        {"select a row", TCLM_SELECTROW, TCE_SELECTIONCHANGING, 2, 1, 1, FALSE},
        {"read-only row", TCLM_SETROWREADONLY, TCE_READONLYCHANGING, 3, 2, 1, FALSE},
        {"an invalid column still reports", TCLM_SETCOLUMNWIDTH, TCE_COLUMNWIDTHCHANGING, 9, 120, 0, FALSE},
        {"an invalid row still reports", TCLM_SELECTROW, TCE_SELECTIONCHANGING, 99, 1, 0, FALSE},
    };
    // Each case has its own owner and grid, so a width or selection changed by one request cannot
    // affect the next.
    for (const Case& c : cases) {
        TRecordingOwner o;
        ASSERT_TRUE(o.CreateOwner());
        TTestCell g;
        ASSERT_TRUE(CreateGrid(g, o, WS_BORDER | TCLS_NOTIFY | TCLS_ROWHEADER, 400, 300));
        g.AddColumn();
        g.AddFixedColumn();
        g.AddRows(10);
        o.Flush();
        EXPECT_EQ(c.result, g.SendMessage(c.message, c.wParam, c.lParam)) << c.what;
        std::vector<ExpectedMessage> expected;
        // The row height case sends -1 as an unsigned WPARAM; the cast turns it back into the
        // signed -1 for the comparison.
        expected.push_back({TCLN_NOTIFY, c.askCode, static_cast<INT_PTR>(c.wParam), c.lParam, kAll});
        if (c.relayout)
            expected.push_back({TCLN_NOTIFY, TCE_STATECHANGED, 0, 0, kAll});
        // The final report comes even when the request failed: column 9 returns 0 yet is asked
        // about and reported, without a relayout between.
        expected.push_back({TCLN_NOTIFY, TCE_STATECHANGED, 0, static_cast<INT_PTR>(c.message), kAll});
        EXPECT_TRUE(SequenceMatches(o.Messages, expected.data(), expected.size())) << c.what;
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
}

TEST_F(TCellOwner, AnAskBeforeCancelledWithMinusTwo)
{
    Make(TCLS_NOTIFY);
    owner.NotifyAnswers[TCE_SELECTIONCHANGING] = TCL_HANDLED;
    // A cancelled request returns the owner's -2 itself, so a caller can tell it from 1 for done
    // and 0 for an invalid index.
    EXPECT_EQ(TCL_HANDLED, grid.SendMessage(TCLM_SELECTROW, 4, 1));
    EXPECT_FALSE(grid.IsRowSelected(4));
    // Nothing changed, so no state report follows the question.
    static const ExpectedMessage expected[] = {{TCLN_NOTIFY, TCE_SELECTIONCHANGING, 4, 1, kAll}};
    EXPECT_SEQUENCE(owner, expected);

    owner.Flush();
    owner.NotifyAnswers[TCE_COLUMNWIDTHCHANGING] = TCL_HANDLED;
    EXPECT_EQ(TCL_HANDLED, grid.SendMessage(TCLM_SETCOLUMNWIDTH, 0, 10));
    EXPECT_EQ(80, grid.GetColumnWidth(0));
    EXPECT_EQ(1u, owner.Messages.size());
}

TEST_F(TCellOwner, WithoutTheNotifyStyleAskBeforeNeverCancels)
{
    Make(0);
    // Both answers would cancel if the questions were sent. Without the style they are not, and
    // the requests go through.
    owner.NotifyAnswers[TCE_COLUMNWIDTHCHANGING] = TCL_HANDLED;
    owner.NotifyAnswers[TCE_SELECTIONCHANGING] = TCL_HANDLED;
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETCOLUMNWIDTH, 0, 10));
    EXPECT_EQ(10, grid.GetColumnWidth(0));
    // Row -1 selects all rows, hence the count of 10 below.
    EXPECT_EQ(1, grid.SendMessage(TCLM_SELECTROW, static_cast<WPARAM>(-1), 1));
    EXPECT_EQ(10, grid.GetSelectedCount());
    EXPECT_NO_MESSAGES(owner);
}

TEST_F(TCellOwner, ResizingReportsTheNewSize)
{
    Make(TCLS_NOTIFY, 40);
    grid.SetWindowPos(NULL, 0, 0, 400, 500, SWP_NOZORDER | SWP_NOMOVE);
    CRect rc;
    grid.GetClientRect(&rc);
    // The two parameters are the new client width and height, not the window size passed to
    // SetWindowPos, and one resize gives exactly one report.
    static const ExpectedMessage expected[] = {{TCLN_NOTIFY, TCE_SIZE, rc.Width(), rc.Height(), kAll}};
    EXPECT_SEQUENCE(owner, expected);
    // A resize that changes nothing in the state reports nothing.
    owner.Flush();
    // SWP_FRAMECHANGED makes Windows recalculate the frame although the size is the same, so the
    // grid does go through its sizing work here.
    grid.SetWindowPos(NULL, 0, 0, 400, 500, SWP_NOZORDER | SWP_NOMOVE | SWP_FRAMECHANGED);
    EXPECT_NO_MESSAGES(owner);
}

TEST_F(TCellOwner, StructureMessages)
{
    Make(0);
    TCellColumn records[2] = {MakeColumn("x", 33), MakeColumn("y", 44)};
    TCellColumnArray array = {2, records};
    // The records go in before column 1, so x becomes column 1 and y column 2; that is where the
    // width 44 is looked up.
    EXPECT_EQ(1, grid.SendMessage(TCLM_INSERTCOLUMNS, 1, reinterpret_cast<LPARAM>(&array)));
    EXPECT_EQ(5, grid.GetColumnCount());
    EXPECT_EQ(44, grid.GetColumnWidth(2));
    // Position -1 appends, and a null array adds one default column. With five columns present,
    // the new one gets index 5.
    EXPECT_EQ(1, grid.SendMessage(TCLM_INSERTCOLUMNS, static_cast<WPARAM>(-1), 0));
    EXPECT_STREQ("NoName", grid.GetColumn(5)->TitleBlock.Title);
    EXPECT_EQ(1, grid.SendMessage(TCLM_DELETECOLUMNS, static_cast<WPARAM>(-1), 1));
    EXPECT_EQ(0, grid.SendMessage(TCLM_DELETECOLUMNS, 9, 1));
    EXPECT_EQ(1, grid.SendMessage(TCLM_INSERTROWS, static_cast<WPARAM>(-1), 5));
    EXPECT_EQ(15, grid.GetRowCount());
    // A count beyond the end is cut to the rows that exist: 100 removes the 15 and still succeeds.
    EXPECT_EQ(1, grid.SendMessage(TCLM_DELETEROWS, 0, 100));
    EXPECT_EQ(0, grid.GetRowCount());
    TCellState state;
    // A null record is refused with 0.
    EXPECT_EQ(0, grid.SendMessage(TCLM_GETSTATE, 0, 0));
    EXPECT_EQ(1, grid.SendMessage(TCLM_GETSTATE, reinterpret_cast<WPARAM>(&state), 0));
    EXPECT_GRID_INVARIANTS(grid);
}

} // namespace
