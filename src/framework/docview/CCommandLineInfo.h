// CCommandLineInfo: what the command line asks for at start-up: a new document or a file to open.
#pragma once

#include "framework/base/CString.h"

class CCommandLineInfo
{
public:
    enum { FileNew, FileOpen, FileNothing };

    CCommandLineInfo();
    virtual ~CCommandLineInfo();

    // One argument: options (starting with '/' or '-') are ignored; the first other argument is
    // the file to open.
    virtual void ParseParam(LPCSTR lpszParam, BOOL bFlag, BOOL bLast);
    // Splits a command line (without the program name) as the C run-time does: blanks separate,
    // double quotes group, backslashes before a quote escape it.
    void ParseCommandLine(LPCSTR lpszCommandLine);

    int m_nShellCommand;
    CString m_strFileName;
};
