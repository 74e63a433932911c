// CMemorySuggestions: queries of the memory for an entry, with the origin's name and the differing words of each match.
#include "views/CMemorySuggestions.h"

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"

CMemorySuggestions::CMemorySuggestions()
    : m_bLoading(FALSE), m_nGeneration(1), m_nRowsPos(-1), m_nRowsGeneration(0)
{
}

CMemorySuggestions::~CMemorySuggestions() {}

CString CMemorySuggestions::FileNameOf(LPCSTR lpszPath)
{
    CString path(lpszPath);
    int nSlash = path.ReverseFind('\\');
    int nForward = path.ReverseFind('/');
    if (nForward > nSlash)
        nSlash = nForward;
    return nSlash >= 0 ? path.Mid(nSlash + 1) : path;
}

void CMemorySuggestions::SetSources(const std::vector<std::shared_ptr<const CMemorySource> >& arrSources)
{
    m_memory.SetSources(arrSources);
    m_bLoading = FALSE;
    Changed();
}

void CMemorySuggestions::SetLoading(BOOL bLoading)
{
    if (m_bLoading == bLoading)
        return;
    m_bLoading = bLoading;
    Changed();
}

void CMemorySuggestions::ResetOpen(const CDictionary& dict, LPCSTR lpszName)
{
    m_memory.GetOpen().Reset(dict);
    m_strOpenName = lpszName != NULL ? lpszName : "";
    Changed();
}

void CMemorySuggestions::OnCommitted(const CDictionary& dict, int nPos)
{
    if (nPos < 0 || nPos >= dict.GetCount())
        return;
    COpenMemory& open = m_memory.GetOpen();
    // An entry the part does not know yet (one added since it was taken) comes in with its text.
    if (nPos >= open.GetCount())
        open.SetEntry(nPos, dict.GetSource(nPos), dict.GetTranslation(nPos));
    else
        open.SetTranslation(nPos, dict.GetTranslation(nPos));
    Changed();
}

const std::vector<CSuggestionRow>& CMemorySuggestions::SuggestFor(LPCSTR lpszSource, int nPos)
{
    if (m_nRowsGeneration == m_nGeneration && m_nRowsPos == nPos && m_strRowsSource == lpszSource)
        return m_arrRows;
    m_nRowsGeneration = m_nGeneration;
    m_nRowsPos = nPos;
    m_strRowsSource = lpszSource;
    m_arrRows.clear();

    CMemoryQuery query(lpszSource, MAX_SUGGESTIONS);
    query.nExcludeEntry = nPos;
    std::vector<CMemoryMatch> arrMatches;
    m_memory.Query(query, arrMatches);
    std::vector<CMemoryToken> arrSpans;
    for (const CMemoryMatch& match : arrMatches) {
        CSuggestionRow row;
        row.nScore = match.nScore;
        row.strSource = match.strSource;
        row.strTranslation = match.strTranslation;
        row.strOrigin = match.nOrigin == MEMORY_OPEN_DICTIONARY
                            ? m_strOpenName
                            : FileNameOf(m_memory.GetOriginName(match.nOrigin, m_strOpenName));
        if (match.nScore < 100 || row.strSource != lpszSource) {
            arrSpans.clear();
            CMemoryText::DifferingTokens(match.strSource, lpszSource, arrSpans);
            for (const CMemoryToken& span : arrSpans)
                row.arrMarked.push_back(std::make_pair(span.nStart, span.nLength));
        }
        m_arrRows.push_back(row);
    }
    return m_arrRows;
}

CString CMemorySuggestions::DescribeNone() const
{
    if (m_bLoading)
        return "Reading the translation memory...";
    return "No suggestions";
}
