// Tests of CSFontTable: ownership of its fonts, Copy, Compare and assignment.
#include <gtest/gtest.h>

#include <cstring>

#include "settings/CSFontTable.h"

namespace {

// The whole structure is zeroed first, so each field a test does not set is 0, as are the bytes
// after the face name's terminating zero. strcpy has no bound: the name and its zero must fit the
// 32 characters of lfFaceName.
LOGFONT Description(int height, const char* face)
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = height;
    strcpy(lf.lfFaceName, face);
    return lf;
}

// A table of three different fonts.
class FontTable : public ::testing::Test
{
protected:
    // The tests rely on this order: index 0 is the default font, 1 is Arial and 2 is Courier New.
    // The table takes over each font made with new, so nothing here deletes them.
    FontTable()
    {
        LOGFONT a = Description(-12, "Arial");
        LOGFONT b = Description(-16, "Courier New");
        table.Add(new CSFont(&DefaultFontDescription()));
        table.Add(new CSFont(&a));
        table.Add(new CSFont(&b));
    }

    CSFontTable table;
};

TEST_F(FontTable, AddReturnsIndexesAndRefusesNull)
{
    EXPECT_EQ(3, table.GetSize());
    LOGFONT lf = Description(-20, "Arial");
    CSFont* font = new CSFont(&lf);
    // Add returns the index of the new font, which is the size before the call: the fixture adds 0
    // to 2, so this one gets 3.
    EXPECT_EQ(3, table.Add(font));
    EXPECT_EQ(font, table[3]);
    EXPECT_EQ(font, table.GetAt(3));
    EXPECT_EQ(-1, table.Add(NULL));
    EXPECT_EQ(4, table.GetSize());
    // With four fonts the valid indexes are 0 to 3. One past the end and one before the start both
    // give null.
    EXPECT_EQ(nullptr, table[4]);
    EXPECT_EQ(nullptr, table[-1]);
}

TEST_F(FontTable, CopyMakesNewEqualFonts)
{
    CSFontTable copy;
    LOGFONT old = Description(-40, "Arial");
    copy.Add(new CSFont(&old));
    // The target starts with a font so that Copy has something to replace. Its handle is kept now
    // because the CSFont holding it is gone after the copy.
    HGDIOBJ replaced = copy[0]->m_hObject;

    EXPECT_TRUE(copy.Copy(table));
    ASSERT_EQ(table.GetSize(), copy.GetSize());
    for (INT_PTR i = 0; i < table.GetSize(); ++i) {
        EXPECT_NE(table[i], copy[i]) << "a font of its own, index " << i;
        EXPECT_NE(table[i]->m_hObject, copy[i]->m_hObject);
        EXPECT_TRUE(copy[i]->IsEqual(table[i])) << i;
        EXPECT_EQ(table[i]->GetTextHeight(), copy[i]->GetTextHeight()) << "realized, index " << i;
    }
    EXPECT_EQ(0u, GetObjectType(replaced)) << "the replaced font was deleted";
    EXPECT_TRUE(copy.Compare(table));
    EXPECT_TRUE(table.Compare(copy));
}

TEST_F(FontTable, SelfCopyDoesNothing)
{
    // The pointers are compared later, not the descriptions: equal but newly made fonts would also
    // count as a failure.
    CSFont* fonts[3] = {table[0], table[1], table[2]};
    EXPECT_FALSE(table.Copy(table));
    CSFontTable& alias = table;
    table = alias;
    ASSERT_EQ(3, table.GetSize());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fonts[i], table[i]) << i;
        EXPECT_NE(0u, GetObjectType(table[i]->m_hObject)) << i;
    }
}

TEST_F(FontTable, CompareNeedsEqualFontsInOrder)
{
    EXPECT_TRUE(table.Compare(table));

    CSFontTable same(table);
    EXPECT_TRUE(same.Compare(table));

    // This table equals the first two of three fonts. Comparing both ways catches a loop that runs
    // only to one table's size and accepts a prefix.
    CSFontTable shorter;
    shorter.Add(new CSFont(*table[0]));
    shorter.Add(new CSFont(*table[1]));
    EXPECT_FALSE(shorter.Compare(table));
    EXPECT_FALSE(table.Compare(shorter));

    CSFontTable reordered;
    reordered.Add(new CSFont(*table[0]));
    reordered.Add(new CSFont(*table[2]));
    reordered.Add(new CSFont(*table[1]));
    EXPECT_FALSE(reordered.Compare(table));

    CSFontTable changed(table);
    // The description is a copy, so the weight changes only in the copied table's font and not in
    // the fixture's.
    LOGFONT lf = table[2]->LogFont;
    lf.lfWeight = 700;
    changed[2]->SetLogFont(&lf);
    EXPECT_FALSE(changed.Compare(table));

    CSFontTable empty, alsoEmpty;
    EXPECT_TRUE(empty.Compare(alsoEmpty));
    EXPECT_FALSE(empty.Compare(table));
}

TEST_F(FontTable, AssignmentCopies)
{
    CSFontTable other;
    other = table;
    EXPECT_TRUE(other.Compare(table));
    EXPECT_NE(table[0], other[0]);
}

TEST_F(FontTable, RemoveAllAndDestructorDeleteEveryFont)
{
    // The handles must be read before RemoveAll, since afterwards no index leads to a font.
    HGDIOBJ handles[3] = {table[0]->m_hObject, table[1]->m_hObject, table[2]->m_hObject};
    table.RemoveAll();
    EXPECT_EQ(0, table.GetSize());
    EXPECT_TRUE(table.IsEmpty());
    for (HGDIOBJ h : handles)
        EXPECT_EQ(0u, GetObjectType(h));

    // Declared outside the block so that the handle's value can still be checked once the table
    // has been destroyed.
    HGDIOBJ inner;
    {
        CSFontTable scoped;
        LOGFONT lf = Description(-12, "Arial");
        scoped.Add(new CSFont(&lf));
        inner = scoped[0]->m_hObject;
        EXPECT_NE(0u, GetObjectType(inner));
    }
    EXPECT_EQ(0u, GetObjectType(inner));
}

} // namespace
