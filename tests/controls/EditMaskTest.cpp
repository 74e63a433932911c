// Tests of CEditMask: building the mask pair, character classes, positions, masked texts and edits.
#include <gtest/gtest.h>

#include "controls/CEditMask.h"

namespace {

// Returns the mask by value, so that a row can use it as a temporary within one expression. A NULL
// pattern gives an object without a mask, which the unmasked rows below rely on.
CEditMask MakeMask(LPCSTR lpszPattern, LPCSTR lpszDefault = NULL)
{
    CEditMask mask;
    mask.SetMask(lpszPattern, lpszDefault);
    return mask;
}

// A pattern becomes two strings of equal length: the mask holds the class letter of an editable
// position and a blank for a literal, the template holds what an empty field shows. In "DD/DD" the
// slash is dropped and the D after it becomes a literal at position 2, so five characters give
// four positions, "DD D" and "00D0".
TEST(EditMaskTest, PatternAndDefaultTextGiveMaskAndTemplate)
{
    struct Case {
        LPCSTR pattern;
        LPCSTR def;
        LPCSTR mask;
        LPCSTR templ;
    };
    // A default text counts only if it is as long as the mask. "12x34" fits the five positions of
    // "DD-DD": the four digits go to the "D" positions, while position 2 keeps its "-" and the x
    // is lost, giving "12-34".
    static const Case cases[] = {
        {"DD/DD", NULL, "DD D", "00D0"},                              // "/" shows a class letter literally
        {"(DDD) DDD-DDDD", NULL, " DDD  DDD DDDD", "(000) 000-0000"},
        {"AaCLS", NULL, "AaCLS", "     "},                            // letter classes show a blank
        {"BDHOh", NULL, "BDHOh", "00000"},                            // digit classes show "0"
        {"//", NULL, " ", "/"},
        {"x/Ay", NULL, "   ", "xAy"},
        {"D/", NULL, "D", "0"},                                       // a trailing "/" makes nothing
        {"", NULL, "", ""},
        {NULL, "abc", "", ""},
        {"DD-DD", "12x34", "DD DD", "12-34"},                         // literals keep their character
        {"DD-DD", "123", "DD DD", "00-00"},                           // default of another length: ignored
        {"DD-DD", "123456", "DD DD", "00-00"},
        {"LL", "ab", "LL", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' default '"
                                        << (c.def ? c.def : "(null)") << "'");
        CEditMask mask;
        // SetMask reports success for a NULL or empty pattern and for a default it ignores, so its
        // result does not tell whether a mask is now set; HasMask does.
        EXPECT_TRUE(mask.SetMask(c.pattern, c.def));
        EXPECT_STREQ(c.mask, mask.GetMask());
        EXPECT_STREQ(c.templ, mask.GetTemplate());
        EXPECT_EQ(static_cast<int>(strlen(c.mask)), mask.GetLength());
    }
}

TEST(EditMaskTest, SetMaskReplacesThePreviousMask)
{
    CEditMask mask = MakeMask("DDDD");
    mask.SetMask("A-", NULL);
    EXPECT_STREQ("A ", mask.GetMask());
    EXPECT_STREQ(" -", mask.GetTemplate());
    mask.SetMask(NULL, NULL);
    EXPECT_FALSE(mask.HasMask());
}

// ValidateChar returns the character to store and reports through the pointer how it came about.
// Accepted means the typed character itself, changed means another one without a refusal, such as
// "B" for a "b" at an "A". Within the mask a rejected character is answered with the placeholder
// of its position; outside the mask it comes back as it was.
TEST(EditMaskTest, ValidateCharByClass)
{
    struct Case {
        LPCSTR pattern;
        LPCSTR def;
        char ch;
        int pos;
        char out;
        int result;
    };
    static const Case cases[] = {
        {NULL, NULL, 'x', 0, 'x', MASK_ACCEPTED},          // no mask: anything goes
        {NULL, NULL, 'x', 99, 'x', MASK_ACCEPTED},
        {"D", NULL, 'x', 1, 'x', MASK_REJECTED},           // past the mask: rejected, unchanged
        {"D", NULL, 'x', -1, 'x', MASK_REJECTED},
        {"-D", NULL, 'x', 0, '-', MASK_CHANGED},           // a literal puts itself in
        {"-D", NULL, '-', 0, '-', MASK_ACCEPTED},
        {"A", NULL, 'b', 0, 'B', MASK_CHANGED},
        {"A", NULL, 'B', 0, 'B', MASK_ACCEPTED},
        {"A", NULL, '1', 0, ' ', MASK_REJECTED},
        {"A", NULL, ' ', 0, ' ', MASK_ACCEPTED},           // the placeholder itself
        {"a", NULL, 'B', 0, 'b', MASK_CHANGED},
        {"a", NULL, 'b', 0, 'b', MASK_ACCEPTED},
        {"a", NULL, '%', 0, ' ', MASK_REJECTED},
        {"C", NULL, 'b', 0, 'b', MASK_ACCEPTED},
        {"C", NULL, 'B', 0, 'B', MASK_ACCEPTED},
        {"C", NULL, '7', 0, ' ', MASK_REJECTED},
        {"L", NULL, '#', 0, '#', MASK_ACCEPTED},
        {"L", NULL, '7', 0, '7', MASK_ACCEPTED},
        {"S", NULL, '+', 0, '+', MASK_ACCEPTED},
        {"S", NULL, '-', 0, '-', MASK_ACCEPTED},
        {"S", NULL, 'x', 0, ' ', MASK_CHANGED},            // anything else becomes the placeholder
        {"S", NULL, '5', 0, ' ', MASK_CHANGED},
        {"B", NULL, '1', 0, '1', MASK_ACCEPTED},
        {"B", NULL, '2', 0, '0', MASK_REJECTED},
        {"D", NULL, '9', 0, '9', MASK_ACCEPTED},
        {"D", NULL, '0', 0, '0', MASK_ACCEPTED},
        {"D", NULL, 'x', 0, '0', MASK_REJECTED},
        {"O", NULL, '7', 0, '7', MASK_ACCEPTED},
        {"O", NULL, '8', 0, '0', MASK_REJECTED},
        {"H", NULL, 'f', 0, 'F', MASK_CHANGED},
        {"H", NULL, 'F', 0, 'F', MASK_ACCEPTED},
        {"H", NULL, '9', 0, '9', MASK_ACCEPTED},
        {"H", NULL, 'g', 0, '0', MASK_REJECTED},
        {"h", NULL, 'F', 0, 'f', MASK_CHANGED},
        {"h", NULL, 'a', 0, 'a', MASK_ACCEPTED},
        {"h", NULL, 'G', 0, '0', MASK_REJECTED},
        {"D", "5", '5', 0, '5', MASK_ACCEPTED},            // the default text is the placeholder
        {"D", "5", 'x', 0, '5', MASK_REJECTED},
        {"A", NULL, '\xE9', 0, ' ', MASK_REJECTED},        // not a letter in the C locale
        {"D", NULL, '\xFF', 0, '0', MASK_REJECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' char '" << c.ch
                                        << "' at " << c.pos);
        CEditMask mask = MakeMask(c.pattern, c.def);
        int nResult = -1;
        EXPECT_EQ(c.out, mask.ValidateChar(c.ch, c.pos, &nResult));
        EXPECT_EQ(c.result, nResult);
    }
}

// The phone mask has literals at 0, 4, 5 and 9 and digits at 1 to 3, 6 to 8 and 10 to 13, so its
// length is 14. As an argument -1 stands for "before the field", as a result it means that there
// is no such position.
TEST(EditMaskTest, EditablePositions)
{
    CEditMask phone = MakeMask("(DDD) DDD-DDDD");
    struct Case {
        int pos;
        int next;
        int prev;
    };
    static const Case cases[] = {
        {-1, 1, -1},
        {0, 1, -1},
        {1, 2, -1},
        {3, 6, 2},     // the next one jumps over ") "
        {6, 7, 3},
        {9, 10, 8},
        {13, -1, 12},  // no editable position after the last one
        {14, 14, 13},  // at or past the end: stays
        {20, 20, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos);
        EXPECT_EQ(c.next, phone.NextEditPos(c.pos));
        EXPECT_EQ(c.prev, phone.PrevEditPos(c.pos));
    }
    EXPECT_EQ(1, phone.GetFirstEditPos());
    // With a mask the end comes from the mask and not from the length passed in. Without one,
    // below, the length passed in is itself the end.
    EXPECT_EQ(14, phone.GetEditEnd(99));
    EXPECT_TRUE(phone.IsEditPos(1));
    EXPECT_FALSE(phone.IsEditPos(4));
    EXPECT_FALSE(phone.IsEditPos(14));

    // Without a mask the object knows nothing of the text, so 5 simply gives 6 and the caller has
    // to watch the end of the text. Going back from 0 still gives -1.
    CEditMask none;
    EXPECT_EQ(6, none.NextEditPos(5));
    EXPECT_EQ(-1, none.PrevEditPos(0));
    EXPECT_EQ(0, none.GetFirstEditPos());
    EXPECT_EQ(7, none.GetEditEnd(7));

    // A mask made of literals alone has no place to type. The first editable position is then 2,
    // the mask's length, and the end is 0, so the start lies behind the end and the range between
    // them is empty.
    CEditMask literals = MakeMask("--");
    EXPECT_EQ(-1, literals.NextEditPos(-1));
    EXPECT_EQ(-1, literals.PrevEditPos(2));
    EXPECT_EQ(2, literals.GetFirstEditPos());
    EXPECT_EQ(0, literals.GetEditEnd(5));
    EXPECT_EQ('\0', literals.TemplateAt(2));
}

// Text and mask are matched position by position, literals included. In "x123" the x is spent on
// position 0, which shows "(", the digits fill 1 to 3, and the positions left over come from the
// template.
TEST(EditMaskTest, ApplyMaskAlwaysGivesTheMaskLength)
{
    struct Case {
        LPCSTR pattern;
        LPCSTR text;
        LPCSTR out;
    };
    static const Case cases[] = {
        {"DDD", "12345", "123"},
        {"DDD", "7", "700"},
        {"DDD", "", "000"},
        {"DDD", NULL, "000"},
        {"DDD", "1x3", "103"},                           // rejected characters show the placeholder
        {"(DDD) DDD-DDDD", "(123) 456-7890", "(123) 456-7890"},
        {"(DDD) DDD-DDDD", "x123", "(123) 000-0000"},    // a literal position takes its literal
        {"AA", "ab", "AB"},
        {NULL, "any text", "any text"},
        {NULL, NULL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' text '"
                                        << (c.text ? c.text : "(null)") << "'");
        EXPECT_STREQ(c.out, MakeMask(c.pattern).ApplyMask(c.text));
    }
}

// A direction of -1 or 1 looks for the nearest editable position on that side; 0 keeps an editable
// position and otherwise goes forward. The selection runs from the target over the given length:
// unmasked, 3 to the right with length 2 gives 4..6. The result is the target, or -1 if there was
// none, but the plan may still place the caret then, as 13 to the right does with 14..14.
TEST(EditMaskTest, PlanMoveCaret)
{
    struct Case {
        LPCSTR pattern;
        int pos;
        int dir;
        int len;
        BOOL select;
        int start;
        int end;
        int result;
    };
    static const Case cases[] = {
        {"(DDD) DDD-DDDD", -1, 1, 0, TRUE, 1, 1, 1},     // Home: the first digit
        {"(DDD) DDD-DDDD", 14, -1, 0, TRUE, 13, 13, 13}, // End: the last digit
        {"(DDD) DDD-DDDD", 3, 1, 0, TRUE, 6, 6, 6},      // Right over ") "
        {"(DDD) DDD-DDDD", 6, -1, 0, TRUE, 3, 3, 3},
        {"(DDD) DDD-DDDD", 1, -1, 0, FALSE, 0, 0, -1},   // nothing before the first digit
        {"(DDD) DDD-DDDD", 13, 1, 0, TRUE, 14, 14, -1},  // past the last digit
        {"(DDD) DDD-DDDD", 4, 0, 0, TRUE, 6, 6, 6},      // on a literal: the next digit
        {"(DDD) DDD-DDDD", 2, 0, 1, TRUE, 2, 3, 2},
        {"(DDD) DDD-DDDD", 14, 0, 0, TRUE, 14, 14, -1},
        {"--", -1, 1, 0, TRUE, 0, 0, -1},
        {"--", 1, 0, 0, TRUE, 1, 1, -1},
        {NULL, 3, 1, 2, TRUE, 4, 6, 4},
        {NULL, 3, 0, 0, TRUE, 3, 3, 3},
        {NULL, 3, -1, 0, TRUE, 2, 2, 2},
        {NULL, 0, -1, 0, TRUE, 0, 0, -1},               // stays at the start, never "no selection"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' pos " << c.pos
                                        << " dir " << c.dir << " len " << c.len);
        CCaretMove move = MakeMask(c.pattern).PlanMoveCaret(c.pos, c.dir, c.len);
        EXPECT_EQ(c.select, move.bSelect);
        // Start and end are compared only if the plan selects something; otherwise the row's two
        // numbers are mere fillers.
        if (c.select) {
            EXPECT_EQ(c.start, move.nStart);
            EXPECT_EQ(c.end, move.nEnd);
        }
        EXPECT_EQ(c.result, move.nResult);
    }
}

// With a mask the first position of the selection takes the character and the rest returns to the
// template: "12-34" with 0..4 and a 9 becomes "90-0", and the 4 outside the selection stays.
// Without a mask an empty selection overwrites the character after the caret, or appends at the
// end of the text.
TEST(EditMaskTest, PutCharText)
{
    struct Case {
        LPCSTR pattern;
        LPCSTR def;
        LPCSTR text;
        int start;
        int end;
        char ch;
        LPCSTR out;
    };
    static const Case cases[] = {
        {"DD-DD", NULL, "12-34", 0, 0, '9', "92-34"},
        {"DD-DD", NULL, "12-34", 0, 4, '9', "90-04"},   // the rest of the selection returns to "0"
        {"LL", "xy", "ab", 0, 2, 'q', "qy"},            // ... to the template, also at an "L" position
        {NULL, NULL, "hello", 1, 1, 'a', "hallo"},
        {NULL, NULL, "hello", 1, 4, 'X', "hXo"},        // the selection is replaced
        {NULL, NULL, "hello", 5, 5, '!', "hello!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' text '" << c.text
                                        << "' " << c.start << ".." << c.end);
        EXPECT_STREQ(c.out, MakeMask(c.pattern, c.def).PutCharText(c.text, c.start, c.end, c.ch));
    }
}

TEST(EditMaskTest, ReplaceSelectionText)
{
    struct Case {
        LPCSTR pattern;
        LPCSTR text;
        int start;
        int end;
        LPCSTR insert;
        BOOL overwrite;
        int limit;
        LPCSTR out;
    };
    static const Case cases[] = {
        // Clearing a selection in a masked field used to shift the rest of the field left.
        {"DDDDD", "12345", 1, 3, "", TRUE, 0, "10045"},
        {"(DDD) DDD-DDDD", "(123) 456-7890", 2, 4, "", TRUE, 0, "(100) 456-7890"},
        {"DDDDD", "12345", 1, 1, "99", TRUE, 0, "19945"},
        {"DDDDD", "12345", 1, 3, "9", TRUE, 0, "19045"},
        {"DDD", "123", 0, 0, "45678", TRUE, 0, "456"},
        {"DDD", "123", 1, 1, "x", TRUE, 0, "103"},
        {NULL, "hello", 1, 3, "XY", FALSE, 0, "hXYlo"},
        {NULL, "hello", 5, 5, "!", FALSE, 0, "hello!"},
        {NULL, "hello", 1, 1, "XY", TRUE, 0, "hXYlo"},
        {NULL, "hello", 4, 4, "XYZ", TRUE, 0, "hellXYZ"},
        // Overwriting a selection used to overwrite as many characters after it as well.
        {NULL, "hello world", 3, 5, "XY", TRUE, 0, "helXY world"},
        {NULL, "hello", 0, 5, "", TRUE, 0, ""},
        // The text limit of a plain field caps what is pasted.
        {NULL, "abc", 3, 3, "defgh", FALSE, 5, "abcde"},
        {NULL, "abcd", 2, 2, "WXYZ", TRUE, 5, "abWXY"},
        {NULL, "abcde", 1, 3, "WXYZ", FALSE, 5, "aWXde"},
        {NULL, "abcdef", 1, 1, "XY", TRUE, 5, "aXYdef"},
        {NULL, "abcdef", 6, 6, "XY", FALSE, 5, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern '" << (c.pattern ? c.pattern : "(null)") << "' text '" << c.text
                                        << "' " << c.start << ".." << c.end << " '" << c.insert << "'");
        EXPECT_STREQ(c.out,
                     MakeMask(c.pattern).ReplaceSelectionText(c.text, c.start, c.end, c.insert, c.overwrite, c.limit));
        // The UTF-16 form of a Unicode field follows the same rules.
        CWideString out;
        ASSERT_TRUE(MakeMask(c.pattern).ReplaceSelectionText(AnsiToWide(c.text), c.start, c.end, AnsiToWide(c.insert),
                                                             c.overwrite, c.limit, out));
        EXPECT_TRUE(out == AnsiToWide(c.out));
    }
}

// The UTF-16 forms: without a mask any character is taken; a masked field takes only characters of the
// code page, and a text or character holding another one is refused (the result stays as it was).
TEST(EditMaskTest, UnicodeTextsInPlainAndMaskedFields)
{
    const CWideString cyrillic = {0x041F, 0x0440, 0x0438};   // three letters code page 1252 lacks
    CWideString out = AnsiToWide("unchanged");
    CEditMask plain = MakeMask(NULL);
    ASSERT_TRUE(plain.ReplaceSelectionText(AnsiToWide("ab"), 1, 1, cyrillic, FALSE, 0, out));
    EXPECT_TRUE(out == AnsiToWide("a") + cyrillic + AnsiToWide("b"));
    ASSERT_TRUE(plain.ReplaceSelectionText(AnsiToWide("abcd"), 1, 1, cyrillic, TRUE, 0, out));
    EXPECT_TRUE(out == AnsiToWide("a") + cyrillic);
    ASSERT_TRUE(plain.ReplaceSelectionText(AnsiToWide("ab"), 2, 2, cyrillic, FALSE, 4, out));
    EXPECT_TRUE(out == AnsiToWide("ab") + cyrillic.substr(0, 2)) << "the limit counts UTF-16 units";
    ASSERT_TRUE(plain.PutCharText(AnsiToWide("abc"), 1, 1, cyrillic[0], out));
    EXPECT_TRUE(out == AnsiToWide("a") + cyrillic[0] + AnsiToWide("c"));
    ASSERT_TRUE(plain.PutCharText(AnsiToWide("abc"), 3, 3, cyrillic[1], out));
    EXPECT_TRUE(out == AnsiToWide("abc") + cyrillic[1]);

    CEditMask masked = MakeMask("LLLL");
    out = AnsiToWide("unchanged");
    EXPECT_FALSE(masked.ReplaceSelectionText(AnsiToWide("    "), 0, 0, cyrillic, TRUE, 0, out));
    EXPECT_FALSE(masked.PutCharText(AnsiToWide("    "), 0, 0, cyrillic[0], out));
    EXPECT_TRUE(out == AnsiToWide("unchanged"));
    ASSERT_TRUE(masked.ReplaceSelectionText(AnsiToWide("    "), 1, 1, AnsiToWide("\xE9\x80"), TRUE, 0, out));
    EXPECT_TRUE(out == AnsiToWide(" \xE9\x80 ")) << "letters of the code page are taken";
    ASSERT_TRUE(masked.PutCharText(AnsiToWide("    "), 0, 0, AnsiToWide("\x9C")[0], out));
    EXPECT_TRUE(out == AnsiToWide("\x9C   "));
    CString strMasked = MakeMask("DD-DD").ApplyMask("1?34");
    EXPECT_TRUE(MakeMask("DD-DD").ApplyMask(AnsiToWide("1") + cyrillic[0] + AnsiToWide("34")) ==
                AnsiToWide(strMasked, strMasked.GetLength()))
        << "a character the code page lacks counts as '?'";
}

} // namespace
