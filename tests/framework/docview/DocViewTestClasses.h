// Classes shared by the document/view tests: an application, a document, a view and a frame that record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "framework/windows/CWinApp.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CDocTemplate.h"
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
    BOOL m_bKeepsContents = FALSE;   // answers KeepsContentsOnFailedOpen
    std::vector<std::string> m_opened, m_saved;
    int m_nDeleteContents = 0;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void DeleteContents() override { m_nDeleteContents++; }
    BOOL KeepsContentsOnFailedOpen() const override { return m_bKeepsContents; }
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

// One template with its document, frame and view, made fresh for each test, and a profile of its own.
class DocViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_handled.clear();
        CTestDoc::s_bOpenResult = TRUE;
        CTestDoc::s_bSaveResult = TRUE;
        delete g_app.m_pDocHooks;
        g_app.m_pDocHooks = NULL;
        g_app.m_pMainWnd = NULL;
        g_app.m_nCmdShow = SW_HIDE;   // a shown window takes Wine two seconds to hide without a window manager
        m_strProfile = m_folder.Path("docview-test.ini");
        g_app.SetProfileFile(m_strProfile.c_str());
        g_app.LoadStdProfileSettings(4);
        m_pTemplate = new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                             RUNTIME_CLASS(CTestView));
        g_app.AddDocTemplate(m_pTemplate);
    }
    void TearDown() override
    {
        delete g_app.m_pDocHooks;   // destroys the frame and the document
        g_app.m_pDocHooks = NULL;
        g_app.m_pMainWnd = NULL;
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {}
    }
    CTestDoc* Doc() const { return static_cast<CTestDoc*>(m_pTemplate->GetDocument()); }
    CTestFrame* Frame() const { return static_cast<CTestFrame*>(m_pTemplate->GetFrame()); }
    CTestView* View() const { return static_cast<CTestView*>(Frame()->GetActiveView()); }

    CTestFolder m_folder;
    std::string m_strProfile;
    CSingleDocTemplate* m_pTemplate = NULL;   // owned by the application
};
