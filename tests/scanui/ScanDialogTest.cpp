// Tests of CScanDialog and CScanSettings: the controls, remembering on OK only, the folder button.
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "framework/windows/CWinApp.h"
#include "framework/dialogs/CScopedDialogDriver.h"
#include "res/DialogIds.h"
#include "scanui/CFolderPicker.h"
#include "scanui/CScanDialog.h"
#include "settings/Profile.h"

namespace {

typedef CScopedDialogDriver Driver;

class ScanDialog : public ::testing::Test
{
protected:
    ScanDialog() : app("ScanDialogTest") { app.SetProfileFile(tree.Path("app.ini").c_str()); }

    CString Stored(LPCSTR key) { return ProfileGetString("Scan", key, "<none>"); }

    CTestFolder tree;
    CWinApp app;
};

struct Shown {
    CString masks, folder;
    LRESULT nCheck = -1;
};

Shown ReadControls(CDialog& d)
{
    Shown s;
    s.masks = Driver::GetItemText(d, IDC_SCAN_MASKS);
    s.folder = Driver::GetItemText(d, IDC_SCAN_FOLDER);
    s.nCheck = ::SendDlgItemMessageA(d.m_hWnd, IDC_SCAN_SUBFOLDERS, BM_GETCHECK, 0, 0);
    return s;
}

TEST_F(ScanDialog, SettingsAreTheSectionScanWithItsThreeKeysInOrder)
{
    CScanSettings settings;
    EXPECT_STREQ("Scan", settings.Section);
    EXPECT_TRUE(settings.m_strFolder.IsEmpty() && settings.m_strMasks.IsEmpty());
    EXPECT_EQ(0, settings.m_bSubfolders);
    settings.m_strFolder = "D:\\Src";
    settings.m_strMasks = "*.rc ! test*";
    settings.m_bSubfolders = TRUE;
    settings.Save();
    std::string ini = ReadFileBytes(tree.Path("app.ini"));
    size_t nPath = ini.find("Path=D:\\Src"), nMask = ini.find("Mask=*.rc ! test*"), nRec = ini.find("Rec=1");
    ASSERT_NE(std::string::npos, nPath);
    ASSERT_NE(std::string::npos, nMask);
    ASSERT_NE(std::string::npos, nRec);
    EXPECT_LT(nPath, nMask);
    EXPECT_LT(nMask, nRec);
    CScanSettings again;
    again.Load();
    EXPECT_STREQ("D:\\Src", again.m_strFolder);
    EXPECT_STREQ("*.rc ! test*", again.m_strMasks);
    EXPECT_EQ(1, again.m_bSubfolders);
}

TEST_F(ScanDialog, StartsEmptyThenOkRemembersWhatTheNextDialogShows)
{
    Shown first, second;
    Driver driver([&](CDialog& d) {
        first = ReadControls(d);
        Driver::SetItemText(d, IDC_SCAN_MASKS, "*.rc");
        Driver::SetItemText(d, IDC_SCAN_FOLDER, "D:\\Src");
        Driver::Click(d, IDC_SCAN_SUBFOLDERS);
        Driver::Click(d, IDOK);
    });
    CScanDialog dlg;
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("", first.masks);
    EXPECT_STREQ("", first.folder);
    EXPECT_EQ(BST_UNCHECKED, first.nCheck);
    EXPECT_STREQ("*.rc", dlg.m_settings.m_strMasks);
    EXPECT_STREQ("D:\\Src", dlg.m_settings.m_strFolder);
    EXPECT_EQ(1, dlg.m_settings.m_bSubfolders);
    EXPECT_STREQ("D:\\Src", Stored("Path"));
    EXPECT_STREQ("*.rc", Stored("Mask"));
    EXPECT_STREQ("1", Stored("Rec"));

    // The next dialog (as after a restart: everything comes from the profile) shows them again.
    driver.m_fnDrive = [&](CDialog& d) { second = ReadControls(d); };
    CScanDialog next;
    EXPECT_EQ(IDCANCEL, next.DoModal());
    EXPECT_STREQ("*.rc", second.masks);
    EXPECT_STREQ("D:\\Src", second.folder);
    EXPECT_EQ(BST_CHECKED, second.nCheck);
}

TEST_F(ScanDialog, CancelRemembersNothingEvenAfterAPickedFolder)
{
    ProfileWriteString("Scan", "Path", "C:\\Src\\");
    ProfileWriteString("Scan", "Mask", "*.h");
    ProfileWriteInt("Scan", "Rec", 0);
    CString shownAfterPick;
    Driver driver([&](CDialog& d) {
        Driver::SetItemText(d, IDC_SCAN_MASKS, "*.dlg");
        Driver::Click(d, IDC_SCAN_BROWSE);
        shownAfterPick = Driver::GetItemText(d, IDC_SCAN_FOLDER);
        Driver::Click(d, IDCANCEL);
    });
    driver.m_fnAnswer = [](CModalRequest& req) {
        req.strPath = "E:\\Picked";
        return (INT_PTR)IDOK;
    };
    CScanDialog dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("E:\\Picked", shownAfterPick);
    ASSERT_EQ(2u, driver.m_requests.size());
    const CModalRequest& pick = driver.m_requests[0];
    EXPECT_EQ(CModalRequest::folderPicker, pick.kind);
    EXPECT_STREQ("Current Selection", pick.strCaption);
    EXPECT_TRUE(pick.dwFlags & BIF_STATUSTEXT);
    EXPECT_NE((HWND)NULL, pick.hOwner);   // the open Scan dialog
    EXPECT_STREQ("C:\\Src\\", Stored("Path"));
    EXPECT_STREQ("*.h", Stored("Mask"));
    EXPECT_STREQ("0", Stored("Rec"));
}

TEST_F(ScanDialog, TheFolderButtonStartsAtTheTypedFolderAndKeepsItWhenNothingIsChosen)
{
    // Answers of the picker, in turn: cancelled, an item that is no file-system folder, a folder.
    static const struct {
        INT_PTR nAnswer;
        LPCSTR chosen;
        LPCSTR shown;   // the folder field afterwards
    } answers[] = {
        {IDCANCEL, "", "  C:\\Typed\\"},
        {IDOK, "", "  C:\\Typed\\"},
        {IDOK, "F:\\New", "F:\\New"},
    };
    for (const auto& a : answers) {
        CString start, shown, masks;
        Driver driver([&](CDialog& d) {
            Driver::SetItemText(d, IDC_SCAN_FOLDER, "  C:\\Typed\\");
            Driver::SetItemText(d, IDC_SCAN_MASKS, "*.rc");
            Driver::Click(d, IDC_SCAN_BROWSE);
            shown = Driver::GetItemText(d, IDC_SCAN_FOLDER);
            masks = Driver::GetItemText(d, IDC_SCAN_MASKS);
        });
        driver.m_fnAnswer = [&](CModalRequest& req) {
            start = req.strPath;
            req.strPath = a.chosen;
            return a.nAnswer;
        };
        CScanDialog dlg;
        dlg.DoModal();
        EXPECT_STREQ("C:\\Typed", start) << a.chosen;
        EXPECT_STREQ(a.shown, shown) << a.chosen;
        EXPECT_STREQ("*.rc", masks) << a.chosen;
    }
}

TEST_F(ScanDialog, ThroughTheSeamTheCallerReadsTheAnsweredValues)
{
    ProfileWriteString("Scan", "Mask", "*.rc");
    CScopedModalHandler handler([](CModalRequest& req) {
        CScanDialog* pDlg = static_cast<CScanDialog*>(req.pData);
        EXPECT_STREQ("*.rc", pDlg->m_settings.m_strMasks);   // loaded before it was asked
        pDlg->m_settings.m_strFolder = "G:\\";
        return (INT_PTR)IDOK;
    });
    CScanDialog dlg;
    ASSERT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ((UINT)IDD_SCAN, handler.m_requests[0].nID);
    EXPECT_STREQ("G:\\", dlg.m_settings.m_strFolder);
}

}  // namespace
