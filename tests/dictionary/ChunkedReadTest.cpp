// Tests of the chunked reading of a dictionary file: a chunk's lines are the line reader's lines, and a
// chunk ends only where a block begins.
#include "dictionary/CChunkedRead.h"

#include "DictionaryTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace dicttest;

namespace
{
std::vector<std::string> ReaderLines(const std::string& path)
{
    CTextFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    std::vector<std::string> lines;
    const char* p;
    int n;
    while (file.NextLine(p, n))
        lines.push_back(std::string(p, static_cast<size_t>(n)));
    return lines;
}

std::vector<std::string> ChunkLines(std::string text)
{
    text.push_back('\0');
    CChunkLines chunk(&text[0], text.size() - 1);
    std::vector<std::string> lines;
    const char* p;
    int n;
    while (chunk.NextLine(p, n))
        lines.push_back(std::string(p, static_cast<size_t>(n)));
    EXPECT_EQ(static_cast<int>(lines.size()), chunk.GetLineNumber());
    return lines;
}

// Text of short lines with every kind of break and run of breaks.
std::string BreakSoup(std::mt19937& random, size_t nBytes)
{
    static const char kBytes[] = "ab ;[\r\n\r\n";
    std::string text;
    while (text.size() < nBytes)
        text += kBytes[random() % (sizeof(kBytes) - 1)];
    return text;
}
} // namespace

TEST(ChunkedRead, ChunkLinesAreTheLineReadersLines)
{
    CTestFolder dir;
    const std::string path = dir.Path("t.txt");
    const std::vector<std::string> fixed = {"", "a", "a\r\n", "a\n\r", "a\r\r\n", "a\n\n\r\r", "\r\n\r\nb", "a\rb\nc\r\n\r"};
    for (const std::string& text : fixed)
    {
        SCOPED_TRACE(testing::PrintToString(text));
        WriteFileBytes(path, text);
        EXPECT_EQ(ReaderLines(path), ChunkLines(text));
    }
    std::mt19937 random(7);
    for (int round = 0; round < 200; round++)
    {
        const std::string text = "x" + BreakSoup(random, 1 + random() % 300);
        SCOPED_TRACE(testing::PrintToString(text));
        WriteFileBytes(path, text);
        EXPECT_EQ(ReaderLines(path), ChunkLines(text));
    }
}

// Every cut starts a line that follows an empty line, and the lines of the two sides together are the
// lines of the whole.
TEST(ChunkedRead, ACutStartsALineAfterAnEmptyLine)
{
    std::mt19937 random(11);
    int nCuts = 0;
    for (int round = 0; round < 500; round++)
    {
        const std::string text = "x" + BreakSoup(random, 2 + random() % 200) + "y";
        const size_t nEnd = 1 + random() % text.size();
        const size_t nCut = dictionary_detail::FindChunkCut(text.data(), nEnd);
        if (nCut == 0)
            continue;
        nCuts++;
        SCOPED_TRACE(testing::PrintToString(text.substr(0, nEnd)) + " cut at " + std::to_string(nCut));
        ASSERT_LT(nCut, nEnd);
        std::vector<std::string> head = ChunkLines(text.substr(0, nCut));
        const std::vector<std::string> tail = ChunkLines(text.substr(nCut));
        ASSERT_FALSE(head.empty());
        EXPECT_EQ("", head.back());
        head.insert(head.end(), tail.begin(), tail.end());
        EXPECT_EQ(ChunkLines(text), head);
    }
    EXPECT_GT(nCuts, 100);
    // A stretch without an empty line has no cut: a line of its own, or lines with single breaks.
    EXPECT_EQ(0u, dictionary_detail::FindChunkCut("abc", 3));
    EXPECT_EQ(0u, dictionary_detail::FindChunkCut("a\r\nb\r\nc\r\n", 9));
    EXPECT_EQ(0u, dictionary_detail::FindChunkCut("\r\n\r\nabc", 7)); // the file's start is no cut
    EXPECT_EQ(4u, dictionary_detail::FindChunkCut("a\n\r\nbc", 6));
}
