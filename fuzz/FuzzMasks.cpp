// Fuzz target: a mask text and a file name (split at the first newline) for ParseMaskList and MatchMask.
#include "scan/CFolderWalker.h"

#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* pData, size_t nSize)
{
    const char* pBegin = reinterpret_cast<const char*>(pData);
    const char* pNewline = static_cast<const char*>(memchr(pBegin, '\n', nSize));
    size_t nMask = pNewline ? (size_t)(pNewline - pBegin) : nSize;
    CString strText(pBegin, (int)nMask);
    CString strName = pNewline ? CString(pNewline + 1, (int)(nSize - nMask - 1)) : CString("name.rc");

    CMaskList list;
    list.m_strText = strText;
    CFolderWalker::ParseMaskList(list);
    if (list.m_arrMasks.GetSize() > CMaskList::MAX_MASKS || list.m_strText.IsEmpty())
        abort();
    for (INT_PTR i = 0; i < list.m_arrMasks.GetSize(); ++i)
    {
        LPCSTR pszMask = list.m_arrMasks[i];
        BOOL bMatch = CFolderWalker::MatchMask(strName, pszMask);
        // "*" and "" match every name that is not empty.
        if ((*pszMask == '\0' || strcmp(pszMask, "*") == 0) && *(LPCSTR)strName != '\0' && !bMatch)
            abort();
    }
    // A name without wildcards always matches itself.
    LPCSTR pszName = strName;
    if (*pszName != '\0' && strpbrk(pszName, "*?") == NULL && !CFolderWalker::MatchMask(pszName, pszName))
        abort();
    CFolderWalker::MatchMask(strName, strText);

    CFolderWalker walker;
    walker.Start("", strText, TRUE);
    return 0;
}
