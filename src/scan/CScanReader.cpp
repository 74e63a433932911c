// CScanReader: worker threads open and read the next files of the walk while the calling thread scans.
#include "scan/CScanReader.h"
#include "dictionary/CDictionary.h"
#include "scan/ScanContents.h"

#include <stdlib.h>
#include <string.h>

#include <system_error>

namespace
{

const int kMaxReaders = 8;

int DefaultReaderCount()
{
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown; that counts as one. Two
    // processors give 2 readers, sixteen give 4.
    if (n <= 1)
        return 1;
    return n > 4 ? 4 : (int)n;
}

} // namespace

CScanReader::CScanReader(int nReaders)
    : m_nReaders(nReaders < 0 ? DefaultReaderCount() : (nReaders > kMaxReaders ? kMaxReaders : nReaders)),
      m_bWalkDone(TRUE), m_bFolder(FALSE), m_dwFolderError(ERROR_SUCCESS), m_nFiles(0), m_nIdle(0), m_nWaitingForRoom(0), m_bWaitingForHead(FALSE),
      m_nNextToTake(0), m_nBytesHeld(0), m_bStopping(FALSE)
{
}

CScanReader::~CScanReader()
{
    // Destroying a std::thread that is still joinable ends the program, so the workers are joined
    // before the members go.
    StopWorkers();
}

void CScanReader::Start(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse)
{
    Stop();
    m_walker.Start(lpszFolder, lpszMasks, bRecurse);
    m_bWalkDone = FALSE;
    m_nFiles = 0;
    if (m_nReaders > 0 && m_threads.empty())
        StartWorkers();
}

void CScanReader::Stop()
{
    StopWorkers();
    m_queue.clear();
    m_pCurrent.reset();
    m_nNextToTake = 0;
    m_nBytesHeld = 0;
    m_bWalkDone = TRUE;
    m_strPath.Empty();
    m_strFolder.Empty();
    m_path.clear();
    m_bFolder = FALSE;
}

void CScanReader::StartWorkers()
{
    m_bStopping = FALSE;
    for (int i = 0; i < m_nReaders; ++i)
    {
        try
        {
            m_threads.emplace_back(&CScanReader::WorkerLoop, this);
        }
        catch (const std::system_error&)
        {
            break; // fewer readers; with none the calling thread reads every file itself
        }
    }
    // Keeps the number that really started. If it is 0, later calls of Start try no threads either
    // and Next takes the direct path.
    m_nReaders = (int)m_threads.size();
}

void CScanReader::StopWorkers()
{
    if (m_threads.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set under the lock, so that a worker which has just tested its condition but is not yet
        // asleep cannot miss the notification.
        m_bStopping = TRUE;
    }
    m_workReady.notify_all();
    m_roomReady.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_bStopping = FALSE;
}

void CScanReader::TopUp()
{
    // Runs on the calling thread: the walker and its strings are never touched by a worker.
    // The queue is filled when it has run half empty, in batches, so that the workers are woken
    // once for many files rather than once for each.
    if (m_bWalkDone || m_queue.size() > (size_t)READ_AHEAD_FILES / 2)
        return;
    const size_t nBatch = 16;
    std::vector<std::unique_ptr<CItem> > batch;
    batch.reserve(nBatch);
    while (!m_bWalkDone)
    {
        int nFound = m_walker.Next();
        if (nFound != CFolderWalker::WALK_DONE)
        {
            std::unique_ptr<CItem> pItem(new CItem);
            pItem->strPath = m_walker.GetFilePath();
            pItem->strFolder = m_walker.GetCurrentFolder();
            pItem->path = m_walker.GetSystemPath();
            if (nFound == CFolderWalker::WALK_NOT_LISTED)
            {
                // Nothing to read: a worker passes it over.
                pItem->nState = ITEM_DONE;
                pItem->nOutcome = OUTCOME_NOT_LISTED;
                pItem->dwError = m_walker.GetError();
            }
            batch.push_back(std::move(pItem));
        }
        else
            m_bWalkDone = TRUE;
        if (batch.size() == nBatch || (m_bWalkDone && !batch.empty()))
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (std::unique_ptr<CItem>& pItem : batch)
                m_queue.push_back(std::move(pItem));
            batch.clear();
            if (m_nIdle > 0)
                m_workReady.notify_all();
            if (m_queue.size() >= (size_t)READ_AHEAD_FILES)
                break;
        }
    }
}

BOOL CScanReader::Next()
{
    if (m_threads.empty())
    {
        // No workers: the walk as it is; ScanInto reads the file when it is scanned.
        int nFound = m_bWalkDone ? (int)CFolderWalker::WALK_DONE : m_walker.Next();
        if (nFound == CFolderWalker::WALK_DONE)
        {
            m_bWalkDone = TRUE;
            return FALSE;
        }
        m_strPath = m_walker.GetFilePath();
        m_strFolder = m_walker.GetCurrentFolder();
        m_path = m_walker.GetSystemPath();
        m_bFolder = nFound == CFolderWalker::WALK_NOT_LISTED;
        m_dwFolderError = m_walker.GetError();
        if (!m_bFolder)
            ++m_nFiles;
        return TRUE;
    }

    if (m_pCurrent)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_nBytesHeld -= m_pCurrent->nReserved;
    }
    m_pCurrent.reset();
    TopUp();

    std::unique_lock<std::mutex> lock(m_lock);
    if (m_queue.empty())
    {
        m_strPath.Empty();
        m_strFolder.Empty();
        return FALSE;
    }
    if (m_queue.front()->nState != ITEM_DONE)
    {
        m_bWaitingForHead = TRUE;
        m_itemDone.wait(lock, [this] { return m_queue.front()->nState == ITEM_DONE; });
        m_bWaitingForHead = FALSE;
    }
    m_pCurrent = std::move(m_queue.front());
    m_queue.pop_front();
    // A folder that could not be listed may be handed out before any worker has passed it.
    if (m_nNextToTake > 0)
        --m_nNextToTake;
    // Bytes were freed and the head moved on: a worker waiting for room may go on now.
    if (m_nWaitingForRoom > 0)
        m_roomReady.notify_all();
    lock.unlock();

    m_strPath = m_pCurrent->strPath;
    m_strFolder = m_pCurrent->strFolder;
    m_path = m_pCurrent->path;
    m_bFolder = m_pCurrent->nOutcome == OUTCOME_NOT_LISTED;
    if (!m_bFolder)
        ++m_nFiles;
    return TRUE;
}

BOOL CScanReader::GetContents(char*& rpData, size_t& rnLength)
{
    if (!m_pCurrent || m_pCurrent->nOutcome != OUTCOME_READ)
        return FALSE;
    rpData = m_pCurrent->data.get();
    // The contents have no terminating zero; the length alone marks their end.
    rnLength = m_pCurrent->nLength;
    return TRUE;
}

BOOL CScanReader::ScanFromFile(CDictionary& dict)
{
    HANDLE hFile = OpenFileToScan(m_path);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    // Only regular files are read: a named pipe or a device could keep the scan waiting for ever.
    if (IsRegularFile(hFile))
        ScanOpenFile(dict, m_strPath, hFile);
    ::CloseHandle(hFile);
    return TRUE;
}

BOOL CScanReader::ScanInto(CDictionary& dict)
{
    if (!m_pCurrent)
    {
        if (m_bFolder)
        {
            ::SetLastError(m_dwFolderError);
            return FALSE;
        }
        return m_strPath.IsEmpty() ? FALSE : ScanFromFile(dict);
    }
    switch (m_pCurrent->nOutcome)
    {
    case OUTCOME_READ:
        ScanFileContents(dict, m_strPath, m_pCurrent->data.get(), m_pCurrent->nLength);
        return TRUE;
    case OUTCOME_NOT_OPENED:
    case OUTCOME_NOT_LISTED:
        ::SetLastError(m_pCurrent->dwError);
        return FALSE;
    case OUTCOME_NOT_REGULAR:
        return TRUE;
    case OUTCOME_TOO_LARGE:
    default:
        return ScanFromFile(dict);
    }
}

void CScanReader::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;)
    {
        if (!m_bStopping && m_nNextToTake == m_queue.size())
        {
            ++m_nIdle;
            m_workReady.wait(lock, [this] { return m_bStopping || m_nNextToTake < m_queue.size(); });
            --m_nIdle;
        }
        if (m_bStopping)
            return;
        CItem& item = *m_queue[m_nNextToTake++];
        if (item.nState == ITEM_DONE)
            continue; // a folder that could not be listed: nothing to read
        item.nState = ITEM_READING;
        ReadItem(item, lock);
        item.nState = ITEM_DONE;
        if (m_bWaitingForHead && IsHead(item))
            m_itemDone.notify_one();
    }
}

void CScanReader::ReadItem(CItem& item, std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    // As ScanFileInto opens it: reading, share-deny-none, not inherited.
    HANDLE hFile = OpenFileToScan(item.path);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        item.dwError = ::GetLastError();
        item.nOutcome = OUTCOME_NOT_OPENED;
        lock.lock();
        return;
    }
    if (!IsRegularFile(hFile))
    {
        ::CloseHandle(hFile);
        item.nOutcome = OUTCOME_NOT_REGULAR;
        lock.lock();
        return;
    }
    LARGE_INTEGER size;
    ULONGLONG nSize = ::GetFileSizeEx(hFile, &size) ? (ULONGLONG)size.QuadPart : 0;
    if (nSize > (ULONGLONG)WHOLE_FILE_LIMIT)
    {
        ::CloseHandle(hFile);
        item.nOutcome = OUTCOME_TOO_LARGE;
        lock.lock();
        return;
    }

    // Room for the contents: the file the calling thread waits for may always be read.
    lock.lock();
    const size_t nWant = (size_t)nSize + 1; // one byte more sees a file that grew
    auto hasRoom = [&] {
        return m_bStopping || IsHead(item) || m_nBytesHeld + nWant <= (size_t)READ_AHEAD_BYTES;
    };
    if (!hasRoom())
    {
        ++m_nWaitingForRoom;
        m_roomReady.wait(lock, hasRoom);
        --m_nWaitingForRoom;
    }
    if (m_bStopping)
    {
        ::CloseHandle(hFile);
        item.nOutcome = OUTCOME_TOO_LARGE;
        return;
    }
    m_nBytesHeld += nWant;
    item.nReserved = nWant;
    lock.unlock();

    size_t nCapacity = nWant;
    std::unique_ptr<char[]> data(new (std::nothrow) char[nCapacity]);
    size_t nLength = 0;
    BOOL bWhole = data != nullptr;
    while (bWhole)
    {
        if (nLength == nCapacity)
        {
            // The file grew since its size was taken.
            size_t nGrown = nCapacity * 2;
            if (nGrown > (size_t)WHOLE_FILE_LIMIT + 1)
            {
                bWhole = FALSE;
                break;
            }
            std::unique_ptr<char[]> grown(new (std::nothrow) char[nGrown]);
            if (!grown)
            {
                bWhole = FALSE;
                break;
            }
            memcpy(grown.get(), data.get(), nLength);
            data.swap(grown);
            nCapacity = nGrown;
        }
        DWORD dwRead = 0;
        if (!::ReadFile(hFile, data.get() + nLength, (DWORD)(nCapacity - nLength), &dwRead, NULL))
        {
            // A read error: the calling thread reads the file itself and meets it as ScanFileInto does.
            bWhole = FALSE;
            break;
        }
        if (dwRead == 0)
            break;
        nLength += dwRead;
    }
    ::CloseHandle(hFile);

    lock.lock();
    if (bWhole)
    {
        item.data.swap(data);
        item.nLength = nLength;
        item.nOutcome = OUTCOME_READ;
        m_nBytesHeld = m_nBytesHeld - item.nReserved + nCapacity;
        item.nReserved = nCapacity;
    }
    else
    {
        item.nOutcome = OUTCOME_TOO_LARGE;
        m_nBytesHeld -= item.nReserved;
        item.nReserved = 0;
    }
}
