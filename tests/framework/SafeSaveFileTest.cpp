// Tests of CSafeSaveFile: refused targets, links, permissions, leftovers of killed saves, concurrent saves,
// long names and targets changed since they were read; natively against the shim, under Wine against Win32.
#include "TestFolder.h"

#include "framework/base/CSafeSaveFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class SafeSaveFileTest : public testing::Test {
protected:
    CTestFolder m_dir;
    std::string P(const std::string& name) const { return m_dir.Path(name); }
    void SetUp() override { ASSERT_FALSE(m_dir.Root().empty()); }

    // One whole save of the bytes; FALSE with the file's problem and reason in rFile.
    static BOOL Save(CSafeSaveFile& rFile, const std::string& target, const std::string& bytes,
                     const CFileStamp* pExpected = NULL)
    {
        return rFile.Begin(target.c_str(), pExpected) && rFile.Write(bytes.data(), (UINT)bytes.size()) &&
               rFile.Commit();
    }
    static BOOL Save(const std::string& target, const std::string& bytes)
    {
        CSafeSaveFile file;
        return Save(file, target, bytes);
    }

    // The names in the folder.
    std::set<std::string> Names() const
    {
        CStringArray names;
        EXPECT_TRUE(CFile::FindNames(P("*").c_str(), names));
        std::set<std::string> result;
        for (int i = 0; i < names.GetSize(); i++)
            result.insert((LPCSTR)names[i]);
        return result;
    }

    // Read through CFile, which reaches paths of any length.
    static std::string ReadAll(const std::string& path)
    {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
            return "<missing>";
        std::string bytes;
        char buf[4096];
        UINT n;
        while ((n = file.Read(buf, sizeof(buf))) > 0)
            bytes.append(buf, n);
        return bytes;
    }

    static CFileStamp StampOf(const std::string& path)
    {
        CFileStamp stamp;
        CFile file;
        if (file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
            file.GetStamp(stamp);
        return stamp;
    }
};

TEST(SafeSaveTempNames, NamesAndWhoseTheyAre)
{
    const std::string name255(255, 'n');
    struct Row {
        std::string target;
        size_t nLength;   // of MakeTempName's result
    } rows[] = {
        {"d.dic", 5 + 12},
        {std::string(243, 'a'), 255},
        {std::string(244, 'b'), 255},   // cut, with a digest
        {name255, 255},
    };
    for (const Row& r : rows) {
        CString strTemp = CSafeSaveFile::MakeTempName(r.target.c_str(), 0x1234abcd);
        EXPECT_EQ(r.nLength, (size_t)strTemp.GetLength()) << r.target.size();
        EXPECT_TRUE(CSafeSaveFile::IsTempNameOf(strTemp, r.target.c_str())) << r.target.size();
        EXPECT_NE(CSafeSaveFile::MakeTempName(r.target.c_str(), 1), CSafeSaveFile::MakeTempName(r.target.c_str(), 2));
    }
    // Two long names that begin alike have temporary names of their own.
    std::string other255 = name255;
    other255[254] = 'm';
    EXPECT_FALSE(CSafeSaveFile::IsTempNameOf(CSafeSaveFile::MakeTempName(name255.c_str(), 7), other255.c_str()));

    struct Owned {
        const char* name;
        bool ours;   // a temporary name of "d.dic"
    } owned[] = {
        {"d.dic.~tv0", true},            // as earlier versions named them
        {"d.dic.~tv12", true},
        {"d.dic.~tv999", true},
        {"d.dic.~tv0123abcd", true},
        {"d.dic.~tv1000", false},
        {"d.dic.~tvx", false},
        {"d.dic.~tv", false},
        {"d.dic.~tv0123ABCD", false},
        {"d.dic.~tv0123abcd0", false},
        {"d.dic.bak", false},
        {"d.dic", false},
        {"e.dic.~tv0", false},
        {"xd.dic.~tv0", false},
    };
    for (const Owned& o : owned)
        EXPECT_EQ(o.ours, CSafeSaveFile::IsTempNameOf(o.name, "d.dic") != FALSE) << o.name;
}

// Targets that are no regular file, or are read-only, are refused before anything is written: the target
// stays as it was and no temporary file is left.
TEST_F(SafeSaveFileTest, RefusedTargets)
{
    ASSERT_TRUE(CreateDirectoryA(P("folder.dic").c_str(), NULL));
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("ro.dic"), "read-only"));
    ASSERT_TRUE(SetFileAttributesA(P("ro.dic").c_str(), FILE_ATTRIBUTE_READONLY));
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
    ASSERT_EQ(0, mkfifo(P("pipe.dic").c_str(), 0600));
#endif
    struct Row {
        std::string target;
        CSafeSaveFile::Problem problem;
        const char* reason;
    } rows[] = {
        {P("folder.dic"), CSafeSaveFile::problemFolder, "it is a folder, not a file"},
        {P("ro.dic"), CSafeSaveFile::problemReadOnly, "the file is read-only"},
        {device, CSafeSaveFile::problemDevice, "it is a device, not a regular file"},
#ifndef _WIN32
        {P("pipe.dic"), CSafeSaveFile::problemPipe, "it is a named pipe, not a regular file"},
#endif
        {P("missing" TEST_SEP "d.dic"), CSafeSaveFile::problemSystem, "no such folder on the path"},
    };
    const std::set<std::string> before = Names();
    for (const Row& r : rows) {
        CSafeSaveFile file;
        EXPECT_FALSE(file.Begin(r.target.c_str())) << r.target;
        EXPECT_EQ(r.problem, file.GetProblem()) << r.target;
        EXPECT_STREQ(r.reason, file.GetReason()) << r.target;
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(before, Names());
    EXPECT_EQ("read-only", ReadAll(P("ro.dic")));
#ifndef _WIN32
    struct stat st;
    ASSERT_EQ(0, stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(0, lstat(P("pipe.dic").c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
    SetFileAttributesA(P("ro.dic").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An abandoned save, and one whose write failed, leave the target and the folder as they were.
TEST_F(SafeSaveFileTest, AbandonedOrFailedSaveLeavesTheTarget)
{
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("d.dic"), "old"));
    {
        CSafeSaveFile file;
        ASSERT_TRUE(file.Begin(P("d.dic").c_str()));
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_EQ(2u, Names().size());
    }
    EXPECT_EQ(std::set<std::string>({"d.dic"}), Names());
    EXPECT_EQ("old", ReadAll(P("d.dic")));
    ASSERT_TRUE(Save(P("d.dic"), "new"));
    EXPECT_EQ("new", ReadAll(P("d.dic")));
    EXPECT_EQ(std::set<std::string>({"d.dic"}), Names());
}

// Leftovers of killed saves of the target go at its next save (the old NAME.~tv0 names too); other files,
// other targets' leftovers and the temporary file of a save still running stay.
TEST_F(SafeSaveFileTest, LeftoversOfKilledSavesAreRemoved)
{
    const char* kept[] = {"d.dic.bak", "d.dic.~tvx", "e.dic.~tv0", "d.dic.~tv1000"};
    const char* leftovers[] = {"d.dic.~tv0", "d.dic.~tv7", "d.dic.~tv0123abcd"};
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("d.dic"), "old"));
    for (const char* name : kept)
        ASSERT_TRUE(WriteFileBytes(m_dir.Path(name), "keep"));
    for (const char* name : leftovers)
        ASSERT_TRUE(WriteFileBytes(m_dir.Path(name), std::string(100000, 'x')));

    CSafeSaveFile running;
    ASSERT_TRUE(running.Begin(P("d.dic").c_str()));
    ASSERT_TRUE(running.Write("first", 5));
    std::string runningTemp = (LPCSTR)running.GetTempPath();
    ASSERT_TRUE(Save(P("d.dic"), "second"));
    EXPECT_EQ("second", ReadAll(P("d.dic")));
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert("d.dic");
    expected.insert(runningTemp.substr(m_dir.Root().size() + 1));
    EXPECT_EQ(expected, Names());
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ("first", ReadAll(P("d.dic")));
    expected.erase(runningTemp.substr(m_dir.Root().size() + 1));
    EXPECT_EQ(expected, Names());
}

// Concurrent saves of one file used to collide on the temporary name ("no such file"): twenty saves
// running at once, each begun while the others' temporary files are there, all succeed, and the target
// holds the last one whole. (CString is for one thread; tarvol's executable test runs twenty processes.)
TEST_F(SafeSaveFileTest, ConcurrentSavesOfOneFile)
{
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("d.dic"), "old"));
    const int kSavers = 20;
    const std::string target = P("d.dic");
    std::vector<std::unique_ptr<CSafeSaveFile>> files;
    std::set<std::string> temps;
    for (int i = 0; i < kSavers; i++) {
        files.emplace_back(new CSafeSaveFile);
        ASSERT_TRUE(files.back()->Begin(target.c_str())) << i << ": " << files.back()->GetReason();
        temps.insert((LPCSTR)files.back()->GetTempPath());
        const std::string bytes = "saver " + std::to_string(i) + std::string(1000, 'x');
        ASSERT_TRUE(files.back()->Write(bytes.data(), (UINT)bytes.size()));
    }
    EXPECT_EQ((size_t)kSavers, temps.size());
    EXPECT_EQ((size_t)kSavers + 1, Names().size());
    for (int i = 0; i < kSavers; i++)
        EXPECT_TRUE(files[i]->Commit()) << i << ": " << files[i]->GetReason();
    EXPECT_EQ(0u, ReadAll(target).find("saver 19x"));
    EXPECT_EQ(std::set<std::string>({"d.dic"}), Names());
}

// Names of 251 to 255 characters used to fail ("system error 206") because the temporary name was longer.
TEST_F(SafeSaveFileTest, LongNamesSave)
{
    for (size_t n : {250u, 251u, 255u}) {
        const std::string name(n, 'L');
        const std::string path = P(name);
        ASSERT_TRUE(Save(path, "first")) << n;
        CSafeSaveFile file;
        EXPECT_TRUE(Save(file, path, "second")) << n << ": " << file.GetReason();
        EXPECT_EQ("second", ReadAll(path)) << n;
        EXPECT_EQ(std::set<std::string>({name}), Names()) << n;
        EXPECT_TRUE(CFile::Remove(path.c_str()));
    }
}

// A target written by another program since it was read is refused, at the start and at the end of the
// save; one that is gone is saved anew.
TEST_F(SafeSaveFileTest, TargetChangedSinceItWasRead)
{
    const std::string target = P("d.dic");
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("d.dic"), "as read"));
    const CFileStamp read = StampOf(target);
    ASSERT_TRUE(read.bKnown);

    ASSERT_TRUE(WriteFileBytes(m_dir.Path("d.dic"), "theirs, longer"));
    CSafeSaveFile before;
    EXPECT_FALSE(Save(before, target, "mine", &read));
    EXPECT_EQ(CSafeSaveFile::problemChanged, before.GetProblem());
    EXPECT_EQ("theirs, longer", ReadAll(target));

    const CFileStamp theirs = StampOf(target);
    CSafeSaveFile during;
    ASSERT_TRUE(during.Begin(target.c_str(), &theirs));
    ASSERT_TRUE(during.Write("mine", 4));
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("d.dic"), "theirs again"));
    EXPECT_FALSE(during.Commit());
    EXPECT_EQ(CSafeSaveFile::problemChanged, during.GetProblem());
    EXPECT_EQ("theirs again", ReadAll(target));
    EXPECT_EQ(std::set<std::string>({"d.dic"}), Names());

    ASSERT_TRUE(CFile::Remove(target.c_str()));
    CSafeSaveFile gone;
    EXPECT_TRUE(Save(gone, target, "mine", &theirs));
    EXPECT_EQ("mine", ReadAll(target));
    // The stamp of what was saved is the file as it is now.
    EXPECT_TRUE(gone.GetSavedStamp().IsSameAs(StampOf(target)));
}

#ifndef _WIN32
// A linked dictionary used to be replaced by a regular file, a hard link was split and a file of mode 0600
// came back as 0644: the link's target is saved, every hard link sees the new content, mode and owner stay.
TEST_F(SafeSaveFileTest, LinksModeAndOwnerAreKept)
{
    ASSERT_TRUE(WriteFileBytes(m_dir.Path("real.dic"), "old"));
    ASSERT_EQ(0, symlink("real.dic", P("link.dic").c_str()));
    ASSERT_TRUE(Save(P("link.dic"), "through the link"));
    struct stat st;
    ASSERT_EQ(0, lstat(P("link.dic").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("through the link", ReadAll(P("real.dic")));

    ASSERT_EQ(0, link(P("real.dic").c_str(), P("hard.dic").c_str()));
    ASSERT_EQ(0, stat(P("real.dic").c_str(), &st));
    const ino_t inode = st.st_ino;
    ASSERT_TRUE(Save(P("hard.dic"), "in place"));
    EXPECT_EQ("in place", ReadAll(P("real.dic")));
    EXPECT_EQ("in place", ReadAll(P("hard.dic")));
    ASSERT_EQ(0, stat(P("hard.dic").c_str(), &st));
    EXPECT_EQ(inode, st.st_ino);
    EXPECT_EQ(2u, (unsigned)st.st_nlink);

    ASSERT_TRUE(WriteFileBytes(m_dir.Path("private.dic"), "old"));
    ASSERT_EQ(0, chmod(P("private.dic").c_str(), 0600));
    const bool bRoot = geteuid() == 0;
    if (bRoot) {
        ASSERT_EQ(0, chown(P("private.dic").c_str(), 65534, 65534));
    }
    ASSERT_TRUE(Save(P("private.dic"), "new"));
    ASSERT_EQ(0, stat(P("private.dic").c_str(), &st));
    EXPECT_EQ(0600u, (unsigned)(st.st_mode & 07777));
    if (bRoot) {
        EXPECT_EQ(65534u, (unsigned)st.st_uid);
        EXPECT_EQ(65534u, (unsigned)st.st_gid);
    }
    EXPECT_EQ(std::set<std::string>({"hard.dic", "link.dic", "private.dic", "real.dic"}), Names());
}
#endif

}  // namespace
