// CTarvolenDoc: the document: the dictionary, its file life cycle and the commands that change it as a whole.
#pragma once

#include "app/CDocumentRecovery.h"
#include "dictionary/CDictionary.h"
#include "dictionary/CEditHistory.h"
#include "framework/docview/CDocument.h"
#include "views/CDictionaryHolder.h"

// View hint: the dictionary changed as a whole (show the Dictionary pane, reload the rows).
const LPARAM HINT_DICTIONARY_CHANGED = 1;

class CTarvolenDoc : public CDocument, public CDictionaryHolder
{
    DECLARE_DYNCREATE(CTarvolenDoc)

public:
    CTarvolenDoc();
    ~CTarvolenDoc() override;

    BOOL OnNewDocument() override;
    // Loads the dictionary. A file that cannot be read or is not a dictionary is named in a
    // message saying why, and FALSE comes back: the file is read into a dictionary of its own
    // first, so the one that was open stays as it was, still modified if it was.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL KeepsContentsOnFailedOpen() const override { return TRUE; }
    // Saves the dictionary. On failure a message names the file and the reason, the modified
    // flag stays set and the file on disk is as it was.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void DeleteContents() override;
    // Save over the file that m_strSaveRefusal is about goes to Save As with the reason, and Save As
    // says what the new file loses; a successful Save As under the new name clears the refusal.
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
    BOOL IsModified() override;
    CDictionary* GetDictionary() override { return &m_dictionary; }
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void OnCellChanging(bool bProperty, int nIndex) override;
    void OnCellStored(bool bProperty, int nIndex) override;
    // Sets the translations as one step of the history, marks the document modified and has the views
    // draw them once (CTarvolenDocReplace.cpp).
    BOOL SetTranslations(const std::vector<std::pair<int, CString>>& arrChanges, LPCSTR lpszStep) override;

    // "Get new words...": adds the other file's source texts that are missing, untranslated.
    void OnGetNewWords();
    // "Get Translations": fills empty translations from the other file.
    void OnGetTranslations();
    // Both merges without the file dialog.
    void GetNewWordsFrom(LPCSTR lpszPathName);
    void GetTranslationsFrom(LPCSTR lpszPathName);
    // File > Export...: asks for the file and its type, then ExportTo (CTarvolenDocExchange.cpp).
    void OnExport();
    // Writes the dictionary as PO, XLIFF or TMX by the name's extension; failures in a message box.
    BOOL ExportTo(LPCSTR lpszPathName);
    // "Scan files": the Scan dialog, then ScanFolder with its values (CTarvolenDocScan.cpp).
    void OnScanFiles();
    // Scans the folder's files into the dictionary, showing progress; the modified flag is set
    // when rows were added.
    void ScanFolder(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse);

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    // Undo and Redo of the document's steps (CTarvolenDocUndo.cpp): the step is taken back or made
    // again, the views show the entry it changed, the modified flag follows the saved state.
    BOOL OnUndo();
    BOOL OnRedo();
    // Changes translations as one step named lpszStep ("Replace All"): each pair is a position and its
    // new text. The journal and the modified flag follow; the caller has the views draw the rows again.
    // FALSE when nothing changed.
    BOOL ChangeTranslations(const std::vector<std::pair<int, CString>>& arrChanges, LPCSTR lpszStep);
    CEditHistory& GetHistory() { return m_history; }

    CDictionary m_dictionary;
    // Why Save must not write over the file the dictionary was read from (empty: it may), for example
    // letters of that file that the code page cannot hold. Save goes to Save As with this reason.
    CString m_strSaveRefusal;
    // The unsaved changes, kept in a journal beside the profile until the document is saved or closed.
    CDocumentRecovery m_recovery;

private:
    // Asks for the other dictionary; empty when cancelled.
    CString AskForOtherDictionary();
    // Tells what reading the file found: lossy entries in a message (and the refusal set), repeats and
    // removed blanks in the message pane, or in one message box when there are more than three
    // (CTarvolenDocRead.cpp, with the Save refusal).
    void TellOpening(LPCSTR lpszPathName, const CReadReport& report);
    // Says how many entries of the other file a merge passed over because their letters did not fit.
    void TellMergePassedOver(LPCSTR lpszPathName, const CReadReport& report);
    // A merge's reading of the other file: a PO, XLIFF or TMX file through the exchange readers (what
    // they left out told in a message), else a dictionary file. FALSE with m_strOtherError set when an
    // exchange file is refused (empty for a dictionary file).
    BOOL MergeOtherFile(LPCSTR lpszPathName, UINT nFlags, CReadReport& rReport);
    CString m_strOtherError;
    // TRUE, after saying why, when the path is the file that m_strSaveRefusal forbids to write over.
    BOOL RefusesSaveOver(LPCSTR lpszPathName);
    // The views keep their current entry through the change that follows (a merge, a scan).
    void KeepPlaceInViews();
    // After an Undo or Redo: the modified flag and the journal, and the views shown the step.
    void AfterStep(const CStepResult& result);
    // Says a merge's or scan's outcome in the main frame's message pane.
    void TellInMessagePane(LPCSTR lpszText);
    BOOL UpdateStepCommand(UINT nID, CCmdUI* pCmdUI);

    CEditHistory m_history;
    CString m_strChangingOld;   // the text of the cell being stored, as it was
    BOOL m_bChangeTold;         // the next SetModifiedFlag(TRUE) is for a change the history knows
};

// The system's text for an error code, without the line break at its end.
CString DescribeSystemError(DWORD dwError);
// "3 entries added".
CString CountAdded(int nEntries);
// The last part of a path (after its last '\\' or '/').
CString FileNameOf(LPCSTR lpszPath);
