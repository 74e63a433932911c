// CWinApp: the application object: its name, the one global instance and the application profile.
#include "framework/windows/CWinApp.h"

#include "framework/windows/CWnd.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

CWinApp* g_pApp = NULL;

const UINT kAppTitleString = 0xE000;   // the program's title in its string table

// The executable's file name without folder and extension.
CString ModuleBaseName()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return CString("Application");
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    CString base(name);
    int dot = base.ReverseFind('.');
    return dot > 0 ? base.Left(dot) : base;
}

CString DefaultAppName()
{
    char title[256];
    int n = ::LoadStringA(::GetModuleHandleA(NULL), kAppTitleString, title, sizeof(title));
    if (n > 0)
        return CString(title, n);
    return ModuleBaseName();
}

// "<application data>\<name>\<name>.ini"; a bare "<name>.ini" (the Windows folder) when the
// application-data folder is unknown.
CString DefaultProfileName(const CString& appName)
{
    char folder[MAX_PATH];
    CString file = appName + ".ini";
    if (SUCCEEDED(::SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, folder)) &&
        folder[0] != '\0') {
        CString path(folder);
        if (path.Right(1) != "\\")
            path += '\\';
        return path + appName + '\\' + file;
    }
    return file;
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

BOOL AfxWritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue,
                                  LPCSTR lpszFileName)
{
    for (LPCSTR text : {lpszSection, lpszEntry, lpszValue})
        if (text != NULL && strnlen(text, AFX_PROFILE_MAX_TEXT + 1) > static_cast<size_t>(AFX_PROFILE_MAX_TEXT))
            return FALSE;
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, lpszFileName);
}

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pMainWnd(NULL), m_pDocHooks(NULL), m_nCmdShow(SW_SHOWNORMAL), m_lpCmdLine(NULL),
      m_hInstance(::GetModuleHandleA(NULL)), m_pszAppName(NULL), m_pszProfileName(NULL)
{
    m_strAppName = (lpszAppName != NULL && lpszAppName[0] != '\0') ? CString(lpszAppName)
                                                                    : DefaultAppName();
    m_strProfileName = DefaultProfileName(m_strAppName);
    m_pszAppName = m_strAppName;
    m_pszProfileName = m_strProfileName;
    if (g_pApp == NULL)
        g_pApp = this;
}

CWinApp::~CWinApp()
{
    delete m_pDocHooks;
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_pDocHooks != NULL)
        m_pDocHooks->OnExitInstance();
    return 0;
}

namespace {

// Messages after which the idle work need not run again: a mouse move to the same place, paints
// and the caret's blink timer.
BOOL IsIdleMessage(const MSG& msg)
{
    static POINT ptLast = {-1, -1};
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.pt.x == ptLast.x && msg.pt.y == ptLast.y)
            return FALSE;
        ptLast = msg.pt;
        return TRUE;
    }
    return msg.message != WM_PAINT && msg.message != 0x0118;   // 0x0118: the caret blink
}

} // namespace

int CWinApp::Run()
{
    MSG msg;
    LONG lIdle = 0;
    BOOL bIdle = TRUE;
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdle++))
                bIdle = FALSE;
        }
        do {
            BOOL bGot = ::GetMessageW(&msg, NULL, 0, 0);
            if (bGot == 0 || bGot == -1) {
                int nCode = bGot == 0 ? static_cast<int>(msg.wParam) : -1;
                int nExit = ExitInstance();
                return nCode != 0 ? nCode : nExit;
            }
            if (!PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (IsIdleMessage(msg)) {
                bIdle = TRUE;
                lIdle = 0;
            }
        } while (::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    HWND hWndMain = m_pMainWnd != NULL ? m_pMainWnd->m_hWnd : NULL;
    return CWnd::WalkPreTranslateTree(hWndMain, pMsg);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0) {
        if (m_pMainWnd != NULL && m_pMainWnd->IsWindow())
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        return TRUE;
    }
    if (lCount == 1)
        CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    return m_pDocHooks != NULL && m_pDocHooks->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CWinApp::SaveAllModified()
{
    return m_pDocHooks == NULL || m_pDocHooks->SaveAllModified();
}

void CWinApp::SetProfileFile(LPCSTR lpszPath)
{
    if (lpszPath == NULL || lpszPath[0] == '\0')
        return;
    m_strProfileName = lpszPath;
    m_pszProfileName = m_strProfileName;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    if (lpszDefault == NULL)
        lpszDefault = "";
    // A value that fills the buffer may have been cut: try again with a larger one. Listing key or
    // section names (a NULL argument) ends in two zeros, so it is cut one character earlier.
    const DWORD cutMargin = (lpszSection == NULL || lpszEntry == NULL) ? 2 : 1;
    DWORD size = 1024;
    for (;;) {
        CString value;
        LPSTR buffer = value.GetBuffer(static_cast<int>(size));
        DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, buffer, size,
                                             m_pszProfileName);
        if (n + cutMargin < size || size >= 0x40000000) {
            value.ReleaseBuffer(static_cast<int>(n));
            return value;
        }
        value.ReleaseBuffer(0);
        size *= 2;
    }
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    EnsureProfileFolder();
    return AfxWritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// Creates the folders on the way to the profile file; a bare file name needs none.
BOOL CWinApp::EnsureProfileFolder() const
{
    const CString& path = m_strProfileName;
    int last = path.ReverseFind('\\');
    int lastForward = path.ReverseFind('/');
    if (lastForward > last)
        last = lastForward;
    if (last <= 0)
        return TRUE;
    CString folder = path.Left(last);
    DWORD attributes = ::GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TRUE;
    // Create each missing level, from the top ("C:\" and "\\server\share\" exist or fail anyway).
    for (int i = 1; i <= folder.GetLength(); ++i) {
        if (i == folder.GetLength() || folder[i] == '\\' || folder[i] == '/') {
            if (folder[i - 1] == ':' || folder[i - 1] == '\\' || folder[i - 1] == '/')
                continue;
            ::CreateDirectoryA(folder.Left(i), NULL);
        }
    }
    attributes = ::GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
