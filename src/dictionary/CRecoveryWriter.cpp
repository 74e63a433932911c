// CRecoveryWriter: the journal's writing thread and its queue.
#include "dictionary/CRecoveryWriter.h"

namespace
{
// Cuts at the last separator of either kind, so "a/b\c.j" gives "a/b". A path with no separator
// gives an empty folder.
std::string FolderOf(const CString& path)
{
    std::string s = path.GetString();
    size_t n = s.find_last_of("\\/");
    return n == std::string::npos ? std::string() : s.substr(0, n);
}
} // namespace

CRecoveryWriter::CRecoveryWriter()
    : m_bActive(FALSE), m_bBusy(FALSE), m_bStop(FALSE), m_bCancel(false), m_bSkipCopies(false), m_bFailed(false)
{
}

CRecoveryWriter::~CRecoveryWriter()
{
    Close();
}

BOOL CRecoveryWriter::Start(LPCSTR lpszFolder)
{
    // The earlier journal goes first, so a failed Create leaves the writer inactive with no
    // journal at all.
    Discard();
    std::unique_ptr<CRecoveryFile> pFile(new CRecoveryFile);
    if (!pFile->Create(lpszFolder))
        return FALSE;
    Adopt(std::move(pFile));
    return TRUE;
}

void CRecoveryWriter::Adopt(std::unique_ptr<CRecoveryFile> pFile)
{
    Discard();
    // Read before the move on the next line empties pFile. Restart creates its new journal in this
    // folder.
    m_strFolder = FolderOf(pFile->GetPath());
    m_pFile = std::move(pFile);
    m_bActive = TRUE;
    m_bStop = FALSE;
    m_bCancel = false;
    m_bSkipCopies = false;
    m_bFailed = false;
    // Started last, because Run reads the file and the flags from its first moment. Discard has
    // joined any earlier thread, so they were set without a lock.
    m_thread = std::thread(&CRecoveryWriter::Run, this);
}

CString CRecoveryWriter::GetPath() const
{
    // A copy of its own: the writer's thread may drop the path it is copied from.
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_pFile != nullptr ? CString(m_pFile->GetPath().GetString()) : CString();
}

void CRecoveryWriter::Queue(CJob job)
{
    // Without an open journal the job is dropped silently.
    if (!m_bActive)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CRecoveryWriter::Post(std::string records)
{
    CJob job;
    job.records = std::move(records);
    Queue(std::move(job));
}

// nType must not be 0: Run would then append the payload as finished records.
void CRecoveryWriter::PostRecord(DWORD nType, std::string payload)
{
    CJob job;
    job.records = std::move(payload);
    job.nType = nType;
    Queue(std::move(job));
}

void CRecoveryWriter::PostRestart(std::string head, std::string snapshot)
{
    CJob job;
    job.head = std::move(head);
    job.records = std::move(snapshot);
    job.nType = RR_SNAPSHOT;
    job.bRestart = TRUE;
    Queue(std::move(job));
}

void CRecoveryWriter::PostBaseFile(LPCSTR lpszPath, const CFileStamp& stamp)
{
    CJob job;
    job.strBasePath = lpszPath;
    job.stamp = stamp;
    Queue(std::move(job));
}

// The new journal is written whole before the present one goes: a kill in between leaves two, the
// present one complete, the new one at worst torn.
BOOL CRecoveryWriter::Restart(const CJob& job)
{
    std::unique_ptr<CRecoveryFile> pNew(new CRecoveryFile);
    // When no second file can be created, the head and snapshot go on the end of the present
    // journal, which then grows instead of being replaced.
    if (!pNew->Create(m_strFolder.c_str()))
        return m_pFile->Append(job.head) && m_pFile->AppendRecord(RR_SNAPSHOT, job.records);
    if (!pNew->Append(job.head) || !pNew->AppendRecord(RR_SNAPSHOT, job.records) || !pNew->Flush())
    {
        pNew->Discard();
        return FALSE;
    }
    std::unique_ptr<CRecoveryFile> pOld;
    {
        // Held for the exchange of pointers only, so GetPath never waits for the disk work around
        // it.
        std::lock_guard<std::mutex> lock(m_fileMutex);
        pOld = std::move(m_pFile);
        m_pFile = std::move(pNew);
    }
    pOld->Discard();
    return TRUE;
}

BOOL CRecoveryWriter::WaitWritten()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, since Run empties it before it writes. Without a thread nobody
    // would notify, so the wait ends at once.
    m_written.wait(lock, [this] { return (m_jobs.empty() && !m_bBusy) || !m_thread.joinable(); });
    return !m_bFailed.load();
}

BOOL CRecoveryWriter::ReleaseBaseFiles()
{
    // AppendBaseFile gets this flag by address, so setting it can also reach a copy already under
    // way. It is cleared only after the queue has drained.
    m_bSkipCopies = true;
    BOOL bOk = WaitWritten();
    m_bSkipCopies = false;
    return bOk;
}

void CRecoveryWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
        if (m_jobs.empty())
            break;   // stopped, all written
        std::deque<CJob> jobs;
        // Takes the whole batch and marks it busy under one lock, so WaitWritten can't see an
        // empty queue and an idle thread in between.
        jobs.swap(m_jobs);
        m_bBusy = TRUE;
        lock.unlock();
        // Records that follow each other go to the file in one write.
        std::string pending;
        BOOL bOk = TRUE;
        for (CJob& job : jobs)
        {
            if (m_bCancel.load())
                break;
            if (job.strBasePath.IsEmpty() && job.nType == 0)
            {
                pending += job.records;
                continue;
            }
            // Gathered records go out before the job that follows them, which keeps the posted
            // order: plain A and B, typed R, plain C become writes of A+B, R and C. After a
            // failure, && skips the rest of the batch.
            bOk = bOk && m_pFile->Append(pending);
            pending.clear();
            if (job.bRestart)
                bOk = bOk && Restart(job);
            else if (job.nType != 0)
                bOk = bOk && m_pFile->AppendRecord(job.nType, job.records);
            else
                bOk = bOk && m_pFile->AppendBaseFile(job.strBasePath, job.stamp, &m_bSkipCopies);
        }
        if (!m_bCancel.load())
            bOk = bOk && m_pFile->Append(pending) && m_pFile->Flush();
        // A cancelled batch doesn't count as failed, as its journal is about to be deleted. The
        // flag is set before the notify, so a woken WaitWritten sees it.
        if (!bOk && !m_bCancel.load())
            m_bFailed = true;
        lock.lock();
        m_bBusy = FALSE;
        m_written.notify_all();
    }
    m_bBusy = FALSE;
    m_written.notify_all();
}

void CRecoveryWriter::Stop()
{
    if (m_thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock, or Run could test its condition, miss the change and sleep
            // through the notify. Jobs still queued are written before Run ends.
            m_bStop = TRUE;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.clear();
    m_bStop = FALSE;
}

void CRecoveryWriter::Discard()
{
    if (!m_bActive)
        return;
    // Both flags come before the queue is cleared: one ends the batch between jobs, the other is
    // for a base copy in progress.
    m_bCancel = true;
    m_bSkipCopies = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.clear();
    }
    Stop();
    m_pFile->Discard();
    std::lock_guard<std::mutex> lock(m_fileMutex);
    m_pFile.reset();
    m_bActive = FALSE;
}

void CRecoveryWriter::Close()
{
    if (!m_bActive)
        return;
    // With m_bCancel unset, the join inside waits until the queue is written. Only then may this
    // thread touch the file.
    Stop();
    m_pFile->Close();
    std::lock_guard<std::mutex> lock(m_fileMutex);
    m_pFile.reset();
    m_bActive = FALSE;
}
