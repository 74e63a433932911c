// read-every-file: walks a folder tree and reads every file with the bare kernel calls, one after
// the other; the tarvol benchmark prints its time as the floor that any scan of the tree stands on.
#include "framework/Afx.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{

#ifdef _WIN32
const char SEPARATOR = '\\';
#else
const char SEPARATOR = '/';
#endif

char g_buffer[64 * 1024];

void ReadTree(const std::string& folder, unsigned long long& rnBytes, int& rnFiles)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + SEPARATOR + "*.*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> folders;
    do
    {
        std::string path = folder + SEPARATOR + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
                folders.push_back(path);
            continue;
        }
        HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile == INVALID_HANDLE_VALUE)
            continue;
        DWORD dwRead;
        while (::ReadFile(hFile, g_buffer, sizeof(g_buffer), &dwRead, NULL) && dwRead > 0)
            rnBytes += dwRead;
        ::CloseHandle(hFile);
        ++rnFiles;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    for (const std::string& sub : folders)
        ReadTree(sub, rnBytes, rnFiles);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: read-every-file FOLDER\n");
        return 2;
    }
    unsigned long long nBytes = 0;
    int nFiles = 0;
    ReadTree(argv[1], nBytes, nFiles);
    printf("%d files, %llu bytes\n", nFiles, nBytes);
    return 0;
}
