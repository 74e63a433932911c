// Tests of the suggestions strip in the program's frame: it follows the current entry and the memory
// (the open dictionary's commits and whole changes, the memory files), marks the differing words,
// is shown or hidden as remembered, and Ctrl+1 .. 3 put a suggestion into the translation's editor.
#include "ProgramFixture.h"

#include "memory/CMemoryFile.h"
#include "res/resource.h"
#include "settings/Profile.h"
#include "views/CSuggestionStrip.h"

namespace {

// Sorted rows: 0 Close, 1 Open, 2 Open the file, 3 Save the file?, 4 Save the files?
const std::vector<std::string> kEntries = {"Save the file?|Enregistrer le fichier ?", "Save the files?|", "Open|Ouvrir",
                                           "Open the file|Ouvrir le fichier", "Close|"};
enum { ROW_CLOSE = 0, ROW_OPEN = 1, ROW_FILE = 3, ROW_FILES = 4 };

class SuggestionsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        m_path = WriteDictionary("fr.dic", kEntries);
        ASSERT_TRUE(Start(m_path));
    }
    void Restart()
    {
        delete g_testApp.m_pDocHooks;
        g_testApp.m_pDocHooks = NULL;
        g_testApp.m_pMainWnd = NULL;
        ASSERT_TRUE(Start(m_path));
    }
    CSuggestionStrip* Strip() { return View()->GetSuggestionStrip(); }
    // The strip's rows once it has followed the cursor to the row.
    std::string RowsAt(int row)
    {
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row);
        View()->FollowCurrentRow();
        char text[1024] = "";
        ::GetWindowTextA(Strip()->m_hWnd, text, sizeof(text));
        return text;
    }
    // The memory files, read as the program reads them.
    void UseMemoryFiles(const std::vector<std::string>& paths)
    {
        std::vector<std::shared_ptr<const CMemorySource> > sources;
        for (const std::string& path : paths) {
            std::shared_ptr<CMemorySource> source = std::make_shared<CMemorySource>();
            CString message;
            ASSERT_TRUE(CMemoryFile::Read(path.c_str(), *source, message)) << message.GetString();
            sources.push_back(source);
        }
        View()->GetMemory().SetSources(sources);
    }
    CWideString EditorText()
    {
        WCHAR buffer[256] = L"";
        ::GetWindowTextW(Grid()->GetCurrentEditor()->m_hWnd, buffer, 256);
        return buffer;
    }
    std::string m_path;
};

TEST_F(SuggestionsTest, TheStripFollowsTheCurrentEntryAndMarksWhatDiffers)
{
    ASSERT_NE(nullptr, Strip());
    EXPECT_TRUE(View()->IsShowingSuggestions());
    EXPECT_EQ("75 %\tSave the file?\tEnregistrer le fichier ?\tfr.dic", RowsAt(ROW_FILES));
    ASSERT_EQ(1u, Strip()->GetRows().size());
    // The memory's "file" where the entry has "files".
    typedef std::pair<std::pair<int, int>, bool> Piece;
    EXPECT_EQ((std::vector<Piece>{{{0, 9}, false}, {{9, 4}, true}, {{13, 1}, false}}),
              CSuggestionStrip::SplitMarked(Strip()->GetRows()[0]));

    EXPECT_EQ("No suggestions", RowsAt(ROW_CLOSE));
    // Its own translation is no suggestion for an entry, and an untranslated entry offers none.
    EXPECT_EQ("No suggestions", RowsAt(ROW_FILE));
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    View()->FollowCurrentRow();
    EXPECT_TRUE(Strip()->GetRows().empty());
    EXPECT_STREQ("", Strip()->GetNote());
}

TEST_F(SuggestionsTest, TheOpenDictionaryPartFollowsCommitsAndWholeChanges)
{
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = ROW_FILES;
    change.value.psz = "Enregistrer les fichiers ?";
    ASSERT_TRUE(View()->SetCellData(&change));
    EXPECT_EQ("75 %\tSave the files?\tEnregistrer les fichiers ?\tfr.dic", RowsAt(ROW_FILE));
    change.value.psz = "";   // cleared again: no longer offered
    ASSERT_TRUE(View()->SetCellData(&change));
    EXPECT_EQ("No suggestions", RowsAt(ROW_FILE));

    // Get Translations changes the dictionary as a whole; the memory takes it anew.
    std::string other = WriteDictionary("other.dic", {"Save the files?|Enregistrer tous les fichiers ?"});
    Doc()->GetTranslationsFrom(other.c_str());
    EXPECT_EQ("75 %\tSave the files?\tEnregistrer tous les fichiers ?\tfr.dic", RowsAt(ROW_FILE));
    // The filter renumbers the rows: the strip follows the entry on the current row.
    Command(ID_VIEW_NONTRANSLATED);
    ASSERT_EQ(1, Grid()->GetRowCount());
    EXPECT_EQ("Close", Cell(0, 0));
    EXPECT_EQ("No suggestions", RowsAt(0));
}

// Entries committed far down a dictionary and in any order rank as the open dictionary orders them.
TEST_F(ProgramTest, CommittedEntriesRankAtEqualScoresByTheirPositions)
{
    // Positions 0 .. 2; sorted rows: 0 "Save the file?", 1 "Save the files?", 2 "Save the fils?".
    ASSERT_TRUE(Start(WriteDictionary("commits.dic", {"Save the fils?|", "Save the file?|", "Save the files?|"})));
    ASSERT_EQ("Save the fils?", Cell(2, 0));
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = 0;   // position 1 first, then position 0
    change.value.psz = "Enregistrer le fichier ?";
    ASSERT_TRUE(View()->SetCellData(&change));
    change.row = 2;
    change.value.psz = "Enregistrer les fils ?";
    ASSERT_TRUE(View()->SetCellData(&change));
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);
    View()->FollowCurrentRow();
    const std::vector<CSuggestionRow>& rows = View()->GetSuggestionStrip()->GetRows();
    ASSERT_EQ(2u, rows.size());
    ASSERT_EQ(rows[0].nScore, rows[1].nScore);
    EXPECT_STREQ("Save the fils?", rows[0].strSource);
    EXPECT_STREQ("Save the file?", rows[1].strSource);
    // A commit again of an entry committed before replaces its text, as offered to the others.
    change.row = 0;
    change.value.psz = "Enregistrer ce fichier ?";
    ASSERT_TRUE(View()->SetCellData(&change));
    View()->FollowCurrentRow();
    ASSERT_EQ(2u, View()->GetSuggestionStrip()->GetRows().size());
    EXPECT_STREQ("Enregistrer ce fichier ?", View()->GetSuggestionStrip()->GetRows()[1].strTranslation);
    // Nor is an entry's own commit a suggestion for itself.
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 0);
    View()->FollowCurrentRow();
    for (const CSuggestionRow& row : View()->GetSuggestionStrip()->GetRows())
        EXPECT_STRNE("Save the file?", row.strSource);
}

TEST_F(SuggestionsTest, MemoryFilesRankByScoreThenTheMemorysOrder)
{
    std::string mem = WriteDictionary("mem.dic", {"Save the files!|Enregistrer les fichiers !",
                                                  "SAVE THE FILES?|ENREGISTRER LES FICHIERS ?", "Close|Fermer"});
    UseMemoryFiles({mem});
    // Letter case is no difference: "100 %"; at 75 % the open dictionary comes before the file.
    EXPECT_EQ("100 %\tSAVE THE FILES?\tENREGISTRER LES FICHIERS ?\tmem.dic\n"
              "75 %\tSave the file?\tEnregistrer le fichier ?\tfr.dic\n"
              "75 %\tSave the files!\tEnregistrer les fichiers !\tmem.dic",
              RowsAt(ROW_FILES));
    EXPECT_TRUE(Strip()->GetRows()[0].arrMarked.empty());
    EXPECT_EQ("100 %\tClose\tFermer\tmem.dic", RowsAt(ROW_CLOSE));
    // While the files are read again the strip says so when it has nothing to show.
    View()->GetMemory().SetLoading(TRUE);
    EXPECT_EQ("Reading the translation memory...", RowsAt(ROW_OPEN));
    EXPECT_EQ("100 %\tClose\tFermer\tmem.dic", RowsAt(ROW_CLOSE)) << "the memory read before still answers";
    UseMemoryFiles({});
    EXPECT_EQ("No suggestions", RowsAt(ROW_OPEN));
}

TEST_F(SuggestionsTest, CtrlDigitPutsTheSuggestionIntoTheEditorUncommittedUntilTheCursorMoves)
{
    std::string mem = WriteDictionary("mem.dic", {"Save the files!|Enregistrer les fichiers !",
                                                  "SAVE THE FILES?|ENREGISTRER LES FICHIERS ?"});
    UseMemoryFiles({mem});
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, ROW_FILES);
    EXPECT_TRUE(IsEnabled(ID_SUGGESTION_3));
    Command(ID_SUGGESTION_3);
    EXPECT_EQ(ROW_FILES, Grid()->GetCurrentRow());
    EXPECT_EQ(L"Enregistrer les fichiers !", EditorText()) << "the translation's editor, from the source cell";
    EXPECT_EQ("", Cell(ROW_FILES, CTarvolenView::COLUMN_TRANSLATION));
    EXPECT_FALSE(Doc()->IsModified());
    Command(ID_SUGGESTION_1);   // a second one replaces the first
    EXPECT_EQ(L"ENREGISTRER LES FICHIERS ?", EditorText());
    EXPECT_EQ("", Cell(ROW_FILES, CTarvolenView::COLUMN_TRANSLATION));

    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, ROW_FILE);
    EXPECT_EQ("ENREGISTRER LES FICHIERS ?", Cell(ROW_FILES, CTarvolenView::COLUMN_TRANSLATION));
    EXPECT_TRUE(Doc()->IsModified());

    // Row "Save the file?" has two suggestions now (its neighbour's new translation, the file's
    // "SAVE THE FILES?"): no third one to put in.
    View()->FollowCurrentRow();
    EXPECT_EQ(2u, Strip()->GetRows().size());
    EXPECT_TRUE(IsEnabled(ID_SUGGESTION_2));
    EXPECT_FALSE(IsEnabled(ID_SUGGESTION_3));
    EXPECT_FALSE(View()->PutSuggestion(2));
    EXPECT_EQ(L"Enregistrer le fichier ?", EditorText());
}

TEST_F(SuggestionsTest, HidingTheStripIsRememberedAndCtrlDigitStillWorks)
{
    EXPECT_EQ(1, CheckOf(ID_VIEW_SUGGESTIONS));
    Command(ID_VIEW_SUGGESTIONS);
    EXPECT_FALSE(View()->IsShowingSuggestions());
    EXPECT_EQ(0, CheckOf(ID_VIEW_SUGGESTIONS));
    EXPECT_EQ(0, ProfileGetInt("Memory", "Suggestions", 1));
    Restart();
    EXPECT_FALSE(View()->IsShowingSuggestions());
    CRect view, status;
    View()->GetWindowRect(&view);
    Frame()->m_wndStatusBar.GetWindowRect(&status);
    EXPECT_EQ(status.top, view.bottom) << "the table takes the strip's room";

    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, ROW_FILES);
    EXPECT_TRUE(View()->PutSuggestion(0));
    EXPECT_EQ(L"Enregistrer le fichier ?", EditorText());

    Command(ID_VIEW_SUGGESTIONS);
    EXPECT_TRUE(View()->IsShowingSuggestions());
    EXPECT_EQ(1, ProfileGetInt("Memory", "Suggestions", 0));
    EXPECT_EQ(1u, Strip()->GetRows().size()) << "shown again, it shows the current entry's";
}

// Dispatches the program's messages until the strip's text is this one (the answer of a search made
// on the other thread comes as a message), for at most nMilliseconds; the text it shows at the end.
std::string StripTextOnceAnswered(CTarvolenView* pView, const std::string& expected, DWORD nMilliseconds = 5000)
{
    char text[1024] = "";
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < nMilliseconds;) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::GetWindowTextA(pView->GetSuggestionStrip()->m_hWnd, text, sizeof(text));
        if (expected == text)
            break;
        ::Sleep(1);
    }
    return text;
}

// Searched on the other thread (as a large memory is), the strip shows for every row what a search
// at once shows, and keeps what it showed until the answer is there.
TEST_F(SuggestionsTest, AnAnswerFromTheOtherThreadShowsWhatASearchAtOnceShows)
{
    UseMemoryFiles({WriteDictionary("old.dic", {"Open a file|Ouvrir un fichier"})});
    std::vector<std::string> atOnce;
    for (int row = 0; row < Grid()->GetRowCount(); ++row)
        atOnce.push_back(RowsAt(row));
    View()->GetMemory().SetAskAtOnce(0);
    for (int row = 0; row < Grid()->GetRowCount(); ++row) {
        EXPECT_EQ(atOnce[row > 0 ? row - 1 : static_cast<int>(atOnce.size()) - 1], RowsAt(row)) << "row " << row << ": the last row's, until the answer";
        EXPECT_EQ(atOnce[row], StripTextOnceAnswered(View(), atOnce[row])) << "row " << row;
    }
}

// The answer for a row the cursor left before it was taken is not shown; a commit made while a search
// was under way counts in what is shown.
TEST_F(SuggestionsTest, AnAnswerForARowLeftOrAMemoryChangedMeanwhileIsDropped)
{
    UseMemoryFiles({WriteDictionary("mem.dic", {"open|ouvrir"})});
    View()->GetMemory().SetAskAtOnce(0);
    RowsAt(ROW_CLOSE);
    ASSERT_EQ("No suggestions", StripTextOnceAnswered(View(), "No suggestions"));
    RowsAt(ROW_FILES);   // asks, and the answer is there before the cursor moves on
    ::Sleep(50);
    EXPECT_EQ("No suggestions", RowsAt(ROW_OPEN)) << "the row left's answer was shown";
    EXPECT_EQ("100 %\topen\touvrir\tmem.dic", StripTextOnceAnswered(View(), "100 %\topen\touvrir\tmem.dic"));

    RowsAt(ROW_FILES);
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = ROW_FILE;
    change.value.psz = "Enregistrer ce fichier ?";
    ASSERT_TRUE(View()->SetCellData(&change));
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, ROW_FILES);
    View()->FollowCurrentRow();
    EXPECT_EQ("75 %\tSave the file?\tEnregistrer ce fichier ?\tfr.dic",
              StripTextOnceAnswered(View(), "75 %\tSave the file?\tEnregistrer ce fichier ?\tfr.dic"));
}

// Ctrl+1 right after a move, before the other thread has answered, puts in the new row's suggestion,
// never the last row's.
TEST_F(SuggestionsTest, CtrlDigitBeforeTheAnswerCameWaitsForTheCurrentRowsSuggestions)
{
    UseMemoryFiles({WriteDictionary("old.dic", {"Open a file|Ouvrir un fichier"})});
    View()->GetMemory().SetAskAtOnce(0);
    RowsAt(ROW_OPEN);
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, ROW_FILES);
    View()->FollowCurrentRow();   // asks, and goes on
    Command(ID_SUGGESTION_1);
    EXPECT_EQ(L"Enregistrer le fichier ?", EditorText());
}

// A large dictionary's index is built on a thread while the program goes on; a commit made meanwhile
// counts, and the index does not offer the translation it had before.
TEST_F(ProgramTest, ALargeDictionarysPartIsBuiltInTheBackgroundWithTheCommitsMadeMeanwhile)
{
    std::vector<std::string> entries = {"Save the file?|Enregistrer le fichier ?", "Save the files?|"};
    for (int i = 0; i < CMemorySuggestions::BUILD_AT_ONCE; ++i) {
        char text[64];
        snprintf(text, sizeof(text), "Entry %05d of the list|Eintrag %05d", i, i);
        entries.push_back(text);
    }
    ASSERT_TRUE(Start(WriteDictionary("big.dic", entries)));
    const int rowFile = CMemorySuggestions::BUILD_AT_ONCE, rowFiles = rowFile + 1;
    ASSERT_EQ("Save the file?", Cell(rowFile, 0));
    ASSERT_EQ("Save the files?", Cell(rowFiles, 0));
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = rowFiles;
    change.value.psz = "Enregistrer les fichiers ?";
    ASSERT_TRUE(View()->SetCellData(&change));
    change.row = rowFile;
    change.value.psz = "Enregistrer ce fichier ?";   // replaces the one the index was made with
    ASSERT_TRUE(View()->SetCellData(&change));
    ASSERT_TRUE(View()->GetMemory().WaitOpenBuilt(*Doc()->GetDictionary(), 20000));
    EXPECT_FALSE(View()->GetMemory().IsBuildingOpen());
    // A memory this large is searched on the other thread: the strip shows the answer when it comes.
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, rowFile);
    View()->FollowCurrentRow();
    const std::string first = "75 %\tSave the files?\tEnregistrer les fichiers ?\tbig.dic";
    EXPECT_EQ(first, StripTextOnceAnswered(View(), first));
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, rowFiles);
    View()->FollowCurrentRow();
    const std::string second = "75 %\tSave the file?\tEnregistrer ce fichier ?\tbig.dic";
    EXPECT_EQ(second, StripTextOnceAnswered(View(), second));
}

// Forgetting the open part while its index is being built from the dictionary's texts on the thread
// waits until the thread has let go of them: the dictionary may then be cleared, nothing built from the
// old texts turns up, and the next dictionary is taken as ever.
TEST(MemorySuggestions, ForgettingTheOpenPartStopsItsBuildBeforeTheTextsGo)
{
    auto fill = [](CDictionary& dict, const char* lpszTranslation) {
        dict.Clear();
        for (int i = 0; i < 3 * CMemorySuggestions::BUILD_AT_ONCE; ++i) {
            char text[64];
            snprintf(text, sizeof(text), "Entry %05d of the list", i);
            dict.StoreEntry(text, "Eintrag");
        }
        dict.StoreEntry("Save the file?", lpszTranslation);
        dict.RebuildFromTable();
    };
    CDictionary dict;
    fill(dict, "Enregistrer le fichier ?");
    CMemorySuggestions memory;
    memory.ResetOpen(dict, "big.dic");
    EXPECT_TRUE(memory.IsBuildingOpen());
    while (memory.ContinueOpen(dict)) {
    }   // every view handed to the thread
    memory.ForgetOpen();
    EXPECT_FALSE(memory.IsBuildingOpen());
    EXPECT_TRUE(memory.SuggestFor("Save the files?", -1).empty());
    fill(dict, "Sauver le fichier ?");
    EXPECT_TRUE(memory.SuggestFor("Save the files?", -1).empty()) << "nothing of the old dictionary";
    memory.ResetOpen(dict, "big.dic");
    ASSERT_TRUE(memory.WaitOpenBuilt(dict, 20000));
    const std::vector<CSuggestionRow>& rows = memory.SuggestFor("Save the files?", -1);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(CString("Sauver le fichier ?"), rows[0].strTranslation);
}

} // namespace
