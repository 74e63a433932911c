// CPaintDC: the DC of one WM_PAINT, from BeginPaint to EndPaint.
#include "framework/windows/CPaintDC.h"

#include "framework/windows/CWnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd)
    : m_hWnd(pWnd != NULL ? pWnd->m_hWnd : NULL)
{
    ZeroMemory(&m_ps, sizeof(m_ps));
    if (m_hWnd != NULL)
        Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    if (m_hWnd != NULL) {
        Detach();
        ::EndPaint(m_hWnd, &m_ps);
    }
}
