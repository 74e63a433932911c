// The indexes of a memory source and of the open dictionary's part against a scan of every entry.
#include "memory/CMemorySource.h"
#include "memory/CMemoryText.h"
#include "memory/COpenMemory.h"

#include "dictionary/CDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

typedef std::vector<std::pair<int, int> > Hits; // (entry, score), by entry

Hits Sorted(const std::vector<CMemoryHit>& hits)
{
    Hits sorted;
    for (const CMemoryHit& hit : hits)
        sorted.push_back(std::make_pair(hit.nEntry, hit.nScore));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Texts from a small vocabulary, so that many share words and many are close revisions of others.
class CRandomTexts
{
public:
    explicit CRandomTexts(unsigned nSeed) : m_random(nSeed) {}

    std::string Text()
    {
        static const char* const s_words[] = { "save", "the", "File", "files", "open", "&Close", "window", "%d",
                                               "%1", "\\n", "?", ".", ",", "not", "could", "folder", "a", "new",
                                               "Delete", "item", "rare1", "rare2", "rare3", "\t", "..." };
        const int nWords = static_cast<int>(sizeof(s_words) / sizeof(s_words[0]));
        std::string str;
        const int nLength = 1 + static_cast<int>(m_random() % 9);
        // A quarter of the words from a wide vocabulary, so that token ids take more than one byte.
        for (int i = 0; i < nLength; ++i)
            str += std::string(i > 0 ? " " : "") +
                   (m_random() % 4 == 0 ? "w" + std::to_string(m_random() % 400) : std::string(s_words[m_random() % nWords]));
        return str;
    }
    // A text, or a small change of an earlier one.
    std::string Next(const std::vector<std::string>& earlier)
    {
        if (earlier.empty() || m_random() % 3 == 0)
            return Text();
        std::string str = earlier[m_random() % earlier.size()];
        const size_t nAt = m_random() % (str.size() + 1);
        switch (m_random() % 3)
        {
        case 0:
            str.insert(nAt, " " + Text().substr(0, 4) + " ");
            break;
        case 1:
            str.erase(nAt, m_random() % 6);
            break;
        default:
            str += m_random() % 2 ? "?" : " again";
            break;
        }
        return str;
    }
    unsigned Pick(unsigned n) { return m_random() % n; }

private:
    std::mt19937 m_random;
};

} // namespace

namespace
{

// A text of more distinct tokens than the index marks in its quick form (64), or than an entry's
// signature counts (255).
std::string LongText(int nFrom, int nCount = 80)
{
    std::string str;
    for (int i = nFrom; i < nFrom + nCount; ++i)
        str += "w" + std::to_string(i) + " ";
    return str;
}

// What a scan of every entry finds for a query: the similarity when the entry may be offered, else -1.
int ScanScore(const std::string& query, LPCSTR lpszEntry)
{
    return CMemoryText::MayMatch(query.c_str(), lpszEntry) ? CMemoryText::Similarity(query.c_str(), lpszEntry) : -1;
}

// Builds a source of nEntries random texts (with two long ones) and compares its Find with a scan for
// queries at several thresholds.
void CheckAgainstScan(unsigned nSeed, int nEntries, int nQueries, std::initializer_list<int> thresholds)
{
    CRandomTexts random(nSeed);
    std::vector<std::string> sources{ LongText(0), LongText(40), LongText(0, 300), "...", "%d ?", "? %d" };
    while (static_cast<int>(sources.size()) < nEntries)
        sources.push_back(random.Next(sources));
    CMemorySource source;
    for (size_t i = 0; i < sources.size(); ++i)
        source.AddEntry(sources[i].data(), static_cast<int>(sources[i].size()), "t", 1, static_cast<int>(i) + 1);
    source.Build();
    // Repeated source texts are one entry: the scan goes over the source's own entries.
    std::vector<std::string> queries{ "rare1 unknownword", "unknownword", LongText(0) + "x", LongText(3),
                                      LongText(2, 300), "...", "%d ?", "? ? ?" };
    while (static_cast<int>(queries.size()) < nQueries)
        queries.push_back(random.Next(sources));
    for (const std::string& query : queries)
    {
        std::vector<int> scores;
        for (int e = 0; e < source.GetCount(); ++e)
            scores.push_back(ScanScore(query, source.GetSource(e)));
        for (int nThreshold : thresholds)
        {
            Hits expected;
            for (int e = 0; e < source.GetCount(); ++e)
                if (scores[e] >= 0 && scores[e] >= nThreshold)
                    expected.push_back(std::make_pair(e, scores[e]));
            std::vector<CMemoryHit> hits;
            source.Find(query.c_str(), nThreshold, hits);
            ASSERT_EQ(expected, Sorted(hits)) << "'" << query << "' at " << nThreshold;
            // Asked for the best few, it may leave out the others, but never one of the best.
            for (int nBest : { 1, 3 })
            {
                Hits ranked = expected;
                std::sort(ranked.begin(), ranked.end(), [](const std::pair<int, int>& x, const std::pair<int, int>& y) {
                    return x.second != y.second ? x.second > y.second : x.first < y.first;
                });
                ranked.resize(std::min(ranked.size(), static_cast<size_t>(nBest)));
                hits.clear();
                source.Find(query.c_str(), nThreshold, hits, nBest);
                const Hits found = Sorted(hits);
                for (const std::pair<int, int>& hit : found)
                    ASSERT_TRUE(std::binary_search(expected.begin(), expected.end(), hit)) << "'" << query << "'";
                for (const std::pair<int, int>& hit : ranked)
                    ASSERT_TRUE(std::binary_search(found.begin(), found.end(), hit))
                        << "'" << query << "' at " << nThreshold << ", best " << nBest << ": entry " << hit.first;
            }
        }
    }
}

} // namespace

TEST(MemoryIndex, SourceFindsWhatAScanFinds)
{
    CheckAgainstScan(21, 3000, 150, { 0, 1, 50, 69, 70, 71, 85, 100 });
}

// A source this large is indexed by several threads, each with a vocabulary of its own.
TEST(MemoryIndex, LargeSourceFindsWhatAScanFinds)
{
    CheckAgainstScan(5, 30000, 25, { 60, 70, 90 });
}

TEST(MemoryIndex, OpenPartFindsWhatAScanFindsAcrossCommits)
{
    // The part takes a whole dictionary first (its prefixes then follow the tokens' counts), then commits.
    CRandomTexts random(7);
    std::vector<std::string> sources, translations;
    CDictionary dict;
    while (sources.size() < 1500)
    {
        const std::string source = random.Next(sources);
        if (!dict.AppendEntry(source.c_str()))
            continue; // already an entry
        sources.push_back(source);
        translations.push_back(random.Pick(3) == 0 ? "" : "t" + std::to_string(sources.size()));
        ASSERT_TRUE(dict.SetTranslation(static_cast<int>(sources.size()) - 1, translations.back().c_str()));
    }
    COpenMemory open;
    open.Reset(dict);
    ASSERT_EQ(static_cast<int>(sources.size()), open.GetCount());
    auto check = [&](const char* lpszWhen) {
        for (int q = 0; q < 60; ++q)
        {
            const std::string query = random.Next(sources);
            const int nExclude = static_cast<int>(random.Pick(static_cast<unsigned>(sources.size())));
            Hits expected;
            for (int nPos = 0; nPos < static_cast<int>(sources.size()); ++nPos)
            {
                if (translations[nPos].empty() || nPos == nExclude)
                    continue;
                const int nScore = ScanScore(query, sources[nPos].c_str());
                if (nScore >= 70)
                    expected.push_back(std::make_pair(nPos, nScore));
            }
            std::vector<CMemoryHit> hits;
            open.Find(query.c_str(), 70, nExclude, hits);
            ASSERT_EQ(expected, Sorted(hits)) << lpszWhen << ": '" << query << "'";
            // Below the prefixes' threshold every posting is looked at.
            Hits expected60;
            for (int nPos = 0; nPos < static_cast<int>(sources.size()); ++nPos)
                if (!translations[nPos].empty() && nPos != nExclude && ScanScore(query, sources[nPos].c_str()) >= 60)
                    expected60.push_back(std::make_pair(nPos, ScanScore(query, sources[nPos].c_str())));
            hits.clear();
            open.Find(query.c_str(), 60, nExclude, hits);
            ASSERT_EQ(expected60, Sorted(hits)) << lpszWhen << ": '" << query << "' at 60";
        }
    };
    check("built");
    // Commits set, change and clear translations; a changed source text and appended entries follow.
    for (int i = 0; i < 500; ++i)
    {
        const int nPos = static_cast<int>(random.Pick(static_cast<unsigned>(sources.size())));
        translations[nPos] = random.Pick(2) ? "" : "new" + std::to_string(i);
        ASSERT_TRUE(open.SetTranslation(nPos, translations[nPos].c_str()));
    }
    for (int i = 0; i < 50; ++i)
    {
        const int nPos = static_cast<int>(random.Pick(static_cast<unsigned>(sources.size())));
        sources[nPos] = random.Next(sources);
        open.SetEntry(nPos, sources[nPos].c_str(), translations[nPos].c_str());
    }
    for (int i = 0; i < 100; ++i)
    {
        sources.push_back(random.Next(sources));
        translations.push_back("added");
        open.SetEntry(static_cast<int>(sources.size()) - 1, sources.back().c_str(), "added");
    }
    check("after the commits");
    EXPECT_FALSE(open.SetTranslation(static_cast<int>(sources.size()), "x"));
    EXPECT_FALSE(open.SetTranslation(-1, "x"));
}

TEST(MemoryIndex, SourceKeepsTheLaterBlockOfARepeatedText)
{
    CMemorySource source;
    source.AddEntry("Open", 4, "Ouvrir", 6, 3);
    source.AddEntry("Close", 5, "Fermer", 6, 5);
    source.AddEntry("Open", 4, "Ouvre", 5, 7);
    source.AddEntry("Empty", 5, "", 0, 9); // nothing to suggest
    source.Build();
    source.AddEntry("Late", 4, "Tard", 4, 11); // after Build: not taken
    ASSERT_EQ(2, source.GetCount());
    EXPECT_STREQ("Open", source.GetSource(0));
    EXPECT_STREQ("Ouvre", source.GetTranslation(0));
    EXPECT_EQ(7, source.GetLine(0));
    EXPECT_STREQ("Fermer", source.GetTranslation(1));
}

namespace
{

// A dictionary of random texts, two of three translated, with the texts kept beside it as they were.
struct CRandomDictionary
{
    CRandomDictionary(unsigned nSeed, int nEntries) : random(nSeed)
    {
        while (static_cast<int>(sources.size()) < nEntries)
        {
            const std::string source = random.Next(sources);
            if (!dict.AppendEntry(source.c_str()))
                continue; // already an entry
            sources.push_back(source);
            translations.push_back(random.Pick(3) == 0 ? "" : "t" + std::to_string(sources.size()));
            dict.SetTranslation(static_cast<int>(sources.size()) - 1, translations.back().c_str());
        }
    }
    // The part's hits for queries made from the texts, against a scan of the texts as kept.
    void CheckFinds(const COpenMemory& open, int nQueries)
    {
        for (int q = 0; q < nQueries; ++q)
        {
            const std::string query = random.Next(sources);
            Hits expected;
            for (int nPos = 0; nPos < static_cast<int>(sources.size()); ++nPos)
                if (!translations[nPos].empty())
                {
                    const int nScore = ScanScore(query, sources[nPos].c_str());
                    if (nScore >= 70)
                        expected.push_back(std::make_pair(nPos, nScore));
                }
            std::vector<CMemoryHit> hits;
            open.Find(query.c_str(), 70, -1, hits);
            ASSERT_EQ(expected, Sorted(hits)) << "'" << query << "'";
        }
    }

    CRandomTexts random;
    CDictionary dict;
    std::vector<std::string> sources, translations;
};

} // namespace

// A part this large is built by several threads; it keeps the dictionary's own texts, not copies.
TEST(OpenMemory, LargePartFindsWhatAScanFindsAndKeepsTheDictionarysTexts)
{
    CRandomDictionary data(11, 30000);
    COpenMemory open;
    open.Reset(data.dict);
    data.CheckFinds(open, 25);
    for (int nPos : { 0, 1, 2, 29999 })
    {
        EXPECT_EQ(data.dict.GetSource(nPos).GetString(), open.GetSource(nPos)) << nPos;
        EXPECT_EQ(data.dict.GetTranslation(nPos).GetString(), open.GetTranslation(nPos)) << nPos;
    }
}

// The views are taken on the dictionary's thread and the part is built on another while the first goes
// on editing: every translation replaced and new entries appended, so that the dictionary's texts and
// entries grow into new blocks. The build reads only the texts it was given, which stay in place
// (under the address sanitizer a read of anything moved or freed fails the test).
TEST(OpenMemory, IsBuiltOnAThreadWhileTheDictionaryIsEdited)
{
    CRandomDictionary data(13, 30000);
    std::vector<COpenMemory::CTextView> views;
    COpenMemory::TakeViews(data.dict, 0, data.dict.GetCount(), views);
    COpenMemory open;
    BOOL bBuilt = FALSE;
    // (the count is taken here: read on the builder thread it raced with the appends below)
    const int nCount = data.dict.GetCount();
    std::thread builder([&]() { bBuilt = open.Build(std::move(views), nCount); });
    for (int nPos = 0; nPos < static_cast<int>(data.sources.size()); ++nPos)
        data.dict.SetTranslation(nPos, ("replaced " + std::to_string(nPos) + std::string(40, 'x')).c_str());
    for (int i = 0; i < 70000; ++i)
        data.dict.AppendEntry(("appended entry " + std::to_string(i)).c_str());
    builder.join();
    ASSERT_TRUE(bBuilt);
    EXPECT_EQ(30000, open.GetCount());
    data.CheckFinds(open, 25); // as the dictionary was when the views were taken
    EXPECT_EQ(data.translations[1], open.GetTranslation(1));
}

TEST(OpenMemory, ABuildAskedToStopGivesUpAndLeavesThePartEmpty)
{
    CRandomDictionary data(17, 25000);
    std::vector<COpenMemory::CTextView> views;
    COpenMemory::TakeViews(data.dict, 0, data.dict.GetCount(), views);
    ASSERT_FALSE(views.empty());
    EXPECT_LT(views.size(), static_cast<size_t>(data.dict.GetCount())) << "the untranslated entries are left out";
    COpenMemory open;
    open.SetEntry(0, "Save the file?", "Enregistrer le fichier ?");
    std::atomic<bool> bStop(true);
    EXPECT_FALSE(open.Build(std::move(views), data.dict.GetCount(), &bStop));
    EXPECT_EQ(0, open.GetCount());
    std::vector<CMemoryHit> hits;
    open.Find("Save the file?", 70, -1, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(OpenMemory, ACommitFarBeyondTheEntriesTakesNoRoomForThoseBefore)
{
    // Committing entry 1,000,000 into an empty part used to make an empty entry of every position before
    // it (about 14 ms on the first commit after opening a large dictionary).
    COpenMemory open;
    open.SetEntry(5000000, "Save the file?", "Enregistrer le fichier ?");
    EXPECT_EQ(5000001, open.GetCount());
    EXPECT_LT(open.GetMemoryBytes(), static_cast<size_t>(1 << 20));
    std::vector<CMemoryHit> hits;
    open.Find("Save the files?", 70, -1, hits);
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(5000000, hits[0].nEntry);
    EXPECT_STREQ("", open.GetSource(4999999));
    EXPECT_TRUE(open.SetTranslation(4999999, "x")); // a position without source text: held, never found
    EXPECT_STREQ("x", open.GetTranslation(4999999));
}
