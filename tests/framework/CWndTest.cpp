// Tests of CWnd: binding at creation and by subclassing, unbinding on WM_NCDESTROY, the message dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/windows/CWinApp.h"
#include "framework/windows/CWnd.h"

namespace {

// Records every message its window receives; can run a hook on one message.
class CRecordingWnd : public CWnd
{
public:
    // Messages stand in order of arrival. One sent from inside a hook follows the message that set
    // the hook off.
    std::vector<UINT> m_messages;
    int m_nPostNcDestroy = 0;
    // Zero is also the number of WM_NULL, so WindowProc tests the hook pointer too before it calls
    // anything.
    UINT m_nHookMessage = 0;
    void (*m_pfnHook)(CRecordingWnd*) = nullptr;
    UINT m_nNotifyCode = 0;

    // The message is recorded first, then the hook runs, and the base class handles it last. A
    // hook therefore works while its message is still being dispatched and before any default
    // handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.push_back(message);
        if (message == m_nHookMessage && m_pfnHook != nullptr)
            m_pfnHook(this);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // This just counts and deletes nothing: the tests keep these objects on the stack, so a
    // `delete this` here would free memory that was never allocated on the heap.
    void PostNcDestroy() override { m_nPostNcDestroy++; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // For WM_COMMAND the high word of wParam holds the notification code. Each notification
        // overwrites the one before, so the field shows the last.
        if (message == WM_COMMAND)
            m_nNotifyCode = HIWORD(wParam);
        return FALSE;
    }
    BOOL Seen(UINT message) const
    {
        for (UINT m : m_messages)
            if (m == message)
                return TRUE;
        return FALSE;
    }
};

LPCSTR TestClass()
{
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
}

TEST(CWnd, CreateExBindsFromTheFirstMessageAndNcDestroyUnbinds)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestClass(), "t", WS_POPUP, 0, 0, 100, 80, NULL, NULL));
    // The handle is copied because the object's own member is NULL after the destruction, while
    // the map lookup below still needs the old value.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    // Windows sends WM_NCCREATE and WM_CREATE before the creating call returns the handle.
    // Recording them requires the object to be bound during the call, not after it.
    EXPECT_TRUE(wnd.Seen(WM_NCCREATE));
    EXPECT_TRUE(wnd.Seen(WM_CREATE));

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(NULL, wnd.m_hWnd);
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(1, wnd.m_nPostNcDestroy);
    // WM_NCDESTROY must be the last entry: after the unbinding nothing more may reach the object.
    EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), wnd.m_messages.back());
}

TEST(CWnd, ASecondCreateOnABoundObjectFails)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestClass(), "t", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_FALSE(wnd.CreateEx(0, TestClass(), "u", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // The refused call must leave the first binding untouched, not merely return FALSE.
    EXPECT_EQ(hWnd, wnd.m_hWnd);
}

TEST(CWnd, DeletingTheObjectDestroysItsWindow)
{
    // Declared outside the block so that the handle outlives the object and can still be queried.
    HWND hWnd;
    {
        // When the CWnd destructor runs, the CRecordingWnd part is already gone. Messages sent
        // from there no longer reach its WindowProc or PostNcDestroy, so the checks below use the
        // handle alone.
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, TestClass(), "t", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hWnd));
}

// A child created while the parent handles WM_CREATE is bound to its own object.
CRecordingWnd* g_pChild;
void CreateChild(CRecordingWnd* pParent)
{
    CRect rc(0, 0, 20, 20);
    // The style passed holds no WS_CHILD, yet the test expects it on the window, so Create has to
    // add it. The result is not checked here; the test looks at the child's handle instead.
    g_pChild->Create(TestClass(), "child", WS_VISIBLE, rc, pParent, 7);
}

TEST(CWnd, NestedCreationBindsEachWindowToItsObject)
{
    CRecordingWnd parent, child;
    // The hook is a plain function pointer and can capture nothing, so the child reaches it
    // through this global. It must be set before the parent is created.
    g_pChild = &child;
    // On WM_CREATE the parent's own creation call has not returned yet, so two creations overlap
    // and each window must still find its own object.
    parent.m_nHookMessage = WM_CREATE;
    parent.m_pfnHook = CreateChild;
    ASSERT_TRUE(parent.CreateEx(0, TestClass(), "p", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    ASSERT_NE(static_cast<HWND>(NULL), child.m_hWnd);
    EXPECT_EQ(&child, CWnd::FromHandlePermanent(child.m_hWnd));
    EXPECT_EQ(&parent, CWnd::FromHandlePermanent(parent.m_hWnd));
    EXPECT_EQ(parent.m_hWnd, ::GetParent(child.m_hWnd));
    EXPECT_EQ(7, child.GetDlgCtrlID());
    EXPECT_TRUE((child.GetStyle() & WS_CHILD) != 0);
    EXPECT_TRUE(child.Seen(WM_NCCREATE));
    // Windows destroys the children along with their parent. The child gets its own WM_NCDESTROY
    // that way and unbinds without a DestroyWindow call on its object.
    parent.DestroyWindow();
    EXPECT_EQ(NULL, child.m_hWnd);
    EXPECT_EQ(1, child.m_nPostNcDestroy);
}

// The current message is restored after a nested dispatch, so Default() answers the outer one.
UINT g_nCurrentAfterNested;
void SendNested(CRecordingWnd* pWnd)
{
    // WM_USER + 2 differs from the hooked WM_USER + 1, so the nested message does not run the hook
    // again and the recursion ends after one level.
    pWnd->SendMessage(WM_USER + 2);
    // Read after the nested call has returned: the value must be back at WM_USER + 1, not left at
    // WM_USER + 2.
    g_nCurrentAfterNested = CWnd::GetCurrentMessage()->message;
}

TEST(CWnd, CurrentMessageSurvivesNestedMessages)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestClass(), "t", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    wnd.m_nHookMessage = WM_USER + 1;
    wnd.m_pfnHook = SendNested;
    wnd.SendMessage(WM_USER + 1, 11, 22);
    EXPECT_EQ(static_cast<UINT>(WM_USER + 1), g_nCurrentAfterNested);
}

TEST(CWnd, SubclassingAnEditPassesMessagesOnAndUnsubclassingRestores)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, TestClass(), "p", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    // For a child window the menu argument carries the control id, here 3, which SubclassDlgItem
    // looks up below.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(3), NULL, NULL);
    ASSERT_NE(static_cast<HWND>(NULL), hEdit);
    // Taken with the same ANSI call as the comparison at the end. The wide call may give a
    // different value for the same window procedure.
    WNDPROC pfnOriginal = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hEdit, GWLP_WNDPROC));

    CRecordingWnd edit;
    ASSERT_TRUE(edit.SubclassDlgItem(3, &parent));
    EXPECT_EQ(hEdit, edit.m_hWnd);
    CRecordingWnd other;
    EXPECT_FALSE(other.SubclassWindow(hEdit));   // bound already

    // A single-line edit control answers WM_SETTEXT by sending its parent EN_UPDATE and then
    // EN_CHANGE. The last code recorded is therefore EN_CHANGE.
    edit.SetWindowText("abc");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("abc", text);
    EXPECT_TRUE(edit.Seen(WM_SETTEXT));
    // The parent reflects the edit's EN_CHANGE to the edit's object.
    EXPECT_EQ(static_cast<UINT>(EN_CHANGE), edit.m_nNotifyCode);

    // Unsubclassing gives the handle back and leaves the control alive; it then goes with the
    // parent window.
    EXPECT_EQ(hEdit, edit.UnsubclassWindow());
    EXPECT_EQ(NULL, edit.m_hWnd);
    EXPECT_EQ(pfnOriginal, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hEdit, GWLP_WNDPROC)));
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(hEdit));
}

TEST(CWnd, FromHandleOfAForeignWindowIsATemporaryWrapper)
{
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "s", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    // A second lookup must give the same wrapper, not a new one for each call.
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    // From here on the test uses the handle and no longer pTemp, whose object belongs to the
    // temporary map.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hWnd));   // a temporary wrapper never destroys its window
    ::DestroyWindow(hWnd);
}

TEST(CWnd, OwnerFallsBackToTheParent)
{
    CRecordingWnd parent, child, owner;
    ASSERT_TRUE(parent.CreateEx(0, TestClass(), "p", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    ASSERT_TRUE(owner.CreateEx(0, TestClass(), "o", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CRect rc(0, 0, 10, 10);
    ASSERT_TRUE(child.Create(TestClass(), "c", 0, rc, &parent, 1));
    EXPECT_EQ(&parent, child.GetOwner());
    child.SetOwner(&owner);
    EXPECT_EQ(&owner, child.GetOwner());
    // Setting an owner changes what GetOwner answers and leaves the parent relation as it was.
    EXPECT_EQ(&parent, child.GetParent());
}

// A window bound with the wide calls: records the characters it receives.
class CUnicodeWnd : public CWnd
{
public:
    // Set in the constructor, because the flag has to be in place before Create binds the window.
    CUnicodeWnd() { m_bUnicode = TRUE; }
    CWideString m_chars;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Each WM_CHAR carries one UTF-16 unit in wParam, so the cast loses nothing for a window
        // bound with the wide calls.
        if (message == WM_CHAR)
            m_chars.push_back(static_cast<WCHAR>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(CWnd, AUnicodeBindingKeepsEveryCharacter)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, TestClass(), "p", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CUnicodeWnd edit;
    ASSERT_TRUE(edit.Create("EDIT", NULL, 0, CRect(0, 0, 80, 20), &parent, 4));
    // This property decides how Windows treats ANSI senders: for a Unicode window SendMessageA
    // converts the character first, so byte 0xE9 arrives as U+00E9.
    EXPECT_TRUE(::IsWindowUnicode(edit.m_hWnd));
    ::SendMessageW(edit.m_hWnd, WM_CHAR, 0x017C, 1);   // 'ż' typed
    ::SendMessageA(edit.m_hWnd, WM_CHAR, 0xE9, 1);      // 'é' from an ANSI sender
    EXPECT_TRUE(edit.m_chars == L"\u017C\u00E9");
    CWideString text;
    edit.GetWindowText(text);
    EXPECT_TRUE(text == L"\u017C\u00E9") << "the edit control beneath got both";

    edit.SetWindowText(L"\u041F\u20AC");
    edit.GetWindowText(text);
    EXPECT_TRUE(text == L"\u041F\u20AC");
    CString ansi;
    edit.GetWindowText(ansi);
    // U+041F has no place in code page 1252 and becomes '?', while the euro sign U+20AC becomes
    // byte 0x80. The test thus depends on 1252 as the ANSI code page.
    EXPECT_STREQ("?\x80", ansi) << "no look-alike for a letter the code page lacks";
    edit.SetWindowText("caf\xE9");
    edit.GetWindowText(text);
    EXPECT_TRUE(text == L"caf\u00E9");
}

// The message loop took characters in the ANSI code page: a 'ż' posted to a Unicode window arrived as 'z'.
TEST(CWinApp, TheMessageLoopDeliversCharactersAsPosted)
{
    CWinApp app("loop");
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, TestClass(), "p", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CUnicodeWnd edit;
    ASSERT_TRUE(edit.Create("EDIT", NULL, 0, CRect(0, 0, 80, 20), &parent, 5));
    const CWideString posted = L"\u017C\u0142\u041F\u00E9\u7FFBa";
    for (WCHAR w : posted)
        ::PostMessageW(edit.m_hWnd, WM_CHAR, w, 1);
    ::PostQuitMessage(0);
    // WM_QUIT is handed out once no other posted message is left, so Run dispatches all six
    // characters before it returns the exit code 0.
    EXPECT_EQ(0, app.Run());
    EXPECT_TRUE(edit.m_chars == posted);
}

} // namespace
