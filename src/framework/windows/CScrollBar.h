// CScrollBar: a scroll bar control (class "SCROLLBAR") and its SB_CTL operations.
#pragma once

#include "framework/windows/CWnd.h"

class CScrollBar : public CWnd
{
    DECLARE_DYNCREATE(CScrollBar)

public:
    CScrollBar();
    ~CScrollBar() override;

    // A child scroll bar; SBS_HORZ or SBS_VERT in dwStyle chooses its direction.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
};
