// Work of a large exchange file shared out among a few threads.
#pragma once

#include <thread>
#include <vector>

namespace exchange_detail
{
const unsigned kMaxThreads = 8;

// How many threads a piece of work of n parts of at least nMinPart each may take, up to kMaxThreads.
inline unsigned ThreadCount(size_t n, size_t nMinPart)
{
    unsigned nThreads = std::thread::hardware_concurrency();
    if (nThreads > kMaxThreads)
        nThreads = kMaxThreads;
    const size_t nParts = nMinPart > 0 ? n / nMinPart : n;
    if (nThreads > nParts)
        nThreads = static_cast<unsigned>(nParts);
    return nThreads < 1 ? 1 : nThreads;
}

// Calls f(0) .. f(n-1), f(0) on the calling thread and the others on threads of their own; a share
// whose thread cannot be started is done on the calling thread.
template <class F>
void RunOnThreads(unsigned n, const F& f)
{
    std::vector<std::thread> threads;
    threads.reserve(n);
    for (unsigned i = 1; i < n; i++)
    {
        try
        {
            threads.emplace_back(f, i);
        }
        catch (...)
        {
            f(i);
        }
    }
    if (n > 0)
        f(0);
    for (std::thread& thread : threads)
        thread.join();
}
} // namespace exchange_detail
