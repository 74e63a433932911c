// Helpers of the dictionary tests: UTF-16 and UTF-8 encoding, the entries, the invariant checker.
#pragma once

#include "TestFolder.h"
#include "dictionary/CDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dicttest
{
namespace fs = std::filesystem;

// Encodes text of the 1252 code page's Latin-1 range (no 0x80..0x9F) as UTF-16.
inline std::string Utf16(const std::string& text, bool bBigEndian, bool bMark)
{
    std::string out;
    auto put = [&](unsigned int w) {
        char lo = static_cast<char>(w & 0xFF), hi = static_cast<char>(w >> 8);
        if (bBigEndian)
        {
            out += hi;
            out += lo;
        }
        else
        {
            out += lo;
            out += hi;
        }
    };
    if (bMark)
        put(0xFEFF);
    for (unsigned char c : text)
        put(c);
    return out;
}

// Encodes text of the 1252 code page's Latin-1 range (no 0x80..0x9F) as UTF-8.
inline std::string Utf8(const std::string& text, bool bMark)
{
    std::string out = bMark ? "\xEF\xBB\xBF" : "";
    for (unsigned char c : text)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-16 units as the bytes of a marked UTF-16 LE or UTF-8 file; in UTF-8 a lone surrogate is written
// as the three bytes it would have (which are no UTF-8).
inline std::string EncodeUnits(const std::vector<unsigned>& units, bool bUtf8)
{
    std::string out = bUtf8 ? "\xEF\xBB\xBF" : "\xFF\xFE";
    for (size_t i = 0; i < units.size(); i++)
    {
        unsigned c = units[i];
        if (!bUtf8)
        {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ASCII text as UTF-16 units.
inline std::vector<unsigned> Units(const std::string& ascii)
{
    return std::vector<unsigned>(ascii.begin(), ascii.end());
}

// The entries of a dictionary as source -> translation, from its arrays.
inline std::map<std::string, std::string> Entries(const CDictionary& d)
{
    std::map<std::string, std::string> m;
    for (int p = 0; p < d.m_nCount && p < d.m_arrSource.GetSize() && p < d.m_arrTranslation.GetSize(); p++)
        m[d.m_arrSource[p].GetString()] = d.m_arrTranslation[p].GetString();
    return m;
}

// The entries held by the lookup table.
inline std::map<std::string, std::string> TableEntries(const CDictionary& d)
{
    std::map<std::string, std::string> m;
    POSITION pos = d.m_mapTranslations.GetStartPosition();
    while (pos != NULL)
    {
        CString k, v;
        d.m_mapTranslations.GetNextAssoc(pos, k, v);
        m[k.GetString()] = v.GetString();
    }
    return m;
}

// The source texts of the rows shown, in row order.
inline std::vector<std::string> Rows(const CDictionary& d)
{
    std::vector<std::string> rows;
    for (int r = 0; r < d.m_nShown; r++)
        rows.push_back(d.m_arrSource[d.m_arrOrder[r]].GetString());
    return rows;
}

// The invariants of the model: arrays sized m_nCount, the table holding exactly the entries,
// the display order made of distinct positions below m_nCount.
inline ::testing::AssertionResult Invariants(const CDictionary& d)
{
    if (d.m_nCount < 0 || d.m_nShown < 0 || d.m_nShown > d.m_nCount)
        return ::testing::AssertionFailure() << "counts: shown " << d.m_nShown << " of " << d.m_nCount;
    if (d.m_arrSource.GetSize() != d.m_nCount || d.m_arrTranslation.GetSize() != d.m_nCount)
        return ::testing::AssertionFailure() << "array sizes " << d.m_arrSource.GetSize() << "/"
                                             << d.m_arrTranslation.GetSize() << " for " << d.m_nCount;
    if (d.m_mapTranslations.GetCount() != d.m_nCount)
        return ::testing::AssertionFailure() << "table holds " << d.m_mapTranslations.GetCount() << " for "
                                             << d.m_nCount;
    int nUntranslated = 0;
    for (int p = 0; p < d.m_nCount; p++)
    {
        CString v;
        nUntranslated += d.m_arrTranslation[p].IsEmpty() ? 1 : 0;
        if (d.m_arrSource[p].IsEmpty())
            return ::testing::AssertionFailure() << "empty source at " << p;
        if (!d.m_mapTranslations.Lookup(d.m_arrSource[p], v))
            return ::testing::AssertionFailure() << "'" << d.m_arrSource[p].GetString() << "' not in the table";
        if (v != d.m_arrTranslation[p])
            return ::testing::AssertionFailure() << "'" << d.m_arrSource[p].GetString() << "': table '"
                                                 << v.GetString() << "', array '"
                                                 << d.m_arrTranslation[p].GetString() << "'";
    }
    if (d.GetUntranslatedCount() != nUntranslated)
        return ::testing::AssertionFailure() << "untranslated count " << d.GetUntranslatedCount() << ", entries "
                                             << nUntranslated;
    if (d.m_arrOrder.GetSize() < d.m_nShown)
        return ::testing::AssertionFailure() << "order array shorter than m_nShown";
    std::set<UINT> seen;
    for (int r = 0; r < d.m_nShown; r++)
    {
        UINT pos = d.m_arrOrder[r];
        if (pos >= static_cast<UINT>(d.m_nCount))
            return ::testing::AssertionFailure() << "row " << r << " names position " << pos;
        if (!seen.insert(pos).second)
            return ::testing::AssertionFailure() << "row " << r << " repeats position " << pos;
    }
    return ::testing::AssertionSuccess();
}

// Whether the rows [from, to) are in CompareSource order.
inline ::testing::AssertionResult RowsSorted(const CDictionary& d, int from, int to)
{
    for (int r = from + 1; r < to; r++)
    {
        const CString& a = d.m_arrSource[d.m_arrOrder[r - 1]];
        const CString& b = d.m_arrSource[d.m_arrOrder[r]];
        if (CDictionary::CompareSource(a.GetString(), a.GetLength(), b.GetString(), b.GetLength()) > 0)
            return ::testing::AssertionFailure() << "rows " << r - 1 << " and " << r << " out of order: '"
                                                 << a.GetString() << "' '" << b.GetString() << "'";
    }
    return ::testing::AssertionSuccess();
}

// A dictionary file in the written form (CR LF), with the given properties and blocks.
inline std::string DictionaryText(const std::string& props, const std::vector<std::string>& lines)
{
    std::string s = "[Vocabra 1.0]\r\n" + props + ";01.01.2026 00:00.00\r\n\r\n";
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}
} // namespace dicttest
