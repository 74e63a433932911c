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
