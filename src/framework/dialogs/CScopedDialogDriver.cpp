// CScopedDialogDriver: a thread timer starts the driving inside the dialog's own modal loop.
#include "framework/dialogs/CScopedDialogDriver.h"

#include <vector>

namespace {

// Drives real modal dialogs from inside their own message loops. Handle starts a thread timer,
// records it with the dialog in g_pending and then blocks in ShowModalRequest. The modal loop
// dispatches the timer to DriveTimerProc, which finds its entry by timer id, calls m_fnDrive once
// and closes a dialog left open. When the loop returns, Handle removes the entry and records the
// request.
struct PendingDrive {
    UINT_PTR nTimer;
    CDialog* pDlg;                 // not owned
    CScopedDialogDriver* pDriver;  // not owned
};
std::vector<PendingDrive> g_pending;   // one per dialog shown, innermost last

void CALLBACK DriveTimerProc(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    for (size_t i = 0; i < g_pending.size(); ++i) {
        if (g_pending[i].nTimer != nTimer)
            continue;
        // A copy, because m_fnDrive may open another dialog, and the push_back for it can move the
        // vector's elements.
        PendingDrive drive = g_pending[i];
        // The loop shows the dialog once its queue is empty: drive it only from then on.
        if (drive.pDlg->m_hWnd != NULL && !drive.pDlg->IsEnded() && !::IsWindowVisible(drive.pDlg->m_hWnd))
            return;
        ::KillTimer(NULL, nTimer);
        // With the id cleared, a timer message still queued finds no entry and cannot drive the
        // dialog again.
        g_pending[i].nTimer = 0;
        if (drive.pDlg->m_hWnd == NULL)
            return;
        if (drive.pDriver->m_fnDrive)
            drive.pDriver->m_fnDrive(*drive.pDlg);
        // The command comes first so that OnCancel runs as for a user; the direct EndDialog
        // follows only if the dialog is still open.
        if (!drive.pDlg->IsEnded())
            ::SendMessageA(drive.pDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (!drive.pDlg->IsEnded())
            ::EndDialog(drive.pDlg->m_hWnd, IDCANCEL);
        return;
    }
    ::KillTimer(NULL, nTimer);
}

}  // namespace

CScopedDialogDriver::CScopedDialogDriver(std::function<void(CDialog&)> fnDrive) : m_fnDrive(std::move(fnDrive)) {}

CScopedDialogDriver::~CScopedDialogDriver() {}

INT_PTR CScopedDialogDriver::Handle(CModalRequest& req)
{
    if (req.kind != CModalRequest::dialog || req.pData == NULL)
        return CScopedModalHandler::Handle(req);
    PendingDrive drive;
    drive.pDlg = static_cast<CDialog*>(req.pData);
    drive.pDriver = this;
    // Started before the dialog is shown because ShowModalRequest returns only after it has
    // closed.
    drive.nTimer = ::SetTimer(NULL, 0, 0, DriveTimerProc);
    g_pending.push_back(drive);
    INT_PTR nResult = CDialog::ShowModalRequest(req);
    ::KillTimer(NULL, drive.nTimer);
    // Searched from the back, since nested dialogs add their entries last.
    for (size_t i = g_pending.size(); i-- > 0;)
        if (g_pending[i].pDlg == drive.pDlg && g_pending[i].pDriver == this) {
            g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    m_requests.push_back(req);
    return nResult;
}

CString CScopedDialogDriver::GetItemText(CDialog& dlg, int nID)
{
    CString text;
    CWnd* pItem = dlg.GetDlgItem(nID);
    if (pItem != NULL)
        pItem->GetWindowText(text);
    return text;
}

void CScopedDialogDriver::SetItemText(CDialog& dlg, int nID, LPCSTR lpszText)
{
    ::SetDlgItemTextA(dlg.m_hWnd, nID, lpszText);
}

void CScopedDialogDriver::Click(CDialog& dlg, int nID)
{
    HWND hWndItem = ::GetDlgItem(dlg.m_hWnd, nID);
    if (hWndItem != NULL)
        ::SendMessageA(hWndItem, BM_CLICK, 0, 0);
}

BOOL CScopedDialogDriver::Pump(CDialog& dlg, DWORD nMilliseconds)
{
    const DWORD nStart = ::GetTickCount();
    while (!dlg.IsEnded()) {
        MSG msg;
        if (!::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (::GetTickCount() - nStart >= nMilliseconds)
                break;
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!dlg.IsEnded() && ::IsDialogMessageW(dlg.m_hWnd, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return dlg.IsEnded();
}
