// CXliffWriter: a dictionary as an XLIFF 1.2 document (one file, one trans-unit per entry).
#pragma once

#include "exchange/CExportContext.h"

class CXliffWriter
{
public:
    static void Write(const CExportContext& context, std::string& rOut, CExportReport& rReport);
};
