// Tests of the grid window: dynamic creation, the creation messages, fonts by message, style changes, repaint areas.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GridTestSupport.h"
#include "framework/gdi/CRgn.h"

namespace {

TEST(TCellWindow, DynamicCreation)
{
    // The class is found by its name at run time, and the lookup must give the very object that
    // RUNTIME_CLASS names.
    CRuntimeClass* pClass = CRuntimeClass::FromName("TCell");
    ASSERT_EQ(RUNTIME_CLASS(TCell), pClass);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    TCell* pGrid = DYNAMIC_DOWNCAST(TCell, pObject);
    ASSERT_NE(nullptr, pGrid);
    // An object made this way must be usable before it has a window: it has its default font and
    // can take rows.
    EXPECT_EQ(1, pGrid->GetFontCount());
    EXPECT_EQ(0, pGrid->GetColumnCount());
    pGrid->AddRows(1);
    EXPECT_EQ(pGrid->CalcDefaultRowHeight(), pGrid->GetRowHeight(0));
    // CreateObject hands over a heap object that the caller owns.
    delete pObject;
}

// Members are destroyed in reverse order, so the grid goes before the owner that is its parent
// window.
class TCellWindowTest : public testing::Test
{
protected:
    TRecordingOwner owner;
    TTestCell grid;
    // A fatal failure here makes the framework skip the test body, so the tests can rely on the
    // owner's window.
    void SetUp() override { ASSERT_TRUE(owner.CreateOwner()); }
};

TEST_F(TCellWindowTest, CreationMakesAChildWithItsEditors)
{
    ASSERT_TRUE(CreateGrid(grid, owner, TCLS_EDITABLE | TCLS_NOTIFY, 300, 200));
    EXPECT_TRUE((grid.GetStyle() & WS_CHILD) != 0);   // added by Create
    EXPECT_EQ(100, grid.GetDlgCtrlID());
    EXPECT_EQ(&grid, CWnd::FromHandlePermanent(grid.m_hWnd));
    EXPECT_TRUE(grid.IsEditModeOn());                   // edit mode starts on with TCLS_EDITABLE

    WNDCLASSA wc;
    char szClass[96];
    ::GetClassNameA(grid.m_hWnd, szClass, sizeof(szClass));
    // The class is looked up by the name read from the window, so the test does not have to know
    // that name.
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(NULL), szClass, &wc));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
    EXPECT_EQ(::LoadCursor(NULL, IDC_ARROW), wc.hCursor);
    // Every grid shares the one class.
    TTestCell second;
    ASSERT_TRUE(CreateGrid(second, owner, 0, 100, 100));
    char szSecond[96];
    ::GetClassNameA(second.m_hWnd, szSecond, sizeof(szSecond));
    EXPECT_STREQ(szClass, szSecond);

    // The styles belong to the control ids 1 to 3, hence the index id - 1. They differ only in the
    // last digit.
    static const DWORD styles[3] = {0x44000084, 0x44000085, 0x44000086};
    for (int id = 1; id <= 3; id++) {
        HWND hEdit = ::GetDlgItem(grid.m_hWnd, id);
        ASSERT_NE(static_cast<HWND>(NULL), hEdit) << id;
        char szEdit[16];
        ::GetClassNameA(hEdit, szEdit, sizeof(szEdit));
        EXPECT_STREQ("Edit", szEdit) << id;
        EXPECT_EQ(styles[id - 1], static_cast<DWORD>(::GetWindowLongA(hEdit, GWL_STYLE))) << id;
        // The editors are made together with the grid but stay hidden.
        EXPECT_FALSE(::IsWindowVisible(hEdit)) << id;
        EXPECT_TRUE(grid.IsOwnEditor(CWnd::FromHandle(hEdit))) << id;
    }
    // The editor chosen by the column's alignment.
    TCellColumn columns[3] = {MakeColumn("l", 30), MakeColumn("c", 30), MakeColumn("r", 30)};
    columns[1].TextFormat = DT_SINGLELINE | DT_CENTER;
    columns[2].TextFormat = DT_SINGLELINE | DT_RIGHT;
    grid.InsertColumns(-1, columns, 3);
    // The left, centred and right columns use editors 1, 2 and 3, so column col must get the
    // control with id col + 1.
    for (int col = 0; col < 3; col++)
        EXPECT_EQ(::GetDlgItem(grid.m_hWnd, col + 1), grid.GetDefaultEditor(col, 0)->m_hWnd) << col;
    EXPECT_EQ(nullptr, grid.GetDefaultEditor(3, 0));
}

// A grid whose editors cannot be made: its window is not created.
class TNoEditorsCell : public TCell
{
public:
    // Stands for a failure during the window's creation, which has to make Create as a whole fail.
    BOOL CreateEditors() override { return FALSE; }
};

TEST_F(TCellWindowTest, FailingEditorsFailTheCreation)
{
    TNoEditorsCell failing;
    CRect rc(0, 0, 100, 100);
    EXPECT_FALSE(failing.Create(0, rc, &owner, 5));
    // After the failure the object must not keep the handle of a window that is gone.
    EXPECT_EQ(NULL, failing.m_hWnd);
}

TEST_F(TCellWindowTest, MultiSelectGivesTheCursorWindowColours)
{
    // The grid without TCLS_MULTISELECT is the contrast: its cursor has the highlight colour.
    ASSERT_TRUE(CreateGrid(grid, owner, 0, 100, 100));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), grid.Colors.CursorBk);
    TTestCell multi;
    ASSERT_TRUE(CreateGrid(multi, owner, TCLS_MULTISELECT, 100, 100));
    // With multiple selection the cursor swaps the window's text and background colours; the
    // editor and the cursor row use the same background.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), multi.Colors.CursorBk);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), multi.Colors.CursorText);
    EXPECT_EQ(multi.Colors.CursorBk, multi.Colors.EditorBk);
    EXPECT_EQ(multi.Colors.CursorBk, multi.Colors.CursorRowBk);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), multi.Colors.CurrentBk);
}

TEST_F(TCellWindowTest, SetFontTakesOverFontZero)
{
    ASSERT_TRUE(CreateGrid(grid, owner, 0, 100, 100));
    LOGFONT lf = grid.GetFont(0)->LogFont;
    lf.lfHeight = -24;
    lf.lfWeight = FW_BOLD;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    int rowHeight = grid.GetRowHeight(0);
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    EXPECT_EQ(-24, grid.GetFont(0)->LogFont.lfHeight);
    EXPECT_EQ(FW_BOLD, grid.GetFont(0)->LogFont.lfWeight);
    EXPECT_EQ(rowHeight, grid.GetRowHeight(0));   // no relayout
    ::DeleteObject(hFont);

    LOGFONT system;
    ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    // A null handle means the system font, so the expected face name is read from the stock object
    // and not written out.
    grid.SendMessage(WM_SETFONT, 0, FALSE);
    EXPECT_STREQ(system.lfFaceName, grid.GetFont(0)->LogFont.lfFaceName);
}

TEST_F(TCellWindowTest, SetGridStyleRelaysOut)
{
    ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER, 300, 200));
    TCellColumn fixed = MakeColumn("#", 40);
    CRect before;
    grid.GetClientRect(&before);
    DWORD old = grid.SetGridStyle(WS_BORDER | TCLS_COLHEADER | TCLS_ROWHEADER, TRUE);
    // The return value is the style before the change. Including the low word in the mask also
    // shows that none of those bits was set earlier.
    EXPECT_EQ(static_cast<DWORD>(WS_BORDER | WS_CHILD), old & (WS_BORDER | WS_CHILD | 0xFFFF));
    EXPECT_TRUE((grid.GetStyle() & TCLS_COLHEADER) != 0);
    // This works only after the style change above, because fixed columns need TCLS_ROWHEADER.
    ASSERT_TRUE(grid.InsertFixedColumns(-1, &fixed, 1));
    CRect after;
    grid.GetClientRect(&after);
    // The headers are taken out of the client area: 40 pixels of width for the fixed column, and
    // the header's height at the top.
    EXPECT_EQ(before.Width() - 40, after.Width());
    EXPECT_EQ(before.Height() - grid.GetHeaderHeight(), after.Height());
    EXPECT_GRID_INVARIANTS(grid);
}

// Records, in grid space, the boxes PaintCells is asked to paint.
class TPaintRecordingCell : public TTestCell
{
public:
    std::vector<CRect> Boxes;
    void PaintCells(CDC* pDC, CRgn* pUpdateRgn) override
    {
        CRect box;
        pUpdateRgn->GetRgnBox(&box);
        // The region is in client coordinates. Adding the position of the first visible column and
        // row turns it into grid space, so the expected values hold for a scrolled grid too.
        box.OffsetRect(GetColumnPos(State.FirstVisibleColumn), GetRowPos(State.FirstVisibleRow));
        Boxes.push_back(box);
        // The real painting still runs; the class only listens in.
        TTestCell::PaintCells(pDC, pUpdateRgn);
    }
};

class TCellRepaintArea : public testing::Test
{
protected:
    TRecordingOwner owner;
    TPaintRecordingCell grid;

    // Gives four columns of 80 and 30 rows of 20, 600 pixels in all, so the lower rows lie below
    // the view. The first full paint is forced here and its boxes are dropped, so a test sees only
    // what it causes itself.
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateOwner(600, 400));
        ASSERT_TRUE(CreateGrid(grid, owner, WS_VISIBLE | WS_BORDER | TCLS_COLHEADER | TCLS_ROWHEADER, 500, 300));
        TCellColumn columns[4] = {MakeColumn("A", 80), MakeColumn("B", 80), MakeColumn("C", 80), MakeColumn("D", 80)};
        grid.InsertColumns(-1, columns, 4);
        TCellColumn fixed = MakeColumn("#", 40);
        grid.InsertFixedColumns(-1, &fixed, 1);
        // There are no rows yet, so the height is stored and applies to the 30 rows added next.
        grid.SetRowHeight(-1, 20);
        grid.AddRows(30);
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.UpdateWindow();
        grid.Boxes.clear();
    }
    void TearDown() override { owner.ShowWindow(SW_HIDE); }
    // The union of what was painted since the last call.
    CRect Painted()
    {
        // Makes a pending paint happen now instead of when messages are next handled. If nothing
        // is invalid, no paint follows and the result stays empty.
        grid.UpdateWindow();
        CRect all;
        for (const CRect& box : grid.Boxes)
            all.UnionRect(&all, &box);
        grid.Boxes.clear();
        return all;
    }
};

TEST_F(TCellRepaintArea, StructureChangesRepaintFromTheirFirstPosition)
{
    struct Case {
        const char* what;
        std::function<void(TCell&)> change;
        int left, top;   // the painted area starts here (grid space) and reaches the far edges;
                         // the cases run one after the other on the same grid
    };
    // Column 2 starts at 80 + 80 = 160 and column 1 at 80. After the insertion the widths are 80,
    // 50, 80, 90, 80, so column 3 starts at 210. Rows are 20 high, so row 5 starts at 100 and row
    // 7 at 140.
    const Case cases[] = {
        {"column width", [](TCell& g) { g.SetColumnWidth(2, 90); }, 160, 0},
        {"insert a column", [](TCell& g) { TCellColumn c = MakeColumn("N", 50); g.InsertColumns(1, &c, 1); }, 80, 0},
        {"delete columns (80 + 50 + 80 after the two above)", [](TCell& g) { g.DeleteColumns(3, 1); }, 210, 0},
        {"insert rows", [](TCell& g) { g.InsertRows(5, 2); }, 0, 100},
        {"delete rows", [](TCell& g) { g.DeleteRows(7, 1); }, 0, 140},
    };
    for (const Case& c : cases) {
        // Finishes and discards what is still pending from the case before.
        Painted();
        c.change(grid);
        CRect painted = Painted();
        EXPECT_EQ(c.left, painted.left) << c.what;
        EXPECT_EQ(c.top, painted.top) << c.what;
        CRect rcClient;
        grid.GetClientRect(&rcClient);
        EXPECT_EQ(rcClient.right, painted.right) << c.what;
        EXPECT_EQ(rcClient.bottom, painted.bottom) << c.what;
        EXPECT_GRID_INVARIANTS(grid) << c.what;
    }
}

TEST_F(TCellRepaintArea, DeferredRedrawsInvalidateTheirStrip)
{
    Painted();
    EXPECT_TRUE(grid.RedrawRow(4, 0));
    // Row 4 covers 80 to 100. Its width is the window's 500 less 2 for the border and 40 for the
    // row header.
    EXPECT_EQ(CRect(0, 80, 500 - 2 - 40, 100), Painted());
    EXPECT_TRUE(grid.RedrawColumn(1, 0));
    CRect column = Painted();
    EXPECT_EQ(80, column.left);
    EXPECT_EQ(160, column.right);
    EXPECT_TRUE(grid.RedrawCell(2, 3, 0));
    // Column 2 spans 160 to 240 and row 3 spans 60 to 80.
    EXPECT_EQ(CRect(160, 60, 240, 80), Painted());
    // Row 29 starts at 580, far below a window 300 high.
    EXPECT_FALSE(grid.RedrawRow(29, 0));      // not visible
    EXPECT_FALSE(grid.RedrawColumn(9, 0));    // no such column
    EXPECT_TRUE(grid.RedrawAll(0, FALSE));
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient, Painted());
    EXPECT_FALSE(grid.RedrawFixedRow(-1, 0));
    EXPECT_TRUE(grid.RedrawFixedRow(2, 0));
    EXPECT_TRUE(grid.RedrawFixedColumn(0, 0));
    EXPECT_FALSE(grid.RedrawFixedColumn(1, 0));
    EXPECT_TRUE(grid.RedrawFixedCell(0, 2, 1));
    EXPECT_TRUE(Painted().IsRectEmpty());      // the row header lies outside the client area
}

TEST_F(TCellRepaintArea, SelectingAVisibleRowRepaintsIt)
{
    Painted();
    EXPECT_TRUE(grid.SelectRow(3, 1));
    EXPECT_EQ(CRect(0, 60, 500 - 2 - 40, 80), Painted());
    EXPECT_TRUE(grid.SelectRow(25, 1));       // below the view: nothing to repaint
    // Row 25 starts at 500, so selecting it succeeds without making anything invalid.
    EXPECT_TRUE(Painted().IsRectEmpty());
    // Clearing all rows repaints the whole client area, not just the strip of row 3.
    EXPECT_TRUE(grid.SelectRow(-1, 0));
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient, Painted());
}

} // namespace
