// CMemoryFileList: the files of the translation memory as the profile keeps them.
#pragma once

#include "framework/base/CString.h"

#include <vector>

// The list lives in the application profile, section "Memory": "Count", then "File1" .. "FileN" in
// the memory's order. A path is given once: a second one that differs only in letter case is the
// same file on Windows and is left out.
class CMemoryFileList
{
public:
    static std::vector<CString> Load();
    // FALSE when the profile could not be written.
    static BOOL Save(const std::vector<CString>& arrFiles);

    // Whether the list holds the path (letter case ignored).
    static BOOL Contains(const std::vector<CString>& arrFiles, LPCSTR lpszPath);
};
