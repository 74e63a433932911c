// CTextFinder: whether a text holds a given text, letter case ignored, as Find searches the rows.
#pragma once

#include "framework/base/Afx.h"

#include <string>

class CTextFinder
{
public:
    // The text to look for; NULL is the empty text, which every text holds.
    explicit CTextFinder(LPCSTR lpszText);

    // Whether lpszText holds the text, letter case of the system code page ignored. A single-byte code
    // page compares in place, byte by byte through a table (no copy: Find runs over every row); another
    // lowers the text first and steps over its lead bytes whole, so that a match never starts inside a
    // character. The '&' of a text is a character like any other.
    BOOL IsIn(LPCSTR lpszText) const;

    // The first row after nStart (bDown) or before it, below nRows, whose column 0 or 1 holds the
    // text; -1 when none. It does not wrap. fnCell(nRow, nColumn) gives a cell's text or NULL.
    template <class Cell>
    int FindRow(Cell fnCell, int nRows, int nStart, BOOL bDown) const;

private:
    std::string m_needle;          // the text looked for, lowered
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
