// Tests of CDictionary::ScanFile: the marker rules, its three messages with both answers, line numbers.
#include "dictionary/CDictionary.h"
#include "scan/CScanPrompt.h"
#include "TestTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The formats take the path and then the line number, and the finished texts are compared letter
// for letter. Cases must name these arrays themselves, because Check recognises BRACE by its
// address.
const char LEADING[] = "ERROR! Invalid resource in %s, line %d.\nLeading spaces will be deleted.  Continue?\n";
const char TRAILING[] = "ERROR! Invalid resource in %s, line %d.\nTraining spaces will be deleted.  Continue?\n";
const char BRACE[] = "Closing brace '}' is not found in %s, line %d\n";

// One expected message. The path is left out because Check fills it in once the file has been
// written.
struct Asked
{
    const char* pszFormat;
    int nLine;
};

// The cases are brace-initialised by position, so the order of these fields must match the tables
// below.
struct ScanCase
{
    const char* pszComment;
    std::string content;
    // Messages with an OK button alone get no entry here.
    std::vector<INT_PTR> answers;          // for the OK/Cancel questions, in order
    std::vector<std::string> added;        // new source texts, in the order appended
    std::vector<Asked> asked;              // messages expected, in order
};

class ScanFileTest : public ::testing::Test
{
protected:
    // Scans the content as a file and checks what was added and asked.
    void Check(const ScanCase& c)
    {
        // Names the case in a failure report, as many cases share the checks below.
        SCOPED_TRACE(c.pszComment);
        CString strPath = m_tree.WriteFile("res.rc", c.content);
        CDictionary dict;
        CScopedModalHandler modal;
        // Answers are queued before the scan starts, because ScanFile asks its questions while it
        // runs.
        for (INT_PTR nAnswer : c.answers)
            modal.QueueAnswer(nAnswer);
        // Cases answered with Cancel pass through here too: ending a file early still counts as a
        // successful scan. FALSE is expected for a file that cannot be opened.
        EXPECT_TRUE(dict.ScanFile(strPath));

        std::vector<std::string> added;
        for (int i = 0; i < dict.m_nCount; ++i)
        {
            added.push_back((LPCSTR)dict.m_arrSource[i]);
            EXPECT_TRUE(dict.m_arrTranslation[i].IsEmpty());
        }
        EXPECT_EQ(c.added, added);
        // No filter is set on this dictionary, so each entry added must also be in the display
        // order.
        EXPECT_EQ(dict.m_nCount, dict.m_nShown);

        // A failed ASSERT leaves Check but not the calling test, so the remaining cases still run.
        // It also keeps the loop from indexing past the recorded requests.
        ASSERT_EQ(c.asked.size(), modal.m_requests.size());
        for (size_t i = 0; i < c.asked.size(); ++i)
        {
            const CModalRequest& req = modal.m_requests[i];
            CString strExpected;
            strExpected.Format(c.asked[i].pszFormat, (LPCSTR)strPath, c.asked[i].nLine);
            EXPECT_EQ(CModalRequest::messageBox, req.kind);
            EXPECT_STREQ((LPCSTR)strExpected, (LPCSTR)req.strText);
            // The low four bits of a message box type hold the buttons, the next four the icon.
            UINT nButtons = req.nType & 0x0F;
            // Compares pointers, not text: a copy of the BRACE string would be taken for an
            // OK/Cancel question.
            EXPECT_EQ(c.asked[i].pszFormat == BRACE ? (UINT)MB_OK : (UINT)MB_OKCANCEL, nButtons);
            EXPECT_EQ((UINT)MB_ICONEXCLAMATION, req.nType & 0xF0);
        }
    }

    CTestTree m_tree;
};

// None of these cases expects a message, so any question the scanner asks fails the count in
// Check. In "${Menu@a} b}" the first '}' closes the marker, then '@' cuts "Menu@a" to "Menu". Four
// quotes in a row must end as one, not as the two that replacing each pair once would give.
TEST_F(ScanFileTest, MarkerRules)
{
    const ScanCase cases[] = {
        { "two markers on a line, '@' cuts the text", "Caption ${Open} and ${Save@menu}\n", {}, { "Open", "Save" }, {} },
        { "a caret right after the opening is dropped", "${^File}\n", {}, { "File" }, {} },
        { "only one caret is dropped", "${^^File}\n", {}, { "^File" }, {} },
        { "doubled quotes collapse", "${Say \"\"hi\"\" now}\n", {}, { "Say \"hi\" now" }, {} },
        { "a run of four quotes gives one", "${a\"\"\"\"b}\n", {}, { "a\"b" }, {} },
        { "single quotes stay", "${\"x\"}\n", {}, { "\"x\"" }, {} },
        { "empty texts add nothing", "${} ${^} ${@note}\n", {}, {}, {} },
        { "same text twice adds one entry, case matters", "${Open} ${Open}\n${open}\n", {}, { "Open", "open" }, {} },
        { "backslash sequences stay as they are", "${Line one\\nLine two}\n", {}, { "Line one\\nLine two" }, {} },
        { "a tab after the opening is no leading blank", "${\tTab}\n", {}, { "\tTab" }, {} },
        { "a tab before the brace is no trailing blank", "${Tab\t}\n", {}, { "Tab\t" }, {} },
        { "text between markers and a stray brace are ignored", "} x ${A} } ${B}}\n", {}, { "A", "B" }, {} },
        { "a '$' without '{' is no opening", "$ {X} $${Y}\n", {}, { "Y" }, {} },
        { "CR LF line ends", "${A}\r\n${B}\r\n", {}, { "A", "B" }, {} },
        { "a last line without line end", "x\n${Last}", {}, { "Last" }, {} },
        { "an opening inside a text is part of it", "${Open ${Close}\n", {}, { "Open ${Close" }, {} },
        { "'}' inside the '@' part ends the marker", "${Menu@a} b}\n", {}, { "Menu" }, {} },
    };
    for (const ScanCase& c : cases)
        Check(c);
}

// OK repairs the text and goes on; Cancel drops it and the rest of the file but keeps earlier
// entries. In "${ ^ File}" the blank before the caret is asked about, the caret goes, then the
// blank behind it is asked about, leaving "File". "${Save @menu}" shows that the trailing check
// sees the text after the '@' cut. "${ }" asks once, since nothing is left for a trailing
// question.
TEST_F(ScanFileTest, LeadingAndTrailingBlanks)
{
    const ScanCase cases[] = {
        { "leading blanks, OK repairs", "${  Open}\n", { IDOK }, { "Open" }, { { LEADING, 1 } } },
        { "blanks before and after the caret ask twice", "\n${ ^ File}\n", { IDOK, IDOK }, { "File" },
          { { LEADING, 2 }, { LEADING, 2 } } },
        { "blanks only after the caret ask once", "${^ File}\n", { IDOK }, { "File" }, { { LEADING, 1 } } },
        { "a blank-only marker is asked about and adds nothing", "${ }\n", { IDOK }, {}, { { LEADING, 1 } } },
        { "trailing blank, OK removes all trailing white space", "${Name \t }\n", { IDOK }, { "Name" },
          { { TRAILING, 1 } } },
        { "blank before '@' is a trailing blank", "${Save @menu}\n", { IDOK }, { "Save" }, { { TRAILING, 1 } } },
        { "Cancel on leading blanks ends the file; earlier texts stay",
          "${A}\n${B} ${ C} ${D}\n${E}\n", { IDCANCEL }, { "A", "B" }, { { LEADING, 2 } } },
        { "Cancel on the second leading question ends the file", "${ ^ F}\n${G}\n", { IDOK, IDCANCEL }, {},
          { { LEADING, 1 }, { LEADING, 1 } } },
        { "Cancel on trailing blanks ends the file", "${A}\n${B }\n${C}\n", { IDCANCEL }, { "A" },
          { { TRAILING, 2 } } },
    };
    for (const ScanCase& c : cases)
        Check(c);
}

TEST_F(ScanFileTest, MissingClosingBrace)
{
    const ScanCase cases[] = {
        { "the rest of the line is skipped, the next line is scanned", "${Open\n${Next}\n", {},
          { "Next" }, { { BRACE, 1 } } },
        { "texts before the open marker stay", "x\n\n${A} ${B\n", {}, { "A" }, { { BRACE, 3 } } },
        { "an OK-only message cannot end the file", "${A\n${B\n${C}\n", {}, { "C" },
          { { BRACE, 1 }, { BRACE, 2 } } },
    };
    for (const ScanCase& c : cases)
        Check(c);
}

TEST_F(ScanFileTest, LineNumbersCountEveryLineAndEveryPieceOfALongLine)
{
    // A line of more than 2046 bytes is read as several lines: 3000 bytes count as two.
    std::string content = "one\r\n\r\n" + std::string(3000, 'x') + "\n${Bad\n";
    Check({ "long line", content, {}, {}, { { BRACE, 5 } } });

    // Where the 2046-byte limit falls beside a line end; a CR LF pair counts as one byte.
    const struct
    {
        const char* pszComment;
        int nLength;
        const char* pszEnd;
        int nLine;
    } limits[] = {
        { "2045 bytes and CR LF fit", 2045, "\r\n", 2 },
        { "2046 bytes and CR LF do not", 2046, "\r\n", 3 },
        { "2045 bytes and LF fit", 2045, "\n", 2 },
        { "2046 bytes and LF do not", 2046, "\n", 3 },
        { "4092 bytes are two pieces", 4092, "", 3 },
        { "4093 bytes are three", 4093, "", 3 },
    };
    for (const auto& limit : limits)
        Check({ limit.pszComment, std::string(limit.nLength, 'x') + limit.pszEnd + "${Bad\n", {}, {},
                { { BRACE, limit.nLine } } });

    // A CR without LF is a character of the text.
    Check({ "lone CR", "${A\rB}\r\n", {}, { "A\rB" }, {} });

    // A marker split by the 2046-byte limit has no closing brace in its first piece.
    std::string split = std::string(2040, 'y') + "${Split}\n";
    Check({ "marker across the limit", split, {}, {}, { { BRACE, 1 } } });
}

// Texts already in the dictionary are neither added twice nor reset: of the three markers "New"
// alone is appended, at index 2.
TEST_F(ScanFileTest, ExistingEntriesKeepTheirTranslation)
{
    CString strPath = m_tree.WriteFile("res.rc", "${Open} ${Close} ${New}\n");
    CDictionary dict;
    ASSERT_TRUE(dict.AppendEntry("Open"));
    ASSERT_TRUE(dict.SetTranslation(0, "Ouvrir"));
    ASSERT_TRUE(dict.AppendEntry("Close"));
    EXPECT_TRUE(dict.ScanFile(strPath));
    ASSERT_EQ(3, dict.m_nCount);
    EXPECT_STREQ("Ouvrir", dict.m_arrTranslation[0]);
    EXPECT_STREQ("New", dict.m_arrSource[2]);
    CString strValue;
    EXPECT_TRUE(dict.m_mapTranslations.Lookup("Open", strValue));
    EXPECT_STREQ("Ouvrir", strValue);
    // Lookup must succeed with an empty value, which sets an untranslated entry apart from an
    // absent one. strValue still held "Ouvrir", so finding it empty shows that it was written.
    EXPECT_TRUE(dict.m_mapTranslations.Lookup("New", strValue));
    EXPECT_TRUE(strValue.IsEmpty());
}

TEST_F(ScanFileTest, NewEntriesJoinAFilteredDisplayOrderAtItsEnd)
{
    CString strPath = m_tree.WriteFile("res.rc", "${Zeta} ${Alpha}\n");
    CDictionary dict;
    dict.AppendEntry("Done");
    dict.SetTranslation(0, "Fait");
    dict.AppendEntry("Open");
    // Hides "Done", which has a translation, and leaves "Open" as the one entry shown.
    dict.SetNonTranslatedFilter(TRUE);
    ASSERT_EQ(1, dict.m_nShown);
    EXPECT_TRUE(dict.ScanFile(strPath));
    // Guards the indexing of m_arrOrder, which maps a display position to an entry index. Both new
    // texts are untranslated and join behind "Open" in file order, "Zeta" before "Alpha", so no
    // sorting takes place.
    ASSERT_EQ(3, dict.m_nShown);
    EXPECT_EQ(4, dict.m_nCount);
    EXPECT_STREQ("Zeta", dict.m_arrSource[dict.m_arrOrder[1]]);
    EXPECT_STREQ("Alpha", dict.m_arrSource[dict.m_arrOrder[2]]);
}

// Covers a path that does not exist and one that names a folder; the modal handler is there to
// record any message that might be shown.
TEST_F(ScanFileTest, AFileThatCannotBeOpenedChangesNothingAndAsksNothing)
{
    CDictionary dict;
    dict.AppendEntry("Keep");
    CScopedModalHandler modal;
    EXPECT_FALSE(dict.ScanFile(m_tree.Path("missing.rc")));
    EXPECT_FALSE(dict.ScanFile(m_tree.MakeFolder("folder")));
    EXPECT_EQ(1, dict.m_nCount);
    EXPECT_TRUE(modal.m_requests.empty());
}

TEST_F(ScanFileTest, AnInstalledPromptSeesKindPathAndLine)
{
    // Answers IDCANCEL to each message, including the one about the missing brace, where the
    // answer must have no effect on the scan.
    struct CRecordingPrompt : CScanPrompt
    {
        std::vector<CScanMessage> seen;
        int Ask(const CScanMessage& msg) override
        {
            seen.push_back(msg);
            return IDCANCEL;
        }
    } prompt;
    CString strPath = m_tree.WriteFile("res.rc", "${A\n${B }\n${C}\n");
    CDictionary dict;
    CScopedModalHandler modal;
    // The installed prompt is a local object, so the previous one is put back right after the
    // scan, ahead of any ASSERT that could leave the test early.
    CScanPrompt* pPrevious = CScanPrompt::SetCurrent(&prompt);
    EXPECT_TRUE(dict.ScanFile(strPath));
    CScanPrompt::SetCurrent(pPrevious);

    EXPECT_TRUE(modal.m_requests.empty());
    ASSERT_EQ(2u, prompt.seen.size());
    EXPECT_EQ(SCAN_NO_CLOSING_BRACE, prompt.seen[0].nKind);
    EXPECT_EQ(1, prompt.seen[0].nLine);
    EXPECT_EQ(SCAN_TRAILING_BLANKS, prompt.seen[1].nKind);
    EXPECT_EQ(2, prompt.seen[1].nLine);
    EXPECT_STREQ((LPCSTR)strPath, prompt.seen[1].lpszPath);
    EXPECT_EQ(0, dict.m_nCount);
}

TEST_F(ScanFileTest, ALongPathKeepsTheWholeMessage)
{
    // The message once went through a fixed 1024-byte buffer; a long path must not overflow it or
    // lose the question.
    CString strLong = CString('p', 1500);
    CScanMessage msg;
    // Builds the message directly, so no file with such a long path has to exist.
    CScanPrompt::MakeMessage(SCAN_LEADING_BLANKS, strLong, 7, msg);
    EXPECT_EQ(0, msg.strText.Find("ERROR! Invalid resource in ppp"));
    // The tail comes after 27 characters of introduction and 1500 of path, at index 1527. Find
    // returns -1 for a text cut short, which fails the comparison as well.
    EXPECT_GT(msg.strText.Find(", line 7.\nLeading spaces will be deleted.  Continue?\n"), 1500);
}

} // namespace
