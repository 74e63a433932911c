// CMemorySuggestions: the program's translation memory (the open dictionary and the memory files) and the suggestions it gives an entry.
#pragma once

#include "framework/base/CString.h"
#include "memory/CTranslationMemory.h"
#include "views/CSuggestionStrip.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class CDictionary;

// Everything here belongs to the UI thread. The memory files are read elsewhere and handed over
// built (SetSources); the open dictionary's part follows its commits (OnCommitted) and is taken
// anew when the dictionary changes as a whole (ResetOpen). Every change of either counts up the
// generation, so that suggestions shown before are known to be out of date.
//
// The open dictionary's part is an index of its translated entries as they were at its last change
// as a whole (a COpenMemory holding views of the dictionary's texts, no copies) and a small part that
// follows the commits since: a committed entry is found there only. A large dictionary's views are
// taken in slices between the program's messages (ContinueOpen, the notify message asking for the
// next one), and its index is built from them on a thread of its own, so that neither opening it nor
// the keys wait for the index: the thread posts the notify message when it is done, and TakeBuiltOpen
// takes the index over. That thread reads only the texts the views point to, which the dictionary
// never changes or moves until it is cleared or loaded again; before that, ForgetOpen (or ResetOpen,
// for a dictionary swapped in whose old texts still live) stops it and waits until it has. It makes
// and drops no CString, so that no string buffer is shared with the UI thread.
class CMemorySuggestions
{
public:
    enum { MAX_SUGGESTIONS = CSuggestionStrip::ROWS };
    // Dictionaries of up to this many entries have their part built at once, on the UI thread.
    enum { BUILD_AT_ONCE = 20000 };
    // Entries whose views are taken in one slice of a large dictionary (well under a millisecond).
    enum { COPY_SLICE = 65536 };

    CMemorySuggestions();
    ~CMemorySuggestions();

    void SetSources(const std::vector<std::shared_ptr<const CMemorySource> >& arrSources);
    // The memory files are being read (the strip says so while it has nothing to show).
    void SetLoading(BOOL bLoading);
    BOOL IsLoading() const { return m_bLoading || m_bOpenBuilding; }
    // The dictionary's translated entries become the open part; lpszName is what its suggestions
    // show as their origin.
    void ResetOpen(const CDictionary& dict, LPCSTR lpszName);
    // The dictionary is about to be cleared or loaded again: the open part lets go of its texts (and
    // the thread building it stops reading them) before they go.
    void ForgetOpen();
    // A translation was committed (set, changed or cleared) at position nPos of the dictionary.
    void OnCommitted(const CDictionary& dict, int nPos);
    // The window told (with message nMessage) when a part built in the background is ready.
    void SetNotifyWindow(HWND hWnd, UINT nMessage);
    // Takes the next slice of a large dictionary's views (all of them go to the thread); TRUE when
    // there was one to take.
    BOOL ContinueOpen(const CDictionary& dict);
    // Takes over the index built in the background when it is ready; TRUE when it was taken.
    BOOL TakeBuiltOpen();
    // Takes the rest, waits until the index is built and takes it (benchmarks, tests); FALSE on time-out.
    BOOL WaitOpenBuilt(const CDictionary& dict, DWORD nMilliseconds);
    BOOL IsBuildingOpen() const { return m_bOpenBuilding; }

    // The suggestions for the source text of entry nPos (which is never its own suggestion), best
    // first, at most MAX_SUGGESTIONS. The answer is kept until the entry, its text or the memory
    // changes, so that asking again for the same entry costs nothing.
    const std::vector<CSuggestionRow>& SuggestFor(LPCSTR lpszSource, int nPos);
    // The same when it is known without searching a large memory; otherwise the search is handed to
    // the other thread (the notify window is told when it is done) and the answer is NULL.
    const std::vector<CSuggestionRow>* SuggestionsIfReady(LPCSTR lpszSource, int nPos);
    // Memories (the open dictionary's index and the files) of more entries than this are searched on
    // the other thread; smaller ones cost well under a millisecond and are searched at once.
    enum { ASK_AT_ONCE = 20000 };
    void SetAskAtOnce(int nEntries) { m_nAskAtOnce = nEntries; }
    // What the strip shows when there is no suggestion.
    CString DescribeNone() const;

    UINT GetGeneration() const { return m_nGeneration; }
    CTranslationMemory& GetMemory() { return m_memory; }
    const CTranslationMemory& GetMemory() const { return m_memory; }

    // The last part of a path (after its last '\\' or '/').
    static CString FileNameOf(LPCSTR lpszPath);

private:
    CMemorySuggestions(const CMemorySuggestions&) = delete;
    CMemorySuggestions& operator=(const CMemorySuggestions&) = delete;

    void Changed() { ++m_nGeneration; }

    // The views of the translated entries, for the thread to build the index from.
    struct COpenCopy
    {
        UINT nId;
        int nCount;   // the dictionary's entries
        std::vector<COpenMemory::CTextView> arrViews;
    };
    static std::shared_ptr<COpenMemory> BuildCopy(COpenCopy& copy, const std::atomic<bool>* pbStop);
    // Stops the thread building an index and waits until it has (it reads the dictionary's texts).
    void StopReading(UINT nNewestCopy);
    void HandOver(std::unique_ptr<COpenCopy> pCopy);
    void RunBuilder();
    void StopBuilder();

    // A search as the other thread gets it, and its answer: no CString in either.
    struct CRequest
    {
        UINT nGeneration;
        int nPos;
        std::string strSource;
        std::shared_ptr<const COpenMemory> pOpen;
        std::shared_ptr<const std::vector<int> > pCommitted;   // sorted: their index hits are not taken
        std::vector<std::shared_ptr<const CMemorySource> > arrSources;
    };
    struct CFound
    {
        int nScore;
        int nOrigin;   // the position in the open dictionary, or the file's index
        std::string strSource;
        std::string strTranslation;
    };
    struct CAnswer
    {
        UINT nGeneration;
        int nPos;
        std::string strSource;
        std::vector<CFound> arrOpen;    // the index's best, best first
        std::vector<CFound> arrFiles;   // the files' best, best first
    };
    std::unique_ptr<CRequest> MakeRequest(LPCSTR lpszSource, int nPos);
    static void Search(const CRequest& request, CAnswer& rAnswer);
    // The rows of an answer, with the commits' part's matches: they become the last answer.
    const std::vector<CSuggestionRow>& Finish(const CAnswer& answer);
    BOOL IsLastAnswer(LPCSTR lpszSource, int nPos) const;
    static BOOL Answers(const CAnswer& answer, LPCSTR lpszSource, int nPos, UINT nGeneration);
    BOOL IsLarge() const;
    void RunAsker();
    void StopAsker();

    CTranslationMemory m_memory;        // the memory files (its own open part stays empty)
    std::shared_ptr<const COpenMemory> m_pOpenIndex;   // the open dictionary at its last whole change; NULL while built
    // The entries committed since, by position (the part holds only the positions given to it).
    COpenMemory m_commits;
    std::unordered_set<int> m_committed;   // their positions
    BOOL m_bOpenBuilding;
    UINT m_nOpenId;                     // the copy the index in use, or being built, was made from
    std::unique_ptr<COpenCopy> m_pCopying;   // the views of a large dictionary being taken
    int m_nCopyNext;                    // its next position to copy
    int m_nCopyCount;                   // the dictionary's entries when the copy began
    HWND m_hNotify;
    UINT m_nNotifyMessage;
    std::thread m_builder;
    std::mutex m_mutex;
    std::condition_variable m_wake;     // a copy to build, or quit
    std::condition_variable m_built;    // a part was built
    std::unique_ptr<COpenCopy> m_pCopy;     // waiting for the thread
    std::shared_ptr<COpenMemory> m_pBuilt;   // built and not yet taken
    UINT m_nBuiltId;
    UINT m_nNewestCopy;                 // read by the thread: a copy older than this is given up
    BOOL m_bQuit;
    BOOL m_bReading;                    // the thread is building an index (reading the dictionary's texts)
    std::condition_variable m_idle;     // it stopped reading
    std::atomic<bool> m_bStop;          // asks it to stop at once
    std::shared_ptr<const std::vector<int> > m_pCommittedSorted;   // made again after a commit
    int m_nAskAtOnce;
    std::thread m_asker;                // searches a large memory
    BOOL m_bAskerFailed;                // no thread could be made: searched here
    std::condition_variable m_wakeAsker;
    std::condition_variable m_answered;
    std::unique_ptr<CRequest> m_pRequest;   // waiting for the asker (a newer one takes its place)
    std::unique_ptr<CAnswer> m_pAnswer;     // given and not yet taken
    BOOL m_bAsking;                     // the asker is searching (it may read the dictionary's texts)
    BOOL m_bQuitAsker;
    BOOL m_bAsked;                      // the asker has, or had, the search for what follows
    UINT m_nAskedGeneration;
    int m_nAskedPos;
    std::string m_strAskedSource;
    CString m_strOpenName;
    BOOL m_bLoading;
    UINT m_nGeneration;
    // The last answer and what it was for.
    std::vector<CSuggestionRow> m_arrRows;
    int m_nRowsPos;
    CString m_strRowsSource;
    UINT m_nRowsGeneration;
};
