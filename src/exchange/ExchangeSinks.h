// Where a reader of another format hands its entries: straight to the collector, or converted on a
// reading thread and kept for the collector to take later in file order.
#pragma once

#include "exchange/CExchangeCollector.h"

#include <string>
#include <vector>

namespace exchange_detail
{
// Where a reader's entries go.
class CEntrySink
{
public:
    virtual ~CEntrySink() {}
    // FALSE when a text is not valid UTF-8.
    virtual BOOL Add(const std::string& strSource, const std::string& strTranslation, int nLine, BOOL bFinal,
                     BOOL bSimplified) = 0;
};

// Straight to the collector.
class CCollectorEntrySink : public CEntrySink
{
public:
    explicit CCollectorEntrySink(CExchangeCollector& collector) : m_collector(collector) {}
    BOOL Add(const std::string& strSource, const std::string& strTranslation, int nLine, BOOL bFinal,
             BOOL bSimplified) override
    {
        return m_collector.Add(strSource, strTranslation, nLine, bFinal, bSimplified);
    }

private:
    CExchangeCollector& m_collector; // not owned
};

// Converted on the reader's thread and kept, for the collector to take later in file order.
class CCandidateEntrySink : public CEntrySink
{
public:
    explicit CCandidateEntrySink(std::vector<CExchangeCandidate>& rCandidates) : m_rCandidates(rCandidates) {}
    BOOL Add(const std::string& strSource, const std::string& strTranslation, int nLine, BOOL bFinal,
             BOOL bSimplified) override
    {
        m_rCandidates.emplace_back();
        return CExchangeCollector::Convert(strSource, strTranslation, nLine, bFinal, bSimplified,
                                           m_rCandidates.back());
    }

private:
    std::vector<CExchangeCandidate>& m_rCandidates; // not owned
};
} // namespace exchange_detail
