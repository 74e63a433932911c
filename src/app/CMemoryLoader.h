// CMemoryLoader: reads the translation memory's files on a thread of its own and hands what it built to the UI thread.
#pragma once

#include "framework/base/CFile.h"
#include "framework/base/CString.h"
#include "memory/CMemorySource.h"

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What one load gives: a built source for each file that could be read, in the list's order, and a
// message for each that could not ("old.dic: no such file"); those are passed over.
struct CMemoryLoad
{
    std::vector<std::shared_ptr<const CMemorySource> > arrSources;
    std::vector<std::string> arrFailures;
};

// The thread that calls Load gets the result from its message loop (a message to a window of the
// loader's own), so the program never waits for the disk or the index. A newer Load replaces the one
// still running: the older result is never delivered. A file read before and unchanged since (same
// size and time) is not read again. The readers on the loader's thread may make and drop CStrings of
// their own (the exchange formats' readers do); none is shared with the UI thread.
class CMemoryLoader
{
public:
    typedef std::function<void(const CMemoryLoad&)> Deliver;

    CMemoryLoader();
    // Waits for the file being read, then lets the thread go.
    ~CMemoryLoader();

    // Starts reading the files; fnDeliver runs on this thread when all are read (at once, without
    // a thread, for an empty list). FALSE when the thread or its window could not be made.
    BOOL Load(const std::vector<CString>& arrFiles, Deliver fnDeliver);
    // A load has been started and not yet delivered.
    BOOL IsLoading() const { return m_nDelivered != m_nRequested; }
    // Handles the loader's messages until the load in progress is delivered; FALSE when that took
    // longer than nMilliseconds.
    BOOL WaitDelivered(DWORD nMilliseconds);
    // Gives up the load in progress and ends the thread.
    void Stop();

    // The message an existing result comes with, to the loader's window.
    enum { WM_MEMORY_LOADED = WM_APP + 0x21 };

private:
    CMemoryLoader(const CMemoryLoader&) = delete;
    CMemoryLoader& operator=(const CMemoryLoader&) = delete;

    struct CCached
    {
        CFileStamp stamp;
        std::shared_ptr<const CMemorySource> pSource;
    };
    typedef std::map<std::string, CCached> CCache;   // by the path in upper case
    struct CJob
    {
        UINT nId;
        std::vector<std::string> arrFiles;
        CCache cache;
    };
    struct CResult
    {
        UINT nId;
        CMemoryLoad load;
        CCache cache;   // the files read, for the next load
    };

    BOOL EnsureWindow();
    void Run();
    // Reads the job's files; FALSE when a newer job came meanwhile (the result is then of no use).
    BOOL ReadFiles(const CJob& job, CResult& rResult);
    void OnLoaded(CResult* pResult);
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;            // a message-only window of the calling thread
    Deliver m_fnDeliver;
    UINT m_nRequested;      // the last load asked for
    UINT m_nDelivered;      // the last load handed over (or given up)
    CCache m_cache;         // the UI thread's: the sources of the files read last

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unique_ptr<CJob> m_pJob;   // the job waiting for the thread
    UINT m_nNewest;                 // the newest job's id, read by the thread between files
    BOOL m_bQuit;
};
