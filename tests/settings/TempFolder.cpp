// Test helpers: a private temporary folder, removed with its content, and reading a file's text.
#include "TempFolder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Gives a test a folder of its own and helpers to inspect the files in it. The constructor tries
// new names until it has created a folder that did not exist before; the destructor empties the
// profile cache first and then deletes the tree from the innermost content outwards. The file
// helpers work on raw bytes, so line ends stay as they are on disk. IniKeysOf parses text that was
// already read and therefore copes with CR LF itself.
void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = path + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
}

} // namespace

TempFolder::TempFolder()
{
    // Shared by the TempFolder objects of the process, so two folders made within the same clock
    // tick still get different names.
    static unsigned counter = 0;
    char base[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, base);
    std::string root(base, n);
    // GetTempPathA ends the path with a backslash and name begins with one; dropping the first
    // avoids a doubled separator.
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    for (;;) {
        char name[64];
        snprintf(name, sizeof(name), "\\tarvolen-settings-%lu-%u-%lu",
                 static_cast<unsigned long>(GetCurrentProcessId()), ++counter,
                 static_cast<unsigned long>(GetTickCount()));
        m_path = root + name;
        // Fails if the name is already taken; the loop then goes on with the next counter value.
        if (CreateDirectoryA(m_path.c_str(), NULL))
            break;
    }
}

TempFolder::~TempFolder()
{
    // Unload the files from the private profile cache before they are deleted.
    WritePrivateProfileStringA(NULL, NULL, NULL, NULL);
    RemoveTree(m_path);
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

BOOL FileExists(const std::string& path)
{
    // Also true for a folder, since attributes can be read for both.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> IniKeysOf(const std::string& text, const std::string& section)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        // The text may come from a binary read, where getline leaves the CR of a CR LF pair;
        // "[Sample]\r" would not match the header below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Each header decides anew, so the next section's header ends the wanted one. The
            // comparison is exact, including upper and lower case.
            inSection = line == "[" + section + "]";
            continue;
        }
        size_t equals = line.find('=');
        if (inSection && equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
    }
    return keys;
}
