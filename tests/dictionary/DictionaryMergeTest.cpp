// Tests of MergeFile with the flag sets of "Get new words..." and "Get Translations".
#include "DictionaryTestUtil.h"

#include <random>
#include <utility>

using namespace dicttest;

namespace
{
// Runs MergeFile on small dictionaries built in memory against files written to a temporary
// folder, then compares the entries and rows that are left. Fill puts the starting entries in the
// table and rebuilds the arrays and rows from it; MergeFile then reads the other file under one of
// two flag sets. After a merge, Invariants comes before Entries and Rows, because Rows indexes the
// arrays without checks of its own. Failed merges are held to the same checks, with the contents
// from before the call as the expected result.
typedef std::map<std::string, std::string> EntryMap;

// Nothing is cleared here, so d has to be a new dictionary if it is to hold exactly the given
// entries.
void Fill(CDictionary& d, const EntryMap& entries)
{
    for (auto& e : entries)
        d.StoreEntry(CString(e.first.c_str()), CString(e.second.c_str()));
    d.RebuildFromTable();
}

int PositionOf(const CDictionary& d, const char* source)
{
    for (int p = 0; p < d.GetCount(); p++)
        if (d.GetSource(p) == source)
            return p;
    return -1;
}
} // namespace

TEST(DictionaryMerge, BothCommandsAgainstOneFile)
{
    CTestFolder dir;
    std::string other = dir.Path("other.dic");
    WriteFileBytes(other, DictionaryText("[Other]\r\n[Them]\r\n[Their note]\r\n",
                                     {"Close", "Fermer", "", "Save", "Enregistrer", "", "open", "ouvrir", ""}));
    const EntryMap mine = {{"Open", "Ouvrir"}, {"Close", ""}};
    struct
    {
        const char* comment;
        UINT flags;
        EntryMap after;
    } cases[] = {
        {"Get new words", DRF_GET_NEW_WORDS, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", ""}, {"open", ""}}},
        {"Get Translations", DRF_GET_TRANSLATIONS, {{"Open", "Ouvrir"}, {"Close", "Fermer"}}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        CDictionary d;
        d.SetLanguage("French");
        d.SetAuthor("Me");
        Fill(d, mine);
        ASSERT_TRUE(d.MergeFile(other.c_str(), c.flags));
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ(c.after, Entries(d));
        EXPECT_EQ(d.GetCount(), d.GetShownCount());
        EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
        // The other file's properties are read and discarded.
        EXPECT_EQ("French", std::string(d.GetLanguage()));
        EXPECT_EQ("Me", std::string(d.GetAuthor()));
        EXPECT_TRUE(d.GetNote().IsEmpty());
    }
}

TEST(DictionaryMerge, RepeatedSourceTextsInTheOtherFile)
{
    CTestFolder dir;
    struct
    {
        const char* comment;
        UINT flags;
        std::vector<std::string> lines;
        const char* close;
    } cases[] = {
        {"empty first, then a translation", DRF_GET_TRANSLATIONS, {"Close", "", "", "Close", "Fermer", ""}, "Fermer"},
        {"the first translation wins", DRF_GET_TRANSLATIONS, {"Close", "Fermer", "", "Close", "Clore", ""}, "Fermer"},
        {"new words take no translation", DRF_GET_NEW_WORDS, {"New", "Neu", "", "New", "Nouveau", ""}, ""},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string other = dir.Path("rep.dic");
        WriteFileBytes(other, DictionaryText("[L]\r\n[A]\r\n[N]\r\n", c.lines));
        CDictionary d;
        Fill(d, {{"Close", ""}, {"Open", "Ouvrir"}});
        ASSERT_TRUE(d.MergeFile(other.c_str(), c.flags));
        ASSERT_TRUE(Invariants(d));
        EntryMap e = Entries(d);
        if (c.flags == DRF_GET_NEW_WORDS)
            EXPECT_EQ("", e["New"]);
        else
            EXPECT_EQ(c.close, e["Close"]);
        EXPECT_EQ("Ouvrir", e["Open"]);
    }
}

TEST(DictionaryMerge, FilterIsOffAfterAMerge)
{
    CTestFolder dir;
    std::string other = dir.Path("same.dic");
    WriteFileBytes(other, DictionaryText("[L]\r\n[A]\r\n[N]\r\n", {"Open", "x", "", "Close", "y", ""}));
    for (UINT flags : {UINT(DRF_GET_NEW_WORDS), UINT(DRF_GET_TRANSLATIONS)})
    {
        CDictionary d;
        Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", ""}});
        d.SetNonTranslatedFilter(TRUE);
        ASSERT_EQ(2, d.GetShownCount());
        ASSERT_TRUE(d.MergeFile(other.c_str(), flags));
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ(3, d.GetCount()); // no new source text
        EXPECT_EQ(3, d.GetShownCount()); // every entry shown again
        EXPECT_EQ(std::vector<std::string>({"Close", "Open", "Save"}), Rows(d));
    }
}

// A translation set in the model before the merge survives both commands and counts as present.
TEST(DictionaryMerge, EditedTranslationsSurvive)
{
    CTestFolder dir;
    std::string other = dir.Path("o.dic");
    WriteFileBytes(other, DictionaryText("[L]\r\n[A]\r\n[N]\r\n", {"Close", "Fermer", "", "Open", "Ouvrir", ""}));
    CDictionary d;
    Fill(d, {{"Close", ""}, {"Open", ""}});
    ASSERT_TRUE(d.SetTranslation(PositionOf(d, "Close"), "Clore"));
    ASSERT_TRUE(d.MergeFile(other.c_str(), DRF_GET_NEW_WORDS));
    ASSERT_TRUE(d.MergeFile(other.c_str(), DRF_GET_TRANSLATIONS));
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ((EntryMap{{"Close", "Clore"}, {"Open", "Ouvrir"}}), Entries(d));
}

TEST(DictionaryMerge, NotADictionaryChangesNothing)
{
    CTestFolder dir;
    std::string bad = dir.Path("bad.txt");
    WriteFileBytes(bad, "Close\r\nFermer\r\n\r\nNew\r\nx\r\n");
    for (UINT flags : {UINT(DRF_GET_NEW_WORDS), UINT(DRF_GET_TRANSLATIONS)})
    {
        CDictionary d;
        Fill(d, {{"Close", ""}, {"Open", "Ouvrir"}, {"Save", ""}});
        d.SetNonTranslatedFilter(TRUE);
        std::vector<std::string> rows = Rows(d);
        EXPECT_FALSE(d.MergeFile(bad.c_str(), flags));
        EXPECT_FALSE(d.MergeFile(dir.Path("missing.dic").c_str(), flags));
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ((EntryMap{{"Close", ""}, {"Open", "Ouvrir"}, {"Save", ""}}), Entries(d));
        EXPECT_EQ(rows, Rows(d)); // the narrowed rows too
    }
}

// The other file is read a few thousand entries at a time: a file many times longer, with repeats near
// and far, comments and empty translations, merges as entry-by-entry rules say it does.
TEST(DictionaryMerge, ALongFileMergesAsEachEntryInTurn)
{
    CTestFolder dir;
    const std::string other = dir.Path("other.dic");
    std::mt19937 random(3);
    EntryMap mine;
    for (int i = 0; i < 3000; i++)
        mine["Text " + std::to_string(random() % 20000)] = random() % 2 ? "" : "Mine " + std::to_string(i);
    std::vector<std::pair<std::string, std::string>> blocks;
    std::vector<std::string> lines;
    for (int i = 0; i < 25000; i++)
    {
        const std::string source = "Text " + std::to_string(random() % 20000);
        const unsigned kind = random() % 4;
        const std::string line = kind == 0 ? "" : kind == 1 ? ";comment" : "Theirs " + std::to_string(i);
        blocks.push_back({source, kind == 1 ? "" : line});
        lines.insert(lines.end(), {source, line, ""});
    }
    WriteFileBytes(other, DictionaryText("[]\r\n[]\r\n[]\r\n", lines));
    const UINT flagSets[] = {DRF_GET_NEW_WORDS, DRF_GET_TRANSLATIONS, DRF_REPLACE | DRF_ADD, DRF_REPLACE};
    for (UINT flags : flagSets)
    {
        SCOPED_TRACE("flags " + std::to_string(flags));
        EntryMap expected = mine;
        for (const auto& block : blocks)
        {
            auto found = expected.find(block.first);
            if (found != expected.end())
            {
                if ((flags & DRF_REPLACE) && (!(flags & DRF_FILL_EMPTY_ONLY) || found->second.empty()))
                    found->second = block.second;
            }
            else if (flags & DRF_ADD)
                expected[block.first] = (flags & DRF_NEW_UNTRANSLATED) ? "" : block.second;
        }
        CDictionary d;
        Fill(d, mine);
        ASSERT_TRUE(d.MergeFile(other.c_str(), flags));
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ(expected, Entries(d));
    }
}
