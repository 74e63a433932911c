// Tests of the window-free layout arithmetic: position search, text inset, image placement, excess.
#include <gtest/gtest.h>

#include <vector>

#include "grid/TCellGeometry.h"

namespace {

struct PosCase {
    const char* what;
    int value;
    int expected;
};

TEST(TCellGeometry, IndexFromPosSearchesTheLowerEntryOfEachSpan)
{
    // Columns 10, 20, 0 and 30 pixels wide.
    const std::vector<int> pos = {0, 10, 30, 30, 60};
    auto at = [&pos](int i) { return pos[i]; };
    static const PosCase cases[] = {
        {"below 0", -1, 0},
        {"the first pixel", 0, 0},
        {"the last pixel of column 0", 9, 0},
        {"a shared edge belongs to the right column", 10, 1},
        {"the zero-width column is never found", 30, 3},
        {"the last pixel", 59, 3},
        {"the total gives the count", 60, 4},
        {"beyond the total", 1000, 4},
    };
    for (const PosCase& c : cases)
        EXPECT_EQ(c.expected, TCellGeometry::IndexFromPos(at, 4, c.value)) << c.what;
}

TEST(TCellGeometry, IndexFromPosWithFewerThanTwoEntriesIsZero)
{
    const std::vector<int> pos = {0, 50};
    auto at = [&pos](int i) { return pos[i]; };
    EXPECT_EQ(0, TCellGeometry::IndexFromPos(at, 1, 10));
    EXPECT_EQ(0, TCellGeometry::IndexFromPos(at, 1, 500));
    EXPECT_EQ(0, TCellGeometry::IndexFromPos(at, 0, 500));
}

struct RectCase {
    const char* what;
    RECT in;
    int a, b;           // font height (inset) or image size
    BOOL centreX;
    RECT expected;
};

TEST(TCellGeometry, TextInset)
{
    static const RectCase cases[] = {
        {"a 13-pixel font in a 20-pixel row is centred", {0, 0, 100, 20}, 13, 0, FALSE, {4, 3, 96, 16}},
        {"a font nearly as tall as the row", {0, 0, 100, 20}, 18, 0, FALSE, {4, 1, 96, 18}},
        {"an invalid font takes the row height", {0, 0, 100, 20}, -1, 0, FALSE, {4, 1, 96, 18}},
        {"offset rectangles keep their place", {10, 40, 60, 70}, 16, 0, FALSE, {14, 46, 56, 62}},
        {"7 pixels wide collapses", {5, 6, 12, 30}, 13, 0, FALSE, {5, 6, 5, 6}},
        {"3 pixels high collapses", {5, 6, 50, 9}, 13, 0, FALSE, {5, 6, 5, 6}},
    };
    for (const RectCase& c : cases) {
        RECT rc = c.in;
        TCellGeometry::TextInset(&rc, c.a);
        EXPECT_TRUE(EqualRect(&rc, &c.expected))
            << c.what << ": got {" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
    }
}

TEST(TCellGeometry, ImageRect)
{
    static const RectCase cases[] = {
        {"16x16 at the left, centred vertically", {0, 0, 100, 20}, 16, 16, FALSE, {4, 1, 20, 17}},
        {"16x16 centred both ways", {0, 0, 100, 20}, 16, 16, TRUE, {42, 1, 58, 17}},
        {"an image as wide as the cell is cut", {0, 0, 20, 18}, 16, 16, FALSE, {4, 1, 18, 16}},
        {"a tall image in a low cell", {0, 0, 100, 10}, 16, 16, FALSE, {4, 1, 20, 8}},
        {"a cell 7 pixels wide collapses", {3, 3, 10, 30}, 16, 16, FALSE, {3, 3, 3, 3}},
    };
    for (const RectCase& c : cases) {
        RECT rc = c.in;
        TCellGeometry::ImageRect(&rc, c.a, c.b, c.centreX, TRUE);
        EXPECT_TRUE(EqualRect(&rc, &c.expected))
            << c.what << ": got {" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
    }
}

TEST(TCellGeometry, ExcessWithScrollBars)
{
    const int bar = 17;
    // Exactly as wide as the window but taller than it: the vertical bar takes its width.
    EXPECT_EQ(bar, TCellGeometry::Excess(300, TCellGeometry::AvailableWithBar(300, 300, TRUE, 1000, 200, TRUE, bar, bar)));
    // Without a vertical bar style the same grid fits.
    EXPECT_EQ(0, TCellGeometry::Excess(300, TCellGeometry::AvailableWithBar(300, 300, FALSE, 1000, 200, TRUE, bar, bar)));
    // Short enough for the height; but the horizontal bar of a too-wide grid makes it too tall.
    EXPECT_EQ(1 + bar, TCellGeometry::Excess(301, TCellGeometry::AvailableWithBar(301, 300, TRUE, 190, 200, TRUE, bar, bar)));
    // Everything fits.
    EXPECT_EQ(0, TCellGeometry::Excess(200, TCellGeometry::AvailableWithBar(200, 300, TRUE, 100, 200, TRUE, bar, bar)));
    // A negative available size counts as 0.
    EXPECT_EQ(50, TCellGeometry::Excess(50, -20));
}

} // namespace
