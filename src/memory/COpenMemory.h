// COpenMemory: the open dictionary's part of the translation memory, following its commits.
#pragma once

#include "framework/base/Afx.h"
#include "memory/CMemoryMatch.h"

#include <memory>
#include <vector>

class CDictionary;

// The open dictionary's entries by position, with a small index of their source texts that changes
// with them: a committed translation is set, changed or cleared in constant time (an entry without
// translation is never offered), an appended entry is added. It copies the texts it holds. It is not
// locked: one thread uses it, the program's UI thread, which also commits the dictionary's changes.
class COpenMemory
{
public:
    COpenMemory();
    ~COpenMemory();

    // Takes every entry of the dictionary (after opening it, or after its entries were rebuilt).
    void Reset(const CDictionary& dict);
    // Forgets every entry.
    void Clear();
    // The entry at nPos gets this source text and translation (an empty translation: not offered).
    // A position beyond the last one extends the part with empty entries up to it. This is how a new
    // entry is added; a changed source text is taken too.
    void SetEntry(int nPos, LPCSTR lpszSource, LPCSTR lpszTranslation);
    // A commit: the entry's translation is set, changed or cleared (empty). FALSE for a position that is
    // not an entry.
    BOOL SetTranslation(int nPos, LPCSTR lpszTranslation);

    int GetCount() const;
    LPCSTR GetSource(int nPos) const;
    LPCSTR GetTranslation(int nPos) const;

    // As CMemorySource::Find, over the entries with a translation, leaving out the one at nExcludePos.
    void Find(LPCSTR lpszText, int nThreshold, int nExcludePos, std::vector<CMemoryHit>& rHits) const;

    class CImpl;

private:
    COpenMemory(const COpenMemory&) = delete;
    COpenMemory& operator=(const COpenMemory&) = delete;

    std::unique_ptr<CImpl> m_pImpl;
};
