// Tests of CTextFile: encoding detection, UTF-16 decoding, the line reader and malformed input.
#include "dictionary/CTextFile.h"

#include "DictionaryTestUtil.h"

#include <algorithm>
#include <memory>

using namespace dicttest;

namespace
{
// Reads a whole file through ReadLine and returns its lines, so that a test can compare them with
// an expected list. On the way it checks what a caller of the reader relies on: the returned
// pointer is the string's own buffer, and after the last line the string is empty and a further
// call still returns NULL. A file that cannot be opened yields one marker line, which makes the
// caller's comparison fail. The checks are EXPECT_ because the fatal ASSERT_ macros only compile
// in functions returning void.
std::vector<std::string> ReadAllLines(const std::string& path)
{
    std::vector<std::string> lines;
    CTextFile f;
    if (!f.Open(path.c_str()))
        return {"<open failed>"};
    CString line;
    while (LPCSTR p = f.ReadLine(line))
    {
        EXPECT_EQ(p, line.GetString());
        // The length is passed explicitly, so a zero byte left in a line would show up as a
        // difference instead of cutting the copy short.
        lines.push_back(std::string(line.GetString(), line.GetLength()));
    }
    EXPECT_TRUE(line.IsEmpty()); // the end leaves an empty string
    EXPECT_EQ(NULL, f.ReadLine(line)); // and stays at the end
    return lines;
}

std::string Repeat(char c, size_t n)
{
    // Parentheses select the count-and-character constructor; braces would prefer the initializer
    // list and mean a string of two characters.
    return std::string(n, c);
}

// The character the line tests expect in place of a NUL byte that does not end a line.
std::string Dot()
{
    return std::string(1, static_cast<char>(0xB7));
}
} // namespace

// One input and the lines it must give. The bytes are a std::string because several inputs contain
// NUL; those are built with an explicit length, as a plain literal would end at the first NUL.
struct LineCase
{
    const char* comment;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(CTextFileReadLine, BreaksAndNulBytes)
{
    using S = std::string;
    // A CR and an LF next to each other, in either order, make one break, and pairing goes from
    // left to right: in "a\r\n\rb" the CR LF is one break and the last CR a second, which gives
    // "a", "" and "b". A break at the end of the file adds no empty line. A NUL is kept as a dot
    // until the line has 49 characters; from there on it ends the line. It does not pair with a
    // following CR LF, which then gives an empty line of its own, and a second NUL starts the next
    // line as a dot.
    const LineCase cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"LF CR", "a\n\rb\n\r", {"a", "b"}},
        {"two CRs are two breaks", "a\r\rb", {"a", "", "b"}},
        {"two LFs are two breaks", "a\n\nb", {"a", "", "b"}},
        {"CR LF twice", "a\r\n\r\nb", {"a", "", "b"}},
        {"LF CR LF CR", "a\n\r\n\rb", {"a", "", "b"}},
        {"CR LF CR", "a\r\n\rb", {"a", "", "b"}},
        {"no break at the end", "a\r\nb", {"a", "b"}},
        {"lone CR at the end", "abc\r", {"abc"}},
        {"lone LF at the end", "abc\n", {"abc"}},
        {"a single CR is one empty line", "\r", {""}},
        {"an empty file has no line", "", {}},
        {"a break then an empty line", "x\r\n\n", {"x", ""}},
        {"a NUL reads as a middle dot", S("a\0b", 3), {"a" + Dot() + "b"}},
        {"a NUL at the end stays", S("ab\0", 3), {"ab" + Dot()}},
        {"NUL after 48 characters stays", Repeat('x', 48) + S("\0y", 2), {Repeat('x', 48) + Dot() + "y"}},
        {"NUL after 49 characters ends the line", Repeat('x', 49) + S("\0y", 2), {Repeat('x', 49), "y"}},
        {"NUL ending a line, then CR LF", Repeat('x', 60) + S("\0\r\nz", 4), {Repeat('x', 60), "", "z"}},
        {"NUL NUL past 50", Repeat('x', 49) + S("\0\0q", 3), {Repeat('x', 49), Dot() + "q"}},
    };
    CTestFolder dir;
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("lines.txt");
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(c.lines, ReadAllLines(path));
    }
}

// The break pairs and long runs must read the same when they straddle a refill of the read buffer.
TEST(CTextFileReadLine, BreaksAcrossBufferRefills)
{
    CTestFolder dir;
    // With n - 1 letters in front, the first byte of a break has index n - 1, the last place in a
    // buffer of n bytes, and its partner arrives only with the next refill. A reader that forgot
    // the pending half would report an extra empty line between the two. The NUL case has far more
    // than 49 characters before it, so there the NUL ends the line.
    const size_t n = CTextFile::readBufferSize;
    struct
    {
        const char* comment;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF split by the refill", Repeat('a', n - 1) + "\r\nb", {Repeat('a', n - 1), "b"}},
        {"LF CR split by the refill", Repeat('a', n - 1) + "\n\rb", {Repeat('a', n - 1), "b"}},
        {"CR at the last byte of the buffer and of the file", Repeat('a', n - 1) + "\r", {Repeat('a', n - 1)}},
        {"a line of three buffers", Repeat('q', 3 * n + 17) + "\r\nz\r\n", {Repeat('q', 3 * n + 17), "z"}},
        {"NUL split from its follower", Repeat('a', n - 1) + std::string("\0b", 2), {Repeat('a', n - 1), "b"}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("refill.txt");
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(c.lines, ReadAllLines(path));
    }
}

TEST(CTextFileEncoding, Detection)
{
    // The literal is split after \xE7 because a hex escape takes every hex digit that follows, and
    // the 'a' of "ais" is one.
    const std::string text = "[Vocabra 1.0]\r\n[Fran\xE7" "ais]\r\nZ\xE9ro\nend";
    const std::vector<std::string> lines = {"[Vocabra 1.0]", "[Fran\xE7" "ais]", "Z\xE9ro", "end"};
    // The same text in each encoding, so all cases share one list of expected lines. The UTF-16
    // files without a mark can only be recognised by their content.
    struct
    {
        const char* comment;
        std::string bytes;
        CTextFile::Encoding encoding;
    } cases[] = {
        {"ANSI", text, CTextFile::encodingAnsi},
        {"UTF-16 LE with mark", Utf16(text, false, true), CTextFile::encodingUtf16LE},
        {"UTF-16 BE with mark", Utf16(text, true, true), CTextFile::encodingUtf16BE},
        {"UTF-16 LE without mark", Utf16(text, false, false), CTextFile::encodingUtf16LE},
        {"UTF-16 BE without mark", Utf16(text, true, false), CTextFile::encodingUtf16BE},
        {"UTF-8 with mark", Utf8(text, true), CTextFile::encodingUtf8},
    };
    CTestFolder dir;
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("enc.txt");
        WriteFileBytes(path, c.bytes);
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        // Open alone does not settle the encoding; it is known only after reading has begun.
        EXPECT_EQ(CTextFile::encodingUnknown, f.GetEncoding());
        CString line;
        std::vector<std::string> got;
        while (f.ReadLine(line))
            got.push_back(line.GetString());
        EXPECT_EQ(c.encoding, f.GetEncoding());
        EXPECT_EQ(lines, got);
    }
}

TEST(CTextFileEncoding, ShortFilesAreAnsi)
{
    CTestFolder dir;
    // Files of two and four bytes are read as ANSI even when they begin with a UTF-16 mark or look
    // like UTF-16 text. The mark then stays in the line as two ordinary characters, and each zero
    // byte becomes a dot.
    struct
    {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {std::string("\xFF\xFE", 2), {"\xFF\xFE"}},
        {std::string("\xFF\xFE" "a\0", 4), {"\xFF\xFE" "a" + Dot()}},
        {std::string("a\0b\0", 4), {"a" + Dot() + "b" + Dot()}},
        {std::string("\xFE\xFF\0a", 4), {"\xFE\xFF" + Dot() + "a"}},
    };
    for (auto& c : cases)
    {
        std::string path = dir.Path("short.txt");
        WriteFileBytes(path, c.bytes);
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        CString line;
        std::vector<std::string> got;
        while (f.ReadLine(line))
            got.push_back(line.GetString());
        EXPECT_EQ(CTextFile::encodingAnsi, f.GetEncoding());
        EXPECT_EQ(c.lines, got);
    }
}

TEST(CTextFileEncoding, CharactersOutsideTheCodePageBecomeTheDefaultCharacter)
{
    CTestFolder dir;
    // "A", CYRILLIC ZHE (not in 1252), "B", a lone low surrogate, "C".
    const unsigned char raw[] = {0xFF, 0xFE, 'A', 0, 0x16, 0x04, 'B', 0, 0x00, 0xDC, 'C', 0};
    std::string path = dir.Path("wide.txt");
    // The size is given because the UTF-16 bytes contain zeros. The 12 bytes are the mark and five
    // units, and each unit gives one character of "A?B?C".
    WriteFileBytes(path, std::string(reinterpret_cast<const char*>(raw), sizeof(raw)));
    EXPECT_EQ(std::vector<std::string>({"A?B?C"}), ReadAllLines(path));
}

// Each text of a UTF-16 or UTF-8 file is stored exactly in the code page, or its line says which
// characters were lost. The conversion used to pick look-alikes ('z' for 'ż') and tell nobody.
TEST(CTextFileCodePage, EachTextStoredExactlyOrItsLineReported)
{
    // The middle line of a test file as UTF-16 units, with the code page text and the report it
    // must give. The report names up to three different characters and counts the rest: three lost
    // Polish letters are all named, while six Cyrillic ones give three names "and 3 more". A
    // surrogate pair is one character, so it leaves a single '?'.
    struct
    {
        const char* comment;
        std::vector<unsigned> units;
        std::string ansi;
        const char* lost; // DescribeUtf8 of the line's lost characters; NULL when none
    } cases[] = {
        {"cp1252 letters", {'Z', 0xE9, 'r', 'o', ' ', 0x20AC, ' ', 0x201C, 'x', 0x201D, 0x153}, "Z\xE9ro \x80 \x93x\x94\x9C", NULL},
        {"a letter and its combining mark", {'e', 0x301, 't'}, "\xE9t", NULL},
        {"Polish", {'Z', 'a', 0x17C, 0xF3, 0x142, 0x107}, "Za?\xF3??",
         "'\xC5\xBC', '\xC5\x82' and '\xC4\x87' are not in code page 1252"},
        {"Cyrillic", {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442}, "??????",
         "'\xD0\x9F', '\xD1\x80', '\xD0\xB8' and 3 more are not in code page 1252"},
        {"CJK", {0x4E2D, 0x6587, '!'}, "??" "!", "'\xE4\xB8\xAD' and '\xE6\x96\x87' are not in code page 1252"},
        {"a letter beyond the first plane", {'a', 0xD83D, 0xDE00}, "a?", "'\xF0\x9F\x98\x80' is not in code page 1252"},
        // Forty different characters, each twice: every one counted once.
        {"many CJK characters", [] {
             // 80 units run twice through the 40 characters from U+4E00 on. The text has 80
             // question marks, but the report counts different characters: three named and 37
             // more.
             std::vector<unsigned> u;
             for (unsigned i = 0; i < 80; i++)
                 u.push_back(0x4E00 + i % 40);
             return u;
         }(),
         std::string(80, '?'), "'\xE4\xB8\x80', '\xE4\xB8\x81', '\xE4\xB8\x82' and 37 more are not in code page 1252"},
    };
    CTestFolder dir;
    const std::string path = dir.Path("texts.txt");
    for (const bool bUtf8 : {false, true})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.comment) + (bUtf8 ? ", UTF-8" : ", UTF-16"));
            // The text under test stands between two lines that lose nothing, so a loss credited
            // to the line before or after it is noticed.
            std::vector<unsigned> units = Units("first\r\n");
            units.insert(units.end(), c.units.begin(), c.units.end());
            for (unsigned w : Units("\r\nlast"))
                units.push_back(w);
            WriteFileBytes(path, EncodeUnits(units, bUtf8));
            CTextFile f;
            ASSERT_TRUE(f.Open(path.c_str()));
            CString line;
            ASSERT_TRUE(f.ReadLine(line));
            EXPECT_EQ(1, f.GetLineNumber());
            EXPECT_FALSE(f.LineLostCharacters());
            ASSERT_TRUE(f.ReadLine(line));
            EXPECT_EQ(2, f.GetLineNumber());
            EXPECT_EQ(c.ansi, std::string(line.GetString(), line.GetLength()));
            EXPECT_EQ(c.lost != NULL, f.LineLostCharacters());
            if (c.lost != NULL)
            {
                EXPECT_EQ(c.lost, f.GetLineLost().DescribeUtf8());
            }
            ASSERT_TRUE(f.ReadLine(line));
            EXPECT_STREQ("last", line);
            EXPECT_FALSE(f.LineLostCharacters());
            // The flag for the whole file stays set after the clean last line, whereas
            // LineLostCharacters speaks only of the line just read.
            EXPECT_EQ(c.lost != NULL, f.HasLostCharacters());
        }
    }

    // A lone surrogate (UTF-16) and bytes that are no UTF-8 are no characters: lost, never dropped unseen.
    struct
    {
        const char* comment;
        std::string bytes;
        std::string ansi;
    } broken[] = {
        {"a lone high surrogate", EncodeUnits({'a', 0xD800, 'b', '\r', '\n', 'c'}, false), "a?b"},
        {"a lone low surrogate", EncodeUnits({'a', 0xDC00, '\r', '\n', 'c'}, false), "a?"},
        {"a surrogate's bytes in UTF-8", EncodeUnits({'a', 0xD800, 'b', '\r', '\n', 'c'}, true), ""},
        {"a byte that is no UTF-8", "\xEF\xBB\xBF" "a\xFF" "b\r\nc", "a?b"},
    };
    for (const auto& c : broken)
    {
        SCOPED_TRACE(c.comment);
        WriteFileBytes(path, c.bytes);
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        CString line;
        ASSERT_TRUE(f.ReadLine(line));
        // An empty text means "not compared", not "an empty line expected".
        if (!c.ansi.empty())
        {
            EXPECT_EQ(c.ansi, std::string(line.GetString(), line.GetLength()));
        }
        EXPECT_TRUE(f.LineLostCharacters());
        // Even input that stands for no character must leave an entry in the report, not just set
        // the flag.
        EXPECT_FALSE(f.GetLineLost().IsEmpty());
        ASSERT_TRUE(f.ReadLine(line));
        EXPECT_STREQ("c", line);
        EXPECT_FALSE(f.LineLostCharacters());
    }
}

// The lost characters are placed on their own lines wherever the lines fall against the refills of
// the read buffer: a lost letter at a buffer's last byte, on a line that spans buffers, on the last line.
TEST(CTextFileCodePage, LostCharactersFoundOnTheirLinesAcrossRefills)
{
    CTestFolder dir;
    const std::string path = dir.Path("many.txt");
    for (const bool bUtf8 : {false, true})
    {
        SCOPED_TRACE(bUtf8 ? "UTF-8" : "UTF-16");
        std::vector<unsigned> units;
        std::vector<int> expected;
        const size_t nBuffer = CTextFile::readBufferSize;
        int nLine = 0;
        // A fixed seed makes the same file on each run, so a failure can be repeated. The length
        // is taken from the upper bits because the low bits of such a generator repeat after a
        // short period. Unsigned overflow simply wraps.
        unsigned seed = 7;
        while (units.size() < 3 * nBuffer)
        {
            nLine++;
            seed = seed * 1103515245u + 12345u;
            size_t nLength = 1 + (seed >> 16) % 300;
            if (nLine == 40)
                nLength = nBuffer + 1000; // a line longer than the buffer
            const size_t nStart = units.size();
            // Every seventh character is an e with acute, which the code page has. It must not be
            // reported, and in UTF-8 it takes two bytes, so there byte positions drift away from
            // unit positions.
            for (size_t i = 0; i < nLength; i++)
                units.push_back(i % 7 == 3 ? 0xE9 : 'a' + i % 26);
            const bool bLossy = nLine % 13 == 0 || nLine == 40;
            if (bLossy)
            {
                // Half the length is always below the length, even for a line of one character, so
                // the lost letter never overwrites the line break.
                units[nStart + nLength / 2] = 0x416; // ZHE
                expected.push_back(nLine);
            }
            units.push_back('\r');
            units.push_back('\n');
        }
        // A lost letter as the last character before the first refill, on a line of its own.
        const size_t nBoundary = nBuffer - 1;
        // Walks back to the unit after the previous LF to find where the line holding the boundary
        // starts. The LFs before that point then give its number, counted from 1.
        size_t nLineStart = nBoundary;
        while (nLineStart > 0 && units[nLineStart - 1] != '\n')
            nLineStart--;
        int nBoundaryLine = 1;
        for (size_t i = 0; i < nLineStart; i++)
            nBoundaryLine += units[i] == '\n';
        // Only for UTF-16, where a unit's index also tells its place in the file; in UTF-8 the
        // characters differ in length. A CR or LF at the boundary is left alone, since replacing
        // it would join or change lines and upset the expected numbers.
        if (!bUtf8 && units[nBoundary] != '\r' && units[nBoundary] != '\n')
        {
            units[nBoundary] = 0x416;
            // The line may already be listed because it got a lost letter above. It must then not
            // be listed twice. Since both letters are the same U+0416 and different characters are
            // counted once, the count of 1 checked below still holds.
            if (std::find(expected.begin(), expected.end(), nBoundaryLine) == expected.end())
            {
                expected.push_back(nBoundaryLine);
                // The reader finds the lines in ascending order, and the boundary line was
                // appended behind later ones.
                std::sort(expected.begin(), expected.end());
            }
        }
        nLine++;
        units.push_back(0x4E2D); // the last line, without a break
        expected.push_back(nLine);

        WriteFileBytes(path, EncodeUnits(units, bUtf8));
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        const char* p;
        int n;
        std::vector<int> found;
        while (f.NextLine(p, n))
        {
            if (f.LineLostCharacters())
            {
                found.push_back(f.GetLineNumber());
                EXPECT_EQ(1, f.GetLineLost().GetCount());
            }
        }
        // The call that finds the end does not advance the number, so it still names the last
        // line, the one without a break.
        EXPECT_EQ(nLine, f.GetLineNumber());
        EXPECT_EQ(expected, found);
    }
}

TEST(CTextFileEncoding, Utf8WithMark)
{
    CTestFolder dir;
    std::string path = dir.Path("utf8.txt");
    // A broken sequence costs only its own bytes: in "b\xC3(c" the lead byte becomes '?' and the
    // '(' after it, which cannot continue the sequence, is kept as text.
    struct
    {
        const char* comment;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        // Euro sign and curly quote (in 1252 at 0x80 and 0x93), a CJK character (not in it).
        {"characters of the code page and others", "\xEF\xBB\xBF\xE2\x82\xAC 5 \xE2\x80\x9C" "x\r\n\xE4\xB8\xAD|",
         {"\x80 5 \x93" "x", "?|"}},
        {"bytes that are no UTF-8 become the default character", "\xEF\xBB\xBF" "a\xFF" "b\xC3(c\n",
         {"a?b?(c"}},
        {"a base letter and a combining mark are composed", "\xEF\xBB\xBF" "e\xCC\x81t\xC3\xA9", {"\xE9t\xE9"}},
        // Without the mark the bytes are ANSI: the format cannot tell the two apart.
        {"no mark", "Fran\xC3\xA7" "ais\n", {"Fran\xC3\xA7" "ais"}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(c.lines, ReadAllLines(path));
    }

    // An unfinished sequence at the end is not dropped unseen (one '?' or one per byte, as the system decodes).
    WriteFileBytes(path, "\xEF\xBB\xBF" "abc\xE2\x82");
    std::vector<std::string> lines = ReadAllLines(path);
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(lines[0] == "abc?" || lines[0] == "abc??") << lines[0];

    // Sequences cut by the ends of the read steps, at every offset.
    std::string text;
    std::string expected;
    // The pattern repeats every three characters, with 2, 3 and 1 bytes, so 70000 characters take
    // 140000 bytes in the file but 70000 in the expected line. The text is thus long enough to
    // need many read steps, unless a step is very large.
    for (int i = 0; i < 70000; i++)
    {
        text += (i % 3 == 0) ? "\xC3\xA9" : (i % 3 == 1) ? "\xE2\x82\xAC" : "x";
        expected += (i % 3 == 0) ? "\xE9" : (i % 3 == 1) ? "\x80" : "x";
    }
    // Each added letter moves the six-byte pattern by one byte, so a read step that ends at a
    // fixed place in the file cuts the pattern at a different point in each round.
    for (int nShift = 0; nShift < 4; nShift++)
    {
        SCOPED_TRACE(nShift);
        WriteFileBytes(path, "\xEF\xBB\xBF" + std::string(static_cast<size_t>(nShift), 'a') + text + "\r\nend");
        EXPECT_EQ(std::vector<std::string>({std::string(static_cast<size_t>(nShift), 'a') + expected, "end"}),
                  ReadAllLines(path));
    }
}

// An odd number of UTF-16 bytes: the last byte is not a character and is never read past.
TEST(CTextFileEncoding, OddTrailingByteIsDropped)
{
    CTestFolder dir;
    // The mark and six units make 14 bytes, and the extra one is the lower half of a unit that
    // never comes. In the big-endian file below, without a mark, it would be the upper half.
    std::string bytes = Utf16("ab\r\ncd", false, true) + "x";
    std::string path = dir.Path("odd.txt");
    WriteFileBytes(path, bytes);
    EXPECT_EQ(std::vector<std::string>({"ab", "cd"}), ReadAllLines(path));
    WriteFileBytes(path, Utf16("ab\r\ncd", true, false) + "\x01");
    EXPECT_EQ(std::vector<std::string>({"ab", "cd"}), ReadAllLines(path));
}

// Read of n bytes never writes more than n bytes, whatever n, and pieces add up to the whole.
TEST(CTextFileRead, DecodingNeverWritesPastTheRequestedCount)
{
    CTestFolder dir;
    std::string text;
    for (int i = 0; i < 5000; i++)
        text += static_cast<char>('a' + i % 26);
    // A surrogate pair in the middle and an odd byte at the end.
    std::string bytes = Utf16(text.substr(0, 2500), false, true) + std::string("\x3D\xD8\x00\xDE", 4) +
                        Utf16(text.substr(2500), false, false) + "z";
    std::string path = dir.Path("pieces.txt");
    WriteFileBytes(path, bytes);

    std::string whole;
    {
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        std::unique_ptr<char[]> buf(new char[20000]);
        // The buffer is larger than the 10007 bytes of the file, so one call must deliver
        // everything and reach the end. This result is the reference for the piecewise reads
        // below.
        UINT n = f.Read(buf.get(), 20000);
        whole.assign(buf.get(), n);
        EXPECT_TRUE(f.IsEndOfData());
    }
    // The surrogate pair must leave at least one byte. Its exact width is not fixed here, which is
    // why the second half is compared from the end of the result.
    ASSERT_GE(whole.size(), text.size() + 1);
    EXPECT_EQ(text.substr(0, 2500), whole.substr(0, 2500));
    EXPECT_EQ(text.substr(2500), whole.substr(whole.size() - 2500));

    // Small and odd counts make reads stop at many places, with a count of 1 stopping after each
    // byte of output.
    const UINT sizes[] = {1, 2, 3, 7, 64, 4095};
    for (UINT n : sizes)
    {
        SCOPED_TRACE(n);
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        std::string pieces;
        for (;;)
        {
            // Exactly n bytes plus a guard, on the heap so that the sanitizer sees an overrun too.
            std::unique_ptr<char[]> buf(new char[n + 4]);
            memset(buf.get(), 0x5A, n + 4);
            UINT got = f.Read(buf.get(), n);
            ASSERT_LE(got, n);
            for (UINT i = n; i < n + 4; i++)
                ASSERT_EQ(0x5A, buf[i]) << "written past the requested count";
            pieces.append(buf.get(), got);
            // A short read is the only sign of the end, so Read must fill the request while data
            // remains. When the total is a multiple of n, one more call returns 0 and ends the
            // loop.
            if (got < n)
                break;
        }
        EXPECT_TRUE(f.IsEndOfData());
        EXPECT_EQ(whole, pieces);
    }
}

// Malformed input must neither crash the reader nor read outside a buffer (run under the sanitizers).
TEST(CTextFileMalformed, BinaryDataAndHugeLines)
{
    CTestFolder dir;
    unsigned int seed = 12345;
    // Draws pseudo-random bytes from a fixed seed, held by reference so that each call moves on.
    // The same bytes come back on each run.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<char>((seed >> 16) & 0xFF);
    };
    std::string binary;
    for (int i = 0; i < 300000; i++)
        binary += next();
    std::string zeros(200000, '\0');
    std::string hugeLine = Repeat('x', 10 * 1024 * 1024) + "\r\nend";

    // These inputs have no expected text, only the demand that reading ends and stays within
    // bounds. Some have an odd number of bytes after a UTF-16 mark, so the last unit is
    // incomplete.
    struct
    {
        const char* comment;
        std::string bytes;
    } cases[] = {
        {"random bytes", binary},
        {"random bytes after a UTF-16 mark", "\xFF\xFE" + binary},
        {"random bytes after a UTF-16 BE mark, odd length", "\xFE\xFF" + binary + "q"},
        {"only NUL bytes", zeros},
        {"NUL bytes after a UTF-16 mark", "\xFF\xFE" + zeros + "\x01"},
        {"ten megabytes in one line", hugeLine},
        {"five million CRs", std::string(5000000, '\r')},
        {"high surrogates only", "\xFF\xFE" + [] {
             std::string s;
             // Each unit is U+D800 in little-endian order, a first half whose partner never
             // follows. The explicit length keeps the leading zero byte.
             for (int i = 0; i < 70000; i++)
                 s += std::string("\x00\xD8", 2);
             return s;
         }()},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        std::string path = dir.Path("bad.bin");
        WriteFileBytes(path, c.bytes);
        CTextFile f;
        ASSERT_TRUE(f.Open(path.c_str()));
        CString line;
        size_t nLines = 0, nBytes = 0;
        while (f.ReadLine(line))
        {
            nLines++;
            nBytes += static_cast<size_t>(line.GetLength());
        }
        // Holds whatever the bytes are: a character of output comes from at least one byte of the
        // file, and line breaks are not counted.
        EXPECT_LE(nBytes, c.bytes.size());
    }

    std::string path = dir.Path("huge.txt");
    WriteFileBytes(path, hugeLine);
    // Reads the long line again to check its content size, since the loop above would not notice a
    // line that was split or cut.
    std::vector<std::string> lines = ReadAllLines(path);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(10u * 1024 * 1024, lines[0].size());
    EXPECT_EQ("end", lines[1]);
}

TEST(CTextFileOpen, MissingFileAndReopen)
{
    CTestFolder dir;
    CTextFile f;
    EXPECT_FALSE(f.Open(dir.Path("missing.txt").c_str()));
    CString line;
    // After a failed Open the object can still be asked for a line and reports the end.
    EXPECT_EQ(NULL, f.ReadLine(line));

    // A second file opened on the same object starts its own detection and lines.
    WriteFileBytes(dir.Path("a.txt"), Utf16("one\r\ntwo", false, true));
    WriteFileBytes(dir.Path("b.txt"), "three\r\n");
    ASSERT_TRUE(f.Open(dir.Path("a.txt").c_str()));
    ASSERT_TRUE(f.ReadLine(line));
    EXPECT_STREQ("one", line);
    // The first file still has "two" unread and was recognised as UTF-16. Neither the rest of its
    // data nor its encoding may carry over, or the plain bytes of the second file would not read
    // as "three".
    ASSERT_TRUE(f.Open(dir.Path("b.txt").c_str()));
    ASSERT_TRUE(f.ReadLine(line));
    EXPECT_STREQ("three", line);
    EXPECT_EQ(CTextFile::encodingAnsi, f.GetEncoding());
    EXPECT_EQ(NULL, f.ReadLine(line));
}
