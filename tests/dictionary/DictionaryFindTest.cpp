// Tests of Find in the dictionary core: CTextFinder's case-folded match and CDictionary::FindRow over
// the rows shown, in both directions, with the filter on and off.
#include "DictionaryTestUtil.h"

#include "dictionary/CTextFinder.h"

using namespace dicttest;

namespace
{
void Fill(CDictionary& d, const std::vector<std::pair<std::string, std::string>>& entries)
{
    d.Clear();
    for (auto& e : entries)
        d.StoreEntry(CString(e.first.c_str()), CString(e.second.c_str()));
    d.RebuildFromTable();
}
} // namespace

TEST(TextFinder, MatchesIgnoringLetterCase)
{
    static const struct
    {
        const char* needle;
        const char* text;
        bool found;
    } cases[] = {
        {"open", "File OPEN", true},
        {"OPEN", "file open", true},
        {"\xC9TAT", "l'\xE9tat", true},   // letters beyond ASCII fold too
        {"\xE9tat", "\xC9TAT", true},
        {"&o", "&Open", true},            // '&' is a character like any other
        {"open", "&Open", true},
        {"open", "O&pen", false},         // it is not left out of the text
        {"opened", "open", false},        // a text shorter than the needle
        {"oo", "oOo", true},
        {"ab", "aab", true},              // a partial match that fails starts again one byte on
        {"x", "", false},
        {"", "", true},                   // the empty text is in every text
        {NULL, "any", true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.found, CTextFinder(c.needle).IsIn(c.text) != FALSE)
            << (c.needle ? c.needle : "(null)") << " in " << c.text;
    }
}

TEST(TextFinder, OptionsOfFindAndReplace)
{
    const UINT M = TFF_MARKERS, C = TFF_MATCHCASE, W = TFF_WHOLEWORD;
    static const struct
    {
        const char* needle;
        UINT flags;
        const char* text;
        bool found;
    } cases[] = {
        {"Exit", M, "E&xit", true},             // a key marker is left out of the text
        {"exit", M, "E&xit", true},
        {"E&xit", M, "Exi&t", true},            // and out of the text looked for
        {"Exit", 0, "E&xit", false},            // without the option it is a character
        {"a&&b", M, "a&&b", true},              // "&&" stands for one '&'
        {"a&b", M, "a&&b", false},              // in the text looked for too: this is "ab"
        {"ab", M, "a&&b", false},
        {"xit", M | W, "E&xit", false},         // the marker does not start a word
        {"Exit", M | W, "E&xit now", true},
        {"Open", C, "open", false},
        {"Open", C, "Reopen Open", true},
        {"open", C | W, "Reopen Open", false},
        {"open", W, "Reopen Open", true},       // the second one stands alone
        {"open", W, "Reopen", false},
        {"open", W, "open_file", false},        // '_' belongs to a word
        {"file", W, "open file.", true},
        {"%d", W, "take %d files", true},       // a word of no letters
        {"%d", W, "x%d", false},
        {"\xE9t\xE9", W, "l'\xE9t\xE9", true},  // letters beyond ASCII make words too
        {"t\xE9", W, "\xE9t\xE9", false},
        {"\xC9T\xC9", M, "\xE9&t\xE9", true},
        {"\xC9T\xC9", M | C, "\xE9&t\xE9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, CTextFinder(c.needle, c.flags).IsIn(c.text) != FALSE)
            << c.needle << " (flags " << c.flags << ") in " << c.text;
}

TEST(TextFinder, ReplacesEveryMatchAsWritten)
{
    static const struct
    {
        const char* needle;
        UINT flags;
        const char* text;
        const char* with;
        int count;
        const char* result; // NULL: unchanged
    } cases[] = {
        {"file", 0, "File, file and FILE", "doc", 3, "doc, doc and doc"},
        {"file", TFF_MATCHCASE, "File, file and FILE", "doc", 1, "File, doc and FILE"},
        {"aa", 0, "aaaaa", "b", 2, "bba"},           // from the left, not overlapping
        {"&x", 0, "E&xit &x", "_", 2, "E_it _"},    // '&' as written
        {"Exit", 0, "E&xit", "Quit", 0, NULL},       // a marker is part of the text as written
        {"at", TFF_WHOLEWORD, "cat at bat", "@", 1, "cat @ bat"},
        {"x", 0, "x", "", 1, ""},                    // to nothing
        {"a", 0, "banana", "aa", 3, "baanaanaa"},    // the new text is not searched again
        {"", 0, "text", "x", 0, NULL},
    };
    for (const auto& c : cases)
    {
        std::string result = "unchanged";
        EXPECT_EQ(c.count, CTextFinder(c.needle, c.flags).Replace(c.text, c.with, result)) << c.needle << " in " << c.text;
        EXPECT_EQ(c.result != NULL ? c.result : "unchanged", result) << c.needle << " in " << c.text;
    }
}

TEST(TextFinder, FindGivesTheMatchItsBytes)
{
    int nEnd = -1;
    EXPECT_EQ(1, CTextFinder("x&it", TFF_MARKERS).Find("E&xit", 0, &nEnd));   // from the marker on
    EXPECT_EQ(5, nEnd);
    EXPECT_EQ(3, CTextFinder("ab").Find("abxab", 1, &nEnd));
    EXPECT_EQ(5, nEnd);
    EXPECT_EQ(-1, CTextFinder("ab").Find("abxab", 4, &nEnd));
    EXPECT_EQ(5, CTextFinder("").Find("abxab", 5, &nEnd));
}

TEST(TextFinder, FindRowOverCellsSkipsMissingCells)
{
    // Column 1 of row 0 is missing (NULL): the search goes on to the next row.
    const char* const rows[][2] = {{"Close", NULL}, {"Exit", "Quitter"}, {"Open", "Ouvrir"}};
    auto cell = [&rows](int nRow, int nColumn) -> LPCSTR { return rows[nRow][nColumn]; };
    EXPECT_EQ(1, CTextFinder("quit").FindRow(cell, 3, -1, TRUE));
    EXPECT_EQ(2, CTextFinder("OUV").FindRow(cell, 3, 0, TRUE));
    EXPECT_EQ(0, CTextFinder("clo").FindRow(cell, 3, 3, FALSE));
    EXPECT_EQ(-1, CTextFinder("clo").FindRow(cell, 3, 0, FALSE));
    EXPECT_EQ(-1, CTextFinder("open").FindRow(cell, 2, -1, TRUE)); // only rows below nRows
}

TEST(DictionaryFind, RowsInBothDirectionsWithoutWrapping)
{
    CDictionary d;
    // Rows in sorted order: About, Close, Exit, File open, Open, Save.
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", "Enregistrer"}, {"Exit", "Quitter"},
             {"File open", ""}, {"About", ""}});
    static const struct
    {
        const char* text;
        int start;
        BOOL down;
        int found;
    } cases[] = {
        {"OPEN", -1, TRUE, 3},   // "File open" comes before "Open"
        {"OPEN", 3, TRUE, 4},    // the search starts after the start row
        {"OPEN", 4, TRUE, -1},   // no wrap past the end
        {"open", 6, FALSE, 4},   // up from below the last row
        {"open", 3, FALSE, -1},  // no wrap past the top
        {"ouv", -1, TRUE, 4},    // translations are searched too
        {"REGIS", 0, TRUE, 5},
        {"", 0, TRUE, 1},        // the empty text matches the next row
        {"save", 5, TRUE, -1},   // the start row itself is not searched
        {"about", 10, FALSE, -1}, // a start beyond the rows: nothing
        {"missing", -1, TRUE, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, d.FindRow(c.text, c.start, c.down, 100))
            << c.text << " from " << c.start << (c.down ? " down" : " up");
    EXPECT_EQ(-1, d.FindRow("Save", -1, TRUE, 5)); // only rows below nRows are searched

    CDictionary empty;
    EXPECT_EQ(-1, empty.FindRow("", -1, TRUE, 10));
}

TEST(DictionaryFind, SearchesTheFilteredRowsOnly)
{
    CDictionary d;
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Open file", ""}, {"Exit", "Quitter"}});
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_TRUE(d.IsFiltered());
    ASSERT_EQ(std::vector<std::string>({"Close", "Open file"}), Rows(d));
    EXPECT_EQ(1, d.FindRow("open", -1, TRUE, 10)); // "Open" itself is hidden
    EXPECT_EQ(-1, d.FindRow("quit", -1, TRUE, 10));
    EXPECT_EQ(0, d.FindRow("CLOSE", 2, FALSE, 10));
    d.SetNonTranslatedFilter(FALSE);
    EXPECT_FALSE(d.IsFiltered());
    EXPECT_EQ(2, d.FindRow("open", -1, TRUE, 10));
    EXPECT_EQ(1, d.FindRow("quit", -1, TRUE, 10));
}

// The look-ahead for later rows' texts stays inside the rows: a long search over many rows in both
// directions, its matches at the ends, checked against a plain walk.
TEST(DictionaryFind, ManyRowsAgreeWithAPlainWalk)
{
    CDictionary d;
    for (int i = 0; i < 300; i++)
    {
        char source[32], translation[32];
        snprintf(source, sizeof(source), "Text %03d", i);
        snprintf(translation, sizeof(translation), i % 7 == 0 ? "Mark %d" : "t%d", i);
        d.StoreEntry(source, translation);
    }
    d.RebuildFromTable();
    for (BOOL bDown : {TRUE, FALSE})
    {
        for (int nStart : {-1, 0, 150, 299, 300})
        {
            int nExpected = -1;
            const int nStep = bDown ? 1 : -1;
            for (int r = nStart + nStep; r >= 0 && r < d.GetShownCount(); r += nStep)
            {
                const int e = d.GetEntryAtRow(r);
                if (strstr(d.GetTranslation(e), "Mark") != NULL)
                {
                    nExpected = r;
                    break;
                }
            }
            EXPECT_EQ(nExpected, d.FindRow("mark", nStart, bDown, 1000)) << nStart << (bDown ? " down" : " up");
        }
    }
}

TEST(DictionaryFind, TranslationsOnlyAndWithOptions)
{
    CDictionary d;
    Fill(d, {{"E&xit", "&Quitter"}, {"Exit code", "exit"}, {"Open", "Ouvrir"}});
    // Rows: "E&xit", "Exit code", "Open" (the sort leaves the first '&' out; a prefix first).
    const int nRows = d.GetShownCount();
    ASSERT_EQ(3, nRows);
    EXPECT_EQ(0, d.FindRow(CTextFinder("exit", TFF_MARKERS), -1, TRUE, nRows));
    EXPECT_EQ(1, d.FindRow(CTextFinder("exit", TFF_MARKERS), -1, TRUE, nRows, FALSE)); // "E&xit" is a source
    EXPECT_EQ(1, d.FindRow(CTextFinder("exit", TFF_MARKERS | TFF_WHOLEWORD), 0, TRUE, nRows));
    EXPECT_EQ(-1, d.FindRow(CTextFinder("Exit", TFF_MATCHCASE), 0, TRUE, nRows, FALSE));
    EXPECT_EQ(0, d.FindRow(CTextFinder("quitter", TFF_MARKERS), -1, TRUE, nRows, FALSE));
    EXPECT_EQ(-1, d.FindRow(CTextFinder("quitter", TFF_MARKERS), 0, TRUE, nRows, FALSE)); // no wrap
}
