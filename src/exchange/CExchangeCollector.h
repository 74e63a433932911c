// CExchangeCollector: the entries of an exchange file as a reader finds them, made dictionary entries.
#pragma once

#include "exchange/CExchange.h"

#include <memory>
#include <vector>

// One entry of the file converted to the dictionary's form, before it is taken or passed over.
struct CExchangeCandidate
{
    enum
    {
        fitting = 0, // the texts a dictionary file can hold; else the reason it cannot (see Reason)
        emptySource,
        sourceBracket,
        sourceSemicolon,
        sourceBlank,
        translationSemicolon
    };
    CExchangeEntry entry;
    UINT nHash;        // of the source text, when it fits
    BYTE nFit;         // fitting, or why not
    BYTE bSimplified;  // it had plural forms or a context
    BYTE bNotFinal;    // a translation that was not taken (fuzzy or not final)
    // The letters the code page could not hold, when there were some (a few entries at most).
    std::unique_ptr<std::pair<CLostCharacters, CLostCharacters>> pLost;

    static LPCSTR Reason(int nFit);
};

// Converts each entry's UTF-8 texts to the dictionary's form, passes over what a dictionary file cannot
// hold, keeps the first entry of each source text and counts all of it in the report.
class CExchangeCollector
{
public:
    CExchangeCollector(std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport);
    // Takes what Add still holds.
    ~CExchangeCollector();

    // One entry of the file (nLine: where it starts). bFinal: its translation may be taken (a fuzzy or
    // unfinished one is counted and left out); bSimplified: it had plural forms or a context. FALSE when a
    // text is not valid UTF-8. The entries are taken a few thousand at a time (each's place in the table
    // asked for ahead), the last of them by Flush or the destructor.
    BOOL Add(const std::string& strSource, const std::string& strTranslation, int nLine, BOOL bFinal,
             BOOL bSimplified);

    // The first half of Add, which may run on any thread: the entry converted and judged. FALSE when a
    // text is not valid UTF-8.
    static BOOL Convert(const std::string& strSource, const std::string& strTranslation, int nLine, BOOL bFinal,
                        BOOL bSimplified, CExchangeCandidate& rCandidate);
    // The second half, in file order: the candidates taken or passed over and counted, their lines moved
    // on by nLineOffset. The candidates are emptied.
    void Take(std::vector<CExchangeCandidate>& candidates, int nLineOffset);
    // Takes the entries Add still holds.
    void Flush();

    // The same for the candidates of a file's parts, in file order, the lines of part k moved on by
    // lineOffsets[k]; the repeats are found on several threads. The last call on a collector: an Add
    // after it would not know the texts it took. The candidates are emptied.
    void TakeParts(std::vector<std::vector<CExchangeCandidate>>& parts, const std::vector<int>& lineOffsets);

private:
    void TakeOne(CExchangeCandidate& candidate);
    void NoteUnfit(int nLine, LPCSTR lpszReason);
    // Whether a taken entry has this source text; the table of taken entries' sources, open addressing.
    BOOL IsTaken(const CString& strSource, UINT nHash) const;
    void NoteTaken(UINT nHash, UINT nIndex);
    // Room in the table for nMore more taken entries.
    void Reserve(size_t nMore);

    std::vector<CExchangeEntry>& m_entries; // not owned
    CExchangeReport& m_report;              // not owned
    // Slots of (hash, index + 1) of the taken entries, a power of two in size; 0 marks an empty slot.
    std::vector<std::pair<UINT, UINT>> m_slots;
    UINT m_nTaken;
    std::vector<CExchangeCandidate> m_pending; // converted by Add, not yet taken
};
