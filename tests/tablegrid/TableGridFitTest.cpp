// Tests of the table grid's column fitting, group captions and the column widths kept in the profile.
#include "TableTestSupport.h"

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#include "tablegrid/TProfileWidthStore.h"

namespace {

// Checks how wide columns become when fitted to their texts, how leftover width is shared, how
// group captions build up the header, and how widths pass through an ini file. The first fixture
// puts texts into the owner, adds columns and sets them up; its tests compare the grid's widths
// with sums worked out from the same texts, where a fitted width is the widest measured text plus
// 8 pixels. The second fixture works with grids its tests create and a temporary file:
// SetupColumns reads the widths there and DestroyWindow writes them.
class TableFit : public TableBehaviour
{
protected:
    // Three text columns; row 1 of column 1 has a long text, row 40 of column 0 the longest.
    void MakeColumns(int nRows = 60)
    {
        // The filling comes first because the two long texts below replace single entries of it.
        // nRows must be above 40 for row 40 to exist.
        FillTexts(0, nRows, "a");
        FillTexts(1, nRows, "bb");
        FillTexts(2, nRows, "c");
        owner.Texts[1][1] = "a much longer text in row one";
        owner.Texts[0][40] = "the longest text of all, far below the visible rows";
        // A failed ASSERT in a helper leaves the helper only, so the calling test would go on with
        // fewer columns.
        ASSERT_EQ(0, grid.AddTableColumn("First column title", TGT_TEXT, TRUE, 50, TRUE, NULL, 0x4001));
        ASSERT_EQ(1, grid.AddTableColumn("B", TGT_TEXT, TRUE, 50, TRUE, NULL, 0x4001));
        ASSERT_EQ(2, grid.AddTableColumn("C", TGT_TEXT, TRUE, 50, TRUE, NULL, 0x4001));
        grid.SetupColumns(nRows, 0);
        grid.SetRowHeight(-1, 20);
    }
    // Both ends count: 0 to 30 measures 31 texts. An empty range gives 0. Cell texts are measured
    // with 1 as the first argument, titles with 2.
    int Widest(int col, int from, int to)
    {
        int w = 0;
        for (int r = from; r <= to; r++)
            w = std::max(w, TextWidth(1, owner.Texts[col][r].c_str()));
        return w;
    }
};

TEST_F(TableFit, FitsToTheMeasuredRowsAndTitle)
{
    MakeColumns();
    int nVisibleLast = grid.State.LastVisibleRow;
    // The longest text must lie below the visible rows, or the cases that stop before row 40 could
    // not be told from the one that reaches it.
    ASSERT_LT(nVisibleLast, 40);
    int nTitle = TextWidth(2, "First column title");
    // Flag 1 adds the title to the measured texts. A row count of -1 stops at row 30, so row 40 is
    // left out; 45 takes it in. With flag 8 the count of 100 is ignored and the last visible row
    // is the end.
    struct {
        const char* what;
        int col;
        UINT flags;
        int rows;
        int expected;
    } cases[] = {
        {"30 rows from the first visible", 1, 0, -1, Widest(1, 0, 30) + 8},
        {"the title counts with flag 1", 0, 0x01, -1, std::max(nTitle, Widest(0, 0, 30)) + 8},
        {"without the title", 0, 0, -1, Widest(0, 0, 30) + 8},
        {"a number of rows", 0, 0, 45, Widest(0, 0, 45) + 8},
        {"the visible rows only", 0, 0x08, 100, Widest(0, 0, nVisibleLast) + 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to 50 before each case, so that the width left by the case before has no influence
        // on the result.
        grid.SetTableColumnWidth(c.col, 50, TRUE, FALSE);
        // The returned width and the stored one have to agree.
        EXPECT_EQ(c.expected, grid.AutoFitColumn(c.col, c.flags, c.rows));
        EXPECT_EQ(c.expected, grid.GetTableColumnWidth(c.col));
    }
    // There are columns 0 to 2; an index on either side of them gives 0.
    EXPECT_EQ(0, grid.AutoFitColumn(3, 0, -1));
    EXPECT_EQ(0, grid.AutoFitColumn(-1, 0, -1));
}

TEST_F(TableFit, SmallChangesKeepTheWidthUnlessAskedForTheContents)
{
    MakeColumns();
    // The tolerance is 2 pixels: with a fit of 100, a width of 102 stays and is returned, while
    // 103 becomes 100. Flag 0x20 switches the tolerance off, so 102 becomes 100 as well.
    int nFit = Widest(1, 0, 30) + 8;
    grid.SetTableColumnWidth(1, nFit + 2, TRUE, FALSE);
    EXPECT_EQ(nFit + 2, grid.AutoFitColumn(1, 0, -1));
    EXPECT_EQ(nFit + 2, grid.GetTableColumnWidth(1));
    EXPECT_EQ(nFit, grid.AutoFitColumn(1, 0x20, -1));
    grid.SetTableColumnWidth(1, nFit + 3, TRUE, FALSE);
    EXPECT_EQ(nFit, grid.AutoFitColumn(1, 0, -1));
}

TEST_F(TableFit, NeverWiderThanTheWindow)
{
    MakeColumns();
    // Row 2 is among the measured rows, so this text alone would ask for far more than the window
    // offers.
    owner.Texts[1][2] = std::string(400, 'W');
    CRect rc;
    grid.GetWindowRect(&rc);
    // The limit leaves room for a vertical scroll bar and 8 pixels more. A window 500 wide with a
    // scroll bar of 17 would allow 475.
    int nMax = rc.Width() - ::GetSystemMetrics(SM_CXVSCROLL) - 8;
    EXPECT_EQ(nMax, grid.AutoFitColumn(1, 0, -1));
}

TEST_F(TableFit, SpareWidthIsSharedExactly)
{
    MakeColumns();
    // The middle column takes no share, the last keeps its width.
    grid.SetColumnOptions(1, 0x4001 | TCO_NOSTRETCH);
    grid.SetColumnOptions(2, 0x4001 | TCO_FIXEDWIDTH);
    // 77 is an arbitrary width that no fit is expected to give, so a fit or a share applied to
    // this column by mistake shows up.
    grid.SetTableColumnWidth(2, 77, TRUE, FALSE);
    grid.AutoFitColumns(0, -1);
    int nFit1 = Widest(1, 0, 30) + 8;
    EXPECT_EQ(nFit1, grid.GetTableColumnWidth(1));
    // One pixel of the cell area is not given to columns. Column 0 is the only one left to
    // stretch, so it must take everything beyond its two neighbours for the sum to match.
    int nAvailable = grid.GetCellsRight() - grid.GetCellsLeft() - 1;
    int nSum = grid.GetTableColumnWidth(0) + grid.GetTableColumnWidth(1) + grid.GetTableColumnWidth(2);
    EXPECT_EQ(nAvailable, nSum);

    // Two stretchable columns share the rest by halves, the first one taking the odd pixel.
    grid.SetColumnOptions(1, 0x4001);
    // The call gets the whole option set, so leaving out TCO_NOSTRETCH above makes column 1
    // stretchable again. This fit without sharing also takes back the width column 0 had gained,
    // which gives the base for the sums below.
    grid.AutoFitColumns(0x04, -1);
    int w0 = grid.GetTableColumnWidth(0), w1 = grid.GetTableColumnWidth(1), w2 = grid.GetTableColumnWidth(2);
    EXPECT_EQ(nFit1, w1);   // flag 4: fitted, nothing shared
    EXPECT_EQ(77, w2);
    grid.AutoFitColumns(0, -1);
    // With 101 pixels to spare, column 0 gains 50 + 1 and column 1 gains 50. Rounding both halves
    // down would leave a gap of one pixel.
    int nSpare = nAvailable - (w0 + w1 + w2);
    // At least 2 pixels are needed for both columns to gain something.
    ASSERT_GT(nSpare, 1);
    EXPECT_EQ(w0 + nSpare / 2 + nSpare % 2, grid.GetTableColumnWidth(0));
    EXPECT_EQ(w1 + nSpare / 2, grid.GetTableColumnWidth(1));
    EXPECT_EQ(77, grid.GetTableColumnWidth(2));
}

TEST_F(TableFit, RowHeaderNarrowedByTheFitLeavesNoGap)
{
    // A wide fixed column fitted to its short numbers: the data columns share what it gave up
    // (the spare width used to be reckoned with the row header's old width).
    owner.Ints[0].assign(20, 7);
    FillTexts(1, 20, "x");
    ASSERT_EQ(0, grid.AddTableColumn("#", TGT_INT, FALSE, 30, FALSE, NULL, TCO_FIXED | TCO_ALIGNRIGHT));
    // The only data column, so the whole rest of the cell area must go to it.
    ASSERT_EQ(1, grid.AddTableColumn("Text", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001));
    grid.SetupColumns(20, 0);
    // The cells begin where the row header ends, so this left edge stands for the header's width
    // before the fit.
    int nWide = grid.GetCellsLeft();
    grid.AutoFitColumns(0, -1);
    EXPECT_LT(grid.GetCellsLeft(), nWide);
    // Both edges are read after the fit. If the header shrank from 200 to 30 pixels, the data
    // column has to be 170 wider than a sum with the old edge would make it.
    EXPECT_EQ(grid.GetCellsRight() - grid.GetCellsLeft() - 1, grid.GetTableColumnWidth(1));
}

TEST_F(TableFit, EdgeDoubleClickFitsTheColumnByTheVisibleRows)
{
    MakeColumns();
    Show();
    // Narrower than the title needs, so the double click has something to widen.
    grid.SetTableColumnWidth(0, 40, TRUE, FALSE);
    RECT rc;
    grid.GetCellScreenRect(&rc, 0, -1);
    // Two pixels inside the right edge is still within the zone that resizes the column.
    // Non-client messages carry screen coordinates, hence the screen rectangle.
    POINT pt = {rc.right - 2, (rc.top + rc.bottom) / 2};
    LRESULT nHit = grid.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(TCLHT_COLSIZE, nHit);
    grid.SendMessage(WM_NCLBUTTONDBLCLK, nHit, MAKELPARAM(pt.x, pt.y));
    // Title and visible rows both count here, as they do for flags 1 and 8 of AutoFitColumn; row
    // 40 stays out.
    int nExpected = std::max(TextWidth(2, "First column title"), Widest(0, 0, grid.State.LastVisibleRow)) + 8;
    EXPECT_EQ(nExpected, grid.GetTableColumnWidth(0));

    // With Ctrl all columns are fitted and share the spare width.
    grid.GetCellScreenRect(&rc, 0, -1);
    pt.x = rc.right - 2;
    pt.y = (rc.top + rc.bottom) / 2;   // the title takes one line now
    ASSERT_EQ(TCLHT_COLSIZE, grid.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    {
        // The object lives for this block, so the key state covers the double click and not the
        // checks after it.
        TModifierKeys keys(TRUE, FALSE);
        grid.SendMessage(WM_NCLBUTTONDBLCLK, nHit, MAKELPARAM(pt.x, pt.y));
    }
    int nSum = grid.GetTableColumnWidth(0) + grid.GetTableColumnWidth(1) + grid.GetTableColumnWidth(2);
    EXPECT_EQ(grid.GetCellsRight() - grid.GetCellsLeft() - 1, nSum);
}

TEST_F(TableFit, GroupCaptionsRaiseTheHeaderAndSpanTheirColumns)
{
    MakeColumns();
    Show();
    for (int t = 0; t < 3; t++)
        grid.SetTableColumnWidth(t, 100, TRUE, FALSE);
    int nPlain = grid.HeaderHeight;
    // The arguments are the first column, the caption and the last column. The first column
    // carries TCO_GROUP and links to the last; the last one carries TCO_INGROUP and links back to
    // the first.
    ASSERT_TRUE(grid.SetColumnGroup(0, "Group", 2));
    EXPECT_NE(0u, grid.GetColumnOptions(0) & TCO_GROUP);
    EXPECT_NE(0u, grid.GetColumnOptions(2) & TCO_INGROUP);
    EXPECT_EQ(0, grid.GetColumnDesc(2)->groupLink);
    int nCaption = grid.GetColumnDesc(0)->captionHeight;
    EXPECT_GT(nCaption, 4);
    // The header must grow by nearly the caption's height, with less than 4 pixels of slack: from
    // 20 with a caption of 18 it has to exceed 34.
    EXPECT_GT(grid.HeaderHeight, nPlain + nCaption - 4);

    // The caption rectangle spans the three titles; the titles lie below it.
    RECT rcCaption, rcTitle;
    // Row -2 means the caption and row -1 the title. Asking through the middle column shows that
    // any member leads to the whole caption.
    grid.GetCellScreenRect(&rcCaption, 1, -2);
    grid.GetCellScreenRect(&rcTitle, 1, -1);
    RECT rcFirst, rcLast;
    grid.GetCellScreenRect(&rcFirst, 0, -1);
    grid.GetCellScreenRect(&rcLast, 2, -1);
    EXPECT_EQ(rcFirst.left, rcCaption.left);
    EXPECT_EQ(rcLast.right, rcCaption.right);
    EXPECT_EQ(rcCaption.bottom, rcTitle.top);
    EXPECT_EQ(nCaption, rcCaption.bottom - rcCaption.top);
    int col = -1, row = 0;
    ASSERT_TRUE(grid.HitTest(rcCaption.left + 10, rcCaption.top + 2, &col, &row));
    EXPECT_EQ(-2, row);
    ASSERT_TRUE(grid.HitTest(rcTitle.left + 10, rcTitle.bottom - 3, &col, &row));
    EXPECT_EQ(-1, row);

    // Painted: the boundary between the first two titles is drawn below the caption only.
    TBitmap bitmap(600, 400);
    PaintWindow(grid, bitmap);
    CRect rcWindow;
    grid.GetWindowRect(&rcWindow);
    // The last pixel column of the first title, where the dividing line is drawn. The bitmap
    // starts at the window's corner, so the window's position is taken off the screen coordinates.
    int x = rcFirst.right - 1 - rcWindow.left;
    COLORREF crTitles = bitmap.Pixel(x, (rcTitle.top + rcTitle.bottom) / 2 - rcWindow.top);
    COLORREF crCaption = bitmap.Pixel(x, (rcCaption.top + rcCaption.bottom) / 2 - rcWindow.top);
    EXPECT_EQ(RGB(0, 0, 0), crTitles) << ColorOf{crTitles};
    // Same x, but at the caption's height: plain background shows that the line does not cut
    // through the caption.
    EXPECT_EQ(grid.Colors.HeaderBk, crCaption) << ColorOf{crCaption};

    // A caption sharing the title's height adds nothing to the header.
    grid.SetColumnOptions(0, grid.GetColumnOptions(0) | TCO_GROUPONLY);
    grid.SetColumnOptions(1, grid.GetColumnOptions(1) | TCO_GROUPONLY);
    grid.SetColumnOptions(2, grid.GetColumnOptions(2) | TCO_GROUPONLY);
    grid.SetTableColumnWidth(0, 101, TRUE, FALSE);   // relayout
    EXPECT_LT(grid.HeaderHeight, nPlain + nCaption);
}

TEST_F(TableFit, GroupLinkBeyondTheColumnsIsRepaired)
{
    MakeColumns();
    ASSERT_TRUE(grid.SetColumnGroup(1, "G", 2));
    // Columns end at 2, so 9 points past them. The next layout has to bring it back to the last
    // column instead of reading beyond the array.
    const_cast<TColumnDesc*>(grid.GetColumnDesc(1))->groupLink = 9;
    grid.SetTableColumnWidth(1, 90, TRUE, FALSE);   // relayout measures the header again
    EXPECT_EQ(2, grid.GetColumnDesc(1)->groupLink);
    // A range past the last column is refused as a whole when it is passed in, not shortened.
    EXPECT_FALSE(grid.SetColumnGroup(2, "G", 5));
}

// ---- Widths in the profile ----

class TableWidths : public TableBehaviour
{
protected:
    char szFile[MAX_PATH];
    TProfileWidthStore store;   // the widths in szFile, section "Grids"

    void SetUp() override
    {
        TableBehaviour::SetUp();
        char szDir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, szDir);
        snprintf(szFile, sizeof(szFile), "%stablegrid-widths-%lu.ini", szDir, ::GetCurrentProcessId());
        ::DeleteFileA(szFile);
        store = TProfileWidthStore("Grids", szFile);
    }
    void TearDown() override
    {
        ::DeleteFileA(szFile);
        TableBehaviour::TearDown();
    }
    void AddColumns(TTableGrid& g)
    {
        FillTexts(0, 10, "x");
        FillTexts(1, 10, "y");
        FillTexts(2, 10, "z");
        g.AddTableColumn("A", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
        g.AddTableColumn("B", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
        g.AddTableColumn("C", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
    }
    std::string Saved()
    {
        char sz[200];
        ::GetPrivateProfileStringA("Grids", "table_Widths", "<none>", sz, sizeof(sz), szFile);
        return sz;
    }
};

TEST_F(TableWidths, WrittenOnDestroyAndReadBack)
{
    {
        TTestTableGrid g;
        ASSERT_TRUE(g.Create(0, CRect(0, 0, 500, 300), &owner, 5));
        AddColumns(g);
        g.SetupColumns(10, 0, "table", &store);
        g.SetTableColumnWidth(0, 120, TRUE, FALSE);
        g.SetTableColumnWidth(1, 240, TRUE, FALSE);
        g.SetTableColumnWidth(2, 30, TRUE, FALSE);
        g.DestroyWindow();
    }
    EXPECT_EQ("120,240,30", Saved());
    TTestTableGrid g;
    ASSERT_TRUE(g.Create(0, CRect(0, 0, 500, 300), &owner, 5));
    AddColumns(g);
    g.SetupColumns(10, 0, "table", &store);
    EXPECT_EQ(120, g.GetTableColumnWidth(0));
    EXPECT_EQ(240, g.GetTableColumnWidth(1));
    EXPECT_EQ(30, g.GetTableColumnWidth(2));
    EXPECT_NE(0u, g.GetStateFlags() & TGSF_WIDTHSRESTORED);
    // Restored widths are not fitted over with flag 2.
    g.AutoFitColumns(0x03, -1);
    EXPECT_EQ(240, g.GetTableColumnWidth(1));
}

TEST_F(TableWidths, ListsThatDoNotFitAreIgnored)
{
    const char* const kTexts[] = {"120,240", "120,0,30", "abc,1,2", "", "120,,30", "70000,10,10", "-5,10,10"};
    for (const char* pszText : kTexts) {
        SCOPED_TRACE(pszText);
        ::WritePrivateProfileStringA("Grids", "table_Widths", pszText, szFile);
        TTestTableGrid g;
        ASSERT_TRUE(g.Create(0, CRect(0, 0, 500, 300), &owner, 5));
        AddColumns(g);
        g.SetupColumns(10, 0, "table", &store);
        EXPECT_EQ(0u, g.GetStateFlags() & TGSF_WIDTHSRESTORED);
        // Fitted and stretched: the columns fill the cell area.
        int nSum = g.GetTableColumnWidth(0) + g.GetTableColumnWidth(1) + g.GetTableColumnWidth(2);
        EXPECT_EQ(g.GetCellsRight() - g.GetCellsLeft() - 1, nSum);
        g.DestroyWindow();
    }
}

TEST_F(TableWidths, WithoutKeyNothingIsReadOrWritten)
{
    ::WritePrivateProfileStringA("Desktop", "_Widths", "11,12,13", szFile);
    TTestTableGrid g;
    ASSERT_TRUE(g.Create(0, CRect(0, 0, 500, 300), &owner, 5));
    AddColumns(g);
    TProfileWidthStore desktop(NULL, szFile);   // section "Desktop"
    g.SetupColumns(10, 0, NULL, &desktop);
    EXPECT_NE(11, g.GetTableColumnWidth(0));
    g.SetTableColumnWidth(0, 99, TRUE, FALSE);
    g.DestroyWindow();
    char sz[64];
    ::GetPrivateProfileStringA("Desktop", "_Widths", "", sz, sizeof(sz), szFile);
    EXPECT_STREQ("11,12,13", sz);
    EXPECT_EQ("<none>", Saved());
}

// The grid keeps its widths in whatever store its owner hands it, under the key it was given.
TEST_F(TableWidths, TheOwnersStoreHoldsTheWidths)
{
    struct MemoryStore : ITableWidthStore {
        std::map<std::string, std::string> texts;
        std::vector<std::string> loads;
        CString Load(const char* pszKey) override
        {
            loads.push_back(pszKey);
            return texts[pszKey].c_str();
        }
        void Save(const char* pszKey, const char* pszText) override { texts[pszKey] = pszText; }
    } memory;
    memory.texts["mine"] = "50,60,70";
    {
        TTestTableGrid g;
        ASSERT_TRUE(g.Create(0, CRect(0, 0, 500, 300), &owner, 5));
        AddColumns(g);
        g.SetupColumns(10, 0, "mine", &memory);
        EXPECT_EQ(std::vector<std::string>{"mine"}, memory.loads);
        EXPECT_EQ(60, g.GetTableColumnWidth(1));
        g.SetTableColumnWidth(1, 99, TRUE, FALSE);
        g.DestroyWindow();
    }
    EXPECT_EQ("50,99,70", memory.texts["mine"]);
    EXPECT_EQ("<none>", Saved());   // nothing went to the profile

    // A key without a store: the columns are fitted, and nothing is kept.
    TTestTableGrid g;
    ASSERT_TRUE(g.Create(0, CRect(0, 0, 500, 300), &owner, 5));
    AddColumns(g);
    g.SetupColumns(10, 0, "mine", NULL);
    EXPECT_EQ(0u, g.GetStateFlags() & TGSF_WIDTHSRESTORED);
    int nSum = g.GetTableColumnWidth(0) + g.GetTableColumnWidth(1) + g.GetTableColumnWidth(2);
    EXPECT_EQ(g.GetCellsRight() - g.GetCellsLeft() - 1, nSum);
    g.DestroyWindow();
    EXPECT_EQ("50,99,70", memory.texts["mine"]);
}

} // namespace
