// CTarvolenDoc's Scan command: the Scan dialog, then the folder scanned with its progress in the status bar
// and, at the end, what it could not take.
#include "app/CTarvolenDoc.h"

#include "framework/base/AfxModal.h"
#include "framework/windows/CWinApp.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CControlBar.h"
#include "framework/docview/CFrameWnd.h"
#include "scan/CFolderScan.h"
#include "scan/CFolderWalker.h"
#include "scanui/CScanDialog.h"

#include <atomic>
#include <string>
#include <system_error>
#include <thread>

namespace {

CWnd* MainWindow()
{
    return AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
}

// Counts the files of the walk on a thread of its own, so that the progress can say "of how many" once
// it is done. Its walker and strings are its own; the scan's thread reads only the count.
class CWalkCounter
{
public:
    CWalkCounter(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse)
        : m_nTotal(-1), m_bStop(false)
    {
        std::string strFolder(lpszFolder), strMasks(lpszMasks != NULL ? lpszMasks : "");
        try {
            m_thread = std::thread([this, strFolder, strMasks, bRecurse] {
                CFolderWalker walker;
                walker.Start(strFolder.c_str(), strMasks.c_str(), bRecurse);
                int nFiles = 0;
                int nFound;
                while (!m_bStop && (nFound = walker.Next()) != CFolderWalker::WALK_DONE)
                    nFiles += nFound == CFolderWalker::WALK_FILE;
                if (!m_bStop)
                    m_nTotal = nFiles;
            });
        } catch (const std::system_error&) {
            // No thread: the progress goes without the total.
        }
    }
    ~CWalkCounter()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The number of files, -1 while it is not known.
    int GetTotal() const { return m_nTotal; }

private:
    std::atomic<int> m_nTotal;
    std::atomic<bool> m_bStop;
    std::thread m_thread;
};

// The scan's progress in the main frame's message pane, painted at once: the scan runs without a
// message loop. At each report the windows that need it are painted and Esc is looked for; other input
// waits in the queue until the scan is over. The wait cursor is set again each time, as a scanner
// message shows the arrow.
class CStatusBarProgress : public CScanProgress
{
public:
    CStatusBarProgress(CFrameWnd* pFrame, const CWalkCounter* pCounter)
        : m_pFrame(pFrame), m_pCounter(pCounter), m_hWait(::LoadCursor(NULL, IDC_WAIT)), m_bCancelled(FALSE)
    {
    }

    void OnProgress(int nFiles, const CString& strFolder) override
    {
        ::SetCursor(m_hWait);
        CString text;
        const int nTotal = m_pCounter != NULL ? m_pCounter->GetTotal() : -1;
        if (nTotal >= nFiles)
            text.Format("Scanning: %d of %d files", nFiles, nTotal);
        else
            text.Format(nFiles == 1 ? "Scanning: %d file scanned, in %s" : "Scanning: %d files scanned, in %s", nFiles,
                        (LPCSTR)strFolder);
        Show(text);
        PaintAndLookForEscape();
    }

    BOOL IsCancelled() override { return m_bCancelled; }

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
    void PaintAndLookForEscape()
    {
        MSG msg;
        for (int i = 0; i < 64 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE | PM_QS_PAINT); i++)
            ::DispatchMessageA(&msg);
        // Only an Esc pressed since: the state of the key would also take the Esc that answered a
        // scanner's message.
        if (::PeekMessageA(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_ESCAPE) {
            ::PeekMessageA(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
            m_bCancelled = TRUE;
        }
    }

    CFrameWnd* m_pFrame;            // not owned
    const CWalkCounter* m_pCounter; // not owned; NULL: no total
    HCURSOR m_hWait;                // shared system cursor
    BOOL m_bCancelled;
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
    const DWORD dwAttributes = ::GetFileAttributesA(lpszFolder);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        AfxMessageBox(CString(lpszFolder) + (dwAttributes == INVALID_FILE_ATTRIBUTES
                                                 ? " does not exist; nothing was scanned."
                                                 : " is not a folder; nothing was scanned."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, MainWindow());
    CWalkCounter counter(lpszFolder, lpszMasks, bRecurse);
    CStatusBarProgress progress(pFrame, &counter);
    HCURSOR hOldCursor = ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    progress.Show("Scanning...");

    int nShown = m_dictionary.GetShownCount();
    const int nBefore = m_dictionary.GetCount();
    KeepPlaceInViews();
    CScanReport report;
    CFolderScan().Run(m_dictionary, lpszFolder, lpszMasks, bRecurse, &progress, &report);

    // The texts found are appended: they go into their sorted places among the rows shown, and are
    // one step of the history, a cancelled scan's as well.
    std::vector<CEntryChange> added;
    added.reserve(static_cast<size_t>(m_dictionary.GetCount() - nBefore));
    for (int nPos = nBefore; nPos < m_dictionary.GetCount(); nPos++)
        added.push_back(CEntryChange{nPos, CString(m_dictionary.GetSource(nPos)), CString(), CString()});
    const int nAdded = static_cast<int>(added.size());
    if (nAdded > 0)
        m_dictionary.Sort();
    m_history.RecordChanges(CEditHistory::STEP_SCAN, std::move(added));

    ::SetCursor(hOldCursor);
    if (pFrame != NULL && pFrame->m_hWnd != NULL) {
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        CControlBar* pBar = pFrame->GetControlBar(AFX_IDW_STATUS_BAR);
        if (pBar != NULL)
            pBar->UpdateWindow();
    }
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    if (m_dictionary.GetShownCount() != nShown) {
        m_bChangeTold = TRUE;
        SetModifiedFlag(TRUE);
    }
    CString strOutcome = nAdded == 0 ? CString("No new texts found") : CountAdded(nAdded);
    TellInMessagePane(progress.IsCancelled() ? "Scan cancelled: " + strOutcome : strOutcome);
    // What the scan could not take is told once, after the rows are shown: files and folders that
    // could not be read, names this system cannot use, texts the code page cannot hold.
    if (!report.IsEmpty())
        AfxMessageBox(report.Describe(), MB_OK | MB_ICONEXCLAMATION);
}
