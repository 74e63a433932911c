// CDocumentRecovery: keeps the document's unsaved changes in a journal beside the profile, and at start-up
// offers the journals of a run that ended without saving.
#pragma once

#include "dictionary/CRecoveryWriter.h"
#include "framework/base/Afx.h"

#include <memory>

class CTarvolenDoc;

// The journal begins with the first change after New, Open or Save: the document's name, the reason
// Save may not write over its file, the base (a copy of the file read, made by the writer's thread, or
// nothing for a new document), then one small record per stored cell. The merges and the scan, which
// change the dictionary as a whole, record it whole, in a new journal that replaces the one before. The
// journal goes when the document is saved, replaced by New or Open, or closed.
class CDocumentRecovery
{
public:
    explicit CDocumentRecovery(CTarvolenDoc* pDoc);
    ~CDocumentRecovery();

    // The dictionary is now empty (New), or the file's (read, or written by Save): any journal goes.
    void OnNew();
    void OnOpened(LPCSTR lpszPathName);
    void OnSaved(LPCSTR lpszPathName);
    // Save is about to write: the journal's writer lets go of the dictionary file (a file held open
    // cannot be replaced).
    void OnSaving() { m_writer.ReleaseBaseFiles(); }
    // A cell was stored: the translation of entry nEntry, or (bProperty) a property.
    void OnStored(BOOL bProperty, int nEntry);
    // The modified flag was set: any change not told by OnStored is recorded as the whole dictionary.
    void OnModified();
    // The document is closed without saving (or was saved): the journal goes.
    void Discard();

    // At start-up: offers to restore each journal whose writer has gone, naming its dictionary. Yes
    // restores it into the document (modified, under its own name) and this run goes on writing it;
    // No deletes it. Once one is restored the others wait for the next start. TRUE when one was.
    BOOL OfferRecoveries();

    // The folder of the journals: the profile's; empty when there is no application object.
    static CString Folder();
    // The journal being written, empty when none.
    CString GetJournalPath() const { return m_writer.GetPath(); }
    // Waits until the journal holds every change told so far.
    BOOL WaitWritten() { return m_writer.WaitWritten(); }
    // Writes nothing more and lets the journal go as a killed program does: it stays, unlocked.
    void Abandon() { m_writer.Close(); }

private:
    CDocumentRecovery(const CDocumentRecovery&) = delete;
    CDocumentRecovery& operator=(const CDocumentRecovery&) = delete;

    // Begins the journal when there is none; bWhole: the first change is recorded whole, so the
    // base file need not be copied. FALSE when it cannot be written.
    BOOL EnsureJournal(BOOL bWhole);
    void SetBase(LPCSTR lpszPathName);
    // The records that go before a change: the refusal when it changed since last recorded.
    void AddRefusal(std::string& rOut);
    void Restore(std::unique_ptr<CRecoveryFile> pFile, const CRecoveryContents& contents);

    CTarvolenDoc* m_pDoc;        // not owned: the document that holds this
    CRecoveryWriter m_writer;
    CString m_strBasePath;       // the full path of the file the dictionary is; empty: it began empty
    CFileStamp m_baseStamp;      // that file as it was read or written
    CString m_strRefusal;        // the refusal last recorded
    BOOL m_bStoredTold;          // OnStored recorded the change the next OnModified is about
    BOOL m_bRestoring;
};
