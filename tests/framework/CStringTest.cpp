// Tests of CString: sharing and copy-on-write, bounds of the extraction and search functions, trimming,
// editing, Format, buffers and the case mapping of code page 1252.
#include "framework/base/CString.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

// ---- Sharing and copy-on-write ----

TEST(CStringShare, CopiesShareTheBufferAndWritesUnshareIt)
{
    // b covers the copy constructor and c the assignment; both have to share.
    CString a("dictionary");
    CString b(a);
    CString c;
    c = b;
    // Equal pointers, not just equal text: this is what proves that no copy was made.
    EXPECT_EQ(a.GetString(), b.GetString());
    EXPECT_EQ(a.GetString(), c.GetString());

    // Every kind of write to a copy leaves the other copies alone.
    struct Case {
        const char* name;
        // Lambdas without a capture convert to plain function pointers, so every edit fits in one
        // table.
        void (*edit)(CString&);
        const char* expected;
    };
    // Each row is one way to write. TrimRight("yr") takes its argument as a set of letters: y and
    // then r go, and the a before them stops it. Append("xyz", 2) takes the first two characters
    // only.
    static const Case cases[] = {
        {"SetAt", [](CString& s) { s.SetAt(0, 'D'); }, "Dictionary"},
        {"+=", [](CString& s) { s += "!"; }, "dictionary!"},
        {"MakeUpper", [](CString& s) { s.MakeUpper(); }, "DICTIONARY"},
        {"MakeReverse", [](CString& s) { s.MakeReverse(); }, "yranoitcid"},
        {"Replace", [](CString& s) { s.Replace('i', 'I'); }, "dIctIonary"},
        {"Replace str", [](CString& s) { s.Replace("ion", "-"); }, "dict-ary"},
        {"Remove", [](CString& s) { s.Remove('i'); }, "dctonary"},
        {"Insert", [](CString& s) { s.Insert(4, "_"); }, "dict_ionary"},
        {"Delete", [](CString& s) { s.Delete(0, 4); }, "ionary"},
        {"TrimLeft", [](CString& s) { s.TrimLeft('d'); }, "ictionary"},
        {"TrimRight", [](CString& s) { s.TrimRight("yr"); }, "dictiona"},
        {"GetBuffer", [](CString& s) { s.GetBuffer(0)[1] = 'u'; s.ReleaseBuffer(); }, "ductionary"},
        {"Format", [](CString& s) { s.Format("%d", 7); }, "7"},
        {"Append", [](CString& s) { s.Append("xyz", 2); }, "dictionaryxy"},
        {"Empty", [](CString& s) { s.Empty(); }, ""},
    };
    for (const Case& cs : cases) {
        // Shares its buffer with a, b and c until the edit, so each edit has to make its own copy
        // first. One that wrote in place would show up in a and b.
        CString copy(a);
        cs.edit(copy);
        EXPECT_STREQ(cs.expected, copy) << cs.name;
        EXPECT_STREQ("dictionary", a) << cs.name;
        EXPECT_STREQ("dictionary", b) << cs.name;
    }
}

TEST(CStringShare, SelfAssignmentAndAliasedSources)
{
    CString s("abc");
    s = s;
    EXPECT_STREQ("abc", s);
    // The appended text is the string's own buffer. If that is replaced to make room, the old text
    // must stay readable until it has been copied.
    s += s;
    EXPECT_STREQ("abcabc", s);
    // "abcabc" from position 3 is "abc"; the copy must not overwrite or free its source too early.
    s = s.GetString() + 3;   // the source lies inside the string's own buffer
    EXPECT_STREQ("abc", s);
    // Both arguments point into the string being replaced, so the result has to be complete before
    // the old text goes.
    s.Format("%s-%s", (LPCSTR)s, (LPCSTR)s);
    EXPECT_STREQ("abc-abc", s);
}

TEST(CStringShare, MovedFromStringIsEmptyAndUsable)
{
    CString a("text");
    CString b(std::move(a));
    EXPECT_STREQ("text", b);
    // The string promises more than the standard library does for its own types: a moved-from
    // CString is empty, not just in some valid state.
    EXPECT_TRUE(a.IsEmpty());
    a = "again";
    EXPECT_STREQ("again", a);
}

TEST(CStringShare, ManyAppendsKeepEveryByte)
{
    CString s;
    std::string expected;
    // Adding one byte at a time forces the buffer to grow many times over. The changing letters
    // make a lost or doubled byte at such a point visible, with std::string as the reference.
    for (int i = 0; i < 20000; i++) {
        char ch = (char)('a' + i % 26);
        s += ch;
        expected += ch;
    }
    ASSERT_EQ((int)expected.size(), s.GetLength());
    EXPECT_EQ(expected, std::string(s.GetString()));
}

// ---- Construction and comparison ----

TEST(CStringBasics, ConstructorsAndEmbeddedNul)
{
    EXPECT_STREQ("", CString());
    // The cast picks the constructor that takes text; a null pointer counts as an empty string.
    EXPECT_STREQ("", CString((LPCSTR)NULL));
    EXPECT_STREQ("ab", CString("abc", 2));
    EXPECT_STREQ("xxx", CString('x', 3));
    EXPECT_STREQ("", CString('x', 0));
    // The given length counts, not the first NUL. EXPECT_STREQ would stop after "a", so length and
    // last byte are checked instead.
    CString nul("a\0b", 3);
    EXPECT_EQ(3, nul.GetLength());
    EXPECT_EQ('b', nul[2]);
}

TEST(CStringBasics, CompareUsesUnsignedBytes)
{
    struct Row {
        const char* a;
        const char* b;
        int sign;
    };
    static const Row rows[] = {
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},          // a prefix comes first
        {"\xE9", "z", 1},           // 0xE9 is above every ASCII byte
        {"_", "a", -1},
        {"", "", 0},
    };
    for (const Row& r : rows) {
        CString a(r.a);
        // Compare returns exactly -1, 0 or 1, not just any number of the right sign.
        EXPECT_EQ(r.sign, a.Compare(r.b)) << r.a << " vs " << r.b;
        EXPECT_EQ(r.sign == 0, a == r.b);
        EXPECT_EQ(r.sign < 0, a < CString(r.b));
        // With the plain text on the left, this covers the operators for mixed operands: b <= a
        // has to hold whenever the sign is 0 or 1.
        EXPECT_EQ(r.sign >= 0, r.b <= a);
    }
    EXPECT_EQ(0, CString("Open").CompareNoCase("oPEN"));
    EXPECT_EQ(0, CString("\xC9t\xE9").CompareNoCase("\xE9T\xC9"));   // Été / éTÉ
    // Case decides this one: by bytes 'B' (0x42) comes before 'a' (0x61), but without regard to
    // case "apple" comes first.
    EXPECT_LT(CString("apple").CompareNoCase("Banana"), 0);
    // The strings differ only behind the NUL, so the comparison has to use the stored lengths.
    EXPECT_NE(CString("a\0b", 3), CString("a\0c", 3));
}

TEST(CStringBasics, GetAtOutOfRangeGivesNulAndSetAtChangesNothing)
{
    CString s("ab");
    // Index 2 is the length of "ab", the first one out of range. Reading there gives NUL and
    // writing is ignored; neither fails or makes the string longer.
    EXPECT_EQ('\0', s.GetAt(2));
    EXPECT_EQ('\0', s.GetAt(-1));
    s.SetAt(5, 'x');
    s.SetAt(-1, 'x');
    EXPECT_STREQ("ab", s);
}

TEST(CStringBasics, Concatenation)
{
    CString a("ab");
    // Text and single characters can stand on either side of the plus, and each order is an
    // overload of its own.
    EXPECT_STREQ("abcd", a + "cd");
    EXPECT_STREQ("cdab", "cd" + a);
    EXPECT_STREQ("abab", a + a);
    EXPECT_STREQ("abx", a + 'x');
    EXPECT_STREQ("xab", 'x' + a);
    EXPECT_STREQ("ab", a + CString());
    EXPECT_STREQ("ab", CString() + a);
}

// ---- Extraction and searching ----

TEST(CStringExtract, MidLeftRightClampToTheString)
{
    struct Row {
        int first;
        // The marker is -2 because -1 is a count under test.
        int count;   // -2: Mid(first) without a count
        const char* expected;
    };
    static const Row mid[] = {
        {0, 3, "Hel"}, {2, 2, "ll"}, {3, -2, "lo"}, {4, 10, "o"}, {5, 1, ""}, {9, 1, ""},
        {-3, 2, "He"},   // a negative start counts as 0
        {1, -1, ""},     // a negative count gives nothing
        {0, -2, "Hello"},
    };
    CString s("Hello");
    // A start at or past the end gives an empty string, and a count that is too large stops at the
    // end: Mid(4, 10) of "Hello" is "o".
    for (const Row& r : mid) {
        CString got = r.count == -2 ? s.Mid(r.first) : s.Mid(r.first, r.count);
        EXPECT_STREQ(r.expected, got) << r.first << "," << r.count;
    }
    EXPECT_STREQ("He", s.Left(2));
    EXPECT_STREQ("Hello", s.Left(99));
    EXPECT_STREQ("", s.Left(-1));
    EXPECT_STREQ("lo", s.Right(2));
    EXPECT_STREQ("Hello", s.Right(99));
    EXPECT_STREQ("", s.Right(-4));
    // Extraction returns new strings and leaves the source as it was.
    EXPECT_STREQ("Hello", s);
}

TEST(CStringExtract, FindAndItsBounds)
{
    // The positions used below: a 0, $ 1, { 2, b 3, } 4, $ 5, { 6, c 7, } 8, so the length is 9.
    CString s("a${b}${c}");
    EXPECT_EQ(1, s.Find("${"));
    EXPECT_EQ(5, s.Find("${", 2));
    // The second "${" starts at 5, so a search from 6 misses it although its brace lies at 6.
    EXPECT_EQ(-1, s.Find("${", 6));
    EXPECT_EQ(-1, s.Find("${", 99));
    // A negative start finds nothing here, whereas Mid counts it as 0.
    EXPECT_EQ(-1, s.Find("${", -1));
    EXPECT_EQ(4, s.Find('}'));
    EXPECT_EQ(8, s.Find('}', 5));
    EXPECT_EQ(-1, s.Find('}', 9));
    // The terminator is not part of the text, so it cannot be found.
    EXPECT_EQ(-1, s.Find('\0'));
    EXPECT_EQ(8, s.ReverseFind('}'));
    EXPECT_EQ(-1, s.ReverseFind('x'));
    EXPECT_EQ(2, s.FindOneOf("{}"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    // Empty text is found right at the start position.
    EXPECT_EQ(3, s.Find("", 3));
    // Both span functions work from the front and stop at the first character that breaks the
    // rule: '{' ends the first, '$' the second.
    EXPECT_STREQ("a$", s.SpanIncluding("a$"));
    EXPECT_STREQ("a", s.SpanExcluding("{$"));
    EXPECT_STREQ("", s.SpanIncluding("z"));
}

// ---- Trimming ----

TEST(CStringTrim, VariantsTable)
{
    struct Row {
        const char* in;
        // Picks the call in the switch below. The forms with an argument strip only the characters
        // given, and only at the ends: the dash inside "a-b" stays.
        int kind;   // 0 TrimLeft, 1 TrimRight, 2 Trim, 3 TrimLeft(set), 4 TrimRight(ch), 5 Trim(set)
        const char* expected;
    };
    static const Row rows[] = {
        {" \t\r\n\v\fx y \t\r\n\v\f", 0, "x y \t\r\n\v\f"},
        {" \t\r\n\v\fx y \t\r\n\v\f", 1, " \t\r\n\v\fx y"},
        {" \t\r\n\v\fx y \t\r\n\v\f", 2, "x y"},
        {"   ", 2, ""},
        {"", 2, ""},
        {"\xA0x\xA0", 2, "\xA0x\xA0"},   // a no-break space is not white space here
        {"--a-b--", 3, "a-b--"},
        {"--a-b--", 4, "--a-b"},
        {"-+a+-", 5, "a"},
        {"xyz", 5, "xyz"},
        {"----", 4, ""},
    };
    for (const Row& r : rows) {
        CString s(r.in);
        switch (r.kind) {
        case 0: s.TrimLeft(); break;
        case 1: s.TrimRight(); break;
        case 2: s.Trim(); break;
        case 3: s.TrimLeft("-"); break;
        case 4: s.TrimRight('-'); break;
        case 5: s.Trim("-+"); break;
        }
        EXPECT_STREQ(r.expected, s) << "row " << (&r - rows);
        // The stored length is checked on its own, because EXPECT_STREQ looks only as far as the
        // first NUL.
        EXPECT_EQ((int)strlen(r.expected), s.GetLength()) << "row " << (&r - rows);
    }
}

// ---- Editing ----

TEST(CStringEdit, ReplaceRemoveInsertDelete)
{
    CString s("a\"\"b\"\"\"\"c");
    // Goes from left to right and does not look at replaced text again: the four quotes are two
    // pairs and become two quotes, not one. With the first pair that makes 3.
    EXPECT_EQ(3, s.Replace("\"\"", "\""));
    EXPECT_STREQ("a\"b\"\"c", s);
    // An empty search text matches nowhere, so nothing changes and the count is 0.
    EXPECT_EQ(0, s.Replace("", "x"));
    EXPECT_EQ(0, s.Replace("zz", "x"));
    CString grow("aXbXc");
    EXPECT_EQ(2, grow.Replace("X", "--long--"));
    EXPECT_STREQ("a--long--b--long--c", grow);
    // A null replacement deletes each match.
    EXPECT_EQ(2, grow.Replace("--long--", NULL));
    EXPECT_STREQ("abc", grow);

    CString r("banana");
    EXPECT_EQ(3, r.Remove('a'));
    EXPECT_STREQ("bnn", r);
    EXPECT_EQ(0, r.Remove('z'));

    CString ins("ace");
    // Insert returns the new length, not a position: "ace" becomes "abce" with 4 characters.
    EXPECT_EQ(4, ins.Insert(1, 'b'));
    EXPECT_EQ(5, ins.Insert(3, "d"));
    EXPECT_STREQ("abcde", ins);
    EXPECT_EQ(6, ins.Insert(99, "f"));    // past the end: appended
    EXPECT_EQ(7, ins.Insert(-5, "_"));    // before the start: prepended
    EXPECT_STREQ("_abcdef", ins);

    CString del("abcdef");
    // Delete returns the length that is left. A count that is too large stops at the end, and a
    // start past the end removes nothing.
    EXPECT_EQ(4, del.Delete(1, 2));
    EXPECT_STREQ("adef", del);
    EXPECT_EQ(2, del.Delete(2, 99));
    EXPECT_STREQ("ad", del);
    EXPECT_EQ(2, del.Delete(5));
    EXPECT_EQ(2, del.Delete(0, 0));
    EXPECT_STREQ("ad", del);
}

TEST(CStringEdit, MakeReverse)
{
    CString s("abc");
    // Reverses in place and returns the string, so the call can be used as a value.
    EXPECT_STREQ("cba", s.MakeReverse());
    CString one("x");
    EXPECT_STREQ("x", one.MakeReverse());
}

// ---- Format ----

TEST(CStringFormat, ShortAndLongOutput)
{
    CString s;
    s.Format("ERROR! Invalid resource in %s, line %d.", "C:\\a.rc", 12);
    EXPECT_STREQ("ERROR! Invalid resource in C:\\a.rc, line 12.", s);

    // Much longer than a usual fixed buffer, to show that nothing is cut off: 1 + 5000 + 1 + 2
    // gives the 5004 below.
    std::string big(5000, 'x');
    s.Format("[%s]%d", big.c_str(), 42);
    ASSERT_EQ(5004, s.GetLength());
    EXPECT_EQ("[" + big + "]42", std::string(s.GetString()));

    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());

    CString t("n=");
    // %05.1f pads to five places with zeros, 003.1, and %-3s fills "ab" up on the right. With "n="
    // in front that is 13 characters, the 13 used below.
    t.AppendFormat("%05.1f|%-3s|%c", 3.14159, "ab", 'z');
    EXPECT_STREQ("n=003.1|ab |z", t);
    t.AppendFormat("%s", big.c_str());
    EXPECT_EQ(13 + 5000, t.GetLength());
}

// ---- Buffers ----

TEST(CStringBuffer, GetBufferReleaseBuffer)
{
    CString s("abc");
    CString shared(s);
    char* p = s.GetBuffer(100);
    // Must stop the test: with a shared buffer, the strcpy below would write into the other string
    // as well.
    ASSERT_NE(p, shared.GetString());
    strcpy(p, "a longer text");
    // Without an argument the length is taken from the first NUL, so the text written must be
    // terminated.
    s.ReleaseBuffer();
    EXPECT_STREQ("a longer text", s);
    EXPECT_EQ(13, s.GetLength());
    EXPECT_STREQ("abc", shared);

    // Asking for 0 characters keeps the present text; the release then cuts it to the 3 given.
    p = s.GetBuffer(0);
    s.ReleaseBuffer(3);
    EXPECT_STREQ("a l", s);

    // Sets the length at once, so no release is needed, and the five bytes copied in need no NUL
    // of their own.
    p = s.GetBufferSetLength(5);
    memcpy(p, "12345", 5);
    EXPECT_EQ(5, s.GetLength());
    EXPECT_STREQ("12345", s);
}

// A short text released into a big buffer used to keep that buffer alive in every copy.
TEST(CStringBuffer, ReleaseBufferGivesBackUnusedRoom)
{
    CString s;
    char* p = s.GetBuffer(5000);
    strcpy(p, "short");
    s.ReleaseBuffer();
    // The limit lies far below the 5000 asked for, yet leaves the class free to round up its
    // allocation.
    EXPECT_LT(s.GetAllocLength(), 200);
    EXPECT_STREQ("short", s);
}

// ---- Case mapping of code page 1252 ----

// The expected folding: ASCII letters, 0xC0-0xDE <-> 0xE0-0xFE except the signs 0xD7 and 0xF7,
// and the letters of the 0x80-0x9F range (Š, Œ, Ž, Ÿ); every other byte stays.
void Expected1252(unsigned char* upper, unsigned char* lower)
{
    // Every byte starts out mapped to itself; the loops below change only the letters.
    for (int c = 0; c < 256; c++)
        upper[c] = lower[c] = (unsigned char)c;
    for (int c = 'a'; c <= 'z'; c++) {
        upper[c] = (unsigned char)(c - 32);
        lower[c - 32] = (unsigned char)c;
    }
    // Stops at 0xFE because 0xFF less 32 would be 0xDF, which is ß and not its capital. 0xFF is
    // paired with 0x9F below instead.
    for (int c = 0xE0; c <= 0xFE; c++) {
        if (c != 0xF7) {
            upper[c] = (unsigned char)(c - 32);
            lower[c - 32] = (unsigned char)c;
        }
    }
    // Lower case first, then upper case. These pairs are not 32 apart, so they need a table.
    const int pairs[][2] = {{0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}};
    for (const auto& p : pairs) {
        upper[p[0]] = (unsigned char)p[1];
        lower[p[1]] = (unsigned char)p[0];
    }
}

// Under the harness's fixed locale Wine's ANSI code page is 1252; the shim always answers 1252.
TEST(CStringCase, SystemCodePageIs1252)
{
    // Checked separately, so that a wrong code page in the environment shows up here by name and
    // not just as many failed bytes below.
    EXPECT_EQ(1252u, GetACP());
}

TEST(CStringCase, EveryByteMapsAsCodePage1252)
{
    unsigned char upper[256], lower[256];
    Expected1252(upper, lower);
    char all[256];
    // Byte 0 is left out, so byte c stands at index c - 1 and 255 bytes remain.
    for (int c = 1; c < 256; c++)
        all[c - 1] = (char)c;
    CString up(all, 255), low(all, 255);
    up.MakeUpper();
    low.MakeLower();
    ASSERT_EQ(255, up.GetLength());
    for (int c = 1; c < 256; c++) {
        // The cast to unsigned char is needed because char may be signed: 0xC9 would then be
        // compared as a negative number.
        EXPECT_EQ(upper[c], (unsigned char)up[c - 1]) << "MakeUpper of byte " << c;
        EXPECT_EQ(lower[c], (unsigned char)low[c - 1]) << "MakeLower of byte " << c;
        // The function for a single character has to agree with the one for whole strings.
        EXPECT_EQ(upper[c], (unsigned char)CString::ToUpperChar((char)c)) << c;
    }
}

TEST(CStringCase, WordsOfWesternLanguages)
{
    CString s("\xC9t\xE9 \xE0 l'h\xF4tel, \x9C" "uvre, \x9A" "kola, \xFF");   // Été à l'hôtel, œuvre, škola, ÿ
    s.MakeUpper();
    EXPECT_STREQ("\xC9T\xC9 \xC0 L'H\xD4TEL, \x8C" "UVRE, \x8A" "KOLA, \x9F", s);
    // Starts from the upper-case text, so the way back is not exact: the capital É at the front
    // comes out small.
    s.MakeLower();
    EXPECT_STREQ("\xE9t\xE9 \xE0 l'h\xF4tel, \x9C" "uvre, \x9A" "kola, \xFF", s);
}

}  // namespace
