// CCFormat: a strict parser of printf conversions with positional arguments.
#include "exchange/CCFormat.h"

#include <string.h>

namespace
{
BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads "N$" at p[i]; returns N (from 1) and moves i past it, or 0 and leaves i.
int ReadPosition(const char* p, size_t n, size_t& i)
{
    size_t j = i;
    int nValue = 0;
    while (j < n && IsDigit(p[j]))
    {
        nValue = nValue * 10 + (p[j] - '0');
        if (nValue > 1000)
            return 0;
        j++;
    }
    if (j == i || j >= n || p[j] != '$' || nValue == 0)
        return 0;
    i = j + 1;
    return nValue;
}

// Puts an argument's kind (never 0) at its place; FALSE when the place holds another kind already, or
// lies beyond the table.
BOOL Place(unsigned char* pKinds, int& rnArgs, int nPosition, unsigned char nKind)
{
    if (nPosition > CCFormat::kMaxArgs)
        return FALSE;
    while (rnArgs < nPosition)
        pKinds[rnArgs++] = 0;
    unsigned char& rKind = pKinds[nPosition - 1];
    if (rKind != 0 && rKind != nKind)
        return FALSE;
    rKind = nKind;
    return TRUE;
}

const char* const kSizes[] = { "hh", "ll", "h", "l", "L", "j", "z", "t" };

} // namespace

BOOL CCFormat::ParseKinds(const char* p, size_t n, unsigned char* pKinds, int& rnArgs)
{
    rnArgs = 0;
    int nNext = 0;         // the last argument taken without a position
    int nPositional = -1;  // -1: not yet known; 1: every conversion numbered; 0: none numbered
    size_t i = 0;
    while (i < n)
    {
        const char* pPercent = static_cast<const char*>(memchr(p + i, '%', n - i));
        if (pPercent == NULL)
            break;
        i = static_cast<size_t>(pPercent - p) + 1;
        if (i < n && p[i] == '%')
        {
            i++;
            continue;
        }
        const int nPosition = ReadPosition(p, n, i);
        const int nThis = nPosition > 0 ? 1 : 0;
        if (nPositional >= 0 && nPositional != nThis)
            return FALSE; // numbered and unnumbered conversions do not mix
        nPositional = nThis;
        while (i < n && strchr("-+ #0'I", p[i]) != NULL)
            i++;
        // Width and precision, each a number or '*' (numbered too when the conversions are).
        for (int nPart = 0; nPart < 2; nPart++)
        {
            if (nPart == 1)
            {
                if (i >= n || p[i] != '.')
                    break;
                i++;
            }
            if (i < n && p[i] == '*')
            {
                i++;
                if (nPositional)
                {
                    const int nStar = ReadPosition(p, n, i);
                    if (nStar == 0 || !Place(pKinds, rnArgs, nStar, 1))
                        return FALSE;
                }
                else if (!Place(pKinds, rnArgs, ++nNext, 1))
                    return FALSE;
            }
            else
                while (i < n && IsDigit(p[i]))
                    i++;
        }
        int nSize = 0;
        for (int k = 0; k < 8; k++)
        {
            const size_t nLength = strlen(kSizes[k]);
            if (i + nLength <= n && strncmp(p + i, kSizes[k], nLength) == 0)
            {
                nSize = k + 1;
                i += nLength;
                break;
            }
        }
        if (i >= n)
            return FALSE;
        const char c = p[i++];
        int nLetter;
        if (c == 'd' || c == 'i')
            nLetter = 2;
        else if (strchr("ouxX", c) != NULL)
            nLetter = 3;
        else if (strchr("eEfFgGaA", c) != NULL)
            nLetter = 5;
        else if (c == 'c')
            nLetter = 4;
        else if (c == 's')
            nLetter = 6;
        else if (c == 'p')
            nLetter = 7;
        else
            return FALSE;
        if (!Place(pKinds, rnArgs, nPositional ? nPosition : ++nNext, static_cast<unsigned char>(nSize * 8 + nLetter)))
            return FALSE;
    }
    for (int k = 0; k < rnArgs; k++)
        if (pKinds[k] == 0)
            return FALSE; // a numbered argument left out
    return TRUE;
}

BOOL CCFormat::IsCFormat(const char* p, size_t n)
{
    unsigned char kinds[kMaxArgs];
    int nArgs = 0;
    return memchr(p, '%', n) != NULL && ParseKinds(p, n, kinds, nArgs) && nArgs > 0;
}

BOOL CCFormat::Matches(const char* pSource, size_t nSource, const char* pTranslation, size_t nTranslation)
{
    unsigned char source[kMaxArgs], translation[kMaxArgs];
    int nSourceArgs = 0, nTranslationArgs = 0;
    return ParseKinds(pSource, nSource, source, nSourceArgs) &&
           ParseKinds(pTranslation, nTranslation, translation, nTranslationArgs) && nSourceArgs == nTranslationArgs &&
           memcmp(source, translation, static_cast<size_t>(nSourceArgs)) == 0;
}
