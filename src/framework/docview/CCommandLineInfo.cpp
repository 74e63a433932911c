// CCommandLineInfo: splitting the command line and taking the file name from it.
#include "framework/docview/CCommandLineInfo.h"

#include <vector>

// Cuts a command line into arguments, then hands them in order to the virtual ParseParam, which
// keeps the first non-option as the file to open. With no such argument the command stays FileNew.
CCommandLineInfo::CCommandLineInfo() : m_nShellCommand(FileNew) {}

CCommandLineInfo::~CCommandLineInfo() {}

void CCommandLineInfo::ParseParam(LPCSTR lpszParam, BOOL bFlag, BOOL bLast)
{
    // FileOpen doubles as the mark that a name was taken, so later names are dropped.
    if (bFlag || m_nShellCommand == FileOpen)
        return;
    m_strFileName = lpszParam;
    m_nShellCommand = FileOpen;
}

void CCommandLineInfo::ParseCommandLine(LPCSTR lpszCommandLine)
{
    std::vector<CString> args;
    const char* p = lpszCommandLine != NULL ? lpszCommandLine : "";
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        CString arg;
        BOOL bQuoted = FALSE;
        while (*p != '\0' && (bQuoted || (*p != ' ' && *p != '\t'))) {
            int nSlashes = 0;
            while (*p == '\\') {
                ++nSlashes;
                ++p;
            }
            if (*p == '"') {
                // Each pair of backslashes before a quote gives one; an odd one left over makes
                // the quote literal. Three give a backslash and a quote character; two give a
                // backslash and the quote switches grouping.
                for (int i = 0; i < nSlashes / 2; ++i)
                    arg += '\\';
                if (nSlashes % 2 == 1) {
                    arg += '"';
                } else if (bQuoted && p[1] == '"') {
                    arg += '"';
                    ++p;
                } else {
                    bQuoted = !bQuoted;
                }
                ++p;
            } else {
                for (int i = 0; i < nSlashes; ++i)
                    arg += '\\';
                // Skipping backslashes may have reached the end or a separating blank, so both are
                // tested again before a character is taken.
                if (*p != '\0' && (bQuoted || (*p != ' ' && *p != '\t')))
                    arg += *p++;
            }
        }
        args.push_back(arg);
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const CString& arg = args[i];
        // A lone "-" or "/" is too short for an option and counts as a file name.
        BOOL bFlag = arg.GetLength() > 1 && (arg[0] == '/' || arg[0] == '-');
        ParseParam(bFlag ? static_cast<LPCSTR>(arg) + 1 : static_cast<LPCSTR>(arg), bFlag, i + 1 == args.size());
    }
}
