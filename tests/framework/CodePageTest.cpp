// The conversion between UTF-16 and the ANSI code page: exact, or refused with the characters named.
#include "framework/base/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CWideString W(std::initializer_list<unsigned> units)
{
    CWideString s;
    for (unsigned u : units)
        s.push_back(static_cast<WCHAR>(u));
    return s;
}

struct Case {
    const char* what;
    CWideString text;
    const char* ansi;      // the converted bytes, '?' where a character was lost
    bool fits;
    const char* described; // the lost characters' message in UTF-8, "" when none
};

TEST(CodePage, TextsConvertExactlyOrNameWhatIsLost)
{
    const Case cases[] = {
        {"ASCII", W({'O', 'p', 'e', 'n'}), "Open", true, ""},
        {"cp1252 letters and signs", W({0xE9, 0xE8, 0xFC, 0xDF, 0x20AC, 0x2013, 0x153}), "\xE9\xE8\xFC\xDF\x80\x96\x9C", true, ""},
        // 'ó' is in the code page; 'ż', 'ł', 'ć' are not and get no look-alike.
        {"Polish", W({'Z', 'a', 0x17C, 0xF3, 0x142, 0x107}), "Za?\xF3??", false,
         "'\xC5\xBC', '\xC5\x82' and '\xC4\x87' are not in code page 1252"},
        {"Polish and Cyrillic", W({'Z', 'a', 0x17C, 0xF3, 0x142, 0x107, ' ', 0x41F, 0x440, 0x438, 0x432, 0x435, 0x442}),
         "Za?\xF3?? ??????", false,
         "'\xC5\xBC', '\xC5\x82', '\xC4\x87' and 6 more are not in code page 1252"},
        {"CJK, one character twice", W({0x4E2D, 'x', 0x4E2D}), "?x?", false, "'\xE4\xB8\xAD' is not in code page 1252"},
        {"a lone surrogate", W({'a', 0xD800, 'b'}), "a?b", false, "U+D800 is not in code page 1252"},
        {"a surrogate pair is one character", W({0xD83D, 0xDE00}), "?", false, "'\xF0\x9F\x98\x80' is not in code page 1252"},
        {"two lost characters", W({0x142, 0x41F}), "??", false, "'\xC5\x82' and '\xD0\x9F' are not in code page 1252"},
        // A letter and a combining mark become the precomposed letter the code page has.
        {"e and an acute accent", W({'e', 0x301}), "\xE9", true, ""},
        // 'z' with a dot above has no precomposed form here: the mark is lost, not dropped.
        {"z and a dot above", W({'z', 0x307}), "z?", false, "'\xCC\x87' is not in code page 1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString out;
        CLostCharacters lost;
        EXPECT_EQ(c.fits, WideToAnsi(c.text.data(), static_cast<int>(c.text.size()), out, &lost) != FALSE);
        EXPECT_EQ(std::string(c.ansi), std::string(out.GetString(), out.GetLength()));
        EXPECT_EQ(c.fits, lost.IsEmpty() != FALSE);
        EXPECT_EQ(std::string(c.described), c.fits ? std::string() : lost.DescribeUtf8());
    }
}

TEST(CodePage, EveryByteOfTheCodePageComesBackTheSame)
{
    std::string all;
    for (int b = 1; b < 256; b++)
        all.push_back(static_cast<char>(b));
    CWideString wide = AnsiToWide(all.data(), static_cast<int>(all.size()));
    std::string back;
    CLostCharacters lost;
    // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in cp1252 but read back as themselves.
    EXPECT_TRUE(WideToAnsi(wide.data(), static_cast<int>(wide.size()), back, &lost));
    EXPECT_EQ(all, back);
    EXPECT_TRUE(lost.IsEmpty());
}

TEST(CodePage, NulTerminatedTextStopsAtTheNul)
{
    const WCHAR text[] = {'a', 0x142, 0, 'b'};
    CString out;
    EXPECT_FALSE(WideToAnsi(text, -1, out));
    EXPECT_STREQ("a?", out.GetString());
}

}  // namespace
