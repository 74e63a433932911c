// Tests of CDialog: the modal run through the seam, real dialogs driven under Wine, data exchange,
// binding before WM_INITDIALOG, and modeless dialogs with their keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "DialogTestIds.h"
#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/dialogs/CDataExchange.h"
#include "framework/dialogs/CScopedDialogDriver.h"

namespace {

typedef CScopedDialogDriver Driver;

// The test template's four values, with a record of the messages seen up to WM_INITDIALOG.
class CValuesDialog : public CDialog
{
public:
    explicit CValuesDialog(CWnd* pParent = NULL) : CDialog(IDD_TEST_VALUES, pParent) {}

    CString m_strText = "first";
    int m_nInt = -7;
    UINT m_nUint = 4000000000u;
    int m_bCheck = 1;

    std::vector<UINT> m_beforeInit;   // messages the object saw before WM_INITDIALOG
    BOOL m_bInitSeen = FALSE;
    HWND m_hWndAtInit = NULL;
    int m_nOK = 0;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_TEST_TEXT, m_strText);
        DDX_Text(pDX, IDC_TEST_INT, m_nInt);
        DDX_Text(pDX, IDC_TEST_UINT, m_nUint);
        DDX_Check(pDX, IDC_TEST_CHECK, m_bCheck);
    }
    BOOL OnInitDialog() override
    {
        m_bInitSeen = TRUE;
        m_hWndAtInit = m_hWnd;
        return CDialog::OnInitDialog();
    }
    void OnOK() override
    {
        m_nOK++;
        CDialog::OnOK();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!m_bInitSeen && message != WM_INITDIALOG)
            m_beforeInit.push_back(message);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

TEST(CDialog, DoModalAsksTheSeamWithItsTemplateAndItself)
{
    CScopedModalHandler handler;
    handler.QueueAnswer(IDCANCEL);
    handler.QueueAnswer(4711);
    CValuesDialog dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(4711, dlg.DoModal());
    ASSERT_EQ(2u, handler.m_requests.size());
    EXPECT_EQ(CModalRequest::dialog, handler.m_requests[0].kind);
    EXPECT_EQ((UINT)IDD_TEST_VALUES, handler.m_requests[0].nID);
    EXPECT_EQ(&dlg, handler.m_requests[0].pData);
    EXPECT_EQ(NULL, dlg.m_hWnd);   // answered without a window
}

TEST(CDialog, ARealDialogIsBoundBeforeInitAndShowsItsMembers)
{
    CString text, number, unsignedNumber;
    LRESULT nCheck = -1;
    Driver driver([&](CDialog& d) {
        text = Driver::GetItemText(d, IDC_TEST_TEXT);
        number = Driver::GetItemText(d, IDC_TEST_INT);
        unsignedNumber = Driver::GetItemText(d, IDC_TEST_UINT);
        nCheck = ::SendDlgItemMessageA(d.m_hWnd, IDC_TEST_CHECK, BM_GETCHECK, 0, 0);
        Driver::Click(d, IDCANCEL);
    });
    CValuesDialog dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(dlg.m_bInitSeen);
    EXPECT_NE((HWND)NULL, dlg.m_hWndAtInit);
    EXPECT_FALSE(dlg.m_beforeInit.empty());   // e.g. WM_NCCREATE, WM_CREATE, WM_SETFONT
    EXPECT_EQ((HWND)NULL, dlg.m_hWnd);       // unbound once its window is gone
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(dlg.m_hWndAtInit));
    EXPECT_STREQ("first", text);
    EXPECT_STREQ("-7", number);
    EXPECT_STREQ("4000000000", unsignedNumber);
    EXPECT_EQ(BST_CHECKED, nCheck);
    EXPECT_STREQ("first", dlg.m_strText);   // cancel takes nothing
}

TEST(CDialog, OkTakesTheControlsValues)
{
    Driver driver([](CDialog& d) {
        Driver::SetItemText(d, IDC_TEST_TEXT, "typed text");
        Driver::SetItemText(d, IDC_TEST_INT, " 42 ");
        Driver::SetItemText(d, IDC_TEST_UINT, "0");
        Driver::Click(d, IDC_TEST_CHECK);   // ticked -> clear
        Driver::Click(d, IDOK);
    });
    CValuesDialog dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("typed text", dlg.m_strText);
    EXPECT_EQ(42, dlg.m_nInt);
    EXPECT_EQ(0u, dlg.m_nUint);
    EXPECT_EQ(0, dlg.m_bCheck);
    EXPECT_TRUE(driver.m_requests.size() == 1 && driver.m_requests[0].kind == CModalRequest::dialog);
}

TEST(CDialog, CancelAndTheCloseBoxTakeNothing)
{
    for (UINT nClose : {0u, 1u}) {
        Driver driver([nClose](CDialog& d) {
            Driver::SetItemText(d, IDC_TEST_TEXT, "not taken");
            if (nClose)
                ::SendMessageA(d.m_hWnd, WM_CLOSE, 0, 0);
            else
                Driver::Click(d, IDCANCEL);
        });
        CValuesDialog dlg;
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_STREQ("first", dlg.m_strText);
    }
}

TEST(CDialog, EnterInAnEditIsOk)
{
    Driver driver([](CDialog& d) {
        Driver::SetItemText(d, IDC_TEST_INT, "5");
        HWND hEdit = ::GetDlgItem(d.m_hWnd, IDC_TEST_INT);
        ::PostMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 1);
        Driver::Pump(d, 2000);
    });
    CValuesDialog dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_nOK);
    EXPECT_EQ(5, dlg.m_nInt);
}

// Number fields: what UpdateData(TRUE) takes, and what it refuses with a message, the faulty field
// focused and nothing past it taken. (One real dialog for all rows: hiding a dialog costs Wine up
// to two seconds without a window manager.)
TEST(CDialog, NumberFieldsTakeWholeNumbersInRangeAndRefuseTheRest)
{
    static const struct {
        int nID;
        LPCSTR text;
        BOOL bTaken;
        long long nValue;   // when taken
    } cases[] = {
        {IDC_TEST_INT, "+7", TRUE, 7},
        {IDC_TEST_INT, " 42 ", TRUE, 42},            // blanks around the number
        {IDC_TEST_INT, "-2147483648", TRUE, -2147483647LL - 1},
        {IDC_TEST_INT, "2147483647", TRUE, 2147483647},
        {IDC_TEST_INT, "2147483648", FALSE, 0},     // one past the range
        {IDC_TEST_INT, "99999999999999999999", FALSE, 0},
        {IDC_TEST_INT, "12x", FALSE, 0},
        {IDC_TEST_INT, "", FALSE, 0},
        {IDC_TEST_INT, "-", FALSE, 0},
        {IDC_TEST_INT, "1 2", FALSE, 0},
        {IDC_TEST_UINT, "4294967295", TRUE, 4294967295LL},
        {IDC_TEST_UINT, "4294967296", FALSE, 0},
        {IDC_TEST_UINT, "-1", FALSE, 0},           // no negative unsigned values
    };
    CValuesDialog dlg;
    Driver driver([&](CDialog&) {
        for (const auto& c : cases) {
            driver.m_requests.clear();
            dlg.m_nInt = -7;
            dlg.m_nUint = 4000000000u;
            dlg.m_bCheck = 1;
            ASSERT_TRUE(dlg.UpdateData(FALSE));
            Driver::SetItemText(dlg, c.nID, c.text);
            ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_TEST_TEXT));
            BOOL bTaken = dlg.UpdateData(TRUE);
            EXPECT_EQ(c.bTaken, bTaken) << c.text;
            if (bTaken) {
                EXPECT_TRUE(driver.m_requests.empty()) << c.text;
                if (c.nID == IDC_TEST_INT)
                    EXPECT_EQ(c.nValue, dlg.m_nInt) << c.text;
                else
                    EXPECT_EQ(c.nValue, (long long)dlg.m_nUint) << c.text;
                continue;
            }
            ASSERT_EQ(1u, driver.m_requests.size()) << c.text;
            EXPECT_EQ(CModalRequest::messageBox, driver.m_requests[0].kind) << c.text;
            EXPECT_TRUE(driver.m_requests[0].strText.Find("whole number") >= 0) << c.text;
            EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, c.nID), ::GetFocus()) << c.text;
            EXPECT_EQ(-7, dlg.m_nInt) << c.text;
            EXPECT_EQ(4000000000u, dlg.m_nUint) << c.text;
            EXPECT_EQ(1, dlg.m_bCheck) << c.text;   // the check box comes after: not taken
        }
        // OK with a refused value keeps the dialog open.
        Driver::SetItemText(dlg, IDC_TEST_INT, "x");
        Driver::Click(dlg, IDOK);
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(1, dlg.m_nOK);
        Driver::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// A dialog that places itself in OnInitDialog.
class CPlacedDialog : public CValuesDialog
{
public:
    explicit CPlacedDialog(CWnd* pParent) : CValuesDialog(pParent) {}
    BOOL OnInitDialog() override
    {
        SetWindowPos(NULL, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return CValuesDialog::OnInitDialog();
    }
};

// A shown top-level window standing in for the main window.
struct COwnerWindow {
    CWnd wnd;
    explicit COwnerWindow(const CRect& rc)
    {
        LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        wnd.CreateEx(0, lpszClass, "owner", WS_POPUP | WS_BORDER, rc.left, rc.top, rc.Width(), rc.Height(), NULL, NULL);
        wnd.ShowWindow(SW_SHOWNA);
    }
    ~COwnerWindow() { wnd.DestroyWindow(); }
};

// Where a real dialog stood when it was shown (it is cancelled then).
CRect ShownRect(CDialog& dlg)
{
    CRect rc;
    Driver driver([&](CDialog& d) {
        d.GetWindowRect(&rc);
        Driver::Click(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    return rc;
}

// A dialog stands in the middle of its owner, within the screen's work area, unless it placed
// itself when it was made.
TEST(CDialog, ARealDialogIsCentredOverItsOwner)
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    static const struct {
        RECT owner;
        bool clamped;   // the middle of the owner lies too close to an edge of the work area
    } owners[] = {
        {{200, 150, 800, 650}, false},
        {{-500, -400, 20, 30}, true},   // mostly off the screen at the top left
    };
    for (const auto& o : owners) {
        COwnerWindow owner(o.owner);
        ASSERT_NE((HWND)NULL, owner.wnd.m_hWnd);
        CValuesDialog dlg(&owner.wnd);
        CRect rcDialog = ShownRect(dlg);
        CRect rcOwner;
        owner.wnd.GetWindowRect(&rcOwner);
        if (!o.clamped) {
            EXPECT_LE(std::abs(rcDialog.CenterPoint().x - rcOwner.CenterPoint().x), 1) << rcOwner.left;
            EXPECT_LE(std::abs(rcDialog.CenterPoint().y - rcOwner.CenterPoint().y), 1) << rcOwner.left;
        } else {
            EXPECT_EQ(CPoint(rcWork.left, rcWork.top), rcDialog.TopLeft());
        }
        EXPECT_GE(rcDialog.left, rcWork.left);
        EXPECT_GE(rcDialog.top, rcWork.top);
        EXPECT_LE(rcDialog.right, rcWork.right);
        EXPECT_LE(rcDialog.bottom, rcWork.bottom);
    }
    COwnerWindow owner(CRect(200, 150, 800, 650));
    CPlacedDialog placed(&owner.wnd);
    EXPECT_EQ(CPoint(37, 41), ShownRect(placed).TopLeft());
}

TEST(CDialog, AMissingTemplateGivesMinusOne)
{
    Driver driver(nullptr);
    CDialog dlg(IDD_TEST_MISSING);
    EXPECT_EQ(-1, dlg.DoModal());
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(IDD_TEST_MISSING));
}

TEST(CDialog, UpdateDataWithoutAWindowFailsAndChangesNothing)
{
    CValuesDialog dlg;
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_STREQ("first", dlg.m_strText);
}

// A plain top-level window to own modeless dialogs.
class COwner : public CWnd
{
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL);
    }
};

MSG KeyMessage(HWND hWnd, UINT nKey)
{
    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    msg.hwnd = hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = nKey;
    msg.lParam = 1;
    return msg;
}

TEST(CDialog, AModelessDialogTakesItsKeysThroughPreTranslateMessage)
{
    COwner owner;
    ASSERT_TRUE(owner.Make());
    CValuesDialog dlg(&owner);
    ASSERT_TRUE(dlg.Create(IDD_TEST_VALUES, &owner));
    EXPECT_TRUE(dlg.m_bInitSeen);
    EXPECT_FALSE(dlg.m_beforeInit.empty());
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(dlg.m_hWnd, GW_OWNER));
    EXPECT_STREQ("first", Driver::GetItemText(dlg, IDC_TEST_TEXT));

    // A key of another window is not the dialog's.
    MSG other = KeyMessage(owner.m_hWnd, VK_RETURN);
    EXPECT_FALSE(dlg.PreTranslateMessage(&other));
    EXPECT_EQ(0, dlg.m_nOK);

    // Enter in one of its edits is its OK: the values are taken and the window goes.
    Driver::SetItemText(dlg, IDC_TEST_TEXT, "modeless");
    MSG enter = KeyMessage(::GetDlgItem(dlg.m_hWnd, IDC_TEST_TEXT), VK_RETURN);
    EXPECT_TRUE(dlg.PreTranslateMessage(&enter));
    EXPECT_EQ(1, dlg.m_nOK);
    EXPECT_STREQ("modeless", dlg.m_strText);
    EXPECT_EQ((HWND)NULL, dlg.m_hWnd);
}

TEST(CDialog, AModelessDialogRefusingABadValueStaysOpen)
{
    COwner owner;
    ASSERT_TRUE(owner.Make());
    CScopedModalHandler handler;   // answers the refusal's message box
    CValuesDialog dlg(&owner);
    ASSERT_TRUE(dlg.Create(IDD_TEST_VALUES, &owner));
    Driver::SetItemText(dlg, IDC_TEST_UINT, "-3");
    MSG enter = KeyMessage(::GetDlgItem(dlg.m_hWnd, IDC_TEST_TEXT), VK_RETURN);
    EXPECT_TRUE(dlg.PreTranslateMessage(&enter));
    EXPECT_NE((HWND)NULL, dlg.m_hWnd);
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(CModalRequest::messageBox, handler.m_requests[0].kind);
    // Escape is its Cancel.
    MSG escape = KeyMessage(::GetDlgItem(dlg.m_hWnd, IDC_TEST_TEXT), VK_ESCAPE);
    EXPECT_TRUE(dlg.PreTranslateMessage(&escape));
    EXPECT_EQ((HWND)NULL, dlg.m_hWnd);
    EXPECT_EQ(4000000000u, dlg.m_nUint);
}

}  // namespace
