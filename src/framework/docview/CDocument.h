// CDocument: the data of the program, its file name, title and modified flag, and its views.
#pragma once

#include <vector>

#include "framework/windows/CCmdTarget.h"
#include "framework/base/CObject.h"
#include "framework/base/CString.h"

class CView;
class CDocTemplate;

// Life cycle: OnNewDocument or OnOpenDocument fill it, OnSaveDocument writes it, DeleteContents
// empties it. New, Open and Exit ask first with SaveModified ("Save changes to NAME?").
class CDocument : public CObject, public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument();
    ~CDocument() override;

    // The title shown in the frame: the file name, or "Untitled".
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    // The full path of the file, empty for a new document.
    const CString& GetPathName() const { return m_strPathName; }
    // Takes the full path, makes the file name the title and, with bAddToMRU, puts the file at
    // the top of the recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    // Forgets the file: no path, title "Untitled".
    void ClearPathName();
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    CView* GetView(int nIndex) const;
    // OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = NULL);
    // Lets the frames of the views show the current title.
    void UpdateFrameTitles();
    // Every view hands over the edit it has in progress (CView::CommitPendingEdit); FALSE when a view
    // keeps a text it could not store.
    BOOL CommitPendingEdits();

    // DeleteContents, then not modified; TRUE.
    virtual BOOL OnNewDocument();
    // The base empties the document and reads nothing: a derived class reads its file.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // TRUE for a document whose OnOpenDocument reads the whole file before it lets go of its contents:
    // a failed open then leaves it as it was, and the template keeps it, name and modified flag too.
    virtual BOOL KeepsContentsOnFailedOpen() const { return FALSE; }
    // The base writes nothing and fails: a derived class writes its file.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    virtual void DeleteContents();

    // Takes the views' edits in progress, then, when modified, asks "Save changes to NAME?" (Yes,
    // No, Cancel). Yes saves. FALSE when the user cancelled or the save failed: the caller then
    // does not go on.
    virtual BOOL SaveModified();
    // Saves under lpszPathName, or asks for a name first (Save As) when it is NULL or empty.
    // With bReplace the document takes the new name. FALSE when cancelled or failed.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: under the current name, or Save As for a document that has none.
    BOOL DoFileSave();

    // Save and Save As.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    CDocTemplate* m_pDocTemplate;   // the template that made the document; not owned

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified;
    std::vector<CView*> m_views;   // not owned: each view belongs to its window
};
