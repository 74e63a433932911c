// Tests of CSFont realized and measured with real GDI: descriptions, metrics, equality, serializing.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/base/CArchive.h"
#include "framework/base/CFile.h"
#include "settings/CSFont.h"

#include "TestFolder.h"

namespace {

// Realizes CSFont objects with real GDI and checks what ends up in LogFont, m_hObject, Metrics and
// CharWidths. A description goes in through a constructor, a Set call or an archive;
// ExpectMeasured then stands for the realized state and MetricsAreZero for the state without a
// font. Descriptions are mostly compared with memcmp, so a LOGFONT built field by field here is
// zeroed first: the bytes after the face name's zero count as well. The serializing tests go
// through a file in a test folder and look at its raw bytes before loading it again.
bool MetricsAreZero(const CSFont& font)
{
    TEXTMETRIC zero;
    memset(&zero, 0, sizeof(zero));
    // The whole structure is compared, including the padding after its last byte field, so Metrics
    // has to be cleared as a block and not field by field.
    if (memcmp(&zero, &font.Metrics, sizeof(zero)) != 0)
        return false;
    for (int width : font.CharWidths)
        if (width != 0)
            return false;
    return true;
}

// A realized font has a GDI font, text metrics and plausible widths for all 256 characters.
void ExpectMeasured(const CSFont& font)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_NE(nullptr, font.m_hObject);
    EXPECT_GT(font.GetTextHeight(), 0);
    EXPECT_GT(font.GetAveCharWidth(), 0);
    EXPECT_GE(font.GetMaxCharWidth(), font.GetAveCharWidth());
    EXPECT_GE(font.GetInternalLeading(), 0);
    // Internal leading is a part of the text height in GDI, so it can be 0 but can't reach the
    // full height.
    EXPECT_LT(font.GetInternalLeading(), font.GetTextHeight());
    // The getters have to agree with Metrics, which would show a value kept apart from it and not
    // refreshed with a new font.
    EXPECT_EQ(font.Metrics.tmHeight, font.GetTextHeight());
    EXPECT_EQ(font.Metrics.tmInternalLeading, font.GetInternalLeading());
    EXPECT_EQ(font.Metrics.tmAveCharWidth, font.GetAveCharWidth());
    EXPECT_EQ(font.Metrics.tmMaxCharWidth, font.GetMaxCharWidth());
    // Only the 95 printable ASCII characters, 32 to 126, are checked one by one.
    for (int c = ' '; c < 127; ++c) {
        EXPECT_GT(font.CharWidths[c], 0) << "character " << c;
        EXPECT_LE(font.CharWidths[c], font.GetMaxCharWidth()) << "character " << c;
    }
}

// The height keeps its sign: GDI takes a negative one as the character height without internal
// leading and a positive one as the cell height. The face name may have at most 31 characters,
// since strcpy doesn't check that it fits.
LOGFONT Description(int height, const char* face)
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    strcpy(lf.lfFaceName, face);
    return lf;
}

TEST(CSFont, DefaultDescriptionOfTheGrid)
{
    // Each field is checked against a literal, so a changed default fails here even if the new
    // font realizes and measures well.
    const LOGFONT& lf = DefaultFontDescription();
    EXPECT_EQ(-13, lf.lfHeight);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfEscapement);
    EXPECT_EQ(0, lf.lfOrientation);
    EXPECT_EQ(400, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(0, lf.lfCharSet);
    EXPECT_EQ(1, lf.lfOutPrecision);
    EXPECT_EQ(2, lf.lfClipPrecision);
    EXPECT_EQ(1, lf.lfQuality);
    EXPECT_EQ(0x22, lf.lfPitchAndFamily);
    EXPECT_STREQ("MS Sans Serif", lf.lfFaceName);

    CSFont font(&lf);
    ExpectMeasured(font);
    // LogFont keeps the description as it was given, not the properties of the font that GDI
    // matched to it.
    EXPECT_EQ(0, memcmp(&lf, &font.LogFont, sizeof(LOGFONT)));
    EXPECT_GT(font.CharWidths['W'], font.CharWidths['i']) << "a proportional font";
}

TEST(CSFont, DefaultConstructorLetsTheSystemChoose)
{
    CSFont font;
    LOGFONT zero;
    memset(&zero, 0, sizeof(zero));
    // With an all-zero description GDI picks face and size itself. LogFont stays zero all the
    // same; what was picked shows only in the metrics and widths.
    EXPECT_EQ(0, memcmp(&zero, &font.LogFont, sizeof(LOGFONT)));
    ExpectMeasured(font);
}

TEST(CSFont, LargerHeightMeasuresTaller)
{
    LOGFONT small = Description(-12, "Arial");
    LOGFONT large = Description(-36, "Arial");
    CSFont a(&small), b(&large);
    ExpectMeasured(a);
    ExpectMeasured(b);
    // The heights asked for are 12 and 36, a ratio of 3, so the bound of 2 leaves room for
    // rounding and leading.
    EXPECT_GT(b.GetTextHeight(), 2 * a.GetTextHeight());
    EXPECT_GT(b.CharWidths['M'], a.CharWidths['M']);
}

TEST(CSFont, FromHandleAndFromFontTakeTheDescription)
{
    LOGFONT lf = Description(-20, "Courier New");
    HFONT handle = CreateFontIndirect(&lf);
    ASSERT_NE(nullptr, handle);
    LOGFONT expected;
    memset(&expected, 0, sizeof(expected));
    // The reference is read back from the handle and not taken from lf, so CSFont is compared with
    // what GDI itself reports. GetObject returns the number of bytes it stored; fewer would leave
    // expected partly filled.
    ASSERT_EQ(static_cast<int>(sizeof(expected)), GetObject(handle, sizeof(expected), &expected));

    CSFont fromHandle(handle);
    EXPECT_EQ(0, memcmp(&expected, &fromHandle.LogFont, sizeof(LOGFONT)));
    // CSFont copies the description and creates a second font. If it took the caller's handle
    // over, that handle would have two owners and the Attach below would be refused.
    EXPECT_NE(static_cast<HGDIOBJ>(handle), fromHandle.m_hObject) << "a font of its own";
    ExpectMeasured(fromHandle);

    CFont wrapper;
    // From here wrapper owns the handle and deletes it at the end of the test, so no DeleteObject
    // call is needed.
    ASSERT_TRUE(wrapper.Attach(handle));
    CSFont fromFont(&wrapper);
    EXPECT_EQ(0, memcmp(&expected, &fromFont.LogFont, sizeof(LOGFONT)));
    ExpectMeasured(fromFont);
    // Both ways in lead to the same description, although the two objects hold different GDI
    // fonts.
    EXPECT_TRUE(fromFont.IsEqual(&fromHandle));
}

TEST(CSFont, NullHandleMeansTheSystemFont)
{
    LOGFONT system;
    memset(&system, 0, sizeof(system));
    ASSERT_EQ(static_cast<int>(sizeof(system)), GetObject(GetStockObject(SYSTEM_FONT), sizeof(system), &system));
    // The cast picks the HFONT constructor; a bare NULL would fit the CFont and LOGFONT pointers
    // equally well.
    CSFont font(static_cast<HFONT>(NULL));
    EXPECT_EQ(0, memcmp(&system, &font.LogFont, sizeof(LOGFONT)));
    ExpectMeasured(font);

    // Starting from another face and height makes sure that the match below comes from
    // SetFromHandle and not from an earlier state.
    LOGFONT other = Description(-30, "Arial");
    CSFont reused(&other);
    EXPECT_TRUE(reused.SetFromHandle(NULL));
    EXPECT_EQ(0, memcmp(&system, &reused.LogFont, sizeof(LOGFONT)));
}

// A null HFONT stands for the system font, but a null CFont or LOGFONT pointer, or a CFont without
// a handle, is a source that can't be read. A constructor has no earlier font to fall back on, so
// handle, description, metrics and widths all have to end up zero.
TEST(CSFont, UnreadableSourcesLeaveNoFont)
{
    CFont empty;
    CSFont fromEmpty(&empty);
    CSFont fromNull(static_cast<CFont*>(NULL));
    CSFont fromNullDescription(static_cast<const LOGFONT*>(NULL));
    LOGFONT zero;
    memset(&zero, 0, sizeof(zero));
    for (const CSFont* font : {&fromEmpty, &fromNull, &fromNullDescription}) {
        EXPECT_EQ(nullptr, font->m_hObject);
        EXPECT_EQ(0, memcmp(&zero, &font->LogFont, sizeof(LOGFONT)));
        EXPECT_TRUE(MetricsAreZero(*font));
    }
}

TEST(CSFont, FailedSetLeavesTheFontAsItWas)
{
    LOGFONT lf = Description(-15, "Arial");
    CSFont font(&lf);
    // Handle, description and height are compared after the failed calls, so a setter may give up
    // its old font only once the new source has proved usable.
    HGDIOBJ before = font.m_hObject;
    int height = font.GetTextHeight();

    HFONT gone = CreateFontIndirect(&lf);
    // Deleting the font leaves a handle that is not null but no longer valid. NULL would not do
    // here, because SetFromHandle takes it as the system font and succeeds.
    DeleteObject(gone);
    CFont empty;
    EXPECT_FALSE(font.SetFromHandle(gone)) << "a deleted handle";
    EXPECT_FALSE(font.SetFromFont(&empty));
    EXPECT_FALSE(font.SetFromFont(NULL));
    EXPECT_FALSE(font.SetLogFont(NULL));
    EXPECT_EQ(before, font.m_hObject);
    EXPECT_EQ(0, memcmp(&lf, &font.LogFont, sizeof(LOGFONT)));
    EXPECT_EQ(height, font.GetTextHeight());
}

TEST(CSFont, SetLogFontOfItsOwnDescriptionRealizesAgain)
{
    LOGFONT lf = Description(-15, "Arial");
    CSFont font(&lf);
    // The argument is the very member that the call overwrites. Clearing LogFont before copying
    // from the pointer would wipe the source and realize an all-zero description.
    EXPECT_TRUE(font.SetLogFont(&font.LogFont));
    EXPECT_EQ(0, memcmp(&lf, &font.LogFont, sizeof(LOGFONT)));
    ExpectMeasured(font);
}

TEST(CSFont, SetFontStoresEveryValue)
{
    CSFont font;
    // The arguments follow the order of GDI's CreateFont: height, width, escapement, orientation,
    // weight, three style flags, character set, three precision and quality values, pitch and
    // family, face name.
    ASSERT_TRUE(font.SetFont(-18, 7, 0, 0, FW_BOLD, 1, 1, 1, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial"));
    const LOGFONT& lf = font.LogFont;
    EXPECT_EQ(-18, lf.lfHeight);
    EXPECT_EQ(7, lf.lfWidth);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(1, lf.lfUnderline);
    EXPECT_EQ(1, lf.lfStrikeOut);
    EXPECT_EQ(OUT_TT_PRECIS, lf.lfOutPrecision);
    EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
    EXPECT_EQ(VARIABLE_PITCH | FF_SWISS, lf.lfPitchAndFamily);
    EXPECT_STREQ("Arial", lf.lfFaceName);
    ExpectMeasured(font);
    // Weight and italic are checked in Metrics too, because those values come from the realized
    // font and show that the description reached GDI and not just LogFont.
    EXPECT_EQ(FW_BOLD, font.Metrics.tmWeight);
    EXPECT_TRUE(font.Metrics.tmItalic);
}

TEST(CSFont, SetFontFaceNameLimits)
{
    CSFont font;
    // A longer name keeps its first 31 characters and its terminating zero.
    ASSERT_TRUE(font.SetFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij"));
    // The array has 32 bytes: 26 capitals and the 5 letters "abcde" make 31, and the last byte is
    // left for the zero.
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", font.LogFont.lfFaceName);
    // After a long name a short one leaves no stale characters behind.
    ASSERT_TRUE(font.SetFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Ab"));
    // Leftovers behind "Ab" would not change the name as a string, but they would show in byte
    // comparisons and in the serialized data. The check runs from index 2, the terminating zero,
    // to index 31.
    for (size_t i = 2; i < sizeof(font.LogFont.lfFaceName); ++i)
        EXPECT_EQ('\0', font.LogFont.lfFaceName[i]) << i;
    // A null face name is stored as an empty one, and GDI then chooses a face from the other
    // fields.
    ASSERT_TRUE(font.SetFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL));
    EXPECT_STREQ("", font.LogFont.lfFaceName);
    ExpectMeasured(font);
}

TEST(CSFont, CopyIsAnIndependentEqualFont)
{
    LOGFONT lf = Description(-14, "Times New Roman");
    CSFont original(&lf);
    CSFont copy(original);
    EXPECT_TRUE(copy.IsEqual(&original));
    // Each object deletes its own font when it is destroyed, so a shared handle would be deleted
    // twice.
    EXPECT_NE(original.m_hObject, copy.m_hObject);
    EXPECT_EQ(0, memcmp(&original.Metrics, &copy.Metrics, sizeof(TEXTMETRIC)));
    EXPECT_EQ(0, memcmp(original.CharWidths, copy.CharWidths, sizeof(copy.CharWidths)));
}

// One row of the IsEqual test: change is applied to a copy of the default description, and equal
// says whether the result still counts as the same font.
struct EqualityCase {
    const char* what;
    // A plain function pointer can only take lambdas that capture nothing, so a new row has to
    // carry its values as literals.
    void (*change)(LOGFONT&);
    bool equal;
};

// Each row that expects false alters a single field, which proves that IsEqual looks at that
// field. The face name is compared as a case-sensitive string: a zero at index 7 cuts "MS Sans
// Serif" to "MS Sans" and makes it different, while an 'x' in byte 31, far behind the zero at
// index 13, changes nothing.
const EqualityCase kEqualityCases[] = {
    {"same description", [](LOGFONT&) {}, true},
    {"height", [](LOGFONT& lf) { lf.lfHeight = -14; }, false},
    {"width", [](LOGFONT& lf) { lf.lfWidth = 5; }, false},
    {"escapement", [](LOGFONT& lf) { lf.lfEscapement = 10; }, false},
    {"orientation", [](LOGFONT& lf) { lf.lfOrientation = 10; }, false},
    {"weight", [](LOGFONT& lf) { lf.lfWeight = 700; }, false},
    {"italic", [](LOGFONT& lf) { lf.lfItalic = 1; }, false},
    {"underline", [](LOGFONT& lf) { lf.lfUnderline = 1; }, false},
    {"strike-out", [](LOGFONT& lf) { lf.lfStrikeOut = 1; }, false},
    {"character set", [](LOGFONT& lf) { lf.lfCharSet = 1; }, false},
    {"output precision", [](LOGFONT& lf) { lf.lfOutPrecision = 3; }, false},
    {"clip precision", [](LOGFONT& lf) { lf.lfClipPrecision = 3; }, false},
    {"quality", [](LOGFONT& lf) { lf.lfQuality = 3; }, false},
    {"pitch and family", [](LOGFONT& lf) { lf.lfPitchAndFamily = 0x11; }, false},
    {"face name", [](LOGFONT& lf) { strcpy(lf.lfFaceName, "Arial"); }, false},
    {"face name case", [](LOGFONT& lf) { strcpy(lf.lfFaceName, "ms sans serif"); }, false},
    {"face name prefix", [](LOGFONT& lf) { lf.lfFaceName[7] = '\0'; }, false},
    {"bytes after the face name's zero",
     [](LOGFONT& lf) { lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = 'x'; }, true},
};

TEST(CSFont, IsEqualComparesTheDescription)
{
    const CSFont reference(&DefaultFontDescription());
    for (const EqualityCase& c : kEqualityCases) {
        // Every row starts from a fresh copy, so changes don't add up from one row to the next.
        LOGFONT lf = DefaultFontDescription();
        c.change(lf);
        CSFont other(&lf);
        // IsEqual returns a BOOL; comparing it with FALSE gives a bool that can be matched with
        // the table. Both directions are asked, as the result must not depend on which font is the
        // argument.
        EXPECT_EQ(c.equal, other.IsEqual(&reference) != FALSE) << c.what;
        EXPECT_EQ(c.equal, reference.IsEqual(&other) != FALSE) << c.what;
    }
    EXPECT_TRUE(reference.IsEqual(&reference));
    EXPECT_FALSE(reference.IsEqual(NULL));
}

TEST(CSFont, IsSerializableAndDynamicallyCreatable)
{
    CRuntimeClass* pClass = RUNTIME_CLASS(CSFont);
    EXPECT_STREQ("CSFont", pClass->m_lpszClassName);
    EXPECT_EQ(0u, pClass->m_wSchema);
    // The lookup by name has to return the one registered class object itself, not an equal one.
    EXPECT_EQ(pClass, CRuntimeClass::FromName("CSFont"));
    CObject* created = pClass->CreateObject();
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CFont)));
    EXPECT_TRUE(created->IsSerializable());
    // CreateObject leaves the new object to its caller.
    delete created;
}

class CSFontSerialize : public ::testing::Test
{
protected:
    std::string Path() const { return folder.Path("font.bin"); }

    // Each test gets a new fixture and with it a new folder object, while within one test Path
    // names the same file for storing and loading.
    CTestFolder folder;
};

TEST_F(CSFontSerialize, StoresTheSixtyBytesAndLoadsRealized)
{
    LOGFONT lf = Description(-22, "Arial");
    lf.lfItalic = 1;
    lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = 'z';   // stored as it is, bytes after the zero too
    CSFont stored(&lf);
    {
        // The archive is declared after the file and so goes first; the end of the block closes
        // the file before its bytes are read back below.
        CFile file;
        ASSERT_TRUE(file.Open(Path().c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // The archive is closed before HadError is asked, so that the answer covers the whole
        // write.
        ar.Close();
        EXPECT_FALSE(ar.HadError());
    }
    std::string bytes = ReadFileBytes(Path());
    // The file holds the bare structure with no header or length: five LONG fields of 4 bytes,
    // eight single bytes and 32 bytes of face name make 60.
    ASSERT_EQ(sizeof(LOGFONT), bytes.size());
    EXPECT_EQ(0, memcmp(&lf, bytes.data(), sizeof(LOGFONT)));

    // The object starts with the all-zero description, so Arial, its height and the italic style
    // can only come from the archive.
    CSFont loaded;
    {
        CFile file;
        ASSERT_TRUE(file.Open(Path().c_str(), CFile::modeRead));
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(0, memcmp(&lf, &loaded.LogFont, sizeof(LOGFONT)));
    EXPECT_TRUE(loaded.IsEqual(&stored));
    ExpectMeasured(loaded);
    // Metrics are not in the 60 bytes, so equal heights show that loading realized and measured
    // the font again.
    EXPECT_EQ(stored.GetTextHeight(), loaded.GetTextHeight());
    EXPECT_TRUE(loaded.Metrics.tmItalic);
}

TEST_F(CSFontSerialize, ShortDataChangesNothing)
{
    // 20 of the 60 bytes are just enough for the five LONG fields. Reading straight into LogFont
    // would leave those overwritten and the rest old.
    ASSERT_TRUE(WriteFileBytes(Path(), std::string(20, '\x7f')));
    LOGFONT lf = Description(-15, "Arial");
    CSFont font(&lf);
    HGDIOBJ before = font.m_hObject;
    CFile file;
    ASSERT_TRUE(file.Open(Path().c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    font.Serialize(ar);
    // The short read is reported through the archive's error state, and the font keeps both its
    // description and its handle.
    EXPECT_TRUE(ar.HadError());
    EXPECT_EQ(0, memcmp(&lf, &font.LogFont, sizeof(LOGFONT)));
    EXPECT_EQ(before, font.m_hObject);
}

} // namespace
