// CMiniDockFrameWnd: the floating bar's tool window.
#include "framework/docview/CMiniDockFrameWnd.h"

#include "framework/AfxRegisterWndClass.h"
#include "framework/docview/CControlBar.h"
#include "framework/docview/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

namespace {

const DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_TOOLWINDOW;

} // namespace

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_pDockSite(NULL), m_pBar(NULL) {}

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar)
{
    m_pDockSite = pDockSite;
    m_pBar = pBar;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CString strTitle;
    if (pBar != NULL && pBar->m_hWnd != NULL)
        pBar->GetWindowText(strTitle);
    return CreateEx(kExStyle, lpszClass, strTitle, kStyle, 0, 0, 100, 50,
                    pDockSite != NULL ? pDockSite->m_hWnd : NULL, NULL);
}

CRect CMiniDockFrameWnd::WindowRectAt(POINT ptScreen) const
{
    CSize size = m_pBar != NULL ? m_pBar->CalcFloatingSize() : CSize(0, 0);
    CRect rc(ptScreen.x, ptScreen.y, ptScreen.x + size.cx, ptScreen.y + size.cy);
    // The bar's corner, not the window's, stands at the point: the frame grows around it.
    ::AdjustWindowRectEx(&rc, kStyle, FALSE, kExStyle);
    return rc;
}

void CMiniDockFrameWnd::PlaceAt(POINT ptScreen)
{
    if (m_hWnd == NULL || m_pBar == NULL)
        return;
    CRect rc = WindowRectAt(ptScreen);
    SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CSize size = m_pBar->CalcFloatingSize();
    m_pBar->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;   // the frame stays the active window
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION && m_pBar != NULL) {
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            m_pBar->BeginFloatingDrag(pt);
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && m_pDockSite != NULL && m_pBar != NULL) {
            m_pDockSite->DockControlBar(m_pBar, m_pBar->GetDockedSide());
            return 0;
        }
        break;
    case WM_CLOSE:
        if (m_pDockSite != NULL && m_pBar != NULL)
            m_pDockSite->ShowControlBar(m_pBar, FALSE);
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
        // The bar's commands and notifications are the frame's.
        if (m_pDockSite != NULL && m_pDockSite->m_hWnd != NULL)
            return m_pDockSite->SendMessage(message, wParam, lParam);
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
