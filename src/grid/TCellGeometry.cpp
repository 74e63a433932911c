// TCellGeometry: the window-free arithmetic of the grid layout.
#include "grid/TCellGeometry.h"

void TCellGeometry::TextInset(RECT* pRect, int nFontHeight)
{
    int width = pRect->right - pRect->left;
    int height = pRect->bottom - pRect->top;
    // The side insets take 8 pixels in all, so at a width of 7 the right edge would end up left of
    // the left one.
    if (width <= 7 || height <= 3) {
        pRect->right = pRect->left;
        pRect->bottom = pRect->top;
        return;
    }
    pRect->left += 4;
    pRect->right -= 4;
    // A negative font height makes d 0, so the fixed insets below apply. With height 20 and font
    // 13, d is 7 and the text spans 3 to 16 after the final shift up.
    int f = nFontHeight < 0 ? height : nFontHeight;
    int d = height - f;
    if (d > 3) {
        pRect->top += (d + 1) / 2;
        pRect->bottom = pRect->top + f;
    } else {
        pRect->top += 2;
        pRect->bottom -= 1;
    }
    pRect->top -= 1;
    pRect->bottom -= 1;
}

void TCellGeometry::ImageRect(RECT* pRect, int cx, int cy, BOOL bCentreX, BOOL bCentreY)
{
    int width = pRect->right - pRect->left;
    int height = pRect->bottom - pRect->top;
    if (width <= 7 || height <= 3) {
        pRect->right = pRect->left;
        pRect->bottom = pRect->top;
        return;
    }
    // With 7 or fewer pixels to spare, centring is ignored and the rectangle can be narrower than
    // cx: width 20 and cx 16 give 4 to 18.
    if (width - cx > 7) {
        pRect->left += bCentreX ? (width - cx) / 2 : 4;
        pRect->right = pRect->left + cx;
    } else {
        pRect->left += 4;
        pRect->right -= 2;
    }
    if (height - cy > 3) {
        pRect->top += bCentreY ? (height - cy) / 2 : 2;
        pRect->bottom = pRect->top + cy;
    } else {
        pRect->top += 2;
        pRect->bottom -= 1;
    }
    pRect->top -= 1;
    pRect->bottom -= 1;
}

int TCellGeometry::Excess(int nTotal, int nAvailable)
{
    if (nAvailable < 0)
        nAvailable = 0;
    return nTotal > nAvailable ? nTotal - nAvailable : 0;
}

int TCellGeometry::AvailableWithBar(int nTotal, int nAvailable, BOOL bOtherBar, int nOtherTotal,
                                    int nOtherAvailable, BOOL bOwnBar, int nOwnBar, int nOtherBar)
{
    if (bOtherBar) {
        // One bar can force the other: 100 against 90 overflows, so a 16-pixel own bar cuts the
        // other axis from 90 to 74; a total of 80 there no longer fits, and nOtherBar is deducted
        // here.
        int other = nOtherAvailable - (nTotal > nAvailable && bOwnBar ? nOwnBar : 0);
        if (nOtherTotal > other)
            nAvailable -= nOtherBar;
    }
    return nAvailable;
}
