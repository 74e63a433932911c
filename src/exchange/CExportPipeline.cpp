// CExportPipeline: the entries of an export made in pieces by several threads and written in row order.
#include "exchange/CExportPipeline.h"

#include "exchange/CExportContext.h"
#include "dictionary/CEarlyFlush.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// --- CFileSink ---

namespace
{
const size_t kFlushStep = 8 * 1024 * 1024; // bytes written between two early flushes
const size_t kWriteStep = 16 * 1024 * 1024; // the most one Write call is given
} // namespace

CFileSink::CFileSink(CFile& file) : m_file(file), m_pFlush(new CEarlyFlush(file)), m_nUnflushed(0) {}

CFileSink::~CFileSink() {}

BOOL CFileSink::Put(const char* p, size_t n)
{
    while (n > 0)
    {
        const size_t nStep = n < kWriteStep ? n : kWriteStep;
        if (!m_file.Write(p, static_cast<UINT>(nStep)))
            return FALSE;
        p += nStep;
        n -= nStep;
        m_nUnflushed += nStep;
    }
    if (m_nUnflushed >= kFlushStep)
    {
        m_pFlush->Request();
        m_nUnflushed = 0;
    }
    return TRUE;
}

// --- The pieces ---

namespace
{
enum
{
    kPieceRows = 4096,
    kMaxWorkers = 8,
    kSlots = 2 * kMaxWorkers, // pieces made ahead of the one being written, at most
    kSharedRows = 50000       // fewer rows are written by the calling thread alone
};

void ClearCounts(CExportReport& r)
{
    r.nWritten = r.nTranslated = r.nFuzzy = r.nKeptEscapes = r.nSameText = 0;
}

void AddCounts(const CExportReport& from, CExportReport& to)
{
    to.nWritten += from.nWritten;
    to.nTranslated += from.nTranslated;
    to.nFuzzy += from.nFuzzy;
    to.nKeptEscapes += from.nKeptEscapes;
    to.nSameText += from.nSameText;
}

// Worker threads make the pieces into slots; the calling thread writes each piece once it and all
// before it are made, and makes pieces itself while the next one to write is not ready.
class CPieceWriter
{
public:
    CPieceWriter(const CExportContext& context, ExportRangeWriter pfnWrite, const void* pExtra, int nRows)
        : m_context(context), m_pfnWrite(pfnWrite), m_pExtra(pExtra), m_nRows(nRows),
          m_nPieces((static_cast<size_t>(nRows) + kPieceRows - 1) / kPieceRows), m_nNextPiece(0), m_nWritten(0),
          m_bStop(FALSE)
    {
    }

    BOOL Run(unsigned nWorkers, CExportSink& sink, CExportReport& rReport)
    {
        std::thread helpers[kMaxWorkers];
        for (unsigned t = 1; t < nWorkers && t < kMaxWorkers; t++)
        {
            try
            {
                helpers[t] = std::thread([this] { Help(); });
            }
            catch (...)
            {
                // No thread: its pieces are made by the others.
            }
        }
        BOOL bOk = TRUE;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_nWritten < m_nPieces)
        {
            CSlot& slot = m_slots[m_nWritten % kSlots];
            if (slot.bReady && slot.nPiece == m_nWritten)
            {
                lock.unlock();
                const BOOL bPut = sink.Put(slot.text);
                AddCounts(slot.counts, rReport);
                ClearCounts(slot.counts);
                lock.lock();
                slot.bReady = FALSE;
                m_nWritten++;
                m_ready.notify_all();
                if (!bPut)
                {
                    bOk = FALSE;
                    break;
                }
                continue;
            }
            if (!TakePiece(lock))
                m_ready.wait(lock);
        }
        m_bStop = TRUE;
        m_ready.notify_all();
        lock.unlock();
        for (std::thread& helper : helpers)
            if (helper.joinable())
                helper.join();
        return bOk;
    }

private:
    struct CSlot
    {
        CSlot() : nPiece(0), bReady(FALSE) {}
        std::string text;
        CExportReport counts;
        size_t nPiece;
        BOOL bReady;
    };

    void Help()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bStop && m_nNextPiece < m_nPieces)
            if (!TakePiece(lock))
                m_ready.wait(lock);
    }

    // Makes the next piece when its slot is free; FALSE when there is none to make now.
    BOOL TakePiece(std::unique_lock<std::mutex>& lock)
    {
        if (m_bStop || m_nNextPiece >= m_nPieces || m_nNextPiece >= m_nWritten + kSlots)
            return FALSE;
        const size_t nPiece = m_nNextPiece++;
        CSlot& slot = m_slots[nPiece % kSlots];
        lock.unlock();
        slot.text.clear();
        // Counted here and then put in the slot: the slots lie side by side, and the thread that writes
        // reads its neighbour's flags.
        CExportReport counts;
        const int nFrom = static_cast<int>(nPiece * kPieceRows);
        const int nTo = nFrom + kPieceRows < m_nRows ? nFrom + kPieceRows : m_nRows;
        m_pfnWrite(m_context, m_pExtra, nFrom, nTo, slot.text, counts);
        lock.lock();
        AddCounts(counts, slot.counts);
        slot.nPiece = nPiece;
        slot.bReady = TRUE;
        m_ready.notify_all();
        return TRUE;
    }

    const CExportContext& m_context; // not owned
    ExportRangeWriter m_pfnWrite;
    const void* m_pExtra; // not owned
    const int m_nRows;
    const size_t m_nPieces;
    size_t m_nNextPiece; // the next piece to make
    size_t m_nWritten;   // pieces handed to the sink
    BOOL m_bStop;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    CSlot m_slots[kSlots];
};
} // namespace

BOOL WriteEntriesInParts(const CExportContext& context, ExportRangeWriter pfnWrite, const void* pExtra,
                         CExportSink& sink, CExportReport& rReport)
{
    const int nRows = context.GetCount();
    unsigned nWorkers = std::thread::hardware_concurrency();
    if (nWorkers > kMaxWorkers)
        nWorkers = kMaxWorkers;
    if (nRows >= kSharedRows && nWorkers > 1)
    {
        CPieceWriter writer(context, pfnWrite, pExtra, nRows);
        return writer.Run(nWorkers, sink, rReport);
    }
    // One piece after another on this thread, one buffer for all of them.
    std::string text;
    CExportReport counts;
    for (int nFrom = 0; nFrom < nRows; nFrom += kPieceRows)
    {
        const int nTo = nFrom + kPieceRows < nRows ? nFrom + kPieceRows : nRows;
        text.clear();
        ClearCounts(counts);
        pfnWrite(context, pExtra, nFrom, nTo, text, counts);
        AddCounts(counts, rReport);
        if (!sink.Put(text))
            return FALSE;
    }
    return TRUE;
}
