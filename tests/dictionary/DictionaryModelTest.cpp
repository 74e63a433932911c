// Tests of the dictionary model: the sort rule, sorting, the filter, translations and appended entries.
#include "DictionaryTestUtil.h"

#include <functional>
#include <random>

using namespace dicttest;

namespace
{
// Tests CDictionary directly on its public arrays, table and row order. Fill stores entries in the
// table and rebuilds the arrays and sorted rows from it; the tests then edit, filter, append or
// sort and look at the result through Rows, Entries and TableEntries. Array positions and rows are
// different numbers: m_arrOrder maps a row to a position, and the editing calls take positions.
// Invariants follows the changes to catch arrays, table and counts that drift apart. Sign reduces
// a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// A dictionary holding the given entries, rebuilt and sorted.
void Fill(CDictionary& d, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Drops whatever d held before, so the result is exactly the given entries even for a
    // dictionary already in use.
    d.Clear();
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

TEST(CompareSource, TableOfPairs)
{
    // The '&' sits at index 1200, after a long equal run. With it left out, both texts are 1200
    // k's and 300 m's followed by 'a' or 'b', so only the very last byte decides, and only if the
    // '&' was skipped correctly.
    const std::string longA = std::string(1200, 'k') + "&" + std::string(300, 'm') + "a";
    const std::string longB = std::string(1200, 'k') + std::string(300, 'm') + "b";
    // The rule drops the first '&' of each text, folds ASCII capitals to small letters and
    // compares unsigned bytes. "&&Save" against "Save" becomes "&save" against "save", and '&'
    // (0x26) is below 's' (0x73), so the sign is -1. '_' (0x5F) lies between the capitals and the
    // small letters; that it comes before "A" shows that folding goes to small letters. "Save &As"
    // reads as "save as", after "save all" because 'l' is below 's'.
    struct
    {
        const char* comment;
        std::string a, b;
        int sign;
    } cases[] = {
        {"equal", "Open", "Open", 0},
        {"letters fold", "Open", "open", 0},
        {"first '&' left out", "&Open", "open", 0},
        {"'&File' equals 'file'", "&File", "file", 0},
        {"only the first '&' goes", "&&Save", "&&save", 0},
        {"the second '&' stays", "&&Save", "Save", -1},
        {"the second '&' stays, further in", "Save &As &Now", "Save As &&Now", 0},
        {"the second '&' compares as a byte", "Save &As &Now", "Save As Now", -1},
        {"a prefix first", "Save", "Save &As", -1},
        {"'Save all' before 'Save &As'", "Save all", "Save &As", -1},
        {"'Save &As' before 'Save file'", "Save &As", "Save file", -1},
        {"'_' before every letter", "_x", "a", -1},
        {"'_' before a capital too", "_x", "A", -1},
        {"'[' before a folded capital", "[", "A", -1},
        {"bytes unsigned", "\xE9", "z", 1},
        {"no folding beyond ASCII", "\xC9", "\xE9", -1},
        {"'&' at the end", "Save&", "Save", 0},
        {"'&' alone equals empty", "&", "", 0},
        {"empty before any text", "", "a", -1},
        {"digits by byte", "File 10", "File 9", -1},
        {"long texts, '&' far inside, equal", std::string(1500, 'q') + "&", std::string(1500, 'q'), 0},
        {"long texts differing after the '&'", longA, longB, -1},
        {"long texts, '&' at 999", std::string(999, 'r') + "&x", std::string(999, 'r') + "X", 0},
        {"long texts, the '&' moves a byte", std::string(1100, 'r') + "&s", std::string(1100, 'r') + "r", 1},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(c.sign, Sign(CDictionary::CompareSource(c.a.c_str(), c.b.c_str())));
        // Swapping the arguments must flip the sign; a comparison without this symmetry would give
        // a sort no consistent order.
        EXPECT_EQ(-c.sign, Sign(CDictionary::CompareSource(c.b.c_str(), c.a.c_str())));
        // The overload that takes lengths must agree with the one for null-terminated texts.
        EXPECT_EQ(c.sign, Sign(CDictionary::CompareSource(c.a.data(), static_cast<int>(c.a.size()), c.b.data(),
                                                          static_cast<int>(c.b.size()))));
    }
}

TEST(DictionarySort, OrderFollowsTheRule)
{
    CDictionary d;
    // Given out of order, with three texts that differ only in case or '&', so the sort has both
    // real order and ties to deal with.
    Fill(d, {{"Save file", ""}, {"Save &As", "x"}, {"Save", ""}, {"Save all", "y"}, {"_Hidden", ""},
             {"Open", ""}, {"open", ""}, {"&Open", ""}, {"Zoom", ""}});
    ASSERT_TRUE(Invariants(d));
    std::vector<std::string> rows = Rows(d);
    ASSERT_EQ(9u, rows.size());
    EXPECT_EQ("_Hidden", rows[0]);
    // 'Open', 'open' and '&Open' compare equal: any order among themselves.
    std::set<std::string> opens(rows.begin() + 1, rows.begin() + 4);
    // Compared as a set, because the order of equal keys is not part of the rule.
    EXPECT_EQ(std::set<std::string>({"Open", "open", "&Open"}), opens);
    // With the '&' dropped, "save as" falls between "save all" and "save file": 'l' < 's' at the
    // seventh byte, then 'a' < 'f' at the sixth.
    EXPECT_EQ(std::vector<std::string>({"Save", "Save all", "Save &As", "Save file", "Zoom"}),
              std::vector<std::string>(rows.begin() + 4, rows.end()));
}

// The sort compares through a precomputed view of the first bytes; long shared prefixes, an '&' on
// either side of the view's edge and texts of 1000 bytes or more must still come out in the rule's order.
TEST(DictionarySort, ManyTextsWithSharedPrefixes)
{
    std::mt19937 rng(7);
    const char* stems[] = {"", "Save the ", "SAVE THE current document", "Save the current document as ",
                           "&Save the current", "Save&", "Save the current doc", "Save the current docum",
                           "save the current docume", "Save the current documen"};
    std::string longStem(1100, 'p');
    std::set<std::string> texts;
    const char alphabet[] = "aAbB&_ %s.Z\xE9";
    while (texts.size() < 3000)
    {
        size_t k = rng() % (sizeof(stems) / sizeof(stems[0]) + 1);
        std::string s = (k == sizeof(stems) / sizeof(stems[0])) ? longStem : stems[k];
        int n = 1 + static_cast<int>(rng() % 20);
        for (int i = 0; i < n; i++)
            s += alphabet[rng() % (sizeof(alphabet) - 1)];
        texts.insert(s);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (auto& t : texts)
        entries.push_back({t, ""});
    CDictionary d;
    Fill(d, entries);
    ASSERT_TRUE(Invariants(d));
    ASSERT_EQ(3000, d.GetShownCount());
    EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
}

// A dictionary big enough for its sort to be shared out among threads: every row in the rule's order,
// with the filter on and off, texts spread over few first bytes and many, and runs of equal keys.
TEST(DictionarySort, BigDictionarySortedInShares)
{
    std::mt19937 rng(11);
    const char* stems[] = {"Save the current document as ", "&Open", "open", "Zoom ", "z", "\xE9t\xE9 ", "_", "File &"};
    const char alphabet[] = "aAbBcCdDeE&_ %s.Z\xE9xyz";
    std::set<std::string> texts;
    while (texts.size() < 120000)
    {
        std::string s = stems[rng() % (sizeof(stems) / sizeof(stems[0]))];
        int n = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < n; i++)
            s += alphabet[rng() % (sizeof(alphabet) - 1)];
        texts.insert(s);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    int i = 0;
    for (auto& t : texts)
        entries.push_back({t, i++ % 3 == 0 ? "" : "t"});
    CDictionary d;
    Fill(d, entries);
    ASSERT_TRUE(Invariants(d));
    ASSERT_EQ(120000, d.GetShownCount());
    EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(40000, d.GetShownCount());
    EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
    d.SetNonTranslatedFilter(FALSE);
    EXPECT_EQ(120000, d.GetShownCount());
    EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
}

TEST(DictionarySort, EmptyDictionary)
{
    CDictionary d;
    d.Sort();
    d.SetNonTranslatedFilter(TRUE);
    EXPECT_EQ(0, d.GetShownCount());
    EXPECT_EQ(0, d.GetCount());
    EXPECT_TRUE(Invariants(d));
}

TEST(DictionaryFilter, NarrowAndWiden)
{
    CDictionary d;
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", ""}, {"Exit", "Quitter"}, {"About", ""}});
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(std::vector<std::string>({"About", "Close", "Save"}), Rows(d));
    EXPECT_NE(d.GetShownCount(), d.GetCount()); // counts as filtered
    EXPECT_TRUE(d.IsFiltered());

    // Translating a shown row keeps it; applying the filter again drops it.
    int posClose = static_cast<int>(d.GetEntryAtRow(1));
    ASSERT_TRUE(d.SetTranslation(posClose, "Fermer"));
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(std::vector<std::string>({"About", "Close", "Save"}), Rows(d));
    d.SetNonTranslatedFilter(FALSE);
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(std::vector<std::string>({"About", "Close", "Exit", "Open", "Save"}), Rows(d));
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(std::vector<std::string>({"About", "Save"}), Rows(d));
}

TEST(DictionaryFilter, AllUntranslatedCountsAsUnfiltered)
{
    CDictionary d;
    Fill(d, {{"b", ""}, {"a", ""}, {"c", ""}});
    d.SetNonTranslatedFilter(TRUE);
    EXPECT_EQ(d.GetCount(), d.GetShownCount());
    EXPECT_FALSE(d.IsFiltered());
    EXPECT_EQ(std::vector<std::string>({"a", "b", "c"}), Rows(d));
    EXPECT_TRUE(Invariants(d));
}

TEST(DictionaryAppend, AppendedEntriesGoToTheEndUnsorted)
{
    CDictionary d;
    Fill(d, {{"Open", "Ouvrir"}, {"Close", ""}, {"Save", ""}});
    d.SetNonTranslatedFilter(TRUE);
    ASSERT_EQ(std::vector<std::string>({"Close", "Save"}), Rows(d));

    EXPECT_TRUE(d.AppendEntry("Zebra"));
    EXPECT_TRUE(d.AppendEntry("Apple"));
    EXPECT_FALSE(d.AppendEntry("Open"));  // already an entry: keeps its translation
    EXPECT_FALSE(d.AppendEntry("Apple")); // appended before
    EXPECT_FALSE(d.AppendEntry(""));
    EXPECT_TRUE(d.AppendEntry("open")); // another entry: case matters
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(6, d.GetCount());
    EXPECT_EQ(std::vector<std::string>({"Close", "Save", "Zebra", "Apple", "open"}), Rows(d));
    EXPECT_EQ("Ouvrir", Entries(d)["Open"]);
    EXPECT_EQ("", Entries(d)["Zebra"]);

    d.Sort();
    EXPECT_TRUE(RowsSorted(d, 0, d.GetShownCount()));
    d.SetNonTranslatedFilter(FALSE);
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(6, d.GetShownCount());

    // With the filter off the new entries also go to the end of the rows.
    EXPECT_TRUE(d.AppendEntry("Aardvark"));
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ("Aardvark", Rows(d).back());
}

TEST(DictionaryTranslation, SetTranslationUpdatesBothPlaces)
{
    CDictionary d;
    Fill(d, {{"Open", ""}, {"Close", "Fermer"}});
    int pos = -1;
    for (int p = 0; p < d.GetCount(); p++)
        if (d.GetSource(p) == "Open")
            pos = p;
    ASSERT_GE(pos, 0);
    ASSERT_TRUE(d.SetTranslation(pos, "Ouvrir"));
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ("Ouvrir", TableEntries(d)["Open"]);
    ASSERT_TRUE(d.SetTranslation(pos, ""));
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ("", TableEntries(d)["Open"]);

    EXPECT_FALSE(d.SetTranslation(-1, "x"));
    EXPECT_FALSE(d.SetTranslation(d.GetCount(), "x"));
    EXPECT_TRUE(Invariants(d));
    EXPECT_EQ((std::map<std::string, std::string>{{"Open", ""}, {"Close", "Fermer"}}), Entries(d));
}

TEST(DictionaryModel, ClearAndRebuild)
{
    CDictionary d;
    d.SetLanguage("French");
    d.SetAuthor("Me");
    d.SetNote("n");
    Fill(d, {{"a", "1"}, {"b", ""}});
    d.SetNonTranslatedFilter(TRUE);
    // A rebuild ends with every entry shown.
    d.StoreEntry("c", "3");
    d.RebuildFromTable();
    ASSERT_TRUE(Invariants(d));
    EXPECT_EQ(std::vector<std::string>({"a", "b", "c"}), Rows(d));

    d.Clear();
    EXPECT_TRUE(Invariants(d));
    EXPECT_EQ(0, d.GetCount());
    EXPECT_EQ(0, d.GetShownCount());
    EXPECT_TRUE(d.GetLanguage().IsEmpty());
    EXPECT_TRUE(d.GetAuthor().IsEmpty());
    EXPECT_TRUE(d.GetNote().IsEmpty());
    EXPECT_EQ(0, d.GetTable().GetCount());
}

// The count of untranslated entries is kept by every change of the entries, never recounted: each step
// of one editing session, with the count it must leave (the invariant checker recounts it as well).
TEST(DictionaryUntranslated, CountFollowsEveryChange)
{
    CTestFolder dir;
    const std::string mine = dir.Path("mine.dic"), other = dir.Path("other.dic"), junk = dir.Path("junk.txt");
    // Open and Close untranslated (one through a comment line), Save and Exit translated.
    WriteFileBytes(mine, DictionaryText("[French]\r\n[]\r\n[]\r\n", {"Open", "", "", "Close", ";comment", "", "Save",
                                                                  "Enregistrer", "", "Exit", "Quitter", ""}));
    WriteFileBytes(other, DictionaryText("[x]\r\n[]\r\n[]\r\n", {"Open", "Ouvrir", "", "New", "Nouveau", "", "Print",
                                                              "Imprimer", "", "Close", "", ""}));
    WriteFileBytes(junk, "no dictionary\r\n");
    CDictionary d;
    auto pos = [&d](const char* source) { return PositionOf(d, source); };
    struct
    {
        const char* step;
        std::function<void()> action;
        int untranslated;
    } steps[] = {
        {"load", [&] { ASSERT_TRUE(d.Load(mine.c_str())); }, 2},
        {"translate Open", [&] { d.SetTranslation(pos("Open"), "Ouvrir"); }, 1},
        {"change a translation", [&] { d.SetTranslation(pos("Open"), "Ouvrir..."); }, 1},
        {"empty a translation", [&] { d.SetTranslation(pos("Save"), ""); }, 2},
        {"empty it again", [&] { d.SetTranslation(pos("Save"), NULL); }, 2},
        {"a position outside", [&] { EXPECT_FALSE(d.SetTranslation(d.GetCount(), "")); }, 2},
        {"the filter on", [&] { d.SetNonTranslatedFilter(TRUE); }, 2},
        {"translate a filtered row", [&] { d.SetTranslation(pos("Close"), "Fermer"); }, 1},
        {"the filter off", [&] { d.SetNonTranslatedFilter(FALSE); }, 1},
        {"scan: a new text", [&] { EXPECT_TRUE(d.AppendEntry("Help")); }, 2},
        {"scan: a known text", [&] { EXPECT_FALSE(d.AppendEntry("Exit")); }, 2},
        {"get new words", [&] { ASSERT_TRUE(d.MergeFile(other.c_str(), DRF_GET_NEW_WORDS)); }, 4},   // New, Print
        {"get translations", [&] { ASSERT_TRUE(d.MergeFile(other.c_str(), DRF_GET_TRANSLATIONS)); }, 2},
        {"a merge of no dictionary", [&] { EXPECT_FALSE(d.MergeFile(junk.c_str(), DRF_GET_NEW_WORDS)); }, 2},
        {"clear", [&] { d.Clear(); }, 0},
        {"load again", [&] { ASSERT_TRUE(d.Load(mine.c_str())); }, 2},
        {"a failed load", [&] { EXPECT_FALSE(d.Load(junk.c_str())); }, 0},
    };
    for (auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        s.action();
        ASSERT_TRUE(Invariants(d));
        EXPECT_EQ(s.untranslated, d.GetUntranslatedCount());
    }
}
