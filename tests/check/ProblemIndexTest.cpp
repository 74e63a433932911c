// Tests of CProblemIndex: the states of entries, the findings in full-row order, the counts under the shown
// rules, the searches with wrapping, one entry's update, and a build in slices against one in a piece.
#include "check/CProblemIndex.h"

#include "dictionary/CDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const UINT kFormat = 1u << CHECK_FORMAT, kNewline = 1u << CHECK_NEWLINE, kLength = 1u << CHECK_LENGTH,
           kBlanks = 1u << CHECK_BLANKS;

struct Pair
{
    const char* pszSource;
    const char* pszTranslation;
    UINT nRules; // the rules its translation breaks
};

// The full list sorts by source text: the rows are in the order of this table.
const Pair kPairs[] = {
    {"Apple", "Pomme", 0},                                                       // 0 fine
    {"Banana", "", 0},                                                           // 1 untranslated
    {"Cherry %d\\n", "Cerise", kFormat | kNewline},                              // 2 two errors
    {"Date", "Datte datte datte datte", kLength},                                // 3 a warning
    {"Elder", "", 0},                                                            // 4 untranslated
    {"Fig %s", " Figue figue %s ", kBlanks | kLength},                                 // 5 two warnings
    {"Grape", "Raisin", 0},                                                      // 6 fine
    {"Hazel %d", "Noisette", kFormat},                                           // 7 an error
};
const int kRows = sizeof(kPairs) / sizeof(kPairs[0]);

class ProblemIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const Pair& pair : kPairs)
            dict.StoreEntry(pair.pszSource, pair.pszTranslation);
        dict.RebuildFromTable();
        index.Reset(dict);
    }
    int Entry(int nRow) const { return dict.GetEntryAtRow(nRow); }
    int RowOf(const char* pszSource) const
    {
        for (int r = 0; r < dict.GetShownCount(); r++)
            if (dict.GetSource(dict.GetEntryAtRow(r)) == pszSource)
                return r;
        return -1;
    }
    // "row code" of every finding, in order.
    std::vector<std::string> Findings() const
    {
        std::vector<std::string> found;
        for (int k = 0; k < index.GetFindingCount(); k++)
        {
            int nEntry = -1;
            CheckRule nRule = CHECK_FORMAT;
            EXPECT_TRUE(index.GetFinding(k, nEntry, nRule));
            found.push_back(std::to_string(index.GetFullRow(nEntry)) + " " + CTranslationCheck::GetRule(nRule).lpszCode);
        }
        return found;
    }

    CDictionary dict;
    CProblemIndex index;
};

TEST_F(ProblemIndexTest, EveryRowHasTheStateOfItsTranslation)
{
    index.Build(dict);
    ASSERT_TRUE(index.IsBuilt());
    ASSERT_EQ(kRows, index.GetCount());
    for (int r = 0; r < kRows; r++)
    {
        SCOPED_TRACE(kPairs[r].pszSource);
        ASSERT_STREQ(kPairs[r].pszSource, static_cast<LPCSTR>(dict.GetSource(Entry(r))));
        EXPECT_EQ(r, index.GetFullRow(Entry(r)));
        EXPECT_EQ(Entry(r), index.GetEntryAtFullRow(r));
        UINT nState = index.PeekState(Entry(r));
        EXPECT_EQ(kPairs[r].nRules, nState & CProblemIndex::entryRules);
        EXPECT_EQ(kPairs[r].pszTranslation[0] == '\0', (nState & CProblemIndex::stateUntranslated) != 0);
        EXPECT_NE(0u, nState & CProblemIndex::stateChecked);
    }
    EXPECT_EQ(3, index.GetErrorCount());
    EXPECT_EQ(3, index.GetWarningCount());
    EXPECT_EQ(2, index.GetUntranslatedCount());
    EXPECT_EQ((std::vector<std::string>{"2 format", "2 newline", "3 length", "5 blanks", "5 length", "7 format"}),
              Findings());
    EXPECT_EQ(2, index.GetFirstFindingAt(3));
    EXPECT_EQ(6, index.GetFirstFindingAt(8));
    int nEntry;
    CheckRule nRule;
    EXPECT_FALSE(index.GetFinding(6, nEntry, nRule));
    EXPECT_FALSE(index.GetFinding(-1, nEntry, nRule));
}

TEST_F(ProblemIndexTest, NothingIsCountedBeforeTheBuildEnds)
{
    EXPECT_FALSE(index.BuildSome(dict, 5));
    EXPECT_FALSE(index.IsBuilt());
    EXPECT_EQ(5, index.GetCheckedCount());
    EXPECT_EQ(0, index.GetFindingCount());
    BOOL bWrapped;
    EXPECT_EQ(-1, index.FindRow(0, TRUE, FALSE, bWrapped));
    EXPECT_TRUE(index.BuildSome(dict, 5));
    EXPECT_EQ(6, index.GetFindingCount());
}

// A row asked for on screen is checked at once and not again by the build; slices of any size end in
// the same counts as a build in one piece.
TEST_F(ProblemIndexTest, ABuildInSlicesEqualsOneInAPiece)
{
    for (int nSlice : {1, 3, kRows, 100})
    {
        SCOPED_TRACE(nSlice);
        CProblemIndex slices;
        slices.Reset(dict);
        EXPECT_EQ(kFormat | kNewline, slices.GetState(dict, Entry(2)) & CProblemIndex::entryRules);
        EXPECT_EQ(1, slices.GetCheckedCount());
        int nCalls = 1;
        while (!slices.BuildSome(dict, nSlice))
            nCalls++;
        EXPECT_EQ((kRows + nSlice - 1) / nSlice, nCalls);
        EXPECT_EQ(kRows, slices.GetCheckedCount());
        EXPECT_EQ(3, slices.GetErrorCount());
        EXPECT_EQ(3, slices.GetWarningCount());
        EXPECT_EQ(2, slices.GetUntranslatedCount());
    }
}

// A dictionary of n entries %d in their sources: every third translation lacks it, every eleventh entry
// is untranslated.
void FillWalkDictionary(CDictionary& dict, int n)
{
    char source[32], translation[48];
    for (int i = 0; i < n; i++)
    {
        snprintf(source, sizeof(source), "Entry %05d %%d", i);
        snprintf(translation, sizeof(translation), i % 3 == 0 ? "Eintrag %05d" : "Eintrag %05d %%d", i);
        dict.StoreEntry(source, i % 11 == 0 ? "" : translation);
    }
    dict.RebuildFromTable();
}

// A walk stopped after every few pieces and taken up again finds what one in a piece finds, on the
// calling thread alone and with helper threads.
TEST(ProblemIndexWalk, AWalkStoppedOnTheWayFindsWhatOneInAPieceFinds)
{
    CDictionary dict;
    const int n = 50000;
    FillWalkDictionary(dict, n);
    CProblemIndex one;
    one.Reset(dict);
    while (!one.BuildSome(dict, 1000))
    {
    }
    for (unsigned nThreads : {1u, 2u, 4u})
    {
        CProblemIndex shared;
        shared.SetThreadCount(nThreads);
        shared.Reset(dict);
        int nCalls = 0, nAsked = 0;
        while (!shared.BuildFor(dict, [&nAsked] { return ++nAsked % 3 != 0; }))
            nCalls++;
        const int nPieces = (n + 2047) / 2048;
        // Three pieces a call on the calling thread; the counting in a call of its own.
        if (nThreads == 1)
            EXPECT_EQ((nPieces + 2) / 3, nCalls);
        else
            EXPECT_LE(nCalls, (nPieces + 2) / 3) << nThreads << " threads";
        EXPECT_EQ(n, shared.GetCheckedCount()) << nThreads << " threads";
        EXPECT_EQ(one.GetErrorCount(), shared.GetErrorCount()) << nThreads << " threads";
        EXPECT_EQ(one.GetWarningCount(), shared.GetWarningCount()) << nThreads << " threads";
        EXPECT_EQ(one.GetUntranslatedCount(), shared.GetUntranslatedCount()) << nThreads << " threads";
        for (int i = 0; i < n; i++)
            ASSERT_EQ(one.PeekState(i), shared.PeekState(i)) << i << ", " << nThreads << " threads";
    }
    EXPECT_GT(one.GetErrorCount(), 0);
    CProblemIndex all;
    all.Reset(dict);
    all.Build(dict);
    EXPECT_EQ(one.GetFindingCount(), all.GetFindingCount());
}

// Translations committed between the slices of a build on several threads, before and behind the walk,
// and entries checked for the screen meanwhile, end as a build of the changed dictionary ends.
TEST(ProblemIndexWalk, ChangesBetweenTheSlicesOfAThreadedBuildAreKept)
{
    CDictionary dict;
    const int n = 120000;
    FillWalkDictionary(dict, n);
    CProblemIndex index;
    index.SetThreadCount(4);
    index.Reset(dict);
    // Changes at the start, in the middle and near the end: mended, broken, emptied, filled.
    const struct
    {
        int entry;
        const char* translation;
    } changes[] = {{3, "Eintrag %d"}, {4, "Eintrag"}, {60001, ""}, {60005, "Eintrag"}, {119999, "Eintrag %d"},
                   {0, "Eintrag %d"}, {11, "Eintrag %d"}};
    size_t nChange = 0;
    int nCalls = 0;
    while (!index.BuildFor(dict, [] { return FALSE; }))
    {
        if (nChange < sizeof(changes) / sizeof(changes[0]))
        {
            dict.SetTranslation(changes[nChange].entry, changes[nChange].translation);
            index.Update(dict, changes[nChange].entry);
            nChange++;
        }
        if (nCalls++ % 5 == 0)
            index.GetState(dict, n - 1 - nCalls);   // a row on screen, ahead of the walk
    }
    // Helper threads may take more pieces than the one slice asked for (a busy machine), so the build
    // can end before every change was made; the first one always falls between two slices, and the
    // rest then change an index that is built.
    EXPECT_GE(nChange, 1u);
    for (; nChange < sizeof(changes) / sizeof(changes[0]); nChange++)
    {
        dict.SetTranslation(changes[nChange].entry, changes[nChange].translation);
        index.Update(dict, changes[nChange].entry);
    }
    CProblemIndex fresh;
    fresh.Reset(dict);
    fresh.Build(dict);
    EXPECT_EQ(fresh.GetErrorCount(), index.GetErrorCount());
    EXPECT_EQ(fresh.GetWarningCount(), index.GetWarningCount());
    EXPECT_EQ(fresh.GetUntranslatedCount(), index.GetUntranslatedCount());
    EXPECT_EQ(n, index.GetCheckedCount());
    for (int i = 0; i < n; i++)
        ASSERT_EQ(fresh.PeekState(i), index.PeekState(i)) << i;
    BOOL bWrapped = FALSE;
    EXPECT_EQ(fresh.FindRow(-1, TRUE, FALSE, bWrapped), index.FindRow(-1, TRUE, FALSE, bWrapped));
    EXPECT_EQ(fresh.FindRow(-1, FALSE, TRUE, bWrapped), index.FindRow(-1, FALSE, TRUE, bWrapped));
}

TEST_F(ProblemIndexTest, SearchesWrapAtBothEnds)
{
    index.Build(dict);
    struct Case
    {
        int nFrom;
        BOOL bDown;
        BOOL bUntranslated;
        int nFound;
        BOOL bWrapped;
    };
    const Case cases[] = {
        {0, TRUE, FALSE, 2, FALSE},  // the next problem row
        {2, TRUE, FALSE, 3, FALSE},  // not the row itself
        {5, TRUE, FALSE, 7, FALSE},  // over a fine row
        {7, TRUE, FALSE, 2, TRUE},   // past the last problem: to the first
        {7, FALSE, FALSE, 5, FALSE}, // up
        {2, FALSE, FALSE, 7, TRUE},  // past the first: to the last
        {-1, TRUE, FALSE, 2, FALSE}, // from before the first row
        {-1, FALSE, FALSE, 7, FALSE},// from after the last row
        {0, TRUE, TRUE, 1, FALSE},   // untranslated
        {1, TRUE, TRUE, 4, FALSE},
        {4, TRUE, TRUE, 1, TRUE},
        {1, FALSE, TRUE, 4, TRUE},
        {6, FALSE, TRUE, 4, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nFrom << (c.bDown ? " down" : " up") << (c.bUntranslated ? " untranslated" : ""));
        BOOL bWrapped = 2;
        EXPECT_EQ(c.nFound, index.FindRow(c.nFrom, c.bDown, c.bUntranslated, bWrapped));
        EXPECT_EQ(c.bWrapped, bWrapped);
    }
}

TEST_F(ProblemIndexTest, OneEntryUpdatedChangesTheCountsAndSearches)
{
    index.Build(dict);
    // Cherry mended, Apple broken, Banana translated, Grape emptied.
    dict.SetTranslation(Entry(2), "Cerise %d\\n");
    index.Update(dict, Entry(2));
    dict.SetTranslation(Entry(0), "Pomme\\n");
    index.Update(dict, Entry(0));
    dict.SetTranslation(Entry(1), "Banane");
    index.Update(dict, Entry(1));
    dict.SetTranslation(Entry(6), "");
    index.Update(dict, Entry(6));
    EXPECT_EQ((std::vector<std::string>{"0 newline", "3 length", "5 blanks", "5 length", "7 format"}), Findings());
    EXPECT_EQ(2, index.GetErrorCount());
    EXPECT_EQ(3, index.GetWarningCount());
    EXPECT_EQ(2, index.GetUntranslatedCount());
    BOOL bWrapped;
    EXPECT_EQ(3, index.FindRow(0, TRUE, FALSE, bWrapped));
    EXPECT_EQ(6, index.FindRow(4, TRUE, TRUE, bWrapped));
    EXPECT_EQ(0u, index.PeekState(Entry(1)) & (CProblemIndex::stateUntranslated | CProblemIndex::entryRules));

    // The same as a new build of the changed dictionary.
    CProblemIndex fresh;
    fresh.Reset(dict);
    fresh.Build(dict);
    EXPECT_EQ(fresh.GetErrorCount(), index.GetErrorCount());
    EXPECT_EQ(fresh.GetWarningCount(), index.GetWarningCount());
    for (int r = 0; r < kRows; r++)
        EXPECT_EQ(fresh.PeekState(Entry(r)), index.PeekState(Entry(r))) << r;
}

TEST_F(ProblemIndexTest, TheShownRulesChooseWhatCounts)
{
    index.Build(dict);
    index.SetShownRules(CTranslationCheck::errorRules);
    EXPECT_EQ((std::vector<std::string>{"2 format", "2 newline", "7 format"}), Findings());
    EXPECT_EQ(0, index.GetWarningCount());
    BOOL bWrapped;
    EXPECT_EQ(7, index.FindRow(2, TRUE, FALSE, bWrapped));
    // A change while warnings are hidden counts as they are shown again.
    dict.SetTranslation(Entry(6), "Raisin raisin raisin raisin");
    index.Update(dict, Entry(6));
    EXPECT_EQ(3, index.GetFindingCount());
    index.SetShownRules(CTranslationCheck::errorRules | kBlanks);
    EXPECT_EQ((std::vector<std::string>{"2 format", "2 newline", "5 blanks", "7 format"}), Findings());
    index.SetShownRules(CProblemIndex::entryRules);
    EXPECT_EQ(4, index.GetWarningCount());
    CCheckProblem problems[CHECK_RULE_COUNT];
    index.SetShownRules(kLength);
    ASSERT_EQ(1, index.GetProblems(dict, Entry(5), problems));
    EXPECT_EQ(CHECK_LENGTH, problems[0].nRule);
}

// The filter keeps the full list's rows; a filter off again takes the dictionary's order back.
TEST_F(ProblemIndexTest, TheFullRowsOutliveTheFilter)
{
    index.Build(dict);
    dict.SetNonTranslatedFilter(TRUE);
    ASSERT_TRUE(index.TakeOrder(dict));
    EXPECT_EQ(1, index.GetFullRow(dict.GetEntryAtRow(0)));   // Banana
    EXPECT_EQ(4, index.GetFullRow(dict.GetEntryAtRow(1)));
    // A new index made while the filter is on sorts the full list itself.
    CProblemIndex filtered;
    filtered.Reset(dict);
    for (int r = 0; r < kRows; r++)
        EXPECT_EQ(index.GetEntryAtFullRow(r), filtered.GetEntryAtFullRow(r)) << r;
    dict.SetNonTranslatedFilter(FALSE);
    EXPECT_TRUE(index.TakeOrder(dict));
    EXPECT_EQ(6, index.GetFindingCount());
    // Entries added since: the index must start over.
    dict.AppendEntry("Zucchini");
    EXPECT_FALSE(index.TakeOrder(dict));
}

TEST_F(ProblemIndexTest, AnEmptyDictionaryHasNothingToFind)
{
    CDictionary empty;
    CProblemIndex none;
    none.Reset(empty);
    EXPECT_TRUE(none.BuildSome(empty, 10));
    BOOL bWrapped;
    EXPECT_EQ(-1, none.FindRow(-1, TRUE, FALSE, bWrapped));
    EXPECT_EQ(-1, none.FindRow(-1, FALSE, TRUE, bWrapped));
    EXPECT_EQ(0, none.GetState(empty, 0));
    EXPECT_EQ(-1, none.GetFullRow(0));
}

} // namespace
