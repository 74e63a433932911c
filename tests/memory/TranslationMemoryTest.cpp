// The whole memory: ranking by score and then the memory's order, the threshold, an entry never
// suggesting itself, and the open dictionary's part following commits.
#include "memory/CTranslationMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::shared_ptr<const CMemorySource> SourceOf(LPCSTR lpszName, const std::vector<std::pair<LPCSTR, LPCSTR> >& entries)
{
    std::shared_ptr<CMemorySource> pSource(new CMemorySource);
    pSource->SetName(lpszName);
    int nLine = 3;
    for (const auto& entry : entries)
    {
        pSource->AddEntry(entry.first, static_cast<int>(strlen(entry.first)), entry.second,
                          static_cast<int>(strlen(entry.second)), nLine);
        nLine += 2;
    }
    // Build() has to come after the last AddEntry() and before the source is handed over, since a
    // memory does not take an unbuilt source.
    pSource->Build();
    return pSource;
}

std::string Describe(const CTranslationMemory& memory, const std::vector<CMemoryMatch>& matches)
{
    std::string str;
    for (const CMemoryMatch& match : matches)
        str += std::to_string(match.nScore) + " " + (LPCSTR)match.strTranslation + " (" +
               memory.GetOriginName(match.nOrigin, "open") + ":" + std::to_string(match.nLine) + ")\n";
    return str;
}

} // namespace

// Equal scores are ordered with the open dictionary first, then the sources as added, then the
// entries within a source. Each 75 here is one differing token out of four.
TEST(TranslationMemory, RanksByScoreThenByTheMemorysOrder)
{
    CTranslationMemory memory;
    memory.AddSource(SourceOf("a.dic", { { "Save the files?", "A1" }, { "Save the file", "A2" },
                                         { "Print the file?", "A3" }, { "Save the file?", "A4" } }));
    memory.AddSource(SourceOf("b.dic", { { "save the FILE?", "B1" }, { "Save the files?", "B2" } }));
    memory.GetOpen().SetEntry(0, "Save the files?", "O0");
    memory.GetOpen().SetEntry(1, "Save the file?", "O1"); // the query's own entry

    std::vector<CMemoryMatch> matches;
    // The limit of 10 is above the seven possible matches, so nothing is cut off yet.
    CMemoryQuery query("Save the file?", 10);
    // The number refers to the open dictionary alone: entry 1 of a.dic (A2) and of b.dic (B2) are
    // still offered.
    query.nExcludeEntry = 1;
    EXPECT_EQ(7, memory.Query(query, matches));
    EXPECT_EQ("100 A4 (a.dic:9)\n"
              "100 B1 (b.dic:3)\n"
              "75 O0 (open:0)\n"
              "75 A1 (a.dic:3)\n"
              "75 A2 (a.dic:5)\n"
              "75 A3 (a.dic:7)\n"
              "75 B2 (b.dic:5)\n",
              Describe(memory, matches));
    EXPECT_EQ(3, matches[0].nEntry);
    EXPECT_EQ(0, matches[0].nOrigin);
    EXPECT_STREQ("Save the file?", matches[0].strSource);

    // At most N, the best ones; the threshold leaves out what is less alike.
    query.nMaxMatches = 3;
    EXPECT_EQ(3, memory.Query(query, matches));
    EXPECT_EQ("100 A4 (a.dic:9)\n100 B1 (b.dic:3)\n75 O0 (open:0)\n", Describe(memory, matches));
    // One above 75, so only the two equal texts remain although three matches are allowed.
    query.nThreshold = 76;
    EXPECT_EQ(2, memory.Query(query, matches));
    // The threshold is inclusive: a score of exactly 100 passes. With -1 no entry is excluded, and
    // O1 returns ahead of the sources.
    query.nThreshold = 100;
    query.nExcludeEntry = -1;
    EXPECT_EQ(3, memory.Query(query, matches));
    EXPECT_EQ("100 O1 (open:0)\n100 A4 (a.dic:9)\n100 B1 (b.dic:3)\n", Describe(memory, matches));
}

TEST(TranslationMemory, NothingBelowTheDefaultThreshold)
{
    CTranslationMemory memory;
    memory.AddSource(SourceOf("m.dic", { { "Open the file", "x" }, { "Close the window", "y" },
                                         { "Could not open the file %s.", "z" } }));
    std::vector<CMemoryMatch> matches;
    EXPECT_EQ(0, memory.Query(CMemoryQuery("Open the window"), matches)); // 66 twice
    // The query lacks only "the" of the entry's seven tokens: 6 * 100 / 7 is 85, rounded down.
    EXPECT_EQ(1, memory.Query(CMemoryQuery("Could not open file %s."), matches));
    EXPECT_EQ(85, matches[0].nScore); // 1 of 7 tokens
    EXPECT_EQ(0, memory.Query(CMemoryQuery(""), matches));
    EXPECT_EQ(0, memory.Query(CMemoryQuery("&"), matches));
}

TEST(TranslationMemory, OpenPartFollowsCommits)
{
    CTranslationMemory memory;
    // Held by reference, so every change below reaches the next query without a rebuild or a new
    // AddSource().
    COpenMemory& open = memory.GetOpen();
    open.SetEntry(0, "Delete the selected item", "");
    open.SetEntry(1, "Rename the selected item", "");
    std::vector<CMemoryMatch> matches;
    // Scores 75 against entry 0 but only 50 against entry 1, which therefore stays below the
    // default threshold.
    CMemoryQuery query("Delete the selected items");
    EXPECT_EQ(0, memory.Query(query, matches)); // untranslated entries are not offered

    ASSERT_TRUE(open.SetTranslation(0, "Supprimer l'\xE9l\xE9ment"));
    ASSERT_EQ(1, memory.Query(query, matches));
    EXPECT_EQ(0, matches[0].nEntry);
    EXPECT_STREQ("Supprimer l'\xE9l\xE9ment", matches[0].strTranslation);

    ASSERT_TRUE(open.SetTranslation(0, "Effacer l'\xE9l\xE9ment")); // changed
    ASSERT_EQ(1, memory.Query(query, matches));
    EXPECT_STREQ("Effacer l'\xE9l\xE9ment", matches[0].strTranslation);

    ASSERT_TRUE(open.SetTranslation(0, "")); // cleared
    EXPECT_EQ(0, memory.Query(query, matches));

    // Setting index 5 with two entries present grows the part to six; the gap at 2 to 4 yields no
    // matches.
    open.SetEntry(5, "Delete the selected items", "Supprimer les \xE9l\xE9ments"); // appended beyond the end
    EXPECT_EQ(6, open.GetCount());
    query.nExcludeEntry = 5;
    EXPECT_EQ(0, memory.Query(query, matches)); // the entry itself
    // Entry 5 now answers with its equal text, while entry 0 would have stayed out anyway, its
    // translation being cleared.
    query.nExcludeEntry = 0;
    ASSERT_EQ(1, memory.Query(query, matches));
    EXPECT_EQ(100, matches[0].nScore);
    EXPECT_EQ(MEMORY_OPEN_DICTIONARY, matches[0].nOrigin);
}

TEST(TranslationMemory, SourcesCanBeRemovedAndReplaced)
{
    CTranslationMemory memory;
    memory.AddSource(SourceOf("a.dic", { { "Open", "A" } }));
    memory.AddSource(SourceOf("b.dic", { { "Open", "B" } }));
    std::vector<CMemoryMatch> matches;
    // Both sources score 100; with room for one match, the source added first wins.
    ASSERT_EQ(1, memory.Query(CMemoryQuery("Open", 1), matches));
    EXPECT_STREQ("A", matches[0].strTranslation);
    EXPECT_TRUE(memory.RemoveSource(0));
    // After the first removal only index 0 is left, so index 1 is refused.
    EXPECT_FALSE(memory.RemoveSource(1));
    ASSERT_EQ(1, memory.Query(CMemoryQuery("Open", 1), matches));
    EXPECT_STREQ("B", matches[0].strTranslation);
    // The remaining source has moved up from 1 to 0, so an origin kept from an earlier query does
    // not outlast a removal.
    EXPECT_EQ(0, matches[0].nOrigin);
    memory.SetSources({});
    EXPECT_EQ(0, memory.Query(CMemoryQuery("Open"), matches));
    // A source that was not built is not taken.
    memory.AddSource(std::make_shared<CMemorySource>());
    EXPECT_EQ(0, memory.GetSourceCount());
}
