// CWindowDC: the DC of a whole window, non-client area included (GetWindowDC), released with the object.
#pragma once

#include "framework/gdi/CDC.h"

class CWnd;

class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)

public:
    // NULL: the screen. The origin is the window rectangle's top-left corner; m_hDC is NULL on failure.
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
