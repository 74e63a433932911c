// CDialogBindScope: a thread-local creation hook that binds the dialog window to its object.
#include "framework/dialogs/DialogBinding.h"

namespace {

// Connects a dialog window to its object while the system is still creating it. CDialogBindScope
// stores the object in g_pPendingDialog and installs a hook; the hook subclasses the first
// dialog-class window and clears the pointer.
CWnd* g_pPendingDialog = NULL;   // not owned; NULL once bound
const ATOM kDialogClassAtom = 32770;

BOOL IsDialogClass(LPCSTR lpszClass)
{
    if (lpszClass == NULL)
        return FALSE;
    // A class may be given as an atom in place of a string, and such a value must not be read as
    // text.
    if (IS_INTRESOURCE(lpszClass))
        return LOWORD(reinterpret_cast<ULONG_PTR>(lpszClass)) == kDialogClassAtom;
    return lstrcmpiA(lpszClass, "#32770") == 0;
}

LRESULT CALLBACK DialogCreateHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && g_pPendingDialog != NULL) {
        const CBT_CREATEWNDA* pCreate = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        if (IsDialogClass(pCreate->lpcs->lpszClass)) {
            CWnd* pWnd = g_pPendingDialog;
            // Cleared before subclassing, so later dialogs within the scope are not bound to the
            // same object.
            g_pPendingDialog = NULL;
            pWnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
        }
    }
    return CallNextHookEx(NULL, nCode, wParam, lParam);
}

}  // namespace

CDialogBindScope::CDialogBindScope(CWnd* pWnd)
    : m_pSaved(g_pPendingDialog),
      m_hHook(::SetWindowsHookExA(WH_CBT, DialogCreateHook, NULL, ::GetCurrentThreadId()))
{
    g_pPendingDialog = pWnd;
}

CDialogBindScope::~CDialogBindScope()
{
    if (m_hHook != NULL)
        ::UnhookWindowsHookEx(m_hHook);
    g_pPendingDialog = m_pSaved;
}
