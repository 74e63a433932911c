// TCellSizeTracker: the bar of fixed thickness that a header drag moves along one axis.
#pragma once

#include "framework/windows/CRectTracker.h"

class TCellSizeTracker : public CRectTracker
{
public:
    // A vertical bar (bVertical, it moves sideways) {p.x, low, p.x + thickness, high}, or a
    // horizontal one {low, p.y, high, p.y + thickness}.
    TCellSizeTracker(POINT point, int nLow, int nHigh, BOOL bVertical, int nThickness, UINT nStyle);

    // Keeps the bar on its axis: after every move only the coordinate along the drag changes.
    void AdjustRect(int nHandle, LPRECT lpRect) override;

    int Orientation;   // 1: vertical bar (moves horizontally); 0: horizontal bar (moves vertically)
    int Low;           // the bar's extent across the drag
    int High;
    int Thickness;     // the bar's width (vertical) or height (horizontal)
};
