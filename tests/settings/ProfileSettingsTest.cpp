// Tests of CProfileSettings: a derived class's keys loaded and saved through its Exchange.
#include <gtest/gtest.h>

#include "framework/windows/CWinApp.h"
#include "settings/CProfileSettings.h"
#include "settings/Profile.h"

#include "TestFolder.h"

namespace {

// A settings group of the kind the program keeps: its constructor values are the defaults.
class CSampleSettings : public CProfileSettings
{
public:
    // The values set here are what a key missing from the profile leaves in place, so they have to
    // be set before Load runs.
    CSampleSettings() : CProfileSettings("Sample"), Path("C:\\"), Mask("*.rc"), Rec(1) {}

    // One method serves both directions: save tells whether the members are written or read. The
    // order of the calls is the order of the keys in the file.
    void Exchange(BOOL save) override
    {
        ExchangeString("Path", Path, save);
        ExchangeString("Mask", Mask, save);
        ExchangeInt("Rec", Rec, save);
    }

    CString Path;
    CString Mask;
    int Rec;
};

class ProfileSettings : public ::testing::Test
{
protected:
    ProfileSettings() : app("SettingsTest"), appIni(folder.Path("app.ini")), namedIni(folder.Path("named.ini"))
    {
        app.SetProfileFile(appIni.c_str());
    }

    // folder has to be declared before the two strings, whose initializers call it.
    CTestFolder folder;
    CWinApp app;
    std::string appIni;
    std::string namedIni;
};

TEST_F(ProfileSettings, ConstructionTakesTheSectionAndTheApplicationProfile)
{
    CSampleSettings settings;
    EXPECT_STREQ("Sample", settings.Section);
    // A null FileName selects the application profile.
    EXPECT_EQ(nullptr, settings.FileName);
}

TEST_F(ProfileSettings, LoadKeepsDefaultsForMissingKeys)
{
    // Only one of the three keys exists, so Path and Rec have to keep their constructor values.
    ASSERT_TRUE(ProfileWriteString("Sample", "Mask", "*.dlg", NULL));
    CSampleSettings settings;
    settings.Load();
    EXPECT_STREQ("C:\\", settings.Path);
    EXPECT_STREQ("*.dlg", settings.Mask);
    EXPECT_EQ(1, settings.Rec);
}

TEST_F(ProfileSettings, SaveThenLoadRoundTripsInTheApplicationProfile)
{
    CSampleSettings saved;
    saved.Path = "D:\\work\\res";
    saved.Mask = "*.rc;*.h";
    saved.Rec = 0;
    saved.Save();
    std::vector<std::string> keys = IniKeysOf(ReadFileBytes(appIni), "Sample");
    EXPECT_EQ((std::vector<std::string>{"Path", "Mask", "Rec"}), keys);

    CSampleSettings loaded;
    loaded.Load();
    EXPECT_STREQ("D:\\work\\res", loaded.Path);
    EXPECT_STREQ("*.rc;*.h", loaded.Mask);
    EXPECT_EQ(0, loaded.Rec);
}

TEST_F(ProfileSettings, NamedFileIsUsedWhenGiven)
{
    CSampleSettings saved;
    // The pointer comes from a fixture member and so stays valid as long as the settings objects
    // here.
    saved.FileName = namedIni.c_str();
    saved.Rec = 5;
    saved.Save();
    EXPECT_FALSE(FileExists(appIni));

    CSampleSettings fromApp;
    fromApp.Load();
    // 1 is the constructor's default; a 5 would mean that the saved value had reached the
    // application profile.
    EXPECT_EQ(1, fromApp.Rec);
    CSampleSettings fromFile;
    fromFile.FileName = namedIni.c_str();
    fromFile.Load();
    EXPECT_EQ(5, fromFile.Rec);
}

TEST_F(ProfileSettings, BaseClassHasNoKeys)
{
    // Without an override of Exchange neither call touches a key, so no file is created.
    CProfileSettings base("Sample");
    base.Save();
    base.Load();
    EXPECT_FALSE(FileExists(appIni));
}

} // namespace
