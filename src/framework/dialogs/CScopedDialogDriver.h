// CScopedDialogDriver: for tests, runs our own dialogs for real and drives them with messages.
#pragma once

#include "framework/dialogs/CDialog.h"

#include <functional>

// Installs itself as the modal handler for its lifetime. A request of kind `dialog` is shown for
// real (DialogBoxParam on the program's template); as soon as its modal loop runs, m_fnDrive is
// called with the live dialog, which it drives with messages (texts set, buttons clicked). If the
// dialog is still open when m_fnDrive returns, it is cancelled (IDCANCEL, then EndDialog). Every
// other request is answered as CScopedModalHandler answers it (queue, m_fnAnswer, first button).
// All requests are recorded in m_requests.
class CScopedDialogDriver : public CScopedModalHandler
{
public:
    explicit CScopedDialogDriver(std::function<void(CDialog&)> fnDrive);
    ~CScopedDialogDriver() override;

    INT_PTR Handle(CModalRequest& req) override;

    std::function<void(CDialog&)> m_fnDrive;

    // Helpers for m_fnDrive: a control's text, setting it, and a click of a push button or check
    // box (BM_CLICK, as the user's click would send the notification).
    static CString GetItemText(CDialog& dlg, int nID);
    static void SetItemText(CDialog& dlg, int nID, LPCSTR lpszText);
    static void Click(CDialog& dlg, int nID);
    // Runs the thread's messages as the dialog's modal loop does (IsDialogMessage, then dispatch)
    // until the dialog is gone or nMilliseconds have passed; TRUE when it is gone.
    static BOOL Pump(CDialog& dlg, DWORD nMilliseconds);
};
