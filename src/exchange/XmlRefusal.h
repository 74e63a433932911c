// The refusal of an XML exchange file: the line and the reason go into the report, the reader returns FALSE.
#pragma once

#include "exchange/CExchange.h"
#include "exchange/CXmlReader.h"

namespace exchange_detail
{
// What the XML reader itself refused.
inline BOOL Fail(CXmlReader& xml, CExchangeReport& rReport)
{
    rReport.nErrorLine = xml.GetErrorLine();
    rReport.strErrorReason = xml.GetError().c_str();
    return FALSE;
}

// What the format's own rules refuse, at nLine.
inline BOOL Fail(int nLine, const char* pszReason, CExchangeReport& rReport)
{
    rReport.nErrorLine = nLine;
    rReport.strErrorReason = pszReason;
    return FALSE;
}
} // namespace exchange_detail
