// CDictionary: the entry model, the display order, the sort rule and the non-translated filter.
#include "dictionary/CDictionary.h"

#include "dictionary/Prefetch.h"
#include "dictionary/SharedWork.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <stdint.h>
#include <vector>

namespace
{
const INT_PTR kAssocBlockSize = 300; // associations of the lookup table are allocated in blocks of this

using dictionary_detail::kPrefetchDistance;
using dictionary_detail::Prefetch;
using dictionary_detail::PrefetchText;
using dictionary_detail::RunShared;
using dictionary_detail::WorkerCount;

// One element of the sort: the first 24 compared bytes of the text (first '&' left out, letters
// folded), big-endian and zero padded, which order entries as the rule does wherever they differ,
// and the position of the entry.
const int kKeyBytes = 24;

struct SortKey
{
    uint64_t k[3];
    UINT pos;
};

// ASCII capitals to small letters; every other byte stays.
inline unsigned char FoldAscii(unsigned char c)
{
    return static_cast<unsigned char>(c + ((static_cast<unsigned char>(c - 'A') < 26) << 5));
}

// Writes at most nMax bytes of the text as the rule compares it (first '&' left out, ASCII letters
// folded) and returns how many. Plain loops: these texts are short, and a call per text costs more.
inline size_t CopyCompared(const unsigned char* p, size_t n, unsigned char* out, size_t nMax)
{
    size_t i = 0, o = 0;
    for (; i < n && o < nMax; i++)
    {
        unsigned char c = p[i];
        if (c == '&')
        {
            i++;
            break;
        }
        out[o++] = FoldAscii(c);
    }
    for (; i < n && o < nMax; i++)
        out[o++] = FoldAscii(p[i]);
    return o;
}

inline uint64_t Load64(const unsigned char* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

const uint64_t kEveryByte = 0x0101010101010101ULL;
const uint64_t kHighBits = 0x8080808080808080ULL;

// FoldAscii on the eight bytes of v at once.
inline uint64_t FoldAscii64(uint64_t v)
{
    const uint64_t low = v & ~kHighBits;              // each byte's low seven bits: no carry between bytes
    const uint64_t atLeastA = low + 0x3F * kEveryByte; // high bit set where low >= 'A'
    const uint64_t beyondZ = low + 0x25 * kEveryByte;  // high bit set where low > 'Z'
    const uint64_t capitals = atLeastA & ~beyondZ & ~v & kHighBits;
    return v | (capitals >> 2);                        // 0x80 >> 2 is the 0x20 between the cases
}

// The index of the first '&' in the 32 bytes at b (zero padded), or -1.
inline int FirstAmpersand(const unsigned char* b)
{
    for (int w = 0; w < 32; w += 8)
    {
        const uint64_t x = Load64(b + w) ^ ('&' * kEveryByte);
        // The lowest flagged byte is the first zero byte of x; flags above it may be false.
        const uint64_t zero = (x - kEveryByte) & ~x & kHighBits;
        if (zero != 0)
            return w + __builtin_ctzll(zero) / 8;
    }
    return -1;
}

inline void MakeKey(SortKey& key, const char* p, int n, UINT pos)
{
    // One byte more than the key, for the one the first '&' leaves out.
    unsigned char b[32] = {0};
    const size_t m = static_cast<size_t>(n < kKeyBytes + 1 ? n : kKeyBytes + 1);
    memcpy(b, p, m);
    const int iAmp = FirstAmpersand(b);
    if (iAmp >= 0)
        memmove(b + iAmp, b + iAmp + 1, sizeof(b) - 1 - static_cast<size_t>(iAmp));
    key.k[0] = __builtin_bswap64(FoldAscii64(Load64(b)));
    key.k[1] = __builtin_bswap64(FoldAscii64(Load64(b + 8)));
    key.k[2] = __builtin_bswap64(FoldAscii64(Load64(b + 16)));
    key.pos = pos;
}

inline bool KeyEqual(const SortKey& a, const SortKey& b)
{
    return a.k[0] == b.k[0] && a.k[1] == b.k[1] && a.k[2] == b.k[2];
}

inline bool KeyLess(const SortKey& a, const SortKey& b)
{
    if (a.k[0] != b.k[0])
        return a.k[0] < b.k[0];
    if (a.k[1] != b.k[1])
        return a.k[1] < b.k[1];
    return a.k[2] < b.k[2];
}

inline unsigned KeyByte(const SortKey& key, int nDepth)
{
    return static_cast<unsigned>(key.k[nDepth >> 3] >> (56 - 8 * (nDepth & 7))) & 0xFF;
}

// Moves the keys into buckets by their byte at nDepth, going on to the next byte while every key has
// the same one; fills the buckets' start and count and returns the depth used, or kKeyBytes when all
// the keys are equal.
int PartitionKeys(SortKey* a, size_t n, int nDepth, size_t* start, size_t* count)
{
    for (; nDepth < kKeyBytes; nDepth++)
    {
        for (int b = 0; b < 256; b++)
            count[b] = 0;
        for (size_t i = 0; i < n; i++)
            count[KeyByte(a[i], nDepth)]++;
        size_t next[256];
        size_t sum = 0;
        int nBuckets = 0;
        for (int b = 0; b < 256; b++)
        {
            start[b] = next[b] = sum;
            sum += count[b];
            nBuckets += count[b] != 0;
        }
        if (nBuckets == 1)
            continue; // every key has this byte: go on with the next one
        // Move every element into its bucket by cycles of swaps.
        for (int b = 0; b < 256; b++)
        {
            const size_t end = start[b] + count[b];
            while (next[b] < end)
            {
                SortKey v = a[next[b]];
                unsigned vb = KeyByte(v, nDepth);
                while (vb != static_cast<unsigned>(b))
                {
                    std::swap(v, a[next[vb]++]);
                    vb = KeyByte(v, nDepth);
                }
                a[next[b]++] = v;
            }
        }
        return nDepth;
    }
    return kKeyBytes;
}

// Sorts by the keys in place, one byte of the key at a time from the first (most significant),
// handing small runs to a comparison sort.
void RadixSortKeys(SortKey* a, size_t n, int nDepth)
{
    if (nDepth >= kKeyBytes)
        return; // equal keys
    if (n < 64)
    {
        std::sort(a, a + n, KeyLess);
        return;
    }
    size_t start[256], count[256];
    nDepth = PartitionKeys(a, n, nDepth, start, count);
    if (nDepth >= kKeyBytes)
        return;
    for (int b = 0; b < 256; b++)
    {
        if (count[b] > 1)
            RadixSortKeys(a + start[b], count[b], nDepth + 1);
    }
}

// A text as the rule compares it: without its first '&', ASCII letters folded.
struct TieText
{
    size_t offset; // into the tie buffer
    size_t length;
    UINT pos;
};

// Sorts a run of elements whose keys are equal by their whole compared texts.
void SortTies(SortKey* pKeys, int nItems, const CString* pSource, std::vector<unsigned char>& buffer,
              std::vector<TieText>& texts)
{
    size_t nTotal = 0;
    for (int i = 0; i < nItems; i++)
        nTotal += static_cast<size_t>(pSource[pKeys[i].pos].GetLength());
    buffer.resize(nTotal);
    texts.resize(static_cast<size_t>(nItems));
    unsigned char* out = buffer.data();
    size_t offset = 0;
    for (int i = 0; i < nItems; i++)
    {
        const CString& s = pSource[pKeys[i].pos];
        const size_t n = static_cast<size_t>(s.GetLength());
        const size_t m = CopyCompared(reinterpret_cast<const unsigned char*>(s.GetString()), n, out + offset, n);
        texts[static_cast<size_t>(i)] = TieText{offset, m, pKeys[i].pos};
        offset += m;
    }
    const unsigned char* base = buffer.data();
    std::sort(texts.begin(), texts.end(), [base](const TieText& a, const TieText& b) {
        size_t n = a.length < b.length ? a.length : b.length;
        int d = n ? memcmp(base + a.offset, base + b.offset, n) : 0;
        return d != 0 ? d < 0 : a.length < b.length;
    });
    for (int i = 0; i < nItems; i++)
        pKeys[i].pos = texts[static_cast<size_t>(i)].pos;
}

// Sorts every run of equal keys in [nFrom, nTo) by the whole texts.
void BreakTies(SortKey* pKeys, size_t nFrom, size_t nTo, const CString* pSource)
{
    std::vector<unsigned char> tieBuffer;
    std::vector<TieText> tieTexts;
    for (size_t i = nFrom; i < nTo;)
    {
        size_t j = i + 1;
        while (j < nTo && KeyEqual(pKeys[j], pKeys[i]))
            j++;
        if (j - i > 1)
            SortTies(pKeys + i, static_cast<int>(j - i), pSource, tieBuffer, tieTexts);
        i = j;
    }
}

// The keys of the positions pOrder[nFrom .. nTo).
void MakeKeys(SortKey* pKeys, const UINT* pOrder, size_t nFrom, size_t nTo, const CString* pSource)
{
    const size_t nDistance = static_cast<size_t>(kPrefetchDistance);
    for (size_t i = nFrom; i < nTo; i++)
    {
        // The texts lie scattered in memory: ask for them well before they are needed.
        if (i + nDistance < nTo)
        {
            // Two steps: the array element first, its characters once the element has arrived.
            if (i + 2 * nDistance < nTo)
                Prefetch(&pSource[pOrder[i + 2 * nDistance]]);
            PrefetchText(pSource[pOrder[i + nDistance]].GetString());
        }
        const CString& s = pSource[pOrder[i]];
        MakeKey(pKeys[i], s.GetString(), s.GetLength(), pOrder[i]);
    }
}

// A big sort is shared out among threads: making the keys, and below the first byte of the radix sort
// each bucket with its ties. The pieces are the ones a single thread sorts, so the order comes out the same.

// Sorts the keys by the sort rule: by the keys, and each run of equal keys by the whole texts.
void SortKeys(SortKey* pKeys, size_t nItems, const CString* pSource, unsigned nThreads)
{
    if (nThreads < 2 || nItems < 64)
    {
        RadixSortKeys(pKeys, nItems, 0);
        BreakTies(pKeys, 0, nItems, pSource);
        return;
    }
    size_t start[256], count[256];
    const int nDepth = PartitionKeys(pKeys, nItems, 0, start, count);
    if (nDepth >= kKeyBytes)
    {
        BreakTies(pKeys, 0, nItems, pSource); // all keys equal
        return;
    }
    // The buckets, the biggest first, taken by whichever thread is free.
    int aBuckets[256];
    int nBuckets = 0;
    for (int b = 0; b < 256; b++)
    {
        if (count[b] > 0)
            aBuckets[nBuckets++] = b;
    }
    std::sort(aBuckets, aBuckets + nBuckets, [&count](int a, int b) { return count[a] > count[b]; });
    std::atomic<int> next(0);
    RunShared(nThreads, [&](unsigned) {
        for (int i = next++; i < nBuckets; i = next++)
        {
            const int b = aBuckets[i];
            if (count[b] > 1)
                RadixSortKeys(pKeys + start[b], count[b], nDepth + 1);
            BreakTies(pKeys, start[b], start[b] + count[b], pSource);
        }
    });
}
} // namespace

CDictionary::CDictionary()
    : m_mapTranslations(kAssocBlockSize), m_nShown(0), m_nCount(0), m_nUntranslated(0), m_bReadIncomplete(FALSE),
      m_nSaveProblem(CSafeSaveFile::problemNone), m_dwSaveError(0)
{
}

CDictionary::~CDictionary()
{
}

void CDictionary::Clear()
{
    m_strLanguage.Empty();
    m_strAuthor.Empty();
    m_strNote.Empty();
    m_mapTranslations.RemoveAll();
    m_arrSource.RemoveAll();
    m_arrTranslation.RemoveAll();
    m_arrOrder.RemoveAll();
    m_nCount = 0;
    m_nShown = 0;
    m_nUntranslated = 0;
    m_strFilePath.Empty();
    m_fileStamp = CFileStamp();
    m_bReadIncomplete = FALSE;
}

BOOL CDictionary::Load(LPCSTR lpszPath)
{
    Clear();
    if (!ReadEntries(lpszPath, DRF_OPEN))
        return FALSE;
    RebuildFromTable();
    return TRUE;
}

BOOL CDictionary::Load(LPCSTR lpszPath, CReadReport& rReport)
{
    Clear();
    rReport.Clear();
    if (!ReadEntries(lpszPath, DRF_OPEN, &rReport))
        return FALSE;
    RebuildFromTable();
    return TRUE;
}

BOOL CDictionary::MergeFile(LPCSTR lpszPath, UINT nFlags)
{
    if (!ReadEntries(lpszPath, nFlags))
        return FALSE;
    RebuildFromTable();
    return TRUE;
}

BOOL CDictionary::MergeFile(LPCSTR lpszPath, UINT nFlags, CReadReport& rReport)
{
    rReport.Clear();
    if (!ReadEntries(lpszPath, nFlags, &rReport))
        return FALSE;
    RebuildFromTable();
    return TRUE;
}

void CDictionary::StoreEntry(const CString& strSource, const CString& strTranslation)
{
    m_mapTranslations.SetAt(strSource, strTranslation);
}

void CDictionary::RebuildFromTable()
{
    const int n = static_cast<int>(m_mapTranslations.GetCount());
    m_arrSource.SetSize(n);
    m_arrTranslation.SetSize(n);
    m_arrOrder.SetSize(n);
    CString* pSource = m_arrSource.GetData();
    CString* pTranslation = m_arrTranslation.GetData();
    UINT* pOrder = m_arrOrder.GetData();
    int i = 0;
    int nUntranslated = 0;
    POSITION pos = m_mapTranslations.GetStartPosition();
    while (pos != NULL && i < n)
    {
        m_mapTranslations.GetNextAssoc(pos, pSource[i], pTranslation[i]);
        nUntranslated += pTranslation[i].IsEmpty();
        pOrder[i] = static_cast<UINT>(i);
        i++;
    }
    m_nUntranslated = nUntranslated;
    m_nCount = n;
    m_nShown = n;
    Sort();
}

void CDictionary::Sort()
{
    if (m_nShown > 0)
        SortOrder(m_arrOrder.GetData(), m_nShown);
}

// Sorts positions by CompareSource: by the precomputed keys, and by the whole texts where the keys tie.
void CDictionary::SortOrder(UINT* pOrder, int nItems) const
{
    if (nItems < 2)
        return;
    const CString* pSource = m_arrSource.GetData();
    std::unique_ptr<SortKey[]> keys(new (std::nothrow) SortKey[nItems]);
    if (!keys)
    {
        std::sort(pOrder, pOrder + nItems, [pSource](UINT a, UINT b) {
            return CompareSource(pSource[a].GetString(), pSource[a].GetLength(), pSource[b].GetString(),
                                 pSource[b].GetLength()) < 0;
        });
        return;
    }
    const size_t n = static_cast<size_t>(nItems);
    const unsigned nThreads = WorkerCount(n);
    SortKey* pKeys = keys.get();
    RunShared(nThreads, [=](unsigned t) {
        MakeKeys(pKeys, pOrder, n * t / nThreads, n * (t + 1) / nThreads, pSource);
    });
    SortKeys(pKeys, n, pSource, nThreads);
    for (size_t i = 0; i < n; i++)
        pOrder[i] = pKeys[i].pos;
}

int CDictionary::CompareSource(LPCSTR lpszA, LPCSTR lpszB)
{
    if (lpszA == NULL)
        lpszA = "";
    if (lpszB == NULL)
        lpszB = "";
    return CompareSource(lpszA, static_cast<int>(strlen(lpszA)), lpszB, static_cast<int>(strlen(lpszB)));
}

// Compares in place: each side walks its text and steps over the index of its first '&'.
int CDictionary::CompareSource(const char* pA, int nA, const char* pB, int nB)
{
    const void* ampA = memchr(pA, '&', static_cast<size_t>(nA));
    const void* ampB = memchr(pB, '&', static_cast<size_t>(nB));
    const int iAmpA = ampA ? static_cast<int>(static_cast<const char*>(ampA) - pA) : -1;
    const int iAmpB = ampB ? static_cast<int>(static_cast<const char*>(ampB) - pB) : -1;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(pA);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(pB);
    int i = 0, j = 0;
    for (;;)
    {
        if (i == iAmpA)
            i++;
        if (j == iAmpB)
            j++;
        if (i >= nA)
            return j >= nB ? 0 : -1;
        if (j >= nB)
            return 1;
        int d = FoldAscii(a[i]) - FoldAscii(b[j]);
        if (d != 0)
            return d;
        i++;
        j++;
    }
}

void CDictionary::SetNonTranslatedFilter(BOOL bOn)
{
    if (m_arrOrder.GetSize() < m_nCount)
        m_arrOrder.SetSize(m_nCount);
    UINT* pOrder = m_arrOrder.GetData();
    const CString* pTranslation = m_arrTranslation.GetData();
    int k = 0;
    for (int p = 0; p < m_nCount; p++)
    {
        if (bOn && p + kPrefetchDistance < m_nCount)
            PrefetchText(pTranslation[p + kPrefetchDistance].GetString());
        if (!bOn || pTranslation[p].IsEmpty())
            pOrder[k++] = static_cast<UINT>(p);
    }
    m_nShown = k;
    Sort();
}

BOOL CDictionary::SetTranslation(int nPos, LPCSTR lpszText)
{
    if (nPos < 0 || nPos >= m_nCount)
        return FALSE;
    const CString strText(lpszText != NULL ? lpszText : ""); // the text may live in the entry itself
    m_nUntranslated += static_cast<int>(strText.IsEmpty()) - static_cast<int>(m_arrTranslation[nPos].IsEmpty());
    m_arrTranslation[nPos] = strText;
    m_mapTranslations.SetAt(m_arrSource[nPos], strText);
    return TRUE;
}

BOOL CDictionary::SetTranslation(int nPos, const CString& strText)
{
    if (nPos < 0 || nPos >= m_nCount)
        return FALSE;
    const CString strShared(strText); // the text may be the entry's own
    m_nUntranslated += static_cast<int>(strShared.IsEmpty()) - static_cast<int>(m_arrTranslation[nPos].IsEmpty());
    m_arrTranslation[nPos] = strShared;
    m_mapTranslations.SetAt(m_arrSource[nPos], strShared);
    return TRUE;
}

BOOL CDictionary::AppendEntry(const CString& strSource)
{
    if (strSource.IsEmpty() || m_mapTranslations.PLookup(strSource) != NULL)
        return FALSE;
    m_arrSource.SetAtGrow(m_nCount, strSource);
    m_arrTranslation.SetAtGrow(m_nCount, CString());
    m_arrOrder.SetAtGrow(m_nShown, static_cast<UINT>(m_nCount));
    m_mapTranslations.SetAt(strSource, CString());
    m_nCount++;
    m_nShown++;
    m_nUntranslated++;
    return TRUE;
}
