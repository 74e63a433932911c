// CToolBar: the common-controls toolbar made from a toolbar resource and its bitmap.
#pragma once

#include <vector>

#include "framework/docview/CControlBar.h"

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    // dwStyle: window styles (WS_CHILD, WS_VISIBLE) and bar styles (CBRS_*).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = 0xE800 /* AFX_IDW_TOOLBAR */);
    // The buttons of the toolbar resource nIDResource (button size, ids; 0 = separator) with the
    // images of bitmap nIDResource, one per button, left to right. FALSE when either is missing.
    BOOL LoadToolBar(UINT nIDResource);

    int GetButtonCount() const;
    UINT GetItemID(int nIndex) const;   // 0 for a separator or a bad index
    // TB_ENABLEBUTTON/TB_ISBUTTONENABLED by command id.
    BOOL IsButtonEnabled(UINT nID) const;

    int CalcHeight(int nWidth) override;
    int CalcWidth(int nHeight) override;
    // Along the left or right side the buttons stand in one column.
    void SetAlignment(DWORD dwAlign) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The side of the frame's client area nearest to a screen point that the bar may dock at.
    DWORD DockSideAt(POINT ptScreen) const;
    // Where a drag released at a screen point puts the bar: the side whose docking band (the
    // bar's thickness and a little more, inside or outside the frame's client area) holds the
    // point, or 0: floating there.
    DWORD DropSideAt(POINT ptScreen) const;

    // Floating, the buttons stand in rows no wider than the width the user sized the bar to (at
    // first all in one row); a separator where a row ends is left out.
    CSize CalcFloatingSize() override;
    // The floating bar's size nearest to the one the user drags its window to: rows as wide as
    // szWanted allows; bByHeight: the height was dragged, so the rows' count that fits it best.
    CSize CalcFloatingSizeFor(CSize szWanted, BOOL bByHeight) override;
    void SetFloatingWidth(int nWidth) override;
    void ApplyFloatingLayout() override;
    void BeginFloatingDrag(POINT ptScreen) override;

private:
    // Dragging the bar by a place between or beside its buttons (or a floating bar by its
    // caption) docks it at the side it is dropped at, or lets it float where it is dropped.
    // ptGrab: the mouse's place relative to the bar's top left corner while it floats.
    void BeginDrag(POINT ptScreen, POINT ptGrab);
    void TrackDrag(POINT ptScreen);
    void EndDrag(BOOL bDrop);
    void DrawDragFrame();
    CRect DockRectFor(DWORD dwSide) const;
    CRect FloatRectAt(POINT ptScreen) const;   // the floating window for the mouse at ptScreen
    CRect DragRectFor(DWORD dwSide, POINT ptScreen) const;

    struct RowBreaks {
        CSize size;                 // of the bar
        std::vector<BYTE> wraps;    // per item: a row ends after it
        std::vector<BYTE> hidden;   // per item: a separator where a row ends
    };
    RowBreaks LayoutRows(int nWidth);
    void SetItemStates(const std::vector<BYTE>& wraps, const std::vector<BYTE>& hidden);

    HBITMAP m_hBitmap;   // owned: the images given to the control
    int m_nFloatWidth;   // the widest row of the floating bar; INT_MAX: all in one row
    BOOL m_bDragging;
    DWORD m_dwDragSide;  // the side the drag would dock at; 0: floating
    CRect m_rcDrag;      // the outline shown, in screen coordinates
    CPoint m_ptGrab;     // the mouse's place in the floating bar while it is dragged
};
