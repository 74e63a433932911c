// CFolderPicker: the shell's folder browser, starting at a given folder, through the modal seam.
#pragma once

#include "framework/base/AfxModal.h"
#include "framework/windows/CWnd.h"

#include <shlobj.h>

// Browse asks the seam (kind folderPicker: strPath the start folder in and the chosen one out,
// strCaption "Current Selection", dwFlags the BIF_ flags, pData the picker); the real handler
// shows SHBrowseForFolder. The browser starts at the start folder and shows the folder under the
// cursor in its status line.
class CFolderPicker
{
public:
    enum { STATUS_LENGTH = 35 };   // longer status texts are cut to this and "..."

    // The start folder loses leading white space and a trailing '\' unless it is a root ("C:\").
    CFolderPicker(LPCSTR lpszStartFolder, UINT nFlags = 0, CWnd* pOwner = NULL);
    virtual ~CFolderPicker();

    CFolderPicker(const CFolderPicker&) = delete;
    CFolderPicker& operator=(const CFolderPicker&) = delete;

    // IDOK with GetChosenFolder a file-system folder; IDCANCEL when cancelled or when the item
    // confirmed is no file-system folder (the chosen folder is then the start folder).
    virtual INT_PTR Browse();
    // The browser is up: select the start folder and show it in the status line.
    virtual void OnInitialized();
    // The selection moved: its path becomes the chosen folder and is shown in the status line.
    virtual void OnSelChanged(LPCITEMIDLIST pidl);
    // Every event of the browser; returns 0.
    virtual int OnBrowseEvent(HWND hWnd, UINT uMsg, LPARAM lParam);

    const CString& GetStartFolder() const { return m_strStartFolder; }
    const CString& GetChosenFolder() const { return m_strChosenFolder; }
    // The browser's window while it is open, else NULL.
    HWND GetBrowseWindow() const { return m_hWndBrowse; }
    // TRUE while the browser is still being asked to select the start folder.
    BOOL IsSelectingStart() const { return m_nStartTries > 0; }

    // The status-line form of a path: at most STATUS_LENGTH characters, then "...".
    static CString ShortenStatus(LPCSTR lpszPath);
    // The real handler's procedure for requests of kind folderPicker.
    static INT_PTR ShowModalRequest(CModalRequest& req);

    BROWSEINFOA m_bi;

private:
    INT_PTR BrowseForReal();
    static int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);
    static void CALLBACK OnSelectTimer(HWND hWnd, UINT uMsg, UINT_PTR nIDEvent, DWORD dwTime);
    void SelectStart();
    void StopSelectingStart();

    enum { START_TRIES = 40, START_TRY_MS = 50 };   // about two seconds of asking again

    CString m_strStartFolder;
    CString m_strChosenFolder;
    char m_szDisplayName[MAX_PATH];
    char m_szPath[MAX_PATH];   // the callback's path buffer
    HWND m_hWndBrowse;
    int m_nStartTries;         // tries left to select the start folder, 0 when done
};
