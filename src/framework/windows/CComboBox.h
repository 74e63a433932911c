// CComboBox: the system COMBOBOX control as a CWnd, with wrappers of its CB_* messages.
#pragma once

#include "framework/windows/CWnd.h"

// Made by Create as a window of the system COMBOBOX class. Every wrapper sends its message to the
// window; without a window it does nothing and answers CB_ERR (or 0 / FALSE).
class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox();
    ~CComboBox() override;

    using CWnd::Create;
    // A child combo box (WS_CHILD is added) with the control id nID.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // With CBS_HASSTRINGS the text is copied; otherwise lpszString travels as the item's data.
    int AddString(LPCSTR lpszString);
    int InsertString(int nIndex, LPCSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // nIndex -1: the selection field.
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    void GetDroppedControlRect(LPRECT lprect) const;

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};
