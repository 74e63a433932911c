// CMainFrame: creates the toolbar and the status bar with its indicators.
#include "app/CMainFrame.h"

#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"

// Builds the frame's bars while its window is being created: OnCreate makes and loads the toolbar,
// then the status bar, and docks the toolbar last. A -1 from any step makes the creation of the
// window fail.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

// The order of the ids is the order of the panes, from left to right.
const UINT kIndicators[] = {
    ID_SEPARATOR,   // the message pane
    ID_INDICATOR_ENTRIES,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

CMainFrame::CMainFrame() {}

CMainFrame::~CMainFrame() {}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.SetWindowText("Toolbar");   // the caption of the floating toolbar
    // The bar and the frame must both allow docking before DockControlBar joins them.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}
