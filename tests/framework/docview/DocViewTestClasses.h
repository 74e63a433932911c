// Classes shared by the document/view tests: an application, a document, a view and a frame that record.
#pragma once

#include <string>
#include <vector>

#include "framework/windows/CWinApp.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CDocument.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CStatusBar.h"
#include "framework/docview/CToolBar.h"
#include "framework/docview/CView.h"

const UINT ID_TEST_VIEWCMD = 32800;
const UINT ID_TEST_DOCCMD = 32801;
const UINT ID_TEST_NOBODY = 32802;
const UINT ID_TEST_APPCMD = 32803;

// Who carried out which command, in order ("view:32800", "doc:32801", ...).
extern std::vector<std::string> g_handled;

class CTestApp;
extern CTestApp g_app;

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("DocViewTest") {}
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
};

// A document whose open and save succeed or fail as told, recording the paths.
class CTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CTestDoc)
public:
    static BOOL s_bOpenResult;
    static BOOL s_bSaveResult;
    std::vector<std::string> m_opened, m_saved;
    int m_nDeleteContents = 0;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void DeleteContents() override { m_nDeleteContents++; }
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
};

class CTestView : public CView
{
    DECLARE_DYNCREATE(CTestView)
public:
    std::vector<LPARAM> m_hints;
    int m_nInitialUpdates = 0;
    BOOL m_bViewCmdEnabled = TRUE;
    void OnInitialUpdate() override { m_nInitialUpdates++; CView::OnInitialUpdate(); }
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { m_hints.push_back(lHint); }
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
};

class CTestFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CTestFrame)
public:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
};
