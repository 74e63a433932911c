// CFontDialog: the common font dialog, through the modal seam.
#pragma once

#include "framework/dialogs/CDialog.h"

#include <commdlg.h>

class CDC;

// With an initial LOGFONT the dialog starts from it (CF_INITTOLOGFONTSTRUCT is added); on IDOK
// m_lf holds the chosen font.
class CFontDialog : public CDialog
{
    DECLARE_DYNAMIC(CFontDialog)

public:
    explicit CFontDialog(LPLOGFONTA lplfInitial = NULL, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = NULL, CWnd* pParentWnd = NULL);
    ~CFontDialog() override;

    // The request (kind fontDialog, pData &m_lf, dwFlags m_cf.Flags) through the seam.
    INT_PTR DoModal() override;

    void GetCurrentFont(LPLOGFONTA lplf) const;
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }

    CHOOSEFONTA m_cf;
    LOGFONTA m_lf;
};
