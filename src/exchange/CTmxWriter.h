// CTmxWriter: a dictionary's translated entries as a TMX 1.4 translation memory.
#pragma once

#include "exchange/CExportContext.h"

class CTmxWriter
{
public:
    static BOOL Write(const CExportContext& context, CExportSink& sink, CExportReport& rReport);
};
