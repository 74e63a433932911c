// TCellSizeTracker: construction of the sizing bar and its confinement to one axis.
#include "grid/TCellSizeTracker.h"

// Lays the bar at the given point, then AdjustRect rebuilds each rectangle from the stored extent
// and thickness, so only left or top stays free.
TCellSizeTracker::TCellSizeTracker(POINT point, int nLow, int nHigh, BOOL bVertical, int nThickness, UINT nStyle)
    : Orientation(bVertical ? 1 : 0), Low(nLow), High(nHigh), Thickness(nThickness)
{
    m_nStyle = nStyle;
    if (bVertical)
        m_rect.SetRect(point.x, nLow, point.x + nThickness, nHigh);
    else
        m_rect.SetRect(nLow, point.y, nHigh, point.y + nThickness);
}

void TCellSizeTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
    // With Low 0, High 200 and Thickness 2, {57, 9, 80, 30} becomes {57, 0, 59, 200}.
    if (Orientation == 1) {
        lpRect->top = Low;
        lpRect->bottom = High;
        lpRect->right = lpRect->left + Thickness;
    } else {
        lpRect->left = Low;
        lpRect->right = High;
        lpRect->bottom = lpRect->top + Thickness;
    }
}
