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

// The arrays behind CDictionary's accessors: their sizes for the invariants below, and a state no
// public member makes (an empty source text) for the writer's tests.
class CDictionaryProbe
{
public:
    static INT_PTR SourceSize(const CDictionary& d) { return d.m_store.GetCount(); }
    static INT_PTR TranslationSize(const CDictionary& d) { return d.m_store.GetCount(); }
    static INT_PTR OrderSize(const CDictionary& d) { return d.m_nOrderSize; }
    static void SetSource(CDictionary& d, int nPos, LPCSTR lpszSource) { d.SetSourceForTest(nPos, lpszSource); }
};

namespace dicttest
{
namespace fs = std::filesystem;

// Encodes text of the 1252 code page's Latin-1 range (no 0x80..0x9F) as UTF-16.
inline std::string Utf16(const std::string& text, bool bBigEndian, bool bMark)
{
    std::string out;
    // Writes one 16-bit unit as two bytes in the chosen order: 0x00E9 becomes 00 E9 in big-endian
    // and E9 00 in little-endian.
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
    // The mark goes through the same function as the text, so its bytes follow the byte order: FE
    // FF or FF FE.
    if (bMark)
        put(0xFEFF);
    // In Latin-1 the byte value is the code point, so it can be written as a unit directly. Read
    // as plain char, a byte such as 0xE9 could turn negative and spoil the high byte.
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
            // Two bytes cover everything up to 0xFF. For 0xE9 the top two bits give 0xC0 | 3 = C3,
            // and the low six bits give 0x80 | 0x29 = A9.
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
    for (int p = 0; p < d.GetCount() && p < CDictionaryProbe::SourceSize(d) && p < CDictionaryProbe::TranslationSize(d); p++)
        m[d.GetSource(p).GetString()] = d.GetTranslation(p).GetString();
    return m;
}

// The entries held by the lookup table.
inline std::map<std::string, std::string> TableEntries(const CDictionary& d)
{
    std::map<std::string, std::string> m;
    POSITION pos = d.GetTable().GetStartPosition();
    while (pos != NULL)
    {
        CString k, v;
        d.GetTable().GetNextAssoc(pos, k, v);
        m[k.GetString()] = v.GetString();
    }
    return m;
}

// The source texts of the rows shown, in row order.
inline std::vector<std::string> Rows(const CDictionary& d)
{
    std::vector<std::string> rows;
    for (int r = 0; r < d.GetShownCount(); r++)
        rows.push_back(d.GetSource(d.GetEntryAtRow(r)).GetString());
    return rows;
}

// The invariants of the model: arrays sized GetCount(), the table holding exactly the entries,
// the display order made of distinct positions below GetCount().
inline ::testing::AssertionResult Invariants(const CDictionary& d)
{
    if (d.GetCount() < 0 || d.GetShownCount() < 0 || d.GetShownCount() > d.GetCount())
        return ::testing::AssertionFailure() << "counts: shown " << d.GetShownCount() << " of " << d.GetCount();
    if (CDictionaryProbe::SourceSize(d) != d.GetCount() || CDictionaryProbe::TranslationSize(d) != d.GetCount())
        return ::testing::AssertionFailure() << "array sizes " << CDictionaryProbe::SourceSize(d) << "/"
                                             << CDictionaryProbe::TranslationSize(d) << " for " << d.GetCount();
    if (d.GetTable().GetCount() != d.GetCount())
        return ::testing::AssertionFailure() << "table holds " << d.GetTable().GetCount() << " for "
                                             << d.GetCount();
    int nUntranslated = 0;
    for (int p = 0; p < d.GetCount(); p++)
    {
        CString v;
        nUntranslated += d.GetTranslation(p).IsEmpty() ? 1 : 0;
        if (d.GetSource(p).IsEmpty())
            return ::testing::AssertionFailure() << "empty source at " << p;
        if (!d.GetTable().Lookup(d.GetSource(p), v))
            return ::testing::AssertionFailure() << "'" << d.GetSource(p).GetString() << "' not in the table";
        if (v != d.GetTranslation(p))
            return ::testing::AssertionFailure() << "'" << d.GetSource(p).GetString() << "': table '"
                                                 << v.GetString() << "', array '"
                                                 << d.GetTranslation(p).GetString() << "'";
    }
    if (d.GetUntranslatedCount() != nUntranslated)
        return ::testing::AssertionFailure() << "untranslated count " << d.GetUntranslatedCount() << ", entries "
                                             << nUntranslated;
    if (CDictionaryProbe::OrderSize(d) < d.GetShownCount())
        return ::testing::AssertionFailure() << "order array shorter than the rows shown";
    std::set<UINT> seen;
    for (int r = 0; r < d.GetShownCount(); r++)
    {
        UINT pos = d.GetEntryAtRow(r);
        if (pos >= static_cast<UINT>(d.GetCount()))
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
        const CString& a = d.GetSource(d.GetEntryAtRow(r - 1));
        const CString& b = d.GetSource(d.GetEntryAtRow(r));
        if (CDictionary::CompareSource(a.GetString(), a.GetLength(), b.GetString(), b.GetLength()) > 0)
            return ::testing::AssertionFailure() << "rows " << r - 1 << " and " << r << " out of order: '"
                                                 << a.GetString() << "' '" << b.GetString() << "'";
    }
    return ::testing::AssertionSuccess();
}

// A dictionary file in the written form (CR LF), with the given properties and blocks.
inline std::string DictionaryText(const std::string& props, const std::vector<std::string>& lines)
{
    // props has to bring its own line ends, as it goes between the header and the comment line
    // unchanged. The entries follow after an empty line, normally in threes: source text,
    // translation, empty line.
    std::string s = "[Vocabra 1.0]\r\n" + props + ";01.01.2026 00:00.00\r\n\r\n";
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}
} // namespace dicttest
