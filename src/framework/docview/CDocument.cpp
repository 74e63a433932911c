// CDocument: file name, title, modified flag, the save prompt and the Save/Save As commands.
#include "framework/docview/CDocument.h"

#include <algorithm>

#include "framework/base/AfxModal.h"
#include "framework/windows/CWinApp.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CView.h"

// Keeps a document's name, modified flag and list of views, and runs its saving. Save and Save As
// enter at OnCmdMsg and end in DoSave, which leaves the writing to the virtual OnSaveDocument;
// SaveModified joins that path when the user answers Yes. Path changes pass through SetTitle, so
// the frames' titles follow. Document and views point at each other, and AddView, RemoveView and
// the destructor keep both ends in step.
IMPLEMENT_DYNAMIC(CDocument, CObject)

namespace {

const char kUntitled[] = "Untitled";

CString FullPath(LPCSTR lpszPath)
{
    char full[MAX_PATH];
    LPSTR pFilePart = NULL;
    // On failure the result is 0, and for a path too long for the buffer it is the size needed;
    // both fall back to the path as given.
    DWORD n = ::GetFullPathNameA(lpszPath, MAX_PATH, full, &pFilePart);
    return (n > 0 && n < MAX_PATH) ? CString(full) : CString(lpszPath);
}

CString FileNameOf(const CString& path)
{
    // ReverseFind gives -1 when nothing is found, so the larger result is the last separator of
    // either kind. For "C:\a/b.txt" the results are 2 and 4, and the name starts at 5.
    int nSlash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return nSlash >= 0 ? path.Mid(nSlash + 1) : path;
}

} // namespace

CDocument::CDocument() : m_pDocTemplate(NULL), m_strTitle(kUntitled), m_bModified(FALSE) {}

CDocument::~CDocument()
{
    // A view may outlive the document; clearing its pointer keeps it from reaching freed memory.
    for (CView* pView : m_views)
        pView->m_pDocument = NULL;
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameTitles();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    // Stored as a full path so that a later change of the current directory does not send Save
    // elsewhere.
    m_strPathName = FullPath(lpszPathName);
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU && AfxGetApp() != NULL)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::ClearPathName()
{
    m_strPathName.Empty();
    SetTitle(kUntitled);
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

void CDocument::AddView(CView* pView)
{
    // A view added twice would be told of each update twice, so duplicates are ignored.
    if (pView == NULL || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    // A view that is not in the list is left untouched, so its link to another document survives.
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = NULL;
}

CView* CDocument::GetView(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetViewCount() ? m_views[nIndex] : NULL;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A copy: a view may be added or removed while it is told.
    std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

void CDocument::UpdateFrameTitles()
{
    for (CView* pView : m_views) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL)
            pFrame->OnUpdateFrameTitle();
    }
}

BOOL CDocument::CommitPendingEdits()
{
    std::vector<CView*> views = m_views;
    BOOL bAll = TRUE;
    for (CView* pView : views)
        if (!pView->CommitPendingEdit())
            bAll = FALSE;
    return bAll;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    return FALSE;
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified()
{
    // A text typed into the view and not yet stored counts as a change: it is asked for and saved. One
    // the view could not store is given up only when the user says so.
    if (!CommitPendingEdits() &&
        AfxMessageBox("The text being edited cannot be stored (the status bar says why). Go on without it?",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    if (!IsModified())
        return TRUE;
    CString strName = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    CString strPrompt = "Save changes to " + strName + "?";
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    // A text the view could not store is not saved as if it had been (the status bar says why).
    if (!CommitPendingEdits())
        return FALSE;
    CString strPath = lpszPathName != NULL ? CString(lpszPathName) : CString();
    if (strPath.IsEmpty()) {
        // No extension is added and every file is listed: the program's files have no type.
        CString strShown = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CWnd* pOwner = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
        CFileDialog dlg(FALSE, NULL, strShown, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, NULL, pOwner);
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strPath = dlg.GetPathName();
        if (strPath.IsEmpty())
            return FALSE;
    }
    if (!OnSaveDocument(strPath))
        return FALSE;   // the document says why; it keeps its name and stays modified
    if (bReplace)
        SetPathName(strPath);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    if (m_strPathName.IsEmpty())
        return DoSave(NULL);
    // A file that exists but may not be written is saved under another name instead.
    DWORD dwAttributes = ::GetFileAttributesA(m_strPathName);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a file that does not
    // exist yet would pass for read-only.
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return DoSave(NULL);
    return DoSave(m_strPathName);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID != ID_FILE_SAVE && nID != ID_FILE_SAVE_AS)
        return FALSE;
    if (nCode == CN_COMMAND) {
        if (nID == ID_FILE_SAVE)
            DoFileSave();
        else
            DoSave(NULL);
    }
    // TRUE means the command belongs here, not that the save worked: it is also returned after a
    // cancelled save and for state queries, which leaves both items enabled.
    return TRUE;
}
