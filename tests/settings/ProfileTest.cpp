// Tests of the profile functions against a named INI file and the redirected application profile.
#include <gtest/gtest.h>

#include "framework/windows/CWinApp.h"
#include "settings/Profile.h"

#include "TestFolder.h"

namespace {

// Checks that the profile functions read and write the right place: the INI file whose path they
// are given, or else the application profile, which is redirected to app.ini in a test folder. The
// fixture runs each of its tests for both targets; FileArg picks the target, Written names the
// file that should change and NotWritten the one that must not appear. The plain tests at the end
// cover an empty file name, which counts as none, and the case without an application object,
// where reads give defaults and writes fail.
enum Target { kNamedIni, kApplicationProfile };

// Runs each case once against a named INI file and once against the application profile.
class ProfileTarget : public ::testing::TestWithParam<Target>
{
protected:
    ProfileTarget()
        : app("SettingsTest"), appIni(folder.Path("app.ini")), namedIni(folder.Path("named.ini"))
    {
        app.SetProfileFile(appIni.c_str());
    }

    // The file argument of the profile functions for this target.
    const char* FileArg() const { return GetParam() == kNamedIni ? namedIni.c_str() : NULL; }
    // The INI file this target writes.
    const std::string& Written() const { return GetParam() == kNamedIni ? namedIni : appIni; }
    const std::string& NotWritten() const { return GetParam() == kNamedIni ? appIni : namedIni; }

    // The paths are built from folder during construction, so it has to stay above the strings.
    CTestFolder folder;
    CWinApp app;
    std::string appIni;
    std::string namedIni;
};

TEST_P(ProfileTarget, MissingKeysGiveTheDefault)
{
    // Nothing has been written yet, so these reads meet a missing file; the write below then
    // creates a section that lacks the key.
    EXPECT_EQ(-5, ProfileGetInt("S", "Missing", -5, FileArg()));
    EXPECT_STREQ("dflt", ProfileGetString("S", "Missing", "dflt", FileArg()));
    // A null default comes back as an empty string.
    EXPECT_STREQ("", ProfileGetString("S", "Missing", NULL, FileArg()));
    ASSERT_TRUE(ProfileWriteInt("S", "Other", 1, FileArg()));
    EXPECT_EQ(9, ProfileGetInt("S", "Missing", 9, FileArg())) << "a missing key in an existing section";
    // The key "Other" exists, but in another section, so it must not be found.
    EXPECT_EQ(9, ProfileGetInt("Elsewhere", "Other", 9, FileArg()));
}

TEST_P(ProfileTarget, WritesReachOnlyTheirTarget)
{
    ASSERT_TRUE(ProfileWriteInt("Scan", "Rec", -13, FileArg()));
    ASSERT_TRUE(ProfileWriteString("Scan", "Mask", "*.rc;*.dlg", FileArg()));
    EXPECT_EQ(-13, ProfileGetInt("Scan", "Rec", 0, FileArg()));
    EXPECT_STREQ("*.rc;*.dlg", ProfileGetString("Scan", "Mask", "", FileArg()));

    std::string text = ReadFileBytes(Written());
    EXPECT_NE(std::string::npos, text.find("[Scan]")) << text;
    EXPECT_NE(std::string::npos, text.find("Rec=-13")) << "integers as decimal text: " << text;
    EXPECT_NE(std::string::npos, text.find("Mask=*.rc;*.dlg")) << text;
    // The other file must not even be created, let alone hold the keys.
    EXPECT_FALSE(FileExists(NotWritten()));
}

TEST_P(ProfileTarget, IntegerTextIsParsed)
{
    // The numbers are stored as text to test the parsing alone, and because ProfileWriteInt could
    // not store a word.
    ASSERT_TRUE(ProfileWriteString("S", "Plain", "42", FileArg()));
    ASSERT_TRUE(ProfileWriteString("S", "Negative", "-7", FileArg()));
    ASSERT_TRUE(ProfileWriteString("S", "Word", "abc", FileArg()));
    EXPECT_EQ(42, ProfileGetInt("S", "Plain", 0, FileArg()));
    EXPECT_EQ(-7, ProfileGetInt("S", "Negative", 0, FileArg()));
    EXPECT_EQ(0, ProfileGetInt("S", "Word", 5, FileArg())) << "a present key that is no number reads 0";
}

TEST_P(ProfileTarget, StringLengthLimit)
{
    // A named INI file gives at most 511 characters; the application profile gives every one.
    for (int length : {510, 511, 512, 600, 5000}) {
        std::string value;
        // A running alphabet shows characters lost or shifted in the middle, which one repeated
        // letter would hide.
        for (int i = 0; i < length; ++i)
            value += static_cast<char>('a' + i % 26);
        ASSERT_TRUE(ProfileWriteString("Long", "Text", value.c_str(), FileArg()));
        CString back = ProfileGetString("Long", "Text", "", FileArg());
        // For 600 characters the named file gives back 511 and the application profile all 600.
        size_t expected = GetParam() == kNamedIni ? std::min<size_t>(value.size(), 511) : value.size();
        EXPECT_EQ(expected, static_cast<size_t>(back.GetLength())) << "length " << length;
        // EXPECT_TRUE keeps up to 5000 characters of text out of a failure message.
        EXPECT_TRUE(value.substr(0, expected) == static_cast<LPCSTR>(back)) << "length " << length;
    }
}

TEST_P(ProfileTarget, TooLongTextIsRefused)
{
    ASSERT_TRUE(ProfileWriteString("S", "Text", "old", FileArg()));
    // One character more than the limit is enough to be refused, and the value stored before has
    // to survive.
    std::string value(static_cast<size_t>(AFX_PROFILE_MAX_TEXT) + 1, 'x');
    EXPECT_FALSE(ProfileWriteString("S", "Text", value.c_str(), FileArg()));
    EXPECT_STREQ("old", ProfileGetString("S", "Text", "", FileArg()));
}

INSTANTIATE_TEST_SUITE_P(BothTargets, ProfileTarget,
                         ::testing::Values(kNamedIni, kApplicationProfile),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return info.param == kNamedIni ? "NamedIni" : "ApplicationProfile";
                         });

TEST(Profile, EmptyFileNameMeansTheApplicationProfile)
{
    CTestFolder folder;
    CWinApp app("SettingsTest");
    app.SetProfileFile(folder.Path("app.ini").c_str());
    ASSERT_TRUE(ProfileWriteInt("S", "Key", 3, ""));
    ASSERT_TRUE(ProfileWriteString("S", "Text", "t", ""));
    // Asking app directly proves that the values went to its profile and not to some file with an
    // empty name. CWinApp returns the number unsigned, hence 3u.
    EXPECT_EQ(3u, app.GetProfileInt("S", "Key", 0));
    EXPECT_STREQ("t", app.GetProfileString("S", "Text"));
    EXPECT_EQ(3, ProfileGetInt("S", "Key", 0, ""));
    EXPECT_STREQ("t", ProfileGetString("S", "Text", "", ""));
}

TEST(Profile, WithoutApplicationObjectReadsDefaultsAndWritesNothing)
{
    // The rest depends on this: with a CWinApp object still alive, the calls below would reach its
    // profile.
    ASSERT_EQ(nullptr, AfxGetApp());
    EXPECT_EQ(4, ProfileGetInt("S", "Key", 4, NULL));
    EXPECT_STREQ("d", ProfileGetString("S", "Key", "d", NULL));
    EXPECT_FALSE(ProfileWriteInt("S", "Key", 1, NULL));
    EXPECT_FALSE(ProfileWriteString("S", "Key", "x", NULL));
}

} // namespace
