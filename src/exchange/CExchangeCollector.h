// CExchangeCollector: the entries of an exchange file as a reader finds them, made dictionary entries.
#pragma once

#include "exchange/CExchange.h"

#include <vector>

// Converts each entry's UTF-8 texts to the dictionary's form, passes over what a dictionary file cannot
// hold, keeps the first entry of each source text and counts all of it in the report.
class CExchangeCollector
{
public:
    CExchangeCollector(std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport);

    // One entry of the file (nLine: where it starts). bFinal: its translation may be taken (a fuzzy or
    // unfinished one is counted and left out); bSimplified: it had plural forms or a context. FALSE when a
    // text is not valid UTF-8.
    BOOL Add(const std::string& strSource, const std::string& strTranslation, int nLine, BOOL bFinal,
             BOOL bSimplified);

private:
    void NoteUnfit(int nLine, LPCSTR lpszReason);
    // Whether a taken entry has this source text; the table of taken entries' sources, open addressing.
    BOOL IsTaken(const CString& strSource, UINT nHash) const;
    void NoteTaken(UINT nHash, UINT nIndex);

    std::vector<CExchangeEntry>& m_entries; // not owned
    CExchangeReport& m_report;              // not owned
    // Slots of (hash, index + 1) of the taken entries, a power of two in size; 0 marks an empty slot.
    std::vector<std::pair<UINT, UINT>> m_slots;
    UINT m_nTaken;
};
