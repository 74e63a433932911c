// Test helpers: a private temporary folder, removed with its content, and reading a file's text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The full path of name inside the folder.
    std::string File(const char* name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
// Writes text to a file as it is; FALSE on failure.
bool WriteFileText(const std::string& path, const std::string& text);
BOOL FileExists(const std::string& path);
// The key names of one INI section, in file order.
std::vector<std::string> IniKeysOf(const std::string& text, const std::string& section);
