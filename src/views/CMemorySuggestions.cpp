// CMemorySuggestions: queries of the memory for an entry, with the origin's name and the differing words of
// each match; the open dictionary's index, built at once or on a thread of its own for a large dictionary.
#include "views/CMemorySuggestions.h"

#include <algorithm>

#include "dictionary/CDictionary.h"
#include "memory/CMemoryText.h"

// Finds translations of similar texts for an entry by merging three parts: the open dictionary's
// index, the entries committed since, and the memory files. A large dictionary's index comes in
// steps: ResetOpen, ContinueOpen slice by slice, HandOver to the builder thread, then
// TakeBuiltOpen. Search collects hits, on the caller's thread or the asker thread, and Finish
// turns them into rows on the caller's. Copy ids and generations expose results that came too
// late. m_mutex guards what the threads exchange. The index views the dictionary's texts, so
// ForgetOpen or ResetOpen must run before those texts go.
CMemorySuggestions::CMemorySuggestions()
    : m_bOpenBuilding(FALSE), m_nOpenId(0), m_nCopyNext(0), m_nCopyCount(0), m_hNotify(NULL), m_nNotifyMessage(0),
      m_nBuiltId(0), m_nNewestCopy(0), m_bQuit(FALSE), m_bReading(FALSE), m_bStop(false), m_nAskAtOnce(ASK_AT_ONCE), m_bAskerFailed(FALSE), m_bAsking(FALSE), m_bQuitAsker(FALSE), m_bAsked(FALSE),
      m_nAskedGeneration(0), m_nAskedPos(-1), m_bLoading(FALSE), m_nGeneration(1), m_nRowsPos(-1), m_nRowsGeneration(0)
{
}

// Both threads use this object's members, so they are joined before the members go. Destroying a
// std::thread that is still joinable would also end the program.
CMemorySuggestions::~CMemorySuggestions()
{
    StopAsker();
    StopBuilder();
}

// Takes what follows the last separator of either kind: "C:\a/b.tmx" has them at 2 and 4 and gives
// "b.tmx". A path without a separator comes back whole.
CString CMemorySuggestions::FileNameOf(LPCSTR lpszPath)
{
    CString path(lpszPath);
    int nSlash = path.ReverseFind('\\');
    int nForward = path.ReverseFind('/');
    if (nForward > nSlash)
        nSlash = nForward;
    return nSlash >= 0 ? path.Mid(nSlash + 1) : path;
}

// New sources also end the loading state, so a separate SetLoading(FALSE) isn't needed after them.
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

// Locked because both threads read the window and the message when they have a result to announce.
void CMemorySuggestions::SetNotifyWindow(HWND hWnd, UINT nMessage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hNotify = hWnd;
    m_nNotifyMessage = nMessage;
}

// Uses up the copy's views by moving them into the index. Returns an empty pointer when Build
// gives up, which callers with a stop flag must expect; NULL for pbStop means that the build can't
// be interrupted.
std::shared_ptr<COpenMemory> CMemorySuggestions::BuildCopy(COpenCopy& copy, const std::atomic<bool>* pbStop)
{
    std::shared_ptr<COpenMemory> pIndex = std::make_shared<COpenMemory>();
    if (!pIndex->Build(std::move(copy.arrViews), copy.nCount, pbStop))
        return std::shared_ptr<COpenMemory>();
    return pIndex;
}

// Returns once neither thread is reading the dictionary's texts. What is waiting is dropped and a
// running build is told to stop, but a running search gets no stop flag and is waited for to its
// end. Must not be called from either thread, as it would wait for itself.
void CMemorySuggestions::StopReading(UINT nNewestCopy)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_nNewestCopy = nNewestCopy;   // an index still being built is of no use now
    m_pCopy.reset();
    // A finished index that nobody has taken yet views the old texts as well.
    m_pBuilt.reset();
    m_pRequest.reset();   // nor a search of its texts
    m_bAsked = FALSE;
    m_bStop = true;
    // The wait gives up the mutex, so the threads can report that they are idle. m_bStop is reset
    // only after that: reset sooner, a running build could miss it, and left set, it would stop
    // the next build.
    m_idle.wait(lock, [this]() { return !m_bReading && !m_bAsking; });
    m_bStop = false;
}

// Raises the id and waits for the threads before the index and the views are dropped, so that the
// dictionary's texts may go once this returns. The memory files stay as they are.
void CMemorySuggestions::ForgetOpen()
{
    StopReading(++m_nOpenId);
    m_commits.Clear();
    m_committed.clear();
    m_pCommittedSorted.reset();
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
    m_pCommittedSorted.reset();
    m_pOpenIndex.reset();
    // From here on an index built for an earlier id is refused, both by the builder thread and by
    // TakeBuiltOpen.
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
    // A small dictionary is indexed before this returns, with no thread and no message.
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
    // Stays TRUE from the first slice until the index is taken over; TakeBuiltOpen and
    // WaitOpenBuilt go by it.
    m_bOpenBuilding = TRUE;
    HWND hNotify = m_hNotify;
    if (hNotify != NULL)
        ::PostMessageA(hNotify, m_nNotifyMessage, 0, 0);
}

// Takes the views of one slice and returns TRUE if there was one to take, the last one included;
// FALSE means that no copying is under way. With slices of 1000, a dictionary of 2500 entries is
// taken as 0 to 1000, 1000 to 2000 and 2000 to 2500, and the third call hands the copy over. Must
// run on the thread that changes the dictionary, because the views are taken without a lock.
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
    // The count is set again here because the dictionary may have grown or shrunk since ResetOpen
    // stored it.
    m_pCopying->nCount = m_nCopyCount;
    HandOver(std::move(m_pCopying));
    return TRUE;
}

// Passes a complete copy to the builder thread, which is started at the first need and then kept
// for later dictionaries. A copy that the thread has not yet picked up is replaced.
void CMemorySuggestions::HandOver(std::unique_ptr<COpenCopy> pCopy)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pCopy = std::move(pCopy);
        // Set under the same lock as the copy, so that the thread finds its finished index to be
        // the newest one.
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
                // The copy was already put where the thread would look for it, so it is taken back
                // before it is built here.
                std::lock_guard<std::mutex> lock(m_mutex);
                pHere = std::move(m_pCopy);
            }
            m_pOpenIndex = BuildCopy(*pHere, NULL);
            m_bOpenBuilding = FALSE;
            Changed();
            return;
        }
    }
    // The copy was stored under the mutex beforehand, so a thread not yet waiting finds it when it
    // checks the condition and no wake-up is lost.
    m_wake.notify_one();
}

// Waits for a copy, builds its index without holding the mutex, and publishes it if it is still
// wanted. The UI thread can therefore take the mutex briefly at any time during a long build.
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
            // Set under the same lock that takes the copy: StopReading sees either a waiting copy
            // it can drop or a reader it must wait for, with no gap between.
            m_bReading = TRUE;
        }
        std::shared_ptr<COpenMemory> pIndex = BuildCopy(*pCopy, &m_bStop);
        HWND hNotify = NULL;
        UINT nMessage = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bReading = FALSE;
            m_idle.notify_all();
            // On quitting, too, the loop goes round once more, and the wait at its top returns at
            // once.
            if (m_bQuit || !pIndex || m_nNewestCopy != pCopy->nId)
                continue;   // stopped, or a newer dictionary came meanwhile: this index is of no use
            m_pBuilt = std::move(pIndex);
            m_nBuiltId = pCopy->nId;
            // Copied under the lock and used after it, so that the message is posted without
            // holding the mutex.
            hNotify = m_hNotify;
            nMessage = m_nNotifyMessage;
        }
        m_built.notify_all();
        if (hNotify != NULL)
            ::PostMessageA(hNotify, nMessage, 0, 0);
    }
}

// The quit flag ends the waiting and the stop flag cuts a running build short, so the join doesn't
// last for a whole build.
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

// Makes the builder's index the one that searches use. The commits' part is kept: entries
// committed during the build may stand in the index with older texts, and Search leaves those out.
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

// For callers that need the index now: takes the remaining slices in one go, then waits for the
// builder up to the time given. When the time runs out the build goes on, and a later
// TakeBuiltOpen can still fetch its result.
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

// Keeps the index as it is and records the entry's new texts beside it, which spares a rebuild for
// each commit. Positions outside the dictionary are ignored.
void CMemorySuggestions::OnCommitted(const CDictionary& dict, int nPos)
{
    if (nPos < 0 || nPos >= dict.GetCount())
        return;
    // The sorted list is out of date only when a new position joins the set; committing the same
    // entry again leaves it valid. Requests already made hold their own reference to the old list.
    if (m_committed.insert(nPos).second)
        m_pCommittedSorted.reset();
    m_commits.SetEntry(nPos, dict.GetSource(nPos), dict.GetTranslation(nPos));
    Changed();
}

// The rows may be used again only if the generation, the position and the text all match. The same
// text at another position is a new question, since the search is given the position as well.
BOOL CMemorySuggestions::IsLastAnswer(LPCSTR lpszSource, int nPos) const
{
    return m_nRowsGeneration == m_nGeneration && m_nRowsPos == nPos && m_strRowsSource == lpszSource;
}

BOOL CMemorySuggestions::Answers(const CAnswer& answer, LPCSTR lpszSource, int nPos, UINT nGeneration)
{
    return answer.nGeneration == nGeneration && answer.nPos == nPos && answer.strSource == lpszSource;
}

// Decides whether a search goes to the asker thread. The open index and all files count together,
// and the limit itself is not yet large: with a limit of 1000, 600 open entries and 400 from files
// are searched at once, one more is not. While the open index is being built it counts as 0.
BOOL CMemorySuggestions::IsLarge() const
{
    size_t nEntries = m_pOpenIndex ? static_cast<size_t>(m_pOpenIndex->GetCount()) : 0;
    for (int i = 0; i < m_memory.GetSourceCount(); ++i)
        nEntries += static_cast<size_t>(m_memory.GetSource(i)->GetCount());
    return nEntries > static_cast<size_t>(m_nAskAtOnce);
}

// Gathers all that Search needs into one snapshot. The index, the list and the sources are shared
// pointers, so this object may replace its own while the asker thread is still using them.
std::unique_ptr<CMemorySuggestions::CRequest> CMemorySuggestions::MakeRequest(LPCSTR lpszSource, int nPos)
{
    if (!m_pCommittedSorted) {
        std::shared_ptr<std::vector<int> > pSorted = std::make_shared<std::vector<int> >(m_committed.begin(), m_committed.end());
        std::sort(pSorted->begin(), pSorted->end());
        m_pCommittedSorted = pSorted;
    }
    std::unique_ptr<CRequest> pRequest(new CRequest);
    pRequest->nGeneration = m_nGeneration;
    pRequest->nPos = nPos;
    pRequest->strSource = lpszSource;
    pRequest->pOpen = m_pOpenIndex;
    pRequest->pCommitted = m_pCommittedSorted;
    for (int i = 0; i < m_memory.GetSourceCount(); ++i)
        pRequest->arrSources.push_back(m_memory.GetSource(i));
    return pRequest;
}

// Works on the request and the answer alone and touches no member of this object, which is why it
// can run on either thread without the mutex.
void CMemorySuggestions::Search(const CRequest& request, CAnswer& rAnswer)
{
    rAnswer.nGeneration = request.nGeneration;
    rAnswer.nPos = request.nPos;
    rAnswer.strSource = request.strSource;
    LPCSTR lpszSource = request.strSource.c_str();
    // The open dictionary's hits are ranked first and only the best get their texts: a common text
    // may have thousands.
    if (request.pOpen) {
        std::vector<CMemoryHit> arrHits;
        request.pOpen->Find(lpszSource, MEMORY_DEFAULT_THRESHOLD, request.nPos, arrHits);
        // An entry committed since: the commits' part answers for that one.
        const std::vector<int>& arrCommitted = *request.pCommitted;
        // The committed entries go before the best are chosen; otherwise they would take places
        // that valid hits should have. The binary search relies on the list that MakeRequest
        // sorted.
        if (!arrCommitted.empty())
            arrHits.erase(std::remove_if(arrHits.begin(), arrHits.end(), [&arrCommitted](const CMemoryHit& hit) {
                              return std::binary_search(arrCommitted.begin(), arrCommitted.end(), hit.nEntry);
                          }), arrHits.end());
        size_t nTake = std::min(arrHits.size(), static_cast<size_t>(MAX_SUGGESTIONS));
        // Orders just the hits that are kept, the higher score first and the lower position at
        // equal scores: 90 at entry 7, 90 at entry 3 and 100 at entry 9 come out as 9, 3, 7.
        std::partial_sort(arrHits.begin(), arrHits.begin() + nTake, arrHits.end(), [](const CMemoryHit& a, const CMemoryHit& b) {
            return a.nScore != b.nScore ? a.nScore > b.nScore : a.nEntry < b.nEntry;
        });
        // For these hits the second value is the entry's position in the dictionary; for the file
        // hits below it is the index of the source.
        for (size_t i = 0; i < nTake; ++i)
            rAnswer.arrOpen.push_back(CFound{arrHits[i].nScore, arrHits[i].nEntry, request.pOpen->GetSource(arrHits[i].nEntry),
                                             request.pOpen->GetTranslation(arrHits[i].nEntry)});
    }
    CTranslationMemory files;   // shares the built sources, nothing else
    files.SetSources(request.arrSources);
    CMemoryQuery query(lpszSource, MAX_SUGGESTIONS);
    std::vector<CMemoryRankedHit> arrRanked;
    files.Rank(query, arrRanked);
    for (const CMemoryRankedHit& hit : arrRanked) {
        const CMemorySource& source = *files.GetSource(hit.nOrigin);
        rAnswer.arrFiles.push_back(CFound{hit.nScore, hit.nOrigin, source.GetSource(hit.nEntry), source.GetTranslation(hit.nEntry)});
    }
}

// Turns an answer into the rows shown and notes what they answer, for IsLastAnswer. The commits
// are searched here and not in Search, because OnCommitted changes them without a lock; this must
// therefore stay on the same thread as OnCommitted. The rows returned are overwritten by the next
// call.
const std::vector<CSuggestionRow>& CMemorySuggestions::Finish(const CAnswer& answer)
{
    LPCSTR lpszSource = answer.strSource.c_str();
    const int nPos = answer.nPos;
    m_nRowsGeneration = answer.nGeneration;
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
    struct COpenHit
    {
        int nScore;
        int nPos;
        int nEntry;      // in the answer, or (bCommitted) the position in the commits' part
        bool bCommitted;
    };
    std::vector<COpenHit> arrOpen;
    for (size_t i = 0; i < answer.arrOpen.size(); ++i)
        arrOpen.push_back(COpenHit{answer.arrOpen[i].nScore, answer.arrOpen[i].nOrigin, static_cast<int>(i), false});
    std::vector<CMemoryHit> arrHits;
    m_commits.Find(lpszSource, MEMORY_DEFAULT_THRESHOLD, nPos, arrHits);
    for (const CMemoryHit& hit : arrHits)
        arrOpen.push_back(COpenHit{hit.nScore, hit.nEntry, hit.nEntry, true});
    // The index part holds its own best already, so the best of both parts together are certain to
    // be among these.
    size_t nOpen = std::min(arrOpen.size(), static_cast<size_t>(MAX_SUGGESTIONS));
    std::partial_sort(arrOpen.begin(), arrOpen.begin() + nOpen, arrOpen.end(), [](const COpenHit& a, const COpenHit& b) {
        return a.nScore != b.nScore ? a.nScore > b.nScore : a.nPos < b.nPos;
    });
    for (size_t i = 0; i < nOpen; ++i) {
        const COpenHit& hit = arrOpen[i];
        // nEntry means a position in the commits' part in one case and an index into the answer in
        // the other, so the flag must be checked before it is used.
        if (hit.bCommitted)
            arrRanked.push_back(CRanked{hit.nScore, hit.nPos, m_commits.GetSource(hit.nEntry),
                                        m_commits.GetTranslation(hit.nEntry), m_strOpenName});
        else
            arrRanked.push_back(CRanked{hit.nScore, hit.nPos, answer.arrOpen[hit.nEntry].strSource.c_str(),
                                        answer.arrOpen[hit.nEntry].strTranslation.c_str(), m_strOpenName});
    }
    auto better = [](const CRanked& a, const CRanked& b) {
        return a.nScore != b.nScore ? a.nScore > b.nScore : a.nOrder < b.nOrder;
    };
    for (size_t i = 0; i < answer.arrFiles.size(); ++i) {
        const CFound& found = answer.arrFiles[i];
        // The large base puts file matches after the open dictionary's at equal scores: entry 5000
        // has order 5000, the first file match 2147418112. The request lists the sources in the
        // order of m_memory, so nOrigin fits both.
        arrRanked.push_back(CRanked{found.nScore, 0x7FFF0000 + static_cast<int>(i), found.strSource.c_str(),
                                    found.strTranslation.c_str(), FileNameOf(m_memory.GetOriginName(found.nOrigin))});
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
        // A text equal to the one asked for has nothing to mark; the others get the start and
        // length of each differing token in the row's own source text.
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

// Always returns rows, if need be by searching on the calling thread: first the rows at hand, then
// the answer the asker thread is working on, and last a search of its own.
const std::vector<CSuggestionRow>& CMemorySuggestions::SuggestFor(LPCSTR lpszSource, int nPos)
{
    if (IsLastAnswer(lpszSource, nPos))
        return m_arrRows;
    if (m_bAsked && m_nAskedGeneration == m_nGeneration && m_nAskedPos == nPos && m_strAskedSource == lpszSource) {
        // The other thread has this search: its answer comes sooner than a search here would.
        std::unique_ptr<CAnswer> pAnswer;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_answered.wait_for(lock, std::chrono::seconds(2), [&]() {
                // The second condition ends the wait when the thread has nothing left to do, so
                // that no answer is awaited that can't come. After two seconds the search is done
                // here instead.
                return (m_pAnswer && Answers(*m_pAnswer, lpszSource, nPos, m_nGeneration)) || (!m_pRequest && !m_bAsking);
            });
            pAnswer = std::move(m_pAnswer);
        }
        if (pAnswer && Answers(*pAnswer, lpszSource, nPos, m_nGeneration)) {
            m_bAsked = FALSE;
            return Finish(*pAnswer);
        }
    }
    std::unique_ptr<CRequest> pRequest = MakeRequest(lpszSource, nPos);
    CAnswer answer;
    Search(*pRequest, answer);
    return Finish(answer);
}

// Doesn't wait for a search of a large memory: NULL means that the asker thread has the question
// and that the notify message will follow, after which the same call returns the rows. A small
// memory, or a thread that couldn't be started, is served by SuggestFor directly.
const std::vector<CSuggestionRow>* CMemorySuggestions::SuggestionsIfReady(LPCSTR lpszSource, int nPos)
{
    if (IsLastAnswer(lpszSource, nPos))
        return &m_arrRows;
    if (m_bAskerFailed || !IsLarge())
        return &SuggestFor(lpszSource, nPos);
    std::unique_ptr<CAnswer> pAnswer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pAnswer = std::move(m_pAnswer);   // one for a row left meanwhile is dropped
    }
    if (pAnswer && Answers(*pAnswer, lpszSource, nPos, m_nGeneration)) {
        m_bAsked = FALSE;
        return &Finish(*pAnswer);
    }
    if (m_bAsked && m_nAskedGeneration == m_nGeneration && m_nAskedPos == nPos && m_strAskedSource == lpszSource)
        return NULL;   // asked already: the notify message tells when the answer is there
    std::unique_ptr<CRequest> pRequest = MakeRequest(lpszSource, nPos);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // There is room for one waiting request, so quick moves through the rows leave just the
        // latest one waiting.
        m_pRequest = std::move(pRequest);   // a search not yet begun for a row left is given up
        m_bQuitAsker = FALSE;
    }
    if (!m_asker.joinable()) {
        try {
            m_asker = std::thread(&CMemorySuggestions::RunAsker, this);
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pRequest.reset();
            }
            // Starting the thread is not tried again; later calls go straight to SuggestFor.
            m_bAskerFailed = TRUE;
            return &SuggestFor(lpszSource, nPos);
        }
    }
    // Noted only now that the thread exists, because SuggestFor waits for an answer on the
    // strength of this flag.
    m_bAsked = TRUE;
    m_nAskedGeneration = m_nGeneration;
    m_nAskedPos = nPos;
    m_strAskedSource = lpszSource;
    m_wakeAsker.notify_one();
    return NULL;
}

void CMemorySuggestions::RunAsker()
{
    for (;;) {
        std::unique_ptr<CRequest> pRequest;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wakeAsker.wait(lock, [this]() { return m_bQuitAsker || m_pRequest; });
            if (m_bQuitAsker)
                return;
            pRequest = std::move(m_pRequest);
            // Set together with taking the request, so that StopReading and SuggestFor can't find
            // the request gone and no search running.
            m_bAsking = TRUE;
        }
        std::unique_ptr<CAnswer> pAnswer(new CAnswer);
        Search(*pRequest, *pAnswer);
        // The index (with its views of the dictionary's texts) is let go before the UI thread hears
        // that the search is over.
        pRequest.reset();
        HWND hNotify = NULL;
        UINT nMessage = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The search ends and its answer appears under one lock; SuggestFor would otherwise
            // see an idle thread without an answer and search again. An answer that has become
            // outdated is stored too and is refused by its generation.
            m_bAsking = FALSE;
            m_idle.notify_all();
            if (m_bQuitAsker)
                return;
            m_pAnswer = std::move(pAnswer);
            hNotify = m_hNotify;
            nMessage = m_nNotifyMessage;
        }
        m_answered.notify_all();
        if (hNotify != NULL)
            ::PostMessageA(hNotify, nMessage, 0, 0);
    }
}

// A request not yet begun is dropped, but a search already running is finished before the join
// returns.
void CMemorySuggestions::StopAsker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuitAsker = TRUE;
        m_pRequest.reset();
    }
    m_wakeAsker.notify_one();
    if (m_asker.joinable())
        m_asker.join();
}

// Tells an empty result that may still change, while the files are being read, from a final one.
CString CMemorySuggestions::DescribeNone() const
{
    if (IsLoading())
        return "Reading the translation memory...";
    return "No suggestions";
}
