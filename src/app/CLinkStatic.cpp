// CLinkStatic: the link look on the reflected colour message, the cursor, and the click through the shell.
#include "app/CLinkStatic.h"

#include <shellapi.h>

#include "framework/gdi/CRect.h"

namespace {

CLinkStatic::SHELLEXECUTEPROC g_pfnShellExecute = NULL;   // NULL: ShellExecuteA

}  // namespace

CLinkStatic::CLinkStatic(LPCSTR lpszTarget, HCURSOR hCursor)
    : m_strTarget(lpszTarget), m_hCursor(hCursor), m_crText(LINK_COLOUR)
{
}

CLinkStatic::~CLinkStatic() {}

CLinkStatic::SHELLEXECUTEPROC CLinkStatic::SetShellExecuteProc(SHELLEXECUTEPROC pfn)
{
    SHELLEXECUTEPROC pfnOld = g_pfnShellExecute != NULL ? g_pfnShellExecute : &::ShellExecuteA;
    g_pfnShellExecute = pfn == &::ShellExecuteA ? NULL : pfn;
    return pfnOld;
}

LRESULT CLinkStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTCLIENT;   // a plain static is transparent to the mouse
    case WM_LBUTTONDOWN:
        OnClick();
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor())
            return TRUE;
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

BOOL CLinkStatic::OnSetCursor()
{
    if (m_hCursor == NULL)
        return FALSE;
    ::SetCursor(m_hCursor);
    return TRUE;
}

BOOL CLinkStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_CTLCOLORSTATIC || (GetStyle() & SS_TYPEMASK) != SS_CENTER)
        return CStatic::OnChildNotify(message, wParam, lParam, pResult);
    *pResult = reinterpret_cast<LRESULT>(OnLinkColour(reinterpret_cast<HDC>(wParam)));
    return TRUE;
}

HBRUSH CLinkStatic::OnLinkColour(HDC hDC)
{
    if (m_fontUnderline.m_hObject == NULL) {
        HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        if (hFont == NULL)
            hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
        LOGFONTA lf;
        if (::GetObjectA(hFont, sizeof(lf), &lf) == sizeof(lf)) {
            lf.lfUnderline = TRUE;
            // Some static controls select their own font after asking for the colours (Wine's
            // do): the control takes the underlined font too, and paints again with it.
            if (m_fontUnderline.CreateFontIndirect(&lf)) {
                SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontUnderline.m_hObject), FALSE);
                Invalidate();
            }
        }
    }
    if (m_fontUnderline.m_hObject != NULL)
        ::SelectObject(hDC, m_fontUnderline.m_hObject);
    ::SetTextColor(hDC, m_crText);
    ::SetBkMode(hDC, TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CLinkStatic::OnClick()
{
    if (m_strTarget.IsEmpty())
        GetWindowText(m_strTarget);
    if (m_strTarget.IsEmpty())
        return;
    SHELLEXECUTEPROC pfn = g_pfnShellExecute != NULL ? g_pfnShellExecute : &::ShellExecuteA;
    HINSTANCE hResult = pfn(NULL, "open", m_strTarget, NULL, NULL, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(hResult) > 32) {
        m_crText = VISITED_COLOUR;
        // The link draws on the null brush: the parent repaints its background under it first.
        CWnd* pParent = GetParent();
        if (pParent != NULL) {
            CRect rect;
            GetWindowRect(&rect);
            pParent->ScreenToClient(&rect);
            pParent->RedrawWindow(&rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        } else {
            RedrawWindow();
        }
    }
}

void CLinkStatic::PostNcDestroy()
{
    delete this;
}

BOOL MakeLinkStatic(CWnd* pDialog, UINT nID, LPCSTR lpszTarget, HCURSOR hCursor)
{
    if (pDialog == NULL || pDialog->m_hWnd == NULL)
        return FALSE;
    CLinkStatic* pLink = new CLinkStatic(lpszTarget, hCursor);
    if (!pLink->SubclassDlgItem(nID, pDialog)) {
        delete pLink;
        return FALSE;
    }
    return TRUE;
}
