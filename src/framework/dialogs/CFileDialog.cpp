// CFileDialog: the OPENFILENAME record, the request through the seam and the chosen path.
#include "framework/dialogs/CFileDialog.h"

#include "framework/windows/AfxCommonDialogs.h"

// Fills an OPENFILENAME record whose pointers lead into this object's own buffers, then sends it
// through the modal seam. The constructor prepares the name, filter and flags, and DoModal adds
// the owner and describes the request. After IDOK the chosen path is put in m_szFileName, from
// which GetPathName and GetFileName read.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strFilter(lpszFilter),
      m_strDefExt(lpszDefExt)
{
    m_szFileName[0] = '\0';
    if (lpszFileName != NULL)
        lstrcpynA(m_szFileName, lpszFileName, FILE_BUFFER);

    // The system wants zero-separated strings closed by an extra zero, so the list is first made
    // to end in two bars: "Text|*.txt" becomes "Text|*.txt||", then each bar becomes a zero.
    m_filterList = m_strFilter.IsEmpty() ? std::string("All Files (*.*)|*.*||") : std::string(m_strFilter);
    if (m_filterList.back() != '|')
        m_filterList += '|';
    // The size test guards the index: a lone "|" has no character before its last one.
    if (m_filterList.size() < 2 || m_filterList[m_filterList.size() - 2] != '|')
        m_filterList += '|';
    for (char& c : m_filterList)
        if (c == '|')
            c = '\0';

    ZeroMemory(&m_ofn, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = FILE_BUFFER;
    m_ofn.lpstrFilter = m_filterList.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? NULL : (LPCSTR)m_strDefExt;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

CFileDialog::~CFileDialog() {}

INT_PTR CFileDialog::DoModal()
{
    if (m_ofn.hwndOwner == NULL)
        m_ofn.hwndOwner = m_pParentWnd != NULL && m_pParentWnd->m_hWnd != NULL ? m_pParentWnd->m_hWnd
                                                                               : AfxGetModalOwner();
    AfxInstallCommonDialogs();
    CModalRequest req(CModalRequest::fileDialog);
    req.hOwner = m_ofn.hwndOwner;
    req.bOpen = m_bOpenFileDialog;
    req.strPath = m_szFileName;
    req.strFilter = m_strFilter;
    req.strDefExt = m_strDefExt;
    req.strCaption = m_ofn.lpstrTitle;
    req.dwFlags = m_ofn.Flags;
    req.pData = &m_ofn;
    INT_PTR nResult = AfxDoModal(req);
    if (nResult != IDOK)
        return IDCANCEL;
    // A test's answer comes in strPath; the real dialog has filled the buffer already.
    if (req.strPath.IsEmpty() || req.strPath.GetLength() >= FILE_BUFFER)
        return IDCANCEL;
    if (req.strPath != m_szFileName)
        lstrcpynA(m_szFileName, req.strPath, FILE_BUFFER);
    CString name = GetFileName();
    m_ofn.nFileOffset = static_cast<WORD>(req.strPath.GetLength() - name.GetLength());
    int nDot = name.ReverseFind('.');
    m_ofn.nFileExtension = static_cast<WORD>(nDot >= 0 ? m_ofn.nFileOffset + nDot + 1 : req.strPath.GetLength());
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_szFileName);
}

CString CFileDialog::GetFileName() const
{
    LPCSTR pName = m_szFileName;
    // CharNextA steps over whole double-byte characters, so a trail byte equal to a backslash is
    // not taken for a separator.
    for (LPCSTR p = m_szFileName; *p != '\0'; p = ::CharNextA(p))
        if (*p == '\\' || *p == '/' || *p == ':')
            pName = p + 1;
    return CString(pName);
}
