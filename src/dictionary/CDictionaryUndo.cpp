// CDictionary: taking entries out again, for the Undo of the steps that added them.
#include "dictionary/CDictionary.h"

#include <vector>

int CDictionary::RemoveEntries(const std::vector<int>& arrPositions)
{
    if (arrPositions.empty() || m_nCount == 0)
        return 0;
    const int nCount = m_nCount;
    // For every position: -1 when it goes, else the position it moves to.
    std::vector<int> arrNewPos(static_cast<size_t>(nCount), 0);
    int nRemoved = 0;
    for (int nPos : arrPositions) {
        if (nPos < 0 || nPos >= nCount || arrNewPos[static_cast<size_t>(nPos)] < 0)
            continue;
        arrNewPos[static_cast<size_t>(nPos)] = -1;
        nRemoved++;
    }
    if (nRemoved == 0)
        return 0;

    int nKept = 0;
    int nUntranslated = m_nUntranslated;
    for (int p = 0; p < nCount; p++) {
        if (arrNewPos[static_cast<size_t>(p)] < 0) {
            nUntranslated -= !m_store.IsTranslated(p);
            continue;
        }
        arrNewPos[static_cast<size_t>(p)] = nKept;
        if (nKept != p)
            m_store.At(nKept) = m_store.At(p);
        nKept++;
    }
    m_store.Truncate(nKept);
    // The table holds positions, which moved: it is made anew (the texts themselves stay where they are).
    m_table.Clear();
    m_table.Reserve(nKept);
    for (int p = 0; p < nKept; p++) {
        const CEntryText source = m_store.GetSource(p);
        m_table.Insert(p, CSourceTable::Hash(source.GetString(), source.GetLength()));
    }

    int nShown = 0;
    for (int r = 0; r < m_nShown; r++) {
        const int nNew = arrNewPos[m_pOrder[r]];
        if (nNew >= 0)
            m_pOrder[nShown++] = static_cast<UINT>(nNew);
    }
    m_nShown = nShown;
    m_nCount = nKept;
    m_nUntranslated = nUntranslated;
    return nRemoved;
}

BOOL CDictionary::SetTranslationRef(int nPos, CTextArena::Ref ref)
{
    if (nPos < 0 || nPos >= m_nCount)
        return FALSE;
    m_nUntranslated += static_cast<int>(ref == 0) - static_cast<int>(!m_store.IsTranslated(nPos));
    m_store.At(nPos).translation = ref;
    return TRUE;
}
