// CExchangeText: C escapes of dictionary texts against the characters of UTF-8 exchange files.
#include "exchange/CExchangeText.h"

#include <memory>
#include <string.h>
#include <mutex>
#include <vector>

namespace
{

// Each byte of the ANSI code page as UTF-8, made once.
class CByteTable
{
public:
    // Converts each byte value on its own and stores its UTF-8 form, its class and, on a
    // single-byte page, the way back from character to byte. Later conversions then need no call
    // for each character.
    CByteTable()
    {
        for (int b = 0; b < 256; b++)
        {
            const char c = static_cast<char>(b);
            CWideString wide = AnsiToWide(&c, 1);
            std::string utf8;
            for (size_t i = 0; i < wide.size(); i++)
            {
                UINT w = wide[i];
                // Joins a surrogate pair into one code point: D834 DD1E gives 0x10000 + (0x34 <<
                // 10) + 0x11E = U+1D11E.
                if (w >= 0xD800 && w < 0xDC00 && i + 1 < wide.size())
                    w = 0x10000 + ((w - 0xD800) << 10) + (static_cast<UINT>(wide[++i]) - 0xDC00);
                AppendUtf8(utf8, w);
            }
            // A byte without a character becomes the replacement character, so it leaves a visible
            // trace in the output instead of vanishing.
            if (wide.empty())
                AppendUtf8(utf8, 0xFFFD);
            // One code point takes at most four bytes; the limit keeps the memcpy inside the row
            // should a byte give more than one.
            const size_t nBytes = utf8.size() < sizeof(m_bytes[b]) ? utf8.size() : sizeof(m_bytes[b]);
            m_nLength[b] = static_cast<unsigned char>(nBytes);
            memcpy(m_bytes[b], utf8.data(), m_nLength[b]);

            // Each byte gets at most one class. The classes are combined with | by ClassifyBytes
            // and AppendPlain, so each needs a bit of its own.
            unsigned char nClass = 0;
            if (b < 0x20 || b == '\\')
                nClass = CExchangeText::byteEscape;
            else if (b >= 0x80)
                nClass = CExchangeText::byteHigh;
            else if (b == '%')
                nClass = CExchangeText::bytePercent;
            else if (b == '"')
                nClass = CExchangeText::byteQuote;
            else if (b == '&' || b == '<' || b == '>')
                nClass = CExchangeText::byteMarkup;
            m_class[b] = nClass;
        }

        // The way back, when the code page gives each of its bytes one character of its own (a single-
        // byte page): each character's byte as the code page's own conversion gives it.
        m_bSingleByte = TRUE;
        for (int b = 0x80; b < 0x100 && m_bSingleByte; b++)
        {
            const char c = static_cast<char>(b);
            const CWideString wide = AnsiToWide(&c, 1);
            std::string back;
            CLostCharacters lost;
            // The page counts as single-byte just when every byte from 0x80 up gives one UTF-16
            // unit and that unit converts back to one byte of 0x80 or above. One failure rules out
            // the short way for the whole page.
            if (wide.size() != 1 || !WideToAnsi(wide.data(), 1, back, &lost) || back.size() != 1 ||
                static_cast<unsigned char>(back[0]) < 0x80)
            {
                m_bSingleByte = FALSE;
                break;
            }
            if (m_back.empty())
                m_back.assign(0x10000, 0);
            // Stores the byte the conversion gave back, not b: should two bytes share a character,
            // the result is the same as on the general way.
            m_back[wide[0]] = back[0];
        }
        if (!m_bSingleByte)
            m_back.clear();
    }
    // The byte of the code page for a character of U+0080 and above; 0 when the page has none (or is not
    // a single-byte page).
    char ByteOf(UINT nCode) const
    {
        // 0 can mean "none" because the bytes stored in m_back are 0x80 or above.
        return m_bSingleByte && nCode < m_back.size() ? m_back[nCode] : 0;
    }
    void AppendUtf8Of(unsigned char b, std::string& rOut) const
    {
        rOut.append(m_bytes[b], m_nLength[b]);
    }
    unsigned char ClassOf(unsigned char b) const { return m_class[b]; }

private:
    char m_bytes[256][4]; // each byte of the code page as UTF-8
    unsigned char m_nLength[256];
    unsigned char m_class[256]; // CExchangeText::byteEscape ...
    BOOL m_bSingleByte;
    std::vector<char> m_back; // character (below U+10000) -> byte, 0 for those of no byte
};

const CByteTable& ByteTable()
{
    static std::once_flag once;
    static std::unique_ptr<CByteTable> pTable;
    // Threads that convert at the same time wait here for the first one to finish building; after
    // that the table is just read, so they share it without a lock.
    std::call_once(once, [] { pTable.reset(new CByteTable); });
    return *pTable;
}

BOOL Holds(CExchangeText::Target nTarget, unsigned char b)
{
    if (b == 0)
        return FALSE;
    if (nTarget == CExchangeText::targetXml && b < 0x20)
        return b == '\t' || b == '\n' || b == '\r';
    return TRUE;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte an escape at p[0] == '\\' stands for; its length in rnLength. -1: it starts no escape.
int EscapedByte(const char* p, int nLeft, int& rnLength)
{
    // Right for the two-character escapes; the hexadecimal and octal cases set their own. After -1
    // the length means nothing, and callers step over the backslash alone.
    rnLength = 2;
    if (nLeft < 2)
        return -1;
    switch (p[1])
    {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '\\': return '\\';
    case '"': return '"';
    case '\'': return '\'';
    case '?': return '?';
    case 'a': return 0x07;
    case 'b': return 0x08;
    case 'f': return 0x0C;
    case 'v': return 0x0B;
    case 'x':
    {
        // As in C, every hexadecimal digit that follows belongs to the escape.
        int i = 2;
        unsigned nValue = 0;
        while (i < nLeft && HexValue(p[i]) >= 0)
        {
            // Stops adding once the value is too large, so a long row of digits cannot overflow,
            // while i still walks to their end. \x41 gives 65; \x414 gives 0x414, is above 0xFF
            // and starts no escape.
            if (nValue <= 0xFF)
                nValue = nValue * 16 + static_cast<unsigned>(HexValue(p[i]));
            i++;
        }
        if (i == 2 || nValue > 0xFF)
            return -1;
        rnLength = i;
        return static_cast<int>(nValue);
    }
    default:
        if (p[1] >= '0' && p[1] <= '7')
        {
            int i = 1;
            unsigned nValue = 0;
            // At most three digits, as in C: \1012 is the byte 65 followed by the text "2", while
            // \400 is 256 and starts no escape.
            while (i < nLeft && i < 4 && p[i] >= '0' && p[i] <= '7')
                nValue = nValue * 8 + static_cast<unsigned>(p[i++] - '0');
            if (nValue > 0xFF)
                return -1;
            rnLength = i;
            return static_cast<int>(nValue);
        }
        return -1;
    }
}

// Writes the escape of a character that needs one (NeedsEscape) at pOut; returns its length (2 or 4).
int EscapeOf(UINT c, char* pOut)
{
    // pOut needs room for four characters and gets no terminating null. Escape (0x1B) becomes \033
    // and delete (0x7F) becomes \177.
    static const char kOctal[] = "01234567";
    pOut[0] = '\\';
    switch (c)
    {
    case '\\': pOut[1] = '\\'; return 2;
    case '"': pOut[1] = '"'; return 2;
    case '\n': pOut[1] = 'n'; return 2;
    case '\t': pOut[1] = 't'; return 2;
    case '\r': pOut[1] = 'r'; return 2;
    case 0x07: pOut[1] = 'a'; return 2;
    case 0x08: pOut[1] = 'b'; return 2;
    case 0x0C: pOut[1] = 'f'; return 2;
    case 0x0B: pOut[1] = 'v'; return 2;
    default:
        // Three digits always, so that a digit after it cannot join the escape.
        pOut[1] = kOctal[(c >> 6) & 7];
        pOut[2] = kOctal[(c >> 3) & 7];
        pOut[3] = kOctal[c & 7];
        return 4;
    }
}

void AppendEscape(CWideString& rOut, UINT c)
{
    char escape[4];
    const int n = EscapeOf(c, escape);
    for (int i = 0; i < n; i++)
        rOut += static_cast<WCHAR>(escape[i]);
}

BOOL NeedsEscape(UINT c)
{
    // The backslash is among them, so that a file's text that merely looks like an escape is
    // stored with a doubled backslash and read back as text.
    return c < 0x20 || c == 0x7F || c == '\\' || c == '"';
}

} // namespace

// Turns dictionary text into the characters it stands for, as UTF-8 added to the end of rOut.
// Returns how many control or null characters had to stay in the output as written escapes because
// the target cannot hold them.
int CExchangeText::AppendExported(const char* pText, int nLength, Target nTarget, std::string& rOut)
{
    const CByteTable& table = ByteTable();
    int nKept = 0;
    int i = 0;
    while (i < nLength)
    {
        // Plain ASCII goes over in runs.
        int nRun = i;
        while (nRun < nLength)
        {
            const unsigned char c = static_cast<unsigned char>(pText[nRun]);
            if (c >= 0x80 || c < 0x20 || c == '\\')
                break;
            nRun++;
        }
        if (nRun > i)
        {
            rOut.append(pText + i, static_cast<size_t>(nRun - i));
            i = nRun;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(pText[i]);
        if (c == '\\')
        {
            int nEscape;
            const int b = EscapedByte(pText + i, nLength - i, nEscape);
            // A backslash that starts no escape stands for itself. Just that one character is
            // consumed, so \q goes over as both of its characters.
            if (b < 0)
            {
                rOut += '\\';
                i++;
                continue;
            }
            // The escape is copied in its own spelling, so \x01 stays \x01 in an XML target rather
            // than becoming \001.
            if (!Holds(nTarget, static_cast<unsigned char>(b)))
            {
                rOut.append(pText + i, static_cast<size_t>(nEscape));
                nKept++;
            }
            else if (b < 0x80)
                rOut += static_cast<char>(b);
            else
                table.AppendUtf8Of(static_cast<unsigned char>(b), rOut);
            // Steps over the whole escape, whichever of the three ways it was written.
            i += nEscape;
            continue;
        }
        if (c < 0x20 && !Holds(nTarget, c))
        {
            // A real control character the target cannot hold: written as its escape.
            CWideString escape;
            AppendEscape(escape, c);
            for (WCHAR w : escape)
                rOut += static_cast<char>(w);
            nKept++;
        }
        else if (c < 0x80)
            rOut += static_cast<char>(c);
        else
            table.AppendUtf8Of(c, rOut);
        i++;
    }
    return nKept;
}

// The result is in the ANSI code page and not in UTF-8. A null byte makes it FALSE, with rOut
// holding what came before the escape; an unknown escape is kept as text.
BOOL CExchangeText::Unescape(const char* pText, int nLength, std::string& rOut)
{
    rOut.clear();
    int i = 0;
    while (i < nLength)
    {
        if (pText[i] != '\\')
        {
            rOut += pText[i++];
            continue;
        }
        int nEscape;
        const int b = EscapedByte(pText + i, nLength - i, nEscape);
        if (b == 0)
            return FALSE;
        if (b < 0)
        {
            rOut += '\\';
            i++;
            continue;
        }
        rOut += static_cast<char>(b);
        i += nEscape;
    }
    return TRUE;
}

// Tells which kinds of bytes occur, not where or how often: a<b followed by a real line feed gives
// byteMarkup | byteEscape. An empty text gives 0.
unsigned CExchangeText::ClassifyBytes(const char* pText, int nLength)
{
    const CByteTable& table = ByteTable();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
    unsigned nClasses = 0;
    for (int i = 0; i < nLength; i++)
        nClasses |= table.ClassOf(p[i]);
    return nClasses;
}

// Leaves escapes unread: backslashes, quotes and control characters go over as they are. A text
// with escapes to resolve has to go through AppendExported instead.
void CExchangeText::AppendPlain(const char* pText, int nLength, BOOL bMarkup, std::string& rOut)
{
    const CByteTable& table = ByteTable();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
    const unsigned nStop = bMarkup ? byteHigh | byteMarkup : byteHigh;
    int nRun = 0; // bytes from here on go over as they are
    for (int i = 0; i < nLength; i++)
    {
        const unsigned char c = p[i];
        if ((table.ClassOf(c) & nStop) == 0)
            continue;
        // Adds the untouched bytes before this one in a single piece, then starts the next run
        // behind it.
        rOut.append(pText + nRun, static_cast<size_t>(i - nRun));
        nRun = i + 1;
        if (c >= 0x80)
            table.AppendUtf8Of(c, rOut);
        else
            rOut += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
    }
    // The last run, which is the whole text when no byte needed replacing.
    rOut.append(pText + nRun, static_cast<size_t>(nLength - nRun));
}

// Returns the number of bytes used, or 0 when p starts no valid character or n is 0. After 0 the
// code point may hold a partial value and must not be used. C3 A9 gives (3 << 6) | 0x29 = U+00E9
// and returns 2.
int CExchangeText::DecodeUtf8(const unsigned char* p, size_t n, UINT& rCodePoint)
{
    if (n == 0)
        return 0;
    const unsigned char c = p[0];
    if (c < 0x80)
    {
        rCodePoint = c;
        return 1;
    }
    int nLength;
    UINT nMin;
    // C0 and C1 are missing because they could just start overlong forms of ASCII, and F5 and
    // above would lie beyond U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF)
        nLength = 2, nMin = 0x80, rCodePoint = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        nLength = 3, nMin = 0x800, rCodePoint = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        nLength = 4, nMin = 0x10000, rCodePoint = c & 0x07;
    else
        return 0;
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (n < static_cast<size_t>(nLength))
        return 0;
    for (int i = 1; i < nLength; i++)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        rCodePoint = (rCodePoint << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values beyond Unicode (F4 90 80 80
    // gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
    if (rCodePoint < nMin || rCodePoint > 0x10FFFF || (rCodePoint >= 0xD800 && rCodePoint < 0xE000))
        return 0;
    return nLength;
}

BOOL CExchangeText::IsValidUtf8(const char* p, size_t n)
{
    const unsigned char* q = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n)
    {
        // Skips the decoder for ASCII, which is valid byte by byte.
        if (q[i] < 0x80)
        {
            i++;
            continue;
        }
        UINT c;
        const int nLength = DecodeUtf8(q + i, n - i, c);
        if (nLength == 0)
            return FALSE;
        i += static_cast<size_t>(nLength);
    }
    return TRUE;
}

// Tries three ways, the cheapest first: a copy for plain ASCII, a stack buffer for short texts,
// and UTF-16 for the rest. FALSE means invalid UTF-8 and leaves rOut empty; letters the page lacks
// do not fail, but are noted in rLost by the last way.
BOOL CExchangeText::ToDictionaryText(const char* pUtf8, int nLength, CString& rOut, CLostCharacters& rLost)
{
    rOut.Empty();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pUtf8);
    int nPlain = 0;
    while (nPlain < nLength && p[nPlain] < 0x80 && !NeedsEscape(p[nPlain]))
        nPlain++;
    // Also the way out for an empty text.
    if (nPlain == nLength)
    {
        rOut = CString(pUtf8, nLength);
        return TRUE;
    }

    // A short text of characters a single-byte code page holds: byte for byte on the stack, without the
    // way through UTF-16 (and without a block of memory, which threads reading at once would wait for).
    const int kShort = 256; // its escapes make at most four bytes of each
    if (nLength <= kShort)
    {
        const CByteTable& table = ByteTable();
        // Cannot overflow: at most 256 bytes come in, and none of them gives more than the four
        // characters of an octal escape, 1024 in all.
        char buffer[4 * kShort];
        memcpy(buffer, pUtf8, static_cast<size_t>(nPlain));
        int nOut = nPlain;
        int k = nPlain;
        while (k < nLength)
        {
            UINT c;
            const int nChar = DecodeUtf8(p + k, static_cast<size_t>(nLength - k), c);
            if (nChar == 0)
                break;
            char b = 0;
            if (NeedsEscape(c))
                nOut += EscapeOf(c, buffer + nOut);
            else if (c < 0x80)
                buffer[nOut++] = static_cast<char>(c);
            else if ((b = table.ByteOf(c)) != 0)
                buffer[nOut++] = b;
            else
                break;
            k += nChar;
        }
        // Unless the whole text went through, the buffer is dropped and the work starts again
        // behind the plain beginning.
        if (k == nLength)
        {
            rOut = CString(buffer, nOut);
            return TRUE;
        }
        // Broken UTF-8, or a character the code page lacks: the general way says so.
    }

    CWideString wide;
    wide.reserve(static_cast<size_t>(nLength) + 8);
    for (int i = 0; i < nPlain; i++)
        wide += static_cast<WCHAR>(p[i]);
    size_t i = static_cast<size_t>(nPlain);
    const size_t n = static_cast<size_t>(nLength);
    while (i < n)
    {
        UINT c;
        const int nChar = DecodeUtf8(p + i, n - i, c);
        if (nChar == 0)
            return FALSE;
        i += static_cast<size_t>(nChar);
        // Escapes are made before the conversion to the code page. They consist of ASCII
        // characters, so none of them can be lost in it.
        if (NeedsEscape(c))
            AppendEscape(wide, c);
        else if (c >= 0x10000)
        {
            // Splits a character beyond U+FFFF into a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            wide += static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
            wide += static_cast<WCHAR>(c);
    }
    WideToAnsi(wide.data(), static_cast<int>(wide.size()), rOut, &rLost);
    return TRUE;
}

// The bytes are taken as they stand: unlike AppendExported, this resolves no escapes and changes
// no control characters.
void AppendAnsiAsUtf8(const char* pText, int nLength, std::string& rOut)
{
    const CByteTable& table = ByteTable();
    for (int i = 0; i < nLength; i++)
    {
        const unsigned char c = static_cast<unsigned char>(pText[i]);
        if (c < 0x80)
            rOut += static_cast<char>(c);
        else
            table.AppendUtf8Of(c, rOut);
    }
}

// Like ToDictionaryText but without escapes: backslashes, quotes and control characters stay
// themselves. It suits values that are not in the dictionary's escaped form. FALSE means invalid
// UTF-8, with rOut left empty.
BOOL Utf8ToAnsi(const char* pUtf8, size_t nLength, CString& rOut, CLostCharacters& rLost)
{
    rOut.Empty();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pUtf8);
    CWideString wide;
    size_t i = 0;
    while (i < nLength)
    {
        UINT c;
        const int nChar = CExchangeText::DecodeUtf8(p + i, nLength - i, c);
        if (nChar == 0)
            return FALSE;
        i += static_cast<size_t>(nChar);
        if (c >= 0x10000)
        {
            wide += static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
            wide += static_cast<WCHAR>(c);
    }
    // Reached just when the whole input was valid. Letters the page lacks are reported through
    // rLost and the result is still TRUE, so the caller has to look at rLost.
    WideToAnsi(wide.data(), static_cast<int>(wide.size()), rOut, &rLost);
    return TRUE;
}
