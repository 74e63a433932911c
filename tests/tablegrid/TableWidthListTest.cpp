// Tests of the saved width list: parsing the profile's text and writing it.
#include <gtest/gtest.h>

#include <vector>

#include "tablegrid/TColumnWidthList.h"

namespace {

struct WidthCase {
    const char* text;
    bool accepted;
    std::vector<int> widths;
};

const WidthCase kCases[] = {
    {"120,240,30", true, {120, 240, 30}},
    {"120,240", true, {120, 240}},
    {"", true, {}},
    {"120,,30", true, {120}},              // the list ends at the first empty item
    {"12px,7", true, {12, 7}},             // what follows the digits does not count
    {" 5, 6", true, {5, 6}},
    {"120,0,30", false, {}},               // a width of 0 damages the whole text
    {"abc,10", false, {}},
    {"-5,10", false, {}},
    {"65535,1", true, {65535, 1}},
    {"65536,1", false, {}},                // does not fit the 16-bit width
    {"99999999999999999999,1", false, {}},
};

TEST(ColumnWidthList, ParsesTheProfileText)
{
    for (const WidthCase& c : kCases) {
        SCOPED_TRACE(c.text);
        TColumnWidthList list;
        EXPECT_EQ(c.accepted, list.Parse(c.text) != FALSE);
        std::vector<int> widths;
        for (INT_PTR i = 0; i < list.GetSize(); i++)
            widths.push_back(list[i]);
        EXPECT_EQ(c.widths, widths);
    }
}

TEST(ColumnWidthList, WritesCommaSeparatedAndReadsBack)
{
    TColumnWidthList list;
    EXPECT_STREQ("", list.Format());
    list.Add(120);
    list.Add(240);
    list.Add(30);
    EXPECT_STREQ("120,240,30", list.Format());
    TColumnWidthList back;
    ASSERT_TRUE(back.Parse(list.Format()));
    ASSERT_EQ(3, back.GetSize());
    EXPECT_EQ(240, back[1]);
}

} // namespace
