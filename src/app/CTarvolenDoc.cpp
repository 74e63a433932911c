// CTarvolenDoc: new, open and save of the dictionary with their messages, and the two merges.
#include "app/CTarvolenDoc.h"

#include "framework/base/AfxModal.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/windows/CWinApp.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/docview/CCmdUI.h"
#include "res/resource.h"

// Keeps the dictionary in step with its file and its views. Opening, saving and merging work on
// m_dictionary, and a failure is shown in a message box with a reason: DescribeOpenFailure finds
// it for reading, the last system error or the read-only attribute for saving. A new document, a
// successful open and both merges send HINT_DICTIONARY_CHANGED to the views. The menu commands
// arrive in OnCmdMsg, and a merge command asks for the other file first.
IMPLEMENT_DYNCREATE(CTarvolenDoc, CDocument)

namespace {

// Why a file that the dictionary could not load failed: it cannot be opened for reading (the
// system's reason), or it can and so is no dictionary.
CString DescribeOpenFailure(LPCSTR lpszPathName)
{
    // The load reports only success or failure, so the file is opened again to find out why.
    // Sharing for read and write lets a file that another program is writing still open.
    HANDLE hFile = ::CreateFileA(lpszPathName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return "cannot be read: " + DescribeSystemError(::GetLastError());
    char probe[1];
    DWORD nRead = 0;
    // A file can open and still fail to read, for example when a range is locked, so one byte is
    // tried. An empty file reads 0 bytes successfully and is therefore reported as no dictionary.
    BOOL bRead = ::ReadFile(hFile, probe, sizeof(probe), &nRead, NULL);
    // Taken before CloseHandle, which could overwrite it.
    DWORD dwError = ::GetLastError();
    ::CloseHandle(hFile);
    if (!bRead)
        return "cannot be read: " + DescribeSystemError(dwError);
    return "is not a Tarvolen dictionary";
}

CString DescribeSaveFailure(const CDictionary& dict)
{
    if (dict.GetSaveProblem() == CSafeSaveFile::problemSystem &&
        CSafeSaveFile::DescribeError(dict.GetSaveError()).IsEmpty())
        return DescribeSystemError(dict.GetSaveError());
    return dict.GetSaveReason();
}

// After a failed save: a file that another program changed since it was opened is written over only when
// the user says so; any other failure is named with its reason. TRUE when the file was saved after all.
BOOL SaveAfterRefusal(CDictionary& dict, LPCSTR lpszPathName)
{
    if (dict.GetSaveProblem() == CSafeSaveFile::problemChanged) {
        CString strPrompt =
            FileNameOf(lpszPathName) + " has been changed by another program since it was opened. Save over it?";
        if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        if (dict.Save(lpszPathName, DSF_OVERWRITE_CHANGED))
            return TRUE;
    }
    AfxMessageBox(FileNameOf(lpszPathName) + " could not be saved: " + DescribeSaveFailure(dict) + ".",
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

} // namespace

CString CountAdded(int nEntries)
{
    CString str;
    str.Format(nEntries == 1 ? "%d entry added" : "%d entries added", nEntries);
    return str;
}

CString FileNameOf(LPCSTR lpszPath)
{
    CString path(lpszPath);
    int nSlash = path.ReverseFind('\\');
    int nForward = path.ReverseFind('/');
    // The later separator wins: in C:\a/b.txt the slash at 4 beats the backslash at 2, which gives
    // b.txt. With neither, both are -1 and the whole text is returned.
    if (nForward > nSlash)
        nSlash = nForward;
    return nSlash >= 0 ? path.Mid(nSlash + 1) : path;
}

CString DescribeSystemError(DWORD dwError)
{
    char text[512];
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwError, 0, text,
                               sizeof(text), NULL);
    CString result = n > 0 ? CString(text, static_cast<int>(n)) : CString();
    result.TrimRight();
    // Callers add their own full stop, so "Access is denied." followed by a line break becomes
    // "Access is denied".
    while (!result.IsEmpty() && result[result.GetLength() - 1] == '.')
        result = result.Left(result.GetLength() - 1);
    // Reached when the system has no text for the code; 99999 would then read "error 99999".
    if (result.IsEmpty())
        result.Format("error %lu", static_cast<unsigned long>(dwError));
    return result;
}

CTarvolenDoc::CTarvolenDoc() : m_recovery(this), m_bChangeTold(FALSE) {}

CTarvolenDoc::~CTarvolenDoc() {}

BOOL CTarvolenDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_strSaveRefusal.Empty(); // about the file read before, which this document is not
    m_recovery.OnNew();
    m_history.Clear();
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    return TRUE;
}

BOOL CTarvolenDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    CReadReport report;
    CDictionary read;
    if (!read.Load(lpszPathName, report)) {
        CString strReason = DescribeOpenFailure(lpszPathName);
        AfxMessageBox(CString(lpszPathName) + " " + strReason + ".", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_dictionary.Swap(read);
    m_strSaveRefusal.Empty();
    m_recovery.OnOpened(lpszPathName);
    m_history.Clear();
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    TellOpening(lpszPathName, report);
    return TRUE;
}

BOOL CTarvolenDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    if (RefusesSaveOver(lpszPathName))
        return FALSE;
    m_recovery.OnSaving();
    if (!m_dictionary.Save(lpszPathName) && !SaveAfterRefusal(m_dictionary, lpszPathName))
        return FALSE;
    SetModifiedFlag(FALSE);
    m_history.MarkSaved();
    m_recovery.OnSaved(lpszPathName);
    return TRUE;
}

void CTarvolenDoc::DeleteContents()
{
    UpdateAllViews(NULL, HINT_DICTIONARY_CLEARING, NULL);
    m_dictionary.Clear();
    m_history.Clear();
    CDocument::DeleteContents();
}

BOOL CTarvolenDoc::IsModified()
{
    return m_bModified;
}

void CTarvolenDoc::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
    if (bModified && !m_bChangeTold)
        m_history.ForgetSaved();   // a change that came past the history
    m_bChangeTold = FALSE;
    if (bModified)
        m_recovery.OnModified();
}

CString CTarvolenDoc::AskForOtherDictionary()
{
    CWnd* pOwner = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, NULL, pOwner);
    // Cancelling gives an empty path, which both callers take as nothing to do.
    if (dlg.DoModal() != IDOK)
        return CString();
    return dlg.GetPathName();
}

void CTarvolenDoc::OnGetNewWords()
{
    CString strPath = AskForOtherDictionary();
    if (!strPath.IsEmpty())
        GetNewWordsFrom(strPath);
}

void CTarvolenDoc::OnGetTranslations()
{
    CString strPath = AskForOtherDictionary();
    if (!strPath.IsEmpty())
        GetTranslationsFrom(strPath);
}

// A file that gives nothing to merge is named with the reason, so that the user does not take
// the unchanged dictionary for a merge that found nothing new; the dictionary is then as it was.
void CTarvolenDoc::GetNewWordsFrom(LPCSTR lpszPathName)
{
    if (!CommitPendingEdits())
        return; // the editor keeps a text it could not store
    int nShown = m_dictionary.GetShownCount();
    KeepPlaceInViews();
    CMergeChanges changes;
    changes.Begin(m_dictionary, TRUE);
    CReadReport report;
    BOOL bMerged = MergeOtherFile(lpszPathName, DRF_GET_NEW_WORDS, report);
    std::vector<CEntryChange> added = changes.End(m_dictionary);
    const int nAdded = static_cast<int>(added.size());
    m_history.RecordChanges(CEditHistory::STEP_NEW_WORDS, std::move(added));
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    if (m_dictionary.GetShownCount() != nShown) {
        m_bChangeTold = TRUE;
        SetModifiedFlag(TRUE);
    }
    if (!bMerged) {
        AfxMessageBox(CString(lpszPathName) + " " + (m_strOtherError.IsEmpty() ? DescribeOpenFailure(lpszPathName) : m_strOtherError) + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TellInMessagePane(nAdded == 0 ? CString("No new words") : CountAdded(nAdded));
    TellMergePassedOver(lpszPathName, report);
}

void CTarvolenDoc::GetTranslationsFrom(LPCSTR lpszPathName)
{
    if (!CommitPendingEdits())
        return; // the editor keeps a text it could not store
    int nShown = m_dictionary.GetShownCount();
    KeepPlaceInViews();
    CMergeChanges changes;
    changes.Begin(m_dictionary, FALSE);
    CReadReport report;
    BOOL bMerged = MergeOtherFile(lpszPathName, DRF_GET_TRANSLATIONS, report);
    std::vector<CEntryChange> filled = changes.End(m_dictionary);
    const int nFilled = static_cast<int>(filled.size());
    m_history.RecordChanges(CEditHistory::STEP_TRANSLATIONS, std::move(filled));
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    if (!bMerged) {
        AfxMessageBox(CString(lpszPathName) + " " + (m_strOtherError.IsEmpty() ? DescribeOpenFailure(lpszPathName) : m_strOtherError) + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Rows shown again after the filter count as a change, as for Get new words.
    if (nFilled > 0 || m_dictionary.GetShownCount() != nShown) {
        m_bChangeTold = TRUE;
        SetModifiedFlag(TRUE);
    }
    CString strFilled;
    strFilled.Format(nFilled == 1 ? "%d translation filled" : "%d translations filled", nFilled);
    TellInMessagePane(nFilled == 0 ? CString("No translations to fill") : strFilled);
    TellMergePassedOver(lpszPathName, report);
}

BOOL CTarvolenDoc::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    switch (nID) {
    case ID_FILE_GETNEWWORDS:
        if (nCode == CN_COMMAND)
            OnGetNewWords();
        return TRUE;
    case ID_FILE_GETTRANSLATIONS:
        if (nCode == CN_COMMAND)
            OnGetTranslations();
        return TRUE;
    case ID_EDIT_SCAN:
        if (nCode == CN_COMMAND)
            OnScanFiles();
        return TRUE;
    case ID_FILE_EXPORT:
        if (nCode == CN_COMMAND)
            OnExport();
        return TRUE;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
        if (nCode == CN_COMMAND) {
            if (nID == ID_EDIT_UNDO)
                OnUndo();
            else
                OnRedo();
            return TRUE;
        }
        return UpdateStepCommand(nID, pCmdUI);
    }
    return CDocument::OnCmdMsg(nID, nCode, pCmdUI);
}
