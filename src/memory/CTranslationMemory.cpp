// CTranslationMemory: asks each part of the memory, then ranks what they found.
#include "memory/CTranslationMemory.h"

#include <algorithm>

// Ranks stored translations for a query by pooling the hits of the open part with those of each
// file source. Rank handles only scores, origins and entry numbers; MatchOf then fetches the texts
// of one hit, and Query chains the two. An origin is an index into the source list, so hits must
// be resolved before that list or the open part changes.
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
    // A null or unbuilt source is skipped silently and later ones close up: if the second of three
    // is unbuilt, the third gets origin 1.
    if (pSource && pSource->IsBuilt())
        m_arrSources.push_back(pSource);
}

BOOL CTranslationMemory::RemoveSource(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSourceCount())
        return FALSE;
    // Later sources move down by one, so hits and matches taken earlier may now name another
    // source.
    m_arrSources.erase(m_arrSources.begin() + nIndex);
    return TRUE;
}

LPCSTR CTranslationMemory::GetOriginName(int nOrigin, LPCSTR lpszOpenName) const
{
    if (nOrigin >= 0 && nOrigin < GetSourceCount())
        return m_arrSources[nOrigin]->GetName();
    return lpszOpenName;
}

int CTranslationMemory::Rank(const CMemoryQuery& query, std::vector<CMemoryRankedHit>& rRanked) const
{
    rRanked.clear();
    if (query.lpszSource == NULL || query.nMaxMatches <= 0)
        return 0;
    std::vector<CMemoryHit> arrHits;
    m_open.Find(query.lpszSource, query.nThreshold, query.nExcludeEntry, arrHits);
    for (const CMemoryHit& hit : arrHits)
        rRanked.push_back(CMemoryRankedHit{ hit.nScore, MEMORY_OPEN_DICTIONARY, hit.nEntry });
    for (int nOrigin = 0; nOrigin < GetSourceCount(); ++nOrigin)
    {
        // The vector is shared by all parts; hits left from the previous one would be counted
        // again under this origin.
        arrHits.clear();
        m_arrSources[nOrigin]->Find(query.lpszSource, query.nThreshold, arrHits, query.nMaxMatches);
        for (const CMemoryHit& hit : arrHits)
            rRanked.push_back(CMemoryRankedHit{ hit.nScore, nOrigin, hit.nEntry });
    }
    // Best score first; among equals the memory's order: the open dictionary (origin -1), then the
    // sources in turn, each in its own order.
    auto better = [](const CMemoryRankedHit& a, const CMemoryRankedHit& b) {
        // Entry number as last key makes the order definite, which partial_sort, not being stable,
        // needs. Score 90 from origin 0 ranks behind 90 from the open dictionary, and both behind
        // 95 from origin 1.
        if (a.nScore != b.nScore)
            return a.nScore > b.nScore;
        if (a.nOrigin != b.nOrigin)
            return a.nOrigin < b.nOrigin;
        return a.nEntry < b.nEntry;
    };
    // The limit is positive here, so the cast cannot wrap; 3 hits with a limit of 10 give 3.
    const size_t nTake = std::min(rRanked.size(), static_cast<size_t>(query.nMaxMatches));
    std::partial_sort(rRanked.begin(), rRanked.begin() + nTake, rRanked.end(), better);
    rRanked.resize(nTake);
    return static_cast<int>(nTake);
}

CMemoryMatch CTranslationMemory::MatchOf(const CMemoryRankedHit& hit) const
{
    CMemoryMatch match;
    match.nScore = hit.nScore;
    match.nOrigin = hit.nOrigin;
    match.nEntry = hit.nEntry;
    if (hit.nOrigin == MEMORY_OPEN_DICTIONARY)
    {
        match.nLine = 0;
        match.strSource = m_open.GetSource(hit.nEntry);
        match.strTranslation = m_open.GetTranslation(hit.nEntry);
    }
    else
    {
        // The origin is not range-checked.
        const CMemorySource& source = *m_arrSources[hit.nOrigin];
        match.nLine = source.GetLine(hit.nEntry);
        match.strSource = source.GetSource(hit.nEntry);
        match.strTranslation = source.GetTranslation(hit.nEntry);
    }
    return match;
}

int CTranslationMemory::Query(const CMemoryQuery& query, std::vector<CMemoryMatch>& rMatches) const
{
    rMatches.clear();
    std::vector<CMemoryRankedHit> arrRanked;
    Rank(query, arrRanked);
    for (const CMemoryRankedHit& hit : arrRanked)
        rMatches.push_back(MatchOf(hit));
    return static_cast<int>(rMatches.size());
}
