// Tests of CFolderScan: the files of a walk scanned in order, progress at most ten times a second,
// and trees with binary, very long and unreadable files scanned to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTree.h"
#include "dictionary/CDictionary.h"
#include "scan/CFolderScan.h"

namespace {

// Copies the source texts out in index order, so a comparison with an expected list checks the
// order of the entries as well as their text.
std::vector<std::string> Sources(const CDictionary& dict)
{
    std::vector<std::string> texts;
    for (int i = 0; i < dict.m_nCount; ++i)
        texts.push_back((LPCSTR)dict.m_arrSource[i]);
    return texts;
}

// Progress with a scripted clock: the n-th call of Now() gives times[n].
class CScriptedProgress : public CScanProgress
{
public:
    explicit CScriptedProgress(std::vector<DWORD> times) : m_times(std::move(times)) {}
    // Once the script is used up, the last time is repeated, so extra calls see a clock that
    // stands still. The list must hold at least one time, because back() on an empty vector is
    // undefined.
    DWORD Now() override { return m_nCall < m_times.size() ? m_times[m_nCall++] : m_times.back(); }
    void OnProgress(int nFiles, const CString& strFolder) override
    {
        m_reports.push_back(nFiles);
        m_folders.push_back((LPCSTR)strFolder);
    }
    std::vector<DWORD> m_times;
    size_t m_nCall = 0;
    std::vector<int> m_reports;
    std::vector<std::string> m_folders;
};

TEST(CFolderScan, ScansEveryMatchingFileInWalkOrderWithAndWithoutReadingAhead)
{
    CTestTree tree;
    tree.WriteFile("top.rc", "${Top}\n");
    tree.WriteFile("a/x.rc", "${X} ${Shared}\n");
    tree.WriteFile("B/y.rc", "${Y}\n${Shared}\n");
    tree.WriteFile("b2/z.h", "${Z}\n");
    tree.WriteFile("b2/skip.txt", "${Skipped}\n");
    for (int nReaders : {0, 1, -1}) {
        for (BOOL bRecurse : {FALSE, TRUE}) {
            // A fresh dictionary and handler for each run keep entries and requests of one
            // combination out of the next.
            CDictionary dict;
            CScopedModalHandler modal;
            int nFiles = CFolderScan(nReaders).Run(dict, tree.Root(), "*.rc *.h", bRecurse);
            std::vector<std::string> expected = {"Top"};
            // The walk takes top.rc, a/x.rc, B/y.rc and b2/z.h, which makes four files. Shared
            // stands in two of them but is expected once, at its first place, and skip.txt matches
            // neither mask.
            if (bRecurse)
                expected = {"Top", "X", "Shared", "Y", "Z"};
            EXPECT_EQ(bRecurse ? 4 : 1, nFiles) << nReaders;
            EXPECT_EQ(expected, Sources(dict)) << nReaders;
            EXPECT_TRUE(modal.m_requests.empty());
        }
    }
}

TEST(CFolderScan, ReportsProgressAfterTheFirstFileThenAtMostEveryTenthOfASecond)
{
    CTestTree tree;
    for (int i = 0; i < 10; ++i)
        tree.WriteFile(("f" + std::to_string(i) + ".rc").c_str(), "${T" + std::to_string(i) + "}\n");
    // The clock after each of the ten files.
    CScriptedProgress progress({1000, 1050, 1099, 1100, 1150, 1199, 1200, 1500, 1501, 1600});
    CDictionary dict;
    EXPECT_EQ(10, CFolderScan(0).Run(dict, tree.Root(), "", FALSE, &progress));
    // File 1 reports at 1000. Files 2 and 3 come 50 and 99 ms later and stay silent, file 4
    // reports at exactly 100 ms, file 7 at 1200, file 8 at 1500, and file 10 at 1600.
    EXPECT_EQ((std::vector<int>{1, 4, 7, 8, 10}), progress.m_reports);
    // The folder is reported with its trailing separator, which Root() lacks.
    std::string folder = std::string(tree.Root()) + CTestTree::Separator();
    for (const std::string& f : progress.m_folders)
        EXPECT_EQ(folder, f);
    EXPECT_EQ(10, dict.m_nCount);
}

TEST(CFolderScan, AFolderWithNothingToScanReportsNothing)
{
    CTestTree tree;
    CScriptedProgress progress({0});
    CDictionary dict;
    EXPECT_EQ(0, CFolderScan().Run(dict, tree.Path("missing"), "*.rc", TRUE, &progress));
    EXPECT_TRUE(progress.m_reports.empty());
    EXPECT_EQ(0, dict.m_nCount);
}

TEST(CFolderScan, BinaryLongAndUnreadableFilesDoNotStopTheScan)
{
    CTestTree tree;
    tree.WriteFile("1-first.rc", "${Before}\n");
    // The length is given because the data begins with a zero byte: built from the bare literal,
    // the string would be empty.
    std::string binary("\x00\x01${Bin\x00ary}\xff\xfe${Second}\x00", 24);
    tree.WriteFile("2-binary.rc", binary);
    // Both markers share one line with 200000 characters between them, so finding LongEnd shows
    // that the line was scanned to its end.
    std::string longLine = "${LongStart}" + std::string(200000, 'x') + "${LongEnd}\n";
    tree.WriteFile("3-long.rc", longLine);
    CString locked = tree.WriteFile("4-locked.rc", "${Locked}\n");
    tree.WriteFile("5-last.rc", "${After}\n");
#ifdef _WIN32
    // Opened without sharing: nobody else can read it while the scan runs.
    HANDLE hLock = ::CreateFileA(locked, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLock);
#endif
    for (int nReaders : {0, -1}) {
        CDictionary dict;
        CScopedModalHandler modal;   // any message is answered OK
        // The count includes the locked file on Windows, although its text is never read.
        EXPECT_EQ(5, CFolderScan(nReaders).Run(dict, tree.Root(), "*.rc", FALSE));
        std::vector<std::string> texts = Sources(dict);
        auto has = [&](const char* text) {
            for (const std::string& t : texts)
                if (t == text)
                    return true;
            return false;
        };
        EXPECT_TRUE(has("Before")) << nReaders;
        EXPECT_TRUE(has("Second")) << nReaders;
        EXPECT_TRUE(has("LongStart")) << nReaders;
        EXPECT_TRUE(has("LongEnd")) << nReaders;
        EXPECT_TRUE(has("After")) << nReaders;
        // First and last entries are pinned to the first and last files, while the texts between
        // are only looked up.
        EXPECT_EQ("Before", texts.front()) << nReaders;
        EXPECT_EQ("After", texts.back()) << nReaders;
#ifdef _WIN32
        // Only Windows holds the lock, so elsewhere the file is readable and this check would not
        // apply.
        EXPECT_FALSE(has("Locked")) << nReaders;
#endif
    }
#ifdef _WIN32
    ::CloseHandle(hLock);
#endif
}

}  // namespace
