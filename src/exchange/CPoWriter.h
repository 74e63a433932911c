// CPoWriter: a dictionary as a gettext catalogue (a header entry, then one entry per dictionary entry).
#pragma once

#include "exchange/CExportContext.h"

class CPoWriter
{
public:
    static BOOL Write(const CExportContext& context, CExportSink& sink, CExportReport& rReport);
    // Appends a text as the quoted string(s) of a keyword ("msgid"), in lines after each line feed.
    static void AppendString(LPCSTR lpszKeyword, const std::string& strText, std::string& rOut);
};
