// CDictionary's ways for loops over every entry: the memory of entries asked for ahead.
#include "dictionary/CDictionary.h"
#include "dictionary/CMergeEntry.h"
#include "dictionary/Prefetch.h"

using dictionary_detail::Prefetch;

void CDictionary::PrefetchEntry(int nPos) const
{
    if (nPos >= 0 && nPos < m_store.GetCount())
        Prefetch(&m_store.At(nPos));
}

void CDictionary::PrefetchTexts(int nPos) const
{
    if (nPos < 0 || nPos >= m_store.GetCount())
        return;
    const CStoredEntry& entry = m_store.At(nPos);
    Prefetch(m_store.Texts().GetPointer(entry.source));
    Prefetch(m_store.Texts().GetPointer(entry.translation));
}

namespace
{
// Whether a text can stand as a source text in a dictionary file (as MergeEntries takes them).
BOOL IsStorableSource(const CString& str)
{
    if (str.IsEmpty())
        return FALSE;
    const char c = str[0];
    return c != '[' && c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f';
}

BOOL HasLost(const CLostCharacters* pLost)
{
    return pLost != NULL && !pLost->IsEmpty();
}
} // namespace

BOOL CDictionary::MergeDistinctEntries(const std::vector<CMergeEntry>& entries, UINT nFlags, CReadReport* pReport)
{
    // Only an empty dictionary taking new entries, none of them with lost letters, goes the short way.
    if (m_store.GetCount() != 0 || m_nCount != 0 || (nFlags & DRF_ADD) == 0)
        return MergeEntries(entries, nFlags, pReport);
    size_t nBytes = 0;
    for (const CMergeEntry& entry : entries)
    {
        if (HasLost(entry.pSourceLost) || HasLost(entry.pTranslationLost))
            return MergeEntries(entries, nFlags, pReport);
        nBytes += static_cast<size_t>(entry.strSource.GetLength()) + entry.strTranslation.GetLength() + 2;
    }
    if (pReport != NULL)
        pReport->Clear();
    const BOOL bUntranslated = (nFlags & DRF_NEW_UNTRANSLATED) != 0;
    CTextArena& texts = m_store.Texts();
    texts.Reserve(nBytes);
    for (const CMergeEntry& entry : entries)
    {
        if (!IsStorableSource(entry.strSource))
            continue;
        // A translation a dictionary file could not hold as one reads back as none.
        const BOOL bEmpty = bUntranslated || (!entry.strTranslation.IsEmpty() && entry.strTranslation[0] == ';');
        CStoredEntry stored = {0, 0};
        if (!texts.Add(entry.strTranslation, bEmpty ? 0 : static_cast<size_t>(entry.strTranslation.GetLength()),
                       stored.translation) ||
            !texts.Add(entry.strSource, static_cast<size_t>(entry.strSource.GetLength()), stored.source) ||
            !m_store.Append(stored))
            break; // no memory left: the entries so far are kept
    }
    texts.ShrinkLast();

    // The table, each hash made a few entries ahead and its slot asked for then.
    const int n = m_store.GetCount();
    BOOL bDistinct = m_table.Reserve(n);
    enum
    {
        kAhead = 16
    };
    uint64_t aHash[kAhead];
    for (int i = 0; i < n && i < kAhead; i++)
    {
        const CEntryText s = m_store.GetSource(i);
        aHash[i] = CSourceTable::Hash(s.GetString(), s.GetLength());
        m_table.Prefetch(aHash[i]);
    }
    for (int i = 0; i < n && bDistinct; i++)
    {
        const uint64_t nHash = aHash[i % kAhead];
        if (i + kAhead < n)
        {
            const CEntryText s = m_store.GetSource(i + kAhead);
            aHash[i % kAhead] = CSourceTable::Hash(s.GetString(), s.GetLength());
            m_table.Prefetch(aHash[i % kAhead]);
        }
        const CEntryText source = m_store.GetSource(i);
        bDistinct = m_table.Find(source.GetString(), source.GetLength(), nHash) < 0 && m_table.Insert(i, nHash);
    }
    if (!bDistinct)
    {
        // A source text given twice (or no memory for the table): the entries go the long way.
        m_table.Clear();
        m_store.Clear();
        return MergeEntries(entries, nFlags, pReport);
    }
    RebuildFromTable();
    return TRUE;
}
