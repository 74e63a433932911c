// Tests of ScanFileInto: the marker rules, its messages with both answers, line numbers, NUL
// bytes, and UTF-16 and UTF-8 files with the texts the code page cannot hold.
#include "dictionary/CDictionary.h"
#include "scan/CScanPrompt.h"
#include "scan/ScanContents.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The bytes of a literal, NUL bytes and all.
#define BYTES(s) std::string(s, sizeof(s) - 1)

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
        SCOPED_TRACE(c.pszComment);
        CString strPath = m_tree.WriteFile("res.rc", c.content).c_str();
        CDictionary dict;
        CScopedModalHandler modal;
        for (INT_PTR nAnswer : c.answers)
            modal.QueueAnswer(nAnswer);
        EXPECT_TRUE(ScanFileInto(dict, strPath));

        std::vector<std::string> added;
        for (int i = 0; i < dict.GetCount(); ++i)
        {
            added.push_back((LPCSTR)dict.GetSource(i));
            EXPECT_TRUE(dict.GetTranslation(i).IsEmpty());
        }
        EXPECT_EQ(c.added, added);
        EXPECT_EQ(dict.GetCount(), dict.GetShownCount());

        ASSERT_EQ(c.asked.size(), modal.m_requests.size());
        for (size_t i = 0; i < c.asked.size(); ++i)
        {
            const CModalRequest& req = modal.m_requests[i];
            CString strExpected;
            strExpected.Format(c.asked[i].pszFormat, (LPCSTR)strPath, c.asked[i].nLine);
            EXPECT_EQ(CModalRequest::messageBox, req.kind);
            EXPECT_STREQ((LPCSTR)strExpected, (LPCSTR)req.strText);
            UINT nButtons = req.nType & 0x0F;
            EXPECT_EQ(c.asked[i].pszFormat == BRACE ? (UINT)MB_OK : (UINT)MB_OKCANCEL, nButtons);
            EXPECT_EQ((UINT)MB_ICONEXCLAMATION, req.nType & 0xF0);
        }
    }

    CTestFolder m_tree;
};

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
        // A NUL byte used to hide every marker after it on its line.
        { "markers after NUL bytes are found", BYTES("a\0${One}\0\0b ${Two}\n\0${Three}\n"), {},
          { "One", "Two", "Three" }, {} },
        { "a NUL ends a marker as the end of the line does", BYTES("${Bro\0ken} ${After}\n${Next}\n"),
          {}, { "After", "Next" }, { { BRACE, 1 } } },
        { "a NUL in the '@' part ends the marker too", BYTES("${Menu@a\0} ${B}\n"), {}, { "B" },
          { { BRACE, 1 } } },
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

TEST_F(ScanFileTest, ExistingEntriesKeepTheirTranslation)
{
    CString strPath = m_tree.WriteFile("res.rc", "${Open} ${Close} ${New}\n").c_str();
    CDictionary dict;
    ASSERT_TRUE(dict.AppendEntry("Open"));
    ASSERT_TRUE(dict.SetTranslation(0, "Ouvrir"));
    ASSERT_TRUE(dict.AppendEntry("Close"));
    EXPECT_TRUE(ScanFileInto(dict, strPath));
    ASSERT_EQ(3, dict.GetCount());
    EXPECT_STREQ("Ouvrir", dict.GetTranslation(0));
    EXPECT_STREQ("New", dict.GetSource(2));
    CString strValue;
    EXPECT_TRUE(dict.GetTable().Lookup("Open", strValue));
    EXPECT_STREQ("Ouvrir", strValue);
    EXPECT_TRUE(dict.GetTable().Lookup("New", strValue));
    EXPECT_TRUE(strValue.IsEmpty());
}

TEST_F(ScanFileTest, NewEntriesJoinAFilteredDisplayOrderAtItsEnd)
{
    CString strPath = m_tree.WriteFile("res.rc", "${Zeta} ${Alpha}\n").c_str();
    CDictionary dict;
    dict.AppendEntry("Done");
    dict.SetTranslation(0, "Fait");
    dict.AppendEntry("Open");
    dict.SetNonTranslatedFilter(TRUE);
    ASSERT_EQ(1, dict.GetShownCount());
    EXPECT_TRUE(ScanFileInto(dict, strPath));
    ASSERT_EQ(3, dict.GetShownCount());
    EXPECT_EQ(4, dict.GetCount());
    EXPECT_STREQ("Zeta", dict.GetSource(dict.GetEntryAtRow(1)));
    EXPECT_STREQ("Alpha", dict.GetSource(dict.GetEntryAtRow(2)));
}

TEST_F(ScanFileTest, AFileThatCannotBeOpenedChangesNothingAndAsksNothing)
{
    CDictionary dict;
    dict.AppendEntry("Keep");
    CScopedModalHandler modal;
    EXPECT_FALSE(ScanFileInto(dict, m_tree.Path("missing.rc").c_str()));
    EXPECT_FALSE(ScanFileInto(dict, m_tree.MakeFolder("folder").c_str()));
    EXPECT_EQ(1, dict.GetCount());
    EXPECT_TRUE(modal.m_requests.empty());
}

TEST_F(ScanFileTest, AnInstalledPromptSeesKindPathAndLine)
{
    struct CRecordingPrompt : CScanPrompt
    {
        std::vector<CScanMessage> seen;
        int Ask(const CScanMessage& msg) override
        {
            seen.push_back(msg);
            return IDCANCEL;
        }
    } prompt;
    CString strPath = m_tree.WriteFile("res.rc", "${A\n${B }\n${C}\n").c_str();
    CDictionary dict;
    CScopedModalHandler modal;
    CScanPrompt* pPrevious = CScanPrompt::SetCurrent(&prompt);
    EXPECT_TRUE(ScanFileInto(dict, strPath));
    CScanPrompt::SetCurrent(pPrevious);

    EXPECT_TRUE(modal.m_requests.empty());
    ASSERT_EQ(2u, prompt.seen.size());
    EXPECT_EQ(SCAN_NO_CLOSING_BRACE, prompt.seen[0].nKind);
    EXPECT_EQ(1, prompt.seen[0].nLine);
    EXPECT_EQ(SCAN_TRAILING_BLANKS, prompt.seen[1].nKind);
    EXPECT_EQ(2, prompt.seen[1].nLine);
    EXPECT_STREQ((LPCSTR)strPath, prompt.seen[1].lpszPath);
    EXPECT_EQ(0, dict.GetCount());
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

// A prompt that records each message as kind, line and the code points a text lost, answering OK.
class CLostRecorder : public CScanPrompt
{
public:
    struct Seen
    {
        ScanMessageKind nKind;
        int nLine;
        std::vector<UINT> lost;
        bool operator==(const Seen& o) const { return nKind == o.nKind && nLine == o.nLine && lost == o.lost; }
    };
    CLostRecorder() { m_pPrevious = CScanPrompt::SetCurrent(this); }
    ~CLostRecorder() override { CScanPrompt::SetCurrent(m_pPrevious); }
    int Ask(const CScanMessage& msg) override
    {
        Seen seen{ msg.nKind, msg.nLine, {} };
        if (msg.nKind == SCAN_LOST_CHARACTERS)
            for (int i = 0; i < msg.lost.GetCount(); ++i)
                seen.lost.push_back(msg.lost.GetAt(i));
        m_seen.push_back(seen);
        return IDOK;
    }
    std::vector<Seen> m_seen;

private:
    CScanPrompt* m_pPrevious; // not owned
};

void PrintTo(const CLostRecorder::Seen& seen, std::ostream* os)
{
    *os << "{kind " << (int)seen.nKind << ", line " << seen.nLine << ", lost";
    for (UINT c : seen.lost)
        *os << " U+" << std::hex << c << std::dec;
    *os << "}";
}

std::string Utf16(const std::u16string& text, bool bBigEndian = false)
{
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text)
    {
        char lo = (char)(c & 0xFF), hi = (char)(c >> 8);
        bytes += bBigEndian ? hi : lo;
        bytes += bBigEndian ? lo : hi;
    }
    return bytes;
}

std::string Utf8(const std::string& text)
{
    return "\xEF\xBB\xBF" + text;
}

std::vector<std::string> Sources(const CDictionary& dict)
{
    std::vector<std::string> texts;
    for (int i = 0; i < dict.GetCount(); ++i)
        texts.push_back((LPCSTR)dict.GetSource(i));
    return texts;
}

const ScanMessageKind LOST = SCAN_LOST_CHARACTERS;

// Resource scripts saved as UTF-16 (the default of the usual Windows IDE) used to yield no text at
// all: every other byte is a NUL. Their texts are taken when the code page holds them, and named with
// their line when it does not. Both ways of reading (from the file, and contents read ahead) agree.
TEST(ScanUnicodeTest, UnicodeFilesAreReadAsText)
{
    typedef CLostRecorder::Seen S;
    const struct
    {
        const char* pszComment;
        std::string bytes;
        std::vector<std::string> added; // in code page 1252
        std::vector<S> asked;
    } cases[] = {
        { "UTF-16 LE with a mark, CR LF", Utf16(u"${Open} ${Caf\u00E9}\r\n${Save@menu}\r\n"),
          { "Open", "Caf\xE9", "Save" }, {} },
        { "UTF-16 BE with a mark", Utf16(u"${Open} ${Caf\u00E9}\r\n${Save@menu}\r\n", true),
          { "Open", "Caf\xE9", "Save" }, {} },
        { "UTF-8 with a mark", Utf8("${Caf\xC3\xA9} ${\xE2\x82\xACuro}\n"), { "Caf\xE9", "\x80uro" }, {} },
        { "Polish, Cyrillic and CJK are named with their line and not added",
          Utf16(u"${Keep}\r\n${Za\u017C\u00F3\u0142\u0107}\r\n${\u041F\u0440\u0438\u0432\u0435\u0442}\r\n"
                u"${\u6F22\u5B57}\r\n${\u00C9t\u00E9}\r\n"),
          { "Keep", "\xC9t\xE9" },
          { { LOST, 2, { 0x17C, 0x142, 0x107 } },
            { LOST, 3, { 0x41F, 0x440, 0x438, 0x432, 0x435, 0x442 } },
            { LOST, 4, { 0x6F22, 0x5B57 } } } },
        { "a lone surrogate", Utf16(u"${A\xD800" u"B}\r\n${Fine}\r\n"), { "Fine" }, { { LOST, 1, { 0xD800 } } } },
        { "a character beyond U+FFFF is one character", Utf16(u"${Clef \U0001D11E}\n"), {},
          { { LOST, 1, { 0x1D11E } } } },
        { "a byte that is not UTF-8", Utf8("${Bad\xFF" "byte}\n${Good}\n"), { "Good" }, { { LOST, 1, { 0xFFFD } } } },
        { "a UTF-16 file's blanks and braces are told as an ANSI file's",
          Utf16(u"${ Lead}\r\n${Trail }\r\n${Open\r\n"), { "Lead", "Trail" },
          { { SCAN_LEADING_BLANKS, 1, {} }, { SCAN_TRAILING_BLANKS, 2, {} }, { SCAN_NO_CLOSING_BRACE, 3, {} } } },
        { "a line of 3000 UTF-16 units counts as two", Utf16(std::u16string(3000, u'x') + u"\n${Bad\n"), {},
          { { SCAN_NO_CLOSING_BRACE, 3, {} } } },
        { "a NUL character ends a marker", Utf16(std::u16string(u"${A\0B} ${C}\n", 12)), { "C" },
          { { SCAN_NO_CLOSING_BRACE, 1, {} } } },
        { "a mark alone", Utf16(u""), {}, {} },
    };
    CTestFolder tree;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszComment);
        CString strPath = tree.WriteFile("res.rc", c.bytes).c_str();
        for (BOOL bFromFile : { TRUE, FALSE })
        {
            CLostRecorder prompt;
            CDictionary dict;
            if (bFromFile)
                EXPECT_TRUE(ScanFileInto(dict, strPath));
            else
            {
                std::string contents = c.bytes;
                ScanFileContents(dict, strPath, &contents[0], contents.size());
            }
            EXPECT_EQ(c.added, Sources(dict)) << (bFromFile ? "from the file" : "read ahead");
            EXPECT_EQ(c.asked, prompt.m_seen) << (bFromFile ? "from the file" : "read ahead");
        }
    }
}

// Files of many blocks, with characters of two, three and four bytes (and surrogate pairs) falling on
// every offset of the reading blocks: every text arrives whole and every lossy one is named at its line.
TEST(ScanUnicodeTest, CharactersAcrossReadingBlocks)
{
    std::string utf8;
    std::u16string utf16;
    std::vector<std::string> added;
    std::vector<CLostRecorder::Seen> lost;
    for (int i = 0; i < 12000; ++i)
    {
        std::string strNumber = std::to_string(i);
        std::u16string number(strNumber.begin(), strNumber.end());
        std::string pad(i % 13, 'x');
        std::u16string pad16(i % 13, u'x');
        if (i % 7 == 3)
        {
            utf8 += pad + "${L" + strNumber + " \xF0\x9D\x84\x9E}\r\n";
            utf16 += pad16 + u"${L" + number + u" \U0001D11E}\r\n";
            lost.push_back({ SCAN_LOST_CHARACTERS, i + 1, { 0x1D11E } });
        }
        else
        {
            utf8 += pad + "${T" + strNumber + " \xC3\xA9\xE2\x82\xAC}\r\n";
            utf16 += pad16 + u"${T" + number + u" \u00E9\u20AC}\r\n";
            added.push_back("T" + strNumber + " \xE9\x80");
        }
    }
    CTestFolder tree;
    for (const std::string& bytes : { Utf8(utf8), Utf16(utf16), Utf16(utf16, true) })
    {
        CString strPath = tree.WriteFile("big.rc", bytes).c_str();
        for (BOOL bFromFile : { TRUE, FALSE })
        {
            CLostRecorder prompt;
            CDictionary dict;
            if (bFromFile)
                EXPECT_TRUE(ScanFileInto(dict, strPath));
            else
            {
                std::string contents = bytes;
                ScanFileContents(dict, strPath, &contents[0], contents.size());
            }
            EXPECT_EQ(added, Sources(dict));
            EXPECT_EQ(lost, prompt.m_seen);
        }
    }
}

TEST(ScanUnicodeTest, TheLostTextMessage)
{
    CTestFolder tree;
    CString strPath = tree.WriteFile("res.rc", Utf16(u"\r\n${Za\u017C\u00F3\u0142\u0107 \u044F}\r\n")).c_str();
    CDictionary dict;
    CScopedModalHandler modal;
    EXPECT_TRUE(ScanFileInto(dict, strPath));
    EXPECT_EQ(0, dict.GetCount());
    ASSERT_EQ(1u, modal.m_requests.size());
    EXPECT_EQ("ERROR! Invalid resource in " + std::string(strPath) +
                  ", line 2.\nU+017C, U+0142, U+0107 and 1 more are not in code page 1252; the text is not added.\n",
              std::string(modal.m_requests[0].strText));
    EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), modal.m_requests[0].nType);

    const struct
    {
        std::vector<UINT> codes;
        const char* pszText;
    } described[] = {
        { { 0x17C }, "U+017C is not in code page 1252" },
        { { 0x17C, 0x1D11E }, "U+017C and U+1D11E are not in code page 1252" },
        { { 0x17C, 0x142, 0x107 }, "U+017C, U+0142 and U+0107 are not in code page 1252" },
        { { 0x17C, 0x142, 0x107, 0x44F, 0x6F22 }, "U+017C, U+0142, U+0107 and 2 more are not in code page 1252" },
    };
    for (const auto& d : described)
    {
        CLostCharacters lost;
        for (UINT c : d.codes)
            lost.Add(c);
        EXPECT_STREQ(d.pszText, CScanPrompt::DescribeLost(lost));
        CScanMessage msg;
        CScanPrompt::MakeLostMessage("f.rc", 3, lost, msg);
        EXPECT_EQ("ERROR! Invalid resource. " + std::string(d.pszText) + "; the text is not added.",
                  std::string(CScanPrompt::GetStatement(msg)));
    }
}

} // namespace
