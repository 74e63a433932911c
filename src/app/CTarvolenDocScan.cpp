// CTarvolenDoc's Scan command: the Scan dialog, then the folder scanned with its progress in the status bar
// and, at the end, what it could not take.
#include "app/CTarvolenDoc.h"

#include "framework/windows/CWinApp.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CControlBar.h"
#include "framework/docview/CFrameWnd.h"
#include "scan/CFolderScan.h"
#include "scanui/CScanDialog.h"

namespace {

CWnd* MainWindow()
{
    return AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
}

// The scan's progress in the main frame's message pane, painted at once: the scan runs without a
// message loop. The wait cursor is set again each time, as a scanner message shows the arrow.
class CStatusBarProgress : public CScanProgress
{
public:
    explicit CStatusBarProgress(CFrameWnd* pFrame) : m_pFrame(pFrame), m_hWait(::LoadCursor(NULL, IDC_WAIT)) {}

    void OnProgress(int nFiles, const CString& strFolder) override
    {
        ::SetCursor(m_hWait);
        CString text;
        text.Format(nFiles == 1 ? "Scanning: %d file scanned, in %s" : "Scanning: %d files scanned, in %s", nFiles,
                    (LPCSTR)strFolder);
        Show(text);
    }

    void Show(LPCSTR lpszText)
    {
        if (m_pFrame == NULL || m_pFrame->m_hWnd == NULL)
            return;
        m_pFrame->SetMessageText(lpszText);
        CControlBar* pBar = m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR);
        if (pBar != NULL)
            pBar->UpdateWindow();
    }

private:
    CFrameWnd* m_pFrame;   // not owned
    HCURSOR m_hWait;       // shared system cursor
};

} // namespace

void CTarvolenDoc::OnScanFiles()
{
    if (!CommitPendingEdits())
        return; // the editor keeps a text it could not store
    CScanDialog dlg(MainWindow());
    if (dlg.DoModal() != IDOK)
        return;
    ScanFolder(dlg.m_settings.m_strFolder, dlg.m_settings.m_strMasks, dlg.m_settings.m_bSubfolders);
}

void CTarvolenDoc::ScanFolder(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse)
{
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, MainWindow());
    CStatusBarProgress progress(pFrame);
    HCURSOR hOldCursor = ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    progress.Show("Scanning...");

    int nShown = m_dictionary.GetShownCount();
    CScanReport report;
    CFolderScan().Run(m_dictionary, lpszFolder, lpszMasks, bRecurse, &progress, &report);

    ::SetCursor(hOldCursor);
    if (pFrame != NULL && pFrame->m_hWnd != NULL) {
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        CControlBar* pBar = pFrame->GetControlBar(AFX_IDW_STATUS_BAR);
        if (pBar != NULL)
            pBar->UpdateWindow();
    }
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    if (m_dictionary.GetShownCount() != nShown)
        SetModifiedFlag(TRUE);
    // What the scan could not take is told once, after the rows are shown: files and folders that
    // could not be read, names this system cannot use, texts the code page cannot hold.
    if (!report.IsEmpty())
        AfxMessageBox(report.Describe(), MB_OK | MB_ICONEXCLAMATION);
}
