// TColumnWidthList: parsing and writing the comma-separated width list of the profile.
#include "tablegrid/TColumnWidthList.h"

#include <stdio.h>

// Converts between the profile text and the word array, with m_strText holding the text last
// parsed or formatted. Format returns a reference to that member, so the next Parse or Format
// changes what the caller sees.
BOOL TColumnWidthList::Parse(const char* pszText)
{
    RemoveAll();
    m_strText = pszText != NULL ? pszText : "";
    const char* p = m_strText;
    while (*p != '\0' && *p != ',') {
        unsigned long nValue = 0;
        int nDigits = 0;
        while (*p == ' ' || *p == '\t')
            p++;
        for (; *p >= '0' && *p <= '9'; p++, nDigits++) {
            nValue = nValue * 10 + static_cast<unsigned long>(*p - '0');
            // Stopping at the first value above 65535 keeps the multiplication from overflowing:
            // 70000 leaves the loop at its fifth digit and is rejected below.
            if (nValue > 0xFFFF)
                break;
        }
        if (nDigits == 0 || nValue == 0 || nValue > 0xFFFF) {
            RemoveAll();
            return FALSE;
        }
        Add(static_cast<WORD>(nValue));
        while (*p != '\0' && *p != ',')
            p++;   // what follows the digits of an item does not count
        if (*p == ',')
            p++;
    }
    return TRUE;
}

const CString& TColumnWidthList::Format()
{
    m_strText.Empty();
    char szItem[16];
    for (INT_PTR i = 0; i < GetSize(); i++) {
        snprintf(szItem, sizeof(szItem), "%d,", static_cast<int>(GetAt(i)));
        m_strText += szItem;
    }
    if (!m_strText.IsEmpty())
        m_strText = m_strText.Left(m_strText.GetLength() - 1);
    return m_strText;
}
