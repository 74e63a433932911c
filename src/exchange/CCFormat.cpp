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

// Puts an argument's kind at its place; FALSE when the place holds another kind already.
BOOL Place(std::vector<std::string>& rArgs, std::vector<bool>& rSet, int nPosition, const std::string& kind)
{
    if (static_cast<size_t>(nPosition) > rArgs.size())
    {
        rArgs.resize(static_cast<size_t>(nPosition));
        rSet.resize(static_cast<size_t>(nPosition), false);
    }
    const size_t k = static_cast<size_t>(nPosition - 1);
    if (rSet[k] && rArgs[k] != kind)
        return FALSE;
    rArgs[k] = kind;
    rSet[k] = true;
    return TRUE;
}
} // namespace

BOOL CCFormat::Parse(const char* p, size_t n, std::vector<std::string>& rArgs)
{
    rArgs.clear();
    std::vector<bool> set;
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
                    if (nStar == 0 || !Place(rArgs, set, nStar, "i"))
                        return FALSE;
                }
                else if (!Place(rArgs, set, ++nNext, "i"))
                    return FALSE;
            }
            else
                while (i < n && IsDigit(p[i]))
                    i++;
        }
        std::string kind;
        static const char* const kSizes[] = { "hh", "ll", "h", "l", "L", "j", "z", "t" };
        for (const char* pSize : kSizes)
        {
            const size_t nSize = strlen(pSize);
            if (i + nSize <= n && strncmp(p + i, pSize, nSize) == 0)
            {
                kind = pSize;
                i += nSize;
                break;
            }
        }
        if (i >= n)
            return FALSE;
        const char c = p[i++];
        if (strchr("di", c) != NULL)
            kind += 'd';
        else if (strchr("ouxX", c) != NULL)
            kind += 'u';
        else if (strchr("eEfFgGaA", c) != NULL)
            kind += 'f';
        else if (c == 'c' || c == 's' || c == 'p')
            kind += c;
        else
            return FALSE;
        if (!Place(rArgs, set, nPositional ? nPosition : ++nNext, kind))
            return FALSE;
    }
    for (bool bSet : set)
        if (!bSet)
            return FALSE; // a numbered argument left out
    return TRUE;
}

BOOL CCFormat::IsCFormat(const char* p, size_t n)
{
    std::vector<std::string> args;
    return memchr(p, '%', n) != NULL && Parse(p, n, args) && !args.empty();
}

BOOL CCFormat::Matches(const char* pSource, size_t nSource, const char* pTranslation, size_t nTranslation)
{
    std::vector<std::string> source, translation;
    return Parse(pSource, nSource, source) && Parse(pTranslation, nTranslation, translation) &&
           source == translation;
}
