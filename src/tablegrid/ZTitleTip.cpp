// ZTitleTip: registration, showing over a cell, hiding, and passing the mouse and keys on.
#include "tablegrid/ZTitleTip.h"

#include <cstring>

#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"

namespace {

// Shows a cell's whole text in a popup laid over the cell and gets out of the way as soon as the
// user does anything. TitleTipShow measures the text, places the window, paints it directly and
// takes the mouse capture. From then on mouse moves arrive in WindowProc, while keys and clicks
// are caught earlier in PreTranslateMessage; both hide the tip and post the input to the window
// below. m_ptLast links hiding and showing: a tip hidden at one pointer position stays hidden
// until the pointer moves. Create must have succeeded before TitleTipShow does anything.
const char kClassName[] = "ZTitleTip";
BOOL g_bRegistered = FALSE;

BOOL RegisterTipClass()
{
    // The flag spares later tips the lookup. A class of this name already known to the module
    // counts as registered too, because a second RegisterClass of it would fail.
    if (g_bRegistered)
        return TRUE;
    WNDCLASSA wc;
    memset(&wc, 0, sizeof(wc));
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    if (::GetClassInfoA(hInstance, kClassName, &wc)) {
        g_bRegistered = TRUE;
        return TRUE;
    }
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    // Windows takes a system colour as a class brush when it is given as the colour index plus
    // one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = kClassName;
    g_bRegistered = ::RegisterClassA(&wc) != 0;
    return g_bRegistered;
}

} // namespace

// The tick count -1 stands for "no click yet", so the first click can't be taken for the second
// half of a double click.
ZTitleTip::ZTitleTip()
    : m_nForceShow(0), m_pOwner(NULL), m_dwLastClick(static_cast<DWORD>(-1)),
      m_nDblClickTime(::GetDoubleClickTime())
{
    ::SetRectEmpty(&m_rcHover);
    m_ptLast.x = -1;
    m_ptLast.y = -1;
    // A failed registration makes Create fail; nothing is thrown.
    RegisterTipClass();
}

ZTitleTip::~ZTitleTip()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL ZTitleTip::Create(CWnd* pOwner)
{
    // The owner is replaced even when the window exists already, so a second Create gives the same
    // tip a new owner.
    m_pOwner = pOwner;
    if (m_hWnd != NULL)
        return TRUE;
    if (!RegisterTipClass())
        return FALSE;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, NULL, WS_POPUP | WS_BORDER, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL);
}

void ZTitleTip::TitleTipShow(const RECT& rect, const char* pszText, int nIndent, const RECT* pHover,
                             const LOGFONT* pLogFont, COLORREF crText, COLORREF crBk)
{
    if (m_hWnd == NULL || ::IsRectEmpty(&rect) || IsWindowVisible())
        return;
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    // A tip that was just hidden here is not shown again until the mouse moves.
    if (ptCursor.x == m_ptLast.x && ptCursor.y == m_ptLast.y)
        return;
    HWND hOwner = m_pOwner != NULL ? m_pOwner->m_hWnd : NULL;

    m_rcHover = pHover != NULL ? *pHover : rect;
    // PtInRect leaves out the right and bottom edges. With the extra pixel a hover area ending at
    // x = 50 still holds a pointer at x = 50.
    m_rcHover.right += 1;
    m_rcHover.bottom += 1;
    if (hOwner != NULL)
        ::MapWindowPoints(hOwner, NULL, reinterpret_cast<POINT*>(&m_rcHover), 2);
    // Kept in screen coordinates until the tip is placed: the tip's client coordinates are only
    // known once it stands over the cell.

    if (::GetFocus() == NULL)
        return;

    RECT rcCell = rect;
    if (hOwner != NULL)
        ::MapWindowPoints(hOwner, NULL, reinterpret_cast<POINT*>(&rcCell), 2);

    // The blanks give the text a margin on both sides and are measured with it.
    CString strText(" ");
    strText += pszText != NULL ? pszText : "";
    strText += " ";

    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == NULL)
        return;
    // A font made here is deleted at the end; one obtained from the owner by WM_GETFONT still
    // belongs to the owner and is left alone.
    HFONT hMade = pLogFont != NULL ? ::CreateFontIndirectA(pLogFont) : NULL;
    HFONT hFont = hMade;
    if (hFont == NULL && hOwner != NULL)
        hFont = reinterpret_cast<HFONT>(::SendMessageA(hOwner, WM_GETFONT, 0, 0));
    HGDIOBJ hOldFont = hFont != NULL ? ::SelectObject(hDC, hFont) : NULL;

    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, strText, strText.GetLength(), &size);
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof(tm));
    ::GetTextMetricsA(hDC, &tm);
    int w = size.cx, o = tm.tmOverhang;

    // The text fits if it leaves the indent free at the right edge. For a cell from 100 to 200
    // with indent 3 and no overhang, a width of 90 gives 196 <= 197 and no tip; a width of 92
    // gives 198 and the tip appears.
    if (rcCell.left + 2 * nIndent + w + o <= rcCell.right - nIndent && m_nForceShow == 0) {
        // The text fits: the next call at this position tries again.
        m_ptLast.x = -1;
    } else {
        // A ForceShow serves one showing. The early returns above leave it pending for the next
        // call.
        m_nForceShow = 0;
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, rcCell.left + nIndent, rcCell.top, w + o + nIndent,
                       rcCell.bottom - rcCell.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&m_rcHover), 2);
        COLORREF bk = crBk == DefaultColor ? ::GetSysColor(COLOR_INFOBK) : crBk;
        COLORREF fg = crText == DefaultColor ? ::GetSysColor(COLOR_INFOTEXT) : crText;
        RECT rcClip;
        ::GetClipBox(hDC, &rcClip);
        HBRUSH hBrush = ::CreateSolidBrush(bk);
        HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        ::PatBlt(hDC, rcClip.left, rcClip.top, rcClip.right - rcClip.left, rcClip.bottom - rcClip.top, PATCOPY);
        ::SelectObject(hDC, hOldBrush);
        ::DeleteObject(hBrush);
        ::SetTextColor(hDC, fg);
        ::SetBkMode(hDC, TRANSPARENT);
        ::TextOutA(hDC, 0, 0, strText, strText.GetLength());
        ::SetCapture(m_hWnd);
        m_ptLast = ptCursor;
    }

    // The old font goes back first, since a font can't be deleted while it is selected into a
    // device context.
    if (hOldFont != NULL)
        ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hWnd, hDC);
    if (hMade != NULL)
        ::DeleteObject(hMade);
}

void ZTitleTip::TitleTipHide()
{
    if (m_hWnd == NULL)
        return;
    // Every move of the cursor cell hides the tip. One that is not shown holds no capture, and the
    // pointer's place is taken from the message being handled: asking for the pointer waits for
    // the display.
    if (!IsWindowVisible()) {
        DWORD dwPos = ::GetMessagePos();
        // The two halves are signed: on a monitor left of or above the main one the coordinates
        // are negative.
        m_ptLast.x = static_cast<short>(LOWORD(dwPos));
        m_ptLast.y = static_cast<short>(HIWORD(dwPos));
        return;
    }
    ::GetCursorPos(&m_ptLast);
    // The capture is released only if the tip still has it; another window may have taken it
    // meanwhile.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

// While the tip is still visible, WindowFromPoint may find the tip itself, and the owner then
// takes its place. The result is NULL if there is no owner window either, so callers check it.
HWND ZTitleTip::TargetAt(POINT ptScreen) const
{
    HWND hWnd = ::WindowFromPoint(ptScreen);
    if (hWnd == NULL || hWnd == m_hWnd)
        hWnd = m_pOwner != NULL ? m_pOwner->m_hWnd : NULL;
    return hWnd;
}

// The capture brings moves from outside the window too, so pt may lie beyond the client area. The
// tip is hidden before the target is looked up, which lets the window underneath be found.
void ZTitleTip::OnMouseMove(UINT nFlags, POINT pt)
{
    if (::PtInRect(&m_rcHover, pt))
        return;
    TitleTipHide();
    ::ClientToScreen(m_hWnd, &pt);
    HWND hTarget = TargetAt(pt);
    if (hTarget == NULL)
        return;
    // The hit test decides the form of the message: WM_MOUSEMOVE carries client coordinates of the
    // target, WM_NCMOUSEMOVE screen coordinates and the hit code.
    LRESULT nHit = ::SendMessageA(hTarget, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (nHit == HTCLIENT) {
        ::ScreenToClient(hTarget, &pt);
        ::PostMessageA(hTarget, WM_MOUSEMOVE, nFlags, MAKELPARAM(pt.x, pt.y));
    } else {
        ::PostMessageA(hTarget, WM_NCMOUSEMOVE, static_cast<WPARAM>(nHit), MAKELPARAM(pt.x, pt.y));
    }
}

LRESULT ZTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        OnMouseMove(static_cast<UINT>(wParam), pt);
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Handles messages for the tip's own window before they are dispatched. TRUE ends their handling
// here, so a key or click reaches the owner or target just by the posted message.
BOOL ZTitleTip::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == NULL || pMsg == NULL || pMsg->hwnd != m_hWnd)
        return CWnd::PreTranslateMessage(pMsg);
    HWND hOwner = m_pOwner != NULL ? m_pOwner->m_hWnd : NULL;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        TitleTipHide();
        if (hOwner != NULL)
            ::PostMessageA(hOwner, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        UINT message = pMsg->message;
        BOOL bDouble = FALSE;
        if (message == WM_LBUTTONDOWN) {
            DWORD dwNow = ::GetTickCount();
            // The window class lacks CS_DBLCLKS, so Windows reports no double clicks and they are
            // timed here. With a limit of 500 ms, clicks at ticks 1000 and 1400 make one. The
            // unsigned difference stays right when the tick count wraps.
            bDouble = m_dwLastClick != static_cast<DWORD>(-1) && dwNow - m_dwLastClick <= m_nDblClickTime;
            m_dwLastClick = dwNow;
        }
        POINT pt = {(short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)};
        ::ClientToScreen(m_hWnd, &pt);
        HWND hTarget = TargetAt(pt);
        WPARAM wParam = pMsg->wParam;
        LRESULT nHit = hTarget != NULL ? ::SendMessageA(hTarget, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) : HTNOWHERE;
        if (nHit == HTCLIENT) {
            ::ScreenToClient(hTarget, &pt);
            if (bDouble)
                message = WM_LBUTTONDBLCLK;
        } else {
            message = message == WM_LBUTTONDOWN ? (bDouble ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN)
                      : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                  : WM_NCMBUTTONDOWN;
            // Non-client messages carry the hit code in wParam in place of the key flags, and pt
            // stays in screen coordinates.
            wParam = static_cast<WPARAM>(nHit);
        }
        TitleTipHide();
        if (hTarget != NULL)
            ::PostMessageA(hTarget, message, wParam, MAKELPARAM(pt.x, pt.y));
        return TRUE;
    }
    default:
        // No focus window means that this thread has lost the keyboard focus, for instance to
        // another program: the tip goes and the message is dropped.
        if (::GetFocus() != NULL)
            return CWnd::PreTranslateMessage(pMsg);
        TitleTipHide();
        return TRUE;
    }
}
