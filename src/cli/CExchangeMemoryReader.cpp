// CExchangeMemoryReader: PO, XLIFF and TMX files read through the exchange readers into a memory.
#include "cli/CExchangeMemoryReader.h"

#include "exchange/CExchange.h"
#include "memory/CMemoryFile.h"
#include "memory/CMemorySource.h"

#include <string>
#include <vector>

namespace
{

BOOL ProbeExchange(LPCSTR lpszPath, const char* pHead, int nHead)
{
    const ExchangeFormat nFormat = DetectExchangeFormat(pHead, static_cast<size_t>(nHead));
    return nFormat == EXCHANGE_PO || nFormat == EXCHANGE_XLIFF || nFormat == EXCHANGE_TMX;
}

BOOL ReadExchange(LPCSTR lpszPath, CMemorySource& rSource, std::string& rReason)
{
    std::vector<CExchangeEntry> arrEntries;
    CExchangeReport report;
    if (!ReadExchangeFile(lpszPath, arrEntries, report)) {
        // CMemoryFile puts the file's name in front.
        rReason.clear();
        if (report.nErrorLine > 0)
            rReason = "line " + std::to_string(report.nErrorLine) + ": ";
        rReason += (LPCSTR)report.strErrorReason;
        if (report.strErrorReason.IsEmpty())
            rReason += "cannot be read";
        return FALSE;
    }
    size_t nBytes = 0;
    for (const CExchangeEntry& entry : arrEntries)
        nBytes += entry.strSource.GetLength() + entry.strTranslation.GetLength() + 2;
    rSource.Reserve(nBytes, static_cast<int>(arrEntries.size()));
    for (const CExchangeEntry& entry : arrEntries) {
        // Not translated (or not final, which the readers hand out untranslated), or letters the code
        // page cannot hold: nothing a suggestion could offer as it stands.
        if (entry.strTranslation.IsEmpty() || entry.pSourceLost != NULL || entry.pTranslationLost != NULL)
            continue;
        rSource.AddEntry(entry.strSource, entry.strSource.GetLength(), entry.strTranslation,
                         entry.strTranslation.GetLength(), entry.nLine);
    }
    return TRUE;
}

const CMemoryReader g_exchangeReader = { "PO, XLIFF or TMX file", ProbeExchange, ReadExchange };

} // namespace

const CMemoryReader& GetExchangeMemoryReader() { return g_exchangeReader; }

void RegisterExchangeMemoryReader()
{
    static BOOL s_bRegistered = FALSE;
    if (s_bRegistered)
        return;
    s_bRegistered = TRUE;
    CMemoryFile::AddReader(g_exchangeReader);
}
