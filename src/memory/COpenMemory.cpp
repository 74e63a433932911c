// COpenMemory: the open dictionary's entries with postings of their source texts' tokens, changed in place.
#include "memory/COpenMemory.h"

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"
#include "memory/MemoryIndexing.h"

#include <string.h>

#include <string>

using namespace MemoryIndexing;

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

    void Unpost(UINT nPos)
    {
        const CEntry& entry = m_arrEntries[nPos];
        const UINT* pIds = TokensOf(entry);
        for (UINT i = 0; i < entry.nTokenCount; ++i)
        {
            std::vector<UINT>& rPostings = m_arrPostings[pIds[i]];
            auto it = std::find(rPostings.begin(), rPostings.end(), nPos);
            if (it != rPostings.end())
            {
                *it = rPostings.back();
                rPostings.pop_back();
            }
        }
    }
    void Post(UINT nPos, LPCSTR lpszSource)
    {
        CEntry& entry = m_arrEntries[nPos];
        entry.nTokens = static_cast<UINT>(m_arrTokens.size());
        ForEachToken(lpszSource, static_cast<int>(strlen(lpszSource)), m_strScratch,
                     [&](const char* pKey, int nKey, int, int) { m_arrTokens.push_back(m_vocabulary.Intern(pKey, nKey)); });
        entry.nTokenCount = static_cast<UINT>(m_arrTokens.size()) - entry.nTokens;
        if (m_arrPostings.size() < static_cast<size_t>(m_vocabulary.GetCount()))
            m_arrPostings.resize(m_vocabulary.GetCount());
        const UINT* pIds = TokensOf(entry);
        for (UINT i = 0; i < entry.nTokenCount; ++i)
        {
            std::vector<UINT>& rPostings = m_arrPostings[pIds[i]];
            // Each entry once per distinct token: a repeat within the text is found among its own ids.
            if (std::find(pIds, pIds + i, pIds[i]) == pIds + i)
                rPostings.push_back(nPos);
        }
    }

    std::vector<CEntry> m_arrEntries;   // by position
    std::vector<UINT> m_arrTokens;      // the entries' token ids; a changed source text's old ids stay unused
    CTokenVocabulary m_vocabulary;
    std::vector<std::vector<UINT> > m_arrPostings; // for each token id, the positions holding it, no order
    std::string m_strScratch;
};

COpenMemory::COpenMemory() : m_pImpl(new CImpl) {}

COpenMemory::~COpenMemory() {}

void COpenMemory::Clear() { m_pImpl.reset(new CImpl); }

void COpenMemory::Reset(const CDictionary& dict)
{
    Clear();
    const int nCount = dict.GetCount();
    m_pImpl->m_arrEntries.reserve(nCount);
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        const CString strSource(dict.GetSource(nPos));
        const CString strTranslation(dict.GetTranslation(nPos));
        SetEntry(nPos, strSource, strTranslation);
    }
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
        d.Post(nAt, lpszSource);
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
    std::string strScratch;
    ForEachToken(lpszText, static_cast<int>(strlen(lpszText)), strScratch,
                 [&](const char* pKey, int nKey, int, int) { plan.arrIds.push_back(d.m_vocabulary.Find(pKey, nKey)); });
    const int nQuery = static_cast<int>(plan.arrIds.size());
    if (nQuery == 0)
        return;
    PlanQuery(plan, nThreshold, [&](UINT nId) { return static_cast<UINT>(d.m_arrPostings[nId].size()); });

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
        if (nDistance <= nMax)
            rHits.push_back(CMemoryHit{ CMemoryText::ScoreOf(nDistance, nLonger), static_cast<int>(nPos) });
    };
    if (plan.bScanAll)
    {
        for (UINT nPos = 0; nPos < d.m_arrEntries.size(); ++nPos)
            if (!d.m_arrEntries[nPos].strSource.IsEmpty())
                check(nPos);
        return;
    }
    if (plan.arrProbe.size() == 1)
    {
        for (UINT nPos : d.m_arrPostings[plan.arrProbe[0]])
            check(nPos);
        return;
    }
    std::vector<UINT> arrCandidates;
    for (UINT nId : plan.arrProbe)
        arrCandidates.insert(arrCandidates.end(), d.m_arrPostings[nId].begin(), d.m_arrPostings[nId].end());
    std::sort(arrCandidates.begin(), arrCandidates.end());
    arrCandidates.erase(std::unique(arrCandidates.begin(), arrCandidates.end()), arrCandidates.end());
    for (UINT nPos : arrCandidates)
        check(nPos);
}
