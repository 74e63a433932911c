// CDictionaryCheck: one pass over a dictionary file's lines, checking each entry where it stands.
#include "check/CDictionaryCheck.h"

#include "dictionary/CTextFile.h"

CDictionaryCheck::CDictionaryCheck(UINT nRules) : m_nRules(nRules), m_nErrors(0), m_nWarnings(0), m_nEntries(0)
{
}

void CDictionaryCheck::Reset()
{
    m_entries.clear();
    m_mapFound.clear();
    m_found.clear();
    m_problems.clear();
    m_nErrors = 0;
    m_nWarnings = 0;
    m_nEntries = 0;
}

// A later block of a source text replaces the earlier one, as on opening; so an entry found with problems
// is dropped again when its source text comes back. Only entries with problems are remembered.
void CDictionaryCheck::Entry(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                             int nLine)
{
    if (!m_mapFound.empty())
    {
        auto it = m_mapFound.find(std::string_view(pSource, static_cast<size_t>(nSource)));
        if (it != m_mapFound.end())
        {
            m_entries[it->second].bSuperseded = TRUE;
            m_mapFound.erase(it);
        }
    }
    CCheckProblem problems[CHECK_RULE_COUNT];
    const int n = CTranslationCheck::Check(pSource, nSource, pTranslation, nTranslation, m_nRules, problems);
    if (n == 0)
        return;
    CFound found;
    found.strSource.assign(pSource, static_cast<size_t>(nSource));
    found.nLine = nLine;
    found.nFirst = static_cast<int>(m_found.size());
    found.nCount = n;
    found.bSuperseded = FALSE;
    for (int i = 0; i < n; i++)
        m_found.push_back(problems[i]);
    m_entries.push_back(std::move(found));
    const std::string& strKey = m_entries.back().strSource;
    m_mapFound[std::string_view(strKey.data(), strKey.size())] = m_entries.size() - 1;
}

BOOL CDictionaryCheck::CheckFile(LPCSTR lpszPath)
{
    Reset();
    CString strLanguage, strAuthor, strNote, strPath;
    if (!CDictionary::ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
        return FALSE;
    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;

    // The lines as the reader takes them (CDictionary::ReadEntries), counted.
    const char* pLine;
    int nLength;
    int nLine = 0;
    std::string strSource;
    while (file.NextLine(pLine, nLength))
    {
        nLine++;
        int nStart;
        if (!CDictionary::FindSourceText(pLine, nLength, nStart))
            continue;
        // The source text stays in the reader's buffer only until the next line is read.
        const int nSourceLine = nLine;
        strSource.assign(pLine + nStart, static_cast<size_t>(nLength - nStart));
        if (!file.NextLine(pLine, nLength))
            break; // a source text on the last line is dropped
        nLine++;
        Entry(strSource.data(), static_cast<int>(strSource.size()), pLine,
              CDictionary::TranslationLength(pLine, nLength), nSourceLine);
    }

    for (const CFound& found : m_entries)
    {
        if (found.bSuperseded)
            continue;
        m_nEntries++;
        for (int i = 0; i < found.nCount; i++)
        {
            const CCheckProblem& problem = m_found[found.nFirst + i];
            CEntryProblem entry;
            entry.nLine = found.nLine;
            entry.nRule = problem.nRule;
            entry.strMessage = problem.strMessage;
            m_problems.push_back(entry);
            if (CTranslationCheck::GetRule(problem.nRule).nSeverity == CHECK_ERROR)
                m_nErrors++;
            else
                m_nWarnings++;
        }
    }
    m_entries.clear();
    m_mapFound.clear();
    m_found.clear();
    return TRUE;
}

int CDictionaryCheck::CountProblems(const CDictionary& dict, UINT nRules)
{
    int nProblems = 0;
    CCheckProblem problems[CHECK_RULE_COUNT];
    for (int i = 0; i < dict.m_nCount; i++)
    {
        const CString& strSource = dict.m_arrSource[i];
        const CString& strTranslation = dict.m_arrTranslation[i];
        if (strTranslation.IsEmpty())
            continue;
        nProblems += CTranslationCheck::Check(strSource.GetString(), strSource.GetLength(),
                                              strTranslation.GetString(), strTranslation.GetLength(), nRules,
                                              problems);
    }
    return nProblems;
}
