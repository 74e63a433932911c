// CFolderPicker: SHBrowseForFolder with its callback, the start folder rules and the status line.
#include "scanui/CFolderPicker.h"

#include <objbase.h>

CFolderPicker::CFolderPicker(LPCSTR lpszStartFolder, UINT nFlags, CWnd* pOwner) : m_hWndBrowse(NULL), m_nStartTries(0)
{
    m_szDisplayName[0] = '\0';
    m_szPath[0] = '\0';
    m_strStartFolder = lpszStartFolder;
    m_strStartFolder.TrimLeft();
    if (m_strStartFolder.GetLength() > 3 && m_strStartFolder.Right(1) == "\\")
        m_strStartFolder = m_strStartFolder.Left(m_strStartFolder.GetLength() - 1);

    ZeroMemory(&m_bi, sizeof(m_bi));
    m_bi.hwndOwner = pOwner != NULL ? pOwner->GetSafeHwnd() : NULL;
    m_bi.pidlRoot = NULL;   // the desktop
    m_bi.pszDisplayName = m_szDisplayName;
    m_bi.lpszTitle = "Current Selection";
    m_bi.ulFlags = nFlags | BIF_STATUSTEXT;
    m_bi.lpfn = BrowseCallback;
    m_bi.lParam = reinterpret_cast<LPARAM>(this);
}

CFolderPicker::~CFolderPicker() {}

INT_PTR CFolderPicker::Browse()
{
    AfxSetModalShowProc(CModalRequest::folderPicker, &CFolderPicker::ShowModalRequest);
    m_strChosenFolder = m_strStartFolder;
    CModalRequest req(CModalRequest::folderPicker);
    req.hOwner = m_bi.hwndOwner != NULL ? m_bi.hwndOwner : AfxGetModalOwner();
    req.strCaption = m_bi.lpszTitle;
    req.strPath = m_strStartFolder;
    req.dwFlags = m_bi.ulFlags;
    req.pData = this;
    if (AfxDoModal(req) != IDOK || req.strPath.IsEmpty()) {
        m_strChosenFolder = m_strStartFolder;
        return IDCANCEL;
    }
    m_strChosenFolder = req.strPath;
    return IDOK;
}

INT_PTR CFolderPicker::ShowModalRequest(CModalRequest& req)
{
    CFolderPicker* pPicker = static_cast<CFolderPicker*>(req.pData);
    if (pPicker == NULL)
        return IDCANCEL;
    HWND hWndOwner = pPicker->m_bi.hwndOwner;
    pPicker->m_bi.hwndOwner = req.hOwner;
    INT_PTR nResult = pPicker->BrowseForReal();
    pPicker->m_bi.hwndOwner = hWndOwner;
    req.strPath = nResult == IDOK ? pPicker->m_strChosenFolder : CString();
    return nResult;
}

INT_PTR CFolderPicker::BrowseForReal()
{
    // The browser's tree is made of shell folders: COM must be up on this thread.
    HRESULT hrInit = ::CoInitialize(NULL);
    INT_PTR nResult = IDCANCEL;
    LPITEMIDLIST pidl = ::SHBrowseForFolderA(&m_bi);
    m_hWndBrowse = NULL;
    m_nStartTries = 0;
    if (pidl != NULL) {
        char szPath[MAX_PATH];
        if (::SHGetPathFromIDListA(pidl, szPath) && szPath[0] != '\0') {
            m_strChosenFolder = szPath;
            nResult = IDOK;
        }
        IMalloc* pMalloc = NULL;
        if (SUCCEEDED(::SHGetMalloc(&pMalloc)) && pMalloc != NULL) {
            pMalloc->Free(pidl);
            pMalloc->Release();
        }
    }
    if (SUCCEEDED(hrInit))
        ::CoUninitialize();
    return nResult;
}

int CALLBACK CFolderPicker::BrowseCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    CFolderPicker* pPicker = reinterpret_cast<CFolderPicker*>(lpData);
    return pPicker != NULL ? pPicker->OnBrowseEvent(hWnd, uMsg, lParam) : 0;
}

int CFolderPicker::OnBrowseEvent(HWND hWnd, UINT uMsg, LPARAM lParam)
{
    m_hWndBrowse = hWnd;
    switch (uMsg) {
    case BFFM_INITIALIZED: OnInitialized(); break;
    case BFFM_SELCHANGED: OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam)); break;
    }
    return 0;
}

void CFolderPicker::OnInitialized()
{
    // An empty start folder leaves the browser at its root, the desktop.
    if (!m_strStartFolder.IsEmpty()) {
        m_nStartTries = START_TRIES;
        SelectStart();
        // Under Wine the browser, while its tree is still being filled, can ignore the selection
        // and stay at the desktop: ask again for a while until the selection has moved.
        if (m_nStartTries > 0)
            ::SetTimer(m_hWndBrowse, reinterpret_cast<UINT_PTR>(this), START_TRY_MS, OnSelectTimer);
    }
    CString status = ShortenStatus(m_strStartFolder);
    ::SendMessageA(m_hWndBrowse, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>((LPCSTR)status));
}

void CFolderPicker::SelectStart()
{
    ::SendMessageA(m_hWndBrowse, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>((LPCSTR)m_strStartFolder));
}

void CALLBACK CFolderPicker::OnSelectTimer(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD)
{
    // The timer's id is the picker; the timer dies with the browser's window.
    CFolderPicker* pPicker = reinterpret_cast<CFolderPicker*>(nIDEvent);
    if (pPicker->m_hWndBrowse != hWnd || pPicker->m_nStartTries <= 0) {
        ::KillTimer(hWnd, nIDEvent);
        return;
    }
    pPicker->SelectStart();
    if (pPicker->m_nStartTries > 0 && --pPicker->m_nStartTries == 0)
        pPicker->StopSelectingStart();
}

void CFolderPicker::StopSelectingStart()
{
    m_nStartTries = 0;
    if (m_hWndBrowse != NULL)
        ::KillTimer(m_hWndBrowse, reinterpret_cast<UINT_PTR>(this));
}

void CFolderPicker::OnSelChanged(LPCITEMIDLIST pidl)
{
    // Any item but the desktop, chosen by us or by the user, ends the asking again.
    if (pidl != NULL && pidl->mkid.cb != 0)
        StopSelectingStart();
    m_szPath[0] = '\0';
    if (pidl == NULL || !::SHGetPathFromIDListA(pidl, m_szPath))
        m_szPath[0] = '\0';
    m_strChosenFolder = m_szPath;
    CString status = ShortenStatus(m_szPath);
    ::SendMessageA(m_hWndBrowse, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>((LPCSTR)status));
}

CString CFolderPicker::ShortenStatus(LPCSTR lpszPath)
{
    CString text(lpszPath);
    if (text.GetLength() > STATUS_LENGTH)
        return text.Left(STATUS_LENGTH) + "...";
    return text;
}
