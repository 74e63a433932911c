// The table grid's value conversions: integers in a radix with width, fill, sign and implied decimals; floating point; parsing back.
#include "tablegrid/TTableValues.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The one scratch area of every formatted text. Characters and floating-point texts are written at
// its start; integer texts at kIntegerStart, so that fill, a sign and a leading "0." fit in front.
const int kIntegerStart = 6 * 1024;
const int kBufferSize = kIntegerStart + 2 * TV_MAXDIGITS + 64;
char g_szBuffer[kBufferSize];

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

int Clamp(int n)
{
    return n < 0 ? 0 : (n > TV_MAXDIGITS ? TV_MAXDIGITS : n);
}

// Writes v in the radix backwards from pEnd (exclusive); returns the first character.
char* WriteUnsigned(uint32_t v, int radix, char* pEnd)
{
    char* p = pEnd;
    do {
        *--p = kDigits[v % static_cast<uint32_t>(radix)];
        v /= static_cast<uint32_t>(radix);
    } while (v != 0);
    return p;
}

const char* FormatFloating(double v, int nDigits)
{
    int n = snprintf(g_szBuffer, 64, "%.*g", nDigits, v);
    if (n <= 0)
        return "";
    // A whole number keeps its decimal point: 1.0 shows as "1.".
    if (std::isfinite(v) && strpbrk(g_szBuffer, ".e") == NULL && n < 63) {
        g_szBuffer[n] = '.';
        g_szBuffer[n + 1] = '\0';
    }
    return g_szBuffer;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// After the number only blanks may follow; they count as left over.
bool CheckRest(const char* pRest, TParsedValue* pOut)
{
    while (IsBlank(*pRest)) {
        pOut->Leftover = 1;
        pRest++;
    }
    return *pRest == '\0';
}

// The value of c as a digit of the radix (either letter case), or -1.
int DigitValue(char c, int radix)
{
    int digit;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'z')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        digit = c - 'A' + 10;
    else
        return -1;
    return digit < radix ? digit : -1;
}

// Where an integer text's number lies and how it reads: [pBegin, pEnd) holds an optional sign,
// digits of the radix, fill characters and at most one decimal point.
struct TNumberText {
    char* pBegin;          // after the leading blanks
    char* pEnd;            // before the trailing blanks
    const char* pPoint;    // the decimal point, or NULL
    bool bSign;            // pBegin holds a sign
    int nSignificant;      // digits of the value, leading zeros aside, implied decimals included
    bool bNegative;
    uint64_t magnitude;    // the digits read in the radix, implied decimals included
};

// The character that stands for '0' in a column's text, or '\0': the fill, only where the format pads
// (with a display width).
char ActiveFill(const TValueFormat& format)
{
    return Clamp(format.Digits) > 0 && format.Fill != '0' ? format.Fill : '\0';
}

// v = v * radix + digit; FALSE when that overflows 64 bits.
bool PushDigit(uint64_t* pValue, int radix, int digit)
{
    uint64_t r = static_cast<uint64_t>(radix);
    if (*pValue > (UINT64_MAX - static_cast<uint64_t>(digit)) / r)
        return false;
    *pValue = *pValue * r + static_cast<uint64_t>(digit);
    return true;
}

// Reads the number of a typed or formatted integer text without changing it; FALSE when anything
// else stands between the blanks at either end, no digit is there, or it overflows 64 bits.
// Formatted text with a display width has exactly the width's digit positions after its sign, and
// its decimal point stands before the last d of them: that is how a fill of '.', '+' or '-' is told
// from a point or a sign.
bool ReadNumberText(const TValueFormat& format, char* pszText, TNumberText* pNumber, TParsedValue* pOut)
{
    int radix = TableValueRadix(format);
    int d = Clamp(format.Decimals);
    int nWidth = Clamp(format.Digits);
    char fill = ActiveFill(format);

    char* p = pszText;
    while (IsBlank(*p) && *p != fill)
        p++;
    char* pEnd = p + strlen(p);
    while (pEnd > p && IsBlank(pEnd[-1]) && pEnd[-1] != fill) {
        pEnd--;
        pOut->Leftover = 1;   // trailing blanks are left over
    }

    const char* pPoint = NULL;
    if (d > 0) {
        if (fill == '.' && pEnd - p > d && pEnd[-d - 1] == '.')
            pPoint = pEnd - d - 1;
        else
            pPoint = static_cast<const char*>(memchr(p, '.', static_cast<size_t>(pEnd - p)));
    }

    bool bSign = false;
    if (p < pEnd && (*p == '+' || *p == '-')) {
        bSign = true;
        if (*p == fill) {
            // A fill of '+' or '-' in front: a sign only when the text is not exactly as wide as
            // the format shows a number without its sign.
            int nPositions = static_cast<int>(pEnd - p) - (pPoint != NULL ? 1 : 0);
            int nShown = d > 0 && nWidth <= d ? d + 1 : nWidth;
            bSign = nPositions != nShown;
        }
    }

    int nSeen = 0;
    int nSignificant = 0;
    uint64_t magnitude = 0;
    int nFraction = -1;   // digits taken after the point; -1 before it
    for (const char* q = bSign ? p + 1 : p; q < pEnd; q++) {
        if (q == pPoint) {
            nFraction = 0;
            continue;
        }
        bool bZero = *q == fill || *q == '0';
        int digit = bZero ? 0 : DigitValue(*q, radix);
        if (digit < 0)
            return false;
        nSeen++;
        if (nFraction >= d) {
            pOut->Leftover = 1;   // a digit beyond the decimals is dropped
            continue;
        }
        if (nFraction >= 0)
            nFraction++;
        if (!bZero || nSignificant > 0)
            nSignificant++;
        if (!PushDigit(&magnitude, radix, digit))
            return false;
    }
    if (nSeen == 0)
        return false;
    // Decimals not typed are zeros.
    for (int i = nFraction < 0 ? 0 : nFraction; i < d; i++) {
        if (nSignificant > 0)
            nSignificant++;
        if (!PushDigit(&magnitude, radix, 0))
            return false;
    }

    pNumber->pBegin = p;
    pNumber->pEnd = pEnd;
    pNumber->pPoint = pPoint;
    pNumber->bSign = bSign;
    pNumber->nSignificant = nSignificant;
    pNumber->bNegative = bSign && *p == '-';
    pNumber->magnitude = magnitude;
    return true;
}

// Rewrites the number read by ReadNumberText in place to plain digits: "12.3" to "1230" for two
// decimals (the point removed, at most d digits after it kept, the rest padded with '0'), and
// every fill character to '0'. The blanks at either end stay.
void RewriteNumberText(const TValueFormat& format, const TNumberText& number)
{
    int d = Clamp(format.Decimals);
    char fill = ActiveFill(format);
    // The text only shrinks up to the padding, so it is written over itself from the front.
    char* pWrite = number.pBegin;
    const char* q = number.pBegin;
    if (number.bSign)
        *pWrite++ = *q++;
    int nFraction = -1;
    for (; q < number.pEnd; q++) {
        if (q == number.pPoint) {
            nFraction = 0;
            continue;
        }
        if (nFraction >= d)
            continue;
        if (nFraction >= 0)
            nFraction++;
        *pWrite++ = *q == fill ? '0' : *q;
    }
    int nPad = d - (nFraction < 0 ? 0 : nFraction);
    memmove(pWrite + nPad, number.pEnd, strlen(number.pEnd) + 1);
    memset(pWrite, '0', static_cast<size_t>(nPad));
}

} // namespace

int TableValueRadix(const TValueFormat& format)
{
    if (format.Type == 6 || format.Radix < 2 || format.Radix > 36)
        return 10;
    return format.Radix;
}

const char* FormatTableValue(const TValueFormat& format, const void* pValue)
{
    if (pValue == NULL)
        return NULL;
    switch (format.Type) {
    case 0:
        g_szBuffer[0] = *static_cast<const char*>(pValue);
        g_szBuffer[1] = '\0';
        return g_szBuffer;
    case 7:
        return FormatFloating(*static_cast<const float*>(pValue), 7);
    case 8:
        return FormatFloating(*static_cast<const double*>(pValue), 15);
    case 1: case 2: case 3: case 4: case 5: case 6:
        break;
    default:
        return NULL;
    }

    int radix = TableValueRadix(format);
    int32_t v = ReadTableInt(format.Type, pValue);
    // A minus sign only in radix 10 for the signed types; elsewhere the 32-bit pattern.
    bool bNegative = radix == 10 && format.Type != 4 && v < 0;
    uint32_t magnitude = bNegative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);

    char* pEnd = g_szBuffer + kIntegerStart + TV_MAXDIGITS;
    *pEnd = '\0';
    char* p = WriteUnsigned(magnitude, radix, pEnd);
    if (radix == 16) {
        for (char* q = p; q < pEnd; q++) {
            if (*q >= 'a' && *q <= 'f')
                *q = static_cast<char>(*q - 'a' + 'A');
        }
    }
    int nLength = static_cast<int>(pEnd - p);

    int nDigits = Clamp(format.Digits);
    if (nDigits > 0 && format.Fill != '\0') {
        if (nLength > nDigits) {
            // A wider number is cut to its first digits characters.
            pEnd = p + nDigits;
            *pEnd = '\0';
            nLength = nDigits;
        }
        while (nLength < nDigits) {
            *--p = format.Fill;
            nLength++;
        }
        if (format.Fill != '0') {
            for (char* q = p; q < pEnd; q++) {
                if (*q == '0')
                    *q = format.Fill;
            }
        }
    }

    int d = Clamp(format.Decimals);
    if (d > 0) {
        if (nLength > d) {
            memmove(pEnd - d + 1, pEnd - d, static_cast<size_t>(d) + 1);
            pEnd[-d] = '.';
            pEnd++;
        } else {
            for (int i = nLength; i < d; i++)
                *--p = '0';
            *--p = '.';
            *--p = '0';
        }
        nLength = static_cast<int>(pEnd - p);
    }

    // The sign stands in front of fill and decimals, so that -1234 reads -0012.34.
    if (bNegative)
        *--p = '-';
    else if (format.Sign)
        *--p = '+';
    return p;
}

bool ParseTableValue(const TValueFormat& format, char* pszText, TParsedValue* pOut)
{
    memset(pOut, 0, sizeof(*pOut));
    if (pszText == NULL)
        return false;
    int type = format.Type;
    if (type == 0) {
        // A character column shows the character itself, so the typed character is the value.
        if (pszText[0] == '\0' || pszText[1] != '\0')
            return false;
        pOut->Bytes[0] = static_cast<unsigned char>(pszText[0]);
        return true;
    }
    if (type < 0 || type > 8)
        return false;

    if (type == 7 || type == 8) {
        const char* p = pszText;
        while (IsBlank(*p))
            p++;
        if (*p == '\0')
            return false;
        char* pEnd = NULL;
        errno = 0;
        double v = strtod(p, &pEnd);
        if (pEnd == p || errno == ERANGE || !std::isfinite(v) || !CheckRest(pEnd, pOut))
            return false;
        if (type == 7) {
            if (std::fabs(v) > 3.4028234663852886e38)
                return false;
            float f = static_cast<float>(v);
            memcpy(pOut->Bytes, &f, sizeof(f));
        } else {
            memcpy(pOut->Bytes, &v, sizeof(v));
        }
        return true;
    }

    TNumberText number;
    if (!ReadNumberText(format, pszText, &number, pOut))
        return false;
    // A number wider than the display width would show cut: refused.
    int nDigits = Clamp(format.Digits);
    if (nDigits > 0 && format.Fill != '\0' && number.nSignificant > nDigits)
        return false;

    int radix = TableValueRadix(format);
    bool bNegative = number.bNegative;
    uint64_t magnitude = number.magnitude;
    bool bSigned = type == 2 || type == 5 || type == 6;
    int64_t lo, hi;
    uint64_t patternMax;   // largest two's-complement pattern accepted in another radix
    switch (type) {
    case 1: lo = 0; hi = 0xFF; patternMax = 0; break;
    case 2: lo = INT16_MIN; hi = INT16_MAX; patternMax = 0xFFFFFFFFu; break;
    case 3: lo = 0; hi = 0xFFFF; patternMax = 0; break;
    case 4: lo = 0; hi = 0xFFFFFFFFll; patternMax = 0; break;
    default: lo = INT32_MIN; hi = INT32_MAX; patternMax = 0xFFFFFFFFu; break;
    }
    int64_t value;
    if (bNegative) {
        if (magnitude > static_cast<uint64_t>(INT64_MAX))
            return false;
        value = -static_cast<int64_t>(magnitude);
        if (!bSigned && magnitude != 0)
            return false;
    } else if (bSigned && radix != 10 && magnitude > static_cast<uint64_t>(hi) && magnitude <= patternMax) {
        // Negative values show as their 32-bit pattern in other radices; the pattern reads back.
        // A 16-bit column also takes its own 16-bit pattern.
        if (type == 2 && magnitude <= 0xFFFF)
            value = static_cast<int16_t>(static_cast<uint16_t>(magnitude));
        else
            value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    } else {
        if (magnitude > static_cast<uint64_t>(INT64_MAX))
            return false;
        value = static_cast<int64_t>(magnitude);
    }
    if (value < lo || value > hi)
        return false;
    // Only an accepted text is rewritten; a refused one stays as typed.
    RewriteNumberText(format, number);
    StoreTableInt(type, static_cast<int>(static_cast<uint32_t>(value)), pOut->Bytes);
    return true;
}

int ReadTableInt(int type, const void* pValue)
{
    if (pValue == NULL)
        return 0;
    switch (type) {
    case 0:
        return *static_cast<const signed char*>(pValue);
    case 1:
        return *static_cast<const unsigned char*>(pValue);
    case 2: {
        int16_t v;
        memcpy(&v, pValue, sizeof(v));
        return v;
    }
    case 3: {
        uint16_t v;
        memcpy(&v, pValue, sizeof(v));
        return v;
    }
    case 4: case 5: case 6: {
        int32_t v;
        memcpy(&v, pValue, sizeof(v));
        return v;
    }
    default:
        return 0;
    }
}

void StoreTableInt(int type, int value, unsigned char* pBytes)
{
    switch (type) {
    case 0: case 1:
        pBytes[0] = static_cast<unsigned char>(value);
        break;
    case 2: case 3: {
        uint16_t v = static_cast<uint16_t>(value);
        memcpy(pBytes, &v, sizeof(v));
        break;
    }
    case 4: case 5: case 6: case 11:
        memcpy(pBytes, &value, sizeof(value));
        break;
    case 7: {
        float f = static_cast<float>(value);
        memcpy(pBytes, &f, sizeof(f));
        break;
    }
    case 8: {
        double v = value;
        memcpy(pBytes, &v, sizeof(v));
        break;
    }
    default:
        break;
    }
}
