// Text between UTF-16 and the ANSI code page without silent replacement: a table of the characters the
// code page holds, made once from the system's own conversion in both directions.
#include "framework/base/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{
const char kDefaultChar = '?';

inline bool IsHighSurrogate(UINT w) { return w >= 0xD800 && w <= 0xDBFF; }
inline bool IsLowSurrogate(UINT w) { return w >= 0xDC00 && w <= 0xDFFF; }
inline bool IsCombiningMark(UINT w) { return w >= 0x0300 && w <= 0x036F; }

// For a single-byte code page: the byte of every UTF-16 unit the code page holds exactly, -1 for the
// others. A unit holds when the system converts it without its default character and the byte
// converts back to the same unit; a best-fit look-alike ('ż' as 'z') fails the way back.
class CAnsiTable
{
public:
    CAnsiTable() : m_bSingleByte(FALSE)
    {
        CPINFO info;
        m_bSingleByte = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        if (!m_bSingleByte)
            return;
        m_pBytes.reset(new short[0x10000]);
        std::fill(m_pBytes.get(), m_pBytes.get() + 0x10000, static_cast<short>(-1));
        std::vector<WCHAR> units;
        units.reserve(0x10000);
        for (UINT w = 1; w < 0x10000; w++)
            if (w < 0xD800 || w > 0xDFFF)
                units.push_back(static_cast<WCHAR>(w));
        const int n = static_cast<int>(units.size());
        std::vector<char> bytes(static_cast<size_t>(n));
        std::vector<WCHAR> back(static_cast<size_t>(n));
        if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units.data(), n, bytes.data(), n, &kDefaultChar,
                                NULL) != n ||
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, back.data(), n) != n)
        {
            // Not one byte each after all: every unit is asked on its own.
            m_bSingleByte = FALSE;
            m_pBytes.reset();
            return;
        }
        m_pBytes[0] = 0;
        for (int i = 0; i < n; i++)
            if (back[static_cast<size_t>(i)] == units[static_cast<size_t>(i)])
                m_pBytes[units[static_cast<size_t>(i)]] = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
    }

    BOOL IsSingleByte() const { return m_bSingleByte; }
    int ByteOf(UINT w) const { return m_pBytes[w]; }

private:
    BOOL m_bSingleByte;
    std::unique_ptr<short[]> m_pBytes;
};

const CAnsiTable& Table()
{
    static std::once_flag once;
    static std::unique_ptr<CAnsiTable> pTable;
    std::call_once(once, [] { pTable.reset(new CAnsiTable); });
    return *pTable;
}

// The bytes of n units converted exactly (no best fit, no default character) and back to the same units;
// empty when they do not convert so.
std::string ConvertExactly(const WCHAR* p, int n, DWORD dwFlags)
{
    char out[16];
    BOOL bUsed = FALSE;
    int nOut = WideCharToMultiByte(CP_ACP, dwFlags | WC_NO_BEST_FIT_CHARS, p, n, out, sizeof(out), &kDefaultChar,
                                   &bUsed);
    if (nOut <= 0 || bUsed)
        return std::string();
    return std::string(out, static_cast<size_t>(nOut));
}

// The units of ANSI bytes.
CWideString BackToWide(const std::string& bytes)
{
    WCHAR back[16];
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), back, 16);
    return n > 0 ? CWideString(back, static_cast<size_t>(n)) : CWideString();
}

// Converts the character at p[i] (and a combining mark after it when they compose); returns the units
// taken, and sets rBytes to its bytes, or empty when the code page cannot hold it.
int ConvertOne(const WCHAR* p, int n, int i, const CAnsiTable& table, std::string& rBytes, UINT& rCodePoint)
{
    const UINT w = p[i];
    rBytes.clear();
    rCodePoint = w;
    if (IsHighSurrogate(w) && i + 1 < n && IsLowSurrogate(p[i + 1]))
    {
        rCodePoint = 0x10000 + ((w - 0xD800) << 10) + (static_cast<UINT>(p[i + 1]) - 0xDC00);
        return 2; // no ANSI code page holds a character beyond the first plane
    }
    if (IsHighSurrogate(w) || IsLowSurrogate(w))
        return 1; // a lone surrogate is no character at all

    if (i + 1 < n && IsCombiningMark(p[i + 1]))
    {
        // Composed by the system; taken only when it really gave another letter that reads back whole.
        std::string composed = ConvertExactly(p + i, 2, WC_COMPOSITECHECK);
        if (composed.size() == 1 || (composed.size() == 2 && !table.IsSingleByte()))
        {
            CWideString back = BackToWide(composed);
            if (back.size() == 1 && back[0] != w && ConvertExactly(back.data(), 1, 0) == composed)
            {
                rBytes = composed;
                return 2;
            }
        }
    }

    if (table.IsSingleByte())
    {
        int b = table.ByteOf(w);
        if (b >= 0)
            rBytes.assign(1, static_cast<char>(b));
        return 1;
    }
    std::string bytes = ConvertExactly(p + i, 1, 0);
    CWideString back = BackToWide(bytes);
    if (!bytes.empty() && back.size() == 1 && back[0] == w)
        rBytes = bytes;
    return 1;
}

// Where a conversion puts its bytes and its lost characters.
struct CBufferOut
{
    char* p;
    size_t n;
    void push_back(char c) { p[n++] = c; }
    size_t size() const { return n; }
};

struct CLostSet
{
    CLostCharacters* pLost;
    void Add(size_t, UINT nCodePoint)
    {
        if (pLost != NULL)
            pLost->Add(nCodePoint);
    }
};

struct CLostList
{
    std::vector<CLostAt>* pList;
    void Add(size_t nOffset, UINT nCodePoint) { pList->push_back(CLostAt{nOffset, nCodePoint}); }
};

template <class Out, class Lost>
BOOL Convert(const WCHAR* pText, int nLength, Out& rOut, Lost lost)
{
    if (pText == NULL)
        return TRUE;
    if (nLength < 0)
    {
        nLength = 0;
        while (pText[nLength] != 0)
            nLength++;
    }
    const CAnsiTable& table = Table();
    BOOL bAll = TRUE;
    std::string bytes;
    for (int i = 0; i < nLength;)
    {
        const UINT w = pText[i];
        const BOOL bMarkNext = i + 1 < nLength && IsCombiningMark(pText[i + 1]);
        if (w < 0x80 && !bMarkNext)
        {
            rOut.push_back(static_cast<char>(w));
            i++;
            continue;
        }
        if (table.IsSingleByte() && !bMarkNext) // surrogates have no byte in the table
        {
            const int b = table.ByteOf(w);
            if (b >= 0)
            {
                rOut.push_back(static_cast<char>(b));
                i++;
                continue;
            }
        }
        UINT nCodePoint;
        i += ConvertOne(pText, nLength, i, table, bytes, nCodePoint);
        if (bytes.empty())
        {
            bAll = FALSE;
            lost.Add(rOut.size(), nCodePoint);
            rOut.push_back(kDefaultChar);
        }
        else
            for (char c : bytes)
                rOut.push_back(c);
    }
    return bAll;
}

// Appends a code point to a UTF-16 text.
void AppendWide(CWideString& rOut, UINT nCodePoint)
{
    if (nCodePoint >= 0x10000)
    {
        rOut.push_back(static_cast<WCHAR>(0xD800 + ((nCodePoint - 0x10000) >> 10)));
        rOut.push_back(static_cast<WCHAR>(0xDC00 + ((nCodePoint - 0x10000) & 0x3FF)));
    }
    else
        rOut.push_back(static_cast<WCHAR>(nCodePoint));
}

// A lost character as the message shows it: the character in quotes, or U+XXXX for a lone surrogate or
// a control character, which cannot be shown.
CWideString Quoted(UINT nCodePoint, BOOL bCode)
{
    CWideString text;
    if (bCode || (nCodePoint >= 0xD800 && nCodePoint <= 0xDFFF) || nCodePoint < 0x20 || (nCodePoint >= 0x7F && nCodePoint < 0xA0))
    {
        char hex[16];
        snprintf(hex, sizeof(hex), "U+%04X", nCodePoint);
        for (const char* p = hex; *p; p++)
            text.push_back(static_cast<WCHAR>(*p));
        return text;
    }
    text.push_back('\'');
    AppendWide(text, nCodePoint);
    text.push_back('\'');
    return text;
}

void AppendAscii(CWideString& rOut, const char* p)
{
    for (; *p; p++)
        rOut.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*p)));
}
} // namespace

void CLostCharacters::Add(UINT nCodePoint)
{
    if (!m_seen.empty())
    {
        if (m_seen.insert(nCodePoint).second)
            m_codes.push_back(nCodePoint);
        return;
    }
    if (std::find(m_codes.begin(), m_codes.end(), nCodePoint) != m_codes.end())
        return;
    m_codes.push_back(nCodePoint);
    if (m_codes.size() > kListedOnly)
    {
        // Many different characters (a text in another script): a search of the list each time would
        // make a long text's conversion quadratic.
        m_seen.insert(m_codes.begin(), m_codes.end());
    }
}

void CLostCharacters::Clear()
{
    m_codes.clear();
    m_seen.clear();
}

void CLostCharacters::Add(const CLostCharacters& other)
{
    for (UINT c : other.m_codes)
        Add(c);
}

CWideString CLostCharacters::Describe() const
{
    return DescribeWith(FALSE);
}

std::string CLostCharacters::DescribeCodes() const
{
    CWideString wide = DescribeWith(TRUE);
    return std::string(wide.begin(), wide.end()); // ASCII only
}

CWideString CLostCharacters::DescribeWith(BOOL bCodes) const
{
    CWideString text;
    const int nNamed = GetCount() < 3 ? GetCount() : 3;
    for (int i = 0; i < nNamed; i++)
    {
        if (i > 0)
            AppendAscii(text, (i == nNamed - 1 && GetCount() == nNamed) ? " and " : ", ");
        text += Quoted(m_codes[static_cast<size_t>(i)], bCodes);
    }
    if (GetCount() > nNamed)
    {
        char more[32];
        snprintf(more, sizeof(more), " and %d more", GetCount() - nNamed);
        AppendAscii(text, more);
    }
    char tail[48];
    snprintf(tail, sizeof(tail), " %s not in code page %u", GetCount() == 1 ? "is" : "are", AnsiCodePage());
    AppendAscii(text, tail);
    return text;
}

std::string CLostCharacters::DescribeUtf8() const
{
    CWideString wide = Describe();
    std::string out;
    for (size_t i = 0; i < wide.size(); i++)
    {
        UINT w = wide[i];
        if (IsHighSurrogate(w) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1]))
        {
            w = 0x10000 + ((w - 0xD800) << 10) + (static_cast<UINT>(wide[i + 1]) - 0xDC00);
            i++;
        }
        AppendUtf8(out, w);
    }
    return out;
}

UINT AnsiCodePage()
{
    return GetACP();
}

BOOL WideToAnsi(const WCHAR* pText, int nLength, CString& rOut, CLostCharacters* pLost)
{
    std::string out;
    BOOL bAll = Convert(pText, nLength, out, CLostSet{pLost});
    rOut = CString(out.data(), static_cast<int>(out.size()));
    return bAll;
}

BOOL WideToAnsi(const WCHAR* pText, int nLength, std::string& rOut, CLostCharacters* pLost)
{
    return Convert(pText, nLength, rOut, CLostSet{pLost});
}

int AnsiMaxBytesPerUnit()
{
    if (Table().IsSingleByte())
        return 1;
    CPINFO info;
    // A surrogate pair is two units and one character of at most four bytes.
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize >= 1 && info.MaxCharSize <= 3 ? info.MaxCharSize : 4;
}

int WideToAnsiBuffer(const WCHAR* pText, int nLength, char* pOut, std::vector<CLostAt>& rLost)
{
    CBufferOut out = {pOut, 0};
    Convert(pText, nLength, out, CLostList{&rLost});
    return static_cast<int>(out.n);
}

CWideString AnsiToWide(const char* pText, int nLength)
{
    if (pText == NULL)
        return CWideString();
    if (nLength < 0)
        nLength = static_cast<int>(strlen(pText));
    if (nLength == 0)
        return CWideString();
    int n = MultiByteToWideChar(CP_ACP, 0, pText, nLength, NULL, 0);
    if (n <= 0)
        return CWideString();
    CWideString out(static_cast<size_t>(n), 0);
    MultiByteToWideChar(CP_ACP, 0, pText, nLength, &out[0], n);
    return out;
}

void AppendUtf8(std::string& rOut, UINT c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        c = 0xFFFD;
    if (c < 0x80)
        rOut.push_back(static_cast<char>(c));
    else if (c < 0x800)
    {
        rOut.push_back(static_cast<char>(0xC0 | (c >> 6)));
        rOut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        rOut.push_back(static_cast<char>(0xE0 | (c >> 12)));
        rOut.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        rOut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        rOut.push_back(static_cast<char>(0xF0 | (c >> 18)));
        rOut.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        rOut.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        rOut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}
