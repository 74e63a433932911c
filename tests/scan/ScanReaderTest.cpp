// Tests of CScanReader: reading ahead gives the files, messages, results and dictionary of the one-thread scan.
#include "scan/CScanReader.h"
#include "dictionary/CDictionary.h"
#include "scan/CFolderWalker.h"
#include "scan/CScanPrompt.h"
#include "scan/ScanContents.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace
{

// Records every message and answers Cancel for the files whose path contains m_strCancelIn.
class CRecordingPrompt : public CScanPrompt
{
public:
    CRecordingPrompt() { m_pPrevious = CScanPrompt::SetCurrent(this); }
    ~CRecordingPrompt() override { CScanPrompt::SetCurrent(m_pPrevious); }

    int Ask(const CScanMessage& msg) override
    {
        CString str;
        str.Format("%d %s:%d", (int)msg.nKind, msg.lpszPath, msg.nLine);
        m_log.push_back((LPCSTR)str);
        BOOL bCancel = !m_strCancelIn.empty() && strstr(msg.lpszPath, m_strCancelIn.c_str()) != NULL;
        return (bCancel && msg.nType == MB_OKCANCEL) ? IDCANCEL : IDOK;
    }

    std::vector<std::string> m_log; // messages and file results, in the order they happened
    std::string m_strCancelIn;

private:
    CScanPrompt* m_pPrevious; // not owned
};

// What one scan did: the files in order with their results, the messages between them, the entries.
struct ScanRecord
{
    std::vector<std::string> events;
    std::vector<std::string> entries;
};

class ScanReaderTest : public ::testing::Test
{
protected:
    // Scans the tree with the reader on nReaders threads (0: every file read when it is scanned).
    ScanRecord Scan(int nReaders, const char* pszMasks = "", BOOL bRecurse = TRUE)
    {
        CRecordingPrompt prompt;
        prompt.m_strCancelIn = "cancel";
        CDictionary dict;
        dict.AppendEntry("Existing");
        CScanReader reader(nReaders);
        EXPECT_EQ(nReaders, reader.GetReaderCount());
        reader.Start(m_tree.Root().c_str(), pszMasks, bRecurse);
        int nFiles = 0;
        while (reader.Next())
        {
            if (!reader.IsFolder())
                ++nFiles;
            EXPECT_EQ(nFiles, reader.GetFileCount());
            prompt.m_log.push_back((reader.IsFolder() ? "folder " : "file ") + std::string(reader.GetFilePath()));
            if (!reader.IsFolder())
            {
                EXPECT_EQ(0, reader.GetFilePath().Find(reader.GetFolder()));
            }
            BOOL bResult = reader.ScanInto(dict);
            prompt.m_log.push_back(bResult ? "TRUE" : "FALSE " + std::to_string(::GetLastError()));
        }
        EXPECT_FALSE(reader.Next());
        ScanRecord record;
        record.events = prompt.m_log;
        for (int i = 0; i < dict.GetCount(); ++i)
            record.entries.push_back((LPCSTR)dict.GetSource(i));
        EXPECT_EQ(dict.GetCount(), dict.GetShownCount());
        return record;
    }

    // The same walk with CFolderWalker and ScanFileInto, as the program scanned before reading ahead.
    ScanRecord ScanFileByFile(const char* pszMasks = "", BOOL bRecurse = TRUE)
    {
        CRecordingPrompt prompt;
        prompt.m_strCancelIn = "cancel";
        CDictionary dict;
        dict.AppendEntry("Existing");
        CFolderWalker walker;
        walker.Start(m_tree.Root().c_str(), pszMasks, bRecurse);
        int nFound;
        while ((nFound = walker.Next()) != CFolderWalker::WALK_DONE)
        {
            CString strPath = walker.GetFilePath();
            if (nFound == CFolderWalker::WALK_NOT_LISTED)
            {
                prompt.m_log.push_back("folder " + std::string(strPath));
                prompt.m_log.push_back("FALSE " + std::to_string(walker.GetError()));
                continue;
            }
            prompt.m_log.push_back("file " + std::string(strPath));
            prompt.m_log.push_back(ScanFileInto(dict, strPath) ? "TRUE" : "FALSE " + std::to_string(::GetLastError()));
        }
        ScanRecord record;
        record.events = prompt.m_log;
        for (int i = 0; i < dict.GetCount(); ++i)
            record.entries.push_back((LPCSTR)dict.GetSource(i));
        return record;
    }

    void ExpectSameAsFileByFile(const char* pszMasks = "", BOOL bRecurse = TRUE)
    {
        ScanRecord expected = ScanFileByFile(pszMasks, bRecurse);
        for (int nReaders : { 0, 1, 3, 8 })
        {
            ScanRecord actual = Scan(nReaders, pszMasks, bRecurse);
            EXPECT_EQ(expected.events, actual.events) << nReaders << " readers";
            EXPECT_EQ(expected.entries, actual.entries) << nReaders << " readers";
        }
    }

    CTestFolder m_tree;
};

// A tree with everything that makes a scan speak or stop: blank problems (one file answered with
// Cancel), missing braces, a file and a folder that cannot be opened, binary bytes, very long lines, CR
// LF pairs, an empty file, UTF-16 and UTF-8 files with texts the code page lacks, and files too large
// to be held whole.
TEST_F(ScanReaderTest, SameFilesMessagesResultsAndEntriesAsFileByFile)
{
    m_tree.WriteFile("a.rc", "${Open} ${ Lead}\r\n${Trail }\r\n${Open\r\n${Save@menu}\r\n");
    m_tree.WriteFile("cancel.rc", "${First}\n${Trail }\n${Never}\n");
    std::string binary;
    for (int i = 0; i < 5000; ++i)
        binary += (char)((i * 7919) % 256);
    binary += std::string("\0${Hidden}\n${Bin\r\n\x1A${Binary}", 28);
    m_tree.WriteFile("bin/data.rc", binary);
    m_tree.WriteFile("bin/empty.rc", "");
    std::string longLines = std::string(3000, 'x') + "${Long}\n" + std::string(2040, 'y') + "${Split}\r\n" +
                            std::string(10000, 'z') + "\r\n${ After}\r\n";
    m_tree.WriteFile("long/lines.rc", longLines);
    std::string large;
    while (large.size() <= (size_t)CScanReader::WHOLE_FILE_LIMIT)
        large += "${Large} ${Large two}\r\n" + std::string(1000, 'l') + "\r\n";
    large += "${Last of large}\n";
    m_tree.WriteFile("long/large.rc", large);
    CString strLocked = m_tree.WriteFile("locked/b.rc", "${Locked}\n").c_str();
    m_tree.WriteFile("locked/c.rc", "${After locked}\n");
    m_tree.WriteFile("skip.txt", "${Not scanned}\n");
    CString strLockedFolder = m_tree.MakeFolder("m-locked").c_str();
    m_tree.WriteFile("m-locked/in.rc", "${In a locked folder}\n");
    m_tree.WriteFile("n-after/after.rc", "${After the locked folder}\n");
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"${Caf\u00E9}\r\n${Za\u017C\u00F3\u0142\u0107}\r\n${ Lead}\r\n"))
        utf16 += std::string{ (char)(c & 0xFF), (char)(c >> 8) };
    m_tree.WriteFile("uni/utf16.rc", utf16);
    m_tree.WriteFile("uni/utf8.rc", "\xEF\xBB\xBF${\xE2\x82\xACuro} ${\xD0\xAF}\n");
    std::string large16 = "\xFF\xFE";
    while (large16.size() <= (size_t)CScanReader::WHOLE_FILE_LIMIT)
        large16 += std::string("$\0{\0W\0i\0d\0e\0}\0\r\0\n\0", 18) + std::string(1000, 'w');
    large16 += std::string("\n\0", 2);
    int nLargeLine = 1; // the line of the last marker
    for (size_t i = 2; i + 1 < large16.size(); i += 2)
        if (large16[i] == '\n' && large16[i + 1] == '\0')
            ++nLargeLine;
    large16 += std::string("$\0{\0\x42\x04}\0\n\0", 10);
    m_tree.WriteFile("long/large16.rc", large16);

    CFile lock;
    ASSERT_TRUE(lock.Open(strLocked, CFile::modeRead | CFile::shareExclusive));
    // A folder held without sharing cannot be listed, even by root.
    HANDLE hFolder = ::CreateFileA(strLockedFolder, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFolder);
    ExpectSameAsFileByFile("*.rc", TRUE);
    ExpectSameAsFileByFile("*.rc", FALSE);

    // The walk's own order and the texts of the large file arrive.
    ScanRecord record = Scan(3, "*.rc");
    std::vector<std::string> files;
    std::string strFile;
    for (const std::string& event : record.events)
    {
        if (event.compare(0, 5, "file ") == 0)
            strFile = event.substr(5);
        else if (event.compare(0, 7, "folder ") == 0)
            strFile = event.substr(7);
        else if (event == "TRUE" || event.compare(0, 6, "FALSE ") == 0)
            files.push_back(strFile + " " + event);
    }
    const std::string sharing = " FALSE " + std::to_string(ERROR_SHARING_VIOLATION);
    std::vector<std::string> expected = {
        m_tree.Path("a.rc") + " TRUE",
        m_tree.Path("cancel.rc") + " TRUE",
        m_tree.Path("bin/data.rc") + " TRUE",
        m_tree.Path("bin/empty.rc") + " TRUE",
        m_tree.Path("locked/b.rc") + sharing,
        m_tree.Path("locked/c.rc") + " TRUE",
        m_tree.Path("long/large.rc") + " TRUE",
        m_tree.Path("long/large16.rc") + " TRUE",
        m_tree.Path("long/lines.rc") + " TRUE",
        m_tree.Path("m-locked") + sharing,
        m_tree.Path("n-after/after.rc") + " TRUE",
        m_tree.Path("uni/utf16.rc") + " TRUE",
        m_tree.Path("uni/utf8.rc") + " TRUE",
    };
    // Files of one folder come in the listing's order, which the system chooses.
    std::sort(files.begin(), files.begin() + 2);
    std::sort(files.begin() + 2, files.begin() + 4);
    std::sort(files.begin() + 4, files.begin() + 6);
    std::sort(files.begin() + 6, files.begin() + 9);
    std::sort(files.begin() + 11, files.end());
    EXPECT_EQ(expected, files);
    // "Hidden" stood after a NUL byte, which used to hide it.
    for (const char* pszText : { "Large", "Large two", "Last of large", "Long", "Binary", "After locked", "Hidden",
                                 "Wide", "Caf\xE9", "Lead", "\x80uro", "After the locked folder" })
        EXPECT_NE(record.entries.end(), std::find(record.entries.begin(), record.entries.end(), pszText))
            << pszText;
    for (const char* pszText : { "Never", "Locked", "Not scanned", "In a locked folder", "Za?\xF3??", "?" })
        EXPECT_EQ(record.entries.end(), std::find(record.entries.begin(), record.entries.end(), pszText))
            << pszText;
    // The texts the code page lacks are named with their lines, in both ways of reading.
    for (const std::string& event : record.events)
        if (event.compare(0, 2, "3 ") == 0)
            files.push_back(event);
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), "3 " + m_tree.Path("uni/utf16.rc") + ":2"));
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), "3 " + m_tree.Path("uni/utf8.rc") + ":1"));
    EXPECT_NE(files.end(),
              std::find(files.begin(), files.end(), "3 " + m_tree.Path("long/large16.rc") + ":" + std::to_string(nLargeLine)));
    ::CloseHandle(hFolder);
}

// More files than are read ahead at once, in several folders: the order of the walk holds throughout.
TEST_F(ScanReaderTest, ManyFilesKeepTheWalkOrder)
{
    for (int i = 0; i < 3 * CScanReader::READ_AHEAD_FILES; ++i)
    {
        CString strName;
        strName.Format("f%d/file%04d.rc", i % 7, i);
        CString strText;
        strText.Format("${Text %d} ${Shared}\n", i % 300);
        m_tree.WriteFile((LPCSTR)strName, (LPCSTR)strText);
    }
    ExpectSameAsFileByFile("", TRUE);
}

TEST_F(ScanReaderTest, ContentsAreHandedOverWhole)
{
    std::string bytes = std::string(70000, 'q') + "\r\n${Tail}";
    m_tree.WriteFile("one.rc", bytes);
    CScanReader reader(2);
    reader.Start(m_tree.Root().c_str(), "", FALSE);
    ASSERT_TRUE(reader.Next());
    char* pData = NULL;
    size_t nLength = 0;
    ASSERT_TRUE(reader.GetContents(pData, nLength));
    EXPECT_EQ(bytes, std::string(pData, nLength));
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.GetContents(pData, nLength));

    // Without threads the calling thread reads each file when it scans it: nothing is held.
    CScanReader plain(0);
    plain.Start(m_tree.Root().c_str(), "", FALSE);
    ASSERT_TRUE(plain.Next());
    EXPECT_FALSE(plain.GetContents(pData, nLength));
}

TEST_F(ScanReaderTest, StopAndRestart)
{
    for (int i = 0; i < 40; ++i)
    {
        CString strName;
        strName.Format("d/f%02d.rc", i);
        m_tree.WriteFile((LPCSTR)strName, "${X}\n");
    }
    m_tree.WriteFile("top.rc", "${Top}\n");
    CScanReader reader(4);
    reader.Start(m_tree.Root().c_str(), "", TRUE);
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.Next());
    reader.Stop();
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.GetFilePath().IsEmpty());

    // A new walk begins from its own start, and one abandoned half-way leaves nothing behind.
    reader.Start(m_tree.Path("d").c_str(), "", TRUE);
    ASSERT_TRUE(reader.Next());
    reader.Start(m_tree.Root().c_str(), "top.rc", TRUE);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(m_tree.Path("top.rc").c_str(), reader.GetFilePath());
    EXPECT_FALSE(reader.Next());
}

// A missing folder used to yield nothing, without a word: it is named as a folder that cannot be read.
TEST_F(ScanReaderTest, AMissingFolderIsNamed)
{
    for (int nReaders : { 0, 2 })
    {
        CScanReader reader(nReaders);
        reader.Start(m_tree.Path("missing").c_str(), "", TRUE);
        ASSERT_TRUE(reader.Next());
        EXPECT_TRUE(reader.IsFolder());
        EXPECT_EQ(m_tree.Path("missing").c_str(), reader.GetFilePath());
        CDictionary dict;
        EXPECT_FALSE(reader.ScanInto(dict));
        EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, ::GetLastError());
        EXPECT_FALSE(reader.Next());
        EXPECT_EQ(0, reader.GetFileCount());
    }
}

#ifndef _WIN32
// A named pipe matching the masks used to block the scan for ever when it was opened.
TEST_F(ScanReaderTest, NamedPipesAreNotScanned)
{
    m_tree.WriteFile("a.rc", "${Before}\n");
    ASSERT_EQ(0, mkfifo(m_tree.Path("pipe.rc").c_str(), 0600));
    m_tree.WriteFile("z/b.rc", "${After}\n");
    CDictionary dict;
    EXPECT_TRUE(ScanFileInto(dict, m_tree.Path("pipe.rc").c_str()));
    EXPECT_EQ(0, dict.GetCount());
    HANDLE hPipe = ::CreateFileA(m_tree.Path("pipe.rc").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hPipe);
    EXPECT_FALSE(IsRegularFile(hPipe));
    ::CloseHandle(hPipe);
    ScanRecord record = Scan(2, "*.rc");
    EXPECT_EQ((std::vector<std::string>{ "Existing", "Before", "After" }), record.entries);
    ExpectSameAsFileByFile("*.rc", TRUE);
}
#endif

} // namespace
