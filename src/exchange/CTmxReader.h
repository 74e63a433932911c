// CTmxReader: the translation units of a TMX document, their source and first other language.
#pragma once

#include "exchange/CExchangeCollector.h"

class CTmxReader
{
public:
    static BOOL Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport);
};
