// CDialog: the modal run through the seam, modeless creation, the dialog procedure and data exchange.
#include "framework/dialogs/CDialog.h"

#include "framework/dialogs/CDataExchange.h"
#include "framework/dialogs/DialogBinding.h"

// Runs dialog templates as windows bound to a CDialog object. DoModal passes a request to the
// modal seam, which comes back through ShowModalRequest to RunModal; Create makes a modeless
// window directly. Both bind the object before the first message, so WindowProc and OnCommand turn
// messages into OnInitDialog, OnOK and OnCancel. UpdateData links these to DoDataExchange.
// m_bModal decides how EndDialog closes the window and whether PreTranslateMessage acts.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The dialog procedure under our window procedure: CDialog::WindowProc has handled the message
// by the time the class procedure asks here, so nothing more is done.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    // FALSE leaves the message to the dialog manager's default handling.
    return FALSE;
}

BOOL TemplateExists(UINT nID)
{
    return ::FindResourceA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(nID),
                           reinterpret_cast<LPCSTR>(RT_DIALOG)) != NULL;
}

}  // namespace

CDialog::CDialog() : m_nIDTemplate(0), m_pParentWnd(NULL), m_bModal(FALSE), m_bEnded(FALSE) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_bModal(FALSE), m_bEnded(FALSE)
{
}

CDialog::~CDialog() {}

INT_PTR CDialog::DoModal()
{
    // The show procedure must be registered before AfxDoModal, since the request carries this
    // object only as an untyped pData that ShowModalRequest casts back.
    AfxSetModalShowProc(CModalRequest::dialog, &CDialog::ShowModalRequest);
    CModalRequest req(CModalRequest::dialog);
    req.nID = m_nIDTemplate;
    req.pData = this;
    req.hOwner = m_pParentWnd != NULL && m_pParentWnd->m_hWnd != NULL ? m_pParentWnd->m_hWnd
                                                                      : AfxGetModalOwner();
    return AfxDoModal(req);
}

INT_PTR CDialog::ShowModalRequest(CModalRequest& req)
{
    CDialog* pDlg = static_cast<CDialog*>(req.pData);
    if (pDlg == NULL)
        return -1;
    return pDlg->RunModal(req.hOwner);
}

INT_PTR CDialog::RunModal(HWND hWndOwner)
{
    // An object holds one window at a time, so a second run while one is open is answered with -1,
    // as is a missing template.
    if (m_hWnd != NULL || !TemplateExists(m_nIDTemplate))
        return -1;
    INT_PTR nResult;
    m_bModal = TRUE;
    m_bEnded = FALSE;
    {
        // The scope covers the whole modal loop, and its end restores the pending object of an
        // enclosing scope.
        CDialogBindScope bind(this);
        nResult = ::DialogBoxParamA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(m_nIDTemplate), hWndOwner,
                                    AfxDlgProc, reinterpret_cast<LPARAM>(this));
    }
    m_bModal = FALSE;
    m_bEnded = FALSE;
    return nResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_hWnd != NULL || !TemplateExists(nIDTemplate))
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    HWND hWndParent = pParentWnd != NULL && pParentWnd->m_hWnd != NULL ? pParentWnd->m_hWnd : AfxGetModalOwner();
    HWND hWnd;
    {
        CDialogBindScope bind(this);
        hWnd = ::CreateDialogParamA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(nIDTemplate), hWndParent,
                                    AfxDlgProc, reinterpret_cast<LPARAM>(this));
    }
    // Success needs the new window to be the one this object is still bound to, not merely a
    // handle from the system.
    return hWnd != NULL && m_hWnd == hWnd;
}

void CDialog::EndDialog(int nResult)
{
    if (m_hWnd == NULL)
        return;
    if (m_bModal) {
        // Set first because the system call only asks the modal loop to finish: m_hWnd is still
        // valid then, and IsEnded must already answer TRUE.
        m_bEnded = TRUE;
        ::EndDialog(m_hWnd, nResult);
    }
    else
        DestroyWindow();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A refused value leaves the dialog open, so the user can correct it.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    if (m_hWnd == NULL)
        return FALSE;
    // The exchange object lives only for this call, so DoDataExchange must not keep the pointer.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.HasFailed();
}

void CDialog::GotoDlgCtrl(HWND hWndCtrl)
{
    if (m_hWnd == NULL || hWndCtrl == NULL)
        return;
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndCtrl), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == NULL || m_bModal || pMsg == NULL)
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // A dialog that OnInitDialog did not place stands in the middle of its owner.
        CRect rcBefore;
        GetWindowRect(&rcBefore);
        BOOL bFocus = OnInitDialog();
        CRect rcAfter;
        // OnInitDialog may have closed the window, in which case there is nothing left to measure
        // or centre.
        if (m_hWnd != NULL) {
            GetWindowRect(&rcAfter);
            if (rcAfter == rcBefore)
                CenterWindow();
        }
        return bFocus;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        // A control object may draw itself: the colour message goes to it first.
        CWnd* pControl = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        LRESULT lResult = 0;
        if (pControl != NULL && pControl->OnChildNotify(message, wParam, lParam, &lResult))
            return lResult;
        break;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // Other notifications carry a nonzero high word, so EN_CHANGE from a control numbered IDOK
    // does not end the dialog.
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    }
    return FALSE;
}
