// CSourceTable: the lookup of an entry by its source text, one 32-bit slot per place, open addressing.
#pragma once

#include <utility>

#include "dictionary/CEntryStore.h"

#include <stdint.h>

// A slot holds an entry's position (plus one; 0 is a free slot) in its low bits and, above them, bits
// of the source text's hash that spare most comparisons of texts. A text's probe starts at the place
// its hash gives and goes on slot by slot. The table grows by doubling and then hashes every entry again.
class CSourceTable
{
public:
    explicit CSourceTable(const CEntryStore& store);
    ~CSourceTable();

    static uint64_t Hash(const char* p, int n);

    // The position of the entry whose source text is the n bytes at p, or -1.
    int Find(const char* p, int n, uint64_t nHash) const;
    int Find(const char* p, int n) const { return Find(p, n, Hash(p, n)); }
    // Enters the store's entry nPos, whose text is not in the table yet. FALSE when no memory is left.
    BOOL Insert(int nPos, uint64_t nHash);
    // For a table that several threads fill at once, each entering only texts that no other thread
    // enters (those of a hash range of its own), with room made by Reserve beforehand: the position of the
    // text at p, or -1 after entering it as nPos. CompleteShared then gives the table its count of
    // entries, each position renumbered to pNewPosition[position] when that is given.
    int FindOrInsertShared(const char* p, int n, uint64_t nHash, int nPos);
    void CompleteShared(int nEntries, const uint64_t* pNewPosition, unsigned nThreads);
    // Room for nEntries entries in all without a growth; FALSE when no memory is left.
    BOOL Reserve(int nEntries);
    // Asks for the slot where a lookup of the hash begins.
    void Prefetch(uint64_t nHash) const
    {
        if (m_nSlots > 0)
            __builtin_prefetch(m_pSlots + SlotOf(nHash));
    }
    // Once that slot has arrived: asks for the entry it names (PrefetchEntry), and once that has arrived,
    // for the entry's source text (PrefetchText). Hints only, for a caller that looks up many texts in a row.
    void PrefetchEntry(uint64_t nHash) const
    {
        const int nPos = FirstCandidate(nHash);
        if (nPos >= 0)
            __builtin_prefetch(&m_store.At(nPos));
    }
    void PrefetchText(uint64_t nHash) const
    {
        const int nPos = FirstCandidate(nHash);
        if (nPos >= 0)
            __builtin_prefetch(m_store.Texts().GetPointer(m_store.At(nPos).source));
    }
    void Clear();
    // Exchanges the slots of two tables; each keeps its own store, whose contents are swapped with them.
    void Swap(CSourceTable& other)
    {
        std::swap(m_pSlots, other.m_pSlots);
        std::swap(m_nSlots, other.m_nSlots);
        std::swap(m_nEntries, other.m_nEntries);
        std::swap(m_nIndexBits, other.m_nIndexBits);
        std::swap(m_nTagBits, other.m_nTagBits);
        std::swap(m_nIndexMask, other.m_nIndexMask);
    }

    int GetEntries() const { return m_nEntries; }
    UINT GetCapacity() const { return m_nSlots; }

    // As CMapStringToString offers them, for the tests and the fuzz targets: the entries the table holds,
    // a lookup of a source text's translation, and a walk over the entries in position order.
    INT_PTR GetCount() const { return m_nEntries; }
    BOOL Lookup(LPCSTR lpszKey, CString& rValue) const;
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rPosition, CString& rKey, CString& rValue) const;

private:
    CSourceTable(const CSourceTable&) = delete;
    CSourceTable& operator=(const CSourceTable&) = delete;

    UINT SlotOf(uint64_t nHash) const { return static_cast<UINT>(((nHash >> 32) * m_nSlots) >> 32); }
    uint32_t TagOf(uint64_t nHash) const { return m_nTagBits > 0 ? (static_cast<uint32_t>(nHash) >> (32 - m_nTagBits)) << m_nIndexBits : 0; }
    BOOL Rebuild(UINT nSlots);
    // The entry of the first of the probe's first few slots whose hash bits match, else -1.
    int FirstCandidate(uint64_t nHash) const
    {
        if (m_nSlots == 0)
            return -1;
        const uint32_t nTag = TagOf(nHash);
        UINT i = SlotOf(nHash);
        for (int k = 0; k < 4; k++)
        {
            const uint32_t s = m_pSlots[i];
            if (s == 0)
                return -1;
            if ((s & ~m_nIndexMask) == nTag)
                return static_cast<int>((s & m_nIndexMask) - 1);
            if (++i == m_nSlots)
                i = 0;
        }
        return -1;
    }

    const CEntryStore& m_store; // not owned: the entries whose positions the slots hold
    uint32_t* m_pSlots;
    UINT m_nSlots;
    int m_nEntries;
    int m_nIndexBits;
    int m_nTagBits;
    uint32_t m_nIndexMask;
};
