// The modal seam: the real handler (message boxes on Windows, stderr natively), AfxMessageBox, the test helper.
#include "framework/base/AfxModal.h"

#include <stdio.h>

namespace {

const int kModalKinds = CModalRequest::dialog + 1;
AFX_MODALSHOWPROC g_showProcs[kModalKinds];

// Shows requests for real: message boxes on Windows; natively the text goes to stderr.
class CRealModalHandler : public CModalHandler {
public:
    INT_PTR Handle(CModalRequest& req) override
    {
        switch (req.kind) {
        case CModalRequest::messageBox:
#ifdef _WIN32
            return ::MessageBoxA(req.hOwner, req.strText, req.strCaption, req.nType);
#else
            fprintf(stderr, "%s: %s\n", (LPCSTR)req.strCaption, (LPCSTR)req.strText);
            return AfxDefaultModalAnswer(req);
#endif
        default:
            // Kinds shown by the layer that defines them (the common dialogs by the window layer, our
            // own dialogs and the folder picker by theirs); without a window there is nothing to show.
            if (req.kind >= 0 && req.kind < kModalKinds && g_showProcs[req.kind] != NULL)
                return g_showProcs[req.kind](req);
            return IDCANCEL;
        }
    }
};

CRealModalHandler g_realHandler;
CModalHandler* g_pHandler = NULL;   // NULL: the real one
AFX_MODALOWNERPROC g_pfnOwner = NULL;
CString* g_pCaption = NULL;

}  // namespace

CModalHandler::~CModalHandler() {}

CModalHandler* AfxSetModalHandler(CModalHandler* pHandler)
{
    CModalHandler* pOld = AfxGetModalHandler();
    g_pHandler = pHandler == &g_realHandler ? NULL : pHandler;
    return pOld;
}

CModalHandler* AfxGetModalHandler() { return g_pHandler != NULL ? g_pHandler : &g_realHandler; }

CModalHandler* AfxGetRealModalHandler() { return &g_realHandler; }

INT_PTR AfxDoModal(CModalRequest& req) { return AfxGetModalHandler()->Handle(req); }

void AfxSetModalShowProc(CModalRequest::Kind kind, AFX_MODALSHOWPROC pfnShow)
{
    if (kind >= 0 && kind < kModalKinds)
        g_showProcs[kind] = pfnShow;
}

HWND AfxGetModalOwner() { return g_pfnOwner != NULL ? g_pfnOwner() : NULL; }

INT_PTR AfxDefaultModalAnswer(const CModalRequest& req)
{
    if (req.kind != CModalRequest::messageBox)
        return IDOK;
    switch (req.nType & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    case MB_CANCELTRYCONTINUE: return IDCANCEL;
    default: return IDOK;
    }
}

void AfxSetModalOwnerProc(AFX_MODALOWNERPROC pfnGetOwner) { g_pfnOwner = pfnGetOwner; }

void AfxSetModalCaption(LPCSTR lpszCaption)
{
    if (g_pCaption == NULL)
        g_pCaption = new CString;   // lives as long as the program
    *g_pCaption = lpszCaption;
}

CString AfxGetModalCaption()
{
    if (g_pCaption == NULL || g_pCaption->IsEmpty())
        return CString("Tarvolen");
    return *g_pCaption;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    CModalRequest req(CModalRequest::messageBox);
    req.hOwner = AfxGetModalOwner();
    req.strText = lpszText;
    req.strCaption = AfxGetModalCaption();
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: nType |= MB_ICONEXCLAMATION; break;
        }
    }
    req.nType = nType;
    req.nIDHelp = nIDHelp;
    return (int)AfxDoModal(req);
}

CScopedModalHandler::CScopedModalHandler() : m_pPrevious(AfxSetModalHandler(this)) {}

CScopedModalHandler::CScopedModalHandler(std::function<INT_PTR(CModalRequest&)> fnAnswer)
    : m_fnAnswer(std::move(fnAnswer)), m_pPrevious(AfxSetModalHandler(this))
{
}

CScopedModalHandler::~CScopedModalHandler() { AfxSetModalHandler(m_pPrevious); }

INT_PTR CScopedModalHandler::Handle(CModalRequest& req)
{
    INT_PTR nAnswer;
    if (!m_answers.empty()) {
        nAnswer = m_answers.front();
        m_answers.erase(m_answers.begin());
    } else if (m_fnAnswer) {
        nAnswer = m_fnAnswer(req);
    } else {
        nAnswer = AfxDefaultModalAnswer(req);
    }
    m_requests.push_back(req);   // after answering, so that what the answer filled in is recorded too
    return nAnswer;
}
