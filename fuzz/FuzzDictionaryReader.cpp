// Fuzz target: any bytes as a dictionary file, read by Load and by both merges, then written and read back.
#include "dictionary/CDictionary.h"
#include "FuzzFile.h"

#include <stdlib.h>

namespace
{

void CheckInvariants(const CDictionary& dict)
{
    if (dict.m_nCount != dict.m_mapTranslations.GetCount() || dict.m_nShown != dict.m_nCount ||
        dict.m_arrSource.GetSize() < dict.m_nCount || dict.m_arrTranslation.GetSize() < dict.m_nCount)
        abort();
    for (int i = 0; i < dict.m_nCount; ++i)
    {
        CString strValue;
        if (!dict.m_mapTranslations.Lookup(dict.m_arrSource[i], strValue) || strValue != dict.m_arrTranslation[i])
            abort();
        if (dict.m_arrOrder[i] >= (UINT)dict.m_nCount)
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* pData, size_t nSize)
{
    std::string path = WriteFuzzFile("dict", pData, nSize);

    CDictionary dict;
    if (dict.Load(path.c_str()))
    {
        CheckInvariants(dict);
        // What was read must survive a write and a second read unchanged.
        std::string copy = path + ".out";
        if (dict.Save(copy.c_str()))
        {
            CDictionary again;
            if (!again.Load(copy.c_str()))
                abort();
            CheckInvariants(again);
            if (again.m_nCount != dict.m_nCount)
                abort();
            for (int i = 0; i < dict.m_nCount; ++i)
            {
                CString strValue;
                if (!again.m_mapTranslations.Lookup(dict.m_arrSource[i], strValue) ||
                    strValue != dict.m_arrTranslation[i])
                    abort();
            }
        }
        remove(copy.c_str());
    }

    const UINT flagSets[] = { DRF_ADD | DRF_NEW_UNTRANSLATED, DRF_REPLACE | DRF_FILL_EMPTY_ONLY };
    for (UINT nFlags : flagSets)
    {
        CDictionary merged;
        merged.AppendEntry("Open");
        merged.AppendEntry("Close");
        merged.SetTranslation(1, "Fermer");
        merged.MergeFile(path.c_str(), nFlags);
        CheckInvariants(merged);
        CString strValue;
        // An existing translation is never overwritten by either merge.
        if (!merged.m_mapTranslations.Lookup("Close", strValue) || strValue != "Fermer")
            abort();
    }
    return 0;
}
