// Reading memory files: our dictionary format, a missing or bad file, and a reader added for another format.
#include "memory/CMemoryFile.h"
#include "memory/CMemorySource.h"

#include "dictionary/CDictionary.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <string>

namespace
{

const char kDictionary[] =
    "[Vocabra 1.0]\r\n[fr]\r\n[me]\r\n[note]\r\n"
    "Open\r\nOuvrir\r\n"
    "Close\r\n;\r\n"                 // untranslated: not in the memory
    "  Save the file?\r\nEnregistrer le fichier ?\r\n"
    "Open\r\nOuvre\r\n";             // the later block wins

} // namespace

TEST(MemoryFile, ReadsADictionaryWithLines)
{
    CTestFolder folder;
    const std::string path = folder.WriteFile("old.dic", kDictionary);
    CMemorySource source;
    CString strMessage;
    ASSERT_TRUE(CMemoryFile::Read(path.c_str(), source, strMessage, "old.dic")) << (LPCSTR)strMessage;
    EXPECT_TRUE(strMessage.IsEmpty());
    EXPECT_TRUE(source.IsBuilt());
    EXPECT_STREQ("old.dic", source.GetName());
    ASSERT_EQ(2, source.GetCount());
    EXPECT_STREQ("Open", source.GetSource(0));
    EXPECT_STREQ("Ouvre", source.GetTranslation(0));
    EXPECT_EQ(11, source.GetLine(0));
    EXPECT_STREQ("Save the file?", source.GetSource(1));
    EXPECT_STREQ("Enregistrer le fichier ?", source.GetTranslation(1));
    EXPECT_EQ(9, source.GetLine(1));
}

TEST(MemoryFile, MissingOrBadFilesAreNamed)
{
    CTestFolder folder;
    folder.WriteFile("notes.txt", "Open\r\nOuvrir\r\n");
    folder.WriteFile("empty.dic", "");
    folder.MakeFolder("sub.dic");
    static const struct
    {
        LPCSTR lpszFile;
        LPCSTR lpszMessage;
    } s_cases[] = {
        { "gone.dic", "gone.dic: no such file" },
        { "notes.txt", "notes.txt: not a dictionary" },
        { "empty.dic", "empty.dic: not a dictionary" },
        { "sub.dic", "sub.dic: is a folder, not a file" },
    };
    for (const auto& c : s_cases)
    {
        CMemorySource source;
        CString strMessage;
        EXPECT_FALSE(CMemoryFile::Read(folder.Path(c.lpszFile).c_str(), source, strMessage, c.lpszFile));
        EXPECT_STREQ(c.lpszMessage, strMessage);
        EXPECT_EQ(0, source.GetCount());
        EXPECT_FALSE(source.IsBuilt());
    }
    // Without a name of its own the file is named by its path.
    CMemorySource source;
    CString strMessage;
    const std::string path = folder.Path("gone.dic");
    EXPECT_FALSE(CMemoryFile::Read(path.c_str(), source, strMessage));
    EXPECT_EQ(path + ": no such file", std::string(strMessage));
}

namespace
{

// UTF-16 LE with its mark; '#' stands for CYRILLIC CAPITAL PE (not in code page 1252), '~' for e acute.
std::string Utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text)
    {
        const unsigned w = c == '#' ? 0x41F : c == '~' ? 0xE9 : static_cast<unsigned char>(c);
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8);
    }
    return out;
}

std::string Utf8(const std::string& text)
{
    std::string out = "\xEF\xBB\xBF";
    for (char c : text)
        out += c == '#' ? std::string("\xD0\x9F") : c == '~' ? std::string("\xC3\xA9") : std::string(1, c);
    return out;
}

} // namespace

// The memory reads dictionaries without the dictionary's own reader (which a background thread may not
// use): both must take the same entries, line breaks, NULs, encodings and lost letters alike.
TEST(MemoryFile, TakesTheEntriesTheDictionarysReaderTakes)
{
    const std::string header = "[Vocabra 1.0]\r\n[fr]\r\n[]\r\n[]\r\n";
    const std::string nul(1, '\0');
    const std::string entries = "Open\r\nOuvrir\r\n\r\n"
                                "Close\rFermer\r"                 // lone CRs
                                "Print\n\rImprimer\n\r"          // LF CR pairs
                                "  Save\r\nEnregistrer\r\n"      // leading blanks
                                "Quit\r\n;comment\r\n"           // no translation
                                "Cut\r\nCou" + nul + "per\r\n"     // a NUL in a short line
                                "Paste the text from the clipboard into the document" + nul + "here\r\nColler\r\n"
                                "Caf~\r\nCaf~ noir\r\n"
                                "#lot\r\nLost source\r\n"
                                "Help\r\nAide #\r\n"
                                "Open\r\nOuvre\r\n"              // the later block wins
                                "About\r\n\r\n"
                                "Last";                            // no translation line
    static const struct
    {
        LPCSTR lpszName;
        int nEncoding; // 0 ANSI, 1 UTF-16, 2 UTF-8
    } s_files[] = { { "ansi.dic", 0 }, { "utf16.dic", 1 }, { "utf8.dic", 2 } };
    CTestFolder folder;
    for (const auto& f : s_files)
    {
        std::string text = header + entries;
        if (f.nEncoding == 0)
        {
            for (char& c : text)
                c = c == '~' ? '\xE9' : c == '#' ? '?' : c;
        }
        const std::string path = folder.WriteFile(f.lpszName, f.nEncoding == 1 ? Utf16(text) : f.nEncoding == 2 ? Utf8(text) : text);
        CDictionary dict;
        ASSERT_TRUE(dict.Load(path.c_str()));
        std::map<std::string, std::string> expected;
        for (int i = 0; i < dict.GetCount(); ++i)
        {
            const CString strSource(dict.GetSource(i));
            const CString strTranslation(dict.GetTranslation(i));
            // The memory leaves out what has no translation and what lost letters (read as '?').
            const BOOL bLost = f.nEncoding != 0 && (strSource.Find('?') >= 0 || strTranslation.Find('?') >= 0);
            if (!strTranslation.IsEmpty() && !bLost)
                expected[(LPCSTR)strSource] = (LPCSTR)strTranslation;
        }
        CMemorySource source;
        CString strMessage;
        ASSERT_TRUE(CMemoryFile::Read(path.c_str(), source, strMessage)) << (LPCSTR)strMessage;
        std::map<std::string, std::string> taken;
        for (int e = 0; e < source.GetCount(); ++e)
            taken[source.GetSource(e)] = source.GetTranslation(e);
        EXPECT_EQ(expected, taken) << f.lpszName;
        // The NUL of the long line ends it: "here" is read as its translation, and the pairs after it shift.
        EXPECT_EQ("here", taken["Paste the text from the clipboard into the document"]);
        EXPECT_EQ("Cou\xB7per", taken["Cut"]);
        EXPECT_EQ(f.nEncoding == 0 ? 11u : 9u, taken.size()) << f.lpszName;
    }
}

namespace
{

// A format of lines "source=translation" after a first line "#pairs", for the test.
BOOL ProbePairs(LPCSTR, const char* pHead, int nHead) { return nHead >= 6 && memcmp(pHead, "#pairs", 6) == 0; }

BOOL ReadPairs(LPCSTR lpszPath, CMemorySource& rSource, std::string& rReason)
{
    const std::string text = ReadFileBytes(lpszPath);
    size_t nAt = text.find('\n') + 1;
    int nLine = 2;
    while (nAt < text.size())
    {
        size_t nEnd = text.find('\n', nAt);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        const std::string line = text.substr(nAt, nEnd - nAt);
        const size_t nEq = line.find('=');
        if (nEq == std::string::npos)
        {
            rReason = "line " + std::to_string(nLine) + " has no '='";
            return FALSE;
        }
        rSource.AddEntry(line.data(), static_cast<int>(nEq), line.data() + nEq + 1,
                         static_cast<int>(line.size() - nEq - 1), nLine);
        nAt = nEnd + 1;
        nLine++;
    }
    return TRUE;
}

} // namespace

TEST(MemoryFile, AnAddedReaderTakesItsFormat)
{
    static const CMemoryReader s_pairs = { "pairs", ProbePairs, ReadPairs };
    CMemoryFile::AddReader(s_pairs);
    CTestFolder folder;
    const std::string good = folder.WriteFile("good.pairs", "#pairs\nOpen=Ouvrir\nClose=Fermer");
    const std::string bad = folder.WriteFile("bad.pairs", "#pairs\nOpen=Ouvrir\nClose");
    const std::string dict = folder.WriteFile("old.dic", kDictionary);
    const std::string other = folder.WriteFile("other.txt", "hello");

    CMemorySource source;
    CString strMessage;
    ASSERT_TRUE(CMemoryFile::Read(good.c_str(), source, strMessage, "good.pairs"));
    ASSERT_EQ(2, source.GetCount());
    EXPECT_STREQ("Fermer", source.GetTranslation(1));
    EXPECT_EQ(3, source.GetLine(1));

    CMemorySource failed;
    EXPECT_FALSE(CMemoryFile::Read(bad.c_str(), failed, strMessage, "bad.pairs"));
    EXPECT_STREQ("bad.pairs: line 3 has no '='", strMessage);
    EXPECT_EQ(0, failed.GetCount()); // what it read before the failure is dropped

    CMemorySource fromDictionary;
    EXPECT_TRUE(CMemoryFile::Read(dict.c_str(), fromDictionary, strMessage));
    EXPECT_EQ(2, fromDictionary.GetCount());

    CMemorySource unknown;
    EXPECT_FALSE(CMemoryFile::Read(other.c_str(), unknown, strMessage, "other.txt"));
    EXPECT_STREQ("other.txt: not a dictionary or pairs", strMessage);
}
