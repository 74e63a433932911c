// CDictionaryCheck: the checks of every entry of a dictionary file, each problem at its source text's line.
#pragma once

#include "check/CTranslationCheck.h"
#include "dictionary/CDictionary.h"

#include <stdint.h>
#include <stddef.h>
#include <vector>

class CTextFile;

struct CEntryProblem
{
    int nLine;          // the line of the entry's source text in the file, from 1
    CheckRule nRule;
    CString strMessage;
};

class CDictionaryCheck
{
public:
    explicit CDictionaryCheck(UINT nRules = CTranslationCheck::allRules);

    // Reads the file and checks the entries it holds as opening it would take them (a source text given
    // twice: its last block). FALSE when it cannot be read or is not a dictionary; nothing is found then.
    // A big ANSI file is read in chunks that several threads check at once; the findings are the same.
    BOOL CheckFile(LPCSTR lpszPath);
    // How the file is walked: nThreads 0 picks by the file's size, 1 walks it line by line on the calling
    // thread; more share the chunks of nChunkBytes among that many threads (tests and benchmarks).
    void SetWalk(unsigned nThreads, size_t nChunkBytes = 0)
    {
        m_nThreads = nThreads;
        m_nChunkBytes = nChunkBytes;
    }

    // The problems found, in file order.
    int GetProblemCount() const { return static_cast<int>(m_problems.size()); }
    const CEntryProblem& GetProblem(int i) const { return m_problems[i]; }
    int GetErrorCount() const { return m_nErrors; }
    int GetWarningCount() const { return m_nWarnings; }
    // Entries with at least one problem.
    int GetEntryCount() const { return m_nEntries; }

    // The entries of the file as opening it takes them (a source text given twice counts once, its last
    // block's translation deciding), and those of them with a translation.
    int GetDictionaryCount() const { return m_nDistinct; }
    int GetTranslatedCount() const { return m_nTranslated; }
    // What opening the file would report: the entries that lost characters (m_nLossy, m_arrLossy,
    // m_lost) and the repeated blocks; the source texts whose blanks were removed are not listed.
    const CReadReport& GetReadReport() const { return m_report; }
    // Whether the file changed while it was being read, so that only part of it may have been checked.
    BOOL WasReadIncomplete() const { return m_bReadIncomplete; }

    // The problems of the entries of a dictionary in memory, counted.
    static int CountProblems(const CDictionary& dict, UINT nRules = CTranslationCheck::allRules);
    // The problems that reading a file found (its report), counted as the check of the file counts them.
    static int CountProblems(const CReadReport& report, UINT nRules = CTranslationCheck::allRules);

    // The messages of the problems of an entry as the file holds it.
    static CString LostMessage(BOOL bSource, BOOL bTranslation, const CLostCharacters& lost);
    static CString RepeatMessage(const CSourceRepeat& repeat);
    static CString SourceBlanksMessage();

    struct CSlice; // what the walk of a stretch of the file found (CDictionaryCheck.cpp)

private:
    void Reset();
    // The walks: line by line, or in chunks on threads (FALSE when the file does not allow it).
    BOOL WalkLines(CTextFile& file, CSlice& rSlice);
    BOOL WalkChunks(CTextFile& file, std::vector<CSlice>& rSlices);

    UINT m_nRules;
    unsigned m_nThreads;
    size_t m_nChunkBytes;
    std::vector<CEntryProblem> m_problems;
    int m_nErrors;
    int m_nWarnings;
    int m_nEntries;
    int m_nDistinct;
    int m_nTranslated;
    CReadReport m_report;
    BOOL m_bReadIncomplete;
};
