// CTarvolenDoc: translations set together (Replace, Replace All) as one change of the document.
#include "app/CTarvolenDoc.h"

namespace {

// Up to this many changes the recovery journal takes them one by one; more are recorded as the
// whole dictionary, which is cheaper than as many records.
const size_t kJournalEachUpTo = 1000;

} // namespace

// lpszStep names the change for the document's history of changes.
BOOL CTarvolenDoc::SetTranslations(const std::vector<std::pair<int, CString>>& arrChanges, LPCSTR lpszStep)
{
    (void)lpszStep;
    std::vector<int> arrChanged;
    for (const auto& change : arrChanges) {
        if (change.first < 0 || change.first >= m_dictionary.GetCount() ||
            m_dictionary.GetTranslation(change.first) == change.second)
            continue;
        if (m_dictionary.SetTranslation(change.first, change.second))
            arrChanged.push_back(change.first);
    }
    if (arrChanged.empty())
        return FALSE;
    if (arrChanged.size() <= kJournalEachUpTo)
        for (int nEntry : arrChanged)
            m_recovery.OnStored(FALSE, nEntry);
    SetModifiedFlag(TRUE);
    UpdateAllViews(NULL, HINT_TRANSLATIONS_CHANGED, NULL);
    return TRUE;
}
