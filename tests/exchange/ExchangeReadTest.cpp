// The readers: catalogues, XLIFF and TMX as entries with their counts; files refused with line and reason; the merge.
#include "dictionary/CMergeEntry.h"
#include "exchange/CExchange.h"
#include "ExchangeTestUtil.h"

#include <gtest/gtest.h>

using namespace exchangetest;

namespace
{

// The length is passed along with the pointer, so bytes that contain zeros, as UTF-16 text does,
// are read to their end. The name serves the messages and does not decide the format.
BOOL Read(const std::string& bytes, LPCSTR lpszName, std::vector<CExchangeEntry>& entries, CExchangeReport& report)
{
    return ReadExchangeData(bytes.data(), bytes.size(), lpszName, entries, report);
}

// Reduces the entries to pairs of source and translation in the order they were read, so that one
// comparison checks texts, count and order together.
Entries Texts(const std::vector<CExchangeEntry>& entries)
{
    Entries out;
    for (const CExchangeEntry& e : entries)
        out.emplace_back((LPCSTR)e.strSource, (LPCSTR)e.strTranslation);
    return out;
}

const char HEADER[] =
    "# Team notes\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language-Team: French <traduc@traduc.org>\\n\"\n"
    "\"Last-Translator: Ann <ann@example.org>\\n\"\n"
    "\"Language: fr\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n";

TEST(ExchangeReadTest, CatalogueEntriesPluralsContextsAndFuzzy)
{
    // Holds one of each kind of entry: a plural, the same msgid in two contexts, a fuzzy one, a
    // msgid spread over several strings, an obsolete one and a msgid written in escapes. In the
    // last, octal 303 251 are the bytes C3 A9, the same as the hexadecimal pair before them.
    const std::string po = std::string(HEADER) +
        "\n#: main.c:10\n#, c-format\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d fichier\"\nmsgstr[1] \"%d fichiers\"\n"
        "\nmsgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n"
        "\nmsgctxt \"button\"\nmsgid \"Open\"\nmsgstr \"Ouvre\"\n"
        "\n#, fuzzy\nmsgid \"Close\"\nmsgstr \"Fermer\"\n"
        "\nmsgid \"\"\n\"Two \\\"lines\\\"\\n\"\n\"here\"\nmsgstr \"\"\n"
        "\n#~ msgid \"Old\"\n#~ msgstr \"Vieux\"\n"
        "\nmsgid \"\\xC3\\xA9t\\303\\251\"\nmsgstr \"summer\"\n";
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read(po, "fr.po", entries, report)) << (LPCSTR)report.DescribeError();
    EXPECT_EQ(EXCHANGE_PO, report.nFormat);
    // The plural keeps its singular source and msgstr[0], the second "Open" gives way to the
    // first, and the fuzzy "Close" comes without its translation. Quotes and line feeds become
    // escapes again, as the dictionary writes them, and the UTF-8 letters become bytes of code
    // page 1252.
    const Entries expected = { { "%d file", "%d fichier" }, { "Open", "Ouvrir" }, { "Close", "" },
                               { "Two \\\"lines\\\"\\nhere", "" }, { "\xE9t\xE9", "summer" } };
    EXPECT_EQ(expected, Texts(entries));
    EXPECT_EQ((std::vector<int>{ 12, 18, 26, 29, 37 }),
              (std::vector<int>{ entries[0].nLine, entries[1].nLine, entries[2].nLine, entries[3].nLine, entries[4].nLine }));
    // Neither the header nor the obsolete "#~" entry counts among the six. Five are taken, because
    // a dictionary has no contexts and can hold "Open" only once.
    EXPECT_EQ(6, report.nEntries);
    EXPECT_EQ(5, report.nTaken);
    EXPECT_EQ(3, report.nSimplified); // the plural entry and both contexts, the second one left out
    EXPECT_EQ(1, report.nNotFinal);
    // The language is the team's name without its address, preferred here to the code "fr" of the
    // Language field. The author keeps the address, and the note loses its comment sign.
    EXPECT_STREQ("French", (LPCSTR)report.strLanguage);
    EXPECT_STREQ("Ann <ann@example.org>", (LPCSTR)report.strAuthor);
    EXPECT_STREQ("Team notes", (LPCSTR)report.strNote);
}

// In a dictionary file a leading '[', ';' or blank would change how a line is read, so such texts
// are left out one by one while the rest of the catalogue is still taken.
TEST(ExchangeReadTest, TextsADictionaryCannotHoldAreNamedAndLeftOut)
{
    const std::string po = std::string(HEADER) +
        "\nmsgid \"[Section]\"\nmsgstr \"x\"\n"
        "\nmsgid \";comment\"\nmsgstr \"x\"\n"
        "\nmsgid \"  indented\"\nmsgstr \"x\"\n"
        "\nmsgid \"Fine\"\nmsgstr \";semicolon\"\n"
        "\nmsgid \"\\tTabbed\"\nmsgstr \"x\"\n";
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read(po, "fr.po", entries, report)) << (LPCSTR)report.DescribeError();
    // The tab gets through because the dictionary text begins with the escape \t, that is with a
    // backslash and not with a blank.
    EXPECT_EQ((Entries{ { "\\tTabbed", "x" } }), Texts(entries));
    EXPECT_EQ(4, report.nUnfit);
    ASSERT_EQ(4u, report.arrUnfit.size());
    EXPECT_EQ(10, report.arrUnfit[0].nLine);
    EXPECT_STREQ("the source text starts with '['", (LPCSTR)report.arrUnfit[0].strReason);
    EXPECT_STREQ("the source text starts with ';'", (LPCSTR)report.arrUnfit[1].strReason);
    EXPECT_STREQ("the source text starts with a blank", (LPCSTR)report.arrUnfit[2].strReason);
    EXPECT_EQ(19, report.arrUnfit[3].nLine);
    EXPECT_STREQ("the translation starts with ';'", (LPCSTR)report.arrUnfit[3].strReason);
}

TEST(ExchangeReadTest, BrokenFilesAreRefusedWithLineAndReason)
{
    struct
    {
        const char* pszName;
        // Turned into a string at its first zero byte, so a sample here cannot contain one.
        const char* pszBytes;
        // Where the reader places the fault. An entry without msgstr is named by its own line,
        // even if the fault shows only at the next msgid or at the end of the file, while XML that
        // is cut off is named by the line where it ends. 0 means that the file as a whole is
        // refused.
        int nLine;
        const char* pszReason;
    } const cases[] = {
        { "a.po", "msgid \"Open\"\nmsgstr \"Ouvrir\n", 2, "a string without its closing quote" },
        { "a.po", "msgid \"Open\"\nmsgstr \"Ouvrir\" x\n", 2, "text after the closing quote of a string" },
        { "a.po", "msgid \"Open\"\nmsgstr \"Ouv\\qrir\"\n", 2, "the unknown escape \\q in a string" },
        { "a.po", "msgid \"Open\"\n\nmsgid \"Close\"\nmsgstr \"\"\n", 1, "the entry before has no msgstr" },
        { "a.po", "msgid \"Open\"\n", 1, "the file ends in an entry without msgstr (it is cut off)" },
        { "a.po", "msgid \"Open\"\nmsgstr \"O\"\nmsgfoo \"x\"\n", 3, "unknown keyword 'msgfoo'" },
        { "a.po", "msgid \"Open\"\nmsgstr[0] \"O\"\n", 2, "msgstr[0] in an entry without msgid_plural" },
        { "a.po", "msgid \"\\xFF\"\nmsgstr \"\"\n", 1, "a string that is not valid UTF-8" },
        { "a.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=KOI8-R\\n\"\n", 1,
          "the charset KOI8-R is not read (only UTF-8, ASCII and ISO-8859-1)" },
        { "a.xlf", "<xliff version=\"1.2\">\n<file>\n<body>\n<trans-unit id=\"1\">\n<source>Open</sou",
          5, "the file ends inside the end tag </sou>" },
        { "a.xlf", "<xliff version=\"1.2\">\n<file>\n<body>\n<trans-unit id=\"1\"><source>Open</source>\n",
          5, "the file ends inside the element <trans-unit> (it is cut off)" },
        { "a.xlf", "<xliff>\n<file>\n</body>\n</xliff>", 3, "the end tag </body> does not match <file>" },
        { "a.xlf", "<xliff><file><body><trans-unit><source>A &nbsp; B</source></trans-unit></body></file></xliff>",
          1, "the entity &nbsp; is not defined" },
        { "a.xlf", "<xliff>\n<file a=\"1\" a=\"2\"/></xliff>", 2, "the attribute a is given twice" },
        { "a.xlf", "<xliff><file/></xliff>\n<xliff/>", 2, "a second root element <xliff>" },
        { "a.xlf", "<xliff><file/></xliff>\ntext", 2, "text after the root element" },
        { "a.xlf", "<xliff><file><body>\n<trans-unit id=\"1\"><target>x</target></trans-unit></body></file></xliff>",
          2, "a trans-unit without a source" },
        { "a.xlf", "<xliff><file><body><trans-unit><source>\xC3(</source></trans-unit></body></file></xliff>",
          1, "the bytes are not UTF-8" },
        { "a.xlf", "<xliff><file><body><trans-unit><source>\x01</source></trans-unit></body></file></xliff>",
          1, "a control character (code 1) is not allowed in XML" },
        { "a.xlf", "<!DOCTYPE xliff [<!ENTITY e \"eee\">]>\n<xliff/>", 1, "a document type with declarations is not read" },
        { "a.xlf", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xliff/>", 1,
          "the encoding ISO-8859-1 is not read (only UTF-8 and UTF-16)" },
        { "a.tmx", "<tmx version=\"1.4\">\n<body><tu/></body></tmx>", 2, "a tu before the header" },
        { "a.tmx", "<tmx version=\"1.4\"><header srclang=\"en\"/>\n<body><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv>",
          2, "the file ends inside the element <tu> (it is cut off)" },
        { "a.xml", "<html/>", 0, "is no PO, XLIFF or TMX file" },
        { "a.po", "[Vocabra 1.0]\r\n[]\r\n[]\r\n", 0, "is a dictionary, not a PO, XLIFF or TMX file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszBytes);
        std::vector<CExchangeEntry> entries;
        CExchangeReport report;
        EXPECT_FALSE(Read(c.pszBytes, c.pszName, entries, report));
        // A refused file gives no entries, not even those read before the fault: in the sample
        // with "msgfoo" a complete entry stands ahead of it, and it must not be returned.
        EXPECT_TRUE(entries.empty());
        EXPECT_EQ(c.nLine, report.nErrorLine);
        EXPECT_STREQ(c.pszReason, (LPCSTR)report.strErrorReason);
        EXPECT_EQ(std::string(c.pszName) + (c.nLine > 0 ? ":" + std::to_string(c.nLine) : std::string()) + ": " +
                      c.pszReason,
                  (LPCSTR)report.DescribeError());
    }
}

// A target without a state, or with "final" or "signed-off", counts as finished. With
// "needs-review-translation" or "new" the entry is taken but its translation is dropped, which
// makes the two in nNotFinal.
TEST(ExchangeReadTest, XliffStatesPluralGroupsAndHeader)
{
    const std::string xliff =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- made by hand -->\n"
        "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
        "<file original=\"x\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">\n"
        "<header><phase-group><phase phase-name=\"t\" process-name=\"translation\" contact-name=\"Bo\"/></phase-group>"
        "<note>first</note><note>second</note></header>\n"
        "<body>\n"
        "<trans-unit id=\"1\"><source>A</source><target>a</target></trans-unit>\n"
        "<trans-unit id=\"2\"><source>B</source><target state=\"final\">b</target></trans-unit>\n"
        "<trans-unit id=\"3\"><source>C</source><target state=\"signed-off\">c</target></trans-unit>\n"
        "<trans-unit id=\"4\"><source>D</source><target state=\"needs-review-translation\">d</target></trans-unit>\n"
        "<trans-unit id=\"5\"><source>E</source><target state=\"new\">e</target></trans-unit>\n"
        "<group restype=\"x-gettext-plurals\">\n"
        "<trans-unit id=\"6[0]\"><source>%d file</source><target>%d Datei</target></trans-unit>\n"
        "<trans-unit id=\"6[1]\"><source>%d files</source><target>%d Dateien</target></trans-unit>\n"
        "</group>\n"
        "<trans-unit id=\"7\"><source>F<g id=\"1\">at</g> &amp; <![CDATA[<raw>]]></source>"
        "<target>f&#233;&#x20AC;</target><note>ignored</note></trans-unit>\n"
        "<bin-unit id=\"8\" mime-type=\"image/png\"><bin-source><external-file href=\"a.png\"/></bin-source></bin-unit>\n"
        "</body></file></xliff>\n";
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read(xliff, "x.xlf", entries, report)) << (LPCSTR)report.DescribeError();
    EXPECT_EQ(EXCHANGE_XLIFF, report.nFormat);
    // The plural group gives one entry, from its first unit, and the bin-unit gives none. In the
    // last unit the inline element's text, the entity and the CDATA section run together into one
    // source, and &#x20AC;, the euro sign, becomes byte 80 of code page 1252.
    const Entries expected = { { "A", "a" }, { "B", "b" }, { "C", "c" }, { "D", "" }, { "E", "" },
                               { "%d file", "%d Datei" }, { "Fat & <raw>", "f\xE9\x80" } };
    EXPECT_EQ(expected, Texts(entries));
    EXPECT_EQ(7, entries[0].nLine);
    EXPECT_EQ(2, report.nNotFinal);
    EXPECT_EQ(2, report.nSimplified);
    EXPECT_STREQ("de", (LPCSTR)report.strLanguage);
    EXPECT_STREQ("en", (LPCSTR)report.strSourceLanguage);
    EXPECT_STREQ("Bo", (LPCSTR)report.strAuthor);
    // The two notes of the file's header are joined with a blank. The note inside unit 7 belongs
    // to that unit and must not turn up here.
    EXPECT_STREQ("first second", (LPCSTR)report.strNote);
}

TEST(ExchangeReadTest, XliffLanguageNoteWithMarkupInside)
{
    // The note's "from" was looked at after its text was read, when the markup inside had replaced it.
    const std::string xliff =
        "<xliff version=\"1.2\"><file source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\">"
        "<header><note from=\"language\">Fr<g id=\"1\" ctype=\"bold\">en</g>ch</note></header>"
        "<body><trans-unit id=\"1\"><source>A</source><target>a</target></trans-unit></body></file></xliff>";
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read(xliff, "x.xlf", entries, report)) << (LPCSTR)report.DescribeError();
    // A note marked from="language" gives the language's name and takes precedence over the code
    // "fr" in target-language. Its text is gathered across the inline element, "Fr" + "en" + "ch",
    // and it is not reported as a note as well.
    EXPECT_STREQ("French", (LPCSTR)report.strLanguage);
    EXPECT_STREQ("", (LPCSTR)report.strNote);
}

// UTF-16 little-endian with its byte order mark.
std::string Utf16(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    // A zero byte after each character makes a little-endian UTF-16 unit only for text of one byte
    // per character. A letter of several UTF-8 bytes would come out as several wrong characters,
    // so callers pass ASCII.
    for (char c : ascii)
    {
        out += c;
        out += '\0';
    }
    return out;
}

// The source is the tuv in the header's srclang, compared without regard to case ("EN-us" finds
// "en-US") and wherever it stands in the unit. The translation is the first tuv in another
// language, so "fr-FR" is taken and "de" passed over.
TEST(ExchangeReadTest, TmxTakesTheSourceLanguageAndTheFirstOther)
{
    const std::string tmx =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
        "<tmx version=\"1.4\"><header srclang=\"EN-us\" creationtool=\"x\" creationtoolversion=\"1\" "
        "segtype=\"sentence\" o-tmf=\"x\" adminlang=\"en\" datatype=\"plaintext\"/>\n<body>\n"
        "<tu tuid=\"1\"><prop type=\"x\">p</prop><tuv xml:lang=\"fr-FR\"><seg>Ouvrir</seg></tuv>"
        "<tuv xml:lang=\"en-US\"><seg>Open</seg></tuv><tuv xml:lang=\"de\"><seg>Offnen</seg></tuv></tu>\n"
        "<tu><tuv lang=\"en-US\"><seg>Bold <bpt i=\"1\">&lt;b&gt;</bpt>x<ept i=\"1\">&lt;/b&gt;</ept></seg></tuv></tu>\n"
        "<tu><tuv xml:lang=\"de\"><seg>Nur Deutsch</seg></tuv></tu>\n"
        "</body></tmx>\n";
    // The same text is read once as plain bytes and once as real UTF-16. Both declare UTF-16, so
    // the first run shows that the bytes themselves, not the declaration, settle how they are
    // decoded.
    for (const std::string& bytes : { tmx, Utf16(tmx) })
    {
        std::vector<CExchangeEntry> entries;
        CExchangeReport report;
        ASSERT_TRUE(Read(bytes, "m.tmx", entries, report)) << (LPCSTR)report.DescribeError();
        EXPECT_EQ(EXCHANGE_TMX, report.nFormat);
        // The second unit has no other language and comes in untranslated. The escaped tags inside
        // bpt and ept are part of its text, so they stay in the source as "<b>" and "</b>".
        EXPECT_EQ((Entries{ { "Open", "Ouvrir" }, { "Bold <b>x</b>", "" } }), Texts(entries));
        EXPECT_STREQ("fr-FR", (LPCSTR)report.strLanguage);
        // The third unit has only a German text and so no source. It is counted as unfit and named
        // by its line, 7, and does not stop the file from being read.
        EXPECT_EQ(1, report.nUnfit);
        ASSERT_EQ(1u, report.arrUnfit.size());
        EXPECT_EQ(7, report.arrUnfit[0].nLine);
    }
}

// Detection looks past comments, a byte order mark, the XML declaration, a document type and a
// namespace prefix to the first telling word. Most of the XML samples are never closed, because
// only the beginning of the file has to be there.
TEST(ExchangeReadTest, FormatByContentNotName)
{
    struct
    {
        const char* pszBytes;
        ExchangeFormat nFormat;
    } const cases[] = {
        { "# comment\n\nmsgid \"\"\nmsgstr \"\"\n", EXCHANGE_PO },
        { "\xEF\xBB\xBFmsgctxt \"a\"\n", EXCHANGE_PO },
        { "<?xml version=\"1.0\"?>\n<!-- c -->\n<xliff version=\"1.2\">", EXCHANGE_XLIFF },
        { "<x:xliff xmlns:x=\"urn:oasis:names:tc:xliff:document:1.2\">", EXCHANGE_XLIFF },
        { "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\"><tmx version=\"1.4\">", EXCHANGE_TMX },
        { "[Vocabra 1.0]\r\n", EXCHANGE_DICTIONARY },
        { "<html>", EXCHANGE_UNKNOWN },
        { "Open\nOuvrir\n", EXCHANGE_UNKNOWN },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszBytes);
        EXPECT_EQ(c.nFormat, DetectExchangeFormat(c.pszBytes, strlen(c.pszBytes)));
    }
    // The size has to come from the string here: strlen would stop at the zero byte after the
    // first '<'.
    const std::string utf16 = Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><tmx version=\"1.4\">");
    EXPECT_EQ(EXCHANGE_TMX, DetectExchangeFormat(utf16.data(), utf16.size()));

    // A catalogue named .xlf is read as a catalogue.
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read("msgid \"Open\"\nmsgstr \"Ouvrir\"\n", "named.xlf", entries, report));
    EXPECT_EQ(EXCHANGE_PO, report.nFormat);
    EXPECT_EQ(1u, entries.size());
}

// The merges take a catalogue's entries by the same rules as a dictionary file's blocks.
TEST(ExchangeReadTest, MergeEntriesAppliesTheReaderFlags)
{
    CTestFolder folder;
    const std::string po = "msgid \"Close\"\nmsgstr \"Fermer\"\n\nmsgid \"Save\"\nmsgstr \"Enregistrer\"\n\n"
                           "msgid \"open\"\nmsgstr \"ouvrir\"\n\nmsgid \"Open\"\nmsgstr \"Ouvre\"\n";
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read(po, "o.po", entries, report));
    struct
    {
        UINT nFlags;
        Entries expected;
    } const cases[] = {
        { DRF_GET_NEW_WORDS, { { "Close", "" }, { "Open", "Ouvrir" }, { "open", "" }, { "Save", "" } } },
        { DRF_GET_TRANSLATIONS, { { "Close", "Fermer" }, { "Open", "Ouvrir" } } },
        { DRF_REPLACE | DRF_ADD, { { "Close", "Fermer" }, { "Open", "Ouvre" }, { "open", "ouvrir" }, { "Save", "Enregistrer" } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nFlags);
        CDictionary dict;
        // Built anew for each case, since a merge changes the dictionary and the next flags must
        // start from the same two entries.
        MakeDictionary(dict, folder, { { "Open", "Ouvrir" }, { "Close", "" } });
        // The filter is switched on so that the check of IsFiltered below means something: the
        // merge has to leave the whole dictionary in view.
        dict.SetNonTranslatedFilter(TRUE);
        CReadReport read;
        ASSERT_TRUE(dict.MergeEntries(entries, c.nFlags, &read));
        EXPECT_EQ(c.expected, EntriesOf(dict));
        EXPECT_FALSE(dict.IsFiltered());
        EXPECT_EQ(0, read.m_nLossy);
        // The catalogue has no header and names no language, so this can only be the dictionary's
        // own, left alone by the merge.
        EXPECT_STREQ("French", (LPCSTR)dict.GetLanguage());
    }
}

TEST(ExchangeReadTest, LettersTheCodePageLacksArePassedOverAndNamed)
{
    const std::string po = "msgid \"Open\"\nmsgstr \"Otw\xC3\xB3rz\"\n\n"          // fits code page 1252
                           "msgid \"Close\"\nmsgstr \"Zamkn\xC4\x85\xC4\x87\"\n\n"  // translation lost letters
                           "msgid \"\xC5\xBB\"\nmsgstr \"\"\n";                     // source lost one
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    ASSERT_TRUE(Read(po, "pl.po", entries, report));
    // Entries are counted, not letters: three letters are lost, two in one translation and one in
    // a source, and the count is 2.
    EXPECT_EQ(2, report.nLossy);

    CDictionary dict;
    CReadReport read;
    // Without a flag to keep them, entries that lost letters are passed over, so only "Open"
    // arrives. Its letter, U+00F3, exists in code page 1252 as byte F3.
    ASSERT_TRUE(dict.MergeEntries(entries, DRF_ADD | DRF_REPLACE, &read));
    EXPECT_EQ((Entries{ { "Open", "Otw\xF3rz" } }), EntriesOf(dict));
    EXPECT_EQ(2, read.m_nLossy);
    ASSERT_EQ(2u, read.m_arrLossy.size());
    EXPECT_EQ(4, read.m_arrLossy[0].nLine);
    EXPECT_EQ("U+0105 and U+0107 are not in code page 1252", read.m_arrLossy[0].lost.DescribeCodes());
    EXPECT_EQ(7, read.m_arrLossy[1].nLine);

    // Kept with '?' where the flags say so; Get new words takes no translation, so only the source counts.
    CDictionary kept;
    ASSERT_TRUE(kept.MergeEntries(entries, DRF_OPEN, &read));
    EXPECT_EQ(3, kept.GetCount());
    CDictionary words;
    ASSERT_TRUE(words.MergeEntries(entries, DRF_GET_NEW_WORDS, &read));
    // The report is used for the third time here. It stood at 2 after the first merge, so 1 also
    // shows that each merge starts its counts afresh. "Close" now enters untranslated and loses
    // nothing, which leaves the entry whose source lost its letter.
    EXPECT_EQ(1, read.m_nLossy);
    EXPECT_EQ(2, words.GetCount());
}

} // namespace
