// CEarlyFlush: what has been written of a file so far, flushed on a thread of its own while the writing
// goes on, so that the flush that must come before the file replaces its target finds little left to do.
#pragma once

#include "framework/base/Afx.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class CEarlyFlush
{
public:
    explicit CEarlyFlush(CFile& file) : m_file(file), m_bRequested(FALSE), m_bStop(FALSE)
    {
        try
        {
            m_thread = std::thread([this] { Run(); });
        }
        catch (...)
        {
            // No thread: the final flush does all of it.
        }
    }
    ~CEarlyFlush()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = TRUE;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void Request()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bRequested = TRUE;
        }
        m_wake.notify_one();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_bRequested || m_bStop; });
            if (m_bStop)
                return;
            m_bRequested = FALSE;
            lock.unlock();
            m_file.Flush(); // its result does not matter: the final flush decides
            lock.lock();
        }
    }

    CFile& m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    BOOL m_bRequested;
    BOOL m_bStop;
    std::thread m_thread;
};
