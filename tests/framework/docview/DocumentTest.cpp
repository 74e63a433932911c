// Tests of the document life cycle: new, open, failed open, save, Save As, the save prompt's answers.
#include <gtest/gtest.h>

#include "DocViewTestClasses.h"
#include "framework/base/AfxModal.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCommandLineInfo.h"
#include "framework/docview/CDocManager.h"
#include "framework/docview/CDocTemplate.h"

namespace {

// Drives a single-document application through new, open, save, Save As and exit, and checks what
// the document, its view, the frame title and the recent files hold afterwards. A test that needs
// a window calls StartNew first, then acts through g_app or by sending messages to the frame.
// CTestDoc's static flags decide whether an open or save succeeds, so they are set before the step
// they affect. CScopedModalHandler answers the message boxes and file dialogs and records the
// requests; SendMessage returns after the command has run, so answers are queued beforehand.
class DocumentTest : public DocViewFixture
{
protected:
    // The cast is unchecked, so the hooks object must exist and be a CDocManager. SetUp and
    // TearDown delete that object, so fetch the list anew instead of keeping the pointer.
    CRecentFileList* Recent() const { return static_cast<CDocManager*>(g_app.m_pDocHooks)->GetRecentFileList(); }
    // A NULL path makes a new document. A failed ASSERT in a helper returns from the helper alone;
    // the calling test still runs on.
    void StartNew() { ASSERT_NE(nullptr, m_pTemplate->OpenDocumentFile(NULL)); }
    CString FrameTitle() const
    {
        CString s;
        Frame()->GetWindowText(s);
        return s;
    }
};

TEST_F(DocumentTest, OpenTakesTheFileNameAndAddsItToTheRecentFiles)
{
    StartNew();
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\dicts\\french.txt"));
    EXPECT_STREQ("C:\\dicts\\french.txt", Doc()->GetPathName());
    EXPECT_STREQ("french.txt", Doc()->GetTitle());
    EXPECT_STREQ("french.txt - Tester", FrameTitle());
    EXPECT_FALSE(Doc()->IsModified());
    // The open reuses the view that StartNew made, so its counter goes on: one update for the new
    // document and one for the opened file.
    EXPECT_EQ(2, View()->m_nInitialUpdates);
    // The new document had no path, so the opened file is the single entry.
    ASSERT_EQ(1, Recent()->GetCount());
    EXPECT_STREQ("C:\\dicts\\french.txt", (*Recent())[0]);
}

// A failed open used to leave the emptied document under the old file name; a Save then
// overwrote that file with nothing.
TEST_F(DocumentTest, FailedOpenLeavesANewUntitledDocument)
{
    StartNew();
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\dicts\\good.txt"));
    Doc()->SetModifiedFlag(TRUE);
    CScopedModalHandler answers;
    answers.QueueAnswer(IDNO);   // do not save the changes
    CTestDoc::s_bOpenResult = FALSE;
    // Taken just before the failing open, because making the new document and opening good.txt may
    // have counted already.
    int nDeletes = Doc()->m_nDeleteContents;
    EXPECT_EQ(nullptr, g_app.OpenDocumentFile("C:\\dicts\\bad.txt"));
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_STREQ("Untitled", Doc()->GetTitle());
    EXPECT_STREQ("Untitled - Tester", FrameTitle());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_GT(Doc()->m_nDeleteContents, nDeletes);
    EXPECT_NE(nullptr, Frame());
    // The file that did not open does not join the recent files.
    ASSERT_EQ(1, Recent()->GetCount());
    EXPECT_STREQ("C:\\dicts\\good.txt", (*Recent())[0]);
    // Save now asks for a name instead of writing over good.txt or bad.txt.
    answers.QueueAnswer(IDCANCEL);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(Doc()->m_saved.empty());
    // Request 0 is the save prompt answered with No, request 1 the dialog that Save brought up
    // because the path is empty. bOpen being FALSE marks it as a save dialog.
    ASSERT_EQ(2u, answers.m_requests.size());
    EXPECT_EQ(CModalRequest::fileDialog, answers.m_requests[1].kind);
    EXPECT_FALSE(answers.m_requests[1].bOpen);
}

// A document that reads the whole file before it lets go of its contents is kept as it was.
TEST_F(DocumentTest, FailedOpenKeepsADocumentThatReadsFirst)
{
    StartNew();
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\dicts\\good.txt"));
    Doc()->m_bKeepsContents = TRUE;
    Doc()->SetModifiedFlag(TRUE);
    CScopedModalHandler answers;
    answers.QueueAnswer(IDNO);   // do not save the changes
    CTestDoc::s_bOpenResult = FALSE;
    int nDeletes = Doc()->m_nDeleteContents;
    EXPECT_EQ(nullptr, g_app.OpenDocumentFile("C:\\dicts\\bad.txt"));
    EXPECT_STREQ("C:\\dicts\\good.txt", Doc()->GetPathName());
    EXPECT_STREQ("good.txt - Tester", FrameTitle());
    // Answering No does not clear the flag, and the failed open leaves it alone, so the unsaved
    // changes still count as unsaved.
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(nDeletes, Doc()->m_nDeleteContents);
    ASSERT_EQ(1, Recent()->GetCount());
    EXPECT_STREQ("C:\\dicts\\good.txt", (*Recent())[0]);
}

// There is no StartNew here: the shell command's open is the template's first. Its failure must
// leave neither a document nor a main window, whereas a frame that already exists survives a
// failed open.
TEST_F(DocumentTest, FailedFirstOpenMakesNoFrameAndFailsTheShellCommand)
{
    CTestDoc::s_bOpenResult = FALSE;
    CCommandLineInfo info;
    info.ParseCommandLine("C:\\missing.txt");
    EXPECT_FALSE(g_app.ProcessShellCommand(info));
    EXPECT_EQ(nullptr, m_pTemplate->GetDocument());
    EXPECT_EQ(nullptr, g_app.m_pMainWnd);
}

// The save prompt before New, Open and Exit, answered each way.
TEST_F(DocumentTest, SavePromptAnswers)
{
    static const struct {
        BOOL bModified;
        INT_PTR answer;
        BOOL bSaveWorks;
        BOOL bGoesOn;     // SaveModified's result: New/Open/Exit happen
        // Counts attempts, not successes: the row whose save fails still expects 1.
        size_t nSaves;
        // After No the flag stays TRUE although the action goes on; SaveModified itself discards
        // nothing.
        BOOL bModifiedAfter;
        size_t nPrompts;
    } cases[] = {
        {FALSE, IDYES, TRUE, TRUE, 0, FALSE, 0},   // nothing to save: no prompt
        {TRUE, IDYES, TRUE, TRUE, 1, FALSE, 1},
        {TRUE, IDYES, FALSE, FALSE, 1, TRUE, 1},   // the save failed: stop, stay modified
        {TRUE, IDNO, TRUE, TRUE, 0, TRUE, 1},
        {TRUE, IDCANCEL, TRUE, FALSE, 0, TRUE, 1},
    };
    StartNew();
    // The document needs a path here. Without one, Yes would have to ask for a file name, and the
    // counts of prompts would no longer hold.
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\d\\words.txt"));
    for (const auto& c : cases) {
        Doc()->m_saved.clear();
        Doc()->SetModifiedFlag(c.bModified);
        CTestDoc::s_bSaveResult = c.bSaveWorks;
        // A fresh handler for each row starts the request list at zero and drops an answer that
        // was not used, such as the IDYES of the unmodified first row.
        CScopedModalHandler answers;
        answers.QueueAnswer(c.answer);
        EXPECT_EQ(c.bGoesOn, Doc()->SaveModified()) << c.answer;
        EXPECT_EQ(c.nSaves, Doc()->m_saved.size()) << c.answer;
        EXPECT_EQ(c.bModifiedAfter, Doc()->IsModified()) << c.answer;
        ASSERT_EQ(c.nPrompts, answers.m_requests.size());
        if (c.nPrompts > 0) {
            EXPECT_STREQ("Save changes to words.txt?", answers.m_requests[0].strText);
            // The mask removes the icon and default-button bits, so that just the set of buttons
            // is compared.
            EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL), answers.m_requests[0].nType & MB_TYPEMASK);
        }
    }
}

TEST_F(DocumentTest, CancelledOrFailedPromptKeepsTheDocumentOnNewOpenAndExit)
{
    StartNew();
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\d\\keep.txt"));
    for (INT_PTR answer : {IDCANCEL, IDYES}) {
        Doc()->SetModifiedFlag(TRUE);
        CTestDoc::s_bSaveResult = FALSE;   // a Yes whose save fails stops too
        int nDeletes = Doc()->m_nDeleteContents;
        CScopedModalHandler answers;
        // New, Open and Close each bring up the prompt, so one function answers them all the same
        // way instead of a queue with three entries.
        answers.m_fnAnswer = [answer](CModalRequest&) { return answer; };
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
        EXPECT_EQ(nullptr, g_app.OpenDocumentFile("C:\\d\\other.txt"));
        Frame()->SendMessage(WM_CLOSE);
        ASSERT_NE(nullptr, Frame());
        EXPECT_TRUE(Frame()->IsWindow());
        // An unchanged count shows that the refusal came before New or Open began to empty the
        // document.
        EXPECT_EQ(nDeletes, Doc()->m_nDeleteContents);
        EXPECT_STREQ("C:\\d\\keep.txt", Doc()->GetPathName());
        EXPECT_TRUE(Doc()->IsModified());
    }
}

TEST_F(DocumentTest, NewAfterNoEmptiesTheDocument)
{
    StartNew();
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\d\\a.txt"));
    Doc()->SetModifiedFlag(TRUE);
    CScopedModalHandler answers;
    answers.QueueAnswer(IDNO);
    int nDeletes = Doc()->m_nDeleteContents;
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    // Exactly one more: New empties the same document object once and does not replace it, or the
    // counter would have started again.
    EXPECT_EQ(nDeletes + 1, Doc()->m_nDeleteContents);
    EXPECT_STREQ("Untitled", Doc()->GetTitle());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DocumentTest, ExitWithNoDestroysTheFrameAndQuits)
{
    StartNew();
    Doc()->SetModifiedFlag(TRUE);
    CScopedModalHandler answers;
    answers.QueueAnswer(IDNO);
    Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(nullptr, g_app.m_pMainWnd);
    // The document outlives its frame and can still be asked, but its view is gone.
    EXPECT_EQ(nullptr, Doc()->GetView(0));
    MSG msg;
    BOOL bQuit = FALSE;
    // WM_QUIT is handed out when no other posted message is left, so the loop drains the queue to
    // its end. This also keeps the quit from reaching a later test.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        bQuit |= msg.message == WM_QUIT;
    EXPECT_TRUE(bQuit);
}

TEST_F(DocumentTest, SaveAsTakesTheChosenNameAndFailedSaveKeepsTheOldOne)
{
    StartNew();
    ASSERT_NE(nullptr, g_app.OpenDocumentFile("C:\\d\\old.txt"));
    Doc()->SetModifiedFlag(TRUE);
    std::vector<std::string> shown;   // the name each dialog started with
    {
        // Writing strPath before returning IDOK is how the chosen name gets back to the caller.
        // The list captured by reference is declared outside the block, so it outlives the
        // handler.
        CScopedModalHandler answers([&shown](CModalRequest& req) {
            shown.push_back(static_cast<LPCSTR>(req.strPath));
            req.strPath = "C:\\d\\new.txt";
            return static_cast<INT_PTR>(IDOK);
        });
        CTestDoc::s_bSaveResult = FALSE;
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_STREQ("C:\\d\\old.txt", Doc()->GetPathName());
        EXPECT_TRUE(Doc()->IsModified());
        CTestDoc::s_bSaveResult = TRUE;
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
        ASSERT_EQ(2u, shown.size());
        EXPECT_EQ("C:\\d\\old.txt", shown[0]);   // the dialog starts at the file
    }
    // The failed attempt was recorded too, so entry 1 is the save that worked.
    ASSERT_EQ(2u, Doc()->m_saved.size());
    EXPECT_EQ("C:\\d\\new.txt", Doc()->m_saved[1]);
    EXPECT_STREQ("C:\\d\\new.txt", Doc()->GetPathName());
    EXPECT_STREQ("new.txt - Tester", FrameTitle());
    EXPECT_FALSE(Doc()->IsModified());
    // Save writes under the current name without asking.
    Doc()->SetModifiedFlag(TRUE);
    // No answer is queued: a dialog would show up as a recorded request.
    CScopedModalHandler none;
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(none.m_requests.empty());
    EXPECT_EQ("C:\\d\\new.txt", Doc()->m_saved.back());
}

TEST_F(DocumentTest, RecentFileWhoseFileIsGoneIsRemovedAfterTheFailedOpen)
{
    StartNew();
    std::string present = m_folder.Path("docview-present.txt");
    std::string gone = m_folder.Path("docview-gone.txt");
    // This test needs a real file, because whether an entry stays after a failed open depends on
    // the file being on disk.
    HANDLE h = ::CreateFileA(present.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ::CloseHandle(h);
    ::DeleteFileA(gone.c_str());
    // The latest addition goes to the top, so gone.txt becomes file 1 and present.txt file 2. Once
    // gone.txt is removed, the same command reaches present.txt.
    g_app.AddToRecentFileList(present.c_str());
    g_app.AddToRecentFileList(gone.c_str());
    CTestDoc::s_bOpenResult = FALSE;
    Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);   // gone.txt: fails and is gone
    ASSERT_EQ(1, Recent()->GetCount());
    EXPECT_STREQ(present.c_str(), (*Recent())[0]);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);   // present.txt fails but is there: kept
    EXPECT_EQ(1, Recent()->GetCount());
    CTestDoc::s_bOpenResult = TRUE;
    Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    EXPECT_STREQ(present.c_str(), Doc()->GetPathName());
    ::DeleteFileA(present.c_str());
}

TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender)
{
    StartNew();
    // The initial update may already have recorded a hint.
    View()->m_hints.clear();
    Doc()->UpdateAllViews(NULL, 7, NULL);
    // With the sole view as sender nobody is told, so hint 8 must not appear after hint 7.
    Doc()->UpdateAllViews(View(), 8, NULL);
    ASSERT_EQ(1u, View()->m_hints.size());
    EXPECT_EQ(7, View()->m_hints[0]);
}

} // namespace
