// CTarvolConsole: where tarvol writes its output and its messages (the standard streams by default).
#pragma once

#include "framework/base/Afx.h"

#include <stdio.h>

class CTarvolConsole
{
public:
    // The standard streams, or two others (a test's terminal).
    CTarvolConsole(FILE* pOut = stdout, FILE* pErr = stderr);
    virtual ~CTarvolConsole();
    // Standard output: what a command produces.
    virtual void Out(LPCSTR lpszText);
    // Standard output in UTF-8 (JSON): the bytes as they are, and to a console window as its Unicode.
    virtual void OutUtf8(LPCSTR lpszText);
    // Standard error: usage, errors and the scanner's messages.
    virtual void Err(LPCSTR lpszText);
    // A text of a dictionary (ANSI) as it goes into Out: in the terminal's encoding when standard output
    // is a terminal, its bytes unchanged otherwise, so that a pipeline sees the file's own text.
    virtual CString Text(LPCSTR lpszAnsi);

#ifndef _WIN32
    // ANSI text (code page 1252) in a charset of the C library's names ("UTF-8", "ISO-8859-15", ...);
    // characters the charset lacks become the nearest it has, or '?'.
    static CString ConvertAnsi(LPCSTR lpszAnsi, LPCSTR lpszCharset);
#endif

private:
    CTarvolConsole(const CTarvolConsole&) = delete;
    CTarvolConsole& operator=(const CTarvolConsole&) = delete;

    void Write(FILE* pStream, LPCSTR lpszText, UINT nCodePage = CP_ACP);

    FILE* m_pOut; // not owned
    FILE* m_pErr; // not owned
#ifndef _WIN32
    int m_nOutTerminal;  // -1 not yet known, 0 no, 1 yes
    CString m_strCharset; // the terminal's, when it needs a conversion
#endif
};
