// Tests of the check of a file in chunks on threads: the findings, counts and report are those of the
// walk of the file line by line, wherever the chunks end.
#include "check/CDictionaryCheck.h"

#include "../dictionary/DictionaryTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace dicttest;

namespace
{
std::vector<std::string> Everything(const CDictionaryCheck& check)
{
    std::vector<std::string> all;
    for (int i = 0; i < check.GetProblemCount(); i++)
    {
        const CEntryProblem& p = check.GetProblem(i);
        all.push_back(std::to_string(p.nLine) + " " + CTranslationCheck::GetRule(p.nRule).lpszCode + ": " +
                      std::string(p.strMessage));
    }
    all.push_back("errors " + std::to_string(check.GetErrorCount()) + " warnings " +
                  std::to_string(check.GetWarningCount()) + " entries " + std::to_string(check.GetEntryCount()));
    all.push_back("dictionary " + std::to_string(check.GetDictionaryCount()) + " translated " +
                  std::to_string(check.GetTranslatedCount()));
    for (const CSourceRepeat& repeat : check.GetReadReport().m_arrRepeats)
        all.push_back("repeat " + std::to_string(repeat.nLine) + " " + std::string(repeat.strSource));
    return all;
}

// Blocks with problems of every kind (format, accelerator, blanks, a comment translation, repeats with
// the same and another translation, no translation), with CR LF, LF, LF CR and CR breaks, runs of empty
// lines, a stretch without one and a line longer than a chunk.
std::string ProblemFile(std::mt19937& random, int nBlocks)
{
    static const char* const kBreaks[] = {"\r\n", "\n", "\n\r", "\r"};
    std::string text = "[Vocabra 1.0]\r\n[French]\r\n[]\r\n[]\r\n;01.01.2026 00:00.00\r\n\r\n";
    for (int i = 0; i < nBlocks; i++)
    {
        const char* br = kBreaks[random() % 4];
        const std::string n = std::to_string(random() % (nBlocks / 3 + 1)); // repeats come back
        switch (random() % 8)
        {
        case 0: text += "%d files " + n + br + "%s fichiers " + n + br; break;
        case 1: text += "&Open " + n + br + "Ouvrir " + n + br; break;
        case 2: text += "   Indented " + n + br + "En retrait" + br; break;
        case 3: text += "Close " + n + br + ";Fermer" + br; break;
        case 4: text += "Untranslated " + n + br + br; break;
        case 5: text += "Long " + n + br + std::string(300 + random() % 300, 'x') + br; break;
        case 6: text += "Tight " + n + br + "Serre " + n + br + "Tight2 " + n + br + "Serre2" + br; break;
        default: text += "Fine " + n + br + "Bien " + n + br; break;
        }
        for (unsigned k = random() % 3; k > 0; k--)
            text += br;
    }
    if (random() % 2)
        text += "Last";
    return text;
}
} // namespace

TEST(DictionaryCheckChunks, FindingsAreTheLineWalksWhereverTheChunksEnd)
{
    CTestFolder dir;
    const std::string path = dir.Path("d.dict");
    std::mt19937 random(5);
    for (int round = 0; round < 6; round++)
    {
        WriteFileBytes(path, ProblemFile(random, 600));
        CDictionaryCheck lines;
        lines.SetWalk(1);
        ASSERT_TRUE(lines.CheckFile(path.c_str()));
        const std::vector<std::string> expected = Everything(lines);
        ASSERT_GT(lines.GetProblemCount(), 300);
        ASSERT_FALSE(lines.GetReadReport().m_arrRepeats.empty());
        const struct
        {
            unsigned nThreads;
            size_t nChunkBytes;
        } walks[] = {{2, 64}, {3, 257}, {4, 1000}, {8, 4096}};
        for (const auto& walk : walks)
        {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(walk.nThreads) + " threads, chunks of " +
                         std::to_string(walk.nChunkBytes));
            CDictionaryCheck chunks;
            chunks.SetWalk(walk.nThreads, walk.nChunkBytes);
            ASSERT_TRUE(chunks.CheckFile(path.c_str()));
            EXPECT_EQ(expected, Everything(chunks));
        }
    }
}

// What the chunks cannot take, a NUL byte (read as a middle dot) or a UTF-16 file, is walked line by line;
// a file without an empty line is one chunk, however long.
TEST(DictionaryCheckChunks, FilesTheChunksCannotTakeAreWalkedLineByLine)
{
    CTestFolder dir;
    const std::string path = dir.Path("d.dict");
    std::mt19937 random(9);
    const std::string text = ProblemFile(random, 300);
    std::string withNul = text;
    withNul.insert(withNul.size() / 2, "%d\0", 3);
    std::string tight = "[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n";
    for (int i = 0; i < 2000; i++)
        tight += "%d of " + std::to_string(i) + "\r\n" + (i % 3 ? "%s de " : "de ") + std::to_string(i % 700) + "\r\n";
    const struct
    {
        const char* comment;
        std::string bytes;
    } files[] = {{"a NUL byte", withNul}, {"UTF-16", Utf16(text, false, true)}, {"no empty line", tight}};
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.comment);
        WriteFileBytes(path, file.bytes);
        CDictionaryCheck lines;
        lines.SetWalk(1);
        ASSERT_TRUE(lines.CheckFile(path.c_str()));
        CDictionaryCheck chunks;
        chunks.SetWalk(3, 128);
        ASSERT_TRUE(chunks.CheckFile(path.c_str()));
        EXPECT_EQ(Everything(lines), Everything(chunks));
    }
}
