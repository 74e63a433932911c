// CMemorySource: the entries of one memory file in one buffer, their token ids, and postings of each token
// sorted by the entries' token counts, so that a query looks only at entries of a length that can match;
// the postings of the rare tokens carry a signature of their entry, so that it reads few of those.
#include "memory/CMemorySource.h"

#include "memory/CMemoryText.h"
#include "memory/MemoryIndexing.h"

#include <stdlib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string.h>

#include <functional>
#include <string>
#include <thread>
#include <unordered_map>

using namespace MemoryIndexing;

namespace
{

// The least threshold whose queries look only at the entries' prefixes (below it they look at all postings).
const int kPrefixThreshold = MEMORY_DEFAULT_THRESHOLD;

void AppendVarint(std::vector<unsigned char>& rOut, UINT n)
{
    while (n >= 0x80)
    {
        rOut.push_back(static_cast<unsigned char>(n | 0x80));
        n >>= 7;
    }
    rOut.push_back(static_cast<unsigned char>(n));
}

} // namespace

class CMemorySource::CImpl
{
public:
    struct CEntry
    {
        UINT nText; // offset of the source text in m_strText; the translation follows its NUL
        int nLine;  // line of the source text in its file, from 1
    };

    CImpl() : m_bBuilt(FALSE), m_nRepeatMask(0) { m_arrTokenStart.push_back(0); }

    UINT TokenCount(UINT nEntry) const { return m_arrTokenCount[nEntry]; }
    // The entry's token ids into rIds.
    void TokensOf(UINT nEntry, std::vector<UINT>& rIds) const
    {
        rIds.clear();
        const unsigned char* p = m_arrTokens.data() + m_arrTokenStart[nEntry];
        const unsigned char* const pEnd = m_arrTokens.data() + m_arrTokenStart[nEntry + 1];
        while (p < pEnd)
        {
            UINT n = 0;
            int nShift = 0;
            while (*p & 0x80)
            {
                n |= static_cast<UINT>(*p++ & 0x7F) << nShift;
                nShift += 7;
            }
            n |= static_cast<UINT>(*p++) << nShift;
            rIds.push_back(n);
        }
    }
    UINT Frequency(UINT nId) const
    {
        return m_arrPrefixStart[nId + 1] - m_arrPrefixStart[nId] + m_arrRestStart[nId + 1] - m_arrRestStart[nId];
    }
    UINT SourceLength(UINT nEntry) const { return static_cast<UINT>(strlen(m_strText.data() + m_arrEntries[nEntry].nText)); }

    // The entry whose source text this is, or -1; a slot of m_arrRepeat for it in rnSlot.
    int FindSource(const char* pSource, int nSource, UINT nHash, UINT& rnSlot) const
    {
        for (UINT i = nHash & m_nRepeatMask;; i = (i + 1) & m_nRepeatMask)
        {
            const UINT nSlot = m_arrRepeat[i];
            if (nSlot == 0)
            {
                rnSlot = i;
                return -1;
            }
            if (m_arrRepeatHash[i] == nHash)
            {
                const char* pPresent = m_strText.data() + m_arrEntries[nSlot - 1].nText;
                if (memcmp(pPresent, pSource, nSource) == 0 && pPresent[nSource] == '\0')
                {
                    rnSlot = i;
                    return static_cast<int>(nSlot - 1);
                }
            }
        }
    }
    void GrowRepeat()
    {
        const size_t nSize = m_arrRepeat.empty() ? 4096 : m_arrRepeat.size() * 2;
        std::vector<UINT> arrOld, arrOldHash;
        arrOld.swap(m_arrRepeat);
        arrOldHash.swap(m_arrRepeatHash);
        m_arrRepeat.assign(nSize, 0);
        m_arrRepeatHash.assign(nSize, 0);
        m_nRepeatMask = static_cast<UINT>(nSize - 1);
        for (size_t k = 0; k < arrOld.size(); ++k)
        {
            if (arrOld[k] == 0)
                continue;
            UINT i = arrOldHash[k] & m_nRepeatMask;
            while (m_arrRepeat[i] != 0)
                i = (i + 1) & m_nRepeatMask;
            m_arrRepeat[i] = arrOld[k];
            m_arrRepeatHash[i] = arrOldHash[k];
        }
    }

    std::string m_strName;
    BOOL m_bBuilt;
    std::string m_strText;               // every entry's source text and translation, each ending in a NUL
    std::vector<CEntry> m_arrEntries;    // in the order first added
    std::vector<unsigned char> m_arrTokens; // every entry's token ids (7 bits a byte, low first), entry after entry
    std::vector<UINT> m_arrTokenStart;   // where each entry's ids begin, and one more for the end
    std::vector<UINT> m_arrTokenCount;   // how many tokens each entry has
    CTokenVocabulary m_vocabulary;
    // For each token id, the entries holding it in two runs, each by token count and then entry: those
    // where it is among the rare tokens that every match at kPrefixThreshold or above must share (the
    // entry's prefix), each with the entry's signature (see CProbeFilter), then the others. An entry is
    // in a token's postings once.
    struct CPosting
    {
        UINT nEntry;
        UINT nSignature;
    };
    std::vector<CPosting> m_arrPrefix;
    std::vector<UINT> m_arrPrefixStart;  // where each id's first run begins, and one more for the end
    std::vector<UINT> m_arrRest;
    std::vector<UINT> m_arrRestStart;    // where each id's second run begins, and one more for the end
    std::vector<UINT> m_arrRepeat;       // while adding: entry + 1 by the hash of its source text, 0 free
    std::vector<UINT> m_arrRepeatHash;   // the hash of each slot's source text
    UINT m_nRepeatMask;
    std::string m_strScratch;
    std::vector<UINT> m_arrScratchIds;
};

CMemorySource::CMemorySource() : m_pImpl(new CImpl) {}

CMemorySource::~CMemorySource() {}

void CMemorySource::SetName(LPCSTR lpszName) { m_pImpl->m_strName = lpszName != NULL ? lpszName : ""; }

LPCSTR CMemorySource::GetName() const { return m_pImpl->m_strName.c_str(); }

void CMemorySource::AddEntry(const char* pSource, int nSource, const char* pTranslation, int nTranslation, int nLine)
{
    CImpl& d = *m_pImpl;
    if (d.m_bBuilt || nSource <= 0 || nTranslation <= 0)
        return;
    if (d.m_strText.size() + nSource + nTranslation + 2 > 0xFFFFFFFFu)
        return; // the offsets are 32 bits: a memory of more than 4 GB of text keeps what came first
    if ((d.m_arrEntries.size() + 1) * 2 > d.m_arrRepeat.size())
        d.GrowRepeat();
    UINT nSlot;
    const UINT nHash = HashKey(pSource, nSource);
    const int nPresent = d.FindSource(pSource, nSource, nHash, nSlot);
    CImpl::CEntry entry;
    entry.nText = static_cast<UINT>(d.m_strText.size());
    entry.nLine = nLine;
    d.m_strText.append(pSource, nSource);
    d.m_strText.push_back('\0');
    d.m_strText.append(pTranslation, nTranslation);
    d.m_strText.push_back('\0');
    if (nPresent >= 0)
    {
        d.m_arrEntries[nPresent] = entry; // the later block wins; its source's tokens are the same
        return;
    }
    d.m_arrRepeat[nSlot] = static_cast<UINT>(d.m_arrEntries.size() + 1);
    d.m_arrRepeatHash[nSlot] = nHash;
    d.m_arrEntries.push_back(entry);
}

namespace
{

// Runs f(nChunk, nFirst, nEnd) over nCount items in nChunks contiguous ranges, one thread each.
template <class F>
void ForChunks(UINT nCount, UINT nChunks, F f)
{
    std::vector<std::thread> arrThreads;
    for (UINT c = 1; c < nChunks; ++c)
        arrThreads.emplace_back([&, c]() { f(c, static_cast<UINT>(static_cast<ULONGLONG>(nCount) * c / nChunks),
                                            static_cast<UINT>(static_cast<ULONGLONG>(nCount) * (c + 1) / nChunks)); });
    f(0, 0, static_cast<UINT>(static_cast<ULONGLONG>(nCount) / nChunks));
    for (std::thread& thread : arrThreads)
        thread.join();
}

} // namespace

void CMemorySource::Build()
{
    CImpl& d = *m_pImpl;
    if (d.m_bBuilt)
        return;
    d.m_bBuilt = TRUE;
    std::vector<UINT>().swap(d.m_arrRepeat);
    std::vector<UINT>().swap(d.m_arrRepeatHash);
    const UINT nEntries = static_cast<UINT>(d.m_arrEntries.size());
    // A large memory is tokenized and counted by a few threads, each over one range of the entries with a
    // vocabulary of its own; their vocabularies then become the one of the source.
    const UINT nChunks = nEntries < 20000 ? 1 : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    struct CChunk
    {
        CTokenVocabulary vocabulary;
        std::vector<UINT> arrIds;          // the chunk's tokens, local ids, then the source's ids
        std::vector<UINT> arrMap;          // local id -> the source's id
        std::vector<unsigned char> arrBytes; // its entries' ids as stored
        std::vector<UINT> arrFrequency;    // entries holding each id of the source
        std::vector<UINT> arrPrefixCount;  // entries holding each id in their prefix
        std::vector<std::pair<UINT, std::vector<UINT> > > arrLong; // entries of more than 64 distinct ids: their prefix ids, sorted
    };
    std::vector<CChunk> arrChunks(nChunks);
    d.m_arrTokenCount.assign(nEntries, 0);
    d.m_arrTokenStart.assign(nEntries + 1, 0);
    ForChunks(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CChunk& chunk = arrChunks[c];
        std::string strScratch;
        for (UINT e = nFirst; e < nEnd; ++e)
        {
            const char* pSource = d.m_strText.data() + d.m_arrEntries[e].nText;
            const size_t nBefore = chunk.arrIds.size();
            ForEachToken(pSource, static_cast<int>(strlen(pSource)), strScratch, [&](const char* pKey, int nKey, int, int) {
                chunk.arrIds.push_back(chunk.vocabulary.Intern(pKey, nKey));
            });
            d.m_arrTokenCount[e] = static_cast<UINT>(chunk.arrIds.size() - nBefore);
        }
    });
    for (CChunk& chunk : arrChunks)
    {
        chunk.arrMap.resize(chunk.vocabulary.GetCount());
        for (int nLocal = 0; nLocal < chunk.vocabulary.GetCount(); ++nLocal)
        {
            int nKey;
            const char* pKey = chunk.vocabulary.GetKey(nLocal, nKey);
            chunk.arrMap[nLocal] = d.m_vocabulary.Intern(pKey, nKey);
        }
        chunk.vocabulary = CTokenVocabulary();
    }
    const UINT nIds = static_cast<UINT>(d.m_vocabulary.GetCount());

    // The source's ids, stored, and how many entries hold each id.
    ForChunks(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CChunk& chunk = arrChunks[c];
        chunk.arrFrequency.assign(nIds, 0);
        std::vector<UINT> arrSeen(nIds, 0xFFFFFFFFu);
        size_t k = 0;
        for (UINT e = nFirst; e < nEnd; ++e)
        {
            const size_t nBefore = chunk.arrBytes.size();
            for (UINT i = 0; i < d.m_arrTokenCount[e]; ++i, ++k)
            {
                const UINT nId = chunk.arrMap[chunk.arrIds[k]];
                chunk.arrIds[k] = nId;
                AppendVarint(chunk.arrBytes, nId);
                if (arrSeen[nId] != e)
                {
                    arrSeen[nId] = e;
                    chunk.arrFrequency[nId]++;
                }
            }
            d.m_arrTokenStart[e + 1] = static_cast<UINT>(chunk.arrBytes.size() - nBefore); // a length for now
        }
    });
    std::vector<UINT> arrFrequency(nIds, 0);
    for (CChunk& chunk : arrChunks)
    {
        for (UINT nId = 0; nId < nIds; ++nId)
            arrFrequency[nId] += chunk.arrFrequency[nId];
        std::vector<UINT>().swap(chunk.arrFrequency);
        std::vector<UINT>().swap(chunk.arrMap);
    }
    for (UINT e = 0; e < nEntries; ++e)
        d.m_arrTokenStart[e + 1] += d.m_arrTokenStart[e];
    d.m_arrTokens.clear();
    d.m_arrTokens.reserve(d.m_arrTokenStart[nEntries]);
    for (CChunk& chunk : arrChunks)
    {
        d.m_arrTokens.insert(d.m_arrTokens.end(), chunk.arrBytes.begin(), chunk.arrBytes.end());
        std::vector<unsigned char>().swap(chunk.arrBytes);
    }

    // An entry's prefix: its rarest tokens (by frequency, then id: the order queries use too), as many
    // as a match at kPrefixThreshold may fail to share, plus one. What the postings take of each entry is
    // kept together, as they visit the entries in length order: the prefix as a mask over its distinct
    // tokens in order of appearance (an entry of more than 64 is worked out again later), the places of
    // the prefix tokens in its rarest-first order (5 bits each, in the order the postings are written; an
    // entry of more than 6 is worked out again when its postings are) and its signature without a place.
    struct CPrefixOf
    {
        ULONGLONG nMask;
        UINT nPlaces;
        UINT nSignature;
    };
    std::vector<CPrefixOf> arrPrefixOf(nEntries);
    const UINT kNoPlaces = 0xFFFFFFFFu;
    auto rarer = [&](UINT a, UINT b) {
        return arrFrequency[a] != arrFrequency[b] ? arrFrequency[a] < arrFrequency[b] : a < b;
    };
    // The distinct ids of one entry in order of appearance, each with its place in the rarest-first order
    // when it is in the prefix (kNoPlaces when not).
    auto prefixOf = [&](const UINT* pIds, UINT n, std::vector<UINT>& rSorted, std::vector<UINT>& rDistinct,
                        std::vector<UINT>& rInPrefix) {
        rSorted.assign(pIds, pIds + n);
        std::sort(rSorted.begin(), rSorted.end(), rarer);
        const UINT nPrefix = n - (n * kPrefixThreshold + 99) / 100 + 1;
        rDistinct.clear();
        rInPrefix.clear();
        for (UINT i = 0; i < n; ++i)
            if (std::find(rDistinct.begin(), rDistinct.end(), pIds[i]) == rDistinct.end())
            {
                rDistinct.push_back(pIds[i]);
                // In the prefix when its first place among the sorted ids is.
                const UINT nPlace = static_cast<UINT>(std::lower_bound(rSorted.begin(), rSorted.end(), pIds[i], rarer) - rSorted.begin());
                rInPrefix.push_back(nPlace < nPrefix ? nPlace : kNoPlaces);
            }
    };
    ForChunks(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CChunk& chunk = arrChunks[c];
        chunk.arrPrefixCount.assign(nIds, 0);
        std::vector<UINT> arrSorted, arrDistinct, arrLongPrefix;
        std::vector<UINT> arrInPrefix;
        size_t k = 0;
        for (UINT e = nFirst; e < nEnd; ++e)
        {
            const UINT n = d.m_arrTokenCount[e];
            prefixOf(chunk.arrIds.data() + k, n, arrSorted, arrDistinct, arrInPrefix);
            k += n;
            ULONGLONG nMask = 0;
            UINT nPlaces = 0;
            int nPrefixIds = 0;
            arrLongPrefix.clear();
            for (size_t i = 0; i < arrDistinct.size(); ++i)
                if (arrInPrefix[i] != kNoPlaces)
                {
                    if (nPrefixIds < 6)
                        nPlaces |= std::min(arrInPrefix[i], 31u) << (5 * nPrefixIds);
                    nPrefixIds++;
                    chunk.arrPrefixCount[arrDistinct[i]]++;
                    if (i < 64)
                        nMask |= 1ull << i;
                    arrLongPrefix.push_back(arrDistinct[i]);
                }
            arrPrefixOf[e].nMask = nMask;
            arrPrefixOf[e].nPlaces = nPrefixIds <= 6 ? nPlaces : kNoPlaces;
            UINT nBits = 0;
            for (UINT nId : arrDistinct)
                nBits |= SignatureBit(nId);
            arrPrefixOf[e].nSignature = MakeSignature(n, 0, nBits); // each posting adds its token's place
            if (arrDistinct.size() > 64)
            {
                std::sort(arrLongPrefix.begin(), arrLongPrefix.end());
                chunk.arrLong.push_back(std::make_pair(e, arrLongPrefix));
            }
        }
        std::vector<UINT>().swap(chunk.arrIds);
    });
    std::vector<UINT> arrPrefixCount(nIds, 0);
    std::unordered_map<UINT, std::vector<UINT> > mapLongPrefix;
    for (CChunk& chunk : arrChunks)
    {
        for (UINT nId = 0; nId < nIds; ++nId)
            arrPrefixCount[nId] += chunk.arrPrefixCount[nId];
        for (auto& entry : chunk.arrLong)
            mapLongPrefix[entry.first].swap(entry.second);
    }
    arrChunks.clear();

    // The entries by token count (a counting sort, stable in entry order), then into the postings.
    UINT nLongest = 0;
    for (UINT e = 0; e < nEntries; ++e)
        nLongest = std::max(nLongest, d.TokenCount(e));
    std::vector<UINT> arrByLength(nLongest + 2, 0);
    for (UINT e = 0; e < nEntries; ++e)
        arrByLength[d.TokenCount(e) + 1]++;
    for (UINT n = 0; n <= nLongest; ++n)
        arrByLength[n + 1] += arrByLength[n];
    std::vector<UINT> arrOrder(nEntries);
    for (UINT e = 0; e < nEntries; ++e)
        arrOrder[arrByLength[d.TokenCount(e)]++] = e;
    std::vector<UINT>().swap(arrByLength);

    d.m_arrPrefixStart.assign(nIds + 1, 0);
    d.m_arrRestStart.assign(nIds + 1, 0);
    for (UINT nId = 0; nId < nIds; ++nId)
    {
        d.m_arrPrefixStart[nId + 1] = d.m_arrPrefixStart[nId] + arrPrefixCount[nId];
        d.m_arrRestStart[nId + 1] = d.m_arrRestStart[nId] + arrFrequency[nId] - arrPrefixCount[nId];
    }
    d.m_arrPrefix.resize(d.m_arrPrefixStart[nIds]);
    d.m_arrRest.resize(d.m_arrRestStart[nIds]);

    // The postings are filled by the threads, each over one range of the entries in length order: first
    // each counts what it puts in each run of each id, then each writes from its own offsets, so that
    // every run stays in length order and then entry order.
    auto forEachPosting = [&](UINT e, std::vector<UINT>& rIds, std::vector<UINT>& rDistinct, auto f) {
        d.TokensOf(e, rIds);
        rDistinct.clear();
        for (UINT nId : rIds)
            if (std::find(rDistinct.begin(), rDistinct.end(), nId) == rDistinct.end())
                rDistinct.push_back(nId);
        const std::vector<UINT>* pLong = NULL;
        if (rDistinct.size() > 64)
            pLong = &mapLongPrefix.at(e);
        const ULONGLONG nMask = arrPrefixOf[e].nMask;
        for (size_t i = 0; i < rDistinct.size(); ++i)
        {
            const UINT nId = rDistinct[i];
            f(nId, pLong != NULL ? std::binary_search(pLong->begin(), pLong->end(), nId) : ((nMask >> i) & 1) != 0);
        }
    };
    // arrFill[c] holds, for chunk c, its next place in each id's first run (nIds) and second run (nIds).
    std::vector<std::vector<UINT> > arrFill(nChunks);
    ForChunks(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        std::vector<UINT>& rFill = arrFill[c];
        rFill.assign(2 * static_cast<size_t>(nIds), 0);
        std::vector<UINT> arrIds, arrDistinct;
        for (UINT k = nFirst; k < nEnd; ++k)
            forEachPosting(arrOrder[k], arrIds, arrDistinct, [&](UINT nId, BOOL bPrefix) { rFill[bPrefix ? nId : nIds + nId]++; });
    });
    for (UINT nId = 0; nId < nIds; ++nId)
    {
        UINT nPrefixAt = d.m_arrPrefixStart[nId];
        UINT nRestAt = d.m_arrRestStart[nId];
        for (UINT c = 0; c < nChunks; ++c)
        {
            const UINT nPrefix = arrFill[c][nId];
            const UINT nRest = arrFill[c][nIds + nId];
            arrFill[c][nId] = nPrefixAt;
            arrFill[c][nIds + nId] = nRestAt;
            nPrefixAt += nPrefix;
            nRestAt += nRest;
        }
    }
    ForChunks(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        std::vector<UINT>& rFill = arrFill[c];
        std::vector<UINT> arrIds, arrDistinct, arrSorted;
        for (UINT k = nFirst; k < nEnd; ++k)
        {
            const UINT e = arrOrder[k];
            const CPrefixOf& prefix = arrPrefixOf[e];
            UINT nPlaces = prefix.nPlaces;
            if (nPlaces == kNoPlaces)
            {
                d.TokensOf(e, arrSorted);
                std::sort(arrSorted.begin(), arrSorted.end(), rarer);
            }
            forEachPosting(e, arrIds, arrDistinct, [&](UINT nId, BOOL bPrefix) {
                const UINT nAt = rFill[bPrefix ? nId : nIds + nId]++;
                if (!bPrefix)
                    d.m_arrRest[nAt] = e;
                else
                {
                    UINT nPlace;
                    if (prefix.nPlaces != kNoPlaces)
                    {
                        nPlace = nPlaces & 31;
                        nPlaces >>= 5;
                    }
                    else
                        nPlace = static_cast<UINT>(std::lower_bound(arrSorted.begin(), arrSorted.end(), nId, rarer) - arrSorted.begin());
                    d.m_arrPrefix[nAt] = CImpl::CPosting{ e, prefix.nSignature | MakeSignature(0, nPlace, 0) };
                }
            });
        }
    });
    arrFill.clear();
    std::vector<CPrefixOf>().swap(arrPrefixOf);
    // Copying a large text pool costs more than its spare room is worth, unless the room is large.
    if (d.m_strText.capacity() - d.m_strText.size() > d.m_strText.size() / 8)
        d.m_strText.shrink_to_fit();
    d.m_arrEntries.shrink_to_fit();
    d.m_vocabulary.Shrink();
    std::string().swap(d.m_strScratch);
#ifdef __GLIBC__
    // The threads' arenas keep what the build let go of; a large memory gives it back to the system.
    if (nChunks > 1)
        malloc_trim(0);
#endif
}

BOOL CMemorySource::IsBuilt() const { return m_pImpl->m_bBuilt; }

void CMemorySource::Reserve(size_t nTextBytes, int nEntries)
{
    CImpl& d = *m_pImpl;
    if (d.m_bBuilt || nTextBytes > 0xFFFFFFFFu)
        return;
    d.m_strText.reserve(nTextBytes);
    if (nEntries > 0)
        d.m_arrEntries.reserve(nEntries);
}

void CMemorySource::Clear()
{
    const std::string strName = m_pImpl->m_strName;
    m_pImpl.reset(new CImpl);
    m_pImpl->m_strName = strName;
}

int CMemorySource::GetCount() const { return static_cast<int>(m_pImpl->m_arrEntries.size()); }

LPCSTR CMemorySource::GetSource(int nEntry) const
{
    return m_pImpl->m_strText.data() + m_pImpl->m_arrEntries[nEntry].nText;
}

LPCSTR CMemorySource::GetTranslation(int nEntry) const
{
    return m_pImpl->m_strText.data() + m_pImpl->m_arrEntries[nEntry].nText + m_pImpl->SourceLength(nEntry) + 1;
}

int CMemorySource::GetLine(int nEntry) const { return m_pImpl->m_arrEntries[nEntry].nLine; }

namespace
{

// The entries one query has looked at: an open-addressing set of entry + 1.
class CEntrySet
{
public:
    CEntrySet() : m_nCount(0) {}
    // TRUE when e was not in the set (it is now).
    BOOL Insert(UINT e)
    {
        if ((m_nCount + 1) * 2 > m_arrSlots.size())
            Grow();
        const UINT nMask = static_cast<UINT>(m_arrSlots.size() - 1);
        for (UINT i = (e * 2654435761u) & nMask;; i = (i + 1) & nMask)
        {
            if (m_arrSlots[i] == e + 1)
                return FALSE;
            if (m_arrSlots[i] == 0)
            {
                m_arrSlots[i] = e + 1;
                m_nCount++;
                return TRUE;
            }
        }
    }

private:
    void Grow()
    {
        std::vector<UINT> arrOld;
        arrOld.swap(m_arrSlots);
        m_arrSlots.assign(arrOld.empty() ? 256 : arrOld.size() * 2, 0);
        m_nCount = 0;
        for (UINT nSlot : arrOld)
            if (nSlot != 0)
                Insert(nSlot - 1);
    }

    std::vector<UINT> m_arrSlots;
    size_t m_nCount;
};

} // namespace

void CMemorySource::Find(LPCSTR lpszText, int nThreshold, std::vector<CMemoryHit>& rHits, int nBest) const
{
    const CImpl& d = *m_pImpl;
    if (!d.m_bBuilt || lpszText == NULL)
        return;
    nThreshold = std::max(0, std::min(100, nThreshold));
    CQueryPlan plan;
    nThreshold = ReadQuery(plan, lpszText, static_cast<int>(strlen(lpszText)), nThreshold,
                           [&](const char* pKey, int nKey) { return d.m_vocabulary.Find(pKey, nKey); });
    const int nQuery = static_cast<int>(plan.arrIds.size());
    if (nQuery == 0 || (plan.bHasWords && plan.arrWords.empty()))
        return; // no tokens, or words that no entry holds
    PlanQuery(plan, nThreshold, [&](UINT nId) { return d.Frequency(nId); });

    std::vector<UINT> arrIds;
    // With nBest, the least score still worth looking for: once nBest hits are found, the nBest-th best
    // of them (an entry of that score may still come before one of them in the memory's order).
    int nFloor = nThreshold;
    std::vector<int> arrBest;
    // nCount: the entry's token count when known (from its signature), else -1.
    auto check = [&](UINT e, int nCount) {
        const int nEntry = nCount >= 0 ? nCount : static_cast<int>(d.TokenCount(e));
        const int nLonger = std::max(nQuery, nEntry);
        const int nMax = CMemoryText::MaxDistance(nLonger, nFloor);
        if (std::abs(nEntry - nQuery) > nMax)
            return;
        d.TokensOf(e, arrIds);
        const int nDistance = BoundedDistance(plan.arrIds.data(), nQuery, arrIds.data(), nEntry, nMax);
        if (nDistance > nMax || !SharesWord(plan, arrIds.data(), nEntry))
            return;
        const int nScore = CMemoryText::ScoreOf(nDistance, nLonger);
        rHits.push_back(CMemoryHit{ nScore, static_cast<int>(e) });
        if (nBest <= 0)
            return;
        arrBest.insert(std::upper_bound(arrBest.begin(), arrBest.end(), nScore, std::greater<int>()), nScore);
        if (static_cast<int>(arrBest.size()) > nBest)
            arrBest.pop_back();
        if (static_cast<int>(arrBest.size()) == nBest)
            nFloor = std::max(nFloor, arrBest.back());
    };
    if (plan.bScanAll)
    {
        for (UINT e = 0; e < d.m_arrEntries.size(); ++e)
            check(e, -1);
        return;
    }

    // Every match shares one of the query's probe tokens, and from kPrefixThreshold up it holds that
    // token among its own prefix: the first run of the token's postings, where each entry's signature
    // stands beside it and rules most out without reading the entry. Within a run, only the entries of
    // an admissible token count. Each entry let through is checked at once (so that the floor of the
    // nBest rises as early as it can), once.
    const BOOL bPrefixOnly = nThreshold >= kPrefixThreshold;
    std::vector<UINT> arrCandidates;
    typedef CImpl::CPosting CPosting;
    const UINT nLo = static_cast<UINT>(std::min(plan.nMinTokens, 255));
    auto countBelow = [](const CPosting& posting, UINT n) { return SignatureCount(posting.nSignature) < n; };
    if (bPrefixOnly)
    {
        CEntrySet seen;
        for (size_t k = 0; k < plan.arrProbe.size(); ++k)
        {
            const UINT nId = plan.arrProbe[k];
            const int nPlace = plan.arrProbePlace[k];
            CProbeFilter filter(plan, nPlace, nFloor);
            // A longer entry must share more of the query: one of m tokens shares at least
            // max(n, m) - MaxDistance(max(n, m)) with it, which from the probe's place on leaves only
            // n - nPlace. So the deeper a probe stands, the shorter the entries it needs to look at.
            UINT nHi = static_cast<UINT>(nQuery);
            while (static_cast<int>(nHi) < plan.nMaxTokens &&
                   static_cast<int>(nHi + 1) - CMemoryText::MaxDistance(nHi + 1, nFloor) <= nQuery - nPlace)
                ++nHi;
            const CPosting* const pBegin = d.m_arrPrefix.data() + d.m_arrPrefixStart[nId];
            const CPosting* const pEnd = d.m_arrPrefix.data() + d.m_arrPrefixStart[nId + 1];
            const CPosting* p = std::lower_bound(pBegin, pEnd, nLo, countBelow);
            const CPosting* const pStop = nHi >= 255 ? pEnd : std::upper_bound(p, pEnd, nHi, [](UINT n, const CPosting& posting) {
                return n < SignatureCount(posting.nSignature);
            });
            for (; p < pStop; ++p)
                if (filter.Admits(p->nSignature))
                {
                    const UINT e = p->nEntry;
                    if (plan.arrProbe.size() == 1 || seen.Insert(e))
                    {
                        const int nCount = static_cast<int>(SignatureCount(p->nSignature));
                        check(e, nCount < 255 ? nCount : -1);
                        filter.SetThreshold(nFloor);
                    }
                }
        }
        return;
    }
    auto countOf = [&](UINT e) { return static_cast<int>(d.TokenCount(e)); };
    for (UINT nId : plan.arrProbe)
    {
        const CPosting* const pFirst = d.m_arrPrefix.data() + d.m_arrPrefixStart[nId];
        const CPosting* const pLast = d.m_arrPrefix.data() + d.m_arrPrefixStart[nId + 1];
        for (const CPosting* p = std::lower_bound(pFirst, pLast, nLo, countBelow); p < pLast; ++p)
        {
            if (static_cast<int>(SignatureCount(p->nSignature)) > plan.nMaxTokens && SignatureCount(p->nSignature) < 255)
                break;
            arrCandidates.push_back(p->nEntry);
        }
        const UINT* const pBegin = d.m_arrRest.data() + d.m_arrRestStart[nId];
        const UINT* const pEnd = d.m_arrRest.data() + d.m_arrRestStart[nId + 1];
        const UINT* pLo = std::lower_bound(pBegin, pEnd, plan.nMinTokens, [&](UINT e, int n) { return countOf(e) < n; });
        const UINT* pHi = std::upper_bound(pLo, pEnd, plan.nMaxTokens, [&](int n, UINT e) { return n < countOf(e); });
        arrCandidates.insert(arrCandidates.end(), pLo, pHi);
    }
    std::sort(arrCandidates.begin(), arrCandidates.end());
    arrCandidates.erase(std::unique(arrCandidates.begin(), arrCandidates.end()), arrCandidates.end());
    for (UINT e : arrCandidates)
        check(e, -1);
}

size_t CMemorySource::GetMemoryBytes() const
{
    const CImpl& d = *m_pImpl;
    return sizeof(CImpl) + d.m_strName.capacity() + d.m_strText.capacity() + GetIndexBytes();
}

size_t CMemorySource::GetIndexBytes() const
{
    const CImpl& d = *m_pImpl;
    return d.m_arrEntries.capacity() * sizeof(CImpl::CEntry) + d.m_arrTokens.capacity() +
           d.m_arrPrefix.capacity() * sizeof(CImpl::CPosting) +
           (d.m_arrTokenStart.capacity() + d.m_arrTokenCount.capacity() + d.m_arrPrefixStart.capacity() +
            d.m_arrRest.capacity() + d.m_arrRestStart.capacity() + d.m_arrRepeat.capacity() +
            d.m_arrRepeatHash.capacity()) * sizeof(UINT) +
           d.m_vocabulary.GetMemoryBytes();
}
