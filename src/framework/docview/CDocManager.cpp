// CDocManager: New, Open and the recent files; and CWinApp's document operations, which use it.
#include "framework/docview/CDocManager.h"

#include "framework/windows/CWnd.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CCommandLineInfo.h"
#include "framework/docview/CDocument.h"

// Holds the application's document templates and recent-file list, and turns New, Open and the
// recent-file commands into calls on the first template. Commands arrive at OnCmdMsg, which both
// runs them and answers their state queries. CWinApp's document methods at the end reach the same
// object through m_pDocHooks, where DocManagerOf puts it on first use. The recent-file list exists
// only after LoadRecentFileList was called with a positive size, so the methods here that may run
// without it test for NULL.
CDocManager::CDocManager() {}

CDocManager::~CDocManager() {}

// Takes ownership: the template must come from new and is deleted with the manager. The first one
// added serves New and Open.
void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate != NULL)
        m_templates.emplace_back(pTemplate);
}

CDocTemplate* CDocManager::GetTemplate(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetTemplateCount() ? m_templates[nIndex].get() : NULL;
}

void CDocManager::LoadRecentFileList(int nMaxMRU)
{
    // Zero or less drops the list and so turns recent files off; a larger request is cut to 16, so
    // 20 gives 16.
    if (nMaxMRU <= 0) {
        m_pRecentFileList.reset();
        return;
    }
    m_pRecentFileList.reset(new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d",
                                                nMaxMRU > 16 ? 16 : nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CDocManager::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList != NULL)
        m_pRecentFileList->Add(lpszPathName);
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName)
{
    CDocTemplate* pTemplate = GetTemplate(0);
    return pTemplate != NULL ? pTemplate->OpenDocumentFile(lpszFileName) : NULL;
}

void CDocManager::OnFileNew()
{
    CDocTemplate* pTemplate = GetTemplate(0);
    if (pTemplate != NULL)
        pTemplate->OpenDocumentFile(NULL);
}

void CDocManager::OnFileOpen()
{
    // Every file is listed and no extension is added: the program's files have no type of their own.
    CWnd* pOwner = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, NULL, pOwner);
    if (dlg.DoModal() != IDOK)
        return;
    CString strPath = dlg.GetPathName();
    if (!strPath.IsEmpty())
        OpenDocumentFile(strPath);
}

void CDocManager::OnOpenRecentFile(int nIndex)
{
    if (m_pRecentFileList == NULL || nIndex < 0 || nIndex >= m_pRecentFileList->GetCount())
        return;
    // A copy, because a successful open adds its path to the list and nIndex may then mean another
    // entry.
    CString strPath = (*m_pRecentFileList)[nIndex];
    if (OpenDocumentFile(strPath) != NULL)
        return;
    // A failed open alone does not cost the entry its place: the user may have cancelled the save
    // prompt, or the file may exist but be unreadable.
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES) {
        // The list may have changed meanwhile: remove the entry by its path.
        for (int i = 0; i < m_pRecentFileList->GetCount(); ++i) {
            if ((*m_pRecentFileList)[i].CompareNoCase(strPath) == 0) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first refusal, so one Cancel ends the round and later templates are not asked.
    for (auto& pTemplate : m_templates)
        if (!pTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::OnExitInstance()
{
    if (m_pRecentFileList != NULL)
        m_pRecentFileList->WriteList();
}

BOOL CDocManager::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST) {
        if (m_pRecentFileList == NULL)
            return FALSE;
        int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
        // The first id's state query is left to the list's UpdateMenu; the other ids are enabled
        // by count. With three entries, index 2 is enabled and index 3 is greyed.
        if (nCode == CN_COMMAND)
            OnOpenRecentFile(nIndex);
        else if (nID == ID_FILE_MRU_FILE1)
            m_pRecentFileList->UpdateMenu(pCmdUI);
        else
            pCmdUI->Enable(nIndex < m_pRecentFileList->GetCount());
        return TRUE;
    }
    // State queries for New and Open also return TRUE, which makes CCmdUI::DoUpdate enable the
    // items without an Enable call here.
    switch (nID) {
    case ID_FILE_NEW:
        if (nCode == CN_COMMAND)
            OnFileNew();
        return TRUE;
    case ID_FILE_OPEN:
        if (nCode == CN_COMMAND)
            OnFileOpen();
        return TRUE;
    }
    return FALSE;
}

// --- CWinApp's document operations ---

namespace {

// The cast is unchecked, so m_pDocHooks may hold nothing but a CDocManager. Creating it on demand
// lets the CWinApp methods below be called in any order.
CDocManager* DocManagerOf(CWinApp* pApp)
{
    if (pApp->m_pDocHooks == NULL)
        pApp->m_pDocHooks = new CDocManager;
    return static_cast<CDocManager*>(pApp->m_pDocHooks);
}

} // namespace

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    DocManagerOf(this)->AddDocTemplate(pTemplate);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    DocManagerOf(this)->LoadRecentFileList(static_cast<int>(nMaxMRU));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    rCmdInfo.ParseCommandLine(m_lpCmdLine);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew returns nothing, so success is read from the main window, which the template
        // sets when it makes the first frame.
        return m_pMainWnd != NULL;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != NULL;
    default:
        return TRUE;
    }
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    return DocManagerOf(this)->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    DocManagerOf(this)->AddToRecentFileList(lpszPathName);
}

void CWinApp::OnFileNew()
{
    DocManagerOf(this)->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    DocManagerOf(this)->OnFileOpen();
}
