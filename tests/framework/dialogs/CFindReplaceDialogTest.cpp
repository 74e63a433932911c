// Tests of CFindReplaceDialog under Wine: binding, the owner's notifications, keys, self-deletion.
#include <gtest/gtest.h>

#include <vector>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/dialogs/CFindReplaceDialog.h"

namespace {

// The common find dialog's controls.
const int kFindWhatEdit = 0x480;   // edt1
// CheckRadioButton takes this id and the next as one range, 0x420 to 0x421, so checking Up also
// clears Down.
const int kUpRadio = 0x420;        // rad1
const int kDownRadio = 0x421;      // rad2

// It lives outside the object because a deleted dialog can't be asked. All tests share it, so a
// test that reads it sets it to 0 first.
int g_nDeleted = 0;

class CCountedFindDialog : public CFindReplaceDialog
{
public:
    ~CCountedFindDialog() override { g_nDeleted++; }
};

// An owner that records every find notification as the dialog stood at that moment.
class CFindOwner : public CWnd
{
public:
    // The values are copies, so a later click can't change an earlier notice, and they stay
    // readable after the dialog is gone.
    struct Notice {
        // For comparing addresses: once the dialog has closed and deleted itself, this pointer
        // dangles.
        CFindReplaceDialog* pNotifier;
        CString strFind;
        BOOL bFindNext, bDown, bTerminating;
    };
    std::vector<Notice> m_notices;

    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A registered message gets its number at run time, so it is compared here and can't be a
        // case label.
        if (message == CFindReplaceDialog::GetFindReplaceMessage()) {
            CFindReplaceDialog* p = CFindReplaceDialog::GetNotifier(lParam);
            // The dialog must be read now, during the notification: after the terminating one it
            // deletes itself.
            m_notices.push_back({p, p->GetFindString(), p->FindNext(), p->SearchDown(), p->IsTerminating()});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The click is sent, not posted, so the owner's notice is already in m_notices when this returns.
void ClickFindNext(CFindReplaceDialog* pDlg)
{
    ::SendMessageA(pDlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(pDlg->m_hWnd, IDOK));
}

TEST(CFindReplaceDialog, TheRegisteredMessageIsTheCommonDialogsOne)
{
    EXPECT_EQ(::RegisterWindowMessageA("commdlg_FindReplace"), CFindReplaceDialog::GetFindReplaceMessage());
    EXPECT_EQ(NULL, CFindReplaceDialog::GetNotifier(0));
}

TEST(CFindReplaceDialog, TellsItsOwnerWhatToFindAndDeletesItselfWhenClosed)
{
    CFindOwner owner;
    ASSERT_TRUE(owner.Make());
    g_nDeleted = 0;
    CCountedFindDialog* pDlg = new CCountedFindDialog;
    ASSERT_TRUE(pDlg->Create(TRUE, "open", NULL, FR_DOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD, &owner));
    // The handle is kept because pDlg can't be used after the cancel, while the last checks still
    // need the window.
    HWND hDlg = pDlg->m_hWnd;
    EXPECT_EQ(pDlg, CWnd::FromHandlePermanent(hDlg));
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(hDlg, GW_OWNER));
    char text[64];
    ::GetDlgItemTextA(hDlg, kFindWhatEdit, text, sizeof(text));
    EXPECT_STREQ("open", text);
    // FR_DOWN given to Create decides which radio button starts checked.
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(hDlg, kDownRadio));

    ::SetDlgItemTextA(hDlg, kFindWhatEdit, "Save");
    ClickFindNext(pDlg);
    ::CheckRadioButton(hDlg, kUpRadio, kDownRadio, kUpRadio);
    ClickFindNext(pDlg);
    // The asserted count guards the indexing below; one click must give exactly one notice.
    ASSERT_EQ(2u, owner.m_notices.size());
    EXPECT_EQ(pDlg, owner.m_notices[0].pNotifier);
    EXPECT_STREQ("Save", owner.m_notices[0].strFind);
    EXPECT_TRUE(owner.m_notices[0].bFindNext);
    EXPECT_TRUE(owner.m_notices[0].bDown);
    EXPECT_FALSE(owner.m_notices[0].bTerminating);
    // The second click came after Up was checked; the first notice still says down.
    EXPECT_FALSE(owner.m_notices[1].bDown);

    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, IDCANCEL));
    // Closing sends one more notice, the third, before the window and the object go.
    ASSERT_EQ(3u, owner.m_notices.size());
    EXPECT_TRUE(owner.m_notices[2].bTerminating);
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(1, g_nDeleted);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hDlg));
}

TEST(CFindReplaceDialog, EnterAndTabWorkThroughPreTranslateMessage)
{
    CFindOwner owner;
    ASSERT_TRUE(owner.Make());
    CFindReplaceDialog* pDlg = new CFindReplaceDialog;
    ASSERT_TRUE(pDlg->Create(TRUE, "abc", NULL, FR_DOWN, &owner));
    HWND hEdit = ::GetDlgItem(pDlg->m_hWnd, kFindWhatEdit);
    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    msg.hwnd = hEdit;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // A repeat count of one, as for a single key press.
    msg.lParam = 1;
    // Enter acts as a press of Find Next, so the notice arrives without a message loop running.
    EXPECT_TRUE(pDlg->PreTranslateMessage(&msg));
    ASSERT_EQ(1u, owner.m_notices.size());
    EXPECT_STREQ("abc", owner.m_notices[0].strFind);
    msg.wParam = VK_TAB;
    EXPECT_TRUE(pDlg->PreTranslateMessage(&msg));
    // Keys of other windows are not the dialog's.
    msg.hwnd = owner.m_hWnd;
    // The message still holds Tab, which was taken a moment ago; the window alone makes the
    // difference.
    EXPECT_FALSE(pDlg->PreTranslateMessage(&msg));
    pDlg->DestroyWindow();   // deletes the object
}

TEST(CFindReplaceDialog, GoesWithItsOwnerAndNeedsOne)
{
    g_nDeleted = 0;
    {
        // The inner scope ends the owner while its dialog is still open. Nothing here deletes
        // pDlg: it has to go with the owner's window.
        CFindOwner owner;
        ASSERT_TRUE(owner.Make());
        CCountedFindDialog* pDlg = new CCountedFindDialog;
        ASSERT_TRUE(pDlg->Create(TRUE, "", NULL, FR_DOWN, &owner));
        // The refused call must leave the first window and the object as they are, which the count
        // of one deletion below confirms.
        EXPECT_FALSE(pDlg->Create(TRUE, "", NULL, FR_DOWN, &owner));   // one window per object
    }
    EXPECT_EQ(1, g_nDeleted);

    // Deleted by its caller while open, the window goes with it.
    CFindOwner owner;
    ASSERT_TRUE(owner.Make());
    CFindReplaceDialog* pOpen = new CFindReplaceDialog;
    ASSERT_TRUE(pOpen->Create(TRUE, "", NULL, FR_DOWN, &owner));
    // Copied out first, since pOpen can't be read after the delete.
    HWND hOpen = pOpen->m_hWnd;
    delete pOpen;
    EXPECT_FALSE(::IsWindow(hOpen));

    // Without an owner (no main window either) nothing is made and the object stays the caller's.
    CFindReplaceDialog orphan;
    // The object is on the stack, so a failed Create that deleted it would corrupt the test.
    EXPECT_FALSE(orphan.Create(TRUE, "x"));
    EXPECT_EQ((HWND)NULL, orphan.m_hWnd);
}

}  // namespace
