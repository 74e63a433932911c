// CEntryWalker: the entries of a dictionary file as its reader and its checker take them, line by line.
#pragma once

#include "dictionary/CTextFile.h"

// Walks the line pairs of an open dictionary file: a line that holds a source text, then its
// translation on the next line. A line holds a source text unless it is empty, a comment (';') or a
// header line ('['), leading white space removed; the header's lines are passed over by that rule.
// The next line is the translation, empty when it is a comment. A source text on the last line has no
// translation line and is dropped. The texts point into the file's buffer: the source text stays valid
// until NextTranslation, the translation line until the next NextSource.
//
//     CEntryWalker walker(file);
//     while (walker.NextSource()) {
//         ... walker.GetSource(), GetSourceLength(), GetSourceLine(), LineLostCharacters() ...
//         if (!walker.NextTranslation())
//             break;
//         ... walker.GetLine(), GetLineLength(), GetTranslationLength(), TranslationLost() ...
//     }
// The walk itself, over any source of lines with NextLine(const char*&, int&) and GetLineNumber(): the
// dictionary file's reader, or the lines of one chunk of a file read in memory.
template <class TLines>
class TEntryLineWalker
{
public:
    explicit TEntryLineWalker(TLines& lines) : m_lines(lines), m_pLine(NULL), m_nLength(0), m_nBlanks(0), m_nSourceLine(0)
    {
    }

    // Steps to the next line that holds a source text; FALSE at the end of the file.
    BOOL NextSource()
    {
        while (m_lines.NextLine(m_pLine, m_nLength))
        {
            if (FindSourceText(m_pLine, m_nLength, m_nBlanks))
            {
                m_nSourceLine = m_lines.GetLineNumber();
                return TRUE;
            }
        }
        return FALSE;
    }
    // The source text, its leading white space removed, and how many bytes of it were removed.
    const char* GetSource() const { return m_pLine + m_nBlanks; }
    int GetSourceLength() const { return m_nLength - m_nBlanks; }
    int GetBlanks() const { return m_nBlanks; }
    // The number of the source text's line, from 1.
    int GetSourceLine() const { return m_nSourceLine; }

    // Steps to the translation line of the source text; FALSE when there is none (the end of the file).
    BOOL NextTranslation() { return m_lines.NextLine(m_pLine, m_nLength); }
    // The whole translation line, and the translation it gives: its length, 0 for a comment.
    const char* GetLine() const { return m_pLine; }
    int GetLineLength() const { return m_nLength; }
    int GetTranslationLength() const { return TranslationLength(m_pLine, m_nLength); }

    // The rules of the walk on one line. FindSourceText: FALSE for a line without a source text, else
    // rnStart is where the source text begins.
    static BOOL FindSourceText(const char* pLine, int nLength, int& rnStart)
    {
        int nSkip = 0;
        while (nSkip < nLength && IsLeadingSpace(pLine[nSkip]))
            nSkip++;
        rnStart = nSkip;
        return nSkip < nLength && pLine[nSkip] != ';' && pLine[nSkip] != '[';
    }
    static int TranslationLength(const char* pLine, int nLength)
    {
        return (nLength > 0 && pLine[0] == ';') ? 0 : nLength;
    }
    static BOOL TranslationLost(BOOL bLineLost, const char* pLine, int nLength)
    {
        return bLineLost && TranslationLength(pLine, nLength) > 0;
    }
    static BOOL IsLeadingSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }

protected:
    TLines& m_lines;
    const char* m_pLine; // the line last stepped to, in the lines' buffer
    int m_nLength;
    int m_nBlanks;       // leading white space of the source text's line
    int m_nSourceLine;
};

class CEntryWalker : public TEntryLineWalker<CTextFile>
{
public:
    explicit CEntryWalker(CTextFile& file) : TEntryLineWalker<CTextFile>(file) {}

    using TEntryLineWalker<CTextFile>::TranslationLost;
    // Whether the translation lost characters the code page cannot hold: the line did, and it is a
    // translation (not empty, not a comment).
    BOOL TranslationLost() const { return TranslationLost(m_lines.LineLostCharacters(), m_pLine, m_nLength); }

    // Whether the line last stepped to (the source text's or the translation's) lost characters, and which.
    BOOL LineLostCharacters() const { return m_lines.LineLostCharacters(); }
    const CLostCharacters& GetLineLost() const { return m_lines.GetLineLost(); }
};
