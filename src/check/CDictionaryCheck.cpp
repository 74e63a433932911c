// CDictionaryCheck: one pass over a dictionary file's lines, checking each entry where it stands.
#include "check/CDictionaryCheck.h"

#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"

#include <algorithm>
#include <stdint.h>
#include <unordered_set>

namespace
{
// A 64-bit hash of a source text (FNV-1a): equal hashes make the candidates for repeated source texts,
// which the second walk compares whole.
inline uint64_t SourceHash(const char* p, int n)
{
    uint64_t h = 14695981039346656037ULL;
    for (int i = 0; i < n; i++)
        h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ULL;
    return h;
}
} // namespace

CDictionaryCheck::CDictionaryCheck(UINT nRules) : m_nRules(nRules), m_nErrors(0), m_nWarnings(0), m_nEntries(0)
{
}

void CDictionaryCheck::Reset()
{
    m_entries.clear();
    m_mapFound.clear();
    m_found.clear();
    m_problems.clear();
    m_fileProblems.clear();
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

void CDictionaryCheck::FileProblem(int nLine, CheckRule nRule, const CString& strMessage)
{
    if (!(m_nRules & (1u << nRule)))
        return;
    CEntryProblem problem;
    problem.nLine = nLine;
    problem.nRule = nRule;
    problem.strMessage = strMessage;
    m_fileProblems.push_back(problem);
}

CString CDictionaryCheck::LostMessage(BOOL bSource, BOOL bTranslation, const CLostCharacters& lost)
{
    CString str = bSource && bTranslation ? "source text and translation: " : bSource ? "source text: " : "translation: ";
    str += lost.DescribeCodes().c_str();
    str += " (read as '?')";
    return str;
}

CString CDictionaryCheck::RepeatMessage(const CSourceRepeat& repeat)
{
    CString str;
    if (!repeat.bDiffer)
        str.Format("source text also at line %d, with the same translation", repeat.nEarlierLine);
    else
        str.Format("source text also at line %d, with another translation; the one of line %d is kept",
                   repeat.nEarlierLine, repeat.nKeptLine);
    return str;
}

CString CDictionaryCheck::SourceBlanksMessage()
{
    return "leading blanks of the source text are removed on reading";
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
    CEntryWalker walker(file);
    std::string strSource;
    const BOOL bRepeats = (m_nRules & (1u << CHECK_DUPLICATE)) != 0;
    std::vector<uint64_t> hashes;
    CLostCharacters lost;
    while (walker.NextSource())
    {
        // The source text stays in the reader's buffer only until the next line is read.
        const int nSourceLine = walker.GetSourceLine();
        const int nStart = walker.GetBlanks();
        strSource.assign(walker.GetSource(), static_cast<size_t>(walker.GetSourceLength()));
        const BOOL bSourceLost = walker.LineLostCharacters();
        if (bSourceLost)
            lost = walker.GetLineLost();
        if (!walker.NextTranslation())
            break; // a source text on the last line is dropped
        const char* pLine = walker.GetLine();
        const int nTranslation = walker.GetTranslationLength();
        // As on opening: a lost letter counts in the source text, and in a translation that is taken.
        const BOOL bTranslationLost = walker.TranslationLost();
        if (bSourceLost || bTranslationLost)
        {
            if (!bSourceLost)
                lost.Clear();
            if (bTranslationLost)
                lost.Add(walker.GetLineLost());
            FileProblem(nSourceLine, CHECK_CODEPAGE, LostMessage(bSourceLost, bTranslationLost, lost));
        }
        if (nStart > 0)
            FileProblem(nSourceLine, CHECK_SOURCE_BLANKS, SourceBlanksMessage());
        if (bRepeats)
            hashes.push_back(SourceHash(strSource.data(), static_cast<int>(strSource.size())));
        Entry(strSource.data(), static_cast<int>(strSource.size()), pLine, nTranslation, nSourceLine);
    }
    file.Close();

    if (bRepeats && hashes.size() > 1)
    {
        // Only a file with two equal hashes is walked again, for the texts behind them.
        std::sort(hashes.begin(), hashes.end());
        std::unordered_set<uint64_t> candidates;
        for (size_t i = 1; i < hashes.size(); i++)
            if (hashes[i] == hashes[i - 1])
                candidates.insert(hashes[i]);
        hashes.clear();
        hashes.shrink_to_fit();
        std::vector<CSourceRepeat> repeats;
        if (!candidates.empty())
            CDictionary::FindRepeats(strPath,
                                     [&candidates](const char* pSource, int nSource) {
                                         return candidates.count(SourceHash(pSource, nSource)) != 0;
                                     },
                                     repeats);
        for (const CSourceRepeat& repeat : repeats)
            FileProblem(repeat.nLine, CHECK_DUPLICATE, RepeatMessage(repeat));
    }

    for (const CFound& found : m_entries)
    {
        if (found.bSuperseded)
            continue;
        for (int i = 0; i < found.nCount; i++)
        {
            const CCheckProblem& problem = m_found[found.nFirst + i];
            CEntryProblem entry;
            entry.nLine = found.nLine;
            entry.nRule = problem.nRule;
            entry.strMessage = problem.strMessage;
            m_problems.push_back(entry);
        }
    }
    if (!m_fileProblems.empty())
    {
        // In file order, and the problems of one entry in rule order.
        m_problems.insert(m_problems.end(), m_fileProblems.begin(), m_fileProblems.end());
        std::stable_sort(m_problems.begin(), m_problems.end(), [](const CEntryProblem& a, const CEntryProblem& b) {
            return a.nLine != b.nLine ? a.nLine < b.nLine : a.nRule < b.nRule;
        });
        m_fileProblems.clear();
    }
    for (size_t i = 0; i < m_problems.size(); i++)
    {
        if (i == 0 || m_problems[i].nLine != m_problems[i - 1].nLine)
            m_nEntries++;
        if (CTranslationCheck::GetRule(m_problems[i].nRule).nSeverity == CHECK_ERROR)
            m_nErrors++;
        else
            m_nWarnings++;
    }
    m_entries.clear();
    m_mapFound.clear();
    m_found.clear();
    return TRUE;
}

int CDictionaryCheck::CountProblems(const CReadReport& report, UINT nRules)
{
    int n = 0;
    if (nRules & (1u << CHECK_CODEPAGE))
        n += report.m_nLossy;
    if (nRules & (1u << CHECK_DUPLICATE))
        n += static_cast<int>(report.m_arrRepeats.size());
    if (nRules & (1u << CHECK_SOURCE_BLANKS))
        n += static_cast<int>(report.m_arrBlanks.size());
    return n;
}

int CDictionaryCheck::CountProblems(const CDictionary& dict, UINT nRules)
{
    int nProblems = 0;
    CCheckProblem problems[CHECK_RULE_COUNT];
    for (int i = 0; i < dict.GetCount(); i++)
    {
        const CString& strSource = dict.GetSource(i);
        const CString& strTranslation = dict.GetTranslation(i);
        if (strTranslation.IsEmpty())
            continue;
        nProblems += CTranslationCheck::Check(strSource.GetString(), strSource.GetLength(),
                                              strTranslation.GetString(), strTranslation.GetLength(), nRules,
                                              problems);
    }
    return nProblems;
}
