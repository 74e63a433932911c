// CMemoryFileList: reads and writes the memory's files in the profile.
#include "app/CMemoryFileList.h"

#include <stdio.h>

#include "settings/Profile.h"

namespace {

const char kSection[] = "Memory";

CString FileKey(int nIndex)
{
    char key[32];
    snprintf(key, sizeof(key), "File%d", nIndex + 1);
    return key;
}

} // namespace

std::vector<CString> CMemoryFileList::Load()
{
    std::vector<CString> arrFiles;
    int nCount = ProfileGetInt(kSection, "Count", 0);
    for (int i = 0; i < nCount; ++i) {
        CString strPath = ProfileGetString(kSection, FileKey(i), "");
        strPath.TrimLeft();
        strPath.TrimRight();
        if (!strPath.IsEmpty() && !Contains(arrFiles, strPath))
            arrFiles.push_back(strPath);
    }
    return arrFiles;
}

BOOL CMemoryFileList::Save(const std::vector<CString>& arrFiles)
{
    int nOld = ProfileGetInt(kSection, "Count", 0);
    BOOL bOk = ProfileWriteInt(kSection, "Count", static_cast<int>(arrFiles.size()));
    for (size_t i = 0; i < arrFiles.size(); ++i)
        bOk = ProfileWriteString(kSection, FileKey(static_cast<int>(i)), arrFiles[i]) && bOk;
    // Keys of a longer list before go, so that the file does not keep paths the user removed.
    for (int i = static_cast<int>(arrFiles.size()); i < nOld; ++i)
        ProfileWriteString(kSection, FileKey(i), NULL);
    return bOk;
}

BOOL CMemoryFileList::Contains(const std::vector<CString>& arrFiles, LPCSTR lpszPath)
{
    for (const CString& strFile : arrFiles) {
        if (strFile.CompareNoCase(lpszPath) == 0)
            return TRUE;
    }
    return FALSE;
}
