// Tests of the translation memory's list in the program: kept in the profile, changed in its dialog,
// read in the background with the files that cannot be read named and passed over.
#include "ProgramFixture.h"

#include "app/CMemoryFileList.h"
#include "app/CMemoryListDialog.h"
#include "app/CMemoryLoader.h"
#include "framework/dialogs/CScopedDialogDriver.h"
#include "res/DialogIds.h"
#include "res/resource.h"

namespace {

// Checks the memory's list of files where it is stored, edited and read: CMemoryFileList against
// the profile, the dialog through a scripted driver, and CMemoryLoader in the running program or
// as a loader of the test's own. Most tests save a list first and then call Start, which loads the
// listed files on a thread into the view's memory. Results must be awaited with WaitDelivered
// before sources or the message pane are looked at. Dialog tests set up their driver before
// sending the command, because the command returns after the dialog has closed.
typedef CScopedDialogDriver Driver;

class MemoryListTest : public ProgramTest
{
protected:
    // The memory's files as the view's memory holds them, once the load has been handed over.
    std::vector<std::string> LoadedNames()
    {
        // The wait comes before the sources are counted, since the load ends on another thread.
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns one.
        EXPECT_TRUE(g_testApp.GetMemoryLoader()->WaitDelivered(20000));
        std::vector<std::string> names;
        const CTranslationMemory& memory = View()->GetMemory().GetMemory();
        for (int i = 0; i < memory.GetSourceCount(); ++i)
            names.push_back(CMemorySuggestions::FileNameOf(memory.GetSource(i)->GetName()).GetString());
        return names;
    }
    // Writes the list box as one string, so that order, content and selection are compared at
    // once: each file name ends with ";" and the selected one has "*" before it. With a.dic and
    // b.dic listed and the second selected this gives "a.dic;b.dic*;". Without a selection
    // LB_GETCURSEL gives LB_ERR, which equals no index, so no star appears.
    std::string ListBoxText(CDialog& dlg)
    {
        std::string text;
        HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_MEMORY_FILES);
        int n = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is told no buffer size, so the paths a test lists must be shorter than
            // MAX_PATH.
            char item[MAX_PATH] = "";
            ::SendMessageA(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            text += CMemorySuggestions::FileNameOf(item).GetString();
            text += i == ::SendMessageA(hList, LB_GETCURSEL, 0, 0) ? "*;" : ";";
        }
        return text;
    }
    BOOL RemoveEnabled(CDialog& dlg) { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_MEMORY_REMOVE)); }
};

TEST_F(MemoryListTest, TheListIsKeptInTheProfileInItsOrder)
{
    ASSERT_TRUE(Start());
    // The paths are not in alphabetical order, so a list sorted on the way in or out would fail
    // the comparison.
    std::vector<CString> files = {"C:\\mem\\b.dic", "C:\\mem\\a.dic", "C:\\other\\c.dic"};
    ASSERT_TRUE(CMemoryFileList::Save(files));
    EXPECT_EQ(files, CMemoryFileList::Load());
    // The file itself is read as well, to pin the stored form: keys count from 1, so the third
    // path stands under File3.
    std::string ini = ReadFile(m_profile);
    EXPECT_NE(std::string::npos, ini.find("[Memory]")) << ini;
    EXPECT_NE(std::string::npos, ini.find("File3=C:\\other\\c.dic")) << ini;

    // A shorter list leaves no key of the longer one behind.
    ASSERT_TRUE(CMemoryFileList::Save({"C:\\mem\\a.dic"}));
    EXPECT_EQ(std::vector<CString>{"C:\\mem\\a.dic"}, CMemoryFileList::Load());
    ini = ReadFile(m_profile);
    EXPECT_EQ(std::string::npos, ini.find("File2")) << ini;
    EXPECT_EQ(std::string::npos, ini.find("c.dic")) << ini;

    ASSERT_TRUE(CMemoryFileList::Save({}));
    EXPECT_TRUE(CMemoryFileList::Load().empty());
}

TEST_F(MemoryListTest, AProfileEditedByHandLoadsEachFileOnce)
{
    // Of the four entries two remain: File2 is empty and is passed over, File3 differs from File1
    // in case alone and counts as the same file, and File4 loses the blanks around its path. The
    // spelling met first is the one kept.
    WriteFile("Tarvolen.ini", "[Memory]\r\nCount=4\r\nFile1=C:\\m\\a.dic\r\nFile2=\r\nFile3=c:\\M\\A.DIC\r\nFile4= C:\\m\\b.dic \r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ((std::vector<CString>{"C:\\m\\a.dic", "C:\\m\\b.dic"}), CMemoryFileList::Load());
}

TEST_F(MemoryListTest, TheDialogAddsAndRemovesAndOkKeepsTheListAndReadsIt)
{
    std::string a = WriteDictionary("a.dic", {"Open|Ouvrir"});
    std::string b = WriteDictionary("b.dic", {"Close|Fermer"});
    std::string c = WriteDictionary("c.dic", {"Save|Enregistrer"});
    ASSERT_TRUE(CMemoryFileList::Save({a.c_str()}));
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::vector<std::string>{"a.dic"}, LoadedNames());

    // The second choice is already in the list, which tries the duplicate between two real
    // additions.
    std::vector<std::string> chosen = {b, a, c};
    size_t nextChoice = 0;
    std::vector<std::string> seen;
    std::vector<BOOL> removable;
    // Runs while the dialog is open and records five states: at the start, after each of three
    // additions, and after the removal.
    Driver driver([&](CDialog& dlg) {
        seen.push_back(ListBoxText(dlg));
        for (int i = 0; i < 3; ++i) {
            Driver::Click(dlg, IDC_MEMORY_ADD);
            seen.push_back(ListBoxText(dlg));
        }
        ::SendDlgItemMessageA(dlg.m_hWnd, IDC_MEMORY_FILES, LB_SETCURSEL, 0, 0);
        // LB_SETCURSEL sends no selection notice to the dialog, so the click has to act on the
        // list box's current selection. Removing a.dic at index 0 moves the selection to b.dic,
        // which takes its place.
        Driver::Click(dlg, IDC_MEMORY_REMOVE);
        seen.push_back(ListBoxText(dlg));
        Driver::Click(dlg, IDOK);
    });
    // Each click on Add asks for a file and gets the next path of the list above. Other requests,
    // and any beyond the third file, are cancelled, so none waits for a user.
    driver.m_fnAnswer = [&](CModalRequest& req) -> INT_PTR {
        if (req.kind != CModalRequest::fileDialog || nextChoice >= chosen.size())
            return IDCANCEL;
        req.strPath = chosen[nextChoice++].c_str();
        return IDOK;
    };
    Command(ID_VIEW_TRANSLATIONMEMORY);
    EXPECT_EQ((std::vector<std::string>{"a.dic*;", "a.dic;b.dic*;",
                                        "a.dic*;b.dic;",   // a.dic again: not added, selected
                                        "a.dic;b.dic;c.dic*;", "b.dic*;c.dic;"}),
              seen);
    EXPECT_EQ((std::vector<CString>{b.c_str(), c.c_str()}), CMemoryFileList::Load());
    EXPECT_EQ((std::vector<std::string>{"b.dic", "c.dic"}), LoadedNames());
}

TEST_F(MemoryListTest, RemoveIsOnlyEnabledWithASelectionAndCancelKeepsNothing)
{
    std::string a = WriteDictionary("a.dic", {"Open|Ouvrir"});
    ASSERT_TRUE(CMemoryFileList::Save({a.c_str()}));
    ASSERT_TRUE(Start());
    std::vector<BOOL> enabled;
    Driver driver([&](CDialog& dlg) {
        // The dialog opens with its first entry selected, so Remove is enabled before anything is
        // clicked.
        enabled.push_back(RemoveEnabled(dlg));
        Driver::Click(dlg, IDC_MEMORY_REMOVE);
        enabled.push_back(RemoveEnabled(dlg));   // the list is empty now
        Driver::Click(dlg, IDCANCEL);
    });
    Command(ID_VIEW_TRANSLATIONMEMORY);
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), enabled);
    // The removal touched the dialog's own list; after Cancel the profile still holds the file.
    EXPECT_EQ(std::vector<CString>{a.c_str()}, CMemoryFileList::Load());
}

// A missing file and a file that is no dictionary are named in the message pane; the others are read.
TEST_F(MemoryListTest, FilesThatCannotBeReadAreNamedAndPassedOver)
{
    std::string good = WriteDictionary("good.dic", {"Save the file?|Enregistrer le fichier ?"});
    std::string text = WriteFile("notes.txt", "just some text\r\n");
    std::string missing = PathOf("gone.dic");
    // The readable file stands between the two bad ones, so the load must go on after a failure to
    // reach it.
    ASSERT_TRUE(CMemoryFileList::Save({missing.c_str(), good.c_str(), text.c_str()}));
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::vector<std::string>{"good.dic"}, LoadedNames());
    std::string message = Frame()->GetMessageText().GetString();
    EXPECT_EQ(0u, message.find("Memory files skipped: ")) << message;
    EXPECT_NE(std::string::npos, message.find("gone.dic")) << message;
    EXPECT_NE(std::string::npos, message.find("notes.txt")) << message;
    EXPECT_EQ(std::string::npos, message.find("good.dic")) << message;
}

TEST_F(MemoryListTest, ANewerLoadReplacesTheOneRunningAndUnchangedFilesAreNotReadAgain)
{
    std::string a = WriteDictionary("a.dic", {"Open|Ouvrir"});
    std::string b = WriteDictionary("b.dic", {"Close|Fermer"});
    ASSERT_TRUE(Start());
    // A loader apart from the program's own, so that its deliveries can be counted and their
    // sources compared.
    CMemoryLoader loader;
    std::vector<std::vector<std::shared_ptr<const CMemorySource> > > delivered;
    // Keeping the shared pointers holds the old sources alive, so a new source cannot turn up at
    // an old one's address and pass for it.
    auto fnKeep = [&](const CMemoryLoad& load) { delivered.push_back(load.arrSources); };
    ASSERT_TRUE(loader.Load({a.c_str()}, fnKeep));
    // Asked for before any wait, so the first load is still undelivered when this one takes its
    // place.
    ASSERT_TRUE(loader.Load({a.c_str(), b.c_str()}, fnKeep));
    ASSERT_TRUE(loader.WaitDelivered(20000));
    ASSERT_EQ(1u, delivered.size());   // the first load was given up
    ASSERT_EQ(2u, delivered[0].size());
    EXPECT_EQ("b.dic", CMemorySuggestions::FileNameOf(delivered[0][1]->GetName()));

    // The same files in reverse order: sources must be found again by file and not by position,
    // hence the crossed indexes below.
    ASSERT_TRUE(loader.Load({b.c_str(), a.c_str()}, fnKeep));
    ASSERT_TRUE(loader.WaitDelivered(20000));
    ASSERT_EQ(2u, delivered.size());
    ASSERT_EQ(2u, delivered[1].size());
    EXPECT_EQ(delivered[0][1], delivered[1][0]);   // the very source built before
    EXPECT_EQ(delivered[0][0], delivered[1][1]);

    // A file changed since is read again.
    WriteDictionary("a.dic", {"Open|Ouvrir", "Open a file|Ouvrir un fichier"});
    ASSERT_TRUE(loader.Load({a.c_str()}, fnKeep));
    ASSERT_TRUE(loader.WaitDelivered(20000));
    ASSERT_EQ(3u, delivered.size());
    EXPECT_NE(delivered[0][0], delivered[2][0]);
    EXPECT_EQ(2, delivered[2][0]->GetCount());
}

// The reading thread once made and dropped CStrings while the strings' pool was one for every thread: the
// UI thread's strings made meanwhile came out of blocks the thread was handing out too.
TEST_F(MemoryListTest, ReadingOnTheThreadLeavesTheUiThreadsStringsAlone)
{
    std::vector<std::string> entries;
    // So many entries keep the thread reading while the loop below makes its strings.
    for (int i = 0; i < 60000; ++i)
        entries.push_back("Entry " + std::to_string(i) + " of a long list|Eintrag " + std::to_string(i));
    std::string big = WriteDictionary("big.dic", entries);
    ASSERT_TRUE(Start());
    CMemoryLoader loader;
    std::vector<std::shared_ptr<const CMemorySource> > sources;
    ASSERT_TRUE(loader.Load({big.c_str()}, [&](const CMemoryLoad& load) { sources = load.arrSources; }));
    std::vector<CString> strings;
    int nRound = 0;
    // The limit on rounds ends the loop even if the load does not finish; the longer wait after it
    // then decides.
    while (loader.IsLoading() && nRound < 100000) {
        for (int i = 0; i < 64; ++i)
            strings.push_back(CString('x', 1 + (nRound + i) % 200));
        // Dropping old strings gives their memory back for reuse while the thread is at work. The
        // 65th round reaches 4160 strings and leaves 2112.
        if (strings.size() > 4096)
            strings.erase(strings.begin(), strings.begin() + 2048);
        loader.WaitDelivered(0);
        ++nRound;
    }
    ASSERT_TRUE(loader.WaitDelivered(20000));
    ASSERT_EQ(1u, sources.size());
    EXPECT_EQ(60000, sources[0]->GetCount());
    for (const CString& s : strings) {
        // Lengths were made from 1 to 200, so zero or less means a damaged string. Stopping here
        // also keeps a negative length from being cast to a huge size below.
        ASSERT_GT(s.GetLength(), 0);
        EXPECT_EQ(std::string(static_cast<size_t>(s.GetLength()), 'x'), s.GetString());
    }
}

} // namespace
