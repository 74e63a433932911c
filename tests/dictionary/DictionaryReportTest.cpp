// Tests of the read report: entries that lost characters, repeated source texts and removed leading blanks,
// on opening and on both merges.
#include "DictionaryTestUtil.h"

using namespace dicttest;

namespace
{
// A dictionary file of UTF-16 (or UTF-8) units: the header, then the given lines.
std::string WideDictionary(const std::vector<std::vector<unsigned>>& lines, bool bUtf8 = false)
{
    std::vector<unsigned> units = Units("[Vocabra 1.0]\r\n[Polski]\r\n[]\r\n[]\r\n;01.01.2026 00:00.00\r\n\r\n");
    for (const std::vector<unsigned>& line : lines)
    {
        units.insert(units.end(), line.begin(), line.end());
        units.push_back('\r');
        units.push_back('\n');
    }
    return EncodeUnits(units, bUtf8);
}

const std::vector<unsigned> kPrivet = {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442}; // Cyrillic "Privet"
const std::vector<unsigned> kZapisz = {'Z', 'a', 'p', 'i', 's', 'z', ' ', 0x17C};  // ends with 'ż'

// Line 7 is the first after the header; blocks are three lines.
std::vector<std::vector<unsigned>> Blocks()
{
    std::vector<unsigned> longLossy = Units(std::string(300, 'L'));
    longLossy.push_back(0x4E2D);
    return {
        Units("Open"), Units("Ouvrir"), {},               // 7
        kPrivet, Units("Hello"), {},                      // 10: the source text lost letters
        Units("Save"), kZapisz, {},                       // 13: the translation lost one
        Units("  Indented"), Units("x"), {},              // 16: leading blanks
        Units("Close"), Units("A"), {},                   // 19
        Units("Close"), Units("B"), {},                   // 22: a repeat, another translation
        Units("Quit"), Units("Q"), {},                    // 25
        Units("Quit"), Units("Q"), {},                    // 28: a repeat, the same translation
        Units("Close"), Units("C"), {},                   // 31: a third block
        longLossy, Units("long"), {},                     // 34: too long for the queue, and lossy
        Units("\tTabbed"), Units(";comment"), {},         // 37: a tab is a blank too
    };
}
} // namespace

TEST(DictionaryReport, OpeningTellsLossyEntriesRepeatsAndBlanks)
{
    CTestFolder dir;
    for (const bool bUtf8 : {false, true})
    {
        SCOPED_TRACE(bUtf8 ? "UTF-8" : "UTF-16");
        const std::string path = dir.Path("report.dic");
        WriteFileBytes(path, WideDictionary(Blocks(), bUtf8));
        CDictionary d;
        CReadReport report;
        ASSERT_TRUE(d.Load(path.c_str(), report));

        // Opened all the same, '?' in place of each lost letter; the last block wins.
        EXPECT_EQ((std::map<std::string, std::string>{{"Open", "Ouvrir"}, {"??????", "Hello"}, {"Save", "Zapisz ?"},
                                                     {"Indented", "x"}, {"Close", "C"}, {"Quit", "Q"},
                                                     {std::string(300, 'L') + "?", "long"}, {"Tabbed", ""}}),
                  Entries(d));

        EXPECT_EQ(3, report.m_nLossy);
        ASSERT_EQ(3u, report.m_arrLossy.size());
        EXPECT_EQ(10, report.m_arrLossy[0].nLine);
        EXPECT_STREQ("??????", report.m_arrLossy[0].strSource);
        EXPECT_EQ(6, report.m_arrLossy[0].lost.GetCount());
        EXPECT_EQ(13, report.m_arrLossy[1].nLine);
        EXPECT_STREQ("Save", report.m_arrLossy[1].strSource);
        EXPECT_EQ("'\xC5\xBC' is not in code page 1252", report.m_arrLossy[1].lost.DescribeUtf8());
        EXPECT_EQ(34, report.m_arrLossy[2].nLine);
        EXPECT_EQ(8, report.m_lost.GetCount()); // six Cyrillic letters, 'ż' and one CJK character

        ASSERT_EQ(3u, report.m_arrRepeats.size());
        struct
        {
            const char* source;
            int line, earlier, kept;
            BOOL differ;
        } repeats[] = {{"Close", 22, 19, 31, TRUE}, {"Quit", 28, 25, 28, FALSE}, {"Close", 31, 22, 31, TRUE}};
        for (size_t i = 0; i < 3; i++)
        {
            SCOPED_TRACE(i);
            EXPECT_STREQ(repeats[i].source, report.m_arrRepeats[i].strSource);
            EXPECT_EQ(repeats[i].line, report.m_arrRepeats[i].nLine);
            EXPECT_EQ(repeats[i].earlier, report.m_arrRepeats[i].nEarlierLine);
            EXPECT_EQ(repeats[i].kept, report.m_arrRepeats[i].nKeptLine);
            EXPECT_EQ(repeats[i].differ, report.m_arrRepeats[i].bDiffer);
        }

        ASSERT_EQ(2u, report.m_arrBlanks.size());
        EXPECT_EQ(16, report.m_arrBlanks[0].nLine);
        EXPECT_STREQ("Indented", report.m_arrBlanks[0].strSource);
        EXPECT_EQ(37, report.m_arrBlanks[1].nLine);
    }
}

TEST(DictionaryReport, AFileThatFitsHasNothingToTell)
{
    CTestFolder dir;
    const std::string path = dir.Path("clean.dic");
    WriteFileBytes(path, WideDictionary({Units("Open"), {'O', 'u', 'v', 'r', 'i', 'r', 0xE9}, {}, Units("Close"), {}, {}}));
    CDictionary d;
    CReadReport report;
    ASSERT_TRUE(d.Load(path.c_str(), report));
    EXPECT_EQ(2, d.GetCount());
    EXPECT_EQ(0, report.m_nLossy);
    EXPECT_TRUE(report.m_arrLossy.empty());
    EXPECT_TRUE(report.m_lost.IsEmpty());
    EXPECT_TRUE(report.m_arrRepeats.empty());
    EXPECT_TRUE(report.m_arrBlanks.empty());
}

// A merge takes none of the lossy texts: a lossy source text is never matched or added, and a lossy
// translation is not taken; the count says how many were passed over.
TEST(DictionaryReport, MergesPassOverLossyEntries)
{
    CTestFolder dir;
    const std::string other = dir.Path("other.dic");
    WriteFileBytes(other, WideDictionary({Units("Open"), Units("Ouvrir"), {}, kPrivet, Units("Hello"), {},
                                      Units("Save"), kZapisz, {}, Units("??????"), {}, {}}));
    struct
    {
        const char* comment;
        UINT flags;
        std::map<std::string, std::string> before, after;
        int lossy;
        int firstLine;
    } cases[] = {
        // The lossy source is passed over (the real "??????" of line 16 is not); Save enters
        // untranslated, so its translation loses nothing.
        {"Get new words", DRF_GET_NEW_WORDS, {{"Quit", "Q"}},
         {{"Quit", "Q"}, {"Open", ""}, {"Save", ""}, {"??????", ""}}, 1, 10},
        // "??????" of DICT must not take the translation of the Cyrillic source read as "??????".
        {"Get Translations", DRF_GET_TRANSLATIONS, {{"Open", ""}, {"Save", ""}, {"??????", ""}},
         {{"Open", "Ouvrir"}, {"Save", ""}, {"??????", ""}}, 2, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        CDictionary d;
        for (const auto& e : c.before)
            d.StoreEntry(e.first.c_str(), e.second.c_str());
        d.RebuildFromTable();
        CReadReport report;
        ASSERT_TRUE(d.MergeFile(other.c_str(), c.flags, report));
        EXPECT_EQ(c.after, Entries(d));
        EXPECT_EQ(c.lossy, report.m_nLossy);
        ASSERT_FALSE(report.m_arrLossy.empty());
        EXPECT_EQ(c.firstLine, report.m_arrLossy[0].nLine);
        EXPECT_TRUE(report.m_arrRepeats.empty());

        // Without a report the same entries are passed over.
        CDictionary quiet;
        for (const auto& e : c.before)
            quiet.StoreEntry(e.first.c_str(), e.second.c_str());
        quiet.RebuildFromTable();
        ASSERT_TRUE(quiet.MergeFile(other.c_str(), c.flags));
        EXPECT_EQ(c.after, Entries(quiet));
    }
}
