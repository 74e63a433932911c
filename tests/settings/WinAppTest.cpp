// Tests of CWinApp: the one application object, its name and its INI application profile.
#include <gtest/gtest.h>

#include "framework/windows/CWinApp.h"

#include "TestFolder.h"

namespace {

// Exercises CWinApp from outside: which object AfxGetApp reports, how the profile path is derived,
// and how values survive the trip through an INI file. The first three tests build their own
// application object; the rest share a fixture that points the profile at app.ini in a test
// folder. Values are written through the app or straight into the file, then read back through the
// app or as raw bytes. The first test expects no application object at its start, so each test
// must destroy its own before the next one runs.
bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size check comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail, and compare would then throw. For "app.ini" and ".ini" the comparison starts
    // at 7 - 4 = 3.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(WinApp, OneGlobalApplicationObject)
{
    ASSERT_EQ(nullptr, AfxGetApp());
    {
        CWinApp app("Probe");
        EXPECT_EQ(&app, AfxGetApp());
        {
            CWinApp second("Other");   // the first object stays the application
            EXPECT_EQ(&app, AfxGetApp());
        }
        // Destroying the second object must not clear the pointer to the first.
        EXPECT_EQ(&app, AfxGetApp());
    }
    EXPECT_EQ(nullptr, AfxGetApp());
}

TEST(WinApp, ProfileIsNamedAfterTheProgram)
{
    CWinApp app("Probe");
    EXPECT_STREQ("Probe", app.m_pszAppName);
    std::string profile = app.m_pszProfileName;
    EXPECT_TRUE(EndsWith(profile, "\\Probe\\Probe.ini")) << profile;
    EXPECT_NE(std::string::npos, profile.find(":\\")) << "an absolute path: " << profile;
}

TEST(WinApp, WithoutNameTheExecutableNamesIt)
{
    CWinApp app;   // the test program has no title string
    // This ties the test to the name of its executable: renaming the binary breaks it.
    EXPECT_STREQ("settings_test", app.m_pszAppName);
    EXPECT_TRUE(EndsWith(app.m_pszProfileName, "\\settings_test.ini")) << app.m_pszProfileName;
}

class WinAppProfile : public ::testing::Test
{
protected:
    WinAppProfile() : app("SettingsTest") { app.SetProfileFile(folder.Path("app.ini").c_str()); }

    // Declared before app, so it exists when the constructor body asks it for a path and is
    // destroyed after app.
    CTestFolder folder;
    CWinApp app;
};

TEST_F(WinAppProfile, MissingKeysGiveTheDefault)
{
    EXPECT_EQ(7u, app.GetProfileInt("S", "Missing", 7));
    EXPECT_STREQ("dflt", app.GetProfileString("S", "Missing", "dflt"));
    EXPECT_STREQ("", app.GetProfileString("S", "Missing"));
    EXPECT_FALSE(FileExists(folder.Path("app.ini"))) << "reading creates no file";
}

TEST_F(WinAppProfile, IntegersAreDecimalText)
{
    ASSERT_TRUE(app.WriteProfileInt("S", "Height", -13));
    ASSERT_TRUE(app.WriteProfileInt("S", "Big", 2147483647));
    // The value comes back unsigned, 4294967283 for -13; the cast restores the sign.
    EXPECT_EQ(-13, static_cast<int>(app.GetProfileInt("S", "Height", 0)));
    EXPECT_EQ(2147483647, static_cast<int>(app.GetProfileInt("S", "Big", 0)));
    std::string text = ReadFileBytes(folder.Path("app.ini"));
    EXPECT_NE(std::string::npos, text.find("Height=-13")) << text;
    EXPECT_NE(std::string::npos, text.find("Big=2147483647")) << text;
}

TEST_F(WinAppProfile, NullValueRemovesTheKey)
{
    ASSERT_TRUE(app.WriteProfileString("S", "Key", "value"));
    EXPECT_STREQ("value", app.GetProfileString("S", "Key", "x"));
    ASSERT_TRUE(app.WriteProfileString("S", "Key", NULL));
    EXPECT_STREQ("x", app.GetProfileString("S", "Key", "x"));
}

TEST_F(WinAppProfile, WritingCreatesTheMissingFolders)
{
    std::string deep = folder.Path("one\\two\\app.ini");
    app.SetProfileFile(deep.c_str());
    EXPECT_STREQ(deep.c_str(), app.m_pszProfileName);
    ASSERT_TRUE(app.WriteProfileString("S", "Key", "value"));
    EXPECT_TRUE(FileExists(deep));
    EXPECT_STREQ("value", app.GetProfileString("S", "Key"));
}

// A text of the given length whose characters vary, so that a cut or shifted copy shows.
std::string VariedText(size_t length)
{
    // Steps of 7 visit all 26 letters before repeating, and i / 26 shifts each run by one: index 0
    // gives 'a', index 1 'h', index 26 'b'. The pattern repeats only after 676 characters.
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

TEST_F(WinAppProfile, LongStringsComeBackWhole)
{
    // Lengths around the sizes the reading buffer grows through, up to the longest writable text.
    for (int length : {0, 1, 511, 512, 1022, 1023, 1024, 4095, 4096, AFX_PROFILE_MAX_TEXT}) {
        std::string value = VariedText(static_cast<size_t>(length));
        ASSERT_TRUE(app.WriteProfileString("Long", "Text", value.c_str())) << length;
        // The default differs from every stored text, so length 0 proves that an empty value is
        // not taken for a missing key.
        CString back = app.GetProfileString("Long", "Text", "default");
        EXPECT_EQ(length, back.GetLength());
        EXPECT_TRUE(value == static_cast<LPCSTR>(back)) << "length " << length;
    }
}

TEST_F(WinAppProfile, LongerValuesInTheFileAreReadWhole)
{
    // Written straight to the file, since WriteProfileString refuses a text of this length.
    std::string value = VariedText(70000);
    ASSERT_TRUE(WriteFileBytes(folder.Path("app.ini"), "[Long]\r\nText=" + value + "\r\n"));
    CString back = app.GetProfileString("Long", "Text");
    EXPECT_EQ(70000, back.GetLength());
    EXPECT_TRUE(value == static_cast<LPCSTR>(back));
}

TEST_F(WinAppProfile, TooLongTextsAreRefused)
{
    // The platform would store them cut or empty; the old value stays instead.
    ASSERT_TRUE(app.WriteProfileString("Long", "Text", "old"));
    for (size_t length : {static_cast<size_t>(AFX_PROFILE_MAX_TEXT) + 1, size_t(40000), size_t(70000)}) {
        std::string value = VariedText(length);
        EXPECT_FALSE(app.WriteProfileString("Long", "Text", value.c_str())) << length;
        EXPECT_FALSE(app.WriteProfileString("Long", value.c_str(), "v")) << "key of " << length;
        EXPECT_FALSE(app.WriteProfileString(value.c_str(), "Text", "v")) << "section of " << length;
        EXPECT_STREQ("old", app.GetProfileString("Long", "Text"));
    }
}

} // namespace
