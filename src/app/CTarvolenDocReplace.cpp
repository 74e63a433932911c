// CTarvolenDoc: translations set together (Replace, Replace All) as one change of the document.
#include "app/CTarvolenDoc.h"

// One step of the history named lpszStep (ChangeTranslations keeps the old texts, the journal and the
// modified flag); the views draw the new texts once.
BOOL CTarvolenDoc::SetTranslations(const std::vector<std::pair<int, CString>>& arrChanges, LPCSTR lpszStep)
{
    if (!ChangeTranslations(arrChanges, lpszStep))
        return FALSE;
    UpdateAllViews(NULL, HINT_TRANSLATIONS_CHANGED, NULL);
    return TRUE;
}
