// Tests of Undo and Redo in the program: every kind of step against the document, the modified flag and
// the menu texts; the editor's typing before the document's steps; New and Open; the recovery journal.
#include "ProgramFixture.h"

#include <functional>
#include <map>

#include "dictionary/CRecoveryFile.h"
#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"

namespace {

typedef std::map<std::string, std::string> EntryMap;

struct DocState
{
    EntryMap entries;
    std::string author;
    bool operator==(const DocState& o) const { return entries == o.entries && author == o.author; }
    bool operator!=(const DocState& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const DocState& s)
{
    os << "{author '" << s.author << "';";
    for (auto& e : s.entries)
        os << " '" << e.first << "'='" << e.second << "'";
    return os << "}";
}

class UndoTest : public ProgramTest
{
protected:
    DocState State() const
    {
        DocState state;
        const CDictionary& d = Doc()->m_dictionary;
        for (int i = 0; i < d.GetCount(); i++)
            state.entries[static_cast<LPCSTR>(d.GetSource(i))] = static_cast<LPCSTR>(d.GetTranslation(i));
        state.author = static_cast<LPCSTR>(d.GetAuthor());
        return state;
    }
    // Stores a cell's text as the grid does when an edit is committed.
    void Store(int row, const char* text)
    {
        TGridChange change = {};
        change.column = CTarvolenView::COLUMN_TRANSLATION;
        change.row = row;
        change.value.psz = text;
        EXPECT_TRUE(View()->SetCellData(&change));
    }
    int RowOf(const char* source)
    {
        for (int row = 0; row < Grid()->GetRowCount(); row++)
            if (Cell(row, CTarvolenView::COLUMN_SOURCE) == source)
                return row;
        return -1;
    }
    std::string CurrentSource() { return Cell(Grid()->GetCurrentRow(), CTarvolenView::COLUMN_SOURCE); }
    // The Edit menu's item as it is shown when the menu opens.
    std::string MenuItem(UINT nID)
    {
        HMENU hEdit = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 1);
        Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hEdit), 1);
        char text[128] = "";
        ::GetMenuStringA(hEdit, nID, text, sizeof(text), MF_BYCOMMAND);
        const bool bGrey = (::GetMenuState(hEdit, nID, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0;
        return std::string(text) + (bGrey ? " (greyed)" : "");
    }
    void Merge(UINT nID, const std::string& path)
    {
        CScopedModalHandler answers([&path](CModalRequest& req) -> INT_PTR {
            req.strPath = path.c_str();
            return IDOK;
        });
        Command(nID);
    }
    std::string MessagePane() { return static_cast<LPCSTR>(Frame()->GetMessageText()); }
};

// Each step of the table is made through the program; then each is undone, giving back the document
// as it was before it, and redone, with the modified flag following the saved state, the menu naming the
// step, and the cursor on the entry the step changed.
TEST_F(UndoTest, EveryStepUndoneAndRedoneWithTheFlagAndTheMenu)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir", "Save|"}, "French", "Me");
    std::string words = WriteDictionary("words.dic", {"Print|Imprimer", "About|"});
    std::string translations = WriteDictionary("translations.dic", {"Print|Imprimer", "Save|Enregistrer"});
    WriteFile("a.rc", "${Found} ${Close}\r\n");
    ASSERT_TRUE(Start(path));
    Frame()->ShowWindow(SW_SHOWNA);
    EXPECT_EQ("&Undo\tCtrl+Z (greyed)", MenuItem(ID_EDIT_UNDO));
    EXPECT_EQ("&Redo\tCtrl+Y (greyed)", MenuItem(ID_EDIT_REDO));

    struct Step
    {
        const char* name;
        std::function<void()> make;
        const char* shown;   // the source text of the entry the cursor is on after Undo and Redo
        bool bSave;          // saved once made
    };
    const std::vector<Step> steps = {
        {"Translation", [&] { Store(RowOf("Close"), "Fermer"); }, "Close", false},
        {"Property",
         [&] {
             View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
             Store(0, "You");
             View()->SwitchPane(CTarvolenView::PANE_DICTIONARY);
         },
         NULL, true},
        {"Get new words", [&] { Merge(ID_FILE_GETNEWWORDS, words); }, "About", false},
        {"Get Translations", [&] { Merge(ID_FILE_GETTRANSLATIONS, translations); }, "Print", false},
        {"Scan", [&] { Doc()->ScanFolder(m_dir.c_str(), "*.rc", FALSE); }, "Found", false},
        {"Replace All",
         [&] {
             const int nOpen = View()->RowToEntry(RowOf("Open"));
             Doc()->ChangeTranslations({{nOpen, CString("Ouvrez")}}, "Replace All");
         },
         "Open", false},
    };
    std::vector<DocState> states = {State()};
    for (const Step& step : steps) {
        step.make();
        if (step.bSave)
            Command(ID_FILE_SAVE);
        states.push_back(State());
        ASSERT_NE(states[states.size() - 2], states.back()) << step.name;
        EXPECT_EQ(!step.bSave, Doc()->IsModified() != FALSE) << step.name;
        EXPECT_EQ(std::string("&Undo ") + step.name + "\tCtrl+Z", MenuItem(ID_EDIT_UNDO));
        EXPECT_EQ("&Redo\tCtrl+Y (greyed)", MenuItem(ID_EDIT_REDO));
    }

    for (size_t i = steps.size(); i-- > 0;) {
        SCOPED_TRACE(std::string("undo ") + steps[i].name);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(states[i], State());
        EXPECT_EQ(i != 2, Doc()->IsModified() != FALSE);   // the file was saved after the second step
        EXPECT_EQ(std::string("&Redo ") + steps[i].name + "\tCtrl+Y", MenuItem(ID_EDIT_REDO));
        if (steps[i].shown == NULL) {
            EXPECT_EQ(CTarvolenView::PANE_PROPERTIES, View()->GetPane());
            EXPECT_EQ(0, Grid()->GetCurrentRow());
            View()->SwitchPane(CTarvolenView::PANE_DICTIONARY);
        } else if (i == 2 || i == 4) {
            // Entries taken out: the cursor stands where the first one was.
            EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
        } else {
            EXPECT_EQ(steps[i].shown, CurrentSource());
        }
    }
    EXPECT_EQ("&Undo\tCtrl+Z (greyed)", MenuItem(ID_EDIT_UNDO));

    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE(std::string("redo ") + steps[i].name);
        Command(ID_EDIT_REDO);
        EXPECT_EQ(states[i + 1], State());
        EXPECT_EQ(i != 1, Doc()->IsModified() != FALSE);
        EXPECT_EQ(std::string("&Undo ") + steps[i].name + "\tCtrl+Z", MenuItem(ID_EDIT_UNDO));
        if (steps[i].shown != NULL)
            EXPECT_EQ(steps[i].shown, CurrentSource());
        else
            View()->SwitchPane(CTarvolenView::PANE_DICTIONARY);
    }
    EXPECT_EQ("&Redo\tCtrl+Y (greyed)", MenuItem(ID_EDIT_REDO));
    // The rows are in their sorted places.
    std::vector<std::string> rows;
    for (int row = 0; row < Grid()->GetRowCount(); row++)
        rows.push_back(Cell(row, CTarvolenView::COLUMN_SOURCE));
    EXPECT_EQ((std::vector<std::string>{"About", "Close", "Found", "Open", "Print", "Save"}), rows);
}

// The merges and the scan say what they did; their Undo says how many entries it took back.
TEST_F(UndoTest, MergesAndTheirUndoSayWhatTheyDid)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir"});
    std::string other = WriteDictionary("other.dic", {"Close|Fermer", "Save|", "New|Nouveau"});
    ASSERT_TRUE(Start(path));
    static const struct {
        UINT nID;
        const char* message;
    } cases[] = {
        {ID_FILE_GETNEWWORDS, "2 entries added"},
        {ID_FILE_GETNEWWORDS, "No new words"},
        {ID_FILE_GETTRANSLATIONS, "2 translations filled"},
        {ID_FILE_GETTRANSLATIONS, "No translations to fill"},
    };
    for (const auto& c : cases) {
        Merge(c.nID, other);
        EXPECT_EQ(c.message, MessagePane());
    }
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Undo Get Translations: 2 translations removed", MessagePane());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Undo Get new words: 2 entries removed", MessagePane());
    Command(ID_EDIT_REDO);
    EXPECT_EQ("Redo Get new words: 2 entries added", MessagePane());
}

// A merge brings new rows in above the current entry: it stays current, in its new row.
TEST_F(UndoTest, TheCurrentEntryStaysCurrentThroughAMerge)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir", "Save|"});
    std::string other = WriteDictionary("other.dic", {"About|", "Cancel|", "Zoom|"});
    ASSERT_TRUE(Start(path));
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, RowOf("Open"));
    ASSERT_EQ(1, Grid()->GetCurrentRow());
    Merge(ID_FILE_GETNEWWORDS, other);
    EXPECT_EQ(3, Grid()->GetCurrentRow());
    EXPECT_EQ("Open", CurrentSource());
}

// While the editor's text differs from the stored one, Undo takes back the typing; once it is the stored
// text again, the document's last step. Redo makes the typing again.
TEST_F(UndoTest, TypingIsUndoneBeforeTheDocumentsStep)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir"});
    ASSERT_TRUE(Start(path));
    Frame()->ShowWindow(SW_SHOWNA);   // the grid's editor opens only in a shown window
    Store(0, "Fermer");
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);
    CWnd* pEditor = Grid()->GetCurrentEditor();
    ASSERT_NE(nullptr, pEditor);
    EXPECT_EQ("&Undo Translation\tCtrl+Z", MenuItem(ID_EDIT_UNDO));
    pEditor->SetWindowText("Ouvrez");
    pEditor->SendMessage(EM_SETMODIFY, TRUE, 0);
    EXPECT_EQ("&Undo Typing\tCtrl+Z", MenuItem(ID_EDIT_UNDO));
    EXPECT_EQ("&Redo\tCtrl+Y (greyed)", MenuItem(ID_EDIT_REDO));
    Command(ID_EDIT_UNDO);
    CString strText;
    pEditor->GetWindowText(strText);
    EXPECT_STREQ("Ouvrir", strText);
    EXPECT_EQ("Fermer", Cell(0, 1));   // the document's step is still there
    EXPECT_EQ("&Redo Typing\tCtrl+Y", MenuItem(ID_EDIT_REDO));
    Command(ID_EDIT_REDO);
    pEditor->GetWindowText(strText);
    EXPECT_STREQ("Ouvrez", strText);
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);   // now the committed translation
    EXPECT_EQ("", Cell(0, 1));
    EXPECT_EQ(0, Grid()->GetCurrentRow());
    EXPECT_EQ("Ouvrir", Cell(1, 1));   // the typing undone was not committed on the way
    EXPECT_FALSE(Doc()->IsModified());
}

// New and Open start without steps.
TEST_F(UndoTest, NewAndOpenClearTheHistory)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir"});
    ASSERT_TRUE(Start(path));
    for (UINT nID : {static_cast<UINT>(ID_FILE_NEW), static_cast<UINT>(ID_FILE_OPEN)}) {
        Store(0, "Fermer");
        ASSERT_TRUE(IsEnabled(ID_EDIT_UNDO));
        CScopedModalHandler answers([&path](CModalRequest& req) -> INT_PTR {
            req.strPath = path.c_str();
            return req.kind == CModalRequest::messageBox ? IDNO : IDOK;
        });
        Command(nID);
        EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO)) << nID;
        EXPECT_FALSE(Doc()->IsModified()) << nID;
        if (nID == ID_FILE_NEW)
        {
            ASSERT_NE(nullptr, g_testApp.OpenDocumentFile(path.c_str()));
        }
    }
}

// The journal follows Undo and Redo: a program killed after them restores the document they left.
TEST_F(UndoTest, TheRecoveryJournalFollowsUndoAndRedo)
{
    std::string path = WriteDictionary("fr.dic", {"Close|", "Open|Ouvrir", "Save|"});
    std::string other = WriteDictionary("other.dic", {"Save|Enregistrer", "New|Nouveau"});
    ASSERT_TRUE(Start(path));
    Store(0, "Fermer");
    Store(1, "Ouvrez");
    Merge(ID_FILE_GETNEWWORDS, other);
    Merge(ID_FILE_GETTRANSLATIONS, other);
    Command(ID_EDIT_UNDO);   // the translations filled
    Command(ID_EDIT_UNDO);   // the new word
    Command(ID_EDIT_UNDO);   // Ouvrez
    Command(ID_EDIT_REDO);   // Ouvrez again
    const DocState before = State();
    ASSERT_EQ((EntryMap{{"Close", "Fermer"}, {"Open", "Ouvrez"}, {"Save", ""}}), before.entries);
    ASSERT_TRUE(Doc()->m_recovery.WaitWritten());
    Doc()->m_recovery.Abandon();
    delete g_testApp.m_pDocHooks;
    g_testApp.m_pDocHooks = NULL;
    g_testApp.m_pMainWnd = NULL;
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {}

    CScopedModalHandler handler;
    handler.m_answers = {IDYES};
    ASSERT_TRUE(Start());
    ASSERT_EQ(1u, handler.m_requests.size());
    EXPECT_EQ(before, State());
    EXPECT_TRUE(Doc()->IsModified());
    // A restored document is not the file: no Undo brings the flag down.
    Store(0, "Clore");
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Doc()->IsModified());
}

} // namespace

// A failed Open keeps the dictionary with its texts, so the history that names them stays: a Replace All
// made before it is undone and redone exactly.
TEST_F(UndoTest, AFailedOpenKeepsTheStepsBeforeIt)
{
    std::string path = WriteDictionary("fr.dic", {"Close|Fermer", "Open|Ouvrir", "Save|Enregistrer"});
    std::string notDictionary = WriteFile("notes.txt", "just some notes\r\n");
    ASSERT_TRUE(Start(path));
    const DocState before = State();
    std::vector<std::pair<int, CString>> changes;
    const CDictionary& d = Doc()->m_dictionary;
    for (int i = 0; i < d.GetCount(); i++)
        changes.emplace_back(i, CString(d.GetTranslation(i)) + " (r)");
    ASSERT_TRUE(Doc()->ChangeTranslations(changes, "Replace All"));
    const DocState after = State();
    {
        CScopedModalHandler answers([&notDictionary](CModalRequest& req) -> INT_PTR {
            req.strPath = notDictionary.c_str();
            return req.kind == CModalRequest::messageBox ? IDNO : IDOK;
        });
        Command(ID_FILE_OPEN);
    }
    EXPECT_EQ(after, State());
    EXPECT_EQ("&Undo Replace All\tCtrl+Z", MenuItem(ID_EDIT_UNDO));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(before, State());
    EXPECT_FALSE(Doc()->IsModified());
    Command(ID_EDIT_REDO);
    EXPECT_EQ(after, State());
}
