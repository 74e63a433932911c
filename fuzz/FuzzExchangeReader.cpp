// Fuzz target: any bytes as a PO, XLIFF or TMX file (FUZZ_FORMAT), read, merged into a dictionary, exported
// in the same format and read back, which must give every entry again.
#include "dictionary/CDictionary.h"
#include "exchange/CExchange.h"
#include "FuzzFile.h"

#include <stdlib.h>
#include <string.h>
#include <string>

namespace
{
const char* NameOf(ExchangeFormat nFormat)
{
    return nFormat == EXCHANGE_PO ? "fuzz.po" : nFormat == EXCHANGE_XLIFF ? "fuzz.xlf" : "fuzz.tmx";
}

// The file's first bytes say which reader reads it; an input without them gets them, so that the
// reader of this target sees every input.
std::string WithFormat(const unsigned char* pData, size_t nSize, ExchangeFormat nFormat)
{
    std::string bytes(reinterpret_cast<const char*>(pData), nSize);
    if (DetectExchangeFormat(bytes.data(), bytes.size()) == nFormat)
        return bytes;
    if (nFormat == EXCHANGE_PO)
        return "msgid \"\"\nmsgstr \"\"\n" + bytes;
    if (nFormat == EXCHANGE_XLIFF)
        return "<xliff version=\"1.2\">" + bytes;
    return "<tmx version=\"1.4\">" + bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* pData, size_t nSize)
{
    const ExchangeFormat nFormat = FUZZ_FORMAT;
    const std::string bytes = WithFormat(pData, nSize, nFormat);
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    if (!ReadExchangeData(bytes.data(), bytes.size(), NameOf(nFormat), entries, report))
    {
        if (!entries.empty() || report.strErrorReason.IsEmpty())
            abort();
        return 0;
    }
    if (report.nTaken != static_cast<int>(entries.size()) || report.nFormat != nFormat)
        abort();
    for (const CExchangeEntry& entry : entries)
    {
        const CString& s = entry.strSource;
        if (s.IsEmpty() || s[0] == '[' || s[0] == ';' || s[0] == ' ' ||
            (!entry.strTranslation.IsEmpty() && entry.strTranslation[0] == ';'))
            abort();
    }

    CDictionary dict;
    CReadReport lossy;
    dict.MergeEntries(entries, DRF_ADD | DRF_REPLACE, &lossy);
    if (dict.GetCount() + lossy.m_nLossy != static_cast<int>(entries.size()))
        abort();

    // What was read survives an export and a second read: every entry again (a memory holds only the
    // translated ones).
    std::string out;
    CExportReport exported;
    if (!BuildExport(dict, nFormat, CExportOptions(), out, exported))
        abort();
    std::vector<CExchangeEntry> again;
    CExchangeReport reportAgain;
    if (!ReadExchangeData(out.data(), out.size(), NameOf(nFormat), again, reportAgain))
        abort();
    const int nExpected = nFormat == EXCHANGE_TMX ? dict.GetCount() - dict.GetUntranslatedCount() : dict.GetCount();
    if (static_cast<int>(again.size()) != nExpected || reportAgain.nUnfit != 0 || reportAgain.nLossy != 0)
        abort();
    return 0;
}
