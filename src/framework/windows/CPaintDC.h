// CPaintDC: the DC of one WM_PAINT, from BeginPaint to EndPaint.
#pragma once

#include "framework/gdi/CDC.h"

class CWnd;

class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)

public:
    // BeginPaint on the window; m_hDC is NULL when that fails.
    explicit CPaintDC(CWnd* pWnd);
    // EndPaint.
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
