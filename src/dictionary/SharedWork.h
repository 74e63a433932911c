// Work of a big dictionary shared out among threads (the dictionary's own sources only).
#pragma once

#include <stddef.h>
#include <thread>

namespace dictionary_detail
{
const size_t kSharedWorkItems = 50000; // fewer items are handled by the calling thread alone
const unsigned kMaxWorkers = 8;

// How many threads, the calling one included, share a piece of work over nItems items.
inline unsigned WorkerCount(size_t nItems)
{
    if (nItems < kSharedWorkItems)
        return 1;
    unsigned n = std::thread::hardware_concurrency();
    if (n < 1)
        n = 1;
    return n < kMaxWorkers ? n : kMaxWorkers;
}

// Threads that help the calling thread; it does all of the work itself when none could be started.
class CHelperThreads
{
public:
    CHelperThreads() {}
    ~CHelperThreads() { Join(); }

    // Starts f(1) .. f(nWorkers - 1), each on a thread of its own, as far as threads can be started.
    template <class F>
    void Start(unsigned nWorkers, const F& f)
    {
        for (unsigned t = 1; t < nWorkers && t < kMaxWorkers; t++)
        {
            try
            {
                m_threads[t] = std::thread(f, t);
            }
            catch (...)
            {
                // No thread: its share stays with the others.
            }
        }
    }

    void Join()
    {
        for (std::thread& thread : m_threads)
        {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    CHelperThreads(const CHelperThreads&) = delete;
    CHelperThreads& operator=(const CHelperThreads&) = delete;

    std::thread m_threads[kMaxWorkers];
};

// Calls f(0) .. f(nWorkers - 1) at once, f(0) on the calling thread; the share of a thread that cannot
// be started is done by the calling thread.
template <class F>
void RunShared(unsigned nWorkers, const F& f)
{
    std::thread threads[kMaxWorkers];
    for (unsigned t = 1; t < nWorkers && t < kMaxWorkers; t++)
    {
        try
        {
            threads[t] = std::thread(f, t);
        }
        catch (...)
        {
            f(t);
        }
    }
    f(0);
    for (std::thread& thread : threads)
    {
        if (thread.joinable())
            thread.join();
    }
}
} // namespace dictionary_detail
