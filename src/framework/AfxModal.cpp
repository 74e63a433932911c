// The modal seam: the real handler (message boxes on Windows, stderr natively), AfxMessageBox, the test helper.
#include "framework/AfxModal.h"

#include <stdio.h>

#ifdef _WIN32
#include <commdlg.h>
#endif

namespace {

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
#ifdef _WIN32
        case CModalRequest::fontDialog: {
            // The common font dialog, started from the LOGFONT in pData and filling it.
            if (req.pData == NULL)
                return IDCANCEL;
            CHOOSEFONTA cf;
            ZeroMemory(&cf, sizeof(cf));
            cf.lStructSize = sizeof(cf);
            cf.hwndOwner = req.hOwner;
            cf.lpLogFont = static_cast<LOGFONTA*>(req.pData);
            cf.Flags = req.dwFlags | CF_INITTOLOGFONTSTRUCT;
            return ::ChooseFontA(&cf) ? IDOK : IDCANCEL;
        }
#endif
        default:
            // Dialogs of the other kinds show themselves; their callers run them when no test
            // handler answered. Without a window there is nothing to show: cancel.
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
    req.hOwner = g_pfnOwner != NULL ? g_pfnOwner() : NULL;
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
