// CMapStringToString: a hash table from CString keys to CString values, compared exactly.
#pragma once

#include "framework/base/CObject.h"
#include "framework/base/CString.h"

class CMapStringToString : public CObject {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    // One key/value pair; allocated in blocks of the size given to the constructor.
    struct CAssoc {
        CAssoc* pNext;      // next association of the same bucket (or of the free list)
        UINT nHashValue;    // full hash of the key
        UINT nState;        // assocFree, assocInUse, or assocBlockEnd for the slot after each block
        CString key;
        CString value;
    };
    enum { assocFree = 0, assocInUse = 1, assocBlockEnd = 2 };

    explicit CMapStringToString(INT_PTR nBlockSize = 10);
    ~CMapStringToString() override;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(LPCSTR key, CString& rValue) const;
    BOOL Lookup(const CString& key, CString& rValue) const;
    const CString* PLookup(LPCSTR key) const;   // the stored value, or NULL; valid until the map changes
    const CString* PLookup(const CString& key) const;
    BOOL LookupKey(LPCSTR key, LPCSTR& rKey) const;
    // The same for a key of nLength bytes (no terminating NUL needed) whose HashKey the caller has.
    const CString* PLookup(LPCSTR key, int nLength, UINT nHash) const;

    // Hints for a caller that looks up many keys in a row: each asks for memory a later lookup of the
    // hash will touch, one step further along the bucket's chain than the one before, so a caller
    // spaces them out (the bucket, then once it has arrived its first association, then that
    // association's key and value texts). They change nothing and may be skipped.
    void PrefetchBucket(UINT nHash) const;
    void PrefetchAssoc(UINT nHash) const;
    void PrefetchTexts(UINT nHash) const;

    // The CString forms share the key's and the value's buffers with the arguments.
    void SetAt(LPCSTR key, LPCSTR newValue);
    void SetAt(const CString& key, const CString& newValue);
    void SetAt(LPCSTR key, const CString& newValue);
    void SetAt(const CString& key, LPCSTR newValue);
    CString& operator[](LPCSTR key);            // adds an empty value when the key is missing
    CString& operator[](const CString& key);

    BOOL RemoveKey(LPCSTR key);
    void RemoveAll();
    // Exchanges the contents of the two maps (their associations, buckets and block sizes).
    void Swap(CMapStringToString& other);

    // Iteration walks the association blocks in the order they were allocated, which keeps the
    // walk close to the order the strings were allocated in.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

    // Sets the number of buckets (only while the map is empty, unless bAllocNow is FALSE).
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    INT_PTR GetBlockSize() const { return m_nBlockSize; }
    INT_PTR GetBlockCount() const { return m_nBlocks; }  // association blocks allocated

    static UINT HashKey(LPCSTR key, int nLength);

private:
    UINT BucketOf(UINT nHash) const { return (UINT)(((ULONGLONG)nHash * m_nHashTableSize) >> 32); }
    CAssoc* GetAssocAt(LPCSTR key, int nLength, UINT nHash, CAssoc*** pppLink) const;
    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    BOOL AllocTable(UINT nSize);
    void Grow();
    CString& SetKeyValue(LPCSTR key, int nLength, const CString* pKey);

    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
    CAssoc* m_pFreeList;
    struct CBlock;
    CBlock* m_pBlocks;      // chain of association blocks, oldest first
    CBlock* m_pLastBlock;
    INT_PTR m_nBlocks;
    INT_PTR m_nBlockSize;
};
