// Reading an ANSI dictionary file in chunks that threads walk at once, each chunk cut where a block of
// the file begins, so that every chunk's entries are found exactly as a walk of the whole file finds them.
#pragma once

#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"
#include "dictionary/SharedWork.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stddef.h>
#include <thread>
#include <vector>

// The lines of a chunk held in memory, split as CTextFile::NextLine splits them for text without a NUL:
// a CR or an LF ends a line, CR LF and LF CR being one break; a final break gives no empty line. Each
// break is overwritten by the line's terminating NUL.
class CChunkLines
{
public:
    CChunkLines(char* p, size_t n) : m_p(p), m_nPos(0), m_nSize(n), m_nLine(0) {}

    BOOL NextLine(const char*& rpLine, int& rnLength)
    {
        if (m_nPos >= m_nSize)
            return FALSE;
        char* const pStart = m_p + m_nPos;
        const size_t nLeft = m_nSize - m_nPos;
        size_t i = 0;
        // Most lines are short: a plain loop finds their break sooner than a library call would start.
        while (i < nLeft && !IsBreak(pStart[i]))
            i++;
        size_t nNext = m_nPos + i;
        if (i < nLeft)
        {
            const char c = pStart[i];
            nNext++;
            if (nNext < m_nSize && IsBreak(m_p[nNext]) && m_p[nNext] != c)
                nNext++;
        }
        pStart[i] = '\0'; // the break, or the NUL the chunk's buffer keeps after its last byte
        rpLine = pStart;
        rnLength = static_cast<int>(i);
        m_nPos = nNext;
        m_nLine++;
        return TRUE;
    }
    // The number of the line NextLine gave last, counted from 1 in this chunk.
    int GetLineNumber() const { return m_nLine; }
    static BOOL IsBreak(char c) { return c == '\n' || c == '\r'; }

private:
    char* m_p;
    size_t m_nPos;
    size_t m_nSize;
    int m_nLine;
};

// CEntryWalker's walk over a chunk's lines (an ANSI file loses no characters).
typedef TEntryLineWalker<CChunkLines> CChunkEntryWalker;

namespace dictionary_detail
{
// Where a chunk of the n bytes at p may end so that the next one starts at a block: the start of a line
// that follows an empty line (after an empty line, or any line that holds no source text, the next
// line that holds one is a source text, whatever came before). 0 when there is no such place. Places
// before nFrom are not looked at (they were, when the bytes before it were all there was).
inline size_t FindChunkCut(const char* p, size_t n, size_t nFrom = 0)
{
    for (size_t e = n; e-- > 1 && e >= nFrom;)
    {
        // e: the first byte of a line, after a run of breaks [s, e) that an ordinary byte precedes.
        if (CChunkLines::IsBreak(p[e]) || !CChunkLines::IsBreak(p[e - 1]))
            continue;
        size_t s = e - 1;
        while (s > 0 && CChunkLines::IsBreak(p[s - 1]))
            s--;
        if (s == 0)
            continue;
        // The breaks the run makes, taken from its start as the line reader takes them.
        int nBreaks = 0;
        for (size_t i = s; i < e; nBreaks++)
            i += (i + 1 < e && p[i + 1] != p[i]) ? 2 : 1;
        if (nBreaks >= 2)
            return e;
        e = s;
    }
    return 0;
}
} // namespace dictionary_detail

// Reads an open CTextFile from its start to its end in chunks and hands each to process(nChunk, p, n)
// on one of nWorkers threads (the calling thread reads); the n bytes at p (NUL after them) may be
// written. The chunks are numbered in file order from 0. Works only for an ANSI file without NUL bytes
// (what CTextFile reads as something else): ReadChunks then stops early and says why; the caller walks
// the file the ordinary way.
class CChunkedRead
{
public:
    enum Result
    {
        readDone,
        readNotAnsi,  // the file is UTF-16 or UTF-8
        readHasNul,   // a NUL byte, which the line reader treats on its own
        readNoMemory
    };
    enum
    {
        kReadSize = 4 * 1024 * 1024
    };

    // nReadSize: the bytes of one read (the tests make it small, to have many chunks).
    template <class Process>
    static Result ReadChunks(CTextFile& file, unsigned nWorkers, Process process, size_t nReadSize = kReadSize)
    {
        CQueue queue(nReadSize);
        if (nWorkers > dictionary_detail::kMaxWorkers)
            nWorkers = dictionary_detail::kMaxWorkers;
        std::thread threads[dictionary_detail::kMaxWorkers];
        unsigned nStarted = 0;
        auto work = [&queue, &process]() {
            CChunk chunk;
            while (queue.Take(chunk))
            {
                process(chunk.nIndex, chunk.p.get(), chunk.n);
                queue.GiveBack(std::move(chunk.p), chunk.nCapacity);
            }
        };
        // Without a thread the reader works through what it queued whenever it needs a buffer.
        auto drain = [&queue, &process]() {
            CChunk chunk;
            while (queue.TryTake(chunk))
            {
                process(chunk.nIndex, chunk.p.get(), chunk.n);
                queue.GiveBack(std::move(chunk.p), chunk.nCapacity);
            }
        };
        for (unsigned t = 0; t < nWorkers; t++)
        {
            try
            {
                threads[t] = std::thread(work);
                nStarted++;
            }
            catch (...)
            {
                break;
            }
        }
        queue.SetLimit(nStarted > 0 ? 2 * nStarted : 1);
        const Result result = ReadAll(file, queue, nStarted == 0 ? &drain : NULL);
        queue.Finish();
        for (std::thread& thread : threads)
        {
            if (thread.joinable())
                thread.join();
        }
        drain(); // without threads, the chunks of a read that stopped early
        return result;
    }

private:
    struct CChunk
    {
        std::unique_ptr<char[]> p;
        size_t n;
        size_t nCapacity;
        size_t nIndex;
    };

    // The chunks waiting for a thread, and the buffers given back, at most a few of them at a time.
    class CQueue
    {
    public:
        explicit CQueue(size_t nReadSize) : m_nReadSize(nReadSize), m_nLimit(1), m_nOut(0), m_bFinished(FALSE) {}
        size_t GetReadSize() const { return m_nReadSize; }
        void SetLimit(size_t nLimit) { m_nLimit = nLimit; }
        // A buffer for the next chunk: one given back, or a new one while few are out.
        BOOL GetBuffer(std::unique_ptr<char[]>& rp, size_t& rnCapacity, void (*pfnNone)(void*), void* pContext)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;)
            {
                if (!m_free.empty())
                {
                    rp = std::move(m_free.back().p);
                    rnCapacity = m_free.back().nCapacity;
                    m_free.pop_back();
                    m_nOut++;
                    return TRUE;
                }
                if (m_nOut < m_nLimit)
                {
                    rp.reset(new (std::nothrow) char[m_nReadSize + 1]);
                    rnCapacity = m_nReadSize;
                    if (!rp)
                        return FALSE;
                    m_nOut++;
                    return TRUE;
                }
                if (pfnNone != NULL && !m_ready.empty())
                {
                    lock.unlock();
                    pfnNone(pContext); // no thread: the reader works through what it queued
                    lock.lock();
                    continue;
                }
                m_changed.wait(lock);
            }
        }
        void Put(CChunk&& chunk)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_ready.push_back(std::move(chunk));
            }
            m_changed.notify_all();
        }
        BOOL Take(CChunk& rChunk)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_ready.empty() || m_bFinished; });
            if (m_ready.empty())
                return FALSE;
            rChunk = std::move(m_ready.front());
            m_ready.erase(m_ready.begin());
            return TRUE;
        }
        void GiveBack(std::unique_ptr<char[]> p, size_t nCapacity)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                CChunk chunk;
                chunk.p = std::move(p);
                chunk.n = 0;
                chunk.nCapacity = nCapacity;
                chunk.nIndex = 0;
                m_free.push_back(std::move(chunk));
                m_nOut--;
            }
            m_changed.notify_all();
        }
        void Finish()
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bFinished = TRUE;
            }
            m_changed.notify_all();
        }
        BOOL TryTake(CChunk& rChunk)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_ready.empty())
                return FALSE;
            rChunk = std::move(m_ready.front());
            m_ready.erase(m_ready.begin());
            return TRUE;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_changed;
        std::vector<CChunk> m_ready;
        std::vector<CChunk> m_free;
        const size_t m_nReadSize;
        size_t m_nLimit;
        size_t m_nOut; // buffers taken and not given back
        BOOL m_bFinished;
    };

    // A buffer of nCapacity bytes (and the NUL after them) holding the chunk's first nKeep bytes.
    static BOOL Grow(CChunk& rChunk, size_t nKeep, size_t nCapacity)
    {
        std::unique_ptr<char[]> p(new (std::nothrow) char[nCapacity + 1]);
        if (!p)
            return FALSE;
        if (nKeep > 0)
            memcpy(p.get(), rChunk.p.get(), nKeep);
        rChunk.p = std::move(p);
        rChunk.nCapacity = nCapacity;
        return TRUE;
    }

    template <class Work>
    static Result ReadAll(CTextFile& file, CQueue& queue, Work* pInline)
    {
        struct CInline
        {
            static void Run(void* pContext) { (*static_cast<Work*>(pContext))(); }
        };
        void (*pfnNone)(void*) = pInline != NULL ? &CInline::Run : NULL;
        const size_t kRead = queue.GetReadSize();
        std::unique_ptr<char[]> carry; // the bytes after the last cut, not yet in a chunk
        size_t nCarry = 0;
        size_t nCarryCapacity = 0;
        size_t nIndex = 0;
        BOOL bFirst = TRUE;
        for (BOOL bEnd = FALSE; !bEnd;)
        {
            CChunk chunk;
            if (!queue.GetBuffer(chunk.p, chunk.nCapacity, pfnNone, pInline))
                return readNoMemory;
            if (chunk.nCapacity < nCarry + kRead && !Grow(chunk, nCarry, nCarry + kRead))
                return readNoMemory;
            if (nCarry > 0)
                memcpy(chunk.p.get(), carry.get(), nCarry);
            // The carry's places were looked at for a cut while it was the end of the last chunk.
            size_t n = nCarry;
            size_t nCut = 0;
            while (nCut == 0)
            {
                if (chunk.nCapacity < n + kRead && !Grow(chunk, n, n + (n > kRead ? n : kRead)))
                    return readNoMemory; // a long stretch without a cut: the buffer doubles
                const UINT nGot = file.Read(chunk.p.get() + n, static_cast<UINT>(kRead));
                if (bFirst && file.GetEncoding() != CTextFile::encodingAnsi)
                    return readNotAnsi;
                bFirst = FALSE;
                if (nGot > 0 && memchr(chunk.p.get() + n, 0, nGot) != NULL)
                    return readHasNul;
                const size_t nLooked = n;
                n += nGot;
                bEnd = nGot < kRead;
                nCut = bEnd ? n : dictionary_detail::FindChunkCut(chunk.p.get(), n, nLooked);
                if (bEnd)
                    break;
            }
            const size_t nRest = n - nCut;
            if (nRest > 0)
            {
                if (nCarryCapacity < nRest)
                {
                    carry.reset(new (std::nothrow) char[nRest]);
                    nCarryCapacity = nRest;
                    if (!carry)
                        return readNoMemory;
                }
                memcpy(carry.get(), chunk.p.get() + nCut, nRest);
            }
            nCarry = nRest;
            chunk.p[nCut] = '\0';
            chunk.n = nCut;
            chunk.nIndex = nIndex++;
            queue.Put(std::move(chunk));
        }
        return readDone;
    }
};
