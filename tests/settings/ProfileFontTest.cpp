// Tests of ReadProfileFont and WriteProfileFont: the 14 font keys, their order, defaults and limits.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/windows/CWinApp.h"
#include "settings/ProfileFont.h"

#include "TestFolder.h"

namespace {

// Checks how a LOGFONT travels through INI keys, one key per field, with WriteProfileFont and
// ReadProfileFont. The fixture runs each of its tests twice, against a named INI file and, with a
// NULL file argument, against the application profile; FileArg and Written keep argument and file
// in step. SetIniText plants text that the writer would not produce, and Poisoned shows which
// fields a read really set. The height decides everything: without a nonzero one nothing is
// written and nothing more is read.
const char* const kFontKeys[] = {
    "Height", "Width", "Escapement", "Orientation", "Weight", "Italic", "Underline",
    "StrikeOut", "CharSet", "OutPrecision", "ClipPrecision", "Quality", "PitchAndFamily",
    "FaceName",
};

// A description with a different value in every field.
LOGFONT SampleFont()
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -17;
    lf.lfWidth = 3;
    lf.lfEscapement = 900;
    lf.lfOrientation = 450;
    lf.lfWeight = 700;
    // The three flags are 1, 2 and 4 and not all 1, so that two swapped keys would show in the
    // round trip.
    lf.lfItalic = 1;
    lf.lfUnderline = 2;
    lf.lfStrikeOut = 4;
    lf.lfCharSet = 204;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 5;
    lf.lfQuality = 6;
    lf.lfPitchAndFamily = 0x31;
    strcpy(lf.lfFaceName, "Courier New");
    return lf;
}

// Every field of a LOGFONT filled with one byte, so that untouched fields show.
LOGFONT Poisoned()
{
    LOGFONT lf;
    memset(&lf, 0x5A, sizeof(lf));
    return lf;
}

enum Target { kNamedIni, kApplicationProfile };

class ProfileFont : public ::testing::TestWithParam<Target>
{
protected:
    ProfileFont() : app("SettingsTest"), appIni(folder.Path("app.ini")), namedIni(folder.Path("named.ini"))
    {
        // Sends the application profile to a file in the test folder, where Written can find it.
        app.SetProfileFile(appIni.c_str());
    }

    const char* FileArg() const { return GetParam() == kNamedIni ? namedIni.c_str() : NULL; }
    const std::string& Written() const { return GetParam() == kNamedIni ? namedIni : appIni; }

    // Puts raw INI text into the file this target reads.
    void SetIniText(const std::string& text)
    {
        WritePrivateProfileStringA(NULL, NULL, NULL, NULL);   // drop any cached copy
        ASSERT_TRUE(WriteFileBytes(Written(), text));
    }

    // Members are initialized in this order, and the constructor asks folder for both paths, so
    // folder has to stay above the strings.
    CTestFolder folder;
    CWinApp app;
    std::string appIni;
    std::string namedIni;
};

TEST_P(ProfileFont, RoundTripKeepsEveryField)
{
    LOGFONT written = SampleFont();
    WriteProfileFont(FileArg(), "Font", &written);
    LOGFONT read = Poisoned();
    ASSERT_TRUE(ReadProfileFont(FileArg(), "Font", &read));
    // The 28 bytes before the face name are compared as a block. The name is compared as a string,
    // because INI text doesn't carry the bytes after its zero.
    EXPECT_EQ(0, memcmp(&written, &read, offsetof(LOGFONT, lfFaceName)));
    EXPECT_STREQ("Courier New", read.lfFaceName);
}

TEST_P(ProfileFont, KeysAreWrittenInOrder)
{
    LOGFONT lf = SampleFont();
    WriteProfileFont(FileArg(), "Font", &lf);
    std::vector<std::string> keys = IniKeysOf(ReadFileBytes(Written()), "Font");
    // The count has to be asserted first, as the loop uses it to index the 14 entries of
    // kFontKeys.
    ASSERT_EQ(14u, keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(kFontKeys[i], keys[i]) << "key " << i;
    std::string text = ReadFileBytes(Written());
    EXPECT_NE(std::string::npos, text.find("Height=-17\r\n")) << text;
    // Byte fields are written as decimal numbers: 0x31 is 3 * 16 + 1 = 49.
    EXPECT_NE(std::string::npos, text.find("PitchAndFamily=49\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("FaceName=Courier New")) << text;
}

TEST_P(ProfileFont, ZeroHeightWritesNothing)
{
    LOGFONT lf = SampleFont();
    // Reading takes a height of 0 as no font, so keys stored with it could never be read back.
    lf.lfHeight = 0;
    WriteProfileFont(FileArg(), "Font", &lf);
    EXPECT_TRUE(IniKeysOf(ReadFileBytes(Written()), "Font").empty());
}

TEST_P(ProfileFont, NoHeightMeansNoFont)
{
    // The other keys are there, but "Height" is 0 or missing: nothing is read past it.
    const std::string rest =
        "Width=3\r\nWeight=700\r\nItalic=1\r\nCharSet=204\r\nFaceName=Arial\r\n";
    // A missing key, a zero, an empty value and a word all read as height 0.
    for (const char* height : {"", "Height=0\r\n", "Height=\r\n", "Height=abc\r\n"}) {
        SetIniText(std::string("[Font]\r\n") + height + rest);
        LOGFONT lf = Poisoned();
        EXPECT_FALSE(ReadProfileFont(FileArg(), "Font", &lf)) << "'" << height << "'";
        // The height is stored even when the read fails, so it turns from the poison value into 0.
        EXPECT_EQ(0, lf.lfHeight);
        LOGFONT untouched = Poisoned();
        // From lfWidth on, 60 - 4 = 56 bytes must still hold the poison byte.
        EXPECT_EQ(0, memcmp(&untouched.lfWidth, &lf.lfWidth, sizeof(lf) - sizeof(lf.lfHeight)))
            << "fields after lfHeight stay as they were";
    }
}

TEST_P(ProfileFont, MissingKeysTakeTheirDefaults)
{
    SetIniText("[Font]\r\nHeight=-11\r\n");
    LOGFONT lf = Poisoned();
    ASSERT_TRUE(ReadProfileFont(FileArg(), "Font", &lf));
    LOGFONT expected;
    memset(&expected, 0, sizeof(expected));
    expected.lfHeight = -11;
    // Missing numeric keys give 0, and the poison bytes are all replaced.
    EXPECT_EQ(0, memcmp(&expected, &lf, offsetof(LOGFONT, lfFaceName)));
    EXPECT_STREQ("System", lf.lfFaceName);
}

TEST_P(ProfileFont, ByteFieldsTakeTheLowByte)
{
    // Each byte field keeps its value modulo 256: 257 gives 1, -1 gives 255, 512 gives 0, -2 gives
    // 254, 259 gives 3, 65535 gives 255, 1025 gives 1 and 290 gives 34. The weight of 70000 is
    // above 65535, so a cut to 16 bits would show as well.
    SetIniText("[Font]\r\nHeight=12\r\nWeight=70000\r\nItalic=257\r\nUnderline=-1\r\n"
               "StrikeOut=512\r\nCharSet=-2\r\nOutPrecision=259\r\nClipPrecision=65535\r\n"
               "Quality=1025\r\nPitchAndFamily=290\r\n");
    LOGFONT lf = Poisoned();
    ASSERT_TRUE(ReadProfileFont(FileArg(), "Font", &lf));
    EXPECT_EQ(70000, lf.lfWeight) << "LONG fields keep the whole value";
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(255, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(254, lf.lfCharSet);
    EXPECT_EQ(3, lf.lfOutPrecision);
    EXPECT_EQ(255, lf.lfClipPrecision);
    EXPECT_EQ(1, lf.lfQuality);
    EXPECT_EQ(34, lf.lfPitchAndFamily);
}

TEST_P(ProfileFont, FaceNameIsCutTo31Characters)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";   // 36 characters
    // The lengths lie around the limit: 30 and 31 characters come back whole, 32 and 36 are cut to
    // 31 so that the zero fits in the array.
    for (size_t length : {30u, 31u, 32u, 36u}) {
        SetIniText("[Font]\r\nHeight=10\r\nFaceName=" + longName.substr(0, length) + "\r\n");
        LOGFONT lf = Poisoned();
        ASSERT_TRUE(ReadProfileFont(FileArg(), "Font", &lf));
        EXPECT_EQ(longName.substr(0, std::min<size_t>(length, 31)), lf.lfFaceName) << length;
    }
}

TEST_P(ProfileFont, FullLengthFaceNameWithoutZeroIsWrittenBounded)
{
    // A description whose 32 face-name bytes hold no zero is written with those 32 characters.
    LOGFONT lf = SampleFont();
    // Taken as an ordinary string, this name would run on past the structure, so the writer has to
    // stop at 32 characters by itself. Reading would give back only 31 of them.
    memset(lf.lfFaceName, 'F', sizeof(lf.lfFaceName));
    WriteProfileFont(FileArg(), "Font", &lf);
    std::string text = ReadFileBytes(Written());
    EXPECT_NE(std::string::npos, text.find("FaceName=" + std::string(32, 'F') + "\r\n")) << text;
}

INSTANTIATE_TEST_SUITE_P(BothTargets, ProfileFont,
                         ::testing::Values(kNamedIni, kApplicationProfile),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             // The returned text becomes the last part of the test name, so it has
                             // to be unique and free of spaces.
                             return info.param == kNamedIni ? "NamedIni" : "ApplicationProfile";
                         });

TEST(ProfileFontArguments, NullDescription)
{
    CTestFolder folder;
    std::string ini = folder.Path("font.ini");
    EXPECT_FALSE(ReadProfileFont(ini.c_str(), "Font", NULL));
    WriteProfileFont(ini.c_str(), "Font", NULL);
    // A null description ends the write before the file is touched, so not even an empty INI file
    // appears.
    EXPECT_FALSE(FileExists(ini));
}

} // namespace
