// Tests of CAboutDialog: the template it asks for and, shown for real, its texts and its two links.
#include <gtest/gtest.h>

#include "app/CAboutDialog.h"
#include "app/CLinkStatic.h"
#include "framework/dialogs/CScopedDialogDriver.h"
#include "res/DialogIds.h"

namespace {

// Runs the modal dialog twice: once under a handler that records the requested template, once
// under a driver callback that works on the real window. The callback copies texts, link targets
// and cursors into locals while the controls exist, then clicks OK; the expectations run on those
// copies after DoModal has returned.
typedef CScopedDialogDriver Driver;

TEST(CAboutDialog, AsksForDialog100)
{
    CScopedModalHandler handler;
    CAboutDialog dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ((UINT)IDD_ABOUTBOX, handler.m_requests[0].nID);
}

// Appends each child's text to the vector passed through lParam; returning TRUE keeps the
// enumeration going. The buffer cuts a text at 255 characters, so the longer directions are
// fetched separately by GetItemText.
BOOL CALLBACK CollectTexts(HWND hWnd, LPARAM lParam)
{
    char text[256];
    ::GetWindowTextA(hWnd, text, sizeof(text));
    reinterpret_cast<std::vector<CString>*>(lParam)->push_back(text);
    return TRUE;
}

TEST(CAboutDialog, ShowsTheDirectionsTheVersionAndTwoLinks)
{
    CString directions, caption;
    std::vector<CString> texts;
    CLinkStatic *pHome = NULL, *pMail = NULL;
    CString homeTarget, mailTarget;
    HCURSOR hHomeCursor = NULL, hMailCursor = NULL;
    Driver driver([&](CDialog& d) {
        d.GetWindowText(caption);
        directions = Driver::GetItemText(d, IDC_ABOUT_TEXT);
        ::EnumChildWindows(d.m_hWnd, CollectTexts, reinterpret_cast<LPARAM>(&texts));
        // FromHandlePermanent finds only objects already attached to a window, so a non-null
        // result shows that the control is really run by a CLinkStatic.
        pHome = dynamic_cast<CLinkStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, IDC_ABOUT_HOMEPAGE)));
        pMail = dynamic_cast<CLinkStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, IDC_ABOUT_MAIL)));
        if (pHome != NULL) {
            homeTarget = pHome->GetTarget();
            hHomeCursor = pHome->GetLinkCursor();
        }
        if (pMail != NULL) {
            mailTarget = pMail->GetTarget();
            hMailCursor = pMail->GetLinkCursor();
        }
        // Ends the modal loop, so everything must be collected before it.
        Driver::Click(d, IDOK);
    });
    CAboutDialog dlg;
    ASSERT_EQ(IDOK, dlg.DoModal());

    EXPECT_STREQ("About Tarvolen", caption);
    EXPECT_STREQ("Directions:\r\n"
                 "1. Try to keep same text length, especially for short words;\r\n"
                 "2. %s, %d will be replaced by file name and other information, so keep logical place;\r\n"
                 "3. \\n is a line break;\r\n"
                 "4. Please, enter your name in Author field in Properties;\r\n"
                 "\r\n"
                 "If you have any ideas on improving this editor, feel free to contact author\r\n"
                 "\r\n"
                 "Thank you!",
                 directions);
    EXPECT_NE(-1, directions.Find("3. \\n is a line break;"));   // a visible backslash
    BOOL bVersion = FALSE, bHome = FALSE, bMail = FALSE;
    for (const CString& t : texts) {
        // Or-ing the matches makes the order of the child windows irrelevant.
        bVersion |= t == "Tarvolen Version 1.7";
        bHome |= t == "Home page";
        bMail |= t == "Author's e-mail";
    }
    EXPECT_TRUE(bVersion);
    EXPECT_TRUE(bHome);
    EXPECT_TRUE(bMail);

    // The pointers are only compared with null here, not followed, since the dialog has ended.
    ASSERT_NE(nullptr, pHome);
    ASSERT_NE(nullptr, pMail);
    // Find returns 0 only when the target begins with the scheme.
    EXPECT_EQ(0, homeTarget.Find("https://"));
    EXPECT_EQ(0, mailTarget.Find("mailto:"));
    EXPECT_NE(-1, mailTarget.Find('@'));
    // System cursors are shared, so loading the same one again gives an equal handle.
    EXPECT_EQ(::LoadCursor(NULL, IDC_UPARROW), hHomeCursor);
    EXPECT_EQ(::LoadCursor(NULL, IDC_UPARROW), hMailCursor);
}

}  // namespace
