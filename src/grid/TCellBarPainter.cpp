// TCellBarPainter: the track and thumb of a themed scroll bar drawn into a bitmap and copied to the
// window's non-client area.
#include "grid/TCellBarPainter.h"

#include <uxtheme.h>
#include <vssym32.h>

namespace {

BOOL IsWine()
{
    HMODULE hNtDll = ::GetModuleHandleA("ntdll.dll");
    return hNtDll != NULL && ::GetProcAddress(hNtDll, "wine_get_version") != NULL;
}

// A 32-bit top-down bitmap selected into a memory DC for the time of one paint.
class CBarBitmap
{
public:
    CBarBitmap(int cx, int cy) : m_hDC(::CreateCompatibleDC(NULL)), m_hBitmap(NULL), m_hOld(NULL)
    {
        BITMAPINFO bi;
        ZeroMemory(&bi, sizeof(bi));
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* pBits = NULL;
        if (m_hDC != NULL)
            m_hBitmap = ::CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
        if (m_hBitmap != NULL)
            m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    }
    ~CBarBitmap()
    {
        if (m_hOld != NULL)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hBitmap != NULL)
            ::DeleteObject(m_hBitmap);
        if (m_hDC != NULL)
            ::DeleteDC(m_hDC);
    }
    HDC GetDC() const { return m_hBitmap != NULL ? m_hDC : NULL; }

private:
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// The states of the bar as a whole that leave it to the system, and those of its parts (the arrows,
// the page areas and the thumb); a page area of no size is invisible, which changes nothing here.
const DWORD kBarStates = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE |
                         STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED;
const DWORD kPartStates = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED;

} // namespace

namespace TCellBarPainter {

BOOL IsAvailable()
{
    static const BOOL s_bWine = IsWine();
    return s_bWine && ::IsAppThemed() && ::IsThemeActive();
}

BOOL PaintTrack(HWND hWnd, int nBar, const SCROLLBARINFO& info)
{
    if (hWnd == NULL || (nBar != SB_VERT && nBar != SB_HORZ) || !IsAvailable())
        return FALSE;
    if ((info.rgstate[0] & kBarStates) != 0)
        return FALSE;
    for (int i = 1; i <= CCHILDREN_SCROLLBAR; ++i) {
        if ((info.rgstate[i] & kPartStates) != 0)
            return FALSE;
    }
    // A bar under the pointer may show its hover look. The pointer's place is the one of the
    // message being handled (asking for the pointer itself waits for the display).
    DWORD dwPos = ::GetMessagePos();
    POINT ptCursor = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
    if (::PtInRect(&info.rcScrollBar, ptCursor))
        return FALSE;

    BOOL bVert = nBar == SB_VERT;
    int cx = info.rcScrollBar.right - info.rcScrollBar.left;
    int cy = info.rcScrollBar.bottom - info.rcScrollBar.top;
    int nArrow = ::GetSystemMetrics(bVert ? SM_CYVSCROLL : SM_CXHSCROLL);
    int nLength = bVert ? cy : cx;
    int nThumbTop = info.xyThumbTop, nThumbBottom = info.xyThumbBottom;
    if (cx <= 0 || cy <= 0 || nLength < 2 * nArrow || nThumbTop < nArrow || nThumbBottom > nLength - nArrow ||
        nThumbBottom <= nThumbTop)
        return FALSE;

    HTHEME hTheme = ::OpenThemeData(hWnd, L"SCROLLBAR");
    if (hTheme == NULL)
        return FALSE;
    // The track between the arrows, in the bitmap's coordinates (which start at the first arrow).
    int nTrack = nLength - 2 * nArrow;
    CBarBitmap bitmap(bVert ? cx : nTrack, bVert ? nTrack : cy);
    HDC hMem = bitmap.GetDC();
    BOOL bDone = FALSE;
    if (hMem != NULL) {
        auto span = [&](int nFrom, int nTo) {
            RECT rc;
            if (bVert)
                ::SetRect(&rc, 0, nFrom - nArrow, cx, nTo - nArrow);
            else
                ::SetRect(&rc, nFrom - nArrow, 0, nTo - nArrow, cy);
            return rc;
        };
        RECT rcUpper = span(nArrow, nThumbTop), rcThumb = span(nThumbTop, nThumbBottom),
             rcLower = span(nThumbBottom, nLength - nArrow);
        ::DrawThemeBackground(hTheme, hMem, bVert ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, SCRBS_NORMAL, &rcUpper,
                              NULL);
        ::DrawThemeBackground(hTheme, hMem, bVert ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, SCRBS_NORMAL, &rcThumb, NULL);
        // The gripper, centred, when the thumb is long enough for it.
        int nGripper = bVert ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ;
        SIZE size = {0, 0};
        if (SUCCEEDED(::GetThemePartSize(hTheme, hMem, nGripper, SCRBS_NORMAL, NULL, TS_TRUE, &size))) {
            int nThumb = nThumbBottom - nThumbTop;
            if ((bVert ? size.cy : size.cx) <= nThumb) {
                RECT rcGripper;
                if (bVert) {
                    rcGripper.left = (cx - size.cx) / 2;
                    rcGripper.top = rcThumb.top + (nThumb - size.cy) / 2;
                } else {
                    rcGripper.left = rcThumb.left + (nThumb - size.cx) / 2;
                    rcGripper.top = (cy - size.cy) / 2;
                }
                rcGripper.right = rcGripper.left + size.cx;
                rcGripper.bottom = rcGripper.top + size.cy;
                ::DrawThemeBackground(hTheme, hMem, nGripper, SCRBS_NORMAL, &rcGripper, NULL);
            }
        }
        ::DrawThemeBackground(hTheme, hMem, bVert ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, SCRBS_NORMAL, &rcLower,
                              NULL);

        RECT rcWindow;
        HDC hDC = ::GetWindowRect(hWnd, &rcWindow) ? ::GetWindowDC(hWnd) : NULL;
        if (hDC != NULL) {
            int x = info.rcScrollBar.left - rcWindow.left + (bVert ? 0 : nArrow);
            int y = info.rcScrollBar.top - rcWindow.top + (bVert ? nArrow : 0);
            bDone = ::BitBlt(hDC, x, y, bVert ? cx : nTrack, bVert ? nTrack : cy, hMem, 0, 0, SRCCOPY);
            ::ReleaseDC(hWnd, hDC);
        }
    }
    ::CloseThemeData(hTheme);
    return bDone;
}

} // namespace TCellBarPainter
