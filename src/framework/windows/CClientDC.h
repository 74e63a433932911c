// CClientDC: the DC of a window's client area (GetDC), released with the object.
#pragma once

#include "framework/gdi/CDC.h"

class CWnd;

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)

public:
    // NULL: the screen. m_hDC is NULL when GetDC fails.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
