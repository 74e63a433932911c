// CTranslationMemory: the open dictionary's entries and the memory files together, asked for the best matches.
#pragma once

#include "framework/base/Afx.h"
#include "memory/CMemoryMatch.h"
#include "memory/CMemorySource.h"
#include "memory/COpenMemory.h"

#include <memory>
#include <vector>

// The memory's order: the open dictionary's entries first (by position), then each source in the
// order of the list, its entries in file order. Matches are ranked by score, then by that order.
//
// Threads: the sources are built elsewhere (CMemoryFile::Read on a background thread, say) and handed
// over whole; a built CMemorySource is never changed, and this object only holds shared pointers to
// them. Everything here - SetSources, AddSource, RemoveSource, the open part and Query - belongs to one
// thread (the UI thread), Query too, since its matches hold CStrings. Rank, which makes none, may run on
// several threads at once while nothing changes the memory (tarvol's queries do).
class CTranslationMemory
{
public:
    CTranslationMemory();
    ~CTranslationMemory();

    // The file sources, in the memory's order. Each must be built.
    void SetSources(const std::vector<std::shared_ptr<const CMemorySource> >& arrSources);
    void AddSource(const std::shared_ptr<const CMemorySource>& pSource);
    BOOL RemoveSource(int nIndex);
    int GetSourceCount() const { return static_cast<int>(m_arrSources.size()); }
    const std::shared_ptr<const CMemorySource>& GetSource(int nIndex) const { return m_arrSources[nIndex]; }
    // The name of a match's origin: its source's name, or lpszOpenName for the open dictionary.
    LPCSTR GetOriginName(int nOrigin, LPCSTR lpszOpenName = "") const;

    // The open dictionary's part, to follow its commits.
    COpenMemory& GetOpen() { return m_open; }
    const COpenMemory& GetOpen() const { return m_open; }

    // The best matches for the query's source text, best first (by score, then the memory's order),
    // at most query.nMaxMatches, none below query.nThreshold. Returns how many.
    int Query(const CMemoryQuery& query, std::vector<CMemoryMatch>& rMatches) const;
    // The same without the texts: the best hits in order, their texts left in the parts.
    int Rank(const CMemoryQuery& query, std::vector<CMemoryRankedHit>& rHits) const;
    // The match for a hit of Rank, with its texts (UI thread).
    CMemoryMatch MatchOf(const CMemoryRankedHit& hit) const;

private:
    CTranslationMemory(const CTranslationMemory&) = delete;
    CTranslationMemory& operator=(const CTranslationMemory&) = delete;

    COpenMemory m_open;
    std::vector<std::shared_ptr<const CMemorySource> > m_arrSources;
};
