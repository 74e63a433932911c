// Where a large XML document is split into parts.
#include "exchange/XmlParts.h"

#include <string.h>

namespace exchange_detail
{
// Cuts a document in memory into byte ranges for separate parsing, and checks which elements are
// open at a cut. Cuts come from a plain byte search, so a match inside a comment counts too. Each
// range runs from one returned offset to the next.
std::vector<size_t> FindPartStarts(const char* pData, size_t nLength, const char* pszElement)
{
    std::vector<size_t> starts(1, 0);
    const unsigned nParts = ThreadCount(nLength, kMinXmlPart);
    if (nParts < 2)
        return starts;
    const size_t nName = strlen(pszElement);
    for (unsigned k = 1; k < nParts; k++)
    {
        size_t i = nLength / nParts * k;
        // An earlier match may lie beyond this share; searching from one byte after it keeps the
        // offsets strictly rising.
        if (i <= starts.back())
            i = starts.back() + 1;
        size_t nStart = 0;
        while (i + nName + 1 < nLength)
        {
            const char* p = static_cast<const char*>(memchr(pData + i, '<', nLength - i));
            if (p == NULL)
                break;
            i = static_cast<size_t>(p - pData);
            if (i + nName + 1 >= nLength)
                break;
            // The name must end here, so that "tu" does not match "<tuv".
            const char c = p[nName + 1];
            if (memcmp(p + 1, pszElement, nName) == 0 &&
                (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/'))
            {
                nStart = i;
                break;
            }
            i++;
        }
        // Searches start past 0, so 0 means no match; later shares would find none either.
        if (nStart == 0)
            break;
        starts.push_back(nStart);
    }
    starts.push_back(nLength);
    return starts;
}

BOOL OpenElementsAre(const std::vector<std::string>& open, std::initializer_list<const char*> names)
{
    if (open.size() != names.size())
        return FALSE;
    size_t k = 0;
    for (const char* pszName : names)
    {
        const std::string& strName = open[k++];
        const size_t nColon = strName.find(':');
        // For "x:file" the comparison starts at index 2.
        if (strName.compare(nColon == std::string::npos ? 0 : nColon + 1, std::string::npos, pszName) != 0)
            return FALSE;
    }
    return TRUE;
}
} // namespace exchange_detail
