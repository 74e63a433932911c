// Tests of ZTitleTip: shown only for a text that does not fit; a move, a click and a key hide it and reach the window underneath.
#include <gtest/gtest.h>

#include <string>

#include "framework/windows/AfxRegisterWndClass.h"
#include "tablegrid/ZTitleTip.h"

namespace {

class TTipOwner : public CWnd
{
public:
    BOOL CreateOwner()
    {
        LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return CreateEx(0, lpszClass, "tip owner", WS_POPUP, 20, 20, 400, 300, NULL, NULL);
    }
};

class TitleTip : public testing::Test
{
protected:
    TTipOwner owner;
    ZTitleTip tip;
    const RECT cell = {10, 10, 110, 30};   // owner client coordinates

    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateOwner());
        // Shown without activation: hiding an activated window makes Wine wait for the display.
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.SetFocus();
        ASSERT_TRUE(tip.Create(&owner));
        Discard();
        MoveCursorTo(60, 20);
    }
    void TearDown() override
    {
        tip.TitleTipHide();
        Discard();
        owner.ShowWindow(SW_HIDE);
    }
    // Puts the cursor at an owner client point.
    void MoveCursorTo(int x, int y)
    {
        POINT pt = {x, y};
        owner.ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
    }
    void Discard()
    {
        // Input only: WM_PAINT stays queued while the window is invalid.
        MSG msg;
        while (::PeekMessageA(&msg, owner.m_hWnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        while (::PeekMessageA(&msg, owner.m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
    }
    // The posted messages of the owner of this kind, without dispatching them.
    std::vector<MSG> Posted(UINT message)
    {
        std::vector<MSG> out;
        MSG msg;
        while (::PeekMessageA(&msg, owner.m_hWnd, message, message, PM_REMOVE))
            out.push_back(msg);
        return out;
    }
    void ShowLong() { tip.TitleTipShow(cell, "a text far too long to fit into a cell of a hundred pixels", 0, NULL, NULL,
                                       ZTitleTip::DefaultColor, ZTitleTip::DefaultColor); }
    // A tip client point in the owner's client coordinates (the tip has a border).
    LPARAM OwnerPoint(int x, int y)
    {
        POINT pt = {x, y};
        tip.ClientToScreen(&pt);
        owner.ScreenToClient(&pt);
        return MAKELPARAM(pt.x, pt.y);
    }
    // A message as the message loop would hand it to the tip.
    BOOL Offer(UINT message, WPARAM wParam, int x, int y)
    {
        MSG msg = {};
        msg.hwnd = tip.m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = MAKELPARAM(x, y);
        return tip.PreTranslateMessage(&msg);
    }
};

TEST_F(TitleTip, ShownOnlyWhenTheTextDoesNotFit)
{
    tip.TitleTipShow(cell, "short", 0, NULL, NULL, ZTitleTip::DefaultColor, ZTitleTip::DefaultColor);
    EXPECT_FALSE(tip.IsWindowVisible());
    // A fitting text forgets the position, so the next call at the same place tries again.
    ShowLong();
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_hWnd, ::GetCapture());
    CRect rcTip;
    tip.GetWindowRect(&rcTip);
    POINT topLeft = {cell.left, cell.top};
    owner.ClientToScreen(&topLeft);
    EXPECT_EQ(topLeft.x, rcTip.left);
    EXPECT_EQ(topLeft.y, rcTip.top);
    EXPECT_EQ(cell.bottom - cell.top, rcTip.Height());
    EXPECT_GT(rcTip.Width(), cell.right - cell.left);
    // An empty rectangle or a visible tip: nothing.
    RECT empty = {5, 5, 5, 5};
    tip.TitleTipShow(empty, "x", 0, NULL, NULL, 0, 0);
    EXPECT_TRUE(tip.IsWindowVisible());
}

TEST_F(TitleTip, ForceShowShowsAFittingText)
{
    tip.ForceShow();
    tip.TitleTipShow(cell, "short", 0, NULL, NULL, ZTitleTip::DefaultColor, ZTitleTip::DefaultColor);
    EXPECT_TRUE(tip.IsWindowVisible());
    tip.TitleTipHide();
    MoveCursorTo(61, 21);
    tip.TitleTipShow(cell, "short", 0, NULL, NULL, ZTitleTip::DefaultColor, ZTitleTip::DefaultColor);
    EXPECT_FALSE(tip.IsWindowVisible());   // the flag cleared itself
}

TEST_F(TitleTip, MoveOffTheCellHidesAndPassesTheMoveOn)
{
    ShowLong();
    ASSERT_TRUE(tip.IsWindowVisible());
    // Inside the hover rectangle nothing happens.
    tip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(Posted(WM_MOUSEMOVE).empty());
    // Below the cell: hidden, and the move reaches the owner at its own client point.
    POINT ptOwner = {50, 100};
    POINT ptTip = ptOwner;
    owner.ClientToScreen(&ptTip);
    tip.ScreenToClient(&ptTip);
    tip.SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(ptTip.x, ptTip.y));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_NE(tip.m_hWnd, ::GetCapture());
    // The window system adds moves of its own (capture changes); the forwarded one carries the flags.
    int nForwarded = 0;
    for (const MSG& m : Posted(WM_MOUSEMOVE))
        nForwarded += m.wParam == MK_SHIFT && m.lParam == MAKELPARAM(ptOwner.x, ptOwner.y);
    EXPECT_EQ(1, nForwarded);

    // Hidden at this cursor position: not shown again until the mouse moves.
    ShowLong();
    EXPECT_FALSE(tip.IsWindowVisible());
    MoveCursorTo(62, 22);
    ShowLong();
    EXPECT_TRUE(tip.IsWindowVisible());
}

TEST_F(TitleTip, ClicksReachTheOwnerAtTheSamePoint)
{
    ShowLong();
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(Offer(WM_RBUTTONDOWN, MK_RBUTTON, 4, 3));
    EXPECT_FALSE(tip.IsWindowVisible());
    std::vector<MSG> clicks = Posted(WM_RBUTTONDOWN);
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(OwnerPoint(4, 3), clicks[0].lParam);

    // Two left presses within the double-click time: the second arrives as a double-click.
    MoveCursorTo(63, 23);
    ShowLong();
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(Offer(WM_LBUTTONDOWN, MK_LBUTTON, 6, 2));
    MoveCursorTo(64, 24);
    ShowLong();
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(Offer(WM_LBUTTONDOWN, MK_LBUTTON, 6, 2));
    std::vector<MSG> downs = Posted(WM_LBUTTONDOWN);
    std::vector<MSG> doubles = Posted(WM_LBUTTONDBLCLK);
    ASSERT_EQ(1u, downs.size());
    ASSERT_EQ(1u, doubles.size());
    EXPECT_EQ(OwnerPoint(6, 2), doubles[0].lParam);
}

TEST_F(TitleTip, KeysHideAndGoToTheOwner)
{
    ShowLong();
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(Offer(WM_KEYDOWN, VK_DOWN, 1, 0));
    EXPECT_FALSE(tip.IsWindowVisible());
    std::vector<MSG> keys = Posted(WM_KEYDOWN);
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_DOWN), keys[0].wParam);
    EXPECT_EQ(MAKELPARAM(1, 0), keys[0].lParam);
}

TEST_F(TitleTip, ColoursDefaultToTheSystemTipColours)
{
    struct {
        COLORREF bk;
        COLORREF expected;
    } cases[] = {{ZTitleTip::DefaultColor, ::GetSysColor(COLOR_INFOBK)}, {RGB(10, 200, 30), RGB(10, 200, 30)}};
    int n = 0;
    for (const auto& c : cases) {
        MoveCursorTo(70 + n, 20 + n);
        n++;
        tip.TitleTipShow(cell, "a text far too long to fit into a cell of a hundred pixels", 0, NULL, NULL,
                         ZTitleTip::DefaultColor, c.bk);
        ASSERT_TRUE(tip.IsWindowVisible());
        HDC hDC = ::GetDC(tip.m_hWnd);
        COLORREF pixel = ::GetPixel(hDC, 1, 1);   // left of the text's leading blank
        ::ReleaseDC(tip.m_hWnd, hDC);
        EXPECT_EQ(c.expected, pixel);
        tip.TitleTipHide();
    }
}

TEST_F(TitleTip, HideWithoutWindowDoesNothing)
{
    ZTitleTip other;
    other.TitleTipHide();
    other.TitleTipShow(cell, "x", 0, NULL, NULL, 0, 0);
    EXPECT_EQ(NULL, other.m_hWnd);
}

} // namespace
