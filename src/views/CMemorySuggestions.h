// CMemorySuggestions: the program's translation memory (the open dictionary and the memory files) and the suggestions it gives an entry.
#pragma once

#include "framework/base/CString.h"
#include "memory/CTranslationMemory.h"
#include "views/CSuggestionStrip.h"

#include <memory>
#include <vector>

class CDictionary;

// Everything here belongs to the UI thread. The memory files are read elsewhere and handed over
// built (SetSources); the open dictionary's part follows its commits (OnCommitted) and is taken
// anew when the dictionary changes as a whole (ResetOpen). Every change of either counts up the
// generation, so that suggestions shown before are known to be out of date.
class CMemorySuggestions
{
public:
    enum { MAX_SUGGESTIONS = CSuggestionStrip::ROWS };

    CMemorySuggestions();
    ~CMemorySuggestions();

    void SetSources(const std::vector<std::shared_ptr<const CMemorySource> >& arrSources);
    // The memory files are being read (the strip says so while it has nothing to show).
    void SetLoading(BOOL bLoading);
    BOOL IsLoading() const { return m_bLoading; }
    // The dictionary's translated entries become the open part; lpszName is what its suggestions
    // show as their origin.
    void ResetOpen(const CDictionary& dict, LPCSTR lpszName);
    // A translation was committed (set, changed or cleared) at position nPos of the dictionary.
    void OnCommitted(const CDictionary& dict, int nPos);

    // The suggestions for the source text of entry nPos (which is never its own suggestion), best
    // first, at most MAX_SUGGESTIONS. The answer is kept until the entry, its text or the memory
    // changes, so that asking again for the same entry costs nothing.
    const std::vector<CSuggestionRow>& SuggestFor(LPCSTR lpszSource, int nPos);
    // What the strip shows when there is no suggestion.
    CString DescribeNone() const;

    UINT GetGeneration() const { return m_nGeneration; }
    CTranslationMemory& GetMemory() { return m_memory; }
    const CTranslationMemory& GetMemory() const { return m_memory; }

    // The last part of a path (after its last '\\' or '/').
    static CString FileNameOf(LPCSTR lpszPath);

private:
    CMemorySuggestions(const CMemorySuggestions&) = delete;
    CMemorySuggestions& operator=(const CMemorySuggestions&) = delete;

    void Changed() { ++m_nGeneration; }

    CTranslationMemory m_memory;
    CString m_strOpenName;
    BOOL m_bLoading;
    UINT m_nGeneration;
    // The last answer and what it was for.
    std::vector<CSuggestionRow> m_arrRows;
    int m_nRowsPos;
    CString m_strRowsSource;
    UINT m_nRowsGeneration;
};
