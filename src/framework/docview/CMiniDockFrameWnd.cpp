// CMiniDockFrameWnd: the floating bar's tool window.
#include "framework/docview/CMiniDockFrameWnd.h"

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/docview/CControlBar.h"
#include "framework/docview/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

namespace {

const DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_TOOLWINDOW;

BOOL IsLeftEdge(UINT nEdge) { return nEdge == WMSZ_LEFT || nEdge == WMSZ_TOPLEFT || nEdge == WMSZ_BOTTOMLEFT; }
BOOL IsTopEdge(UINT nEdge) { return nEdge == WMSZ_TOP || nEdge == WMSZ_TOPLEFT || nEdge == WMSZ_TOPRIGHT; }

} // namespace

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_pDockSite(NULL), m_pBar(NULL), m_bFrameActive(FALSE), m_bSizing(FALSE), m_bPlacing(FALSE) {}

BOOL CMiniDockFrameWnd::IsSizable() const
{
    return m_pBar != NULL && (m_pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC);
}

DWORD CMiniDockFrameWnd::WindowStyle() const
{
    return kStyle | (IsSizable() ? WS_THICKFRAME : 0);
}

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar)
{
    m_pDockSite = pDockSite;
    m_pBar = pBar;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CString strTitle;
    if (pBar != NULL && pBar->m_hWnd != NULL)
        pBar->GetWindowText(strTitle);
    return CreateEx(kExStyle, lpszClass, strTitle, WindowStyle(), 0, 0, 100, 50,
                    pDockSite != NULL ? pDockSite->m_hWnd : NULL, NULL);
}

CRect CMiniDockFrameWnd::WindowRectAt(POINT ptScreen) const
{
    CSize size = m_pBar != NULL ? m_pBar->CalcFloatingSize() : CSize(0, 0);
    // The bar's corner, not the window's, stands at the point: the frame grows around it.
    CRect margins = Margins();
    return CRect(ptScreen.x - margins.left, ptScreen.y - margins.top, ptScreen.x + size.cx + margins.right,
                 ptScreen.y + size.cy + margins.bottom);
}

// The width of the frame on each side of the client area (the caption in the top one): the window's
// own once it exists, since the system may draw another frame than the styles ask for.
CRect CMiniDockFrameWnd::Margins() const
{
    if (m_hWnd != NULL) {
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        if (!rcClient.IsRectEmpty())
            return CRect(rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, rcWindow.right - rcClient.right,
                         rcWindow.bottom - rcClient.bottom);
    }
    CRect rc(0, 0, 0, 0);
    ::AdjustWindowRectEx(&rc, WindowStyle(), FALSE, kExStyle);
    return CRect(-rc.left, -rc.top, rc.right, rc.bottom);
}

void CMiniDockFrameWnd::PlaceAt(POINT ptScreen)
{
    if (m_hWnd == NULL || m_pBar == NULL)
        return;
    CRect rc = WindowRectAt(ptScreen);
    m_bPlacing = TRUE;
    SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_bPlacing = FALSE;
    FitBar();
}

// The bar laid out as it floats and sized to that layout, at the client area's corner.
void CMiniDockFrameWnd::FitBar()
{
    m_pBar->ApplyFloatingLayout();
    CSize size = m_pBar->CalcFloatingSize();
    m_pBar->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

CSize CMiniDockFrameWnd::FrameSize() const
{
    CRect margins = Margins();
    return CSize(margins.left + margins.right, margins.top + margins.bottom);
}

void CMiniDockFrameWnd::SetFrameActive(BOOL bActive)
{
    m_bFrameActive = bActive;
    if (m_hWnd != NULL)
        SendMessage(WM_NCACTIVATE, bActive, 0);
}

// The rectangle the user drags the border to, snapped to the size of the bar's nearest layout;
// the edge dragged moves, the opposite one stays.
void CMiniDockFrameWnd::SnapSizing(UINT nEdge, RECT* prc)
{
    CSize frame = FrameSize();
    CSize wanted(prc->right - prc->left - frame.cx, prc->bottom - prc->top - frame.cy);
    CSize size = m_pBar->CalcFloatingSizeFor(wanted, nEdge == WMSZ_TOP || nEdge == WMSZ_BOTTOM);
    if (IsLeftEdge(nEdge))
        prc->left = prc->right - size.cx - frame.cx;
    else
        prc->right = prc->left + size.cx + frame.cx;
    if (IsTopEdge(nEdge))
        prc->top = prc->bottom - size.cy - frame.cy;
    else
        prc->bottom = prc->top + size.cy + frame.cy;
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
    case WM_NCACTIVATE:
        // Clicks do not activate the window; while the frame is active, its caption looks active too.
        return CWnd::WindowProc(message, wParam || m_bFrameActive, lParam);
    case WM_ACTIVATE:
        // Active itself (the system's sizing loop activates it), it lost the activation to another
        // window than the frame: the frame no longer looks active either.
        if (LOWORD(wParam) == WA_INACTIVE && m_pDockSite != NULL && m_pDockSite->m_hWnd != NULL &&
            reinterpret_cast<HWND>(lParam) != m_pDockSite->m_hWnd)
            m_pDockSite->SendMessage(WM_NCACTIVATE, FALSE, 0);
        break;
    case WM_GETMINMAXINFO:
        if (IsSizable()) {
            // As narrow as one button a row, as low as one row.
            CSize frame = FrameSize();
            CSize narrow = m_pBar->CalcFloatingSizeFor(CSize(1, 0x7FFF), FALSE);
            CSize low = m_pBar->CalcFloatingSizeFor(CSize(0x7FFF, 1), FALSE);
            MINMAXINFO* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
            pInfo->ptMinTrackSize.x = narrow.cx + frame.cx;
            pInfo->ptMinTrackSize.y = low.cy + frame.cy;
            return 0;
        }
        break;
    case WM_SIZING:
        if (IsSizable()) {
            SnapSizing(static_cast<UINT>(wParam), reinterpret_cast<RECT*>(lParam));
            return TRUE;
        }
        break;
    case WM_ENTERSIZEMOVE:
        m_bSizing = TRUE;
        break;
    case WM_SIZE:
        if (m_bSizing && !m_bPlacing && IsSizable() && m_pBar->m_hWnd != NULL && wParam != SIZE_MINIMIZED) {
            // Sized by the user: the buttons flow into rows as wide as the window.
            m_pBar->SetFloatingWidth(LOWORD(lParam));
            FitBar();
        }
        break;
    case WM_EXITSIZEMOVE:
        m_bSizing = FALSE;
        // The frame gets the activation back (and with it the keyboard).
        if (::GetActiveWindow() == m_hWnd && m_pDockSite != NULL && m_pDockSite->m_hWnd != NULL) {
            ::SetActiveWindow(m_pDockSite->m_hWnd);
            // Wine raises the frame above the windows it owns: this one goes back on top.
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        if (m_pBar != NULL && m_pBar->m_hWnd != NULL) {
            // The window fits its bar exactly again, whatever size the system left it at.
            CRect rcBar;
            m_pBar->GetWindowRect(&rcBar);
            PlaceAt(rcBar.TopLeft());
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
