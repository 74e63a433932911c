// Tests of the entries' storage: the flat source-text table against a standard map, and a dictionary
// whose texts lie both in its file's block and in the blocks edits add, written back byte for byte.
#include "dictionary/CSourceTable.h"

#include "DictionaryTestUtil.h"

#include <random>
#include <unordered_map>

using namespace dicttest;

namespace
{
// A random text of 1 to 40 bytes over a small alphabet, so that texts come back and share prefixes.
std::string RandomText(std::mt19937& rng)
{
    static const char alphabet[] = "abAB &%s.\xE9";
    std::string s(1 + rng() % 40, ' ');
    for (char& c : s)
        c = alphabet[rng() % (sizeof(alphabet) - 1)];
    return s;
}

// The time line written by Save, replaced so that two files compare.
std::string WithoutTime(std::string bytes)
{
    size_t at = bytes.find("\r\n;");
    size_t end = at == std::string::npos ? at : bytes.find("\r\n", at + 2);
    return end == std::string::npos ? bytes : bytes.substr(0, at + 3) + "TIME" + bytes.substr(end);
}
} // namespace

// Every answer of the table is the standard map's, for texts inserted and texts never inserted, while
// the table grows from its smallest size by doubling and when it is sized at once for all the entries.
TEST(SourceTable, SameAnswersAsAStandardMap)
{
    for (bool bSizedAtOnce : {false, true})
    {
        SCOPED_TRACE(bSizedAtOnce ? "sized at once" : "grown by doubling");
        std::mt19937 rng(bSizedAtOnce ? 5 : 3);
        CEntryStore store;
        CSourceTable table(store);
        std::unordered_map<std::string, int> model;
        std::vector<std::string> texts;
        for (int i = 0; i < 30000; i++)
            texts.push_back(RandomText(rng));
        if (bSizedAtOnce)
        {
            ASSERT_TRUE(table.Reserve(static_cast<int>(texts.size())));
        }
        UINT nCapacity = table.GetCapacity();
        int nGrowths = 0;
        for (const std::string& text : texts)
        {
            const int n = static_cast<int>(text.size());
            const uint64_t nHash = CSourceTable::Hash(text.data(), n);
            auto it = model.find(text);
            ASSERT_EQ(it == model.end() ? -1 : it->second, table.Find(text.data(), n, nHash)) << text;
            if (it != model.end())
                continue;
            CStoredEntry entry = {0, 0};
            ASSERT_TRUE(store.Texts().Add(text.data(), text.size(), entry.source));
            ASSERT_TRUE(store.Append(entry));
            ASSERT_TRUE(table.Insert(store.GetCount() - 1, nHash));
            model[text] = store.GetCount() - 1;
            nGrowths += table.GetCapacity() != nCapacity;
            nCapacity = table.GetCapacity();
        }
        EXPECT_EQ(static_cast<int>(model.size()), table.GetEntries());
        EXPECT_EQ(bSizedAtOnce, nGrowths == 0);
        EXPECT_LE(static_cast<uint64_t>(table.GetEntries()) * 10, static_cast<uint64_t>(table.GetCapacity()) * 7);
        // Afterwards: each stored text at its position, and prefixes, extensions and new texts absent.
        for (auto& e : model)
            EXPECT_EQ(e.second, table.Find(e.first.data(), static_cast<int>(e.first.size())));
        int nAbsent = 0;
        for (int i = 0; i < 20000; i++)
        {
            std::string probe = RandomText(rng);
            if (i % 3 == 0)
                probe = texts[rng() % texts.size()] + (i % 2 ? "x" : "");
            else if (i % 3 == 1)
                probe = texts[rng() % texts.size()].substr(0, 5);
            auto it = model.find(probe);
            nAbsent += it == model.end();
            EXPECT_EQ(it == model.end() ? -1 : it->second, table.Find(probe.data(), static_cast<int>(probe.size())))
                << probe;
        }
        EXPECT_GT(nAbsent, 5000);
        EXPECT_EQ(-1, table.Find("", 0));
    }
}

// A dictionary loaded from a file and then edited holds texts of the file's block and of the blocks the
// edits added (typed translations, a scan's new source text, both merges, a text of an entry set from
// its own old text). It is written exactly as a dictionary given the same entries one by one, which
// keeps every text in the edit blocks, and as the bytes below; entries that compare equal ("Open",
// "open", "&Open") keep the file's order.
TEST(EntryStorage, EditedAfterLoadWrittenByteForByte)
{
    CTestFolder dir;
    const std::string mine = dir.Path("mine.dic"), other = dir.Path("other.dic");
    WriteFileBytes(mine, DictionaryText("[French]\r\n[Me]\r\n[n]\r\n",
                                        {"open", "ouvrir", "", "Save", "", "", "  Close", ";comment", "", "&Open",
                                         "&Ouvrir", "", "Open", "Ouvrir", "", "Exit", "Quitter", "", "Save", "Sauver",
                                         ""}));
    WriteFileBytes(other, DictionaryText("[x]\r\n[]\r\n[]\r\n",
                                         {"Close", "Fermer", "", "Print", "Imprimer", "", "Exit", "Sortir", ""}));
    CDictionary d;
    ASSERT_TRUE(d.Load(mine.c_str()));
    ASSERT_TRUE(d.SetTranslation(d.FindEntry("Exit"), "Quitter l'application"));
    const int nSave = d.FindEntry("Save");
    ASSERT_TRUE(d.SetTranslation(nSave, static_cast<LPCSTR>(d.GetTranslation(nSave)) + 1)); // "auver", from its own old text
    ASSERT_TRUE(d.AppendEntry("Help"));
    ASSERT_TRUE(d.MergeFile(other.c_str(), DRF_GET_NEW_WORDS));
    ASSERT_TRUE(d.MergeFile(other.c_str(), DRF_GET_TRANSLATIONS));
    ASSERT_TRUE(Invariants(d));
    const std::string saved = dir.Path("saved.dic");
    ASSERT_TRUE(d.Save(saved.c_str()));
    const std::string expected = "[Vocabra 1.0]\r\n[French]\r\n[Me]\r\n[n]\r\n;TIME\r\n\r\n"
                                 "Close\r\nFermer\r\n\r\n"
                                 "Exit\r\nQuitter l'application\r\n\r\n"
                                 "Help\r\n\r\n"
                                 "open\r\nouvrir\r\n\r\n"
                                 "&Open\r\n&Ouvrir\r\n\r\n"
                                 "Open\r\nOuvrir\r\n\r\n"
                                 "Print\r\nImprimer\r\n\r\n"
                                 "Save\r\nauver\r\n\r\n";
    EXPECT_EQ(expected, WithoutTime(ReadFileBytes(saved)));

    CDictionary copy;
    copy.SetLanguage("French");
    copy.SetAuthor("Me");
    copy.SetNote("n");
    for (int i = 0; i < d.GetCount(); i++)
        copy.StoreEntry(d.GetSource(i), d.GetTranslation(i));
    copy.RebuildFromTable();
    const std::string copied = dir.Path("copied.dic");
    ASSERT_TRUE(copy.Save(copied.c_str()));
    EXPECT_EQ(expected, WithoutTime(ReadFileBytes(copied)));

    // Read back, the saved file gives the same entries, and saving it again the same bytes.
    CDictionary again;
    ASSERT_TRUE(again.Load(saved.c_str()));
    EXPECT_EQ(Entries(d), Entries(again));
    ASSERT_TRUE(again.Save(saved.c_str()));
    EXPECT_EQ(expected, WithoutTime(ReadFileBytes(saved)));
}
