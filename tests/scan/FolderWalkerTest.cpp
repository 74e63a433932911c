// Tests of CFolderWalker: the mask language, MatchMask's own rules and walks of real folder trees.
#include "scan/CFolderWalker.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{

TEST(MatchMaskTest, Rules)
{
    struct Case
    {
        const char* pszName;
        const char* pszMask;
        BOOL bMatch;
    };
    const Case cases[] = {
        { "resource.rc", "Res*.RC", TRUE },   // case does not matter
        { "A.RC", "*.rc", TRUE },
        { "a.rc.rc", "*.rc", FALSE },         // the first '.' is the anchor; the mask ends too early
        { "Makefile", "*.*", TRUE },          // a '.' is added to a name without one
        { "readme", "*.txt", FALSE },
        { "readme", "readme.", TRUE },
        { "", "*", FALSE },                   // an empty name never matches
        { "", "", FALSE },
        { "anything", "", TRUE },             // an empty mask matches every name
        { "anything.x", "*", TRUE },
        { "abc", "a?c", TRUE },
        { "ac", "a?c", FALSE },
        { "abc", "a?", FALSE },
        { "abc", "abc*", TRUE },              // a final '*' matches the empty rest
        { "ab", "abc*", FALSE },
        { "abab.c", "*b.c", TRUE },           // a mismatch resumes at the next anchor
        { "abcbd", "a*bd", TRUE },
        { "abcbe", "a*bd", FALSE },
        { "test1.rc", "test*.rc", TRUE },
        { "atest1.rc", "test*.rc", FALSE },
        { "abc", "a*?", FALSE },              // the anchor after '*' is a literal character
        { "abc", "a**", FALSE },
        { "x.rc", "x.rc", TRUE },
        { "x.rcx", "x.rc", FALSE },
        { "x.r", "x.rc", FALSE },
        { "\xC9t\xC9.rc", "*.RC", TRUE },     // bytes above 0x7F pass through
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bMatch, CFolderWalker::MatchMask(c.pszName, c.pszMask))
            << "name '" << c.pszName << "' mask '" << c.pszMask << "'";
}

std::vector<std::string> Parse(const char* pszText, CString* pText = NULL)
{
    CMaskList list;
    list.m_strText = pszText;
    CFolderWalker::ParseMaskList(list);
    if (pText)
        *pText = list.m_strText;
    std::vector<std::string> masks;
    for (INT_PTR i = 0; i < list.m_arrMasks.GetSize(); ++i)
        masks.push_back((LPCSTR)list.m_arrMasks[i]);
    return masks;
}

TEST(ParseMaskListTest, Separators)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{ "*.rc", "*.h" }), Parse("*.rc; *.h"));
    EXPECT_EQ((V{ "a", "b", "c", "d" }), Parse("a,b;c d"));
    EXPECT_EQ((V{ "a", "b" }), Parse("  ,;a,,; b ;"));
    EXPECT_EQ(V{}, Parse("  ,; "));
}

TEST(ParseMaskListTest, EmptyTextMeansEveryFile)
{
    CString strText;
    EXPECT_EQ(std::vector<std::string>{ "*.*" }, Parse("", &strText));
    EXPECT_STREQ("*.*", strText);
}

TEST(ParseMaskListTest, Quotes)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{ "My Files;1*.rc", "*.h" }), Parse("\"My Files;1*.rc\" *.h"));
    EXPECT_EQ((V{ "a", "b c" }), Parse("a\"b c\""));      // a quote ends an unquoted mask
    EXPECT_EQ((V{ "ab", "c d", "e" }), Parse("ab\"c d\"e"));
    EXPECT_EQ((V{ "x", "open end" }), Parse("x \"open end")); // an unclosed quote runs to the end
    EXPECT_EQ(V{ "" }, Parse("\"\""));
}

TEST(ParseMaskListTest, AtMostFiftyMasks)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "m" + std::to_string(i) + " ";
    std::vector<std::string> masks = Parse(text.c_str());
    ASSERT_EQ(50u, masks.size());
    EXPECT_EQ("m0", masks.front());
    EXPECT_EQ("m49", masks.back());
}

class FolderWalkerTest : public ::testing::Test
{
protected:
    // Paths relative to the root, with '/' separators, in the order walked.
    std::vector<std::string> Walk(const char* pszMasks, BOOL bRecurse, const CString* pFolder = NULL)
    {
        CFolderWalker walker;
        walker.Start(pFolder ? *pFolder : CString(m_tree.Root().c_str()), pszMasks, bRecurse);
        return Collect(walker);
    }
    // The files found, and each folder that could not be listed as "! FOLDER ERROR".
    std::vector<std::string> Collect(CFolderWalker& walker)
    {
        std::vector<std::string> found;
        int nFound;
        while ((nFound = walker.Next()) != CFolderWalker::WALK_DONE)
        {
            CString strPath = walker.GetFilePath();
            EXPECT_EQ(0, strPath.Find(m_tree.Root().c_str()));
            CString strRelative = strPath.Mid((int)m_tree.Root().size() + 1);
            strRelative.Replace(CTestFolder::Separator(), '/');
            if (nFound == CFolderWalker::WALK_NOT_LISTED)
            {
                found.push_back("! " + std::string(strRelative) + " " + std::to_string(walker.GetError()));
                continue;
            }
            EXPECT_EQ(CFolderWalker::WALK_FILE, nFound);
            EXPECT_EQ(strPath, walker.GetCurrentFolder() + walker.GetFileName());
            EXPECT_EQ(SystemPathOf(strPath), walker.GetSystemPath());
            found.push_back((LPCSTR)strRelative);
        }
        return found;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    CTestFolder m_tree;
};

using V = std::vector<std::string>;

TEST_F(FolderWalkerTest, SubfoldersInAscendingCaseInsensitiveOrderDepthFirst)
{
    m_tree.WriteFile("top.rc", "");
    m_tree.WriteFile("b2/z.rc", "");
    m_tree.WriteFile("B/y.rc", "");
    m_tree.WriteFile("a/x.rc", "");
    m_tree.WriteFile("a/sub/w.rc", "");
    m_tree.WriteFile("a/Sub2/deep/v.rc", "");
    m_tree.MakeFolder("empty");
    EXPECT_EQ((V{ "top.rc", "a/x.rc", "a/sub/w.rc", "a/Sub2/deep/v.rc", "B/y.rc", "b2/z.rc" }),
              Walk("*.rc", TRUE));
}

TEST_F(FolderWalkerTest, OwnFilesBeforeSubfolders)
{
    const char* files[] = { "f1.rc", "f2.rc", "f3.rc", "s/g1.rc", "s/g2.rc" };
    for (const char* pszFile : files)
        m_tree.WriteFile(pszFile, "");
    V walked = Walk("", TRUE);
    ASSERT_EQ(5u, walked.size());
    EXPECT_EQ((V{ "f1.rc", "f2.rc", "f3.rc" }), Sorted(V(walked.begin(), walked.begin() + 3)));
    EXPECT_EQ((V{ "s/g1.rc", "s/g2.rc" }), Sorted(V(walked.begin() + 3, walked.end())));
}

TEST_F(FolderWalkerTest, WithoutSubfoldersOnlyTheFolderItself)
{
    m_tree.WriteFile("top.rc", "");
    m_tree.WriteFile("a/x.rc", "");
    m_tree.MakeFolder("dir.rc").c_str(); // a folder is never reported, whatever its name
    EXPECT_EQ(V{ "top.rc" }, Walk("*.rc", FALSE));
}

TEST_F(FolderWalkerTest, IncludeAndExcludeMasks)
{
    const char* files[] = { "a.rc", "b.h", "c.txt", "test1.rc", "Test2.RC", "Makefile", "my file.rc" };
    for (const char* pszFile : files)
        m_tree.WriteFile(pszFile, "");
    struct Case
    {
        const char* pszMasks;
        V expected;
    };
    const Case cases[] = {
        { "*.rc; *.h", { "Test2.RC", "a.rc", "b.h", "my file.rc", "test1.rc" } },
        { "*.rc ! test*.rc", { "a.rc", "my file.rc" } },
        { "*.rc ! ", {} },                        // nothing after the separator excludes every file
        { "", { "Makefile", "Test2.RC", "a.rc", "b.h", "c.txt", "my file.rc", "test1.rc" } },
        { " ! *.rc,*.h", { "Makefile", "c.txt" } }, // an empty include part is "*.*"
        { "\"my file.rc\"", { "my file.rc" } },
        { "*.rc!test*", {} },                     // '!' without blanks is a mask character
        { "*.* ! \"my file.rc\" make*", { "Test2.RC", "a.rc", "b.h", "c.txt", "test1.rc" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Sorted(Walk(c.pszMasks, FALSE))) << "masks '" << c.pszMasks << "'";
}

TEST_F(FolderWalkerTest, TrailingSeparatorGivesTheSameWalk)
{
    m_tree.WriteFile("top.rc", "");
    m_tree.WriteFile("a/x.rc", "");
    CString strWithSeparator = (m_tree.Root() + CTestFolder::Separator()).c_str();
    EXPECT_EQ(Walk("", TRUE), Walk("", TRUE, &strWithSeparator));
    CFolderWalker walker;
    walker.Start(strWithSeparator, "", FALSE);
    EXPECT_EQ(strWithSeparator, walker.GetCurrentFolder());
}

// A missing folder used to yield nothing without a word; it is named as a folder that cannot be listed.
TEST_F(FolderWalkerTest, AMissingFolderIsNamed)
{
    CString strMissing = m_tree.Path("missing").c_str();
    EXPECT_EQ(V{ "! missing " + std::to_string(ERROR_PATH_NOT_FOUND) }, Walk("", TRUE, &strMissing));
    CString strFile = m_tree.WriteFile("file.rc", "").c_str();
    V walked = Walk("", TRUE, &strFile);
    ASSERT_EQ(1u, walked.size());
    EXPECT_EQ(0u, walked[0].find("! file.rc "));
}

// An unreadable folder used to be passed over in silence (an unreadable file is named): it is named
// with the reason, and the walk goes on with the next folder. Held without sharing, a folder cannot be
// listed even by root.
TEST_F(FolderWalkerTest, AFolderThatCannotBeListedIsNamedAndTheWalkGoesOn)
{
    m_tree.WriteFile("a/x.rc", "");
    m_tree.WriteFile("b/y.rc", "");
    m_tree.WriteFile("b/sub/z.rc", "");
    m_tree.WriteFile("c/w.rc", "");
    HANDLE hFolder = ::CreateFileA(m_tree.Path("b").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFolder);
    V walked = Walk("*.rc", TRUE);
    ::CloseHandle(hFolder);
    EXPECT_EQ((V{ "a/x.rc", "! b " + std::to_string(ERROR_SHARING_VIOLATION), "c/w.rc" }), walked);
    EXPECT_EQ((V{ "a/x.rc", "b/y.rc", "b/sub/z.rc", "c/w.rc" }), Walk("*.rc", TRUE));
}

#ifndef _WIN32
// A folder without read permission: named with "access denied". Root reads every folder, so the walk
// runs in a child process that has given root up.
TEST_F(FolderWalkerTest, AFolderWithoutPermissionIsNamed)
{
    m_tree.WriteFile("a/x.rc", "");
    m_tree.WriteFile("b/y.rc", "");
    m_tree.WriteFile("c/w.rc", "");
    ASSERT_EQ(0, chmod(m_tree.Path("b").c_str(), 0));
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0)
    {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        std::string out;
        for (const std::string& item : Walk("*.rc", TRUE))
            out += item + "\n";
        ssize_t nWritten = write(fds[1], out.data(), out.size());
        _exit(nWritten == (ssize_t)out.size() ? 0 : 3);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof(buf))) > 0)
        out.append(buf, (size_t)n);
    close(fds[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    chmod(m_tree.Path("b").c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    EXPECT_EQ("a/x.rc\n! b " + std::to_string(ERROR_ACCESS_DENIED) + "\nc/w.rc\n", out);
}
#endif

TEST_F(FolderWalkerTest, StaysOverOnceDoneAndRestartsCleanly)
{
    m_tree.WriteFile("top.rc", "");
    m_tree.WriteFile("a/x.rc", "");
    m_tree.WriteFile("b/y.rc", "");
    CFolderWalker walker;
    walker.Start(m_tree.Root().c_str(), "", TRUE);
    EXPECT_EQ((V{ "top.rc", "a/x.rc", "b/y.rc" }), Collect(walker));
    // A finished walk used to list its last folder again on the next call.
    EXPECT_EQ(0, walker.Next());
    EXPECT_EQ(0, walker.Next());

    // A walk abandoned half-way must not leave its pending folders to the next one.
    walker.Start(m_tree.Root().c_str(), "", TRUE);
    ASSERT_EQ(1, walker.Next());
    walker.Start(m_tree.Path("b").c_str(), "", TRUE);
    EXPECT_EQ(V{ "b/y.rc" }, Collect(walker));
}

#ifdef _WIN32
// The "\\?\" form lifts MAX_PATH only for the paths that need it; a shorter path keeps its own form.
TEST(ForSystemCallTest, OnlyLongPathsTakeTheLongForm)
{
    const CWideString longName(300, L'x');
    const struct
    {
        CWideString path;
        CWideString expected;
    } cases[] = {
        { L"C:\\short\\a.rc", L"C:\\short\\a.rc" },
        { L"C:\\" + longName, L"\\\\?\\C:\\" + longName },
        { L"C:\\a\\..\\b/" + longName, L"\\\\?\\C:\\b\\" + longName },         // made full first
        { L"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + longName },
        { L"\\\\?\\C:\\" + longName, L"\\\\?\\C:\\" + longName },              // already in it
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.expected == ForSystemCall(c.path)) << c.path.size();
}
#endif

TEST(IsLinkedFolderTest, ReparseTags)
{
    const struct
    {
        DWORD dwAttributes;
        DWORD dwTag;
        BOOL bLinked;
    } cases[] = {
        { FILE_ATTRIBUTE_DIRECTORY, 0, FALSE },                                           // a plain folder
        { FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK, FALSE },                      // no reparse point: the tag is no tag
        { FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, TRUE },
        { FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT, TRUE }, // a junction
        { FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0, TRUE },             // Wine's symbolic links
        { FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0x9000601Au, FALSE },  // a cloud-files folder
        { FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0x80000013u, FALSE },  // a deduplicated one
    };
    for (const auto& c : cases)
    {
        WIN32_FIND_DATA data;
        memset(&data, 0, sizeof(data));
        data.dwFileAttributes = c.dwAttributes;
        data.dwReserved0 = c.dwTag;
        EXPECT_EQ(c.bLinked, CFolderWalker::IsLinkedFolder(data)) << std::hex << c.dwAttributes << " " << c.dwTag;
    }
}

// Links to folders used to be followed: "loop -> ." and "up -> .." beside each other made the walk
// exponential. A linked folder is not descended into; a link given as the folder itself is walked.
TEST_F(FolderWalkerTest, LinkedFoldersAreNotDescendedInto)
{
    m_tree.WriteFile("top.rc", "");
    m_tree.WriteFile("a/x.rc", "");
    m_tree.WriteFile("other/y.rc", "");
    if (!m_tree.MakeLink("a/loop", ".", TRUE))
        GTEST_SKIP() << "symbolic links cannot be made here";
    ASSERT_TRUE(m_tree.MakeLink("a/up", "..", TRUE));
    ASSERT_TRUE(m_tree.MakeLink("a/sideways", "../other", TRUE));
    EXPECT_EQ((V{ "top.rc", "a/x.rc", "other/y.rc" }), Walk("*.rc", TRUE));

    // Given as the folder to walk, a link is followed like any folder.
    CString strLink = m_tree.Path("a/sideways").c_str();
    if (::GetFileAttributesA(strLink + CTestFolder::Separator() + "y.rc") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "links made by this system cannot be followed here (Wine)";
    CFolderWalker walker;
    walker.Start(strLink, "", TRUE);
    ASSERT_EQ(1, walker.Next());
    EXPECT_STREQ("y.rc", walker.GetFileName());
    EXPECT_EQ(0, walker.Next());
}

// A link to a file is scanned as the file; one leading nowhere is not listed at all.
TEST_F(FolderWalkerTest, LinkedFilesAreListedAsFiles)
{
    m_tree.WriteFile("a.rc", "");
    if (!m_tree.MakeLink("b.rc", "a.rc", FALSE))
        GTEST_SKIP() << "symbolic links cannot be made here";
#ifndef _WIN32
    // (Windows lists a link leading nowhere; the scan then names it as a file it cannot read.)
    ASSERT_TRUE(m_tree.MakeLink("c.rc", "missing.rc", FALSE));
#endif
    if (::GetFileAttributesA(m_tree.Path("b.rc").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "links made by this system cannot be followed here (Wine)";
    EXPECT_EQ((V{ "a.rc", "b.rc" }), Sorted(Walk("*.rc", FALSE)));
}

#ifdef __linux__
// A folder reached a second time (here through a bind mount of the tree into itself, where no link
// shows) is listed only once.
TEST_F(FolderWalkerTest, NoFolderIsListedTwice)
{
    m_tree.WriteFile("a/x.rc", "");
    CString strMountPoint = m_tree.MakeFolder("b").c_str();
    // A mount namespace of this process's own, so that nothing is seen outside it.
    if (unshare(CLONE_NEWNS) != 0 || mount(NULL, "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0 ||
        mount(m_tree.Root().c_str(), strMountPoint, NULL, MS_BIND, NULL) != 0)
        GTEST_SKIP() << "folders cannot be mounted here";
    V walked = Walk("*.rc", TRUE);
    umount(strMountPoint);
    EXPECT_EQ(V{ "a/x.rc" }, walked);
}
#endif

} // namespace
