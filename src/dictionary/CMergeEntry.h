// CMergeEntry: one entry taken from a file of another format, in the dictionary's own text form.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

struct CMergeEntry
{
    CString strSource;      // ANSI code page, C escapes as a dictionary holds them
    CString strTranslation; // empty: not translated
    int nLine;              // where the entry starts in its file, from 1
    // The characters the code page could not hold ('?' stands in their place); NULL when none.
    const CLostCharacters* pSourceLost;      // not owned
    const CLostCharacters* pTranslationLost; // not owned

    CMergeEntry() : nLine(0), pSourceLost(NULL), pTranslationLost(NULL) {}
};

// Whether a text can stand as a source text in a dictionary file: reading drops an empty one, one that
// starts with a comment or header character, and the leading blanks of any other.
inline BOOL IsStorableSource(const CString& str)
{
    if (str.IsEmpty())
        return FALSE;
    const char c = str[0];
    return c != '[' && c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f';
}
