// CWinApp: the application object: its name, the one global instance and the application profile.
#pragma once

#include <windows.h>

#include "framework/windows/CCmdTarget.h"
#include "framework/base/CObject.h"
#include "framework/base/CString.h"

class CWnd;
class CDocTemplate;
class CDocument;
class CCommandLineInfo;

// The document side of the application object, given by the document/view layer when the
// program registers a document template; owned by the application object.
class CAppDocHooks : public CCmdTarget
{
public:
    // Asks to save each modified document; FALSE when the user cancelled or a save failed.
    virtual BOOL SaveAllModified() = 0;
    // Runs once at exit: writes the recent-file list to the profile.
    virtual void OnExitInstance() = 0;
};

// One instance per program, usually a global of a derived class. The application profile is an
// INI file named after the program, by default "<application data>\<name>\<name>.ini".
class CWinApp : public CObject, public CCmdTarget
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
    // The message loop: every message is offered to PreTranslateMessage first; when the queue is
    // empty OnIdle runs (with a growing count) until it returns FALSE. Ends with ExitInstance.
    virtual int Run();
    // The main window's PreTranslateMessage chain from the message's window upwards (accelerators,
    // dialog navigation of modeless dialogs).
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Count 0: the main window updates its bars and command states (WM_IDLEUPDATECMDUI); count 1:
    // temporary window wrappers are freed. TRUE while more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // Application commands: the document side's (New, Open, the recent files, Exit).
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    // --- documents (defined by the document/view layer) ---

    // Registers the template; the application owns it from then on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // Reads the recent-file list of nMaxMRU entries from the profile (section "Recent File List").
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // New document or the file named; FALSE when that failed (the program should end).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Opens a file into the document (after the save prompt); NULL on failure.
    CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    void AddToRecentFileList(LPCSTR lpszPathName);
    void OnFileNew();
    void OnFileOpen();
    // Saves the modified documents first; FALSE when that was cancelled or failed.
    BOOL SaveAllModified();

    CWnd* m_pMainWnd;            // the main frame; owned by its window
    CAppDocHooks* m_pDocHooks;   // owned; NULL until a document template is registered
    int m_nCmdShow;              // how the main window is shown first (SW_*)
    LPSTR m_lpCmdLine;           // the command line after the program name; not owned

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
