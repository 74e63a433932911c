// CFindReplaceDialog: FindText/ReplaceText made modeless, bound, and deleted with its window.
#include "framework/dialogs/CFindReplaceDialog.h"

#include "framework/dialogs/DialogBinding.h"

// Shows the system's find or replace dialog and ties its lifetime to this object. The constructor
// points m_fr at the object's text buffers and stores the object in lCustData, from which
// GetNotifier recovers it. Create binds the window and then turns on m_bAutoDelete, so
// PostNcDestroy deletes the object; before that the caller owns it.
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

CFindReplaceDialog::CFindReplaceDialog() : m_bAutoDelete(FALSE)
{
    m_szFindWhat[0] = '\0';
    m_szReplaceWith[0] = '\0';
    ZeroMemory(&m_fr, sizeof(m_fr));
    m_fr.lStructSize = sizeof(m_fr);
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = TEXT_BUFFER;
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = TEXT_BUFFER;
    m_fr.lCustData = reinterpret_cast<LPARAM>(this);
}

CFindReplaceDialog::~CFindReplaceDialog()
{
    // Deleted by its caller while open: the window goes now, while the record it uses is whole.
    if (m_hWnd != NULL) {
        // Cleared before DestroyWindow, or PostNcDestroy would delete the object a second time.
        m_bAutoDelete = FALSE;
        DestroyWindow();
    }
}

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCSTR lpszFindWhat, LPCSTR lpszReplaceWith,
                                DWORD dwFlags, CWnd* pParentWnd)
{
    if (m_hWnd != NULL)
        return FALSE;
    HWND hWndOwner = pParentWnd != NULL && pParentWnd->m_hWnd != NULL ? pParentWnd->m_hWnd : AfxGetModalOwner();
    if (hWndOwner == NULL)
        return FALSE;
    m_pParentWnd = pParentWnd;
    // Longer text is cut to 127 characters and the terminating zero.
    lstrcpynA(m_szFindWhat, lpszFindWhat != NULL ? lpszFindWhat : "", TEXT_BUFFER);
    lstrcpynA(m_szReplaceWith, lpszReplaceWith != NULL ? lpszReplaceWith : "", TEXT_BUFFER);
    m_fr.hwndOwner = hWndOwner;
    // The hook and template flags are masked out because Create supplies none of the data they
    // refer to.
    m_fr.Flags = dwFlags & ~(FR_ENABLEHOOK | FR_ENABLETEMPLATE | FR_ENABLETEMPLATEHANDLE);
    HWND hWnd;
    {
        CDialogBindScope bind(this);
        hWnd = bFindDialogOnly ? ::FindTextA(&m_fr) : ::ReplaceTextA(&m_fr);
    }
    if (hWnd == NULL)
        return FALSE;
    if (m_hWnd != hWnd)
        SubclassWindow(hWnd);   // made in a way the creation hook did not see: bind it now
    m_bAutoDelete = m_hWnd == hWnd;
    return m_bAutoDelete;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam)
{
    // The lParam must name a record set up by this class, since lCustData is cast without a check.
    const FINDREPLACEA* pFr = reinterpret_cast<const FINDREPLACEA*>(lParam);
    return pFr != NULL ? reinterpret_cast<CFindReplaceDialog*>(pFr->lCustData) : NULL;
}

UINT CFindReplaceDialog::GetFindReplaceMessage()
{
    static const UINT nMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);
    return nMessage;
}

LRESULT CFindReplaceDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CFindReplaceDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // CDialog::OnCommand is bypassed because it would take IDOK, the Find Next button, as OnOK and
    // close the dialog.
    return CWnd::OnCommand(wParam, lParam);
}

void CFindReplaceDialog::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}
