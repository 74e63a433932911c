// CString: buffers from a small-block pool, copy-on-write, searching, editing, case mapping, Format.
#include "framework/base/CString.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <mutex>
#if defined(_WIN32)
#include <intrin.h>
#endif
#if !defined(_WIN32)
#include <pthread.h>
#endif
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TARVOLEN_STRING_POOL 0   // every buffer its own malloc block, so the sanitizer sees overruns
#else
#define TARVOLEN_STRING_POOL 1
#endif

// ---------------------------------------------------------------------------------------------
// Small-block pool: blocks of 16..256 bytes in steps of 16, and 320..1024 in steps of 64, carved
// out of 64 KiB chunks and recycled through one free list per size. Larger blocks use malloc.
// Every thread has its own free lists, so taking and giving back a block needs no lock: a block goes
// back to the lists of the thread that drops the string, whichever thread made it, and chunks are never
// given back (they live as long as the program). When a thread ends, its lists are kept for the next
// thread that starts to use strings. This makes a CString safe on any thread as
// long as one thread at a time uses it; the reference count is not atomic, so a buffer shared by two
// copies must not be copied or dropped by two threads at once.

namespace {

const size_t kSmallStep = 16;
const size_t kSmallMax = 256;
const size_t kMediumStep = 64;
const size_t kPoolMax = 1024;
const size_t kClasses = kSmallMax / kSmallStep + (kPoolMax - kSmallMax) / kMediumStep;   // 16 + 12
const size_t kChunkSize = 64 * 1024;

struct FreeBlock {
    FreeBlock* pNext;
};

#if TARVOLEN_STRING_POOL
// A thread's free lists, one per size.
struct ThreadLists {
    FreeBlock* aLists[kClasses];
    ThreadLists* pNextRetired;
};

#if defined(_WIN32)
// A slot of the system's thread-local storage: mingw-w64's thread_local goes through an emulation that
// costs several times the pool's own work on every allocation. Allocated on the first use of the pool.
DWORD g_dwListsSlot = TLS_OUT_OF_INDEXES;
inline ThreadLists* CurrentLists()
{
#if defined(_M_X64) || defined(__x86_64__)
    // The first 64 slots are an array of the thread's TEB (TlsSlots at 0x1480): read it the way
    // TlsGetValue does, without the call and its SetLastError.
    if (g_dwListsSlot < 64)
        return reinterpret_cast<ThreadLists*>(__readgsqword(0x1480 + g_dwListsSlot * sizeof(void*)));
#endif
    return static_cast<ThreadLists*>(::TlsGetValue(g_dwListsSlot));
}
#else
// Plain data, so that reaching it costs no check of a first use on every allocation.
thread_local ThreadLists* t_pLists;
inline ThreadLists* CurrentLists() { return t_pLists; }
#endif
#endif

inline size_t ClassOf(size_t nBytes)
{
    if (nBytes <= kSmallMax)
        return (nBytes + kSmallStep - 1) / kSmallStep - 1;
    return kSmallMax / kSmallStep + (nBytes - kSmallMax + kMediumStep - 1) / kMediumStep - 1;
}

inline size_t ClassSize(size_t nClass)
{
    if (nClass < kSmallMax / kSmallStep)
        return (nClass + 1) * kSmallStep;
    return kSmallMax + (nClass + 1 - kSmallMax / kSmallStep) * kMediumStep;
}

// Rounds a request up to the size the allocator really hands out.
inline size_t RoundedSize(size_t nBytes)
{
#if TARVOLEN_STRING_POOL
    if (nBytes <= kPoolMax)
        return ClassSize(ClassOf(nBytes == 0 ? 1 : nBytes));
#endif
    return (nBytes + 15) & ~(size_t)15;
}

#if TARVOLEN_STRING_POOL
// The lists of threads that have ended, taken whole by the next thread that starts to use strings, so
// their blocks are not lost. Never destroyed, so that threads ending after main returns still find it.
struct RetiredLists {
    std::mutex mutex;
    ThreadLists* pFirst = NULL;
};

RetiredLists& Retired()
{
    static RetiredLists* s_pRetired = new RetiredLists();
    return *s_pRetired;
}

// Called by the system as a thread ends, with that thread's lists. (A thread_local object's
// destructor would not do: under mingw-w64 it may run after the thread's thread_local storage is gone.)
void RetireLists(void* pValue)
{
    ThreadLists* pLists = static_cast<ThreadLists*>(pValue);
    if (pLists == NULL)
        return;
    RetiredLists& retired = Retired();
    std::lock_guard<std::mutex> lock(retired.mutex);
    pLists->pNextRetired = retired.pFirst;
    retired.pFirst = pLists;
}

#if defined(_WIN32)
void WINAPI RetireListsCallback(void* pValue) { RetireLists(pValue); }

BOOL WatchThreadEnd(ThreadLists* pLists)
{
    static const DWORD s_dwSlot = ::FlsAlloc(&RetireListsCallback);
    return s_dwSlot != FLS_OUT_OF_INDEXES && ::FlsSetValue(s_dwSlot, pLists);
}
#else
BOOL WatchThreadEnd(ThreadLists* pLists)
{
    static pthread_key_t s_key;
    static const int s_nError = pthread_key_create(&s_key, &RetireLists);
    return s_nError == 0 && pthread_setspecific(s_key, pLists) == 0;
}
#endif

// This thread's lists, made (or taken from an ended thread) on its first use of the pool.
ThreadLists* MakeThreadLists()
{
    ThreadLists* pLists = NULL;
    {
        RetiredLists& retired = Retired();
        std::lock_guard<std::mutex> lock(retired.mutex);
#if defined(_WIN32)
        if (g_dwListsSlot == TLS_OUT_OF_INDEXES) {
            g_dwListsSlot = ::TlsAlloc();
            if (g_dwListsSlot == TLS_OUT_OF_INDEXES)
                return NULL;
        }
#endif
        pLists = retired.pFirst;
        if (pLists != NULL)
            retired.pFirst = pLists->pNextRetired;
    }
    if (pLists == NULL) {
        pLists = static_cast<ThreadLists*>(calloc(1, sizeof(ThreadLists)));
        if (pLists == NULL)
            return NULL;
    }
    pLists->pNextRetired = NULL;
    if (!WatchThreadEnd(pLists)) {
        // Not told of the thread's end: its blocks stay with these lists when it ends.
    }
#if defined(_WIN32)
    if (!::TlsSetValue(g_dwListsSlot, pLists))
        return NULL;
#else
    t_pLists = pLists;
#endif
    return pLists;
}

inline ThreadLists* GetThreadLists()
{
    ThreadLists* pLists = CurrentLists();
    return pLists != NULL ? pLists : MakeThreadLists();
}

BOOL RefillClass(ThreadLists* pLists, size_t nClass)
{
    size_t nSize = ClassSize(nClass);
    char* pChunk = static_cast<char*>(malloc(kChunkSize));   // chunks live as long as the program
    if (pChunk == NULL)
        return FALSE;
    size_t nCount = kChunkSize / nSize;
    FreeBlock* pHead = pLists->aLists[nClass];
    for (size_t i = nCount; i-- > 0;) {
        FreeBlock* p = reinterpret_cast<FreeBlock*>(pChunk + i * nSize);
        p->pNext = pHead;
        pHead = p;
    }
    pLists->aLists[nClass] = pHead;
    return TRUE;
}

#endif

}  // namespace

void* AfxAllocStringBlock(size_t nBytes)
{
#if TARVOLEN_STRING_POOL
    if (nBytes <= kPoolMax) {
        size_t nClass = ClassOf(nBytes == 0 ? 1 : nBytes);
        ThreadLists* pLists = GetThreadLists();
        if (pLists == NULL)
            return NULL;
        FreeBlock** pList = &pLists->aLists[nClass];
        if (*pList == NULL && !RefillClass(pLists, nClass))
            return NULL;
        FreeBlock* p = *pList;
        *pList = p->pNext;
        return p;
    }
#endif
    return malloc(nBytes);
}

void AfxFreeStringBlock(void* p, size_t nBytes)
{
    if (p == NULL)
        return;
#if TARVOLEN_STRING_POOL
    if (nBytes <= kPoolMax) {
        size_t nClass = ClassOf(nBytes == 0 ? 1 : nBytes);
        ThreadLists* pLists = GetThreadLists();
        if (pLists != NULL) {
            FreeBlock* pBlock = static_cast<FreeBlock*>(p);
            pBlock->pNext = pLists->aLists[nClass];
            pLists->aLists[nClass] = pBlock;
        }   // else out of memory for the lists themselves: the block is left unused
        return;
    }
#endif
    free(p);
}

// ---------------------------------------------------------------------------------------------
// The shared empty string and buffer management.

namespace {

struct EmptyString {
    CStringData data;
    char chNul[4];
};
EmptyString g_empty = {{-1, 0, 0}, {0, 0, 0, 0}};

inline char* EmptyChars() { return g_empty.data.data(); }

inline size_t BlockBytes(int nAllocLength) { return sizeof(CStringData) + (size_t)nAllocLength + 1; }

// Whether a buffer of nAlloc characters suits a text of nLen without wasting much room.
inline bool FitsWell(int nLen, int nAlloc) { return nLen <= nAlloc && nAlloc - nLen <= (nLen < 64 ? 64 : nLen); }

const char kWhiteSpace[] = " \t\r\n\v\f";

// ---- Code page knowledge: lead bytes and case folding tables ----

struct CodePageTables {
    bool bInit;
    bool bHasLeadBytes;
    unsigned char upper[256];
    unsigned char lower[256];
    bool lead[256];
};
CodePageTables g_cp;

#ifndef _WIN32
// Code page 1252: the Latin-1 letters plus the letters of 0x80-0x9F.
void Fill1252(unsigned char* upper, unsigned char* lower)
{
    for (int c = 0; c < 256; c++)
        upper[c] = lower[c] = (unsigned char)c;
    for (int c = 'a'; c <= 'z'; c++) {
        upper[c] = (unsigned char)(c - 32);
        lower[c - 32] = (unsigned char)c;
    }
    for (int c = 0xE0; c <= 0xFE; c++) {
        if (c == 0xF7)
            continue;   // division sign; 0xD7 is the multiplication sign
        upper[c] = (unsigned char)(c - 32);
        lower[c - 32] = (unsigned char)c;
    }
    static const unsigned char pairs[][2] = {{0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}};
    for (const auto& p : pairs) {
        upper[p[0]] = p[1];
        lower[p[1]] = p[0];
    }
}
#endif

const CodePageTables& CodePage()
{
    if (g_cp.bInit)
        return g_cp;
#ifdef _WIN32
    g_cp.bHasLeadBytes = false;
    for (int c = 0; c < 256; c++) {
        g_cp.lead[c] = IsDBCSLeadByte((BYTE)c) != FALSE;
        if (g_cp.lead[c])
            g_cp.bHasLeadBytes = true;
    }
    for (int c = 0; c < 256; c++) {
        char u = (char)c, l = (char)c;
        if (c != 0 && !g_cp.lead[c]) {
            CharUpperBuffA(&u, 1);
            CharLowerBuffA(&l, 1);
        }
        g_cp.upper[c] = (unsigned char)u;
        g_cp.lower[c] = (unsigned char)l;
    }
#else
    for (int c = 0; c < 256; c++)
        g_cp.lead[c] = IsDBCSLeadByte((BYTE)c) != FALSE;
    g_cp.bHasLeadBytes = false;
    Fill1252(g_cp.upper, g_cp.lower);
#endif
    g_cp.bInit = true;
    return g_cp;
}

inline bool IsLead(const CodePageTables& cp, char ch) { return cp.bHasLeadBytes && cp.lead[(unsigned char)ch]; }

}  // namespace

char CString::ToUpperChar(char ch) { return (char)CodePage().upper[(unsigned char)ch]; }
char CString::ToLowerChar(char ch) { return (char)CodePage().lower[(unsigned char)ch]; }

int CString::SafeStrlen(LPCSTR lpsz) { return lpsz == NULL ? 0 : (int)strlen(lpsz); }

void CString::Init() { m_pchData = EmptyChars(); }

// Gives this string a new buffer of room for nLen characters, length nLen (contents undefined).
void CString::AllocBuffer(int nLen)
{
    if (nLen <= 0) {
        Init();
        return;
    }
    size_t nBytes = RoundedSize(BlockBytes(nLen));
    CStringData* pData = static_cast<CStringData*>(AfxAllocStringBlock(nBytes));
    if (pData == NULL) {
        Init();
        return;
    }
    pData->nRefs = 1;
    pData->nAllocLength = (int)(nBytes - sizeof(CStringData) - 1);
    pData->nDataLength = nLen;
    pData->data()[nLen] = '\0';
    m_pchData = pData->data();
}

void CString::Release(CStringData* pData)
{
    if (pData == &g_empty.data || pData->nRefs < 0)
        return;
    if (--pData->nRefs == 0)
        AfxFreeStringBlock(pData, RoundedSize(BlockBytes(pData->nAllocLength)));
}

void CString::Release()
{
    Release(GetData());
    Init();
}

// Makes the buffer this string's own before it is changed.
void CString::CopyBeforeWrite()
{
    CStringData* pData = GetData();
    if (pData->nRefs == 1)
        return;
    int nLen = pData->nDataLength;
    if (nLen == 0) {
        Release();
        return;
    }
    AllocBuffer(nLen);
    if (m_pchData != EmptyChars())
        memcpy(m_pchData, pData->data(), (size_t)nLen);
    else
        m_pchData = pData->data(), pData->nRefs++;   // out of memory: keep the old text
    Release(pData);
}

// Makes sure this string owns a buffer fit for nLen characters; the old contents are lost.
void CString::AllocBeforeWrite(int nLen)
{
    CStringData* pData = GetData();
    if (pData->nRefs == 1 && FitsWell(nLen, pData->nAllocLength))
        return;
    Release();
    AllocBuffer(nLen);
}

void CString::AssignCopy(LPCSTR lpsz, int nLen)
{
    if (nLen <= 0) {
        Empty();
        return;
    }
    // The source may lie inside this string's own buffer.
    CStringData* pOld = GetData();
    if (lpsz >= m_pchData && lpsz <= m_pchData + pOld->nDataLength && pOld->nRefs >= 1) {
        CString copy(lpsz, nLen);
        *this = std::move(copy);
        return;
    }
    AllocBeforeWrite(nLen);
    if (m_pchData == EmptyChars())
        return;
    memcpy(m_pchData, lpsz, (size_t)nLen);
    GetData()->nDataLength = nLen;
    m_pchData[nLen] = '\0';
}

void CString::ConcatInPlace(LPCSTR lpsz, int nLen)
{
    if (nLen <= 0)
        return;
    CStringData* pData = GetData();
    int nOldLen = pData->nDataLength;
    if (nLen > 0x7FFFFFF0 - nOldLen)
        return;
    int nNewLen = nOldLen + nLen;
    if (pData->nRefs == 1 && nNewLen <= pData->nAllocLength) {
        memmove(m_pchData + nOldLen, lpsz, (size_t)nLen);
        pData->nDataLength = nNewLen;
        m_pchData[nNewLen] = '\0';
        return;
    }
    // Grow by half again so that a text built by many appends costs linear time.
    int nAlloc = nNewLen;
    if (nOldLen > 0 && nOldLen + nOldLen / 2 > nAlloc && nOldLen < 0x40000000)
        nAlloc = nOldLen + nOldLen / 2;
    CString grown;
    grown.AllocBuffer(nAlloc);
    if (grown.m_pchData == EmptyChars())
        return;
    memcpy(grown.m_pchData, m_pchData, (size_t)nOldLen);
    memcpy(grown.m_pchData + nOldLen, lpsz, (size_t)nLen);   // lpsz may point into the old buffer
    grown.GetData()->nDataLength = nNewLen;
    grown.m_pchData[nNewLen] = '\0';
    *this = std::move(grown);
}

CString CString::Concat(LPCSTR lpsz1, int nLen1, LPCSTR lpsz2, int nLen2)
{
    CString result;
    if (nLen1 < 0 || nLen2 < 0 || nLen1 > 0x7FFFFFF0 - nLen2)
        return result;
    int nLen = nLen1 + nLen2;
    if (nLen == 0)
        return result;
    result.AllocBuffer(nLen);
    if (result.m_pchData == EmptyChars())
        return result;
    memcpy(result.m_pchData, lpsz1, (size_t)nLen1);
    memcpy(result.m_pchData + nLen1, lpsz2, (size_t)nLen2);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

CString::CString() { Init(); }

CString::CString(const CString& stringSrc)
{
    CStringData* pData = stringSrc.GetData();
    if (pData->nRefs >= 1) {
        m_pchData = stringSrc.m_pchData;
        pData->nRefs++;
    } else {
        Init();
    }
}

CString::CString(CString&& stringSrc) noexcept
{
    m_pchData = stringSrc.m_pchData;
    stringSrc.Init();
}

CString::CString(LPCSTR lpsz)
{
    Init();
    int nLen = SafeStrlen(lpsz);
    if (nLen > 0) {
        AllocBuffer(nLen);
        if (m_pchData != EmptyChars())
            memcpy(m_pchData, lpsz, (size_t)nLen);
    }
}

CString::CString(const unsigned char* lpsz) : CString(reinterpret_cast<LPCSTR>(lpsz)) {}

CString::CString(LPCSTR lpch, int nLength)
{
    Init();
    if (lpch != NULL && nLength > 0) {
        AllocBuffer(nLength);
        if (m_pchData != EmptyChars())
            memcpy(m_pchData, lpch, (size_t)nLength);
    }
}

CString::CString(char ch, int nRepeat)
{
    Init();
    if (nRepeat > 0) {
        AllocBuffer(nRepeat);
        if (m_pchData != EmptyChars())
            memset(m_pchData, ch, (size_t)nRepeat);
    }
}

CString::~CString() { Release(GetData()); }

void CString::Empty() { Release(); }

CString& CString::operator=(const CString& stringSrc)
{
    if (m_pchData != stringSrc.m_pchData) {
        CStringData* pSrc = stringSrc.GetData();
        if (pSrc->nRefs < 1) {
            Release();
        } else {
            pSrc->nRefs++;
            Release(GetData());
            m_pchData = stringSrc.m_pchData;
        }
    }
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc) {
        Release(GetData());
        m_pchData = stringSrc.m_pchData;
        stringSrc.Init();
    }
    return *this;
}

CString& CString::operator=(LPCSTR lpsz)
{
    AssignCopy(lpsz, SafeStrlen(lpsz));
    return *this;
}

CString& CString::operator=(const unsigned char* lpsz) { return *this = reinterpret_cast<LPCSTR>(lpsz); }

CString& CString::operator=(char ch)
{
    AssignCopy(&ch, 1);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    if (IsEmpty())
        return *this = string;
    ConcatInPlace(string.m_pchData, string.GetLength());
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz)
{
    ConcatInPlace(lpsz, SafeStrlen(lpsz));
    return *this;
}

CString& CString::operator+=(char ch)
{
    ConcatInPlace(&ch, 1);
    return *this;
}

void CString::Append(LPCSTR lpch, int nLength)
{
    if (lpch != NULL)
        ConcatInPlace(lpch, nLength);
}

void CString::AppendChar(char ch) { ConcatInPlace(&ch, 1); }

CString operator+(const CString& string1, const CString& string2)
{
    if (string1.IsEmpty())
        return string2;
    if (string2.IsEmpty())
        return string1;
    return CString::Concat(string1.m_pchData, string1.GetLength(), string2.m_pchData, string2.GetLength());
}

CString operator+(const CString& string, LPCSTR lpsz)
{
    return CString::Concat(string.m_pchData, string.GetLength(), lpsz, CString::SafeStrlen(lpsz));
}

CString operator+(LPCSTR lpsz, const CString& string)
{
    return CString::Concat(lpsz, CString::SafeStrlen(lpsz), string.m_pchData, string.GetLength());
}

CString operator+(const CString& string, char ch) { return CString::Concat(string.m_pchData, string.GetLength(), &ch, 1); }

CString operator+(char ch, const CString& string) { return CString::Concat(&ch, 1, string.m_pchData, string.GetLength()); }

// ---------------------------------------------------------------------------------------------
// Element access and comparison

char CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_pchData[nIndex];
}

char CString::operator[](int nIndex) const { return GetAt(nIndex); }

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex < 0 || nIndex >= GetLength())
        return;
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

int CString::Compare(LPCSTR lpsz) const
{
    if (lpsz == NULL)
        lpsz = "";
    const unsigned char* p1 = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* p2 = reinterpret_cast<const unsigned char*>(lpsz);
    int r = strcmp(reinterpret_cast<const char*>(p1), reinterpret_cast<const char*>(p2));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

BOOL CString::Equals(const CString& string) const
{
    if (m_pchData == string.m_pchData)
        return TRUE;
    int nLen = GetLength();
    return nLen == string.GetLength() && memcmp(m_pchData, string.m_pchData, (size_t)nLen) == 0;
}

int CString::CompareNoCase(LPCSTR lpsz) const
{
    if (lpsz == NULL)
        lpsz = "";
    const CodePageTables& cp = CodePage();
    const unsigned char* p1 = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* p2 = reinterpret_cast<const unsigned char*>(lpsz);
    for (;;) {
        unsigned c1 = *p1, c2 = *p2;
        if (cp.bHasLeadBytes && cp.lead[c1] && c1 == c2 && p1[1] != 0) {
            // A double-byte character: its trail byte is compared as it is.
            if (p1[1] != p2[1])
                return p1[1] < p2[1] ? -1 : 1;
            p1 += 2;
            p2 += 2;
            continue;
        }
        c1 = cp.lower[c1];
        c2 = cp.lower[c2];
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
        if (c1 == 0)
            return 0;
        p1++;
        p2++;
    }
}

// ---------------------------------------------------------------------------------------------
// Extraction and searching

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    if (nFirst == 0 && nCount == nLen)
        return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    int nLen = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    return Mid(nLen - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    return Left((int)strspn(m_pchData, lpszCharSet == NULL ? "" : lpszCharSet));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    return Left((int)strcspn(m_pchData, lpszCharSet == NULL ? "" : lpszCharSet));
}

int CString::Find(char ch, int nStart) const
{
    int nLen = GetLength();
    if (ch == '\0' || nStart < 0 || nStart >= nLen)
        return -1;
    const char* p = strchr(m_pchData + nStart, ch);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (lpszSub == NULL || nStart < 0 || nStart > GetLength())
        return -1;
    const char* p = strstr(m_pchData + nStart, lpszSub);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::ReverseFind(char ch) const
{
    if (ch == '\0')
        return -1;
    const char* p = strrchr(m_pchData, ch);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    if (lpszCharSet == NULL)
        return -1;
    const char* p = strpbrk(m_pchData, lpszCharSet);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

// ---------------------------------------------------------------------------------------------
// Trimming

CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCSTR lpszTargets) { return TrimRight(lpszTargets).TrimLeft(lpszTargets); }

CString& CString::TrimLeft(char chTarget)
{
    char set[2] = {chTarget, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimRight(char chTarget)
{
    char set[2] = {chTarget, '\0'};
    return TrimRight(set);
}

CString& CString::TrimLeft(LPCSTR lpszTargets)
{
    if (lpszTargets == NULL || *lpszTargets == '\0' || IsEmpty())
        return *this;
    int nLen = GetLength();
    int n = (int)strspn(m_pchData, lpszTargets);
    if (n > nLen)
        n = nLen;
    if (n == 0)
        return *this;
    if (n == nLen) {
        Empty();
        return *this;
    }
    CopyBeforeWrite();
    memmove(m_pchData, m_pchData + n, (size_t)(nLen - n) + 1);
    GetData()->nDataLength = nLen - n;
    return *this;
}

CString& CString::TrimRight(LPCSTR lpszTargets)
{
    if (lpszTargets == NULL || *lpszTargets == '\0' || IsEmpty())
        return *this;
    // Walk forward by characters so that the trail byte of a double-byte character is never cut.
    const CodePageTables& cp = CodePage();
    int nLen = GetLength();
    int nKeep = 0;
    for (int i = 0; i < nLen && m_pchData[i] != '\0';) {
        if (IsLead(cp, m_pchData[i]) && i + 1 < nLen) {
            i += 2;
            nKeep = i;
        } else {
            if (strchr(lpszTargets, m_pchData[i]) == NULL)
                nKeep = i + 1;
            i++;
        }
    }
    if (nKeep == nLen)
        return *this;
    if (nKeep == 0) {
        Empty();
        return *this;
    }
    CopyBeforeWrite();
    m_pchData[nKeep] = '\0';
    GetData()->nDataLength = nKeep;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Case mapping and reversal

CString& CString::MakeUpper()
{
    if (IsEmpty())
        return *this;
    CopyBeforeWrite();
    const CodePageTables& cp = CodePage();
    int nLen = GetLength();
#ifdef _WIN32
    if (cp.bHasLeadBytes) {
        CharUpperBuffA(m_pchData, (DWORD)nLen);   // the system skips trail bytes itself
        return *this;
    }
#endif
    for (int i = 0; i < nLen; i++) {
        if (IsLead(cp, m_pchData[i])) {
            i++;
            continue;
        }
        m_pchData[i] = (char)cp.upper[(unsigned char)m_pchData[i]];
    }
    return *this;
}

CString& CString::MakeLower()
{
    if (IsEmpty())
        return *this;
    CopyBeforeWrite();
    const CodePageTables& cp = CodePage();
    int nLen = GetLength();
#ifdef _WIN32
    if (cp.bHasLeadBytes) {
        CharLowerBuffA(m_pchData, (DWORD)nLen);
        return *this;
    }
#endif
    for (int i = 0; i < nLen; i++) {
        if (IsLead(cp, m_pchData[i])) {
            i++;
            continue;
        }
        m_pchData[i] = (char)cp.lower[(unsigned char)m_pchData[i]];
    }
    return *this;
}

CString& CString::MakeReverse()
{
    int nLen = GetLength();
    if (nLen < 2)
        return *this;
    CopyBeforeWrite();
    const CodePageTables& cp = CodePage();
    char* p = m_pchData;
    // Reverse the bytes, then turn each double-byte character the right way round again.
    bool bPairs = false;
    if (cp.bHasLeadBytes) {
        for (int i = 0; i < nLen; i++) {
            if (IsLead(cp, p[i]) && i + 1 < nLen) {
                bPairs = true;
                break;
            }
        }
    }
    if (!bPairs) {
        for (int i = 0, j = nLen - 1; i < j; i++, j--) {
            char t = p[i];
            p[i] = p[j];
            p[j] = t;
        }
        return *this;
    }
    CString reversed;
    reversed.AllocBuffer(nLen);
    if (reversed.m_pchData == EmptyChars())
        return *this;
    char* q = reversed.m_pchData + nLen;
    for (int i = 0; i < nLen;) {
        int n = (IsLead(cp, p[i]) && i + 1 < nLen) ? 2 : 1;
        q -= n;
        memcpy(q, p + i, (size_t)n);
        i += n;
    }
    *this = std::move(reversed);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Editing

int CString::Replace(char chOld, char chNew)
{
    if (chOld == chNew)
        return 0;
    int nLen = GetLength();
    const char* p = static_cast<const char*>(memchr(m_pchData, chOld, (size_t)nLen));
    if (p == NULL)
        return 0;
    int nFirst = (int)(p - m_pchData);
    CopyBeforeWrite();
    int nCount = 0;
    for (int i = nFirst; i < nLen; i++) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            nCount++;
        }
    }
    return nCount;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    int nOldLen = SafeStrlen(lpszOld);
    if (nOldLen == 0)
        return 0;
    int nNewLen = SafeStrlen(lpszNew);
    int nLen = GetLength();
    int nCount = 0;
    for (const char* p = strstr(m_pchData, lpszOld); p != NULL; p = strstr(p + nOldLen, lpszOld))
        nCount++;
    if (nCount == 0)
        return 0;
    long long nResult = (long long)nLen + (long long)(nNewLen - nOldLen) * nCount;
    if (nResult > 0x7FFFFFF0)
        return 0;
    CString result;
    result.AllocBuffer((int)nResult);
    if (nResult > 0 && result.m_pchData == EmptyChars())
        return 0;
    char* q = result.m_pchData;
    const char* src = m_pchData;
    for (const char* p = strstr(src, lpszOld); p != NULL; p = strstr(src, lpszOld)) {
        memcpy(q, src, (size_t)(p - src));
        q += p - src;
        if (nNewLen > 0)
            memcpy(q, lpszNew, (size_t)nNewLen);
        q += nNewLen;
        src = p + nOldLen;
    }
    memcpy(q, src, (size_t)(m_pchData + nLen - src));
    *this = std::move(result);
    return nCount;
}

int CString::Remove(char chRemove)
{
    int nLen = GetLength();
    if (memchr(m_pchData, chRemove, (size_t)nLen) == NULL)
        return 0;
    CopyBeforeWrite();
    char* pDest = m_pchData;
    for (int i = 0; i < nLen; i++) {
        if (m_pchData[i] != chRemove)
            *pDest++ = m_pchData[i];
    }
    int nNewLen = (int)(pDest - m_pchData);
    *pDest = '\0';
    GetData()->nDataLength = nNewLen;
    return nLen - nNewLen;
}

int CString::Insert(int nIndex, char ch)
{
    char s[2] = {ch, '\0'};
    if (ch == '\0')
        return GetLength();
    return Insert(nIndex, s);
}

int CString::Insert(int nIndex, LPCSTR pstr)
{
    int nInsLen = SafeStrlen(pstr);
    int nLen = GetLength();
    if (nInsLen == 0)
        return nLen;
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    CString result = Concat(m_pchData, nIndex, pstr, nInsLen);
    result.ConcatInPlace(m_pchData + nIndex, nLen - nIndex);
    *this = std::move(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount <= 0 || nIndex >= nLen)
        return nLen;
    if (nCount > nLen - nIndex)
        nCount = nLen - nIndex;
    CopyBeforeWrite();
    memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, (size_t)(nLen - nIndex - nCount) + 1);
    GetData()->nDataLength = nLen - nCount;
    return nLen - nCount;
}

// ---------------------------------------------------------------------------------------------
// Formatting

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    CString result;
    result.AppendFormatV(lpszFormat, argList);
    *this = std::move(result);
}

void CString::AppendFormatV(LPCSTR lpszFormat, va_list argList)
{
    if (lpszFormat == NULL)
        return;
    char buf[512];
    va_list args;
    va_copy(args, argList);
    int n = vsnprintf(buf, sizeof(buf), lpszFormat, args);
    va_end(args);
    if (n <= 0)
        return;
    if ((size_t)n < sizeof(buf)) {
        Append(buf, n);
        return;
    }
    // Longer output: format straight into a buffer of the right size (the arguments may be
    // this string's own text, so the old buffer stays until the end).
    CString text;
    text.AllocBuffer(n);
    if (text.m_pchData == EmptyChars())
        return;
    va_copy(args, argList);
    vsnprintf(text.m_pchData, (size_t)n + 1, lpszFormat, args);
    va_end(args);
    if (IsEmpty())
        *this = std::move(text);
    else
        ConcatInPlace(text.m_pchData, n);
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::AppendFormat(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    CString text;
    text.AppendFormatV(lpszFormat, args);
    va_end(args);
    *this += text;
}

// ---------------------------------------------------------------------------------------------
// Raw buffer access

LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    CStringData* pData = GetData();
    if (pData->nRefs > 1 || nMinBufLength > pData->nAllocLength || pData->nRefs < 0) {
        int nOldLen = pData->nDataLength;
        int nAlloc = nMinBufLength > nOldLen ? nMinBufLength : nOldLen;
        if (nAlloc == 0) {
            // Even an empty request gets a buffer of its own to write the NUL into.
            nAlloc = 1;
        }
        CString fresh;
        fresh.AllocBuffer(nAlloc);
        if (fresh.m_pchData == EmptyChars())
            return m_pchData;
        memcpy(fresh.m_pchData, m_pchData, (size_t)nOldLen + 1);
        fresh.GetData()->nDataLength = nOldLen;
        *this = std::move(fresh);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    CStringData* pData = GetData();
    if (pData->nRefs < 0)
        return;
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_pchData, (size_t)pData->nAllocLength);
    if (nNewLength > pData->nAllocLength)
        nNewLength = pData->nAllocLength;
    pData->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    // A big buffer holding a short text would be shared by every copy: give back the room.
    if (!FitsWell(nNewLength, pData->nAllocLength))
        FreeExtra();
    else if (nNewLength == 0)
        Empty();
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    CStringData* pData = GetData();
    if (pData->nRefs < 0)
        return m_pchData;
    if (nNewLength > pData->nAllocLength)
        nNewLength = pData->nAllocLength;
    pData->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

void CString::Preallocate(int nLength)
{
    int nLen = GetLength();
    GetBuffer(nLength);
    if (GetData()->nRefs > 0)
        GetData()->nDataLength = nLen;
}

void CString::FreeExtra()
{
    CStringData* pData = GetData();
    if (pData->nRefs < 0)
        return;
    if (pData->nDataLength == 0) {
        Empty();
        return;
    }
    if (RoundedSize(BlockBytes(pData->nDataLength)) == RoundedSize(BlockBytes(pData->nAllocLength)))
        return;
    CString exact(m_pchData, pData->nDataLength);
    if (exact.m_pchData != EmptyChars())
        *this = std::move(exact);
}

#ifdef _WIN32
BOOL CString::LoadString(UINT nID)
{
    char buf[256];
    int n = ::LoadStringA(GetModuleHandleA(NULL), nID, buf, (int)sizeof(buf));
    if (n <= 0) {
        Empty();
        return FALSE;
    }
    if (n < (int)sizeof(buf) - 1) {
        AssignCopy(buf, n);
        return TRUE;
    }
    // The text may be longer than the first buffer.
    for (int nSize = 1024; nSize <= 65536; nSize *= 2) {
        char* p = GetBuffer(nSize);
        n = ::LoadStringA(GetModuleHandleA(NULL), nID, p, nSize);
        ReleaseBuffer(n > 0 ? n : 0);
        if (n < nSize - 1)
            break;
    }
    return TRUE;
}
#endif
