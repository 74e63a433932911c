// CDictionaryHolder: what the dictionary view needs of its document: the dictionary it shows.
#pragma once

#include <utility>
#include <vector>

#include "dictionary/CDictionary.h"

// View hint: translations changed in place (Replace): the rows stay, their texts are drawn again.
const LPARAM HINT_TRANSLATIONS_CHANGED = 30;
// View hint: the dictionary is about to be cleared or loaded again: what holds its texts lets go of them.
const LPARAM HINT_DICTIONARY_CLEARING = 40;

// The program's document implements this, so that the view reaches the dictionary without
// depending on the application's classes.
class CDictionaryHolder
{
public:
    virtual ~CDictionaryHolder() {}
    virtual CDictionary* GetDictionary() = 0;
    // The view is about to store a cell's text (the same arguments as OnCellStored).
    virtual void OnCellChanging(bool bProperty, int nIndex) {}
    // The view stored a cell's text: the translation of entry nIndex, or (bProperty) a property.
    virtual void OnCellStored(bool bProperty, int nIndex) {}
    // Sets the translations of the entries at the positions given, as one change of the document
    // named lpszStep ("Replace All"); FALSE when nothing was changed. The base sets them and nothing else.
    virtual BOOL SetTranslations(const std::vector<std::pair<int, CString>>& arrChanges, LPCSTR lpszStep)
    {
        CDictionary* pDict = GetDictionary();
        BOOL bChanged = FALSE;
        for (const auto& change : arrChanges)
            bChanged |= pDict != NULL && pDict->SetTranslation(change.first, change.second);
        return bChanged;
    }
};
