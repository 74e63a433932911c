// The tests' files: a private temporary folder removed with all it holds, and reading and writing a file's bytes.
#include "TestFolder.h"

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <sstream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Works from the bottom up, since a folder can only be removed once it is empty. Files and links
// go during the listing; subfolders are collected and entered after the search is closed, so no
// search handle stays open across the recursion. Failures are passed over and the rest is still
// tried.
void RemoveTree(const std::string& folder)
{
    const char sep = CTestFolder::Separator();
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + sep + "*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        std::vector<std::string> folders;
        do {
            // Following ".." would lead the removal out of the folder and into its parent.
            if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0)
                continue;
            std::string child = folder + sep + data.cFileName;
            // This has to come before the folder test: a link to a folder carries both attributes,
            // and entering it would delete the files it leads to.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // A link goes as a link; what it leads to is left as it is.
                if (!::RemoveDirectoryA(child.c_str()))
                    ::DeleteFileA(child.c_str());
                continue;
            }
            // A read-only file or folder of a test must not keep the folder alive.
            ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            // Uses the attributes from the listing, which the reset above does not alter.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                folders.push_back(child);
            else
                ::DeleteFileA(child.c_str());
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
        for (const std::string& child : folders)
            RemoveTree(child);
    }
    ::RemoveDirectoryA(folder.c_str());
}

} // namespace

// An empty file and an unreadable one give the same result; CTestFolder::Read tells them apart.
std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    FILE* pFile = fopen(path.c_str(), "rb");
    if (pFile == NULL)
        return bytes;
    char buf[4096];
    size_t n;
    // Reads until fread returns 0. A file of 10000 bytes comes in as 4096, 4096 and 1808; passing
    // n keeps zero bytes in the data.
    while ((n = fread(buf, 1, sizeof(buf), pFile)) > 0)
        bytes.append(buf, n);
    fclose(pFile);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* pFile = fopen(path.c_str(), "wb");
    if (pFile == NULL)
        return false;
    // The result is held back so that the file is closed after a short write too.
    bool bOk = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // fclose stands first so that it always runs. It also flushes buffered bytes, so a full disk
    // may show up only here.
    return fclose(pFile) == 0 && bOk;
}

// True for a folder as well, since any readable attributes count.
BOOL FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> IniKeysOf(const std::string& text, const std::string& section)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        // Text with CRLF line ends keeps the '\r' after getline, and "[name]\r" would not match
        // the section.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // The header must match exactly, including case. Any other line starting with '[' ends
            // the section.
            inSection = line == "[" + section + "]";
            continue;
        }
        size_t equals = line.find('=');
        // The first '=' ends the key, so "a=b=c" gives "a". Blanks are kept.
        if (inSection && equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
    }
    return keys;
}

CTestFolder::CTestFolder()
{
    // Shared by all folders of the process, so two alive at once get different names; the process
    // id separates test programs running side by side.
    static int s_nSerial = 0;
    char szBase[MAX_PATH + 1] = "";
    DWORD n = ::GetTempPathA(MAX_PATH, szBase);
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small; both
    // fall back to the current folder.
    std::string base = (n > 0 && n < MAX_PATH) ? std::string(szBase, n) : std::string(".");
    if (base.back() != Separator())
        base += Separator();
    for (int nTry = 0; nTry < 1000; ++nTry) {
        char szName[64];
        snprintf(szName, sizeof(szName), "tarvolen-test-%lu-%d", (unsigned long)::GetCurrentProcessId(), ++s_nSerial);
        // Creation fails when the name is taken, perhaps by an earlier run, and the next serial is
        // tried. The folder is therefore always a new one. After 1000 failures m_root stays empty.
        if (::CreateDirectoryA((base + szName).c_str(), NULL)) {
            m_root = base + szName;
            break;
        }
    }
}

CTestFolder::~CTestFolder()
{
#ifdef _WIN32
    // Unload the profiles of the folder from the private profile cache before they are deleted.
    ::WritePrivateProfileStringA(NULL, NULL, NULL, NULL);
#endif
    // With an empty root, RemoveTree would start listing at the root of the drive.
    if (!m_root.empty())
        RemoveTree(m_root);
}

char CTestFolder::Separator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string CTestFolder::Path(const std::string& relative) const
{
    std::string path = relative;
    std::replace(path.begin(), path.end(), '/', Separator());
    return m_root + Separator() + path;
}

std::string CTestFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    std::string path = Path(relative);
    // fopen creates no folders, so those on the way must exist first.
    MakeParents(path);
    WriteFileBytes(path, bytes);
    return path;
}

std::string CTestFolder::MakeFolder(const std::string& relative) const
{
    std::string path = Path(relative);
    // MakeParents creates what stands before each separator, so the added one makes it create the
    // last folder too.
    MakeParents(path + Separator());
    return path;
}

std::string CTestFolder::Read(const std::string& relative) const
{
    std::string path = Path(relative);
    // Opened once just to tell a missing file from an empty one.
    FILE* pFile = fopen(path.c_str(), "rb");
    if (pFile == NULL)
        return "<missing>";
    fclose(pFile);
    return ReadFileBytes(path);
}

BOOL CTestFolder::MakeLink(const std::string& relative, const std::string& target, BOOL bFolder) const
{
    std::string path = Path(relative);
    MakeParents(path);
    std::string to = target;
    std::replace(to.begin(), to.end(), '/', Separator());
#ifdef _WIN32
    // Wine resolves a relative target against the wrong folder: the link gets the full path.
    std::string full = path.substr(0, path.rfind(Separator()) + 1) + to;
    char szFull[MAX_PATH];
    if (::GetFullPathNameA(full.c_str(), MAX_PATH, szFull, NULL) == 0)
        return FALSE;
    return ::CreateSymbolicLinkA(path.c_str(), szFull, bFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) != 0;
#else
    (void)bFolder;
    return symlink(to.c_str(), path.c_str()) == 0;
#endif
}

std::vector<std::string> CTestFolder::Names() const
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((m_root + Separator() + "*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
                names.push_back(data.cFileName);
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    // The order of a listing depends on the file system; sorting lets tests compare the whole
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

void CTestFolder::MakeParents(const std::string& path) const
{
    // Starts behind the separator that follows the root. For "a/b/c.txt" it creates a, then a/b,
    // and leaves c.txt alone. Folders that already exist make the call fail, which is ignored.
    for (size_t i = m_root.size() + 1; i < path.size(); ++i)
        if (path[i] == Separator())
            ::CreateDirectoryA(path.substr(0, i).c_str(), NULL);
}
