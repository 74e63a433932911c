// CTabCtrl: creation as a common-controls tab strip and the TCM_* wrappers.
#include "framework/windows/CTabCtrl.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::CTabCtrl() {}

CTabCtrl::~CTabCtrl() {}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    static BOOL bRegistered = FALSE;
    if (!bRegistered) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TAB_CLASSES};
        bRegistered = ::InitCommonControlsEx(&icc);
    }
    return CWnd::Create(WC_TABCONTROLA, NULL, dwStyle, rect, pParentWnd, nID);
}

LRESULT CTabCtrl::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd != NULL ? ::SendMessageA(m_hWnd, message, wParam, lParam) : -1;
}

int CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    TCITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem != NULL ? lpszItem : "");
    return InsertItem(nItem, &item);
}

int CTabCtrl::InsertItem(int nItem, TCITEMA* pTabCtrlItem)
{
    if (pTabCtrlItem == NULL || nItem < 0)
        return -1;
    return static_cast<int>(Send(TCM_INSERTITEMA, nItem, reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    return m_hWnd != NULL && Send(TCM_DELETEITEM, nItem) != 0;
}

BOOL CTabCtrl::DeleteAllItems()
{
    return m_hWnd != NULL && Send(TCM_DELETEALLITEMS) != 0;
}

int CTabCtrl::GetItemCount() const
{
    return m_hWnd != NULL ? static_cast<int>(Send(TCM_GETITEMCOUNT)) : 0;
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    return m_hWnd != NULL && lpRect != NULL && Send(TCM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)) != 0;
}

int CTabCtrl::GetCurSel() const
{
    return static_cast<int>(Send(TCM_GETCURSEL));
}

int CTabCtrl::SetCurSel(int nItem)
{
    return static_cast<int>(Send(TCM_SETCURSEL, nItem));
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect)
{
    if (m_hWnd != NULL && lpRect != NULL)
        Send(TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
}
