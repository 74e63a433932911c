// CView: creation from the context, painting through OnDraw, command routing to the document.
#include "framework/docview/CView.h"

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/windows/CPaintDC.h"
#include "framework/docview/CCreateContext.h"
#include "framework/docview/CDocument.h"
#include "framework/docview/CFrameWnd.h"

// Ties a child window to a document. OnCreate registers the view through AddView and the
// destructor takes it off again through RemoveView. Painting runs from WM_PAINT through OnPaint to
// OnDraw, which a derived view overrides because the base draws nothing. Commands go straight to
// the document. The object must be allocated with new, since PostNcDestroy deletes it.
IMPLEMENT_DYNAMIC(CView, CWnd)

CView::CView() : m_pDocument(NULL) {}

CView::~CView()
{
    if (m_pDocument != NULL)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    // The walk starts at the parent and passes over windows that are not a CFrameWnd, so the view
    // may be nested several levels deep.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWnd));
        if (pFrame != NULL)
            return pFrame;
    }
    return NULL;
}

void CView::OnInitialUpdate()
{
    OnUpdate(NULL, 0, NULL);
}

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // Focus already inside the view stays put, so activation does not pull it away from a child
    // control.
    if (bActivate && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        SetFocus();
}

void CView::OnDraw(CDC* pDC) {}

BOOL CView::CommitPendingEdit()
{
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    return m_pDocument != NULL && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // CS_DBLCLKS is needed for double-click messages; COLOR_WINDOW + 1 is how Windows encodes a
    // system colour as a class brush.
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_PAINT:
        OnPaint();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // Returning -1 from WM_CREATE makes window creation fail, so the document is not touched
    // before this succeeds.
    if (Default() == -1)
        return -1;
    // The creation parameter is cast unchecked: whoever creates the window must pass a
    // CCreateContext or NULL.
    CCreateContext* pContext = lpcs != NULL ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : NULL;
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnPaint()
{
    // Its constructor and destructor call BeginPaint and EndPaint, which validates the update
    // region even if OnDraw draws nothing; otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::PostNcDestroy()
{
    delete this;
}
