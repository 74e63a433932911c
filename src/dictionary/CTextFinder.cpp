// CTextFinder: the case-folded search of Find, and CDictionary::FindRow over the rows shown.
#include "dictionary/CTextFinder.h"

#include "dictionary/CDictionary.h"
#include "dictionary/Prefetch.h"

namespace
{

// Lower case of the system code page, byte by byte where the code page has one byte a character.
class CLowerCase
{
public:
    CLowerCase()
    {
        CPINFO info;
        m_bSingleByte = ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        m_table[0] = 0;
#ifdef _WIN32
        for (int i = 1; i < 256; ++i)
            m_table[i] = static_cast<char>(i);
        ::CharLowerBuffA(m_table + 1, 255);
#else
        for (int i = 1; i < 256; ++i)
            m_table[i] = CString::ToLowerChar(static_cast<char>(i));
#endif
    }
    BOOL IsSingleByte() const { return m_bSingleByte; }
    char Fold(char c) const { return m_table[static_cast<unsigned char>(c)]; }
    void Lower(LPCSTR lpsz, std::string& rOut) const
    {
        rOut.assign(lpsz);
        if (rOut.empty())
            return;
        if (m_bSingleByte)
        {
            for (char& c : rOut)
                c = Fold(c);
            return;
        }
#ifdef _WIN32
        ::CharLowerBuffA(&rOut[0], static_cast<DWORD>(rOut.size()));
#else
        for (char& c : rOut)
            c = Fold(c);
#endif
    }

private:
    char m_table[256];
    BOOL m_bSingleByte;
};

const CLowerCase& LowerCase()
{
    static const CLowerCase lower;
    return lower;
}

} // namespace

CTextFinder::CTextFinder(LPCSTR lpszText)
{
    LowerCase().Lower(lpszText != NULL ? lpszText : "", m_needle);
}

BOOL CTextFinder::IsIn(LPCSTR lpszText) const
{
    const std::string& needle = m_needle;
    if (needle.empty())
        return TRUE;
    const CLowerCase& lower = LowerCase();
    if (lower.IsSingleByte())
    {
        const char first = needle[0];
        const size_t nRest = needle.size() - 1;
        for (const char* p = lpszText; *p != '\0'; ++p)
        {
            if (lower.Fold(*p) != first)
                continue;
            size_t i = 0;
            while (i < nRest && p[i + 1] != '\0' && lower.Fold(p[i + 1]) == needle[i + 1])
                ++i;
            if (i == nRest)
                return TRUE;
        }
        return FALSE;
    }
    lower.Lower(lpszText, m_scratch);
    const std::string& text = m_scratch;
    for (size_t i = 0; i + needle.size() <= text.size();)
    {
        if (text.compare(i, needle.size(), needle) == 0)
            return TRUE;
        i += ::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return FALSE;
}

// Straight from the store. The rows visit the texts in sorted order, scattered in memory, so each
// row asks ahead for the texts of a later one.
int CDictionary::FindRow(LPCSTR lpszText, int nStartRow, BOOL bDown, int nRows) const
{
    using dictionary_detail::Prefetch;
    if (nRows > m_nShown)
        nRows = m_nShown;
    const CTextFinder finder(lpszText);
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
        if (finder.IsIn(texts.GetPointer(entry.source)) || finder.IsIn(texts.GetPointer(entry.translation)))
            return i;
    }
    return -1;
}
