// CRectTracker: the tracking loop with the mouse captured and the inverted drawing of the rectangle.
#include "framework/windows/CRectTracker.h"

#include "framework/gdi/CDC.h"
#include "framework/windows/CWnd.h"

CRectTracker::CRectTracker()
    : m_nStyle(0)
{
}

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle)
    : m_rect(lpSrcRect), m_nStyle(nStyle)
{
}

CRectTracker::~CRectTracker()
{
}

void CRectTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd)
{
    CRect rc(lpRect);
    rc.NormalizeRect();
    if (pWndClipTo != NULL && pWndClipTo != pWnd)
        pWnd->MapWindowPoints(pWndClipTo, &rc);
    pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), DSTINVERT);
}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo)
{
    if (pWnd == NULL || pWnd->m_hWnd == NULL)
        return FALSE;
    CWnd* pClip = pWndClipTo != NULL && pWndClipTo->m_hWnd != NULL ? pWndClipTo : pWnd;
    // Pending paints first: they would cover the inverted rectangle and break its erasing.
    pWnd->UpdateWindow();
    if (pClip != pWnd)
        pClip->UpdateWindow();

    pWnd->SetCapture();
    if (::GetCapture() != pWnd->m_hWnd)
        return FALSE;

    // A cache DC without child clipping, so that the rectangle shows over the children as well.
    HDC hDC = ::GetDCEx(pClip->m_hWnd, NULL, DCX_CACHE);
    CDC dc;
    dc.Attach(hDC);

    const CRect rectStart = m_rect;
    CRect rectNow = m_rect;
    DrawTrackerRect(&rectNow, pClip, &dc, pWnd);

    BOOL bAccepted = FALSE;
    BOOL bDone = FALSE;
    while (!bDone) {
        MSG msg;
        BOOL bGot = ::GetMessageW(&msg, NULL, 0, 0);
        if (bGot <= 0) {
            if (bGot == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));   // leave WM_QUIT to the main loop
            break;
        }
        if (::GetCapture() != pWnd->m_hWnd)
            break;
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            CPoint pt(msg.lParam);
            if (msg.hwnd != pWnd->m_hWnd)
                ::MapWindowPoints(msg.hwnd, pWnd->m_hWnd, &pt, 1);
            CRect rc = rectStart;
            rc.OffsetRect(pt.x - point.x, pt.y - point.y);
            AdjustRect(hitMiddle, &rc);
            if (!bAllowInvert)
                rc.NormalizeRect();
            if (rc != rectNow) {
                DrawTrackerRect(&rectNow, pClip, &dc, pWnd);
                rectNow = rc;
                DrawTrackerRect(&rectNow, pClip, &dc, pWnd);
            }
            if (msg.message == WM_LBUTTONUP) {
                bAccepted = TRUE;
                bDone = TRUE;
            }
            break;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                bDone = TRUE;
            break;
        case WM_RBUTTONDOWN:
            bDone = TRUE;
            break;
        case WM_KEYUP:
        case WM_CHAR:
        case WM_RBUTTONUP:
            break;   // the keyboard and the right button belong to the drag while it lasts
        default:
            ::DispatchMessageW(&msg);
            break;
        }
    }

    DrawTrackerRect(&rectNow, pClip, &dc, pWnd);
    dc.Detach();
    ::ReleaseDC(pClip->m_hWnd, hDC);
    if (::GetCapture() == pWnd->m_hWnd)
        ::ReleaseCapture();

    if (!bAccepted || rectNow == rectStart)
        return FALSE;
    m_rect = rectNow;
    return TRUE;
}
