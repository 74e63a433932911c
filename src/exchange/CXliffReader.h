// CXliffReader: the trans-units of an XLIFF 1.x document, with the file's languages and header.
#pragma once

#include "exchange/CExchangeCollector.h"

class CXliffReader
{
public:
    static BOOL Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport);
};
