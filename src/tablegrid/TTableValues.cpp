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

// Rewrites "12.3" to "1230" for two decimals: the point removed, at most d digits after it pulled
// forward and the rest padded with '0'. Digits beyond d are dropped (flagged as left over); any
// other character after the number stays in place so that the conversion finds it.
void ApplyDecimals(char* pszText, int d, TParsedValue* pOut)
{
    char* p = pszText;
    while (IsBlank(*p))
        p++;
    if (*p == '+' || *p == '-')
        p++;
    while (*p >= '0' && *p <= '9')
        p++;
    // p: the end of the integral part.
    char* pRest;
    int nTaken = 0;
    char frac[TV_MAXDIGITS];
    if (*p == '.') {
        pRest = p + 1;
        while (*pRest >= '0' && *pRest <= '9') {
            if (nTaken < d)
                frac[nTaken++] = *pRest;
            else
                pOut->Leftover = 1;
            pRest++;
        }
    } else {
        pRest = p;
    }
    size_t nRest = strlen(pRest);
    // The digits (d of them) go where the point was; the rest follows them.
    memmove(p + d, pRest, nRest + 1);
    memcpy(p, frac, static_cast<size_t>(nTaken));
    memset(p + nTaken, '0', static_cast<size_t>(d - nTaken));
}

// Parses an optionally signed integer of the radix; FALSE when no digit is there or it overflows
// 64 bits. *ppEnd: the first character after the digits.
bool ParseInteger(const char* psz, int radix, bool* pNegative, uint64_t* pValue, const char** ppEnd)
{
    const char* p = psz;
    while (IsBlank(*p))
        p++;
    *pNegative = false;
    if (*p == '+' || *p == '-') {
        *pNegative = *p == '-';
        p++;
    }
    uint64_t v = 0;
    int n = 0;
    for (;; p++, n++) {
        int digit;
        char c = *p;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        else
            break;
        if (digit >= radix)
            break;
        if (v > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(radix))
            return false;
        v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    }
    *pValue = v;
    *ppEnd = p;
    return n > 0;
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

    int d = Clamp(format.Decimals);
    if (d > 0)
        ApplyDecimals(pszText, d, pOut);
    if (format.Fill != '\0' && format.Fill != '0') {
        for (char* q = pszText; *q != '\0'; q++) {
            if (*q == format.Fill)
                *q = '0';
        }
    }

    int radix = TableValueRadix(format);
    bool bNegative = false;
    uint64_t magnitude = 0;
    const char* pEnd = NULL;
    if (!ParseInteger(pszText, radix, &bNegative, &magnitude, &pEnd) || !CheckRest(pEnd, pOut))
        return false;

    // A text wider than the display width would show cut: refused.
    int nDigits = Clamp(format.Digits);
    if (nDigits > 0 && format.Fill != '\0') {
        const char* p = pszText;
        while (IsBlank(*p) || *p == '+' || *p == '-')
            p++;
        int nWidth = static_cast<int>(pEnd - p);
        if (nWidth > nDigits)
            return false;
    }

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
