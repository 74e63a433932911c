// Tests of the grid's painting: pixels read at chosen points of bitmaps the grid painted into.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "GridTestSupport.h"

namespace {

// The bitmaps are filled with this colour before painting, so a pixel that still has it was not
// touched by the grid.
const COLORREF kUnpainted = RGB(1, 2, 3);
const COLORREF kBlack = RGB(0, 0, 0);
const DWORD kLines = TCLS_HORZLINES | TCLS_VERTLINES;
const DWORD kHeaders = TCLS_COLHEADER | TCLS_ROWHEADER;

// Three data columns of 80 pixels, one fixed column of 40, rows of 20 pixels; the owner answers
// empty texts so that cell interiors show their background only.
class TCellPaint : public testing::Test
{
protected:
    // The owner comes first so that it outlives the grid, which is a child of its window.
    TRecordingOwner owner;
    TTestCell grid;

    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateOwner(800, 600));
        owner.CellText = [](int, int) { return std::string(); };
        owner.FixedText = [](int, int) { return std::string(); };
    }
    // Builds the grid that the pixel positions are computed from. Unlike a test that looks at
    // messages, it does not flush the owner, so tests that inspect the recorded messages do that
    // themselves.
    void Make(DWORD dwStyle, int nColumns = 3, int nRows = 5, int cx = 400, int cy = 200)
    {
        ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER | dwStyle, cx, cy));
        for (int i = 0; i < nColumns; i++) {
            // Every column after the second is called C, so a test may ask for more than three.
            TCellColumn column = MakeColumn(i == 0 ? "A" : i == 1 ? "B" : "C", 80);
            grid.AddColumn(&column);
        }
        if (dwStyle & TCLS_ROWHEADER) {
            TCellColumn fixed = MakeColumn("#", 40);
            grid.AddFixedColumn(&fixed);
        }
        // Row -1 addresses all rows. The height of 20 is what the fixed y positions in the tests
        // are multiples of: row 3 covers 60 to 79.
        grid.SetRowHeight(-1, 20);
        if (nRows > 0)
            grid.AddRows(nRows);
    }
    CRect ClientRect()
    {
        CRect rc;
        grid.GetClientRect(&rc);
        return rc;
    }
    // The window rectangle is moved to 0,0 because the bitmap for PaintWindow starts at the
    // window's corner. In it, data cells begin at GetCellsLeft and GetClientTop; in a client
    // bitmap they begin at 0,0.
    CRect WindowRect()
    {
        CRect rc;
        grid.GetWindowRect(&rc);
        rc.OffsetRect(-rc.left, -rc.top);
        return rc;
    }
    // The middle of the right half of a data cell, away from any text.
    static POINT In(int col, int row)
    {
        POINT pt = {col * 80 + 60, row * 20 + 10};
        return pt;
    }
    // Expected colours are read from the grid itself, so the tests check which role a pixel has
    // and not a particular shade.
    const TCellColors& C() { return grid.Colors; }
};

// The macro ends in a stream insertion, so a caller can append more text. The point is evaluated
// twice and must have no side effects.
#define EXPECT_PIXEL(bitmap, pt, color) EXPECT_COLOR((color), (bitmap).Pixel((pt).x, (pt).y)) << #pt

TEST_F(TCellPaint, CurrentCellWithTheFocusFlag)
{
    Make(kLines | TCLS_EDITABLE);
    // The state is written directly, without moving the real focus or the cursor, so the painting
    // can be tested without activating a window.
    grid.State.Focus = 1;
    grid.State.CurrentColumn = 1;
    grid.State.CurrentRow = 1;
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, bitmap);

    // Cell 1,1 covers x 80 to 159 and y 20 to 39, and In gives 140,30. The four checks tell apart
    // the current cell, the two others in its row, and a cell in another row.
    EXPECT_PIXEL(bitmap, In(1, 1), C().CurrentBk);
    EXPECT_PIXEL(bitmap, In(0, 1), C().CursorRowBk);
    EXPECT_PIXEL(bitmap, In(2, 1), C().CursorRowBk);
    EXPECT_PIXEL(bitmap, In(0, 0), C().CellBk);
    // The focus frame stays inside the grid lines: one pixel narrower and lower than the cell.
    EXPECT_COLOR(C().FocusFrame, bitmap.Pixel(80, 30));
    EXPECT_COLOR(C().FocusFrame, bitmap.Pixel(120, 20));
    EXPECT_COLOR(C().FocusFrame, bitmap.Pixel(158, 30));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(159, 30));
    EXPECT_COLOR(C().FocusFrame, bitmap.Pixel(120, 38));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(120, 39));
    // One pixel inside the frame's corner the cell background begins, so the frame is one pixel
    // thick.
    EXPECT_COLOR(C().CurrentBk, bitmap.Pixel(81, 21));
}

TEST_F(TCellPaint, CurrentRowWithoutTheFocusFlag)
{
    Make(kLines | TCLS_EDITABLE);
    grid.State.Focus = 0;
    grid.State.CurrentColumn = 1;
    grid.State.CurrentRow = 1;
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, bitmap);
    // Without the flag the current column is not set apart: all three cells of the row share one
    // colour, which is also not the colour used for the row when the flag is set.
    for (int col = 0; col < 3; col++)
        EXPECT_PIXEL(bitmap, In(col, 1), C().CursorBk) << " column " << col;
    EXPECT_COLOR(C().CursorBk, bitmap.Pixel(80, 30));   // no focus frame
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(159, 30));
}

TEST_F(TCellPaint, SelectedAndReadOnlyRows)
{
    Make(kLines | TCLS_EDITABLE);
    // Row 1 is both selected and current, row 3 only selected and row 4 read-only, so one painting
    // shows how these states rank.
    grid.SelectRow(1, 1);
    grid.SelectRow(3, 1);
    grid.SetRowReadOnly(4, 1);
    grid.State.CurrentColumn = 1;
    grid.State.CurrentRow = 1;
    // The flag may change only the current cell. The other backgrounds are expected to be the same
    // in both passes.
    for (int focus = 0; focus < 2; focus++) {
        grid.State.Focus = focus;
        TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
        PaintClient(grid, bitmap);
        EXPECT_PIXEL(bitmap, In(0, 3), C().SelectedBk) << " focus " << focus;
        EXPECT_PIXEL(bitmap, In(0, 1), C().SelectedBk) << " focus " << focus;   // the selected current row
        // With the flag the current cell's colour beats the selection; without it the selection
        // wins in the whole row.
        EXPECT_PIXEL(bitmap, In(1, 1), focus ? C().CurrentBk : C().SelectedBk) << " focus " << focus;
        EXPECT_PIXEL(bitmap, In(2, 4), C().ReadOnlyBk) << " focus " << focus;
        // The read-only background equals the grid-line colour: its lines are drawn in the shadow colour.
        ASSERT_EQ(C().GridLine, C().ReadOnlyBk);
        // Row 4 covers y 80 to 99. The points lie on the right line of column 0 and on the row's
        // bottom line.
        EXPECT_COLOR(C().Shadow3D, bitmap.Pixel(79, 90));
        EXPECT_COLOR(C().Shadow3D, bitmap.Pixel(40, 99));
        // Row 3 is not read-only, so its line keeps the normal colour, and the switch is made for
        // each row separately.
        EXPECT_COLOR(C().GridLine, bitmap.Pixel(79, 70));
    }
}

TEST_F(TCellPaint, AReadOnlyCurrentCell)
{
    Make(kLines);   // without TCLS_EDITABLE every cell is read-only
    grid.State.Focus = 1;
    grid.State.CurrentRow = 2;
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, bitmap);
    // The read-only colour replaces that of the current cell. The neighbour is read-only as well
    // but shows the cursor row's colour, which therefore ranks higher for cells that are not
    // current.
    EXPECT_PIXEL(bitmap, In(0, 2), C().ReadOnlyBk);
    EXPECT_PIXEL(bitmap, In(1, 2), C().CursorRowBk);
}

TEST_F(TCellPaint, NoFocusFrameWithNoFocusRect)
{
    Make(kLines | TCLS_EDITABLE | TCLS_NOFOCUSRECT);
    grid.State.Focus = 1;
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, bitmap);
    // The current cell is still 0,0. These points are on its left and top edges, where the frame
    // would be drawn.
    EXPECT_COLOR(C().CurrentBk, bitmap.Pixel(0, 10));
    EXPECT_COLOR(C().CurrentBk, bitmap.Pixel(40, 0));
}

TEST_F(TCellPaint, WithoutGridLinesTheFrameTakesTheWholeCell)
{
    Make(TCLS_EDITABLE);
    grid.State.Focus = 1;
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, bitmap);
    // Cell 0,0 ends at x 79 and y 19, and the frame reaches both. With grid lines it would stop at
    // 78 and 18.
    EXPECT_COLOR(C().FocusFrame, bitmap.Pixel(79, 10));
    EXPECT_COLOR(C().FocusFrame, bitmap.Pixel(40, 19));
    EXPECT_COLOR(C().CellBk, bitmap.Pixel(159, 30));   // no grid line
}

TEST_F(TCellPaint, RaisedTitlesAndFixedCells)
{
    Make(kHeaders);
    grid.State.CurrentRow = 2;
    TBitmap bitmap(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, bitmap);
    int left = grid.GetCellsLeft(), top = grid.GetHeaderTop(), bottom = grid.GetClientTop();
    // Halfway down the titles, clear of their top and bottom edges, so a sample at the side shows
    // only the side edge.
    int mid = (top + bottom) / 2;
    // Column title 0: light left and top edges, black right and bottom edges.
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(left, mid));
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(left + 60, top));
    // A box of 80 pixels starting at left has its last pixel at left + 79; one pixel further the
    // next title's light edge begins.
    EXPECT_COLOR(kBlack, bitmap.Pixel(left + 79, mid));
    EXPECT_COLOR(kBlack, bitmap.Pixel(left + 60, bottom - 1));
    EXPECT_COLOR(C().HeaderBk, bitmap.Pixel(left + 5, top + 3));
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(left + 80, mid));   // title 1 starts
    // The fixed title in the corner.
    int bx = grid.GetBorderX();
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(bx, mid));
    EXPECT_COLOR(kBlack, bitmap.Pixel(bx + 39, mid));
    // Fixed cells: raised, the current row marked by two shadow lines.
    int ct = grid.GetClientTop();
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(bx, ct + 10));
    EXPECT_COLOR(kBlack, bitmap.Pixel(bx + 39, ct + 10));
    EXPECT_COLOR(kBlack, bitmap.Pixel(bx + 20, ct + 19));
    EXPECT_COLOR(C().FixedBk, bitmap.Pixel(bx + 30, ct + 10));
    // Row 2 starts 40 pixels below the client top. Its shadow lines lie at 40 and 58, inside the
    // row's 40 to 59.
    EXPECT_COLOR(C().Shadow3D, bitmap.Pixel(bx + 20, ct + 40));
    EXPECT_COLOR(C().Shadow3D, bitmap.Pixel(bx + 20, ct + 58));
    EXPECT_COLOR(C().FixedBk, bitmap.Pixel(bx, ct + 50));   // no light edge in the current row
}

TEST_F(TCellPaint, FlatTitlesAndFlatFixedCells)
{
    Make(kHeaders | TCLS_FLATHEADER | TCLS_FLATFIXED | kLines);
    // The selection gives row 1 a colour of its own, so the fixed cell beside it can be seen to
    // follow its row.
    grid.SelectRow(1, 1);
    TBitmap bitmap(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, bitmap);
    int left = grid.GetCellsLeft(), top = grid.GetHeaderTop(), bottom = grid.GetClientTop();
    int mid = (top + bottom) / 2;
    // A raised title would have a light edge at this pixel; a flat one shows plain background and
    // is bounded only by lines on the right and at the bottom.
    EXPECT_COLOR(C().CellBk, bitmap.Pixel(left, mid));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(left + 79, mid));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(left + 60, bottom - 1));
    // Flat fixed cells take the colours of their row.
    int bx = grid.GetBorderX(), ct = grid.GetClientTop();
    EXPECT_COLOR(C().SelectedBk, bitmap.Pixel(bx + 20, ct + 30));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(bx + 39, ct + 70));
}

TEST_F(TCellPaint, AnEmptyGridPaintsItsFillerRowAndColumn)
{
    Make(kLines | kHeaders, 0, 0);
    CRect rc = ClientRect();
    TBitmap client(rc.Width(), rc.Height(), kUnpainted);
    PaintClient(grid, client);
    // The corners and the middle are enough to reveal a filler that stops short: the gap would
    // keep the unpainted colour. They also show that no grid lines are drawn there.
    const POINT points[] = {{0, 0}, {rc.right - 1, 0}, {0, rc.bottom - 1}, {rc.right - 1, rc.bottom - 1},
                            {rc.right / 2, rc.bottom / 2}};
    for (const POINT& pt : points)
        EXPECT_COLOR(C().CellBk, client.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;

    // One empty raised title box across the column header.
    TBitmap window(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, window);
    int mid = (grid.GetHeaderTop() + grid.GetClientTop()) / 2;
    EXPECT_COLOR(C().Light3D, window.Pixel(grid.GetCellsLeft(), mid));
    EXPECT_COLOR(C().HeaderBk, window.Pixel((grid.GetCellsLeft() + grid.GetCellsRight()) / 2, mid));
    EXPECT_COLOR(kBlack, window.Pixel(grid.GetCellsRight() - 1, mid));
}

TEST_F(TCellPaint, OneRowAndOneColumnStillPaintTheFillers)
{
    Make(kLines | kHeaders, 1, 1);
    CRect rc = ClientRect();
    TBitmap client(rc.Width(), rc.Height(), kUnpainted);
    PaintClient(grid, client);
    // The only column ends at x 79 and the only row at y 19. The area to the right takes the row's
    // cursor colour, while the area below stays plain.
    EXPECT_COLOR(C().CursorBk, client.Pixel(200, 10));   // right of the only column, in the current row
    EXPECT_COLOR(C().CellBk, client.Pixel(40, 60));      // below the only row
    EXPECT_COLOR(C().CellBk, client.Pixel(rc.right - 1, rc.bottom - 1));

    TBitmap window(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, window);
    int mid = (grid.GetHeaderTop() + grid.GetClientTop()) / 2;
    EXPECT_COLOR(C().Light3D, window.Pixel(grid.GetCellsLeft() + 80, mid));   // the filler title
    EXPECT_COLOR(C().HeaderBk, window.Pixel(grid.GetCellsLeft() + 200, mid));
    // The filler row of the row header.
    int bx = grid.GetBorderX(), ct = grid.GetClientTop();
    EXPECT_COLOR(C().FixedBk, window.Pixel(bx + 20, ct + 30));
    // Only asks whether the row header was painted down to its last pixel, whatever the colour
    // there.
    EXPECT_NE(kUnpainted, window.Pixel(bx + 20, grid.GetCellsBottom() - 1));
}

// Pixels that differ from the background inside a rectangle of the bitmap.
int Ink(TBitmap& bitmap, const RECT& rc, COLORREF crBk)
{
    int n = 0;
    // Right and bottom are exclusive, as usual for a RECT, so an area of 2 to 78 reads the pixels
    // 2 to 77.
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            n += bitmap.Pixel(x, y) != crBk ? 1 : 0;
    return n;
}

TEST_F(TCellPaint, ACellWithAnInvalidFontShowsNoText)
{
    Make(kLines);
    owner.CellText = [](int, int) { return std::string("WWWWWWWW"); };
    TCellColumn bad = MakeColumn("bad", 80);
    bad.Font = 7;
    grid.AddColumn(&bad);   // column 3
    // Moves the cursor colour away from row 0. Ink counts every pixel that is not the plain cell
    // background, so a coloured row would count as text.
    grid.State.CurrentRow = 4;
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, bitmap);
    // Both areas lie two pixels inside their cells, columns 0 and 3 of row 0, so that the grid
    // lines are not counted.
    RECT good = {2, 2, 78, 18}, invalid = {242, 2, 318, 18};
    // Proves that this text leaves ink where the font is valid; without it the zero for the other
    // cell would mean little.
    EXPECT_GT(Ink(bitmap, good, C().CellBk), 10);
    EXPECT_EQ(0, Ink(bitmap, invalid, C().CellBk));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(319, 10));   // its lines are kept
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(280, 19));
}

TEST_F(TCellPaint, AnImageLargerThanItsCellIsClipped)
{
    Make(kLines);
    HIMAGELIST hList = ImageList_Create(32, 32, ILC_COLOR24, 1, 1);
    ASSERT_NE(static_cast<HIMAGELIST>(NULL), hList);
    {
        TBitmap red(32, 32, RGB(255, 0, 0));
        // The image is copied into a separate bitmap because the one inside TBitmap remains in use
        // by its own device context.
        HBITMAP hBitmap = ::CreateCompatibleBitmap(red.DC(), 32, 32);
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        HGDIOBJ hOld = dc.SelectObject(hBitmap);
        dc.BitBlt(0, 0, 32, 32, &red.DC(), 0, 0, SRCCOPY);
        // The bitmap has to leave the device context before it is handed to the image list and
        // deleted.
        dc.SelectObject(hOld);
        // Index 0 is the first image, the one the owner answers later. The list keeps its own
        // copy, so the bitmap can be deleted at once.
        ASSERT_EQ(0, ImageList_Add(hList, hBitmap, NULL));
        ::DeleteObject(hBitmap);
    }
    grid.SetImageList(0, hList);
    TCellColumn image = MakeColumn("img", 80);
    image.HasImage = 1;
    image.ImageWidth = 32;
    image.ImageHeight = 32;
    image.ImageList = 0;
    grid.AddColumn(&image);   // column 3, x 240..320
    owner.ImageIndex = 0;
    // Takes the cursor away from row 1, so the cell around the image has its plain background.
    grid.State.CurrentRow = 4;
    // One cell painted alone: what lies outside it stays unpainted.
    TBitmap bitmap(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    // DrawCell runs between these two calls, and the value returned by the first must be given
    // back to the second.
    int nSaved = grid.BeginCellPaint(&bitmap.DC());
    grid.DrawCell(3, 1, &bitmap.DC(), 0xFF);
    grid.EndCellPaint(&bitmap.DC(), nSaved);
    // The image rectangle of row 1 is x 244..276, y 21..38: the 32-pixel image is cut there.
    EXPECT_COLOR(RGB(255, 0, 0), bitmap.Pixel(250, 21));
    EXPECT_COLOR(RGB(255, 0, 0), bitmap.Pixel(275, 37));
    // The first row below the cut. An uncut image would run from y 21 to 52 and would colour this
    // pixel, the grid line at 39 and the next row.
    EXPECT_COLOR(C().CellBk, bitmap.Pixel(250, 38));
    EXPECT_COLOR(C().GridLine, bitmap.Pixel(250, 39));
    EXPECT_COLOR(kUnpainted, bitmap.Pixel(250, 45));   // not into the next row
    EXPECT_COLOR(C().CellBk, bitmap.Pixel(300, 30));
    ImageList_Destroy(hList);
}

// Used to go wrong: the title bands were clipped away by their header's preparation and never painted.
TEST_F(TCellPaint, TheTitleBandsArePainted)
{
    Make(kHeaders);
    grid.SetTitleBandHeight(8, TRUE);
    TBitmap bitmap(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, bitmap);
    // The band is 8 pixels high and starts below the border, so this is its middle.
    int y = grid.GetBorderY() + 4;
    // The three points lie near the left end of the data columns, at their right end and above the
    // row header, so a band missing over one part is noticed.
    EXPECT_COLOR(C().HeaderBk, bitmap.Pixel(grid.GetCellsLeft() + 10, y));
    EXPECT_COLOR(C().HeaderBk, bitmap.Pixel(grid.GetCellsRight() - 1, y));
    EXPECT_COLOR(C().HeaderBk, bitmap.Pixel(grid.GetBorderX() + 5, y));
    // The column header below the band keeps its raised box.
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(grid.GetCellsLeft(), grid.GetHeaderTop() + 5));
}

TEST_F(TCellPaint, TheSizeBox)
{
    Make(kHeaders | WS_HSCROLL, 8, 5);   // wide enough for a horizontal scroll bar
    TBitmap bitmap(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, bitmap);
    // The box fills the corner under the row header, from the end of the cells to the lower
    // border, and is as wide as the fixed column: 40 pixels.
    int bx = grid.GetBorderX(), top = grid.GetCellsBottom();
    int bottom = WindowRect().Height() - grid.GetBorderY();
    // The samples at top + 3 and bottom - 1 must be different rows inside the box, otherwise the
    // edge checks below would contradict each other.
    ASSERT_GT(bottom - top, 4);
    EXPECT_COLOR(C().Light3D, bitmap.Pixel(bx, top + 3));
    EXPECT_COLOR(C().FixedBk, bitmap.Pixel(bx + 20, top + 3));
    EXPECT_COLOR(kBlack, bitmap.Pixel(bx + 39, top + 3));
    EXPECT_COLOR(kBlack, bitmap.Pixel(bx + 20, bottom - 1));
}

TEST_F(TCellPaint, ARepaintAsksOnlyForTheVisibleCells)
{
    Make(kHeaders | WS_VSCROLL, 3, 100000);
    owner.RecordQueries = FALSE;
    // The counts from building the grid are dropped, so the numbers below belong to the paintings
    // alone.
    owner.QueryCounts.clear();
    TBitmap client(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, client);
    // Both ends are included, hence the + 1.
    int rows = grid.State.LastVisibleRow - grid.State.FirstVisibleRow + 1;
    // Rows of 20 pixels in a window 200 high leave room for about ten. The limit keeps the cost of
    // painting independent of the 100000 rows.
    EXPECT_LT(rows, 12);
    // Each visible cell is asked for exactly once. This is checked before the window is painted,
    // so the two kinds of painting are not mixed up.
    EXPECT_EQ(rows * 3, owner.QueryCounts[TCQ_CELLTEXT]);
    TBitmap window(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, window);
    // There is one fixed column, so one text for each visible row.
    EXPECT_EQ(rows, owner.QueryCounts[TCQ_FIXEDTEXT]);
    EXPECT_EQ(0, owner.QueryCounts[TCQ_CELLIMAGE]);   // no column has images
}

TEST_F(TCellPaint, OwnerDrawnCellsAreHandedToTheOwner)
{
    Make(kHeaders | kLines, 2, 2);
    TCellColumn drawn = MakeColumn("drawn", 80);
    drawn.OwnerDraw = 1;
    grid.AddColumn(&drawn);          // column 2
    TCellColumn fixedDrawn = MakeColumn("f", 30);
    fixedDrawn.OwnerDraw = 1;
    grid.AddFixedColumn(&fixedDrawn);   // fixed column 1
    grid.State.CurrentRow = 1;
    // Drops what building the grid recorded, because the loop below goes through all messages.
    owner.Flush();

    TBitmap client(ClientRect().Width(), ClientRect().Height(), kUnpainted);
    PaintClient(grid, client);
    // One owner-drawn column and two rows give two calls. The second is that of row 1.
    ASSERT_EQ(2u, owner.CustomDraws.size());
    const TCellCustomDraw& d = owner.CustomDraws[1];
    EXPECT_EQ(0xFFu, d.CtlType);
    EXPECT_EQ(100u, d.CtlID);
    EXPECT_EQ(2u, d.Column);
    EXPECT_EQ(1, d.Row);
    EXPECT_EQ(0, d.Fixed);
    EXPECT_EQ(1u, d.Action);        // parts 0 in the high word
    EXPECT_EQ(0u, d.State);
    EXPECT_EQ(grid.m_hWnd, d.hwndItem);
    // The owner draws straight into the target it was given, here the test's bitmap.
    EXPECT_EQ(client.DC().m_hDC, d.hDC);
    // Column 2 starts at 2 * 80 and row 1 at 1 * 20. The rectangle is the whole cell, grid lines
    // included.
    RECT expectedRect = {160, 20, 240, 40};
    EXPECT_TRUE(EqualRect(&d.rcItem, &expectedRect));
    for (const OwnerMessage& m : owner.Messages)
        EXPECT_FALSE(m.message == TCLN_QUERY && m.wParam == 2) << "no text query for an owner-drawn column";
    // The grid still paints the background and lines of the owner-drawn cells.
    EXPECT_COLOR(C().GridLine, client.Pixel(239, 10));

    owner.CustomDraws.clear();
    TBitmap window(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, window);
    // Painting the window hands over only the cells of the fixed column, one for each row; the
    // data cells belong to the client painting.
    ASSERT_EQ(2u, owner.CustomDraws.size());
    EXPECT_EQ(1, owner.CustomDraws[0].Fixed);
    EXPECT_EQ(1u, owner.CustomDraws[0].Column);
}

TEST_F(TCellPaint, TitlesWiderThanTheirBoxAreLeftAligned)
{
    Make(TCLS_COLHEADER);
    owner.Flush();
    TCellColumn wide = MakeColumn("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 80);
    wide.TitleBlock.TitleFlags = TCTF_SINGLELINE;
    TCellColumn shortTitle = MakeColumn("I", 80);
    shortTitle.TitleBlock.TitleFlags = TCTF_SINGLELINE;
    // The three columns from Make are removed so that the two new titles become the first boxes in
    // the header.
    grid.DeleteColumns(0, 3);
    grid.AddColumn(&wide);
    grid.AddColumn(&shortTitle);
    TBitmap bitmap(WindowRect().Width(), WindowRect().Height(), kUnpainted);
    PaintWindow(grid, bitmap);
    int top = grid.GetHeaderTop() + 2, bottom = grid.GetClientTop() - 2, left = grid.GetCellsLeft();
    // The wide title starts at its box's left edge; the short one is centred, away from both edges.
    RECT wideStart = {left + 3, top, left + 10, bottom};
    // The second box starts at left + 80. The strip begins 3 pixels in, past the raised edge, and
    // a left-aligned letter would leave ink in it.
    RECT shortEdges = {left + 83, top, left + 100, bottom};
    EXPECT_GT(Ink(bitmap, wideStart, C().HeaderBk), 0);
    EXPECT_EQ(0, Ink(bitmap, shortEdges, C().HeaderBk));
}

TEST_F(TCellPaint, RedrawingTheCurrentCellUnderAVisibleEditorDoesNothing)
{
    // Make is not used because this grid must be visible. A child window counts as visible only
    // when its parents are too, so the owner is shown as well, without being activated.
    ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER | WS_VISIBLE, 300, 150));
    grid.AddColumn();
    grid.AddRows(3);
    owner.ShowWindow(SW_SHOWNOACTIVATE);
    CWnd* pEditor = grid.Editors[0].get();
    ASSERT_NE(static_cast<HWND>(NULL), pEditor->m_hWnd);
    // The editor is made active by hand, without starting a real edit. The same pointer is cleared
    // at the end of the test.
    grid.ActiveEditor = pEditor;
    pEditor->SetWindowPos(NULL, 0, 0, 50, 15, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The current cell is 0,0 and the editor covers it, so the request is turned down with 0. The
    // cell and row requests that follow are carried out and return 1.
    EXPECT_EQ(0, grid.SendMessage(TCLM_REDRAWCELL, 0, 0));
    EXPECT_EQ(1, grid.SendMessage(TCLM_REDRAWCELL, 0, 1));
    EXPECT_EQ(1, grid.SendMessage(TCLM_REDRAWROW, 0, 1));
    pEditor->ShowWindow(SW_HIDE);
    // ActiveEditor is still set here. Hiding the window was enough, so what counts is whether the
    // editor can be seen.
    EXPECT_EQ(1, grid.SendMessage(TCLM_REDRAWCELL, 0, 0));
    EXPECT_EQ(0, grid.SendMessage(TCLM_REDRAWCELL, 0, 9));   // not visible
    grid.ActiveEditor = nullptr;
    owner.ShowWindow(SW_HIDE);
}

} // namespace
