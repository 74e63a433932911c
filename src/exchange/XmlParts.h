// A large XLIFF or TMX document read in parts on several threads, each part by an XML reader of its own.
#pragma once

#include "exchange/CExchangeCollector.h"
#include "exchange/ExchangeSinks.h"
#include "exchange/CXmlReader.h"
#include "exchange/ExchangeThreads.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace exchange_detail
{
// Parts of at least this many bytes; smaller documents are read on the calling thread.
const size_t kMinXmlPart = 4 * 1024 * 1024;

// Where the parts of a document begin: 0, then from each share of the file on the first "<" pszElement
// followed by a blank, '>' or '/'. Fewer than two parts when the document is small or has no such place.
// Whether such a place really lies between two elements is for the part before it to show.
std::vector<size_t> FindPartStarts(const char* pData, size_t nLength, const char* pszElement);

// Whether the local names of the open elements are exactly these (no prefixes).
BOOL OpenElementsAre(const std::vector<std::string>& open, std::initializer_list<const char*> names);

// Reads the parts [starts[k], starts[k+1]) on threads: part k by readPart(k, xml, sink, report), its XML
// reader told that parts after the first begin inside openElements and parts before the last end with
// exactly those open. When every part reads (readPart TRUE), the collector takes their entries in file
// order with their lines moved on, and TRUE; reports[k] then holds what part k said. FALSE, with the
// collector untouched, when a part does not read: the caller reads the document in one piece.
template <class FReadPart>
BOOL ReadXmlParts(const char* pData, const std::vector<size_t>& starts, const std::vector<std::string>& openElements,
                  CExchangeCollector& collector, std::vector<CExchangeReport>& reports, const FReadPart& readPart)
{
    const size_t n = starts.size() - 1;
    reports.assign(n, CExchangeReport());
    std::vector<std::vector<CExchangeCandidate>> candidates(n);
    std::vector<int> lines(n, 0);
    std::vector<char> read(n, 0);
    RunOnThreads(static_cast<unsigned>(n), [&](unsigned k) {
        candidates[k].reserve((starts[k + 1] - starts[k]) / 128);
        CXmlReader xml(pData + starts[k], starts[k + 1] - starts[k]);
        if (k > 0)
            xml.SetPartStart(openElements);
        if (k + 1 < n)
            xml.SetPartEnd(openElements);
        CCandidateEntrySink sink(candidates[k]);
        read[k] = readPart(k, xml, sink, reports[k]) ? 1 : 0;
        lines[k] = xml.GetLinesRead();
    });
    for (size_t k = 0; k < n; k++)
        if (!read[k])
            return FALSE;
    std::vector<int> lineOffsets(n, 0);
    for (size_t k = 1; k < n; k++)
        lineOffsets[k] = lineOffsets[k - 1] + lines[k - 1];
    collector.TakeParts(candidates, lineOffsets);
    return TRUE;
}
} // namespace exchange_detail
