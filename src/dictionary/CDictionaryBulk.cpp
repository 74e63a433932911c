// CDictionary's ways for loops over every entry: the memory of entries asked for ahead.
#include "dictionary/CDictionary.h"
#include "dictionary/CMergeEntry.h"
#include "dictionary/Prefetch.h"
#include "dictionary/SharedWork.h"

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
    // The source texts' hashes and the room the texts take, made on several threads for many entries.
    const size_t nEntries = entries.size();
    std::vector<uint64_t> hashes(nEntries);
    const unsigned nWorkers = dictionary_detail::WorkerCount(nEntries);
    size_t anBytes[dictionary_detail::kMaxWorkers] = {0};
    BOOL abLost[dictionary_detail::kMaxWorkers] = {FALSE};
    dictionary_detail::RunShared(nWorkers, [&](unsigned t) {
        const size_t nFrom = nEntries * t / nWorkers, nTo = nEntries * (t + 1) / nWorkers;
        size_t nPartBytes = 0;
        BOOL bLost = FALSE;
        for (size_t i = nFrom; i < nTo; i++)
        {
            const CMergeEntry& entry = entries[i];
            hashes[i] = CSourceTable::Hash(entry.strSource.GetString(), entry.strSource.GetLength());
            nPartBytes += static_cast<size_t>(entry.strSource.GetLength()) + entry.strTranslation.GetLength() + 2;
            bLost = bLost || HasLost(entry.pSourceLost) || HasLost(entry.pTranslationLost);
        }
        anBytes[t] = nPartBytes;
        abLost[t] = bLost;
    });
    size_t nBytes = 0;
    for (unsigned t = 0; t < nWorkers; t++)
    {
        if (abLost[t])
            return MergeEntries(entries, nFlags, pReport);
        nBytes += anBytes[t];
    }
    if (pReport != NULL)
        pReport->Clear();

    const BOOL bUntranslated = (nFlags & DRF_NEW_UNTRANSLATED) != 0;
    CTextArena& texts = m_store.Texts();
    texts.Reserve(nBytes);
    size_t nStored = 0; // hashes[0 .. nStored-1]: those of the entries stored, in the store's order
    for (size_t i = 0; i < nEntries; i++)
    {
        const size_t kAhead = 8;
        if (i + kAhead < nEntries)
        {
            Prefetch(entries[i + kAhead].strSource.GetString());
            Prefetch(entries[i + kAhead].strTranslation.GetString());
        }
        const CMergeEntry& entry = entries[i];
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
        hashes[nStored++] = hashes[i];
    }
    texts.ShrinkLast();

    // The table, each entry's slot asked for a few entries ahead.
    const int n = m_store.GetCount();
    BOOL bDistinct = m_table.Reserve(n);
    const int kAhead = 16;
    for (int i = 0; i < n && i < kAhead; i++)
        m_table.Prefetch(hashes[static_cast<size_t>(i)]);
    for (int i = 0; i < n && bDistinct; i++)
    {
        if (i + kAhead < n)
            m_table.Prefetch(hashes[static_cast<size_t>(i + kAhead)]);
        const uint64_t nHash = hashes[static_cast<size_t>(i)];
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
