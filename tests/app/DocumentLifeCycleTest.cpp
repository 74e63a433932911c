// Tests of the document's life cycle in the program: start-up, new, open, failed open, save,
// failed save, the save prompt's answers and both merges, answered through the modal seam.
#include "ProgramFixture.h"

#include <map>

#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"

namespace {

// Source and translation are split by the bar, and Close has no translation. In this order Close
// has index 1, while sorted it comes first, in grid row 0.
const std::vector<std::string> kFrench = {"Open|Ouvrir", "Close|", "File open|Ouverture", "Save|Enregistrer"};

// Answers every file dialog with one path and every message box with one button.
CScopedModalHandler* Answering(const std::string& path, INT_PTR nButton = IDOK)
{
    // The caller owns the handler and ends its answers by deleting it. The path is captured by
    // value because the lambda runs after this function has returned and the argument may be gone.
    return new CScopedModalHandler([path, nButton](CModalRequest& req) -> INT_PTR {
        if (req.kind == CModalRequest::fileDialog) {
            // The chosen path goes back through the request, and IDOK tells the command to use it.
            req.strPath = path.c_str();
            return IDOK;
        }
        return nButton;
    });
}

TEST_F(ProgramTest, StartWithoutArgumentsShowsAnEmptyUntitledDictionary)
{
    ASSERT_TRUE(Start());
    EXPECT_STREQ("Untitled - Tarvolen", Title());
    EXPECT_EQ(0, Grid()->GetRowCount());
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ProgramTest, StartWithADictionaryShowsItsEntriesSorted)
{
    std::string path = WriteDictionary("fr.dic", kFrench);
    // The path is quoted here and bare in other tests, so both forms of the argument are covered.
    ASSERT_TRUE(Start("\"" + path + "\""));
    EXPECT_STREQ("fr.dic - Tarvolen", Title());
    ASSERT_EQ(4, Grid()->GetRowCount());
    // Open comes first in the file, so finding Close in row 0 shows that the grid sorts.
    EXPECT_EQ("Close", Cell(0, 0));
    EXPECT_EQ("Save", Cell(3, 0));
    EXPECT_EQ("Enregistrer", Cell(3, 1));
}

// A command-line file that is not a dictionary is named in a message and the program ends.
TEST_F(ProgramTest, StartWithAFileThatIsNoDictionaryEnds)
{
    std::string path = WriteFile("notes.txt", "just some text\r\n");
    // Has to exist before Start, because the message appears during start-up.
    CScopedModalHandler answers;
    EXPECT_FALSE(Start(path));
    EXPECT_EQ(nullptr, g_testApp.m_pMainWnd);
    ASSERT_EQ(1u, answers.m_requests.size());
    EXPECT_STREQ((path + " is not a Tarvolen dictionary.").c_str(), answers.m_requests[0].strText);
}

// A failed open used to empty the dictionary that was open and leave an Untitled document: now that
// one stays, unchanged, under its name and still modified if it was.
TEST_F(ProgramTest, FailedOpenSaysWhyAndKeepsTheDictionaryThatWasOpen)
{
    std::string good = WriteDictionary("good.dic", kFrench);
    std::string before = ReadFile(good);
    std::string notDict = WriteFile("plain.txt", "[Something else]\r\n");
    std::string missing = PathOf("missing.dic");
    ASSERT_TRUE(Start(good));
    static const struct {
        const std::string* path;
        const char* reason;
        bool modified;
    } cases[] = {
        {&notDict, " is not a Tarvolen dictionary.", false},
        {&missing, " cannot be read: ", false},
        {&notDict, " is not a Tarvolen dictionary.", true},
        {&missing, " cannot be read: ", true},
    };
    for (const auto& c : cases) {
        {
            CScopedModalHandler discard([](CModalRequest&) -> INT_PTR { return IDNO; });   // the last case's change
            ASSERT_NE(nullptr, g_testApp.OpenDocumentFile(good.c_str()));
        }
        if (c.modified) {
            TGridChange change = {};
            change.column = CTarvolenView::COLUMN_TRANSLATION;
            change.row = 0; // Close
            change.value.psz = "Fermer";
            ASSERT_TRUE(View()->SetCellData(&change));
        }
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 2);
        // The save prompt of a modified document is answered No: the open goes on, and fails.
        CScopedModalHandler answers([](CModalRequest&) -> INT_PTR { return IDNO; });
        EXPECT_EQ(nullptr, g_testApp.OpenDocumentFile(c.path->c_str()));
        ASSERT_EQ(c.modified ? 2u : 1u, answers.m_requests.size());
        std::string text = static_cast<LPCSTR>(answers.m_requests.back().strText);
        EXPECT_EQ(0u, text.find(*c.path + c.reason)) << text;
        EXPECT_STREQ(good.c_str(), Doc()->GetPathName());
        EXPECT_STREQ("good.dic - Tarvolen", Title());
        EXPECT_EQ(c.modified, Doc()->IsModified() != FALSE);
        ASSERT_EQ(4, Grid()->GetRowCount());
        EXPECT_EQ(c.modified ? "Fermer" : "", Cell(0, 1));
        EXPECT_EQ("Ouverture", Cell(1, 1));
        EXPECT_EQ(2, Grid()->GetCurrentRow());
        EXPECT_EQ(4, Doc()->m_dictionary.GetCount());
    }
    // Save after the failed open writes the dictionary that stayed, to its own file.
    CScopedModalHandler none;
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(none.m_requests.empty());
    EXPECT_NE(before, ReadFile(good));
    EXPECT_NE(std::string::npos, ReadFile(good).find("Close\r\nFermer\r\n"));
    EXPECT_EQ("[Something else]\r\n", ReadFile(notDict));
}

TEST_F(ProgramTest, EditAndSaveWritesTheTranslationAndKeepsTheRest)
{
    // The last three arguments are the header texts, which must come back unchanged as the
    // bracketed lines after the format line.
    std::string path = WriteDictionary("fr.dic", kFrench, "French", "Ann", "draft");
    ASSERT_TRUE(Start(path));
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = 0;   // Close
    change.value.psz = "Fermer";
    // Hands the view the change directly, with no editor open. Row 0 is a row of the sorted grid,
    // not an index into the file's order.
    EXPECT_TRUE(View()->SetCellData(&change));
    EXPECT_TRUE(Doc()->IsModified());
    CScopedModalHandler none;
    Command(ID_FILE_SAVE);
    // The document has a path and the file can be written, so Save has nothing to ask and nothing
    // to report.
    EXPECT_TRUE(none.m_requests.empty());
    EXPECT_FALSE(Doc()->IsModified());
    std::string saved = ReadFile(path);
    // The match has to start at offset 0 and stops at the semicolon. What follows on that line is
    // not checked.
    EXPECT_EQ(0u, saved.find("[Vocabra 1.0]\r\n[French]\r\n[Ann]\r\n[draft]\r\n;"));
    // The entries are written in sorted order, not in that of the file that was read: each source,
    // its translation and an empty line.
    EXPECT_NE(std::string::npos, saved.find("\r\n\r\nClose\r\nFermer\r\n\r\nFile open\r\nOuverture\r\n\r\n"
                                            "Open\r\nOuvrir\r\n\r\nSave\r\nEnregistrer\r\n\r\n"));
}

// A failed save says so, stays modified and leaves the file as it was.
TEST_F(ProgramTest, FailedSaveSaysWhyAndChangesNoFile)
{
    std::string path = WriteDictionary("fr.dic", kFrench);
    std::string before = ReadFile(path);
    ASSERT_TRUE(Start(path));
    // This index counts in stored order, where Close is 1. The change bypasses the view, so the
    // test sets the modified flag itself.
    Doc()->m_dictionary.SetTranslation(1, "Fermer");
    Doc()->SetModifiedFlag(TRUE);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        // Save of a read-only file asks for another name; that one lies in a missing folder.
        std::unique_ptr<CScopedModalHandler> answers(Answering(PathOf("no such folder\\fr.dic")));
        Command(ID_FILE_SAVE);
        // The file dialog comes first and the message about the failed write second. The message
        // names the file without its folder.
        ASSERT_EQ(2u, answers->m_requests.size());
        EXPECT_EQ(CModalRequest::fileDialog, answers->m_requests[0].kind);
        std::string text = static_cast<LPCSTR>(answers->m_requests[1].strText);
        EXPECT_EQ(0u, text.find("fr.dic could not be saved: ")) << text;
    }
    EXPECT_TRUE(Doc()->IsModified());
    // The document must not take over the new name before the write has succeeded, or the next
    // Save would aim at a file that was never made.
    EXPECT_STREQ(path.c_str(), Doc()->GetPathName());
    EXPECT_EQ(before, ReadFile(path));
    // Writing over the read-only file itself is refused with its reason.
    CScopedModalHandler answers;
    // Calling the document directly skips the question for another name that the Save command asks
    // for a read-only file.
    EXPECT_FALSE(Doc()->OnSaveDocument(path.c_str()));
    ASSERT_EQ(1u, answers.m_requests.size());
    EXPECT_STREQ("fr.dic could not be saved: the file is read-only.", answers.m_requests[0].strText);
    EXPECT_EQ(before, ReadFile(path));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A file written by another program since it was opened used to be overwritten without a word: Save asks,
// No leaves that program's file and the document modified, Yes writes over it.
TEST_F(ProgramTest, SaveAsksBeforeWritingOverAFileChangedSinceItWasOpened)
{
    std::string path = WriteDictionary("fr.dic", kFrench);
    ASSERT_TRUE(Start(path));
    Doc()->m_dictionary.SetTranslation(1, "Fermer");
    Doc()->SetModifiedFlag(TRUE);
    const std::string theirs = ReadFile(WriteDictionary("fr.dic", {"Other|Autre"}, "German"));
    struct Case
    {
        INT_PTR answer;
        bool bSaved;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const Case& c : cases) {
        CScopedModalHandler answers(
            [&c](CModalRequest& req) -> INT_PTR { return req.kind == CModalRequest::messageBox ? c.answer : IDCANCEL; });
        Command(ID_FILE_SAVE);
        ASSERT_EQ(1u, answers.m_requests.size()) << c.answer;
        EXPECT_STREQ("fr.dic has been changed by another program since it was opened. Save over it?",
                     answers.m_requests[0].strText);
        EXPECT_EQ((UINT)MB_YESNO, answers.m_requests[0].nType & MB_TYPEMASK);
        EXPECT_EQ(!c.bSaved, Doc()->IsModified() != FALSE) << c.answer;
        if (c.bSaved)
            EXPECT_NE(std::string::npos, ReadFile(path).find("\r\nFermer\r\n"));
        else
            EXPECT_EQ(theirs, ReadFile(path));
    }
    // Written over, the file is the document's own again: the next save asks nothing.
    Doc()->m_dictionary.SetTranslation(0, "Fermer la fen\xEAtre");
    Doc()->SetModifiedFlag(TRUE);
    CScopedModalHandler none;
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(none.m_requests.empty());
    EXPECT_FALSE(Doc()->IsModified());
}

// Exit with changes: Yes saves and ends, No ends, Cancel stays; a Yes whose save fails stays.
TEST_F(ProgramTest, ExitPromptAnswers)
{
    static const struct {
        INT_PTR answer;
        BOOL bReadOnly;
        BOOL bEnds;
        BOOL bSaved;
    } cases[] = {
        {IDYES, FALSE, TRUE, TRUE},
        {IDNO, FALSE, TRUE, FALSE},
        {IDCANCEL, FALSE, FALSE, FALSE},
        {IDYES, TRUE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        // The framework has already run SetUp once, and an earlier case may have ended the
        // program, so each case closes that run and starts a new one. The framework's own TearDown
        // then matches the last SetUp.
        TearDown();
        SetUp();
        std::string path = WriteDictionary("fr.dic", kFrench);
        ASSERT_TRUE(Start(path));
        Doc()->m_dictionary.SetTranslation(1, "Fermer");
        Doc()->SetModifiedFlag(TRUE);
        // The file can still be read for the check below, while the save started by Yes is
        // refused. The attribute is cleared after the checks, because a read-only file can be
        // neither rewritten nor deleted.
        if (c.bReadOnly)
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        CScopedModalHandler answers([&c](CModalRequest& req) -> INT_PTR {
            // The & binds tighter than &&, so the type bits are tested for message boxes alone. A
            // plain OK box has none of these bits and gets IDCANCEL, as does the file dialog a
            // read-only file leads to, which makes that save fail.
            return req.kind == CModalRequest::messageBox && req.nType & MB_YESNOCANCEL ? c.answer : IDCANCEL;
        });
        Command(ID_APP_EXIT);
        // With at(), a missing prompt throws and fails the test instead of reading past the end of
        // the list.
        EXPECT_STREQ("Save changes to fr.dic?", answers.m_requests.at(0).strText);
        // The program counts as ended once it has no main window.
        EXPECT_EQ(c.bEnds, g_testApp.m_pMainWnd == NULL) << c.answer;
        EXPECT_EQ(c.bSaved, ReadFile(path).find("Fermer") != std::string::npos) << c.answer;
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(ProgramTest, NewAfterEditingAsksAndShowsAnEmptyDictionary)
{
    std::string path = WriteDictionary("fr.dic", kFrench);
    ASSERT_TRUE(Start(path));
    // Leaves the dictionary pane first, so that the check below shows New switching back to it.
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    // The flag alone brings up the question; no entry has to differ from the file.
    Doc()->SetModifiedFlag(TRUE);
    CScopedModalHandler answers;
    // The prompt takes this queued answer. No means the edited state is dropped and New goes on.
    answers.QueueAnswer(IDNO);
    Command(ID_FILE_NEW);
    EXPECT_EQ(1u, answers.m_requests.size());
    EXPECT_STREQ("Untitled - Tarvolen", Title());
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_EQ(0, Grid()->GetRowCount());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ProgramTest, GetNewWordsAddsMissingSourceTextsUntranslated)
{
    std::string mine = WriteDictionary("mine.dic", {"Open|Ouvrir", "Close|"});
    // Close is already known, Save is new, and open differs from Open just in its case, which
    // makes it a new source text too.
    std::string other = WriteDictionary("other.dic", {"Close|Fermer", "Save|Enregistrer", "open|ouvrir"});
    ASSERT_TRUE(Start(mine));
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    std::unique_ptr<CScopedModalHandler> answers(Answering(other));
    Command(ID_FILE_GETNEWWORDS);
    // The file dialog is the one request, so a merge that succeeds ends without a message.
    ASSERT_EQ(1u, answers->m_requests.size());
    EXPECT_TRUE(answers->m_requests[0].bOpen);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    ASSERT_EQ(4, Grid()->GetRowCount());
    // Rows are compared as a map because the order between Open and open is left free. The first
    // and last rows, Close and Save, are checked by position further down.
    std::map<std::string, std::string> rows;
    for (int row = 0; row < 4; ++row)
        rows[Cell(row, 0)] = Cell(row, 1);
    // The translations in other.dic are not taken over: Save and open arrive empty, and Close
    // stays empty although the other file has Fermer for it.
    const std::map<std::string, std::string> expected = {
        {"Close", ""}, {"Open", "Ouvrir"}, {"Save", ""}, {"open", ""}};
    EXPECT_EQ(expected, rows);
    EXPECT_EQ("Close", Cell(0, 0));
    EXPECT_EQ("Save", Cell(3, 0));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ProgramTest, GetNewWordsWithNothingNewSetsTheFlagOnlyWhenTheFilterWasOn)
{
    std::string mine = WriteDictionary("mine.dic", {"Open|Ouvrir", "Close|"});
    std::string other = WriteDictionary("other.dic", {"Close|Fermer"});
    ASSERT_TRUE(Start(mine));
    std::unique_ptr<CScopedModalHandler> answers(Answering(other));
    // With the filter off and Close already present, this merge changes nothing and must leave the
    // flag alone.
    Command(ID_FILE_GETNEWWORDS);
    EXPECT_FALSE(Doc()->IsModified());
    // Turns the filter on, which leaves Close as the one row shown.
    Command(ID_VIEW_NONTRANSLATED);
    EXPECT_EQ(1, Grid()->GetRowCount());
    Command(ID_FILE_GETNEWWORDS);
    EXPECT_EQ(2, Grid()->GetRowCount());   // the merge ends with every entry shown
    // No entry was added. The flag is set because the merge has switched the filter off.
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ProgramTest, GetTranslationsFillsOnlyEmptyTranslations)
{
    std::string mine = WriteDictionary("mine.dic", {"Open|Ouvrir", "Close|"});
    // Close comes three times. The empty one gives nothing, Fermer fills the cell, and Clore finds
    // it filled. Open already has a translation, so Autre is ignored, and New is not added because
    // this command adds no rows.
    std::string other = WriteDictionary("other.dic", {"Close|", "Close|Fermer", "Close|Clore", "Open|Autre", "New|Nouveau"});
    ASSERT_TRUE(Start(mine));
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = 1;   // Open, typed before the merge
    change.value.psz = "Ouvrir!";
    View()->SetCellData(&change);
    // The edit above has set the flag. Clearing it makes the check at the end speak for the merge.
    Doc()->SetModifiedFlag(FALSE);
    std::unique_ptr<CScopedModalHandler> answers(Answering(other));
    Command(ID_FILE_GETTRANSLATIONS);
    ASSERT_EQ(2, Grid()->GetRowCount());
    EXPECT_EQ("Fermer", Cell(0, 1));
    EXPECT_EQ("Ouvrir!", Cell(1, 1));
    EXPECT_TRUE(Doc()->IsModified());
}

// A merge from a file that is no dictionary used to change nothing without a word (and "Get
// Translations" still marked the document modified).
TEST_F(ProgramTest, MergeFromAFileThatIsNoDictionarySaysSoAndChangesNothing)
{
    std::string mine = WriteDictionary("mine.dic", {"Open|Ouvrir", "Close|"});
    std::string plain = WriteFile("plain.txt", "Close\r\nFermer\r\n");
    ASSERT_TRUE(Start(mine));
    // The casts give the list a single element type, which the loop needs in order to deduce it.
    for (UINT nID : {static_cast<UINT>(ID_FILE_GETNEWWORDS), static_cast<UINT>(ID_FILE_GETTRANSLATIONS)}) {
        std::unique_ptr<CScopedModalHandler> answers(Answering(plain));
        Command(nID);
        // The first request is the file dialog and the second the message. Both commands must
        // report the file in the same way.
        ASSERT_EQ(2u, answers->m_requests.size()) << nID;
        EXPECT_STREQ((plain + " is not a Tarvolen dictionary.").c_str(), answers->m_requests[1].strText);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(2, Grid()->GetRowCount());
        // In plain.txt Close is followed by Fermer just like an entry, so a merge that ignored the
        // missing header would have filled this cell.
        EXPECT_EQ("", Cell(0, 1));
    }
    // A cancelled file dialog does nothing at all.
    CScopedModalHandler cancel([](CModalRequest&) -> INT_PTR { return IDCANCEL; });
    Command(ID_FILE_GETTRANSLATIONS);
    EXPECT_EQ(1u, cancel.m_requests.size());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ProgramTest, RecentFileThatIsGoneIsRemovedAfterItsMessage)
{
    std::string keep = WriteDictionary("keep.dic", kFrench);
    std::string gone = WriteDictionary("gone.dic", kFrench);
    ASSERT_TRUE(Start(gone));
    // Opening keep.dic after gone.dic puts it at the head of the recent files and moves gone.dic
    // to second place.
    ASSERT_NE(nullptr, g_testApp.OpenDocumentFile(keep.c_str()));
    ::DeleteFileA(gone.c_str());
    CScopedModalHandler answers;
    Command(ID_FILE_MRU_FILE1 + 1);   // gone.dic, second in the list
    ASSERT_EQ(1u, answers.m_requests.size());
    EXPECT_EQ(0u, std::string(answers.m_requests[0].strText).find(gone + " cannot be read: "));
    // Calls the exit step by hand so that the profile read below holds the list as it is now.
    g_testApp.m_pDocHooks->OnExitInstance();
    char value[MAX_PATH];
    ::GetPrivateProfileStringA("Recent File List", "File1", "", value, sizeof(value), m_profile.c_str());
    EXPECT_STREQ(keep.c_str(), value);
    ::GetPrivateProfileStringA("Recent File List", "File2", "", value, sizeof(value), m_profile.c_str());
    // A key that is not there yields the empty default, so this shows that gone.dic left the list
    // and nothing took its place.
    EXPECT_STREQ("", value);
}

} // namespace

namespace {

// Types into the in-place editor of a translation cell without moving on.
void TypeIntoTranslation(ProgramTest* pTest, TTableGrid* pGrid, int row, const char* text)
{
    pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row);
    CWnd* pEditor = pGrid->GetCurrentEditor();
    // A failure here returns from this helper alone, and the calling test runs on.
    ASSERT_NE(nullptr, pEditor);
    pEditor->SetWindowText(text);
    // Setting the text of an edit control clears its modified mark, so this has to come after it
    // to make the text count as typed.
    pEditor->SendMessage(EM_SETMODIFY, TRUE, 0);
}

// A translation typed and not yet confirmed by moving on was not stored: Exit asked nothing and
// Save wrote the file without it.
TEST_F(ProgramTest, TextStillInTheEditorIsSavedAndAskedFor)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir"});
    ASSERT_TRUE(Start(path));
    Frame()->ShowWindow(SW_SHOWNA);   // the grid takes the text of a shown editor only
    TypeIntoTranslation(this, Grid(), 0, "Fermer");
    EXPECT_FALSE(Doc()->IsModified());
    Command(ID_FILE_SAVE);
    EXPECT_NE(std::string::npos, ReadFile(path).find("Close\r\nFermer\r\n"));
    EXPECT_FALSE(Doc()->IsModified());

    TypeIntoTranslation(this, Grid(), 1, "Ouvrir...");
    CScopedModalHandler answers;
    answers.QueueAnswer(IDCANCEL);
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(1u, answers.m_requests.size());
    EXPECT_STREQ("Save changes to fr.dic?", answers.m_requests[0].strText);
    EXPECT_NE(nullptr, g_testApp.m_pMainWnd);
    EXPECT_STREQ("Ouvrir...", Doc()->m_dictionary.GetTranslation(Doc()->m_dictionary.GetEntryAtRow(1)));
}

} // namespace
