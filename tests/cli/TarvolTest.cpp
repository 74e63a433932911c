// End-to-end tests of tarvol's commands on small fixtures: outputs, written files, errors, exit statuses.
#include "cli/CTarvol.h"
#include "cli/CTarvolConsole.h"
#include "dictionary/CDictionary.h"
#include "dictionary/CTextFile.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#ifndef _WIN32
#include <filesystem>
#include <sys/stat.h>
#endif

namespace
{

// Runs tarvol's commands inside the test process through CTarvol::Run and judges them by exit
// status, recorded output and the files left in a temporary tree. The recording console stands in
// for the terminal and keeps standard output and standard error apart. The fixture's Run clears
// both texts first, so they hold the last command's output. In these tests status 0 means done, 1
// means that check found problems or that a file or folder could not be used, and 2 means wrong
// usage.
class CRecordingConsole : public CTarvolConsole
{
public:
    void Out(LPCSTR lpszText) override { m_out += lpszText; }
    void Err(LPCSTR lpszText) override { m_err += lpszText; }
    // Marks the dictionary texts when asked to, to show which parts of the output are such texts.
    CString Text(LPCSTR lpszAnsi) override { return m_bMark ? "<" + CString(lpszAnsi) + ">" : CString(lpszAnsi); }
    std::string m_out;
    std::string m_err;
    // Stays set for later runs of the same test, since Run clears only the two texts.
    bool m_bMark = false;
};

// One translated entry and one without a translation, in unsorted order, so a rewrite by a sorting
// command shows.
const char DICT[] =
    "[Vocabra 1.0]\r\n[French]\r\n[Ann]\r\n[draft]\r\n;01.01.2020 10:00.00\r\n\r\n"
    "Open\r\nOuvrir\r\n\r\nClose\r\n\r\n";
// Shares "Close" with DICT, adds "Save", and has "open", which differs from "Open" only in case.
const char OTHER[] =
    "[Vocabra 1.0]\r\n[German]\r\n[Bob]\r\n[]\r\n;02.02.2020 10:00.00\r\n\r\n"
    "Close\r\nFermer\r\n\r\nSave\r\nEnregistrer\r\n\r\nopen\r\nouvrir\r\n\r\n";
// LF line ends and mixed case: a rewritten file shows both the change to CR LF and an order that
// ignores case.
const char UNSORTED[] =
    "[Vocabra 1.0]\n[L]\n[A]\n[N]\n;x\n\nZeta\nZ\n\nalpha\n\nBeta\nB\n\n";
// An entry without the header lines, which is what makes a file unusable as a dictionary.
const char NOT_A_DICTIONARY[] = "Open\r\nOuvrir\r\n";
// Lines 7, 10, 13, 16, 19: an error and a warning, a warning, nothing, untranslated, two errors.
const char CHECKED[] =
    "[Vocabra 1.0]\r\n[Fran\xE7" "ais]\r\n[]\r\n[]\r\n;01.01.2020 10:00.00\r\n\r\n"
    "OK\r\nD'accord %d\r\n\r\nName: \r\nNom\xA0:\r\n\r\n&Open\r\n&Ouvrir\r\n\r\n"
    "%s of %d\r\n\r\n\r\n&Save\\n\r\nEnregistrer\r\n\r\n";

// UTF-16 LE with its mark: ASCII text in which '#' stands for CYRILLIC CAPITAL PE (not in 1252) and
// '~' for e acute (in it).
std::string Wide(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text)
    {
        unsigned w = c == '#' ? 0x41F : c == '~' ? 0xE9 : static_cast<unsigned char>(c);
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8);
    }
    return out;
}

// Line 10's translation and line 13's source text lost a letter.
const std::string LOSSY = Wide("[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n\r\n"
                               "Open\r\nOuvrir\r\n\r\nClose\r\n#\r\n\r\n#rint\r\nImprimer\r\n\r\n");
// Lines 7 and 13 give one source text twice, with other translations; line 10 is indented.
const char REPEATED[] =
    "[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n\r\n"
    "Open\r\nOuvrir\r\n\r\n  Close\r\nFermer\r\n\r\nOpen\r\nOuvre\r\n\r\n";

class TarvolTest : public ::testing::Test
{
protected:
    int Run(std::vector<std::string> args)
    {
        m_console.m_out.clear();
        m_console.m_err.clear();
        std::vector<const char*> argv{ "tarvol" };
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        CTarvol tarvol(m_console);
        return tarvol.Run((int)argv.size(), argv.data());
    }
    std::string P(const char* pszRelative) const { return (LPCSTR)m_tree.Path(pszRelative).c_str(); }
    std::string Write(const char* pszRelative, const std::string& bytes)
    {
        return (LPCSTR)m_tree.WriteFile(pszRelative, bytes).c_str();
    }
    static std::string Read(const std::string& path) { return ReadFileBytes(path.c_str()); }

    // The file as written after its time line: the five header lines are checked, the rest returned.
    static std::string Body(const std::string& bytes, const char* pszProperties)
    {
        std::string head = std::string("[Vocabra 1.0]\r\n") + pszProperties;
        EXPECT_EQ(0u, bytes.find(head)) << bytes;
        size_t nTime = head.size();
        EXPECT_EQ(';', bytes[nTime]);
        size_t nEnd = bytes.find("\r\n", nTime);
        EXPECT_EQ(20u, nEnd - nTime); // ";dd.mm.yyyy hh:mm.ss"
        return bytes.substr(nEnd + 2);
    }
    static CString Lookup(CDictionary& dict, LPCSTR lpszSource)
    {
        CString str = "(missing)";
        dict.GetTable().Lookup(lpszSource, str);
        return str;
    }

    CTestFolder m_tree;
    CRecordingConsole m_console;
};

TEST_F(TarvolTest, StatsPrintsSevenLines)
{
    std::string dict = Write("d.dict", DICT);
    EXPECT_EQ(0, Run({ "stats", dict }));
    EXPECT_EQ("Language: French\nAuthor: Ann\nNote: draft\nEntries: 2\nTranslated: 1\nUntranslated: 1\nProblems: 0\n",
              m_console.m_out);
    EXPECT_EQ("", m_console.m_err);
}

// A source text given twice counts once, as opened: the last block's translation decides (the format
// error of line 7 is replaced by line 13), and each later block is a problem of its own.
TEST_F(TarvolTest, StatsCountsARepeatedSourceTextOnceAsOpeningTheFile)
{
    std::string dict = Write("r.dict", "[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;01.01.2026 00:00.00\r\n\r\n"
                                       "Open\r\nOuvrir %d\r\n\r\nSave\r\n\r\n\r\nOpen\r\n\r\n\r\n"
                                       "Save\r\nSauver\r\n\r\nQuit\r\nQuitter\r\n");
    EXPECT_EQ(0, Run({ "stats", dict }));
    EXPECT_EQ("Language: \nAuthor: \nNote: \nEntries: 3\nTranslated: 2\nUntranslated: 1\nProblems: 2\n",
              m_console.m_out);
    EXPECT_EQ("", m_console.m_err);
    EXPECT_EQ(0, Run({ "check", dict }));
    EXPECT_EQ(dict + ":13: warning: duplicate: source text also at line 7, with another translation; the one of line 13 is kept\n" +
              dict + ":16: warning: duplicate: source text also at line 10, with another translation; the one of line 16 is kept\n" +
              "0 errors, 2 warnings in 2 entries\n", m_console.m_out);
}

#ifndef _WIN32
namespace
{
// Takes a byte off the file's end at every read, as another program writing it would change it.
void ShortenOnRead(void* pContext)
{
    const std::string& path = *static_cast<const std::string*>(pContext);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
}
} // namespace

// A check of a file that changed while it was read printed its findings and the summary as if it were
// the whole file, and exited 0: now it is refused as stats refuses it.
TEST_F(TarvolTest, AFileChangedWhileItIsCheckedIsRefused)
{
    std::string dict = Write("d.dict", std::string(DICT) + std::string(40, '\n'));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", dict},
                                                 std::vector<std::string>{"check", "--format", "json", dict},
                                                 std::vector<std::string>{"stats", dict}})
    {
        SCOPED_TRACE(args[1]);
        CTextFile::SetReadHook(ShortenOnRead, &dict);
        const int nStatus = Run(args);
        CTextFile::SetReadHook(NULL, NULL);
        EXPECT_EQ(1, nStatus);
        EXPECT_EQ("", m_console.m_out);
        EXPECT_EQ("tarvol: " + dict + ": was changed by another program while it was being read; nothing was written\n",
                  m_console.m_err);
    }
}
#endif

TEST_F(TarvolTest, CheckPrintsEveryProblemThenTheSummary)
{
    std::string dict = Write("d.dict", CHECKED);
    std::string lines = dict + ":7: error: format: translation has an extra %d\n" +
                        dict + ":7: warning: length: translation has 11 characters, more than twice the 2 of the source\n" +
                        dict + ":10: warning: blanks: the source ends with 1 blank, the translation with none\n" +
                        dict + ":19: error: newline: 1 \\n in the source, 0 in the translation\n" +
                        dict + ":19: error: accel: translation has no & key letter, the source has &S\n";
    // Errors make the status 1 even without --warnings.
    EXPECT_EQ(1, Run({ "check", dict }));
    EXPECT_EQ(lines + "3 errors, 2 warnings in 3 entries\n", m_console.m_out);
    EXPECT_EQ("", m_console.m_err);

    // stats counts the same problems.
    EXPECT_EQ(0, Run({ "stats", dict }));
    // Errors and warnings together, 3 + 2; stats itself still ends with 0.
    EXPECT_NE(std::string::npos, m_console.m_out.find("\nUntranslated: 1\nProblems: 5\n")) << m_console.m_out;

    // Warnings alone exit with 0, unless --warnings; --only takes some of the checks.
    EXPECT_EQ(0, Run({ "check", "--only", "length,blanks", dict }));
    EXPECT_EQ(dict + ":7: warning: length: translation has 11 characters, more than twice the 2 of the source\n" +
              dict + ":10: warning: blanks: the source ends with 1 blank, the translation with none\n" +
              "0 errors, 2 warnings in 2 entries\n", m_console.m_out);
    // Also covers the "--only=" form and an option after the file name. With --warnings a single
    // warning turns the status to 1.
    EXPECT_EQ(1, Run({ "check", "--only=blanks", dict, "--warnings" }));
    EXPECT_EQ(dict + ":10: warning: blanks: the source ends with 1 blank, the translation with none\n" +
              "0 errors, 1 warning in 1 entry\n", m_console.m_out);
    // --warnings changes the status only when there is a warning to report.
    EXPECT_EQ(0, Run({ "check", "--only", "shortcut", "--warnings", dict }));
    EXPECT_EQ("0 errors, 0 warnings in 0 entries\n", m_console.m_out);

    // The messages are dictionary texts, the file name is not.
    m_console.m_bMark = true;
    EXPECT_EQ(1, Run({ "check", "--only", "accel", dict }));
    EXPECT_EQ(dict + ":19: error: accel: <translation has no & key letter, the source has &S>\n" +
              "1 error, 0 warnings in 1 entry\n", m_console.m_out);
    EXPECT_EQ(0, Run({ "stats", dict }));
    // Property values are dictionary texts and pass through Text even when empty, hence "<>"; the
    // labels do not.
    EXPECT_EQ(0u, m_console.m_out.find("Language: <Fran\xE7" "ais>\nAuthor: <>\nNote: <>\nEntries: 5\n"))
        << m_console.m_out;
}

TEST_F(TarvolTest, SortWritesTheDictionaryBackSorted)
{
    std::string dict = Write("d.dict", UNSORTED);
    EXPECT_EQ(0, Run({ "sort", dict }));
    EXPECT_EQ("", m_console.m_err);
    EXPECT_EQ("\r\nalpha\r\n\r\nBeta\r\nB\r\n\r\nZeta\r\nZ\r\n\r\n", Body(Read(dict), "[L]\r\n[A]\r\n[N]\r\n"));
    // Replacing leaves no other file behind.
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(m_tree.Path("*").c_str(), &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    do
        if (data.cFileName[0] != '.')
            names.push_back(data.cFileName);
    while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    EXPECT_EQ(std::vector<std::string>{ "d.dict" }, names);
}

TEST_F(TarvolTest, OutputOptionLeavesTheInputAsItWas)
{
    std::string dict = Write("d.dict", UNSORTED);
    EXPECT_EQ(0, Run({ "sort", "-o", P("out.dict"), dict }));
    // Compared byte for byte, so the LF line ends must have survived as well.
    EXPECT_EQ(UNSORTED, Read(dict));
    EXPECT_EQ("\r\nalpha\r\n\r\nBeta\r\nB\r\n\r\nZeta\r\nZ\r\n\r\n",
              Body(Read(P("out.dict")), "[L]\r\n[A]\r\n[N]\r\n"));
}

TEST_F(TarvolTest, NewWordsAddsTheMissingSourceTextsUntranslated)
{
    std::string other = Write("other.dict", OTHER);
    std::string dict = Write("d.dict", DICT);
    EXPECT_EQ(0, Run({ "new-words", other, dict }));
    EXPECT_EQ("", m_console.m_err);
    CDictionary result;
    ASSERT_TRUE(result.Load(dict.c_str()));
    EXPECT_EQ(4, result.GetCount());
    EXPECT_STREQ("Ouvrir", Lookup(result, "Open"));
    EXPECT_STREQ("", Lookup(result, "Close"));
    EXPECT_STREQ("", Lookup(result, "Save"));
    EXPECT_STREQ("", Lookup(result, "open"));
    EXPECT_STREQ("French", result.GetLanguage());
    EXPECT_STREQ("Ann", result.GetAuthor());
    EXPECT_STREQ("draft", result.GetNote());
}

TEST_F(TarvolTest, TranslationsFillsOnlyEmptyTranslations)
{
    std::string other = Write("other.dict", OTHER);
    std::string dict = Write("d.dict", DICT);
    EXPECT_EQ(0, Run({ "translations", other, dict, "-o", P("out.dict") }));
    EXPECT_EQ(DICT, Read(dict));
    // "Close" takes "Fermer", and "Open" keeps its text. "Save" and "open" are not added, since
    // this command brings in no new entries, and the result is written sorted.
    EXPECT_EQ("\r\nClose\r\nFermer\r\n\r\nOpen\r\nOuvrir\r\n\r\n",
              Body(Read(P("out.dict")), "[French]\r\n[Ann]\r\n[draft]\r\n"));
}

TEST_F(TarvolTest, ScanAppendsNewTextsInTheOrderFound)
{
    std::string dict = Write("d.dict", UNSORTED);
    // Two new texts, out of alphabetical order, mixed with two the dictionary has.
    Write("res/a.rc", "${New1} ${Beta}\n${alpha} ${New0}\n");
    Write("res/sub/b.rc", "${New2}\n");
    Write("res/skip.txt", "${Skipped}\n");
    EXPECT_EQ(0, Run({ "scan", dict, P("res"), "--masks", "*.rc", "--recurse" }));
    EXPECT_EQ("", m_console.m_err);
    // The old entries come first and sorted, then the new ones as found: New1 before New0, and the
    // subfolder's New2 last. Beta and alpha are not repeated, and the mask keeps out skip.txt.
    EXPECT_EQ("\r\nalpha\r\n\r\nBeta\r\nB\r\n\r\nZeta\r\nZ\r\n\r\nNew1\r\n\r\nNew0\r\n\r\nNew2\r\n\r\n",
              Body(Read(dict), "[L]\r\n[A]\r\n[N]\r\n"));

    // Without --recurse only the folder's own files; without --masks every file.
    EXPECT_EQ(0, Run({ "scan", P("fresh.dict"), P("res") }));
    std::string fresh = Read(P("fresh.dict"));
    EXPECT_NE(std::string::npos, fresh.find("\r\nSkipped\r\n\r\n"));
    EXPECT_NE(std::string::npos, fresh.find("\r\nNew0\r\n\r\n"));
    // This text stands only in the subfolder, which is not entered without --recurse.
    EXPECT_EQ(std::string::npos, fresh.find("New2"));
}

TEST_F(TarvolTest, ScanOfAMissingDictionaryStartsEmpty)
{
    Write("res/a.rc", "${One}\n");
    EXPECT_EQ(0, Run({ "scan", P("new.dict"), P("res") }));
    // A dictionary started by a scan has all three properties empty.
    EXPECT_EQ("\r\nOne\r\n\r\n", Body(Read(P("new.dict")), "[]\r\n[]\r\n[]\r\n"));
}

TEST_F(TarvolTest, ScanReportsEveryMessageAsPathLineText)
{
    // One problem on each of the first three lines and a good text on the fourth, to see whether
    // reading goes on.
    std::string rc = Write("res/a.rc", "${ Lead}\n${Trail }\n${NoBrace\n${After}\n");
    EXPECT_EQ(0, Run({ "scan", P("d.dict"), P("res") }));
    // Messages go to standard error with the line they belong to, and the status stays 0.
    EXPECT_EQ(rc + ":1: ERROR! Invalid resource. Leading spaces will be deleted.\n" +
              rc + ":2: ERROR! Invalid resource. Training spaces will be deleted.\n" +
              rc + ":3: Closing brace '}' is not found\n",
              m_console.m_err);
    // Texts with outer blanks are stored trimmed, the unclosed one is dropped, and "After" shows
    // that the scan went on behind it.
    EXPECT_EQ("\r\nLead\r\n\r\nTrail\r\n\r\nAfter\r\n\r\n", Body(Read(P("d.dict")), "[]\r\n[]\r\n[]\r\n"));
}

TEST_F(TarvolTest, StrictEndsTheFileAtTheFirstBlankProblem)
{
    Write("res/a.rc", "${Before} ${NoBrace\n${Trail }\n${After}\n");
    std::string rc = (LPCSTR)m_tree.Path("res/a.rc").c_str();
    EXPECT_EQ(0, Run({ "scan", "--strict", P("d.dict"), P("res") }));
    EXPECT_EQ(rc + ":1: Closing brace '}' is not found\n" +
              rc + ":2: ERROR! Invalid resource. Training spaces will be deleted.\n",
              m_console.m_err);
    EXPECT_EQ("\r\nBefore\r\n\r\n", Body(Read(P("d.dict")), "[]\r\n[]\r\n[]\r\n"));
}

// A UTF-16 dictionary with letters the code page cannot hold used to be written back with '?' in their
// place, exit status 0: every writing command now refuses it, writes nothing and leaves the file as it was.
TEST_F(TarvolTest, ALossyDictionaryIsNeverWritten)
{
    const std::string dict = Write("lossy.dict", LOSSY);
    const std::string other = Write("other.dict", OTHER);
    Write("res/a.rc", "${New}\n");
    const std::string out = P("out.dict");
    const std::vector<std::vector<std::string>> commands = {
        { "sort", dict },
        { "sort", dict, "-o", out },
        { "new-words", other, dict },
        { "new-words", other, dict, "-o", out },
        { "translations", other, dict },
        { "translations", other, dict, "-o", out },
        { "scan", dict, P("res") },
        { "scan", dict, P("res"), "-o", out },
    };
    for (const std::vector<std::string>& command : commands)
    {
        SCOPED_TRACE(command[0] + (command.size() > 3 ? " -o" : ""));
        EXPECT_EQ(1, Run(command));
        EXPECT_EQ("", m_console.m_out);
        EXPECT_NE(std::string::npos, m_console.m_err.find(dict + ":10: error: codepage: U+041F is not in code page 1252\n"))
            << m_console.m_err;
        EXPECT_NE(std::string::npos, m_console.m_err.find(dict + ":13: error: codepage:")) << m_console.m_err;
        EXPECT_NE(std::string::npos,
                  m_console.m_err.find(dict + ": 2 entries with letters that code page 1252 cannot hold (read as '?');"
                                              " written they would become '?', so nothing was written\n"))
            << m_console.m_err;
        EXPECT_EQ(LOSSY, Read(dict));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(out.c_str()));
    }

    // stats and check report the letters as errors at their lines.
    EXPECT_EQ(1, Run({ "stats", dict }));
    EXPECT_EQ("Language: \nAuthor: \nNote: \nEntries: 3\nTranslated: 3\nUntranslated: 0\nProblems: 2\n", m_console.m_out);
    EXPECT_NE(std::string::npos, m_console.m_err.find(dict + ":10: error: codepage:")) << m_console.m_err;
    EXPECT_EQ(1, Run({ "check", dict }));
    EXPECT_EQ(dict + ":10: error: codepage: translation: U+041F is not in code page 1252 (read as '?')\n" +
              dict + ":13: error: codepage: source text: U+041F is not in code page 1252 (read as '?')\n" +
              "2 errors, 0 warnings in 2 entries\n", m_console.m_out);
    EXPECT_EQ(0, Run({ "check", "--only", "format", dict }));
    EXPECT_EQ(LOSSY, Read(dict));

    // A UTF-16 file that fits converts and is written as before.
    const std::string fits = Write("fits.dict", Wide("[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n\r\nZ~ro\r\nNull\r\n\r\n"));
    EXPECT_EQ(0, Run({ "sort", fits }));
    EXPECT_EQ("", m_console.m_err);
    EXPECT_EQ("\r\nZ\xE9ro\r\nNull\r\n\r\n", Body(Read(fits), "[]\r\n[]\r\n[]\r\n"));
}

// A merge from a file with such letters takes none of its lossy entries and says how many it passed over.
TEST_F(TarvolTest, AMergeFromALossyFilePassesOverItsLossyEntries)
{
    const std::string lossy = Write("lossy.dict", LOSSY);
    const std::string dict = Write("d.dict", DICT);
    EXPECT_EQ(0, Run({ "translations", lossy, dict }));
    EXPECT_EQ("tarvol: " + lossy + ":10: warning: codepage: passed over: U+041F is not in code page 1252\n" +
              "tarvol: " + lossy + ":13: warning: codepage: passed over: U+041F is not in code page 1252\n" +
              "tarvol: " + lossy + ": 2 entries with letters that code page 1252 cannot hold were passed over\n",
              m_console.m_err);
    EXPECT_EQ("\r\nClose\r\n\r\nOpen\r\nOuvrir\r\n\r\n", Body(Read(dict), "[French]\r\n[Ann]\r\n[draft]\r\n"));

    EXPECT_EQ(0, Run({ "new-words", lossy, dict }));
    EXPECT_NE(std::string::npos, m_console.m_err.find(lossy + ":13: warning: codepage: passed over:")) << m_console.m_err;
    EXPECT_EQ("\r\nClose\r\n\r\nOpen\r\nOuvrir\r\n\r\n", Body(Read(dict), "[French]\r\n[Ann]\r\n[draft]\r\n"));
}

// Repeated source texts and removed leading blanks: warnings of check at their lines, counted by stats,
// and told by a command that writes the file, since the file written keeps only the last block.
TEST_F(TarvolTest, RepeatsAndLeadingBlanksAreTold)
{
    const std::string dict = Write("r.dict", REPEATED);
    EXPECT_EQ(0, Run({ "check", dict }));
    EXPECT_EQ(dict + ":10: warning: source-blanks: leading blanks of the source text are removed on reading\n" +
              dict + ":13: warning: duplicate: source text also at line 7, with another translation; the one of line 13 is kept\n" +
              "0 errors, 2 warnings in 2 entries\n", m_console.m_out);
    EXPECT_EQ(1, Run({ "check", "--warnings", "--only", "duplicate", dict }));
    EXPECT_EQ(dict + ":13: warning: duplicate: source text also at line 7, with another translation; the one of line 13 is kept\n" +
              "0 errors, 1 warning in 1 entry\n", m_console.m_out);
    EXPECT_EQ(0, Run({ "stats", dict }));
    EXPECT_NE(std::string::npos, m_console.m_out.find("\nProblems: 2\n")) << m_console.m_out;
    EXPECT_EQ("", m_console.m_err);

    EXPECT_EQ(0, Run({ "sort", dict }));
    EXPECT_EQ("tarvol: " + dict + ":13: warning: duplicate: source text also at line 7, with another translation; the one of line 13 is kept\n" +
              "tarvol: " + dict + ":10: warning: source-blanks: leading blanks of the source text are removed on reading\n",
              m_console.m_err);
    EXPECT_EQ("\r\nClose\r\nFermer\r\n\r\nOpen\r\nOuvre\r\n\r\n", Body(Read(dict), "[]\r\n[]\r\n[]\r\n"));
}

TEST_F(TarvolTest, HelpGoesToStandardOutput)
{
    EXPECT_EQ(0, Run({ "--help" }));
    EXPECT_EQ(CTarvol::GetUsage(), m_console.m_out);
    const char* commands[] = { "stats", "check", "sort", "new-words", "translations", "scan" };
    for (const char* pszCommand : commands)
    {
        // Help is given although the required arguments are missing, so it must be recognized
        // before they are counted.
        EXPECT_EQ(0, Run({ pszCommand, "--help" })) << pszCommand;
        EXPECT_EQ(CTarvol::GetCommandHelp(pszCommand), m_console.m_out);
        EXPECT_EQ(0u, m_console.m_out.find(std::string("usage: tarvol ") + pszCommand));
        EXPECT_EQ("", m_console.m_err);
    }
    // --help also works between other arguments, and the scan it stands in is not carried out.
    EXPECT_EQ(0, Run({ "scan", "a", "--help", "b" }));
    EXPECT_NE(std::string::npos, m_console.m_out.find("--strict"));
}

TEST_F(TarvolTest, WrongUsageExitsWithTwo)
{
    std::string dict = Write("d.dict", DICT);
    const std::vector<std::vector<std::string>> lines = {
        {},                                         // no command
        { "frobnicate" },                           // unknown command
        { "stats" },                                // missing DICT
        { "stats", dict, dict },                    // one argument too many
        { "stats", dict, "-o", P("x") },            // stats writes nothing
        { "sort", dict, "-o" },                     // -o without its file
        { "sort", dict, "-o", P("x"), "-o", P("y") },
        { "sort", dict, "--recurse" },              // scan's options only for scan
        { "new-words", dict },
        { "translations", dict, dict, dict },
        { "scan", dict },
        { "scan", dict, P("."), "--masks" },
        { "scan", dict, P("."), "--bogus" },
        { "sort", "" },
        { "check" },
        { "check", dict, "--only" },                // --only without its codes
        { "check", dict, "--only", "format,bogus" },
        { "check", dict, "--only", "," },
        { "check", dict, "--only", "accel", "--only", "format" },
        { "check", dict, "-o", P("x") },            // check writes nothing
        { "sort", dict, "--warnings" },
    };
    for (const std::vector<std::string>& line : lines)
    {
        std::string shown;
        for (const std::string& arg : line)
            shown += arg + " ";
        EXPECT_EQ(2, Run(line)) << shown;
        EXPECT_EQ("", m_console.m_out) << shown;
        EXPECT_EQ(0u, m_console.m_err.find("tarvol: ")) << shown;
        EXPECT_NE(std::string::npos, m_console.m_err.find("usage: tarvol")) << shown;
    }
    EXPECT_EQ(DICT, Read(dict));
    EXPECT_FALSE(FileExists(P("x").c_str()));
}

TEST_F(TarvolTest, UnreadableInputsAreNamedAndNothingIsWritten)
{
    std::string dict = Write("d.dict", DICT);
    std::string bad = Write("bad.dict", NOT_A_DICTIONARY);
    std::string missing = P("missing.dict");
    std::string folder = (LPCSTR)m_tree.MakeFolder("folder").c_str();
    struct Case
    {
        std::vector<std::string> line;
        std::vector<std::string> errors; // each must be named on standard error
    };
    const Case cases[] = {
        { { "stats", missing }, { missing + ": no such file" } },
        { { "stats", bad }, { bad + ": not a dictionary" } },
        { { "stats", folder }, { folder + ": is a folder" } },
        { { "check", missing }, { missing + ": no such file" } },
        { { "check", bad }, { bad + ": not a dictionary" } },
        { { "check", folder, "--warnings" }, { folder + ": is a folder" } },
        { { "sort", bad, "-o", P("out.dict") }, { bad + ": not a dictionary" } },
        { { "sort", missing }, { missing + ": no such file" } },
        { { "new-words", bad, dict, "-o", P("out.dict") }, { bad + ": not a dictionary" } },
        { { "new-words", missing, P("gone.dict") }, { missing + ": no such file", P("gone.dict") + ": no such file" } },
        { { "translations", dict, bad }, { bad + ": not a dictionary" } },
        { { "translations", folder, dict }, { folder + ": is a folder" } },
        { { "scan", bad, folder }, { bad + ": not a dictionary" } },
        { { "scan", folder, folder }, { folder + ": is a folder" } },
        { { "scan", P("out.dict"), P("nowhere") }, { P("nowhere") + ": no such folder" } },
        { { "scan", P("out.dict"), dict }, { dict + ": is a file" } },
        { { "sort", dict, "-o", P("no/such/folder/out.dict") }, { P("no/such/folder/out.dict") + ": cannot be written" } },
        { { "sort", dict, "-o", folder }, { folder + ": is a folder" } },
    };
    for (const Case& c : cases)
    {
        std::string shown;
        for (const std::string& arg : c.line)
            shown += arg + " ";
        EXPECT_EQ(1, Run(c.line)) << shown;
        EXPECT_EQ("", m_console.m_out) << shown;
        for (const std::string& error : c.errors)
            EXPECT_NE(std::string::npos, m_console.m_err.find("tarvol: " + error)) << shown << "\n" << m_console.m_err;
        EXPECT_EQ(DICT, Read(dict)) << shown;
        EXPECT_EQ(NOT_A_DICTIONARY, Read(bad)) << shown;
        EXPECT_FALSE(FileExists(P("out.dict").c_str())) << shown;
        EXPECT_FALSE(FileExists(missing.c_str())) << shown;
    }
}

// Targets that are no regular file or are read-only: -o /dev/null used to replace the device with a
// regular file, exit 0, and the reasons were hidden ("cannot be written", "system error 87"). Each is
// refused with its reason, exit 1, and every file keeps its bytes.
TEST_F(TarvolTest, TargetsThatMayNotBeWrittenAreRefused)
{
    std::string dict = Write("d.dict", DICT);
    std::string ro = Write("ro.dict", DICT);
    ASSERT_TRUE(::SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    Write("res/a.rc", "${New}\n");
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
    const std::string pipe = P("pipe.dict");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
#endif
    struct Case
    {
        std::vector<std::string> line;
        std::string error;
    };
    const Case cases[] = {
        { { "sort", dict, "-o", device }, device + ": cannot be written: it is a device, not a regular file" },
#ifndef _WIN32
        { { "sort", dict, "-o", pipe }, pipe + ": cannot be written: it is a named pipe, not a regular file" },
#endif
        { { "sort", ro }, ro + ": cannot be written: the file is read-only" },
        { { "sort", dict, "-o", ro }, ro + ": cannot be written: the file is read-only" },
        { { "new-words", dict, ro }, ro + ": cannot be written: the file is read-only" },
        { { "translations", dict, ro }, ro + ": cannot be written: the file is read-only" },
        { { "scan", ro, P("res") }, ro + ": cannot be written: the file is read-only" },
    };
    for (const Case& c : cases)
    {
        std::string shown;
        for (const std::string& arg : c.line)
            shown += arg + " ";
        EXPECT_EQ(1, Run(c.line)) << shown;
        EXPECT_EQ("", m_console.m_out) << shown;
        EXPECT_EQ("tarvol: " + c.error + "\n", m_console.m_err) << shown;
        EXPECT_EQ(DICT, Read(dict)) << shown;
        EXPECT_EQ(DICT, Read(ro)) << shown;
    }
    ::SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
#ifndef _WIN32
    struct stat st;
    ASSERT_EQ(0, lstat(pipe.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
}

// A dictionary reached through a symbolic link used to become a regular file beside a stale target, and a
// hard link was split: the file the names stand for is written, and every name shows the result.
TEST_F(TarvolTest, LinkedDictionariesStayLinked)
{
    const std::string sorted = "\r\nalpha\r\n\r\nBeta\r\nB\r\n\r\nZeta\r\nZ\r\n\r\n";
    std::string real = Write("real.dict", UNSORTED);
    ASSERT_TRUE(::CreateHardLinkA(P("hard.dict").c_str(), real.c_str(), NULL));
    EXPECT_EQ(0, Run({ "sort", P("hard.dict") })) << m_console.m_err;
    EXPECT_EQ(sorted, Body(Read(real), "[L]\r\n[A]\r\n[N]\r\n"));
    Write("real.dict", UNSORTED); // written in place: the other name sees it
    EXPECT_EQ(UNSORTED, Read(P("hard.dict")));

#ifndef _WIN32
    // (Under Wine a link made by CreateSymbolicLink is not readable as a file at all.)
    ASSERT_TRUE(m_tree.MakeLink("link.dict", "real.dict", FALSE));
    EXPECT_EQ(0, Run({ "sort", P("link.dict") })) << m_console.m_err;
    EXPECT_EQ(sorted, Body(Read(real), "[L]\r\n[A]\r\n[N]\r\n"));
    Write("real.dict", DICT); // still a link
    EXPECT_EQ(DICT, Read(P("link.dict")));
#endif
}

// A name of 251 to 255 characters failed with "system error 206", its temporary name being longer.
TEST_F(TarvolTest, LongNameIsSorted)
{
    const std::string path = P(std::string(255, 'd').c_str());
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(file.Write(UNSORTED, sizeof(UNSORTED) - 1));
    file.Close();
    EXPECT_EQ(0, Run({ "sort", path })) << m_console.m_err;
    EXPECT_EQ("", m_console.m_err);
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    char buf[512];
    std::string bytes(buf, file.Read(buf, sizeof(buf)));
    file.Close();
    EXPECT_EQ("\r\nalpha\r\n\r\nBeta\r\nB\r\n\r\nZeta\r\nZ\r\n\r\n", Body(bytes, "[L]\r\n[A]\r\n[N]\r\n"));
    EXPECT_TRUE(CFile::Remove(path.c_str())); // the tree's clean-up takes only short paths
}

TEST_F(TarvolTest, ScanOfAFileThatCannotBeReadWritesNothing)
{
    std::string dict = Write("d.dict", DICT);
    Write("res/a.rc", "${New}\n");
    std::string locked = Write("res/b.rc", "${Other}\n");
    CFile lock;
    // Held open exclusively, so the scan finds the file but cannot open it.
    ASSERT_TRUE(lock.Open(locked.c_str(), CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(1, Run({ "scan", dict, P("res") }));
    lock.Close();
    EXPECT_NE(std::string::npos, m_console.m_err.find("tarvol: " + locked + ": cannot be read")) << m_console.m_err;
    EXPECT_NE(std::string::npos, m_console.m_err.find("nothing was written"));
    // The text from a.rc, which could be read, is not stored either: one unreadable file stops the
    // whole write.
    EXPECT_EQ(DICT, Read(dict));
}

// An unreadable folder used to be passed over in silence and its files left out, exit status 0: it is
// named as an unreadable file is, and nothing is written.
TEST_F(TarvolTest, ScanOfAFolderThatCannotBeReadWritesNothing)
{
    std::string dict = Write("d.dict", DICT);
    Write("res/a.rc", "${New}\n");
    Write("res/locked/b.rc", "${Other}\n");
    Write("res/z/c.rc", "${Last}\n");
    std::string folder = P("res/locked");
    HANDLE hFolder = ::CreateFileA(folder.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFolder);
    int nStatus = Run({ "scan", dict, P("res"), "--recurse" });
    ::CloseHandle(hFolder);
    EXPECT_EQ(1, nStatus);
    EXPECT_EQ("tarvol: " + folder + ": folder cannot be read: in use by another process\n"
              "tarvol: some files or folders could not be read; nothing was written\n",
              m_console.m_err);
    EXPECT_EQ(DICT, Read(dict));
    EXPECT_EQ(0, Run({ "scan", dict, P("res"), "--recurse" })) << m_console.m_err;
}

// A UTF-16 resource script used to yield no text. Its texts are taken; one the code page cannot hold
// is named with its line and not added (the rest is written, status 0).
TEST_F(TarvolTest, ScanOfUnicodeFilesTakesNothingLossy)
{
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"${Caf\u00E9}\r\n${Za\u017C\u00F3\u0142\u0107}\r\n${\u041C\u0438\u0440} ${Tail}\r\n"))
        utf16 += std::string{ (char)(c & 0xFF), (char)(c >> 8) };
    std::string rc = Write("res/a.rc", utf16);
    std::string utf8 = Write("res/b.rc", "\xEF\xBB\xBF${\xE2\x82\xAC} ${\xE6\xBC\xA2}\n");
    EXPECT_EQ(0, Run({ "scan", P("d.dict"), P("res") }));
    std::string err = m_console.m_err;
    EXPECT_NE(std::string::npos, err.find(rc + ":2: ERROR! Invalid resource. U+017C, U+0142 and U+0107 are not in "
                                               "code page 1252; the text is not added.\n")) << err;
    EXPECT_NE(std::string::npos, err.find(rc + ":3: ERROR! Invalid resource. U+041C, U+0438 and U+0440 are not in "
                                               "code page 1252; the text is not added.\n")) << err;
    EXPECT_NE(std::string::npos, err.find(utf8 + ":1: ERROR! Invalid resource. U+6F22 is not in code page 1252; "
                                                 "the text is not added.\n")) << err;
    std::string body = Body(Read(P("d.dict")), "[]\r\n[]\r\n[]\r\n");
    for (const char* pszText : { "\r\nCaf\xE9\r\n", "\r\nTail\r\n", "\r\n\x80\r\n" })
        EXPECT_NE(std::string::npos, body.find(pszText)) << body;
    EXPECT_EQ(std::string::npos, body.find('?')) << body;
}

// Links back to ancestors used to make the walk exponential, and a named pipe matching the masks
// blocked the scan for ever: both are passed over, and the scan writes what the files hold.
TEST_F(TarvolTest, ScanPassesOverLinkedFoldersAndPipes)
{
    std::string dict = Write("d.dict", DICT);
    Write("res/a.rc", "${New}\n");
    Write("res/sub/b.rc", "${Deeper}\n");
    if (!m_tree.MakeLink("res/sub/X11", ".", TRUE) || !m_tree.MakeLink("res/sub/Release", "..", TRUE))
        GTEST_SKIP() << "symbolic links cannot be made here";
#ifndef _WIN32
    ASSERT_EQ(0, mkfifo(P("res/sub/pipe.rc").c_str(), 0600));
#endif
    EXPECT_EQ(0, Run({ "scan", dict, P("res"), "--recurse", "--masks", "*.rc" })) << m_console.m_err;
    EXPECT_EQ("", m_console.m_err);
    EXPECT_EQ("\r\nClose\r\n\r\nOpen\r\nOuvrir\r\n\r\nNew\r\n\r\nDeeper\r\n\r\n",
              Body(Read(dict), "[French]\r\n[Ann]\r\n[draft]\r\n"));
}

#ifdef _WIN32
// Under Wine, Unix paths on the command line reach the files they name, even with another drive current.
TEST_F(TarvolTest, UnixPathsUnderWine)
{
    typedef char*(CDECL * UnixName)(LPCWSTR);
    UnixName pUnixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (pUnixName == NULL)
        GTEST_SKIP() << "not running under Wine";
    Write("d.dict", UNSORTED);
    Write("res/a.rc", "${Found}\n");
    WCHAR szRoot[MAX_PATH];
    ::MultiByteToWideChar(CP_ACP, 0, m_tree.Root().c_str(), -1, szRoot, MAX_PATH);
    char* pUnix = pUnixName(szRoot);
    ASSERT_NE(nullptr, pUnix);
    std::string root = pUnix;
    ::HeapFree(::GetProcessHeap(), 0, pUnix);
    ASSERT_EQ('/', root[0]);

    char szOld[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, szOld);
    ::SetCurrentDirectoryA("C:\\");
    int nScan = Run({ "scan", root + "/d.dict", root + "/res", "-o", root + "/out.dict" });
    std::string err = m_console.m_err;
    int nStats = Run({ "stats", root + "/out.dict" });
    ::SetCurrentDirectoryA(szOld);

    EXPECT_EQ(0, nScan) << err;
    EXPECT_EQ(0, nStats) << m_console.m_err;
    EXPECT_EQ("Language: L\nAuthor: A\nNote: N\nEntries: 4\nTranslated: 2\nUntranslated: 2\nProblems: 0\n",
              m_console.m_out);
}
#endif

} // namespace
