// CTarvolenView: the entry that stays current when the untranslated filter goes on or off.
#include "views/CTarvolenView.h"

#include "dictionary/CDictionary.h"
#include "tablegrid/TTableGrid.h"

int CTarvolenView::EntryToKeep(BOOL bFilterOn) const
{
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || m_pGrid == NULL || m_nPane != PANE_DICTIONARY)
        return -1;
    const int nShown = pDict->GetShownCount();
    const int nRow = m_pGrid->GetCurrentRow();
    if (nRow < 0 || nRow >= nShown)
        return -1;
    if (!bFilterOn)
        return pDict->GetEntryAtRow(nRow);   // every entry is shown then
    // The rows are in sorted order with the filter off: the next untranslated one is the nearest
    // entry below that the filter shows.
    for (int i = nRow; i < nShown; ++i)
        if (pDict->GetTranslation(pDict->GetEntryAtRow(i)).IsEmpty())
            return pDict->GetEntryAtRow(i);
    for (int i = nRow - 1; i >= 0; --i)
        if (pDict->GetTranslation(pDict->GetEntryAtRow(i)).IsEmpty())
            return pDict->GetEntryAtRow(i);
    return -1;
}

void CTarvolenView::ShowEntryInColumn(int nEntry)
{
    CDictionary* pDict = GetDictionary();
    if (nEntry < 0 || pDict == NULL || m_pGrid == NULL || m_pGrid->m_hWnd == NULL || m_nPane != PANE_DICTIONARY)
        return;
    const int nRow = ShownRowOf(nEntry);
    if (nRow < 0)
        return;
    TCellState state;
    m_pGrid->GetState(&state);
    int nColumn = m_pGrid->DataToTable(state.CurrentColumn);
    m_pGrid->GoToCell(nColumn >= 0 ? nColumn : static_cast<int>(COLUMN_TRANSLATION), nRow);
}

// The shown rows keep the order of the full list, so the problem index's full rows rise along them
// and a binary search finds the entry's row; whatever it finds is checked, and a walk over the rows
// answers when the index is of another order (still being made, or of entries since changed).
int CTarvolenView::ShownRowOf(int nEntry) const
{
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || nEntry < 0 || nEntry >= pDict->GetCount())
        return -1;
    const int nShown = pDict->GetShownCount();
    const int nFull = m_problems.GetFullRow(nEntry);
    if (nFull >= 0) {
        int nLow = 0;
        if (!pDict->IsFiltered()) {
            nLow = nFull;
        } else {
            for (int nHigh = nShown; nLow < nHigh;) {
                const int nMid = nLow + (nHigh - nLow) / 2;
                if (m_problems.GetFullRow(pDict->GetEntryAtRow(nMid)) < nFull)
                    nLow = nMid + 1;
                else
                    nHigh = nMid;
            }
        }
        if (nLow < nShown && pDict->GetEntryAtRow(nLow) == nEntry)
            return nLow;
    }
    for (int nRow = 0; nRow < nShown; ++nRow)
        if (pDict->GetEntryAtRow(nRow) == nEntry)
            return nRow;
    return -1;
}
