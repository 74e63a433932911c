// CMemoryLoader: the reading thread, the reuse of files read before and the hand-over to the UI thread.
#include "app/CMemoryLoader.h"

#include "memory/CMemoryFile.h"

namespace {

// Reads memory files on one worker thread and hands the sources back on the thread that called
// Load. Load leaves a job in m_pJob, Run takes it, ReadFiles fills a result, and its pointer is
// posted to a message-only window, whose WindowProc passes it to OnLoaded. The mutex guards
// m_pJob, m_nNewest and m_bQuit; m_cache and the requested and delivered counters stay with the
// calling thread. Load ids settle which result counts: m_nNewest stops the worker early,
// m_nRequested rejects a result already posted.
const char kClassName[] = "TarvolenMemoryLoader";

// Upper case makes two spellings of a path share one cache entry. The test for empty keeps
// CharUpperBuffA from being given a buffer of no characters.
std::string CacheKey(const std::string& strPath)
{
    std::string strKey(strPath);
    if (!strKey.empty())
        ::CharUpperBuffA(&strKey[0], static_cast<DWORD>(strKey.size()));
    return strKey;
}

// The file's size and time of its last change, as CFileStamp::Of gives them, without a CFile.
CFileStamp StampOf(const std::string& strPath)
{
    CFileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data))
        return stamp;
    stamp.bKnown = TRUE;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4294967296 bytes.
    stamp.nSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.ftLastWrite = data.ftLastWriteTime;
    return stamp;
}

} // namespace

CMemoryLoader::CMemoryLoader() : m_hWnd(NULL), m_nRequested(0), m_nDelivered(0), m_nNewest(0), m_bQuit(FALSE) {}

CMemoryLoader::~CMemoryLoader()
{
    // The thread is joined before the window is destroyed, so Run cannot post to a handle that has
    // gone.
    Stop();
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    // Results posted and not yet taken go with the window's queue: their memory is freed here.
    MSG msg;
    while (m_hWnd != NULL && ::PeekMessageA(&msg, m_hWnd, WM_MEMORY_LOADED, WM_MEMORY_LOADED, PM_REMOVE))
        delete reinterpret_cast<CResult*>(msg.lParam);
}

BOOL CMemoryLoader::EnsureWindow()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        return TRUE;
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    WNDCLASSA wc;
    // The class is registered once per process; a second loader finds it here and shares it.
    if (!::GetClassInfoA(hInstance, kClassName, &wc)) {
        ZeroMemory(&wc, sizeof(wc));
        wc.lpfnWndProc = &CMemoryLoader::WindowProc;
        wc.hInstance = hInstance;
        wc.lpszClassName = kClassName;
        if (!::RegisterClassA(&wc))
            return FALSE;
    }
    m_hWnd = ::CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, hInstance, NULL);
    if (m_hWnd == NULL)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return TRUE;
}

BOOL CMemoryLoader::Load(const std::vector<CString>& arrFiles, Deliver fnDeliver)
{
    m_fnDeliver = fnDeliver;
    UINT nId = ++m_nRequested;
    if (arrFiles.empty()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pJob.reset();
            m_nNewest = nId;   // a load still running is given up
        }
        // An empty list also forgets the sources read before, so a later load reads its files
        // anew.
        m_cache.clear();
        m_nDelivered = nId;
        CMemoryLoad empty;
        if (m_fnDeliver)
            m_fnDeliver(empty);
        return TRUE;
    }
    if (!EnsureWindow()) {
        // Counted as delivered, or IsLoading would stay TRUE for a result that never comes.
        m_nDelivered = nId;
        return FALSE;
    }
    std::unique_ptr<CJob> pJob(new CJob);
    pJob->nId = nId;
    for (const CString& strFile : arrFiles)
        pJob->arrFiles.push_back(std::string(static_cast<LPCSTR>(strFile), strFile.GetLength()));
    // The job gets its own copy of the map, which the thread can search without the lock; the
    // sources themselves are shared, not copied.
    pJob->cache = m_cache;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A job still waiting here is dropped unread.
        m_pJob = std::move(pJob);
        m_nNewest = nId;
        // Cleared so that a Load after Stop can start a new thread.
        m_bQuit = FALSE;
    }
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&CMemoryLoader::Run, this);
        } catch (...) {
            m_nDelivered = nId;   // no thread: nothing will come
            return FALSE;
        }
    }
    m_wake.notify_one();
    return TRUE;
}

void CMemoryLoader::Run()
{
    for (;;) {
        std::unique_ptr<CJob> pJob;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition is tested before sleeping, so a job stored before the thread got here
            // is not missed.
            m_wake.wait(lock, [this]() { return m_bQuit || m_pJob; });
            if (m_bQuit)
                return;
            pJob = std::move(m_pJob);
        }
        std::unique_ptr<CResult> pResult(new CResult);
        pResult->nId = pJob->nId;
        if (!ReadFiles(*pJob, *pResult))
            continue;
        // Ownership passes only when the post succeeds; otherwise pResult frees the result.
        if (::PostMessageA(m_hWnd, WM_MEMORY_LOADED, 0, reinterpret_cast<LPARAM>(pResult.get())))
            pResult.release();   // the window's thread takes it
    }
}

BOOL CMemoryLoader::ReadFiles(const CJob& job, CResult& rResult)
{
    for (const std::string& strPath : job.arrFiles) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Tested between files only: a file being read is finished before the job is given up.
            if (m_bQuit || m_nNewest != job.nId)
                return FALSE;
        }
        std::string strKey = CacheKey(strPath);
        // The stamp is taken before the read. If the file changes during it, the cache holds the
        // older stamp and the next load reads the file again.
        CFileStamp stamp = StampOf(strPath);
        auto it = job.cache.find(strKey);
        if (it != job.cache.end() && stamp.IsSameAs(it->second.stamp)) {
            rResult.load.arrSources.push_back(it->second.pSource);
            // The new cache holds only files of this job, so those taken off the list drop out.
            // Failed files are not entered and are tried again by the next load.
            rResult.cache[strKey] = it->second;
            continue;
        }
        std::shared_ptr<CMemorySource> pSource = std::make_shared<CMemorySource>();
        std::string strMessage;
        if (!CMemoryFile::Read(strPath.c_str(), *pSource, strMessage)) {
            rResult.load.arrFailures.push_back(strMessage);
            continue;
        }
        rResult.load.arrSources.push_back(pSource);
        CCached cached;
        cached.stamp = stamp;
        cached.pSource = pSource;
        rResult.cache[strKey] = cached;
    }
    return TRUE;
}

void CMemoryLoader::OnLoaded(CResult* pResult)
{
    std::unique_ptr<CResult> pOwned(pResult);
    // If load 5 was posted and load 6 then asked for, m_nRequested is 6 and result 5 is freed
    // here.
    if (pResult->nId != m_nRequested)
        return;   // a newer load is on its way
    // Set before the callback runs, so IsLoading is already FALSE inside it.
    m_nDelivered = pResult->nId;
    m_cache = pResult->cache;
    if (m_fnDeliver)
        m_fnDeliver(pResult->load);
}

LRESULT CALLBACK CMemoryLoader::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEMORY_LOADED) {
        CMemoryLoader* pLoader = reinterpret_cast<CMemoryLoader*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (pLoader != NULL)
            pLoader->OnLoaded(reinterpret_cast<CResult*>(lParam));
        else
            delete reinterpret_cast<CResult*>(lParam);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

BOOL CMemoryLoader::WaitDelivered(DWORD nMilliseconds)
{
    DWORD dwStart = ::GetTickCount();
    while (IsLoading()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        DWORD dwPassed = ::GetTickCount() - dwStart;
        if (dwPassed >= nMilliseconds)
            return FALSE;
        MSG msg;
        // Only the loader's own message is taken, so other window messages are not dispatched
        // during the wait.
        if (m_hWnd != NULL && ::PeekMessageA(&msg, m_hWnd, WM_MEMORY_LOADED, WM_MEMORY_LOADED, PM_REMOVE)) {
            ::DispatchMessageA(&msg);
            continue;
        }
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, nMilliseconds - dwPassed, QS_POSTMESSAGE);
    }
    return TRUE;
}

void CMemoryLoader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = TRUE;
        m_pJob.reset();
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    // The load given up counts as done, so WaitDelivered returns at once.
    m_nDelivered = m_nRequested;
}
