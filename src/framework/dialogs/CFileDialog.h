// CFileDialog: the common open or save dialog, through the modal seam.
#pragma once

#include "framework/dialogs/CDialog.h"

#include <commdlg.h>

#include <string>

// filter: "Description|patterns|...||" ('|' separates); NULL lists all files. Without a default
// extension the chosen name is taken as typed. m_ofn may be adjusted before DoModal.
class CFileDialog : public CDialog
{
    DECLARE_DYNAMIC(CFileDialog)

public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL,
                         CWnd* pParentWnd = NULL);
    ~CFileDialog() override;

    // The request (kind fileDialog, pData &m_ofn) through the seam: IDOK with a chosen file, else
    // IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const;   // the chosen file's full path
    CString GetFileName() const;   // its name with extension, without the folder

    OPENFILENAMEA m_ofn;

private:
    enum { FILE_BUFFER = 2048 };

    BOOL m_bOpenFileDialog;
    CString m_strFilter;      // as given, '|'-separated; empty: all files
    CString m_strDefExt;
    std::string m_filterList; // the filter with its zero separators, as the system takes it
    char m_szFileName[FILE_BUFFER];
};
