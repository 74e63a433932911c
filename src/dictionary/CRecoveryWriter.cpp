// CRecoveryWriter: the journal's writing thread and its queue.
#include "dictionary/CRecoveryWriter.h"

CRecoveryWriter::CRecoveryWriter() : m_bBusy(FALSE), m_bStop(FALSE), m_bCancel(false), m_bSkipCopies(false), m_bFailed(false) {}

CRecoveryWriter::~CRecoveryWriter()
{
    Close();
}

BOOL CRecoveryWriter::Start(LPCSTR lpszFolder)
{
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
    m_pFile = std::move(pFile);
    m_bStop = FALSE;
    m_bCancel = false;
    m_bSkipCopies = false;
    m_bFailed = false;
    m_thread = std::thread(&CRecoveryWriter::Run, this);
}

CString CRecoveryWriter::GetPath() const
{
    return m_pFile != nullptr ? m_pFile->GetPath() : CString();
}

void CRecoveryWriter::Post(std::string records)
{
    if (m_pFile == nullptr)
        return;
    CJob job;
    job.records = std::move(records);
    job.nType = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CRecoveryWriter::PostRecord(DWORD nType, std::string payload)
{
    if (m_pFile == nullptr)
        return;
    CJob job;
    job.records = std::move(payload);
    job.nType = nType;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CRecoveryWriter::PostBaseFile(LPCSTR lpszPath, const CFileStamp& stamp)
{
    if (m_pFile == nullptr)
        return;
    CJob job;
    job.nType = 0;
    job.strBasePath = lpszPath;
    job.stamp = stamp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

BOOL CRecoveryWriter::WaitWritten()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_written.wait(lock, [this] { return (m_jobs.empty() && !m_bBusy) || !m_thread.joinable(); });
    return !m_bFailed.load();
}

BOOL CRecoveryWriter::ReleaseBaseFiles()
{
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
            bOk = bOk && m_pFile->Append(pending);
            pending.clear();
            if (job.nType != 0)
                bOk = bOk && m_pFile->AppendRecord(job.nType, job.records);
            else
                bOk = bOk && m_pFile->AppendBaseFile(job.strBasePath, job.stamp, &m_bSkipCopies);
        }
        if (!m_bCancel.load())
            bOk = bOk && m_pFile->Append(pending) && m_pFile->Flush();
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
    if (m_pFile == nullptr)
        return;
    m_bCancel = true;
    m_bSkipCopies = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.clear();
    }
    Stop();
    m_pFile->Discard();
    m_pFile.reset();
}

void CRecoveryWriter::Close()
{
    if (m_pFile == nullptr)
        return;
    Stop();
    m_pFile->Close();
    m_pFile.reset();
}
