// CWinApp: the application object: its name, the one global instance and the application profile.
#pragma once

#include <windows.h>

#include "framework/CObject.h"
#include "framework/CString.h"

// One instance per program, usually a global of a derived class. The application profile is an
// INI file named after the program, by default "<application data>\<name>\<name>.ini".
class CWinApp : public CObject
{
    DECLARE_DYNAMIC(CWinApp)

public:
    // lpszAppName NULL: the title string of the program's resources (AFX_IDS_APP_TITLE), else the
    // base name of the executable.
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    ~CWinApp() override;

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up and shut-down of the program, run by the program's entry point.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    // Application profile. A missing key gives the default; strings come back whole at any length.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = NULL);
    // Integers are written as decimal text. A NULL value removes the key (NULL entry: the section).
    // The profile's folder is created when missing. Texts longer than AFX_PROFILE_MAX_TEXT are
    // refused (FALSE).
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // Points the application profile at another INI file (a full path; a bare name lies in the
    // Windows folder, as for every private profile file).
    void SetProfileFile(LPCSTR lpszPath);

    HINSTANCE m_hInstance;
    LPCSTR m_pszAppName;       // points into m_strAppName
    LPCSTR m_pszProfileName;   // the INI file of the application profile; points into m_strProfileName

private:
    BOOL EnsureProfileFolder() const;

    CString m_strAppName;
    CString m_strProfileName;
};

// The application object, or NULL when none exists.
CWinApp* AfxGetApp();

// The longest section, key or value the private profile functions take: the ANSI names convert
// their texts to UTF-16 strings of at most 32767 characters with the terminating zero.
const int AFX_PROFILE_MAX_TEXT = 32766;

// WritePrivateProfileString that refuses (FALSE, nothing written) a section, key or value longer
// than AFX_PROFILE_MAX_TEXT: the platform would write a cut or empty value, or fail on it.
BOOL AfxWritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue,
                                  LPCSTR lpszFileName);
