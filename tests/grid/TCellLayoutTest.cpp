// Tests of the grid layout: position tables, bands, excess and scroll bars, rectangles, hit codes, points.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/TCellGeometry.h"

namespace {

// Expectations that involve both bands use this pair; a grid made without TCLS_ROWHEADER also gets
// no fixed column from Make, so its row header has no width.
const DWORD kHeaders = TCLS_COLHEADER | TCLS_ROWHEADER;

// Members are destroyed in reverse order of declaration, so the grid goes before the owner it was
// created under. Keep owner declared first.
class TCellLayout : public testing::Test
{
protected:
    TRecordingOwner owner;
    TTestCell grid;

    // A fatal failure here makes gtest skip the test body, so the tests can take the owner for
    // granted.
    void SetUp() override { ASSERT_TRUE(owner.CreateOwner(900, 700)); }

    // Columns of 100, 120 and 140 pixels (positions 0, 100, 220, 360), a 40-pixel fixed column
    // with the row header, and rows of 20 pixels.
    void Make(TTestCell& g, DWORD dwStyle, int cx, int cy, int nRows = 20, DWORD dwExStyle = 0)
    {
        // ASSERT_TRUE returns from Make alone, not from the test that called it. After a failure
        // here the test still runs on, with a grid that lacks its columns and rows, and reports
        // further failures.
        ASSERT_TRUE(CreateGrid(g, owner, dwStyle, cx, cy, dwExStyle));
        TCellColumn columns[3] = {MakeColumn("A", 100), MakeColumn("B", 120), MakeColumn("C", 140)};
        ASSERT_TRUE(g.InsertColumns(-1, columns, 3));
        // The 40-pixel row header in the expected values comes from this fixed column, so it is
        // added together with the style.
        if (dwStyle & TCLS_ROWHEADER) {
            TCellColumn fixed = MakeColumn("#", 40);
            ASSERT_TRUE(g.InsertFixedColumns(-1, &fixed, 1));
        }
        // Set while the grid still has no rows. Rows added afterwards must come out 20 pixels
        // high, since expected positions such as row 2 at 40 are multiples of it.
        g.SetRowHeight(-1, 20);
        if (nRows > 0)
            g.AddRows(nRows);
    }
    // Shorthand for the fixture's own grid. Tests that need several grids, or an extended style,
    // pass a local one to the longer form.
    void Make(DWORD dwStyle, int cx, int cy, int nRows = 20) { Make(grid, dwStyle, cx, cy, nRows); }

    // Turns a point measured from the window's top-left corner, borders and headers included, into
    // the screen coordinates that WM_NCHITTEST and HitTestNc are given here.
    POINT Screen(TCell& g, int x, int y)
    {
        CRect rc;
        g.GetWindowRect(&rc);
        POINT pt = {rc.left + x, rc.top + y};
        return pt;
    }
    LRESULT HitAt(int x, int y)
    {
        POINT pt = Screen(grid, x, y);
        return grid.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }
    // The client area's top-left corner in window coordinates.
    POINT ClientOrigin(TCell& g)
    {
        // Client point (0, 0) in screen coordinates, less the window's corner, is the real
        // thickness of the left and top bands as Windows placed them. Tests compare it with what
        // the grid computes for itself.
        POINT pt = {0, 0};
        g.ClientToScreen(&pt);
        CRect rc;
        g.GetWindowRect(&rc);
        pt.x -= rc.left;
        pt.y -= rc.top;
        return pt;
    }
};

TEST_F(TCellLayout, PositionTables)
{
    Make(WS_BORDER | kHeaders, 300, 200);
    // Three columns have four positions, the last being the total width. The expected values past
    // that start over: 4 reads like 0 and 5 like 1, giving 100. A negative index gives 0.
    static const int columnPos[][2] = {{-1, 0}, {0, 0}, {1, 100}, {2, 220}, {3, 360}, {4, 0}, {5, 100}};
    for (const auto& c : columnPos)
        EXPECT_EQ(c[1], grid.GetColumnPos(c[0])) << "column " << c[0];
    // The same rule with 20 rows and 21 positions: 20 is the total height of 400, 21 reads like 0
    // and 22 like 1.
    static const int rowPos[][2] = {{-5, 0}, {0, 0}, {1, 20}, {20, 400}, {21, 0}, {22, 20}};
    for (const auto& r : rowPos)
        EXPECT_EQ(r[1], grid.GetRowPos(r[0])) << "row " << r[0];
    EXPECT_EQ(360, grid.GetTotalWidth());
    EXPECT_EQ(400, grid.GetTotalHeight());
    EXPECT_EQ(40, grid.GetRowHeaderWidth());
    // CellsLeft already holds the left border and the row header, so just the right border is
    // added: 41 + 1 + 360 = 402.
    EXPECT_EQ(grid.GetCellsLeft() + grid.GetBorderX() + 360, grid.GetGridExtentX());
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellLayout, TheNonClientBandsFrameTheClientArea)
{
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        int border;   // expected BorderX and BorderY, -1: not checked
    };
    static const Case cases[] = {
        {"no border, no headers", 0, 0, 0},
        {"border only", WS_BORDER, 0, 1},
        {"column header", WS_BORDER | TCLS_COLHEADER, 0, 1},
        {"row header", WS_BORDER | TCLS_ROWHEADER, 0, 1},
        {"both headers", WS_BORDER | kHeaders, 0, 1},
        {"client edge", kHeaders, WS_EX_CLIENTEDGE, 2},
        {"caption", WS_CAPTION | kHeaders, 0, -1},
        {"both headers and scroll bars", WS_BORDER | kHeaders | WS_HSCROLL | WS_VSCROLL, 0, 1},
    };
    for (const Case& c : cases) {
        // A new grid for each case, since the styles under test are given at creation. It is
        // destroyed at the end of the pass.
        TTestCell g;
        Make(g, c.style, 300, 200, 20, c.exStyle);
        if (c.border >= 0) {
            EXPECT_EQ(c.border, g.GetBorderX()) << c.what;
            EXPECT_EQ(c.border, g.GetBorderY()) << c.what;
        }
        // WS_CAPTION is made of two bits, one of them WS_BORDER. A plain test for non-zero would
        // take each bordered case for one with a caption, hence the comparison with the whole
        // mask.
        EXPECT_EQ((c.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0, g.GetCaptionHeight())
            << c.what;
        // From here the grid's own band arithmetic is checked against the client area's actual
        // place, so a mismatch between layout and the non-client size shows up.
        POINT origin = ClientOrigin(g);
        EXPECT_EQ(g.GetCellsLeft(), origin.x) << c.what;
        EXPECT_EQ(g.GetClientTop(), origin.y) << c.what;
        EXPECT_EQ(g.GetBorderY() + g.GetCaptionHeight(), g.GetHeaderTop()) << c.what;
        EXPECT_EQ((c.style & TCLS_COLHEADER) ? g.GetHeaderHeight() : 0, g.GetClientTop() - g.GetHeaderTop()) << c.what;
        EXPECT_EQ((c.style & TCLS_ROWHEADER) ? 40 : 0, g.GetCellsLeft() - g.GetBorderX()) << c.what;
        CRect rcClient;
        g.GetClientRect(&rcClient);
        EXPECT_EQ(g.GetCellsLeft() + rcClient.right, g.GetCellsRight()) << c.what;
        EXPECT_EQ(g.GetClientTop() + rcClient.bottom, g.GetCellsBottom()) << c.what;
        // The bar lies between the cells and the right border. With both headers and no bars the
        // sum is 41 + 258 + 1 = 300, the window's width.
        int bars = (c.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        EXPECT_EQ(300, g.GetCellsRight() + bars + g.GetBorderX()) << c.what;
        EXPECT_GRID_INVARIANTS(g) << c.what;
    }
}

TEST_F(TCellLayout, BandsWithATitleBand)
{
    Make(WS_BORDER | kHeaders, 300, 200);
    int clientTopBefore = ClientOrigin(grid).y;
    grid.SetTitleBandHeight(10, TRUE);
    EXPECT_EQ(10, grid.GetTitleBandHeight());
    // The band sits between the border and the header: 1 + 10 = 11.
    EXPECT_EQ(11, grid.GetHeaderTop());
    EXPECT_EQ(clientTopBefore + 10, ClientOrigin(grid).y);
    EXPECT_EQ(grid.GetClientTop(), ClientOrigin(grid).y);

    int left = grid.GetCellsLeft(), right = grid.GetCellsRight(), top = grid.GetClientTop();
    int bottom = grid.GetCellsBottom();
    struct Case {
        const char* what;
        void (TCell::*get)(RECT*);
        RECT expected;
    };
    // The five rectangles must join without gaps around the cells. Here left is 41: the title
    // bands cover y 1 to 11, the headers run from 11 to the client top, and the row header goes on
    // from there to the bottom of the cells.
    const Case cases[] = {
        {"title band", &TCell::GetTitleBandRect, {left, 1, right, 11}},
        {"corner title band", &TCell::GetCornerTitleBandRect, {1, 1, left, 11}},
        {"column header", &TCell::GetColumnHeaderRect, {left, 11, right, top}},
        {"corner", &TCell::GetCornerRect, {1, 11, left, top}},
        {"row header", &TCell::GetRowHeaderRect, {1, top, left, bottom}},
    };
    for (const Case& c : cases) {
        RECT rc;
        (grid.*c.get)(&rc);
        EXPECT_TRUE(EqualRect(&rc, &c.expected))
            << c.what << ": {" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
    }
    // A negative height counts as 0, and the client area must move back up to where it began.
    grid.SetTitleBandHeight(-3, TRUE);
    EXPECT_EQ(0, grid.GetTitleBandHeight());
    EXPECT_EQ(clientTopBefore, ClientOrigin(grid).y);
}

TEST_F(TCellLayout, HeaderHeightFollowsTheTitles)
{
    Make(WS_BORDER | kHeaders, 500, 200);
    int h = grid.GetFontHeight(0);
    EXPECT_GE(grid.GetHeaderHeight(), h + 4);
    // Baseline with the short titles of Make, used below to tell a wrapped header from a
    // single-line one.
    int oneLine = grid.GetHeaderHeight();
    // A title that wraps in its column makes the header taller.
    TCellColumn wrapped = MakeColumn("several words that wrap in a narrow column", 60);
    grid.AddColumn(&wrapped);
    EXPECT_GT(grid.GetHeaderHeight(), oneLine);
    EXPECT_EQ(grid.GetClientTop(), ClientOrigin(grid).y);
    // A single-line title does not wrap. (Used to go wrong: measured with DT_VCENTER in the 100-pixel
    // measuring rectangle, a single line made the header more than 60 pixels high.)
    grid.DeleteColumns(-1, 1);
    // Text and width stay those of the wrapped column, so the flag alone accounts for the
    // different height.
    wrapped.TitleBlock.TitleFlags = TCTF_SINGLELINE;
    grid.AddColumn(&wrapped);
    EXPECT_EQ(oneLine, grid.GetHeaderHeight());
}

TEST_F(TCellLayout, ExcessAndScrollBars)
{
    // Columns exactly as wide as the cells: no horizontal range.
    TTestCell fits;
    // The extra 2 pixels are the left and right borders, which leaves a client width of exactly
    // 360.
    Make(fits, WS_BORDER | WS_HSCROLL, 360 + 2, 200, 3);
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    EXPECT_EQ(0, fits.GetScrollMaxX());
    ASSERT_TRUE(fits.GetScrollInfo(SB_HORZ, &si));
    EXPECT_EQ(0, si.nMax);
    EXPECT_EQ(0u, si.nPage);
    // One pixel more than the client width.
    fits.SetColumnWidth(2, 141);
    // The columns now take 361 pixels of 360, so one pixel is hidden.
    EXPECT_EQ(1, fits.GetScrollMaxX());
    ASSERT_TRUE(fits.GetScrollInfo(SB_HORZ, &si));
    CRect rcClient;
    fits.GetClientRect(&rcClient);
    // Scroll ranges include their last value, so a width of 361 gives nMax 360. The furthest
    // position is then nMax - nPage + 1 = 360 - 360 + 1 = 1, the same as GetScrollMaxX.
    EXPECT_EQ(360, si.nMax);
    EXPECT_EQ(static_cast<UINT>(rcClient.Width()), si.nPage);
    EXPECT_EQ(360, rcClient.Width());

    // With both bar styles, as wide as the window but taller: the vertical bar's width.
    TTestCell both;
    Make(both, WS_BORDER | WS_HSCROLL | WS_VSCROLL, 360 + 2, 200, 50);
    // The rows are 1000 pixels high, so the vertical bar is needed. It takes its width from the
    // 360 client pixels, and the columns that just fitted now overflow by that much.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), both.GetScrollMaxX());
    // That overflow brings in the horizontal bar, which in turn takes height from the rows. With a
    // bar of 17 pixels, 181 remain and the vertical excess is 819.
    int available = 200 - 2 - GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(50 * 20 - available, both.GetScrollMaxY());
    // The excess kept in State must agree with a fresh calculation.
    EXPECT_EQ(both.GetScrollMaxY(), both.State.ScrollMaxY);
    ASSERT_TRUE(both.GetScrollInfo(SB_VERT, &si));
    both.GetClientRect(&rcClient);
    EXPECT_EQ(999, si.nMax);
    EXPECT_EQ(static_cast<UINT>(rcClient.Height()), si.nPage);

    // Without bar styles the excess is there but the bars get no range.
    TTestCell none;
    Make(none, WS_BORDER, 200, 100, 50);
    EXPECT_GT(none.GetScrollMaxY(), 0);
    ASSERT_TRUE(none.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(0, si.nMax);
    // A caller may give the available size.
    EXPECT_EQ(360 - 300, none.GetScrollMaxX(300));
    // Here the difference would be -40; an excess never goes below 0.
    EXPECT_EQ(0, none.GetScrollMaxX(400));
    EXPECT_GRID_INVARIANTS(both);
}

TEST_F(TCellLayout, TextAndImageRectangles)
{
    Make(WS_BORDER | kHeaders, 600, 300);
    TCellColumn image = MakeColumn("img", 80);
    image.HasImage = 1;
    image.ImageWidth = 16;
    // Narrower than the two side insets of 4 pixels together, to reach the case where no room for
    // text is left.
    TCellColumn narrow = MakeColumn("n", 7);
    TCellColumn badFont = MakeColumn("f", 50);
    badFont.Font = 9;
    grid.AddColumn(&image);    // column 3, 360..440
    grid.AddColumn(&narrow);   // column 4, 440..447
    grid.AddColumn(&badFont);  // column 5, 447..497

    RECT rc, expected;
    grid.GetCellTextRect(0, 1, &rc);
    SetRect(&expected, 0, 20, 100, 40);
    TCellGeometry::TextInset(&expected, grid.GetFontHeight(0));
    EXPECT_TRUE(EqualRect(&rc, &expected));
    // The rectangle above was built with the same TextInset helper, so the literal 4 and 96 pin
    // down the side inset independently of it.
    EXPECT_EQ(4, rc.left);
    EXPECT_EQ(96, rc.right);

    grid.GetCellTextRect(3, 0, &rc);
    EXPECT_EQ(360 + 16 + 4 + 4, rc.left);   // past the image, then the inset
    grid.GetCellTextRect(4, 0, &rc);
    EXPECT_TRUE(IsRectEmpty(&rc));
    // Insetting 440..447 by 4 on each side would cross over to 444..443. The result must be empty
    // and stay at the column's own left edge.
    EXPECT_EQ(440, rc.left);
    grid.GetCellTextRect(5, 0, &rc);        // an invalid font takes the row height
    // Row 0 spans 0 to 20; with the row height as text height, the expected inset is 1 pixel at
    // the top and 2 at the bottom.
    SetRect(&expected, 447 + 4, 1, 497 - 4, 18);
    EXPECT_TRUE(EqualRect(&rc, &expected));

    TCellColumn fixedImage = MakeColumn("fi", 60);
    fixedImage.HasImage = 1;
    grid.AddFixedColumn(&fixedImage);       // fixed column 1, 40..100
    grid.GetFixedCellTextRect(1, 2, &rc);
    EXPECT_EQ(40 + 16 + 4 + 4, rc.left);
    RECT paint;
    grid.GetFixedCellPaintRect(1, 2, &paint);
    // This is row 2's top, 2 * 20. It equals the column's left edge of 40 by coincidence.
    EXPECT_EQ(40, paint.top);
}

TEST_F(TCellLayout, HitCodesAndSizingZones)
{
    struct Case {
        const char* what;
        int x, y;            // window coordinates relative to the bands, see below
        int band;            // 0 column header, 1 row header, 2 corner, 3 size box, 4 client, 5 border
        LRESULT withSizing;
        LRESULT withoutSizing;
    };
    // Bands: column header x relative to CellsLeft, y = HeaderTop + 2; row header x relative to
    // BorderX, y relative to ClientTop; corner x relative to BorderX, y = HeaderTop + 2.
    static const Case cases[] = {
        {"inside column 0", 50, 0, 0, TCLHT_COLUMN, TCLHT_COLUMN},
        {"4 pixels left of column 0's edge", 96, 0, 0, TCLHT_COLSIZE, TCLHT_COLUMN},
        {"the last pixel of column 0", 99, 0, 0, TCLHT_COLSIZE, TCLHT_COLUMN},
        {"5 pixels left of the edge", 95, 0, 0, TCLHT_COLUMN, TCLHT_COLUMN},
        {"on the edge: column 1", 100, 0, 0, TCLHT_COLUMN, TCLHT_COLUMN},
        {"inside row 0", 10, 5, 1, TCLHT_ROW, TCLHT_ROW},
        {"4 pixels above row 0's bottom", 10, 16, 1, TCLHT_ROWSIZE, TCLHT_ROW},
        {"5 pixels above row 0's bottom", 10, 15, 1, TCLHT_ROW, TCLHT_ROW},
        {"fixed title", 10, 0, 2, TCLHT_FIXEDTITLE, TCLHT_FIXEDTITLE},
        {"fixed title's sizing zone", 37, 0, 2, TCLHT_FIXEDSIZE, TCLHT_FIXEDTITLE},
        {"size box", 10, 2, 3, TCLHT_SIZEBOX, TCLHT_SIZEBOX},
        {"client area", 10, 10, 4, HTCLIENT, HTCLIENT},
        {"border", 0, 50, 5, HTBORDER, HTBORDER},
    };
    // The same points are tried with both sizing styles off, then on. A sizing zone is the last 4
    // pixels before an edge: 96 to 99 for column 0, 16 to 19 for row 0, 36 to 39 for the fixed
    // column. The edge itself belongs to the next column.
    for (int sizing = 0; sizing < 2; sizing++) {
        TTestCell g;
        DWORD dwSizing = sizing ? TCLS_COLSIZE | TCLS_ROWSIZE : 0;
        Make(g, WS_BORDER | kHeaders | WS_HSCROLL | WS_VSCROLL | dwSizing, 300, 200);
        for (const Case& c : cases) {
            int x = c.x, y = c.y;
            // Shifts the table's relative point into window coordinates. Bands 0 and 2 replace y
            // altogether, so the table's y has no effect there. Band 5 has no case because its
            // values are window coordinates already.
            switch (c.band) {
            case 0: x += g.GetCellsLeft(); y = g.GetHeaderTop() + 2; break;
            case 1: x += g.GetBorderX(); y += g.GetClientTop(); break;
            case 2: x += g.GetBorderX(); y = g.GetHeaderTop() + 2; break;
            // Below the cells and under the row header, beside the horizontal bar. This strip
            // exists because the grid is made with WS_HSCROLL and its columns overflow.
            case 3: x += g.GetBorderX(); y += g.GetCellsBottom(); break;
            case 4: x += g.GetCellsLeft(); y += g.GetClientTop(); break;
            }
            POINT pt = Screen(g, x, y);
            EXPECT_EQ(sizing ? c.withSizing : c.withoutSizing, g.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)))
                << c.what << (sizing ? " (sizing on)" : " (sizing off)");
        }
    }
}

TEST_F(TCellLayout, TheFillerTitleIsNoColumn)
{
    // The client area is 600 - 2 - 40 = 558 pixels wide and the columns end at 360, so header x
    // from 360 to 558 is filler.
    Make(WS_BORDER | kHeaders | TCLS_COLSIZE, 600, 200, 3);
    int y = grid.GetHeaderTop() + 2;
    EXPECT_EQ(TCLHT_COLSIZE, HitAt(grid.GetCellsLeft() + 358, y));   // the last column's edge
    EXPECT_EQ(TCLHT_COLHEADER, HitAt(grid.GetCellsLeft() + 400, y));
    POINT pt = Screen(grid, grid.GetCellsLeft() + 400, y);
    int index, row;
    // The code claims a column although none lies there. HitTestNc must check the position too,
    // and answer FALSE with index -1.
    EXPECT_FALSE(grid.HitTestNc(TCLHT_COLUMN, pt, &index, &row));
    EXPECT_EQ(-1, index);
}

TEST_F(TCellLayout, HitTestNcTurnsCodesIntoIndexes)
{
    // No sizing styles are set, yet the sizing codes below must resolve: HitTestNc goes by the
    // code it is handed, and the styles matter to WM_NCHITTEST.
    Make(WS_BORDER | kHeaders | WS_VSCROLL, 500, 200);
    struct Case {
        const char* what;
        int code;
        int x, y;   // as the band says: header x from CellsLeft, fixed x from BorderX, y from ClientTop
        BOOL fixedX;
        BOOL result;
        int index, row;
    };
    // A y of -5 lies in the column header, just above the client area. For rows, y 45 falls in row
    // 2 (40 to 60) and 58 in its sizing zone; the index is then the fixed column under x.
    static const Case cases[] = {
        {"column 1", TCLHT_COLUMN, 150, -5, FALSE, TRUE, 1, -1},
        {"column 0's sizing zone", TCLHT_COLSIZE, 97, -5, FALSE, TRUE, 0, -1},
        {"column 2's sizing zone", TCLHT_COLSIZE, 358, -5, FALSE, TRUE, 2, -1},
        {"no sizing zone there", TCLHT_COLSIZE, 50, -5, FALSE, FALSE, -1, -1},
        {"fixed title", TCLHT_FIXEDTITLE, 20, -5, TRUE, TRUE, 0, -1},
        {"fixed sizing zone", TCLHT_FIXEDSIZE, 38, -5, TRUE, TRUE, 0, -1},
        {"a row", TCLHT_ROW, 10, 45, TRUE, TRUE, 0, 2},
        {"a row's sizing zone", TCLHT_ROWSIZE, 10, 58, TRUE, TRUE, 0, 2},
        {"another code", TCLHT_SIZEBOX, 10, 10, TRUE, FALSE, -1, -1},
    };
    for (const Case& c : cases) {
        int x = c.x + (c.fixedX ? grid.GetBorderX() : grid.GetCellsLeft());
        POINT pt = Screen(grid, x, c.y + grid.GetClientTop());
        // 99 is neither a valid result nor the -1 for none, so an output that HitTestNc leaves
        // unwritten is noticed.
        int index = 99, row = 99;
        EXPECT_EQ(c.result, grid.HitTestNc(c.code, pt, &index, &row)) << c.what;
        EXPECT_EQ(c.index, index) << c.what;
        EXPECT_EQ(c.row, row) << c.what;
    }
}

TEST_F(TCellLayout, HitTestFollowsTheScrollOffset)
{
    Make(WS_BORDER | kHeaders | TCLS_COLSIZE, 300, 200);
    // The offset is written straight into State, so the visible range has to be updated by hand
    // before hit tests can rely on it. The limit is 360 - 258 = 102, so 100 is a possible offset.
    grid.State.ScrollX = 100;
    grid.UpdateVisibleRange();
    // Column 0 covers 0 to 100 and is scrolled out completely.
    EXPECT_EQ(1, grid.State.FirstVisibleColumn);
    int y = grid.GetHeaderTop() + 2;
    EXPECT_EQ(TCLHT_COLUMN, HitAt(grid.GetCellsLeft() + 10, y));
    EXPECT_EQ(TCLHT_COLSIZE, HitAt(grid.GetCellsLeft() + 118, y));   // grid x 218: column 1's edge
    int index, row;
    EXPECT_TRUE(grid.HitTestNc(TCLHT_COLUMN, Screen(grid, grid.GetCellsLeft() + 10, y), &index, &row));
    EXPECT_EQ(1, index);
}

TEST_F(TCellLayout, PointsOnSharedEdges)
{
    Make(WS_BORDER, 600, 300, 10);
    TCellColumn fourth = MakeColumn("D", 40);
    grid.AddColumn(&fourth);   // positions 0, 100, 220, 360, 400
    int col, row;
    // The edge between columns 2 and 3, and between rows 1 and 2.
    EXPECT_TRUE(grid.CellFromPoint(360, 40, &col, &row));
    EXPECT_EQ(2, col);
    EXPECT_EQ(1, row);
    // The position lookups use the opposite rule from the cell lookups: a shared edge belongs to
    // the column or row that starts there. CellFromPoint gives it to the one that ends there.
    // Callers can't swap one for the other.
    EXPECT_EQ(3, grid.ColumnFromPos(360));
    EXPECT_EQ(2, grid.RowFromPos(40));
    EXPECT_TRUE(grid.CellFromPointAll(360, 40, &col, &row));
    EXPECT_EQ(2, col);
    EXPECT_EQ(1, row);
    // The very end of the grid belongs to the last cell; beyond it there is none.
    EXPECT_TRUE(grid.CellFromPoint(400, 200, &col, &row));
    EXPECT_EQ(3, col);
    EXPECT_EQ(9, row);
    EXPECT_FALSE(grid.CellFromPoint(401, 10, &col, &row));
    // Column and row are found separately, so a miss in x still leaves the valid row 0 in the
    // other output.
    EXPECT_EQ(-1, col);
    EXPECT_EQ(0, row);
    // Past the end the result is the column count, 4, which is no valid column index. Before the
    // start it is held at 0.
    EXPECT_EQ(4, grid.ColumnFromPos(401));
    EXPECT_EQ(0, grid.ColumnFromPos(-3));
}

TEST_F(TCellLayout, CellFromPointSearchesOnlyTheVisibleCells)
{
    // The client area is 148 by 98, which shows columns 0 and 1 and rows 0 to 4. Column 2 starts
    // at 220.
    Make(WS_BORDER, 150, 100, 30);
    int col, row;
    EXPECT_FALSE(grid.CellFromPoint(300, 10, &col, &row));   // column 2 is not visible
    EXPECT_EQ(-1, col);
    EXPECT_TRUE(grid.CellFromPointAll(300, 10, &col, &row));
    EXPECT_EQ(2, col);
    EXPECT_FALSE(grid.CellFromPoint(10, 500, &col, &row));
    EXPECT_EQ(-1, row);
    EXPECT_TRUE(grid.CellFromPointAll(10, 500, &col, &row));
    // 500 is the edge between rows 24 and 25, and the cell lookup gives it to the earlier one.
    EXPECT_EQ(24, row);
}

TEST_F(TCellLayout, AGridWithoutColumns)
{
    // Calls CreateGrid directly, because Make would add its three columns.
    ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER, 300, 200));
    for (int x : {-10, 0, 5, 1000})
        EXPECT_EQ(0, grid.ColumnFromPos(x)) << x;
    int c1, r1, c2, r2;
    // The call succeeds and reports columns 0 to 0 although there are none, so the range by itself
    // doesn't prove that column 0 exists.
    EXPECT_TRUE(grid.GetVisibleRange(NULL, &c1, &r1, &c2, &r2));
    EXPECT_EQ(0, c1);
    EXPECT_EQ(0, c2);
    int col, row;
    EXPECT_FALSE(grid.CellFromPoint(0, 0, &col, &row));
    EXPECT_EQ(-1, col);
    EXPECT_GRID_INVARIANTS(grid);
}

TEST_F(TCellLayout, ScrollOffsetsToShowTable)
{
    Make(WS_BORDER, 300, 200, 30);
    struct Case {
        const char* what;
        int col, row;
        int x, y;          // offsets on entry
        RECT view;
        int xAfter, yAfter;
    };
    // The offset moves just far enough. Column 1 ends at 220, so a view of 150 needs 220 - 150 =
    // 70; row 10 ends at 220, so a view of 100 needs 120. A cell larger than the view is aligned
    // at its start instead: column 2 at 220, row 10 at 200.
    static const Case cases[] = {
        {"already visible", 0, 0, 0, 0, {0, 0, 150, 100}, 0, 0},
        {"ends beyond the right edge", 1, 0, 0, 0, {0, 0, 150, 100}, 70, 0},
        {"starts beyond the right edge", 2, 0, 0, 0, {0, 0, 150, 100}, 210, 0},
        {"wider than the view: its left edge", 2, 0, 0, 0, {0, 0, 100, 100}, 220, 0},
        {"starts left of the view", 0, 0, 50, 0, {0, 0, 150, 100}, 0, 0},
        {"a row below the view", 0, 10, 0, 0, {0, 0, 150, 100}, 0, 120},
        {"a row above the view", 0, 2, 0, 100, {0, 0, 150, 100}, 0, 40},
        {"a row taller than the view", 0, 10, 0, 0, {0, 0, 150, 10}, 0, 200},
    };
    for (const Case& c : cases) {
        // ScrollOffsetsToShow updates the offsets in place, so it gets copies of the constant
        // table's values.
        int x = c.x, y = c.y;
        grid.ScrollOffsetsToShow(c.col, c.row, &x, &y, &c.view);
        EXPECT_EQ(c.xAfter, x) << c.what;
        EXPECT_EQ(c.yAfter, y) << c.what;
    }
}

TEST_F(TCellLayout, RowAndColumnClientRectangles)
{
    Make(WS_BORDER, 300, 200, 30);
    CRect rc;
    EXPECT_TRUE(grid.GetRowClientRect(2, &rc));
    // The columns reach to 360, but the rectangle stops at the client width, 300 - 2 = 298.
    EXPECT_EQ(CRect(0, 40, 298, 60), rc);
    EXPECT_FALSE(grid.GetRowClientRect(25, &rc));   // below the view
    EXPECT_TRUE(rc.IsRectEmpty());
    EXPECT_TRUE(grid.GetColumnClientRect(1, &rc));
    EXPECT_EQ(100, rc.left);
    EXPECT_EQ(220, rc.right);
    // The columns are 0 to 2, so 3 fails because it doesn't exist, not because it is out of view.
    EXPECT_FALSE(grid.GetColumnClientRect(3, &rc));
    grid.GetCellWindowRect(1, 2, &rc);
    // Measured from the client corner: with the 1-pixel border counted in, the cell would start at
    // 101, 41.
    EXPECT_EQ(CRect(100, 40, 220, 60), rc);
}

TEST_F(TCellLayout, ResizingUpdatesTheVisibleRange)
{
    // 40 rows make 800 pixels, so even the taller window can't show them all and the last visible
    // row has room to grow.
    Make(WS_BORDER | kHeaders, 300, 200, 40);
    int lastBefore = grid.State.LastVisibleRow;
    // The test doesn't call UpdateVisibleRange, so the new range must come from the grid's own
    // handling of the size change.
    grid.SetWindowPos(NULL, 0, 0, 300, 400, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_GT(grid.State.LastVisibleRow, lastBefore);
    EXPECT_GRID_INVARIANTS(grid);
}

} // namespace
