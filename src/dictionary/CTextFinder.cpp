// CTextFinder: the search of Find and Replace (letter case, whole words, '&' key markers), and
// CDictionary::FindRow over the rows shown.
#include "dictionary/CTextFinder.h"

#include <string.h>

#include "dictionary/CDictionary.h"
#include "dictionary/Prefetch.h"

namespace
{

// Lower case and word characters of the system code page, byte by byte where the code page has one
// byte a character.
class CLowerCase
{
public:
    CLowerCase()
    {
        CPINFO info;
        m_bSingleByte = ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        m_table[0] = 0;
        m_word[0] = false;
#ifdef _WIN32
        for (int i = 1; i < 256; ++i)
            m_table[i] = static_cast<char>(i);
        ::CharLowerBuffA(m_table + 1, 255);
        for (int i = 1; i < 256; ++i)
            m_word[i] = i == '_' || ::IsCharAlphaNumericA(static_cast<char>(i));
#else
        for (int i = 1; i < 256; ++i)
        {
            m_table[i] = CString::ToLowerChar(static_cast<char>(i));
            // Code page 1252: ASCII letters and digits, and the letters above 0x80.
            const bool bAscii = (i >= '0' && i <= '9') || (i >= 'A' && i <= 'Z') || (i >= 'a' && i <= 'z') || i == '_';
            const bool bHigh = (i >= 0xC0 && i != 0xD7 && i != 0xF7) || i == 0x83 || i == 0x8A || i == 0x8C ||
                               i == 0x8E || i == 0x9A || i == 0x9C || i == 0x9E || i == 0x9F || i == 0xAA ||
                               i == 0xB5 || i == 0xBA;
            m_word[i] = bAscii || bHigh;
        }
#endif
    }
    BOOL IsSingleByte() const { return m_bSingleByte; }
    char Fold(char c) const { return m_table[static_cast<unsigned char>(c)]; }
    bool IsWord(char c) const { return m_word[static_cast<unsigned char>(c)]; }
    void Lower(std::string& rText) const
    {
        if (rText.empty())
            return;
        if (m_bSingleByte)
        {
            for (char& c : rText)
                c = Fold(c);
            return;
        }
#ifdef _WIN32
        ::CharLowerBuffA(&rText[0], static_cast<DWORD>(rText.size()));
#else
        for (char& c : rText)
            c = Fold(c);
#endif
    }

private:
    char m_table[256];
    bool m_word[256];
    BOOL m_bSingleByte;
};

const CLowerCase& LowerCase()
{
    static const CLowerCase lower;
    return lower;
}

// The text with its '&' key markers left out ("&&" becomes one '&').
std::string WithoutMarkers(const char* p)
{
    std::string out;
    for (; *p != '\0'; ++p)
    {
        if (*p == '&')
        {
            if (p[1] != '&')
                continue;
            ++p;
        }
        out += *p;
    }
    return out;
}

// Reads the character at p, stepping over a key marker before it; FALSE at the end of the text.
inline bool NextShown(const char*& p, char& c)
{
    for (;;)
    {
        c = *p;
        if (c == '\0')
            return false;
        if (c == '&')
        {
            if (p[1] == '&')
            {
                p += 2;
                return true;
            }
            ++p;
            continue;
        }
        ++p;
        return true;
    }
}

} // namespace

CTextFinder::CTextFinder(LPCSTR lpszText, UINT nFlags) : m_nFlags(nFlags)
{
    if (lpszText == NULL)
        lpszText = "";
    m_needle = (nFlags & TFF_MARKERS) ? WithoutMarkers(lpszText) : std::string(lpszText);
    if (!(nFlags & TFF_MATCHCASE))
        LowerCase().Lower(m_needle);
}

BOOL CTextFinder::IsIn(LPCSTR lpszText) const
{
    if (m_needle.empty())
        return TRUE;
    int nEnd = 0;
    return lpszText != NULL && Find(lpszText, 0, &nEnd) >= 0;
}

int CTextFinder::Find(LPCSTR lpszText, int nFrom, int* pnEnd) const
{
    int nEnd = 0;
    if (pnEnd == NULL)
        pnEnd = &nEnd;
    if (lpszText == NULL || nFrom < 0)
        return -1;
    if (m_needle.empty())
    {
        *pnEnd = nFrom;
        return nFrom;
    }
    if (!LowerCase().IsSingleByte())
        return FindMultiByte(lpszText, nFrom, pnEnd);
    return FindSingleByte(lpszText, nFrom, pnEnd);
}

int CTextFinder::FindSingleByte(const char* pText, int nFrom, int* pnEnd) const
{
    const CLowerCase& lower = LowerCase();
    const bool bFold = !(m_nFlags & TFF_MATCHCASE);
    const bool bWhole = (m_nFlags & TFF_WHOLEWORD) != 0;
    const char* const needle = m_needle.data();
    const size_t nNeedle = m_needle.size();
    const char first = needle[0];
    const char* pStart = pText + nFrom;
    // Most texts hold no '&': they are compared byte by byte, as a text without markers.
    const bool bMarkers = (m_nFlags & TFF_MARKERS) != 0 && strchr(pStart, '&') != NULL;

    if (!bMarkers)
    {
        char prev = nFrom > 0 ? pStart[-1] : '\0';
        for (const char* p = pStart; *p != '\0'; prev = *p, ++p)
        {
            if ((bFold ? lower.Fold(*p) : *p) != first)
                continue;
            size_t i = 1;
            if (bFold)
                while (i < nNeedle && p[i] != '\0' && lower.Fold(p[i]) == needle[i])
                    ++i;
            else
                while (i < nNeedle && p[i] != '\0' && p[i] == needle[i])
                    ++i;
            if (i != nNeedle)
                continue;
            if (bWhole && ((prev != '\0' && lower.IsWord(prev)) || lower.IsWord(p[nNeedle])))
                continue;
            *pnEnd = static_cast<int>(p - pText + nNeedle);
            return static_cast<int>(p - pText);
        }
        return -1;
    }

    // Character by character as shown, a key marker left out.
    char prev = '\0';
    for (const char* p = pStart; *p != '\0';)
    {
        const char* q = p;
        char c;
        if (!NextShown(q, c))
            break;
        if ((bFold ? lower.Fold(c) : c) == first)
        {
            const char* r = q;
            size_t i = 1;
            char d;
            while (i < nNeedle && NextShown(r, d) && (bFold ? lower.Fold(d) : d) == needle[i])
                ++i;
            if (i == nNeedle)
            {
                const char* pAfter = r;
                char next = '\0';
                NextShown(pAfter, next);
                if (!bWhole || ((prev == '\0' || !lower.IsWord(prev)) && (next == '\0' || !lower.IsWord(next))))
                {
                    *pnEnd = static_cast<int>(r - pText);
                    return static_cast<int>(p - pText);
                }
            }
        }
        prev = c;
        p = q;
    }
    return -1;
}

int CTextFinder::FindMultiByte(const char* pText, int nFrom, int* pnEnd) const
{
    const CLowerCase& lower = LowerCase();
    const bool bMarkers = (m_nFlags & TFF_MARKERS) != 0;
    if (static_cast<size_t>(nFrom) > strlen(pText))
        return -1;
    m_scratch = bMarkers ? WithoutMarkers(pText + nFrom) : std::string(pText + nFrom);
    if (!(m_nFlags & TFF_MATCHCASE))
        lower.Lower(m_scratch);
    const std::string& text = m_scratch;
    const std::string& needle = m_needle;
    const bool bWhole = (m_nFlags & TFF_WHOLEWORD) != 0;
    // A lead byte counts as a letter: words of these code pages are not split at their characters.
    auto isWord = [&lower](char c) {
        return lower.IsWord(c) || ::IsDBCSLeadByte(static_cast<BYTE>(c));
    };
    char prev = nFrom > 0 && !bMarkers ? pText[nFrom - 1] : '\0';
    for (size_t i = 0; i + needle.size() <= text.size();)
    {
        const size_t nStep = ::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (text.compare(i, needle.size(), needle) == 0 &&
            (!bWhole || ((prev == '\0' || !isWord(prev)) &&
                         (i + needle.size() == text.size() || !isWord(text[i + needle.size()])))))
        {
            // Without markers the lowered text keeps the bytes' places; with them the place is of
            // the text without them, which only IsIn asks for.
            *pnEnd = nFrom + static_cast<int>(i + needle.size());
            return nFrom + static_cast<int>(i);
        }
        prev = text[i];
        i += nStep;
    }
    return -1;
}

int CTextFinder::Replace(LPCSTR lpszText, LPCSTR lpszWith, std::string& rResult) const
{
    if (m_needle.empty() || lpszText == NULL)
        return 0;
    if (lpszWith == NULL)
        lpszWith = "";
    int nEnd = 0;
    int nAt = Find(lpszText, 0, &nEnd);
    if (nAt < 0)
        return 0;
    // Written straight into rResult, whose buffer a caller's loop over many texts uses again.
    rResult.clear();
    int nReplaced = 0;
    int nFrom = 0;
    for (; nAt >= 0; nAt = Find(lpszText, nFrom, &nEnd))
    {
        rResult.append(lpszText + nFrom, static_cast<size_t>(nAt - nFrom));
        rResult += lpszWith;
        nFrom = nEnd;
        ++nReplaced;
    }
    rResult += lpszText + nFrom;
    return nReplaced;
}

int CDictionary::FindRow(LPCSTR lpszText, int nStartRow, BOOL bDown, int nRows) const
{
    return FindRow(CTextFinder(lpszText), nStartRow, bDown, nRows);
}

// Straight from the store. The rows visit the texts in sorted order, scattered in memory, so each
// row asks ahead for the texts of a later one.
int CDictionary::FindRow(const CTextFinder& finder, int nStartRow, BOOL bDown, int nRows, BOOL bSources) const
{
    using dictionary_detail::Prefetch;
    if (nRows > m_nShown)
        nRows = m_nShown;
    const UINT* pOrder = m_pOrder;
    const CTextArena& texts = m_store.Texts();
    const int nStep = bDown ? 1 : -1;
    const int nNear = 16 * nStep, nFar = 32 * nStep;
    for (int i = nStartRow + nStep; i >= 0 && i < nRows; i += nStep)
    {
        int nFarRow = i + nFar, nNearRow = i + nNear;
        if (nFarRow >= 0 && nFarRow < nRows && static_cast<int>(pOrder[nFarRow]) < m_nCount)
            Prefetch(&m_store.At(static_cast<int>(pOrder[nFarRow])));
        if (nNearRow >= 0 && nNearRow < nRows && static_cast<int>(pOrder[nNearRow]) < m_nCount)
        {
            const CStoredEntry& ahead = m_store.At(static_cast<int>(pOrder[nNearRow]));
            Prefetch(texts.GetPointer(ahead.source));
            Prefetch(texts.GetPointer(ahead.translation));
        }
        UINT nEntry = pOrder[i];
        if (static_cast<int>(nEntry) >= m_nCount)
            continue;
        const CStoredEntry& entry = m_store.At(static_cast<int>(nEntry));
        if ((bSources && finder.IsIn(texts.GetPointer(entry.source))) || finder.IsIn(texts.GetPointer(entry.translation)))
            return i;
    }
    return -1;
}
