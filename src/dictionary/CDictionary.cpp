// CDictionary: the entry model, the display order, the sort rule and the non-translated filter.
#include "dictionary/CDictionary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdint.h>

namespace
{
const INT_PTR kAssocBlockSize = 300; // associations of the lookup table are allocated in blocks of this

// ASCII letters folded to lower case; every other byte maps to itself.
struct FoldTable
{
    unsigned char map[256];
    FoldTable()
    {
        for (int i = 0; i < 256; i++)
            map[i] = static_cast<unsigned char>(i);
        for (int c = 'A'; c <= 'Z'; c++)
            map[c] = static_cast<unsigned char>(c - 'A' + 'a');
    }
};
const FoldTable g_fold;

// One element of the sort: the first 16 compared bytes of the text, big-endian, zero padded
// (a cheap, order-preserving view of the text), and the position of the entry.
struct SortKey
{
    uint64_t k0;
    uint64_t k1;
    UINT pos;
};

void MakeKey(SortKey& key, const char* p, int n, UINT pos)
{
    unsigned char bytes[16] = {0};
    // Only an '&' among the first 17 bytes can change the first 16 compared bytes.
    int nScan = n < 17 ? n : 17;
    const void* amp = memchr(p, '&', static_cast<size_t>(nScan));
    int iAmp = amp ? static_cast<int>(static_cast<const char*>(amp) - p) : -1;
    int j = 0;
    for (int i = 0; i < n && j < 16; i++)
    {
        if (i == iAmp)
            continue;
        bytes[j++] = g_fold.map[static_cast<unsigned char>(p[i])];
    }
    uint64_t k0 = 0, k1 = 0;
    for (int i = 0; i < 8; i++)
    {
        k0 = (k0 << 8) | bytes[i];
        k1 = (k1 << 8) | bytes[8 + i];
    }
    key.k0 = k0;
    key.k1 = k1;
    key.pos = pos;
}
} // namespace

CDictionary::CDictionary() : m_mapTranslations(kAssocBlockSize), m_nShown(0), m_nCount(0)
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
}

BOOL CDictionary::Load(LPCSTR lpszPath)
{
    Clear();
    if (!ReadEntries(lpszPath, DRF_OPEN))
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
    POSITION pos = m_mapTranslations.GetStartPosition();
    while (pos != NULL && i < n)
    {
        m_mapTranslations.GetNextAssoc(pos, pSource[i], pTranslation[i]);
        pOrder[i] = static_cast<UINT>(i);
        i++;
    }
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
    for (int i = 0; i < nItems; i++)
    {
        const CString& s = pSource[pOrder[i]];
        MakeKey(keys[i], s.GetString(), s.GetLength(), pOrder[i]);
    }
    std::sort(keys.get(), keys.get() + nItems, [pSource](const SortKey& a, const SortKey& b) {
        if (a.k0 != b.k0)
            return a.k0 < b.k0;
        if (a.k1 != b.k1)
            return a.k1 < b.k1;
        const CString& sa = pSource[a.pos];
        const CString& sb = pSource[b.pos];
        return CompareSource(sa.GetString(), sa.GetLength(), sb.GetString(), sb.GetLength()) < 0;
    });
    for (int i = 0; i < nItems; i++)
        pOrder[i] = keys[i].pos;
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
        int d = g_fold.map[a[i]] - g_fold.map[b[j]];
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
    m_arrTranslation[nPos] = (lpszText != NULL) ? lpszText : "";
    m_mapTranslations.SetAt(m_arrSource[nPos], m_arrTranslation[nPos]);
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
    return TRUE;
}
