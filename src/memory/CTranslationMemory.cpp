// CTranslationMemory: asks each part of the memory, then ranks what they found.
#include "memory/CTranslationMemory.h"

#include <algorithm>

CTranslationMemory::CTranslationMemory() {}

CTranslationMemory::~CTranslationMemory() {}

void CTranslationMemory::SetSources(const std::vector<std::shared_ptr<const CMemorySource> >& arrSources)
{
    m_arrSources.clear();
    for (const std::shared_ptr<const CMemorySource>& pSource : arrSources)
        AddSource(pSource);
}

void CTranslationMemory::AddSource(const std::shared_ptr<const CMemorySource>& pSource)
{
    if (pSource && pSource->IsBuilt())
        m_arrSources.push_back(pSource);
}

BOOL CTranslationMemory::RemoveSource(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSourceCount())
        return FALSE;
    m_arrSources.erase(m_arrSources.begin() + nIndex);
    return TRUE;
}

LPCSTR CTranslationMemory::GetOriginName(int nOrigin, LPCSTR lpszOpenName) const
{
    if (nOrigin >= 0 && nOrigin < GetSourceCount())
        return m_arrSources[nOrigin]->GetName();
    return lpszOpenName;
}

int CTranslationMemory::Query(const CMemoryQuery& query, std::vector<CMemoryMatch>& rMatches) const
{
    rMatches.clear();
    if (query.lpszSource == NULL || query.nMaxMatches <= 0)
        return 0;
    struct CRanked
    {
        int nScore;
        int nOrigin;
        int nEntry;
    };
    std::vector<CRanked> arrRanked;
    std::vector<CMemoryHit> arrHits;
    m_open.Find(query.lpszSource, query.nThreshold, query.nExcludeEntry, arrHits);
    for (const CMemoryHit& hit : arrHits)
        arrRanked.push_back(CRanked{ hit.nScore, MEMORY_OPEN_DICTIONARY, hit.nEntry });
    for (int nOrigin = 0; nOrigin < GetSourceCount(); ++nOrigin)
    {
        arrHits.clear();
        m_arrSources[nOrigin]->Find(query.lpszSource, query.nThreshold, arrHits);
        for (const CMemoryHit& hit : arrHits)
            arrRanked.push_back(CRanked{ hit.nScore, nOrigin, hit.nEntry });
    }
    // Best score first; among equals the memory's order: the open dictionary (origin -1), then the
    // sources in turn, each in its own order.
    auto better = [](const CRanked& a, const CRanked& b) {
        if (a.nScore != b.nScore)
            return a.nScore > b.nScore;
        if (a.nOrigin != b.nOrigin)
            return a.nOrigin < b.nOrigin;
        return a.nEntry < b.nEntry;
    };
    const size_t nTake = std::min(arrRanked.size(), static_cast<size_t>(query.nMaxMatches));
    std::partial_sort(arrRanked.begin(), arrRanked.begin() + nTake, arrRanked.end(), better);
    for (size_t i = 0; i < nTake; ++i)
    {
        const CRanked& ranked = arrRanked[i];
        CMemoryMatch match;
        match.nScore = ranked.nScore;
        match.nOrigin = ranked.nOrigin;
        match.nEntry = ranked.nEntry;
        if (ranked.nOrigin == MEMORY_OPEN_DICTIONARY)
        {
            match.nLine = 0;
            match.strSource = m_open.GetSource(ranked.nEntry);
            match.strTranslation = m_open.GetTranslation(ranked.nEntry);
        }
        else
        {
            const CMemorySource& source = *m_arrSources[ranked.nOrigin];
            match.nLine = source.GetLine(ranked.nEntry);
            match.strSource = source.GetSource(ranked.nEntry);
            match.strTranslation = source.GetTranslation(ranked.nEntry);
        }
        rMatches.push_back(match);
    }
    return static_cast<int>(rMatches.size());
}
