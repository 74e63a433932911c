// CMainFrame: the program's main window with its toolbar and status bar.
#pragma once

#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CStatusBar.h"
#include "framework/docview/CToolBar.h"

class CMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
};
