// Text between UTF-16 and the ANSI code page, converted so that no character is ever replaced silently.
#pragma once

#include "framework/AfxBase.h"
#include "framework/CString.h"

#include <string>
#include <vector>

typedef std::basic_string<WCHAR> CWideString;

// The characters of a text that the ANSI code page cannot hold: distinct code points (a surrogate pair
// counts as one, a lone surrogate as itself), in the order they first appear.
class CLostCharacters
{
public:
    void Add(UINT nCodePoint);
    void Add(const CLostCharacters& other);
    void Clear() { m_codes.clear(); }
    BOOL IsEmpty() const { return m_codes.empty(); }
    int GetCount() const { return static_cast<int>(m_codes.size()); }
    UINT GetAt(int i) const { return m_codes[static_cast<size_t>(i)]; }

    // "'ż' is not in code page 1252", "'ż' and 'ł' are not in code page 1252",
    // "'ż', 'ł', 'ć' and 6 more are not in code page 1252" (the first three named).
    CWideString Describe() const;
    // The same text in UTF-8, for a console or a log.
    std::string DescribeUtf8() const;

private:
    std::vector<UINT> m_codes;
};

// The ANSI code page of the system (1252 under Wine's default locale and natively).
UINT AnsiCodePage();

// Converts nLength UTF-16 units (-1: up to the first NUL, not included) to the ANSI code page. Each
// character the code page holds becomes its own bytes; a letter followed by a combining mark becomes the
// precomposed letter when the code page has it. Any other character is never replaced by a look-alike:
// it becomes '?' and is added to pLost (when given). TRUE when nothing was lost.
BOOL WideToAnsi(const WCHAR* pText, int nLength, CString& rOut, CLostCharacters* pLost = NULL);
// The same into a buffer: appends the converted bytes to rOut.
BOOL WideToAnsi(const WCHAR* pText, int nLength, std::string& rOut, CLostCharacters* pLost = NULL);

// Converts ANSI text (nLength bytes, -1: up to the first NUL) to UTF-16; every byte of the code page
// has its character, so this never loses anything.
CWideString AnsiToWide(const char* pText, int nLength = -1);

// A code point as UTF-8 (a lone surrogate as U+FFFD).
void AppendUtf8(std::string& rOut, UINT nCodePoint);
