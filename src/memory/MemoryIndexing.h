// The pieces the memory's indexes share: the token scanner, the vocabulary of token keys, the bounded
// edit distance and the filters that keep a query from looking at entries that cannot reach its threshold.
#pragma once

#include "framework/base/Afx.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MemoryIndexing
{

const UINT kNoToken = 0xFFFFFFFFu; // a query token that no entry holds

// The class of each byte and its folded form.
enum
{
    byteBlank = 0,
    byteWord = 1,
    bytePunct = 2,
    byteSpecial = 3 // '&', '%', '\\' and tab: looked at more closely
};
struct CByteTable
{
    unsigned char cls[256];
    unsigned char fold[256];
};
const CByteTable& Bytes();

inline BOOL IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the printf conversion or %N placeholder at p[0] == '%' (0 when it is none).
int PlaceholderLength(const char* p, const char* pEnd);

// Calls f(pKey, nKey, nStart, nLength) for each token of the text, in order. The key of a word is
// built in rScratch (valid during the call); other keys point into the text.
template <class F>
void ForEachToken(const char* pText, int nText, std::string& rScratch, F f)
{
    const CByteTable& table = Bytes();
    const char* p = pText;
    const char* const pEnd = pText + nText;
    while (p < pEnd)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        int cls = table.cls[c];
        if (cls == byteBlank)
        {
            ++p;
            continue;
        }
        if (cls == byteSpecial)
        {
            if (c == '\t')
            {
                f(p, 1, static_cast<int>(p - pText), 1);
                ++p;
                continue;
            }
            if (c == '\\')
            {
                if (p + 1 < pEnd && (p[1] == 'n' || p[1] == 't' || p[1] == 'r'))
                {
                    f(p, 2, static_cast<int>(p - pText), 2);
                    p += 2;
                    continue;
                }
                f(p, 1, static_cast<int>(p - pText), 1);
                ++p;
                continue;
            }
            if (c == '%')
            {
                const int n = PlaceholderLength(p, pEnd);
                const int nTake = n > 0 ? n : 1;
                f(p, nTake, static_cast<int>(p - pText), nTake);
                p += nTake;
                continue;
            }
            // '&': "&&" is one '&'; a marker alone before a word is left out of it.
            if (p + 1 < pEnd && p[1] == '&')
            {
                f(p, 1, static_cast<int>(p - pText), 2);
                p += 2;
                continue;
            }
            if (p + 1 < pEnd && table.cls[static_cast<unsigned char>(p[1])] == byteWord)
                cls = byteWord; // the word starts at the marker
            else
            {
                ++p; // a marker before nothing it could mark
                continue;
            }
        }
        if (cls == bytePunct)
        {
            f(p, 1, static_cast<int>(p - pText), 1);
            ++p;
            continue;
        }
        // A word: letters and digits, with single '&' markers inside left out.
        const char* pStart = p;
        rScratch.clear();
        while (p < pEnd)
        {
            const unsigned char b = static_cast<unsigned char>(*p);
            const int nCls = table.cls[b];
            if (nCls == byteWord)
            {
                rScratch.push_back(static_cast<char>(table.fold[b]));
                ++p;
            }
            else if (b == '&' && p + 1 < pEnd && p[1] != '&' &&
                     table.cls[static_cast<unsigned char>(p[1])] == byteWord)
                ++p;
            else
                break;
        }
        f(rScratch.data(), static_cast<int>(rScratch.size()), static_cast<int>(pStart - pText),
          static_cast<int>(p - pStart));
    }
}

// Whether a token's key is a word's (a run of letters and digits): a match must share one with its query.
inline BOOL IsWordKey(const char* pKey, int nKey)
{
    return nKey > 0 && Bytes().cls[static_cast<unsigned char>(pKey[0])] == byteWord;
}

// The signature kept beside each of an entry's prefix postings: its token count (up to 255) in the top
// byte; the place (up to 31) of the posting's token in the entry's tokens ordered rarest first; and in the
// low 19 bits one bit for each distinct token the entry holds. A query token whose bit is clear is
// certainly not in the entry: with the place, this bounds how many tokens the two can share without
// reading the entry.
const int kSignatureBits = 19;
inline int SignatureIndex(UINT nId) { return static_cast<int>(((nId * 2654435761u) >> 16) % kSignatureBits); }
inline UINT SignatureBit(UINT nId) { return 1u << SignatureIndex(nId); }
inline UINT SignatureCount(UINT nSignature) { return nSignature >> 24; }
inline UINT MakeSignature(UINT nTokens, UINT nPlace, UINT nBits)
{
    return (std::min(nTokens, 255u) << 24) | (std::min(nPlace, 31u) << kSignatureBits) | nBits;
}

inline UINT HashKey(const char* p, int n)
{
    UINT h = 2166136261u;
    for (int i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
    return h ^ (h >> 15);
}

// Token keys and their ids (0, 1, 2 ... in the order first seen), an open-addressing table over a
// pool of the keys.
class CTokenVocabulary
{
public:
    CTokenVocabulary() : m_nMask(0) {}

    int GetCount() const { return static_cast<int>(m_arrKeyStart.size()); }
    UINT Find(const char* pKey, int nKey) const
    {
        if (m_arrTable.empty())
            return kNoToken;
        const UINT h = HashKey(pKey, nKey);
        for (UINT i = h & m_nMask;; i = (i + 1) & m_nMask)
        {
            const UINT nSlot = m_arrTable[i];
            if (nSlot == 0)
                return kNoToken;
            if (m_arrHash[nSlot - 1] == h && Equals(nSlot - 1, pKey, nKey))
                return nSlot - 1;
        }
    }
    UINT Intern(const char* pKey, int nKey)
    {
        if ((m_arrKeyStart.size() + 1) * 2 > m_arrTable.size())
            Grow();
        const UINT h = HashKey(pKey, nKey);
        UINT i = h & m_nMask;
        for (;; i = (i + 1) & m_nMask)
        {
            const UINT nSlot = m_arrTable[i];
            if (nSlot == 0)
                break;
            if (m_arrHash[nSlot - 1] == h && Equals(nSlot - 1, pKey, nKey))
                return nSlot - 1;
        }
        const UINT nId = static_cast<UINT>(m_arrKeyStart.size());
        m_arrKeyStart.push_back(static_cast<UINT>(m_strKeys.size()));
        m_strKeys.append(pKey, nKey);
        m_arrHash.push_back(h);
        m_arrTable[i] = nId + 1;
        return nId;
    }
    // The key of an id, and its length in rnKey.
    const char* GetKey(UINT nId, int& rnKey) const
    {
        const UINT nStart = m_arrKeyStart[nId];
        const UINT nEnd = nId + 1 < m_arrKeyStart.size() ? m_arrKeyStart[nId + 1] : static_cast<UINT>(m_strKeys.size());
        rnKey = static_cast<int>(nEnd - nStart);
        return m_strKeys.data() + nStart;
    }
    void Shrink()
    {
        m_strKeys.shrink_to_fit();
        m_arrKeyStart.shrink_to_fit();
        m_arrHash.shrink_to_fit();
    }
    size_t GetMemoryBytes() const
    {
        return m_strKeys.capacity() + (m_arrKeyStart.capacity() + m_arrHash.capacity() + m_arrTable.capacity()) * sizeof(UINT);
    }

private:
    BOOL Equals(UINT nId, const char* pKey, int nKey) const
    {
        const UINT nStart = m_arrKeyStart[nId];
        const UINT nEnd = nId + 1 < m_arrKeyStart.size() ? m_arrKeyStart[nId + 1] : static_cast<UINT>(m_strKeys.size());
        return static_cast<int>(nEnd - nStart) == nKey && memcmp(m_strKeys.data() + nStart, pKey, nKey) == 0;
    }
    void Grow()
    {
        const size_t nSize = m_arrTable.empty() ? 1024 : m_arrTable.size() * 2;
        m_arrTable.assign(nSize, 0);
        m_nMask = static_cast<UINT>(nSize - 1);
        for (UINT nId = 0; nId < m_arrKeyStart.size(); ++nId)
        {
            UINT i = m_arrHash[nId] & m_nMask;
            while (m_arrTable[i] != 0)
                i = (i + 1) & m_nMask;
            m_arrTable[i] = nId + 1;
        }
    }

    std::string m_strKeys;
    std::vector<UINT> m_arrKeyStart;
    std::vector<UINT> m_arrHash;
    std::vector<UINT> m_arrTable; // id + 1, 0 for a free slot
    UINT m_nMask;
};

// The edit distance between two token sequences when it is at most nMax, else nMax + 1.
int BoundedDistance(const UINT* pA, int nA, const UINT* pB, int nB, int nMax);

// What a query must look for: its token ids (kNoToken for a key the part does not know), the token
// counts an entry must have to reach the threshold, and the rarest tokens one of which every such
// entry holds.
struct CQueryPlan
{
    std::vector<UINT> arrIds;
    int nMinTokens;
    int nMaxTokens;
    BOOL bScanAll;                 // threshold 0: every entry is a match
    std::vector<UINT> arrProbe;    // distinct ids with postings, to look up
    std::vector<int> arrProbePlace; // where each probe first stands in arrSorted
    std::vector<UINT> arrSorted;   // the query's ids rarest first (a token no entry holds first of all)
    // The word rule: the query's word tokens that some entry holds (an entry must hold one of them),
    // and whether the query has word tokens at all (a text without any matches only its equal).
    std::vector<UINT> arrWords;
    BOOL bHasWords;
};

// Reads the query's tokens into rPlan (ids, word rule, signature counts): find(pKey, nKey) gives a key's id
// or kNoToken. Returns the threshold the query is to be run at: a query without word tokens only at 100.
template <class FindId>
int ReadQuery(CQueryPlan& rPlan, const char* pText, int nText, int nThreshold, FindId find)
{
    rPlan.arrIds.clear();
    rPlan.arrWords.clear();
    rPlan.bHasWords = FALSE;
    std::string strScratch;
    ForEachToken(pText, nText, strScratch, [&](const char* pKey, int nKey, int, int) {
        const UINT nId = find(pKey, nKey);
        const BOOL bWord = IsWordKey(pKey, nKey);
        rPlan.arrIds.push_back(nId);
        rPlan.bHasWords |= bWord;
        if (bWord && nId != kNoToken &&
            std::find(rPlan.arrWords.begin(), rPlan.arrWords.end(), nId) == rPlan.arrWords.end())
            rPlan.arrWords.push_back(nId);
    });
    return rPlan.bHasWords ? nThreshold : 100;
}

// What the signatures of one probe's postings are checked against. An entry reached first through the
// probe at place i of the query's rarest-first order holds none of the query's tokens before i (a rarer
// one would come before the probe in its own order too, so within its prefix, and it would have been
// reached through that one), and none of its own tokens before the probe's place j is the query's. So
// the two share at most min(n - i, m - j) tokens, less those of the query from i on whose signature bit
// the entry lacks, and one of the query's words from i on. A match is always reached first through some
// probe, where this lets it through; through the others it may be turned away, which loses nothing.
class CProbeFilter
{
public:
    CProbeFilter(const CQueryPlan& rPlan, int nPlace, int nThreshold)
        : m_nQuery(static_cast<int>(rPlan.arrSorted.size())), m_nPlace(nPlace), m_nThreshold(nThreshold),
          m_nBits(0), m_nWordBits(0), m_bHasWords(rPlan.bHasWords)
    {
        std::fill(m_aBitCount, m_aBitCount + kSignatureBits, 0);
        for (int i = nPlace; i < m_nQuery; ++i)
        {
            const UINT nId = rPlan.arrSorted[i];
            m_aBitCount[SignatureIndex(nId)]++;
            m_nBits |= SignatureBit(nId);
            if (std::find(rPlan.arrWords.begin(), rPlan.arrWords.end(), nId) != rPlan.arrWords.end())
                m_nWordBits |= SignatureBit(nId);
        }
    }
    // The least score looked for from now on (it only rises).
    void SetThreshold(int nThreshold) { m_nThreshold = nThreshold; }
    // FALSE only when an entry of this signature, reached first through this probe, cannot be a match.
    BOOL Admits(UINT nSignature) const
    {
        const UINT nBits = nSignature & ((1u << kSignatureBits) - 1);
        if (m_bHasWords && (nBits & m_nWordBits) == 0)
            return FALSE;
        const int nEntry = static_cast<int>(SignatureCount(nSignature));
        if (nEntry >= 255)
            return TRUE; // no exact count: left to the full check
        int nMissing = 0;
        for (UINT nAbsent = m_nBits & ~nBits; nAbsent != 0; nAbsent &= nAbsent - 1)
            nMissing += m_aBitCount[__builtin_ctz(nAbsent)];
        const int nEntryPlace = static_cast<int>((nSignature >> kSignatureBits) & 31);
        const int nShared = std::min(nEntry - nEntryPlace, m_nQuery - m_nPlace - nMissing);
        // The edit distance is at least the longer length less the tokens kept.
        const int nLonger = std::max(m_nQuery, nEntry);
        return nLonger - nShared <= (nLonger * (100 - m_nThreshold)) / 100;
    }

private:
    int m_nQuery;
    int m_nPlace;
    int m_nThreshold;
    int m_aBitCount[kSignatureBits]; // the query's tokens from m_nPlace on, by signature bit
    UINT m_nBits;
    UINT m_nWordBits;
    BOOL m_bHasWords;
};

// Whether an entry's tokens hold one of the query's word tokens (the word rule), or, for a query
// without words, always (its threshold of 100 leaves only equal texts).
inline BOOL SharesWord(const CQueryPlan& rPlan, const UINT* pIds, int nIds)
{
    if (!rPlan.bHasWords)
        return TRUE;
    for (int i = 0; i < nIds; ++i)
        if (std::find(rPlan.arrWords.begin(), rPlan.arrWords.end(), pIds[i]) != rPlan.arrWords.end())
            return TRUE;
    return FALSE;
}

// Fills rPlan for a query of nQuery ids (already in rPlan.arrIds), given each id's posting count.
template <class Frequency>
void PlanQuery(CQueryPlan& rPlan, int nThreshold, Frequency frequency)
{
    const int nQuery = static_cast<int>(rPlan.arrIds.size());
    rPlan.arrProbe.clear();
    rPlan.arrProbePlace.clear();
    rPlan.arrSorted.clear();
    rPlan.bScanAll = nThreshold <= 0;
    if (rPlan.bScanAll)
    {
        rPlan.nMinTokens = 0;
        rPlan.nMaxTokens = 0x7FFFFFFF;
        return;
    }
    // An entry of n tokens keeps at most n - d tokens of the query in place, and d <= MaxDistance:
    // so it shares at least ceil(n * T / 100) >= ceil(nQuery * T / 100) tokens with it, and its own
    // length must lie in [that, nQuery * 100 / T].
    const int nShared = (nQuery * nThreshold + 99) / 100;
    rPlan.nMinTokens = nShared;
    rPlan.nMaxTokens = (nQuery * 100) / nThreshold;
    // Of the query's tokens, rarest first, an entry sharing nShared of them shares one of the first
    // nQuery - nShared + 1.
    std::vector<std::pair<UINT, UINT> > arrOrder;
    arrOrder.reserve(nQuery);
    for (UINT nId : rPlan.arrIds)
        arrOrder.push_back(std::make_pair(nId == kNoToken ? 0u : frequency(nId), nId));
    std::sort(arrOrder.begin(), arrOrder.end());
    for (const std::pair<UINT, UINT>& order : arrOrder)
        rPlan.arrSorted.push_back(order.second);
    const int nPrefix = nQuery - nShared + 1;
    for (int i = 0; i < nPrefix && i < nQuery; ++i)
    {
        const UINT nId = arrOrder[i].second;
        if (nId == kNoToken || arrOrder[i].first == 0)
            continue;
        if (std::find(rPlan.arrProbe.begin(), rPlan.arrProbe.end(), nId) == rPlan.arrProbe.end())
        {
            rPlan.arrProbe.push_back(nId);
            rPlan.arrProbePlace.push_back(i);
        }
    }
}

} // namespace MemoryIndexing
