// CExportContext: what every export writer needs besides the dictionary (languages, time, entry order).
#pragma once

#include "framework/base/Afx.h"
#include "exchange/CExchange.h"
#include "exchange/CExportPipeline.h"

#include <string>

class CDictionary;

struct CExportContext
{
    const CDictionary* pDict;        // not owned
    const CExportOptions* pOptions;  // not owned
    std::string strSourceLanguage;   // UTF-8 code
    std::string strTargetLanguage;   // UTF-8 code (or the Language property as it stands)
    std::string strLanguageName;     // UTF-8: the Language property
    std::string strAuthor;           // UTF-8
    std::string strNote;             // UTF-8
    std::string strProject;          // UTF-8: the dictionary file's title
    std::string strDate;             // "2027-01-02 22:30+0000"
    std::string strIsoDate;          // "20270102T223000Z"

    // The position of the entry written n-th: row order, or array order while rows are filtered out.
    int PositionAt(int n) const;
    int GetCount() const;
    // Asks for the memory of the entries that a loop over the rows n .. nTo-1 reaches next.
    void PrefetchAhead(int n, int nTo) const;
    // Whether the entry's translation has an error its user wants to hear of (CExportOptions).
    BOOL HasError(int nPos) const;
};

// Writes the entries 0 .. count-1 with pfnWrite(context, from, to, out, counts) in pieces of a few
// thousand rows, on several threads for a large dictionary, and hands the pieces to the sink in row
// order while the next ones are made; their counts go to rReport. FALSE when the sink failed.
typedef void (*ExportRangeWriter)(const CExportContext& context, const void* pExtra, int nFrom, int nTo,
                                  std::string& rOut, CExportReport& rCounts);
BOOL WriteEntriesInParts(const CExportContext& context, ExportRangeWriter pfnWrite, const void* pExtra,
                         CExportSink& sink, CExportReport& rReport);

// Writes a text into XML content (bAttribute: into an attribute value in double quotes).
void AppendXmlEscaped(const std::string& strText, BOOL bAttribute, std::string& rOut);
