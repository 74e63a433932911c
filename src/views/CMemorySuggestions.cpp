// CMemorySuggestions: queries of the memory for an entry, with the origin's name and the differing words of
// each match; the open dictionary's part, built at once or on a thread of its own for a large dictionary.
#include "views/CMemorySuggestions.h"

#include <algorithm>

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"

CMemorySuggestions::CMemorySuggestions()
    : m_pOpen(new COpenMemory), m_bOpenBuilding(FALSE), m_nOpenId(0), m_hNotify(NULL), m_nNotifyMessage(0),
      m_nBuiltId(0), m_nNewestCopy(0), m_bQuit(FALSE), m_bLoading(FALSE), m_nGeneration(1), m_nRowsPos(-1),
      m_nRowsGeneration(0)
{
}

CMemorySuggestions::~CMemorySuggestions()
{
    StopBuilder();
}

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

void CMemorySuggestions::SetNotifyWindow(HWND hWnd, UINT nMessage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hNotify = hWnd;
    m_nNotifyMessage = nMessage;
}

void CMemorySuggestions::ResetOpen(const CDictionary& dict, LPCSTR lpszName)
{
    m_strOpenName = lpszName != NULL ? lpszName : "";
    m_arrCommittedMeanwhile.clear();
    UINT nId = ++m_nOpenId;
    Changed();
    if (dict.GetCount() <= BUILD_AT_ONCE) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_nNewestCopy = nId;   // a part still being built is of no use now
            m_pCopy.reset();
        }
        m_pOpen.reset(new COpenMemory);
        m_pOpen->Reset(dict);
        m_bOpenBuilding = FALSE;
        return;
    }
    // The thread gets a copy of the translated entries only: the others offer nothing, and a commit
    // brings its entry in whole.
    std::unique_ptr<COpenCopy> pCopy(new COpenCopy);
    pCopy->nId = nId;
    int nTranslated = dict.GetCount() - dict.GetUntranslatedCount();
    pCopy->arrEntries.reserve(nTranslated > 0 ? nTranslated : 0);
    for (int nPos = 0; nPos < dict.GetCount(); ++nPos) {
        const CString& strTranslation = dict.GetTranslation(nPos);
        if (strTranslation.IsEmpty())
            continue;
        const CString& strSource = dict.GetSource(nPos);
        pCopy->arrEntries.push_back(std::make_pair(
            nPos, std::make_pair(std::string(static_cast<LPCSTR>(strSource), strSource.GetLength()),
                                 std::string(static_cast<LPCSTR>(strTranslation), strTranslation.GetLength()))));
    }
    m_pOpen.reset();
    m_bOpenBuilding = TRUE;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pCopy = std::move(pCopy);
        m_nNewestCopy = nId;
        m_bQuit = FALSE;
    }
    if (!m_builder.joinable()) {
        try {
            m_builder = std::thread(&CMemorySuggestions::RunBuilder, this);
        } catch (...) {
            // No thread: built here after all, so that the part is there.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pCopy.reset();
            m_pOpen.reset(new COpenMemory);
            m_pOpen->Reset(dict);
            m_bOpenBuilding = FALSE;
            return;
        }
    }
    m_wake.notify_one();
}

void CMemorySuggestions::RunBuilder()
{
    for (;;) {
        std::unique_ptr<COpenCopy> pCopy;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this]() { return m_bQuit || m_pCopy; });
            if (m_bQuit)
                return;
            pCopy = std::move(m_pCopy);
        }
        std::unique_ptr<COpenMemory> pOpen(new COpenMemory);
        BOOL bGivenUp = FALSE;
        for (size_t i = 0; i < pCopy->arrEntries.size() && !bGivenUp; ++i) {
            const auto& entry = pCopy->arrEntries[i];
            pOpen->SetEntry(entry.first, entry.second.first.c_str(), entry.second.second.c_str());
            if ((i & 0xFFF) == 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                bGivenUp = m_bQuit || m_nNewestCopy != pCopy->nId;
            }
        }
        HWND hNotify = NULL;
        UINT nMessage = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (bGivenUp || m_bQuit || m_nNewestCopy != pCopy->nId)
                continue;
            m_pBuilt = std::move(pOpen);
            m_nBuiltId = pCopy->nId;
            hNotify = m_hNotify;
            nMessage = m_nNotifyMessage;
        }
        m_built.notify_all();
        if (hNotify != NULL)
            ::PostMessageA(hNotify, nMessage, 0, 0);
    }
}

void CMemorySuggestions::StopBuilder()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = TRUE;
        m_pCopy.reset();
    }
    m_wake.notify_one();
    if (m_builder.joinable())
        m_builder.join();
}

BOOL CMemorySuggestions::TakeBuiltOpen(const CDictionary& dict)
{
    if (!m_bOpenBuilding)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pBuilt || m_nBuiltId != m_nOpenId)
            return FALSE;
        m_pOpen = std::move(m_pBuilt);
    }
    m_bOpenBuilding = FALSE;
    for (int nPos : m_arrCommittedMeanwhile) {
        if (nPos < dict.GetCount())
            m_pOpen->SetEntry(nPos, dict.GetSource(nPos), dict.GetTranslation(nPos));
    }
    m_arrCommittedMeanwhile.clear();
    Changed();
    return TRUE;
}

BOOL CMemorySuggestions::WaitOpenBuilt(const CDictionary& dict, DWORD nMilliseconds)
{
    if (!m_bOpenBuilding)
        return TRUE;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_built.wait_for(lock, std::chrono::milliseconds(nMilliseconds),
                         [this]() { return m_pBuilt && m_nBuiltId == m_nOpenId; });
    }
    return TakeBuiltOpen(dict);
}

void CMemorySuggestions::OnCommitted(const CDictionary& dict, int nPos)
{
    if (nPos < 0 || nPos >= dict.GetCount())
        return;
    if (m_pOpen)
        m_pOpen->SetEntry(nPos, dict.GetSource(nPos), dict.GetTranslation(nPos));
    else if (m_bOpenBuilding)
        m_arrCommittedMeanwhile.push_back(nPos);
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

    // The open dictionary's best, then the files' best: at equal scores the open dictionary comes
    // first, as it stands first in the memory's order.
    struct CRanked
    {
        int nScore;
        int nOrder;   // the open part's position, or MAX + the file match's rank
        CString strSource;
        CString strTranslation;
        CString strOrigin;
    };
    std::vector<CRanked> arrRanked;
    if (m_pOpen) {
        std::vector<CMemoryHit> arrHits;
        m_pOpen->Find(lpszSource, MEMORY_DEFAULT_THRESHOLD, nPos, arrHits);
        std::sort(arrHits.begin(), arrHits.end(), [](const CMemoryHit& a, const CMemoryHit& b) {
            return a.nScore != b.nScore ? a.nScore > b.nScore : a.nEntry < b.nEntry;
        });
        for (size_t i = 0; i < arrHits.size() && i < MAX_SUGGESTIONS; ++i)
            arrRanked.push_back(CRanked{arrHits[i].nScore, arrHits[i].nEntry, m_pOpen->GetSource(arrHits[i].nEntry),
                                        m_pOpen->GetTranslation(arrHits[i].nEntry), m_strOpenName});
    }
    CMemoryQuery query(lpszSource, MAX_SUGGESTIONS);
    std::vector<CMemoryMatch> arrMatches;
    m_memory.Query(query, arrMatches);
    for (size_t i = 0; i < arrMatches.size(); ++i) {
        const CMemoryMatch& match = arrMatches[i];
        arrRanked.push_back(CRanked{match.nScore, 0x7FFF0000 + static_cast<int>(i), match.strSource,
                                    match.strTranslation, FileNameOf(m_memory.GetOriginName(match.nOrigin))});
    }
    std::stable_sort(arrRanked.begin(), arrRanked.end(), [](const CRanked& a, const CRanked& b) {
        return a.nScore != b.nScore ? a.nScore > b.nScore : a.nOrder < b.nOrder;
    });
    std::vector<CMemoryToken> arrSpans;
    for (size_t i = 0; i < arrRanked.size() && i < MAX_SUGGESTIONS; ++i) {
        const CRanked& ranked = arrRanked[i];
        CSuggestionRow row;
        row.nScore = ranked.nScore;
        row.strSource = ranked.strSource;
        row.strTranslation = ranked.strTranslation;
        row.strOrigin = ranked.strOrigin;
        if (row.strSource != lpszSource) {
            arrSpans.clear();
            CMemoryText::DifferingTokens(row.strSource, lpszSource, arrSpans);
            for (const CMemoryToken& span : arrSpans)
                row.arrMarked.push_back(std::make_pair(span.nStart, span.nLength));
        }
        m_arrRows.push_back(row);
    }
    return m_arrRows;
}

CString CMemorySuggestions::DescribeNone() const
{
    if (IsLoading())
        return "Reading the translation memory...";
    return "No suggestions";
}
