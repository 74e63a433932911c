// tarvol's export and import, and its merges of a catalogue: what is written, said and refused.
#include "cli/CTarvol.h"
#include "cli/CTarvolConsole.h"
#include "ExchangeTestUtil.h"

#include <gtest/gtest.h>

using namespace exchangetest;

namespace
{

// Keeps the two streams in separate strings instead of printing them, so a test can compare each
// one whole. Both methods append, so a message sent in several pieces still ends up as one text.
class CRecordingConsole : public CTarvolConsole
{
public:
    void Out(LPCSTR lpszText) override { m_out += lpszText; }
    void Err(LPCSTR lpszText) override { m_err += lpszText; }
    // Hands the wording back as it was passed in, with no lookup, so the expected messages can be
    // plain literals.
    CString Text(LPCSTR lpszAnsi) override { return lpszAnsi; }
    std::string m_out, m_err;
};

class TarvolExchangeTest : public ::testing::Test
{
protected:
    // Builds an argument list like the one main gets and returns the tool's exit status. The
    // arguments are taken by value, so the pointers put into argv stay valid until the call is
    // over.
    int Run(std::vector<std::string> args)
    {
        // Cleared before each run, so m_out and m_err hold the text of the last run only.
        m_console.m_out.clear();
        m_console.m_err.clear();
        // The program name takes place 0: Run({ "import", "x" }) passes a count of 3. No null
        // pointer closes the list, so the tool has to go by the count.
        std::vector<const char*> argv{ "tarvol" };
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        // A new tool object for each run; between two runs of a test only the files in m_folder
        // carry over.
        CTarvol tarvol(m_console);
        return tarvol.Run((int)argv.size(), argv.data());
    }
    std::string P(const char* pszName) const { return m_folder.Path(pszName); }

    // The test library builds a new fixture for each test, so neither the folder object nor the
    // console is shared between tests.
    CTestFolder m_folder;
    CRecordingConsole m_console;
};

TEST_F(TarvolExchangeTest, ExportSaysWhatItWrote)
{
    // One entry for each outcome: a good translation, one whose %s does not fit the %d of the
    // source, and an empty one.
    ASSERT_TRUE(WriteFileBytes(P("fr.dic"), DictionaryBytes("French", "Ann", "", { { "Open", "Ouvrir" },
                                                                                  { "%d files", "%s fichiers" },
                                                                                  { "Close", "" } })));
    // The format error does not fail the export: the status stays 0 and the entry still counts as
    // one of the 2 translated.
    EXPECT_EQ(0, Run({ "export", P("fr.dic"), "-o", P("fr.po") }));
    EXPECT_EQ(P("fr.po") + ": 3 entries written as PO, 2 translated, 1 untranslated\n" + P("fr.po") +
                  ": 1 translation written fuzzy: it has a format error\n" + P("fr.po") +
                  ": the language 'French' written as the code 'fr'\n",
              m_console.m_out);
    EXPECT_NE(std::string::npos, ReadFileBytes(P("fr.po")).find("#, fuzzy, c-format\nmsgid \"%d files\""));

    // TMX takes only entries with a translation, so "Close" drops out and 3 becomes 2. The given
    // code also replaces the one derived from 'French', so the line about that is not said.
    EXPECT_EQ(0, Run({ "export", P("fr.dic"), "-o", P("fr.tmx"), "--target-language", "fr-CA" }));
    EXPECT_EQ(P("fr.tmx") + ": 2 entries written as TMX (the translated ones)\n", m_console.m_out);
    EXPECT_NE(std::string::npos, ReadFileBytes(P("fr.tmx")).find("<tuv xml:lang=\"fr-CA\"><seg>Ouvrir</seg>"));
}

// Status 2 stands for a wrong command line, status 1 for a file that cannot be used.
TEST_F(TarvolExchangeTest, WrongUsageAndUnreadableDictionary)
{
    // A valid dictionary, so the rows with status 2 can fail only because of their arguments.
    ASSERT_TRUE(WriteFileBytes(P("fr.dic"), DictionaryBytes("French", "", "", { { "Open", "Ouvrir" } })));
    struct
    {
        std::vector<std::string> args;
        int nStatus;
        // Only a part of the message, as the full text may also hold the path of the test folder.
        const char* pszSaid;
    } const cases[] = {
        { { "export", P("fr.dic") }, 2, "tarvol: -o OUT is needed: the file to write\n" },
        { { "export", P("fr.dic"), "-o", P("fr.txt") }, 2, "tarvol: the name of OUT must end in .po, .xlf, .xliff or .tmx\n" },
        { { "export", P("fr.dic"), "-o", P("fr.po"), "--target-language" }, 2, "tarvol: --target-language needs a language code\n" },
        { { "import", P("fr.po") }, 2, "tarvol: -o DICT is needed: the dictionary to write\n" },
        { { "export", P("none.dic"), "-o", P("x.po") }, 1, ": no such file\n" },
        { { "import", P("fr.dic"), "-o", P("x.dic") }, 1, "fr.dic: is a dictionary, not a PO, XLIFF or TMX file; nothing was written\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszSaid);
        EXPECT_EQ(c.nStatus, Run(c.args));
        EXPECT_NE(std::string::npos, m_console.m_err.find(c.pszSaid)) << m_console.m_err;
    }
    // A refused run must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(FileExists(P("x.po")));
    EXPECT_FALSE(FileExists(P("x.dic")));
    EXPECT_FALSE(FileExists(P("fr.txt")));
}

TEST_F(TarvolExchangeTest, ImportCountsWhatItLeftOutAndRefusesABrokenFile)
{
    // Five entries follow the header. "[x]" and "Print" are left out, which leaves 3: "Open" and
    // "Save" with a translation and "Close" without, because its fuzzy one is dropped. The octal
    // escapes \303\226 are the UTF-8 bytes of U+00D6.
    ASSERT_TRUE(WriteFileBytes(P("in.po"),
                               "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                               "msgid \"Open\"\nmsgstr \"\\303\\226ffnen\"\n\n"
                               "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Schliessen\"\n\n"
                               "msgid \"[x]\"\nmsgstr \"y\"\n\n"
                               // An entry after one with a context used to be taken for its second msgid.
                               "msgctxt \"a\"\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n"
                               "msgid \"Print\"\nmsgstr \"Drucken \xC5\x81\"\n"));
    EXPECT_EQ(0, Run({ "import", P("in.po"), "-o", P("out.dic") }));
    EXPECT_EQ(P("out.dic") + ": 3 entries imported from PO, 2 translated, 1 untranslated\n", m_console.m_out);
    const std::string in = P("in.po");
    EXPECT_EQ("tarvol: " + in + ":11: warning: not taken: the source text starts with '['\n"
              "tarvol: " + in + ": 1 entry not taken: a dictionary file cannot hold its texts\n"
              "tarvol: " + in + ": 1 entry with plural forms or a context taken with the singular text\n"
              "tarvol: " + in + ": 1 translation not taken: fuzzy\n"
              "tarvol: " + in + ":18: warning: codepage: passed over: U+0141 is not in code page 1252\n"
              "tarvol: " + in + ": 1 entry with letters that code page 1252 cannot hold was passed over\n",
              m_console.m_err);
    // Kept as raw bytes, to prove below that failed runs leave the file untouched.
    const std::string dict = ReadFileBytes(P("out.dic"));
    // Position 0 means the file starts with this header; its language comes from the "Language:
    // de" field of the PO file.
    EXPECT_EQ(0u, dict.find("[Vocabra 1.0]\r\n[de]\r\n[]\r\n[]\r\n"));
    // The two UTF-8 bytes have become the single byte 0xD6. The literal is split because the
    // letters "ff" would otherwise be read as part of the hex escape.
    EXPECT_NE(std::string::npos, dict.find("\r\nOpen\r\n\xD6" "ffnen\r\n"));

    // A broken file: named with its line, nothing written, an existing dictionary left as it was.
    ASSERT_TRUE(WriteFileBytes(P("broken.po"), "msgid \"Open\"\nmsgstr \"Ouvrir\"\n\nmsgid \"Close\n"));
    EXPECT_EQ(1, Run({ "import", P("broken.po"), "-o", P("out.dic") }));
    EXPECT_EQ("tarvol: " + P("broken.po") + ":4: a string without its closing quote; nothing was written\n",
              m_console.m_err);
    EXPECT_EQ(dict, ReadFileBytes(P("out.dic")));
    // This merge writes into its second file, so a broken first file must be refused before that
    // one is touched.
    EXPECT_EQ(1, Run({ "translations", P("broken.po"), P("out.dic") }));
    EXPECT_EQ(dict, ReadFileBytes(P("out.dic")));
}

TEST_F(TarvolExchangeTest, MergesTakeAnXliffFileAsOther)
{
    ASSERT_TRUE(WriteFileBytes(P("mine.dic"), DictionaryBytes("French", "Me", "", { { "Open", "Ouvrir" },
                                                                                   { "Close", "" } })));
    // Each unit meets a different state of mine.dic: "Close" has no translation there, "Open" has
    // another one, and "Save" is missing.
    ASSERT_TRUE(WriteFileBytes(P("other.xlf"),
                               "<xliff version=\"1.2\"><file source-language=\"en\" target-language=\"fr\"><body>"
                               "<trans-unit id=\"1\"><source>Close</source><target>Fermer</target></trans-unit>"
                               "<trans-unit id=\"2\"><source>Open</source><target>Ouvre</target></trans-unit>"
                               "<trans-unit id=\"3\"><source>Save</source><target state=\"new\">Sauver</target></trans-unit>"
                               "</body></file></xliff>"));
    // Adds missing source texts only: "Close" stays empty although the other file has "Fermer".
    // "Save" arrives empty because its target, in state "new", was dropped on reading.
    EXPECT_EQ(0, Run({ "new-words", P("other.xlf"), P("mine.dic"), "-o", P("words.dic") }));
    EXPECT_EQ("tarvol: " + P("other.xlf") + ": 1 translation not taken: not in a final state\n", m_console.m_err);
    CDictionary words;
    ASSERT_TRUE(words.Load(P("words.dic").c_str()));
    EXPECT_EQ((Entries{ { "Close", "" }, { "Open", "Ouvrir" }, { "Save", "" } }), EntriesOf(words));
    // Without -o the result goes into mine.dic itself. The empty "Close" is filled, "Ouvrir" is
    // kept over "Ouvre", and "Save" is not added.
    EXPECT_EQ(0, Run({ "translations", P("other.xlf"), P("mine.dic") }));
    CDictionary mine;
    ASSERT_TRUE(mine.Load(P("mine.dic").c_str()));
    EXPECT_EQ((Entries{ { "Close", "Fermer" }, { "Open", "Ouvrir" } }), EntriesOf(mine));
    // The merge must keep the header of the user's own dictionary, not only its entries.
    EXPECT_STREQ("Me", (LPCSTR)mine.GetAuthor());
}

} // namespace
