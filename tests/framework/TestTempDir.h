// A private temporary folder for file tests, made and removed through the Win32 calls (or the shim).
#pragma once

#include "framework/base/Afx.h"

#include <stdio.h>
#include <string>

#ifdef _WIN32
// It is a literal and not a variable so that it can be joined to others, as in "sub" TEST_SEP
// "moved".
#define TEST_SEP "\\"
#else
#define TEST_SEP "/"
#endif

// Owns one folder from construction to destruction. An empty path means that none was made, which
// callers must check before using it.
class CTestTempDir {
public:
    CTestTempDir()
    {
        char base[MAX_PATH];
        DWORD n = GetTempPathA(MAX_PATH, base);
        std::string root = (n > 0 && n < MAX_PATH) ? std::string(base) : std::string(".");
        // Adds the separator only when it is missing.
        if (root.back() != TEST_SEP[0])
            root += TEST_SEP;
        static int s_nCounter = 0;
        // Creating the folder is also the test for a free name: a name already taken makes the
        // call fail, and the next round tries another number.
        for (int i = 0; i < 1000; i++) {
            char name[64];
            snprintf(name, sizeof(name), "tarvolen-test-%lu-%d", (unsigned long)GetTickCount(), s_nCounter++);
            m_path = root + name;
            if (CreateDirectoryA(m_path.c_str(), NULL))
                return;
        }
        m_path.clear();
    }
    ~CTestTempDir()
    {
        if (!m_path.empty())
            RemoveTree(m_path);
    }

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + TEST_SEP + name; }

    // Writes bytes to a file of this folder, replacing it.
    bool WriteFileBytes(const std::string& name, const std::string& bytes) const
    {
        FILE* f = fopen((*this / name).c_str(), "wb");
        if (f == NULL)
            return false;
        // The file is closed even after a short write, and a failed close counts as a failure too.
        bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return fclose(f) == 0 && ok;
    }
    // The bytes of a file of this folder ("<missing>" when it cannot be read).
    std::string ReadFileBytes(const std::string& name) const
    {
        FILE* f = fopen((*this / name).c_str(), "rb");
        if (f == NULL)
            return "<missing>";
        std::string s;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
            s.append(buf, n);
        fclose(f);
        return s;
    }

private:
    // Empties the folder depth first, because only an empty folder can be removed.
    static void RemoveTree(const std::string& dir)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + TEST_SEP "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                // Following these two entries would recurse without end or climb into the parent
                // folder.
                if (name == "." || name == "..")
                    continue;
                std::string full = dir + TEST_SEP + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &fd));
            // The search is closed first, as an open one can keep the folder from being removed.
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }

    std::string m_path;
};
