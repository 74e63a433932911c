// Tests of the kernel calls the core relies on, run against Win32 under Wine and against the POSIX shim
// natively, so that both builds are held to the same meaning.
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {

// gtest builds a new fixture for each test, so every test starts from the same tree: four files,
// one of them empty, and an empty folder "sub". The wildcard rows list this tree in full, so an
// entry added in SetUp also has to be added to the "*" and "*.*" rows.
class ShimTest : public testing::Test {
protected:
    CTestFolder m_dir;
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-built
        // tree.
        ASSERT_FALSE(m_dir.Root().empty());
        // The five bytes matter: one test checks the size 5, another follows the text "12345"
        // through two moves.
        ASSERT_TRUE(WriteFileBytes(m_dir.Path("alpha.rc"), "12345"));
        ASSERT_TRUE(WriteFileBytes(m_dir.Path("beta.rc"), ""));
        ASSERT_TRUE(WriteFileBytes(m_dir.Path("gamma.txt"), "g"));
        ASSERT_TRUE(WriteFileBytes(m_dir.Path("README"), "r"));
        ASSERT_TRUE(CreateDirectoryA(m_dir.Path("sub").c_str(), NULL));
    }

    // Every name FindFirstFile/FindNextFile report for a pattern in the temp folder.
    std::set<std::string> Find(const std::string& pattern, DWORD* pError = NULL)
    {
        // A set, because the order in which a file system lists its entries is not fixed. On
        // return pError holds the error of the first call if that failed, otherwise the error that
        // ended the loop.
        std::set<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(m_dir.Path(pattern).c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) {
            if (pError != NULL)
                *pError = GetLastError();
            return names;
        }
        // The first call has already filled fd with a match, so the name is taken before the next
        // one is asked for.
        do {
            names.insert(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        // Read before FindClose, which may change the thread's last error.
        if (pError != NULL)
            *pError = GetLastError();
        FindClose(h);
        return names;
    }
};

TEST_F(ShimTest, FindFirstFileMatchesWildcardsAndReportsDotEntries)
{
    typedef std::set<std::string> Names;
    struct Row {
        const char* pattern;
        Names expected;
    };
    // A star may match nothing: "*a*.rc" takes beta.rc with "bet" for the first star and an empty
    // second one. gamma.txt has the letter but not the ending.
    const Row rows[] = {
        {"*", {".", "..", "alpha.rc", "beta.rc", "gamma.txt", "README", "sub"}},
        {"*.*", {".", "..", "alpha.rc", "beta.rc", "gamma.txt", "README", "sub"}},   // also names without a dot
        {"*.rc", {"alpha.rc", "beta.rc"}},
        {"?eta.rc", {"beta.rc"}},
        {"a*", {"alpha.rc"}},
        {"*a*.rc", {"alpha.rc", "beta.rc"}},
        {"gamma.txt", {"gamma.txt"}},
        {"s?b", {"sub"}},
    };
    for (const Row& r : rows) {
        DWORD dwError = 0;
        EXPECT_EQ(r.expected, Find(r.pattern, &dwError)) << r.pattern;
        // This error shows that the search found something and then ran out; a pattern without any
        // match gives ERROR_FILE_NOT_FOUND instead.
        EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, dwError) << r.pattern;
    }
}

TEST_F(ShimTest, FindDataDescribesTheEntry)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(m_dir.Path("alpha.rc").c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_STREQ("alpha.rc", fd.cFileName);
    // The size comes as two 32-bit halves, so a 5-byte file has 5 in the low one and 0 in the high
    // one.
    EXPECT_EQ(5u, fd.nFileSizeLow);
    EXPECT_EQ(0u, fd.nFileSizeHigh);
    EXPECT_EQ(0u, fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // A pattern without wildcards names a single entry, so the second call already ends the
    // search.
    EXPECT_FALSE(FindNextFileA(h, &fd));
    EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
    EXPECT_TRUE(FindClose(h));

    h = FindFirstFileA(m_dir.Path("sub").c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_NE(0u, fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST_F(ShimTest, FindFirstFileFailures)
{
    DWORD dwError = 0;
    // The folder exists but nothing in it matches; the next search names a folder that does not
    // exist, and callers can tell the two apart by the error.
    EXPECT_TRUE(Find("*.xyz", &dwError).empty());
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, dwError);
    EXPECT_TRUE(Find(std::string("nowhere") + TEST_SEP + "*", &dwError).empty());
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, dwError);
}

TEST_F(ShimTest, GetFileAttributes)
{
    DWORD dw = GetFileAttributesA(m_dir.Path("alpha.rc").c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, dw);
    EXPECT_EQ(0u, dw & FILE_ATTRIBUTE_DIRECTORY);
    dw = GetFileAttributesA(m_dir.Path("sub").c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, dw);
    EXPECT_NE(0u, dw & FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(m_dir.Path("missing").c_str()));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    // Here the parent folder is missing too, which changes the error from file not found to path
    // not found.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(m_dir.Path("missing" TEST_SEP "x").c_str()));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, GetLastError());
}

TEST_F(ShimTest, MoveFileExReplacesOnlyWhenAsked)
{
    std::string a = m_dir.Path("alpha.rc"), g = m_dir.Path("gamma.txt");
    // Without the replace flag an existing target refuses the move and keeps its content. The
    // source stays as well, which the next move depends on.
    EXPECT_FALSE(MoveFileExA(a.c_str(), g.c_str(), 0));
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_EQ("g", m_dir.Read("gamma.txt"));
    EXPECT_TRUE(MoveFileExA(a.c_str(), g.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ("12345", m_dir.Read("gamma.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(a.c_str()));
    // The source went away with the move above, so the missing source is reported although the
    // target exists and may be replaced.
    EXPECT_FALSE(MoveFileExA(a.c_str(), g.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    // No flag is needed, as the name is free in "sub". gamma.txt now carries the bytes that began
    // in alpha.rc.
    EXPECT_TRUE(MoveFileExA(g.c_str(), m_dir.Path("sub" TEST_SEP "moved").c_str(), 0));
    EXPECT_EQ("12345", m_dir.Read("sub" TEST_SEP "moved"));
}

TEST_F(ShimTest, CreateFileDispositions)
{
    std::string path = m_dir.Path("new.bin");
    // The share mode of 0 keeps other opens out while the handle lives, so each handle is closed
    // before the path is opened again.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "abc", 3, &n, NULL));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(3u, GetFileSize(h, NULL));
    CloseHandle(h);

    // CREATE_NEW on an existing file gives ERROR_FILE_EXISTS, while moves and folder creation
    // report ERROR_ALREADY_EXISTS for a taken name.
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL));
    EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, GetLastError());

    // OPEN_ALWAYS succeeds on an existing file and still sets the last error, so the handle tells
    // success and the error tells whether the file was there before.
    h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
    char buf[8] = {0};
    EXPECT_TRUE(ReadFile(h, buf, sizeof(buf), &n, NULL));
    EXPECT_EQ(3u, n);
    // The file holds "abc": from offset 1 one byte gives 'b', the next read gets the remaining
    // 'c', and the one after that gets nothing.
    EXPECT_EQ(1u, SetFilePointer(h, 1, NULL, FILE_BEGIN));
    EXPECT_TRUE(ReadFile(h, buf, 1, &n, NULL));
    EXPECT_EQ('b', buf[0]);
    EXPECT_TRUE(ReadFile(h, buf, 8, &n, NULL));   // what is left, then 0 bytes at the end
    EXPECT_EQ(1u, n);
    // The end of the file is a success with a count of 0, so a reading loop has to test the count
    // and not just the result.
    EXPECT_TRUE(ReadFile(h, buf, 8, &n, NULL));
    EXPECT_EQ(0u, n);
    CloseHandle(h);

    h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, TRUNCATE_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(0u, GetFileSize(h, NULL));
    CloseHandle(h);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
}

TEST_F(ShimTest, DirectoriesCreateAndRemove)
{
    std::string d = m_dir.Path("made");
    EXPECT_TRUE(CreateDirectoryA(d.c_str(), NULL));
    EXPECT_FALSE(CreateDirectoryA(d.c_str(), NULL));
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
    // Only the last folder of a path is created; a missing parent is an error.
    EXPECT_FALSE(CreateDirectoryA(m_dir.Path("no" TEST_SEP "deeper").c_str(), NULL));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_FALSE(RemoveDirectoryA(m_dir.Root().c_str()));   // not empty
    EXPECT_EQ((DWORD)ERROR_DIR_NOT_EMPTY, GetLastError());
    EXPECT_TRUE(RemoveDirectoryA(d.c_str()));
}

TEST_F(ShimTest, SearchPathLooksInTheCurrentFolderThenPath)
{
    char saved[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(m_dir.Root().c_str()));
    char cwd[MAX_PATH];
    // Asked back from the system instead of taken from Root(), since the system may spell the same
    // folder differently, for example with links resolved.
    GetCurrentDirectoryA(MAX_PATH, cwd);

    char found[520];
    char* pPart = NULL;
    DWORD n = SearchPathA(NULL, "alpha.rc", NULL, sizeof(found), found, &pPart);
    EXPECT_EQ(std::string(cwd) + TEST_SEP + "alpha.rc", std::string(found));
    // On success the count leaves out the NUL; when the buffer is too small, the returned size
    // includes it.
    EXPECT_EQ(strlen(found), n);
    ASSERT_NE(nullptr, pPart);
    EXPECT_STREQ("alpha.rc", pPart);
    // The extension is added to a name without one.
    n = SearchPathA(NULL, "alpha", ".rc", sizeof(found), found, NULL);
    EXPECT_GT(n, 0u);
    // Too small a buffer: the size needed, with the NUL.
    char tiny[4];
    // found still holds the full path from the call before, so its length plus one is the size
    // expected here.
    EXPECT_EQ(strlen(found) + 1, SearchPathA(NULL, "alpha.rc", NULL, sizeof(tiny), tiny, NULL));
    EXPECT_EQ(0u, SearchPathA(NULL, "no-such-file.rc", NULL, sizeof(found), found, NULL));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    // An explicit folder list.
    n = SearchPathA(m_dir.Path("sub").c_str(), "alpha.rc", NULL, sizeof(found), found, NULL);
    EXPECT_EQ(0u, n);
    SetCurrentDirectoryA(saved);
}

#ifndef _WIN32
TEST_F(ShimTest, SearchPathUsesThePathVariable)
{
    const char* old = getenv("PATH");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old != NULL ? old : "";
    std::string sub = m_dir.Path("sub");
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("sub/tool.dat"), "t"));
    // The first entry does not exist and has to be passed over for the search to reach "sub".
    setenv("PATH", ("/nonexistent:" + sub).c_str(), 1);
    char found[520];
    DWORD n = SearchPathA(NULL, "tool.dat", NULL, sizeof(found), found, NULL);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_GT(n, 0u);
    EXPECT_EQ(sub + "/tool.dat", std::string(found));
}
#endif

TEST(Time, LocalTimeFieldsAndTicks)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_GE(st.wYear, 2020);
    EXPECT_TRUE(st.wMonth >= 1 && st.wMonth <= 12);
    EXPECT_TRUE(st.wDay >= 1 && st.wDay <= 31);
    EXPECT_LE(st.wDayOfWeek, 6);
    EXPECT_LE(st.wHour, 23);
    EXPECT_LE(st.wMinute, 59);
    EXPECT_LE(st.wSecond, 59);
    EXPECT_LE(st.wMilliseconds, 999);
    DWORD t0 = GetTickCount();
    Sleep(30);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x0000000E is
    // still 30.
    DWORD dt = GetTickCount() - t0;
    // The tick count advances; its granularity is the system's (about 16 ms under Wine), so no lower bound.
    EXPECT_GT(dt, 0u);
    EXPECT_LT(dt, 5000u);
}

// ---- Code page 1252 ----

TEST(CodePage1252, WideToAnsiIncludingTheRange80To9F)
{
    struct Row {
        WCHAR w;
        unsigned char b;
    };
    // Bytes 81, 8D, 8F, 90 and 9D have no row. The last four rows lie outside 80 to 9F, where the
    // character code equals the byte.
    static const Row rows[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}, {0x00E9, 0xE9}, {0x00A0, 0xA0}, {0x0041, 0x41},
        {0x00FF, 0xFF},
    };
    for (const Row& r : rows) {
        char out[4] = {0};
        // Starts as TRUE so that the FALSE checked below must come from the call; the test of
        // unmappable characters starts it the other way round.
        BOOL bUsed = TRUE;
        EXPECT_EQ(1, WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, &r.w, 1, out, sizeof(out), NULL, &bUsed));
        EXPECT_EQ(r.b, (unsigned char)out[0]) << std::hex << r.w;
        EXPECT_FALSE(bUsed);

        WCHAR back = 0;
        char in = (char)r.b;
        EXPECT_EQ(1, MultiByteToWideChar(CP_ACP, 0, &in, 1, &back, 1));
        EXPECT_EQ(r.w, back) << std::hex << (int)r.b;
    }
}

TEST(CodePage1252, UnmappableCharactersBecomeTheDefaultCharacter)
{
    const WCHAR text[] = {'a', 0x4E2D, 'b', 0x0416, 0};   // a CJK ideograph and a Cyrillic letter
    char out[16];
    BOOL bUsed = FALSE;
    // A length of -1 converts up to and including the terminator, giving 5 bytes; the explicit
    // length of 4 further down leaves it out.
    int n = WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text, -1, out, sizeof(out), NULL, &bUsed);
    EXPECT_EQ(5, n);   // with the NUL
    EXPECT_STREQ("a?b?", out);
    EXPECT_TRUE(bUsed);
    // The size needed, and a buffer too small.
    EXPECT_EQ(4, WideCharToMultiByte(CP_ACP, 0, text, 4, NULL, 0, NULL, NULL));
    // Two bytes cannot hold the four needed, and the result is 0, not the number that would have
    // fitted.
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, text, 4, out, 2, NULL, NULL));
    EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

TEST(CodePage1252, CompositeCheckComposesLatinLetters)
{
    // Three letters, each followed by a combining mark: e with acute becomes E9, A with diaeresis
    // C4 and s with caron 9A, so six characters shrink to three bytes.
    const WCHAR text[] = {'e', 0x0301, 'A', 0x0308, 's', 0x030C};
    char out[8] = {0};
    int n = WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text, 6, out, sizeof(out), NULL, NULL);
    EXPECT_EQ(3, n);
    // The length is guarded because a failed conversion returns 0, and a negative value would turn
    // into a huge size.
    EXPECT_EQ(std::string("\xE9\xC4\x9A"), std::string(out, n > 0 ? n : 0));
}

}  // namespace
