// CDC: a device context, deleted by the object when the object created it.
#include "framework/gdi/CDC.h"

#include "framework/gdi/CBrush.h"
#include "framework/gdi/CPen.h"
#include "framework/gdi/CRgn.h"

// Wraps the GDI calls on one device context, held in m_hDC, and keeps in m_bOwned whether this
// object must delete it. CreateCompatibleDC makes an owned DC, Attach borrows one, and Detach
// clears both fields. The other methods check m_hDC first and, without a DC, return a failure or
// zero value or do nothing. The typed SelectObject overloads go through the HGDIOBJ one and turn
// the replaced handle back into an object.
IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::CDC()
    : m_hDC(NULL), m_bOwned(FALSE)
{
}

CDC::~CDC()
{
    if (m_bOwned)
        DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != NULL)
        return FALSE;
    HDC hDC = ::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL);
    if (hDC == NULL)
        return FALSE;
    // A new memory DC starts with a one-by-one monochrome bitmap, so a caller must select its own
    // bitmap before drawing anything useful.
    m_hDC = hDC;
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL || !m_bOwned)
        return FALSE;
    // Detach clears m_hDC and m_bOwned before the handle is deleted, so the destructor cannot
    // delete it a second time.
    HDC hDC = Detach();
    return ::DeleteDC(hDC);
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == NULL || m_hDC != NULL)
        return FALSE;
    m_hDC = hDC;
    m_bOwned = FALSE;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = NULL;
    m_bOwned = FALSE;
    return hDC;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont == NULL || pFont->m_hObject == NULL)
        return NULL;
    // m_hObject is an HGDIOBJ, so this picks the untyped overload and does not recurse. A
    // temporary wrapper returned here lasts only until CGdiObject::DeleteTempMap.
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (m_hDC == NULL || hObject == NULL)
        return NULL;
    HGDIOBJ hOld = ::SelectObject(m_hDC, hObject);
    // GDI reports failure as HGDI_ERROR for a region and as NULL for other objects; callers see
    // NULL for both.
    if (hOld == HGDI_ERROR)
        return NULL;
    return hOld;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    if (m_hDC == NULL || lpMetrics == NULL)
        return FALSE;
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    // Both ends of the range count, so lpBuffer needs nLastChar - nFirstChar + 1 entries: 65 to 67
    // stores three widths.
    if (m_hDC == NULL || lpBuffer == NULL || nLastChar < nFirstChar)
        return FALSE;
    return ::GetCharWidth(m_hDC, nFirstChar, nLastChar, lpBuffer);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (pPen == NULL || pPen->m_hObject == NULL)
        return NULL;
    return CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush == NULL || pBrush->m_hObject == NULL)
        return NULL;
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->m_hObject)));
}

int CDC::SaveDC()
{
    return m_hDC != NULL ? ::SaveDC(m_hDC) : 0;
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    // Restoring an older state also discards the states saved after it.
    return m_hDC != NULL && ::RestoreDC(m_hDC, nSavedDC);
}

int CDC::SetMapMode(int nMapMode)
{
    return m_hDC != NULL ? ::SetMapMode(m_hDC, nMapMode) : 0;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Preset to the origin, so the result is (0, 0) rather than garbage when there is no DC.
    POINT old = {0, 0};
    if (m_hDC != NULL)
        ::SetViewportOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetViewportOrg() const
{
    POINT org = {0, 0};
    if (m_hDC != NULL)
        ::GetViewportOrgEx(m_hDC, &org);
    return CPoint(org);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT old = {0, 0};
    if (m_hDC != NULL)
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return CPoint(old);
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    if (m_hDC != NULL)
        ::DPtoLP(m_hDC, lpPoints, nCount);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    // A RECT has the layout of two POINTs, left/top then right/bottom, so both corners convert in
    // one call.
    DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    if (m_hDC != NULL)
        ::LPtoDP(m_hDC, lpPoints, nCount);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // The corners are converted but not reordered: in a mapping mode whose y axis points up,
    // bottom can come out smaller than top.
    LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

int CDC::SetBkMode(int nBkMode)
{
    return m_hDC != NULL ? ::SetBkMode(m_hDC, nBkMode) : 0;
}

int CDC::GetBkMode() const
{
    return m_hDC != NULL ? ::GetBkMode(m_hDC) : 0;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    // CLR_INVALID is also what GDI itself returns on failure, so callers need only one check.
    return m_hDC != NULL ? ::SetBkColor(m_hDC, crColor) : CLR_INVALID;
}

COLORREF CDC::GetBkColor() const
{
    return m_hDC != NULL ? ::GetBkColor(m_hDC) : CLR_INVALID;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return m_hDC != NULL ? ::SetTextColor(m_hDC, crColor) : CLR_INVALID;
}

COLORREF CDC::GetTextColor() const
{
    return m_hDC != NULL ? ::GetTextColor(m_hDC) : CLR_INVALID;
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    if (m_hDC == NULL)
        return ERROR;
    // A CRgn object that holds no handle acts like a NULL pRgn and removes the clip region.
    return ::SelectClipRgn(m_hDC, pRgn != NULL ? static_cast<HRGN>(pRgn->m_hObject) : NULL);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    if (m_hDC == NULL)
        return ERROR;
    // GDI accepts a NULL region here only with RGN_COPY, which resets the clipping; other modes
    // need a real region.
    return ::ExtSelectClipRgn(m_hDC, pRgn != NULL ? static_cast<HRGN>(pRgn->m_hObject) : NULL, nMode);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    return m_hDC != NULL ? ::IntersectClipRect(m_hDC, x1, y1, x2, y2) : ERROR;
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    // lpRect is read before the DC is checked, so it must not be NULL.
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    if (m_hDC == NULL)
        return ERROR;
    return ::ExcludeClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    // Emptied so that a caller who ignores the result still reads a defined rectangle.
    if (m_hDC == NULL) {
        ::SetRectEmpty(lpRect);
        return ERROR;
    }
    return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    return m_hDC != NULL && lpRect != NULL && ::RectVisible(m_hDC, lpRect);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return m_hDC != NULL && ::PtVisible(m_hDC, x, y);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor)
{
    if (m_hDC == NULL || lpRect == NULL)
        return;
    // ExtTextOut with ETO_OPAQUE and no text fills the rectangle with the background colour, which
    // saves creating a brush. The old colour is put back afterwards.
    COLORREF crOld = ::SetBkColor(m_hDC, crColor);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, crOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor)
{
    // Turns a size into edges: (10, 20) with size 5 by 3 gives right 15 and bottom 23. Those edges
    // are exclusive, so columns 10 to 14 are filled.
    RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(&rc, crColor);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (m_hDC != NULL && lpRect != NULL && pBrush != NULL)
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF crTopLeft, COLORREF crBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               crTopLeft, crBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight)
{
    if (cx <= 0 || cy <= 0)
        return;
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to crBottomRight. For 4 by 3 at (0, 0), the top covers x 0 to 2, the left y 0 to 1, the
    // right column x = 3 over y 0 to 2, and the bottom row y = 2 over x 0 to 3.
    FillSolidRect(x, y, cx - 1, 1, crTopLeft);
    FillSolidRect(x, y, 1, cy - 1, crTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, crBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, crBottomRight);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {0, 0};
    if (m_hDC != NULL)
        ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

BOOL CDC::LineTo(int x, int y)
{
    return m_hDC != NULL && ::LineTo(m_hDC, x, y);
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (m_hDC == NULL || lpszString == NULL || lpRect == NULL)
        return 0;
    // With DT_CALCRECT in nFormat, GDI draws nothing and writes the measured size into lpRect,
    // which is why it is not const. An nCount of -1 means a null-terminated string.
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount)
{
    return m_hDC != NULL && lpszString != NULL && ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    if (m_hDC != NULL && lpszString != NULL)
        ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return CSize(size);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return m_hDC != NULL && ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A NULL source is valid for raster operations that use none, such as BLACKNESS.
    return m_hDC != NULL && ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL,
                                     xSrc, ySrc, dwRop);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // GDI also returns CLR_INVALID for a point outside the clipping region, so that value need not
    // mean a missing DC.
    return m_hDC != NULL ? ::GetPixel(m_hDC, x, y) : CLR_INVALID;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return m_hDC != NULL ? ::SetPixel(m_hDC, x, y, crColor) : CLR_INVALID;
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate,
                   LPRECT lpRectUpdate)
{
    // ScrollDC modifies an existing region instead of creating one, so pRgnUpdate must already
    // hold a region to receive the uncovered area.
    return m_hDC != NULL &&
           ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip,
                      pRgnUpdate != NULL ? static_cast<HRGN>(pRgnUpdate->m_hObject) : NULL, lpRectUpdate);
}
