// CDictionaryCheck: the checks of every entry of a dictionary file, each problem at its source text's line.
#pragma once

#include "check/CTranslationCheck.h"
#include "dictionary/CDictionary.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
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

    // The problems of the entries of a dictionary in memory, counted.
    static int CountProblems(const CDictionary& dict, UINT nRules = CTranslationCheck::allRules);
    // The problems that reading a file found (its report), counted as the check of the file counts them.
    static int CountProblems(const CReadReport& report, UINT nRules = CTranslationCheck::allRules);

    // The messages of the problems of an entry as the file holds it.
    static CString LostMessage(BOOL bSource, BOOL bTranslation, const CLostCharacters& lost);
    static CString RepeatMessage(const CSourceRepeat& repeat);
    static CString SourceBlanksMessage();

private:
    // An entry with problems: its source text, its line, and its problems' messages.
    struct CFound
    {
        std::string strSource;
        int nLine;
        int nFirst; // index of its first problem in m_found
        int nCount;
        BOOL bSuperseded; // a later block of the same source text replaces it
    };

    void Reset();
    void FileProblem(int nLine, CheckRule nRule, const CString& strMessage);
    void Entry(const char* pSource, int nSource, const char* pTranslation, int nTranslation, int nLine);

    UINT m_nRules;
    std::deque<CFound> m_entries;                                  // stable: the map's keys point into it
    std::unordered_map<std::string_view, size_t> m_mapFound;      // source text -> entry in m_entries
    std::vector<CCheckProblem> m_found;
    std::vector<CEntryProblem> m_problems;
    std::vector<CEntryProblem> m_fileProblems; // codepage, duplicate and source-blanks, never superseded
    int m_nErrors;
    int m_nWarnings;
    int m_nEntries;
};
