// COpenMemory: the open dictionary's entries as views of its texts, with postings of their source texts'
// tokens: those of a whole build in flat arrays, those of later changes in small lists beside them.
#include "memory/COpenMemory.h"

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"
#include "memory/MemoryIndexing.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <thread>
#include <unordered_map>

using namespace MemoryIndexing;

namespace
{

// The least threshold whose queries look only at the entries' prefixes (below it they look at all postings).
const int kPrefixThreshold = MEMORY_DEFAULT_THRESHOLD;
// A posting of the flat arrays that was taken back (its entry's source text changed).
const UINT kRemoved = 0xFFFFFFFFu;
// While building: marks a token of an entry's prefix among its sorted ids.
const UINT kPrefixFlag = 0x80000000u;
// A build looks at its stop flag after this many entries.
const UINT kStopEvery = 4096;

// The texts the part was given to keep, in blocks that never move.
class CTextBlocks
{
public:
    CTextBlocks() : m_nFill(0), m_nSize(0), m_nBytes(0) {}

    const char* Add(const char* p)
    {
        const size_t n = strlen(p) + 1;
        if (n == 1)
            return "";
        if (m_blocks.empty() || m_nFill + n > m_nSize)
        {
            m_nSize = std::max<size_t>(n, 65536);
            m_blocks.emplace_back(new char[m_nSize]);
            m_nFill = 0;
            m_nBytes += m_nSize;
        }
        char* pTo = m_blocks.back().get() + m_nFill;
        memcpy(pTo, p, n);
        m_nFill += n;
        return pTo;
    }
    size_t GetBytes() const { return m_nBytes; }

private:
    std::vector<std::unique_ptr<char[]> > m_blocks;
    size_t m_nFill;
    size_t m_nSize;
    size_t m_nBytes;
};

// Runs f(nChunk, nFirst, nEnd) over nCount items split into nChunks ranges, a thread for each but the first
// (a range whose thread cannot be made is run here).
template <class F>
void ForEachChunk(UINT nCount, UINT nChunks, F f)
{
    std::vector<std::thread> arrThreads;
    auto first = [&](UINT c) { return static_cast<UINT>(static_cast<ULONGLONG>(nCount) * c / nChunks); };
    for (UINT c = 1; c < nChunks; ++c)
    {
        try
        {
            arrThreads.emplace_back([&, c]() { f(c, first(c), first(c + 1)); });
        }
        catch (...)
        {
            f(c, first(c), first(c + 1));
        }
    }
    f(0, 0, first(1));
    for (std::thread& thread : arrThreads)
        thread.join();
}

size_t BytesOf(const std::vector<UINT>& arr) { return arr.capacity() * sizeof(UINT); }

} // namespace

class COpenMemory::CImpl
{
public:
    CImpl() : m_nBuilt(0), m_nBuiltIds(0), m_nCount(0) {}

    struct CEntry
    {
        const char* pSource;
        const char* pTranslation;
        UINT nTokens;     // where its token ids begin in m_arrTokens
        UINT nTokenCount;
        int nPos;
        int bIndexed; // its tokens are taken and posted (an entry without translation waits for one)
    };

    const UINT* TokensOf(const CEntry& entry) const { return m_arrTokens.data() + entry.nTokens; }

    // The entry's slot, or -1: the built ones by position, the others by the map.
    int SlotOf(int nPos) const
    {
        if (!m_added.empty())
        {
            auto it = m_added.find(nPos);
            if (it != m_added.end())
                return static_cast<int>(it->second);
        }
        const CEntry* pBegin = m_arrEntries.data();
        const CEntry* pEnd = pBegin + m_nBuilt;
        const CEntry* p = std::lower_bound(pBegin, pEnd, nPos, [](const CEntry& e, int n) { return e.nPos < n; });
        return p != pEnd && p->nPos == nPos ? static_cast<int>(p - pBegin) : -1;
    }

    // The order of tokens for the prefixes: by rank (the number of entries that held the token when the
    // part was built; 0 for a token first seen later), then by id. It never changes for a token, so that
    // every entry's prefix stays right.
    BOOL Rarer(UINT a, UINT b) const { return m_arrRank[a] != m_arrRank[b] ? m_arrRank[a] < m_arrRank[b] : a < b; }
    static UINT PrefixLength(UINT n) { return n - (n * kPrefixThreshold + 99) / 100 + 1; }

    void Tokenize(UINT nSlot)
    {
        CEntry& entry = m_arrEntries[nSlot];
        entry.nTokens = static_cast<UINT>(m_arrTokens.size());
        ForEachToken(entry.pSource, static_cast<int>(strlen(entry.pSource)), m_strScratch,
                     [&](const char* pKey, int nKey, int, int) { m_arrTokens.push_back(m_vocabulary.Intern(pKey, nKey)); });
        entry.nTokenCount = static_cast<UINT>(m_arrTokens.size()) - entry.nTokens;
        m_arrRank.resize(static_cast<size_t>(m_vocabulary.GetCount()), 0);
    }
    // Calls f(id, bPrefix) once for each distinct token of the entry.
    template <class F>
    void ForEachPosting(const CEntry& entry, F f)
    {
        const UINT* pIds = TokensOf(entry);
        const UINT n = entry.nTokenCount;
        m_arrSorted.assign(pIds, pIds + n);
        std::sort(m_arrSorted.begin(), m_arrSorted.end(), [&](UINT a, UINT b) { return Rarer(a, b); });
        const UINT nPrefix = PrefixLength(n);
        for (UINT i = 0; i < n; ++i)
            if (i == 0 || m_arrSorted[i] != m_arrSorted[i - 1])
                f(m_arrSorted[i], i < nPrefix);
    }
    void Post(UINT nSlot)
    {
        ForEachPosting(m_arrEntries[nSlot], [&](UINT nId, BOOL bPrefix) { (bPrefix ? m_prefixMore : m_restMore)[nId].push_back(nSlot); });
    }
    void Index(UINT nSlot)
    {
        if (m_arrEntries[nSlot].bIndexed)
            return;
        Tokenize(nSlot);
        Post(nSlot);
        m_arrEntries[nSlot].bIndexed = TRUE;
    }
    void Unindex(UINT nSlot)
    {
        if (!m_arrEntries[nSlot].bIndexed)
            return;
        Unpost(nSlot);
        m_arrEntries[nSlot].bIndexed = FALSE;
    }
    void Unpost(UINT nSlot)
    {
        ForEachPosting(m_arrEntries[nSlot], [&](UINT nId, BOOL bPrefix) {
            std::unordered_map<UINT, std::vector<UINT> >& more = bPrefix ? m_prefixMore : m_restMore;
            auto it = more.find(nId);
            if (it != more.end())
            {
                std::vector<UINT>& rPostings = it->second;
                auto at = std::find(rPostings.begin(), rPostings.end(), nSlot);
                if (at != rPostings.end())
                {
                    *at = rPostings.back();
                    rPostings.pop_back();
                    return;
                }
            }
            if (nId >= m_nBuiltIds)
                return;
            std::vector<UINT>& rFlat = bPrefix ? m_arrPrefix : m_arrRest;
            const std::vector<UINT>& rStart = bPrefix ? m_arrPrefixStart : m_arrRestStart;
            auto at = std::find(rFlat.begin() + rStart[nId], rFlat.begin() + rStart[nId + 1], nSlot);
            if (at != rFlat.begin() + rStart[nId + 1])
                *at = kRemoved;
        });
    }
    // Appends the slots of the prefix postings of the query's probe k that its signature filter lets
    // through (the flat ones), of a token count that can match.
    void GatherAdmitted(const CQueryPlan& plan, size_t k, int nThreshold, std::vector<UINT>& rSlots) const
    {
        const UINT nId = plan.arrProbe[k];
        const int nPlace = plan.arrProbePlace[k];
        const int nQuery = static_cast<int>(plan.arrIds.size());
        CProbeFilter filter(plan, nPlace, nThreshold);
        // A longer entry must share more of the query: one of m tokens shares at least
        // max(n, m) - MaxDistance(max(n, m)) with it, which from the probe's place on leaves only
        // n - nPlace. So the deeper a probe stands, the shorter the entries it needs to look at.
        UINT nHi = static_cast<UINT>(nQuery);
        while (static_cast<int>(nHi) < plan.nMaxTokens &&
               static_cast<int>(nHi + 1) - CMemoryText::MaxDistance(nHi + 1, nThreshold) <= nQuery - nPlace)
            ++nHi;
        const UINT nLo = static_cast<UINT>(std::min(plan.nMinTokens, 255));
        const UINT* const pBegin = m_arrPrefixSignature.data() + m_arrPrefixStart[nId];
        const UINT* const pEnd = m_arrPrefixSignature.data() + m_arrPrefixStart[nId + 1];
        const UINT* p = std::lower_bound(pBegin, pEnd, nLo, [](UINT nSignature, UINT n) { return SignatureCount(nSignature) < n; });
        const UINT* const pStop = nHi >= 255 ? pEnd : std::upper_bound(p, pEnd, nHi, [](UINT n, UINT nSignature) {
            return n < SignatureCount(nSignature);
        });
        const UINT* const pSlots = m_arrPrefix.data() + (p - m_arrPrefixSignature.data());
        for (const UINT* q = p; q < pStop; ++q)
            if (filter.Admits(*q))
            {
                const UINT nSlot = pSlots[q - p];
                if (nSlot != kRemoved)
                    rSlots.push_back(nSlot);
            }
    }
    // Appends the slots posted for the id since the build.
    void GatherMore(UINT nId, BOOL bPrefix, std::vector<UINT>& rSlots) const
    {
        const std::unordered_map<UINT, std::vector<UINT> >& more = bPrefix ? m_prefixMore : m_restMore;
        if (!more.empty())
        {
            auto it = more.find(nId);
            if (it != more.end())
                rSlots.insert(rSlots.end(), it->second.begin(), it->second.end());
        }
    }
    // Appends the slots posted for the id (flat and later ones).
    void Gather(UINT nId, BOOL bPrefix, std::vector<UINT>& rSlots) const
    {
        if (nId < m_nBuiltIds)
        {
            const std::vector<UINT>& rFlat = bPrefix ? m_arrPrefix : m_arrRest;
            const std::vector<UINT>& rStart = bPrefix ? m_arrPrefixStart : m_arrRestStart;
            for (UINT i = rStart[nId]; i < rStart[nId + 1]; ++i)
                if (rFlat[i] != kRemoved)
                    rSlots.push_back(rFlat[i]);
        }
        GatherMore(nId, bPrefix, rSlots);
    }

    std::vector<CEntry> m_arrEntries;   // the slots: the built ones by rising position, then the others
    UINT m_nBuilt;                      // how many slots the build made
    std::unordered_map<int, UINT> m_added; // position -> slot, for the slots made since
    UINT m_nBuiltIds;                   // the token ids the flat postings cover
    int m_nCount;
    std::vector<UINT> m_arrTokens;      // the entries' token ids; a changed source text's old ids stay unused
    CTokenVocabulary m_vocabulary;
    std::vector<UINT> m_arrRank;        // for each token id, its place in the prefixes' order
    // For each id of the build, the slots holding it among their prefix's tokens, and the others, by
    // token count and then slot (kRemoved: taken back); what changes later posts goes into the maps.
    std::vector<UINT> m_arrPrefix;
    std::vector<UINT> m_arrPrefixSignature; // beside each prefix posting, its entry's signature (see CProbeFilter)
    std::vector<UINT> m_arrPrefixStart;
    std::vector<UINT> m_arrRest;
    std::vector<UINT> m_arrRestStart;
    std::unordered_map<UINT, std::vector<UINT> > m_prefixMore;
    std::unordered_map<UINT, std::vector<UINT> > m_restMore;
    CTextBlocks m_texts;
    std::string m_strScratch;
    std::vector<UINT> m_arrSorted;
};

COpenMemory::COpenMemory() : m_pImpl(new CImpl) {}

COpenMemory::~COpenMemory() {}

void COpenMemory::Clear() { m_pImpl.reset(new CImpl); }

void COpenMemory::TakeViews(const CDictionary& dict, int nFrom, int nTo, std::vector<CTextView>& rViews, BOOL bAll)
{
    nTo = std::min(nTo, dict.GetCount());
    for (int nPos = std::max(0, nFrom); nPos < nTo; ++nPos)
    {
        const CEntryText translation = dict.GetTranslation(nPos);
        if (bAll || !translation.IsEmpty())
            rViews.push_back(CTextView{ dict.GetSource(nPos).GetString(), translation.GetString(), nPos });
    }
}

void COpenMemory::Reset(const CDictionary& dict)
{
    std::vector<CTextView> arrViews;
    arrViews.reserve(static_cast<size_t>(dict.GetCount()));
    TakeViews(dict, 0, dict.GetCount(), arrViews, TRUE);
    Build(std::move(arrViews), dict.GetCount());
}

BOOL COpenMemory::Build(std::vector<CTextView>&& arrViews, int nCount, const std::atomic<bool>* pbStop)
{
    Clear();
    CImpl& d = *m_pImpl;
    auto stopped = [pbStop]() { return pbStop != NULL && pbStop->load(std::memory_order_relaxed); };
    std::vector<CTextView> arrTaken(std::move(arrViews));
    if (!std::is_sorted(arrTaken.begin(), arrTaken.end(), [](const CTextView& a, const CTextView& b) { return a.nPos < b.nPos; }))
        std::sort(arrTaken.begin(), arrTaken.end(), [](const CTextView& a, const CTextView& b) { return a.nPos < b.nPos; });
    const UINT nEntries = static_cast<UINT>(arrTaken.size());
    d.m_arrEntries.resize(nEntries);
    for (UINT e = 0; e < nEntries; ++e)
        d.m_arrEntries[e] = CImpl::CEntry{ arrTaken[e].pSource, arrTaken[e].pTranslation, 0, 0, arrTaken[e].nPos,
                                           arrTaken[e].pTranslation[0] != '\0' };
    std::vector<CTextView>().swap(arrTaken);
    d.m_nBuilt = nEntries;
    d.m_nCount = std::max(nCount, nEntries > 0 ? d.m_arrEntries.back().nPos + 1 : 0);

    // A large part is tokenized by a few threads, each over one range of the entries with a vocabulary of
    // its own; their vocabularies then become the part's.
    const UINT nChunks = nEntries < 20000 ? 1 : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    struct CChunk
    {
        CTokenVocabulary vocabulary;
        std::vector<UINT> arrIds; // the chunk's tokens, local ids
        std::vector<UINT> arrMap; // local id -> the part's id
        std::vector<UINT> arrRank; // entries holding each id of the part
        size_t nFirstToken;       // where its tokens go in the part's
    };
    std::vector<CChunk> arrChunks(nChunks);
    std::atomic<bool> bGaveUp(false);
    auto giveUp = [&](UINT e, UINT nFirst) {
        if ((e - nFirst) % kStopEvery != 0 || !stopped())
            return FALSE;
        bGaveUp = true;
        return TRUE;
    };
    ForEachChunk(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CChunk& chunk = arrChunks[c];
        std::string strScratch;
        for (UINT e = nFirst; e < nEnd; ++e)
        {
            if (giveUp(e, nFirst))
                return;
            CImpl::CEntry& entry = d.m_arrEntries[e];
            if (!entry.bIndexed)
                continue;
            const size_t nBefore = chunk.arrIds.size();
            ForEachToken(entry.pSource, static_cast<int>(strlen(entry.pSource)), strScratch,
                         [&](const char* pKey, int nKey, int, int) { chunk.arrIds.push_back(chunk.vocabulary.Intern(pKey, nKey)); });
            entry.nTokenCount = static_cast<UINT>(chunk.arrIds.size() - nBefore);
        }
    });
    if (bGaveUp)
    {
        Clear();
        return FALSE;
    }
    size_t nTokens = 0;
    for (CChunk& chunk : arrChunks)
    {
        chunk.arrMap.resize(static_cast<size_t>(chunk.vocabulary.GetCount()));
        for (int nLocal = 0; nLocal < chunk.vocabulary.GetCount(); ++nLocal)
        {
            int nKey;
            const char* pKey = chunk.vocabulary.GetKey(static_cast<UINT>(nLocal), nKey);
            chunk.arrMap[nLocal] = d.m_vocabulary.Intern(pKey, nKey);
        }
        chunk.vocabulary = CTokenVocabulary();
        chunk.nFirstToken = nTokens;
        nTokens += chunk.arrIds.size();
    }
    if (nTokens >= kRemoved || stopped())
    {
        Clear(); // (ids and offsets are 32 bits: more than 4 billion tokens are not indexed)
        return FALSE;
    }
    const UINT nIds = static_cast<UINT>(d.m_vocabulary.GetCount());
    d.m_arrTokens.resize(nTokens);

    // The part's ids in place, and how many entries hold each.
    ForEachChunk(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CChunk& chunk = arrChunks[c];
        chunk.arrRank.assign(nIds, 0);
        std::vector<UINT> arrSeen(nIds, 0xFFFFFFFFu);
        UINT nAt = static_cast<UINT>(chunk.nFirstToken);
        size_t k = 0;
        for (UINT e = nFirst; e < nEnd; ++e)
        {
            CImpl::CEntry& entry = d.m_arrEntries[e];
            entry.nTokens = nAt;
            for (UINT i = 0; i < entry.nTokenCount; ++i, ++k)
            {
                const UINT nId = chunk.arrMap[chunk.arrIds[k]];
                d.m_arrTokens[nAt++] = nId;
                if (arrSeen[nId] != e)
                {
                    arrSeen[nId] = e;
                    chunk.arrRank[nId]++;
                }
            }
        }
        std::vector<UINT>().swap(chunk.arrIds);
        std::vector<UINT>().swap(chunk.arrMap);
    });
    d.m_arrRank.assign(nIds, 0);
    for (CChunk& chunk : arrChunks)
    {
        for (UINT nId = 0; nId < nIds; ++nId)
            d.m_arrRank[nId] += chunk.arrRank[nId];
        std::vector<UINT>().swap(chunk.arrRank);
    }
    if (stopped())
    {
        Clear();
        return FALSE;
    }

    // Each entry's distinct ids rarest first, those of its prefix marked with their place in that order
    // (when the ids leave room for it: else 0, which lets more through), in its own place; and the bits
    // of its signature.
    const BOOL bPlaces = nIds < (1u << 26);
    auto idOf = [bPlaces](UINT nMarked) { return (nMarked & kPrefixFlag) && bPlaces ? nMarked & 0x03FFFFFFu : nMarked & ~kPrefixFlag; };
    auto placeOf = [bPlaces](UINT nMarked) { return bPlaces ? (nMarked >> 26) & 31u : 0u; };
    std::unique_ptr<UINT[]> arrMarked(new UINT[nTokens > 0 ? nTokens : 1]); // every place written before it is read
    std::vector<UINT> arrBits(nEntries, 0);
    ForEachChunk(nEntries, nChunks, [&](UINT, UINT nFirst, UINT nEnd) {
        std::vector<ULONGLONG> arrKeys; // (rank, id): the order of Rarer as numbers
        for (UINT e = nFirst; e < nEnd; ++e)
        {
            if (giveUp(e, nFirst))
                return;
            const CImpl::CEntry& entry = d.m_arrEntries[e];
            UINT* pSorted = arrMarked.get() + entry.nTokens;
            const UINT n = entry.nTokenCount;
            const UINT* pIds = d.TokensOf(entry);
            arrKeys.resize(n);
            for (UINT i = 0; i < n; ++i)
                arrKeys[i] = (static_cast<ULONGLONG>(d.m_arrRank[pIds[i]]) << 32) | pIds[i];
            std::sort(arrKeys.begin(), arrKeys.end());
            for (UINT i = 0; i < n; ++i)
                pSorted[i] = static_cast<UINT>(arrKeys[i]);
            const UINT nPrefix = CImpl::PrefixLength(n);
            UINT nPrevious = kRemoved;
            UINT nBits = 0;
            for (UINT i = 0; i < n; ++i)
            {
                const UINT nId = pSorted[i];
                nBits |= SignatureBit(nId);
                if (nId == nPrevious)
                    pSorted[i] = kRemoved;
                else if (i < nPrefix)
                    pSorted[i] = nId | kPrefixFlag | (bPlaces ? std::min(i, 31u) << 26 : 0u);
                nPrevious = nId;
            }
            arrBits[e] = nBits;
        }
    });
    if (bGaveUp)
    {
        Clear();
        return FALSE;
    }
    // The flat postings, each id's by token count and then slot: the slots in that order (a counting
    // sort), split among the threads, each counting what it puts into each id's runs and then writing
    // from its own offsets.
    UINT nLongest = 0;
    for (const CImpl::CEntry& entry : d.m_arrEntries)
        nLongest = std::max(nLongest, entry.nTokenCount);
    std::vector<UINT> arrOrder(nEntries);
    {
        std::vector<UINT> arrByCount(static_cast<size_t>(nLongest) + 2, 0);
        for (const CImpl::CEntry& entry : d.m_arrEntries)
            arrByCount[entry.nTokenCount + 1]++;
        for (UINT n = 0; n <= nLongest; ++n)
            arrByCount[n + 1] += arrByCount[n];
        for (UINT e = 0; e < nEntries; ++e)
            arrOrder[arrByCount[d.m_arrEntries[e].nTokenCount]++] = e;
    }
    struct CFill
    {
        std::vector<UINT> arrPrefixAt; // for each id: first the count, then the offset to write at
        std::vector<UINT> arrRestAt;
    };
    std::vector<CFill> arrFills(nChunks);
    ForEachChunk(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CFill& fill = arrFills[c];
        fill.arrPrefixAt.assign(nIds, 0);
        fill.arrRestAt.assign(nIds, 0);
        for (UINT k = nFirst; k < nEnd; ++k)
        {
            const CImpl::CEntry& entry = d.m_arrEntries[arrOrder[k]];
            for (UINT i = 0; i < entry.nTokenCount; ++i)
            {
                const UINT nMarked = arrMarked[entry.nTokens + i];
                if (nMarked != kRemoved)
                    ((nMarked & kPrefixFlag) ? fill.arrPrefixAt : fill.arrRestAt)[idOf(nMarked)]++;
            }
        }
    });
    // Each id's runs: their lengths (by ranges of ids, in parallel), where they start, then where each
    // thread writes.
    d.m_arrPrefixStart.assign(nIds + 1, 0);
    d.m_arrRestStart.assign(nIds + 1, 0);
    ForEachChunk(nIds, nChunks, [&](UINT, UINT nFirst, UINT nEnd) {
        for (UINT nId = nFirst; nId < nEnd; ++nId)
            for (const CFill& fill : arrFills)
            {
                d.m_arrPrefixStart[nId + 1] += fill.arrPrefixAt[nId];
                d.m_arrRestStart[nId + 1] += fill.arrRestAt[nId];
            }
    });
    for (UINT nId = 0; nId < nIds; ++nId)
    {
        d.m_arrPrefixStart[nId + 1] += d.m_arrPrefixStart[nId];
        d.m_arrRestStart[nId + 1] += d.m_arrRestStart[nId];
    }
    ForEachChunk(nIds, nChunks, [&](UINT, UINT nFirst, UINT nEnd) {
        for (UINT nId = nFirst; nId < nEnd; ++nId)
        {
            UINT nPrefixAt = d.m_arrPrefixStart[nId], nRestAt = d.m_arrRestStart[nId];
            for (CFill& fill : arrFills)
            {
                const UINT nPrefixCount = fill.arrPrefixAt[nId], nRestCount = fill.arrRestAt[nId];
                fill.arrPrefixAt[nId] = nPrefixAt;
                fill.arrRestAt[nId] = nRestAt;
                nPrefixAt += nPrefixCount;
                nRestAt += nRestCount;
            }
        }
    });
    d.m_arrPrefix.resize(d.m_arrPrefixStart[nIds]);
    d.m_arrPrefixSignature.resize(d.m_arrPrefixStart[nIds]);
    d.m_arrRest.resize(d.m_arrRestStart[nIds]);
    ForEachChunk(nEntries, nChunks, [&](UINT c, UINT nFirst, UINT nEnd) {
        CFill& fill = arrFills[c];
        for (UINT k = nFirst; k < nEnd; ++k)
        {
            const UINT e = arrOrder[k];
            const CImpl::CEntry& entry = d.m_arrEntries[e];
            for (UINT i = 0; i < entry.nTokenCount; ++i)
            {
                const UINT nMarked = arrMarked[entry.nTokens + i];
                if (nMarked == kRemoved)
                    continue;
                if (nMarked & kPrefixFlag)
                {
                    const UINT nAt = fill.arrPrefixAt[idOf(nMarked)]++;
                    d.m_arrPrefix[nAt] = e;
                    d.m_arrPrefixSignature[nAt] = MakeSignature(entry.nTokenCount, placeOf(nMarked), arrBits[e]);
                }
                else
                    d.m_arrRest[fill.arrRestAt[nMarked]++] = e;
            }
        }
        std::vector<UINT>().swap(fill.arrPrefixAt);
        std::vector<UINT>().swap(fill.arrRestAt);
    });
    arrMarked.reset();
    d.m_nBuiltIds = nIds;
    d.m_vocabulary.Shrink();
    return TRUE;
}

void COpenMemory::SetEntry(int nPos, LPCSTR lpszSource, LPCSTR lpszTranslation)
{
    CImpl& d = *m_pImpl;
    if (nPos < 0)
        return;
    if (lpszSource == NULL)
        lpszSource = "";
    if (lpszTranslation == NULL)
        lpszTranslation = "";
    int nSlot = d.SlotOf(nPos);
    if (nSlot < 0)
    {
        nSlot = static_cast<int>(d.m_arrEntries.size());
        d.m_arrEntries.push_back(CImpl::CEntry{ "", "", static_cast<UINT>(d.m_arrTokens.size()), 0, nPos, FALSE });
        d.m_added[nPos] = static_cast<UINT>(nSlot);
        d.m_nCount = std::max(d.m_nCount, nPos + 1);
    }
    CImpl::CEntry& entry = d.m_arrEntries[nSlot];
    if (strcmp(entry.pSource, lpszSource) != 0)
    {
        d.Unindex(static_cast<UINT>(nSlot));
        entry.pSource = d.m_texts.Add(lpszSource);
    }
    if (strcmp(entry.pTranslation, lpszTranslation) != 0)
        entry.pTranslation = d.m_texts.Add(lpszTranslation);
    if (lpszTranslation[0] != '\0')
        d.Index(static_cast<UINT>(nSlot));
}

BOOL COpenMemory::SetTranslation(int nPos, LPCSTR lpszTranslation)
{
    CImpl& d = *m_pImpl;
    if (nPos < 0 || nPos >= d.m_nCount)
        return FALSE;
    const int nSlot = d.SlotOf(nPos);
    if (nSlot < 0)
        SetEntry(nPos, "", lpszTranslation); // no source text: it is never found
    else
        SetEntry(nPos, d.m_arrEntries[nSlot].pSource, lpszTranslation);
    return TRUE;
}

int COpenMemory::GetCount() const { return m_pImpl->m_nCount; }

LPCSTR COpenMemory::GetSource(int nPos) const
{
    const int nSlot = m_pImpl->SlotOf(nPos);
    return nSlot >= 0 ? m_pImpl->m_arrEntries[nSlot].pSource : "";
}

LPCSTR COpenMemory::GetTranslation(int nPos) const
{
    const int nSlot = m_pImpl->SlotOf(nPos);
    return nSlot >= 0 ? m_pImpl->m_arrEntries[nSlot].pTranslation : "";
}

size_t COpenMemory::GetMemoryBytes() const
{
    const CImpl& d = *m_pImpl;
    size_t nBytes = d.m_arrEntries.capacity() * sizeof(CImpl::CEntry) + BytesOf(d.m_arrTokens) + BytesOf(d.m_arrRank) +
                    BytesOf(d.m_arrPrefix) + BytesOf(d.m_arrPrefixSignature) + BytesOf(d.m_arrPrefixStart) + BytesOf(d.m_arrRest) +
                    BytesOf(d.m_arrRestStart) + d.m_vocabulary.GetMemoryBytes() + d.m_texts.GetBytes();
    // The maps of later changes, roughly: a node and a list for each.
    for (const auto& more : { &d.m_prefixMore, &d.m_restMore })
        for (const auto& item : *more)
            nBytes += 48 + BytesOf(item.second);
    return nBytes + d.m_added.size() * 32;
}

void COpenMemory::Find(LPCSTR lpszText, int nThreshold, int nExcludePos, std::vector<CMemoryHit>& rHits) const
{
    const CImpl& d = *m_pImpl;
    if (lpszText == NULL)
        return;
    nThreshold = std::max(0, std::min(100, nThreshold));
    CQueryPlan plan;
    nThreshold = ReadQuery(plan, lpszText, static_cast<int>(strlen(lpszText)), nThreshold,
                           [&](const char* pKey, int nKey) { return d.m_vocabulary.Find(pKey, nKey); });
    const int nQuery = static_cast<int>(plan.arrIds.size());
    if (nQuery == 0 || (plan.bHasWords && plan.arrWords.empty()))
        return; // no tokens, or words that no entry holds
    // The query's prefix in the entries' order; a token no entry holds comes first and is no probe.
    PlanQuery(plan, nThreshold, [&](UINT nId) { return d.m_arrRank[nId] + 1; });

    auto check = [&](UINT nSlot) {
        const CImpl::CEntry& entry = d.m_arrEntries[nSlot];
        if (entry.pTranslation[0] == '\0' || entry.nPos == nExcludePos)
            return;
        const int nEntry = static_cast<int>(entry.nTokenCount);
        if (nEntry < plan.nMinTokens || nEntry > plan.nMaxTokens)
            return;
        const int nLonger = std::max(nQuery, nEntry);
        const int nMax = CMemoryText::MaxDistance(nLonger, nThreshold);
        const int nDistance = BoundedDistance(plan.arrIds.data(), nQuery, d.TokensOf(entry), nEntry, nMax);
        if (nDistance <= nMax && SharesWord(plan, d.TokensOf(entry), nEntry))
            rHits.push_back(CMemoryHit{ CMemoryText::ScoreOf(nDistance, nLonger), entry.nPos });
    };
    if (plan.bScanAll)
    {
        for (UINT nSlot = 0; nSlot < d.m_arrEntries.size(); ++nSlot)
            if (d.m_arrEntries[nSlot].bIndexed)
                check(nSlot);
        return;
    }
    // From kPrefixThreshold up a match holds a probe token among its own prefix, where its signature
    // stands beside it and rules most entries out without reading them; below it every posting is read.
    const BOOL bPrefixOnly = nThreshold >= kPrefixThreshold;
    std::vector<UINT> arrCandidates;
    for (size_t k = 0; k < plan.arrProbe.size(); ++k)
    {
        const UINT nId = plan.arrProbe[k];
        if (bPrefixOnly)
        {
            if (nId < d.m_nBuiltIds)
                d.GatherAdmitted(plan, k, nThreshold, arrCandidates);
            d.GatherMore(nId, TRUE, arrCandidates);
        }
        else
        {
            d.Gather(nId, TRUE, arrCandidates);
            d.Gather(nId, FALSE, arrCandidates);
        }
    }
    std::sort(arrCandidates.begin(), arrCandidates.end());
    arrCandidates.erase(std::unique(arrCandidates.begin(), arrCandidates.end()), arrCandidates.end());
    for (UINT nSlot : arrCandidates)
        check(nSlot);
}
