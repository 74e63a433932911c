// FuzzFile: writes a fuzz input to a private file, for the code under test to open by path.
#pragma once

#include <stdio.h>
#include <string>
#include <unistd.h>

inline std::string WriteFuzzFile(const char* pszKind, const unsigned char* pData, size_t nSize)
{
    static std::string s_path;
    if (s_path.empty())
    {
        const char* pszTmp = getenv("TMPDIR");
        s_path = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/tarvolen-fuzz-" + pszKind + "-" +
                 std::to_string(getpid());
    }
    FILE* pFile = fopen(s_path.c_str(), "wb");
    if (pFile != NULL)
    {
        fwrite(pData, 1, nSize, pFile);
        fclose(pFile);
    }
    return s_path;
}
