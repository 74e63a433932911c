// Tests of the program's recovery of unsaved changes: every kind of change reaches the journal, the
// offer at the next start (Yes, No) through the modal seam, what ends a journal, another run's journal.
#include "ProgramFixture.h"

#include <map>

#include "dictionary/CRecoveryFile.h"
#include "dictionary/CRecoveryWriter.h"
#include "framework/docview/AfxDocViewIds.h"

namespace {

const std::vector<std::string> kFrench = {"Open|Ouvrir", "Close|", "File open|Ouverture", "Save|"};
typedef std::map<std::string, std::string> EntryMap;

class RecoveryTest : public ProgramTest
{
protected:
    // As a killed program: what was told is written, then the journal is left as it is.
    void Kill()
    {
        ASSERT_TRUE(Doc()->m_recovery.WaitWritten());
        Doc()->m_recovery.Abandon();
        Close();
    }
    // The program's document and windows go (the end of a run, or what a kill leaves of it).
    void Close()
    {
        delete g_testApp.m_pDocHooks;
        g_testApp.m_pDocHooks = NULL;
        g_testApp.m_pMainWnd = NULL;
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {}
    }
    // Starts again, answering the offers with the buttons given; the offers' texts are returned.
    std::vector<std::string> Restart(std::vector<INT_PTR> answers, const std::string& commandLine = "")
    {
        CScopedModalHandler handler;
        handler.m_answers = answers;
        EXPECT_TRUE(Start(commandLine));
        std::vector<std::string> texts;
        for (const CModalRequest& req : handler.m_requests) {
            EXPECT_EQ(CModalRequest::messageBox, req.kind);
            EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), req.nType);
            texts.push_back(static_cast<LPCSTR>(req.strText));
        }
        return texts;
    }
    std::vector<CString> Journals() const { return CRecoveryFile::List(m_dir.c_str()); }
    EntryMap Entries() const
    {
        EntryMap entries;
        const CDictionary& d = Doc()->m_dictionary;
        for (int i = 0; i < d.GetCount(); i++)
            entries[static_cast<LPCSTR>(d.GetSource(i))] = static_cast<LPCSTR>(d.GetTranslation(i));
        return entries;
    }
    void Store(int row, const char* text)
    {
        TGridChange change = {};
        change.column = CTarvolenView::COLUMN_TRANSLATION;
        change.row = row;
        change.value.psz = text;
        EXPECT_TRUE(View()->SetCellData(&change));
    }
    static std::string Offer(const char* name)
    {
        return std::string("Tarvolen ended without saving the changes to ") + name + ". Restore them?\n\nYes opens " +
               name + " with the changes; No discards them.";
    }
};

TEST_F(RecoveryTest, EveryKindOfChangeIsRestoredAfterAKill)
{
    struct {
        const char* comment;
        std::function<void()> change;
        EntryMap after;
        const char* language;
    } cases[] = {
        {"a typed translation", [this] { Store(0, "Fermer"); },   // row 0: Close
         {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"File open", "Ouverture"}, {"Save", ""}}, "French"},
        {"two translations, one typed over", [this] {
             Store(0, "Fermez");
             Store(3, "Enregistrer");
             Store(0, "Fermer");
         }, {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"File open", "Ouverture"}, {"Save", "Enregistrer"}}, "French"},
        {"a property", [this] {
             View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
             Store(1, "Breton");   // row 1: Language
         }, {{"Open", "Ouvrir"}, {"Close", ""}, {"File open", "Ouverture"}, {"Save", ""}}, "Breton"},
        {"Get new words", [this] {
             Doc()->GetNewWordsFrom(WriteDictionary("other.dic", {"Print|Imprimer", "Open|Ouvrez"}).c_str());
         }, {{"Open", "Ouvrir"}, {"Close", ""}, {"File open", "Ouverture"}, {"Save", ""}, {"Print", ""}}, "French"},
        {"Get Translations", [this] {
             Doc()->GetTranslationsFrom(WriteDictionary("other.dic", {"Close|Fermer", "Open|Ouvrez"}).c_str());
         }, {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"File open", "Ouverture"}, {"Save", ""}}, "French"},
        {"a translation, then both merges", [this] {
             Store(0, "Fermer");
             Doc()->GetNewWordsFrom(WriteDictionary("other.dic", {"Print|Imprimer", "Save|Sauver"}).c_str());
             Doc()->GetTranslationsFrom(PathOf("other.dic").c_str());
         }, {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"File open", "Ouverture"}, {"Save", "Sauver"},
             {"Print", "Imprimer"}}, "French"},
        {"a scan", [this] {
             ::CreateDirectoryA(PathOf("src").c_str(), NULL);
             WriteFile("src\\menu.rc", "MENUITEM \"${Print}\"\r\nMENUITEM \"${Open}\"\r\n");
             Doc()->ScanFolder(PathOf("src").c_str(), "*.rc", FALSE);
         }, {{"Open", "Ouvrir"}, {"Close", ""}, {"File open", "Ouverture"}, {"Save", ""}, {"Print", ""}}, "French"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.comment);
        std::string path = WriteDictionary("fr.dic", kFrench);
        std::string before = ReadFile(path);
        ASSERT_TRUE(Start(path));
        c.change();
        ASSERT_TRUE(Doc()->IsModified());
        Kill();
        EXPECT_EQ(1u, Journals().size());

        EXPECT_EQ(std::vector<std::string>{Offer("fr.dic")}, Restart({IDYES}));
        EXPECT_EQ(c.after, Entries());
        EXPECT_STREQ(c.language, Doc()->m_dictionary.GetLanguage());
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_STREQ(path.c_str(), Doc()->GetPathName());
        EXPECT_STREQ("fr.dic - Tarvolen", Title());
        EXPECT_EQ(static_cast<int>(c.after.size()), Grid()->GetRowCount());
        EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
        // Only Save writes the dictionary file.
        EXPECT_EQ(before, ReadFile(path));
        Close();   // a normal end: the journal goes
        EXPECT_TRUE(Journals().empty());
    }
}

TEST_F(RecoveryTest, NoDiscardsTheChangesAndTheNextStartOffersNothing)
{
    std::string path = WriteDictionary("fr.dic", kFrench);
    std::string before = ReadFile(path);
    ASSERT_TRUE(Start(path));
    Store(0, "Fermer");
    Kill();

    EXPECT_EQ(std::vector<std::string>{Offer("fr.dic")}, Restart({IDNO}));
    EXPECT_TRUE(Journals().empty());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_STREQ("Untitled - Tarvolen", Title());
    Kill();
    EXPECT_TRUE(Restart({}).empty());
    EXPECT_EQ(before, ReadFile(path));
}

// The restored document goes on being written to the same journal: a second kill loses neither the
// restored changes nor the later ones. An untitled document comes back untitled, with the reason
// Save must not write over its file.
TEST_F(RecoveryTest, ARestoredDocumentIsKeptFurtherAndKeepsItsNameAndSaveRefusal)
{
    ASSERT_TRUE(Start());
    Doc()->m_dictionary.AppendEntry("Open");
    Doc()->m_strSaveRefusal = "'\xbf' are not in code page 1252";
    Doc()->SetModifiedFlag(TRUE);
    Doc()->UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    Store(0, "Ouvrir");
    Kill();

    EXPECT_EQ(std::vector<std::string>{Offer("Untitled")}, Restart({IDYES}));
    EXPECT_EQ((EntryMap{{"Open", "Ouvrir"}}), Entries());
    EXPECT_STREQ("Untitled - Tarvolen", Title());
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_STREQ("'\xbf' are not in code page 1252", Doc()->m_strSaveRefusal);
    Store(0, "Ouvrez");
    Kill();

    EXPECT_EQ(std::vector<std::string>{Offer("Untitled")}, Restart({IDYES}));
    EXPECT_EQ((EntryMap{{"Open", "Ouvrez"}}), Entries());
    EXPECT_STREQ("'\xbf' are not in code page 1252", Doc()->m_strSaveRefusal);
    EXPECT_EQ(1u, Journals().size());
}

TEST_F(RecoveryTest, SaveNewOpenAndANormalEndRemoveTheJournal)
{
    struct {
        const char* comment;
        std::function<void()> end;
    } cases[] = {
        {"Save", [this] { Command(ID_FILE_SAVE); }},
        {"New, not saved", [this] {
             CScopedModalHandler no([](CModalRequest&) -> INT_PTR { return IDNO; });
             Command(ID_FILE_NEW);
         }},
        {"Open of another file, not saved", [this] {
             CScopedModalHandler no([](CModalRequest&) -> INT_PTR { return IDNO; });
             g_testApp.OpenDocumentFile(WriteDictionary("other.dic", {"Print|"}).c_str());
         }},
        {"the end of the program, not saved", [this] {
             CScopedModalHandler no([](CModalRequest&) -> INT_PTR { return IDNO; });
             EXPECT_TRUE(g_testApp.SaveAllModified());
             g_testApp.ExitInstance();
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.comment);
        std::string path = WriteDictionary("fr.dic", kFrench);
        ASSERT_TRUE(Start(path));
        Store(0, "Fermer");
        ASSERT_TRUE(Doc()->m_recovery.WaitWritten());
        std::string journal = static_cast<LPCSTR>(Doc()->m_recovery.GetJournalPath());
        ASSERT_EQ(std::vector<CString>{CString(journal.c_str())}, Journals());
        c.end();
        EXPECT_TRUE(Journals().empty());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(journal.c_str()));
        Kill();
        EXPECT_TRUE(Restart({}).empty());
        Close();
    }
}

// Save right after the first change used to fail ("Access denied") while the journal's writer still
// read the dictionary file for its base: a file held open cannot be replaced under Wine.
TEST_F(RecoveryTest, SaveRightAfterAChangeWritesTheFile)
{
    std::string path = WriteDictionary("fr.dic", kFrench);
    ASSERT_TRUE(Start(path));
    for (const char* text : {"Fermer", "Fermez", "Ferm\xe9"}) {
        SCOPED_TRACE(text);
        Store(0, text);
        CScopedModalHandler none;
        Command(ID_FILE_SAVE);
        EXPECT_TRUE(none.m_requests.empty());
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_NE(std::string::npos, ReadFile(path).find(std::string("Close\r\n") + text + "\r\n"));
        EXPECT_TRUE(Journals().empty());
    }
}

// A journal that another running Tarvolen holds is neither offered nor deleted; once that program has
// gone, it is.
TEST_F(RecoveryTest, AnotherRunsLiveJournalIsLeftAlone)
{
    CRecoveryWriter other;
    ASSERT_TRUE(other.Start(m_dir.c_str()));
    std::string records;
    CRecoveryFile::AddDocument(records, PathOf("de.dic").c_str());
    CRecoveryFile::AddSaveRefusal(records, "");
    CRecoveryFile::AddBaseEmpty(records);
    CRecoveryFile::AddTranslation(records, "Open", "Offnen");
    other.Post(records);
    ASSERT_TRUE(other.WaitWritten());

    EXPECT_TRUE(Restart({}).empty());
    EXPECT_EQ(std::vector<CString>{other.GetPath()}, Journals());
    Close();
    EXPECT_EQ(std::vector<CString>{other.GetPath()}, Journals());

    other.Close();   // that program has gone
    EXPECT_EQ(std::vector<std::string>{Offer("de.dic")}, Restart({IDYES}));
    EXPECT_EQ((EntryMap{{"Open", "Offnen"}}), Entries());
    EXPECT_STREQ("de.dic - Tarvolen", Title());
}

// Two runs ended without saving: the first journal is offered; once it is restored the second waits
// for the next start, and a journal that holds no change is removed without a word.
TEST_F(RecoveryTest, OneJournalIsRestoredAtATimeAndEmptyOnesGo)
{
    for (const char* name : {"a.dic", "b.dic"}) {
        CRecoveryWriter writer;
        ASSERT_TRUE(writer.Start(m_dir.c_str()));
        std::string records;
        CRecoveryFile::AddDocument(records, PathOf(name).c_str());
        CRecoveryFile::AddBaseEmpty(records);
        CRecoveryFile::AddTranslation(records, "Open", name);
        writer.Post(records);
        writer.Close();
    }
    CRecoveryFile empty;
    ASSERT_TRUE(empty.Create(m_dir.c_str()));
    empty.Close();
    ASSERT_EQ(3u, Journals().size());

    std::vector<std::string> offers = Restart({IDYES});
    ASSERT_EQ(1u, offers.size());
    std::string first = Entries()["Open"];
    EXPECT_EQ(Offer(first.c_str()), offers[0]);
    EXPECT_EQ(2u, Journals().size());   // the restored one, being written, and the other
    Close();
    offers = Restart({IDNO});
    std::string second = first == "a.dic" ? "b.dic" : "a.dic";
    EXPECT_EQ(std::vector<std::string>{Offer(second.c_str())}, offers);
    EXPECT_TRUE(Journals().empty());
}

} // namespace

namespace {

// Without a folder the journal can be made in, the program goes on as before: the change is stored,
// Save writes it.
TEST_F(RecoveryTest, WithoutAFolderForTheJournalEditingAndSavingGoOn)
{
    std::string profile = m_dir + "\\missing\\deeper\\Tarvolen.ini";
    g_testApp.SetProfileFile(profile.c_str());
    std::string path = WriteDictionary("fr.dic", kFrench);
    ASSERT_TRUE(Start(path));
    Store(0, "Fermer");
    Doc()->GetNewWordsFrom(WriteDictionary("other.dic", {"Print|"}).c_str());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->m_recovery.GetJournalPath().IsEmpty());
    CScopedModalHandler none;
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(none.m_requests.empty());
    EXPECT_NE(std::string::npos, ReadFile(path).find("Close\r\nFermer\r\n"));
    EXPECT_NE(std::string::npos, ReadFile(path).find("Print\r\n"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_dir + "\\missing").c_str()));
}

} // namespace
