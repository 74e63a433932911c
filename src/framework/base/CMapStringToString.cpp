// CMapStringToString: chained hash table with block-allocated associations and a growing bucket array.
#include "framework/base/CMapStringToString.h"

#include <utility>

#include <new>
#include <stdlib.h>
#include <string.h>

// Maps string keys to string values through hash chains whose associations are carved out of
// larger blocks. An insertion hashes the key, searches its bucket, takes a slot from the free list
// if the key is new, and enlarges the table once associations outnumber buckets. Enlarging relinks
// associations but never moves them, so pointers to values survive it. Rehashing and iteration
// walk the blocks rather than the chains, relying on each slot's state and on an end marker in
// each block. Removing the last key releases all storage.
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

struct CMapStringToString::CBlock {
    CBlock* pNext;
    // The associations lie directly behind this header in the same allocation, so freeing the
    // block frees them too.
    CAssoc* Assocs() { return reinterpret_cast<CAssoc*>(this + 1); }
};

namespace {

const UINT kDefaultHashSize = 17;
const UINT kMaxHashSize = 1u << 30;

inline ULONGLONG Load64(const unsigned char* p)
{
    ULONGLONG v;
    // Copied bytewise because a key's characters may start at any address, not only at a multiple
    // of the word size.
    memcpy(&v, p, sizeof(v));
    return v;
}

inline ULONGLONG Load32(const unsigned char* p)
{
    unsigned int v;
    memcpy(&v, p, sizeof(v));
    return v;
}

// Folds the 128-bit product of two words into one word.
inline ULONGLONG Mix(ULONGLONG a, ULONGLONG b)
{
    // Folding keeps the high half, which a plain 64-bit product would lose: 2^32 times 2^32 has a
    // low half of 0 and a high half of 1, giving 1.
    unsigned __int128 r = (unsigned __int128)a * b;
    return (ULONGLONG)r ^ (ULONGLONG)(r >> 64);
}

const ULONGLONG K0 = 0xa0761d6478bd642fULL;
const ULONGLONG K1 = 0xe7037ed1a0b428dbULL;
const ULONGLONG K2 = 0x8ebc6af09c88c6e3ULL;
const ULONGLONG K3 = 0x589965cc75374cc3ULL;

inline void Prefetch(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The header and the first characters of a string's buffer.
inline void PrefetchString(const CString& s)
{
    const char* p = s.GetString();
    Prefetch(p - sizeof(CStringData));
    Prefetch(p + 32);
}

}  // namespace

// A multiply-and-fold hash over 16-byte steps; every input bit reaches the high bits used for buckets.
UINT CMapStringToString::HashKey(LPCSTR key, int nLength)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
    // The length goes into the seed, so keys whose tails load the same words but differ in length
    // still hash differently.
    ULONGLONG seed = K0 ^ (ULONGLONG)(unsigned)nLength;
    size_t n = nLength > 0 ? (size_t)nLength : 0;
    // The test is "more than 16", so a long key always leaves 1 to 16 bytes for the tail: 40 bytes
    // go to 24 and then 8, and 32 stop at 16.
    while (n > 16) {
        seed = Mix(Load64(p) ^ K1, Load64(p + 8) ^ seed);
        p += 16;
        n -= 16;
    }
    ULONGLONG a = 0, b = 0;
    if (n >= 8) {
        a = Load64(p);
        // The two loads may overlap, which covers the tail without reading past the key: 11 bytes
        // are read as 0 to 7 and 3 to 10.
        b = Load64(p + n - 8);
    } else if (n >= 4) {
        a = Load32(p);
        b = Load32(p + n - 4);
    } else if (n > 0) {
        // Covers one to three bytes without a loop. "ab" uses p[0], p[1] and p[1] again, giving
        // 0x616262.
        a = ((ULONGLONG)p[0] << 16) | ((ULONGLONG)p[n >> 1] << 8) | p[n - 1];
    }
    ULONGLONG h = Mix(a ^ K1, b ^ seed);
    h = Mix(h ^ K2, (ULONGLONG)n ^ K3);
    return (UINT)(h ^ (h >> 32));
}

// Allocates nothing; a block size of zero or less becomes 10.
CMapStringToString::CMapStringToString(INT_PTR nBlockSize)
    : m_pHashTable(NULL),
      m_nHashTableSize(kDefaultHashSize),
      m_nCount(0),
      m_pFreeList(NULL),
      m_pBlocks(NULL),
      m_pLastBlock(NULL),
      m_nBlocks(0),
      m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

CMapStringToString::~CMapStringToString() { RemoveAll(); }

// Exchanges storage without copying strings, so pointers to values stay valid but now belong to
// the other map. The block size must travel with the blocks, because it locates their end markers.
void CMapStringToString::Swap(CMapStringToString& other)
{
    std::swap(m_pHashTable, other.m_pHashTable);
    std::swap(m_nHashTableSize, other.m_nHashTableSize);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_pFreeList, other.m_pFreeList);
    std::swap(m_pBlocks, other.m_pBlocks);
    std::swap(m_pLastBlock, other.m_pLastBlock);
    std::swap(m_nBlocks, other.m_nBlocks);
    std::swap(m_nBlockSize, other.m_nBlockSize);
}

void CMapStringToString::RemoveAll()
{
    if (m_pHashTable != NULL) {
        for (UINT i = 0; i < m_nHashTableSize; i++) {
            // Only associations in the chains hold constructed strings; free slots are raw memory
            // and must not be destroyed. The blocks are freed after this walk because the links
            // lie inside them.
            for (CAssoc* p = m_pHashTable[i]; p != NULL; p = p->pNext) {
                p->key.~CString();
                p->value.~CString();
            }
        }
        free(m_pHashTable);
        m_pHashTable = NULL;
    }
    m_nCount = 0;
    m_pFreeList = NULL;
    while (m_pBlocks != NULL) {
        CBlock* pNext = m_pBlocks->pNext;
        free(m_pBlocks);
        m_pBlocks = pNext;
    }
    m_pLastBlock = NULL;
    m_nBlocks = 0;
}

BOOL CMapStringToString::AllocTable(UINT nSize)
{
    // The new table is obtained before the old one is freed, so a failure leaves the map intact.
    // The zeroed memory makes each bucket start empty.
    CAssoc** pTable = static_cast<CAssoc**>(calloc(nSize, sizeof(CAssoc*)));
    if (pTable == NULL)
        return FALSE;
    // Move every association into the new buckets, visiting them block by block: in the order of
    // memory, which costs far less than following the old chains across it.
    free(m_pHashTable);
    m_pHashTable = pTable;
    m_nHashTableSize = nSize;
    for (CBlock* pBlock = m_pBlocks; pBlock != NULL; pBlock = pBlock->pNext) {
        CAssoc* pAssocs = pBlock->Assocs();
        for (INT_PTR i = 0; i < m_nBlockSize; i++) {
            CAssoc* p = &pAssocs[i];
            // Free slots are skipped because their pNext belongs to the free list. For the others
            // the stored hash gives the new bucket without reading the key.
            if (p->nState != assocInUse)
                continue;
            UINT nBucket = BucketOf(p->nHashValue);
            p->pNext = pTable[nBucket];
            pTable[nBucket] = p;
        }
    }
    return TRUE;
}

void CMapStringToString::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    if (nHashSize == 0)
        return;
    if (nHashSize > kMaxHashSize)
        nHashSize = kMaxHashSize;
    // Without a table, the size is only remembered for the first insertion. An existing table is
    // rebuilt at once.
    if (m_pHashTable == NULL && !bAllocNow) {
        m_nHashTableSize = nHashSize;
        return;
    }
    AllocTable(nHashSize);
}

void CMapStringToString::Grow()
{
    if (m_nHashTableSize >= kMaxHashSize)
        return;
    // Sizes run 17, 35, 71 and so on. Below the cap of 2^30, doubling and adding one still fits in
    // 32 bits.
    UINT nNewSize = m_nHashTableSize * 2 + 1;
    if (nNewSize > kMaxHashSize)
        nNewSize = kMaxHashSize;
    AllocTable(nNewSize);   // on failure the map keeps its table, only slower
}

CMapStringToString::CAssoc* CMapStringToString::NewAssoc()
{
    if (m_pFreeList == NULL) {
        // One slot more than the block size: the end marker that links to the next block.
        size_t nBytes = sizeof(CBlock) + (size_t)(m_nBlockSize + 1) * sizeof(CAssoc);
        CBlock* pBlock = static_cast<CBlock*>(malloc(nBytes));
        if (pBlock == NULL)
            return NULL;
        pBlock->pNext = NULL;
        CAssoc* pAssocs = pBlock->Assocs();
        pAssocs[m_nBlockSize].nState = assocBlockEnd;
        pAssocs[m_nBlockSize].pNext = NULL;
        if (m_pLastBlock != NULL) {
            m_pLastBlock->pNext = pBlock;
            // The old last block's end marker now leads to the first slot of the new block, which
            // lets iteration cross over.
            m_pLastBlock->Assocs()[m_nBlockSize].pNext = pAssocs;
        } else {
            m_pBlocks = pBlock;
        }
        m_pLastBlock = pBlock;
        m_nBlocks++;
        // Pushed from last to first, so slots are handed out in rising address order: slot 0 is
        // taken first.
        for (INT_PTR i = m_nBlockSize; i-- > 0;) {
            pAssocs[i].nState = assocFree;
            pAssocs[i].pNext = m_pFreeList;
            m_pFreeList = &pAssocs[i];
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = pAssoc->pNext;
    // The strings are constructed in place because the slot is raw or was destroyed by FreeAssoc.
    // The caller must still set the hash and link the association into a bucket.
    pAssoc->nState = assocInUse;
    ::new (static_cast<void*>(&pAssoc->key)) CString();
    ::new (static_cast<void*>(&pAssoc->value)) CString();
    return pAssoc;
}

// The association must already be out of its chain, since pNext is overwritten with the free-list
// link. Its block is kept and this slot is the next one reused.
void CMapStringToString::FreeAssoc(CAssoc* pAssoc)
{
    pAssoc->key.~CString();
    pAssoc->value.~CString();
    pAssoc->nState = assocFree;
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
}

CMapStringToString::CAssoc* CMapStringToString::GetAssocAt(LPCSTR key, int nLength, UINT nHash,
                                                           CAssoc*** pppLink) const
{
    if (m_pHashTable == NULL)
        return NULL;
    // ppLink is the address of the pointer that leads to p, either the bucket or the previous
    // association's pNext, so RemoveKey can unlink without treating the head differently.
    CAssoc** ppLink = &m_pHashTable[BucketOf(nHash)];
    for (CAssoc* p = *ppLink; p != NULL; ppLink = &p->pNext, p = p->pNext) {
        // The cheap comparisons come first. Comparing by length instead of up to a NUL also keeps
        // keys with embedded NULs distinct.
        if (p->nHashValue == nHash && p->key.GetLength() == nLength &&
            memcmp(p->key.GetString(), key, (size_t)nLength) == 0) {
            if (pppLink != NULL)
                *pppLink = ppLink;
            return p;
        }
    }
    return NULL;
}

BOOL CMapStringToString::Lookup(LPCSTR key, CString& rValue) const
{
    const CString* p = PLookup(key);
    // A missing key leaves rValue untouched.
    if (p == NULL)
        return FALSE;
    rValue = *p;
    return TRUE;
}

BOOL CMapStringToString::Lookup(const CString& key, CString& rValue) const
{
    const CString* p = PLookup(key);
    if (p == NULL)
        return FALSE;
    rValue = *p;
    return TRUE;
}

// The returned pointer refers to the value inside the map: it survives growth but not the removal
// of its key. A NULL key counts as the empty one.
const CString* CMapStringToString::PLookup(LPCSTR key) const
{
    if (key == NULL)
        key = "";
    int nLength = (int)strlen(key);
    CAssoc* p = GetAssocAt(key, nLength, HashKey(key, nLength), NULL);
    return p == NULL ? NULL : &p->value;
}

const CString* CMapStringToString::PLookup(const CString& key) const
{
    int nLength = key.GetLength();
    CAssoc* p = GetAssocAt(key.GetString(), nLength, HashKey(key.GetString(), nLength), NULL);
    return p == NULL ? NULL : &p->value;
}

// The hash must come from HashKey over the same bytes and length; another value would search the
// wrong bucket and miss an existing key.
const CString* CMapStringToString::PLookup(LPCSTR key, int nLength, UINT nHash) const
{
    if (key == NULL || nLength < 0) {
        key = "";
        nLength = 0;
        // Recomputed, because the hash passed in does not belong to the empty key.
        nHash = HashKey(key, 0);
    }
    CAssoc* p = GetAssocAt(key, nLength, nHash, NULL);
    return p == NULL ? NULL : &p->value;
}

// First of three hints for callers that look up many hashes in a row: bucket, then association,
// then texts. Each step reads what the one before requested, so other work should lie between
// them. Skipping a step costs time, not correctness.
void CMapStringToString::PrefetchBucket(UINT nHash) const
{
    if (m_pHashTable != NULL)
        Prefetch(&m_pHashTable[BucketOf(nHash)]);
}

void CMapStringToString::PrefetchAssoc(UINT nHash) const
{
    if (m_pHashTable == NULL)
        return;
    CAssoc* p = m_pHashTable[BucketOf(nHash)];
    if (p != NULL)
        Prefetch(p);
}

void CMapStringToString::PrefetchTexts(UINT nHash) const
{
    if (m_pHashTable == NULL)
        return;
    CAssoc* p = m_pHashTable[BucketOf(nHash)];
    if (p == NULL)
        return;
    if (p->pNext != NULL)
        Prefetch(p->pNext);
    // Only the head of the chain is checked; on a different hash its strings are not worth
    // loading.
    if (p->nHashValue == nHash) {
        PrefetchString(p->key);
        PrefetchString(p->value);
    }
}

BOOL CMapStringToString::LookupKey(LPCSTR key, LPCSTR& rKey) const
{
    if (key == NULL)
        key = "";
    int nLength = (int)strlen(key);
    CAssoc* p = GetAssocAt(key, nLength, HashKey(key, nLength), NULL);
    if (p == NULL)
        return FALSE;
    // The text is not copied, so rKey holds only as long as the association exists.
    rKey = p->key.GetString();
    return TRUE;
}

// The value slot of a key, adding the association when it is missing; pKey, when given, is the key
// as a CString whose buffer the new association shares.
CString& CMapStringToString::SetKeyValue(LPCSTR key, int nLength, const CString* pKey)
{
    UINT nHash = HashKey(key, nLength);
    CAssoc* p = GetAssocAt(key, nLength, nHash, NULL);
    if (p != NULL)
        return p->value;
    if (m_pHashTable == NULL && !AllocTable(m_nHashTableSize)) {
        static CString s_dummy;   // out of memory: a slot that belongs to no association
        s_dummy.Empty();
        return s_dummy;
    }
    p = NewAssoc();
    // As with a failed table, the caller gets a usable reference, but what is assigned to it never
    // enters the map.
    if (p == NULL) {
        static CString s_dummy;
        s_dummy.Empty();
        return s_dummy;
    }
    if (pKey != NULL)
        p->key = *pKey;
    else
        p->key = CString(key, nLength);
    p->nHashValue = nHash;
    UINT nBucket = BucketOf(nHash);
    p->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = p;
    m_nCount++;
    // Allows one association per bucket on average: with 17 buckets, the 18th key enlarges the
    // table to 35. p stays valid because only links change.
    if ((ULONGLONG)m_nCount > m_nHashTableSize) {
        Grow();
    }
    return p->value;
}

void CMapStringToString::SetAt(LPCSTR key, LPCSTR newValue) { (*this)[key] = newValue; }

void CMapStringToString::SetAt(const CString& key, const CString& newValue) { (*this)[key] = newValue; }

void CMapStringToString::SetAt(LPCSTR key, const CString& newValue) { (*this)[key] = newValue; }

void CMapStringToString::SetAt(const CString& key, LPCSTR newValue) { (*this)[key] = newValue; }

CString& CMapStringToString::operator[](LPCSTR key)
{
    if (key == NULL)
        key = "";
    return SetKeyValue(key, (int)strlen(key), NULL);
}

CString& CMapStringToString::operator[](const CString& key)
{
    return SetKeyValue(key.GetString(), key.GetLength(), &key);
}

BOOL CMapStringToString::RemoveKey(LPCSTR key)
{
    if (key == NULL)
        key = "";
    int nLength = (int)strlen(key);
    CAssoc** ppLink = NULL;
    CAssoc* p = GetAssocAt(key, nLength, HashKey(key, nLength), &ppLink);
    if (p == NULL)
        return FALSE;
    *ppLink = p->pNext;
    // Comes after the unlinking above, because FreeAssoc overwrites the pNext that it reads.
    FreeAssoc(p);
    if (--m_nCount == 0)
        RemoveAll();   // gives the blocks and the table back
    return TRUE;
}

namespace {

// The first association in use at or after p, following the end markers from block to block.
CMapStringToString::CAssoc* NextInUse(CMapStringToString::CAssoc* p)
{
    // Stepping by p++ cannot leave a block, as the end marker is met first; the last marker's
    // pNext is NULL and ends the walk.
    while (p != NULL) {
        if (p->nState == CMapStringToString::assocInUse)
            return p;
        if (p->nState == CMapStringToString::assocBlockEnd)
            p = p->pNext;
        else
            p++;
    }
    return NULL;
}

}  // namespace

POSITION CMapStringToString::GetStartPosition() const
{
    if (m_nCount == 0 || m_pBlocks == NULL)
        return NULL;
    // A position is the address of an association, so the order follows the slots and not the
    // keys.
    return reinterpret_cast<POSITION>(NextInUse(m_pBlocks->Assocs()));
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    CAssoc* p = reinterpret_cast<CAssoc*>(rNextPosition);
    if (p == NULL)
        return;
    rKey = p->key;
    rValue = p->value;
    // p + 1 always exists because of the extra end slot. The next position is found before
    // returning, so the key just delivered can be removed without disturbing the walk.
    rNextPosition = reinterpret_cast<POSITION>(NextInUse(p + 1));
}
