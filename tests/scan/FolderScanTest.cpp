// Tests of CFolderScan: the files of a walk scanned in order, progress at most ten times a second,
// and trees with binary, very long and unreadable files scanned to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "dictionary/CDictionary.h"
#include "scan/CFolderScan.h"
#include "scan/ScanContents.h"

namespace {

std::vector<std::string> Sources(const CDictionary& dict)
{
    std::vector<std::string> texts;
    for (int i = 0; i < dict.GetCount(); ++i)
        texts.push_back((LPCSTR)dict.GetSource(i));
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
    CTestFolder tree;
    tree.WriteFile("top.rc", "${Top}\n");
    tree.WriteFile("a/x.rc", "${X} ${Shared}\n");
    tree.WriteFile("B/y.rc", "${Y}\n${Shared}\n");
    tree.WriteFile("b2/z.h", "${Z}\n");
    tree.WriteFile("b2/skip.txt", "${Skipped}\n");
    for (int nReaders : {0, 1, -1}) {
        for (BOOL bRecurse : {FALSE, TRUE}) {
            CDictionary dict;
            CScopedModalHandler modal;
            int nFiles = CFolderScan(nReaders).Run(dict, tree.Root().c_str(), "*.rc *.h", bRecurse);
            std::vector<std::string> expected = {"Top"};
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
    CTestFolder tree;
    for (int i = 0; i < 10; ++i)
        tree.WriteFile(("f" + std::to_string(i) + ".rc").c_str(), "${T" + std::to_string(i) + "}\n");
    // The clock after each of the ten files.
    CScriptedProgress progress({1000, 1050, 1099, 1100, 1150, 1199, 1200, 1500, 1501, 1600});
    CDictionary dict;
    EXPECT_EQ(10, CFolderScan(0).Run(dict, tree.Root().c_str(), "", FALSE, &progress));
    EXPECT_EQ((std::vector<int>{1, 4, 7, 8, 10}), progress.m_reports);
    std::string folder = tree.Root() + CTestFolder::Separator();
    for (const std::string& f : progress.m_folders)
        EXPECT_EQ(folder, f);
    EXPECT_EQ(10, dict.GetCount());
}

TEST(CFolderScan, AFolderWithNothingToScanReportsNothing)
{
    CTestFolder tree;
    CScriptedProgress progress({0});
    CDictionary dict;
    EXPECT_EQ(0, CFolderScan().Run(dict, tree.Path("missing").c_str(), "*.rc", TRUE, &progress));
    EXPECT_TRUE(progress.m_reports.empty());
    EXPECT_EQ(0, dict.GetCount());
}

TEST(CFolderScan, BinaryLongAndUnreadableFilesDoNotStopTheScan)
{
    CTestFolder tree;
    tree.WriteFile("1-first.rc", "${Before}\n");
    std::string binary("\x00\x01${Bin\x00ary}\xff\xfe${Second}\x00", 24);
    tree.WriteFile("2-binary.rc", binary);
    std::string longLine = "${LongStart}" + std::string(200000, 'x') + "${LongEnd}\n";
    tree.WriteFile("3-long.rc", longLine);
    CString locked = tree.WriteFile("4-locked.rc", "${Locked}\n").c_str();
    tree.WriteFile("5-last.rc", "${After}\n");
#ifdef _WIN32
    // Opened without sharing: nobody else can read it while the scan runs.
    HANDLE hLock = ::CreateFileA(locked, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLock);
#endif
    for (int nReaders : {0, -1}) {
        CDictionary dict;
        CScopedModalHandler modal;   // any message is answered OK
        EXPECT_EQ(5, CFolderScan(nReaders).Run(dict, tree.Root().c_str(), "*.rc", FALSE));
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
        EXPECT_EQ("Before", texts.front()) << nReaders;
        EXPECT_EQ("After", texts.back()) << nReaders;
#ifdef _WIN32
        EXPECT_FALSE(has("Locked")) << nReaders;
#endif
    }
#ifdef _WIN32
    ::CloseHandle(hLock);
#endif
}

// What the scan could not take goes into the report, in walk order, and nothing of it is asked one by
// one: a file and a folder that cannot be opened, and a text of a UTF-16 file that the code page lacks.
TEST(CFolderScan, TheReportNamesWhatCouldNotBeTaken)
{
    CTestFolder tree;
    tree.WriteFile("1-first.rc", "${Before}\n");
    CString strLocked = tree.WriteFile("2-locked.rc", "${Locked}\n").c_str();
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"${Fine}\r\n${Za\u017C\u00F3\u0142\u0107}\r\n"))
        utf16 += std::string{(char)(c & 0xFF), (char)(c >> 8)};
    CString strUnicode = tree.WriteFile("3-unicode.rc", utf16).c_str();
    CString strFolder = tree.MakeFolder("sub").c_str();
    tree.WriteFile("sub/x.rc", "${In sub}\n");
    tree.WriteFile("z/after.rc", "${After}\n");
    CFile lock;
    ASSERT_TRUE(lock.Open(strLocked, CFile::modeRead | CFile::shareExclusive));
    HANDLE hFolder = ::CreateFileA(strFolder, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFolder);
    for (int nReaders : {0, -1}) {
        CDictionary dict;
        CScopedModalHandler modal;
        CScanReport report;
        EXPECT_EQ(4, CFolderScan(nReaders).Run(dict, tree.Root().c_str(), "*.rc", TRUE, NULL, &report));
        EXPECT_EQ((std::vector<std::string>{"Before", "Fine", "After"}), Sources(dict));
        EXPECT_TRUE(modal.m_requests.empty());
        const std::vector<CScanProblem>& problems = report.GetProblems();
        ASSERT_EQ(3u, problems.size()) << (LPCSTR)report.Describe();
        EXPECT_EQ(CScanProblem::FILE_NOT_READ, problems[0].nKind);
        EXPECT_EQ(strLocked, problems[0].strPath);
        EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, problems[0].dwError);
        EXPECT_EQ(CScanProblem::TEXT_NOT_HELD, problems[1].nKind);
        EXPECT_EQ(2, problems[1].nLine);
        EXPECT_EQ(3, problems[1].lost.GetCount());
        EXPECT_EQ(CScanProblem::FOLDER_NOT_LISTED, problems[2].nKind);
        EXPECT_EQ(strFolder, problems[2].strPath);
        EXPECT_EQ("Not everything could be scanned:\n\n" + std::string(strLocked) +
                      ": cannot be read: in use by another process\n" + std::string(strUnicode) +
                      ", line 2: U+017C, U+0142 and U+0107 are not in code page 1252; the text is not added\n" +
                      std::string(strFolder) + ": folder cannot be read: in use by another process\n",
                  std::string(report.Describe()));
    }
    ::CloseHandle(hFolder);

    // Past ten problems the rest are counted.
    CScanReport many;
    for (int i = 0; i < 12; ++i)
        many.Add(CScanProblem::FILE_NOT_READ, ("f" + std::to_string(i)).c_str(), ERROR_ACCESS_DENIED);
    CString strMany = many.Describe();
    EXPECT_NE(-1, strMany.Find("f9: cannot be read: access denied\n... and 2 more.\n")) << (LPCSTR)strMany;
    EXPECT_EQ(-1, strMany.Find("f10"));
    EXPECT_EQ(CScanProblem::NAME_NOT_USABLE, CScanReport::KindOf(FALSE, ERROR_INVALID_NAME));
    EXPECT_EQ(CScanProblem::NAME_NOT_USABLE, CScanReport::KindOf(TRUE, ERROR_INVALID_NAME));
}

// Writes a file under folders of 100 characters each, so that its path is far longer than MAX_PATH;
// returns its path as shown.
CString WriteDeepFile(const CTestFolder& tree, int nFolders, const std::string& bytes)
{
    CString strPath = tree.Root().c_str();
    for (int i = 0; i < nFolders; ++i)
        strPath += CTestFolder::Separator() + CString((char)('a' + i), 100);
    strPath += CTestFolder::Separator();
    strPath += "deep.rc";
#ifdef _WIN32
    // The plain calls stop at MAX_PATH: the folders are made with the "\\?\" form.
    CWideString path = L"\\\\?\\" + AnsiToWide(tree.Root().c_str());
    for (int i = 0; i < nFolders; ++i) {
        path += L"\\" + CWideString(100, (WCHAR)(L'a' + i));
        ::CreateDirectoryW(path.c_str(), NULL);
    }
    path += L"\\deep.rc";
    HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD dwWritten = 0;
    ::WriteFile(hFile, bytes.data(), (DWORD)bytes.size(), &dwWritten, NULL);
    ::CloseHandle(hFile);
#else
    tree.WriteFile((LPCSTR)strPath.Mid((int)tree.Root().size() + 1), bytes);
#endif
    return strPath;
}

#ifdef _WIN32
void RemoveDeepFile(const CTestFolder& tree, int nFolders)
{
    CWideString path = L"\\\\?\\" + AnsiToWide(tree.Root().c_str());
    std::vector<CWideString> folders;
    for (int i = 0; i < nFolders; ++i) {
        path += L"\\" + CWideString(100, (WCHAR)(L'a' + i));
        folders.push_back(path);
    }
    ::DeleteFileW((path + L"\\deep.rc").c_str());
    for (size_t i = folders.size(); i-- > 0;)
        ::RemoveDirectoryW(folders[i].c_str());
}
#endif

// Files whose path is longer than MAX_PATH used to be passed over in silence under Wine; names with a
// newline or a byte that is not UTF-8 are a file system's own names and are scanned as any other
// (where the system can make them).
TEST(CFolderScan, LongPathsAndUnusualNamesAreScanned)
{
    CTestFolder tree;
    tree.WriteFile("top.rc", "${Top}\n");
    CString strDeep = WriteDeepFile(tree, 3, "${Deep}\n");
    ASSERT_GT(strDeep.GetLength(), MAX_PATH);
    std::vector<std::string> expected = {"Top", "Deep"};
#ifndef _WIN32
    tree.WriteFile("new\nline.rc", "${Newline}\n");
    tree.WriteFile("bad\xFF" "byte.rc", "${Not UTF-8}\n");
    expected = {"Newline", "Not UTF-8", "Top", "Deep"};
#endif
    for (int nReaders : {0, -1}) {
        CDictionary dict;
        CScanReport report;
        CScopedModalHandler modal;
        CFolderScan(nReaders).Run(dict, tree.Root().c_str(), "*.rc", TRUE, NULL, &report);
        std::vector<std::string> texts = Sources(dict);
        std::sort(texts.begin(), texts.end() - 1);
        std::sort(expected.begin(), expected.end() - 1);
        EXPECT_EQ(expected, texts) << nReaders;
        EXPECT_TRUE(report.IsEmpty()) << (LPCSTR)report.Describe();

        // The long path opens by itself too.
        CDictionary one;
        EXPECT_TRUE(ScanFileInto(one, strDeep));
        EXPECT_EQ(1, one.GetCount());
    }
#ifdef _WIN32
    RemoveDeepFile(tree, 3);
#endif
}

}  // namespace
