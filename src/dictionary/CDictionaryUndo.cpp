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

    CString* pSource = m_arrSource.GetData();
    CString* pTranslation = m_arrTranslation.GetData();
    int nKept = 0;
    int nUntranslated = m_nUntranslated;
    for (int p = 0; p < nCount; p++) {
        if (arrNewPos[static_cast<size_t>(p)] < 0) {
            m_mapTranslations.RemoveKey(pSource[p]);
            nUntranslated -= pTranslation[p].IsEmpty();
            continue;
        }
        arrNewPos[static_cast<size_t>(p)] = nKept;
        if (nKept != p) {
            pSource[nKept] = std::move(pSource[p]);
            pTranslation[nKept] = std::move(pTranslation[p]);
        }
        nKept++;
    }
    m_arrSource.SetSize(nKept);
    m_arrTranslation.SetSize(nKept);

    UINT* pOrder = m_arrOrder.GetData();
    int nShown = 0;
    for (int r = 0; r < m_nShown; r++) {
        const int nNew = arrNewPos[pOrder[r]];
        if (nNew >= 0)
            pOrder[nShown++] = static_cast<UINT>(nNew);
    }
    m_arrOrder.SetSize(nKept > nShown ? nKept : nShown);
    m_nShown = nShown;
    m_nCount = nKept;
    m_nUntranslated = nUntranslated;
    return nRemoved;
}
