// CDictionaryHolder: what the dictionary view needs of its document: the dictionary it shows.
#pragma once

class CDictionary;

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
};
