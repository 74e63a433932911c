// Text between UTF-16 and the ANSI code page, converted so that no character is ever replaced silently.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/base/CString.h"

#include <string>
#include <unordered_set>
#include <vector>

typedef std::basic_string<WCHAR> CWideString;

// The characters of a text that the ANSI code page cannot hold: distinct code points (a surrogate pair
// counts as one, a lone surrogate as itself), in the order they first appear.
class CLostCharacters
{
public:
    void Add(UINT nCodePoint);
    void Add(const CLostCharacters& other);
    void Clear();
    BOOL IsEmpty() const { return m_codes.empty(); }
    int GetCount() const { return static_cast<int>(m_codes.size()); }
    UINT GetAt(int i) const { return m_codes[static_cast<size_t>(i)]; }

    // "'ż' is not in code page 1252", "'ż' and 'ł' are not in code page 1252",
    // "'ż', 'ł', 'ć' and 6 more are not in code page 1252" (the first three named).
    CWideString Describe() const;
    // The same text in UTF-8, for a console or a log.
    std::string DescribeUtf8() const;
    // The same in ASCII, each character as its code point: "U+017C, U+0142 and U+0107 are not in code
    // page 1252", for output whose encoding is not known.
    std::string DescribeCodes() const;

private:
    CWideString DescribeWith(BOOL bCodes) const;

    enum { kListedOnly = 16 }; // beyond this many, a set says which are there
    std::vector<UINT> m_codes;
    std::unordered_set<UINT> m_seen; // empty until the list grows past kListedOnly
};

// One character the code page cannot hold, and where its '?' stands in the converted bytes.
struct CLostAt
{
    size_t nOffset;
    UINT nCodePoint;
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

// The most bytes one UTF-16 unit can become in the ANSI code page (1 for a single-byte code page).
int AnsiMaxBytesPerUnit();
// The same conversion into a buffer of at least nLength * AnsiMaxBytesPerUnit() bytes; returns the bytes
// written. Each character lost is appended to rLost with the offset of its '?' in pOut. Text of plain
// ASCII and of a single-byte code page's letters takes a fast path.
int WideToAnsiBuffer(const WCHAR* pText, int nLength, char* pOut, std::vector<CLostAt>& rLost);

// Converts ANSI text (nLength bytes, -1: up to the first NUL) to UTF-16; every byte of the code page
// has its character, so this never loses anything.
CWideString AnsiToWide(const char* pText, int nLength = -1);

// A code point as UTF-8 (a lone surrogate as U+FFFD).
void AppendUtf8(std::string& rOut, UINT nCodePoint);
