// The exports: the catalogue's header and flags, XLIFF's file and states, TMX's units; the round trip.
#include "exchange/CExchange.h"
#include "ExchangeTestUtil.h"

#include <gtest/gtest.h>

using namespace exchangetest;

namespace
{

// Stands in for the caller's format check, which the export reaches through
// CExportOptions::pfnHasError. It looks only at the translation, so a test marks an entry as
// faulty by writing "BAD" into it.
BOOL FormatErrorIfMarked(LPCSTR lpszSource, LPCSTR lpszTranslation, void*)
{
    return strstr(lpszTranslation, "BAD") != NULL;
}

TEST(ExchangeExportTest, CatalogueHeaderFlagsAndEntries)
{
    CTestFolder folder;
    CDictionary dict;
    // Each entry takes its own way through the catalogue writer. "%d BAD %s" is caught by the
    // callback, while "%s restants" and "Ligne" carry no mark and must be found by the writer's
    // own comparison with the source.
    MakeDictionary(dict, folder,
                   { { "Open", "Ouvrir" }, { "Close", "" }, { "%d files", "%d fichiers" },
                     { "%s of %d", "%d BAD %s" }, { "%d left", "%s restants" }, { "Line\\n", "Ligne" } },
                   "French", "Ann Lee", "draft 2");
    CExportOptions options;
    options.pfnHasError = FormatErrorIfMarked;
    CExportReport report;
    const std::string po = Export(dict, EXCHANGE_PO, &report, options);

    // Position 0 pins the order as well as the text: the dictionary's note comes first as a
    // comment, then the header entry with its empty msgid.
    EXPECT_EQ(0u, po.find("# draft 2\nmsgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: made\\n\"\n"));
    // The revision date is matched only up to "20", because the rest of it changes with every run.
    for (const char* pszField : { "\"Last-Translator: Ann Lee\\n\"", "\"Language-Team: French\\n\"",
                                  "\"Language: fr\\n\"", "\"MIME-Version: 1.0\\n\"",
                                  "\"Content-Type: text/plain; charset=UTF-8\\n\"",
                                  "\"Content-Transfer-Encoding: 8bit\\n\"", "\"PO-Revision-Date: 20" })
        EXPECT_NE(std::string::npos, po.find(pszField)) << pszField;
    // c-format where the source has conversions; fuzzy where the check finds an error, and where the
    // catalogue compiler would refuse the translation (other conversions, a line feed at one end only).
    EXPECT_NE(std::string::npos, po.find("\n#, c-format\nmsgid \"%d files\"\nmsgstr \"%d fichiers\"\n"));
    EXPECT_NE(std::string::npos, po.find("\n#, fuzzy, c-format\nmsgid \"%s of %d\"\n"));
    EXPECT_NE(std::string::npos, po.find("\n#, fuzzy, c-format\nmsgid \"%d left\"\n"));
    // The dictionary keeps a line feed as the two characters backslash and n, which is also how a
    // catalogue spells it. The source has no conversion, so fuzzy stands without c-format.
    EXPECT_NE(std::string::npos, po.find("\n#, fuzzy\nmsgid \"Line\\n\"\nmsgstr \"Ligne\"\n"));
    EXPECT_NE(std::string::npos, po.find("\nmsgid \"Close\"\nmsgstr \"\"\n"));
    EXPECT_NE(std::string::npos, po.find("\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n"));
    // The header entry is not counted among the six. Five are translated, all but "Close", and the
    // three fuzzy ones are among those five: "%s of %d", "%d left" and "Line\n".
    EXPECT_EQ(6, report.nWritten);
    EXPECT_EQ(5, report.nTranslated);
    EXPECT_EQ(3, report.nFuzzy);
    EXPECT_TRUE(report.bLanguageGuessed);
    EXPECT_STREQ("fr", (LPCSTR)report.strLanguageCode);
}

// The code written comes from the option if one is given, else from the dictionary's language. A
// known name is turned into its code and reported as guessed, a code stays as it is, and an
// unknown name is written unchanged and reported as unknown.
TEST(ExchangeExportTest, LanguageCodeGivenKnownOrAsItStands)
{
    CTestFolder folder;
    struct
    {
        const char* pszLanguage;
        const char* pszOption;   // --target-language
        const char* pszCode;     // written
        BOOL bGuessed, bUnknown;
    } const cases[] = {
        { "French", "", "fr", TRUE, FALSE },
        { "French", "fr-CA", "fr-CA", FALSE, FALSE },
        { "de", "", "de", FALSE, FALSE },
        { "Klingon", "", "Klingon", FALSE, TRUE },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszLanguage);
        CDictionary dict;
        MakeDictionary(dict, folder, { { "Open", "Ouvrir" } }, c.pszLanguage);
        CExportOptions options;
        options.strTargetLanguage = c.pszOption;
        CExportReport report;
        const std::string xliff = Export(dict, EXCHANGE_XLIFF, &report, options);
        EXPECT_NE(std::string::npos, xliff.find(std::string("target-language=\"") + c.pszCode + "\""));
        EXPECT_EQ(c.bGuessed, report.bLanguageGuessed);
        EXPECT_EQ(c.bUnknown, report.bLanguageUnknown);
        // The catalogue must carry the same code as the XLIFF file, so both writers are held to
        // one rule for the language.
        EXPECT_NE(std::string::npos, Export(dict, EXCHANGE_PO, NULL, options).find(std::string("\"Language: ") + c.pszCode + "\\n\""));
    }
}

TEST(ExchangeExportTest, XliffUnitsAndTmxOnlyTranslated)
{
    CTestFolder folder;
    CDictionary dict;
    // The author and the note hold '&', '<' and '>' so that escaping is checked both in an
    // attribute (contact-name) and in element text (note).
    MakeDictionary(dict, folder, { { "Open", "Ouvrir" }, { "Close", "" } }, "French", "Ann & Bob", "a <note>");
    CExportOptions options;
    options.strSourceLanguage = "en-US";
    const std::string xliff = Export(dict, EXCHANGE_XLIFF, NULL, options);
    EXPECT_NE(std::string::npos, xliff.find("<file original=\"made\" source-language=\"en-US\" target-language=\"fr\" "
                                            "datatype=\"plaintext\""));
    EXPECT_NE(std::string::npos, xliff.find("contact-name=\"Ann &amp; Bob\""));
    EXPECT_NE(std::string::npos, xliff.find("<note>a &lt;note&gt;</note>"));
    // An untranslated entry is still written to XLIFF, with an empty target whose state tells a
    // reader that the translation is missing.
    EXPECT_NE(std::string::npos, xliff.find("<source>Close</source>\n        <target state=\"needs-translation\"/>"));
    EXPECT_NE(std::string::npos, xliff.find("<source>Open</source>\n        <target state=\"translated\">Ouvrir</target>"));

    CExportReport report;
    const std::string tmx = Export(dict, EXCHANGE_TMX, &report, options);
    EXPECT_NE(std::string::npos, tmx.find("srclang=\"en-US\""));
    EXPECT_NE(std::string::npos, tmx.find("<tu>\n      <tuv xml:lang=\"en-US\"><seg>Open</seg></tuv>\n"
                                          "      <tuv xml:lang=\"fr\"><seg>Ouvrir</seg></tuv>\n    </tu>"));
    // TMX pairs two texts in each unit, so the entry without a translation is left out altogether
    // and nWritten drops to 1.
    EXPECT_EQ(std::string::npos, tmx.find("Close"));
    EXPECT_EQ(1, report.nWritten);
}

TEST(ExchangeExportTest, TextsThatStandForTheSameCharactersMakeOneCatalogueEntry)
{
    CTestFolder folder;
    CDictionary dict;
    // The three sources are different dictionary texts for one character: hexadecimal 41 is 65,
    // and octal 101 is 64 + 1 = 65, both 'A'. A catalogue may not hold the same msgid twice, so
    // one is written and the other two are counted in nSameText.
    MakeDictionary(dict, folder, { { "A", "a" }, { "\\x41", "b" }, { "\\101", "c" } });
    CExportReport report;
    const std::string po = Export(dict, EXCHANGE_PO, &report);
    EXPECT_NE(std::string::npos, po.find("msgid \"A\"\nmsgstr \"a\"\n"));
    EXPECT_EQ(1, report.nWritten);
    EXPECT_EQ(2, report.nSameText);
}

TEST(ExchangeExportTest, EscapedLettersOfTheCodePageMeetTheirPlainText)
{
    // The escaped source used to be matched against the plain one's bytes as UTF-8: both were written.
    CTestFolder folder;
    CDictionary dict;
    // Byte E9 is 233, and octal 351 is 192 + 40 + 1 = 233, so the four sources make two pairs. In
    // the second pair the plain text's "d" is written although the escaped source stands before it
    // in this list.
    MakeDictionary(dict, folder, { { "caf\xE9", "a" }, { "caf\\xe9", "b" }, { "caf\\351 \\x41", "c" },
                                   { "caf\xE9 A", "d" } });
    CExportReport report;
    const std::string po = Export(dict, EXCHANGE_PO, &report);
    EXPECT_NE(std::string::npos, po.find("msgid \"caf\xC3\xA9\"\nmsgstr \"a\"\n"));
    EXPECT_NE(std::string::npos, po.find("msgid \"caf\xC3\xA9 A\"\nmsgstr \"d\"\n"));
    EXPECT_EQ(2, report.nWritten);
    EXPECT_EQ(2, report.nSameText);
}

// Every awkward text: escapes, quotes, '&', '%', markup, trailing blanks, every letter of code page 1252.
Entries AwkwardEntries()
{
    Entries entries = {
        { "Line\\nTwo\\tTab\\r", "Ligne\\nDeux\\tTab\\r" },
        { "Say \\\"hi\\\" & go", "Dis \\\"salut\\\" & va" },
        { "C:\\\\Windows\\\\", "C:\\\\Fen\xEAtres\\\\" },
        { "&File", "&Fichier" },
        { "%d of %s at 50%%", "%d sur %s \xE0 50%%" },
        { "%2$s before %1$d", "%1$d avant %2$s" },
        { "<b>bold</b> ]]> 'x'", "<b>gras</b> ]]> 'x'" },
        { "Trailing  ", " lead and trail  " },
        { "Untranslated", "" },
        { "\\a\\001\\177", "\\a\\001\\177" },
        { "l'\xE9t\xE9", "d'\xE9t\xE9" },
    };
    std::string letters;
    // The five bytes passed over have no character in code page 1252, so they could not go through
    // UTF-8 and back by the code page's table. The other 123 of the upper half are all tried.
    for (int b = 0x80; b < 0x100; b++)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            letters += (char)b;
    entries.push_back({ "Letters " + letters, letters });
    return entries;
}

TEST(ExchangeExportTest, RoundTripGivesTheSameDictionary)
{
    CTestFolder folder;
    // TMX is not in the list because it drops untranslated entries, and "Untranslated" could not
    // come back from it.
    for (ExchangeFormat nFormat : { EXCHANGE_PO, EXCHANGE_XLIFF })
    {
        SCOPED_TRACE(ExchangeFormatName(nFormat));
        CDictionary dict;
        // The language is split into two literals because a hexadecimal escape takes every hex
        // digit that follows: in one piece, the 'a' of "ais" would be read as part of \xE7.
        MakeDictionary(dict, folder, AwkwardEntries(), "Fran\xE7" "ais", "\xC5sa & \"Bo\"", "v2 <draft> 100%");
        std::string bytes = Export(dict, nFormat);
        CDictionary back;
        CExchangeReport report;
        ASSERT_TRUE(Import(bytes, nFormat == EXCHANGE_PO ? "x.po" : "x.xlf", back, report))
            << (LPCSTR)report.DescribeError();
        Entries expected = EntriesOf(dict);
        // XML cannot hold control characters (DEL it can): their escapes stay as text, whose
        // backslashes come back as backslashes.
        if (nFormat == EXCHANGE_XLIFF)
            for (auto& e : expected)
                if (e.first == "\\a\\001\\177")
                    e = { "\\\\a\\\\001\\177", "\\\\a\\\\001\\177" };
        Entries actual = EntriesOf(back);
        // Both lists are sorted, so the comparison is about the entries alone and not the order in
        // which the import returns them.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(expected, actual);
        EXPECT_STREQ((LPCSTR)dict.GetLanguage(), (LPCSTR)back.GetLanguage());
        EXPECT_STREQ((LPCSTR)dict.GetAuthor(), (LPCSTR)back.GetAuthor());
        EXPECT_STREQ((LPCSTR)dict.GetNote(), (LPCSTR)back.GetNote());
        // None of the counters goes below zero, so a sum of 0 means that no entry was left out,
        // held back, simplified or robbed of a letter on the way.
        EXPECT_EQ(0, report.nUnfit + report.nNotFinal + report.nLossy + report.nSimplified);

        // Saved and read again, the imported dictionary's file holds the same bytes as the original's.
        const std::string a = folder.Path("a.dic"), b = folder.Path("b.dic");
        ASSERT_TRUE(dict.Save(a.c_str()));
        ASSERT_TRUE(back.Save(b.c_str()));
        std::string bytesA = ReadFileBytes(a), bytesB = ReadFileBytes(b);
        // The time of saving may differ by a second.
        bytesA.erase(bytesA.find(";"), bytesA.find("\r\n", bytesA.find(";")) - bytesA.find(";"));
        bytesB.erase(bytesB.find(";"), bytesB.find("\r\n", bytesB.find(";")) - bytesB.find(";"));
        // Only the catalogue is compared byte for byte. XLIFF returns the control characters'
        // escapes with doubled backslashes, so its saved file differs in that entry.
        if (nFormat == EXCHANGE_PO)
        {
            EXPECT_EQ(bytesA, bytesB);
        }
    }
}

TEST(ExchangeExportTest, ExportToFileByExtension)
{
    CTestFolder folder;
    CDictionary dict;
    MakeDictionary(dict, folder, { { "Open", "Ouvrir" } });
    // "out.XLIFF" shows that the extension is matched without regard to case and that the long
    // form counts as XLIFF too.
    for (const char* pszName : { "out.po", "out.xlf", "out.XLIFF", "out.tmx" })
    {
        SCOPED_TRACE(pszName);
        CExportReport report;
        ASSERT_TRUE(ExportDictionary(dict, folder.Path(pszName).c_str(), CExportOptions(), report));
        const std::string bytes = ReadFileBytes(folder.Path(pszName));
        EXPECT_NE(std::string::npos, bytes.find("Ouvrir"));
        // The format taken from the name must be the one detected in the bytes, which ties the
        // choice of writer to what a reader will later recognise.
        EXPECT_EQ(ExchangeFormatOfName(pszName), DetectExchangeFormat(bytes.data(), bytes.size()));
    }
    CExportReport report;
    // An extension that names no format is refused before anything is created, so no empty file
    // may be left behind. A folder that does not exist fails as well, and the report then gives a
    // reason.
    EXPECT_FALSE(ExportDictionary(dict, folder.Path("out.txt").c_str(), CExportOptions(), report));
    EXPECT_FALSE(FileExists(folder.Path("out.txt")));
    EXPECT_FALSE(ExportDictionary(dict, folder.Path("no/such/out.po").c_str(), CExportOptions(), report));
    EXPECT_FALSE(report.strReason.IsEmpty());
}

} // namespace
