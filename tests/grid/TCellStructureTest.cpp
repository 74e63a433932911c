// Tests of the grid's structure operations: columns, fixed columns, rows, widths, heights, flags, edit mode, fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GridTestSupport.h"
#include "framework/base/AfxModal.h"
#include "framework/windows/CWindowDC.h"

namespace {

// The width of a title as the header font (font 0) measures it.
int TitleWidth(TCell& grid, const char* pszTitle)
{
    // A NULL window gives a DC for the whole screen, so a title can be measured although the grid
    // of these tests has no window.
    CWindowDC dc(NULL);
    CFont* pOld = dc.SelectObject(grid.GetFont(0));
    // With DT_CALCRECT nothing is drawn: DrawText shrinks or widens this rectangle to fit the
    // text. The width of 1000 is where DT_WORDBREAK would start a second line, so titles narrower
    // than that are measured on one line.
    RECT rc = {0, 0, 1000, 0};
    dc.DrawText(pszTitle, -1, &rc, DT_WORDBREAK | DT_VCENTER | DT_CENTER | DT_CALCRECT | DT_EXTERNALLEADING);
    // The grid's font must leave the DC before the DC goes away, because the font still belongs to
    // the grid.
    dc.SelectObject(pOld);
    // The difference is taken, not rc.right alone, so the result does not depend on where DrawText
    // leaves the left edge.
    return rc.right - rc.left;
}

// Each test gets a new fixture and so a new grid without columns or rows. The table tests build a
// further grid for each case, so that no case sees what an earlier one left behind.
class TCellStructure : public testing::Test
{
protected:
    TTestCell grid;   // no window: the operations work on the tables alone

    // Appends n columns titled c0, c1 and so on, all of the same explicit width. A failing ASSERT
    // leaves only this helper; the calling test carries on with fewer columns than it asked for.
    void AddColumns(int n, int nWidth = 50)
    {
        for (int i = 0; i < n; i++) {
            TCellColumn column = MakeColumn(("c" + std::to_string(i)).c_str(), nWidth);
            // The count is read before the call because a new column's index equals the old count:
            // the third column gets index 2.
            int expected = grid.GetColumnCount();
            ASSERT_EQ(expected, grid.AddColumn(&column));
        }
    }
    // The largest character width of font 0 is the unit of automatic widths. It is read from the
    // live font, so the expected values do not depend on the fonts installed on the machine.
    int MaxChar() { return grid.GetFont(0)->GetMaxCharWidth(); }
    int AveChar() { return grid.GetFont(0)->GetAveCharWidth(); }
};

// ---- Columns ----

TEST_F(TCellStructure, InsertColumnsTable)
{
    // A position from 0 to the column count is accepted, and -1 means the end. Inserting 2 records
    // at 1 into 3 columns gives old, new, new2, old, old: 5 columns with "new" at index 1. A
    // refused call must leave the count as it was.
    struct Case {
        const char* what;
        int existing;   // columns before
        int at;
        int count;      // records given; 0 with NULL records
        BOOL result;
        int after;      // columns after
        int title;      // column whose title is "new" afterwards (-1: none)
    };
    static const Case cases[] = {
        {"append with -1", 2, -1, 1, TRUE, 3, 2},
        {"insert at the front", 2, 0, 1, TRUE, 3, 0},
        {"insert in the middle", 3, 1, 2, TRUE, 5, 1},
        {"insert at ColumnCount appends", 2, 2, 1, TRUE, 3, 2},
        {"beyond ColumnCount fails", 2, 3, 1, FALSE, 2, -1},
        {"a zero count fails", 2, 0, 0, FALSE, 2, -1},
        {"a negative count fails", 2, 0, -3, FALSE, 2, -1},
        {"into an empty grid", 0, -1, 1, TRUE, 1, 0},
    };
    for (const Case& c : cases) {
        TTestCell g;
        for (int i = 0; i < c.existing; i++) {
            TCellColumn column = MakeColumn("old", 40);
            g.AddColumn(&column);
        }
        // There are two records, so a case that is expected to succeed may ask for 2 at most.
        TCellColumn records[2] = {MakeColumn("new", 30), MakeColumn("new2", 35)};
        BOOL result = g.InsertColumns(c.at, records, c.count);
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.after, g.GetColumnCount()) << c.what;
        if (c.title >= 0) {
            EXPECT_STREQ("new", g.GetColumn(c.title)->TitleBlock.Title) << c.what;
            // The old columns are 40 wide and "new" is 30, so this shows that the width arrived at
            // the same index as the title.
            EXPECT_EQ(30, g.GetColumnWidth(c.title)) << c.what;
        }
        // The tables are checked after refused calls too, since a failure must not leave them half
        // changed.
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
}

TEST_F(TCellStructure, InsertWithoutRecordsAppendsOneDefaultColumn)
{
    // Only the position is given; the defaults for the other arguments stand for one column
    // without a record.
    EXPECT_TRUE(grid.InsertColumns(-1));
    ASSERT_EQ(1, grid.GetColumnCount());
    const TCellColumn* pColumn = grid.GetColumn(0);
    EXPECT_STREQ("NoName", pColumn->TitleBlock.Title);
    EXPECT_EQ(10, pColumn->WidthChars);
    EXPECT_EQ(16, pColumn->ImageWidth);
    EXPECT_EQ(16, pColumn->ImageHeight);
    // The automatic width is the larger of two candidates: 10 characters of the maximum width plus
    // 4, or the measured title plus 16. With a maximum width of 14 the first candidate would be
    // 144.
    EXPECT_EQ(std::max(10 * MaxChar() + 4, TitleWidth(grid, "NoName") + 16), grid.GetColumnWidth(0));
    // The computed width is written back to the stored descriptor, so the descriptor and the
    // position table agree.
    EXPECT_EQ(grid.GetColumnWidth(0), pColumn->Width);
    EXPECT_EQ(1, grid.AddColumn());   // AddColumn without records returns the new index
    EXPECT_STREQ("NoName", grid.GetColumn(1)->TitleBlock.Title);
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellStructure, AutomaticWidthTable)
{
    struct Case {
        const char* what;
        int widthChars;
        int width;
        int hasImage;
        int imageWidth;
        int imageOnly;
        // Repeats the width rule independently of the grid. With a maximum character width of 14,
        // 10 characters give 10 * 14 + 4 = 144; an image of width 0 counts as 16 and makes it 144
        // + 16 + 4 = 164; image only leaves just the 20.
        int expected(int maxChar, int aveChar) const
        {
            int chars = widthChars < 1 ? 10 : widthChars;
            // ImageOnly drops the 4 pixels of padding together with the characters, which is why
            // image only without an image comes to 0.
            int w = imageOnly ? 0 : chars * (width < 0 ? aveChar : maxChar) + 4;
            if (hasImage)
                w += (imageWidth > 0 ? imageWidth : 16) + 4;
            return w;
        }
    };
    static const Case cases[] = {
        {"10 characters of the maximum width", 10, 0, 0, 0, 0},
        {"WidthChars below 1 means 10", 0, 0, 0, 0, 0},
        {"3 characters", 3, 0, 0, 0, 0},
        {"a negative Width takes the average width", 10, -1, 0, 0, 0},
        {"an image of width 0 becomes 16 and adds 20", 10, 0, 1, 0, 0},
        {"an image of width 24 adds 28", 5, 0, 1, 24, 0},
        {"image only: no characters", 10, 0, 1, 0, 1},
        {"image only without image: nothing", 10, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TTestCell g;
        TCellColumn column = TCell::DefaultColumn();
        column.TitleBlock.TitleFlags = TCTF_NOTITLE;   // the title is not measured
        column.WidthChars = c.widthChars;
        column.Width = c.width;
        column.HasImage = c.hasImage;
        column.ImageWidth = c.imageWidth;
        column.ImageOnly = c.imageOnly;
        ASSERT_TRUE(g.InsertColumns(-1, &column, 1)) << c.what;
        int maxChar = g.GetFont(0)->GetMaxCharWidth(), aveChar = g.GetFont(0)->GetAveCharWidth();
        EXPECT_EQ(c.expected(maxChar, aveChar), g.GetColumnWidth(0)) << c.what;
        if (c.hasImage) {
            // The replacement value 16 must show up in the stored descriptor, not just in the
            // width calculation.
            EXPECT_EQ(c.imageWidth > 0 ? c.imageWidth : 16, g.GetColumn(0)->ImageWidth) << c.what;
        }
    }
}

TEST_F(TCellStructure, ALongTitleWidensTheAutomaticWidth)
{
    const char* pszTitle = "A rather long title for a narrow column";
    TCellColumn column = MakeColumn(pszTitle);
    // One character keeps the text candidate as small as possible, so that the title decides the
    // width.
    column.WidthChars = 1;
    ASSERT_TRUE(grid.InsertColumns(-1, &column, 1));
    EXPECT_EQ(std::max(MaxChar() + 4, TitleWidth(grid, pszTitle) + 16), grid.GetColumnWidth(0));
    // Without this line the check above would also pass if the title were the narrower candidate,
    // and the title's part would go unnoticed.
    EXPECT_GT(grid.GetColumnWidth(0), MaxChar() + 4);
}

TEST_F(TCellStructure, DeleteColumnsTable)
{
    // With -1 the count matters only in being positive: one column goes. From a real index the
    // count is cut at the end, so 100 from column 1 removes c1 to c4. Unlike inserting, deleting
    // at the column count is refused, as there is no column there.
    struct Case {
        const char* what;
        int at;
        int count;
        BOOL result;
        const char* remaining;   // titles left, in order
    };
    static const Case cases[] = {
        {"-1 deletes the last column", -1, 1, TRUE, "c0 c1 c2 c3"},
        {"-1 with a long count still deletes only the last", -1, 5, TRUE, "c0 c1 c2 c3"},
        {"an over-long count deletes to the end", 1, 100, TRUE, "c0"},
        {"two from the middle", 1, 2, TRUE, "c0 c3 c4"},
        {"a zero count fails", 0, 0, FALSE, "c0 c1 c2 c3 c4"},
        {"a negative count fails", 0, -1, FALSE, "c0 c1 c2 c3 c4"},
        {"at ColumnCount fails", 5, 1, FALSE, "c0 c1 c2 c3 c4"},
    };
    for (const Case& c : cases) {
        TTestCell g;
        for (int i = 0; i < 5; i++) {
            // The widths run from 10 to 14, so the columns differ in width as well as in title.
            TCellColumn column = MakeColumn(("c" + std::to_string(i)).c_str(), 10 + i);
            g.AddColumn(&column);
        }
        EXPECT_EQ(c.result, g.DeleteColumns(c.at, c.count)) << c.what;
        std::string titles;
        for (int i = 0; i < g.GetColumnCount(); i++)
            titles += (i ? " " : "") + std::string(g.GetColumn(i)->TitleBlock.Title);
        // The titles are joined in column order, so one comparison covers which columns are left
        // and their order. One side is a std::string, so the contents are compared, not the
        // pointers.
        EXPECT_EQ(c.remaining, titles) << c.what;
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
    TTestCell empty;
    // An empty grid has no last column for -1 to mean.
    EXPECT_FALSE(empty.DeleteColumns(-1, 1));
}

TEST_F(TCellStructure, InsertThenDeleteRestoresTheTables)
{
    AddColumns(4);
    // One column of a different width makes the positions uneven, so an entry restored to the
    // wrong place would show in the comparison.
    grid.SetColumnWidth(2, 77);
    // This is a copy; a reference would follow the grid and compare the table with itself.
    std::vector<int> before = grid.ColumnPositions;
    TCellColumn records[3] = {MakeColumn("x", 11), MakeColumn("y", 12), MakeColumn("z", 13)};
    ASSERT_TRUE(grid.InsertColumns(1, records, 3));
    EXPECT_EQ(7, grid.GetColumnCount());
    // Column 1 is now "x", and the distance to the next column's position is its width, 11.
    EXPECT_EQ(11, grid.GetColumnPos(2) - grid.GetColumnPos(1));
    ASSERT_TRUE(grid.DeleteColumns(1, 3));
    EXPECT_EQ(before, grid.ColumnPositions);
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellStructure, ColumnWidthsExplicitAndAutomatic)
{
    // A negative Width asks for an automatic width in average characters. Leaving the title out
    // makes the expected value exactly ten average characters plus 4.
    TCellColumn column = MakeColumn("t", -1);
    column.TitleBlock.TitleFlags = TCTF_NOTITLE;
    grid.InsertColumns(-1, &column, 1);
    int automatic = 10 * AveChar() + 4;
    EXPECT_EQ(automatic, grid.GetColumnWidth(0));

    EXPECT_TRUE(grid.SetColumnWidth(0, 123));
    EXPECT_EQ(123, grid.GetColumnWidth(0));
    // The explicit width replaces the -1 in the descriptor. That is why the width of 0 below
    // yields 123 again and not the automatic width.
    EXPECT_EQ(123, grid.GetColumn(0)->Width);
    // Width 0 takes the descriptor's positive Width.
    EXPECT_TRUE(grid.SetColumnWidth(0, 0));
    EXPECT_EQ(123, grid.GetColumnWidth(0));
    EXPECT_EQ(123, grid.GetTotalWidth());

    // The one column has index 0, so 1 and -1 are both outside. Setting is refused there and
    // reading gives 0.
    EXPECT_FALSE(grid.SetColumnWidth(1, 50));
    EXPECT_FALSE(grid.SetColumnWidth(-1, 50));
    EXPECT_EQ(0, grid.GetColumnWidth(1));
    EXPECT_EQ(0, grid.GetColumnWidth(-1));
    EXPECT_GRID_INVARIANTS(grid);
}

// ---- Fixed columns ----

TEST_F(TCellStructure, FixedColumnsNeedTheRowHeader)
{
    // Until the style has TCLS_ROWHEADER, both ways of adding a fixed column fail, each with its
    // own failure value: FALSE for insert, -1 for add.
    TCellColumn column = MakeColumn("#", 30);
    EXPECT_FALSE(grid.InsertFixedColumns(-1, &column, 1));
    EXPECT_EQ(-1, grid.AddFixedColumn(&column));
    grid.SetGridStyle(TCLS_ROWHEADER, FALSE);
    EXPECT_EQ(0, grid.AddFixedColumn(&column));
    EXPECT_EQ(1, grid.AddFixedColumn());
    EXPECT_EQ(2, grid.GetFixedColumnCount());
    EXPECT_EQ(30, grid.GetFixedColumnWidth(0));
    // The row header is as wide as its fixed columns together. The second was added without a
    // record and has a computed width, so it is asked for.
    EXPECT_EQ(30 + grid.GetFixedColumnWidth(1), grid.GetRowHeaderWidth());

    EXPECT_TRUE(grid.SetFixedColumnWidth(1, 44));
    // 30 for the first fixed column and 44 for the second.
    EXPECT_EQ(74, grid.GetRowHeaderWidth());
    EXPECT_FALSE(grid.SetFixedColumnWidth(2, 10));
    EXPECT_EQ(0, grid.GetFixedColumnWidth(2));

    // Removes the last fixed column, the one 44 wide, so the header shrinks from 74 to 30.
    EXPECT_TRUE(grid.DeleteFixedColumns(-1, 1));
    EXPECT_EQ(1, grid.GetFixedColumnCount());
    EXPECT_EQ(30, grid.GetRowHeaderWidth());
    EXPECT_FALSE(grid.DeleteFixedColumns(1, 1));
    // The count of 9 is cut to the one column left; after that -1 finds nothing to delete.
    EXPECT_TRUE(grid.DeleteFixedColumns(0, 9));
    EXPECT_FALSE(grid.DeleteFixedColumns(-1, 1));
    EXPECT_EQ(0, grid.GetRowHeaderWidth());
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellStructure, AFixedColumnTitleCountsWithFourPixels)
{
    grid.SetGridStyle(TCLS_ROWHEADER, FALSE);
    TCellColumn column = MakeColumn("Supercalifragilistic");
    // With one character the text part is smaller than the title, so the title decides. Its margin
    // here is 4 pixels, where an ordinary column adds 16.
    column.WidthChars = 1;
    ASSERT_TRUE(grid.InsertFixedColumns(-1, &column, 1));
    // One word does not wrap: it is wider than one character.
    EXPECT_EQ(TitleWidth(grid, "Supercalifragilistic") + 4, grid.GetFixedColumnWidth(0));
}

// ---- Rows ----

TEST_F(TCellStructure, RowOperationsTable)
{
    // Deleting rows 1 to 3 removes the selected rows 1 and 3, and row 8 moves up to 5: 7 rows, 1
    // selected. Deleting from row 2 leaves rows 0 and 1, with row 1 selected. Setting the count is
    // different: rows 0 to 3 stay, yet the selected count becomes 0, because a successful
    // SetRowCount drops the whole selection.
    struct Case {
        const char* what;
        int op;          // 0 InsertRows, 1 DeleteRows, 2 SetRowCount, 3 AddRows
        int at;
        int count;
        int result;      // BOOL, or the index for AddRows
        int rowsAfter;
        int selectedAfter;
    };
    // Start: 10 rows, rows 1, 3 and 8 selected.
    static const Case cases[] = {
        {"insert 2 at the front", 0, 0, 2, TRUE, 12, 3},
        {"append with -1", 0, -1, 5, TRUE, 15, 3},
        {"insert at RowCount", 0, 10, 1, TRUE, 11, 3},
        {"insert beyond RowCount fails", 0, 11, 1, FALSE, 10, 3},
        {"insert 0 rows fails", 0, 0, 0, FALSE, 10, 3},
        {"delete -1 with 5 deletes only the last row", 1, -1, 5, TRUE, 9, 3},
        {"delete from row 2 with an over-long count", 1, 2, 100, TRUE, 2, 1},
        {"delete selected rows 1..3", 1, 1, 3, TRUE, 7, 1},
        {"delete 0 rows fails", 1, 0, 0, FALSE, 10, 3},
        {"delete at RowCount fails", 1, 10, 1, FALSE, 10, 3},
        {"set the row count", 2, 0, 4, TRUE, 4, 0},
        {"set the row count to 0", 2, 0, 0, TRUE, 0, 0},
        {"a negative row count fails", 2, 0, -1, FALSE, 10, 3},
        {"add rows returns the first index", 3, 0, 3, 10, 13, 3},
        {"add 0 rows fails", 3, 0, 0, -1, 10, 3},
    };
    for (const Case& c : cases) {
        TTestCell g;
        g.AddRows(10);
        g.SelectRow(1, 1);
        g.SelectRow(3, 1);
        g.SelectRow(8, 1);
        // An int holds either kind of answer: a BOOL from the first three operations, or the first
        // new index, -1 on failure, from AddRows.
        int result = 0;
        switch (c.op) {
        case 0: result = g.InsertRows(c.at, c.count); break;
        case 1: result = g.DeleteRows(c.at, c.count); break;
        case 2: result = g.SetRowCount(c.count); break;
        case 3: result = g.AddRows(c.count); break;
        }
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.rowsAfter, g.GetRowCount()) << c.what;
        // The selected count has to follow the flags of the deleted rows; the refused cases must
        // still give 3.
        EXPECT_EQ(c.selectedAfter, g.GetSelectedCount()) << c.what;
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
}

TEST_F(TCellStructure, InsertedRowsHaveNoFlagsAndFlagsMoveWithTheirRows)
{
    grid.AddRows(5);
    grid.SelectRow(2, 1);
    grid.SetRowReadOnly(3, 1);
    // Two rows go in before row 1, so the selected row 2 becomes row 4 and the read-only row 3
    // becomes row 5. The new rows 1 and 2 must not inherit flags from the rows that were there
    // before.
    ASSERT_TRUE(grid.InsertRows(1, 2));
    EXPECT_FALSE(grid.IsRowSelected(1));
    EXPECT_FALSE(grid.IsRowSelected(2));
    EXPECT_TRUE(grid.IsRowSelected(4));
    EXPECT_TRUE(grid.IsRowReadOnly(5));
    // Deleting the same two rows brings both flags back to their first indexes.
    ASSERT_TRUE(grid.DeleteRows(1, 2));
    EXPECT_TRUE(grid.IsRowSelected(2));
    EXPECT_TRUE(grid.IsRowReadOnly(3));
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellStructure, RowHeightTable)
{
    // All rows share one height, so naming a single valid row changes every row. Each case starts
    // at 20, which is what the refused ones must still show.
    struct Case {
        const char* what;
        int rows;
        int row;
        int height;
        BOOL result;
        int heightAfter;   // -1: the computed default
    };
    static const Case cases[] = {
        {"every row", 5, -1, 25, TRUE, 25},
        {"one row sets the shared height", 5, 2, 30, TRUE, 30},
        {"-1 computes the default from the fonts", 5, -1, -1, TRUE, -1},
        {"height 0 is refused", 5, -1, 0, FALSE, 20},
        {"below -1 is refused", 5, -1, -5, FALSE, 20},
        {"row RowCount is refused", 5, 5, 22, FALSE, 20},
        {"row -2 is refused", 5, -2, 22, FALSE, 20},
        {"without rows the height is only stored", 0, 7, 33, TRUE, 33},
    };
    for (const Case& c : cases) {
        TTestCell g;
        // A grid meant to have no rows still gets one first, so that the height of 20 is set the
        // same way in each case; the row is removed again below.
        g.AddRows(c.rows > 0 ? c.rows : 1);
        g.SetRowHeight(-1, 20);
        if (c.rows == 0)
            g.SetRowCount(0);
        EXPECT_EQ(c.result, g.SetRowHeight(c.row, c.height)) << c.what;
        int expected = c.heightAfter == -1 ? g.CalcDefaultRowHeight() : c.heightAfter;
        if (c.rows > 0) {
            EXPECT_EQ(expected, g.GetRowHeight(0)) << c.what;
            // With one shared height the total is a plain product: 5 rows of 25 make 125.
            EXPECT_EQ(c.rows * expected, g.GetTotalHeight()) << c.what;
        } else {
            // A grid without rows reports a height of 0, so a row is added to make the stored
            // height visible. Row 7 was accepted in that case, which shows that the index is not
            // checked while there are no rows.
            g.AddRows(1);
            EXPECT_EQ(expected, g.GetRowHeight(0)) << c.what;
        }
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
    EXPECT_EQ(0, grid.GetRowHeight(0));    // no rows
    grid.AddRows(1);
    EXPECT_EQ(0, grid.GetRowHeight(1));
    EXPECT_EQ(0, grid.GetRowHeight(-1));
}

TEST_F(TCellStructure, DefaultRowHeightComesFromTheTallestFont)
{
    const CSFont* pFont = grid.GetFont(0);
    EXPECT_EQ(pFont->GetTextHeight() + pFont->GetInternalLeading(), grid.CalcDefaultRowHeight());
    grid.AddRows(1);
    // No height was set, so the first row takes the computed default.
    EXPECT_EQ(grid.CalcDefaultRowHeight(), grid.GetRowHeight(0));

    LOGFONT lf = grid.GetFont(0)->LogFont;
    // At -40 against the -13 of font 0 the new font is clearly the taller one, so the default has
    // to follow font 1 although no column uses it.
    lf.lfHeight = -40;
    ASSERT_EQ(1, grid.AddFont(&lf));
    const CSFont* pBig = grid.GetFont(1);
    EXPECT_EQ(pBig->GetTextHeight() + pBig->GetInternalLeading(), grid.CalcDefaultRowHeight());
    // TCLS_NOFOCUSRECT makes rows 2 pixels taller.
    grid.SetGridStyle(TCLS_NOFOCUSRECT, FALSE);
    EXPECT_EQ(pBig->GetTextHeight() + pBig->GetInternalLeading() + 2, grid.CalcDefaultRowHeight());
}

// ---- Row flags ----

TEST_F(TCellStructure, SelectRowTable)
{
    // A how of 0 clears, 1 sets and 2 toggles; row -1 means all rows. Asking for a state the row
    // already has succeeds and must not change the count. Toggling all turns 3 selected rows of 10
    // into 7.
    struct Case {
        const char* what;
        int row;
        int how;
        BOOL result;
        int selectedAfter;
    };
    // Start: 10 rows, 3 selected (1, 4, 7).
    static const Case cases[] = {
        {"toggle all leaves the other 7", -1, 2, TRUE, 7},
        {"set all", -1, 1, TRUE, 10},
        {"clear all", -1, 0, TRUE, 0},
        {"set a selected row changes nothing", 1, 1, TRUE, 3},
        {"set an unselected row", 2, 1, TRUE, 4},
        {"clear a selected row", 4, 0, TRUE, 2},
        {"clear an unselected row", 5, 0, TRUE, 3},
        {"toggle a selected row", 7, 2, TRUE, 2},
        {"row RowCount is refused", 10, 1, FALSE, 3},
        {"row -2 is refused", -2, 1, FALSE, 3},
        {"how 3 is refused", 2, 3, FALSE, 3},
        {"how -1 is refused", -1, -1, FALSE, 3},
    };
    for (const Case& c : cases) {
        TTestCell g;
        g.AddRows(10);
        g.SelectRow(1, 1);
        g.SelectRow(4, 1);
        g.SelectRow(7, 1);
        EXPECT_EQ(c.result, g.SelectRow(c.row, c.how)) << c.what;
        EXPECT_EQ(c.selectedAfter, g.GetSelectedCount()) << c.what;
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
    EXPECT_FALSE(grid.SelectRow(-1, 1));   // no rows
    // Row 0 is just as invalid as -1 while the grid is empty.
    EXPECT_FALSE(grid.SelectRow(0, 1));
}

TEST_F(TCellStructure, GetNextSelectedRowTable)
{
    grid.AddRows(10);
    EXPECT_EQ(-1, grid.GetNextSelectedRow(-1));   // nothing selected: at once
    grid.SelectRow(0, 1);
    grid.SelectRow(5, 1);
    grid.SelectRow(9, 1);
    struct Case {
        int from;
        int expected;
    };
    // The search begins one row after the given one, so -1 starts at row 0 and a selected row does
    // not find itself. The start need not be selected: from 4 the next is 5. Row 9 is the last,
    // and 10 and -2 lie outside, so all three give -1.
    static const Case cases[] = {{-1, 0}, {0, 5}, {4, 5}, {5, 9}, {9, -1}, {10, -1}, {-2, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, grid.GetNextSelectedRow(c.from)) << "from " << c.from;
}

TEST_F(TCellStructure, ReadOnlyRowsAndTheEditableCell)
{
    // Edit mode has to be on, since with it off every cell counts as read-only and the table below
    // could not tell the reasons apart.
    grid.SetGridStyle(TCLS_EDITABLE, FALSE);
    AddColumns(2);
    TCellColumn locked = MakeColumn("ro", 20);
    locked.ReadOnly = 1;
    grid.AddColumn(&locked);
    grid.AddRows(3);
    ASSERT_TRUE(grid.IsEditModeOn());
    EXPECT_TRUE(grid.SetRowReadOnly(1, 1));
    EXPECT_TRUE(grid.IsRowReadOnly(1));
    // There is no row 3. A row outside the grid is not read-only, whereas a cell outside it is.
    EXPECT_FALSE(grid.IsRowReadOnly(3));
    EXPECT_FALSE(grid.SetRowReadOnly(3, 1));

    struct Case {
        int col, row;
        BOOL readOnly;
    };
    // Columns 0 to 2 and rows 0 to 2 exist. Cell (0, 1) is locked by its row and (2, 0) by its
    // column; the last four lie outside the grid.
    static const Case cases[] = {
        {0, 0, FALSE}, {1, 2, FALSE}, {0, 1, TRUE},  {2, 0, TRUE},
        {3, 0, TRUE},  {-1, 0, TRUE}, {0, 3, TRUE},  {0, -1, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.readOnly, grid.IsCellReadOnly(c.col, c.row)) << c.col << "," << c.row;

    EXPECT_TRUE(grid.SetRowReadOnly(-1, 2));   // toggle all
    // Row 1 was the marked one, so toggling clears it and marks rows 0 and 2.
    EXPECT_FALSE(grid.IsRowReadOnly(1));
    EXPECT_TRUE(grid.IsRowReadOnly(0));
    EXPECT_TRUE(grid.SetEditMode(0));
    // Neither the row nor the column locks this cell any more, so the answer can come only from
    // the edit mode.
    EXPECT_TRUE(grid.IsCellReadOnly(0, 1));   // edit mode off
    EXPECT_EQ(0, grid.GetSelectedCount());     // read-only marks are not selections
}

TEST_F(TCellStructure, EditModeTable)
{
    struct Case {
        const char* what;
        BOOL editable;
        BOOL onBefore;
        int how;
        BOOL result;
        BOOL onAfter;
    };
    static const Case cases[] = {
        {"off", TRUE, TRUE, 0, TRUE, FALSE},
        {"on", TRUE, FALSE, 1, TRUE, TRUE},
        {"toggle on", TRUE, FALSE, 2, TRUE, TRUE},
        {"toggle off", TRUE, TRUE, 2, TRUE, FALSE},
        {"how 3 changes nothing", TRUE, TRUE, 3, FALSE, TRUE},
        {"without TCLS_EDITABLE toggling fails", FALSE, FALSE, 2, FALSE, FALSE},
        {"without TCLS_EDITABLE on fails", FALSE, FALSE, 1, FALSE, FALSE},
        {"without TCLS_EDITABLE off succeeds", FALSE, FALSE, 0, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        TTestCell g;
        g.SetGridStyle(c.editable ? TCLS_EDITABLE : 0, FALSE);
        // Setting TCLS_EDITABLE has already switched edit mode on, so the cases that start with it
        // off need this call.
        g.SetEditMode(c.onBefore ? 1 : 0);
        EXPECT_EQ(c.result, g.SetEditMode(c.how)) << c.what;
        EXPECT_EQ(c.onAfter, g.IsEditModeOn()) << c.what;
    }
    // Setting the style switches edit mode on; clearing it switches it off.
    grid.SetGridStyle(TCLS_EDITABLE, FALSE);
    EXPECT_TRUE(grid.IsEditModeOn());
    grid.SetEditMode(0);
    // Edit mode was switched off by hand, and setting the style again must not bring it back while
    // TCLS_EDITABLE stays set.
    grid.SetGridStyle(TCLS_EDITABLE | TCLS_NOTIFY, FALSE);   // the bit did not change
    EXPECT_FALSE(grid.IsEditModeOn());
    grid.SetGridStyle(0, FALSE);
    EXPECT_FALSE(grid.IsEditModeOn());
    // WS_CHILD is kept even though a style of 0 was passed.
    EXPECT_TRUE((grid.GetGridStyle() & WS_CHILD) != 0);
}

// ---- Fonts ----

TEST_F(TCellStructure, FontTable)
{
    EXPECT_EQ(1, grid.GetFontCount());
    EXPECT_STREQ("MS Sans Serif", grid.GetFont(0)->LogFont.lfFaceName);
    EXPECT_EQ(-13, grid.GetFont(0)->LogFont.lfHeight);
    EXPECT_EQ(nullptr, grid.GetFont(1));
    EXPECT_EQ(nullptr, grid.GetFont(-1));
    // AddFont is overloaded for both pointer types, so a bare nullptr would be ambiguous; the
    // casts reach each overload in turn.
    EXPECT_EQ(-1, grid.AddFont(static_cast<const LOGFONT*>(nullptr)));
    EXPECT_EQ(-1, grid.AddFont(static_cast<const CSFont*>(nullptr)));

    LOGFONT lf = grid.GetFont(0)->LogFont;
    lf.lfWeight = FW_BOLD;
    EXPECT_EQ(1, grid.AddFont(&lf));
    // The source is a font of the same grid. It is appended as a new entry with the same
    // attributes, not recognised as a duplicate.
    EXPECT_EQ(2, grid.AddFont(grid.GetFont(1)));
    EXPECT_EQ(FW_BOLD, grid.GetFont(2)->LogFont.lfWeight);
    EXPECT_EQ(3, grid.GetFontCount());
}

TEST_F(TCellStructure, ColumnFonts)
{
    AddColumns(2);
    LOGFONT lf = grid.GetFont(0)->LogFont;
    lf.lfItalic = 1;
    int italic = grid.AddFont(&lf);
    EXPECT_TRUE(grid.SetColumnFont(1, italic, FALSE));
    EXPECT_EQ(italic, grid.GetColumnFont(1));
    // The grid has no rows, yet the cell takes its font from the column.
    EXPECT_EQ(italic, grid.GetCellFont(1, 0));
    EXPECT_FALSE(grid.SetColumnFont(1, 9, FALSE));    // no such font
    EXPECT_FALSE(grid.SetColumnFont(2, 0, FALSE));    // no such column
    EXPECT_EQ(-1, grid.GetColumnFont(2));
    // An invalid column gives -1 here, while an invalid fixed column falls back to font 0 below.
    EXPECT_EQ(-1, grid.GetCellFont(5, 0));
    EXPECT_EQ(0, grid.GetFixedCellFont(0, 0));        // invalid fixed column: font 0

    CFont source;
    LOGFONT other = lf;
    other.lfItalic = 0;
    // The height differs from that of the entry, so it is visible that SetFontFrom replaced the
    // attributes.
    other.lfHeight = -20;
    ASSERT_TRUE(source.CreateFontIndirect(&other));
    EXPECT_TRUE(grid.SetFontFrom(italic, &source, FALSE));
    EXPECT_EQ(-20, grid.GetFont(italic)->LogFont.lfHeight);
    EXPECT_FALSE(grid.SetFontFrom(7, &source, FALSE));
    EXPECT_FALSE(grid.SetFontFrom(0, nullptr, FALSE));
}

TEST_F(TCellStructure, ChooseFontGoesThroughTheModalSeam)
{
    LOGFONT chosen = grid.GetFont(0)->LogFont;
    // The handler answers in place of the dialog. It captures chosen by reference, so each later
    // change to chosen is what the next dialog returns.
    CScopedModalHandler handler([&chosen](CModalRequest& request) -> INT_PTR {
        *static_cast<LOGFONT*>(request.pData) = chosen;
        return IDOK;
    });
    // The font equal to entry 0 is reused.
    EXPECT_EQ(0, grid.ChooseFont(-1));
    // This must be an ASSERT because the next lines read element 0.
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(CModalRequest::fontDialog, handler.m_requests[0].kind);
    EXPECT_EQ(static_cast<DWORD>(CF_SCREENFONTS | CF_EFFECTS), handler.m_requests[0].dwFlags);
    EXPECT_EQ(1, grid.GetFontCount());

    // A different face name is appended.
    strcpy(chosen.lfFaceName, "Courier New");
    EXPECT_EQ(1, grid.ChooseFont(-1));
    EXPECT_EQ(2, grid.GetFontCount());
    // A valid index takes the chosen font.
    chosen.lfHeight = -30;
    // Returns the index it was given: the font is replaced in place, not appended.
    EXPECT_EQ(0, grid.ChooseFont(0));
    EXPECT_EQ(-30, grid.GetFont(0)->LogFont.lfHeight);
    // An invalid index asks nothing.
    size_t asked = handler.m_requests.size();
    // The request count stays the same, so the index is checked before the dialog is opened.
    EXPECT_EQ(-1, grid.ChooseFont(5));
    EXPECT_EQ(asked, handler.m_requests.size());
}

TEST_F(TCellStructure, ChooseFontCancelled)
{
    CScopedModalHandler handler([](CModalRequest&) -> INT_PTR { return IDCANCEL; });
    // A cancelled dialog gives the same -1 as an invalid index and leaves the font table alone.
    EXPECT_EQ(-1, grid.ChooseFont(-1));
    EXPECT_EQ(1, grid.GetFontCount());
}

// ---- Without columns or rows ----

TEST_F(TCellStructure, AnEmptyGridAnswersNothing)
{
    TRecordingOwner owner;
    ASSERT_TRUE(owner.CreateOwner());
    ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER, 200, 100));
    owner.Flush();
    EXPECT_EQ(nullptr, grid.GetCellText(0, 0));
    EXPECT_EQ(-1, grid.GetCellImage(0, 0));
    EXPECT_TRUE(grid.IsCellReadOnly(0, 0));
    // Both are left unset on purpose: the zeros expected below have to be written by
    // GetCurrentCell even though it returns FALSE.
    int col, row;
    EXPECT_FALSE(grid.GetCurrentCell(&col, &row));
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
    EXPECT_NO_MESSAGES(owner);   // no query for an invalid cell
    EXPECT_GRID_INVARIANTS(grid);
}

} // namespace
