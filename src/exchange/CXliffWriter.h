// CXliffWriter: a dictionary as an XLIFF 1.2 document (one file, one trans-unit per entry).
#pragma once

#include "exchange/CExportContext.h"

class CXliffWriter
{
public:
    static BOOL Write(const CExportContext& context, CExportSink& sink, CExportReport& rReport);
};
