// CTarvolenApp: the translation memory's list of files, reading them in the background and handing them to the view.
#include "app/CTarvolenApp.h"

#include "app/CMainFrame.h"
#include "app/CMemoryFileList.h"
#include "app/CMemoryListDialog.h"
#include "app/CMemoryLoader.h"
#include "framework/docview/CFrameWnd.h"
#include "views/CTarvolenView.h"

namespace {

CTarvolenView* ViewOf(CWnd* pMainWnd)
{
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pMainWnd);
    return pFrame != NULL ? dynamic_cast<CTarvolenView*>(pFrame->GetActiveView()) : NULL;
}

// The files passed over, for the message pane: "Memory file skipped: old.dic: no such file".
CString DescribeFailures(const std::vector<std::string>& arrFailures)
{
    CString strText = arrFailures.size() == 1 ? "Memory file skipped: " : "Memory files skipped: ";
    for (size_t i = 0; i < arrFailures.size(); ++i) {
        if (i > 0)
            strText += "; ";
        strText += arrFailures[i].c_str();
    }
    return strText;
}

} // namespace

void CTarvolenApp::OnTranslationMemory()
{
    CMemoryListDialog dlg(m_pMainWnd);
    dlg.m_arrFiles = CMemoryFileList::Load();
    std::vector<CString> arrBefore = dlg.m_arrFiles;
    if (dlg.DoModal() != IDOK)
        return;
    BOOL bChanged = dlg.m_arrFiles.size() != arrBefore.size();
    for (size_t i = 0; !bChanged && i < arrBefore.size(); ++i)
        bChanged = dlg.m_arrFiles[i] != arrBefore[i];
    if (!bChanged)
        return;
    CMemoryFileList::Save(dlg.m_arrFiles);
    LoadMemory();
}

void CTarvolenApp::LoadMemory()
{
    if (!m_pMemoryLoader)
        m_pMemoryLoader.reset(new CMemoryLoader);
    std::vector<CString> arrFiles = CMemoryFileList::Load();
    CTarvolenView* pView = ViewOf(m_pMainWnd);
    if (pView != NULL) {
        pView->GetMemory().SetLoading(!arrFiles.empty());
        pView->FollowCurrentRow();
    }
    m_pMemoryLoader->Load(arrFiles, [this](const CMemoryLoad& load) { OnMemoryLoaded(load); });
}

void CTarvolenApp::OnMemoryLoaded(const CMemoryLoad& load)
{
    // The view and frame of the moment: those of the start may have gone since.
    CTarvolenView* pView = ViewOf(m_pMainWnd);
    if (pView == NULL)
        return;
    pView->GetMemory().SetSources(load.arrSources);
    pView->FollowCurrentRow();
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!load.arrFailures.empty() && pFrame != NULL)
        pFrame->SetMessageText(DescribeFailures(load.arrFailures));
}
