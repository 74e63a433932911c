// The modal seam: the real handler (message boxes on Windows, stderr natively), AfxMessageBox, the test helper.
#include "framework/AfxModal.h"

#include <stdio.h>

#ifdef _WIN32
#include <commdlg.h>
#endif

namespace {

const int kModalKinds = CModalRequest::dialog + 1;
AFX_MODALSHOWPROC g_showProcs[kModalKinds];

#ifdef _WIN32
// The common dialogs' library is loaded when a dialog is first shown, not with the program: loading
// it brings up the window system's desktop, which a console tool linked with this layer never needs
// (under Wine that starts a desktop process, which keeps the tool's error output open after it ended).
HMODULE CommonDialogLibrary()
{
    static const HMODULE s_hLibrary = ::LoadLibraryA("comdlg32.dll");
    return s_hLibrary;
}

template <typename Proc>
Proc CommonDialogProc(const char* pszName)
{
    HMODULE hLibrary = CommonDialogLibrary();
    return hLibrary != NULL ? reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(hLibrary, pszName)))
                            : NULL;
}

typedef BOOL(WINAPI* FileDialogProc)(OPENFILENAMEA*);
typedef BOOL(WINAPI* FontDialogProc)(CHOOSEFONTA*);

// The filter list of a request in the dialog's form: '|' separates the texts, every pair is a
// description and its patterns; without a filter all files are listed.
CString MakeFilterList(const CString& strFilter)
{
    CString list = strFilter.IsEmpty() ? CString("All Files (*.*)|*.*||") : strFilter;
    if (list.Right(1) != "|")
        list += '|';
    if (list.Right(2) != "||")
        list += '|';
    return list;
}

// The common open or save dialog for the request. TRUE with strPath the chosen file.
INT_PTR ShowFileDialog(CModalRequest& req)
{
    OPENFILENAMEA* pOfn = static_cast<OPENFILENAMEA*>(req.pData);
    OPENFILENAMEA ofn;
    char szFile[2048];
    CString strFilter;
    if (pOfn == NULL) {
        ZeroMemory(&ofn, sizeof(ofn));
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = req.hOwner;
        lstrcpynA(szFile, req.strPath, sizeof(szFile));
        ofn.lpstrFile = szFile;
        ofn.nMaxFile = sizeof(szFile);
        strFilter = MakeFilterList(req.strFilter);
        char* p = strFilter.GetBuffer(strFilter.GetLength());
        for (int i = 0; p[i] != '\0'; ++i)
            if (p[i] == '|')
                p[i] = '\0';
        ofn.lpstrFilter = p;   // the buffer keeps its length: the zeros stay in it
        ofn.lpstrDefExt = req.strDefExt.IsEmpty() ? NULL : (LPCSTR)req.strDefExt;
        ofn.lpstrTitle = req.strCaption.IsEmpty() ? NULL : (LPCSTR)req.strCaption;
        ofn.Flags = req.dwFlags | OFN_EXPLORER;
        pOfn = &ofn;
    }
    FileDialogProc pfnShow = CommonDialogProc<FileDialogProc>(req.bOpen ? "GetOpenFileNameA" : "GetSaveFileNameA");
    BOOL bChosen = pfnShow != NULL && pfnShow(pOfn);
    if (pOfn == &ofn)
        strFilter.ReleaseBuffer(0);
    if (!bChosen)
        return IDCANCEL;
    req.strPath = pOfn->lpstrFile;
    return IDOK;
}
#endif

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
        case CModalRequest::fileDialog:
            return ShowFileDialog(req);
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
            FontDialogProc pfnShow = CommonDialogProc<FontDialogProc>("ChooseFontA");
            return pfnShow != NULL && pfnShow(&cf) ? IDOK : IDCANCEL;
        }
#endif
        default:
            // Kinds shown by the layer that defines them; without a window there is nothing to show.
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
