// Tests of the dictionary view's editing keys (sent to the in-place editor as the keyboard does),
// the read-only editor of a source cell, and F8 keeping the current entry and the column widths.
#include "ProgramFixture.h"

#include "GridTestSupport.h"
#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"

namespace {

// Rows: Close, Exit, File open, Open, Save.
const std::vector<std::string> kFive = {"Open|Ouvrir", "Close|", "File open|Ouverture de fichier", "Save|", "Exit|Quitter"};

class KeysTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start(WriteDictionary("fr.dic", kFive)));
        ASSERT_EQ(5, Grid()->GetRowCount());
    }
    HWND Editor()
    {
        CWnd* pEditor = Grid()->GetCurrentEditor();
        return pEditor != NULL ? pEditor->m_hWnd : NULL;
    }
    std::string EditorText()
    {
        char text[256] = "";
        ::GetWindowTextA(Editor(), text, sizeof(text));
        return text;
    }
    // Text typed over the editor's: replaced and marked changed, as typing leaves it.
    void Type(const char* text)
    {
        ::SetWindowTextA(Editor(), text);
        ::SendMessageA(Editor(), EM_SETMODIFY, TRUE, 0);
    }
    // A key pressed in the editor: its key-down, then what the program's loop does with the queue.
    void Key(UINT nKey, BOOL bCtrl = FALSE, BOOL bShift = FALSE)
    {
        TModifierKeys modifiers(bCtrl, bShift);
        ::SendMessageA(Editor(), WM_KEYDOWN, nKey, 1);
        PumpMessages();
    }
    int Column()
    {
        TCellState state;
        Grid()->GetState(&state);
        return Grid()->DataToTable(state.CurrentColumn);
    }
};

// On the last row Enter, Down and Up used to leave the typed text uncommitted in the editor.
TEST_F(KeysTest, EnterTabAndTheEdgesCommit)
{
    static const struct {
        const char* name;
        int row;          // the translation cell typed into
        UINT key;
        BOOL ctrl, shift;
        int rowAfter;
        int columnAfter;
    } cases[] = {
        {"Enter moves down", 1, VK_RETURN, FALSE, FALSE, 2, 1},
        {"Enter on the last row stays", 4, VK_RETURN, FALSE, FALSE, 4, 1},
        {"Down on the last row", 4, VK_DOWN, FALSE, FALSE, 4, 1},
        {"Up on the first row", 0, VK_UP, FALSE, FALSE, 0, 1},
        {"Down moves", 2, VK_DOWN, FALSE, FALSE, 3, 1},
        {"Tab to the next row's translation", 2, VK_TAB, FALSE, FALSE, 3, 1},
        {"Shift+Tab to the row before", 2, VK_TAB, FALSE, TRUE, 1, 1},
        {"Tab on the last row stays", 4, VK_TAB, FALSE, FALSE, 4, 1},
        {"Ctrl+End to the last entry", 1, VK_END, TRUE, FALSE, 4, 1},
        {"Ctrl+Home to the first entry", 3, VK_HOME, TRUE, FALSE, 0, 1},
    };
    for (const auto& c : cases) {
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, c.row);
        std::string typed = std::string("typed ") + c.name;
        Type(typed.c_str());
        Key(c.key, c.ctrl, c.shift);
        EXPECT_EQ(typed, Cell(c.row, 1)) << c.name;
        EXPECT_EQ(c.rowAfter, Grid()->GetCurrentRow()) << c.name;
        EXPECT_EQ(c.columnAfter, Column()) << c.name;
        EXPECT_EQ(Cell(c.rowAfter, 1), EditorText()) << c.name;
    }
}

TEST_F(KeysTest, EscapeRestoresTheStoredText)
{
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);   // Exit: Quitter
    Type("Sortir");
    Key(VK_ESCAPE);
    EXPECT_EQ("Quitter", EditorText());
    EXPECT_FALSE(::SendMessageA(Editor(), EM_GETMODIFY, 0, 0));
    Key(VK_DOWN);   // nothing is committed on the way
    EXPECT_EQ("Quitter", Cell(1, 1));
    EXPECT_FALSE(Doc()->IsModified());
}

// In a filter of one row Enter used to leave the text in the editor, the counts unchanged.
TEST_F(KeysTest, EnterCommitsInAFilterOfOneRow)
{
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 0);
    Type("Fermer");
    Key(VK_RETURN);
    Command(ID_VIEW_NONTRANSLATED);
    ASSERT_EQ(1, Grid()->GetRowCount());   // Save
    Type("Enregistrer");
    Key(VK_RETURN);
    EXPECT_EQ("Enregistrer", Cell(0, 1));
    EXPECT_EQ(0, Doc()->m_dictionary.GetUntranslatedCount());
    EXPECT_TRUE(Doc()->IsModified());
}

// Home at the start of a translation used to go to the source cell, where Shift+End, Ctrl+X cut it.
TEST_F(KeysTest, TheTranslationColumnKeepsTheCursorAndTheSourceEditorIsReadOnly)
{
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);
    ::SendMessageA(Editor(), EM_SETSEL, 0, 0);
    for (const auto& key : {std::make_pair(VK_HOME, FALSE), std::make_pair(VK_LEFT, FALSE), std::make_pair(VK_LEFT, TRUE)}) {
        Key(key.first, key.second);
        EXPECT_EQ(CTarvolenView::COLUMN_TRANSLATION, Column()) << key.first << " ctrl " << key.second;
        EXPECT_EQ(1, Grid()->GetCurrentRow());
    }
    ::SendMessageA(Editor(), EM_SETSEL, 7, 7);
    Key(VK_RIGHT, TRUE);
    EXPECT_EQ(CTarvolenView::COLUMN_TRANSLATION, Column());
    EXPECT_EQ(1, Grid()->GetCurrentRow());
    // Inside the text Left moves the caret.
    ::SendMessageA(Editor(), EM_SETSEL, 3, 3);
    Key(VK_LEFT);
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(2u, dwStart);

    // The source cell's editor: read-only, selectable and copied from, never cut or typed into.
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 2);   // File open
    ASSERT_NE((HWND)NULL, Editor());
    EXPECT_NE(0, ::GetWindowLongPtrA(Editor(), GWL_STYLE) & ES_READONLY);
    ::SendMessageA(Editor(), EM_SETSEL, 0, 4);
    EXPECT_TRUE(IsEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(IsEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(IsEnabled(ID_EDIT_PASTE));
    ::SendMessageA(Editor(), WM_CHAR, 'x', 1);
    ::SendMessageA(Editor(), WM_CUT, 0, 0);
    EXPECT_EQ("File open", EditorText());
    Key(VK_DOWN);
    EXPECT_EQ("File open", Cell(2, 0));
    EXPECT_FALSE(Doc()->IsModified());
    // Its editor becomes writable again over a translation.
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 2);
    EXPECT_EQ(0, ::GetWindowLongPtrA(Editor(), GWL_STYLE) & ES_READONLY);
}

TEST_F(KeysTest, CtrlASelectsTheWholeTextAndCtrlHIsNoBackspace)
{
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 2);
    ::SendMessageA(Editor(), EM_SETSEL, 4, 4);
    ::SendMessageA(Editor(), WM_CHAR, 0x01, 1);   // Ctrl+A
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(0u, dwStart);
    EXPECT_EQ(static_cast<DWORD>(strlen("Ouverture de fichier")), dwEnd);
    ::SendMessageA(Editor(), EM_SETSEL, 4, 4);
    ::SendMessageA(Editor(), WM_CHAR, 0x08, 1);   // Ctrl+H, not the Backspace key
    EXPECT_EQ("Ouverture de fichier", EditorText());
}

// F8 used to keep the row number, landing on another entry, and to split the widths the user set.
TEST_F(KeysTest, FilterKeepsTheEntryAndTheColumnWidths)
{
    static const struct {
        int row;           // before F8 (filter off)
        int rowFiltered;   // with the filter on: the entry or the nearest untranslated one below
        int rowBack;       // after F8 again
    } cases[] = {
        {0, 0, 0},   // Close, untranslated: kept
        {2, 1, 4},   // File open: Save, the next untranslated one
        {4, 1, 4},   // Save
        {1, 1, 4},   // Exit: Save
    };
    for (const auto& c : cases) {
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, c.row);
        Command(ID_VIEW_NONTRANSLATED);
        ASSERT_EQ(2, Grid()->GetRowCount());
        EXPECT_EQ(c.rowFiltered, Grid()->GetCurrentRow()) << c.row;
        Command(ID_VIEW_NONTRANSLATED);
        ASSERT_EQ(5, Grid()->GetRowCount());
        EXPECT_EQ(c.rowBack, Grid()->GetCurrentRow()) << c.row;
        EXPECT_EQ(CTarvolenView::COLUMN_TRANSLATION, Column());
    }
    // Nothing untranslated below: the nearest above.
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 4);
    Type("Enregistrer");
    Key(VK_UP);
    Command(ID_VIEW_NONTRANSLATED);
    ASSERT_EQ(1, Grid()->GetRowCount());
    EXPECT_EQ(0, Grid()->GetCurrentRow());
    Command(ID_VIEW_NONTRANSLATED);
    EXPECT_EQ(0, Grid()->GetCurrentRow());

    // Widths the user set stay through F8; a resize splits the width evenly again.
    TTableGrid* pGrid = Grid();
    pGrid->SetTableColumnWidth(CTarvolenView::COLUMN_SOURCE, 90, TRUE, FALSE);
    pGrid->SetTableColumnWidth(CTarvolenView::COLUMN_TRANSLATION, 230, TRUE, FALSE);
    for (int i = 0; i < 2; ++i) {
        Command(ID_VIEW_NONTRANSLATED);
        EXPECT_EQ(90, pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_SOURCE));
        EXPECT_EQ(230, pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_TRANSLATION));
    }
    CRect rc;
    Frame()->GetWindowRect(&rc);
    Frame()->SetWindowPos(NULL, 0, 0, rc.Width() + 60, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int nSource = pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_SOURCE);
    const int nTranslation = pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_TRANSLATION);
    EXPECT_LE(nTranslation - (nSource + 2), 1);
    EXPECT_GE(nTranslation - (nSource + 2), 0);
    Command(ID_VIEW_NONTRANSLATED);   // and, untouched since, the split follows the rows again
    EXPECT_EQ(nSource, pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_SOURCE));
}

} // namespace
