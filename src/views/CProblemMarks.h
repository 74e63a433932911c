// CProblemMarks: what a Dictionary row's mark shows (untranslated, error, warning, fine), its colours and its words.
#pragma once

#include "framework/base/CString.h"

#include <windows.h>

class CDictionary;
class CProblemIndex;

class CProblemMarks
{
public:
    enum Mark
    {
        MARK_NONE,          // nothing known (no entry)
        MARK_FINE,
        MARK_UNTRANSLATED,
        MARK_WARNING,
        MARK_ERROR
    };

    // The mark of an entry's state (CProblemIndex::GetState) under the shown rules.
    static Mark MarkOf(UINT nState, UINT nShownRules);
    // The row-number cell's background for a mark; its text stays black on every one of them.
    static COLORREF ColorOf(Mark nMark);
    // The mark's name: "Untranslated", "Error", "Warning", "No problems".
    static LPCSTR NameOf(Mark nMark);

    // The tooltip of a row-number cell: "Untranslated", "No problems", or one line per shown problem
    // ("Error (format): translation lacks %d").
    static CString DescribeEntry(const CDictionary& dict, CProblemIndex& index, int nEntry);
    // The message naming every shown problem of an entry: Row 12 "Delete %d files": translation lacks
    // %d; warning: ... (nRowNumber as the row-number column shows it); empty when it has none.
    static CString DescribeProblems(const CDictionary& dict, const CProblemIndex& index, int nEntry, int nRowNumber);
    // A source text as a message quotes it: at most 40 characters, "..." after a longer one.
    static CString QuoteSource(const CString& strSource);
};
