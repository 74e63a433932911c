// CDocTemplate and CSingleDocTemplate: making the document, frame and view; new and open.
#include "framework/docview/CDocTemplate.h"

#include "framework/windows/CWinApp.h"
#include "framework/docview/CCreateContext.h"
#include "framework/docview/CDocument.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CView.h"

// Builds a document and its frame from runtime classes, and carries out New and Open for a program
// with one document. The first OpenDocumentFile creates the document, then the frame, which gets
// the view class through a CCreateContext; later calls reuse both once SaveModified agrees. The
// document is filled only after that, and InitialUpdateFrame comes last so that the view starts
// from the finished data. CSingleDocTemplate owns the document but not the frame, which it finds
// through the document's first view.
IMPLEMENT_DYNAMIC(CDocTemplate, CObject)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    char text[512];
    // A missing string gives 0 and leaves the fields empty; a text longer than the buffer is cut
    // to 511 characters.
    int n = ::LoadStringA(::GetModuleHandleA(NULL), nIDResource, text, sizeof(text));
    if (n > 0)
        m_strDocStrings = CString(text, n);
}

CDocTemplate::~CDocTemplate() {}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int nStart = 0;
    // Skips one newline per index. In "App\nDoc\nNew", index 1 starts at 4 and ends before the
    // newline at 7, giving "Doc"; index 3 finds no third newline and fails.
    for (int i = 0; i < index; ++i) {
        int nNext = m_strDocStrings.Find('\n', nStart);
        if (nNext < 0)
            return FALSE;
        nStart = nNext + 1;
    }
    if (nStart > m_strDocStrings.GetLength())
        return FALSE;
    int nEnd = m_strDocStrings.Find('\n', nStart);
    rString = nEnd < 0 ? m_strDocStrings.Mid(nStart) : m_strDocStrings.Mid(nStart, nEnd - nStart);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* pDoc = m_pDocClass != NULL ? DYNAMIC_DOWNCAST(CDocument, m_pDocClass->CreateObject()) : NULL;
    if (pDoc != NULL)
        pDoc->m_pDocTemplate = this;
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    CFrameWnd* pFrame = m_pFrameClass != NULL ? DYNAMIC_DOWNCAST(CFrameWnd, m_pFrameClass->CreateObject()) : NULL;
    if (pFrame == NULL)
        return NULL;
    // The context lives on the stack, so the frame may use it only during LoadFrame and must not
    // keep its address.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    // A frame whose window was made and refused its creation has deleted itself already; one
    // whose window could not be made at all is left (that happens only when the system fails).
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, NULL, &context))
        return NULL;
    return pFrame;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The window is destroyed here, while the document still exists; m_pOnlyDoc is released after
    // this body, so the view never outlives its document during the teardown.
    CFrameWnd* pFrame = GetFrame();
    if (pFrame != NULL)
        pFrame->DestroyWindow();
}

CFrameWnd* CSingleDocTemplate::GetFrame() const
{
    CView* pView = m_pOnlyDoc != NULL ? m_pOnlyDoc->GetView(0) : NULL;
    return pView != NULL ? pView->GetParentFrame() : NULL;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = m_pOnlyDoc.get();
    CFrameWnd* pFrame = NULL;
    BOOL bCreated = FALSE;
    if (pDoc != NULL) {
        if (!pDoc->SaveModified())
            return NULL;
        pFrame = GetFrame();
    } else {
        pDoc = CreateNewDocument();
        if (pDoc == NULL)
            return NULL;
        m_pOnlyDoc.reset(pDoc);
        pFrame = CreateNewFrame(pDoc);
        if (pFrame == NULL) {
            m_pOnlyDoc.reset();
            return NULL;
        }
        bCreated = TRUE;
        CWinApp* pApp = AfxGetApp();
        if (pApp != NULL && pApp->m_pMainWnd == NULL)
            pApp->m_pMainWnd = pFrame;
    }

    BOOL bOk;
    if (lpszPathName == NULL) {
        bOk = pDoc->OnNewDocument();
        if (bOk)
            pDoc->ClearPathName();
    } else {
        bOk = pDoc->OnOpenDocument(lpszPathName);
        if (bOk) {
            pDoc->SetModifiedFlag(FALSE);
            pDoc->SetPathName(lpszPathName);
        }
    }
    if (!bOk) {
        if (bCreated) {
            if (pFrame != NULL)
                pFrame->DestroyWindow();
            m_pOnlyDoc.reset();
            return NULL;
        }
        if (lpszPathName != NULL && !pDoc->KeepsContentsOnFailedOpen()) {
            pDoc->ClearPathName();
            pDoc->OnNewDocument();
            pDoc->SetModifiedFlag(FALSE);
            if (pFrame != NULL)
                pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
        }
        return NULL;
    }
    if (pFrame != NULL)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
    return pDoc;
}

BOOL CSingleDocTemplate::SaveAllModified()
{
    return m_pOnlyDoc == NULL || m_pOnlyDoc->SaveModified();
}
