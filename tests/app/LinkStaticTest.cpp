// Tests of CLinkStatic: its colours and font on the reflected colour message, its cursor, its
// click through the shell seam, and its deletion with its window.
#include <gtest/gtest.h>

#include <vector>

#include "app/CLinkStatic.h"
#include "framework/dialogs/CDialog.h"
#include "res/DialogIds.h"

namespace {

// The strings are copied, since the pointers need not outlive the call. For the parameters and the
// directory it is enough to know that they were NULL.
struct ShellCall {
    HWND hWnd;
    CString operation, file;
    BOOL bNoParameters, bNoDirectory;
    INT nShow;
};
std::vector<ShellCall> g_calls;
// ShellExecute reports success with a value above 32, so 42 lets a click succeed unless a test
// sets another answer.
INT_PTR g_nShellAnswer = 42;

HINSTANCE WINAPI RecordShellExecute(HWND hWnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                    LPCSTR lpDirectory, INT nShow)
{
    g_calls.push_back({hWnd, lpOperation, lpFile, lpParameters == NULL, lpDirectory == NULL, nShow});
    return reinterpret_cast<HINSTANCE>(g_nShellAnswer);
}

// A global count, because the links it counts no longer exist when it is read.
int g_nLinksDeleted = 0;
class CCountedLink : public CLinkStatic
{
public:
    CCountedLink(LPCSTR lpszTarget, HCURSOR hCursor) : CLinkStatic(lpszTarget, hCursor) {}
    ~CCountedLink() override { g_nLinksDeleted++; }
};

// The about box's template as a modeless dialog: its statics 1006 (centred) and the version line
// (left-aligned) to test on.
class LinkStatic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_nShellAnswer = 42;
        // The hook is shared by all links, so the old one is kept and put back in TearDown.
        // Without it a click would start a real program.
        m_pfnOld = CLinkStatic::SetShellExecuteProc(RecordShellExecute);
        ASSERT_TRUE(m_dlg.Create(IDD_ABOUTBOX));
        ::SetDlgItemTextA(m_dlg.m_hWnd, IDC_ABOUT_MAIL, "");
    }
    void TearDown() override
    {
        // The dialog goes first and takes its remaining links with it while the recorder is still
        // in place.
        m_dlg.DestroyWindow();
        CLinkStatic::SetShellExecuteProc(m_pfnOld);
    }
    HWND Item(int nID) { return ::GetDlgItem(m_dlg.m_hWnd, nID); }

    // The colour message as the static sends it while painting: into a memory DC.
    struct Look {
        LRESULT brush;
        COLORREF text;
        int bkMode;
        BOOL bUnderlined;
    };
    // The DC starts with an odd text colour, an opaque background and the plain GUI font, so a
    // value that comes back changed was set by whoever handled the message.
    Look ColourMessage(HWND hStatic)
    {
        HDC hDC = ::CreateCompatibleDC(NULL);
        ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetTextColor(hDC, RGB(1, 2, 3));
        ::SetBkMode(hDC, OPAQUE);
        Look look;
        // Sent to the dialog because a static asks its parent for its colours. The link sees the
        // message only when the dialog reflects it back.
        look.brush = ::SendMessageA(m_dlg.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hStatic);
        look.text = ::GetTextColor(hDC);
        look.bkMode = ::GetBkMode(hDC);
        LOGFONTA lf = {};
        ::GetObjectA(::GetCurrentObject(hDC, OBJ_FONT), sizeof(lf), &lf);
        // Read before the DC is deleted, while its current font is still selected.
        look.bUnderlined = lf.lfUnderline;
        ::DeleteDC(hDC);
        return look;
    }

    CDialog m_dlg;
    CLinkStatic::SHELLEXECUTEPROC m_pfnOld = NULL;
};

TEST_F(LinkStatic, ACentredLinkIsBlueUnderlinedAndTransparent)
{
    ASSERT_TRUE(MakeLinkStatic(&m_dlg, IDC_ABOUT_HOMEPAGE, "https://x.example/", NULL));
    Look look = ColourMessage(Item(IDC_ABOUT_HOMEPAGE));
    // The null brush paints nothing, so what lies behind the text stays visible.
    EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), look.brush);
    EXPECT_EQ(RGB(0, 0, 255), look.text);
    EXPECT_EQ(TRANSPARENT, look.bkMode);
    EXPECT_TRUE(look.bUnderlined);
    // The control draws with the underlined font itself too.
    LOGFONTA lf = {};
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(Item(IDC_ABOUT_HOMEPAGE), WM_GETFONT, 0, 0));
    ASSERT_NE((HFONT)NULL, hFont);
    ::GetObjectA(hFont, sizeof(lf), &lf);
    EXPECT_TRUE(lf.lfUnderline);
}

TEST_F(LinkStatic, AStaticThatIsNotCentredKeepsTheDefaultLook)
{
    // The version line of the about box is a left-aligned static.
    HWND hLeft = NULL;
    // Walks the dialog's children and finds the line by its text instead of an ID.
    for (HWND h = ::GetWindow(m_dlg.m_hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char text[64];
        ::GetWindowTextA(h, text, sizeof(text));
        if (lstrcmpA(text, "Tarvolen Version 1.7") == 0)
            hLeft = h;
    }
    ASSERT_NE((HWND)NULL, hLeft);
    // Not deleted here: it belongs to its window and goes when TearDown destroys the dialog.
    CCountedLink* pLink = new CCountedLink("t", NULL);
    ASSERT_TRUE(pLink->SubclassWindow(hLeft));
    Look look = ColourMessage(hLeft);
    EXPECT_NE(RGB(0, 0, 255), look.text);
    EXPECT_FALSE(look.bUnderlined);
    EXPECT_NE(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), look.brush);
}

TEST_F(LinkStatic, OverALinkTheCursorIsItsOwnAndClicksReachIt)
{
    HCURSOR hUp = ::LoadCursor(NULL, IDC_UPARROW);
    ASSERT_TRUE(MakeLinkStatic(&m_dlg, IDC_ABOUT_HOMEPAGE, "https://x.example/", hUp));
    HWND hLink = Item(IDC_ABOUT_HOMEPAGE);
    // A plain static answers HTTRANSPARENT and lets the mouse through to the dialog. HTCLIENT is
    // what brings clicks and cursor messages to the link.
    EXPECT_EQ(HTCLIENT, ::SendMessageA(hLink, WM_NCHITTEST, 0, 0));
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    // TRUE ends the cursor handling. The arrow was set just before, so the up arrow found below
    // must come from the link.
    EXPECT_TRUE(::SendMessageA(hLink, WM_SETCURSOR, (WPARAM)hLink, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(hUp, ::GetCursor());
}

TEST_F(LinkStatic, AClickOpensTheTargetAndTurnsItPurpleOnlyWhenTheShellSucceeds)
{
    static const struct {
        INT_PTR nAnswer;
        COLORREF colour;
    } answers[] = {
        {2, RGB(0, 0, 255)},      // ERROR_FILE_NOT_FOUND: stays blue
        {32, RGB(0, 0, 255)},     // 32 is still a failure
        {33, RGB(128, 0, 128)},
    };
    for (const auto& a : answers) {
        g_calls.clear();
        g_nShellAnswer = a.nAnswer;
        // A new link per answer, since the colour is kept in the object and purple would carry
        // over.
        CCountedLink* pLink = new CCountedLink("mailto:someone@x.example", NULL);
        ASSERT_TRUE(pLink->SubclassDlgItem(IDC_ABOUT_HOMEPAGE, &m_dlg));
        ::SendMessageA(pLink->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ((HWND)NULL, g_calls[0].hWnd);
        EXPECT_STREQ("open", g_calls[0].operation);
        EXPECT_STREQ("mailto:someone@x.example", g_calls[0].file);
        EXPECT_TRUE(g_calls[0].bNoParameters && g_calls[0].bNoDirectory);
        EXPECT_EQ(SW_SHOWNORMAL, g_calls[0].nShow);
        EXPECT_EQ(a.colour, pLink->GetLinkColour());
        EXPECT_EQ(a.colour, ColourMessage(pLink->m_hWnd).text);
        // The control lives on, so the link must let go of it before the delete. The next round
        // can then subclass the same control.
        pLink->UnsubclassWindow();
        delete pLink;
    }
}

TEST_F(LinkStatic, WithoutATargetTheTextIsOpenedAndWithoutTextNothing)
{
    ASSERT_TRUE(MakeLinkStatic(&m_dlg, IDC_ABOUT_HOMEPAGE, "", NULL));
    ::SendMessageA(Item(IDC_ABOUT_HOMEPAGE), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_EQ(1u, g_calls.size());
    // With an empty target the link opens the control's own text, here the caption from the
    // template.
    EXPECT_STREQ("Home page", g_calls[0].file);

    ASSERT_TRUE(MakeLinkStatic(&m_dlg, IDC_ABOUT_MAIL, NULL, NULL));   // its text was emptied
    ::SendMessageA(Item(IDC_ABOUT_MAIL), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // Neither a target nor a text is left, so the click makes no call and the count stays at 1.
    EXPECT_EQ(1u, g_calls.size());
}

TEST_F(LinkStatic, MakingALinkNeedsADialogAndTheControl)
{
    // The three ways to fail: no dialog at all, a dialog object without a window, and an ID the
    // dialog has no control for.
    EXPECT_FALSE(MakeLinkStatic(NULL, IDC_ABOUT_HOMEPAGE, "x", NULL));
    CDialog noWindow;
    EXPECT_FALSE(MakeLinkStatic(&noWindow, IDC_ABOUT_HOMEPAGE, "x", NULL));
    EXPECT_FALSE(MakeLinkStatic(&m_dlg, 4711, "x", NULL));
}

TEST_F(LinkStatic, LinksDeleteThemselvesWithTheirWindows)
{
    // Links destroyed in earlier tests have raised the count too.
    g_nLinksDeleted = 0;
    ASSERT_TRUE((new CCountedLink("a", NULL))->SubclassDlgItem(IDC_ABOUT_HOMEPAGE, &m_dlg));
    ASSERT_TRUE((new CCountedLink("b", NULL))->SubclassDlgItem(IDC_ABOUT_MAIL, &m_dlg));
    m_dlg.DestroyWindow();
    // Both destructors have run by the time DestroyWindow returns, with no delete in the test.
    EXPECT_EQ(2, g_nLinksDeleted);
}

}  // namespace
