// CPoReader: a gettext catalogue's entries and header, read strictly.
#pragma once

#include "exchange/CExchangeCollector.h"

class CPoReader
{
public:
    // FALSE when the catalogue is not well-formed (the report says where and why).
    static BOOL Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport);
};
