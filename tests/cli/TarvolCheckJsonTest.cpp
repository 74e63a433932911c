// Tests of tarvol check --format json: the output read back by a strict JSON parser, each object's fields
// against the problems and texts of the file, the escaping of texts, and the option's errors.
#include "cli/CCheckJson.h"
#include "cli/CTarvol.h"
#include "cli/CTarvolConsole.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Keeps the program's three output channels apart, so a test can tell that the JSON went through
// OutUtf8, the plain text lines through Out and the errors through Err. Output is appended because
// one run may write in several calls; Run of the fixture empties the strings before the next
// command.
class CJsonConsole : public CTarvolConsole
{
public:
    void Out(LPCSTR lpszText) override { m_out += lpszText; }
    void OutUtf8(LPCSTR lpszText) override { m_utf8 += lpszText; }
    void Err(LPCSTR lpszText) override { m_err += lpszText; }
    std::string m_out;
    std::string m_utf8;
    std::string m_err;
};

// A JSON value as a strict reader of RFC 8259 takes it; strings decoded to UTF-8.
struct JValue
{
    // The kind says which of the fields below carry the value: text for strings, numbers and
    // literals, items for arrays, members for objects.
    enum Kind
    {
        kNull,
        kBool,
        kNumber,
        kString,
        kArray,
        kObject
    } kind = kNull;
    // Numbers stay as spelled, so a test compares "-1.5e3" or "25" as text and no conversion can
    // hide a difference.
    std::string text; // a string's characters, a number's or a literal's spelling
    std::vector<JValue> items;
    // A vector keeps the members in the order of the text; Find also serves the reader to notice a
    // key given twice.
    std::vector<std::pair<std::string, JValue>> members;

    // Returns null for a missing key. The pointer leads into members, so it is valid only while
    // this value lives and its members stay unchanged.
    const JValue* Find(const std::string& key) const
    {
        for (const auto& m : members)
            if (m.first == key)
                return &m.second;
        return nullptr;
    }
};

// Reads a whole JSON text; any fault (bad UTF-8, a raw control character, a bad escape or number, a
// key given twice, trailing text) makes it fail with the offset.
class CStrictJson
{
public:
    explicit CStrictJson(const std::string& text) : m_text(text) {}

    // Pass a fresh JValue: Array and Object append to items and members without clearing them
    // first.
    bool Parse(JValue& rValue)
    {
        m_at = 0;
        SkipBlanks();
        if (!Value(rValue, 0))
            return false;
        SkipBlanks();
        // A valid value is not enough, the text must end there too: "[] []" stops at offset 3 and
        // is refused, while a closing newline was skipped as a blank.
        return m_at == m_text.size() || Fail("text after the value");
    }
    const std::string& Error() const { return m_error; }

private:
    // Returns false so that callers can write "return Fail(...)". Only the first fault is kept: it
    // is the innermost and most exact one, and callers further out may call Fail again while the
    // error passes up.
    bool Fail(const char* what)
    {
        if (m_error.empty())
            m_error = std::string(what) + " at offset " + std::to_string(m_at);
        return false;
    }
    void SkipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' ||
                                         m_text[m_at] == '\r'))
            m_at++;
    }
    // Steps over c if it comes next and otherwise leaves the position alone, so it serves both for
    // optional characters, as the sign of a number, and for required ones.
    bool Take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c)
        {
            m_at++;
            return true;
        }
        return false;
    }
    bool Literal(const char* word, JValue& v, JValue::Kind kind)
    {
        const std::string w(word);
        // compare takes at most the characters that are left, so a word cut by the end of the text
        // is unequal rather than read past the end. In "[tru]" the four characters are "tru]",
        // which is not "true".
        if (m_text.compare(m_at, w.size(), w) != 0)
            return Fail("unknown value");
        m_at += w.size();
        v.kind = kind;
        v.text = w;
        return true;
    }
    // Chooses the reader by the first character without consuming it; the methods called take it
    // themselves. Leading blanks must already be skipped.
    bool Value(JValue& v, int depth)
    {
        // The outermost value has depth 0, and Array and Object pass depth + 1. The limit bounds
        // the recursion, so runaway nesting gives a failed parse instead of a stack overflow.
        if (depth > 64)
            return Fail("too deep");
        if (m_at >= m_text.size())
            return Fail("no value");
        const char c = m_text[m_at];
        if (c == '{')
            return Object(v, depth);
        if (c == '[')
            return Array(v, depth);
        if (c == '"')
        {
            v.kind = JValue::kString;
            return String(v.text);
        }
        if (c == 't')
            return Literal("true", v, JValue::kBool);
        if (c == 'f')
            return Literal("false", v, JValue::kBool);
        if (c == 'n')
            return Literal("null", v, JValue::kNull);
        // Whatever begins no other value ends here, so a stray character is reported as "no
        // number". That is also how "[1,]" fails: after the comma a value is due and Number meets
        // ']'.
        return Number(v);
    }
    // False if there was not a single digit, which lets Number refuse "1." and "1e".
    bool Digits()
    {
        const size_t from = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            m_at++;
        return m_at > from;
    }
    bool Number(JValue& v)
    {
        const size_t from = m_at;
        Take('-');
        // A zero must stand alone before the fraction or exponent: "0.5" goes on to the '.', "01"
        // is refused.
        if (Take('0'))
        {
            if (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                return Fail("a leading zero");
        }
        else if (!Digits())
            return Fail("no number");
        if (Take('.') && !Digits())
            return Fail("no digits after '.'");
        if (Take('e') || Take('E'))
        {
            // At most one sign is taken: '-' is tried only if there was no '+', so "1e+-3" fails
            // for lack of digits.
            if (!Take('+'))
                Take('-');
            if (!Digits())
                return Fail("no exponent");
        }
        v.kind = JValue::kNumber;
        v.text = m_text.substr(from, m_at - from);
        return true;
    }
    bool Hex4(unsigned& r)
    {
        if (m_at + 4 > m_text.size())
            return Fail("a short \\u");
        r = 0;
        for (int i = 0; i < 4; i++)
        {
            const char c = m_text[m_at++];
            r <<= 4;
            if (c >= '0' && c <= '9')
                r |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                r |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                r |= static_cast<unsigned>(c - 'A' + 10);
            else
                return Fail("a bad \\u digit");
        }
        return true;
    }
    // Encodes a code point in one to four bytes. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3
    // A9. It checks nothing: String has already refused lone surrogates and joined the pairs.
    static void PutUtf8(std::string& out, unsigned c)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // One UTF-8 character of the text, checked: no overlong form, no surrogate, nothing past U+10FFFF.
    bool Utf8(std::string& out)
    {
        const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
        int n;
        unsigned code, min;
        // C0 and C1 could only begin overlong two-byte forms and F5 upwards only values past
        // U+10FFFF, so the ranges leave them out. min is the smallest code that needs n bytes.
        if (c >= 0xC2 && c <= 0xDF)
            n = 2, code = c & 0x1F, min = 0x80;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3, code = c & 0x0F, min = 0x800;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4, code = c & 0x07, min = 0x10000;
        else
            return Fail("a byte that starts no UTF-8 character");
        // Must come before the loop, which reads n - 1 bytes ahead of the position.
        if (m_at + n > m_text.size())
            return Fail("a cut UTF-8 character");
        for (int i = 1; i < n; i++)
        {
            const unsigned char d = static_cast<unsigned char>(m_text[m_at + i]);
            if ((d & 0xC0) != 0x80)
                return Fail("a bad UTF-8 continuation");
            code = (code << 6) | (d & 0x3F);
        }
        // Catches what the lead byte alone does not show: E0 80 80 is below min, F4 90 80 80 gives
        // 0x110000, and ED A0 80 gives 0xD800, a surrogate.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return Fail("an overlong or impossible UTF-8 character");
        // The checked bytes are copied as they stand, as the decoded text is UTF-8 as well.
        out.append(m_text, m_at, static_cast<size_t>(n));
        m_at += static_cast<size_t>(n);
        return true;
    }
    // Reads a string from its opening to its closing quote, for values and for the keys of
    // objects, and leaves the decoded characters in out.
    bool String(std::string& out)
    {
        out.clear();
        if (!Take('"'))
            return Fail("no string");
        for (;;)
        {
            if (m_at >= m_text.size())
                return Fail("an open string");
            // Unsigned, because with a signed char the bytes from 0x80 up would be negative and
            // pass for control characters below.
            const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"')
            {
                m_at++;
                return true;
            }
            if (c < 0x20)
                return Fail("a raw control character in a string");
            // Utf8 moves the position past the whole character itself, so the loop must not step
            // again.
            if (c >= 0x80)
            {
                if (!Utf8(out))
                    return false;
                continue;
            }
            m_at++;
            if (c != '\\')
            {
                out += static_cast<char>(c);
                continue;
            }
            if (m_at >= m_text.size())
                return Fail("an open escape");
            const char e = m_text[m_at++];
            switch (e)
            {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
            {
                unsigned code = 0;
                if (!Hex4(code))
                    return false;
                // A low surrogate is valid only as the second half of a pair, which the branch
                // below consumes, so one met here has no partner.
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return Fail("a lone low surrogate");
                if (code >= 0xD800 && code <= 0xDBFF)
                {
                    unsigned low = 0;
                    if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return Fail("a lone high surrogate");
                    // Each half carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600, which PutUtf8 writes as F0 9F 98 80.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                PutUtf8(out, code);
                break;
            }
            default:
                return Fail("an unknown escape");
            }
        }
    }
    bool Array(JValue& v, int depth)
    {
        v.kind = JValue::kArray;
        Take('[');
        SkipBlanks();
        // The closing bracket may come without a value only here. After a comma the loop asks for
        // a value, which is what rules out a trailing comma.
        if (Take(']'))
            return true;
        for (;;)
        {
            SkipBlanks();
            v.items.emplace_back();
            // The element is read in place. The reference stays valid because nested values grow
            // the element's own vectors, not this one.
            if (!Value(v.items.back(), depth + 1))
                return false;
            SkipBlanks();
            if (Take(']'))
                return true;
            if (!Take(','))
                return Fail("no ',' or ']' in an array");
        }
    }
    bool Object(JValue& v, int depth)
    {
        v.kind = JValue::kObject;
        Take('{');
        SkipBlanks();
        if (Take('}'))
            return true;
        for (;;)
        {
            SkipBlanks();
            std::string key;
            if (!String(key))
                return false;
            if (v.Find(key) != nullptr)
                return Fail("a key given twice");
            SkipBlanks();
            if (!Take(':'))
                return Fail("no ':' after a key");
            SkipBlanks();
            v.members.emplace_back(key, JValue());
            if (!Value(v.members.back().second, depth + 1))
                return false;
            SkipBlanks();
            if (Take('}'))
                return true;
            if (!Take(','))
                return Fail("no ',' or '}' in an object");
        }
    }

    const std::string m_text;
    size_t m_at = 0;
    std::string m_error;
};

// The reader itself: what it must refuse, so that its yes means something.
TEST(StrictJson, RefusesWhatIsNoJson)
{
    // Each text breaks one rule of the reader, among them the empty text, trailing commas, a raw
    // tab, a lone surrogate, cut and overlong UTF-8, malformed numbers and an unquoted key.
    const char* const bad[] = {
        "",          "[",           "[1,]",        "{\"a\":1,}",  "{\"a\":1,\"a\":2}", "[\"\t\"]",
        "[\"\\x\"]", "[\"\\ud800\"]", "[\"\xC3\"]",  "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]", "[01]",
        "[1.]",      "[1e]",        "[] []",       "[tru]",        "{a:1}",             "[\"\\u12\"]",
    };
    for (const char* text : bad)
    {
        JValue v;
        EXPECT_FALSE(CStrictJson(text).Parse(v)) << text;
    }
    JValue v;
    // One text that uses nested containers, a two-byte letter, a surrogate pair, an escaped
    // newline, a signed number with fraction and exponent, and literals, so that the reader is not
    // passing the test above by refusing everything.
    CStrictJson good("[{\"a\": \"\\u00e9\\ud83d\\ude00\\n\", \"b\": -1.5e3}, true, null]");
    ASSERT_TRUE(good.Parse(v)) << good.Error();
    ASSERT_EQ(3u, v.items.size());
    EXPECT_EQ("\xC3\xA9\xF0\x9F\x98\x80\n", v.items[0].Find("a")->text);
    EXPECT_EQ("-1.5e3", v.items[0].Find("b")->text);
}

// ANSI texts as JSON strings: quotes, backslashes and control characters escaped, the code page's
// letters in UTF-8.
TEST(CheckJson, AnsiTextsBecomeJsonStrings)
{
    const struct
    {
        const char* ansi;
        const char* json;
    } cases[] = {
        {"", "\"\""},
        {"Open", "\"Open\""},
        {"Say \"Hi\"", "\"Say \\\"Hi\\\"\""},
        {"C:\\\\new\\n", "\"C:\\\\\\\\new\\\\n\""},
        {"a\tb\rc\nd", "\"a\\tb\\rc\\nd\""},
        {"\x01\x1F\x7F", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xE9", "\"caf\xC3\xA9\""},
        {"\x80 \x85 \x9C", "\"\xE2\x82\xAC \xE2\x80\xA6 \xC5\x93\""}, // euro sign, ellipsis, oe
        {"\xE9\"\xE0", "\"\xC3\xA9\\\"\xC3\xA0\""},                 // escaping goes on after a letter
        {"</script>", "\"</script>\""},
    };
    for (const auto& c : cases)
    {
        std::string out;
        // The length is passed apart from the text, and the string is appended to out with its
        // quotes, so out starts empty for each case.
        CCheckJson::AppendAnsiString(out, c.ansi, static_cast<int>(strlen(c.ansi)));
        EXPECT_EQ(c.json, out) << c.ansi;
        JValue v;
        // Reading the result back proves that it is valid JSON by itself, apart from the
        // comparison with the expected bytes.
        EXPECT_TRUE(CStrictJson(out).Parse(v)) << out;
    }
}

#ifndef _WIN32
// File names as typed are UTF-8 here; a byte that is no part of a UTF-8 character is an ANSI letter.
TEST(CheckJson, FileNamesAsTyped)
{
    const struct
    {
        const char* name;
        const char* json;
    } cases[] = {
        {"d.dict", "\"d.dict\""},
        {"/tmp/a \"b\"\\c.dict", "\"/tmp/a \\\"b\\\"\\\\c.dict\""},
        {"d\xC3\xBC.dict", "\"d\xC3\xBC.dict\""},
        {"d\xFC.dict", "\"d\xC3\xBC.dict\""},         // Latin-1 u umlaut
        {"\xE2\x82.dict", "\"\xC3\xA2\xE2\x80\x9A.dict\""}, // a cut UTF-8 character: two ANSI letters
        {"\xC0\xAF", "\"\xC3\x80\xC2\xAF\""},         // an overlong form
        {"\xF0\x9F\x98\x80.dict", "\"\xF0\x9F\x98\x80.dict\""},
        {"a\nb", "\"a\\nb\""},
    };
    for (const auto& c : cases)
    {
        // In the cut-character case, E2 and 82 are taken singly as code page 1252 letters, U+00E2
        // and U+201A, and the ".dict" behind them stays intact.
        std::string out;
        CCheckJson::AppendFileName(out, c.name);
        EXPECT_EQ(c.json, out) << c.name;
    }
}
#endif

// Lines 7, 10, 13, 16, 19, 22, 25: texts that need escaping and letters beyond ASCII, a comment line
// that leaves an entry untranslated, a repeated source text and one with leading blanks.
const char JSON_DICT[] =
    "[Vocabra 1.0]\r\n[Fran\xE7" "ais]\r\n[]\r\n[]\r\n;01.01.2020 10:00.00\r\n\r\n"
    "Say \"%s\"\r\nDis \"\"\r\n\r\n"                       // 7: format
    "C:\\\\new\\n\tF2\r\nC:\\\\nouveau\tF3\r\n\r\n"        // 10: newline, shortcut
    "Caf\xE9:\r\nCaf\xE9\r\n\r\n"                          // 13: punctuation
    "%d files\r\n;%s fichiers\r\n\r\n"                     // 16: a comment: untranslated, nothing
    "Open file\r\nOuvrir\r\n\r\n"                          // 19: replaced by 25
    "   Tab key\r\nTouche \xAB  \r\n\r\n"                  // 22: blanks, source-blanks
    "Open file\r\nOpen file\r\n\r\n";                      // 25: unchanged, duplicate

// What one object of the array must hold, except for the file, which is the path of the test
// folder and known only at run time.
struct ExpectedProblem
{
    // The line of the entry's source text, counted from 1, also where the fault lies in the
    // translation on the line after it.
    int line;
    const char* severity;
    const char* code;
    const char* message; // UTF-8
    const char* source;  // UTF-8
    const char* translation;
};

const ExpectedProblem JSON_EXPECTED[] = {
    {7, "error", "format", "translation lacks %s", "Say \"%s\"", "Dis \"\""},
    {10, "error", "newline", "1 \\n in the source, 0 in the translation", "C:\\\\new\\n\tF2", "C:\\\\nouveau\tF3"},
    {10, "error", "shortcut", "shortcut 'F2' in the source, 'F3' in the translation", "C:\\\\new\\n\tF2",
     "C:\\\\nouveau\tF3"},
    {13, "warning", "punctuation", "the source ends in ':', the translation does not", "Caf\xC3\xA9:", "Caf\xC3\xA9"},
    {22, "warning", "blanks", "the source ends with none, the translation with 2 blanks", "Tab key", "Touche \xC2\xAB  "},
    {22, "warning", "source-blanks", "leading blanks of the source text are removed on reading", "Tab key",
     "Touche \xC2\xAB  "},
    {25, "warning", "unchanged", "translation is the same as the source", "Open file", "Open file"},
    {25, "warning", "duplicate", "source text also at line 19, with another translation; the one of line 25 is kept",
     "Open file", "Open file"},
};

class TarvolCheckJson : public ::testing::Test
{
protected:
    // Runs one command line as main would and returns its exit status. The strings are emptied
    // first, so they hold the output of the latest run only.
    int Run(std::vector<std::string> args)
    {
        m_console.m_out.clear();
        m_console.m_utf8.clear();
        m_console.m_err.clear();
        std::vector<const char*> argv{"tarvol"};
        // argv points into the strings of args, which live until Run returns. Binding by reference
        // matters: pointers into copies made by the loop would dangle.
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        CTarvol tarvol(m_console);
        return tarvol.Run(static_cast<int>(argv.size()), argv.data());
    }
    // The output read back: an array of objects with exactly the seven fields.
    std::vector<JValue> Objects()
    {
        JValue v;
        CStrictJson reader(m_console.m_utf8);
        // EXPECT and not ASSERT, as ASSERT returns without a value and cannot stand in a function
        // that returns one. After a failure the list may be short, so callers check its size
        // before they index it.
        EXPECT_TRUE(reader.Parse(v)) << reader.Error() << "\n" << m_console.m_utf8;
        EXPECT_EQ(JValue::kArray, v.kind);
        for (const JValue& item : v.items)
        {
            EXPECT_EQ(JValue::kObject, item.kind);
            // The reader refuses repeated keys, so seven members together with the seven names
            // looked up by the test below leave no room for an unexpected field.
            EXPECT_EQ(7u, item.members.size());
        }
        return v.items;
    }
    static std::string Field(const JValue& object, const char* key)
    {
        const JValue* p = object.Find(key);
        // The marker keeps a missing field apart from one that is present but empty.
        return p == nullptr ? std::string("<missing>") : p->text;
    }

    CTestFolder m_tree;
    CJsonConsole m_console;
};

TEST_F(TarvolCheckJson, OneObjectPerProblemWithItsEntrysTexts)
{
    const std::string dict = m_tree.WriteFile("d.dict", JSON_DICT);
    EXPECT_EQ(1, Run({"check", "--format", "json", dict}));
    EXPECT_EQ("", m_console.m_err);
    EXPECT_EQ("", m_console.m_out); // no summary line: the output is the array alone
    const std::vector<JValue> objects = Objects();
    const size_t nExpected = sizeof(JSON_EXPECTED) / sizeof(JSON_EXPECTED[0]);
    // ASSERT ends the test here on a wrong count, as the loop would otherwise index past the end
    // of objects.
    ASSERT_EQ(nExpected, objects.size()) << m_console.m_utf8;
    for (size_t i = 0; i < nExpected; i++)
    {
        const ExpectedProblem& e = JSON_EXPECTED[i];
        const JValue& o = objects[i];
        SCOPED_TRACE(std::to_string(e.line) + " " + e.code);
        EXPECT_EQ(dict, Field(o, "file"));
        // Field returns the same text for 7 and for "7", so the kind is checked separately: the
        // line must be a JSON number.
        EXPECT_EQ(JValue::kNumber, o.Find("line")->kind);
        EXPECT_EQ(std::to_string(e.line), Field(o, "line"));
        EXPECT_EQ(e.severity, Field(o, "severity"));
        EXPECT_EQ(e.code, Field(o, "code"));
        EXPECT_EQ(e.message, Field(o, "message"));
        EXPECT_EQ(e.source, Field(o, "source"));
        EXPECT_EQ(e.translation, Field(o, "translation"));
    }

    // The text lines name the same problems in the same order, and stay the default.
    EXPECT_EQ(1, Run({"check", dict}));
    std::vector<std::string> lines;
    // Cuts the output at its newlines; text after the last newline would not be counted.
    for (size_t at = 0, next; (next = m_console.m_out.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(m_console.m_out.substr(at, next - at));
    // Eight problem lines and the summary line.
    ASSERT_EQ(nExpected + 1, lines.size()) << m_console.m_out;
    // Position 0 means that the line begins with path, line, severity and code, such as "d.dict:7:
    // error: format: " after the folder. The message behind it is not compared.
    for (size_t i = 0; i < nExpected; i++)
        EXPECT_EQ(0u, lines[i].find(dict + ":" + std::to_string(JSON_EXPECTED[i].line) + ": " +
                                    JSON_EXPECTED[i].severity + ": " + JSON_EXPECTED[i].code + ": "))
            << lines[i];
    EXPECT_EQ("3 errors, 5 warnings in 5 entries", lines.back());
    EXPECT_EQ("", m_console.m_utf8);
    EXPECT_EQ(1, Run({"check", "--format=text", dict}));
    EXPECT_EQ(nExpected + 1, static_cast<size_t>(std::count(m_console.m_out.begin(), m_console.m_out.end(), '\n')));
}

TEST_F(TarvolCheckJson, ExitStatusesAndTheOtherOptions)
{
    const std::string dict = m_tree.WriteFile("d.dict", JSON_DICT);
    const std::string fine = m_tree.WriteFile("fine.dict", "[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n\r\nOpen\r\nOuvrir\r\n\r\n");

    // No problem: an empty array.
    EXPECT_EQ(0, Run({"check", fine, "--format", "json"}));
    // Compared byte for byte, so that a run without problems still gives a complete JSON document
    // and not empty output.
    EXPECT_EQ("[]\n", m_console.m_utf8);
    EXPECT_TRUE(Objects().empty());

    // Warnings alone exit with 0, or 1 with --warnings; --only chooses the objects too.
    EXPECT_EQ(0, Run({"check", "--only", "unchanged,blanks", "--format=json", dict}));
    std::vector<JValue> objects = Objects();
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ("blanks", Field(objects[0], "code"));
    EXPECT_EQ("unchanged", Field(objects[1], "code"));
    EXPECT_EQ(1, Run({"check", "--warnings", "--only", "duplicate", "--format", "json", dict}));
    objects = Objects();
    ASSERT_EQ(1u, objects.size());
    EXPECT_EQ("25", Field(objects[0], "line"));

    // Wrong usage: the text of the error, nothing on standard output.
    const struct
    {
        std::vector<std::string> args;
        const char* error;
    } usage[] = {
        {{"check", dict, "--format", "xml"}, "tarvol: unknown format 'xml' (formats: text json)\n"},
        {{"check", dict, "--format"}, "tarvol: --format needs text or json\n"},
        {{"check", dict, "--format", "json", "--format=text"}, "tarvol: --format given twice\n"},
        {{"check", dict, "--format", "JSON"}, "tarvol: unknown format 'JSON' (formats: text json)\n"},
        {{"stats", dict, "--format", "json"}, "tarvol: unknown option '--format'\n"},
    };
    for (const auto& u : usage)
    {
        // Wrong usage has status 2, apart from the 1 for problems found or a file that cannot be
        // checked.
        EXPECT_EQ(2, Run(u.args)) << u.error;
        // Only the start of the error output is fixed; more text may follow it.
        EXPECT_EQ(0u, m_console.m_err.find(u.error)) << m_console.m_err;
        EXPECT_EQ("", m_console.m_utf8 + m_console.m_out);
    }

    // A file that cannot be checked is named on standard error, as without --format.
    EXPECT_EQ(1, Run({"check", "--format", "json", m_tree.Path("missing.dict")}));
    EXPECT_NE(std::string::npos, m_console.m_err.find("missing.dict: no such file")) << m_console.m_err;
    // Not even an empty array is written, so a reader cannot take a missing file for one without
    // problems.
    EXPECT_EQ("", m_console.m_utf8);
}

// The texts of a UTF-16 file are those the check took: letters the code page lacks as '?'.
TEST_F(TarvolCheckJson, TextsOfAUtf16File)
{
    // The byte order mark FF FE announces little-endian UTF-16, hence the low byte first in the
    // loop: U+017C becomes 7C 01.
    std::string bytes = "\xFF\xFE";
    const std::u16string text = u"[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n\r\nSave:\r\nZapisz\u017C\r\n\r\n";
    for (char16_t c : text)
    {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    const std::string dict = m_tree.WriteFile("wide.dict", bytes);
    // Punctuation is only a warning, so the status of 1 without --warnings comes from the codepage
    // problem, which counts as an error.
    EXPECT_EQ(1, Run({"check", "--format", "json", dict}));
    const std::vector<JValue> objects = Objects();
    ASSERT_EQ(2u, objects.size()) << m_console.m_utf8;
    EXPECT_EQ("punctuation", Field(objects[0], "code"));
    EXPECT_EQ("codepage", Field(objects[1], "code"));
    // The message still names the letter of the file, while the translation field below shows the
    // '?' that was read in its place.
    EXPECT_EQ("translation: U+017C is not in code page 1252 (read as '?')", Field(objects[1], "message"));
    EXPECT_EQ("Save:", Field(objects[1], "source"));
    EXPECT_EQ("Zapisz?", Field(objects[1], "translation"));
}

// The second walk finds the texts at the lines the check named, and fails for a line that holds no
// source text (the file changed in between).
TEST_F(TarvolCheckJson, TextsAtTheLinesOfTheProblems)
{
    const std::string dict = m_tree.WriteFile("d.dict", JSON_DICT);
    // The caller sets the line of each entry and ReadTexts fills in the two texts; the lines are
    // given in ascending order.
    std::vector<CCheckJson::CEntryTexts> entries(3);
    entries[0].nLine = 10;
    entries[1].nLine = 16;
    entries[2].nLine = 22;
    ASSERT_TRUE(CCheckJson::ReadTexts(dict.c_str(), entries));
    EXPECT_STREQ("C:\\\\new\\n\tF2", entries[0].strSource);
    EXPECT_STREQ("C:\\\\nouveau\tF3", entries[0].strTranslation);
    EXPECT_STREQ("%d files", entries[1].strSource);
    EXPECT_STREQ("", entries[1].strTranslation); // a comment line
    EXPECT_STREQ("Tab key", entries[2].strSource);

    for (int nLine : {8, 9, 26, 40})
    {
        std::vector<CCheckJson::CEntryTexts> one(1);
        one[0].nLine = nLine;
        EXPECT_FALSE(CCheckJson::ReadTexts(dict.c_str(), one)) << nLine;
    }
    std::vector<CCheckJson::CEntryTexts> none;
    // With no entry asked for there is nothing to find, so the result is true even though the file
    // does not exist; the same path fails below once an entry is wanted.
    EXPECT_TRUE(CCheckJson::ReadTexts(m_tree.Path("missing.dict").c_str(), none));
    std::vector<CCheckJson::CEntryTexts> missing(1);
    missing[0].nLine = 7;
    EXPECT_FALSE(CCheckJson::ReadTexts(m_tree.Path("missing.dict").c_str(), missing));
}

// Many problems go out in several pieces that make one array.
TEST_F(TarvolCheckJson, ManyProblemsMakeOneArray)
{
    std::string text = "[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n;x\r\n\r\n";
    // Every translation lacks the %d of its source, which gives one format problem per entry, and
    // --only format keeps other checks from adding to the count.
    for (int i = 0; i < 3000; i++)
        text += "Item " + std::to_string(i) + " %d\r\n\xC9l\xE9ment \"" + std::to_string(i) + "\"\r\n\r\n";
    const std::string dict = m_tree.WriteFile("many.dict", text);
    EXPECT_EQ(1, Run({"check", "--format", "json", "--only", "format", dict}));
    const std::vector<JValue> objects = Objects();
    ASSERT_EQ(3000u, objects.size());
    EXPECT_EQ(std::to_string(7 + 3 * 2999), Field(objects[2999], "line"));
    EXPECT_EQ("Item 2999 %d", Field(objects[2999], "source"));
    EXPECT_EQ("\xC3\x89l\xC3\xA9ment \"2999\"", Field(objects[2999], "translation"));
}

} // namespace
