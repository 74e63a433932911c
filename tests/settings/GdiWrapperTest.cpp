// Tests of the GDI wrappers CGdiObject, CFont and CDC: handle ownership and font selection.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"

namespace {

// Follows GDI handles through the wrappers to see who deletes them. A CFont deletes a handle it
// created or attached, a detached handle lives on, and a wrapper from FromHandle for a stock font
// only borrows it; a CDC deletes the DC it created but not one it was attached to. The tests keep
// the raw handle outside an inner block and ask GDI about it after the wrapper's destructor has
// run. The measuring calls are checked with and without a DC.
LOGFONT ArialDescription()
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// GetObjectType gives 0 for a handle that GDI doesn't know, so this may be asked about an object
// that is already deleted.
BOOL IsLiveObject(HGDIOBJ h)
{
    return GetObjectType(h) != 0;
}

TEST(GdiWrappers, FontOwnsItsHandle)
{
    HGDIOBJ handle;
    {
        CFont font;
        LOGFONT lf = ArialDescription();
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        handle = font.m_hObject;
        EXPECT_EQ(handle, static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
        EXPECT_EQ(static_cast<UINT>(OBJ_FONT), font.GetObjectType());
        // The second call is refused instead of replacing the handle, which would leave the first
        // font without an owner.
        EXPECT_FALSE(font.CreateFontIndirect(&lf)) << "a second font needs DeleteObject first";
        EXPECT_EQ(handle, font.m_hObject);
        EXPECT_TRUE(IsLiveObject(handle));
    }
    EXPECT_FALSE(IsLiveObject(handle)) << "the destructor deletes the font";
}

TEST(GdiWrappers, DetachedHandleSurvivesAndCanBeAttachedAgain)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    // Detach hands the font to the test, which has to see to its deletion; the CFont named owner
    // does that below.
    HGDIOBJ handle = font.Detach();
    EXPECT_EQ(nullptr, font.m_hObject);
    EXPECT_FALSE(font.DeleteObject());
    EXPECT_TRUE(IsLiveObject(handle));
    {
        CFont owner;
        EXPECT_TRUE(owner.Attach(handle));
        CFont rival;
        // rival is destroyed before owner, so if it had accepted the handle, the font would be
        // deleted twice.
        EXPECT_FALSE(rival.Attach(handle)) << "one owner per handle";
        EXPECT_FALSE(owner.Attach(GetStockObject(SYSTEM_FONT))) << "holds a handle already";
        EXPECT_FALSE(rival.Attach(NULL));
    }
    EXPECT_FALSE(IsLiveObject(handle));
}

TEST(GdiWrappers, GetLogFontGivesTheDescription)
{
    CFont font;
    LOGFONT lf = ArialDescription();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONT back;
    ASSERT_EQ(static_cast<int>(sizeof(LOGFONT)), font.GetLogFont(&back));
    EXPECT_EQ(-16, back.lfHeight);
    EXPECT_EQ(FW_BOLD, back.lfWeight);
    EXPECT_STREQ("Arial", back.lfFaceName);

    CFont empty;
    // Without a handle nothing is copied, and the 0 tells the caller not to use the structure.
    EXPECT_EQ(0, empty.GetLogFont(&back));
}

TEST(GdiWrappers, FromHandleFindsTheOwnerOrBorrows)
{
    CFont font;
    LOGFONT lf = ArialDescription();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // For a handle owned by a CFont the result is that object itself. The stock font below has no
    // owner, so it gets a temporary wrapper.
    EXPECT_EQ(&font, CFont::FromHandle(font));

    HFONT stock = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    CFont* wrapper = CFont::FromHandle(stock);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(stock, static_cast<HFONT>(*wrapper));
    EXPECT_EQ(wrapper, CFont::FromHandle(stock)) << "one wrapper per handle";
    EXPECT_EQ(nullptr, CFont::FromHandle(NULL));
    // This destroys the temporary wrapper, so only the raw handle may be used afterwards.
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(IsLiveObject(stock)) << "a borrowed handle is never deleted";
}

TEST(GdiWrappers, MemoryDCSelectsFontsAndMeasures)
{
    HDC handle;
    CFont font;
    LOGFONT lf = ArialDescription();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
        // Kept for the check after the block, when dc no longer exists.
        handle = dc;
        EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(handle));
        EXPECT_FALSE(dc.CreateCompatibleDC(NULL)) << "holds a DC already";

        // font is declared outside the block and so outlives the DC it is selected into.
        CFont* previous = dc.SelectObject(&font);
        ASSERT_NE(nullptr, previous);
        EXPECT_EQ(GetStockObject(SYSTEM_FONT), previous->m_hObject) << "a new DC starts with the system font";
        EXPECT_EQ(font.m_hObject, GetCurrentObject(dc, OBJ_FONT));

        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_GT(tm.tmHeight, 10);
        int widths[2] = {0, 0};
        ASSERT_TRUE(dc.GetCharWidth('W', 'X', widths));
        EXPECT_GT(widths[0], 0);
        EXPECT_FALSE(dc.GetCharWidth('X', 'W', widths)) << "last before first";

        // Selecting the old font again also releases font from the DC, since GDI fonts should not
        // be deleted while selected.
        EXPECT_EQ(&font, dc.SelectObject(previous)) << "the owner of the replaced font comes back";
        EXPECT_EQ(nullptr, dc.SelectObject(static_cast<CFont*>(NULL)));
    }
    EXPECT_EQ(0u, GetObjectType(handle)) << "the destructor deletes the DC it created";
}

TEST(GdiWrappers, AttachedDCIsBorrowed)
{
    HDC handle = CreateCompatibleDC(NULL);
    ASSERT_NE(nullptr, handle);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(handle));
        EXPECT_FALSE(dc.Attach(handle));
        EXPECT_FALSE(dc.DeleteDC()) << "a borrowed DC is not deleted";
        EXPECT_EQ(handle, dc.m_hDC);
    }
    // The destructor of dc let go of the handle without deleting it.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(handle));
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(handle));
        EXPECT_EQ(handle, dc.Detach());
        EXPECT_EQ(nullptr, dc.m_hDC);
    }
    // The test created this DC itself and no wrapper ever owned it, so it has to delete it.
    DeleteDC(handle);
}

TEST(GdiWrappers, DCWithoutHandleRefusesEverything)
{
    CDC dc;
    CFont font;
    LOGFONT lf = ArialDescription();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    TEXTMETRIC tm;
    int width;
    EXPECT_EQ(nullptr, dc.SelectObject(&font));
    // m_hObject picks the overload for raw handles, which has to refuse a missing DC just like the
    // one for CFont.
    EXPECT_EQ(nullptr, dc.SelectObject(font.m_hObject));
    EXPECT_FALSE(dc.GetTextMetrics(&tm));
    EXPECT_FALSE(dc.GetCharWidth('a', 'a', &width));
    EXPECT_FALSE(dc.DeleteDC());
}

} // namespace
