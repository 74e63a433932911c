// Tests of the document/view layer: command routing and enabling, the frame's layout and bars,
// the recent-file list and the command line.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "DocViewTestClasses.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCommandLineInfo.h"
#include "framework/docview/CDocManager.h"
#include "framework/docview/CDocTemplate.h"
#include "framework/docview/CMiniDockFrameWnd.h"
#include "framework/docview/CRecentFileList.h"

std::vector<std::string> g_handled;
CTestApp g_app;

BOOL CTestDoc::s_bOpenResult = TRUE;
BOOL CTestDoc::s_bSaveResult = TRUE;

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

namespace {

void Record(const char* who, UINT nID)
{
    g_handled.push_back(std::string(who) + ":" + std::to_string(nID));
}

} // namespace

BOOL CTestApp::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID == ID_TEST_APPCMD || nID == ID_TEST_VIEWCMD || nID == ID_TEST_DOCCMD) {
        if (nCode == CN_COMMAND)
            Record("app", nID);
        return TRUE;
    }
    return CWinApp::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CTestDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    m_opened.push_back(lpszPathName);
    return s_bOpenResult;
}

BOOL CTestDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    m_saved.push_back(lpszPathName);
    if (s_bSaveResult)
        SetModifiedFlag(FALSE);
    return s_bSaveResult;
}

BOOL CTestDoc::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID == ID_TEST_DOCCMD || nID == ID_TEST_VIEWCMD) {
        if (nCode == CN_COMMAND)
            Record("doc", nID);
        return TRUE;
    }
    return CDocument::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CTestView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID == ID_TEST_VIEWCMD) {
        if (nCode == CN_COMMAND)
            Record("view", nID);
        else
            pCmdUI->Enable(m_bViewCmdEnabled);
        return TRUE;
    }
    return CView::OnCmdMsg(nID, nCode, pCmdUI);
}

int CTestFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(128))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    return 0;
}

namespace {

// The document/view fixture with the commands of these tests.
class DocViewTest : public DocViewFixture
{
protected:
    BOOL MakeNew()
    {
        CCommandLineInfo info;
        return g_app.ProcessShellCommand(info);
    }
    // The state the frame's routing gives a command.
    CCmdUI Ask(UINT nID)
    {
        CCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(Frame(), TRUE);
        return state;
    }
};

TEST_F(DocViewTest, NewMakesFrameViewAndUntitledDocument)
{
    ASSERT_TRUE(MakeNew());
    ASSERT_NE(nullptr, Frame());
    EXPECT_EQ(Frame(), g_app.m_pMainWnd);
    EXPECT_EQ(Doc(), View()->GetDocument());
    EXPECT_EQ(1, View()->m_nInitialUpdates);
    EXPECT_STREQ("Untitled", Doc()->GetTitle());
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_STREQ("Untitled - Tester", title);
    EXPECT_TRUE(::GetMenu(Frame()->m_hWnd) != NULL);
    CString strDocName;
    EXPECT_TRUE(m_pTemplate->GetDocString(strDocName, CDocTemplate::fileNewName));
    EXPECT_STREQ("Test", strDocName);
    EXPECT_TRUE(m_pTemplate->GetDocString(strDocName, CDocTemplate::regFileTypeName));
    EXPECT_STREQ("Test Document", strDocName);
}

// Which object carries out a command: the view first, then the document, the frame, the application.
TEST_F(DocViewTest, CommandsRouteViewDocumentFrameApplication)
{
    ASSERT_TRUE(MakeNew());
    static const struct {
        UINT nID;
        const char* handler;   // NULL: nobody
    } cases[] = {
        {ID_TEST_VIEWCMD, "view"},   // view, document and application all handle it: the view wins
        {ID_TEST_DOCCMD, "doc"},     // document and application: the document wins
        {ID_TEST_APPCMD, "app"},
        {ID_TEST_NOBODY, NULL},
    };
    for (const auto& c : cases) {
        g_handled.clear();
        Frame()->SendMessage(WM_COMMAND, c.nID, 0);
        if (c.handler == NULL) {
            EXPECT_TRUE(g_handled.empty()) << c.nID;
        } else {
            ASSERT_EQ(1u, g_handled.size()) << c.nID;
            EXPECT_EQ(std::string(c.handler) + ":" + std::to_string(c.nID), g_handled[0]);
        }
    }
}

TEST_F(DocViewTest, UpdateEnablesHandledAndDisablesUnhandledCommands)
{
    ASSERT_TRUE(MakeNew());
    EXPECT_TRUE(Ask(ID_TEST_VIEWCMD).m_bEnabled);
    EXPECT_TRUE(Ask(ID_TEST_DOCCMD).m_bEnabled);
    EXPECT_TRUE(Ask(ID_FILE_NEW).m_bEnabled);
    EXPECT_TRUE(Ask(ID_FILE_SAVE).m_bEnabled);
    EXPECT_FALSE(Ask(ID_TEST_NOBODY).m_bEnabled);
    EXPECT_FALSE(Ask(ID_FILE_PRINT).m_bEnabled);
    View()->m_bViewCmdEnabled = FALSE;
    EXPECT_FALSE(Ask(ID_TEST_VIEWCMD).m_bEnabled);
    // A disabled command is not carried out, by accelerator or otherwise.
    g_handled.clear();
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_VIEWCMD, 1), 0);
    EXPECT_TRUE(g_handled.empty());
}

TEST_F(DocViewTest, MenuPopupAndToolbarFollowTheRouting)
{
    ASSERT_TRUE(MakeNew());
    HMENU hTest = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 1);
    View()->m_bViewCmdEnabled = FALSE;
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hTest), 1);
    EXPECT_TRUE(::GetMenuState(hTest, ID_TEST_VIEWCMD, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(hTest, ID_TEST_DOCCMD, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hTest, ID_TEST_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hTest, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);

    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CToolBar& bar = Frame()->m_wndToolBar;
    EXPECT_EQ(5, bar.GetButtonCount());
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FILE_NEW));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TEST_VIEWCMD));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_FILE_PRINT));   // nobody prints
    View()->m_bViewCmdEnabled = TRUE;
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_VIEWCMD));
    EXPECT_STREQ("Ready", Frame()->GetMessageText());
}

TEST_F(DocViewTest, AcceleratorsBecomeCommands)
{
    ASSERT_TRUE(MakeNew());
    MSG msg = {};
    msg.hwnd = View()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    EXPECT_TRUE(Frame()->PreTranslateMessage(&msg));
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    ASSERT_EQ(1u, g_handled.size());
    EXPECT_EQ("view:" + std::to_string(ID_TEST_VIEWCMD), g_handled[0]);
    msg = {};
    msg.hwnd = View()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'Q';
    EXPECT_FALSE(Frame()->PreTranslateMessage(&msg));
}

TEST_F(DocViewTest, MenuSelectShowsPromptAndClosingShowsReady)
{
    ASSERT_TRUE(MakeNew());
    HMENU hFile = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 0);
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), reinterpret_cast<LPARAM>(hFile));
    EXPECT_STREQ("Create a new document", Frame()->GetMessageText());
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_MRU_FILE1 + 2, MF_STRING), reinterpret_cast<LPARAM>(hFile));
    EXPECT_STREQ("Open this document", Frame()->GetMessageText());
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);   // idle while the menu is open keeps the prompt
    EXPECT_STREQ("Open this document", Frame()->GetMessageText());
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ("Ready", Frame()->GetMessageText());
    EXPECT_STREQ("View command", CFrameWnd::LoadTooltip(ID_TEST_VIEWCMD));
    EXPECT_STREQ("The view's command", CFrameWnd::LoadPrompt(ID_TEST_VIEWCMD));
}

TEST_F(DocViewTest, LayoutPutsBarsAtTheEdgesAndTheViewBetween)
{
    ASSERT_TRUE(MakeNew());
    for (const SIZE& size : {SIZE{640, 480}, SIZE{300, 200}, SIZE{1000, 700}}) {
        Frame()->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client, bar, status, view;
        Frame()->GetClientRect(&client);
        Frame()->m_wndToolBar.GetWindowRect(&bar);
        Frame()->m_wndStatusBar.GetWindowRect(&status);
        View()->GetWindowRect(&view);
        Frame()->ScreenToClient(&bar);
        Frame()->ScreenToClient(&status);
        Frame()->ScreenToClient(&view);
        EXPECT_EQ(0, bar.top);
        EXPECT_EQ(client.Width(), bar.Width());
        EXPECT_GT(bar.Height(), 15);
        EXPECT_EQ(client.bottom, status.bottom);
        EXPECT_EQ(bar.bottom, view.top);
        EXPECT_EQ(status.top, view.bottom);
        EXPECT_EQ(client.Width(), view.Width());
    }
    // The toggles hide a bar and give its room to the view.
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(Frame()->m_wndToolBar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0, Ask(ID_VIEW_STATUS_BAR).m_nCheck);
    CRect client, view;
    Frame()->GetClientRect(&client);
    View()->GetWindowRect(&view);
    Frame()->ScreenToClient(&view);
    EXPECT_EQ(client, view);
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_TRUE(Frame()->m_wndToolBar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(1, Ask(ID_VIEW_TOOLBAR).m_nCheck);
}

// The toolbar docked at each side: the status bar stays along the very bottom, the view takes the rest.
TEST_F(DocViewTest, ToolbarDocksAtEachSide)
{
    ASSERT_TRUE(MakeNew());
    Frame()->SetWindowPos(NULL, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    CToolBar& bar = Frame()->m_wndToolBar;
    for (DWORD side : {CBRS_ALIGN_LEFT, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP}) {
        Frame()->DockControlBar(&bar, side);
        CRect client, rcBar, status, view;
        Frame()->GetClientRect(&client);
        bar.GetWindowRect(&rcBar);
        Frame()->m_wndStatusBar.GetWindowRect(&status);
        View()->GetWindowRect(&view);
        Frame()->ScreenToClient(&rcBar);
        Frame()->ScreenToClient(&status);
        Frame()->ScreenToClient(&view);
        EXPECT_EQ(client.bottom, status.bottom) << side;
        EXPECT_EQ(client.Width(), status.Width()) << side;
        switch (side) {
        case CBRS_ALIGN_LEFT:
            EXPECT_EQ(CRect(0, 0, rcBar.right, status.top), rcBar);
            EXPECT_EQ(CRect(rcBar.right, 0, client.right, status.top), view);
            EXPECT_GT(rcBar.Height(), rcBar.Width());
            break;
        case CBRS_ALIGN_RIGHT:
            EXPECT_EQ(CRect(rcBar.left, 0, client.right, status.top), rcBar);
            EXPECT_EQ(CRect(0, 0, rcBar.left, status.top), view);
            break;
        case CBRS_ALIGN_BOTTOM:
            EXPECT_EQ(status.top, rcBar.bottom);
            EXPECT_EQ(CRect(0, 0, client.right, rcBar.top), view);
            EXPECT_GT(rcBar.Width(), rcBar.Height());
            break;
        default:
            EXPECT_EQ(0, rcBar.top);
            EXPECT_EQ(CRect(0, rcBar.bottom, client.right, status.top), view);
            break;
        }
    }
    // Where a drag would dock: the side nearest to the mouse.
    CRect client;
    Frame()->GetClientRect(&client);
    Frame()->ClientToScreen(&client);
    static const struct {
        int dx, dy;   // from the client area's centre, in parts of its half size
        DWORD side;
    } points[] = {{0, -9, CBRS_ALIGN_TOP}, {0, 9, CBRS_ALIGN_BOTTOM}, {-9, 0, CBRS_ALIGN_LEFT}, {9, 0, CBRS_ALIGN_RIGHT}};
    for (const auto& p : points) {
        POINT pt = {client.CenterPoint().x + p.dx * client.Width() / 20, client.CenterPoint().y + p.dy * client.Height() / 20};
        EXPECT_EQ(p.side, bar.DockSideAt(pt)) << p.dx << "," << p.dy;
    }
}

// The frame's client area in screen coordinates.
CRect ClientOnScreen(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetClientRect(&rc);
    pWnd->ClientToScreen(&rc);
    return rc;
}

// A mouse message to a window, the point given on the screen.
void MouseAt(CWnd* pWnd, UINT message, POINT ptScreen)
{
    POINT pt = ptScreen;
    pWnd->ScreenToClient(&pt);
    pWnd->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

// A click in the middle of the toolbar's button at nIndex; the commands the routing handled.
std::vector<std::string> ClickButton(CToolBar& bar, int nIndex)
{
    RECT rc = {0, 0, 0, 0};
    EXPECT_TRUE(bar.SendMessage(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&rc)));
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    bar.ClientToScreen(&pt);
    g_handled.clear();
    MouseAt(&bar, WM_LBUTTONDOWN, pt);
    MouseAt(&bar, WM_LBUTTONUP, pt);
    return g_handled;
}

// A floating toolbar stands in a tool window owned by the frame, keeps its commands, its states
// and the View menu's check mark, and docks again.
TEST_F(DocViewTest, ToolbarFloatsInAToolWindowAndDocksAgain)
{
    ASSERT_TRUE(MakeNew());
    Frame()->SetWindowPos(NULL, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    CToolBar& bar = Frame()->m_wndToolBar;
    Frame()->FloatControlBar(&bar, CPoint(200, 150));
    ASSERT_TRUE(bar.IsFloating());
    CMiniDockFrameWnd* pFloat = bar.GetFloatingFrame();
    ASSERT_NE(nullptr, pFloat);
    EXPECT_EQ(Frame()->m_hWnd, ::GetWindow(pFloat->m_hWnd, GW_OWNER));
    EXPECT_NE(0u, pFloat->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(pFloat->GetStyle() & WS_VISIBLE);
    CRect rcBar, rcFloatClient;
    bar.GetWindowRect(&rcBar);
    EXPECT_EQ(CPoint(200, 150), rcBar.TopLeft());
    EXPECT_EQ(bar.CalcFloatingSize(), rcBar.Size());
    pFloat->GetClientRect(&rcFloatClient);
    EXPECT_EQ(rcBar.Size(), rcFloatClient.Size());
    EXPECT_GT(rcBar.Width(), rcBar.Height()) << "the buttons stand in one row";
    EXPECT_EQ(&bar, Frame()->GetControlBar(AFX_IDW_TOOLBAR));
    // The view takes the room the bar had.
    CRect view;
    View()->GetWindowRect(&view);
    Frame()->ScreenToClient(&view);
    EXPECT_EQ(0, view.top);

    // Idle updates reach its buttons, and its buttons reach the routing.
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(bar.IsButtonEnabled(ID_FILE_PRINT));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_VIEWCMD));
    EXPECT_EQ(std::vector<std::string>{"view:" + std::to_string(ID_TEST_VIEWCMD)}, ClickButton(bar, 3));

    // View > Toolbar hides and shows the tool window with the bar; so does its close button.
    EXPECT_EQ(1, Ask(ID_VIEW_TOOLBAR).m_nCheck);
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_FALSE(pFloat->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0, Ask(ID_VIEW_TOOLBAR).m_nCheck);
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_TRUE(pFloat->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(1, Ask(ID_VIEW_TOOLBAR).m_nCheck);
    pFloat->SendMessage(WM_CLOSE);
    EXPECT_FALSE(pFloat->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0, Ask(ID_VIEW_TOOLBAR).m_nCheck);
    EXPECT_TRUE(bar.IsFloating());
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_TRUE(pFloat->GetStyle() & WS_VISIBLE);

    // A double click on its caption docks it where it was docked (the top).
    pFloat->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rcBar.left + 5, rcBar.top - 5));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(Frame()->m_hWnd, ::GetParent(bar.m_hWnd));
    EXPECT_FALSE(pFloat->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), bar.GetBarStyle() & CBRS_ALIGN_ANY);
    bar.GetWindowRect(&rcBar);
    View()->GetWindowRect(&view);
    EXPECT_EQ(rcBar.bottom, view.top);

    // Floated again and docked at the left: a column of buttons there.
    Frame()->FloatControlBar(&bar, CPoint(100, 100));
    Frame()->DockControlBar(&bar, CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar.IsFloating());
    bar.GetWindowRect(&rcBar);
    EXPECT_GT(rcBar.Height(), rcBar.Width());
    EXPECT_EQ(ClientOnScreen(Frame()).left, rcBar.left);
    Frame()->DockControlBar(&bar, CBRS_ALIGN_TOP);
}

// Dropped near a side the bar docks there; dropped elsewhere it floats; its caption drags it back.
TEST_F(DocViewTest, DraggingTheToolbarAwayFromTheSidesFloatsIt)
{
    ASSERT_TRUE(MakeNew());
    Frame()->SetWindowPos(NULL, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    CToolBar& bar = Frame()->m_wndToolBar;
    CRect client = ClientOnScreen(Frame());
    CPoint centre = client.CenterPoint();
    const struct {
        POINT pt;
        DWORD side;
    } drops[] = {
        {{client.left + 300, client.top + 5}, CBRS_ALIGN_TOP},
        {{client.left + 300, client.top - 10}, CBRS_ALIGN_TOP},   // just above the client area
        {{client.left + 5, client.top + 200}, CBRS_ALIGN_LEFT},
        {{client.right - 5, client.top + 200}, CBRS_ALIGN_RIGHT},
        {{client.left + 300, client.bottom - 5}, CBRS_ALIGN_BOTTOM},
        {{client.left + 300, client.top + 150}, 0},
        {{centre.x, centre.y}, 0},
        {{client.right + 300, centre.y}, 0},
    };
    for (const auto& d : drops)
        EXPECT_EQ(d.side, bar.DropSideAt(d.pt)) << d.pt.x - client.left << "," << d.pt.y - client.top;

    // Grabbed beside its buttons and dropped in the middle of the frame: it floats there.
    CRect rcBar;
    bar.GetWindowRect(&rcBar);
    CPoint grab(rcBar.right - 4, rcBar.CenterPoint().y);
    POINT ptBlank = {rcBar.Width() - 4, rcBar.Height() / 2};
    ASSERT_LT(bar.SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&ptBlank)), 0) << "no button there";
    MouseAt(&bar, WM_LBUTTONDOWN, grab);
    MouseAt(&bar, WM_MOUSEMOVE, centre);
    MouseAt(&bar, WM_LBUTTONUP, centre);
    ASSERT_TRUE(bar.IsFloating());
    CRect rcFloating;
    bar.GetWindowRect(&rcFloating);
    EXPECT_TRUE(rcFloating.PtInRect(centre)) << "the bar stays under the mouse";

    // Its caption dragged to the bottom of the frame: docked there.
    CMiniDockFrameWnd* pFloat = bar.GetFloatingFrame();
    CPoint caption(rcFloating.left + 10, rcFloating.top - 5);
    pFloat->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(caption.x, caption.y));
    CPoint bottom(centre.x, client.bottom - 5);
    MouseAt(&bar, WM_MOUSEMOVE, bottom);
    MouseAt(&bar, WM_LBUTTONUP, bottom);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), bar.GetBarStyle() & CBRS_ALIGN_ANY);
    Frame()->DockControlBar(&bar, CBRS_ALIGN_TOP);
}

// The top of each button of a toolbar that shows (a hidden item has none: -1).
std::vector<int> ButtonTops(CToolBar& bar)
{
    std::vector<int> tops;
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        RECT rc = {0, 0, 0, 0};
        BOOL bShown = bar.SendMessage(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc)) && rc.right > rc.left;
        tops.push_back(bShown ? rc.top : -1);
    }
    return tops;
}

// The floating window sized by its border: the bar takes the nearest layout of its buttons in rows,
// keeps it when it docks and floats again, and its buttons still work.
TEST_F(DocViewTest, FloatingToolbarSizedByItsBorderFlowsIntoRows)
{
    ASSERT_TRUE(MakeNew());
    CToolBar& bar = Frame()->m_wndToolBar;   // New, Save, separator, a view command, Print
    Frame()->FloatControlBar(&bar, CPoint(200, 150));
    CMiniDockFrameWnd* pFloat = bar.GetFloatingFrame();
    ASSERT_NE(nullptr, pFloat);
    EXPECT_TRUE(pFloat->GetStyle() & WS_THICKFRAME);
    DWORD dwButton = static_cast<DWORD>(bar.SendMessage(TB_GETBUTTONSIZE, 0, 0));
    const int cx = LOWORD(dwButton), cy = HIWORD(dwButton), band = 6, sep = 6;
    CRect rcWindow, rcClient;
    pFloat->GetWindowRect(&rcWindow);
    pFloat->GetClientRect(&rcClient);
    const CSize frame(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
    EXPECT_EQ(CSize(4 * cx + sep + band, cy + band), rcClient.Size()) << "one row at first";

    // The border dragged to a size: the bar's size that the window snaps to.
    static const struct {
        UINT edge;
        int wanted;   // the client width (or height) the border is dragged to
        int rows;     // of the layout it snaps to
        int width;    // of the buttons' widest row, in buttons and separators
        int seps;
    } sizes[] = {
        {WMSZ_RIGHT, 4 * cx + sep + band, 1, 4, 1},
        {WMSZ_RIGHT, 4 * cx + sep + band + 40, 1, 4, 1},   // no wider than one row
        {WMSZ_LEFT, 4 * cx + sep + band - 1, 2, 3, 1},     // Print wraps
        {WMSZ_BOTTOMRIGHT, 3 * cx + sep + band - 1, 2, 2, 0},   // the view command and Print wrap
        {WMSZ_RIGHT, 2 * cx + band - 1, 4, 1, 0},           // one button a row
        {WMSZ_TOPLEFT, 5, 4, 1, 0},
        {WMSZ_BOTTOM, cy + band + 5, 1, 4, 1},             // by the height: the nearest row count
        {WMSZ_BOTTOM, 2 * cy + band + 5, 2, 3, 1},         // of two layouts of two rows, the wider
        {WMSZ_TOP, 4 * cy + band - 10, 4, 1, 0},
        {WMSZ_BOTTOM, 1000, 4, 1, 0},
    };
    for (const auto& t : sizes) {
        BOOL bHeight = t.edge == WMSZ_TOP || t.edge == WMSZ_BOTTOM;
        CRect rc = rcWindow;
        if (bHeight)
            rc.bottom = rc.top + t.wanted + frame.cy;
        else
            rc.right = rc.left + t.wanted + frame.cx;
        if (t.edge == WMSZ_LEFT || t.edge == WMSZ_TOPLEFT)
            rc.OffsetRect(rcWindow.right - rc.right, 0);   // the left edge moved, the right one stays
        if (t.edge == WMSZ_TOP || t.edge == WMSZ_TOPLEFT)
            rc.OffsetRect(0, rcWindow.bottom - rc.bottom);
        CRect rcSnapped = rc;
        EXPECT_TRUE(pFloat->SendMessage(WM_SIZING, t.edge, reinterpret_cast<LPARAM>(&rcSnapped)));
        CSize expected(t.width * cx + t.seps * sep + band + frame.cx, t.rows * cy + band + frame.cy);
        EXPECT_EQ(expected, rcSnapped.Size()) << t.edge << " " << t.wanted;
        if (t.edge == WMSZ_LEFT || t.edge == WMSZ_TOPLEFT)
            EXPECT_EQ(rc.right, rcSnapped.right) << t.edge << " " << t.wanted;
        else
            EXPECT_EQ(rc.left, rcSnapped.left) << t.edge << " " << t.wanted;
        if (t.edge == WMSZ_TOP || t.edge == WMSZ_TOPLEFT)
            EXPECT_EQ(rc.bottom, rcSnapped.bottom) << t.edge << " " << t.wanted;
        else
            EXPECT_EQ(rc.top, rcSnapped.top) << t.edge << " " << t.wanted;
    }
    MINMAXINFO info;
    ZeroMemory(&info, sizeof(info));
    pFloat->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(cx + band + frame.cx, info.ptMinTrackSize.x);
    EXPECT_EQ(cy + band + frame.cy, info.ptMinTrackSize.y);

    // Sized to two buttons a row: New and Save above, the view command and Print below; the
    // separator between the rows is left out.
    CRect rcTwo = rcWindow;
    rcTwo.right = rcTwo.left + 3 * cx + sep + band - 1 + frame.cx;
    pFloat->SendMessage(WM_ENTERSIZEMOVE);
    pFloat->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&rcTwo));
    pFloat->SetWindowPos(NULL, rcTwo.left, rcTwo.top, rcTwo.Width(), rcTwo.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    pFloat->SendMessage(WM_EXITSIZEMOVE);
    std::vector<int> tops = ButtonTops(bar);
    ASSERT_EQ(5u, tops.size());
    EXPECT_EQ(tops[0], tops[1]);
    EXPECT_EQ(-1, tops[2]);
    EXPECT_EQ(tops[0] + cy, tops[3]);
    EXPECT_EQ(tops[3], tops[4]);
    CRect rcBar;
    bar.GetWindowRect(&rcBar);
    pFloat->GetClientRect(&rcClient);
    pFloat->ClientToScreen(&rcClient);
    EXPECT_EQ(rcClient, rcBar);
    EXPECT_EQ(CSize(2 * cx + band, 2 * cy + band), rcBar.Size());
    for (int i : {0, 1, 3, 4}) {
        RECT rc;
        bar.SendMessage(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        EXPECT_LE(rc.right, rcBar.Width()) << i;
        EXPECT_LE(rc.bottom, rcBar.Height()) << i;
    }
    EXPECT_EQ(std::vector<std::string>{"view:" + std::to_string(ID_TEST_VIEWCMD)}, ClickButton(bar, 3));

    // Docked, the buttons stand in one row again with their separator; floated again, in the rows
    // the user chose.
    Frame()->DockControlBar(&bar, CBRS_ALIGN_TOP);
    tops = ButtonTops(bar);
    EXPECT_EQ(std::vector<int>(5, tops[0]), tops);
    Frame()->FloatControlBar(&bar, CPoint(220, 160));
    bar.GetWindowRect(&rcBar);
    EXPECT_EQ(CSize(2 * cx + band, 2 * cy + band), rcBar.Size());
    EXPECT_EQ(CPoint(220, 160), rcBar.TopLeft());
    Frame()->DockControlBar(&bar, CBRS_ALIGN_TOP);
}

// The floating window is never activated; its caption looks active while the frame is.
TEST_F(DocViewTest, FloatingToolbarCaptionFollowsTheFrame)
{
    ASSERT_TRUE(MakeNew());
    CToolBar& bar = Frame()->m_wndToolBar;
    Frame()->FloatControlBar(&bar, CPoint(200, 150));
    CMiniDockFrameWnd* pFloat = bar.GetFloatingFrame();
    ASSERT_NE(nullptr, pFloat);
    // A pixel in the middle of the caption (which shows no text), as drawn on the screen.
    auto captionPixel = [pFloat] {
        CRect rcWindow, rcClient;
        pFloat->GetWindowRect(&rcWindow);
        pFloat->GetClientRect(&rcClient);
        pFloat->ClientToScreen(&rcClient);
        HDC hDC = ::GetWindowDC(pFloat->m_hWnd);
        COLORREF cr = ::GetPixel(hDC, rcWindow.Width() / 2, (rcClient.top - rcWindow.top) / 2 + 2);
        ::ReleaseDC(pFloat->m_hWnd, hDC);
        return cr;
    };
    Frame()->SendMessage(WM_NCACTIVATE, TRUE, 0);
    COLORREF crActive = captionPixel();
    Frame()->SendMessage(WM_NCACTIVATE, FALSE, 0);
    COLORREF crInactive = captionPixel();
    EXPECT_NE(crActive, crInactive);
    Frame()->SendMessage(WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(crActive, captionPixel());
    pFloat->SendMessage(WM_NCACTIVATE, FALSE, 0);   // as the system tells it: it is not active itself
    EXPECT_EQ(crActive, captionPixel());
    EXPECT_NE(pFloat->m_hWnd, ::GetActiveWindow());
    Frame()->DockControlBar(&bar, CBRS_ALIGN_TOP);
}

// The message pane showed only ANSI text: a message naming 'ż' showed 'z'. The wide form shows every
// letter; ANSI texts are shown as before, and the ANSI reading has '?' for a letter the code page lacks.
TEST_F(DocViewTest, MessagePaneShowsWideAndAnsiTexts)
{
    ASSERT_TRUE(MakeNew());
    CStatusBar& bar = Frame()->m_wndStatusBar;
    auto shown = [&bar]() {
        WCHAR text[128] = L"";
        bar.SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return CWideString(text);
    };
    const CWideString wide = L"Row 7: '\u017C' and '\u041F' are not in code page 1252";
    Frame()->SetMessageText(wide.c_str());
    EXPECT_TRUE(shown() == wide);
    EXPECT_TRUE(Frame()->GetMessageTextW() == wide);
    EXPECT_STREQ("Row 7: '?' and '?' are not in code page 1252", Frame()->GetMessageText());

    Frame()->SetMessageText("Caf\xE9 \x80");
    EXPECT_TRUE(shown() == L"Caf\u00E9 \u20AC");
    EXPECT_STREQ("Caf\xE9 \x80", Frame()->GetMessageText());
    Frame()->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Ready", Frame()->GetMessageText());
    EXPECT_TRUE(shown() == L"Ready");

    // An indicator pane grows for a wide text as for an ANSI one.
    int nWidth = bar.GetPaneWidth(1);
    bar.SetPaneText(1, L"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416");
    EXPECT_GT(bar.GetPaneWidth(1), nWidth);
    EXPECT_TRUE(bar.GetPaneTextW(1) == L"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416");
}

TEST_F(DocViewTest, StatusBarIndicatorsFollowTheKeys)
{
    ASSERT_TRUE(MakeNew());
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CStatusBar& bar = Frame()->m_wndStatusBar;
    ASSERT_EQ(4, bar.GetCount());
    EXPECT_EQ(ID_INDICATOR_CAPS, bar.GetItemID(1));
    BOOL bCaps = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_STREQ(bCaps ? "CAP" : "", bar.GetPaneText(1));
    BOOL bNum = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
    EXPECT_STREQ(bNum ? "NUM" : "", bar.GetPaneText(2));
}

TEST(CCommandLineInfo, TakesTheFirstFileAndSkipsOptions)
{
    static const struct {
        const char* line;
        int command;
        const char* file;
    } cases[] = {
        {"", CCommandLineInfo::FileNew, ""},
        {"   ", CCommandLineInfo::FileNew, ""},
        {"dict.txt", CCommandLineInfo::FileOpen, "dict.txt"},
        {"\"C:\\My Files\\d.txt\"", CCommandLineInfo::FileOpen, "C:\\My Files\\d.txt"},
        {"/nologo a.txt b.txt", CCommandLineInfo::FileOpen, "a.txt"},
        {"-x", CCommandLineInfo::FileNew, ""},
        {"\"a \\\"quoted\\\" name\"", CCommandLineInfo::FileOpen, "a \"quoted\" name"},
        {"C:\\dir\\ ", CCommandLineInfo::FileOpen, "C:\\dir\\"},
    };
    for (const auto& c : cases) {
        CCommandLineInfo info;
        info.ParseCommandLine(c.line);
        EXPECT_EQ(c.command, info.m_nShellCommand) << c.line;
        EXPECT_STREQ(c.file, info.m_strFileName) << c.line;
    }
}

TEST(CRecentFileList, AddMovesUpRemovesAndKeepsTheSize)
{
    CRecentFileList list(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4);
    for (const char* f : {"C:\\a", "C:\\b", "C:\\c", "C:\\d", "C:\\e"})
        list.Add(f);
    ASSERT_EQ(4, list.GetCount());
    EXPECT_STREQ("C:\\e", list[0]);
    EXPECT_STREQ("C:\\b", list[3]);
    list.Add("c:\\C");   // the same file in other letter case moves up, written as given now
    EXPECT_EQ(4, list.GetCount());
    EXPECT_STREQ("c:\\C", list[0]);
    EXPECT_STREQ("C:\\e", list[1]);
    list.Remove(0);
    list.Remove(7);
    EXPECT_EQ(3, list.GetCount());
    EXPECT_STREQ("C:\\e", list[0]);
    EXPECT_STREQ("C:\\short\\name.txt", CRecentFileList::GetDisplayName("C:\\short\\name.txt"));
    EXPECT_STREQ("C:\\...\\dictionary.txt",
                 CRecentFileList::GetDisplayName("C:\\a very long folder name\\and another one\\dictionary.txt"));
}

TEST_F(DocViewTest, RecentFilesAreKeptInTheProfileAndShownInTheMenu)
{
    ASSERT_TRUE(MakeNew());
    g_app.AddToRecentFileList("C:\\one.txt");
    g_app.AddToRecentFileList("C:\\R&D\\two.txt");
    HMENU hFile = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 0);
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0);
    char text[128];
    ::GetMenuStringA(hFile, ID_FILE_MRU_FILE1, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ("&1 C:\\R&&D\\two.txt", text);
    ::GetMenuStringA(hFile, ID_FILE_MRU_FILE1 + 1, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ("&2 C:\\one.txt", text);
    EXPECT_FALSE(::GetMenuState(hFile, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(7, ::GetMenuItemCount(hFile));   // the placeholder became two items
    // Opening the popup again rewrites the same items.
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0);
    EXPECT_EQ(7, ::GetMenuItemCount(hFile));

    g_app.m_pDocHooks->OnExitInstance();
    char value[MAX_PATH];
    ::GetPrivateProfileStringA("Recent File List", "File1", "", value, sizeof(value), m_strProfile.c_str());
    EXPECT_STREQ("C:\\R&D\\two.txt", value);
    ::GetPrivateProfileStringA("Recent File List", "File2", "", value, sizeof(value), m_strProfile.c_str());
    EXPECT_STREQ("C:\\one.txt", value);
    CRecentFileList again(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4);
    again.ReadList();
    EXPECT_EQ(2, again.GetCount());
}

TEST_F(DocViewTest, EmptyRecentFileListShowsTheGrayedPlaceholder)
{
    ASSERT_TRUE(MakeNew());
    HMENU hFile = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 0);
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0);
    char text[64];
    ::GetMenuStringA(hFile, ID_FILE_MRU_FILE1, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ("Recent File", text);
    EXPECT_TRUE(::GetMenuState(hFile, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(6, ::GetMenuItemCount(hFile));
}

} // namespace
