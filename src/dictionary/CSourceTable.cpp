// CSourceTable: the flat lookup table of the source texts.
#include "dictionary/CSourceTable.h"

#include "dictionary/SharedWork.h"

#include <cstdlib>
#include <cstring>

namespace
{
// At most 7 of 10 slots are used, so that a probe for a missing text ends after a few slots.
const uint64_t kFillTenths = 7;
const UINT kMinSlots = 16;

// Copies the bytes because p need not be aligned for a 64-bit read.
inline uint64_t Load64(const char* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

// The multiplication carries low bits upward and the shifts bring high bits down. Both halves must
// be well mixed: SlotOf uses the upper 32 bits, TagOf the lower.
inline uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}
} // namespace

CSourceTable::CSourceTable(const CEntryStore& store)
    : m_store(store), m_pSlots(NULL), m_nSlots(0), m_nEntries(0), m_nIndexBits(0), m_nTagBits(0), m_nIndexMask(0)
{
}

CSourceTable::~CSourceTable()
{
    free(m_pSlots);
}

uint64_t CSourceTable::Hash(const char* p, int n)
{
    // The length is part of the seed, since the last bytes are padded with zeros: "a" and "a"
    // followed by a NUL would otherwise hash alike.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(n);
    size_t i = 0;
    const size_t m = static_cast<size_t>(n);
    for (; i + 8 <= m; i += 8)
        h = (h ^ Load64(p + i)) * 0xC4CEB9FE1A85EC53ull + (h >> 29);
    uint64_t last = 0;
    // Takes the 0 to 7 bytes left over, never reading past the text. For n = 11 the loop takes 8
    // and this takes 3.
    memcpy(&last, p + i, m - i);
    return Mix((h ^ last) * 0xC4CEB9FE1A85EC53ull);
}

void CSourceTable::Clear()
{
    free(m_pSlots);
    m_pSlots = NULL;
    m_nSlots = 0;
    m_nEntries = 0;
}

// Ends at a free slot, which the fill limit guarantees. nHash must come from Hash for the same
// bytes.
int CSourceTable::Find(const char* p, int n, uint64_t nHash) const
{
    if (m_nSlots == 0)
        return -1;
    const uint32_t nTag = TagOf(nHash);
    const uint32_t nTagMask = ~m_nIndexMask;
    for (UINT i = SlotOf(nHash);;)
    {
        const uint32_t s = m_pSlots[i];
        if (s == 0)
            return -1;
        if ((s & nTagMask) == nTag)
        {
            const int nPos = static_cast<int>((s & m_nIndexMask) - 1);
            // Equal hash bits don't prove equal texts, so the text itself decides.
            if (m_store.GetSource(nPos).Equals(p, n))
                return nPos;
        }
        if (++i == m_nSlots)
            i = 0;
    }
}

BOOL CSourceTable::Rebuild(UINT nSlots)
{
    // Allocated before the old slots are freed, so a failure leaves the table usable as it was.
    uint32_t* pSlots = static_cast<uint32_t*>(calloc(nSlots, sizeof(uint32_t)));
    if (pSlots == NULL)
        return FALSE;
    free(m_pSlots);
    m_pSlots = pSlots;
    m_nSlots = nSlots;
    // The positions need the bits of the slot count; the rest of the slot holds hash bits.
    m_nIndexBits = 1;
    // The largest stored value, position plus one, must fit. For 16 slots this stops at 5 bits (32
    // > 16), leaving 27 for the hash.
    while (m_nIndexBits < 32 && (uint64_t(1) << m_nIndexBits) <= nSlots)
        m_nIndexBits++;
    m_nTagBits = 32 - m_nIndexBits;
    m_nIndexMask = m_nIndexBits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << m_nIndexBits) - 1;
    // Every entry again, each hash made a few entries ahead and its slot asked for then.
    const int nEntries = m_nEntries;
    // Insert counts the entries again from zero. The table must hold exactly the store's positions
    // 0 to nEntries - 1, as those are what is entered here.
    m_nEntries = 0;
    enum
    {
        kAhead = 16
    };
    uint64_t aHash[kAhead];
    for (int i = 0; i < nEntries + kAhead; i++)
    {
        // Runs before the same place in the ring is overwritten: at i = 16 entry 0 goes in, then
        // the hash of entry 16 takes its place. The 16 extra rounds drain the ring.
        if (i >= kAhead)
            Insert(i - kAhead, aHash[i % kAhead]);
        if (i < nEntries)
        {
            const CEntryText text = m_store.GetSource(i);
            aHash[i % kAhead] = Hash(text.GetString(), text.GetLength());
            Prefetch(aHash[i % kAhead]);
        }
    }
    return TRUE;
}

BOOL CSourceTable::Reserve(int nEntries)
{
    if (nEntries < 0)
        return FALSE;
    // The smallest slot count that stays within the fill limit: 11 entries need 110 / 7 + 1 = 16
    // slots, 12 need 18 and so make a table of 16 grow to 32.
    const uint64_t nWanted = static_cast<uint64_t>(nEntries) * 10 / kFillTenths + 1;
    if (nWanted <= m_nSlots)
        return TRUE;
    if (nWanted > 0xFFFFFFF0u)
        return FALSE;
    UINT nSlots = m_nSlots == 0 ? kMinSlots : m_nSlots;
    if (m_nEntries == 0)
        nSlots = static_cast<UINT>(nWanted > kMinSlots ? nWanted : kMinSlots); // sized at once
    // Doubling stops at a ceiling instead of overflowing. nWanted is no higher than that ceiling,
    // so the loop ends.
    while (nSlots < nWanted)
        nSlots = nSlots > 0x7FFFFFFFu ? 0xFFFFFFF0u : nSlots * 2;
    return Rebuild(nSlots);
}

BOOL CSourceTable::Insert(int nPos, uint64_t nHash)
{
    // Tested before the entry is counted, so that a rebuild doesn't enter nPos as well. Slot and
    // hash bits are worked out afterwards, because both depend on the table's size.
    if (static_cast<uint64_t>(m_nEntries + 1) * 10 > static_cast<uint64_t>(m_nSlots) * kFillTenths &&
        !Reserve(m_nEntries + 1))
        return FALSE;
    UINT i = SlotOf(nHash);
    while (m_pSlots[i] != 0)
    {
        if (++i == m_nSlots)
            i = 0;
    }
    m_pSlots[i] = TagOf(nHash) | static_cast<uint32_t>(nPos + 1);
    m_nEntries++;
    return TRUE;
}

int CSourceTable::FindOrInsertShared(const char* p, int n, uint64_t nHash, int nPos)
{
    // A slot once set never changes while the threads work, so a relaxed load sees either 0 or its
    // final value; an empty slot is taken by exchange, and a lost race moves on to look at the winner.
    const uint32_t nTag = TagOf(nHash);
    const uint32_t nTagMask = ~m_nIndexMask;
    for (UINT i = SlotOf(nHash);;)
    {
        uint32_t s = __atomic_load_n(&m_pSlots[i], __ATOMIC_RELAXED);
        if (s == 0)
        {
            // A failed exchange stores the winner's value in s, and the code below then compares
            // it like any other taken slot. The entry count is left to CompleteShared.
            if (__atomic_compare_exchange_n(&m_pSlots[i], &s, nTag | static_cast<uint32_t>(nPos + 1), false,
                                            __ATOMIC_RELAXED, __ATOMIC_RELAXED))
                return -1;
        }
        if ((s & nTagMask) == nTag)
        {
            const int nFound = static_cast<int>((s & m_nIndexMask) - 1);
            if (m_store.GetSource(nFound).Equals(p, n))
                return nFound;
        }
        if (++i == m_nSlots)
            i = 0;
    }
}

void CSourceTable::CompleteShared(int nEntries, const uint64_t* pNewPosition, unsigned nThreads)
{
    m_nEntries = nEntries;
    if (pNewPosition == NULL)
        return;
    const UINT nSlots = m_nSlots;
    dictionary_detail::RunShared(nThreads, [&](unsigned t) {
        // Neighbouring ranges share their bounds, so no slot is missed or done twice: 100 slots
        // over 3 threads split at 33 and 66. The product needs 64 bits.
        const UINT nFrom = static_cast<UINT>(static_cast<uint64_t>(nSlots) * t / nThreads);
        const UINT nTo = static_cast<UINT>(static_cast<uint64_t>(nSlots) * (t + 1) / nThreads);
        for (UINT i = nFrom; i < nTo; i++)
        {
            const uint32_t s = m_pSlots[i];
            // Only the position changes. The hash bits and the slot stay, so probes still find the
            // text.
            if (s != 0)
                m_pSlots[i] = (s & ~m_nIndexMask) | static_cast<uint32_t>(pNewPosition[(s & m_nIndexMask) - 1] + 1);
        }
    });
}

BOOL CSourceTable::Lookup(LPCSTR lpszKey, CString& rValue) const
{
    // NULL is looked up as an empty text. On a miss rValue keeps its old content.
    const char* p = lpszKey != NULL ? lpszKey : "";
    const int nPos = Find(p, static_cast<int>(strlen(p)));
    if (nPos < 0)
        return FALSE;
    rValue = CString(m_store.GetTranslation(nPos));
    return TRUE;
}

POSITION CSourceTable::GetStartPosition() const
{
    // A POSITION is the entry's position plus one, because NULL marks the end of the walk.
    return m_nEntries > 0 ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(1)) : NULL;
}

void CSourceTable::GetNextAssoc(POSITION& rPosition, CString& rKey, CString& rValue) const
{
    const int nPos = static_cast<int>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
    rKey = CString(m_store.GetSource(nPos));
    rValue = CString(m_store.GetTranslation(nPos));
    // With 3 entries the walk passes 1, 2, 3 and then NULL. It reads the store by position and
    // never looks at the slots.
    rPosition = nPos + 1 < m_nEntries ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(nPos + 2)) : NULL;
}
