// Tests of CFile, CStdioFile (text and binary mode, byte-exact), ReplaceFile, CFileException and CArchive.
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#ifdef _WIN32
#include <thread>
#endif

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own CTestFolder and
// file names such as t.txt can be used again.
class FileTest : public testing::Test {
protected:
    CTestFolder m_dir;
    // Returns a temporary string. The pointer from P(...).c_str() is valid until the end of the
    // full expression, which is enough for a call argument but not for keeping.
    std::string P(const char* name) const { return m_dir.Path(name); }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an empty
    // root path.
    void SetUp() override { ASSERT_FALSE(m_dir.Root().empty()); }
};

// ---- CFile ----

TEST_F(FileTest, WriteSeekReadBinary)
{
    CFile f;
    ASSERT_TRUE(f.Open(P("a.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_TRUE(f.Write("0123456789", 10));
    EXPECT_EQ(10u, f.GetLength());
    EXPECT_EQ(10u, f.GetPosition());
    EXPECT_EQ(4u, f.Seek(4, CFile::begin));
    char buf[16] = {0};
    // Reads '4', '5' and '6' from offset 4 and leaves the position at 7. The zeroed buffer
    // supplies the terminator for the string comparison.
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_STREQ("456", buf);
    EXPECT_EQ(8u, f.Seek(-2, CFile::end));
    // Two bytes are left after offset 8. Asking for 16 returns 2, so a caller has to use the
    // returned count and not the size it asked for.
    EXPECT_EQ(2u, f.Read(buf, 16));
    EXPECT_EQ(0u, f.Read(buf, 16));   // at the end
    // A target before the start of the file is refused with all bits set, a value that cannot be
    // mistaken for a real position.
    EXPECT_EQ((ULONGLONG)-1, f.Seek(-100, CFile::begin));
    EXPECT_TRUE(f.SetLength(3));
    EXPECT_EQ(3u, f.GetLength());
    EXPECT_STREQ(P("a.bin").c_str(), f.GetFilePath());
    EXPECT_STREQ("a.bin", f.GetFileName());
    // Closed before the folder helper reads the file by name, because a file opened without a
    // share flag is exclusive.
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ("012", m_dir.Read("a.bin"));
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_EQ(0u, f.Read(buf, 1));
}

#ifdef _WIN32
// A handle whose ReadFile hands out bytes as they arrive (a pipe here; a network or FUSE file system, or
// Wine's single read of a regular file, do the same). Read used to return the first piece alone, which
// the text readers take for the end of the file: a dictionary was cut off after 64 KB.
TEST_F(FileTest, ReadCarriesOnAfterAShortRead)
{
    HANDLE hRead = NULL, hWrite = NULL;
    ASSERT_TRUE(::CreatePipe(&hRead, &hWrite, NULL, 0));
    const std::string piece(1000, 'x');
    // The writer needs a thread of its own: the Read below blocks until this end of the pipe is
    // closed.
    std::thread writer([&] {
        CFile out(hWrite);
        for (int i = 0; i < 5; i++)
        {
            EXPECT_TRUE(out.Write(piece.data(), (UINT)piece.size()));
            ::Sleep(20);
        }
        // Closing the write end is what marks the end of the data. While it stays open, a reader
        // asking for more than 5000 bytes goes on waiting.
        out.Close();
    });
    CFile in(hRead);
    // The request is 1000 bytes larger than the 5 x 1000 written, so Read cannot finish by filling
    // its buffer and must go on until the pipe ends.
    std::string got(6000, '\0');
    EXPECT_EQ(5000u, in.Read(&got[0], 6000)); // all five pieces, then the end
    EXPECT_EQ(0u, in.Read(&got[0], 10));
    writer.join();
    in.Close();
    EXPECT_TRUE(got.compare(0, 5000, std::string(5000, 'x')) == 0);
}
#endif

TEST_F(FileTest, OpenFailuresFillTheException)
{
    struct Row {
        // Owns its text, since P and the concatenations in the table yield temporaries that a bare
        // pointer would outlive.
        std::string path;
        UINT flags;
        int cause;
        LONG osError;
    };
    WriteFileBytes(m_dir.Path("exists.txt"), "x");
    // A missing file in an existing folder and a missing folder are different causes. The create
    // flag does not help with the second: it makes the file, not the folders above it.
    const Row rows[] = {
        {P("missing.txt"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {P("no-dir") + TEST_SEP + "x.txt", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {P("no-dir") + TEST_SEP + "x.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {m_dir.Root(), CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},   // a folder
    };
    for (const Row& r : rows) {
        CFile f;
        // A new exception object for each row, so that a cause left by an earlier row cannot
        // satisfy the check.
        CFileException e;
        EXPECT_FALSE(f.Open(r.path.c_str(), r.flags, &e)) << r.path;
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(r.cause, e.m_cause) << r.path;
        EXPECT_EQ(r.osError, e.m_lOsError) << r.path;
        EXPECT_STREQ(r.path.c_str(), e.m_strFileName);
        char msg[256];
        EXPECT_TRUE(e.GetErrorMessage(msg, sizeof(msg)));
        EXPECT_NE(nullptr, strstr(msg, r.path.c_str()));
    }
    // Opening an open file fails and leaves it open.
    CFile f;
    ASSERT_TRUE(f.Open(P("exists.txt").c_str(), CFile::modeRead));
    EXPECT_FALSE(f.Open(P("exists.txt").c_str(), CFile::modeRead));
    EXPECT_TRUE(f.IsOpen());
}

TEST_F(FileTest, ShareModesDecideWhoElseMayOpen)
{
    WriteFileBytes(m_dir.Path("s.txt"), "shared");
    std::string path = P("s.txt");
    struct Row {
        UINT first;
        UINT second;
        bool secondOpens;
    };
    // Sharing is checked both ways: the second open must be allowed by the first one's share mode,
    // and its own share mode must tolerate the access already granted. In the fifth row the first
    // file shares everything, yet the second fails because it denies writing to a file already
    // open for writing.
    const Row rows[] = {
        {CFile::modeRead, CFile::modeRead, false},   // the default is exclusive
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
        {CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
    };
    for (const Row& r : rows) {
        // Both files are declared inside the loop and closed at the end of each round, so no
        // handle of one row affects the next.
        CFile a, b;
        CFileException e;
        ASSERT_TRUE(a.Open(path.c_str(), r.first));
        EXPECT_EQ(r.secondOpens, b.Open(path.c_str(), r.second, &e) != FALSE) << r.first << " then " << r.second;
        if (!r.secondOpens) {
            EXPECT_EQ(CFileException::sharingViolation, e.m_cause);
        }
    }
    // A refused create does not truncate the file.
    CFile a, b;
    ASSERT_TRUE(a.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    // The sharing check has to come before the truncation. If the file were emptied first, the
    // text read back below would be lost although the open failed.
    EXPECT_FALSE(b.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    a.Close();
    EXPECT_EQ("shared", m_dir.Read("s.txt"));
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    WriteFileBytes(m_dir.Path("t.txt"), "old contents");
    {
        CFile f;
        // modeNoTruncate turns the create flag into "open, or create when missing": the 12 bytes
        // of the existing text stay.
        ASSERT_TRUE(f.Open(P("t.txt").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
        EXPECT_EQ(12u, f.GetLength());
        // A newly opened file starts at position 0. Without this seek the '+' would replace the
        // 'o' of "old contents" instead of following the last byte.
        f.SeekToEnd();
        f.Write("+", 1);
    }
    EXPECT_EQ("old contents+", m_dir.Read("t.txt"));
    {
        CFile f;
        ASSERT_TRUE(f.Open(P("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(0u, f.GetLength());
    }
    EXPECT_EQ("", m_dir.Read("t.txt"));
}

TEST_F(FileTest, RenameAndRemove)
{
    WriteFileBytes(m_dir.Path("a"), "A");
    WriteFileBytes(m_dir.Path("b"), "B");
    EXPECT_FALSE(CFile::Rename(P("a").c_str(), P("b").c_str()));   // Rename never replaces
    // This also shows that the refused rename left its source in place, because "a" can still be
    // renamed.
    EXPECT_TRUE(CFile::Rename(P("a").c_str(), P("c").c_str()));
    EXPECT_EQ("A", m_dir.Read("c"));
    EXPECT_TRUE(CFile::Remove(P("c").c_str()));
    EXPECT_FALSE(CFile::Remove(P("c").c_str()));
}

// ---- ReplaceFile ----

TEST_F(FileTest, ReplaceFileMovesTheNewFileOverTheTarget)
{
    WriteFileBytes(m_dir.Path("dict.txt"), "old");
    WriteFileBytes(m_dir.Path("dict.tmp"), "new");
    // The replacement comes first and the target second. Swapping them would move the old file
    // over the new one.
    EXPECT_TRUE(CFile::ReplaceFile(P("dict.tmp").c_str(), P("dict.txt").c_str()));
    EXPECT_EQ("new", m_dir.Read("dict.txt"));
    // The replacement must be moved, not copied, so its old name no longer exists.
    EXPECT_EQ("<missing>", m_dir.Read("dict.tmp"));
    // A target that does not exist yet is simply created.
    WriteFileBytes(m_dir.Path("n.tmp"), "first");
    EXPECT_TRUE(CFile::ReplaceFile(P("n.tmp").c_str(), P("n.txt").c_str()));
    EXPECT_EQ("first", m_dir.Read("n.txt"));
}

TEST_F(FileTest, ReplaceFileKeepsTheTargetWhenItFails)
{
    WriteFileBytes(m_dir.Path("dict.txt"), "precious");
    // No replacement file.
    EXPECT_FALSE(CFile::ReplaceFile(P("missing.tmp").c_str(), P("dict.txt").c_str()));
    EXPECT_EQ("precious", m_dir.Read("dict.txt"));
    // The replacement is a folder.
    ASSERT_TRUE(CreateDirectoryA(P("folder").c_str(), NULL));
    EXPECT_FALSE(CFile::ReplaceFile(P("folder").c_str(), P("dict.txt").c_str()));
    EXPECT_EQ("precious", m_dir.Read("dict.txt"));
    // The target is a folder: the replacement stays where it is.
    WriteFileBytes(m_dir.Path("r.tmp"), "r");
    // Both sides have to survive this failure: the replacement keeps its name and contents, and
    // the folder is still there.
    EXPECT_FALSE(CFile::ReplaceFile(P("r.tmp").c_str(), P("folder").c_str()));
    EXPECT_EQ("r", m_dir.Read("r.tmp"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(P("folder").c_str()));
}

// ---- CStdioFile ----

TEST_F(FileTest, TextModeWritesCrLf)
{
    CStdioFile f;
    ASSERT_TRUE(f.Open(P("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_TRUE(f.IsTextMode());
    EXPECT_TRUE(f.WriteString("[Vocabra 1.0]\n"));
    EXPECT_TRUE(f.WriteString("a\n\nb"));
    // The count of 4 is that of the bytes passed in. Each LF gains a CR, so six bytes reach the
    // file.
    EXPECT_TRUE(f.Write("\nc\r\n", 4));   // an existing CR stays before the added one
    // The length counts bytes after translation, before the file is closed: 15 for the header
    // line, 6 for "a\n\nb" and 6 for the last write make 27.
    EXPECT_EQ(27u, f.GetLength());
    f.Close();
    EXPECT_EQ("[Vocabra 1.0]\r\na\r\n\r\nb\r\nc\r\r\n", m_dir.Read("t.txt"));
}

TEST_F(FileTest, BinaryModeWritesBytesAsTheyAre)
{
    CStdioFile f;
    ASSERT_TRUE(f.Open(P("b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    EXPECT_FALSE(f.IsTextMode());
    EXPECT_TRUE(f.WriteString("a\nb\r\n"));
    f.Close();
    EXPECT_EQ("a\nb\r\n", m_dir.Read("b.txt"));
}

TEST_F(FileTest, TextModeReadsCrLfAsLf)
{
    // Holds each kind of line end: CR LF, a lone LF, a lone CR inside a line, an empty line and a
    // last line without any end. A lone LF ends a line, a lone CR is ordinary text.
    WriteFileBytes(m_dir.Path("r.txt"), "one\r\ntwo\nthree\rstill three\r\n\r\nlast");
    CStdioFile f;
    ASSERT_TRUE(f.Open(P("r.txt").c_str(), CFile::modeRead | CFile::shareDenyNone));   // text by default
    CString line;
    const char* expected[] = {"one", "two", "three\rstill three", "", "last"};
    for (const char* e : expected) {
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_STREQ(e, line);
    }
    // The return value alone tells the end of the file from an empty line, since both leave the
    // string empty.
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    // Binary mode keeps the CR.
    CStdioFile b;
    // The same file is still open in f; this second open works because both sides pass
    // shareDenyNone.
    ASSERT_TRUE(b.Open(P("r.txt").c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
    ASSERT_TRUE(b.ReadString(line));
    EXPECT_STREQ("one\r", line);

    // Read in text mode translates too.
    f.SeekToBegin();
    char buf[64] = {0};
    // The 9 counts bytes after translation: "one", LF, "two", LF and "t". Ten bytes of the file
    // are used up for it, as the first line end has two.
    EXPECT_EQ(9u, f.Read(buf, 9));
    EXPECT_STREQ("one\ntwo\nt", buf);
}

TEST_F(FileTest, ReadStringWithMaximumKeepsTheNewLine)
{
    WriteFileBytes(m_dir.Path("m.txt"), "abcdefgh\r\nxy\r\n\r\nz");
    CStdioFile f;
    ASSERT_TRUE(f.Open(P("m.txt").c_str(), CFile::modeRead));
    char buf[8];
    struct Row {
        UINT nMax;
        const char* expected;
    };
    // The rows depend on their order, because each read goes on where the one before stopped. The
    // first takes "abcd" and a terminator into its 5 bytes; the second finds the rest of that line
    // with its LF.
    const Row rows[] = {
        {5, "abcd"},     // nMax-1 bytes, the rest of the line comes next
        {8, "efgh\n"},
        {8, "xy\n"},
        {8, "\n"},
        {8, "z"},
    };
    for (const Row& r : rows) {
        // Success returns the caller's own buffer, and the end of the file returns a null pointer.
        ASSERT_EQ(buf, f.ReadString(buf, r.nMax)) << r.expected;
        EXPECT_STREQ(r.expected, buf);
    }
    EXPECT_EQ(nullptr, f.ReadString(buf, 8));
}

TEST_F(FileTest, LinesLongerThanTheBufferAndCrLfAcrossTheBufferEdge)
{
    // CR at the last byte of the first 64 KiB read, LF at the first byte of the next.
    std::string first(CStdioFile::readBufferSize - 1, 'a');
    // At 200000 bytes this line is longer than three buffers of 65536, so ReadString has to join
    // pieces from several refills.
    std::string second(200000, 'b');
    // The 65535 letters fill offsets 0 to 65534, so the CR lies at 65535 and the LF at 65536, on
    // either side of the buffer edge.
    WriteFileBytes(m_dir.Path("long.txt"), first + "\r\n" + second + "\r\nend");
    CStdioFile f;
    ASSERT_TRUE(f.Open(P("long.txt").c_str(), CFile::modeRead));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ((int)first.size(), line.GetLength());
    // The last character must be a letter: a CR handed out before its LF was seen would show up
    // here.
    EXPECT_EQ('a', line[line.GetLength() - 1]);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(second, std::string(line.GetString()));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("end", line);
}

TEST_F(FileTest, BigWritesAreByteExact)
{
    std::string expected;
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(P("big.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
        for (int i = 0; i < 50000; i++) {
            CString s;
            s.Format("entry %d\ntranslation %d\n\n", i, i);
            ASSERT_TRUE(f.WriteString(s));
            CString t(s);
            // The expected bytes are built apart from the file code. Each entry has three LFs, so
            // its length in the file is three bytes more than in memory.
            t.Replace("\n", "\r\n");
            expected += t.GetString();
        }
        // Ten bytes more than the write buffer holds, so this block cannot be buffered in one
        // piece. It has no LF and goes out unchanged.
        std::string block(CStdioFile::writeBufferSize + 10, 'q');
        ASSERT_TRUE(f.Write(block.data(), (UINT)block.size()));
        expected += block;
        // Asked before Flush, so the length must include bytes that are still in the buffer.
        EXPECT_EQ(expected.size(), f.GetLength());
        EXPECT_TRUE(f.Flush());
    }   // the destructor writes what is left
    EXPECT_EQ(expected, m_dir.Read("big.txt"));
}

TEST_F(FileTest, MixedReadWriteSeekThroughTheBuffer)
{
    WriteFileBytes(m_dir.Path("rw.bin"), "0123456789");
    CStdioFile f;
    ASSERT_TRUE(f.Open(P("rw.bin").c_str(), CFile::modeReadWrite | CFile::typeBinary));
    char buf[4] = {0};
    EXPECT_EQ(2u, f.Read(buf, 2));
    EXPECT_EQ(2u, f.GetPosition());   // not where the read-ahead left the handle
    // The write has to land at offset 2, the caller's position, although the buffer may have read
    // ahead to the end of the file.
    EXPECT_TRUE(f.Write("ab", 2));
    EXPECT_EQ(4u, f.GetPosition());
    EXPECT_EQ(3u, f.Read(buf, 3));    // reading after writing sees the file after the written bytes
    EXPECT_STREQ("456", buf);
    // Relative to the caller's position, 7 after the three bytes read: 7 - 6 = 1. The X therefore
    // replaces the '1'.
    EXPECT_EQ(1u, f.Seek(-6, CFile::current));
    EXPECT_TRUE(f.Write("X", 1));
    f.SeekToEnd();
    EXPECT_TRUE(f.Write("!", 1));
    f.Close();
    EXPECT_EQ("0Xab456789!", m_dir.Read("rw.bin"));
}

// ---- CArchive ----

TEST_F(FileTest, ArchiveRoundTrip)
{
    // The strings stored have lengths 5, 0, 300 and 70000: one fits in a single byte, one needs
    // two bytes, and the longest does not fit in 16 bits.
    std::string longText(70000, 'L');
    {
        CFile f;
        ASSERT_TRUE(f.Open(P("ar.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        // The casts choose the overload and with it the width in the file: 1 + 2 + 4 + 4 + 4 = 15
        // bytes, so the first string starts at offset 15.
        ar << (BYTE)0xAB << (WORD)0xBEEF << (int)-5 << (LONG)-70000 << (DWORD)0xDEADBEEF;
        ar << CString("Arial") << CString() << CString(std::string(300, 'm').c_str()) << CString(longText.c_str());
        ar.Write("\x01\x02", 2);
        // The archive is closed while its file is still open, and the error flag is read
        // afterwards so that it covers the last bytes written too.
        ar.Close();
        EXPECT_FALSE(ar.HadError());
    }
    // Values go out little-endian, a short text with a one-byte length.
    std::string bytes = m_dir.Read("ar.bin");
    // The word 0xBEEF appears as EF BE, and -5 as FB FF FF FF in two's complement.
    EXPECT_EQ(std::string("\xAB\xEF\xBE\xFB\xFF\xFF\xFF", 7), bytes.substr(0, 7));
    // The literal is split because 'A' is a hex digit: written in one piece, the escape would
    // swallow it.
    EXPECT_EQ(std::string("\x05" "Arial", 6), bytes.substr(15, 6));

    CFile f;
    ASSERT_TRUE(f.Open(P("ar.bin").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_EQ(&f, ar.GetFile());
    BYTE by;
    WORD w;
    int i;
    LONG l;
    DWORD dw;
    CString a, empty, medium, big;
    // The values carry no type marks in the file, so they must be loaded with the same types and
    // in the same order as they were stored.
    ar >> by >> w >> i >> l >> dw >> a >> empty >> medium >> big;
    EXPECT_EQ(0xAB, by);
    EXPECT_EQ(0xBEEF, w);
    EXPECT_EQ(-5, i);
    EXPECT_EQ(-70000, l);
    EXPECT_EQ(0xDEADBEEFu, dw);
    EXPECT_STREQ("Arial", a);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(300, medium.GetLength());
    EXPECT_EQ(longText, std::string(big.GetString()));
    char tail[2];
    // Raw bytes have no stored length, so the reader must know the count. Reading exactly to the
    // end is not an error; the next byte asked for is.
    EXPECT_EQ(2u, ar.Read(tail, 2));
    EXPECT_FALSE(ar.HadError());
    EXPECT_EQ(0u, ar.Read(tail, 1));   // past the end
    EXPECT_TRUE(ar.HadError());
}

TEST_F(FileTest, ArchiveShortReadSetsTheErrorFlag)
{
    WriteFileBytes(m_dir.Path("short.bin"), std::string("\x10" "abc", 4));   // a text that claims 16 bytes
    CFile f;
    ASSERT_TRUE(f.Open(P("short.bin").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CString s;
    // The operator returns the archive and not a result, so a short read shows in HadError alone.
    ar >> s;
    EXPECT_TRUE(ar.HadError());
    // The string holds the three bytes that were there and is not padded to the 16 claimed.
    EXPECT_STREQ("abc", s);
    // A second archive is used because the error flag of the first is already set and would prove
    // nothing.
    CArchive wrongWay(&f, CArchive::load);
    wrongWay << 5;   // storing into a loading archive
    EXPECT_TRUE(wrongWay.HadError());
}

}  // namespace
