// CRecoveryWriter: writes a recovery journal on a thread of its own, in the order the records are posted.
#pragma once

#include "dictionary/CRecoveryFile.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// The caller's thread only copies records into the queue: writing, copying a base file and
// flushing happen on the writer's thread, so that the caller never waits for the disk.
class CRecoveryWriter
{
public:
    CRecoveryWriter();
    // Writes what is queued, then closes the journal and leaves it (as Close).
    ~CRecoveryWriter();

    // Begins a new journal in the folder; FALSE when it cannot be created.
    BOOL Start(LPCSTR lpszFolder);
    // Goes on with a journal already open (one taken over from an earlier run).
    void Adopt(std::unique_ptr<CRecoveryFile> pFile);
    BOOL IsActive() const { return m_bActive; }
    CString GetPath() const;

    // Queues whole records.
    void Post(std::string records);
    // Queues a record's type and payload: its checksum is made on the writer's thread.
    void PostRecord(DWORD nType, std::string payload);
    // Queues a new beginning: a new journal of the head records and a snapshot with this payload
    // takes the place of the present one once it is written, so that a journal does not grow by
    // a whole dictionary at each merge.
    void PostRestart(std::string head, std::string snapshot);
    // Queues the base: the bytes of the dictionary file, if it still has this stamp when it is copied.
    void PostBaseFile(LPCSTR lpszPath, const CFileStamp& stamp);

    // Waits until everything queued is written and flushed; FALSE when a write failed.
    BOOL WaitWritten();
    // Gives up copying base files (the base is then named by its path) and waits until everything
    // queued is written: the dictionary file is then held by no one here, and may be replaced.
    BOOL ReleaseBaseFiles();
    // Stops at once (a base copy under way is given up), deletes the journal.
    void Discard();
    // Writes what is queued, stops and closes the journal, which stays for the next start.
    void Close();
    // FALSE once a write has failed (the disk is full, the folder has gone).
    BOOL IsHealthy() const { return !m_bFailed.load(); }

private:
    CRecoveryWriter(const CRecoveryWriter&) = delete;
    CRecoveryWriter& operator=(const CRecoveryWriter&) = delete;

    struct CJob
    {
        std::string records;   // records to append; with a type the payload of one; with a path nothing
        DWORD nType;           // 0, or the type of the record whose payload is in records
        std::string head;      // with bRestart: the records before the snapshot of a new journal
        BOOL bRestart;
        CString strBasePath;   // a base file to copy
        CFileStamp stamp;

        CJob() : nType(0), bRestart(FALSE) {}
    };

    void Run();
    void Stop();
    void Queue(CJob job);
    BOOL Restart(const CJob& job);

    std::unique_ptr<CRecoveryFile> m_pFile;   // replaced by the writer's thread on a restart
    mutable std::mutex m_fileMutex;            // guards m_pFile while the thread runs
    std::string m_strFolder;                   // where the journal lies
    BOOL m_bActive;                            // a journal is open (the caller's thread only)
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // jobs arrived, or stop
    std::condition_variable m_written;   // the queue has been written
    std::deque<CJob> m_jobs;
    BOOL m_bBusy;                        // the thread is writing jobs it took
    BOOL m_bStop;
    std::atomic<bool> m_bCancel;         // give up the job under way
    std::atomic<bool> m_bSkipCopies;     // name base files by path instead of copying them
    std::atomic<bool> m_bFailed;
};
