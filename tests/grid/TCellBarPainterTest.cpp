// Tests of the scroll bar's track redraw: what it paints is compared pixel by pixel with what the
// system paints for the same bar, and the cases it must leave to the system are refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "GridTestSupport.h"
#include "grid/TCellBarPainter.h"

namespace {

// The pixels of a rectangle of a window (window coordinates), as the window shows them.
std::vector<DWORD> Grab(HWND hWnd, const RECT& rc)
{
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    TBitmap bitmap(cx, cy);
    HDC hDC = ::GetWindowDC(hWnd);
    ::BitBlt(bitmap.DC().m_hDC, 0, 0, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(hWnd, hDC);
    ::GdiFlush();
    std::vector<DWORD> pixels;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            pixels.push_back(bitmap.Pixel(x, y));
    return pixels;
}

// Paints a rectangle of a window (window coordinates) black, so that a later paint must cover it.
void Blacken(HWND hWnd, const RECT& rc)
{
    HDC hDC = ::GetWindowDC(hWnd);
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::ReleaseDC(hWnd, hDC);
}

int CountDifferent(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Moves the pointer and handles a message posted after the move: the painter reads the pointer's
// place from the last message.
void PointerTo(HWND hWnd, int x, int y)
{
    ::SetCursorPos(x, y);
    ::PostMessageA(hWnd, WM_NULL, 0, 0);
    PumpMessages();
}

// A shown top-level window with a child that has both scroll bars; the pointer rests away from it.
class TCellBarPainterTest : public testing::Test
{
protected:
    HWND hTop = NULL;
    HWND hChild = NULL;

    void SetUp() override
    {
        WNDCLASSA wc;
        ZeroMemory(&wc, sizeof(wc));
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "TCellBarPainterTest";
        ::RegisterClassA(&wc);
        hTop = ::CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL,
                                 NULL, wc.hInstance, NULL);
        ASSERT_NE(static_cast<HWND>(NULL), hTop);
        hChild = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 480,
                                   380, hTop, NULL, wc.hInstance, NULL);
        ASSERT_NE(static_cast<HWND>(NULL), hChild);
        PointerTo(hTop, ::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ::UpdateWindow(hTop);
        PumpMessages();
    }
    void TearDown() override
    {
        if (hTop != NULL)
            ::DestroyWindow(hTop);
    }
    // Sets the bar with the system's redraw and returns its information.
    SCROLLBARINFO Set(int nBar, int nMax, int nPage, int nPos)
    {
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, nMax, static_cast<UINT>(nPage), nPos, 0};
        ::SetScrollInfo(hChild, nBar, &si, TRUE);
        PumpMessages();
        return Info(nBar);
    }
    SCROLLBARINFO Info(int nBar)
    {
        SCROLLBARINFO info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        ::GetScrollBarInfo(hChild, nBar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info);
        return info;
    }
    // The bar's rectangle in window coordinates.
    RECT BarRect(const SCROLLBARINFO& info)
    {
        RECT rcWindow, rc = info.rcScrollBar;
        ::GetWindowRect(hChild, &rcWindow);
        ::OffsetRect(&rc, -rcWindow.left, -rcWindow.top);
        return rc;
    }
    // The part between the two arrows, in window coordinates.
    RECT TrackRect(int nBar, const SCROLLBARINFO& info)
    {
        RECT rc = BarRect(info);
        if (nBar == SB_VERT)
            ::InflateRect(&rc, 0, -::GetSystemMetrics(SM_CYVSCROLL));
        else
            ::InflateRect(&rc, -::GetSystemMetrics(SM_CXHSCROLL), 0);
        return rc;
    }
};

TEST_F(TCellBarPainterTest, PaintsTheTrackAsTheSystemDoes)
{
    if (!TCellBarPainter::IsAvailable())
        GTEST_SKIP() << "the track is drawn here only under Wine with themes";
    struct Case {
        int nMax, nPage, nPos;
    } cases[] = {
        {99, 30, 0},        {99, 30, 37},       {99, 30, 70},    // a long thumb at the top, inside, at the end
        {999, 10, 500},     {999, 1, 998},                       // a short thumb, the shortest one
        {99999, 20, 40000}, {9999999, 40, 123456},               // the thumb of its minimum length
        {99, 98, 1},                                             // nearly the whole track
    };
    for (int nBar : {SB_VERT, SB_HORZ}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (nBar == SB_VERT ? "vertical" : "horizontal") << " max " << c.nMax
                                            << " page " << c.nPage << " pos " << c.nPos);
            SCROLLBARINFO info = Set(nBar, c.nMax, c.nPage, c.nPos);
            RECT rcBar = BarRect(info);
            std::vector<DWORD> system = Grab(hChild, rcBar);
            Blacken(hChild, TrackRect(nBar, info));
            ASSERT_TRUE(TCellBarPainter::PaintTrack(hChild, nBar, info));
            EXPECT_EQ(0, CountDifferent(system, Grab(hChild, rcBar)));
        }
    }
}

TEST_F(TCellBarPainterTest, LeavesToTheSystemWhatItCannotDrawTheSame)
{
    SCROLLBARINFO info = Set(SB_VERT, 99, 30, 37);
    RECT rcTrack = TrackRect(SB_VERT, info);
    Blacken(hChild, rcTrack);
    std::vector<DWORD> black = Grab(hChild, rcTrack);

    EXPECT_FALSE(TCellBarPainter::PaintTrack(NULL, SB_VERT, info));
    EXPECT_FALSE(TCellBarPainter::PaintTrack(hChild, SB_CTL, info));
    SCROLLBARINFO pressed = info;
    pressed.rgstate[3] |= STATE_SYSTEM_PRESSED;   // the thumb, being dragged
    EXPECT_FALSE(TCellBarPainter::PaintTrack(hChild, SB_VERT, pressed));
    SCROLLBARINFO outside = info;
    outside.xyThumbBottom = outside.rcScrollBar.bottom - outside.rcScrollBar.top;   // over the arrow
    EXPECT_FALSE(TCellBarPainter::PaintTrack(hChild, SB_VERT, outside));
    EXPECT_EQ(0, CountDifferent(black, Grab(hChild, rcTrack)));   // none of them painted
    // The pointer over the bar: the system may show it in its hover look.
    PointerTo(hTop, (info.rcScrollBar.left + info.rcScrollBar.right) / 2,
              (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2);
    EXPECT_FALSE(TCellBarPainter::PaintTrack(hChild, SB_VERT, info));
    PointerTo(hTop, ::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);

    // A disabled bar keeps the system's look.
    ::EnableScrollBar(hChild, SB_VERT, ESB_DISABLE_BOTH);
    EXPECT_FALSE(TCellBarPainter::PaintTrack(hChild, SB_VERT, Info(SB_VERT)));
}

// The grid moves its thumb with the track redraw; the bar then shows what the system would show
// for the new position.
TEST_F(TCellBarPainterTest, AGridThatScrollsOneRowShowsTheSystemsBar)
{
    TRecordingOwner owner;
    ASSERT_TRUE(owner.CreateOwner(400, 300));
    owner.CellText = [](int, int) { return std::string(); };
    TTestCell grid;
    ASSERT_TRUE(CreateGrid(grid, owner, WS_BORDER | WS_VISIBLE | WS_VSCROLL, 400, 300));
    grid.AddColumn();
    grid.SetRowHeight(-1, 20);
    grid.AddRows(100);
    owner.ShowWindow(SW_SHOWNOACTIVATE);
    owner.UpdateWindow();
    PumpMessages();
    int nLast = grid.State.LastVisibleRow;
    for (int i = 0; i <= nLast; ++i)
        grid.SendMessage(TCLM_MOVEDOWN, 1, 0);
    PumpMessages();
    ASSERT_GT(grid.State.ScrollY, 0);
    SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(grid.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(grid.State.ScrollY, si.nPos);

    SCROLLBARINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetScrollBarInfo(grid.m_hWnd, OBJID_VSCROLL, &info));
    RECT rcWindow, rcBar = info.rcScrollBar;
    grid.GetWindowRect(&rcWindow);
    ::OffsetRect(&rcBar, -rcWindow.left, -rcWindow.top);
    std::vector<DWORD> shown = Grab(grid.m_hWnd, rcBar);
    grid.RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(0, CountDifferent(shown, Grab(grid.m_hWnd, rcBar)));
    grid.DestroyWindow();
}

} // namespace
