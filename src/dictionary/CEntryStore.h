// CEntryStore: the entries of a dictionary, each a pair of references to texts kept in big blocks.
#pragma once

#include "dictionary/CEntryText.h"

#include <memory>
#include <stddef.h>
#include <stdint.h>
#include <utility>
#include <vector>

// Texts laid one after another, each followed by a NUL, in blocks that never move while a text refers
// to them. A text is named by 64 bits: its offset in the text space (36 bits, the space being made of
// 16 MB units, each mapped to its place in a block) and its length (28 bits; a longer text is measured).
class CTextArena
{
public:
    typedef uint64_t Ref;
    enum
    {
        kLengthBits = 28,
        kUnitBits = 24
    };

    CTextArena();
    ~CTextArena();

    // Makes room for nBytes more bytes in one block, so that the texts of a whole file lie together.
    BOOL Reserve(size_t nBytes);
    // Copies n bytes and a NUL; FALSE (rRef empty) when no memory is left.
    BOOL Add(const char* p, size_t n, Ref& rRef);
    // Gives back what the last block reserved and did not use.
    void ShrinkLast();
    void Clear();

    const char* GetPointer(Ref r) const
    {
        if ((r & kLongLength) == 0)
            return "";
        const uint64_t nOffset = r >> kLengthBits;
        return m_units[static_cast<size_t>(nOffset >> kUnitBits)] + (nOffset & ((uint64_t(1) << kUnitBits) - 1));
    }
    static int GetLength(Ref r, const char* p)
    {
        const uint64_t n = r & kLongLength;
        return n != kLongLength ? static_cast<int>(n) : static_cast<int>(strlen(p));
    }
    CEntryText GetText(Ref r) const
    {
        const char* p = GetPointer(r);
        return CEntryText(p, GetLength(r, p));
    }
    // The bytes the blocks hold.
    size_t GetAllocated() const { return m_nAllocated; }
    // Names the texts this arena holds: a new number after Clear, carried along by Swap, so that a Ref
    // kept elsewhere can be checked against the arena it came from.
    uint64_t GetId() const { return m_nId; }

private:
    static const uint64_t kLongLength = (uint64_t(1) << kLengthBits) - 1;
    struct CBlock
    {
        char* p;
        size_t nSize;
        uint64_t nBase; // its offset in the text space
    };
    BOOL NewBlock(size_t nMin);

public:
    // Exchanges the two arenas' texts (references into one stay valid in the other).
    void Swap(CTextArena& other)
    {
        m_units.swap(other.m_units);
        m_blocks.swap(other.m_blocks);
        std::swap(m_nFill, other.m_nFill);
        std::swap(m_nNextSize, other.m_nNextSize);
        std::swap(m_nAllocated, other.m_nAllocated);
        std::swap(m_nId, other.m_nId);
    }

private:
    CTextArena(const CTextArena&) = delete;
    CTextArena& operator=(const CTextArena&) = delete;

    std::vector<char*> m_units; // where each unit of the text space starts
    std::vector<CBlock> m_blocks;
    size_t m_nFill;             // bytes used in the last block
    size_t m_nNextSize;         // the size of the next block made for small texts
    size_t m_nAllocated;
    uint64_t m_nId;
};

// One entry: its source text and its translation (empty: not translated).
struct CStoredEntry
{
    CTextArena::Ref source;
    CTextArena::Ref translation;
};

// The entries at their positions, in blocks of 65,536 so that growing copies nothing.
class CEntryStore
{
public:
    enum
    {
        kBlockBits = 16
    };

    CEntryStore() : m_nCount(0) {}

    int GetCount() const { return m_nCount; }
    CStoredEntry& At(int i) { return m_blocks[static_cast<size_t>(i) >> kBlockBits][i & kBlockMask]; }
    const CStoredEntry& At(int i) const { return m_blocks[static_cast<size_t>(i) >> kBlockBits][i & kBlockMask]; }
    CEntryText GetSource(int i) const { return m_texts.GetText(At(i).source); }
    CEntryText GetTranslation(int i) const { return m_texts.GetText(At(i).translation); }
    BOOL IsTranslated(int i) const { return At(i).translation != 0; }

    // FALSE when no memory is left.
    BOOL Append(const CStoredEntry& entry);
    // Keeps the first nCount entries.
    void Truncate(int nCount);
    void Clear();

    CTextArena& Texts() { return m_texts; }
    const CTextArena& Texts() const { return m_texts; }
    size_t GetAllocated() const { return m_blocks.size() * sizeof(CStoredEntry) * kBlockSize + m_texts.GetAllocated(); }
    void Swap(CEntryStore& other)
    {
        m_texts.Swap(other.m_texts);
        m_blocks.swap(other.m_blocks);
        std::swap(m_nCount, other.m_nCount);
    }

private:
    enum
    {
        kBlockSize = 1 << kBlockBits,
        kBlockMask = kBlockSize - 1
    };

    CTextArena m_texts;
    std::vector<std::unique_ptr<CStoredEntry[]>> m_blocks;
    int m_nCount;
};
