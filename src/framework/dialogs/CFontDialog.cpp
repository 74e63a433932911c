// CFontDialog: the CHOOSEFONT record and the request through the seam.
#include "framework/dialogs/CFontDialog.h"

#include "framework/windows/AfxCommonDialogs.h"

#include "framework/gdi/CDC.h"

// Prepares a CHOOSEFONT record around m_lf and sends the font request through the modal seam. The
// constructor takes over an initial font and a printer context, DoModal resolves the owner, and
// the getters read m_lf.
IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd)
{
    ZeroMemory(&m_lf, sizeof(m_lf));
    ZeroMemory(&m_cf, sizeof(m_cf));
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial != NULL) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    // CF_PRINTERFONTS is added to the caller's flags, so with the default flags both screen and
    // printer fonts are offered.
    if (pdcPrinter != NULL) {
        m_cf.hDC = pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

CFontDialog::~CFontDialog() {}

INT_PTR CFontDialog::DoModal()
{
    if (m_cf.hwndOwner == NULL)
        m_cf.hwndOwner = m_pParentWnd != NULL && m_pParentWnd->m_hWnd != NULL ? m_pParentWnd->m_hWnd
                                                                              : AfxGetModalOwner();
    AfxInstallCommonDialogs();
    CModalRequest req(CModalRequest::fontDialog);
    req.hOwner = m_cf.hwndOwner;
    req.dwFlags = m_cf.Flags;
    req.pData = &m_lf;
    LOGFONTA lfShown = m_lf;
    INT_PTR nResult = AfxDoModal(req);
    if (nResult != IDOK) {
        m_lf = lfShown;   // a cancelled dialog leaves the description as it was
        return IDCANCEL;
    }
    return IDOK;
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lplf) const
{
    if (lplf != NULL)
        *lplf = m_lf;
}
