// The sort of positions by source text: one 64-bit key a position, radix by byte, refilled where keys tie.
#include "dictionary/SourceSort.h"

#include "dictionary/Prefetch.h"
#include "dictionary/SharedWork.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

// A key holds, from its top, a window of the text as the rule compares it (first '&' left out, ASCII
// letters folded, zero padded: bytes that order texts as the rule does wherever they differ) and, in its
// low bits, the position. Keys compare as numbers: by the window, then by position. Where a run of keys
// shares the whole window, the window moves on along the texts of that run and the run is sorted again;
// a zero byte in the window means the texts ended there, all equal, and the run stays in position order.

namespace dictionary_detail
{
namespace
{
const size_t kSmallRun = 32; // shorter runs are sorted as numbers

inline uint64_t Load64(const unsigned char* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

const uint64_t kEveryByte = 0x0101010101010101ULL;
const uint64_t kHighBits = 0x8080808080808080ULL;

// ASCII capitals of the eight bytes to small letters; every other byte stays.
inline uint64_t FoldAscii64(uint64_t v)
{
    const uint64_t low = v & ~kHighBits;
    const uint64_t atLeastA = low + 0x3F * kEveryByte;
    const uint64_t beyondZ = low + 0x25 * kEveryByte;
    const uint64_t capitals = atLeastA & ~beyondZ & ~v & kHighBits;
    return v | (capitals >> 2);
}

struct CSortContext
{
    const CEntryStore* pStore;
    int nPosBits;
    int nWindow;           // bytes of text a key holds
    uint64_t nWindowMask;  // the key's bits that hold them

    UINT Position(uint64_t k) const { return KeyPosition(k, nPosBits); }
    unsigned Byte(uint64_t k, int j) const { return static_cast<unsigned>(k >> (56 - 8 * j)) & 0xFF; }

    // The window of the text at depth nDepth of the compared text, in the key's top bytes.
    uint64_t Window(UINT nPos, int nDepth) const
    {
        const CEntryText text = pStore->GetSource(static_cast<int>(nPos));
        const char* p = text.GetString();
        const int n = text.GetLength();
        const int nReach = nDepth + nWindow + 1 < n ? nDepth + nWindow + 1 : n;
        const void* pAmp = nReach > 0 ? memchr(p, '&', static_cast<size_t>(nReach)) : NULL;
        const int iAmp = pAmp != NULL ? static_cast<int>(static_cast<const char*>(pAmp) - p) : INT_MAX;
        const int iStart = nDepth + (iAmp <= nDepth ? 1 : 0);
        unsigned char b[16] = {0};
        int m = n - iStart;
        if (m > nWindow + 1)
            m = nWindow + 1;
        if (m > 0)
            memcpy(b, p + iStart, static_cast<size_t>(m));
        if (iAmp > nDepth && iAmp < iStart + m)
        {
            const int k = iAmp - iStart;
            memmove(b + k, b + k + 1, sizeof(b) - 1 - static_cast<size_t>(k));
        }
        return __builtin_bswap64(FoldAscii64(Load64(b))) & nWindowMask;
    }

    void Refill(uint64_t* a, size_t n, int nDepth) const
    {
        const size_t nDistance = static_cast<size_t>(kPrefetchDistance);
        for (size_t i = 0; i < n; i++)
        {
            // The run's texts lie scattered: ask for the entry, then for its text.
            if (i + 2 * nDistance < n)
                Prefetch(&pStore->At(static_cast<int>(Position(a[i + 2 * nDistance]))));
            if (i + nDistance < n)
                Prefetch(pStore->Texts().GetPointer(pStore->At(static_cast<int>(Position(a[i + nDistance]))).source));
            const UINT nPos = Position(a[i]);
            a[i] = Window(nPos, nDepth) | nPos;
        }
    }

    // A short run, sorted as numbers (its keys agree in the window's bytes before the one that differs,
    // so the order is the window's, then the position's); each stretch of equal windows whose texts go on
    // moves its window on and is sorted again.
    void SortSmall(uint64_t* a, size_t n, int nDepth) const
    {
        std::sort(a, a + n);
        for (size_t i = 0; i < n;)
        {
            size_t k = i + 1;
            while (k < n && ((a[k] ^ a[i]) & nWindowMask) == 0)
                k++;
            if (k - i > 1 && Byte(a[i], nWindow - 1) != 0)
            {
                Refill(a + i, k - i, nDepth + nWindow);
                SortSmall(a + i, k - i, nDepth + nWindow);
            }
            i = k;
        }
    }

    // Moves the keys into buckets by byte j; fills start and count.
    void Partition(uint64_t* a, size_t n, int j, size_t* start, size_t* count) const
    {
        for (int b = 0; b < 256; b++)
            count[b] = 0;
        for (size_t i = 0; i < n; i++)
            count[Byte(a[i], j)]++;
        size_t next[256];
        size_t sum = 0;
        for (int b = 0; b < 256; b++)
        {
            start[b] = next[b] = sum;
            sum += count[b];
        }
        // Every element into its bucket by cycles of swaps.
        for (int b = 0; b < 256; b++)
        {
            const size_t end = start[b] + count[b];
            while (next[b] < end)
            {
                uint64_t v = a[next[b]];
                unsigned vb = Byte(v, j);
                while (vb != static_cast<unsigned>(b))
                {
                    std::swap(v, a[next[vb]++]);
                    vb = Byte(v, j);
                }
                a[next[b]++] = v;
            }
        }
    }

    // Sorts a run whose keys agree in the window's bytes before j, the window standing at nDepth.
    void SortRun(uint64_t* a, size_t n, int nDepth, int j) const
    {
        for (;;)
        {
            if (n < 2)
                return;
            if (n < kSmallRun)
            {
                SortSmall(a, n, nDepth);
                return;
            }
            if (j == nWindow)
            {
                // The whole window agrees, and the texts go on (a zero byte would have ended them).
                nDepth += nWindow;
                j = 0;
                Refill(a, n, nDepth);
                continue;
            }
            // One byte for every key: no partition needed.
            const unsigned b0 = Byte(a[0], j);
            size_t i = 1;
            while (i < n && Byte(a[i], j) == b0)
                i++;
            if (i == n)
            {
                if (b0 == 0)
                {
                    std::sort(a, a + n); // the texts ended: equal, in position order
                    return;
                }
                j++;
                continue;
            }
            size_t start[256], count[256];
            Partition(a, n, j, start, count);
            if (count[0] > 1)
                std::sort(a, a + count[0]);
            for (int b = 1; b < 256; b++)
            {
                if (count[b] > 1)
                    SortRun(a + start[b], count[b], nDepth, j + 1);
            }
            return;
        }
    }
};
} // namespace

void SortSourcePositions(const CEntryStore& store, const UINT* pOrder, size_t n, uint64_t* pKeys, int nPosBits)
{
    CSortContext c;
    c.pStore = &store;
    c.nPosBits = nPosBits;
    c.nWindow = (64 - nPosBits) / 8;
    c.nWindowMask = ~uint64_t(0) << (64 - 8 * c.nWindow);
    const unsigned nThreads = WorkerCount(n);
    RunShared(nThreads, [&](unsigned t) {
        const size_t nFrom = n * t / nThreads, nTo = n * (t + 1) / nThreads;
        for (size_t i = nFrom; i < nTo; i++)
            pKeys[i] = pOrder != NULL ? pOrder[i] : static_cast<UINT>(i);
        c.Refill(pKeys + nFrom, nTo - nFrom, 0);
    });
    if (nThreads < 2 || n < kSmallRun)
    {
        c.SortRun(pKeys, n, 0, 0);
        return;
    }
    // The buckets of the first byte, the biggest first, taken by whichever thread is free; each is sorted
    // as a single thread would sort it, so the order comes out the same.
    size_t start[256], count[256];
    c.Partition(pKeys, n, 0, start, count);
    int aBuckets[256];
    int nBuckets = 0;
    for (int b = 0; b < 256; b++)
    {
        if (count[b] > 1)
            aBuckets[nBuckets++] = b;
    }
    std::sort(aBuckets, aBuckets + nBuckets, [&count](int a, int b) { return count[a] > count[b]; });
    std::atomic<int> next(0);
    RunShared(nThreads, [&](unsigned) {
        for (int i = next++; i < nBuckets; i = next++)
        {
            const int b = aBuckets[i];
            if (b == 0)
                std::sort(pKeys + start[b], pKeys + start[b] + count[b]);
            else
                c.SortRun(pKeys + start[b], count[b], 0, 1);
        }
    });
}
} // namespace dictionary_detail
