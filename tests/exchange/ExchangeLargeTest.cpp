// Large dictionaries and catalogues: written in pieces on several threads, read in parts, taken straight
// into an empty dictionary; every such way must give what the one-piece way gives.
#include "dictionary/CMergeEntry.h"
#include "exchange/CExchange.h"
#include "ExchangeTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdio.h>
#include <string.h>

using namespace exchangetest;

namespace
{
std::string Numbered(const char* pszFormat, int n)
{
    char sz[256];
    snprintf(sz, sizeof(sz), pszFormat, n);
    return sz;
}

// Enough entries for the writers' pieces on several threads, and every kind of text among them: escapes,
// quotes, markup, printf conversions, letters of code page 1252, untranslated entries.
Entries ManyEntries(int nCount, size_t nPadding)
{
    const std::string padding(nPadding, 'x');
    Entries entries;
    for (int i = 0; i < nCount; i++)
    {
        std::string source = Numbered("Entry %06d ", i) + padding;
        std::string translation = Numbered("Entr\xE9" "e %06d ", i) + padding;
        switch (i % 9)
        {
        case 1: source += " Line\\nTwo\\tTab\\r"; translation += " Ligne\\nDeux\\t\\\\x"; break;
        case 2: source += " say \\\"hi\\\""; translation += " dis \\\"salut\\\""; break;
        case 3: source += " <b>&File</b>"; translation += " <b>&Fichier</b> ]]>"; break;
        case 4: source += " %d of %s"; translation += " %s \xE0 %d"; break; // a conversion error: fuzzy
        case 5: source += " %d of %s"; translation += " %d sur %s"; break;
        case 6: translation.clear(); break;
        case 7: source += " C:\\\\dir\\\\"; translation += " \xC0\xE9\xFF"; break;
        default: break;
        }
        entries.emplace_back(source, translation);
    }
    return entries;
}

// Entries read back in file order with the lines they start on.
struct CRead
{
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
};

BOOL ReadBytes(const std::string& bytes, LPCSTR lpszName, CRead& read)
{
    return ReadExchangeData(bytes.data(), bytes.size(), lpszName, read.entries, read.report);
}

// The lines of a text, from 1.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines(1);
    size_t i = 0;
    while (i < text.size())
    {
        const size_t j = text.find('\n', i);
        lines.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos)
            break;
        i = j + 1;
    }
    return lines;
}

std::string WithoutLine(const std::string& text, const std::string& start)
{
    const size_t i = text.find(start);
    if (i == std::string::npos)
        return text;
    return text.substr(0, i) + text.substr(text.find('\n', i) + 1);
}

TEST(ExchangeLargeTest, LargeDictionaryRoundTripsThroughEveryWriterAndReader)
{
    CTestFolder folder;
    CDictionary dict;
    // Long texts, so that the catalogue is large enough for the file to be read in parts too.
    const Entries entries = ManyEntries(60000, 220);
    MakeDictionary(dict, folder, entries);
    ASSERT_EQ(60000, dict.GetCount());
    const Entries expected = EntriesOf(dict);
    int nTranslated = 0, nFuzzy = 0;
    for (size_t i = 0; i < entries.size(); i++)
    {
        nTranslated += !entries[i].second.empty();
        nFuzzy += i % 9 == 4;
    }

    for (ExchangeFormat nFormat : { EXCHANGE_PO, EXCHANGE_XLIFF, EXCHANGE_TMX })
    {
        SCOPED_TRACE(ExchangeFormatName(nFormat));
        CExportReport written;
        const std::string bytes = Export(dict, nFormat, &written);
        EXPECT_EQ(nFormat == EXCHANGE_TMX ? nTranslated : 60000, written.nWritten);
        EXPECT_EQ(nTranslated, written.nTranslated);
        EXPECT_EQ(nFormat == EXCHANGE_PO ? nFuzzy : 0, written.nFuzzy);

        // The file written is the text built, piece for piece (the dates aside).
        const char* pszName = nFormat == EXCHANGE_PO ? "big.po" : nFormat == EXCHANGE_XLIFF ? "big.xlf" : "big.tmx";
        const std::string path = folder.Path(pszName);
        CExportReport toFile;
        ASSERT_TRUE(ExportDictionary(dict, path.c_str(), CExportOptions(), toFile)) << (LPCSTR)toFile.strReason;
        const std::string fileBytes = ReadFileBytes(path);
        const char* pszDate = nFormat == EXCHANGE_PO      ? "\"PO-Revision-Date:"
                              : nFormat == EXCHANGE_XLIFF ? "  <file "
                                                          : "  <header ";
        EXPECT_TRUE(WithoutLine(bytes, pszDate) == WithoutLine(fileBytes, pszDate));

        // Read back from the file, its entries in row order and each one's line where it starts.
        CRead read;
        ASSERT_TRUE(ReadExchangeFile(path.c_str(), read.entries, read.report)) << (LPCSTR)read.report.DescribeError();
        if (nFormat == EXCHANGE_TMX)
        {
            EXPECT_EQ(nTranslated, read.report.nTaken);
            continue;
        }
        EXPECT_EQ(60000, read.report.nEntries);
        EXPECT_EQ(60000, read.report.nTaken);
        EXPECT_EQ(nFormat == EXCHANGE_PO ? nFuzzy : 0, read.report.nNotFinal);
        if (nFormat == EXCHANGE_PO)
        {
            const std::vector<std::string> lines = Lines(fileBytes);
            int nWrongLines = 0;
            for (const CExchangeEntry& e : read.entries)
                nWrongLines += e.nLine <= 0 || e.nLine >= (int)lines.size() ||
                               lines[(size_t)e.nLine].compare(0, 6, "msgid ") != 0;
            EXPECT_EQ(0, nWrongLines);
        }
        CDictionary back;
        ASSERT_TRUE(back.MergeDistinctEntries(read.entries, DRF_ADD | DRF_REPLACE, NULL));
        // Fuzzy translations come back untranslated; the rest is the dictionary as it was.
        Entries expectedBack = expected;
        if (nFormat == EXCHANGE_PO)
            for (auto& e : expectedBack)
                if (e.first.find(" %d of %s") != std::string::npos && e.second.find(" %s \xE0 %d") != std::string::npos)
                    e.second.clear();
        const Entries got = EntriesOf(back);
        ASSERT_EQ(expectedBack.size(), got.size());
        size_t nFirstWrong = 0;
        while (nFirstWrong < got.size() && got[nFirstWrong] == expectedBack[nFirstWrong])
            nFirstWrong++;
        EXPECT_EQ(got.size(), nFirstWrong)
            << expectedBack[nFirstWrong].first << " -> " << expectedBack[nFirstWrong].second
            << "\nread back: " << got[nFirstWrong].first << " -> " << got[nFirstWrong].second;
    }
}

// A catalogue written entry by entry, each entry's msgid line kept.
struct CCatalogue
{
    std::string text = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    int nLines = 3;
    std::vector<int> idLines;

    void Add(const std::string& before, const std::string& id, const std::string& str)
    {
        text += "\n" + before;
        nLines += 1 + (int)std::count(before.begin(), before.end(), '\n');
        text += "msgid \"" + id + "\"\nmsgstr \"" + str + "\"\n";
        idLines.push_back(nLines + 1);
        nLines += 2;
    }
};

TEST(ExchangeLargeTest, CatalogueReadInPartsCountsAndNamesAsAWhole)
{
    CCatalogue po;
    const int nCount = 200000;
    int nUnfit = 0, nFuzzy = 0, nSimplified = 0, nLossy = 0;
    std::vector<int> unfitLines;
    for (int i = 0; i < nCount; i++)
    {
        if (i % 9973 == 5)
        {
            po.Add("", Numbered("[section %d]", i), "x"); // a source a dictionary cannot hold
            nUnfit++;
            unfitLines.push_back(po.idLines.back());
        }
        else if (i % 5000 == 7)
        {
            po.Add("#, fuzzy\n", Numbered("Fuzzy %d", i), "flou");
            nFuzzy++;
        }
        else if (i % 7001 == 3)
        {
            po.Add("msgctxt \"menu\"\n", Numbered("In context %d", i), "contexte");
            nSimplified++;
        }
        else if (i % 6007 == 1)
        {
            po.Add("", Numbered("Lossy \xC5\xBC %d", i), "\xC5\xBC"); // 'ż' is not in code page 1252
            nLossy++;
        }
        else
            po.Add("", Numbered("Word %d", i), Numbered("Mot %d ", i) + std::string(64, 'x'));
    }
    // A source text given again at the very end: the first one stands.
    po.Add("", "Word 0", "Mot repris");

    CRead read;
    ASSERT_TRUE(ReadBytes(po.text, "big.po", read)) << (LPCSTR)read.report.DescribeError();
    const CExchangeReport& r = read.report;
    EXPECT_EQ(nCount + 1, r.nEntries);
    EXPECT_EQ(nCount - nUnfit, r.nTaken);
    EXPECT_EQ(nUnfit, r.nUnfit);
    EXPECT_EQ(nFuzzy, r.nNotFinal);
    EXPECT_EQ(nSimplified, r.nSimplified);
    EXPECT_EQ(nLossy, r.nLossy);
    EXPECT_EQ(1, r.nRepeated);
    EXPECT_EQ(nCount - nUnfit - nFuzzy, r.nTranslated);
    ASSERT_EQ(std::min<size_t>(unfitLines.size(), CExchangeReport::namedNotes), r.arrUnfit.size());
    for (size_t i = 0; i < r.arrUnfit.size(); i++)
        EXPECT_EQ(unfitLines[i], r.arrUnfit[i].nLine);
    ASSERT_EQ((size_t)(nCount - nUnfit), read.entries.size());
    EXPECT_STREQ(("Mot 0 " + std::string(64, 'x')).c_str(), (LPCSTR)read.entries[0].strTranslation);

    // Every entry taken in file order with the line of its msgid; the lossy ones with their letter.
    std::map<int, size_t> entryAtLine;
    for (size_t i = 0; i < po.idLines.size(); i++)
        entryAtLine[po.idLines[i]] = i;
    int nWrong = 0, nLost = 0, nLastLine = 0;
    for (const CExchangeEntry& entry : read.entries)
    {
        nWrong += entry.nLine <= nLastLine || entryAtLine.count(entry.nLine) == 0;
        nLastLine = entry.nLine;
        nLost += entry.pSourceLost != NULL && entry.pSourceLost->GetCount() == 1 &&
                 entry.pSourceLost->GetAt(0) == 0x17C;
    }
    EXPECT_EQ(0, nWrong);
    EXPECT_EQ(nLossy, nLost);
}

// Large catalogues whose parts cannot be read alone: each is read as one file would be.
TEST(ExchangeLargeTest, CataloguesThatOnlyReadWholeAreReadWhole)
{
    const int nCount = 150000;
    const std::string padding(60, 'x'); // enough bytes for several parts
    struct Case
    {
        const char* pszWhat;
        const char* pszHeader;     // the header's Content-Type line, as a string
        const char* pszBefore;     // before every entry in place of the blank line, with one after it
        const char* pszTranslation;
        int nNotFinal;
        const char* pszExpected;   // the dictionary text of the translations
    } cases[] = {
        // Each flag stands before the only blank lines there are, so it belongs to the entry after one.
        { "flags before a blank line", "Content-Type: text/plain; charset=UTF-8", "#, fuzzy\n\n", "flou", nCount, "" },
        // Every part must be read as ISO-8859-1, not only the one with the header (these two bytes are
        // valid UTF-8 too, for another letter).
        { "a Latin-1 catalogue", "Content-Type: text/plain; charset=ISO-8859-1", "", "caf\xC3\xA9", 0, "caf\xC3\xA9" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        std::string text = std::string("msgid \"\"\nmsgstr \"\"\n\"") + c.pszHeader + "\\n\"\n";
        for (int i = 0; i < nCount; i++)
            text += std::string(*c.pszBefore != '\0' ? c.pszBefore : "\n") + Numbered("msgid \"Word %d ", i) + padding +
                    "\"\nmsgstr \"" + c.pszTranslation + "\"\n";
        CRead read;
        ASSERT_TRUE(ReadBytes(text, "whole.po", read)) << (LPCSTR)read.report.DescribeError();
        EXPECT_EQ(nCount, read.report.nTaken);
        EXPECT_EQ(c.nNotFinal, read.report.nNotFinal);
        int nOther = 0;
        for (const CExchangeEntry& e : read.entries)
            nOther += strcmp((LPCSTR)e.strTranslation, c.pszExpected) != 0;
        EXPECT_EQ(0, nOther);
    }

    // A catalogue broken near its end is refused at the line of the fault.
    std::string text = "msgid \"\"\nmsgstr \"\"\n";
    int nLine = 2;
    for (int i = 0; i < nCount; i++)
    {
        text += Numbered("\nmsgid \"Word %d ", i) + padding + "\"\nmsgstr \"Mot\"\n";
        nLine += 3;
    }
    text += "\nmsgid \"cut\nmsgstr \"\"\n";
    CRead read;
    EXPECT_FALSE(ReadBytes(text, "broken.po", read));
    EXPECT_EQ(nLine + 2, read.report.nErrorLine);
    EXPECT_STREQ("a string without its closing quote", (LPCSTR)read.report.strErrorReason);
    EXPECT_TRUE(read.entries.empty());
}

// MergeDistinctEntries gives what MergeEntries gives, whether it can take the short way or not.
TEST(ExchangeLargeTest, DistinctEntriesMergeAsMergeEntriesDoes)
{
    CLostCharacters lost;
    lost.Add(0x17C);
    auto entry = [](const char* pszSource, const char* pszTranslation, const CLostCharacters* pLost = NULL) {
        CMergeEntry e;
        e.strSource = pszSource;
        e.strTranslation = pszTranslation;
        e.nLine = 7;
        e.pTranslationLost = pLost;
        return e;
    };
    const std::vector<CMergeEntry> plain = { entry("Open", "Ouvrir"), entry("[head", "x"), entry(";note", "x"),
                                             entry("Close", ";comment"), entry(" lead", "x"), entry("Save", "") };
    std::vector<CMergeEntry> repeated = plain;
    repeated.push_back(entry("Open", "Ouvre"));
    std::vector<CMergeEntry> lossy = plain;
    lossy.push_back(entry("Lost", "?", &lost));
    struct Case
    {
        const char* pszWhat;
        const std::vector<CMergeEntry>* pEntries;
        UINT nFlags;
        BOOL bFilled; // the dictionary has entries before the merge
    } cases[] = {
        { "new entries", &plain, DRF_ADD | DRF_REPLACE, FALSE },
        { "new entries untranslated", &plain, DRF_ADD | DRF_NEW_UNTRANSLATED, FALSE },
        { "no new entries taken", &plain, DRF_REPLACE, FALSE },
        { "a source given twice", &repeated, DRF_ADD | DRF_REPLACE, FALSE },
        { "letters lost", &lossy, DRF_ADD | DRF_REPLACE, FALSE },
        { "letters lost, kept", &lossy, DRF_ADD | DRF_REPLACE | DRF_KEEP_LOSSY, FALSE },
        { "a dictionary with entries", &plain, DRF_ADD | DRF_REPLACE | DRF_FILL_EMPTY_ONLY, TRUE },
    };
    CTestFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        CDictionary expected, merged;
        if (c.bFilled)
        {
            MakeDictionary(expected, folder, { { "Save", "" }, { "Open", "Ouvert" } });
            MakeDictionary(merged, folder, { { "Save", "" }, { "Open", "Ouvert" } });
        }
        CReadReport expectedReport, mergedReport;
        ASSERT_TRUE(expected.MergeEntries(*c.pEntries, c.nFlags, &expectedReport));
        ASSERT_TRUE(merged.MergeDistinctEntries(*c.pEntries, c.nFlags, &mergedReport));
        EXPECT_TRUE(EntriesOf(expected) == EntriesOf(merged));
        EXPECT_EQ(expected.GetUntranslatedCount(), merged.GetUntranslatedCount());
        EXPECT_EQ(expected.FindEntry("Open"), merged.FindEntry("Open"));
        EXPECT_EQ(expectedReport.m_nLossy, mergedReport.m_nLossy);
        EXPECT_EQ(expectedReport.m_arrLossy.size(), mergedReport.m_arrLossy.size());
    }
}
} // namespace
