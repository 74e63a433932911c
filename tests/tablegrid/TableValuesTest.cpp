// Tests of the table grid's value conversions: raw value -> text -> value for every type and format, the limits and the refused inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tablegrid/TTableValues.h"

namespace {

// The defaults describe a plain decimal column, so a case names only what differs. A digits value
// of 0 means no fixed width: Fmt(5) shows 1234 in full, while a width of 4 cuts 123456 to "1234".
TValueFormat Fmt(int type, int radix = 10, int digits = 0, char fill = '0', int decimals = 0, bool sign = false)
{
    TValueFormat f;
    f.Type = type;
    f.Radix = radix;
    f.Digits = digits;
    f.Fill = fill;
    f.Decimals = decimals;
    f.Sign = sign;
    return f;
}

// The raw bytes of a value of the type, as an owner holds it.
struct Raw {
    unsigned char bytes[8];
};
// Builds the bytes without StoreTableInt, so IntegersReadAndStoreByType can compare the two. The
// casts keep the low bits: -1 becomes FF for a byte type and FFFF for a short.
Raw RawInt(int type, int64_t v)
{
    Raw r;
    memset(r.bytes, 0, sizeof(r.bytes));
    switch (type) {
    case 0: case 1: r.bytes[0] = static_cast<unsigned char>(v); break;
    // Signed and unsigned shorts share one bit pattern; only the reading tells them apart. memcpy
    // keeps the machine's byte order.
    case 2: case 3: { uint16_t x = static_cast<uint16_t>(v); memcpy(r.bytes, &x, 2); break; }
    // Going through uint32_t lets 4294967295 and -1 both through, as the same four bytes.
    default: { uint32_t x = static_cast<uint32_t>(v); memcpy(r.bytes, &x, 4); break; }
    }
    return r;
}

// A null result becomes a visible word, because building a std::string from a null pointer is
// undefined. A failing case then prints a readable mismatch.
std::string Format(const TValueFormat& f, const Raw& r)
{
    const char* psz = FormatTableValue(f, r.bytes);
    return psz != NULL ? psz : "(null)";
}

// Parses text; "refused" when refused, else the integer read back as the type says.
std::string Parse(const TValueFormat& f, const char* pszText, int* pLeftover = NULL)
{
    // The conversion gets a copy it may write to, never the literal. strcpy does not check the
    // length, so a case's text must stay below 256 characters.
    char buffer[256];
    strcpy(buffer, pszText);
    TParsedValue parsed;
    // A refusal returns before pLeftover is written, so the caller's variable keeps its earlier
    // value.
    if (!ParseTableValue(f, buffer, &parsed))
        return "refused";
    if (pLeftover != NULL)
        *pLeftover = parsed.Leftover;
    // The result is a signed int, so the largest unsigned 32-bit value, 4294967295, comes out as
    // "-1".
    return std::to_string(ReadTableInt(f.Type, parsed.Bytes));
}

struct FormatCase {
    const char* what;
    TValueFormat format;
    // 64 bits wide so that one table can hold both INT32_MIN and 0xFFFFFFFF.
    int64_t value;
    const char* text;    // what FormatTableValue shows
    const char* back;    // what typing that text back stores ("refused", or the value)
};

const FormatCase kIntegerCases[] = {
    {"plain decimal", Fmt(5), 1234, "1234", "1234"},
    {"negative decimal", Fmt(5), -1234, "-1234", "-1234"},
    {"digits, fill and decimals", Fmt(5, 10, 6, '0', 2), 1234, "0012.34", "1234"},
    {"with a sign", Fmt(5, 10, 6, '0', 2, true), 1234, "+0012.34", "1234"},
    {"negative with a sign", Fmt(5, 10, 6, '0', 2, true), -1234, "-0012.34", "-1234"},
    // A negative number keeps its sign in front of the fill (it used to read "0-1234", which read back as 0).
    {"negative, no sign option", Fmt(5, 10, 6, '0', 0), -1234, "-001234", "-1234"},
    {"wider than digits is cut", Fmt(5, 10, 4, '0', 0), 123456, "1234", "1234"},
    {"blank fill replaces zeros", Fmt(5, 10, 5, ' ', 0), 105, "  1 5", "105"},
    {"hexadecimal upper case", Fmt(5, 16), 255, "FF", "255"},
    {"hexadecimal lower case typed", Fmt(5, 16), 171, "AB", "171"},
    {"negative in hex is the 32-bit pattern", Fmt(5, 16), -1, "FFFFFFFF", "-1"},
    {"radix 0 behaves as 10", Fmt(5, 0), 42, "42", "42"},
    {"binary", Fmt(3, 2, 8, '0'), 5, "00000101", "5"},
    {"octal", Fmt(1, 8), 255, "377", "255"},
    {"radix 36", Fmt(4, 36), 35, "z", "35"},
    {"type 6 ignores the radix", Fmt(6, 16), 255, "255", "255"},
    {"small decimals", Fmt(5, 10, 0, '0', 2), 5, "0.05", "5"},
    {"zero with decimals", Fmt(5, 10, 0, '0', 2), 0, "0.00", "0"},
    {"negative with decimals", Fmt(5, 10, 0, '0', 2), -5, "-0.05", "-5"},
    {"byte limit", Fmt(1), 255, "255", "255"},
    {"signed short limits", Fmt(2), -32768, "-32768", "-32768"},
    {"signed short upper limit", Fmt(2), 32767, "32767", "32767"},
    {"short in hex", Fmt(2, 16), -1, "FFFFFFFF", "-1"},
    {"unsigned short limit", Fmt(3), 65535, "65535", "65535"},
    {"unsigned 32-bit limit", Fmt(4), 0xFFFFFFFFll, "4294967295", "-1"},
    {"int limits", Fmt(5), INT32_MIN, "-2147483648", "-2147483648"},
    {"int upper limit", Fmt(5), INT32_MAX, "2147483647", "2147483647"},
    {"character", Fmt(0), 'A', "A", "65"},
    // Texts that used to read back as another value or be refused:
    // the letters after the point were not taken as digits: read back as 0x100AB.
    {"hexadecimal with decimals", Fmt(5, 16, 0, '0', 2), 0x1AB, "1.AB", "427"},
    // the fill was read as '0' though no width had padded the text: read back as 120.
    {"fill without a width", Fmt(5, 10, 0, '3', 0), 123, "123", "123"},
    // the same with a fill of '-': the minus sign was read as a '0', giving 5.
    {"fill '-' without a width", Fmt(5, 10, 0, '-', 0), -5, "-5", "-5"},
    // the point was looked for before the blanks were made into zeros: refused as too wide.
    {"blank fill with decimals", Fmt(5, 10, 5, ' ', 2), 105, "  1. 5", "105"},
    // the blank after the point was not taken as a decimal: refused as too wide.
    {"blank fill in the last decimal", Fmt(5, 10, 3, ' ', 1), 10, " 1. ", "10"},
    // the sign in front of blank fill with decimals was read as a number of its own: refused.
    {"negative, blank fill and decimals", Fmt(5, 10, 5, ' ', 2), -105, "-  1. 5", "-105"},
    // the "0." in front counted toward the width: refused as too wide.
    {"decimals beyond the width", Fmt(5, 10, 2, '0', 3), 5, "0.005", "5"},
    // fill '.' was taken for the point: refused.
    {"fill '.' with decimals", Fmt(5, 10, 4, '.', 2), 150, ".1.5.", "150"},
    // the sign in front of fill '-' or '+' was read as fill: refused as too wide.
    {"fill '-' and a negative number", Fmt(5, 10, 3, '-', 0), -5, "---5", "-5"},
    {"fill '+' and a sign", Fmt(5, 10, 3, '+', 0, true), 5, "+++5", "5"},
    {"fill '-' and a positive number", Fmt(5, 10, 3, '-', 0), 5, "--5", "5"},
};

TEST(TableValues, IntegersFormatAndParseBack)
{
    for (const FormatCase& c : kIntegerCases) {
        SCOPED_TRACE(c.what);
        Raw r = RawInt(c.format.Type, c.value);
        std::string text = Format(c.format, r);
        EXPECT_EQ(c.text, text);
        // Parses the text just produced, not the expected one, with the same format, so both
        // directions must agree on fill, sign and decimals.
        EXPECT_EQ(c.back, Parse(c.format, text.c_str()));
    }
}

struct ParseCase {
    const char* what;
    TValueFormat format;
    const char* text;
    const char* stored;   // the value stored, or "refused"
    // Compared only for accepted text; in a refused row the 0 is a filler.
    int leftover;
};

const ParseCase kParseCases[] = {
    {"decimals pulled forward", Fmt(5, 10, 0, '0', 2), "12.3", "1230", 0},
    {"decimals padded", Fmt(5, 10, 0, '0', 2), "12", "1200", 0},
    {"extra decimals dropped and flagged", Fmt(5, 10, 0, '0', 2), "12.345", "1234", 1},
    {"typed small decimal", Fmt(5, 10, 0, '0', 2), "0.05", "5", 0},
    {"trailing blanks are left over", Fmt(5), "17  ", "17", 1},
    {"leading blanks", Fmt(5), "  17", "17", 0},
    {"plus sign", Fmt(5), "+17", "17", 0},
    {"byte above range", Fmt(1), "256", "refused", 0},
    {"byte negative", Fmt(1), "-1", "refused", 0},
    {"short above range", Fmt(2), "32768", "refused", 0},
    {"short below range", Fmt(2), "-32769", "refused", 0},
    {"unsigned short above range", Fmt(3), "65536", "refused", 0},
    {"unsigned 32-bit above range", Fmt(4), "4294967296", "refused", 0},
    {"unsigned 32-bit negative", Fmt(4), "-5", "refused", 0},
    {"int above range", Fmt(5), "2147483648", "refused", 0},
    {"int below range", Fmt(5), "-2147483649", "refused", 0},
    {"64-bit overflow", Fmt(5), "99999999999999999999999", "refused", 0},
    {"hex pattern above 32 bits", Fmt(5, 16), "1FFFFFFFF", "refused", 0},
    {"digit not of the radix", Fmt(5, 16), "1G", "refused", 0},
    {"eight in octal", Fmt(5, 8), "18", "refused", 0},
    {"two in binary", Fmt(5, 2), "102", "refused", 0},
    {"letters after the number", Fmt(5), "12ab", "refused", 0},
    {"letters after decimals", Fmt(5, 10, 0, '0', 2), "1.5x", "refused", 0},
    {"nothing", Fmt(5), "", "refused", 0},
    {"only a sign", Fmt(5), "-", "refused", 0},
    {"only blanks", Fmt(5), "   ", "refused", 0},
    {"longer than the width", Fmt(5, 10, 4, '0', 0), "12345", "refused", 0},
    {"as wide as the width", Fmt(5, 10, 4, '0', 0), "1234", "1234", 0},
    {"width with decimals", Fmt(5, 10, 6, '0', 2), "12345.67", "refused", 0},
    {"leading zeros beyond the width", Fmt(5, 10, 4, '0', 0), "00012", "12", 0},
    {"hexadecimal decimals typed", Fmt(4, 16, 0, '0', 2), "a.b", "2736", 0},
    {"fill typed without a width", Fmt(5, 10, 0, ' ', 0), "1 5", "refused", 0},
    // a typed '9' after the point of an octal number used to be dropped as an extra decimal.
    {"no octal digit beyond the decimals", Fmt(5, 8, 0, '0', 1), "1.79", "refused", 0},
    // an empty text or a lone sign used to store 0 in a column with decimals.
    {"nothing, with decimals", Fmt(5, 10, 0, '0', 2), "", "refused", 0},
    {"only a sign, with decimals", Fmt(5, 10, 0, '0', 2), "-", "refused", 0},
    {"only a point", Fmt(5, 10, 0, '0', 2), ".", "refused", 0},
    {"two points", Fmt(5, 10, 0, '0', 2), "1.2.3", "refused", 0},
    {"a point without decimals", Fmt(5), "1.5", "refused", 0},
    {"all blank fill is zero", Fmt(5, 10, 3, ' ', 0), "   ", "0", 0},
    {"decimals overflowing 64 bits", Fmt(5, 10, 0, '0', 30), "1", "refused", 0},
    {"character too long", Fmt(0), "AB", "refused", 0},
    {"character empty", Fmt(0), "", "refused", 0},
    {"text type is not converted here", Fmt(9), "x", "refused", 0},
};

TEST(TableValues, ParseRefusesBadTextAndStoresGoodText)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.what);
        int leftover = -1;
        std::string stored = Parse(c.format, c.text, &leftover);
        EXPECT_EQ(c.stored, stored);
        // After a refusal leftover is still -1, which would not match the 0 in the row.
        if (stored != "refused") {
            EXPECT_EQ(c.leftover, leftover);
        }
    }
}

TEST(TableValues, OnlyAcceptedTextIsRewritten)
{
    const struct {
        TValueFormat format;
        const char* text;
        const char* after;   // the buffer after parsing
    } cases[] = {
        {Fmt(5, 10, 0, '0', 2), "12.3", "1230"},
        {Fmt(5, 10, 0, '0', 2), " -1.5 ", " -150 "},   // the blanks at either end stay
        {Fmt(5, 10, 5, ' ', 2), "  1. 5", "00105"},
        {Fmt(5, 10, 3, '-', 0), "---5", "-005"},
        {Fmt(5, 16, 0, '0', 2), "1.ab", "1ab"},
        {Fmt(5, 10, 0, '0', 2), "12.3x", "12.3x"},      // refused: as typed
        {Fmt(1, 10, 5, ' ', 2), "  3. 0", "  3. 0"},    // 300 is beyond a byte: as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[64];
        strcpy(buffer, c.text);
        TParsedValue parsed;
        ParseTableValue(c.format, buffer, &parsed);
        EXPECT_STREQ(c.after, buffer);
    }
}

// The digits FormatTableValue writes for v before it pads or cuts to the width.
int NaturalLength(const TValueFormat& f, int v)
{
    uint32_t radix = static_cast<uint32_t>(TableValueRadix(f));
    bool bMinus = radix == 10 && f.Type != 4 && v < 0;
    uint32_t m = bMinus ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    int n = 1;
    for (; m >= radix; m /= radix)
        n++;
    return n;
}

// Values of the type, spread over every magnitude, with its extremes.
std::vector<int64_t> SomeValues(int type, std::mt19937& random)
{
    int64_t lo, hi;
    switch (type) {
    case 0: lo = -128; hi = 127; break;
    case 1: lo = 0; hi = 255; break;
    case 2: lo = INT16_MIN; hi = INT16_MAX; break;
    case 3: lo = 0; hi = 0xFFFF; break;
    case 4: lo = 0; hi = 0xFFFFFFFFll; break;
    default: lo = INT32_MIN; hi = INT32_MAX; break;
    }
    std::vector<int64_t> values = {lo, hi, lo + 1, hi - 1, 0, 1};
    if (lo < 0)
        values.push_back(-1);
    for (int i = 0; i < 12; i++) {
        int nBits = static_cast<int>(random() % 32) + 1;
        int64_t v = static_cast<int64_t>(random() & (0xFFFFFFFFu >> (32 - nBits)));
        if (lo < 0 && random() % 2 == 0)
            v = -v;
        values.push_back(v < lo ? lo : (v > hi ? hi : v));
    }
    if (type == 0)
        values.erase(std::remove(values.begin(), values.end(), 0), values.end());   // NUL shows as no text
    return values;
}

// Formatting then parsing gives the value back for every integer type, radix, width, fill that is
// not a digit of the radix, number of decimals and sign, for every value that fits the width.
TEST(TableValues, FormattedTextReadsBackAsItsValue)
{
    std::mt19937 random(20270102);
    const int radices[] = {0, 2, 3, 8, 10, 16, 36, 37};
    const int widths[] = {0, 1, 2, 3, 5, 8, 12, 33};
    const char fills[] = {'\0', '0', ' ', '\t', '.', '-', '+', '*', '#', 'a', 'F', 'z', '\xB7'};
    std::vector<std::string> failures;
    for (int type = 0; type <= 6; type++) {
        for (int radix : radices) {
            for (int digits : widths) {
                for (char fill : fills) {
                    TValueFormat probe = Fmt(type, radix);
                    int r = TableValueRadix(probe);
                    bool bDigit = (fill >= '1' && fill <= '9' && fill - '0' < r) ||
                                  (fill >= 'a' && fill <= 'z' && fill - 'a' + 10 < r) ||
                                  (fill >= 'A' && fill <= 'Z' && fill - 'A' + 10 < r);
                    if (bDigit)
                        continue;
                    for (int decimals = 0; decimals <= 4; decimals++) {
                        for (bool sign : {false, true}) {
                            TValueFormat f = Fmt(type, radix, digits, fill, decimals, sign);
                            for (int64_t v : SomeValues(type, random)) {
                                Raw raw = RawInt(type, v);
                                int value = ReadTableInt(type, raw.bytes);
                                if (digits > 0 && fill != '\0' && NaturalLength(f, value) > digits)
                                    continue;
                                std::string text = Format(f, raw);
                                std::string back = Parse(f, text.c_str());
                                if (back != std::to_string(value) && failures.size() < 20) {
                                    failures.push_back("type " + std::to_string(type) + " radix " +
                                                       std::to_string(radix) + " digits " + std::to_string(digits) +
                                                       " fill '" + fill + "' decimals " + std::to_string(decimals) +
                                                       (sign ? " sign" : "") + ": " + std::to_string(value) +
                                                       " shows \"" + text + "\", reads back " + back);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// Type 7 shows up to 7 significant digits and type 8 up to 15, so the same pi reads "3.141593" or
// in full. A whole number keeps its point, as in "1.", and 123456789 is too long for 7 digits and
// turns to an exponent.
TEST(TableValues, FloatingPointIgnoresIntegerFormatting)
{
    struct {
        double value;
        int type;
        const char* text;
    } cases[] = {
        {1.0, 7, "1."},
        {1.0, 8, "1."},
        {3.14159265358979, 7, "3.141593"},
        {3.14159265358979, 8, "3.14159265358979"},
        {0.1, 8, "0.1"},
        {-2.5, 7, "-2.5"},
        {1e20, 8, "1e+20"},
        {123456789.0, 7, "1.234568e+08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Digits, fill, decimals and sign do not apply to floating-point columns.
        TValueFormat f = Fmt(c.type, 16, 12, '*', 3, true);
        unsigned char raw[8];
        if (c.type == 7) {
            // Type 7 is read as a four-byte float, so the value must be narrowed first; the
            // leading bytes of a double would give another number.
            float v = static_cast<float>(c.value);
            memcpy(raw, &v, sizeof(v));
        } else {
            memcpy(raw, &c.value, sizeof(c.value));
        }
        EXPECT_STREQ(c.text, FormatTableValue(f, raw));
    }
}

TEST(TableValues, FloatingPointParsing)
{
    char text[64];
    TParsedValue parsed;
    strcpy(text, "2.5");
    // ASSERT stops the test here, since the bytes read below mean nothing after a refusal.
    ASSERT_TRUE(ParseTableValue(Fmt(7), text, &parsed));
    float f;
    memcpy(&f, parsed.Bytes, sizeof(f));
    // 2.5 is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(2.5f, f);
    strcpy(text, "-1e300");
    ASSERT_TRUE(ParseTableValue(Fmt(8), text, &parsed));
    double d;
    memcpy(&d, parsed.Bytes, sizeof(d));
    EXPECT_EQ(-1e300, d);

    // Each pair is a type and a text; the type is written as text to share the array, and atoi
    // turns it back. "nan" and "inf" are listed because strtod would accept them, while a column
    // must not.
    const char* refused[][2] = {{"7", "1e300"},   // beyond float
                                {"8", "1e999"},   // beyond double
                                {"8", "abc"},
                                {"8", ""},
                                {"7", "1.5kg"},
                                {"8", "nan"},
                                {"8", "inf"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r[1]);
        strcpy(text, r[1]);
        EXPECT_FALSE(ParseTableValue(Fmt(atoi(r[0])), text, &parsed));
    }
}

TEST(TableValues, OtherTypesHaveNoText)
{
    unsigned char raw[8] = {0};
    for (int type : {9, 10, 11, 12, -1}) {
        SCOPED_TRACE(type);
        // Calls the function directly, because the Format helper would turn the expected null into
        // text.
        EXPECT_EQ(NULL, FormatTableValue(Fmt(type), raw));
    }
    // Type 5 does have a text, so this null comes from the missing data alone.
    EXPECT_EQ(NULL, FormatTableValue(Fmt(5), NULL));
}

TEST(TableValues, RadixOutsideTheRangeReadsAsTen)
{
    // 1 and 37 lie just outside the working range of 2 to 36. Had 37 or -16 been used as given,
    // 100 would not come out as "100".
    for (int radix : {0, 1, 37, -16}) {
        SCOPED_TRACE(radix);
        Raw r = RawInt(5, 100);
        EXPECT_EQ("100", Format(Fmt(5, radix), r));
        EXPECT_EQ("100", Parse(Fmt(5, radix), "100"));
    }
}

TEST(TableValues, HugeWidthsAreClamped)
{
    Raw r = RawInt(5, 7);
    std::string text = Format(Fmt(5, 10, 100000, '0', 100000), r);
    // Clamped to TV_MAXDIGITS digits and decimals: the text is "0." and the digits.
    EXPECT_EQ(static_cast<size_t>(TV_MAXDIGITS + 2), text.size());
    // The 7 is the last decimal place, so clamping must not cut it off.
    EXPECT_EQ('7', text.back());
}

TEST(TableValues, IntegersReadAndStoreByType)
{
    unsigned char bytes[8];
    const int64_t values[] = {0, 1, -1, 127, -128, 255, 32767, -32768, 65535, INT32_MAX, INT32_MIN};
    for (int type = 0; type <= 6; type++) {
        for (int64_t v : values) {
            memset(bytes, 0, sizeof(bytes));
            StoreTableInt(type, static_cast<int>(v), bytes);
            Raw r = RawInt(type, v);
            // Values too big for a type are cut, not refused: 65535 stored as type 1 must read the
            // same as the 255 that RawInt leaves.
            EXPECT_EQ(ReadTableInt(type, r.bytes), ReadTableInt(type, bytes)) << "type " << type << " value " << v;
        }
    }
    // The bytes still hold INT32_MIN from the last round, so the 0 comes from the type, not from
    // empty data.
    EXPECT_EQ(0, ReadTableInt(7, bytes));
    EXPECT_EQ(0, ReadTableInt(5, NULL));
}

} // namespace
