// Tests of Find with its options, its end and F3, of Replace and Replace All in the translations, and
// of the editing keys and F8 in the dictionary view (the program's frame, the app fixture).
#include "ProgramFixture.h"

#include <dlgs.h>

#include "framework/dialogs/CFindReplaceDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"

namespace {

// Rows in this order (the sort leaves the first '&' out).
const std::vector<std::string> kMenu = {
    "Close|",                          // 0
    "E&xit|&Quitter",                  // 1
    "Exit code|Code de sortie",        // 2
    "&File|&Fichier",                  // 3
    "File open|Ouvrir un fichier",     // 4
    "Open|Ouvrir",                     // 5
    "Save &As|Enregistrer &sous",      // 6
};

class FindTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start(WriteDictionary("menu.dic", kMenu)));
        ASSERT_EQ(7, Grid()->GetRowCount());
        ASSERT_EQ("E&xit", Cell(1, 0));
    }
    std::string MessagePane() { return static_cast<LPCSTR>(Frame()->GetMessageText()); }
    std::string EditorText()
    {
        CWnd* pEditor = Grid()->GetCurrentEditor();
        if (pEditor == NULL || pEditor->m_hWnd == NULL)
            return "<none>";
        char text[256] = "";
        ::GetWindowTextA(pEditor->m_hWnd, text, sizeof(text));
        return text;
    }
    // The dialog's button pressed: its record as the common dialog fills it, sent to the view.
    void Press(CFindReplaceDialog* pDialog, LPCSTR lpszFind, LPCSTR lpszReplace, DWORD dwFlags)
    {
        lstrcpyA(pDialog->m_fr.lpstrFindWhat, lpszFind);
        lstrcpyA(pDialog->m_fr.lpstrReplaceWith, lpszReplace != NULL ? lpszReplace : "");
        pDialog->m_fr.Flags = dwFlags;
        View()->SendMessage(CTarvolenView::GetFindReplaceMessage(), 0, reinterpret_cast<LPARAM>(&pDialog->m_fr));
    }
};

TEST_F(FindTest, FindLeavesKeyMarkersOutAndFollowsItsOptions)
{
    static const struct {
        const char* text;
        DWORD flags;
        int start;
        BOOL down;
        int found;
    } cases[] = {
        {"exit", 0, 0, TRUE, 1},                       // "Exit" finds "E&xit"
        {"quitter", 0, 0, TRUE, 1},                    // in a translation too
        {"E&xit", 0, 0, TRUE, 1},                      // a marker typed is left out as well
        {"save as", 0, 0, TRUE, 6},
        {"enregistrer sous", 0, 0, TRUE, 6},
        {"exit", FR_MATCHCASE, 0, TRUE, -1},           // no lower-case "exit" anywhere
        {"Exit", FR_MATCHCASE, 1, TRUE, 2},
        {"file", FR_WHOLEWORD, 0, TRUE, 3},            // "&File": the marker starts no word
        {"fich", FR_WHOLEWORD, 0, TRUE, -1},           // part of "Fichier"
        {"fich", 0, 0, TRUE, 3},
        {"ouvrir", FR_WHOLEWORD, 0, TRUE, 4},
        {"Ouvrir", FR_WHOLEWORD | FR_MATCHCASE, 4, TRUE, 5},
        {"exit", 0, 6, FALSE, 2},                      // up
        {"close", 0, 0, FALSE, -1},                    // the current row is not searched
    };
    for (const auto& c : cases) {
        Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, c.start);
        View()->SetFindText(c.text);
        View()->SetFindFlags(FR_DOWN | c.flags);
        EXPECT_EQ(c.found >= 0, View()->FindNext(c.down) != FALSE) << c.text;
        EXPECT_EQ(c.found >= 0 ? c.found : c.start, Grid()->GetCurrentRow()) << c.text << " from " << c.start;
    }
}

// The Find dialog offers Match case and Whole word, and what is ticked there is the next search's.
TEST_F(FindTest, TheDialogsOptionsAreUsed)
{
    Command(ID_EDIT_FINDTEXT);
    CFindReplaceDialog* pDialog = View()->GetFindDialog();
    ASSERT_NE(nullptr, pDialog);
    for (int nId : {chx1, chx2}) {
        HWND hBox = ::GetDlgItem(pDialog->m_hWnd, nId);
        EXPECT_TRUE(hBox != NULL && ::IsWindowVisible(hBox) && ::IsWindowEnabled(hBox)) << nId;
    }
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    Press(pDialog, "File", NULL, FR_FINDNEXT | FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD);
    EXPECT_EQ(3, Grid()->GetCurrentRow());
    EXPECT_EQ(static_cast<DWORD>(FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD), View()->GetFindFlags());
    // Closed, F3 and Shift+F3 go on with that search; the next dialog starts with its options.
    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(nullptr, View()->GetFindDialog());
    Command(ID_EDIT_FINDNEXTMATCH);
    EXPECT_EQ(4, Grid()->GetCurrentRow());
    Command(ID_EDIT_FINDPREVMATCH);
    EXPECT_EQ(3, Grid()->GetCurrentRow());
    Command(ID_EDIT_FINDTEXT);
    ASSERT_NE(nullptr, View()->GetFindDialog());
    for (int nId : {chx1, chx2})
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(View()->GetFindDialog()->m_hWnd, nId)) << nId;
    View()->GetFindDialog()->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Past the last match Find used to end without a word: the message pane says so and the user is
// asked whether to go on from the other end.
TEST_F(FindTest, TheEndIsToldAndTheSearchGoesOnFromTheOtherEndWhenWanted)
{
    View()->SetFindText("exit");
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 2);
    {
        CScopedModalHandler answers([](CModalRequest&) -> INT_PTR { return IDNO; });
        Command(ID_EDIT_FINDNEXTMATCH);
        ASSERT_EQ(1u, answers.m_requests.size());
        EXPECT_STREQ("No more matches for 'exit'. Continue from the beginning?", answers.m_requests[0].strText);
        EXPECT_EQ(2, Grid()->GetCurrentRow());
        EXPECT_EQ("No more matches for 'exit'", MessagePane());
    }
    {
        CScopedModalHandler answers([](CModalRequest&) -> INT_PTR { return IDYES; });
        Command(ID_EDIT_FINDNEXTMATCH);
        ASSERT_EQ(1u, answers.m_requests.size());
        EXPECT_EQ(1, Grid()->GetCurrentRow());
        Command(ID_EDIT_FINDPREVMATCH);   // up from the first match: from the end, back to the last
        ASSERT_EQ(2u, answers.m_requests.size());
        EXPECT_STREQ("No more matches for 'exit'. Continue from the end?", answers.m_requests[1].strText);
        EXPECT_EQ(2, Grid()->GetCurrentRow());
    }
    {
        CScopedModalHandler answers([](CModalRequest&) -> INT_PTR { return IDYES; });
        View()->SetFindText("nowhere");
        Command(ID_EDIT_FINDNEXTMATCH);
        EXPECT_EQ(1u, answers.m_requests.size());
        EXPECT_EQ(2, Grid()->GetCurrentRow());
        EXPECT_EQ("No matches for 'nowhere'", MessagePane());
    }
    // F3 before any search opens the Find dialog.
    View()->SetFindText("");
    Command(ID_EDIT_FINDNEXTMATCH);
    ASSERT_NE(nullptr, View()->GetFindDialog());
    View()->GetFindDialog()->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

TEST_F(FindTest, ReplaceAllChangesTranslationsAsWrittenAndCountsThem)
{
    Command(ID_EDIT_FINDTEXT);
    Command(ID_EDIT_REPLACETEXT);   // the Find dialog gives way to the Replace dialog
    CFindReplaceDialog* pDialog = View()->GetFindDialog();
    ASSERT_NE(nullptr, pDialog);
    EXPECT_NE(nullptr, ::GetDlgItem(pDialog->m_hWnd, psh2)) << "no Replace button";
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    Press(pDialog, "i", "I", FR_REPLACEALL);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_EQ("Replaced 9 times in 6 entries", MessagePane());
    EXPECT_EQ("&QuItter", Cell(1, 1));
    EXPECT_EQ("OuvrIr un fIchIer", Cell(4, 1));
    EXPECT_EQ("EnregIstrer &sous", Cell(6, 1));
    EXPECT_EQ("File open", Cell(4, 0));   // source texts are the program's own
    EXPECT_TRUE(Doc()->IsModified());

    static const struct {
        const char* find;
        const char* with;
        DWORD flags;
        const char* message;
    } cases[] = {
        {"enregistrer sous", "x", 0, "No matches for 'enregistrer sous' in the translations"},   // '&' as written
        {"&sous", "sur", 0, "Replaced 1 time in 1 entry"},
        {"ouvrir", "Ouvre", FR_MATCHCASE, "No matches for 'ouvrir' in the translations"},
        {"ouvrir", "Ouvre", FR_WHOLEWORD, "Replaced 2 times in 2 entries"},
    };
    for (const auto& c : cases) {
        Press(pDialog, c.find, c.with, FR_REPLACEALL | c.flags);
        EXPECT_EQ(c.message, MessagePane()) << c.find;
    }
    EXPECT_EQ("EnregIstrer sur", Cell(6, 1));
    EXPECT_EQ("Ouvre un fIchIer", Cell(4, 1));
    EXPECT_EQ("Ouvre", Cell(5, 1));
    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// From the Problems pane, Find, Replace and F3 used to search the hidden Dictionary grid as if it were the
// Properties pane, leaving the user in the Problems pane: they go to the Dictionary pane first and search
// its rows from its current row.
TEST_F(FindTest, FromTheProblemsPaneTheSearchGoesToTheDictionaryPane)
{
    static const struct {
        const char* comment;
        UINT command;      // given in the Problems pane
        int row;           // the Dictionary pane's current row after it
        BOOL dialog;       // a dialog is open after it
    } cases[] = {
        {"F3", ID_EDIT_FINDNEXTMATCH, 4, FALSE},
        {"Shift+F3", ID_EDIT_FINDPREVMATCH, 4, FALSE},   // up from row 5
        {"Find...", ID_EDIT_FINDTEXT, 5, TRUE},
        {"Replace...", ID_EDIT_REPLACETEXT, 5, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        View()->SetFindText("ouvrir");
        View()->SetFindFlags(FR_DOWN);
        Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, c.command == ID_EDIT_FINDNEXTMATCH ? 0 : 5);
        Command(ID_VIEW_PROBLEMS);
        ASSERT_EQ(CTarvolenView::PANE_PROBLEMS, View()->GetPane());
        Command(c.command);
        EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
        EXPECT_TRUE((Grid()->GetStyle() & WS_VISIBLE) != 0);
        EXPECT_EQ(c.row, Grid()->GetCurrentRow());
        EXPECT_EQ(c.dialog, View()->GetFindDialog() != nullptr);
        if (View()->GetFindDialog() != nullptr)
            View()->GetFindDialog()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }

    // Find Next pressed in a dialog left open while the Problems pane came up.
    Command(ID_EDIT_FINDTEXT);
    CFindReplaceDialog* pDialog = View()->GetFindDialog();
    ASSERT_NE(nullptr, pDialog);
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    Command(ID_VIEW_PROBLEMS);
    Press(pDialog, "Sortie", NULL, FR_FINDNEXT | FR_DOWN);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_EQ(2, Grid()->GetCurrentRow());
    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

TEST_F(FindTest, ReplaceGoesFromMatchToMatchInTheTranslations)
{
    Command(ID_EDIT_REPLACETEXT);
    CFindReplaceDialog* pDialog = View()->GetFindDialog();
    ASSERT_NE(nullptr, pDialog);
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 0);
    // No match on the current row: Replace finds the next one first (translations only: not "&File").
    Press(pDialog, "fichier", "dossier", FR_REPLACE);
    EXPECT_EQ(3, Grid()->GetCurrentRow());
    EXPECT_EQ("&Fichier", Cell(3, 1));
    EXPECT_FALSE(Doc()->IsModified());
    Press(pDialog, "fichier", "dossier", FR_REPLACE);
    EXPECT_EQ("&dossier", Cell(3, 1));
    EXPECT_EQ(4, Grid()->GetCurrentRow());
    EXPECT_TRUE(Doc()->IsModified());
    {
        // Find Next does not replace; past the last match it goes round to the same one.
        CScopedModalHandler answers([](CModalRequest&) -> INT_PTR { return IDYES; });
        Press(pDialog, "fichier", "dossier", FR_FINDNEXT);
        EXPECT_EQ(1u, answers.m_requests.size());
        EXPECT_EQ("Ouvrir un fichier", Cell(4, 1));
        EXPECT_EQ(4, Grid()->GetCurrentRow());
    }
    {
        CScopedModalHandler answers([](CModalRequest&) -> INT_PTR { return IDNO; });
        Press(pDialog, "fichier", "dossier", FR_REPLACE);
        EXPECT_EQ("Ouvrir un dossier", Cell(4, 1));
        EXPECT_EQ("Ouvrir un dossier", EditorText());   // the editor over the cell shows the new text
        EXPECT_EQ(1u, answers.m_requests.size());      // no more: the end is told
        EXPECT_EQ(4, Grid()->GetCurrentRow());
    }
    // Two matches in one translation: the cursor stays for the second.
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 6);
    Press(pDialog, "r", "R", FR_REPLACE | FR_MATCHCASE);
    EXPECT_EQ("EnRegistrer &sous", Cell(6, 1));
    EXPECT_EQ(6, Grid()->GetCurrentRow());
    Press(pDialog, "r", "R", FR_REPLACE | FR_MATCHCASE);
    EXPECT_EQ("EnRegistRer &sous", Cell(6, 1));
    EXPECT_EQ(6, Grid()->GetCurrentRow());
    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace
