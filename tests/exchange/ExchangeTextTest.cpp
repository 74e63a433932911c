// The text conversions of the exchange formats: C escapes both ways, printf conversions, language names.
#include "exchange/CCFormat.h"
#include "exchange/CExchangeText.h"
#include "exchange/CLanguageNames.h"
#include "ExchangeTestUtil.h"

#include <gtest/gtest.h>

using namespace exchangetest;

namespace
{

// What one dictionary text becomes in a catalogue and in XLIFF.
struct CExportCase
{
    const char* pszDictionary; // ANSI, as the dictionary file holds it
    const char* pszPo;         // the msgid lines
    const char* pszXliff;      // the source element's content
};

const CExportCase kExportCases[] = {
    { "Open", "msgid \"Open\"\n", "Open" },
    // The escapes a translator types stand for their characters.
    { "Say \\\"hi\\\"", "msgid \"Say \\\"hi\\\"\"\n", "Say \"hi\"" },
    { "a\\\\b", "msgid \"a\\\\b\"\n", "a\\b" },
    { "Tab\\there", "msgid \"Tab\\there\"\n", "Tab\there" },
    { "Line\\nTwo", "msgid \"\"\n\"Line\\n\"\n\"Two\"\n", "Line\nTwo" },
    { "End\\r\\n", "msgid \"End\\r\\n\"\n", "End&#13;\n" },
    { "\\x41\\102\\'", "msgid \"AB'\"\n", "AB'" },
    { "\\xE9t\\351", "msgid \"\xC3\xA9t\xC3\xA9\"\n", "\xC3\xA9t\xC3\xA9" },
    { "\xE9t\xE9 \x80", "msgid \"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\"\n", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" },
    // A backslash that starts no escape is a backslash.
    { "C:\\path", "msgid \"C:\\\\path\"\n", "C:\\path" },
    { "\\x and \\400", "msgid \"\\\\x and \\\\400\"\n", "\\x and \\400" },
    { "end\\", "msgid \"end\\\\\"\n", "end\\" },
    // Markup characters and blanks.
    { "50%% & <b>  ", "msgid \"50%% & <b>  \"\n", "50%% &amp; &lt;b&gt;  " },
    // A real tab typed into the text.
    { "a\tb", "msgid \"a\\tb\"\n", "a\tb" },
    // Characters a format cannot hold keep their escape as text: NUL in a catalogue, controls in XML.
    { "nul\\0", "msgid \"nul\\\\0\"\n", "nul\\0" },
    { "bell\\a", "msgid \"bell\\a\"\n", "bell\\a" },
};

// The msgid lines of the only entry of an exported catalogue.
std::string PoMsgid(const std::string& po)
{
    const size_t nHeaderEnd = po.find("\n\n");
    const size_t nStart = po.find("msgid", nHeaderEnd);
    const size_t nEnd = po.find("msgstr", nStart);
    return po.substr(nStart, nEnd - nStart);
}

std::string XliffSource(const std::string& xliff)
{
    const size_t nStart = xliff.find("<source>") + 8;
    return xliff.substr(nStart, xliff.find("</source>") - nStart);
}

TEST(ExchangeTextTest, ExportWritesTheCharactersTheEscapesStandFor)
{
    CTestFolder folder;
    for (const CExportCase& c : kExportCases)
    {
        SCOPED_TRACE(c.pszDictionary);
        CDictionary dict;
        MakeDictionary(dict, folder, { { c.pszDictionary, "" } });
        ASSERT_EQ(1, dict.GetCount());
        EXPECT_EQ(c.pszPo, PoMsgid(Export(dict, EXCHANGE_PO)));
        EXPECT_EQ(c.pszXliff, XliffSource(Export(dict, EXCHANGE_XLIFF)));
    }
}

TEST(ExchangeTextTest, ImportWritesCharactersBackAsEscapes)
{
    struct
    {
        const char* pszUtf8;
        const char* pszDictionary;
    } const cases[] = {
        { "Say \"hi\"", "Say \\\"hi\\\"" },
        { "C:\\path", "C:\\\\path" },
        { "Line\nTwo\tx\r", "Line\\nTwo\\tx\\r" },
        { "\x07\x08\x0B\x0C", "\\a\\b\\v\\f" },
        // Other controls as three octal digits, so that a digit after one stays a digit.
        { "\x01" "2\x7F", "\\0012\\177" },
        { "l'\xC3\xA9t\xC3\xA9 100% & <b>", "l'\xE9t\xE9 100% & <b>" },
        { "\xE2\x82\xAC", "\x80" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszUtf8);
        CString str;
        CLostCharacters lost;
        ASSERT_TRUE(CExchangeText::ToDictionaryText(c.pszUtf8, (int)strlen(c.pszUtf8), str, lost));
        EXPECT_STREQ(c.pszDictionary, (LPCSTR)str);
        EXPECT_TRUE(lost.IsEmpty());
    }
}

TEST(ExchangeTextTest, LongTextsComeBackAsTheirShortPiecesDo)
{
    // Short texts are converted byte for byte, long ones and those with letters the code page lacks
    // through UTF-16: both ways must agree.
    const char* const pieces[] = { "Say \"hi\" C:\\x ", "Line\nTwo\tx\r\x01" "2\x7F ",
                                   "l'\xC3\xA9t\xC3\xA9 \xE2\x82\xAC ", "\xC5\xBC\xC3\xA9 " };
    for (const char* pszPiece : pieces)
    {
        SCOPED_TRACE(pszPiece);
        CString strShort;
        CLostCharacters shortLost;
        ASSERT_TRUE(CExchangeText::ToDictionaryText(pszPiece, (int)strlen(pszPiece), strShort, shortLost));
        std::string longText, expected;
        for (int i = 0; i < 40; i++)
        {
            longText += pszPiece;
            expected += (LPCSTR)strShort;
        }
        CString strLong;
        CLostCharacters longLost;
        ASSERT_TRUE(CExchangeText::ToDictionaryText(longText.data(), (int)longText.size(), strLong, longLost));
        EXPECT_EQ(expected, std::string((LPCSTR)strLong));
        EXPECT_EQ(shortLost.GetCount(), longLost.GetCount());
    }
}

TEST(ExchangeTextTest, ImportNamesLettersTheCodePageLacksAndRefusesBrokenUtf8)
{
    CString str;
    CLostCharacters lost;
    const char polish[] = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
    ASSERT_TRUE(CExchangeText::ToDictionaryText(polish, (int)strlen(polish), str, lost));
    EXPECT_STREQ("Za?\xF3??", (LPCSTR)str);
    EXPECT_EQ("U+017C, U+0142 and U+0107 are not in code page 1252", lost.DescribeCodes());

    const char* const broken[] = { "\xC3", "a\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xE2\x82" };
    for (const char* psz : broken)
    {
        SCOPED_TRACE(psz);
        EXPECT_FALSE(CExchangeText::ToDictionaryText(psz, (int)strlen(psz), str, lost));
    }
}

TEST(ExchangeTextTest, EveryTextWithoutControlCharactersComesBackByteForByte)
{
    // Every byte from 0x20 up but DEL (a control character), and the escapes as import writes them.
    std::vector<std::string> texts = { "\\n\\t\\r\\\\\\\"", "\\a\\b\\f\\v", "C:\\\\Windows\\\\x", "\\001\\177" };
    for (int b = 0x20; b < 0x100; b++)
        if (b != '\\' && b != '"' && b != 0x7F)
            texts.push_back(std::string(1, (char)b) + "x");
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        std::string utf8;
        CExchangeText::AppendExported(text.data(), (int)text.size(), CExchangeText::targetPo, utf8);
        CString back;
        CLostCharacters lost;
        ASSERT_TRUE(CExchangeText::ToDictionaryText(utf8.data(), (int)utf8.size(), back, lost));
        EXPECT_EQ(text, std::string((LPCSTR)back, back.GetLength()));
    }
}

TEST(ExchangeTextTest, CFormatConversions)
{
    struct
    {
        const char* pszSource;
        const char* pszTranslation;
        BOOL bCFormat;  // the source is a C format string with conversions
        BOOL bMatches;  // the translation's conversions are the source's
    } const cases[] = {
        { "%d files", "%d fichiers", TRUE, TRUE },
        { "%d files", "%s fichiers", TRUE, FALSE },
        { "%d of %s", "%2$s: %1$d", TRUE, TRUE },
        { "%d of %s", "%1$s: %2$d", TRUE, FALSE },
        { "%5.2f%% %-*s %lu", "%5.2f%% %-*s %lu", TRUE, TRUE },
        { "%ld", "%d", TRUE, FALSE },
        { "%i and %x", "%d and %X", TRUE, TRUE },
        { "at 100%!", "\xE0 100%!", FALSE, FALSE },
        { "%1 and %2", "%2 et %1", FALSE, FALSE },
        { "50%%", "50%%", FALSE, TRUE },
        { "%1$d and %d", "", FALSE, FALSE },
        { "%2$d", "%2$d", FALSE, FALSE },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszSource);
        EXPECT_EQ(c.bCFormat, CCFormat::IsCFormat(c.pszSource, strlen(c.pszSource)));
        EXPECT_EQ(c.bMatches,
                  CCFormat::Matches(c.pszSource, strlen(c.pszSource), c.pszTranslation, strlen(c.pszTranslation)));
    }
}

TEST(ExchangeTextTest, LanguageCodes)
{
    struct
    {
        const char* pszName;
        const char* pszCode; // NULL: none
        BOOL bWasCode;
    } const cases[] = {
        { "French", "fr", FALSE }, { "fran\xE7" "ais", "fr", FALSE }, { " GERMAN ", "de", FALSE },
        { "Espa\xF1ol", "es", FALSE }, { "fr", "fr", TRUE }, { "pt-BR", "pt-BR", TRUE },
        { "zh_Hant", "zh_Hant", TRUE }, { "Klingon", NULL, FALSE }, { "", NULL, FALSE }, { "f", NULL, FALSE },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CString strCode;
        BOOL bWasCode = FALSE;
        EXPECT_EQ(c.pszCode != NULL, CLanguageNames::CodeOf(c.pszName, strCode, &bWasCode));
        EXPECT_STREQ(c.pszCode != NULL ? c.pszCode : "", (LPCSTR)strCode);
        EXPECT_EQ(c.bWasCode, bWasCode);
    }
}

} // namespace
