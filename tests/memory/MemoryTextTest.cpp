// The memory's tokens, the similarity of text pairs, and the tokens in which a match differs.
#include "memory/CMemoryText.h"
#include "memory/CTranslationMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string KeysOf(LPCSTR lpszText)
{
    std::vector<CMemoryToken> tokens;
    std::vector<std::string> keys;
    CMemoryText::Tokenize(lpszText, tokens, &keys);
    std::string str;
    for (const std::string& key : keys)
        str += (str.empty() ? "" : "|") + key;
    return str;
}

std::string MarkedOf(LPCSTR lpszMatch, LPCSTR lpszQuery)
{
    std::vector<CMemoryToken> spans;
    CMemoryText::DifferingTokens(lpszMatch, lpszQuery, spans);
    std::string str;
    for (const CMemoryToken& span : spans)
        str += (str.empty() ? "" : "|") + std::string(lpszMatch + span.nStart, span.nLength);
    return str;
}

} // namespace

TEST(MemoryText, TokensTable)
{
    static const struct
    {
        LPCSTR lpszText;
        LPCSTR lpszKeys;
    } s_cases[] = {
        { "Save the file?", "save|the|file|?" },
        { "&Open...", "open|.|.|." },
        { "Fi&le  name", "file|name" },                 // a marker inside a word
        { "Fish && Chips", "fish|&|chips" },           // "&&" is one '&'
        { "Copied %d files", "copied|%d|files" },
        { "%1 of %2", "%1|of|%2" },
        { "%1$s has %2$d", "%1$s|has|%2$d" },
        { "%1!d! items", "%1!d!|items" },
        { "%5.2f%% done", "%5.2f|%%|done" },
        { "%10d wide, %ls long", "%10d|wide|,|%ls|long" },
        { "50% done", "50|%|done" },                   // a '%' that begins no conversion
        { "Line one\\nLine two", "line|one|\\n|line|two" },
        { "Open\tCtrl+O", "open|\t|ctrl|+|o" },
        { "\xC9T\xC9 \xE9t\xE9", "\xE9t\xE9|\xE9t\xE9" },  // code page 1252 letters fold
        { "Tom's \xAB" "book\xBB", "tom|'|s|\xAB|book|\xBB" },
        { "   ", "" },
        { "&", "" },
        { "v2.10", "v2|.|10" },
        { "%1$ and %1$%", "%|1|$|and|%|1|$|%" },  // no conversion after the '$'
        { "%12 %123", "%12|%12|3" },
    };
    for (const auto& c : s_cases)
        EXPECT_EQ(c.lpszKeys, KeysOf(c.lpszText)) << c.lpszText;
}

// A long run of "%1$1$1$..." used to be read by a recursion as deep as the run.
TEST(MemoryText, LongPlaceholderLikeRunsAreReadFlat)
{
    std::string text = "%";
    for (int i = 0; i < 200000; ++i)
        text += "1$";
    std::vector<CMemoryToken> tokens;
    CMemoryText::Tokenize(text.c_str(), tokens);
    EXPECT_EQ(400001u, tokens.size()); // '%', then "1" and '$' in turn
}

TEST(MemoryText, TokenSpansCoverTheTextAsWritten)
{
    std::vector<CMemoryToken> tokens;
    CMemoryText::Tokenize("&Save %1$s now", tokens);
    ASSERT_EQ(3u, tokens.size());
    EXPECT_EQ(0, tokens[0].nStart);
    EXPECT_EQ(5, tokens[0].nLength); // "&Save"
    EXPECT_EQ(6, tokens[1].nStart);
    EXPECT_EQ(4, tokens[1].nLength); // "%1$s"
    EXPECT_EQ(11, tokens[2].nStart);
    EXPECT_EQ(3, tokens[2].nLength);
}

TEST(MemoryText, SimilarityTable)
{
    static const struct
    {
        LPCSTR lpszA;
        LPCSTR lpszB;
        int nScore;
    } s_cases[] = {
        { "Save the file?", "Save the file?", 100 },
        { "Save the file?", "save THE file ?", 100 },      // case and blanks do not count
        { "&Save the file?", "Save the &file?", 100 },     // nor the markers
        { "Save the file?", "Save the files?", 75 },       // 1 of 4 tokens
        { "Save the file?", "Save the file", 75 },         // punctuation is a token
        { "Save the file?", "Save the file now?", 80 },    // 1 of 5
        { "Copied files", "Copied %d files", 66 },         // 1 of 3, rounded down
        { "Delete the selected item", "Delete the selected items", 75 },
        { "Open the file", "Close the window", 33 },
        { "abc", "xyz", 0 },
        { "", "", 100 },
        { "Open", "", 0 },
        { "%1 of %2", "%2 of %1", 33 },                    // placeholders are not interchangeable
        { "one two three four five six seven eight nine ten",
          "one two three four five six seven eight nine", 90 },
    };
    for (const auto& c : s_cases)
    {
        EXPECT_EQ(c.nScore, CMemoryText::Similarity(c.lpszA, c.lpszB)) << c.lpszA << " / " << c.lpszB;
        EXPECT_EQ(c.nScore, CMemoryText::Similarity(c.lpszB, c.lpszA)) << c.lpszB << " / " << c.lpszA;
    }
}

TEST(MemoryText, SimilarityOrdersCloserRevisionsFirst)
{
    const LPCSTR lpszQuery = "Could not open the file %s.";
    const int nCase = CMemoryText::Similarity(lpszQuery, "could not open the file %s.");
    const int nWord = CMemoryText::Similarity(lpszQuery, "Could not save the file %s.");
    const int nTwo = CMemoryText::Similarity(lpszQuery, "Could not save the folder %s.");
    const int nOther = CMemoryText::Similarity(lpszQuery, "The file %s is open.");
    EXPECT_EQ(100, nCase);
    EXPECT_GT(nCase, nWord);
    EXPECT_GT(nWord, nTwo);
    EXPECT_GT(nTwo, nOther);
}

TEST(MemoryText, DifferingTokensMarkTheMatchsOwnWords)
{
    static const struct
    {
        LPCSTR lpszMatch;
        LPCSTR lpszQuery;
        LPCSTR lpszMarked;
    } s_cases[] = {
        { "Save the file?", "Save the files?", "file" },
        { "Save the file now?", "Save the file?", "now" },     // inserted in the match
        { "Save file?", "Save the file?", "" },                // the query's extra word marks nothing here
        { "&Save the file?", "save the file?", "" },
        { "Open %d files", "Open %s files", "%d" },
        { "Close the window", "Open the file", "Close|window" },
    };
    for (const auto& c : s_cases)
        EXPECT_EQ(c.lpszMarked, MarkedOf(c.lpszMatch, c.lpszQuery)) << c.lpszMatch << " / " << c.lpszQuery;
}

// A match must share a word with its query; a query without words gets only its equal. Each pair is
// asked of the rule alone and of the whole memory (the source's index and the open dictionary's part).
TEST(MemoryText, AMatchSharesAWordWithItsQuery)
{
    static const struct
    {
        LPCSTR lpszQuery;
        LPCSTR lpszEntry;
        int nScore;   // their similarity
        BOOL bOffered; // at the default threshold
    } s_cases[] = {
        { "&About...", "Open...", 75, FALSE },         // the dots alone used to make this a match
        { "&About...", "About...", 100, TRUE },
        { "Open...", "&Open:", 25, FALSE },             // shares a word, below the threshold
        { "Save %d files.", "Print %d files.", 75, TRUE },
        { "%d: %s.", "%d: %s!", 75, FALSE },             // no words: only equal tokens
        { "%d: %s.", "%d : %s .", 100, TRUE },
        { "...", "...", 100, TRUE },
        { "...", "&...", 100, TRUE },                    // the marker before nothing is no token
        { "? %d", "Done %d", 50, FALSE },
        { "%1 of %2", "%1 to %2", 66, FALSE },
        { "Step %1 of %2", "Step %1 to %2", 75, TRUE },
        { "File\\n\\n\\n", "Line\\n\\n\\n", 75, FALSE }, // escapes are no words
        { "FILE \xC9T\xC9", "fichier \xE9t\xE9", 50, FALSE },
        { "a b c d e f g h i j", "a b c d e f g h i k", 90, TRUE },
    };
    for (const auto& c : s_cases)
    {
        EXPECT_EQ(c.nScore, CMemoryText::Similarity(c.lpszQuery, c.lpszEntry)) << c.lpszQuery << " / " << c.lpszEntry;
        EXPECT_EQ(c.bOffered, CMemoryText::MayMatch(c.lpszQuery, c.lpszEntry) && c.nScore >= 70)
            << c.lpszQuery << " / " << c.lpszEntry;
        CTranslationMemory memory;
        std::shared_ptr<CMemorySource> pSource(new CMemorySource);
        pSource->AddEntry(c.lpszEntry, static_cast<int>(strlen(c.lpszEntry)), "t", 1, 1);
        pSource->Build();
        memory.AddSource(pSource);
        memory.GetOpen().SetEntry(0, c.lpszEntry, "t");
        std::vector<CMemoryMatch> matches;
        EXPECT_EQ(c.bOffered ? 2 : 0, memory.Query(CMemoryQuery(c.lpszQuery), matches))
            << c.lpszQuery << " / " << c.lpszEntry;
        // Below the default threshold the index looks at every posting, and the rule still holds.
        CMemoryQuery query(c.lpszQuery);
        query.nThreshold = 40;
        const BOOL bAt40 = CMemoryText::MayMatch(c.lpszQuery, c.lpszEntry) && c.nScore >= 40;
        EXPECT_EQ(bAt40 ? 2 : 0, memory.Query(query, matches)) << c.lpszQuery << " / " << c.lpszEntry << " at 40";
    }
    EXPECT_FALSE(CMemoryText::MayMatch("", ""));
    EXPECT_FALSE(CMemoryText::MayMatch("&", "&"));
}
