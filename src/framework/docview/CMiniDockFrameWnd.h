// CMiniDockFrameWnd: the small tool window that holds a floating bar.
#pragma once

#include "framework/windows/CWnd.h"

class CControlBar;
class CFrameWnd;

// A caption over one bar, owned by the bar's frame (it stays above it and goes with it). Commands
// and notifications of the bar reach the frame as when the bar is docked. The window does not take
// the activation from the frame; dragging its caption moves the bar (and docks it when dropped at a
// side of the frame), a double click on the caption docks it again, and closing it hides the bar.
// A bar with CBRS_SIZE_DYNAMIC can be sized by the window's border: its buttons flow into rows. The
// caption looks active while the frame is.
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

    // The frame became active or inactive: the caption follows.
    void SetFrameActive(BOOL bActive);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL IsSizable() const;
    DWORD WindowStyle() const;
    CRect Margins() const;
    CSize FrameSize() const;   // the margins' sums
    void FitBar();
    void SnapSizing(UINT nEdge, RECT* prc);

    CFrameWnd* m_pDockSite;
    CControlBar* m_pBar;
    BOOL m_bFrameActive;
    BOOL m_bSizing;    // the user drags the border (the system's sizing loop runs)
    BOOL m_bPlacing;   // the window is being sized around the bar, not by the user
};
