// ZTitleTip: the popup that shows a cell's whole text over the cell while the text does not fit.
#pragma once

#include <windows.h>

#include "framework/windows/CWnd.h"

// While shown the tip holds the mouse capture; the first move off the cell, any click and any key
// hide it and are passed on (posted) to the window underneath, so that the tip never gets in the
// way of its owner.
class ZTitleTip : public CWnd
{
public:
    // Registers the window class "ZTitleTip" once per process.
    ZTitleTip();
    ~ZTitleTip() override;

    // Stores the owner and makes the tip's top-level window (hidden). FALSE when the class could
    // not be registered or the window not be made.
    virtual BOOL Create(CWnd* pOwner);

    // rect: the cell in the owner's client coordinates; indent: horizontal text offset; pHover: the
    // area (owner's client coordinates) the mouse may move in without hiding the tip, NULL for the
    // cell; pLogFont NULL: the owner's WM_GETFONT font; colours 0xFF000000: the system's tip colours.
    void TitleTipShow(const RECT& rect, const char* pszText, int nIndent, const RECT* pHover,
                      const LOGFONT* pLogFont, COLORREF crText, COLORREF crBk);
    // Releases the capture, remembers the cursor position and hides the tip.
    void TitleTipHide();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The next TitleTipShow shows the tip even if the text fits.
    void ForceShow() { m_nForceShow = 1; }
    CWnd* GetTipOwner() const { return m_pOwner; }
    // The hover rectangle in the tip's client coordinates.
    const RECT& GetHoverRect() const { return m_rcHover; }

    // The system default colour of TitleTipShow's colour arguments.
    static const COLORREF DefaultColor = 0xFF000000;

protected:
    void OnMouseMove(UINT nFlags, POINT ptClient);
    // The window under a screen point, the owner in place of the tip itself.
    HWND TargetAt(POINT ptScreen) const;

    int m_nForceShow;
    CWnd* m_pOwner;          // not owned
    RECT m_rcHover;
    DWORD m_dwLastClick;
    UINT m_nDblClickTime;
    POINT m_ptLast;          // x = -1: forgotten
};
