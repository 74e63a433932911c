// CFolderScan: the walk read ahead by CScanReader, each file scanned, progress at most ten times a second.
#include "scan/CFolderScan.h"

#include <chrono>

#include "dictionary/CDictionary.h"
#include "scan/CScanReader.h"

CScanProgress::~CScanProgress() {}

DWORD CScanProgress::Now()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int CFolderScan::Run(CDictionary& dict, LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse,
                     CScanProgress* pProgress)
{
    CScanReader reader(m_nReaders);
    reader.Start(lpszFolder, lpszMasks, bRecurse);
    BOOL bReported = FALSE;
    DWORD nLastReport = 0;
    while (reader.Next()) {
        reader.ScanInto(dict);   // a file that cannot be opened is passed over
        if (pProgress == NULL)
            continue;
        DWORD nNow = pProgress->Now();
        if (!bReported || nNow - nLastReport >= PROGRESS_INTERVAL) {
            bReported = TRUE;
            nLastReport = nNow;
            pProgress->OnProgress(reader.GetFileCount(), reader.GetFolder());
        }
    }
    return reader.GetFileCount();
}
