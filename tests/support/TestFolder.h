// The tests' files: a private temporary folder removed with all it holds, and reading and writing a file's bytes.
#pragma once

#include "framework/base/Afx.h"

#include <string>
#include <vector>

// The path separator as a string literal, for paths written out in tests.
#ifdef _WIN32
#define TEST_SEP "\\"
#else
#define TEST_SEP "/"
#endif

// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes the bytes to a file as they are, replacing it; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
BOOL FileExists(const std::string& path);
// The key names of one INI section, in file order.
std::vector<std::string> IniKeysOf(const std::string& text, const std::string& section);

// A folder of its own under the system's temporary folder, made by the constructor and removed with
// everything in it (read-only files too; a linked folder goes as a link) by the destructor. Paths
// inside it are written with '/' and given back with the system's separator.
class CTestFolder
{
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    static char Separator();

    // The folder, without a trailing separator; empty when it could not be made.
    const std::string& Root() const { return m_root; }
    // The full path of a relative path.
    std::string Path(const std::string& relative) const;
    // Writes the bytes to the relative path, making the folders on the way; the full path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    // Makes the folder at the relative path with the folders on the way; the full path.
    std::string MakeFolder(const std::string& relative) const;
    // The bytes of a file of this folder ("<missing>" when it cannot be read).
    std::string Read(const std::string& relative) const;
    // Makes a symbolic link at the relative path to the target as written ("." , "..", "a/b");
    // FALSE where links cannot be made (a Windows account without the right).
    BOOL MakeLink(const std::string& relative, const std::string& target, BOOL bFolder) const;
    // The names in the folder itself, sorted.
    std::vector<std::string> Names() const;

private:
    void MakeParents(const std::string& path) const;

    std::string m_root;
};
