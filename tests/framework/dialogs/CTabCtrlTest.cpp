// Tests of CTabCtrl under Wine: items, selection and the display-area arithmetic.
#include <gtest/gtest.h>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/windows/CTabCtrl.h"

namespace {

class CParent : public CWnd
{
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL);
    }
};

TEST(CTabCtrl, HoldsItemsAndTheSelection)
{
    // Declared before the tab control, so it is destroyed after it.
    CParent parent;
    ASSERT_TRUE(parent.Make());
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE | TCS_FOCUSNEVER, CRect(0, 0, 100, 30), &parent, 100));
    EXPECT_EQ(100, tab.GetDlgCtrlID());
    EXPECT_EQ(0, tab.GetItemCount());
    EXPECT_EQ(-1, tab.GetCurSel());

    EXPECT_EQ(0, tab.InsertItem(0, "Dictionary"));
    EXPECT_EQ(1, tab.InsertItem(1, "Properties"));
    // Inserting at 1 pushes "Properties" to 2; deleting item 1 brings it back to 1, where the text
    // is read below.
    EXPECT_EQ(1, tab.InsertItem(1, "Middle"));
    EXPECT_EQ(3, tab.GetItemCount());
    EXPECT_TRUE(tab.DeleteItem(1));
    EXPECT_EQ(2, tab.GetItemCount());

    char text[32];
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The buffer's size in characters, the closing zero included: 32 here.
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(::SendMessageA(tab.m_hWnd, TCM_GETITEMA, 1, (LPARAM)&item));
    EXPECT_STREQ("Properties", text);

    // Puts the selection at a known place, so the next call must answer 0.
    tab.SetCurSel(0);
    EXPECT_EQ(0, tab.SetCurSel(1));   // the previous selection
    EXPECT_EQ(1, tab.GetCurSel());
    EXPECT_EQ(-1, tab.SetCurSel(5));  // no such item: nothing changes
    EXPECT_EQ(1, tab.GetCurSel());

    CRect rItem;
    EXPECT_TRUE(tab.GetItemRect(1, &rItem));   // the selected item is in view
    EXPECT_GT(rItem.Width(), 0);
    EXPECT_TRUE(tab.DeleteAllItems());
    EXPECT_EQ(0, tab.GetItemCount());
}

TEST(CTabCtrl, AdjustRectGoesBothWays)
{
    CParent parent;
    ASSERT_TRUE(parent.Make());
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    tab.InsertItem(0, "One");
    CRect window(10, 20, 310, 220);
    CRect display = window;
    // FALSE turns a window rectangle into its display area; TRUE goes the other way.
    tab.AdjustRect(FALSE, &display);
    EXPECT_GT(display.top, window.top);      // the tabs' band is above the display area
    EXPECT_TRUE(window.PtInRect(display.TopLeft()));
    CRect back = display;
    tab.AdjustRect(TRUE, &back);
    // The two directions must cancel out to the pixel: (10, 20, 310, 220) comes back whole.
    EXPECT_EQ(window, back);
}

TEST(CTabCtrl, WithoutAWindowEveryCallFails)
{
    CTabCtrl tab;
    // An index or a selection fails with -1, which can't be mistaken for item 0, while the count
    // is simply 0.
    EXPECT_EQ(-1, tab.InsertItem(0, "x"));
    EXPECT_EQ(0, tab.GetItemCount());
    EXPECT_EQ(-1, tab.GetCurSel());
    EXPECT_EQ(-1, tab.SetCurSel(0));
    EXPECT_FALSE(tab.DeleteAllItems());
    CRect r(1, 2, 3, 4);
    // With no control to measure, the rectangle must come back as it was given.
    tab.AdjustRect(FALSE, &r);
    EXPECT_EQ(CRect(1, 2, 3, 4), r);
}

}  // namespace
