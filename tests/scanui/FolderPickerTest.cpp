// Tests of CFolderPicker: the start folder rules, the status line, the seam's answers, and the
// shell's real browser under Wine driven by messages.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestFolder.h"
#include "scanui/CFolderPicker.h"

namespace {

TEST(CFolderPicker, StartFolderLosesLeadingBlanksAndATrailingBackslashButARootKeepsIt)
{
    static const struct {
        LPCSTR typed;
        LPCSTR start;
    } cases[] = {
        {"C:\\Src\\", "C:\\Src"},
        {"C:\\Src", "C:\\Src"},
        {"C:\\", "C:\\"},              // a root stays a root
        {"  \tD:\\x\\y\\", "D:\\x\\y"},
        {"ab\\", "ab\\"},              // three characters: kept as typed
        {"abcd\\", "abcd"},
        {"C:\\Src\\  ", "C:\\Src\\  "}, // only leading white space goes
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        CFolderPicker picker(c.typed);
        EXPECT_STREQ(c.start, picker.GetStartFolder()) << "'" << c.typed << "'";
    }
}

TEST(CFolderPicker, TheStatusLineShowsAtMost35Characters)
{
    static const struct {
        LPCSTR path;
        LPCSTR shown;
    } cases[] = {
        {"", ""},
        {"C:\\", "C:\\"},
        {"C:\\12345678901234567890123456789012", "C:\\12345678901234567890123456789012"},      // 35
        {"C:\\123456789012345678901234567890123", "C:\\12345678901234567890123456789012..."},  // 36
        {"C:\\a very long folder name indeed\\and more", "C:\\a very long folder name indeed\\a..."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.shown, CFolderPicker::ShortenStatus(c.path)) << c.path;
}

TEST(CFolderPicker, BrowseAsksTheSeamAndTakesOnlyAFileSystemFolder)
{
    static const struct {
        INT_PTR nAnswer;
        LPCSTR path;       // the answer's path
        INT_PTR nResult;
        LPCSTR chosen;
    } cases[] = {
        {IDOK, "F:\\Chosen", IDOK, "F:\\Chosen"},
        {IDOK, "", IDCANCEL, "C:\\Start"},        // confirmed an item that is no folder
        {IDCANCEL, "F:\\Ignored", IDCANCEL, "C:\\Start"},
    };
    for (const auto& c : cases) {
        CScopedModalHandler handler([&](CModalRequest& req) {
            req.strPath = c.path;
            return c.nAnswer;
        });
        CFolderPicker picker("C:\\Start\\", BIF_RETURNONLYFSDIRS);
        EXPECT_EQ(c.nResult, picker.Browse()) << c.path;
        EXPECT_STREQ(c.chosen, picker.GetChosenFolder()) << c.path;
        ASSERT_EQ(1u, handler.m_requests.size());
        const CModalRequest& req = handler.m_requests[0];
        EXPECT_EQ(CModalRequest::folderPicker, req.kind);
        EXPECT_EQ(&picker, req.pData);
        EXPECT_STREQ("Current Selection", req.strCaption);
        EXPECT_EQ((DWORD)(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT), req.dwFlags);
    }
}

// A stand-in for the browser's window: it takes the picker's selection requests and answers the
// one numbered nSelectsAt (0: none) with the start folder's selection, as the browser does when its
// tree is ready; nUserPicksAt makes the user choose another folder before that request.
struct StandInBrowser {
    CFolderPicker* pPicker = NULL;
    int nRequests = 0;
    int nSelectsAt = 0;
    int nUserPicksAt = 0;
    CString strOther;
};
StandInBrowser* g_pStandIn = NULL;

void SelectPath(HWND hWnd, LPCSTR lpszPath)
{
    LPITEMIDLIST pidl = ::ILCreateFromPathA(lpszPath);
    ASSERT_TRUE(pidl != NULL) << lpszPath;
    g_pStandIn->pPicker->OnBrowseEvent(hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(pidl));
    ::ILFree(pidl);
}

LRESULT CALLBACK StandInProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg != BFFM_SETSELECTIONA || g_pStandIn == NULL)
        return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
    int n = ++g_pStandIn->nRequests;
    if (n == g_pStandIn->nUserPicksAt)
        SelectPath(hWnd, g_pStandIn->strOther);
    else if (n == g_pStandIn->nSelectsAt)
        SelectPath(hWnd, reinterpret_cast<LPCSTR>(lParam));
    // The desktop itself (an empty item list) is no answer: the picker goes on asking.
    else {
        SHITEMID empty = {0, {0}};
        g_pStandIn->pPicker->OnBrowseEvent(hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&empty));
    }
    return 0;
}

// Runs the thread's messages (its timers among them) while bGoOn() holds, for at most nMilliseconds.
void PumpWhile(const std::function<bool()>& bGoOn, DWORD nMilliseconds)
{
    DWORD dwEnd = ::GetTickCount() + nMilliseconds;
    MSG msg;
    while (bGoOn() && (int)(dwEnd - ::GetTickCount()) > 0) {
        if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        else
            ::Sleep(5);
    }
}

TEST(CFolderPicker, ABrowserThatIgnoresTheStartSelectionIsAskedAgainUntilItMoves)
{
    CTestFolder tree;
    CString folder = tree.Root().c_str();
    CString other = tree.Path("other").c_str();
    ::CreateDirectoryA(other, NULL);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "TarvolenStandInBrowser";
    ::RegisterClassA(&wc);

    static const struct {
        int nSelectsAt;
        int nUserPicksAt;
        int nRequests;      // requests the picker made in all
        BOOL bOther;        // the chosen folder is the user's, else the start folder
    } cases[] = {
        {1, 0, 1, FALSE},   // selected at once: no asking again
        {4, 0, 4, FALSE},   // the fourth request is taken
        {0, 3, 3, TRUE},    // the user chose a folder: the picker stops asking
        {0, 0, 41, FALSE},  // never taken: about two seconds of asking, then no more
    };
    for (const auto& c : cases) {
        CFolderPicker picker(folder + "\\");
        StandInBrowser browser;
        browser.pPicker = &picker;
        browser.nSelectsAt = c.nSelectsAt;
        browser.nUserPicksAt = c.nUserPicksAt;
        browser.strOther = other;
        g_pStandIn = &browser;
        HWND hWnd = ::CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
        ASSERT_TRUE(hWnd != NULL);
        picker.OnBrowseEvent(hWnd, BFFM_INITIALIZED, 0);
        PumpWhile([&] { return picker.IsSelectingStart(); }, 8000);
        EXPECT_FALSE(picker.IsSelectingStart()) << c.nSelectsAt << "/" << c.nUserPicksAt;
        // Nothing more is asked once the picker has stopped.
        PumpWhile([] { return true; }, 150);
        EXPECT_EQ(c.nRequests, browser.nRequests) << c.nSelectsAt << "/" << c.nUserPicksAt;
        if (c.nSelectsAt != 0 || c.nUserPicksAt != 0) {
            CString expected = c.bOther ? other : folder;
            EXPECT_EQ(0, picker.GetChosenFolder().CompareNoCase(expected)) << (LPCSTR)picker.GetChosenFolder();
        }
        ::DestroyWindow(hWnd);
        g_pStandIn = NULL;
    }
}

// The real browser: a thread timer inside its modal loop looks at it, then acts.
struct BrowseDrive {
    CFolderPicker* pPicker = NULL;
    std::vector<CString> texts;   // the texts of the browser's static controls when it came up
    BOOL bSelectComputer = FALSE; // select "My Computer" (no file-system folder) before OK
    BOOL bSeen = FALSE;
    int nTicks = 0;
};
BrowseDrive* g_pBrowse = NULL;

BOOL CALLBACK CollectStaticText(HWND hWnd, LPARAM lParam)
{
    char cls[32], text[MAX_PATH];
    if (::GetClassNameA(hWnd, cls, sizeof(cls)) > 0 && lstrcmpiA(cls, "Static") == 0) {
        ::GetWindowTextA(hWnd, text, sizeof(text));
        reinterpret_cast<BrowseDrive*>(lParam)->texts.push_back(text);
    }
    return TRUE;
}

void CALLBACK DriveBrowser(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    // (The picker may still be asking the browser to select the start folder: wait for it too.)
    HWND hBrowse = g_pBrowse->pPicker->GetBrowseWindow();
    if (hBrowse == NULL || !::IsWindowVisible(hBrowse) || g_pBrowse->pPicker->IsSelectingStart()) {
        if (++g_pBrowse->nTicks > 400)
            ::KillTimer(NULL, nTimer);
        return;
    }
    ::KillTimer(NULL, nTimer);
    g_pBrowse->bSeen = TRUE;
    ::EnumChildWindows(hBrowse, CollectStaticText, reinterpret_cast<LPARAM>(g_pBrowse));
    if (g_pBrowse->bSelectComputer) {
        LPITEMIDLIST pidl = NULL;
        if (SUCCEEDED(::SHGetSpecialFolderLocation(hBrowse, CSIDL_DRIVES, &pidl))) {
            ::SendMessageA(hBrowse, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(pidl));
            ::CoTaskMemFree(pidl);
        }
    }
    ::PostMessageA(hBrowse, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hBrowse, IDOK));
}

INT_PTR BrowseForReal(CFolderPicker& picker, BrowseDrive& drive)
{
    drive.pPicker = &picker;
    g_pBrowse = &drive;
    CScopedModalHandler real([](CModalRequest& req) { return AfxGetRealModalHandler()->Handle(req); });
    UINT_PTR nTimer = ::SetTimer(NULL, 0, 20, DriveBrowser);
    INT_PTR nResult = picker.Browse();
    ::KillTimer(NULL, nTimer);
    g_pBrowse = NULL;
    return nResult;
}

BOOL Contains(const std::vector<CString>& texts, const CString& text)
{
    for (const CString& t : texts)
        if (t.CompareNoCase(text) == 0)
            return TRUE;
    return FALSE;
}

// A folder of its own on drive C: the browser lists the folders on the way to its start folder,
// and the temporary folder changes all the time while other tests run beside this one (under Wine,
// drive Z: is not listed at all).
class CQuietFolder
{
public:
    CQuietFolder()
    {
        m_strParent.Format("C:\\tarvolen picker test %lu", (unsigned long)::GetCurrentProcessId());
        m_strPath = m_strParent + "\\a folder with a rather long name";
        ::CreateDirectoryA(m_strParent, NULL);
        ::CreateDirectoryA(m_strPath, NULL);
    }
    ~CQuietFolder()
    {
        ::RemoveDirectoryA(m_strPath);
        ::RemoveDirectoryA(m_strParent);
    }
    CString m_strParent;
    CString m_strPath;
};

TEST(CFolderPicker, TheRealBrowserStartsAtTheStartFolderAndShowsItShortened)
{
    CQuietFolder quiet;
    CString folder = quiet.m_strPath;
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder));
    ASSERT_GT(folder.GetLength(), 36);
    CFolderPicker picker(folder + "\\");
    BrowseDrive drive;
    ASSERT_EQ(IDOK, BrowseForReal(picker, drive));
    ASSERT_TRUE(drive.bSeen);
    EXPECT_TRUE(Contains(drive.texts, "Current Selection"));
    EXPECT_TRUE(Contains(drive.texts, folder.Left(35) + "...")) << (LPCSTR)folder;
    EXPECT_EQ(0, picker.GetChosenFolder().CompareNoCase(folder)) << (LPCSTR)picker.GetChosenFolder();
    EXPECT_EQ((HWND)NULL, picker.GetBrowseWindow());
}

TEST(CFolderPicker, ConfirmingTheComputerItselfChoosesNothing)
{
    CTestFolder tree;
    CFolderPicker picker(tree.Root().c_str());
    BrowseDrive drive;
    drive.bSelectComputer = TRUE;
    EXPECT_EQ(IDCANCEL, BrowseForReal(picker, drive));
    ASSERT_TRUE(drive.bSeen);
    EXPECT_STREQ(tree.Root().c_str(), picker.GetChosenFolder());
}

}  // namespace
