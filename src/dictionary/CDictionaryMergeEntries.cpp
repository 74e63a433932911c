// CDictionary::MergeEntries: the merge of entries that another format's reader has already read.
#include "dictionary/CDictionary.h"
#include "dictionary/CMergeEntry.h"

// Goes through the entries in their order and lets nFlags decide, by whether the source text is
// already present, if an entry is taken. Entries with lost characters are noted in pReport, which
// may be NULL, before it is decided whether they are stored. StoreEntry runs once per taken entry,
// RebuildFromTable once after the last.
BOOL CDictionary::MergeEntries(const std::vector<CMergeEntry>& entries, UINT nFlags, CReadReport* pReport)
{
    if (pReport != NULL)
        pReport->Clear();
    const BOOL bKeepLossy = (nFlags & DRF_KEEP_LOSSY) != 0;
    // A named CString lets the conditional at StoreEntry yield a reference, so no translation is
    // copied there.
    const CString strEmpty;
    for (const CMergeEntry& entry : entries)
    {
        if (!IsStorableSource(entry.strSource))
            continue;
        const int nPresent = FindEntry(entry.strSource.GetString(), entry.strSource.GetLength());
        BOOL bTakes;
        BOOL bEmptyTranslation = FALSE;
        // DRF_FILL_EMPTY_ONLY only narrows DRF_REPLACE: without DRF_REPLACE a present entry is
        // left as it is.
        if (nPresent >= 0)
            bTakes = (nFlags & DRF_REPLACE) && (!(nFlags & DRF_FILL_EMPTY_ONLY) || GetTranslation(nPresent).IsEmpty());
        else
        {
            bEmptyTranslation = (nFlags & DRF_NEW_UNTRANSLATED) != 0;
            bTakes = (nFlags & DRF_ADD) != 0;
        }
        // A translation a dictionary file could not hold as one reads back as none.
        if (!entry.strTranslation.IsEmpty() && entry.strTranslation[0] == ';')
            bEmptyTranslation = TRUE;

        // As in the file reader, a lost translation counts only when it would be taken.
        const BOOL bSourceLost = entry.pSourceLost != NULL && !entry.pSourceLost->IsEmpty();
        // A lost source, unlike a lost translation, counts even for an entry that is not taken.
        const BOOL bTranslationLost = bTakes && !bEmptyTranslation && !entry.strTranslation.IsEmpty() &&
                                      entry.pTranslationLost != NULL && !entry.pTranslationLost->IsEmpty();
        if ((bSourceLost || bTranslationLost) && pReport != NULL)
        {
            CLostCharacters lost;
            if (bSourceLost)
                lost.Add(*entry.pSourceLost);
            if (bTranslationLost)
                lost.Add(*entry.pTranslationLost);
            pReport->m_nLossy++;
            pReport->m_lost.Add(lost);
            // Only the named lines are limited; m_nLossy and m_lost go on past the limit.
            if (pReport->m_arrLossy.size() < static_cast<size_t>(CReadReport::namedEntries))
            {
                CReadReport::CEntryLine line;
                line.strSource = entry.strSource;
                line.nLine = entry.nLine;
                line.lost = lost;
                pReport->m_arrLossy.push_back(std::move(line));
            }
        }
        if (!bTakes || ((bSourceLost || bTranslationLost) && !bKeepLossy))
            continue;
        StoreEntry(entry.strSource, bEmptyTranslation ? strEmpty : entry.strTranslation);
    }
    RebuildFromTable();
    return TRUE;
}
