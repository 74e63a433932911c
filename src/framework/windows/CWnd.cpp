// CWnd: the object-to-window binding, the window procedure of bound windows and the wrappers.
#include "framework/windows/CWnd.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "framework/windows/AfxCommonDialogs.h"
#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/gdi/CFont.h"
#include "framework/gdi/CRgn.h"

IMPLEMENT_DYNCREATE(CWnd, CObject)

namespace {

// Every program with a window can show the common file and font dialogs through the modal seam.
[[maybe_unused]] const bool s_bCommonDialogs = (AfxInstallCommonDialogs(), true);

// The maps are never destroyed, so that windows of static objects may still be unbound while the
// program ends. Everything here belongs to the one user-interface thread.
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static std::unordered_map<HWND, CWnd*>* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap()
{
    static std::unordered_map<HWND, std::unique_ptr<CWnd>>* map =
        new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
    return *map;
}

// The message being processed; saved and restored around every nested dispatch.
MSG g_currentMsg;

// The window creation in progress: the object to bind and what identifies its window among
// the windows the system may create on the way (an IME window, for one).
struct PendingCreate {
    CWnd* pWnd;
    LPCSTR lpszClass;
    HWND hWndParent;
    HMENU hMenu;
    LPVOID lpParam;
};
PendingCreate g_pending;
HHOOK g_hCreateHook;
int g_nCreateDepth;

BOOL SameClassName(LPCSTR lpszWanted, LPCSTR lpszGiven)
{
    if (lpszWanted == NULL || lpszGiven == NULL)
        return TRUE;
    BOOL bWantedAtom = IS_INTRESOURCE(lpszWanted);
    BOOL bGivenAtom = IS_INTRESOURCE(lpszGiven);
    if (bWantedAtom || bGivenAtom)
        return bWantedAtom != bGivenAtom || lpszWanted == lpszGiven;   // mixed forms: cannot tell
    return lstrcmpiA(lpszWanted, lpszGiven) == 0;
}

} // namespace

LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && g_pending.pWnd != NULL) {
        const CBT_CREATEWNDA* pCreate = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        const CREATESTRUCTA* lpcs = pCreate->lpcs;
        if (lpcs->hwndParent == g_pending.hWndParent && lpcs->hMenu == g_pending.hMenu &&
            lpcs->lpCreateParams == g_pending.lpParam && SameClassName(g_pending.lpszClass, lpcs->lpszClass)) {
            CWnd* pWnd = g_pending.pWnd;
            g_pending.pWnd = NULL;
            pWnd->BindAndSubclass(reinterpret_cast<HWND>(wParam));
        }
    }
    return CallNextHookEx(g_hCreateHook, nCode, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL)
        return ::IsWindowUnicode(hWnd) ? ::DefWindowProcW(hWnd, message, wParam, lParam)
                                       : ::DefWindowProcA(hWnd, message, wParam, lParam);

    MSG saved = g_currentMsg;
    g_currentMsg.hwnd = hWnd;
    g_currentMsg.message = message;
    g_currentMsg.wParam = wParam;
    g_currentMsg.lParam = lParam;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's code that called us.
        lResult = 0;
    }
    g_currentMsg = saved;

    // The object may have been unbound (or deleted) while it handled the message.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->UnbindOnNcDestroy();
    return lResult;
}

CWnd::CWnd()
    : m_hWnd(NULL), m_hWndOwner(NULL), m_pfnSuper(NULL), m_bUnicode(FALSE)
{
}

CWnd::~CWnd()
{
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this) {
        if (!::DestroyWindow(m_hWnd) && m_hWnd != NULL) {
            PermanentMap().erase(m_hWnd);
            m_hWnd = NULL;
        }
    }
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != NULL)
        return pWnd;
    std::unique_ptr<CWnd>& temp = TemporaryMap()[hWnd];
    if (!temp) {
        temp.reset(new CWnd);
        temp->m_hWnd = hWnd;
    }
    return temp.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    std::unordered_map<HWND, CWnd*>& map = PermanentMap();
    std::unordered_map<HWND, CWnd*>::iterator found = map.find(hWnd);
    return found != map.end() ? found->second : NULL;
}

void CWnd::DeleteTempMap()
{
    std::unordered_map<HWND, std::unique_ptr<CWnd>>& map = TemporaryMap();
    for (auto& entry : map)
        entry.second->m_hWnd = NULL;   // a temporary wrapper never destroys its window
    map.clear();
}

void CWnd::BindAndSubclass(HWND hWnd)
{
    m_hWnd = hWnd;
    PermanentMap()[hWnd] = this;
    TemporaryMap().erase(hWnd);
    // The wide call makes the window a Unicode one; the old procedure comes back in the form that
    // CallWindowProcW expects.
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
        m_bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc))
                   : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    m_pfnSuper = pfnOld != AfxWndProc ? pfnOld : NULL;
}

static WNDPROC GetWindowProc(HWND hWnd, BOOL bUnicode)
{
    return reinterpret_cast<WNDPROC>(bUnicode ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                                              : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

static void SetWindowProc(HWND hWnd, BOOL bUnicode, WNDPROC pfnProc)
{
    if (bUnicode)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnProc));
    else
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnProc));
}

void CWnd::UnbindOnNcDestroy()
{
    HWND hWnd = m_hWnd;
    if (m_pfnSuper != NULL && GetWindowProc(hWnd, m_bUnicode) == AfxWndProc)
        SetWindowProc(hWnd, m_bUnicode, m_pfnSuper);
    PermanentMap().erase(hWnd);
    m_hWnd = NULL;
    m_pfnSuper = NULL;
    PostNcDestroy();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != NULL ? pParentWnd->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != NULL ? pParentWnd->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    if (m_hWnd != NULL)
        return FALSE;

    CREATESTRUCTA cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = ::GetModuleHandleA(NULL);
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));

    PendingCreate saved = g_pending;
    g_pending.pWnd = this;
    g_pending.lpszClass = cs.lpszClass;
    g_pending.hWndParent = cs.hwndParent;
    g_pending.hMenu = cs.hMenu;
    g_pending.lpParam = cs.lpCreateParams;
    if (g_nCreateDepth++ == 0)
        g_hCreateHook = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, NULL, ::GetCurrentThreadId());

    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                                  cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);

    if (--g_nCreateDepth == 0 && g_hCreateHook != NULL) {
        ::UnhookWindowsHookEx(g_hCreateHook);
        g_hCreateHook = NULL;
    }
    g_pending = saved;

    // A window whose creation failed after it was bound has been unbound by its WM_NCDESTROY.
    return hWnd != NULL && m_hWnd == hWnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd != NULL || hWnd == NULL || !::IsWindow(hWnd) || FromHandlePermanent(hWnd) != NULL)
        return FALSE;
    BindAndSubclass(hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == NULL || pParent->m_hWnd == NULL)
        return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (hWnd == NULL || FromHandlePermanent(hWnd) != this)
        return NULL;
    if (GetWindowProc(hWnd, m_bUnicode) == AfxWndProc)
        SetWindowProc(hWnd, m_bUnicode,
                      m_pfnSuper != NULL ? m_pfnSuper : m_bUnicode ? ::DefWindowProcW : ::DefWindowProcA);
    PermanentMap().erase(hWnd);
    m_hWnd = NULL;
    m_pfnSuper = NULL;
    return hWnd;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy()
{
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_NOTIFY: {
        LRESULT lResult = 0;
        if (OnNotify(wParam, lParam, &lResult))
            return lResult;
        break;
    }
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bUnicode) {
        if (m_pfnSuper != NULL)
            return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(g_currentMsg.message, g_currentMsg.wParam, g_currentMsg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    return &g_currentMsg;
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (pMsg == NULL)
        return FALSE;
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::ReflectChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* pResult)
{
    CWnd* pChild = FromHandlePermanent(hWndChild);
    return pChild != NULL && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    LRESULT lResult = 0;
    return hWndCtrl != NULL && ReflectChildNotify(hWndCtrl, WM_COMMAND, wParam, lParam, &lResult);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    return pHeader != NULL && ReflectChildNotify(pHeader->hwndFrom, WM_NOTIFY, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return FALSE;
}

CScrollBar* CWnd::GetScrollBarCtrl(int nBar) const
{
    return NULL;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

DWORD CWnd::GetStyle() const
{
    return m_hWnd != NULL ? static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) : 0;
}

DWORD CWnd::GetExStyle() const
{
    return m_hWnd != NULL ? static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)) : 0;
}

static BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    if (hWnd == NULL)
        return FALSE;
    DWORD dwOld = static_cast<DWORD>(::GetWindowLongA(hWnd, nIndex));
    DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    if (dwOld == dwNew)
        return FALSE;
    ::SetWindowLongA(hWnd, nIndex, static_cast<LONG>(dwNew));
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const
{
    return m_hWnd != NULL ? ::GetDlgCtrlID(m_hWnd) : 0;
}

int CWnd::SetDlgCtrlID(int nID)
{
    return m_hWnd != NULL ? static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID)) : 0;
}

CWnd* CWnd::GetParent() const
{
    return m_hWnd != NULL ? FromHandle(::GetParent(m_hWnd)) : NULL;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    if (m_hWnd == NULL)
        return NULL;
    return FromHandle(::SetParent(m_hWnd, pWndNewParent != NULL ? pWndNewParent->m_hWnd : NULL));
}

CWnd* CWnd::GetOwner() const
{
    if (m_hWndOwner != NULL)
        return FromHandle(m_hWndOwner);
    return GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    m_hWndOwner = pOwnerWnd != NULL ? pOwnerWnd->m_hWnd : NULL;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWnd = m_hWnd;
    while ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        HWND hParent = ::GetParent(hWnd);
        if (hParent == NULL)
            break;
        hWnd = hParent;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return m_hWnd != NULL ? FromHandle(::GetDlgItem(m_hWnd, nID)) : NULL;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return m_hWnd != NULL && pWnd != NULL && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (m_hWnd == NULL || !::GetWindowRect(m_hWnd, lpRect))
        ::SetRectEmpty(lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (m_hWnd == NULL || !::GetClientRect(m_hWnd, lpRect))
        ::SetRectEmpty(lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (m_hWnd != NULL)
        ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    if (m_hWnd != NULL)
        ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (m_hWnd != NULL)
        ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    if (m_hWnd != NULL)
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, pwndTo != NULL ? pwndTo->m_hWnd : NULL, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, pwndTo != NULL ? pwndTo->m_hWnd : NULL, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (m_hWnd != NULL)
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (m_hWnd == NULL || (GetStyle() & WS_CHILD))
        return;
    HWND hCenter = pAlternateOwner != NULL ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (hCenter != NULL && (!::IsWindowVisible(hCenter) || ::IsIconic(hCenter)))
        hCenter = NULL;
    MONITORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    HMONITOR hMonitor = ::MonitorFromWindow(hCenter != NULL ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
    if (!::GetMonitorInfoA(hMonitor, &info))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    CRect rcArea(info.rcWork);
    CRect rcCenter = rcArea;
    if (hCenter != NULL)
        ::GetWindowRect(hCenter, &rcCenter);
    CRect rc;
    GetWindowRect(&rc);
    int x = (rcCenter.left + rcCenter.right) / 2 - rc.Width() / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - rc.Height() / 2;
    // Within the work area; a window larger than it keeps its top left corner on it.
    x = std::max(static_cast<int>(rcArea.left), std::min(x, static_cast<int>(rcArea.right) - rc.Width()));
    y = std::max(static_cast<int>(rcArea.top), std::min(y, static_cast<int>(rcArea.bottom) - rc.Height()));
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect != NULL)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (m_hWnd == NULL)
        return FALSE;
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != NULL ? pWndInsertAfter->m_hWnd : NULL, x, y, cx, cy,
                          nFlags);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return m_hWnd != NULL && ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd != NULL && ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd != NULL && ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return m_hWnd != NULL && ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::BringWindowToTop()
{
    return m_hWnd != NULL && ::BringWindowToTop(m_hWnd);
}

BOOL CWnd::SetForegroundWindow()
{
    return m_hWnd != NULL && ::SetForegroundWindow(m_hWnd);
}

void CWnd::Invalidate(BOOL bErase)
{
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    if (m_hWnd != NULL)
        ::InvalidateRgn(m_hWnd, pRgn != NULL ? static_cast<HRGN>(pRgn->m_hObject) : NULL, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    if (m_hWnd != NULL)
        ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::ValidateRgn(CRgn* pRgn)
{
    if (m_hWnd != NULL)
        ::ValidateRgn(m_hWnd, pRgn != NULL ? static_cast<HRGN>(pRgn->m_hObject) : NULL);
}

void CWnd::UpdateWindow()
{
    if (m_hWnd != NULL)
        ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    if (m_hWnd == NULL)
        return FALSE;
    return ::RedrawWindow(m_hWnd, lpRectUpdate,
                          prgnUpdate != NULL ? static_cast<HRGN>(prgnUpdate->m_hObject) : NULL, flags);
}

int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase)
{
    if (m_hWnd == NULL || pRgn == NULL || pRgn->m_hObject == NULL)
        return ERROR;
    return ::GetUpdateRgn(m_hWnd, static_cast<HRGN>(pRgn->m_hObject), bErase);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return m_hWnd != NULL && ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    if (m_hWnd != NULL)
        ::SetWindowTextA(m_hWnd, lpszString);
}

void CWnd::SetWindowText(LPCWSTR lpszString)
{
    if (m_hWnd != NULL)
        ::SetWindowTextW(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    if (lpszStringBuf == NULL || nMaxCount <= 0)
        return 0;
    if (m_hWnd == NULL) {
        lpszStringBuf[0] = '\0';
        return 0;
    }
    if (::IsWindowUnicode(m_hWnd)) {
        CString strText;
        GetWindowText(strText);
        int nCopy = std::min(strText.GetLength(), nMaxCount - 1);
        std::copy(static_cast<LPCSTR>(strText), static_cast<LPCSTR>(strText) + nCopy, lpszStringBuf);
        lpszStringBuf[nCopy] = '\0';
        return nCopy;
    }
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CWideString& rString) const
{
    rString.clear();
    if (m_hWnd == NULL)
        return;
    int nLength = ::GetWindowTextLengthW(m_hWnd);
    if (nLength <= 0)
        return;
    rString.resize(static_cast<size_t>(nLength) + 1);
    int nGot = ::GetWindowTextW(m_hWnd, &rString[0], nLength + 1);
    rString.resize(static_cast<size_t>(std::max(0, std::min(nGot, nLength))));
}

void CWnd::GetWindowText(CString& rString) const
{
    if (m_hWnd != NULL && ::IsWindowUnicode(m_hWnd)) {
        // The system's own conversion would give look-alikes ('z' for 'ż').
        CWideString strWide;
        GetWindowText(strWide);
        WideToAnsi(strWide.data(), static_cast<int>(strWide.size()), rString);
        return;
    }
    int nLength = GetWindowTextLength();
    if (nLength <= 0) {
        rString.Empty();
        return;
    }
    int nGot = ::GetWindowTextA(m_hWnd, rString.GetBuffer(nLength), nLength + 1);
    rString.ReleaseBuffer(nGot);
}

int CWnd::GetWindowTextLength() const
{
    return m_hWnd != NULL ? ::GetWindowTextLengthA(m_hWnd) : 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, WM_SETFONT,
                       reinterpret_cast<WPARAM>(pFont != NULL ? pFont->m_hObject : NULL), bRedraw);
}

CFont* CWnd::GetFont() const
{
    if (m_hWnd == NULL)
        return NULL;
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return m_hWnd != NULL ? FromHandle(::SetFocus(m_hWnd)) : NULL;
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
    return m_hWnd != NULL ? FromHandle(::SetCapture(m_hWnd)) : NULL;
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (m_hWnd == NULL || lpScrollInfo == NULL)
        return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (m_hWnd == NULL || lpScrollInfo == NULL)
        return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollPos(int nBar) const
{
    return m_hWnd != NULL ? ::GetScrollPos(m_hWnd, nBar) : 0;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return m_hWnd != NULL ? ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw) : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (m_hWnd != NULL)
        ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    if (m_hWnd != NULL)
        ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    if (m_hWnd != NULL)
        ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return m_hWnd != NULL ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return m_hWnd != NULL && ::KillTimer(m_hWnd, nIDEvent);
}
