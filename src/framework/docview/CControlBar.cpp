// CControlBar: bar styles of the frame's bars, and the tool window of a floating bar.
#include "framework/docview/CControlBar.h"

#include "framework/docview/CMiniDockFrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::CControlBar()
    : m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(NULL), m_pFloatFrame(NULL), m_dwDockedSide(CBRS_ALIGN_TOP)
{
}

CControlBar::~CControlBar()
{
    // The bar's window goes first (it may stand in the tool window), then the tool window.
    DestroyWindow();
    if (m_pFloatFrame != NULL) {
        m_pFloatFrame->DestroyWindow();
        delete m_pFloatFrame;
    }
}

BOOL CControlBar::IsFloating() const
{
    return m_pFloatFrame != NULL && m_pFloatFrame->m_hWnd != NULL && m_hWnd != NULL &&
           ::GetParent(m_hWnd) == m_pFloatFrame->m_hWnd;
}
