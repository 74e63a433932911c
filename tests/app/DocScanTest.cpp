// Tests of the document's Scan command: the dialog's answer, the rows added, hint 1, the modified
// flag, and the scanner's messages answered both ways.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "app/CTarvolenDoc.h"
#include "framework/windows/CWinApp.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CStatusBar.h"
#include "framework/docview/CView.h"
#include "res/DialogIds.h"
#include "scanui/CScanDialog.h"

namespace {

// Stands in for the real view and keeps the hint of each update it gets, so a test can check both
// how many updates a scan sent and which hint they carried.
class CHintView : public CView
{
public:
    std::vector<LPARAM> m_hints;
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { m_hints.push_back(lHint); }
};

void AddEntry(CDictionary& dict, LPCSTR source, LPCSTR translation)
{
    ASSERT_TRUE(dict.AppendEntry(source));
    dict.SetTranslation(dict.GetCount() - 1, translation);
}

std::vector<std::string> Sources(const CDictionary& dict)
{
    std::vector<std::string> texts;
    for (int i = 0; i < dict.GetCount(); ++i)
        texts.push_back((LPCSTR)dict.GetSource(i));
    return texts;
}

class DocScan : public ::testing::Test
{
protected:
    DocScan() : app("DocScanTest")
    {
        app.SetProfileFile(tree.Path("app.ini").c_str());
        tree.WriteFile("src/a.rc", "${Open}\n${ Name}\n${Tail}\n");
        tree.WriteFile("src/b.rc", "${Close}\n");
        doc.AddView(&view);
        AddEntry(doc.m_dictionary, "Open", "Ouvrir");
    }
    ~DocScan() override { doc.RemoveView(&view); }

    // Answers the Scan dialog with OK and these values (or Cancel), message boxes with nPrompt.
    void Answer(BOOL bOk, LPCSTR masks, INT_PTR nPrompt = IDOK)
    {
        CString folder = tree.Path("src").c_str();
        handler.m_fnAnswer = [=](CModalRequest& req) -> INT_PTR {
            if (req.kind == CModalRequest::messageBox)
                return nPrompt;
            if (req.kind != CModalRequest::dialog || req.nID != IDD_SCAN)
                return IDCANCEL;
            CScanDialog* pDlg = static_cast<CScanDialog*>(req.pData);
            pDlg->m_settings.m_strFolder = folder;
            pDlg->m_settings.m_strMasks = masks;
            pDlg->m_settings.m_bSubfolders = FALSE;
            return bOk ? IDOK : IDCANCEL;
        };
    }

    CTestFolder tree;
    CWinApp app;
    CTarvolenDoc doc;
    CHintView view;
    CScopedModalHandler handler;
};

TEST_F(DocScan, CancelScansNothing)
{
    Answer(FALSE, "*.rc");
    doc.OnScanFiles();
    EXPECT_EQ((std::vector<std::string>{"Open"}), Sources(doc.m_dictionary));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.m_hints.empty());
    // One request means that the scan dialog was the end of it and that no scanner message
    // followed.
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(CModalRequest::dialog, handler.m_requests[0].kind);
}

TEST_F(DocScan, TheScannersMessagesAnsweredOkOrCancelDecideWhatIsAdded)
{
    static const struct {
        INT_PTR nPrompt;
        std::vector<std::string> sources;
    } cases[] = {
        {IDOK, {"Open", "Name", "Tail", "Close"}},   // the blank repaired, the file scanned on
        {IDCANCEL, {"Open", "Close"}},               // the rest of a.rc dropped, b.rc still scanned
    };
    for (const auto& c : cases) {
        CTarvolenDoc fresh;
        CHintView hints;
        fresh.AddView(&hints);
        AddEntry(fresh.m_dictionary, "Open", "Ouvrir");
        handler.m_requests.clear();
        Answer(TRUE, "a.rc b.rc", c.nPrompt);
        fresh.OnScanFiles();
        fresh.RemoveView(&hints);

        EXPECT_EQ(c.sources, Sources(fresh.m_dictionary)) << c.nPrompt;
        EXPECT_STREQ("Ouvrir", fresh.m_dictionary.GetTranslation(0));   // an existing entry is kept
        EXPECT_TRUE(fresh.IsModified()) << c.nPrompt;
        EXPECT_EQ((std::vector<LPARAM>{HINT_DICTIONARY_CHANGED}), hints.m_hints);
        ASSERT_EQ(2u, handler.m_requests.size());   // the dialog, one message
        const CModalRequest& msg = handler.m_requests[1];
        EXPECT_EQ(CModalRequest::messageBox, msg.kind);
        EXPECT_STREQ("Tarvolen", msg.strCaption);
        EXPECT_EQ((UINT)(MB_OKCANCEL | MB_ICONEXCLAMATION), msg.nType);
        EXPECT_NE(-1, msg.strText.Find(tree.Path("src/a.rc").c_str()));
        EXPECT_NE(-1, msg.strText.Find("line 2."));
    }
}

TEST_F(DocScan, AScanThatFindsNothingNewLeavesTheModifiedFlagAsItWas)
{
    AddEntry(doc.m_dictionary, "Close", "");
    for (BOOL bModified : {FALSE, TRUE}) {
        doc.SetModifiedFlag(bModified);
        view.m_hints.clear();
        Answer(TRUE, "b.rc");
        doc.OnScanFiles();
        EXPECT_EQ(bModified, doc.IsModified());
        EXPECT_EQ((std::vector<LPARAM>{HINT_DICTIONARY_CHANGED}), view.m_hints);
        EXPECT_EQ(2, doc.m_dictionary.GetCount());
    }
}

TEST_F(DocScan, WithTheFilterOnTheNewRowsAreShownAndSetTheFlag)
{
    AddEntry(doc.m_dictionary, "Pending", "");
    doc.m_dictionary.SetNonTranslatedFilter(TRUE);
    ASSERT_EQ(1, doc.m_dictionary.GetShownCount());
    Answer(TRUE, "b.rc");
    doc.OnScanFiles();
    EXPECT_EQ(2, doc.m_dictionary.GetShownCount());
    EXPECT_TRUE(doc.IsModified());
}

// A status bar that records the texts it is given and whether each was painted before the next
// message arrived (painted at once, with no message loop running).
class CRecordingStatusBar : public CStatusBar
{
public:
    struct Text {
        std::string text;
        BOOL bPainted;
    };
    std::vector<Text> m_texts;

    // Notes the message before the base class handles it. WM_PAINT marks the latest text, so a
    // text that is replaced before any painting stays FALSE.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == SB_SETTEXTA && LOBYTE(wParam) == 0)   // the pane; the drawing type above it
            m_texts.push_back({reinterpret_cast<LPCSTR>(lParam), FALSE});
        if (message == WM_PAINT && !m_texts.empty())
            m_texts.back().bPainted = TRUE;
        return CStatusBar::WindowProc(message, wParam, lParam);
    }
};

class CScanFrame : public CFrameWnd
{
public:
    CRecordingStatusBar m_wndStatusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override
    {
        // A single separator gives the bar just its message pane, pane 0, which is the one
        // recorded.
        static const UINT indicators[] = {ID_SEPARATOR};
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1))
            return -1;
        return 0;
    }
};

TEST_F(DocScan, TheStatusBarShowsTheScanAsItGoesThenReady)
{
    CScanFrame* pFrame = new CScanFrame;   // deletes itself with its window
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    pFrame->RecalcLayout();
    pFrame->UpdateWindow();
    app.m_pMainWnd = pFrame;
    pFrame->m_wndStatusBar.m_texts.clear();

    doc.ScanFolder(tree.Path("src").c_str(), "*.rc", FALSE);

    const std::vector<CRecordingStatusBar::Text>& texts = pFrame->m_wndStatusBar.m_texts;
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ("Scanning...", texts.front().text);
    std::string folder = tree.Path("src") + "\\";
    // The total is counted beside the scan: known by now or not yet.
    if (texts[1].text != "Scanning: 1 of 2 files")
    {
        EXPECT_EQ("Scanning: 1 file scanned, in " + folder, texts[1].text);
    }
    EXPECT_EQ("Ready", texts[texts.size() - 2].text);
    EXPECT_EQ("3 entries added", texts.back().text);
    for (const auto& t : texts)
        EXPECT_TRUE(t.bPainted) << t.text;
    EXPECT_EQ(4, doc.m_dictionary.GetCount());
    pFrame->DestroyWindow();
    app.m_pMainWnd = NULL;
}

// A folder that does not exist used to be scanned in silence, as if it held nothing new.
TEST_F(DocScan, AFolderThatDoesNotExistIsNamedAndNotScanned)
{
    const std::string missing = tree.Path("gone");
    doc.ScanFolder(missing.c_str(), "*.rc", TRUE);
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_STREQ((missing + " does not exist; nothing was scanned.").c_str(), handler.m_requests[0].strText);
    EXPECT_TRUE(view.m_hints.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetHistory().CanUndo());
}

// Esc ends the scan at the next report: what it found until then stays, as one step that Undo takes back.
TEST_F(DocScan, EscapeEndsTheScanKeepingWhatItFoundAsOneStep)
{
    for (int i = 0; i < 6; i++)
        tree.WriteFile("many/" + std::to_string(i) + ".rc", "${Text " + std::to_string(i) + "}\n${Other " + std::to_string(i) + "}\n");
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
    doc.ScanFolder(tree.Path("many").c_str(), "*.rc", FALSE);
    MSG msg;
    while (::PeekMessageA(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        EXPECT_NE(static_cast<WPARAM>(VK_ESCAPE), msg.wParam);   // the Esc was taken
    EXPECT_EQ(3, doc.m_dictionary.GetCount());   // Open and the two texts of the first file
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ("Scan", std::string(doc.GetHistory().GetUndoName()));
    EXPECT_TRUE(doc.OnUndo());
    EXPECT_EQ((std::vector<std::string>{"Open"}), Sources(doc.m_dictionary));
    EXPECT_FALSE(doc.IsModified());
}

// A folder that cannot be read and a text the code page cannot hold used to be passed over in silence:
// after the scan (the rows already shown) one message names both; the other texts are added.
TEST_F(DocScan, WhatTheScanCouldNotTakeIsToldOnceAtTheEnd)
{
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"${Wide}\r\n${Za\u017C\u00F3\u0142\u0107}\r\n"))
        utf16 += std::string{(char)(c & 0xFF), (char)(c >> 8)};
    CString strUnicode = tree.WriteFile("src/c.rc", utf16).c_str();
    CString strLocked = tree.MakeFolder("src/locked").c_str();
    tree.WriteFile("src/locked/d.rc", "${Hidden}\n");
    HANDLE hFolder = ::CreateFileA(strLocked, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFolder);
    size_t nHintsAtReport = 0;
    handler.m_fnAnswer = [&](CModalRequest& req) -> INT_PTR {
        if (req.kind == CModalRequest::messageBox && req.strText.Find("Not everything") == 0)
            nHintsAtReport = view.m_hints.size();
        return req.kind == CModalRequest::messageBox ? IDOK : IDCANCEL;
    };
    doc.ScanFolder(tree.Path("src").c_str(), "c.rc b.rc d.rc", TRUE);
    ::CloseHandle(hFolder);

    std::vector<std::string> sources = Sources(doc.m_dictionary);
    std::sort(sources.begin() + 1, sources.end());
    EXPECT_EQ((std::vector<std::string>{"Open", "Close", "Wide"}), sources);
    ASSERT_EQ(1u, handler.m_requests.size());
    const CModalRequest& msg = handler.m_requests[0];
    EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), msg.nType);
    EXPECT_NE(-1, msg.strText.Find(strUnicode + ", line 2: U+017C, U+0142 and U+0107 are not in code page 1252"))
        << (LPCSTR)msg.strText;
    EXPECT_NE(-1, msg.strText.Find(strLocked + ": folder cannot be read: in use by another process"))
        << (LPCSTR)msg.strText;
    EXPECT_EQ(1u, nHintsAtReport);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
