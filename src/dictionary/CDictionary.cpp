// CDictionary: the entry model, the display order, the sort rule and the non-translated filter.
#include "dictionary/CDictionary.h"

#include "dictionary/Prefetch.h"
#include "dictionary/SharedWork.h"
#include "dictionary/SourceSort.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdint.h>
#include <vector>

namespace
{
// ASCII capitals to small letters; every other byte stays.
inline unsigned char FoldAscii(unsigned char c)
{
    return static_cast<unsigned char>(c + ((static_cast<unsigned char>(c - 'A') < 26) << 5));
}

} // namespace

CDictionary::CDictionary()
    : m_table(m_store), m_nShown(0), m_nCount(0), m_pOrder(NULL), m_nOrderSize(0), m_nUntranslated(0),
      m_bReadIncomplete(FALSE), m_nSaveProblem(CSafeSaveFile::problemNone), m_dwSaveError(0)
{
}

CDictionary::~CDictionary()
{
    free(m_pOrder);
}

void CDictionary::Clear()
{
    m_strLanguage.Empty();
    m_strAuthor.Empty();
    m_strNote.Empty();
    m_table.Clear();
    m_store.Clear();
    free(m_pOrder);
    m_pOrder = NULL;
    m_nOrderSize = 0;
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

int CDictionary::FindEntry(LPCSTR lpszSource) const
{
    const char* p = lpszSource != NULL ? lpszSource : "";
    return m_table.Find(p, static_cast<int>(strlen(p)));
}

void CDictionary::StoreEntry(const CString& strSource, const CString& strTranslation)
{
    StoreText(strSource.GetString(), strSource.GetLength(), strTranslation.GetString(), strTranslation.GetLength());
}

BOOL CDictionary::StoreText(const char* pSource, int nSource, const char* pTranslation, int nTranslation)
{
    const uint64_t nHash = CSourceTable::Hash(pSource, nSource);
    const int nPos = m_table.Find(pSource, nSource, nHash);
    if (nPos < 0)
        return AddEntry(pSource, nSource, pTranslation, nTranslation, nHash);
    CTextArena::Ref ref;
    if (!m_store.Texts().Add(pTranslation, static_cast<size_t>(nTranslation), ref))
        return FALSE;
    m_store.At(nPos).translation = ref;
    return TRUE;
}

BOOL CDictionary::AddEntry(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                           uint64_t nHash)
{
    CTextArena& texts = m_store.Texts();
    CStoredEntry entry = {0, 0};
    if (!texts.Add(pTranslation, static_cast<size_t>(nTranslation), entry.translation) ||
        !texts.Add(pSource, static_cast<size_t>(nSource), entry.source) || !m_table.Reserve(m_store.GetCount() + 1) ||
        !m_store.Append(entry))
        return FALSE;
    return m_table.Insert(m_store.GetCount() - 1, nHash);
}

// Enters every entry of the store in the table; an entry whose source text is already there gives the
// earlier entry its translation and goes, the entries after it moving up.
BOOL CDictionary::FoldRepeats(CMapStringToString* pRepeated)
{
    const int n = m_store.GetCount();
    if (!m_table.Reserve(n))
        return FALSE;
    // The hashes are made first, on several threads, each over a stretch of the texts in the order they
    // lie; the walk over the entries then only asks for each slot well ahead of its lookup. (The array
    // is given back before the sort takes its keys, so the peak stays where it was.) Without the memory
    // for it, each hash is made a few entries ahead in the walk.
    std::unique_ptr<uint64_t[]> pHashes(n > 0 ? new (std::nothrow) uint64_t[static_cast<size_t>(n)] : NULL);
    if (pHashes)
    {
        const unsigned nThreads = dictionary_detail::WorkerCount(static_cast<size_t>(n));
        uint64_t* const pHash = pHashes.get();
        dictionary_detail::RunShared(nThreads, [&](unsigned t) {
            const int nFrom = static_cast<int>(static_cast<int64_t>(n) * t / nThreads);
            const int nTo = static_cast<int>(static_cast<int64_t>(n) * (t + 1) / nThreads);
            for (int i = nFrom; i < nTo; i++)
            {
                const CEntryText s = m_store.GetSource(i);
                pHash[i] = CSourceTable::Hash(s.GetString(), s.GetLength());
            }
        });
    }
    if (pHashes && m_table.GetEntries() == 0 && dictionary_detail::WorkerCount(static_cast<size_t>(n)) > 1)
        return FoldShared(pHashes.get(), pRepeated);
    enum
    {
        kAhead = 16,     // hashes made in the walk
        kFarAhead = 96   // hashes made before it
    };
    uint64_t aHash[kAhead];
    const int nAhead = pHashes ? static_cast<int>(kFarAhead) : static_cast<int>(kAhead);
    auto hashOf = [&](int i) {
        if (pHashes)
            return pHashes[static_cast<size_t>(i)];
        const CEntryText s = m_store.GetSource(i);
        return aHash[i % kAhead] = CSourceTable::Hash(s.GetString(), s.GetLength());
    };
    for (int i = 0; i < n && i < nAhead; i++)
        m_table.Prefetch(hashOf(i));
    int w = 0;
    for (int r = 0; r < n; r++)
    {
        const uint64_t nHash = pHashes ? pHashes[static_cast<size_t>(r)] : aHash[r % kAhead];
        if (r + nAhead < n)
            m_table.Prefetch(hashOf(r + nAhead));
        const CStoredEntry entry = m_store.At(r);
        const CEntryText source = m_store.Texts().GetText(entry.source);
        const int nPos = m_table.Find(source.GetString(), source.GetLength(), nHash);
        if (nPos >= 0)
        {
            m_store.At(nPos).translation = entry.translation;
            if (pRepeated != NULL)
                pRepeated->SetAt(CString(source), CString());
            continue;
        }
        m_store.At(w) = entry;
        m_table.Insert(w, nHash);
        w++;
    }
    m_store.Truncate(w);
    return TRUE;
}

// FoldRepeats on several threads, each taking the entries of a range of hashes (so every source text is
// looked for and entered by one thread only) in file order; a repeat gives its translation to the entry
// of its first block and is marked by an empty source text. Then the entries left move up, and the table
// learns their new positions.
BOOL CDictionary::FoldShared(uint64_t* pHashes, CMapStringToString* pRepeated)
{
    const int n = m_store.GetCount();
    const unsigned nThreads = dictionary_detail::WorkerCount(static_cast<size_t>(n));
    std::vector<int> arrRepeats[dictionary_detail::kMaxWorkers]; // each thread's repeats
    std::atomic<int> nRepeats(0);
    dictionary_detail::RunShared(nThreads, [&](unsigned t) {
        enum
        {
            kAhead = 32,
            kRing = 64
        };
        auto isMine = [&](int i) { return static_cast<unsigned>(((pHashes[i] >> 32) * nThreads) >> 32) == t; };
        // The thread's next entries, found ahead of the walk, each slot asked for once found.
        int aNext[kRing];
        int nFound = 0, nTaken = 0, nScout = 0;
        int nLocalRepeats = 0;
        for (;;)
        {
            while (nFound - nTaken < kAhead && nScout < n)
            {
                if (isMine(nScout))
                {
                    aNext[nFound++ % kRing] = nScout;
                    m_table.Prefetch(pHashes[nScout]);
                    dictionary_detail::Prefetch(&m_store.At(nScout));
                }
                nScout++;
            }
            if (nTaken == nFound)
                break;
            if (nTaken + kAhead / 2 < nFound)
                dictionary_detail::Prefetch(m_store.Texts().GetPointer(m_store.At(aNext[(nTaken + kAhead / 2) % kRing]).source));
            const int r = aNext[nTaken++ % kRing];
            CStoredEntry& entry = m_store.At(r);
            const CEntryText source = m_store.Texts().GetText(entry.source);
            const int nPos = m_table.FindOrInsertShared(source.GetString(), source.GetLength(), pHashes[r], r);
            if (nPos < 0)
                continue;
            m_store.At(nPos).translation = entry.translation;
            entry.source = 0;
            nLocalRepeats++;
            if (pRepeated != NULL)
            {
                try
                {
                    arrRepeats[t].push_back(nPos);
                }
                catch (...)
                {
                    // Only the report misses it.
                }
            }
        }
        nRepeats += nLocalRepeats;
    });
    if (nRepeats == 0)
    {
        m_table.CompleteShared(n, NULL, nThreads);
        return TRUE;
    }
    if (pRepeated != NULL)
    {
        for (const std::vector<int>& list : arrRepeats)
        {
            for (int nPos : list)
                pRepeated->SetAt(CString(m_store.GetSource(nPos)), CString());
        }
    }
    // The hashes are done with: the array takes each entry's new position.
    int w = 0;
    for (int r = 0; r < n; r++)
    {
        const CStoredEntry entry = m_store.At(r);
        if (entry.source == 0)
            continue;
        pHashes[r] = static_cast<uint64_t>(w);
        m_store.At(w++) = entry;
    }
    m_store.Truncate(w);
    m_table.CompleteShared(w, pHashes, nThreads);
    return TRUE;
}

BOOL CDictionary::ReserveOrder(int nItems)
{
    if (nItems <= m_nOrderSize)
        return TRUE;
    int nSize = m_nOrderSize + m_nOrderSize / 2;
    if (nSize < nItems)
        nSize = nItems;
    if (nSize < 16)
        nSize = 16;
    UINT* p = static_cast<UINT*>(realloc(m_pOrder, static_cast<size_t>(nSize) * sizeof(UINT)));
    if (p == NULL)
        return FALSE;
    m_pOrder = p;
    m_nOrderSize = nSize;
    return TRUE;
}

void CDictionary::RebuildFromTable()
{
    const int n = m_store.GetCount();
    int nUntranslated = 0;
    for (int i = 0; i < n; i++)
        nUntranslated += !m_store.IsTranslated(i);
    m_nUntranslated = nUntranslated;
    m_nCount = n;
    // The order is made anew: the sort's keys are made in its place and become it once sorted, so that
    // the two are never held at once.
    free(m_pOrder);
    m_pOrder = NULL;
    m_nOrderSize = 0;
    m_nShown = 0;
    uint64_t* pKeys = static_cast<uint64_t*>(malloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(uint64_t)));
    if (pKeys == NULL)
        return; // without memory for the order no row is shown, and nothing is lost
    const int nPosBits = dictionary_detail::PositionBits(static_cast<UINT>(n));
    dictionary_detail::SortSourcePositions(m_store, NULL, static_cast<size_t>(n), pKeys, nPosBits);
    // Position i goes to bytes 4i..4i+3, which only keys already read held (byte copies: no aliasing).
    char* pBytes = reinterpret_cast<char*>(pKeys);
    for (int i = 0; i < n; i++)
    {
        uint64_t nKey;
        memcpy(&nKey, pBytes + 8 * static_cast<size_t>(i), sizeof(nKey));
        const UINT nPos = dictionary_detail::KeyPosition(nKey, nPosBits);
        memcpy(pBytes + 4 * static_cast<size_t>(i), &nPos, sizeof(nPos));
    }
    void* pShrunk = realloc(pKeys, static_cast<size_t>(n > 0 ? n : 1) * sizeof(UINT));
    m_pOrder = static_cast<UINT*>(pShrunk != NULL ? pShrunk : pKeys);
    m_nOrderSize = n;
    m_nShown = n;
}

void CDictionary::Sort()
{
    if (m_nShown > 0)
        SortOrder(m_pOrder, m_nShown);
}

// Sorts positions by CompareSource, positions that compare equal in their own order.
void CDictionary::SortOrder(UINT* pOrder, int nItems) const
{
    if (nItems < 2)
        return;
    const size_t n = static_cast<size_t>(nItems);
    std::unique_ptr<uint64_t[]> keys(new (std::nothrow) uint64_t[n]);
    if (!keys)
    {
        const CEntryStore* pSource = &m_store;
        std::sort(pOrder, pOrder + nItems, [pSource](UINT a, UINT b) {
            const CEntryText sa = pSource->GetSource(static_cast<int>(a)), sb = pSource->GetSource(static_cast<int>(b));
            const int d = CompareSource(sa.GetString(), sa.GetLength(), sb.GetString(), sb.GetLength());
            return d != 0 ? d < 0 : a < b;
        });
        return;
    }
    const int nPosBits = dictionary_detail::PositionBits(static_cast<UINT>(m_store.GetCount()));
    dictionary_detail::SortSourcePositions(m_store, pOrder, n, keys.get(), nPosBits);
    for (size_t i = 0; i < n; i++)
        pOrder[i] = dictionary_detail::KeyPosition(keys[i], nPosBits);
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
    if (!ReserveOrder(m_nCount))
        return;
    UINT* pOrder = m_pOrder;
    int k = 0;
    for (int p = 0; p < m_nCount; p++)
    {
        if (!bOn || !m_store.IsTranslated(p))
            pOrder[k++] = static_cast<UINT>(p);
    }
    m_nShown = k;
    Sort();
}

BOOL CDictionary::SetTranslation(int nPos, LPCSTR lpszText)
{
    if (nPos < 0 || nPos >= m_nCount)
        return FALSE;
    // The new text goes to a place of its own: the old one (which lpszText may point into) stays.
    const char* p = lpszText != NULL ? lpszText : "";
    CTextArena::Ref ref;
    if (!m_store.Texts().Add(p, strlen(p), ref))
        return FALSE;
    m_nUntranslated += static_cast<int>(ref == 0) - static_cast<int>(!m_store.IsTranslated(nPos));
    m_store.At(nPos).translation = ref;
    return TRUE;
}

BOOL CDictionary::SetTranslation(int nPos, const CString& strText)
{
    return SetTranslation(nPos, strText.GetString());
}

BOOL CDictionary::AppendEntry(const CString& strSource)
{
    if (strSource.IsEmpty() || FindEntry(strSource.GetString(), strSource.GetLength()) >= 0)
        return FALSE;
    if (!ReserveOrder(m_nShown + 1) || !StoreText(strSource.GetString(), strSource.GetLength(), "", 0))
        return FALSE;
    m_pOrder[m_nShown] = static_cast<UINT>(m_store.GetCount() - 1);
    m_nCount = m_store.GetCount();
    m_nShown++;
    m_nUntranslated++;
    return TRUE;
}

void CDictionary::SetSourceForTest(int nPos, LPCSTR lpszSource)
{
    CTextArena::Ref ref;
    if (m_store.Texts().Add(lpszSource, strlen(lpszSource), ref))
        m_store.At(nPos).source = ref;
}
