// CStatic: the system STATIC control as a CWnd.
#pragma once

#include "framework/windows/CWnd.h"

// Made by Create as a window of the system STATIC class, or bound to an existing static with
// SubclassWindow / SubclassDlgItem.
class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic();
    ~CStatic() override;

    using CWnd::Create;
    // A child static (WS_CHILD is added) showing lpszText, with the control id nID.
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
};
