// CTextFinder: whether a text holds a given text, as Find and Replace search the rows, and its replacement.
#pragma once

#include "framework/base/Afx.h"

#include <string>

// How a CTextFinder matches.
enum
{
    TFF_MATCHCASE = 0x01, // letter case counts (else it is ignored, by the system code page's rule)
    TFF_WHOLEWORD = 0x02, // a match neither follows nor is followed by a letter, digit or '_'
    TFF_MARKERS = 0x04,   // '&' key markers are left out of both texts: "Exit" is in "E&xit", and
                          // "&&" stands for one '&'
};

class CTextFinder
{
public:
    // The text to look for; NULL is the empty text, which every text holds.
    explicit CTextFinder(LPCSTR lpszText, UINT nFlags = 0);

    // Whether lpszText holds the text. A single-byte code page compares in place, byte by byte through
    // a table (no copy: Find runs over every row); another lowers the text first and steps over its
    // lead bytes whole, so that a match never starts inside a character. Without TFF_MARKERS the '&'
    // of a text is a character like any other.
    BOOL IsIn(LPCSTR lpszText) const;
    // The first match in lpszText that starts at byte nFrom or later: its first byte, with the byte
    // after it in *pnEnd; -1 when none. The empty text matches at nFrom. nFrom is at most the text's
    // length.
    int Find(LPCSTR lpszText, int nFrom, int* pnEnd) const;
    // lpszText with every match, from the left and not overlapping, replaced by lpszWith, in rResult;
    // returns how many were replaced (rResult is set only when some were). The empty text replaces nothing.
    int Replace(LPCSTR lpszText, LPCSTR lpszWith, std::string& rResult) const;

    BOOL IsEmpty() const { return m_needle.empty(); }
    UINT GetFlags() const { return m_nFlags; }

    // The first row after nStart (bDown) or before it, below nRows, whose column 0 or 1 holds the
    // text; -1 when none. It does not wrap. fnCell(nRow, nColumn) gives a cell's text or NULL.
    template <class Cell>
    int FindRow(Cell fnCell, int nRows, int nStart, BOOL bDown) const;

private:
    int FindSingleByte(const char* pText, int nFrom, int* pnEnd) const;
    int FindMultiByte(const char* pText, int nFrom, int* pnEnd) const;

    std::string m_needle;          // the text looked for: lowered unless case matters, markers left out
    UINT m_nFlags;
    mutable std::string m_scratch; // a text lowered, on a multi-byte code page
};

template <class Cell>
int CTextFinder::FindRow(Cell fnCell, int nRows, int nStart, BOOL bDown) const
{
    const int nStep = bDown ? 1 : -1;
    for (int i = nStart + nStep; i >= 0 && i < nRows; i += nStep)
    {
        for (int nColumn = 0; nColumn <= 1; ++nColumn)
        {
            LPCSTR lpszCell = fnCell(i, nColumn);
            if (lpszCell != NULL && IsIn(lpszCell))
                return i;
        }
    }
    return -1;
}
