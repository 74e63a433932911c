// CView: a child window of the frame that shows the document and takes the commands first.
#pragma once

#include "framework/windows/CCmdTarget.h"
#include "framework/windows/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;

// Made by the frame through dynamic creation (the object belongs to its window and deletes
// itself when the window is gone), attached to the document given in the creation context.
class CView : public CWnd, public CCmdTarget
{
    DECLARE_DYNAMIC(CView)

public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    // Once after the document was made or read: the base calls OnUpdate(NULL, 0, NULL).
    virtual void OnInitialUpdate();
    // The document changed; the base repaints the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The frame made this view active (or not).
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnDraw(CDC* pDC);
    // Hands an edit still in progress in the view (typed, not yet stored) to the document, before
    // the document is saved, closed or changed as a whole. The base has none. FALSE: the view keeps a
    // text it could not store (it has said why), and the caller should not go on as if it were stored.
    virtual BOOL CommitPendingEdit();

    // Commands: the view's own (OnViewCmdMsg), then the document's.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CDocument* m_pDocument;   // not owned

protected:
    void PostNcDestroy() override;

private:
    LRESULT OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
};
