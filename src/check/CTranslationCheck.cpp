// CTranslationCheck: the rule table, what each text holds (conversions, \n, '&' keys, tab, blanks), and
// the comparison of a translation with its source.
#include "check/CTranslationCheck.h"

#include "framework/base/CodePage.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{

const CCheckRuleInfo g_rules[CHECK_RULE_COUNT] = {
    { "format", CHECK_ERROR, "printf conversions differ in kind or order, or %1$s, %1 ... %99, %1!d! as a set" },
    { "newline", CHECK_ERROR, "the count of \\n differs" },
    { "accel", CHECK_ERROR, "the & key letter is lost, doubled or added, or a lone & ends the translation" },
    { "shortcut", CHECK_ERROR, "a tab (\\t) and the shortcut after it are lost or changed" },
    { "blanks", CHECK_WARNING, "leading or trailing blanks differ" },
    { "length", CHECK_WARNING, "over twice a source of up to 20 characters, or 1.5 times a longer one" },
    { "unchanged", CHECK_WARNING, "the translation is its source again (a source with letters and several words)" },
    { "punctuation", CHECK_WARNING, "the source's final ':', '...', '?' or '!' (before a tab) is missing" },
    { "double-space", CHECK_WARNING, "two blanks in a row in the translation that the source lacks" },
    { "codepage", CHECK_ERROR, "letters of a UTF-16 or UTF-8 file that the code page cannot hold ('?' if saved)" },
    { "duplicate", CHECK_WARNING, "a source text given again: the last block is kept, the earlier ones dropped" },
    { "source-blanks", CHECK_WARNING, "leading blanks of a source text, removed on reading" },
};

// What a conversion takes: the argument's type, its size, and the '*' widths and precisions before it.
enum
{
    TYPE_SIGNED = 1, // d i
    TYPE_UNSIGNED,   // o u x X
    TYPE_FLOAT,      // e E f F g G a A
    TYPE_CHAR,       // c
    TYPE_WCHAR,      // C lc wc
    TYPE_STRING,     // s
    TYPE_WSTRING,    // S ls ws
    TYPE_POINTER,    // p
    TYPE_COUNT,      // n
    TYPE_UNKNOWN     // an insert's type between '!' marks that is none of these
};
enum
{
    SIZE_NONE,
    SIZE_HH,
    SIZE_H,
    SIZE_L,
    SIZE_LL,
    SIZE_J,
    SIZE_Z,
    SIZE_T,
    SIZE_LONG_DOUBLE,
    SIZE_W
};

// Packs into one number what must agree for two conversions to match, so that the comparisons need
// a single ==. For "%ld" it is 1 | 3 << 4 = 49, for "%-*.*f" 3 | 2 << 8 = 515. Flags, and widths
// and precisions written as digits, are not in it, so "%5d" and "%d" are equal.
inline unsigned MakeKind(unsigned nType, unsigned nSize, unsigned nStars)
{
    return nType | (nSize << 4) | (nStars << 8);
}

// Set in the kind of an insert of message formatting (%1 ... %99), which is never a printf %1$s.
const unsigned KIND_INSERT = 1u << 12;

struct CConversion
{
    int nStart;   // where it stands in its text
    int nLength;
    unsigned nKind;
    int nArg;     // 0: takes the next argument; n: the argument numbered n (%n$ or %n)
};

// Conversions of one text; a handful held in place, the rest (seldom) on the heap.
class CConversions
{
public:
    CConversions() : m_nCount(0) {}
    // Items 0 to 11 go into the fixed array and later ones into the vector, where item 12 is
    // m_more[0]. operator[] makes the same split, so the two must change together.
    void Add(const CConversion& c)
    {
        if (m_nCount < kInline)
            m_inline[m_nCount] = c;
        else
            m_more.push_back(c);
        m_nCount++;
    }
    int GetCount() const { return m_nCount; }
    const CConversion& operator[](int i) const { return i < kInline ? m_inline[i] : m_more[i - kInline]; }

private:
    enum { kInline = 12 };
    CConversion m_inline[kInline];
    int m_nCount;
    std::vector<CConversion> m_more;
};

inline BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

#if defined(__GNUC__)
#define CHECK_INLINE inline __attribute__((always_inline))
#else
#define CHECK_INLINE inline
#endif

// The printf conversion at p[i] == '%': its length, or 0 when what follows is none. Inlined where the
// conversions are searched for, at every '%' of every text.
CHECK_INLINE int ParsePrintf(const char* p, int n, int i, unsigned& rnKind, int& rnArg)
{
    int j = i + 1;
    rnArg = 0;
    int k = j;
    int nNumber = 0;
    while (k < n && IsDigit(p[k]) && nNumber < 100000)
        nNumber = nNumber * 10 + (p[k++] - '0');
    if (k > j && k < n && p[k] == '$' && nNumber > 0)
    {
        rnArg = nNumber;
        j = k + 1;
    }
    // Flags. A blank is none here, so that "100% sure" holds no conversion.
    while (j < n && (p[j] == '-' || p[j] == '+' || p[j] == '#' || p[j] == '0' || p[j] == '\''))
        j++;
    unsigned nStars = 0;
    for (int nPart = 0; nPart < 2; nPart++)
    {
        if (nPart == 1)
        {
            if (j >= n || p[j] != '.')
                break;
            j++;
        }
        if (j < n && p[j] == '*')
        {
            nStars++;
            j++;
            int m = j;
            while (m < n && IsDigit(p[m]))
                m++;
            if (m > j && m < n && p[m] == '$')
                j = m + 1;
        }
        else
            while (j < n && IsDigit(p[j]))
                j++;
    }
    unsigned nSize = SIZE_NONE;
    if (j < n)
    {
        switch (p[j])
        {
        case 'h':
            nSize = (j + 1 < n && p[j + 1] == 'h') ? SIZE_HH : SIZE_H;
            j += nSize == SIZE_HH ? 2 : 1;
            break;
        case 'l':
            nSize = (j + 1 < n && p[j + 1] == 'l') ? SIZE_LL : SIZE_L;
            j += nSize == SIZE_LL ? 2 : 1;
            break;
        case 'q':
            nSize = SIZE_LL;
            j++;
            break;
        case 'L':
            nSize = SIZE_LONG_DOUBLE;
            j++;
            break;
        case 'j':
            nSize = SIZE_J;
            j++;
            break;
        case 'z':
            nSize = SIZE_Z;
            j++;
            break;
        case 't':
            nSize = SIZE_T;
            j++;
            break;
        case 'w':
            nSize = SIZE_W;
            j++;
            break;
        case 'I':
            if (j + 2 < n && p[j + 1] == '6' && p[j + 2] == '4')
            {
                nSize = SIZE_LL;
                j += 3;
            }
            else if (j + 2 < n && p[j + 1] == '3' && p[j + 2] == '2')
                j += 3;
            else
            {
                nSize = SIZE_Z;
                j++;
            }
            break;
        }
    }
    if (j >= n)
        return 0;
    unsigned nType;
    switch (p[j])
    {
    case 'd':
    case 'i':
        nType = TYPE_SIGNED;
        break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        nType = TYPE_UNSIGNED;
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        nType = TYPE_FLOAT;
        break;
    case 'c':
        nType = (nSize == SIZE_L || nSize == SIZE_W) ? TYPE_WCHAR : TYPE_CHAR;
        break;
    case 'C':
        nType = nSize == SIZE_H ? TYPE_CHAR : TYPE_WCHAR;
        break;
    case 's':
        nType = (nSize == SIZE_L || nSize == SIZE_W) ? TYPE_WSTRING : TYPE_STRING;
        break;
    case 'S':
        nType = nSize == SIZE_H ? TYPE_STRING : TYPE_WSTRING;
        break;
    case 'p':
        nType = TYPE_POINTER;
        break;
    case 'n':
        nType = TYPE_COUNT;
        break;
    default:
        return 0;
    }
    // Sizes that change nothing: an 'l' before a floating conversion, an 'L' before an integer one.
    if (nType == TYPE_FLOAT && nSize == SIZE_L)
        nSize = SIZE_NONE;
    if ((nType == TYPE_SIGNED || nType == TYPE_UNSIGNED) && nSize == SIZE_LONG_DOUBLE)
        nSize = SIZE_LL;
    if (nType >= TYPE_CHAR && nType <= TYPE_POINTER)
        nSize = SIZE_NONE;
    rnKind = MakeKind(nType, nSize, nStars);
    return j + 1 - i;
}

// The insert of message formatting at p[i] == '%': %1 ... %99, optionally followed by "!format!", a
// printf conversion without its '%' that gives the insert's type; a bare insert is a string (%1!s!).
int ParseInsert(const char* p, int n, int i, unsigned& rnKind, int& rnArg)
{
    int j = i + 1;
    if (j >= n || p[j] < '1' || p[j] > '9')
        return 0;
    rnArg = p[j++] - '0';
    if (j < n && IsDigit(p[j]))
        rnArg = rnArg * 10 + (p[j++] - '0');
    rnKind = MakeKind(TYPE_STRING, SIZE_NONE, 0) | KIND_INSERT;
    if (j < n && p[j] == '!')
    {
        const char* pEnd = static_cast<const char*>(memchr(p + j + 1, '!', static_cast<size_t>(n - j - 1)));
        if (pEnd != NULL)
        {
            const int nEnd = static_cast<int>(pEnd - p);
            unsigned nKind = 0;
            int nArg = 0;
            // The opening '!' stands where the conversion's '%' would.
            const int nLength = ParsePrintf(p, nEnd, j, nKind, nArg);
            rnKind = (nLength == nEnd - j && nArg == 0 ? nKind : MakeKind(TYPE_UNKNOWN, SIZE_NONE, 0)) | KIND_INSERT;
            j = nEnd + 1;
        }
    }
    return j - i;
}

// The conversions of a text, split into those taking the next argument and the numbered ones.
void FindConversions(const char* p, int n, CConversions& rSequential, CConversions& rNumbered)
{
    const char* q = static_cast<const char*>(memchr(p, '%', static_cast<size_t>(n)));
    if (q == NULL)
        return;
    for (int i = static_cast<int>(q - p); i < n;)
    {
        if (p[i] != '%')
        {
            q = static_cast<const char*>(memchr(p + i, '%', static_cast<size_t>(n - i)));
            if (q == NULL)
                break;
            i = static_cast<int>(q - p);
        }
        if (i + 1 < n && p[i + 1] == '%')
        {
            i += 2; // a literal '%'
            continue;
        }
        CConversion c;
        c.nStart = i;
        c.nLength = ParsePrintf(p, n, i, c.nKind, c.nArg);
        if (c.nLength == 0)
            c.nLength = ParseInsert(p, n, i, c.nKind, c.nArg);
        if (c.nLength == 0)
        {
            i++; // a '%' that starts nothing
            continue;
        }
        (c.nArg == 0 ? rSequential : rNumbered).Add(c);
        i += c.nLength;
    }
}

// \n, the '&' key letters, the tab and the blanks at both ends of a text.
struct CTextFacts
{
    int nNewlines;
    int nKeys;
    int nFirstKey;  // where the first key's '&' stands, -1 when there is none
    int nLoneEnd;   // where a lone '&' ends the text, or the text before its tab; -1 when none does
    int nTab;       // where the first tab (a TAB or "\t") stands, -1 when there is none
    int nTabLength; // 1 or 2
    int nLeading;   // blanks at the start
    int nTrailing;  // blanks at the end
};

// The characters FindFacts stops at.
struct CFactChars
{
    bool m_bStop[256];
    constexpr CFactChars() : m_bStop()
    {
        m_bStop[static_cast<unsigned char>('\\')] = true;
        m_bStop[static_cast<unsigned char>('\t')] = true;
        m_bStop[static_cast<unsigned char>('&')] = true;
    }
};
constexpr CFactChars g_factChars;

void FindFacts(const char* p, int n, CTextFacts& r)
{
    r.nNewlines = 0;
    r.nKeys = 0;
    r.nFirstKey = -1;
    r.nLoneEnd = -1;
    r.nTab = -1;
    r.nTabLength = 0;
    for (int i = 0; i < n;)
    {
        while (i < n && !g_factChars.m_bStop[static_cast<unsigned char>(p[i])])
            i++;
        if (i == n)
            break;
        const char c = p[i];
        if (c == '\\' && i + 1 < n)
        {
            // A backslash sequence is one unit: "\\n" is a backslash followed by 'n'.
            if (p[i + 1] == 'n')
                r.nNewlines++;
            else if (p[i + 1] == 't' && r.nTab < 0)
            {
                r.nTab = i;
                r.nTabLength = 2;
            }
            i += 2;
            continue;
        }
        if (c == '\t' && r.nTab < 0)
        {
            r.nTab = i;
            r.nTabLength = 1;
        }
        else if (c == '&')
        {
            if (i + 1 < n && p[i + 1] == '&')
            {
                i += 2; // a literal '&'
                continue;
            }
            // A '&' at the very end, or right before the first tab, has no letter to mark: a lone '&'.
            // One before a blank marks none either ("Drag & drop").
            const BOOL bBeforeTab =
                i + 1 < n && (p[i + 1] == '\t' || (p[i + 1] == '\\' && i + 2 < n && p[i + 2] == 't'));
            if (i + 1 == n || (bBeforeTab && r.nTab < 0))
                r.nLoneEnd = i;
            else if (p[i + 1] != ' ' && !bBeforeTab)
            {
                if (r.nKeys++ == 0)
                    r.nFirstKey = i;
            }
        }
        i++;
    }
    r.nLeading = 0;
    while (r.nLeading < n && p[r.nLeading] == ' ')
        r.nLeading++;
    r.nTrailing = 0;
    while (r.nTrailing < n - r.nLeading && p[n - 1 - r.nTrailing] == ' ')
        r.nTrailing++;
}

CString Piece(const char* p, const CConversion& c)
{
    return CString(p + c.nStart, c.nLength);
}

CString PieceList(const char* p, const CConversions& list)
{
    CString str;
    for (int i = 0; i < list.GetCount(); i++)
    {
        if (i > 0)
            str += ' ';
        str += Piece(p, list[i]);
    }
    return str;
}

int CountKind(const CConversions& list, unsigned nKind)
{
    int nFound = 0;
    for (int i = 0; i < list.GetCount(); i++)
        if (list[i].nKind == nKind)
            nFound++;
    return nFound;
}

// The first difference of the conversions that take the next argument: kind, count or order.
BOOL CompareSequential(const char* pS, const CConversions& s, const char* pT, const CConversions& t,
                       CString* pMessage)
{
    int i = 0;
    while (i < s.GetCount() && i < t.GetCount() && s[i].nKind == t[i].nKind)
        i++;
    if (i == s.GetCount() && i == t.GetCount())
        return FALSE;
    if (pMessage == NULL)
        return TRUE;
    // A kind the source has more often than the translation, and the other way round.
    int nLacking = -1;
    for (int k = 0; k < s.GetCount() && nLacking < 0; k++)
        if (CountKind(s, s[k].nKind) > CountKind(t, s[k].nKind))
            nLacking = k;
    int nExtra = -1;
    for (int k = 0; k < t.GetCount() && nExtra < 0; k++)
        if (CountKind(t, t[k].nKind) > CountKind(s, t[k].nKind))
            nExtra = k;
    if (nLacking < 0 && nExtra < 0)
        pMessage->Format("the conversions come in another order: %s in the source, %s in the translation",
                        (LPCSTR)PieceList(pS, s), (LPCSTR)PieceList(pT, t));
    else if (s.GetCount() > t.GetCount())
        pMessage->Format("translation lacks %s", (LPCSTR)Piece(pS, s[nLacking]));
    else if (s.GetCount() < t.GetCount())
        pMessage->Format("translation has an extra %s", (LPCSTR)Piece(pT, t[nExtra]));
    else
        pMessage->Format("translation has %s where the source has %s", (LPCSTR)Piece(pT, t[i]),
                        (LPCSTR)Piece(pS, s[i]));
    return TRUE;
}

// The first difference of the numbered conversions (%1$s, %1 ... %99), compared as sets.
BOOL CompareNumbered(const char* pS, const CConversions& s, const char* pT, const CConversions& t,
                     CString* pMessage)
{
    for (int k = 0; k < s.GetCount(); k++)
    {
        int nSameArg = -1;
        BOOL bFound = FALSE;
        for (int m = 0; m < t.GetCount() && !bFound; m++)
        {
            if (t[m].nArg != s[k].nArg)
                continue;
            if (t[m].nKind == s[k].nKind)
                bFound = TRUE;
            else if (nSameArg < 0)
                nSameArg = m;
        }
        if (bFound)
            continue;
        if (pMessage == NULL)
            return TRUE;
        if (nSameArg >= 0)
            pMessage->Format("translation has %s where the source has %s", (LPCSTR)Piece(pT, t[nSameArg]),
                             (LPCSTR)Piece(pS, s[k]));
        else
            pMessage->Format("translation lacks %s", (LPCSTR)Piece(pS, s[k]));
        return TRUE;
    }
    for (int m = 0; m < t.GetCount(); m++)
    {
        BOOL bFound = FALSE;
        for (int k = 0; k < s.GetCount() && !bFound; k++)
            bFound = s[k].nArg == t[m].nArg && s[k].nKind == t[m].nKind;
        if (!bFound)
        {
            if (pMessage != NULL)
                pMessage->Format("translation has an extra %s", (LPCSTR)Piece(pT, t[m]));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CheckFormat(const char* pS, int nS, const char* pT, int nT, CString* pMessage)
{
    CConversions sSequential, sNumbered, tSequential, tNumbered;
    FindConversions(pS, nS, sSequential, sNumbered);
    FindConversions(pT, nT, tSequential, tNumbered);
    if (CompareSequential(pS, sSequential, pT, tSequential, pMessage))
        return TRUE;
    return CompareNumbered(pS, sNumbered, pT, tNumbered, pMessage);
}

// Needs nKeys above 0. Both characters are then there, since FindFacts does not count a '&' at the
// very end.
CString KeyText(const char* p, const CTextFacts& f)
{
    return CString(p + f.nFirstKey, 2);
}

BOOL CheckAccel(const char* pS, const CTextFacts& s, const char* pT, const CTextFacts& t, CString* pMessage)
{
    // A lone '&' added, or the key letter lost, doubled or added; a source of several keys is left alone.
    const BOOL bLone = t.nLoneEnd >= 0 && s.nLoneEnd < 0;
    if (!bLone && (s.nKeys > 1 || s.nKeys == t.nKeys))
        return FALSE;
    if (pMessage == NULL)
        return TRUE;
    if (bLone)
        *pMessage = t.nTab >= 0 && t.nLoneEnd < t.nTab ? "a lone & ends the translation before its tab"
                                                         : "a lone & ends the translation";
    else if (s.nKeys == 1 && t.nKeys == 0)
        pMessage->Format("translation has no & key letter, the source has %s", (LPCSTR)KeyText(pS, s));
    else if (s.nKeys == 1)
        pMessage->Format("translation has %d & key letters, the source one (%s)", t.nKeys, (LPCSTR)KeyText(pS, s));
    else if (t.nKeys == 1)
        pMessage->Format("translation has a & key letter (%s), the source none", (LPCSTR)KeyText(pT, t));
    else
        pMessage->Format("translation has %d & key letters, the source none", t.nKeys);
    return TRUE;
}

BOOL CheckShortcut(const char* pS, int nS, const CTextFacts& s, const char* pT, int nT, const CTextFacts& t,
                   CString* pMessage)
{
    if (s.nTab < 0)
        return FALSE;
    const int nSFrom = s.nTab + s.nTabLength;
    const int nTFrom = t.nTab + t.nTabLength;
    if (t.nTab >= 0 && nT - nTFrom == nS - nSFrom &&
        memcmp(pS + nSFrom, pT + nTFrom, static_cast<size_t>(nS - nSFrom)) == 0)
        return FALSE;
    if (pMessage == NULL)
        return TRUE;
    const CString strSource(pS + nSFrom, nS - nSFrom);
    if (t.nTab < 0)
    {
        if (strSource.IsEmpty())
            *pMessage = "translation lacks the tab that ends the source";
        else
            pMessage->Format("translation lacks the tab and the shortcut '%s'", (LPCSTR)strSource);
    }
    else if (strSource.IsEmpty())
        pMessage->Format("translation adds the shortcut '%s' after the tab that ends the source",
                         (LPCSTR)CString(pT + nTFrom, nT - nTFrom));
    else
        pMessage->Format("shortcut '%s' in the source, '%s' in the translation", (LPCSTR)strSource,
                         (LPCSTR)CString(pT + nTFrom, nT - nTFrom));
    return TRUE;
}

CString Blanks(int n)
{
    if (n == 0)
        return "none";
    CString str;
    str.Format(n == 1 ? "%d blank" : "%d blanks", n);
    return str;
}

BOOL CheckBlanks(const CTextFacts& s, const CTextFacts& t, CString* pMessage)
{
    if (s.nLeading == t.nLeading && s.nTrailing == t.nTrailing)
        return FALSE;
    if (pMessage == NULL)
        return TRUE;
    if (s.nLeading != t.nLeading)
        pMessage->Format("the source begins with %s, the translation with %s", (LPCSTR)Blanks(s.nLeading),
                         (LPCSTR)Blanks(t.nLeading));
    else
        pMessage->Format("the source ends with %s, the translation with %s", (LPCSTR)Blanks(s.nTrailing),
                         (LPCSTR)Blanks(t.nTrailing));
    return TRUE;
}

BOOL CheckLength(int nS, int nT, CString* pMessage)
{
    const BOOL bShort = nS <= 20;
    if (bShort ? nT <= 2 * nS : 2 * static_cast<long long>(nT) <= 3 * static_cast<long long>(nS))
        return FALSE;
    if (pMessage == NULL)
        return TRUE;
    if (bShort)
        pMessage->Format("translation has %d characters, more than twice the %d of the source", nT, nS);
    else
        pMessage->Format("translation has %d characters, more than 1.5 times the %d of the source", nT, nS);
    return TRUE;
}

// Whether a character of the ANSI code page's text is a letter: ASCII ones, and beyond ASCII whatever is
// no punctuation, symbol, modifier or mark.
BOOL IsLetterCode(UINT c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c < 0x100)
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    return !(c >= 0x2B0 && c <= 0x36F) && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) &&
           !(c >= 0xD800 && c <= 0xF8FF) && !(c >= 0xFE30 && c <= 0xFE4F) && !(c >= 0xFF00 && c <= 0xFF20) &&
           c != 0xFFFD;
}

// Whether a text has letters outside its conversions, inserts and backslash sequences.
BOOL HasLetters(const char* p, int n)
{
    std::string wide; // the bytes beyond ASCII, seldom any, converted at the end
    for (int i = 0; i < n; i++)
    {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '%' && i + 1 < n)
        {
            unsigned nKind;
            int nArg;
            int nLength = p[i + 1] == '%' ? 2 : ParsePrintf(p, n, i, nKind, nArg);
            if (nLength == 0)
                nLength = ParseInsert(p, n, i, nKind, nArg);
            if (nLength > 0)
                i += nLength - 1;
        }
        else if (c == '\\')
            i++;
        else if (c >= 0x80)
            wide += static_cast<char>(c);
        else if (IsLetterCode(c))
            return TRUE;
    }
    if (wide.empty())
        return FALSE;
    for (WCHAR c : AnsiToWide(wide.data(), static_cast<int>(wide.size())))
        if (IsLetterCode(c))
            return TRUE;
    return FALSE;
}

// Whether a text holds two words or more: runs of characters between blanks, tabs and \n.
BOOL HasSeveralWords(const char* p, int n)
{
    int nWords = 0;
    BOOL bInWord = FALSE;
    for (int i = 0; i < n;)
    {
        int nUnit = p[i] == '\\' && i + 1 < n ? 2 : 1;
        const BOOL bGap = p[i] == ' ' || p[i] == '\t' || (nUnit == 2 && (p[i + 1] == 't' || p[i + 1] == 'n'));
        if (!bGap && !bInWord && ++nWords > 1)
            return TRUE;
        bInWord = !bGap;
        i += nUnit;
    }
    return FALSE;
}

// The bytes of the ellipsis character in the ANSI code page; empty when it has none.
const std::string& EllipsisBytes()
{
    static const std::string s_bytes = [] {
        const WCHAR cEllipsis = 0x2026;
        std::string bytes;
        CPINFO info;
        if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1)
        {
            // A code page of single bytes: the byte that reads as the ellipsis, found without the
            // conversion's table of every character, which a check of ANSI text needs nowhere else.
            for (int nByte = 0x80; nByte < 0x100 && bytes.empty(); nByte++)
            {
                const char c = static_cast<char>(nByte);
                const CWideString wide = AnsiToWide(&c, 1);
                if (wide.size() == 1 && wide[0] == cEllipsis)
                    bytes.assign(1, c);
            }
        }
        else if (!WideToAnsi(&cEllipsis, 1, bytes, NULL))
            bytes.clear();
        return bytes;
    }();
    return s_bytes;
}

// The punctuation a label ends in, compared between source and translation.
enum
{
    END_OTHER,
    END_COLON,
    END_ELLIPSIS, // "..." or the ellipsis character
    END_QUESTION,
    END_EXCLAMATION
};

// How the text before nEnd (its tab, or its end) ends, trailing blanks left out.
int FindEnding(const char* p, int nEnd)
{
    while (nEnd > 0 && p[nEnd - 1] == ' ')
        nEnd--;
    if (nEnd == 0)
        return END_OTHER;
    switch (p[nEnd - 1])
    {
    case ':':
        return END_COLON;
    case '?':
        return END_QUESTION;
    case '!':
        return END_EXCLAMATION;
    case '.':
        return nEnd >= 3 && p[nEnd - 2] == '.' && p[nEnd - 3] == '.' ? END_ELLIPSIS : END_OTHER;
    }
    // The ellipsis character: one byte in a code page of single bytes, two in one of double bytes.
    const std::string& ellipsis = EllipsisBytes();
    const int nEllipsis = static_cast<int>(ellipsis.size());
    if (nEllipsis > 0 && p[nEnd - 1] == ellipsis.back() && nEnd >= nEllipsis &&
        memcmp(p + nEnd - nEllipsis, ellipsis.data(), ellipsis.size()) == 0)
        return END_ELLIPSIS;
    return END_OTHER;
}

BOOL CheckPunctuation(const char* pS, int nSEnd, BOOL bSourceTab, const char* pT, int nTEnd, CString* pMessage)
{
    static const char* const s_endings[] = {"", ":", "...", "?", "!"};
    const int nSource = FindEnding(pS, nSEnd);
    if (nSource == END_OTHER || FindEnding(pT, nTEnd) == nSource)
        return FALSE;
    if (pMessage != NULL)
        pMessage->Format(bSourceTab ? "the source ends in '%s' before its tab, the translation does not"
                                    : "the source ends in '%s', the translation does not",
                         s_endings[nSource]);
    return TRUE;
}

// The places inside a text (not at its ends) where two blanks or more stand in a row, and the first.
int CountDoubleBlanks(const char* p, int n, int& rnFirst)
{
    int nFrom = 0;
    while (nFrom < n && p[nFrom] == ' ')
        nFrom++;
    while (n > nFrom && p[n - 1] == ' ')
        n--;
    int nFound = 0;
    rnFirst = -1;
    for (int i = nFrom; i + 1 < n;)
    {
        const char* q = static_cast<const char*>(memchr(p + i, ' ', static_cast<size_t>(n - 1 - i)));
        if (q == NULL)
            break;
        i = static_cast<int>(q - p);
        if (p[i + 1] != ' ')
        {
            i++;
            continue;
        }
        if (nFound++ == 0)
            rnFirst = i;
        while (i < n && p[i] == ' ')
            i++;
    }
    return nFound;
}

BOOL CheckDoubleSpace(const char* pS, int nS, const char* pT, int nT, CString* pMessage)
{
    int nFirst;
    const int nTranslation = CountDoubleBlanks(pT, nT, nFirst);
    if (nTranslation == 0)
        return FALSE;
    int nSourceFirst;
    const int nSource = CountDoubleBlanks(pS, nS, nSourceFirst);
    if (nTranslation <= nSource)
        return FALSE;
    if (pMessage == NULL)
        return TRUE;
    // The words on both sides of the first place, to find it by.
    int nBegin = nFirst;
    while (nBegin > 0 && pT[nBegin - 1] != ' ')
        nBegin--;
    int nEnd = nFirst;
    while (nEnd < nT && pT[nEnd] == ' ')
        nEnd++;
    while (nEnd < nT && pT[nEnd] != ' ')
        nEnd++;
    const CString strPlace(pT + nBegin, nEnd - nBegin);
    if (nSource == 0)
        pMessage->Format("translation has two blanks in a row ('%s'), the source none", (LPCSTR)strPlace);
    else
        pMessage->Format("translation has two blanks in a row in %d places ('%s' the first), the source in %d",
                         nTranslation, (LPCSTR)strPlace, nSource);
    return TRUE;
}

// Whether a text holds nothing inside it that the format, newline, accel or shortcut rule looks at,
// and no blank at either end.
inline BOOL IsPlain(const char* p, int n)
{
    // Each character that FindConversions or FindFacts reacts to must be listed here, or Check
    // would skip its rules for texts that hold it.
    for (int i = 0; i < n; i++)
    {
        const char c = p[i];
        if (c == '%' || c == '\\' || c == '&' || c == '\t')
            return FALSE;
    }
    return n == 0 || (p[0] != ' ' && p[n - 1] != ' ');
}

// Whether two blanks stand in a row anywhere in a text; eight places at a time, each byte of a word
// and the byte after it tested for a blank together.
inline BOOL HasDoubleBlank(const char* p, int n)
{
    const uint64_t kBlanks = 0x2020202020202020ULL;
    const uint64_t kLow = 0x0101010101010101ULL;
    const uint64_t kHigh = 0x8080808080808080ULL;
    int i = 0;
    for (; i + 9 <= n; i += 8)
    {
        uint64_t x, y;
        memcpy(&x, p + i, 8);
        memcpy(&y, p + i + 1, 8);
        const uint64_t v = (x ^ kBlanks) | (y ^ kBlanks); // a zero byte: a blank followed by a blank
        if (((v - kLow) & ~v & kHigh) != 0)
            return TRUE;
    }
    for (i = i > 0 ? i : 1; i < n; i++)
        if (p[i] == ' ' && p[i - 1] == ' ')
            return TRUE;
    return FALSE;
}

// The rules of nRules the translation breaks, as bits. With pProblems, each rule also writes its message
// straight into the next problem's, which only a problem found keeps (rnFound of them); without, nothing
// is formatted and no string is made.
UINT CheckTexts(const char* pSource, int nSource, const char* pTranslation, int nTranslation, UINT nRules,
                CCheckProblem* pProblems, int& rnFound)
{
    rnFound = 0;
    if (nTranslation <= 0 || pSource == NULL || pTranslation == NULL || nSource < 0)
        return 0;
    UINT nBroken = 0;
    auto message = [&]() -> CString* { return pProblems != NULL ? &pProblems[rnFound].strMessage : NULL; };
    auto add = [&](CheckRule nRule) {
        nBroken |= 1u << nRule;
        if (pProblems != NULL)
            pProblems[rnFound++].nRule = nRule;
    };

    const BOOL bPlain = IsPlain(pSource, nSource) && IsPlain(pTranslation, nTranslation);
    // Where the label before a tab ends; a plain text has no tab.
    int nSourceLabel = nSource;
    int nTranslationLabel = nTranslation;
    BOOL bSourceTab = FALSE;
    const UINT nFactRules = (1u << CHECK_FORMAT) | (1u << CHECK_NEWLINE) | (1u << CHECK_ACCEL) |
                            (1u << CHECK_SHORTCUT) | (1u << CHECK_BLANKS) | (1u << CHECK_PUNCTUATION);
    if (!bPlain && (nRules & nFactRules))
    {
        if ((nRules & (1u << CHECK_FORMAT)) && CheckFormat(pSource, nSource, pTranslation, nTranslation, message()))
            add(CHECK_FORMAT);
        CTextFacts s, t;
        FindFacts(pSource, nSource, s);
        FindFacts(pTranslation, nTranslation, t);
        if ((nRules & (1u << CHECK_NEWLINE)) && s.nNewlines != t.nNewlines)
        {
            if (pProblems != NULL)
                message()->Format("%d \\n in the source, %d in the translation", s.nNewlines, t.nNewlines);
            add(CHECK_NEWLINE);
        }
        if ((nRules & (1u << CHECK_ACCEL)) && CheckAccel(pSource, s, pTranslation, t, message()))
            add(CHECK_ACCEL);
        if ((nRules & (1u << CHECK_SHORTCUT)) &&
            CheckShortcut(pSource, nSource, s, pTranslation, nTranslation, t, message()))
            add(CHECK_SHORTCUT);
        if ((nRules & (1u << CHECK_BLANKS)) && CheckBlanks(s, t, message()))
            add(CHECK_BLANKS);
        if (s.nTab >= 0)
        {
            nSourceLabel = s.nTab;
            bSourceTab = TRUE;
        }
        if (t.nTab >= 0)
            nTranslationLabel = t.nTab;
    }
    if ((nRules & (1u << CHECK_LENGTH)) && CheckLength(nSource, nTranslation, message()))
        add(CHECK_LENGTH);
    if ((nRules & (1u << CHECK_UNCHANGED)) && nSource == nTranslation &&
        memcmp(pSource, pTranslation, static_cast<size_t>(nSource)) == 0 && HasLetters(pSource, nSource) &&
        HasSeveralWords(pSource, nSource))
    {
        if (pProblems != NULL)
            *message() = "translation is the same as the source";
        add(CHECK_UNCHANGED);
    }
    if ((nRules & (1u << CHECK_PUNCTUATION)) &&
        CheckPunctuation(pSource, nSourceLabel, bSourceTab, pTranslation, nTranslationLabel, message()))
        add(CHECK_PUNCTUATION);
    if ((nRules & (1u << CHECK_DOUBLE_SPACE)) &&
        HasDoubleBlank(pTranslation, nTranslation) &&
        CheckDoubleSpace(pSource, nSource, pTranslation, nTranslation, message()))
        add(CHECK_DOUBLE_SPACE);
    return nBroken;
}

} // namespace

const CCheckRuleInfo& CTranslationCheck::GetRule(CheckRule nRule)
{
    return g_rules[nRule >= 0 && nRule < CHECK_RULE_COUNT ? nRule : 0];
}

int CTranslationCheck::FindRule(const char* pCode, int nLength)
{
    // The length is compared before the bytes, so pCode need not end in a zero and a prefix such
    // as "form" does not match. Case counts.
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
        if (static_cast<int>(strlen(g_rules[i].lpszCode)) == nLength && memcmp(g_rules[i].lpszCode, pCode, nLength) == 0)
            return i;
    return -1;
}

BOOL CTranslationCheck::ParseCodes(LPCSTR lpszCodes, UINT& rnRules, CString& rBad)
{
    // The mask is gathered in a local, so rnRules keeps its old value on failure. "format,accel"
    // gives 1 | 4 = 5.
    UINT nRules = 0;
    rBad.Empty();
    const char* p = lpszCodes != NULL ? lpszCodes : "";
    while (*p != '\0')
    {
        if (*p == ',' || *p == ' ')
        {
            p++;
            continue;
        }
        const char* pEnd = p;
        while (*pEnd != '\0' && *pEnd != ',' && *pEnd != ' ')
            pEnd++;
        int nRule = FindRule(p, static_cast<int>(pEnd - p));
        if (nRule < 0)
        {
            rBad = CString(p, static_cast<int>(pEnd - p));
            return FALSE;
        }
        nRules |= 1u << nRule;
        p = pEnd;
    }
    // No text, or separators alone, fails with rBad empty; that is how a caller tells it from an
    // unknown code.
    if (nRules == 0)
        return FALSE;
    rnRules = nRules;
    return TRUE;
}

int CTranslationCheck::Check(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                             UINT nRules, CCheckProblem* pProblems)
{
    int nFound = 0;
    CheckTexts(pSource, nSource, pTranslation, nTranslation, nRules, pProblems, nFound);
    return nFound;
}

UINT CTranslationCheck::CheckBits(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                                  UINT nRules)
{
    int nFound = 0;
    return CheckTexts(pSource, nSource, pTranslation, nTranslation, nRules, NULL, nFound);
}

int CTranslationCheck::Check(LPCSTR lpszSource, LPCSTR lpszTranslation, UINT nRules, CCheckProblem* pProblems)
{
    if (lpszSource == NULL || lpszTranslation == NULL)
        return 0;
    return Check(lpszSource, static_cast<int>(strlen(lpszSource)), lpszTranslation,
                 static_cast<int>(strlen(lpszTranslation)), nRules, pProblems);
}

BOOL CTranslationCheck::FindError(LPCSTR lpszSource, LPCSTR lpszTranslation, CString& rMessage)
{
    // The mask errorRules leaves out blanks and length, so a mere warning gives FALSE. rMessage is
    // unchanged then.
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = Check(lpszSource, lpszTranslation, errorRules, problems);
    if (n == 0)
        return FALSE;
    rMessage = problems[0].strMessage;
    return TRUE;
}
