// CExchangeText: a dictionary text (ANSI, with C escapes) to the characters it stands for in UTF-8, and back.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

#include <string>

class CExchangeText
{
public:
    // What the exported text must be able to hold.
    enum Target
    {
        targetPo, // any character but NUL
        targetXml // no control character but tab, line feed and carriage return
    };

    // Appends the characters the dictionary text pText stands for, in UTF-8: each C escape (\n, \t,
    // \r, \\, \", \', \a, \b, \f, \v, \?, octal, \x hexadecimal) as its character, taking an escaped
    // byte as a byte of the ANSI code page; a backslash that starts no escape is itself. An escape, or a
    // real control character, that the target cannot hold stays as the escape's text. Returns how many
    // stayed so.
    static int AppendExported(const char* pText, int nLength, Target nTarget, std::string& rOut);

    // The bytes a dictionary text stands for: each escape as its byte, a backslash that starts no escape
    // as itself. FALSE when an escape stands for NUL (no exported text holds it).
    static BOOL Unescape(const char* pText, int nLength, std::string& rOut);

    // What ClassifyBytes finds in a text: the writers copy a text with no byteEscape (and, into a
    // catalogue's quoted string, no byteQuote) as it stands, its bytes of 0x80 and above made UTF-8.
    enum
    {
        byteEscape = 0x01,  // a backslash or a control character: the text needs AppendExported
        byteHigh = 0x02,    // a byte of 0x80 or above
        bytePercent = 0x04, // '%'
        byteQuote = 0x08,   // '"'
        byteMarkup = 0x10   // '&', '<' or '>'
    };
    static unsigned ClassifyBytes(const char* pText, int nLength);
    // Appends a text without byteEscape bytes as the UTF-8 of its characters (what AppendExported makes
    // of it); bMarkup: with '&', '<' and '>' as XML content writes them (what AppendXmlEscaped makes).
    static void AppendPlain(const char* pText, int nLength, BOOL bMarkup, std::string& rOut);

    // Converts UTF-8 text back to a dictionary text: a backslash, a double quote and every control
    // character become their escapes (\\, \", \n, \t, \r, \a, \b, \f, \v, else three octal digits), the
    // rest the bytes of the ANSI code page. A character the code page cannot hold becomes '?' and is added
    // to rLost. FALSE (rOut empty) when the text is not valid UTF-8.
    static BOOL ToDictionaryText(const char* pUtf8, int nLength, CString& rOut, CLostCharacters& rLost);

    // Whether the bytes are valid UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
    static BOOL IsValidUtf8(const char* p, size_t n);
    // Decodes one character of valid UTF-8 at p (n bytes left); returns its length, 0 when invalid.
    static int DecodeUtf8(const unsigned char* p, size_t n, UINT& rCodePoint);
};

// A property (language, author, note: plain text, no escapes) between ANSI and UTF-8.
void AppendAnsiAsUtf8(const char* pText, int nLength, std::string& rOut);
// FALSE when not valid UTF-8; a character the code page cannot hold becomes '?' and goes to rLost.
BOOL Utf8ToAnsi(const char* pUtf8, size_t nLength, CString& rOut, CLostCharacters& rLost);
