// Binds the next dialog window the thread creates to its object, before the dialog sees a message.
#pragma once

#include "framework/windows/CWnd.h"

// For the lifetime of the scope, the first window of the dialog class (#32770) that this thread
// creates is bound to pWnd as soon as it exists (WM_NCCREATE and WM_INITDIALOG reach the object).
// Scopes nest: an inner one binds the next dialog, then the outer one waits for its own again.
class CDialogBindScope
{
public:
    explicit CDialogBindScope(CWnd* pWnd);
    ~CDialogBindScope();

    CDialogBindScope(const CDialogBindScope&) = delete;
    CDialogBindScope& operator=(const CDialogBindScope&) = delete;

private:
    CWnd* m_pSaved;   // the pending object of the enclosing scope, not owned
    HHOOK m_hHook;
};
