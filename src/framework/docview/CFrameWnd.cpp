// CFrameWnd: creation from resources, layout of bars and view, command routing and enabling.
#include "framework/docview/CFrameWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/windows/CWinApp.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CControlBar.h"
#include "framework/docview/CCreateContext.h"
#include "framework/docview/CDocument.h"
#include "framework/docview/CMiniDockFrameWnd.h"
#include "framework/docview/CStatusBar.h"
#include "framework/docview/CView.h"

// Builds a frame window from one resource id, divides its client area among bars and view, and
// passes commands on. LoadFrame leads to OnCreate and OnCreateClient inside CreateEx;
// InitialUpdateFrame updates and shows the view afterwards. Docking, floating, showing and sizing
// lead to RecalcLayout, which divides the area anew. Menu items are updated through the same
// OnCmdMsg path that carries out commands. Bars in m_floatingBars are no longer children of the
// frame, so lookup and idle updates search that list besides the children. m_nIDTracking tells
// idle time whether it may restore the idle text.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

namespace {

CString LoadResString(UINT nID)
{
    CString s;
    s.LoadString(nID);
    return s;
}

} // namespace

CFrameWnd::CFrameWnd()
    : m_hAccelTable(NULL), m_hIconSmall(NULL), m_nIDResource(0), m_dwDockStyle(0),
      m_pViewActive(NULL), m_nIDTracking(0)
{
}

CFrameWnd::~CFrameWnd()
{
    if (m_hIconSmall != NULL)
        ::DestroyIcon(m_hIconSmall);
}

CString CFrameWnd::LoadPrompt(UINT nID)
{
    // All recent-file ids share one prompt, so only the first of them needs a string in the table.
    if (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST)
        nID = ID_FILE_MRU_FILE1;
    CString s = LoadResString(nID);
    int n = s.Find('\n');
    // "Save the file\nSave" gives "Save the file" here and "Save" in LoadTooltip. Without a
    // newline the whole string is the prompt and the tooltip is empty.
    return n >= 0 ? s.Left(n) : s;
}

CString CFrameWnd::LoadTooltip(UINT nID)
{
    CString s = LoadResString(nID);
    int n = s.Find('\n');
    return n >= 0 ? s.Mid(n + 1) : CString();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE hInst = ::GetModuleHandleA(NULL);
    m_nIDResource = nIDResource;
    CString strFull = LoadResString(nIDResource);
    int n = strFull.Find('\n');
    m_strTitle = n >= 0 ? strFull.Left(n) : strFull;
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    m_hIconSmall = static_cast<HICON>(::LoadImageA(hInst, MAKEINTRESOURCEA(nIDResource), IMAGE_ICON,
                                                   ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), 0));
    // A system colour used as a class brush is passed as its index plus one, so that index 0 is
    // not taken for NULL. The large icon belongs to the class, which is why it is loaded before
    // the registration.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                           hIcon != NULL ? hIcon : ::LoadIcon(NULL, IDI_APPLICATION));
    CString strClass = lpszClass != NULL ? lpszClass : "";
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
    m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(nIDResource));
    // WM_CREATE is handled inside this call, so a view named by pContext already exists when it
    // succeeds.
    if (!CreateEx(0, strClass.IsEmpty() ? NULL : static_cast<LPCSTR>(strClass), m_strTitle,
                  dwDefaultStyle | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, pParentWnd != NULL ? pParentWnd->m_hWnd : NULL, hMenu, pContext)) {
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    // The window does not take over an icon set this way. It has to live as long as the window
    // shows it, and the destructor frees it.
    if (m_hIconSmall != NULL)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIconSmall));
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return TRUE;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Set before the notifications, so a handler that asks for the active view gets the new one.
    // The old view is told first, and both receive the same pair of views.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (pViewOld != NULL)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew != NULL)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive != NULL ? m_pViewActive->GetDocument() : NULL;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    // GetDlgItem finds only direct children. A floating bar has its tool window as parent, so the
    // loop below looks for it by control id.
    HWND hBar = ::GetDlgItem(m_hWnd, nID);
    CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hBar));
    if (pBar != NULL)
        return pBar;
    for (CControlBar* pFloating : m_floatingBars) {
        if (pFloating->m_hWnd != NULL && static_cast<UINT>(::GetDlgCtrlID(pFloating->m_hWnd)) == nID)
            return pFloating;
    }
    return NULL;
}

// Each bar takes a strip off rc, and what is left goes to the view. In a client area of 400 by
// 300, a status bar 20 high leaves the bottom at 280, a top bar 30 high moves the top to 30, and a
// left bar 40 wide gets the height 250. The view then stands at (40, 30) and measures 360 by 250.
void CFrameWnd::RecalcLayout()
{
    if (m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The status bar first, along the very bottom; then the other bars along the top and bottom,
    // across the whole width; then those along the sides between them; the view takes the rest.
    for (int nPass = 0; nPass < 3; ++nPass) {
        // Within a pass the z-order decides which bar lies nearest the edge. SWP_NOZORDER below
        // keeps that order, so the bars do not change places from one layout to the next and the
        // walk is not disturbed.
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hChild));
            if (pBar == NULL || !(pBar->GetStyle() & WS_VISIBLE))
                continue;   // the style, not IsWindowVisible: the frame itself may still be hidden
            DWORD dwAlign = pBar->GetBarStyle();
            BOOL bSide = (dwAlign & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
            BOOL bStatus = pBar->IsKindOf(RUNTIME_CLASS(CStatusBar));
            int nBarPass = bStatus ? 0 : bSide ? 2 : 1;
            if (nBarPass != nPass)
                continue;
            if (bSide) {
                // A side bar's width is computed from the height still free, so the passes for the
                // status bar and the top and bottom bars must be done before.
                int cx = pBar->CalcWidth(rc.Height());
                int x = (dwAlign & CBRS_ALIGN_RIGHT) ? rc.right - cx : rc.left;
                pBar->SetWindowPos(NULL, x, rc.top, cx, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                if (dwAlign & CBRS_ALIGN_RIGHT)
                    rc.right -= cx;
                else
                    rc.left += cx;
            } else {
                // A bar with neither a side nor the bottom bit lands along the top.
                int cy = pBar->CalcHeight(rc.Width());
                int y = (dwAlign & CBRS_ALIGN_BOTTOM) ? rc.bottom - cy : rc.top;
                pBar->SetWindowPos(NULL, rc.left, y, rc.Width(), cy, SWP_NOZORDER | SWP_NOACTIVATE);
                if (dwAlign & CBRS_ALIGN_BOTTOM)
                    rc.bottom -= cy;
                else
                    rc.top += cy;
            }
        }
    }
    // Bars may need more room than there is. In a client area 30 high, a status bar of 20 leaves
    // the bottom at 10 and a top bar of 30 puts the top at 30; the view then gets height 0, not
    // -20.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
    // Found by the id OnCreateClient gives the view, not through m_pViewActive, so the child is
    // placed whether or not it is the active view.
    HWND hView = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (hView != NULL)
        ::SetWindowPos(hView, NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, DWORD dwSide)
{
    if (pBar == NULL)
        return;
    if (pBar->m_hWnd != NULL && pBar->IsFloating()) {
        // Read before the bar changes parent, so that a hidden bar comes back hidden and a shown
        // one shown.
        BOOL bShown = (pBar->GetStyle() & WS_VISIBLE) != 0;
        pBar->SetParent(this);
        // The tool window is only hidden. It stays in m_pFloatFrame, and FloatControlBar uses it
        // again the next time.
        pBar->m_pFloatFrame->ShowWindow(SW_HIDE);
        m_floatingBars.erase(std::remove(m_floatingBars.begin(), m_floatingBars.end(), pBar), m_floatingBars.end());
        // While floating, the bar's style says top, as FloatControlBar set it, so the side to
        // return to comes from m_dwDockedSide.
        if (dwSide == 0)
            dwSide = pBar->m_dwDockedSide;
        pBar->SetAlignment(dwSide);   // laid out again for the side, even the same one
        pBar->ShowWindow(bShown ? SW_SHOWNA : SW_HIDE);
    } else if (dwSide != 0 && dwSide != (pBar->GetBarStyle() & CBRS_ALIGN_ANY)) {
        pBar->SetAlignment(dwSide);
    }
    pBar->m_pDockSite = this;
    pBar->m_dwDockedSide = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, POINT ptScreen)
{
    if (pBar == NULL || pBar->m_hWnd == NULL || m_hWnd == NULL)
        return;
    if (pBar->m_pFloatFrame == NULL)
        pBar->m_pFloatFrame = new CMiniDockFrameWnd;
    CMiniDockFrameWnd* pFloat = pBar->m_pFloatFrame;
    // On failure the bar has not been touched yet and stays docked. The object is kept for a later
    // attempt.
    if (pFloat->m_hWnd == NULL && !pFloat->Create(this, pBar))
        return;
    pBar->m_pDockSite = this;
    BOOL bShown = (pBar->GetStyle() & WS_VISIBLE) != 0;
    // Only for the change from docked to floating. For a bar that floats already, the style holds
    // the top alignment set below, which would overwrite the remembered side, and the bar would
    // enter m_floatingBars twice.
    if (!pBar->IsFloating()) {
        if (pBar->GetBarStyle() & CBRS_ALIGN_ANY)
            pBar->m_dwDockedSide = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
        pBar->SetParent(pFloat);
        m_floatingBars.push_back(pBar);
    }
    // Along the top: the buttons in one row.
    pBar->SetAlignment(CBRS_ALIGN_TOP);
    // PlaceAt sizes the window from the bar's floating size and lays the bar out in it, so parent
    // and alignment must be settled before.
    pFloat->PlaceAt(ptScreen);
    if (bShown) {
        pBar->ShowWindow(SW_SHOWNA);
        pFloat->ShowWindow(SW_SHOWNA);
    }
    // SW_SHOWNA does not activate the tool window, so its caption is told explicitly to look
    // active along with the frame.
    pFloat->SetFrameActive(::GetActiveWindow() == m_hWnd);
    // Closes the gap the bar left in the frame.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow)
{
    if (pBar == NULL || pBar->m_hWnd == NULL)
        return;
    // The bar's own WS_VISIBLE must change even when it floats and its window is hidden too:
    // layout, idle updates and the check mark in OnCmdMsg read that style.
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (pBar->IsFloating())
        pBar->m_pFloatFrame->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    CStatusBar* pBar = DYNAMIC_DOWNCAST(CStatusBar, GetControlBar(AFX_IDW_STATUS_BAR));
    // An unchanged text is not set again, which spares the pane a repaint.
    if (pBar != NULL && pBar->GetPaneText(0) != lpszText)
        pBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(LPCWSTR lpszText)
{
    CStatusBar* pBar = DYNAMIC_DOWNCAST(CStatusBar, GetControlBar(AFX_IDW_STATUS_BAR));
    // NULL counts as an empty text in the comparison.
    if (pBar != NULL && pBar->GetPaneTextW(0) != (lpszText != NULL ? lpszText : L""))
        pBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(nID == 0 ? CString() : LoadPrompt(nID));
}

CString CFrameWnd::GetMessageText() const
{
    CStatusBar* pBar = DYNAMIC_DOWNCAST(CStatusBar, GetControlBar(AFX_IDW_STATUS_BAR));
    return pBar != NULL ? pBar->GetPaneText(0) : CString();
}

CWideString CFrameWnd::GetMessageTextW() const
{
    CStatusBar* pBar = DYNAMIC_DOWNCAST(CStatusBar, GetControlBar(AFX_IDW_STATUS_BAR));
    return pBar != NULL ? pBar->GetPaneTextW(0) : CWideString();
}

void CFrameWnd::OnUpdateFrameTitle()
{
    CDocument* pDoc = GetActiveDocument();
    CString strTitle = pDoc != NULL ? pDoc->GetTitle() + " - " + m_strTitle : m_strTitle;
    CString strOld;
    GetWindowText(strOld);
    // Idle updates come here again and again; comparing first keeps the caption from being redrawn
    // each time.
    if (strOld != strTitle)
        SetWindowText(strTitle);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = m_pViewActive;
    if (pView == NULL && pDoc != NULL)
        pView = pDoc->GetView(0);
    if (pView != NULL) {
        // The initial update runs before the window is shown, so the view's first painting already
        // follows it.
        pView->OnInitialUpdate();
        if (m_pViewActive == NULL)
            SetActiveView(pView);
    }
    OnUpdateFrameTitle();
    if (bMakeVisible && !IsWindowVisible()) {
        CWinApp* pApp = AfxGetApp();
        // The show state the program was started with applies to the main window only.
        ShowWindow(pApp != NULL && pApp->m_pMainWnd == this ? pApp->m_nCmdShow : SW_SHOW);
        UpdateWindow();
    }
}

void CFrameWnd::UpdateMenuItems(HMENU hMenu)
{
    CCmdUI state;
    state.m_hMenu = hMenu;
    // The count is read anew on each turn because an update may insert items. If item 3 becomes
    // items 3 to 6 and m_nIndex comes back as 6, the loop goes on at 7 and still reaches the old
    // items behind them.
    for (UINT i = 0; i < static_cast<UINT>(::GetMenuItemCount(hMenu)); ++i) {
        UINT nID = ::GetMenuItemID(hMenu, i);
        if (nID == 0 || nID == static_cast<UINT>(-1))
            continue;   // separator or popup
        state.m_nID = nID;
        state.m_nIndex = i;
        state.DoUpdate(this, TRUE);
        i = state.m_nIndex;   // an update may have replaced the item by several (recent files)
    }
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hChild));
        if (pBar != NULL && (pBar->GetStyle() & WS_VISIBLE))
            pBar->OnUpdateCmdUI(this, TRUE);
    }
    // Floating bars are not children of the frame, so the loop above misses them.
    for (CControlBar* pBar : m_floatingBars) {
        if (pBar->m_hWnd != NULL && (pBar->GetStyle() & WS_VISIBLE))
            pBar->OnUpdateCmdUI(this, TRUE);
    }
    // A message the program put there stays until the next prompt replaces it.
    if (m_nIDTracking == 0 && GetMessageText().IsEmpty())
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    OnUpdateFrameTitle();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // Returning TRUE ends the routing: the frame and the application see only what the view, and
    // then the frame, did not claim.
    if (m_pViewActive != NULL && m_pViewActive->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    switch (nID) {
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR: {
        // The command id is also used as the control id of the bar. If there is no such bar, the
        // command goes on to the application.
        CControlBar* pBar = GetControlBar(nID);
        if (pBar == NULL)
            break;
        BOOL bShown = (pBar->GetStyle() & WS_VISIBLE) != 0;
        // pCmdUI is NULL when a command is carried out, as OnCommand passes it, so it may be used
        // only on the update branch.
        if (nCode == CN_COMMAND)
            ShowControlBar(pBar, !bShown);
        else
            pCmdUI->SetCheck(bShown ? 1 : 0);
        return TRUE;
    }
    case ID_INDICATOR_CAPS:
    case ID_INDICATOR_NUM:
    case ID_INDICATOR_SCRL:
        if (nCode == CN_UPDATE_COMMAND_UI) {
            int nKey = nID == ID_INDICATOR_CAPS ? VK_CAPITAL : nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
            // The low bit of GetKeyState is the toggle state, the high bit tells whether the key
            // is down. Caps Lock held but off gives 0xFF80, which masks to 0; held and on gives
            // 0xFF81, which masks to 1.
            pCmdUI->Enable((::GetKeyState(nKey) & 1) != 0);
        }
        return TRUE;
    case ID_APP_EXIT:
        // WM_CLOSE takes the same way as the close button, including the question about unsaved
        // documents. It can end in PostNcDestroy, which deletes the frame, so no member may be
        // used after SendMessage, here or in OnCommand after OnCmdMsg.
        if (nCode == CN_COMMAND)
            SendMessage(WM_CLOSE);
        return TRUE;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        return TRUE;   // one pane: nothing to switch to
    }
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // A matching key makes the system send WM_COMMAND to the frame, so accelerators arrive in
    // OnCommand like menu items. TRUE tells the caller the key is used up.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != NULL)
        return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg) != 0;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && CWnd::OnCommand(wParam, lParam))
        return TRUE;   // a control handled its own notification
    UINT nCode = HIWORD(wParam);
    // Menus and accelerators send lParam 0 and pass whatever their code is; an accelerator has
    // code 1. A toolbar button sends its bar's handle with code 0, which equals BN_CLICKED.
    if (lParam != 0 && nCode != BN_CLICKED)
        return FALSE;  // some other notification of a child control
    UINT nID = LOWORD(wParam);
    // A command that is disabled now (an accelerator of a grayed item) is not carried out.
    CCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(this, FALSE);
    // Only an explicit disable stops the command. If no handler set the enabled state,
    // m_bEnableChanged stays FALSE and the command is sent.
    if (state.m_bEnableChanged && !state.m_bEnabled)
        return TRUE;
    OnCmdMsg(nID, CN_COMMAND, NULL);
    return TRUE;
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr == NULL)
        return FALSE;
    switch (pHdr->code) {
    case TTN_GETDISPINFOA: {
        NMTTDISPINFOA* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pHdr);
        CString strTip = LoadTooltip(static_cast<UINT>(pHdr->idFrom));
        // szText has room for 80 characters with the terminator, so a longer tip is cut to 79.
        lstrcpynA(pInfo->szText, strTip, sizeof(pInfo->szText));
        pInfo->lpszText = pInfo->szText;
        *pResult = 0;
        return TRUE;
    }
    // Tooltip controls that notify in Unicode ask with this code. The string table text is in the
    // ANSI code page and is converted; the length -1 takes the terminator along.
    case TTN_GETDISPINFOW: {
        NMTTDISPINFOW* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pHdr);
        CString strTip = LoadTooltip(static_cast<UINT>(pHdr->idFrom));
        ::MultiByteToWideChar(CP_ACP, 0, strTip, -1, pInfo->szText, sizeof(pInfo->szText) / sizeof(WCHAR));
        pInfo->lpszText = pInfo->szText;
        *pResult = 0;
        return TRUE;
    }
    case TBN_HOTITEMCHANGE: {
        // Fly-by: the prompt of the button under the mouse, the idle text when it leaves.
        CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(pHdr->hwndFrom));
        if (pBar == NULL || !(pBar->GetBarStyle() & CBRS_FLYBY))
            break;
        NMTBHOTITEM* pHot = reinterpret_cast<NMTBHOTITEM*>(pHdr);
        if ((pHot->dwFlags & HICF_LEAVING) || pHot->idNew == 0) {
            m_nIDTracking = 0;
            SetMessageText(AFX_IDS_IDLEMESSAGE);
        } else {
            // A nonzero value keeps OnIdleUpdateCmdUI from putting the idle text over a command
            // whose prompt is empty.
            m_nIDTracking = pHot->idNew;
            SetMessageText(m_nIDTracking);
        }
        *pResult = 0;
        return TRUE;
    }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // A result of -1 makes the system destroy the window, and CreateEx fails.
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_SIZE:
        CWnd::WindowProc(message, wParam, lParam);
        // A minimized frame has no useful client area; the bars and the view keep their sizes
        // until it is restored.
        if (wParam != SIZE_MINIMIZED)
            RecalcLayout();
        return 0;
    case WM_SETFOCUS:
        // The frame itself takes no keyboard input, so the focus goes on to the view.
        if (m_pViewActive != NULL && m_pViewActive->IsWindow())
            m_pViewActive->SetFocus();
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        return 0;
    case WM_CLOSE:
        // The default handling would destroy the window at once. OnClose decides instead, and may
        // leave it open.
        OnClose();
        return 0;
    case WM_ACTIVATE:
        CWnd::WindowProc(message, wParam, lParam);
        // The activation went to one of its floating bars: the frame still looks active.
        if (LOWORD(wParam) == WA_INACTIVE && lParam != 0) {
            // lParam is the window that becomes active. The frame's caption has just been drawn
            // inactive; this message draws it active again and, through the case below, the
            // captions of the floating bars too.
            for (CControlBar* pBar : m_floatingBars) {
                if (pBar->m_pFloatFrame != NULL && pBar->m_pFloatFrame->m_hWnd == reinterpret_cast<HWND>(lParam))
                    SendMessage(WM_NCACTIVATE, TRUE, 0);
            }
        }
        return 0;
    case WM_NCACTIVATE: {
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // SetFrameActive stores the state in each tool window as well as repainting it, so a later
        // WM_NCACTIVATE there still draws the caption active while the frame is.
        for (CControlBar* pBar : m_floatingBars) {
            if (pBar->m_pFloatFrame != NULL)
                pBar->m_pFloatFrame->SetFrameActive(wParam != FALSE);
        }
        return lResult;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (Default() == -1)
        return -1;
    CCreateContext* pContext = lpcs != NULL ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : NULL;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // A frame without a view is allowed, so this counts as success.
    if (pContext == NULL || pContext->m_pNewViewClass == NULL)
        return TRUE;
    CView* pView = DYNAMIC_DOWNCAST(CView, pContext->m_pNewViewClass->CreateObject());
    if (pView == NULL)
        return FALSE;
    // The view belongs to its window from here on (it deletes itself when the window is gone).
    if (!pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, pContext)) {
        delete pView;
        return FALSE;
    }
    // No notification yet: the view has not had its initial update, which InitialUpdateFrame runs
    // later.
    SetActiveView(pView, FALSE);
    return TRUE;
}

void CFrameWnd::OnClose()
{
    CWinApp* pApp = AfxGetApp();
    // Closing the main window ends the program, so all documents are asked about; another frame
    // asks only for its active one. A FALSE answer leaves the window open.
    if (pApp != NULL && pApp->m_pMainWnd == this) {
        if (!pApp->SaveAllModified())
            return;
    } else {
        CDocument* pDoc = GetActiveDocument();
        if (pDoc != NULL && !pDoc->SaveModified())
            return;
    }
    DestroyWindow();
}

void CFrameWnd::OnInitMenuPopup(HMENU hMenu, UINT nIndex, BOOL bSysMenu)
{
    // The system menu holds the system's own commands, which are not routed through OnCmdMsg.
    if (!bSysMenu)
        UpdateMenuItems(hMenu);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // This pair of values is how the system reports that a menu has closed.
    if (nFlags == 0xFFFF && hSysMenu == NULL) {
        m_nIDTracking = 0;   // the menu closed
        SetMessageText(AFX_IDS_IDLEMESSAGE);
        return;
    }
    // For a popup nItemID is a position, not a command id, so no prompt may be looked up with it.
    // The value 0xFFFF only has to be nonzero: it keeps idle time from filling the emptied pane
    // while the menu is open.
    if (nFlags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU)) {
        m_nIDTracking = 0xFFFF;
        SetMessageText("");
        return;
    }
    m_nIDTracking = nItemID;
    SetMessageText(nItemID);
}

void CFrameWnd::PostNcDestroy()
{
    // The main window is gone: the message loop ends.
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this) {
        // Cleared before the object goes, so the application is not left with a pointer to a
        // deleted window.
        pApp->m_pMainWnd = NULL;
        ::PostQuitMessage(0);
    }
    // The frame owns itself from creation on and must therefore be made with new. No code may use
    // it once its window is gone.
    delete this;
}
