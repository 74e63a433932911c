// CRectTracker: a rectangle the user drags with the mouse, drawn inverted while the mouse is captured.
#pragma once

#include <windows.h>

#include "framework/gdi/CRect.h"

class CDC;
class CWnd;

// Track captures the mouse and runs its own message loop: the rectangle follows the mouse from the
// point where the drag started (AdjustRect may reshape it after every move) and is drawn inverted
// in the clip window. Releasing the left button accepts the new rectangle; Esc, the right button
// or losing the capture cancel and keep the old one. Other messages are dispatched as usual.
class CRectTracker
{
public:
    enum StyleFlags {
        solidLine = 1,      // the rectangle's look while it is tracked
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32
    };
    // The part of the rectangle a drag moves; a tracker of this kind moves it whole.
    enum TrackerHit { hitNothing = -1, hitMiddle = 8 };

    CRectTracker();
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);
    virtual ~CRectTracker();

    CRectTracker(const CRectTracker&) = delete;
    CRectTracker& operator=(const CRectTracker&) = delete;

    // Tracks a drag that started at point (client coordinates of pWnd, as m_rect is). The bar is
    // drawn in pWndClipTo (NULL: pWnd), over its children. bAllowInvert keeps a rectangle turned
    // inside out instead of normalising it. TRUE when the left button was released after the
    // rectangle moved (m_rect holds the new one); FALSE when cancelled or released in place.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = NULL);

    // Reshapes the rectangle after a mouse move; the default leaves it as it is.
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    // Draws (and, called again with the same rectangle, erases) the tracked rectangle: lpRect is
    // in client coordinates of pWnd, pDC a DC of pWndClipTo. The default inverts the rectangle.
    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);

    CRect m_rect;     // client coordinates of the tracking window
    UINT m_nStyle;    // StyleFlags
};
