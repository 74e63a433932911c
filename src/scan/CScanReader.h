// CScanReader: the files of a folder walk, read ahead on worker threads and handed out whole, in walk order.
#pragma once

#include "framework/base/Afx.h"
#include "scan/CFolderWalker.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CDictionary;

// Walks like CFolderWalker and hands out the same files in the same order. While the calling thread
// works on one file, worker threads open and read the next ones. The walk itself, the scanning and
// every string of the framework stay on the calling thread; the workers make only kernel calls.
//
//     CScanReader reader;
//     reader.Start(folder, masks, bRecurse);
//     while (reader.Next())
//         reader.ScanInto(dict);   // what ScanFileInto(dict, reader.GetFilePath()) would do
//
// Memory: at most READ_AHEAD_FILES files and about READ_AHEAD_BYTES of contents are held ahead;
// a file larger than WHOLE_FILE_LIMIT is not read ahead but scanned from the file by ScanInto.
class CScanReader
{
public:
    enum
    {
        READ_AHEAD_FILES = 256,
        READ_AHEAD_BYTES = 32 * 1024 * 1024,
        WHOLE_FILE_LIMIT = 4 * 1024 * 1024
    };

    // nReaders worker threads; 0 reads every file on the calling thread, one after the other, when it
    // is scanned. -1 picks a number that suits the machine.
    explicit CScanReader(int nReaders = -1);
    ~CScanReader();

    // Prepares a walk as CFolderWalker::Start does; a walk under way is abandoned.
    void Start(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse);
    // TRUE when there is a next file (GetFilePath), or a folder of the walk that could not be listed
    // (IsFolder); FALSE when the walk is over.
    BOOL Next();

    // Full path of the current file (or folder), as shown, and its folder (with a trailing separator).
    const CString& GetFilePath() const { return m_strPath; }
    const CString& GetFolder() const { return m_strFolder; }
    // TRUE when the current item is a folder that could not be listed: ScanInto fails with the reason.
    BOOL IsFolder() const { return m_bFolder; }
    // Files handed out by Next since Start.
    int GetFileCount() const { return m_nFiles; }

    // Scans the current file into the dictionary with the messages and result of
    // ScanFileInto(dict, GetFilePath()): FALSE, with GetLastError set, when it cannot be opened (or is a
    // folder that could not be listed).
    BOOL ScanInto(CDictionary& dict);

    // The contents of the current file when they were read ahead (they may be changed in place);
    // FALSE when it could not be opened, is no regular file, is too large to be held, or the
    // reader works without threads.
    BOOL GetContents(char*& rpData, size_t& rnLength);

    // Ends the walk: the workers stop, what they read is dropped, Next returns FALSE.
    void Stop();

    // Worker threads this reader starts (0: none).
    int GetReaderCount() const { return m_nReaders; }

private:
    CScanReader(const CScanReader&) = delete;
    CScanReader& operator=(const CScanReader&) = delete;

    enum ItemState
    {
        ITEM_WAITING,  // not taken by a worker yet
        ITEM_READING,  // a worker opens and reads it
        ITEM_DONE      // the outcome below is final
    };
    enum ItemOutcome
    {
        OUTCOME_READ,        // the contents are held
        OUTCOME_NOT_OPENED,  // dwError says why
        OUTCOME_NOT_REGULAR, // a pipe, socket or device: not scanned
        OUTCOME_TOO_LARGE,   // left to the calling thread, which reads it piece by piece
        OUTCOME_NOT_LISTED   // a folder that could not be listed: dwError says why
    };
    struct CItem
    {
        // The calling thread's alone:
        CString strPath;
        CString strFolder;
        // Set before the item is queued, read by a worker:
        CSystemPath path;
        // Guarded by m_lock until the state is ITEM_DONE:
        ItemState nState = ITEM_WAITING;
        ItemOutcome nOutcome = OUTCOME_NOT_OPENED;
        DWORD dwError = ERROR_SUCCESS;
        std::unique_ptr<char[]> data;
        size_t nLength = 0;
        size_t nReserved = 0;  // bytes counted against the budget
    };

    // Scans the current file, opened by its system path, from the file itself.
    BOOL ScanFromFile(CDictionary& dict);
    void StartWorkers();
    void StopWorkers();
    void TopUp();
    void WorkerLoop();
    // Reads the item's file whole (no lock held); nReserved is what the worker holds for it.
    void ReadItem(CItem& item, std::unique_lock<std::mutex>& lock);
    BOOL IsHead(const CItem& item) const { return !m_queue.empty() && m_queue.front().get() == &item; }

    int m_nReaders;
    CFolderWalker m_walker;
    BOOL m_bWalkDone;
    CString m_strPath;
    CString m_strFolder;
    CSystemPath m_path;                 // the current file as the system takes it
    BOOL m_bFolder;                     // the current item is a folder that could not be listed
    DWORD m_dwFolderError;              // why (without workers)
    int m_nFiles;
    std::unique_ptr<CItem> m_pCurrent;  // the file handed out last (read-ahead mode)

    std::mutex m_lock;
    // Every wake-up costs a round trip to the system (under Wine to its server), so each side is
    // woken only when it waits for what has just happened.
    std::condition_variable m_workReady;   // workers: an item to take, or stop
    std::condition_variable m_roomReady;   // workers: bytes freed or the head moved on, or stop
    std::condition_variable m_itemDone;    // the calling thread: the head became ITEM_DONE
    int m_nIdle;                           // workers waiting on m_workReady
    int m_nWaitingForRoom;                 // workers waiting on m_roomReady
    BOOL m_bWaitingForHead;                // the calling thread waits on m_itemDone
    std::deque<std::unique_ptr<CItem> > m_queue; // files after the current one, in walk order
    size_t m_nNextToTake;                  // index in m_queue of the first ITEM_WAITING item
    size_t m_nBytesHeld;
    BOOL m_bStopping;
    std::vector<std::thread> m_threads;
};
