// TCellGeometry: the window-free arithmetic of the grid layout: position search, insets, image placement, excess.
#pragma once

#include <windows.h>

class TCellGeometry
{
public:
    // The index i with pos(i) <= value < pos(i + 1) among the entries 0..count of a non-decreasing
    // position table. A value below 0, or a count below 2, gives 0; a value at or beyond pos(count)
    // gives count. pos is any callable int -> int.
    template <class Positions>
    static int IndexFromPos(const Positions& pos, int count, int value)
    {
        if (value < 0 || count < 2)
            return 0;
        if (value >= pos(count))
            return count;
        int lo = 0, hi = count;   // pos(lo) <= value < pos(hi)
        while (hi - lo > 1) {
            int mid = lo + (hi - lo) / 2;
            if (pos(mid) <= value)
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }

    // The text rectangle inside a cell for a font of height nFontHeight (below 0: the rectangle's
    // own height). A rectangle not wider than 7 or not taller than 3 pixels collapses to an empty
    // one at its top-left corner.
    static void TextInset(RECT* pRect, int nFontHeight);

    // The rectangle of a cx x cy image inside a cell, centred as asked; a cell not wider than 7 or
    // not taller than 3 pixels collapses.
    static void ImageRect(RECT* pRect, int cx, int cy, BOOL bCentreX, BOOL bCentreY);

    // The amount by which total exceeds the available size (below 0 counts as 0); 0 when it fits.
    static int Excess(int nTotal, int nAvailable);

    // The available width (height) of the cells when a scroll bar across the other axis takes
    // nBar pixels whenever the other axis does not fit: nOtherTotal against nOtherAvailable, which
    // itself loses nOwnBar pixels when this axis does not fit and has its own bar.
    static int AvailableWithBar(int nTotal, int nAvailable, BOOL bOtherBar, int nOtherTotal,
                                int nOtherAvailable, BOOL bOwnBar, int nOwnBar, int nOtherBar);
};
