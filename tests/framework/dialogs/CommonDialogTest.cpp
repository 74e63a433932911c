// Tests of CFileDialog and CFontDialog: what they ask through the modal seam, what they give back,
// and the real file dialog under Wine.
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/dialogs/CFontDialog.h"

namespace {

// Makes the list comparable as plain text: each single zero becomes a bar, so "Text", zero,
// "*.txt", two zeros reads "Text|*.txt". The list must end in two zeros, or the loop runs past it.
std::string FilterList(LPCSTR lpszFilter)
{
    // The zero-separated list up to its double zero.
    std::string list;
    for (LPCSTR p = lpszFilter; !(p[0] == '\0' && p[1] == '\0'); ++p)
        list += p[0] == '\0' ? '|' : p[0];
    return list;
}

TEST(CFileDialog, AsksForAnyFileWithoutExtensionWhenGivenNoFilterOrDefault)
{
    // While this object lives, DoModal goes to it instead of showing a window, and the queued
    // answer becomes the result.
    CScopedModalHandler handler;
    handler.QueueAnswer(IDCANCEL);
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());

    ASSERT_EQ(1u, handler.m_requests.size());
    const CModalRequest& req = handler.m_requests[0];
    EXPECT_EQ(CModalRequest::fileDialog, req.kind);
    EXPECT_TRUE(req.bOpen);
    EXPECT_TRUE(req.strPath.IsEmpty());
    EXPECT_TRUE(req.strFilter.IsEmpty());
    EXPECT_TRUE(req.strDefExt.IsEmpty());
    // Masked, so flags the dialog adds on its own don't fail the test.
    EXPECT_EQ((DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST),
              req.dwFlags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST));
    EXPECT_EQ(&dlg.m_ofn, req.pData);
    // NULL and not an empty string: the system then appends no extension to a typed name.
    EXPECT_EQ(NULL, dlg.m_ofn.lpstrDefExt);
    // The request's filter is empty, yet the structure carries a default one.
    EXPECT_EQ("All Files (*.*)|*.*", FilterList(dlg.m_ofn.lpstrFilter));
}

TEST(CFileDialog, TakesAGivenFilterDefaultExtensionAndFileName)
{
    CScopedModalHandler handler;
    handler.QueueAnswer(IDCANCEL);
    CFileDialog dlg(FALSE, "dic", "words.dic", OFN_HIDEREADONLY, "Dictionaries (*.dic)|*.dic|All (*.*)|*.*||");
    dlg.DoModal();
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_FALSE(handler.m_requests[0].bOpen);
    EXPECT_STREQ("words.dic", handler.m_requests[0].strPath);
    EXPECT_STREQ("dic", handler.m_requests[0].strDefExt);
    EXPECT_STREQ("dic", dlg.m_ofn.lpstrDefExt);
    // The closing bars become the list's end, so they don't show up in the text.
    EXPECT_EQ("Dictionaries (*.dic)|*.dic|All (*.*)|*.*", FilterList(dlg.m_ofn.lpstrFilter));
    // A filter without its closing bars is taken the same way.
    CFileDialog loose(TRUE, NULL, NULL, 0, "Text|*.txt");
    // FilterList stops at the right place just when the double zero was added here too.
    EXPECT_EQ("Text|*.txt", FilterList(loose.m_ofn.lpstrFilter));
}

TEST(CFileDialog, GivesBackTheChosenPathAndItsName)
{
    static const struct {
        LPCSTR path;
        LPCSTR name;
    } cases[] = {
        {"C:\\Dicts\\french.dic", "french.dic"},
        {"Z:\\tmp\\no extension", "no extension"},
        {"D:name.txt", "name.txt"},    // drive-relative
        {"/home/u/x.y.z", "x.y.z"},    // a Unix path, as Wine takes it
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        // Plays the user: the path it writes into the request is what the dialog must give back.
        CScopedModalHandler handler([&](CModalRequest& req) {
            req.strPath = c.path;
            return (INT_PTR)IDOK;
        });
        CFileDialog dlg(TRUE);
        ASSERT_EQ(IDOK, dlg.DoModal()) << c.path;
        EXPECT_STREQ(c.path, dlg.GetPathName()) << c.path;
        EXPECT_STREQ(c.name, dlg.GetFileName()) << c.path;
        // nFileOffset counts the characters before the name: 9 for "C:\Dicts\french.dic", 2 for
        // "D:name.txt", 0 for "plain".
        EXPECT_STREQ(c.name, dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileOffset) << c.path;
    }
}

TEST(CFileDialog, AnOkWithoutAPathIsACancel)
{
    // A handler that says OK but names no file must not hand an empty path to the caller.
    CFileDialog dlg(TRUE, NULL, "old.dic");
    // Installed after the dialog was constructed, which is enough: it is needed from DoModal on.
    CScopedModalHandler empty([](CModalRequest& req) {
        req.strPath.Empty();
        return (INT_PTR)IDOK;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // The handler emptied the request's path, but the name given at construction must survive.
    EXPECT_STREQ("old.dic", dlg.GetPathName());
}

// The real dialog: the file name typed into its name field and OK pressed, from a thread timer that
// runs inside the dialog's own modal loop.
struct RealFileDialogDrive {
    std::string name;
    // Timer ticks that found no dialog.
    int nTicks = 0;
    // Set once the name was entered, which tells a dialog that was never driven from one that gave
    // a wrong result.
    BOOL bTyped = FALSE;
};
// A timer callback has no parameter for user data, so the test passes its record through this
// pointer. It must be set before the timer starts.
RealFileDialogDrive* g_pDrive = NULL;

// Stores the first visible window of the system's dialog class, "#32770", through lParam.
// Returning FALSE ends the enumeration; if nothing matches, the caller's NULL stays.
BOOL CALLBACK FindDialogOfThread(HWND hWnd, LPARAM lParam)
{
    char cls[32];
    if (::GetClassNameA(hWnd, cls, sizeof(cls)) > 0 && lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs every 50 ms until the dialog is visible, then kills its timer before typing, so the name is
// entered once.
void CALLBACK TypeFileNameTimer(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    HWND hDlg = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialogOfThread, reinterpret_cast<LPARAM>(&hDlg));
    if (hDlg == NULL) {
        // Gives up at tick 501, after about 25 seconds.
        if (++g_pDrive->nTicks > 500)
            ::KillTimer(NULL, nTimer);
        return;
    }
    ::KillTimer(NULL, nTimer);
    // The explorer-style name field is a combo box (cmb13), the old style an edit (edt1).
    HWND hName = ::GetDlgItem(hDlg, 0x47c);
    if (hName == NULL)
        hName = ::GetDlgItem(hDlg, 0x480);
    // Without a name field the dialog is cancelled, so DoModal returns and the test fails on
    // bTyped instead of hanging.
    if (hName == NULL) {
        ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ::SetWindowTextA(hName, g_pDrive->name.c_str());
    // OK is posted after this, not sent, so the callback returns before the dialog handles it.
    g_pDrive->bTyped = TRUE;
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, IDOK));
}

TEST(CFileDialog, TheRealSaveDialogAddsNoExtensionWithoutADefault)
{
    CTestFolder dir;
    ASSERT_FALSE(dir.Root().empty());
    RealFileDialogDrive drive;
    drive.name = dir.Root() + "\\newfile";
    g_pDrive = &drive;
    UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, TypeFileNameTimer);

    CFileDialog dlg(FALSE);
    INT_PTR nResult = dlg.DoModal();   // no handler installed: the real one
    ::KillTimer(NULL, nTimer);
    g_pDrive = NULL;

    ASSERT_TRUE(drive.bTyped);
    ASSERT_EQ(IDOK, nResult);
    EXPECT_STREQ("newfile", dlg.GetFileName());
    EXPECT_EQ(0, lstrcmpiA((dir.Root() + "\\newfile").c_str(), dlg.GetPathName()));
}

TEST(CFontDialog, StartsFromTheInitialFontAndGivesBackTheChosenOne)
{
    LOGFONTA initial;
    ZeroMemory(&initial, sizeof(initial));
    initial.lfHeight = -13;
    initial.lfWeight = FW_NORMAL;
    lstrcpyA(initial.lfFaceName, "MS Sans Serif");

    CScopedModalHandler handler([](CModalRequest& req) {
        LOGFONTA* pLf = static_cast<LOGFONTA*>(req.pData);
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which this lambda can't
        // do.
        EXPECT_EQ(-13, pLf->lfHeight);
        EXPECT_STREQ("MS Sans Serif", pLf->lfFaceName);
        pLf->lfHeight = -20;
        pLf->lfWeight = FW_BOLD;
        lstrcpyA(pLf->lfFaceName, "Tahoma");
        return (INT_PTR)IDOK;
    });
    CFontDialog dlg(&initial, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    ASSERT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(CModalRequest::fontDialog, handler.m_requests[0].kind);
    // Compared whole, unlike the file dialog's flags: nothing may be added when the caller names
    // them.
    EXPECT_EQ((DWORD)(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT), handler.m_requests[0].dwFlags);

    LOGFONTA chosen;
    dlg.GetCurrentFont(&chosen);
    EXPECT_EQ(-20, chosen.lfHeight);
    EXPECT_EQ(FW_BOLD, chosen.lfWeight);
    EXPECT_STREQ("Tahoma", chosen.lfFaceName);
    EXPECT_STREQ("Tahoma", dlg.GetFaceName());
    EXPECT_EQ(-13, initial.lfHeight);   // the caller's record is not the dialog's
}

TEST(CFontDialog, DefaultsAndCancelLeaveTheFontAsItWas)
{
    CFontDialog plain;
    EXPECT_EQ((DWORD)(CF_EFFECTS | CF_SCREENFONTS), plain.m_cf.Flags);
    // The system dialog writes the choice through this pointer, so it must lead to the dialog's
    // own record.
    EXPECT_EQ(&plain.m_lf, plain.m_cf.lpLogFont);

    LOGFONTA initial;
    ZeroMemory(&initial, sizeof(initial));
    initial.lfHeight = -11;
    CScopedModalHandler handler([](CModalRequest& req) {
        static_cast<LOGFONTA*>(req.pData)->lfHeight = -40;   // scribbled on, then cancelled
        return (INT_PTR)IDCANCEL;
    });
    CFontDialog dlg(&initial);
    // The flags were left to their default, so giving an initial font must itself add this one;
    // without it the system dialog ignores the record.
    EXPECT_TRUE(dlg.m_cf.Flags & CF_INITTOLOGFONTSTRUCT);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    LOGFONTA after;
    dlg.GetCurrentFont(&after);
    // The handler's -40 must not get through: after a cancel the font is again the one given at
    // construction.
    EXPECT_EQ(-11, after.lfHeight);
}

}  // namespace
