// CTranslationCheck: the rule table, what each text holds (conversions, \n, '&' keys, tab, blanks), and
// the comparison of a translation with its source.
#include "check/CTranslationCheck.h"

#include <string.h>

#include <vector>

namespace
{

const CCheckRuleInfo g_rules[CHECK_RULE_COUNT] = {
    { "format", CHECK_ERROR, "printf conversions differ in kind or order, or %1$s, %1 ... %99 as a set" },
    { "newline", CHECK_ERROR, "the count of \\n differs" },
    { "accel", CHECK_ERROR, "the source's & key letter is lost or doubled, or one is added" },
    { "shortcut", CHECK_ERROR, "a tab (\\t) and the shortcut after it are lost or changed" },
    { "blanks", CHECK_WARNING, "leading or trailing blanks differ" },
    { "length", CHECK_WARNING, "over twice a source of up to 20 characters, or 1.5 times a longer one" },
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
    TYPE_INSERT      // %1 ... %99 of message formatting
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

inline unsigned MakeKind(unsigned nType, unsigned nSize, unsigned nStars)
{
    return nType | (nSize << 4) | (nStars << 8);
}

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

// The printf conversion at p[i] == '%': its length, or 0 when what follows is none.
int ParsePrintf(const char* p, int n, int i, unsigned& rnKind, int& rnArg)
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

// The insert of message formatting at p[i] == '%': %1 ... %99, optionally followed by "!format!".
int ParseInsert(const char* p, int n, int i, int& rnArg)
{
    int j = i + 1;
    if (j >= n || p[j] < '1' || p[j] > '9')
        return 0;
    rnArg = p[j++] - '0';
    if (j < n && IsDigit(p[j]))
        rnArg = rnArg * 10 + (p[j++] - '0');
    if (j < n && p[j] == '!')
    {
        const char* pEnd = static_cast<const char*>(memchr(p + j + 1, '!', static_cast<size_t>(n - j - 1)));
        if (pEnd != NULL)
            j = static_cast<int>(pEnd - p) + 1;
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
            i++;
            continue;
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
        {
            c.nLength = ParseInsert(p, n, i, c.nArg);
            c.nKind = MakeKind(TYPE_INSERT, SIZE_NONE, 0);
        }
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
    int nTab;       // where the first tab (a TAB or "\t") stands, -1 when there is none
    int nTabLength; // 1 or 2
    int nLeading;   // blanks at the start
    int nTrailing;  // blanks at the end
};

void FindFacts(const char* p, int n, CTextFacts& r)
{
    r.nNewlines = 0;
    r.nKeys = 0;
    r.nFirstKey = -1;
    r.nTab = -1;
    r.nTabLength = 0;
    for (int i = 0; i < n;)
    {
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
        else if (c == '&' && i + 1 < n)
        {
            const char cNext = p[i + 1];
            if (cNext == '&')
            {
                i += 2; // a literal '&'
                continue;
            }
            // A '&' before a blank, or at the very end, marks no key letter.
            if (cNext != ' ' && cNext != '\t')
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
                       CString& rMessage)
{
    int i = 0;
    while (i < s.GetCount() && i < t.GetCount() && s[i].nKind == t[i].nKind)
        i++;
    if (i == s.GetCount() && i == t.GetCount())
        return FALSE;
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
        rMessage.Format("the conversions come in another order: %s in the source, %s in the translation",
                        (LPCSTR)PieceList(pS, s), (LPCSTR)PieceList(pT, t));
    else if (s.GetCount() > t.GetCount())
        rMessage.Format("translation lacks %s", (LPCSTR)Piece(pS, s[nLacking]));
    else if (s.GetCount() < t.GetCount())
        rMessage.Format("translation has an extra %s", (LPCSTR)Piece(pT, t[nExtra]));
    else
        rMessage.Format("translation has %s where the source has %s", (LPCSTR)Piece(pT, t[i]),
                        (LPCSTR)Piece(pS, s[i]));
    return TRUE;
}

// The first difference of the numbered conversions (%1$s, %1 ... %99), compared as sets.
BOOL CompareNumbered(const char* pS, const CConversions& s, const char* pT, const CConversions& t,
                     CString& rMessage)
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
        if (nSameArg >= 0)
            rMessage.Format("translation has %s where the source has %s", (LPCSTR)Piece(pT, t[nSameArg]),
                            (LPCSTR)Piece(pS, s[k]));
        else
            rMessage.Format("translation lacks %s", (LPCSTR)Piece(pS, s[k]));
        return TRUE;
    }
    for (int m = 0; m < t.GetCount(); m++)
    {
        BOOL bFound = FALSE;
        for (int k = 0; k < s.GetCount() && !bFound; k++)
            bFound = s[k].nArg == t[m].nArg && s[k].nKind == t[m].nKind;
        if (!bFound)
        {
            rMessage.Format("translation has an extra %s", (LPCSTR)Piece(pT, t[m]));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CheckFormat(const char* pS, int nS, const char* pT, int nT, CString& rMessage)
{
    CConversions sSequential, sNumbered, tSequential, tNumbered;
    FindConversions(pS, nS, sSequential, sNumbered);
    FindConversions(pT, nT, tSequential, tNumbered);
    if (CompareSequential(pS, sSequential, pT, tSequential, rMessage))
        return TRUE;
    return CompareNumbered(pS, sNumbered, pT, tNumbered, rMessage);
}

CString KeyText(const char* p, const CTextFacts& f)
{
    return CString(p + f.nFirstKey, 2);
}

BOOL CheckAccel(const char* pS, const CTextFacts& s, const char* pT, const CTextFacts& t, CString& rMessage)
{
    if (s.nKeys == 1 && t.nKeys == 0)
        rMessage.Format("translation has no & key letter, the source has %s", (LPCSTR)KeyText(pS, s));
    else if (s.nKeys == 1 && t.nKeys > 1)
        rMessage.Format("translation has %d & key letters, the source one (%s)", t.nKeys, (LPCSTR)KeyText(pS, s));
    else if (s.nKeys == 0 && t.nKeys == 1)
        rMessage.Format("translation has a & key letter (%s), the source none", (LPCSTR)KeyText(pT, t));
    else if (s.nKeys == 0 && t.nKeys > 1)
        rMessage.Format("translation has %d & key letters, the source none", t.nKeys);
    else
        return FALSE;
    return TRUE;
}

BOOL CheckShortcut(const char* pS, int nS, const CTextFacts& s, const char* pT, int nT, const CTextFacts& t,
                   CString& rMessage)
{
    if (s.nTab < 0)
        return FALSE;
    const int nSFrom = s.nTab + s.nTabLength;
    const CString strSource(pS + nSFrom, nS - nSFrom);
    if (t.nTab < 0)
    {
        if (strSource.IsEmpty())
            rMessage = "translation lacks the tab that ends the source";
        else
            rMessage.Format("translation lacks the tab and the shortcut '%s'", (LPCSTR)strSource);
        return TRUE;
    }
    const int nTFrom = t.nTab + t.nTabLength;
    if (nT - nTFrom == nS - nSFrom && memcmp(pS + nSFrom, pT + nTFrom, static_cast<size_t>(nS - nSFrom)) == 0)
        return FALSE;
    rMessage.Format("shortcut '%s' in the source, '%s' in the translation", (LPCSTR)strSource,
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

BOOL CheckBlanks(const CTextFacts& s, const CTextFacts& t, CString& rMessage)
{
    if (s.nLeading != t.nLeading)
        rMessage.Format("the source begins with %s, the translation with %s", (LPCSTR)Blanks(s.nLeading),
                        (LPCSTR)Blanks(t.nLeading));
    else if (s.nTrailing != t.nTrailing)
        rMessage.Format("the source ends with %s, the translation with %s", (LPCSTR)Blanks(s.nTrailing),
                        (LPCSTR)Blanks(t.nTrailing));
    else
        return FALSE;
    return TRUE;
}

BOOL CheckLength(int nS, int nT, CString& rMessage)
{
    if (nS <= 20 && nT > 2 * nS)
        rMessage.Format("translation has %d characters, more than twice the %d of the source", nT, nS);
    else if (nS > 20 && 2 * static_cast<long long>(nT) > 3 * static_cast<long long>(nS))
        rMessage.Format("translation has %d characters, more than 1.5 times the %d of the source", nT, nS);
    else
        return FALSE;
    return TRUE;
}

// Whether a text holds nothing any rule but the length looks at inside it.
inline BOOL IsPlain(const char* p, int n)
{
    for (int i = 0; i < n; i++)
    {
        const char c = p[i];
        if (c == '%' || c == '\\' || c == '&' || c == '\t')
            return FALSE;
    }
    return n == 0 || (p[0] != ' ' && p[n - 1] != ' ');
}

} // namespace

const CCheckRuleInfo& CTranslationCheck::GetRule(CheckRule nRule)
{
    return g_rules[nRule >= 0 && nRule < CHECK_RULE_COUNT ? nRule : 0];
}

int CTranslationCheck::FindRule(const char* pCode, int nLength)
{
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
        if (static_cast<int>(strlen(g_rules[i].lpszCode)) == nLength && memcmp(g_rules[i].lpszCode, pCode, nLength) == 0)
            return i;
    return -1;
}

BOOL CTranslationCheck::ParseCodes(LPCSTR lpszCodes, UINT& rnRules, CString& rBad)
{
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
    if (nRules == 0)
        return FALSE;
    rnRules = nRules;
    return TRUE;
}

int CTranslationCheck::Check(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                             UINT nRules, CCheckProblem* pProblems)
{
    if (nTranslation <= 0 || pSource == NULL || pTranslation == NULL || nSource < 0)
        return 0;
    int nFound = 0;
    CString strMessage;
    auto add = [&](CheckRule nRule) {
        pProblems[nFound].nRule = nRule;
        pProblems[nFound].strMessage = strMessage;
        nFound++;
    };

    const BOOL bPlain = IsPlain(pSource, nSource) && IsPlain(pTranslation, nTranslation);
    if (!bPlain)
    {
        if ((nRules & (1u << CHECK_FORMAT)) && CheckFormat(pSource, nSource, pTranslation, nTranslation, strMessage))
            add(CHECK_FORMAT);
        CTextFacts s, t;
        FindFacts(pSource, nSource, s);
        FindFacts(pTranslation, nTranslation, t);
        if ((nRules & (1u << CHECK_NEWLINE)) && s.nNewlines != t.nNewlines)
        {
            strMessage.Format("%d \\n in the source, %d in the translation", s.nNewlines, t.nNewlines);
            add(CHECK_NEWLINE);
        }
        if ((nRules & (1u << CHECK_ACCEL)) && CheckAccel(pSource, s, pTranslation, t, strMessage))
            add(CHECK_ACCEL);
        if ((nRules & (1u << CHECK_SHORTCUT)) &&
            CheckShortcut(pSource, nSource, s, pTranslation, nTranslation, t, strMessage))
            add(CHECK_SHORTCUT);
        if ((nRules & (1u << CHECK_BLANKS)) && CheckBlanks(s, t, strMessage))
            add(CHECK_BLANKS);
    }
    if ((nRules & (1u << CHECK_LENGTH)) && CheckLength(nSource, nTranslation, strMessage))
        add(CHECK_LENGTH);
    return nFound;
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
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = Check(lpszSource, lpszTranslation, errorRules, problems);
    if (n == 0)
        return FALSE;
    rMessage = problems[0].strMessage;
    return TRUE;
}
