// CDictionary: the dictionary file reader (header and entries) and the writer.
#include "dictionary/CDictionary.h"

#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"
#include "dictionary/ExtractBracketed.h"
#include "dictionary/Prefetch.h"
#include "dictionary/CEarlyFlush.h"
#include "dictionary/SharedWork.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdint.h>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
using dictionary_detail::kPrefetchDistance;
using dictionary_detail::Prefetch;

const char kTagLine[] = "[Vocabra 1.0]";
const char kTagWord[] = "Vocabra "; // the tag line's bracket text starts with this
const DWORD kSearchPathBuffer = 520;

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

// Text in the written form, in memory: every LF goes out as CR LF. A buffer that cannot grow has failed
// and takes nothing more.
class CTextBuffer
{
public:
    CTextBuffer() : m_nSize(0), m_nFill(0), m_bFailed(FALSE) {}

    void Put(const char* p, size_t n)
    {
        // The common case, a text without an LF: copied eight bytes at a time, the last eight bytes
        // overlapping the ones before; an LF sends it the slow way.
        if (n >= 8 && Reserve(n))
        {
            char* out = m_pData.get() + m_nFill;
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
        if (!Reserve(2))
            return;
        m_pData[m_nFill++] = '\r';
        m_pData[m_nFill++] = '\n';
    }

    void RowDone() {}

    const char* GetData() const { return m_pData.get(); }
    size_t GetLength() const { return m_nFill; }
    BOOL IsFailed() const { return m_bFailed; }
    void Empty() { m_nFill = 0; }

private:
    enum { kInitialSize = 64 * 1024 };

    // Room for n more bytes.
    BOOL Reserve(size_t n)
    {
        if (m_bFailed)
            return FALSE;
        if (m_nSize - m_nFill >= n)
            return TRUE;
        size_t nSize = m_nSize > 0 ? m_nSize : static_cast<size_t>(kInitialSize);
        while (nSize - m_nFill < n)
            nSize *= 2;
        std::unique_ptr<char[]> p(new (std::nothrow) char[nSize]);
        if (!p)
        {
            m_bFailed = TRUE;
            return FALSE;
        }
        if (m_nFill > 0)
            memcpy(p.get(), m_pData.get(), m_nFill);
        m_pData = std::move(p);
        m_nSize = nSize;
        return TRUE;
    }

    void PutSlowly(const char* p, size_t n)
    {
        size_t nLineFeeds = 0;
        for (const char* q = p; (q = static_cast<const char*>(memchr(q, '\n', n - (q - p)))) != NULL; q++)
            nLineFeeds++;
        if (!Reserve(n + nLineFeeds))
            return;
        char* o = m_pData.get() + m_nFill;
        for (size_t i = 0; i < n; i++)
        {
            char c = p[i];
            if (c == '\n')
                *o++ = '\r';
            *o++ = c;
        }
        m_nFill += n + nLineFeeds;
    }

    std::unique_ptr<char[]> m_pData;
    size_t m_nSize;
    size_t m_nFill;
    BOOL m_bFailed;
};

// A CTextBuffer written to a file whenever a row has filled it beyond the size of one write.
class CTextWriter : public CTextBuffer
{
public:
    explicit CTextWriter(CFile& file) : m_file(file), m_bWriteFailed(FALSE) {}

    void RowDone()
    {
        if (GetLength() >= kWriteSize)
            WriteOut();
    }

    BOOL Finish()
    {
        WriteOut();
        return !IsFailed() && !m_bWriteFailed;
    }

private:
    enum { kWriteSize = 256 * 1024 };

    void WriteOut()
    {
        if (!IsFailed() && !m_bWriteFailed && GetLength() > 0 &&
            !m_file.Write(GetData(), static_cast<UINT>(GetLength())))
            m_bWriteFailed = TRUE;
        Empty();
    }

    CFile& m_file;
    BOOL m_bWriteFailed;
};

// The entries in rows [nFrom, nTo) of the order in the written form: the source text, the translation
// when there is one, an empty line.
struct CRows
{
    const UINT* pOrder;
    const CEntryStore* pStore;
    UINT nCount; // positions at or beyond this are passed over

    template <class Out>
    void Put(Out& out, int nFrom, int nTo) const
    {
        const CTextArena& texts = pStore->Texts();
        for (int r = nFrom; r < nTo; r++)
        {
            // The rows' entries lie scattered in memory: ask for the entries, then for their texts.
            if (r + 2 * kPrefetchDistance < nTo && pOrder[r + 2 * kPrefetchDistance] < nCount)
                Prefetch(&pStore->At(static_cast<int>(pOrder[r + 2 * kPrefetchDistance])));
            if (r + kPrefetchDistance < nTo && pOrder[r + kPrefetchDistance] < nCount)
            {
                const CStoredEntry& ahead = pStore->At(static_cast<int>(pOrder[r + kPrefetchDistance]));
                Prefetch(texts.GetPointer(ahead.source));
                Prefetch(texts.GetPointer(ahead.translation));
            }
            UINT pos = pOrder[r];
            if (pos >= nCount)
                continue;
            const CStoredEntry& entry = pStore->At(static_cast<int>(pos));
            const CEntryText source = texts.GetText(entry.source);
            if (source.IsEmpty())
                continue;
            out.Put(source.GetString(), static_cast<size_t>(source.GetLength()));
            out.PutLineEnd();
            const CEntryText translation = texts.GetText(entry.translation);
            if (!translation.IsEmpty())
            {
                out.Put(translation.GetString(), static_cast<size_t>(translation.GetLength()));
                out.PutLineEnd();
            }
            out.PutLineEnd();
            out.RowDone();
        }
    }
};

// Writes the rows of a big dictionary: they are put into text in pieces by several threads, the
// calling thread among them, and the calling thread writes the pieces to the file in row order. Only a
// few pieces are held at a time.
class CSharedRowWriter
{
public:
    CSharedRowWriter(const CRows& rows, int nRows, unsigned nWorkers)
        : m_rows(rows), m_nRows(nRows), m_nWorkers(nWorkers),
          m_nPieces(static_cast<size_t>((nRows + kPieceRows - 1) / kPieceRows)), m_nNextPiece(0), m_nWritten(0),
          m_bStop(FALSE)
    {
        if (m_nWorkers > dictionary_detail::kMaxWorkers)
            m_nWorkers = dictionary_detail::kMaxWorkers;
    }

    BOOL Write(CFile& file)
    {
        dictionary_detail::CHelperThreads helpers;
        helpers.Start(m_nWorkers, [this](unsigned) { Help(); });
        CEarlyFlush flush(file);
        size_t nUnflushed = 0;
        BOOL bOk = TRUE;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_nWritten < m_nPieces)
        {
            CSlot& slot = m_slots[m_nWritten % kSlots];
            if (slot.bReady && slot.nPiece == m_nWritten)
            {
                lock.unlock();
                BOOL bWritten = !slot.text.IsFailed() &&
                                file.Write(slot.text.GetData(), static_cast<UINT>(slot.text.GetLength()));
                nUnflushed += slot.text.GetLength();
                if (nUnflushed >= kFlushStep)
                {
                    flush.Request();
                    nUnflushed = 0;
                }
                lock.lock();
                slot.bReady = FALSE;
                m_nWritten++;
                m_ready.notify_all();
                if (!bWritten)
                {
                    bOk = FALSE;
                    break;
                }
                continue;
            }
            if (!TakePiece(lock))
                m_ready.wait(lock);
        }
        m_bStop = TRUE;
        m_ready.notify_all();
        lock.unlock();
        helpers.Join();
        return bOk;
    }

private:
    enum
    {
        kPieceRows = 8192,
        kFlushStep = 8 * 1024 * 1024, // bytes written between two early flushes
        kSlots = 2 * dictionary_detail::kMaxWorkers
    };
    struct CSlot
    {
        CSlot() : nPiece(0), bReady(FALSE) {}
        CTextBuffer text;
        size_t nPiece;
        BOOL bReady;
    };

    // Puts the next piece into text when its slot is free; FALSE when there is none to take.
    BOOL TakePiece(std::unique_lock<std::mutex>& lock)
    {
        if (m_bStop || m_nNextPiece >= m_nPieces || m_nNextPiece >= m_nWritten + kSlots)
            return FALSE;
        const size_t nPiece = m_nNextPiece++;
        CSlot& slot = m_slots[nPiece % kSlots];
        lock.unlock();
        slot.text.Empty();
        const int nFrom = static_cast<int>(nPiece) * kPieceRows;
        const int nTo = nFrom + kPieceRows < m_nRows ? nFrom + kPieceRows : m_nRows;
        m_rows.Put(slot.text, nFrom, nTo);
        lock.lock();
        slot.nPiece = nPiece;
        slot.bReady = TRUE;
        m_ready.notify_all();
        return TRUE;
    }

    void Help()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bStop && m_nNextPiece < m_nPieces)
        {
            if (!TakePiece(lock))
                m_ready.wait(lock);
        }
    }

    const CRows& m_rows;
    const int m_nRows;
    unsigned m_nWorkers;
    const size_t m_nPieces;
    std::mutex m_mutex;
    std::condition_variable m_ready; // a piece became ready, or one was written
    size_t m_nNextPiece;             // the next piece to put into text
    size_t m_nWritten;               // pieces written so far
    BOOL m_bStop;
    CSlot m_slots[kSlots];
};

// The full form of a path, to tell whether two paths name the same file.
CString FullPathOf(LPCSTR lpszPath)
{
    char szFull[4096];
    DWORD n = GetFullPathName(lpszPath, sizeof(szFull), szFull, NULL);
    return n > 0 && n < sizeof(szFull) ? CString(szFull, static_cast<int>(n)) : CString(lpszPath);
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

namespace
{
// Notes an entry of a report's list: its line always, its text and lost characters for the first few.
void NoteEntry(std::vector<CReadReport::CEntryLine>& rList, const char* pSource, int nSource, int nLine,
               const CLostCharacters* pLost)
{
    CReadReport::CEntryLine entry;
    entry.nLine = nLine;
    if (rList.size() < static_cast<size_t>(CReadReport::namedEntries))
    {
        entry.strSource = CString(pSource, nSource);
        if (pLost != NULL)
            entry.lost = *pLost;
    }
    rList.push_back(std::move(entry));
}
} // namespace

void CReadReport::Clear()
{
    m_nLossy = 0;
    m_arrLossy.clear();
    m_lost.Clear();
    m_arrRepeats.clear();
    m_arrBlanks.clear();
}

BOOL CDictionary::ReadEntries(LPCSTR lpszPath, UINT nFlags, CReadReport* pReport)
{
    CString strLanguage, strAuthor, strNote, strPath;
    if (!ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
        return FALSE;
    // The file is read a second time for the entries; when it is gone by now nothing changes.
    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;
    CFileStamp stampAtOpen;
    file.GetStamp(stampAtOpen);
    if (nFlags & DRF_PROPERTIES)
    {
        m_strLanguage = strLanguage;
        m_strAuthor = strAuthor;
        m_strNote = strNote;
    }

    // A source text found in the table while it holds only this file's entries is given twice; its
    // blocks are looked for afterwards, so that the common file without repeats costs nothing more.
    CMapStringToString repeated;
    const BOOL bFindRepeats = pReport != NULL && m_table.GetEntries() == 0;
    const BOOL bKeepLossy = (nFlags & DRF_KEEP_LOSSY) != 0;
    // Opening a file into an empty dictionary takes every entry, whatever the table holds, so each text is
    // copied once into one block the size of the file and its entry stored as it comes; a repeat is folded
    // into its first block's entry at the end. A class of its own is handed every entry through StoreEntry.
    const UINT nTakeAll = DRF_REPLACE | DRF_ADD;
    const BOOL bWhole = m_store.GetCount() == 0 && typeid(*this) == typeid(CDictionary) &&
                        (nFlags & nTakeAll) == nTakeAll && !(nFlags & (DRF_FILL_EMPTY_ONLY | DRF_NEW_UNTRANSLATED));
    const BOOL bOverridden = typeid(*this) != typeid(CDictionary);
    CTextArena& texts = m_store.Texts();
    BOOL bStored = TRUE; // FALSE once memory ran out
    if (bWhole)
        bStored = texts.Reserve(static_cast<size_t>(file.GetLength()) + 2);

    if (!bWhole && !bOverridden)
        bStored = MergeStaged(file, nFlags, pReport, bFindRepeats ? &repeated : NULL);
    CEntryWalker walker(file);
    std::string strSource; // the source text, kept while its translation line is read
    CLostCharacters lost;
    while (bStored && (bWhole || bOverridden) && walker.NextSource())
    {
        const char* pSource = walker.GetSource();
        const int nSource = walker.GetSourceLength();
        const int nSourceLine = walker.GetSourceLine();
        if (walker.GetBlanks() > 0 && pReport != NULL)
            NoteEntry(pReport->m_arrBlanks, pSource, nSource, nSourceLine, NULL);
        const BOOL bSourceLost = walker.LineLostCharacters();
        if (bSourceLost)
            lost = walker.GetLineLost();
        // The source text lies in the reader's buffer only until the translation line is read.
        CStoredEntry entry = {0, 0};
        if (bWhole)
        {
            if (!texts.Add(pSource, static_cast<size_t>(nSource), entry.source))
            {
                bStored = FALSE;
                break;
            }
            pSource = texts.GetPointer(entry.source);
        }
        else
        {
            strSource.assign(pSource, static_cast<size_t>(nSource));
            pSource = strSource.data();
        }
        if (!walker.NextTranslation())
            break; // a source text on the last line has no translation line: dropped

        BOOL bTakes = TRUE;
        BOOL bEmptyTranslation = FALSE;
        uint64_t nHash = 0;
        int nPos = -1;
        if (!bWhole)
        {
            nHash = CSourceTable::Hash(pSource, nSource);
            nPos = m_table.Find(pSource, nSource, nHash);
            if (nPos >= 0)
            {
                if (bFindRepeats)
                    repeated.SetAt(CString(pSource, nSource), CString());
                bTakes = (nFlags & DRF_REPLACE) && (!(nFlags & DRF_FILL_EMPTY_ONLY) || !m_store.IsTranslated(nPos));
            }
            else
            {
                bEmptyTranslation = (nFlags & DRF_NEW_UNTRANSLATED) != 0;
                bTakes = (nFlags & DRF_ADD) != 0;
            }
        }
        // The translation counts only when it would be taken.
        const BOOL bTranslationLost = bTakes && !bEmptyTranslation && walker.TranslationLost();
        if (bTranslationLost)
        {
            if (!bSourceLost)
                lost.Clear();
            lost.Add(walker.GetLineLost());
        }
        if ((bSourceLost || bTranslationLost) && pReport != NULL)
        {
            pReport->m_nLossy++;
            pReport->m_lost.Add(lost);
            if (pReport->m_arrLossy.size() < static_cast<size_t>(CReadReport::namedEntries))
                NoteEntry(pReport->m_arrLossy, pSource, nSource, nSourceLine, &lost);
        }
        if (!bTakes || ((bSourceLost || bTranslationLost) && !bKeepLossy))
            continue;

        // The translation line is the translation unless the entry enters untranslated or it is a comment.
        const char* pLine = walker.GetLine();
        const int nTranslation = bEmptyTranslation ? 0 : walker.GetTranslationLength();
        if (bWhole)
            bStored = texts.Add(pLine, static_cast<size_t>(nTranslation), entry.translation) && m_store.Append(entry);
        else if (bOverridden)
            StoreEntry(CString(pSource, nSource), CString(pLine, nTranslation));
        else if (nPos >= 0)
        {
            bStored = texts.Add(pLine, static_cast<size_t>(nTranslation), entry.translation);
            m_store.At(nPos).translation = entry.translation;
        }
        else
            bStored = StoreText(pSource, nSource, pLine, nTranslation);
    }
    if (bWhole)
    {
        texts.ShrinkLast();
        bStored = bStored && FoldRepeats(bFindRepeats ? &repeated : NULL);
    }
    if (!bStored)
    {
        // Out of memory: what was read so far stays, and the caller hears of the failure.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        if (bWhole)
            m_store.Clear(), m_table.Clear();
        return FALSE;
    }
    if (nFlags & DRF_PROPERTIES)
        NoteFileRead(strPath, stampAtOpen, file);
    file.Close();

    if (bFindRepeats && repeated.GetCount() > 0)
        FindRepeats(strPath,
                    [&repeated](const char* pSource, int nSource) {
                        return repeated.PLookup(pSource, nSource, CMapStringToString::HashKey(pSource, nSource)) !=
                               NULL;
                    },
                    pReport->m_arrRepeats);
    return TRUE;
}

BOOL CDictionary::MergeStaged(CTextFile& file, UINT nFlags, CReadReport* pReport, CMapStringToString* pRepeated)
{
    // The entries in file order, read a few thousand at a time into a ring (copied from the reader's
    // buffer, which holds a line only until the next), then taken one after another, the lookup of each
    // asked for ahead: its slot 48 entries before, the entry the slot names 32 before, that entry's
    // text 16 before. Reading and looking up in turns, not entry by entry, keeps the lookups' misses in
    // flight together. Nothing else of the file is kept.
    struct CPending
    {
        std::string strSource;
        std::string strTranslation;
        uint64_t nHash;
        int nLine;
        BOOL bSourceLost;
        BOOL bLineLost; // the translation line lost characters
        CLostCharacters source;
        CLostCharacters line;
    };
    enum
    {
        kAhead = 48,
        kRing = 4096
    };
    std::unique_ptr<CPending[]> ring(new (std::nothrow) CPending[kRing]);
    if (!ring)
        return FALSE;
    CEntryWalker walker(file);
    size_t nRead = 0; // entries put into the ring so far
    auto readNext = [&]() -> BOOL {
        if (!walker.NextSource())
            return FALSE;
        CPending& entry = ring[nRead % kRing];
        const char* pSource = walker.GetSource();
        const int nSource = walker.GetSourceLength();
        entry.nLine = walker.GetSourceLine();
        if (walker.GetBlanks() > 0 && pReport != NULL)
            NoteEntry(pReport->m_arrBlanks, pSource, nSource, entry.nLine, NULL);
        entry.bSourceLost = walker.LineLostCharacters();
        if (entry.bSourceLost)
            entry.source = walker.GetLineLost();
        entry.strSource.assign(pSource, static_cast<size_t>(nSource));
        if (!walker.NextTranslation())
            return FALSE; // a source text on the last line has no translation line: dropped
        entry.bLineLost = walker.TranslationLost();
        if (entry.bLineLost)
            entry.line = walker.GetLineLost();
        entry.strTranslation.assign(walker.GetLine(), static_cast<size_t>(walker.GetTranslationLength()));
        entry.nHash = CSourceTable::Hash(entry.strSource.data(), nSource);
        nRead++;
        return TRUE;
    };
    BOOL bMore = TRUE;
    CLostCharacters lost;
    size_t nAsked = 0; // entries whose slot has been asked for
    for (size_t i = 0;; i++)
    {
        if (i + kAhead >= nRead && bMore)
        {
            // The ring's entries not yet taken stay; the rest of it is filled anew.
            while (bMore && nRead - i < kRing)
                bMore = readNext();
        }
        if (i >= nRead)
            break;
        for (; nAsked < nRead && nAsked <= i + kAhead; nAsked++)
            m_table.Prefetch(ring[nAsked % kRing].nHash);
        if (i + 2 * kAhead / 3 < nRead)
            m_table.PrefetchEntry(ring[(i + 2 * kAhead / 3) % kRing].nHash);
        if (i + kAhead / 3 < nRead)
            m_table.PrefetchText(ring[(i + kAhead / 3) % kRing].nHash);
        const CPending& entry = ring[i % kRing];
        const char* pSource = entry.strSource.data();
        const int nSource = static_cast<int>(entry.strSource.size());
        const int nPos = m_table.Find(pSource, nSource, entry.nHash);
        BOOL bTakes, bEmptyTranslation = FALSE;
        if (nPos >= 0)
        {
            if (pRepeated != NULL)
                pRepeated->SetAt(CString(pSource, nSource), CString());
            bTakes = (nFlags & DRF_REPLACE) && (!(nFlags & DRF_FILL_EMPTY_ONLY) || !m_store.IsTranslated(nPos));
        }
        else
        {
            bEmptyTranslation = (nFlags & DRF_NEW_UNTRANSLATED) != 0;
            bTakes = (nFlags & DRF_ADD) != 0;
        }
        BOOL bLost = FALSE;
        if (entry.bSourceLost || entry.bLineLost)
        {
            // The translation counts only when it would be taken.
            const BOOL bTranslationLost = bTakes && !bEmptyTranslation && entry.bLineLost;
            lost.Clear();
            if (entry.bSourceLost)
                lost = entry.source;
            if (bTranslationLost)
                lost.Add(entry.line);
            bLost = entry.bSourceLost || bTranslationLost;
            if (bLost && pReport != NULL)
            {
                pReport->m_nLossy++;
                pReport->m_lost.Add(lost);
                if (pReport->m_arrLossy.size() < static_cast<size_t>(CReadReport::namedEntries))
                    NoteEntry(pReport->m_arrLossy, pSource, nSource, entry.nLine, &lost);
            }
        }
        if (!bTakes || (bLost && !(nFlags & DRF_KEEP_LOSSY)))
            continue;
        const char* pTranslation = bEmptyTranslation ? "" : entry.strTranslation.data();
        const int nTranslation = bEmptyTranslation ? 0 : static_cast<int>(entry.strTranslation.size());
        BOOL bStored;
        if (nPos >= 0)
        {
            CTextArena::Ref ref;
            bStored = m_store.Texts().Add(pTranslation, static_cast<size_t>(nTranslation), ref);
            m_store.At(nPos).translation = ref;
        }
        else
            bStored = AddEntry(pSource, nSource, pTranslation, nTranslation, entry.nHash);
        if (!bStored)
            return FALSE;
    }
    return TRUE;
}

// The second walk for repeated source texts: every block of a wanted one, with its line and translation.
BOOL CDictionary::CollectRepeats(LPCSTR lpszPath, WantedFunction pfnWanted, void* pContext,
                                 std::vector<CSourceRepeat>& rRepeats)
{
    CTextFile file;
    if (!file.Open(lpszPath))
        return FALSE;
    struct CBlock
    {
        int nLine;
        CString strTranslation;
    };
    CEntryStore sources;           // each wanted source text once, at its place in blocks
    CSourceTable index(sources);   // source text -> that place
    std::vector<std::vector<CBlock>> blocks;
    std::vector<std::pair<size_t, size_t>> order; // (source, block) in file order
    // The header lines hold no source text (each is '[' ... or the ';' time line), as for the reader.
    CEntryWalker walker(file);
    while (walker.NextSource())
    {
        const BOOL bWanted = pfnWanted(walker.GetSource(), walker.GetSourceLength(), pContext);
        const CString strSource(bWanted ? CString(walker.GetSource(), walker.GetSourceLength()) : CString());
        const int nSourceLine = walker.GetSourceLine();
        if (!walker.NextTranslation())
            break;
        if (!bWanted)
            continue;
        CBlock block;
        block.nLine = nSourceLine;
        if (walker.GetTranslationLength() > 0)
            block.strTranslation = CString(walker.GetLine(), walker.GetLineLength());
        const uint64_t nHash = CSourceTable::Hash(strSource.GetString(), strSource.GetLength());
        int nFound = index.Find(strSource.GetString(), strSource.GetLength(), nHash);
        if (nFound < 0)
        {
            CStoredEntry entry = {0, 0};
            if (!sources.Texts().Add(strSource.GetString(), static_cast<size_t>(strSource.GetLength()), entry.source) ||
                !sources.Append(entry) || !index.Insert(sources.GetCount() - 1, nHash))
                return FALSE;
            nFound = sources.GetCount() - 1;
            blocks.emplace_back();
        }
        const size_t nIndex = static_cast<size_t>(nFound);
        blocks[nIndex].push_back(block);
        order.push_back(std::make_pair(nIndex, blocks[nIndex].size() - 1));
    }
    for (const std::pair<size_t, size_t>& at : order)
    {
        if (at.second == 0)
            continue;
        const std::vector<CBlock>& list = blocks[at.first];
        CSourceRepeat repeat;
        repeat.strSource = CString(sources.GetSource(static_cast<int>(at.first)));
        repeat.nLine = list[at.second].nLine;
        repeat.nEarlierLine = list[at.second - 1].nLine;
        repeat.nKeptLine = list.back().nLine;
        repeat.bDiffer = list[at.second].strTranslation != list[at.second - 1].strTranslation;
        rRepeats.push_back(repeat);
    }
    return TRUE;
}

void CDictionary::NoteFileRead(const CString& strPath, const CFileStamp& stampAtOpen, const CFile& file)
{
    // Every byte that was there at the start has been read, and the file is still as it was then: a
    // file truncated or written while it was read fails one or the other.
    CFileStamp stampNow;
    file.GetStamp(stampNow);
    m_strFilePath = FullPathOf(strPath);
    m_fileStamp = stampAtOpen;
    m_bReadIncomplete = !stampAtOpen.IsSameAs(stampNow) || file.GetPosition() != stampAtOpen.nSize;
}

BOOL CDictionary::IsDictionaryFile(LPCSTR lpszPath) const
{
    if (m_strFilePath.IsEmpty())
        return FALSE;
    const CString strFull = FullPathOf(lpszPath);
#ifdef _WIN32
    return strFull.CompareNoCase(m_strFilePath) == 0;
#else
    return strFull == m_strFilePath;
#endif
}

BOOL CDictionary::FailSave(CSafeSaveFile::Problem nProblem, DWORD dwError, const CString& strReason)
{
    m_nSaveProblem = nProblem;
    m_dwSaveError = dwError;
    m_strSaveReason = strReason;
    SetLastError(dwError);
    return FALSE;
}

BOOL CDictionary::Save(LPCSTR lpszPath, UINT nSaveFlags)
{
    m_nSaveProblem = CSafeSaveFile::problemNone;
    m_dwSaveError = 0;
    m_strSaveReason.Empty();
    if (lpszPath == NULL || lpszPath[0] == '\0')
        return FailSave(CSafeSaveFile::problemSystem, ERROR_INVALID_NAME, CSafeSaveFile::DescribeError(ERROR_INVALID_NAME));
    const BOOL bCheck = IsDictionaryFile(lpszPath) && !(nSaveFlags & DSF_OVERWRITE_CHANGED);
    if (bCheck && m_bReadIncomplete)
        return FailSave(CSafeSaveFile::problemChanged, 0,
                        "the file was changed by another program while it was being read");

    CSafeSaveFile file;
    BOOL bOk = file.Begin(lpszPath, bCheck ? &m_fileStamp : NULL);
    if (bOk && !WriteContents(file) && file.GetError() == 0)
        return FailSave(CSafeSaveFile::problemSystem, ERROR_NOT_ENOUGH_MEMORY,
                        CSafeSaveFile::DescribeError(ERROR_NOT_ENOUGH_MEMORY));
    if (bOk)
        bOk = file.Commit();
    if (!bOk)
        return FailSave(file.GetProblem(), file.GetError(), file.GetReason());
    m_strFilePath = FullPathOf(lpszPath);
    m_fileStamp = file.GetSavedStamp();
    m_bReadIncomplete = FALSE;
    return TRUE;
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
    const UINT* pOrder = m_pOrder;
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

    const CRows rows = {pOrder, &m_store, static_cast<UINT>(m_nCount)};
    const unsigned nWorkers = dictionary_detail::WorkerCount(static_cast<size_t>(nRows));
    if (nWorkers > 1)
    {
        CSharedRowWriter shared(rows, nRows, nWorkers);
        return out.Finish() && shared.Write(file);
    }
    rows.Put(out, 0, nRows);
    return out.Finish();
}
