// CDictionary: the dictionary file reader (header and entries) and the writer.
#include "dictionary/CDictionary.h"

#include "dictionary/CTextFile.h"
#include "dictionary/Prefetch.h"
#include "settings/ExtractBracketed.h"

#include <cstring>
#include <memory>
#include <new>
#include <stdint.h>

namespace
{
using dictionary_detail::kPrefetchDistance;
using dictionary_detail::Prefetch;
using dictionary_detail::PrefetchText;

const char kTagLine[] = "[Vocabra 1.0]";
const char kTagWord[] = "Vocabra "; // the tag line's bracket text starts with this
const DWORD kSearchPathBuffer = 520;

inline BOOL IsLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline uint64_t Load64(const char* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

inline void Store64(char* p, uint64_t v)
{
    memcpy(p, &v, sizeof(v));
}

// Whether one of the eight bytes of v is an LF.
inline bool HasLineFeed(uint64_t v)
{
    const uint64_t x = v ^ 0x0A0A0A0A0A0A0A0AULL;
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

// Buffered output in text form: every LF goes out as CR LF.
class CTextWriter
{
public:
    explicit CTextWriter(CFile& file) : m_file(file), m_nFill(0), m_bFailed(FALSE)
    {
        m_pBuffer.reset(new (std::nothrow) char[kSize]);
        if (!m_pBuffer)
            m_bFailed = TRUE;
    }

    // Copies the text into the buffer, an LF going out as CR LF.
    void Put(const char* p, size_t n)
    {
        // The common case, a text that fits as it is: copied eight bytes at a time, the last eight
        // bytes overlapping the ones before, unless an LF turns up.
        if (n >= 8 && n <= kSize - m_nFill && !m_bFailed)
        {
            char* out = m_pBuffer.get() + m_nFill;
            size_t i = 0;
            for (; i + 8 <= n; i += 8)
            {
                const uint64_t v = Load64(p + i);
                if (HasLineFeed(v))
                    break;
                Store64(out + i, v);
            }
            if (i + 8 > n)
            {
                const uint64_t v = Load64(p + n - 8);
                if (!HasLineFeed(v))
                {
                    Store64(out + n - 8, v);
                    m_nFill += n;
                    return;
                }
            }
        }
        PutSlowly(p, n);
    }
    void Put(const CString& s) { Put(s.GetString(), static_cast<size_t>(s.GetLength())); }
    void PutLineEnd()
    {
        if (kSize - m_nFill < 2)
            FlushBuffer();
        if (m_bFailed)
            return;
        m_pBuffer[m_nFill++] = '\r';
        m_pBuffer[m_nFill++] = '\n';
    }

    BOOL Finish()
    {
        FlushBuffer();
        return !m_bFailed;
    }

private:
    enum { kSize = 256 * 1024 };

    void PutSlowly(const char* p, size_t n)
    {
        while (n > 0 && !m_bFailed)
        {
            if (kSize - m_nFill < 2)
                FlushBuffer();
            char* out = m_pBuffer.get() + m_nFill;
            // Room for the worst case: every byte an LF.
            size_t nTake = (kSize - m_nFill) / 2;
            if (nTake > n)
                nTake = n;
            char* o = out;
            for (size_t i = 0; i < nTake; i++)
            {
                char c = p[i];
                if (c == '\n')
                    *o++ = '\r';
                *o++ = c;
            }
            m_nFill += static_cast<size_t>(o - out);
            p += nTake;
            n -= nTake;
        }
    }

    void FlushBuffer()
    {
        if (m_bFailed || m_nFill == 0)
            return;
        if (!m_file.Write(m_pBuffer.get(), static_cast<UINT>(m_nFill)))
            m_bFailed = TRUE;
        m_nFill = 0;
    }

    CFile& m_file;
    std::unique_ptr<char[]> m_pBuffer;
    size_t m_nFill;
    BOOL m_bFailed;
};

// The entries read but not yet looked up. The lookups of a big dictionary go to memory scattered
// far beyond the caches; an entry waits here while the memory its lookup will touch is asked for, step
// by step, and is then looked up and stored in file order, as if it had been done right away.
class CEntryQueue
{
public:
    enum
    {
        kTextBytes = 240 // source and translation of one entry
    };

    CEntryQueue(CDictionary& dict, UINT nFlags)
        : m_dict(dict), m_map(dict.m_mapTranslations), m_nFlags(nFlags), m_nFirst(0), m_nCount(0)
    {
    }

    // Copies a source text into the next slot (not yet counted) and asks for its bucket; returns the copy.
    char* Add(const char* pSource, int nSource, UINT nHash)
    {
        CSlot& slot = m_slots[(m_nFirst + m_nCount) & kMask];
        memcpy(slot.text, pSource, static_cast<size_t>(nSource));
        slot.nSource = nSource;
        slot.nHash = nHash;
        m_map.PrefetchBucket(nHash);
        return slot.text;
    }

    // Adds the translation line to the slot Add filled and counts it; the oldest entry is done once
    // the queue is full, and earlier entries move one step on.
    void Commit(const char* pTranslation, int nTranslation)
    {
        CSlot& slot = m_slots[(m_nFirst + m_nCount) & kMask];
        memcpy(slot.text + slot.nSource, pTranslation, static_cast<size_t>(nTranslation));
        slot.nTranslation = nTranslation;
        m_nCount++;
        if (m_nCount > kAssocStep)
            m_map.PrefetchAssoc(m_slots[(m_nFirst + m_nCount - 1 - kAssocStep) & kMask].nHash);
        if (m_nCount > kTextsStep)
            m_map.PrefetchTexts(m_slots[(m_nFirst + m_nCount - 1 - kTextsStep) & kMask].nHash);
        if (m_nCount > kDoneStep)
            DoFirst();
    }

    // Looks up and stores every entry still waiting.
    void Drain()
    {
        while (m_nCount > 0)
            DoFirst();
    }

    // Whether the reader's flags take an entry whose source text has the value pPresent in the
    // lookup table (NULL: not there); bEmptyTranslation tells whether it enters untranslated.
    BOOL Takes(const CString* pPresent, BOOL& bEmptyTranslation) const
    {
        bEmptyTranslation = FALSE;
        if (pPresent != NULL)
            return (m_nFlags & DRF_REPLACE) && (!(m_nFlags & DRF_FILL_EMPTY_ONLY) || pPresent->IsEmpty());
        bEmptyTranslation = (m_nFlags & DRF_NEW_UNTRANSLATED) != 0;
        return (m_nFlags & DRF_ADD) != 0;
    }

    // Hands a taken entry to StoreEntry, with its translation line as the translation unless the entry
    // enters untranslated or the line is empty or a comment.
    void Store(const CString& strSource, BOOL bEmptyTranslation, const char* pLine, int nLength)
    {
        CString strTranslation;
        if (!bEmptyTranslation && nLength > 0 && pLine[0] != ';')
            strTranslation = CString(pLine, nLength);
        m_dict.StoreEntry(strSource, strTranslation);
    }

private:
    enum
    {
        kSlots = 32,
        kMask = kSlots - 1,
        // How many entries after its bucket was asked for each further step of an entry is made.
        kAssocStep = 8,
        kTextsStep = 16,
        kDoneStep = 24
    };
    struct CSlot
    {
        UINT nHash;
        int nSource;
        int nTranslation;
        char text[kTextBytes];
    };

    void DoFirst()
    {
        const CSlot& slot = m_slots[m_nFirst];
        m_nFirst = (m_nFirst + 1) & kMask;
        m_nCount--;
        const CString* pPresent = m_map.PLookup(slot.text, slot.nSource, slot.nHash);
        BOOL bEmptyTranslation;
        if (Takes(pPresent, bEmptyTranslation))
            Store(CString(slot.text, slot.nSource), bEmptyTranslation, slot.text + slot.nSource,
                  slot.nTranslation);
    }

    CDictionary& m_dict;
    const CMapStringToString& m_map;
    const UINT m_nFlags;
    int m_nFirst; // slot of the oldest entry
    int m_nCount; // entries waiting
    CSlot m_slots[kSlots];
};

// A name beside the target that no file has yet.
BOOL MakeTempName(LPCSTR lpszTarget, CString& rTemp)
{
    for (int i = 0; i < 1000; i++)
    {
        rTemp.Format("%s.~tv%d", lpszTarget, i);
        if (GetFileAttributes(rTemp) == INVALID_FILE_ATTRIBUTES)
            return TRUE;
    }
    return FALSE;
}
} // namespace

BOOL CDictionary::ReadHeader(LPCSTR lpszPath, CString& rLanguage, CString& rAuthor, CString& rNote,
                             CString& rPath)
{
    if (lpszPath == NULL || lpszPath[0] == '\0')
        return FALSE;
    CString strPath(lpszPath);
    if (GetFileAttributes(lpszPath) == INVALID_FILE_ATTRIBUTES)
    {
        char szFound[kSearchPathBuffer];
        DWORD n = SearchPath(NULL, lpszPath, NULL, kSearchPathBuffer, szFound, NULL);
        if (n > 0 && n < kSearchPathBuffer)
            strPath = szFound;
    }

    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;
    CString strLine;
    if (file.ReadLine(strLine) == NULL)
        return FALSE;
    CString strTag = ExtractBracketed(strLine);
    if (strncmp(strTag.GetString(), kTagWord, sizeof(kTagWord) - 1) != 0)
        return FALSE;
    if (file.ReadLine(strLine) == NULL)
        return FALSE;
    CString strLanguage = ExtractBracketed(strLine);
    if (file.ReadLine(strLine) == NULL)
        return FALSE;
    CString strAuthor = ExtractBracketed(strLine);
    CString strNote;
    if (file.ReadLine(strLine) != NULL)
        strNote = ExtractBracketed(strLine);

    rLanguage = strLanguage;
    rAuthor = strAuthor;
    rNote = strNote;
    rPath = strPath;
    return TRUE;
}

BOOL CDictionary::ReadEntries(LPCSTR lpszPath, UINT nFlags)
{
    CString strLanguage, strAuthor, strNote, strPath;
    if (!ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
        return FALSE;
    // The file is read a second time for the entries; when it is gone by now nothing changes.
    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;
    if (nFlags & DRF_PROPERTIES)
    {
        m_strLanguage = strLanguage;
        m_strAuthor = strAuthor;
        m_strNote = strNote;
    }

    // The lines are looked at in the reader's buffer; an entry is copied into the queue, whose lookups
    // are made in file order a few entries later, and only an entry that is taken becomes strings.
    CEntryQueue queue(*this, nFlags);
    const char* pLine;
    int nLength;
    while (file.NextLine(pLine, nLength))
    {
        int nSkip = 0;
        while (nSkip < nLength && IsLeadingSpace(pLine[nSkip]))
            nSkip++;
        if (nSkip == nLength || pLine[nSkip] == ';' || pLine[nSkip] == '[')
            continue;
        const char* pSource = pLine + nSkip;
        const int nSource = nLength - nSkip;
        const UINT nHash = CMapStringToString::HashKey(pSource, nSource);

        if (nSource > CEntryQueue::kTextBytes)
        {
            // Too long for the queue: the entries before it are done first, this one on its own.
            queue.Drain();
            const CString* pPresent = m_mapTranslations.PLookup(pSource, nSource, nHash);
            BOOL bEmptyTranslation;
            if (!queue.Takes(pPresent, bEmptyTranslation))
            {
                if (!file.NextLine(pLine, nLength))
                    break; // the translation line, passed over
                continue;
            }
            const CString strSource(pSource, nSource);
            if (!file.NextLine(pLine, nLength))
                break; // a source text on the last line has no translation line: dropped
            queue.Store(strSource, bEmptyTranslation, pLine, nLength);
            continue;
        }

        char* pText = queue.Add(pSource, nSource, nHash);
        if (!file.NextLine(pLine, nLength))
            break; // a source text on the last line has no translation line: dropped
        if (nLength > CEntryQueue::kTextBytes - nSource)
        {
            queue.Drain();
            const CString* pPresent = m_mapTranslations.PLookup(pText, nSource, nHash);
            BOOL bEmptyTranslation;
            if (queue.Takes(pPresent, bEmptyTranslation))
                queue.Store(CString(pText, nSource), bEmptyTranslation, pLine, nLength);
            continue;
        }
        queue.Commit(pLine, nLength);
    }
    queue.Drain();
    return TRUE;
}

// Writes beside the target and replaces it only once every byte is written and flushed, so that a
// failed save leaves the previous file as it was.
BOOL CDictionary::Save(LPCSTR lpszPath)
{
    if (lpszPath == NULL || lpszPath[0] == '\0')
        return FALSE;
    DWORD dwAttributes = GetFileAttributes(lpszPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return FALSE;

    CString strTemp;
    if (!MakeTempName(lpszPath, strTemp))
        return FALSE;
    CFile file;
    if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
        return FALSE;
    BOOL bOk = WriteContents(file) && file.Flush();
    file.Close();
    if (bOk)
        bOk = CFile::ReplaceFile(strTemp, lpszPath);
    if (!bOk)
        CFile::Remove(strTemp);
    return bOk;
}

BOOL CDictionary::WriteContents(CFile& file) const
{
    CTextWriter out(file);
    out.Put(kTagLine, sizeof(kTagLine) - 1);
    out.PutLineEnd();

    SYSTEMTIME st;
    GetLocalTime(&st);
    CString strTime;
    strTime.Format("%02d.%02d.%04d %02d:%02d.%02d", st.wDay, st.wMonth, st.wYear, st.wHour, st.wMinute,
                   st.wSecond);
    // "[%s]\n[%s]\n[%s]\n;%s\n\n" with Language, Author, Note and the time, put piece by piece.
    const CString* apProperties[3] = {&m_strLanguage, &m_strAuthor, &m_strNote};
    for (const CString* pProperty : apProperties)
    {
        out.Put("[", 1);
        out.Put(*pProperty);
        out.Put("]\n", 2);
    }
    out.Put(";", 1);
    out.Put(strTime);
    out.Put("\n\n", 2);

    // Row order; while the filter narrows the rows, every entry is written all the same, sorted.
    const UINT* pOrder = m_arrOrder.GetData();
    int nRows = m_nShown;
    std::unique_ptr<UINT[]> pAll;
    if (m_nShown != m_nCount)
    {
        pAll.reset(new (std::nothrow) UINT[m_nCount > 0 ? m_nCount : 1]);
        if (!pAll)
            return FALSE;
        for (int p = 0; p < m_nCount; p++)
            pAll[p] = static_cast<UINT>(p);
        SortOrder(pAll.get(), m_nCount);
        pOrder = pAll.get();
        nRows = m_nCount;
    }

    const CString* pSource = m_arrSource.GetData();
    const CString* pTranslation = m_arrTranslation.GetData();
    const UINT nCount = static_cast<UINT>(m_nCount);
    for (int r = 0; r < nRows; r++)
    {
        // The texts lie scattered in memory: ask for the array elements, then for their characters.
        if (r + 2 * kPrefetchDistance < nRows && pOrder[r + 2 * kPrefetchDistance] < nCount)
        {
            Prefetch(&pSource[pOrder[r + 2 * kPrefetchDistance]]);
            Prefetch(&pTranslation[pOrder[r + 2 * kPrefetchDistance]]);
        }
        if (r + kPrefetchDistance < nRows && pOrder[r + kPrefetchDistance] < nCount)
        {
            PrefetchText(pSource[pOrder[r + kPrefetchDistance]].GetString());
            PrefetchText(pTranslation[pOrder[r + kPrefetchDistance]].GetString());
        }
        UINT pos = pOrder[r];
        if (pos >= nCount)
            continue;
        const CString& strSource = pSource[pos];
        if (strSource.IsEmpty())
            continue;
        out.Put(strSource);
        out.PutLineEnd();
        const CString& strTranslation = pTranslation[pos];
        if (!strTranslation.IsEmpty())
        {
            out.Put(strTranslation);
            out.PutLineEnd();
        }
        out.PutLineEnd();
    }
    return out.Finish();
}
