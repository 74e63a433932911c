// CMemorySuggestions: queries of the memory for an entry, with the origin's name and the differing words of
// each match; the open dictionary's index, built at once or on a thread of its own for a large dictionary.
#include "views/CMemorySuggestions.h"

#include <algorithm>

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"

CMemorySuggestions::CMemorySuggestions()
    : m_bOpenBuilding(FALSE), m_nOpenId(0), m_nCopyNext(0), m_nCopyCount(0), m_hNotify(NULL), m_nNotifyMessage(0),
      m_nBuiltId(0), m_nNewestCopy(0), m_bQuit(FALSE), m_bReading(FALSE), m_bStop(false), m_bLoading(FALSE), m_nGeneration(1), m_nRowsPos(-1),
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

std::shared_ptr<COpenMemory> CMemorySuggestions::BuildCopy(COpenCopy& copy, const std::atomic<bool>* pbStop)
{
    std::shared_ptr<COpenMemory> pIndex = std::make_shared<COpenMemory>();
    if (!pIndex->Build(std::move(copy.arrViews), copy.nCount, pbStop))
        return std::shared_ptr<COpenMemory>();
    return pIndex;
}

void CMemorySuggestions::StopReading(UINT nNewestCopy)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nNewestCopy = nNewestCopy;   // an index still being built is of no use now
    m_pCopy.reset();
    m_pBuilt.reset();
    m_bStop = true;
    m_idle.wait(lock, [this]() { return !m_bReading; });
    m_bStop = false;
}

void CMemorySuggestions::ForgetOpen()
{
    StopReading(++m_nOpenId);
    m_commits.Clear();
    m_committed.clear();
    m_arrCommittedPos.clear();
    m_pOpenIndex.reset();
    m_pCopying.reset();
    m_bOpenBuilding = FALSE;
    Changed();
}

void CMemorySuggestions::ResetOpen(const CDictionary& dict, LPCSTR lpszName)
{
    m_strOpenName = lpszName != NULL ? lpszName : "";
    m_commits.Clear();
    m_committed.clear();
    m_arrCommittedPos.clear();
    m_pOpenIndex.reset();
    UINT nId = ++m_nOpenId;
    Changed();
    // A dictionary swapped in leaves its predecessor's texts alive until this returns: the thread stops
    // reading them now.
    StopReading(nId);
    // The index takes the translated entries only: the others offer nothing, and a commit brings its
    // entry into the commits' part.
    std::unique_ptr<COpenCopy> pCopy(new COpenCopy);
    pCopy->nId = nId;
    pCopy->nCount = dict.GetCount();
    pCopy->arrViews.reserve(static_cast<size_t>(dict.GetCount() - dict.GetUntranslatedCount()));
    if (dict.GetCount() <= BUILD_AT_ONCE) {
        m_pCopying.reset();
        COpenMemory::TakeViews(dict, 0, dict.GetCount(), pCopy->arrViews);
        m_pOpenIndex = BuildCopy(*pCopy, NULL);
        m_bOpenBuilding = FALSE;
        return;
    }
    // Nothing is taken yet: what opened the dictionary shows it first.
    m_pCopying = std::move(pCopy);
    m_nCopyNext = 0;
    m_nCopyCount = dict.GetCount();
    m_bOpenBuilding = TRUE;
    HWND hNotify = m_hNotify;
    if (hNotify != NULL)
        ::PostMessageA(hNotify, m_nNotifyMessage, 0, 0);
}

BOOL CMemorySuggestions::ContinueOpen(const CDictionary& dict)
{
    if (!m_pCopying)
        return FALSE;
    if (dict.GetCount() != m_nCopyCount) {
        // Entries came or went without a word: the views are taken again.
        m_pCopying->arrViews.clear();
        m_nCopyNext = 0;
        m_nCopyCount = dict.GetCount();
    }
    int nTo = std::min(m_nCopyCount, m_nCopyNext + static_cast<int>(COPY_SLICE));
    COpenMemory::TakeViews(dict, m_nCopyNext, nTo, m_pCopying->arrViews);
    m_nCopyNext = nTo;
    if (m_nCopyNext < m_nCopyCount) {
        if (m_hNotify != NULL)
            ::PostMessageA(m_hNotify, m_nNotifyMessage, 0, 0);   // the next slice after the messages waiting
        return TRUE;
    }
    m_pCopying->nCount = m_nCopyCount;
    HandOver(std::move(m_pCopying));
    return TRUE;
}

void CMemorySuggestions::HandOver(std::unique_ptr<COpenCopy> pCopy)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pCopy = std::move(pCopy);
        m_nNewestCopy = m_pCopy->nId;
        m_bQuit = FALSE;
    }
    if (!m_builder.joinable()) {
        try {
            m_builder = std::thread(&CMemorySuggestions::RunBuilder, this);
        } catch (...) {
            // No thread: built here after all, so that the index is there.
            std::unique_ptr<COpenCopy> pHere;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                pHere = std::move(m_pCopy);
            }
            m_pOpenIndex = BuildCopy(*pHere, NULL);
            m_bOpenBuilding = FALSE;
            Changed();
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
            m_bReading = TRUE;
        }
        std::shared_ptr<COpenMemory> pIndex = BuildCopy(*pCopy, &m_bStop);
        HWND hNotify = NULL;
        UINT nMessage = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bReading = FALSE;
            m_idle.notify_all();
            if (m_bQuit || !pIndex || m_nNewestCopy != pCopy->nId)
                continue;   // stopped, or a newer dictionary came meanwhile: this index is of no use
            m_pBuilt = std::move(pIndex);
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
        m_bStop = true;
        m_pCopy.reset();
    }
    m_wake.notify_one();
    if (m_builder.joinable())
        m_builder.join();
}

BOOL CMemorySuggestions::TakeBuiltOpen()
{
    if (!m_bOpenBuilding)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pBuilt || m_nBuiltId != m_nOpenId)
            return FALSE;
        m_pOpenIndex = std::move(m_pBuilt);
    }
    m_bOpenBuilding = FALSE;
    Changed();
    return TRUE;
}

BOOL CMemorySuggestions::WaitOpenBuilt(const CDictionary& dict, DWORD nMilliseconds)
{
    if (!m_bOpenBuilding)
        return TRUE;
    while (ContinueOpen(dict)) {}
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_built.wait_for(lock, std::chrono::milliseconds(nMilliseconds),
                         [this]() { return m_pBuilt && m_nBuiltId == m_nOpenId; });
    }
    return TakeBuiltOpen();
}

void CMemorySuggestions::OnCommitted(const CDictionary& dict, int nPos)
{
    if (nPos < 0 || nPos >= dict.GetCount())
        return;
    auto found = m_committed.find(nPos);
    int nSlot;
    if (found != m_committed.end()) {
        nSlot = found->second;
    } else {
        nSlot = static_cast<int>(m_arrCommittedPos.size());
        m_committed.emplace(nPos, nSlot);
        m_arrCommittedPos.push_back(nPos);
    }
    m_commits.SetEntry(nSlot, dict.GetSource(nPos), dict.GetTranslation(nPos));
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
    // The open dictionary's hits are ranked first and only the best get their texts: a common text
    // may have thousands.
    struct COpenHit
    {
        int nScore;
        int nPos;
        int nEntry;      // in the index, or (bCommitted) the slot in the commits' part
        bool bCommitted;
    };
    std::vector<COpenHit> arrOpen;
    std::vector<CMemoryHit> arrHits;
    if (m_pOpenIndex) {
        m_pOpenIndex->Find(lpszSource, MEMORY_DEFAULT_THRESHOLD, nPos, arrHits);
        for (const CMemoryHit& hit : arrHits) {
            // An entry committed since: the commits' part answers for that one.
            if (m_committed.count(hit.nEntry) != 0)
                continue;
            arrOpen.push_back(COpenHit{hit.nScore, hit.nEntry, hit.nEntry, false});
        }
    }
    arrHits.clear();
    auto own = m_committed.find(nPos);
    m_commits.Find(lpszSource, MEMORY_DEFAULT_THRESHOLD, own != m_committed.end() ? own->second : -1, arrHits);
    for (const CMemoryHit& hit : arrHits)
        arrOpen.push_back(COpenHit{hit.nScore, m_arrCommittedPos[static_cast<size_t>(hit.nEntry)], hit.nEntry, true});
    size_t nOpen = std::min(arrOpen.size(), static_cast<size_t>(MAX_SUGGESTIONS));
    std::partial_sort(arrOpen.begin(), arrOpen.begin() + nOpen, arrOpen.end(), [](const COpenHit& a, const COpenHit& b) {
        return a.nScore != b.nScore ? a.nScore > b.nScore : a.nPos < b.nPos;
    });
    for (size_t i = 0; i < nOpen; ++i) {
        const COpenHit& hit = arrOpen[i];
        if (hit.bCommitted)
            arrRanked.push_back(CRanked{hit.nScore, hit.nPos, m_commits.GetSource(hit.nEntry),
                                        m_commits.GetTranslation(hit.nEntry), m_strOpenName});
        else
            arrRanked.push_back(CRanked{hit.nScore, hit.nPos, m_pOpenIndex->GetSource(hit.nEntry),
                                        m_pOpenIndex->GetTranslation(hit.nEntry), m_strOpenName});
    }
    auto better = [](const CRanked& a, const CRanked& b) {
        return a.nScore != b.nScore ? a.nScore > b.nScore : a.nOrder < b.nOrder;
    };
    CMemoryQuery query(lpszSource, MAX_SUGGESTIONS);
    std::vector<CMemoryMatch> arrMatches;
    m_memory.Query(query, arrMatches);
    for (size_t i = 0; i < arrMatches.size(); ++i) {
        const CMemoryMatch& match = arrMatches[i];
        arrRanked.push_back(CRanked{match.nScore, 0x7FFF0000 + static_cast<int>(i), match.strSource,
                                    match.strTranslation, FileNameOf(m_memory.GetOriginName(match.nOrigin))});
    }
    std::stable_sort(arrRanked.begin(), arrRanked.end(), better);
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
