// CControlBar: a bar along a side of the frame (toolbar, status bar) and its bar styles.
#pragma once

#include "framework/gdi/CSize.h"
#include "framework/windows/CWnd.h"

class CFrameWnd;
class CMiniDockFrameWnd;

// Bar styles (kept by the bar object, not window styles).
const DWORD CBRS_ALIGN_LEFT = 0x0400;
const DWORD CBRS_ALIGN_TOP = 0x1000;
const DWORD CBRS_ALIGN_RIGHT = 0x0800;
const DWORD CBRS_ALIGN_BOTTOM = 0x2000;
const DWORD CBRS_ALIGN_ANY = 0x3C00;
const DWORD CBRS_TOP = CBRS_ALIGN_TOP;
const DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
const DWORD CBRS_TOOLTIPS = 0x0010;      // the buttons show their tooltip texts
const DWORD CBRS_FLYBY = 0x0020;         // the status bar shows the prompt of the button under the mouse
const DWORD CBRS_SIZE_DYNAMIC = 0x0040;  // may be resized when floating
const DWORD CBRS_ALL = 0xFFFF;

// A bar is a child of the frame; the frame places it at its side and the view in the rest. A
// floating bar stands in a tool window of its own (CMiniDockFrameWnd) owned by the frame.
class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    // Sides the bar may be docked at (CBRS_ALIGN_*). The bar stays docked at its own side.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockingStyle() const { return m_dwDockStyle; }

    // The height the bar needs along the top or bottom for the given width.
    virtual int CalcHeight(int nWidth) = 0;
    // The width the bar needs along the left or right side; the base: as along the top.
    virtual int CalcWidth(int nHeight) { return CalcHeight(nHeight); }
    BOOL IsVertical() const { return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0; }
    // Moves the bar to another side of its frame (one CBRS_ALIGN_* bit).
    virtual void SetAlignment(DWORD dwAlign) { m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwAlign; }
    // Asks pTarget's command routing for the state of each button or pane.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) = 0;

    // Floating: the size of the bar in its own window (laid out as along the top).
    virtual CSize CalcFloatingSize() { return CSize(200, CalcHeight(200)); }
    // A bar with CBRS_SIZE_DYNAMIC: the size it takes when its window is sized to szWanted (the
    // width decides, or the height when bByHeight), and the width it keeps from then on.
    virtual CSize CalcFloatingSizeFor(CSize szWanted, BOOL bByHeight) { return CalcFloatingSize(); }
    virtual void SetFloatingWidth(int nWidth) {}
    // Lays the bar out as it stands in its floating window.
    virtual void ApplyFloatingLayout() {}
    // A press on the floating window's caption at ptScreen: the bar follows the mouse (a bar that
    // cannot be dragged ignores it).
    virtual void BeginFloatingDrag(POINT ptScreen) {}
    // The frame the bar is docked in or floats over; the tool window while it floats (else NULL).
    CFrameWnd* GetDockSite() const { return m_pDockSite; }
    CMiniDockFrameWnd* GetFloatingFrame() const { return m_pFloatFrame; }
    BOOL IsFloating() const;
    // The side the bar was docked at last (where a double click on the floating caption puts it).
    DWORD GetDockedSide() const { return m_dwDockedSide; }

protected:
    friend class CFrameWnd;

    DWORD m_dwStyle;
    DWORD m_dwDockStyle;
    CFrameWnd* m_pDockSite;              // not owned
    CMiniDockFrameWnd* m_pFloatFrame;    // owned, made when the bar first floats
    DWORD m_dwDockedSide;
};
