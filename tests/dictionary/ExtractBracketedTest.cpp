// Tests of ExtractBracketed: the text between a line's leading '[' and its last ']'.
#include <gtest/gtest.h>

#include "dictionary/ExtractBracketed.h"

namespace {

struct BracketCase {
    const char* line;
    const char* expected;
};

const BracketCase kBracketCases[] = {
    {"[Vocabra 1.0]", "Vocabra 1.0"},   // the header line of a dictionary file
    {"[abc] x]", "abc] x"},             // up to the last ']', not the first
    {"[Fr]ench]", "Fr]ench"},
    {"[abc]trailing", "abc"},           // text after the last ']' is dropped
    {"[[x]]", "[x]"},                   // only the first '[' is taken away
    {"[a]]", "a]"},
    {"[]", ""},
    {"[ spaced ]", " spaced "},         // nothing is trimmed
    {"abc", ""},                        // no leading '['
    {" [abc]", ""},                     // a blank before '[' is not a leading '['
    {"]abc[", ""},
    {"[abc", ""},                       // no ']' after the '['
    {"[", ""},
    {"", ""},
};

TEST(ExtractBracketed, TableOfLines)
{
    for (const BracketCase& c : kBracketCases) {
        CString result = ExtractBracketed(c.line);
        EXPECT_STREQ(c.expected, static_cast<LPCSTR>(result)) << "line '" << c.line << "'";
    }
}

TEST(ExtractBracketed, NullLineIsEmpty)
{
    EXPECT_TRUE(ExtractBracketed(NULL).IsEmpty());
}

TEST(ExtractBracketed, HighBytesAreKept)
{
    // Texts of code page 1252: bytes above 0x7F pass through unchanged.
    CString result = ExtractBracketed("[Fran\xE7" "ais]");
    EXPECT_STREQ("Fran\xE7" "ais", static_cast<LPCSTR>(result));
}

} // namespace
