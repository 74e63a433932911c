// CTextArena and CEntryStore: the blocks behind the dictionary's texts and entries.
#include "dictionary/CEntryStore.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
const size_t kUnitSize = size_t(1) << CTextArena::kUnitBits;
const size_t kFirstSmallBlock = 64 * 1024;
const size_t kLargestSmallBlock = 16 * 1024 * 1024;
const uint64_t kSpaceUnits = uint64_t(1) << (64 - CTextArena::kLengthBits - CTextArena::kUnitBits);

// Arenas are made on any thread (a file is read into a new dictionary).
uint64_t NextArenaId()
{
    static std::atomic<uint64_t> nNext(1);
    return nNext.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

CTextArena::CTextArena() : m_nFill(0), m_nNextSize(kFirstSmallBlock), m_nAllocated(0), m_nId(NextArenaId())
{
}

CTextArena::~CTextArena()
{
    Clear();
}

void CTextArena::Clear()
{
    for (const CBlock& block : m_blocks)
        free(block.p);
    m_blocks.clear();
    m_units.clear();
    m_nFill = 0;
    m_nNextSize = kFirstSmallBlock;
    m_nAllocated = 0;
    m_nId = NextArenaId(); // every Ref into the blocks just freed is stale
}

// A block of at least nMin bytes, its units appended to the text space.
BOOL CTextArena::NewBlock(size_t nMin)
{
    const size_t nSize = nMin > m_nNextSize ? nMin : m_nNextSize;
    const size_t nUnits = (nSize + kUnitSize - 1) / kUnitSize;
    if (m_units.size() + nUnits > kSpaceUnits)
        return FALSE;
    char* p = static_cast<char*>(malloc(nSize));
    if (p == NULL)
        return FALSE;
    try
    {
        m_blocks.reserve(m_blocks.size() + 1);
        m_units.reserve(m_units.size() + nUnits);
    }
    catch (...)
    {
        free(p);
        return FALSE;
    }
    CBlock block = {p, nSize, static_cast<uint64_t>(m_units.size()) << kUnitBits};
    for (size_t u = 0; u < nUnits; u++)
        m_units.push_back(p + u * kUnitSize);
    m_blocks.push_back(block);
    m_nFill = 0;
    m_nAllocated += nSize;
    if (nMin <= m_nNextSize && m_nNextSize < kLargestSmallBlock)
        m_nNextSize *= 2;
    return TRUE;
}

BOOL CTextArena::Reserve(size_t nBytes)
{
    if (!m_blocks.empty() && m_blocks.back().nSize - m_nFill >= nBytes)
        return TRUE;
    const size_t nSaved = m_nNextSize;
    m_nNextSize = 0; // exactly what is asked for
    const BOOL bOk = NewBlock(nBytes);
    m_nNextSize = nSaved;
    return bOk;
}

BOOL CTextArena::Add(const char* p, size_t n, Ref& rRef)
{
    rRef = 0;
    if (n == 0)
        return TRUE;
    if ((m_blocks.empty() || m_blocks.back().nSize - m_nFill < n + 1) && !NewBlock(n + 1))
        return FALSE;
    CBlock& block = m_blocks.back();
    char* pTo = block.p + m_nFill;
    memcpy(pTo, p, n);
    pTo[n] = '\0';
    const uint64_t nLength = n < kLongLength ? n : kLongLength;
    rRef = ((block.nBase + m_nFill) << kLengthBits) | nLength;
    m_nFill += n + 1;
    return TRUE;
}

void CTextArena::ShrinkLast()
{
    if (m_blocks.empty() || m_nFill == m_blocks.back().nSize)
        return;
    CBlock& block = m_blocks.back();
    const size_t nKeep = m_nFill > 0 ? m_nFill : 1;
    char* p = static_cast<char*>(realloc(block.p, nKeep));
    if (p == NULL)
        return;
    // The units keep their places in the text space; only where they lie in memory may have moved.
    const size_t nFirst = static_cast<size_t>(block.nBase >> kUnitBits);
    const size_t nUnits = (nKeep + kUnitSize - 1) / kUnitSize;
    for (size_t u = 0; u < nUnits; u++)
        m_units[nFirst + u] = p + u * kUnitSize;
    m_units.resize(nFirst + nUnits); // a later block takes the next unit
    m_nAllocated -= block.nSize - nKeep;
    block.p = p;
    block.nSize = nKeep;
}

BOOL CEntryStore::Append(const CStoredEntry& entry)
{
    const size_t nBlock = static_cast<size_t>(m_nCount) >> kBlockBits;
    if (nBlock >= m_blocks.size())
    {
        std::unique_ptr<CStoredEntry[]> p(new (std::nothrow) CStoredEntry[kBlockSize]);
        if (!p)
            return FALSE;
        try
        {
            m_blocks.push_back(std::move(p));
        }
        catch (...)
        {
            return FALSE;
        }
    }
    At(m_nCount++) = entry;
    return TRUE;
}

void CEntryStore::Truncate(int nCount)
{
    if (nCount >= m_nCount)
        return;
    m_nCount = nCount < 0 ? 0 : nCount;
    m_blocks.resize((static_cast<size_t>(m_nCount) + kBlockSize - 1) >> kBlockBits);
}

void CEntryStore::Clear()
{
    m_blocks.clear();
    m_nCount = 0;
    m_texts.Clear();
}
