// Helpers of the exchange tests: dictionaries made from a few entries, their entries compared, an export.
#pragma once

#include "TestFolder.h"
#include "dictionary/CDictionary.h"
#include "exchange/CExchange.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace exchangetest
{
typedef std::vector<std::pair<std::string, std::string>> Entries; // source -> translation, ANSI

// A dictionary file's bytes with the properties and entries given.
inline std::string DictionaryBytes(const std::string& language, const std::string& author, const std::string& note,
                                   const Entries& entries)
{
    std::string s = "[Vocabra 1.0]\r\n[" + language + "]\r\n[" + author + "]\r\n[" + note + "]\r\n;01.01.2020 10:00.00\r\n\r\n";
    for (const auto& e : entries)
        s += e.first + "\r\n" + e.second + "\r\n" + (e.second.empty() ? "" : "\r\n");
    return s;
}

// Loads a dictionary of those entries through a file, as the program would.
inline void MakeDictionary(CDictionary& dict, const CTestFolder& folder, const Entries& entries,
                           const std::string& language = "French", const std::string& author = "Ann",
                           const std::string& note = "draft")
{
    const std::string path = folder.Path("made.dic");
    ASSERT_TRUE(WriteFileBytes(path, DictionaryBytes(language, author, note, entries)));
    ASSERT_TRUE(dict.Load(path.c_str()));
}

// Every entry in row order.
inline Entries EntriesOf(const CDictionary& dict)
{
    Entries out;
    for (int row = 0; row < dict.GetShownCount(); row++)
    {
        const int nPos = dict.GetEntryAtRow(row);
        out.emplace_back(std::string((LPCSTR)dict.GetSource(nPos), dict.GetSource(nPos).GetLength()),
                         std::string((LPCSTR)dict.GetTranslation(nPos), dict.GetTranslation(nPos).GetLength()));
    }
    return out;
}

inline std::string Export(const CDictionary& dict, ExchangeFormat nFormat, CExportReport* pReport = NULL,
                          const CExportOptions& options = CExportOptions())
{
    std::string out;
    CExportReport report;
    EXPECT_TRUE(BuildExport(dict, nFormat, options, out, report));
    if (pReport != NULL)
        *pReport = report;
    return out;
}

// Reads exported bytes back as the importer does: a new dictionary of the file's entries and properties.
inline BOOL Import(const std::string& bytes, LPCSTR lpszName, CDictionary& dict, CExchangeReport& report,
                   CReadReport* pLossy = NULL)
{
    std::vector<CExchangeEntry> entries;
    if (!ReadExchangeData(bytes.data(), bytes.size(), lpszName, entries, report))
        return FALSE;
    dict.Clear();
    dict.SetLanguage(report.strLanguage);
    dict.SetAuthor(report.strAuthor);
    dict.SetNote(report.strNote);
    return dict.MergeEntries(entries, DRF_ADD | DRF_REPLACE, pLossy);
}
} // namespace exchangetest
