// CMemoryTextFile: a text file's lines decoded to the ANSI code page, read without the framework's strings.
#pragma once

#include "framework/base/Afx.h"

#include <string>
#include <vector>

// Reads the whole file at once (ANSI, or UTF-16 or UTF-8 with a byte order mark), then hands out its
// lines by the rules of CTextFile: CR, LF, CR LF and LF CR end a line, a NUL ends a line of more than
// 48 characters and otherwise stays as a middle dot, a last single break makes no empty line. It
// allocates only standard containers, so that what a background thread reads with it can be handed
// to another thread whole, with no CString buffer shared between them.
class CMemoryTextFile
{
public:
    CMemoryTextFile() : m_bWide(FALSE), m_nPos(0), m_nLine(0), m_bLineLost(FALSE) {}

    // FALSE when the file cannot be opened or read; rdwError is the system's error code then.
    BOOL Open(LPCSTR lpszPath, DWORD& rdwError);
    // The next line, without its break; it stays valid until the next call. FALSE at the end.
    BOOL NextLine(const char*& rpLine, int& rnLength);
    // About how many bytes of text the file holds (its characters for UTF-16 and UTF-8).
    size_t GetTextSize() const { return m_bWide ? m_wide.size() : m_bytes.size(); }
    // The line NextLine gave last: its number from 1, and whether it lost characters the code page
    // cannot hold ('?' in their place).
    int GetLineNumber() const { return m_nLine; }
    BOOL LineLost() const { return m_bLineLost; }

private:
    BOOL m_bWide;                 // the file is UTF-16 or UTF-8: m_wide holds its characters
    std::vector<char> m_bytes;    // the file's bytes (ANSI)
    std::vector<WCHAR> m_wide;    // its characters (UTF-16 and UTF-8)
    size_t m_nPos;                // where the next line begins
    int m_nLine;
    BOOL m_bLineLost;
    std::string m_strLine;        // the line handed out
    std::basic_string<WCHAR> m_strWideLine;
};
