// CMemoryQuery, CMemoryMatch: what the translation memory is asked, and what it answers.
#pragma once

#include "framework/base/Afx.h"

enum
{
    MEMORY_DEFAULT_THRESHOLD = 70, // a match less alike than this is never offered
    MEMORY_OPEN_DICTIONARY = -1    // the origin of a match from the open dictionary's own entries
};

// A question to the memory: the best matches for a source text.
struct CMemoryQuery
{
    LPCSTR lpszSource;    // the text to find matches for
    int nMaxMatches;      // at most this many matches, the best ones
    int nThreshold;       // the least similarity offered, 0 .. 100
    int nExcludeEntry;    // the open dictionary's entry at this position is not offered (-1: none):
                          // an entry never suggests itself

    CMemoryQuery(LPCSTR lpszText = "", int nMax = 3)
        : lpszSource(lpszText), nMaxMatches(nMax), nThreshold(MEMORY_DEFAULT_THRESHOLD), nExcludeEntry(-1)
    {
    }
};

// An entry found, before its texts are fetched: its score and where it stands.
struct CMemoryHit
{
    int nScore;  // similarity to the query, nThreshold .. 100
    int nEntry;  // its place in its part of the memory (the open dictionary: the entry's position)
};

// An entry found in a memory of several parts: its score and where it stands.
struct CMemoryRankedHit
{
    int nScore;
    int nOrigin; // the memory source (its index), or MEMORY_OPEN_DICTIONARY
    int nEntry;  // its place in that source; in the open dictionary its position
};

// One suggestion: an entry of the memory whose source text is like the query's.
struct CMemoryMatch
{
    int nScore;            // similarity, 0 .. 100; 100 for an equal token sequence
    int nOrigin;           // the memory source it came from (its index), or MEMORY_OPEN_DICTIONARY
    int nEntry;            // its place in that source; in the open dictionary its position
    int nLine;             // the line of its source text in the memory file, from 1; 0 in the open dictionary
    CString strSource;     // its source text
    CString strTranslation;
};
