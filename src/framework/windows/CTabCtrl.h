// CTabCtrl: the common-controls tab strip as a CWnd.
#pragma once

#include "framework/windows/CWnd.h"

#include <commctrl.h>

// Made by Create (the tab class is registered on first use). Item indexes count from 0; every
// wrapper answers -1 / FALSE without a window.
class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)

public:
    CTabCtrl();
    ~CTabCtrl() override;

    using CWnd::Create;
    // A child tab strip (WS_CHILD is added) with the control id nID.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Inserts a text item before nItem (past the end: appended); its index, -1 on failure.
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, TCITEMA* pTabCtrlItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;

    // The selected item, -1 when none.
    int GetCurSel() const;
    // Selects nItem without notifying the parent; the previous selection, -1 when none or on failure.
    int SetCurSel(int nItem);

    // bLarger FALSE: the display area inside the window rectangle lpRect; TRUE: the window
    // rectangle around the display area lpRect.
    void AdjustRect(BOOL bLarger, LPRECT lpRect);

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};
