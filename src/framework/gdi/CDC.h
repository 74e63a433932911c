// CDC: a device context, deleted by the object when the object created it.
#pragma once

#include "framework/gdi/CFont.h"
#include "framework/gdi/CRect.h"

class CPen;
class CBrush;
class CRgn;

// A DC made by CreateCompatibleDC belongs to the object and is deleted with it; an attached DC is
// borrowed (the code that got it, or a derived class, releases it) and is never deleted here.
class CDC : public CObject
{
    DECLARE_DYNCREATE(CDC)

public:
    CDC();
    ~CDC() override;

    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // A memory DC compatible with pDC, or with the screen for NULL. FALSE on failure or when this
    // object holds a DC already.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the DC this object created. FALSE when there is none or the DC is borrowed.
    BOOL DeleteDC();

    // Borrows hDC; FALSE for NULL or when this object holds a DC already.
    BOOL Attach(HDC hDC);
    // Lets go of the DC without deleting it and returns it.
    HDC Detach();

    // Selects the font and returns the one it replaced (its owner, or a temporary wrapper);
    // NULL for a NULL font, without a DC, or on failure.
    CFont* SelectObject(CFont* pFont);
    // Selects any GDI object; returns the one it replaced, NULL on failure.
    HGDIOBJ SelectObject(HGDIOBJ hObject);

    // Select a pen or brush; return the one replaced (its owner, or a temporary wrapper), NULL
    // for NULL, without a DC, or on failure.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);

    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    // Widths of the characters nFirstChar..nLastChar into lpBuffer.
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;

    // --- state: saved-state number, 0 on failure; RestoreDC(-1) restores the last saved ---
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // --- coordinates (the old values are returned) ---
    int SetMapMode(int nMapMode);
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;

    // --- colours and modes (the old values are returned) ---
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;

    // --- clipping: region types (NULLREGION ...), ERROR on failure ---
    // The region is in device units; NULL removes the clip region.
    int SelectClipRgn(CRgn* pRgn);
    int SelectClipRgn(CRgn* pRgn, int nMode);
    int IntersectClipRect(int x1, int y1, int x2, int y2);   // logical units
    int IntersectClipRect(LPCRECT lpRect);
    int ExcludeClipRect(LPCRECT lpRect);
    int GetClipBox(LPRECT lpRect) const;
    BOOL RectVisible(LPCRECT lpRect) const;
    BOOL PtVisible(int x, int y) const;

    // --- drawing ---
    // Fills with a colour; the DC's background colour is left as it was.
    void FillSolidRect(LPCRECT lpRect, COLORREF crColor);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // A one-pixel frame: crTopLeft along the top and left edges, crBottomRight along the right and
    // bottom edges.
    void Draw3dRect(LPCRECT lpRect, COLORREF crTopLeft, COLORREF crBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    BOOL ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate,
                  LPRECT lpRectUpdate);

private:
    BOOL m_bOwned;   // m_hDC was created here and is deleted here
};
