// CDocTemplate and CSingleDocTemplate: which document, frame and view belong together, and the
// life cycle of the one document of a single-document program.
#pragma once

#include <memory>

#include "framework/base/CObject.h"
#include "framework/base/CString.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CObject
{
    DECLARE_DYNAMIC(CDocTemplate)

public:
    // The fields of the template string (string nIDResource), separated by "\n".
    enum DocStringIndex {
        windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName
    };

    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // FALSE (and an empty text) for a field the string does not have.
    BOOL GetDocString(CString& rString, DocStringIndex index) const;

    // NULL path: a new document; else that file. NULL when it failed or the user cancelled.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual BOOL SaveAllModified() = 0;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;

protected:
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc);

    CString m_strDocStrings;
};

// One document for the whole run: New and Open reuse it after its save prompt.
class CSingleDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    // A failed open of the first document ends with NULL and no frame. A failed open into the
    // existing document leaves it a new, empty "Untitled" one (the failed read may have emptied
    // it, and it must not be saved under the file it could not read).
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    BOOL SaveAllModified() override;

    CDocument* GetDocument() const { return m_pOnlyDoc.get(); }
    CFrameWnd* GetFrame() const;

private:
    std::unique_ptr<CDocument> m_pOnlyDoc;
};
