// CMiniDockFrameWnd: the small tool window that holds a floating bar.
#pragma once

#include "framework/CWnd.h"

class CControlBar;
class CFrameWnd;

// A caption over one bar, owned by the bar's frame (it stays above it and goes with it). Commands
// and notifications of the bar reach the frame as when the bar is docked. The window does not take
// the activation from the frame; dragging its caption moves the bar (and docks it when dropped at a
// side of the frame), a double click on the caption docks it again, and closing it hides the bar.
class CMiniDockFrameWnd : public CWnd
{
    DECLARE_DYNAMIC(CMiniDockFrameWnd)

public:
    CMiniDockFrameWnd();

    BOOL Create(CFrameWnd* pDockSite, CControlBar* pBar);
    // Sizes the window around its bar, the bar's top left corner at ptScreen.
    void PlaceAt(POINT ptScreen);
    // The window rectangle that holds the bar with its top left corner at ptScreen.
    CRect WindowRectAt(POINT ptScreen) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CFrameWnd* m_pDockSite;
    CControlBar* m_pBar;
};
