// CDocumentRecovery: the document's journal of unsaved changes, and the offer to restore one at start-up.
#include "app/CDocumentRecovery.h"

#include "app/CTarvolenDoc.h"
#include "framework/base/AfxModal.h"
#include "framework/windows/CWinApp.h"

namespace {

CString FolderOf(const CString& path)
{
    int nSlash = path.ReverseFind('\\');
    int nForward = path.ReverseFind('/');
    if (nForward > nSlash)
        nSlash = nForward;
    return nSlash > 0 ? path.Left(nSlash) : CString();
}

CString FullPath(LPCSTR lpszPath)
{
    char full[MAX_PATH];
    DWORD n = ::GetFullPathNameA(lpszPath, MAX_PATH, full, NULL);
    return (n > 0 && n < MAX_PATH) ? CString(full) : CString(lpszPath);
}

} // namespace

CDocumentRecovery::CDocumentRecovery(CTarvolenDoc* pDoc) : m_pDoc(pDoc), m_bStoredTold(FALSE), m_bRestoring(FALSE)
{
}

CDocumentRecovery::~CDocumentRecovery()
{
    Discard();
}

CString CDocumentRecovery::Folder()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->m_pszProfileName != NULL ? FolderOf(pApp->m_pszProfileName) : CString();
}

void CDocumentRecovery::Discard()
{
    m_writer.Discard();
    m_bStoredTold = FALSE;
}

void CDocumentRecovery::SetBase(LPCSTR lpszPathName)
{
    Discard();
    m_strBasePath = lpszPathName != NULL ? FullPath(lpszPathName) : CString();
    m_baseStamp = m_strBasePath.IsEmpty() ? CFileStamp() : CFileStamp::Of(m_strBasePath);
}

void CDocumentRecovery::OnNew()
{
    SetBase(NULL);
}

void CDocumentRecovery::OnOpened(LPCSTR lpszPathName)
{
    SetBase(lpszPathName);
}

void CDocumentRecovery::OnSaved(LPCSTR lpszPathName)
{
    SetBase(lpszPathName);
}

void CDocumentRecovery::AddRefusal(std::string& rOut)
{
    if (m_pDoc->m_strSaveRefusal == m_strRefusal)
        return;
    m_strRefusal = m_pDoc->m_strSaveRefusal;
    CRecoveryFile::AddSaveRefusal(rOut, m_strRefusal);
}

BOOL CDocumentRecovery::EnsureJournal(BOOL bWhole)
{
    if (m_writer.IsActive())
        return TRUE;
    CString strFolder = Folder();
    if (strFolder.IsEmpty() || !m_writer.Start(strFolder))
        return FALSE;
    std::string head;
    CRecoveryFile::AddDocument(head, m_pDoc->GetPathName());
    m_strRefusal = m_pDoc->m_strSaveRefusal;
    CRecoveryFile::AddSaveRefusal(head, m_strRefusal);
    if (m_strBasePath.IsEmpty() || bWhole) {
        CRecoveryFile::AddBaseEmpty(head);
        m_writer.Post(std::move(head));
    } else {
        // The copy of a large file takes the writer a while; the changes queue behind it.
        m_writer.Post(std::move(head));
        m_writer.PostBaseFile(m_strBasePath, m_baseStamp);
    }
    return TRUE;
}

void CDocumentRecovery::OnStored(BOOL bProperty, int nEntry)
{
    if (m_bRestoring)
        return;
    m_bStoredTold = TRUE;   // also when no journal can be written: the flag set next is no other change
    const CDictionary& dict = m_pDoc->m_dictionary;
    if (!bProperty && (nEntry < 0 || nEntry >= dict.GetCount()))
        return;
    if (!EnsureJournal(FALSE))
        return;
    std::string records;
    AddRefusal(records);
    if (bProperty)
        CRecoveryFile::AddProperties(records, dict);
    else
        CRecoveryFile::AddTranslation(records, dict.GetSource(nEntry), dict.GetTranslation(nEntry));
    m_writer.Post(std::move(records));
}

void CDocumentRecovery::OnModified()
{
    if (m_bRestoring)
        return;
    if (m_bStoredTold) {
        m_bStoredTold = FALSE;
        return;
    }
    if (m_writer.IsActive()) {
        // The snapshot holds every change before it: a new journal of it takes the present one's place.
        std::string head;
        CRecoveryFile::AddDocument(head, m_pDoc->GetPathName());
        m_strRefusal = m_pDoc->m_strSaveRefusal;
        CRecoveryFile::AddSaveRefusal(head, m_strRefusal);
        CRecoveryFile::AddBaseEmpty(head);
        m_writer.PostRestart(std::move(head), CRecoveryFile::SnapshotPayload(m_pDoc->m_dictionary));
        return;
    }
    if (EnsureJournal(TRUE))
        m_writer.PostRecord(RR_SNAPSHOT, CRecoveryFile::SnapshotPayload(m_pDoc->m_dictionary));
}

BOOL CDocumentRecovery::OfferRecoveries()
{
    CString strFolder = Folder();
    if (strFolder.IsEmpty())
        return FALSE;
    BOOL bRestored = FALSE;
    for (const CString& strPath : CRecoveryFile::List(strFolder)) {
        if (strPath == m_writer.GetPath())
            continue;
        std::unique_ptr<CRecoveryFile> pFile(new CRecoveryFile);
        if (!pFile->Claim(strPath))
            continue;   // its program still runs, or it cannot be opened
        CRecoveryContents contents;
        if (!pFile->Read(contents))
            continue;
        if (!contents.bDocument || contents.nChanges == 0) {
            pFile->Discard();   // holds no change: killed before the first one was written
            continue;
        }
        if (bRestored)
            continue;   // one document at a time: it is offered again at the next start
        CString strName = contents.strPath.IsEmpty() ? CString("Untitled") : FileNameOf(contents.strPath);
        CString strText = "Tarvolen ended without saving the changes to " + strName +
                          ". Restore them?\n\nYes opens " + strName + " with the changes; No discards them.";
        if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            Restore(std::move(pFile), contents);
            bRestored = TRUE;
        } else {
            pFile->Discard();
        }
    }
    return bRestored;
}

void CDocumentRecovery::Restore(std::unique_ptr<CRecoveryFile> pFile, const CRecoveryContents& contents)
{
    Discard();
    m_bRestoring = TRUE;
    BOOL bBaseRead = CRecoveryFile::Replay(contents, m_pDoc->m_dictionary, Folder());
    m_pDoc->GetHistory().Clear();   // its steps were of the texts the replay cleared
    m_pDoc->m_strSaveRefusal = contents.strSaveRefusal;
    if (contents.strPath.IsEmpty())
        m_pDoc->ClearPathName();
    else
        m_pDoc->SetPathName(contents.strPath, FALSE);
    m_pDoc->SetModifiedFlag(TRUE);
    m_pDoc->UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    m_bRestoring = FALSE;

    // This run goes on with the journal, from its last whole record.
    m_strBasePath = contents.strPath;
    m_baseStamp = CFileStamp();
    m_strRefusal = contents.strSaveRefusal;
    pFile->TruncateTo(contents.nGoodLength);
    m_writer.Adopt(std::move(pFile));
    if (!bBaseRead) {
        // The base could not be read again either: the journal is made whole from here.
        m_writer.PostRecord(RR_SNAPSHOT, CRecoveryFile::SnapshotPayload(m_pDoc->m_dictionary));
    }
}
