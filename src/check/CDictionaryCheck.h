// CDictionaryCheck: the checks of every entry of a dictionary file, each problem at its source text's line.
#pragma once

#include "check/CTranslationCheck.h"
#include "dictionary/CDictionary.h"

#include <stdint.h>
#include <vector>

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
    BOOL CheckFile(LPCSTR lpszPath);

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

private:
    // An entry with problems: its line, and its problems' messages.
    struct CFound
    {
        int nLine;
        int nFirst; // index of its first problem in m_found
        int nCount;
    };

    void Reset();
    void FileProblem(int nLine, CheckRule nRule, const CString& strMessage);
    void Entry(const char* pSource, int nSource, const char* pTranslation, int nTranslation, int nLine);

    UINT m_nRules;
    std::vector<CFound> m_entries; // in file order, superseded blocks among them
    std::vector<CCheckProblem> m_found;
    CCheckProblem m_scratch[CHECK_RULE_COUNT]; // the problems of the entry being checked
    std::vector<CEntryProblem> m_problems;
    std::vector<CEntryProblem> m_fileProblems; // codepage, duplicate and source-blanks, never superseded
    int m_nErrors;
    int m_nWarnings;
    int m_nEntries;
    int m_nDistinct;
    int m_nTranslated;
    CReadReport m_report;
    BOOL m_bReadIncomplete;
};
