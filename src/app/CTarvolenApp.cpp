// CTarvolenApp: registers the document template, runs the command line and shows the main window.
#include "app/CTarvolenApp.h"

#include <commctrl.h>

#include "app/CAboutDialog.h"
#include "app/CMainFrame.h"
#include "app/CMemoryLoader.h"
#include "app/CTarvolenDoc.h"
#include "cli/CExchangeMemoryReader.h"
#include "framework/base/AfxModal.h"
#include "framework/dialogs/CDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCommandLineInfo.h"
#include "framework/docview/CDocManager.h"
#include "framework/docview/CDocTemplate.h"
#include "res/resource.h"
#include "views/CTarvolenView.h"

namespace {

// Starts the program, routes its own two commands and cleans up at the end. InitInstance sets up
// message boxes, the memory reader and the document template before the command line is processed,
// because that step needs them to open a document and its window; loading the memory and offering
// recoveries follow once the window is shown. ExitInstance undoes the running parts, and both
// reach the document through GetDocument.
HWND MainWindowForMessages()
{
    CWnd* pMain = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    return pMain != NULL ? pMain->m_hWnd : NULL;
}

} // namespace

CTarvolenApp::CTarvolenApp() {}

CTarvolenApp::~CTarvolenApp() {}

BOOL CTarvolenApp::InitInstance()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The function looks up the main window when called, so it can be set before there is one.
    AfxSetModalOwnerProc(MainWindowForMessages);
    AfxSetModalCaption(m_pszAppName);
    RegisterExchangeMemoryReader();   // PO, XLIFF and TMX files as memories beside dictionaries

    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTarvolenDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CTarvolenView)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pMainWnd->ShowWindow(m_nCmdShow);   // as the shortcut asks (normal, maximised, minimised)
    m_pMainWnd->UpdateWindow();
    LoadMemory();
    // Recovery comes last: a journal is restored into the document that the command line has just
    // set up.
    CTarvolenDoc* pDoc = GetDocument();
    if (pDoc != NULL)
        pDoc->m_recovery.OfferRecoveries();
    return TRUE;
}

int CTarvolenApp::ExitInstance()
{
    CTarvolenDoc* pDoc = GetDocument();
    // A run that ends normally leaves no journal, so the next start offers only those of runs that
    // never got here.
    if (pDoc != NULL)
        pDoc->m_recovery.Discard();
    if (m_pMemoryLoader)
        m_pMemoryLoader->Stop();
    return CWinApp::ExitInstance();
}

// Template 0 is the one InitInstance added. NULL comes back when the manager, the template or the
// document is absent or of another type.
CTarvolenDoc* CTarvolenApp::GetDocument() const
{
    CDocManager* pManager = dynamic_cast<CDocManager*>(m_pDocHooks);
    CSingleDocTemplate* pTemplate =
        pManager != NULL ? dynamic_cast<CSingleDocTemplate*>(pManager->GetTemplate(0)) : NULL;
    return pTemplate != NULL ? dynamic_cast<CTarvolenDoc*>(pTemplate->GetDocument()) : NULL;
}

BOOL CTarvolenApp::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID == ID_APP_ABOUT) {
        if (nCode == CN_COMMAND)
            OnAppAbout();
        // Codes other than CN_COMMAND also count as handled, with pCmdUI left untouched.
        return TRUE;
    }
    if (nID == ID_VIEW_TRANSLATIONMEMORY) {
        if (nCode == CN_COMMAND)
            OnTranslationMemory();
        return TRUE;
    }
    return CWinApp::OnCmdMsg(nID, nCode, pCmdUI);
}

void CTarvolenApp::OnAppAbout()
{
    CAboutDialog dlg(m_pMainWnd);
    dlg.DoModal();
}
