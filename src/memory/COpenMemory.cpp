// COpenMemory: the open dictionary's entries with postings of their source texts' tokens, changed in place.
#include "memory/COpenMemory.h"

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"
#include "memory/MemoryIndexing.h"

#include <string.h>

#include <string>

using namespace MemoryIndexing;

namespace
{

// The least threshold whose queries look only at the entries' prefixes (below it they look at all postings).
const int kPrefixThreshold = MEMORY_DEFAULT_THRESHOLD;

} // namespace

class COpenMemory::CImpl
{
public:
    struct CEntry
    {
        CString strSource;
        CString strTranslation;
        UINT nTokens;     // where its token ids begin in m_arrTokens
        UINT nTokenCount;
    };

    const UINT* TokensOf(const CEntry& entry) const { return m_arrTokens.data() + entry.nTokens; }

    // The order of tokens for the prefixes: by rank (the number of entries that held the token when the
    // whole dictionary was taken; 0 for a token first seen later), then by id. It never changes for a
    // token, so that every entry's prefix stays right.
    BOOL Rarer(UINT a, UINT b) const { return m_arrRank[a] != m_arrRank[b] ? m_arrRank[a] < m_arrRank[b] : a < b; }

    void Tokenize(UINT nPos, LPCSTR lpszSource)
    {
        CEntry& entry = m_arrEntries[nPos];
        entry.nTokens = static_cast<UINT>(m_arrTokens.size());
        ForEachToken(lpszSource, static_cast<int>(strlen(lpszSource)), m_strScratch,
                     [&](const char* pKey, int nKey, int, int) { m_arrTokens.push_back(m_vocabulary.Intern(pKey, nKey)); });
        entry.nTokenCount = static_cast<UINT>(m_arrTokens.size()) - entry.nTokens;
        const size_t nIds = static_cast<size_t>(m_vocabulary.GetCount());
        if (m_arrPrefix.size() < nIds)
        {
            m_arrPrefix.resize(nIds);
            m_arrRest.resize(nIds);
            m_arrRank.resize(nIds, 0);
        }
    }
    // Calls f(id, bPrefix) once for each distinct token of the entry.
    template <class F>
    void ForEachPosting(const CEntry& entry, F f)
    {
        const UINT* pIds = TokensOf(entry);
        const UINT n = entry.nTokenCount;
        m_arrSorted.assign(pIds, pIds + n);
        std::sort(m_arrSorted.begin(), m_arrSorted.end(), [&](UINT a, UINT b) { return Rarer(a, b); });
        const UINT nPrefix = n - (n * kPrefixThreshold + 99) / 100 + 1;
        for (UINT i = 0; i < n; ++i)
            if (i == 0 || m_arrSorted[i] != m_arrSorted[i - 1])
                f(m_arrSorted[i], i < nPrefix);
    }
    void Post(UINT nPos)
    {
        ForEachPosting(m_arrEntries[nPos], [&](UINT nId, BOOL bPrefix) { (bPrefix ? m_arrPrefix : m_arrRest)[nId].push_back(nPos); });
    }
    void Unpost(UINT nPos)
    {
        ForEachPosting(m_arrEntries[nPos], [&](UINT nId, BOOL bPrefix) {
            std::vector<UINT>& rPostings = (bPrefix ? m_arrPrefix : m_arrRest)[nId];
            auto it = std::find(rPostings.begin(), rPostings.end(), nPos);
            if (it != rPostings.end())
            {
                *it = rPostings.back();
                rPostings.pop_back();
            }
        });
    }

    std::vector<CEntry> m_arrEntries;   // by position
    std::vector<UINT> m_arrTokens;      // the entries' token ids; a changed source text's old ids stay unused
    CTokenVocabulary m_vocabulary;
    std::vector<UINT> m_arrRank;        // for each token id, its place in the prefixes' order
    // For each token id, the positions holding it among their prefix's tokens, and the others; no order.
    std::vector<std::vector<UINT> > m_arrPrefix;
    std::vector<std::vector<UINT> > m_arrRest;
    std::string m_strScratch;
    std::vector<UINT> m_arrSorted;
};

COpenMemory::COpenMemory() : m_pImpl(new CImpl) {}

COpenMemory::~COpenMemory() {}

void COpenMemory::Clear() { m_pImpl.reset(new CImpl); }

void COpenMemory::Reset(const CDictionary& dict)
{
    Clear();
    CImpl& d = *m_pImpl;
    const int nCount = dict.GetCount();
    d.m_arrEntries.resize(nCount);
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        CImpl::CEntry& entry = d.m_arrEntries[nPos];
        entry.strSource = CString(dict.GetSource(nPos));
        entry.strTranslation = CString(dict.GetTranslation(nPos));
        d.Tokenize(nPos, entry.strSource);
    }
    // The ranks: how many entries hold each token, so that the prefixes take the rare ones.
    std::vector<UINT> arrSeen(d.m_arrRank.size(), 0xFFFFFFFFu);
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        const CImpl::CEntry& entry = d.m_arrEntries[nPos];
        const UINT* pIds = d.TokensOf(entry);
        for (UINT i = 0; i < entry.nTokenCount; ++i)
            if (arrSeen[pIds[i]] != static_cast<UINT>(nPos))
            {
                arrSeen[pIds[i]] = static_cast<UINT>(nPos);
                d.m_arrRank[pIds[i]]++;
            }
    }
    for (int nPos = 0; nPos < nCount; ++nPos)
        d.Post(static_cast<UINT>(nPos));
}

void COpenMemory::SetEntry(int nPos, LPCSTR lpszSource, LPCSTR lpszTranslation)
{
    CImpl& d = *m_pImpl;
    if (nPos < 0)
        return;
    const UINT nAt = static_cast<UINT>(nPos);
    while (d.m_arrEntries.size() <= nAt)
        d.m_arrEntries.push_back(CImpl::CEntry{ CString(), CString(), static_cast<UINT>(d.m_arrTokens.size()), 0 });
    CImpl::CEntry& entry = d.m_arrEntries[nAt];
    if (entry.strSource.Compare(lpszSource) != 0)
    {
        d.Unpost(nAt);
        entry.strSource = lpszSource;
        d.Tokenize(nAt, lpszSource);
        d.Post(nAt);
    }
    d.m_arrEntries[nAt].strTranslation = lpszTranslation;
}

BOOL COpenMemory::SetTranslation(int nPos, LPCSTR lpszTranslation)
{
    if (nPos < 0 || nPos >= GetCount())
        return FALSE;
    m_pImpl->m_arrEntries[nPos].strTranslation = lpszTranslation;
    return TRUE;
}

int COpenMemory::GetCount() const { return static_cast<int>(m_pImpl->m_arrEntries.size()); }

LPCSTR COpenMemory::GetSource(int nPos) const { return m_pImpl->m_arrEntries[nPos].strSource; }

LPCSTR COpenMemory::GetTranslation(int nPos) const { return m_pImpl->m_arrEntries[nPos].strTranslation; }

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

    auto check = [&](UINT nPos) {
        const CImpl::CEntry& entry = d.m_arrEntries[nPos];
        if (entry.strTranslation.IsEmpty() || static_cast<int>(nPos) == nExcludePos)
            return;
        const int nEntry = static_cast<int>(entry.nTokenCount);
        if (nEntry < plan.nMinTokens || nEntry > plan.nMaxTokens)
            return;
        const int nLonger = std::max(nQuery, nEntry);
        const int nMax = CMemoryText::MaxDistance(nLonger, nThreshold);
        const int nDistance = BoundedDistance(plan.arrIds.data(), nQuery, d.TokensOf(entry), nEntry, nMax);
        if (nDistance <= nMax && SharesWord(plan, d.TokensOf(entry), nEntry))
            rHits.push_back(CMemoryHit{ CMemoryText::ScoreOf(nDistance, nLonger), static_cast<int>(nPos) });
    };
    if (plan.bScanAll)
    {
        for (UINT nPos = 0; nPos < d.m_arrEntries.size(); ++nPos)
            if (!d.m_arrEntries[nPos].strSource.IsEmpty())
                check(nPos);
        return;
    }
    // From kPrefixThreshold up a match holds a probe token among its own prefix.
    const BOOL bPrefixOnly = nThreshold >= kPrefixThreshold;
    std::vector<UINT> arrCandidates;
    for (UINT nId : plan.arrProbe)
    {
        arrCandidates.insert(arrCandidates.end(), d.m_arrPrefix[nId].begin(), d.m_arrPrefix[nId].end());
        if (!bPrefixOnly)
            arrCandidates.insert(arrCandidates.end(), d.m_arrRest[nId].begin(), d.m_arrRest[nId].end());
    }
    std::sort(arrCandidates.begin(), arrCandidates.end());
    arrCandidates.erase(std::unique(arrCandidates.begin(), arrCandidates.end()), arrCandidates.end());
    for (UINT nPos : arrCandidates)
        check(nPos);
}
