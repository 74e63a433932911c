// Tests of the status bar's dictionary pane ("N entries, M untranslated") after every change of the
// entries, and of the message a committed translation with an error puts into the message pane.
#include "ProgramFixture.h"

#include <commctrl.h>

#include <functional>

#include "framework/docview/AfxDocViewIds.h"
#include "res/DialogIds.h"
#include "res/resource.h"
#include "dictionary/CDictionary.h"
#include "scanui/CScanDialog.h"
#include "TypedTexts.h"

namespace {

// Five entries, three of them untranslated.
const std::vector<std::string> kFive = {"Open|Ouvrir", "Close|", "Delete %d files|", "Save|", "Exit|Quitter"};

class StatusTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        m_path = WriteDictionary("fr.dic", kFive);
        ASSERT_TRUE(Start(m_path));
    }
    CStatusBar& Bar() { return Frame()->m_wndStatusBar; }
    void Idle() { Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0); }
    // The counts pane after idle, as the status-bar control itself shows it.
    std::string CountsPane()
    {
        Idle();
        char text[256] = "";
        Bar().SendMessage(SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, Bar().GetPaneText(1));
        return text;
    }
    std::string MessagePane() { return static_cast<LPCSTR>(Frame()->GetMessageText()); }
    // Commits a cell's text as the table grid does when its editor is committed.
    BOOL Commit(int row, const char* text, int column = CTarvolenView::COLUMN_TRANSLATION)
    {
        TGridChange change = {};
        change.column = column;
        change.row = row;
        change.value.psz = text;
        return View()->SendMessage(TGN_SETDATA, TABLEVIEW_GRID_ID, reinterpret_cast<LPARAM>(&change)) != 0;
    }
    int RowOf(const char* source)
    {
        for (int row = 0; row < Grid()->GetRowCount(); ++row) {
            if (Cell(row, CTarvolenView::COLUMN_SOURCE) == source)
                return row;
        }
        return -1;
    }
    // Answers the file dialog with one path and the save prompt with No.
    static INT_PTR Answer(const std::string& path, CModalRequest& req)
    {
        if (req.kind == CModalRequest::fileDialog) {
            req.strPath = path.c_str();
            return IDOK;
        }
        return IDNO;
    }

    std::string m_path;
};

TEST_F(StatusTest, CountsFollowEveryChangeOfTheEntries)
{
    std::string other = WriteDictionary("other.dic", {"New|Nouveau", "Print|Imprimer", "Close|Fermer", "Save|"});
    WriteFile("menu.rc", "MENUITEM \"${Help}\"\r\nMENUITEM \"${Open}\"\r\nMENUITEM \"${Quit}\"\r\n");
    struct {
        const char* step;
        std::function<void()> action;
        const char* pane;
    } steps[] = {
        {"start", [] {}, "5 entries, 3 untranslated"},
        {"type a translation", [&] { EXPECT_TRUE(Commit(RowOf("Close"), "Fermer")); }, "5 entries, 2 untranslated"},
        {"change a translation", [&] { Commit(RowOf("Open"), "Ouvrir..."); }, "5 entries, 2 untranslated"},
        {"empty a translation", [&] { Commit(RowOf("Exit"), ""); }, "5 entries, 3 untranslated"},
        {"type into a source text", [&] { Commit(RowOf("Save"), "x", CTarvolenView::COLUMN_SOURCE); },
         "5 entries, 3 untranslated"},
        {"edit the Note",
         [&] {
             View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
             Commit(2, "a note");
             View()->SwitchPane(CTarvolenView::PANE_DICTIONARY);
         },
         "5 entries, 3 untranslated"},
        {"F8", [&] { Command(ID_VIEW_NONTRANSLATED); }, "5 entries, 3 untranslated"},
        {"translate a filtered row", [&] { Commit(RowOf("Save"), "Enregistrer"); }, "5 entries, 2 untranslated"},
        {"F8 again", [&] { Command(ID_VIEW_NONTRANSLATED); }, "5 entries, 2 untranslated"},
        {"Get new words",
         [&] {
             CScopedModalHandler answers([&](CModalRequest& req) { return Answer(other, req); });
             Command(ID_FILE_GETNEWWORDS);
         },
         "7 entries, 4 untranslated"},   // New and Print come in untranslated
        {"Get Translations",
         [&] {
             CScopedModalHandler answers([&](CModalRequest& req) { return Answer(other, req); });
             Command(ID_FILE_GETTRANSLATIONS);
         },
         "7 entries, 2 untranslated"},   // New and Print filled; Save's is empty there too
        {"scan",
         [&] {
             CScopedModalHandler answers([&](CModalRequest& req) -> INT_PTR {
                 if (req.kind != CModalRequest::dialog || req.nID != IDD_SCAN)
                     return IDCANCEL;
                 CScanDialog* pDlg = static_cast<CScanDialog*>(req.pData);
                 pDlg->m_settings.m_strFolder = m_dir.c_str();
                 pDlg->m_settings.m_strMasks = "menu.rc";
                 pDlg->m_settings.m_bSubfolders = FALSE;
                 return IDOK;
             });
             Command(ID_EDIT_SCAN);
             EXPECT_EQ(1u, answers.m_requests.size());
         },
         "9 entries, 4 untranslated"},   // Help and Quit are new, Open is known
        {"New",
         [&] {
             CScopedModalHandler answers([&](CModalRequest& req) { return Answer(m_path, req); });
             Command(ID_FILE_NEW);
         },
         "0 entries, 0 untranslated"},
        {"Open",
         [&] {
             CScopedModalHandler answers([&](CModalRequest& req) { return Answer(m_path, req); });
             Command(ID_FILE_OPEN);
         },
         "5 entries, 3 untranslated"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.action();
        EXPECT_EQ(s.pane, CountsPane());
        CDictionary& dict = Doc()->m_dictionary;
        int nEmpty = 0;
        for (int i = 0; i < dict.GetCount(); ++i)
            nEmpty += dict.GetTranslation(i).IsEmpty() ? 1 : 0;
        EXPECT_EQ(nEmpty, dict.GetUntranslatedCount());
    }
}

// The pane stands left of CAP, at least as wide as its indicator text, and grows for a longer text
// while the indicators keep their width.
TEST_F(StatusTest, CountsPaneStandsLeftOfTheIndicatorsAndFitsItsText)
{
    ASSERT_EQ(5, Bar().GetCount());
    EXPECT_EQ(ID_INDICATOR_ENTRIES, Bar().GetItemID(1));
    EXPECT_EQ(ID_INDICATOR_CAPS, Bar().GetItemID(2));
    EXPECT_EQ("5 entries, 3 untranslated", CountsPane());
    int rights[5] = {};
    ASSERT_EQ(5, Bar().SendMessage(SB_GETPARTS, 5, reinterpret_cast<LPARAM>(rights)));
    int nWidth = rights[1] - rights[0];
    int nCaps = rights[2] - rights[1];
    EXPECT_GE(nWidth, Bar().GetPaneWidth(1));
    EXPECT_GT(Bar().GetPaneWidth(1), 0);

    // A dictionary far bigger than the indicator text was measured for.
    Bar().SetPaneText(1, "2147483647 entries, 2147483647 untranslated");
    ASSERT_EQ(5, Bar().SendMessage(SB_GETPARTS, 5, reinterpret_cast<LPARAM>(rights)));
    EXPECT_GT(rights[1] - rights[0], nWidth);
    EXPECT_EQ(nCaps, rights[2] - rights[1]);
    // Idle gives the pane its own text again; the width stays.
    EXPECT_EQ("5 entries, 3 untranslated", CountsPane());
    ASSERT_EQ(5, Bar().SendMessage(SB_GETPARTS, 5, reinterpret_cast<LPARAM>(rights)));
    EXPECT_GT(rights[1] - rights[0], nWidth);
    // The indicators are still shown as their keys say.
    EXPECT_STREQ((::GetKeyState(VK_CAPITAL) & 1) ? "CAP" : "", Bar().GetPaneText(2));
}

// A committed translation with an error is stored (nothing is refused) and named in the message pane
// with its row number, until a prompt replaces the message.
TEST_F(StatusTest, FaultyCommitIsNamedInTheMessagePane)
{
    Idle();
    ASSERT_EQ("Ready", MessagePane());
    int row = RowOf("Delete %d files");
    ASSERT_GE(row, 0);
    EXPECT_TRUE(Commit(row, "Supprimer les fichiers"));
    EXPECT_EQ("Supprimer les fichiers", Cell(row, CTarvolenView::COLUMN_TRANSLATION));
    EXPECT_TRUE(Doc()->IsModified());
    std::string expected = "Row " + std::to_string(row + 1) + " \"Delete %d files\": translation lacks %d";
    EXPECT_EQ(expected, MessagePane());
    const int* pNumber = static_cast<const int*>(View()->GetCellData(row, CTarvolenView::COLUMN_NUMBER));
    ASSERT_NE(nullptr, pNumber);
    EXPECT_EQ("Row " + std::to_string(*pNumber) + " ", expected.substr(0, expected.find('"')));
    Idle();   // idle keeps it
    EXPECT_EQ(expected, MessagePane());
    // Commits without an error of other rows leave it; an empty translation is no error.
    Commit(RowOf("Close"), "Fermer");
    Commit(RowOf("Save"), "");
    EXPECT_EQ(expected, MessagePane());
    // A menu prompt replaces it, and closing the menu shows the idle text.
    HMENU hFile = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 0);
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), reinterpret_cast<LPARAM>(hFile));
    EXPECT_EQ("Create a new document", MessagePane());
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ("Ready", MessagePane());
    Idle();
    EXPECT_EQ("Ready", MessagePane());
}

// Which message each commit leaves: every error and warning of the translation, the entry named by its
// row number and source text; a mended translation takes its message back; renumbered rows move it along
// or take it back.
TEST_F(StatusTest, MessageOfEachCommit)
{
    int row = RowOf("Delete %d files");
    const std::string prefix = "Row " + std::to_string(row + 1) + " \"Delete %d files\": ";
    static const struct {
        const char* translation;
        const char* message;   // after the prefix; NULL: the idle text
    } commits[] = {
        {"Supprimer %s fichiers", "translation has %s where the source has %d"},
        {"Supprimer %d fichiers", NULL},            // mended
        {"Supprimer %d\\n fichiers", "0 \\n in the source, 1 in the translation"},
        {"Supprimer %d fichiers ", "warning: the source ends with none, the translation with 1 blank"},
        {"Supprimer %s fichiers ", "translation has %s where the source has %d; warning: the source ends with none, "
                                   "the translation with 1 blank"},   // every problem, in rule order
        {"Supprimer %d fichiers", NULL},
    };
    for (const auto& c : commits) {
        SCOPED_TRACE(c.translation);
        Commit(row, c.translation);
        Idle();
        EXPECT_EQ(c.message != NULL ? prefix + c.message : std::string("Ready"), MessagePane());
    }
    // Rows numbered anew: the message goes when no row shows its entry any more ...
    Commit(row, "Supprimer %s fichiers");
    Command(ID_VIEW_NONTRANSLATED);   // translated, so not among the rows shown
    ASSERT_EQ(-1, RowOf("Delete %d files"));
    Idle();
    EXPECT_EQ("Ready", MessagePane());
    Command(ID_VIEW_NONTRANSLATED);
    // ... and follows it to its new row otherwise (entries that sort before it came in).
    Commit(RowOf("Save"), "Enregistrer &&x %d");
    const std::string save = "\"Save\": translation has an extra %d; warning: translation has 18 characters, more "
                             "than twice the 4 of the source";
    EXPECT_EQ("Row 5 " + save, MessagePane());
    std::string other = WriteDictionary("other.dic", {"Abort|", "Add|"});
    {
        CScopedModalHandler answers([&other](CModalRequest& req) -> INT_PTR {
            req.strPath = other.c_str();
            return IDOK;
        });
        Command(ID_FILE_GETNEWWORDS);
    }
    ASSERT_EQ(6, RowOf("Save"));
    Idle();
    EXPECT_EQ("2 entries added", MessagePane());   // the merge says what it did, in the check's place
    Commit(RowOf("Save"), "Enregistrer &&x %d");   // checked where it stands now
    EXPECT_EQ("Row 7 " + save, MessagePane());
    Commit(RowOf("Save"), "Sauver");   // mended
    EXPECT_EQ("Ready", MessagePane());
}

// The in-place editor's window, its text and typing into it as the wide message loop delivers keys.
HWND EditorOf(TTableGrid* pGrid)
{
    CWnd* pEditor = pGrid->GetCurrentEditor();
    return pEditor != NULL ? pEditor->m_hWnd : NULL;
}

CWideString EditorText(HWND hEditor)
{
    WCHAR buffer[256] = L"";
    ::GetWindowTextW(hEditor, buffer, 256);
    return buffer;
}

void TypeInto(HWND hEditor, const CWideString& text)
{
    ::SendMessageW(hEditor, EM_SETSEL, 0, -1);
    for (WCHAR w : text)
        ::SendMessageW(hEditor, WM_CHAR, w, 1);
}

// Typed into a translation cell, 'ż' was stored as 'z' and 'П' as '?', in silence. A text the code page
// holds is stored exactly; any other is not stored, the message pane names its letters (as the status
// bar control shows them) and the editor keeps it on its cell, also when the pane or the filter would
// change.
TEST_F(StatusTest, TypedTranslationIsStoredExactlyOrNamedAndKept)
{
    const int row = RowOf("Close");
    ASSERT_GE(row, 0);
    for (const TTypedText& c : kTypedTexts) {
        SCOPED_TRACE(c.what);
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row);
        HWND hEditor = EditorOf(Grid());
        ASSERT_TRUE(hEditor != NULL);
        const std::string before = Cell(row, CTarvolenView::COLUMN_TRANSLATION);
        TypeInto(hEditor, c.text);
        Doc()->SetModifiedFlag(FALSE);
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row + 1);
        if (c.stored != NULL) {
            EXPECT_EQ(c.stored, Cell(row, CTarvolenView::COLUMN_TRANSLATION));
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(row + 1, Grid()->GetCurrentRow());
            continue;
        }
        CWideString expected = L"Row " + AnsiToWide(std::to_string(row + 1).c_str()) + L": " + c.reason +
                               L"; the translation was not stored";
        EXPECT_EQ(Escaped(expected), Escaped(Frame()->GetMessageTextW()));
        WCHAR shown[256] = L"";
        Bar().SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(shown));
        EXPECT_EQ(Escaped(expected), Escaped(shown)) << "the status bar shows every letter";
        EXPECT_EQ(before, Cell(row, CTarvolenView::COLUMN_TRANSLATION)) << "nothing is stored";
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(row, Grid()->GetCurrentRow());
        EXPECT_EQ(Escaped(c.text), Escaped(EditorText(hEditor)));
        Command(ID_VIEW_SWITCHPANE);
        Command(ID_VIEW_NONTRANSLATED);
        EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
        EXPECT_EQ(5, Grid()->GetRowCount()) << "the filter waits";
        EXPECT_EQ(row, Grid()->GetCurrentRow());
        EXPECT_EQ(Escaped(c.text), Escaped(EditorText(hEditor)));
        // Mended, the text is stored and the message goes.
        TypeInto(hEditor, L"Fermer");
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row + 1);
        EXPECT_EQ("Fermer", Cell(row, CTarvolenView::COLUMN_TRANSLATION));
        EXPECT_EQ("Ready", MessagePane());
    }
}

TEST_F(StatusTest, TypedPropertyIsStoredExactlyOrNamedAndKept)
{
    Command(ID_VIEW_SWITCHPANE);
    ASSERT_EQ(CTarvolenView::PANE_PROPERTIES, View()->GetPane());
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 0);   // Author
    HWND hEditor = EditorOf(Grid());
    ASSERT_TRUE(hEditor != NULL);
    TypeInto(hEditor, L"Za\u017C\u00F3\u0142\u0107");
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);
    EXPECT_EQ(Escaped(L"Author: '\u017C', '\u0142' and '\u0107' are not in code page 1252; the property was not stored"),
              Escaped(Frame()->GetMessageTextW()));
    EXPECT_EQ(0, Grid()->GetCurrentRow());
    EXPECT_EQ(Escaped(L"Za\u017C\u00F3\u0142\u0107"), Escaped(EditorText(hEditor)));
    Command(ID_VIEW_SWITCHPANE);
    EXPECT_EQ(CTarvolenView::PANE_PROPERTIES, View()->GetPane()) << "the pane stays while the editor keeps the text";
    EXPECT_EQ("", std::string(Doc()->GetDictionary()->GetAuthor()));

    TypeInto(hEditor, L"Fran\u00E7oise \u0152");
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);
    EXPECT_EQ("Fran\xE7oise \x8C", std::string(Doc()->GetDictionary()->GetAuthor()));
    EXPECT_EQ("Ready", MessagePane());
}

// A text the editor could not store was dropped without a word by Save, a merge or closing the
// document: they committed the editor, found nothing stored and went on. Now Save and the merges stop,
// and closing asks first; the editor keeps the text until the user gives it up.
TEST_F(StatusTest, TextThatCouldNotBeStoredIsNotDroppedBySaveMergeOrClose)
{
    std::string other = WriteDictionary("other.dic", {"Save|Enregistrer"});
    const std::string saved = ReadFile(m_path);
    const int row = RowOf("Close");
    ASSERT_GE(row, 0);
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row);
    HWND hEditor = EditorOf(Grid());
    ASSERT_TRUE(hEditor != NULL);
    const CWideString typed = L"\u0417\u0430\u043A\u0440\u044B\u0442\u044C";
    TypeInto(hEditor, typed);

    std::vector<std::string> asked;
    INT_PTR nAnswer = IDNO;
    CScopedModalHandler answers([&](CModalRequest& req) -> INT_PTR {
        if (req.kind == CModalRequest::fileDialog) {
            req.strPath = other.c_str();
            return IDOK;
        }
        asked.push_back(static_cast<LPCSTR>(req.strText));
        return nAnswer;
    });
    Command(ID_FILE_SAVE);
    EXPECT_EQ(saved, ReadFile(m_path)) << "nothing saved";
    Command(ID_FILE_GETTRANSLATIONS);
    EXPECT_EQ("", Cell(RowOf("Save"), CTarvolenView::COLUMN_TRANSLATION)) << "nothing merged";
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Escaped(typed), Escaped(EditorText(hEditor)));

    // Closing asks; No keeps the document and the text.
    EXPECT_FALSE(Doc()->SaveModified());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("The text being edited cannot be stored (the status bar says why). Go on without it?", asked[0]);
    EXPECT_EQ(Escaped(typed), Escaped(EditorText(hEditor)));
    // Yes gives it up: nothing else was changed, so the document closes without a further question.
    nAnswer = IDYES;
    EXPECT_TRUE(Doc()->SaveModified());
    EXPECT_EQ(2u, asked.size());
}

} // namespace
