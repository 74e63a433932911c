// The modal seam: every modal interaction goes through one replaceable handler, so tests can answer.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/base/CString.h"

#include <functional>
#include <vector>

// What is asked of the user, and the answer a handler leaves in it.
struct CModalRequest {
    enum Kind {
        messageBox,     // strText, strCaption, nType (MB_*); answer: IDOK, IDCANCEL, IDYES, ...
        fileDialog,     // open/save a file: bOpen, strPath in/out, strFilter, strDefExt, dwFlags (OFN_*);
                        // pData: the OPENFILENAME to show, or NULL (one is made from the fields)
        fontDialog,     // choose a font: dwFlags (CF_*); pData: the LOGFONT to show and fill
        folderPicker,   // choose a folder: strCaption, strPath in/out
        dialog          // a dialog's DoModal: nID the template, pData the dialog object
    };

    Kind kind;
    HWND hOwner;         // owner window, NULL when none
    CString strText;     // message text
    CString strCaption;  // caption of the box or dialog
    UINT nType;          // MB_* style of a message box (with the icon the framework added)
    UINT nIDHelp;        // help context of a message box
    UINT nID;            // resource id of a dialog template
    DWORD dwFlags;       // kind-specific flags (OFN_*, CF_*, BIF_*)
    BOOL bOpen;          // file dialog: TRUE to open, FALSE to save
    CString strPath;     // file or folder shown first, and the one chosen
    CString strFilter;   // file dialog: filter list
    CString strDefExt;   // file dialog: default extension
    void* pData;         // kind-specific record, not owned

    explicit CModalRequest(Kind k = messageBox)
        : kind(k), hOwner(NULL), nType(0), nIDHelp(0), nID(0), dwFlags(0), bOpen(TRUE), pData(NULL) {}
};

class CModalHandler {
public:
    virtual ~CModalHandler();
    // Shows (or answers) the request and returns the answer (IDOK, IDCANCEL, IDYES, ...).
    virtual INT_PTR Handle(CModalRequest& req) = 0;
};

// Installs a handler and returns the previous one; NULL restores the real one.
CModalHandler* AfxSetModalHandler(CModalHandler* pHandler);
CModalHandler* AfxGetModalHandler();     // the handler in use (the real one when none was set)
CModalHandler* AfxGetRealModalHandler(); // the one that shows real windows (stderr natively)

// Runs a request through the handler in use.
INT_PTR AfxDoModal(CModalRequest& req);

// Shows the requests of one kind for the real handler when the core cannot show them itself (our
// common dialogs, our own dialogs, the folder picker): the window layer that shows them installs
// its procedure before its first request. Without one the real handler answers IDCANCEL.
typedef INT_PTR (*AFX_MODALSHOWPROC)(CModalRequest& req);
void AfxSetModalShowProc(CModalRequest::Kind kind, AFX_MODALSHOWPROC pfnShow);

// The answer of the first button of a message box type: IDOK, IDABORT, IDYES, IDRETRY...
INT_PTR AfxDefaultModalAnswer(const CModalRequest& req);

// Where message boxes take their owner and caption from: the application sets these at start-up.
typedef HWND (*AFX_MODALOWNERPROC)();
void AfxSetModalOwnerProc(AFX_MODALOWNERPROC pfnGetOwner);   // returns the main window or NULL
void AfxSetModalCaption(LPCSTR lpszCaption);                 // the application's title
HWND AfxGetModalOwner();                                     // the main window, or NULL
CString AfxGetModalCaption();                                // "Tarvolen" until set

// Shows a message box with the application's caption; without an icon style it adds the
// exclamation icon (the question icon for Yes/No boxes).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// For tests: installs itself for its lifetime, records every request and answers from a queue
// (then with m_fnAnswer when set, else the first button).
class CScopedModalHandler : public CModalHandler {
public:
    CScopedModalHandler();
    explicit CScopedModalHandler(std::function<INT_PTR(CModalRequest&)> fnAnswer);
    ~CScopedModalHandler() override;

    void QueueAnswer(INT_PTR nAnswer) { m_answers.push_back(nAnswer); }
    INT_PTR Handle(CModalRequest& req) override;

    std::vector<CModalRequest> m_requests;          // every request seen, in order
    std::vector<INT_PTR> m_answers;                 // answers still to give, first one next
    std::function<INT_PTR(CModalRequest&)> m_fnAnswer;

private:
    CModalHandler* m_pPrevious;
    CScopedModalHandler(const CScopedModalHandler&) = delete;
    CScopedModalHandler& operator=(const CScopedModalHandler&) = delete;
};
