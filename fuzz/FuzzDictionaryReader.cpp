// Fuzz target: any bytes as a dictionary file, read by Load and by both merges, then written and read back.
#include "dictionary/CDictionary.h"
#include "FuzzFile.h"

#include <stdlib.h>

namespace
{

void CheckInvariants(const CDictionary& dict)
{
    // Reading each entry and row below reaches past the arrays, for the sanitizer, if they are short.
    if (dict.GetCount() != dict.GetTable().GetCount() || dict.GetShownCount() != dict.GetCount())
        abort();
    for (int i = 0; i < dict.GetCount(); ++i)
    {
        CString strValue;
        if (!dict.GetTable().Lookup(dict.GetSource(i), strValue) || strValue != dict.GetTranslation(i))
            abort();
        if (dict.GetEntryAtRow(i) < 0 || dict.GetEntryAtRow(i) >= dict.GetCount())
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
            if (again.GetCount() != dict.GetCount())
                abort();
            for (int i = 0; i < dict.GetCount(); ++i)
            {
                CString strValue;
                if (!again.GetTable().Lookup(dict.GetSource(i), strValue) ||
                    strValue != dict.GetTranslation(i))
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
        if (!merged.GetTable().Lookup("Close", strValue) || strValue != "Fermer")
            abort();
    }
    return 0;
}
