// TestTree: a private temporary folder for a test, with helpers to build files and folders in it.
#pragma once

#include "framework/base/Afx.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

class CTestTree
{
public:
    CTestTree()
    {
        static int s_nSerial = 0;
        char szBase[MAX_PATH + 1] = "";
#ifdef _WIN32
        ::GetTempPathA(MAX_PATH, szBase);
        DWORD dwProcess = ::GetCurrentProcessId();
#else
        const char* pszTmp = getenv("TMPDIR");
        snprintf(szBase, sizeof(szBase), "%s/", pszTmp && *pszTmp ? pszTmp : "/tmp");
        DWORD dwProcess = (DWORD)getpid();
#endif
        for (int nTry = 0; nTry < 1000; ++nTry)
        {
            CString strRoot;
            strRoot.Format("%starvolen-test-%lu-%d", szBase, (unsigned long)dwProcess, ++s_nSerial);
            if (::CreateDirectoryA(strRoot, NULL))
            {
                m_strRoot = strRoot;
                break;
            }
        }
    }
    ~CTestTree()
    {
        if (!m_strRoot.IsEmpty())
            RemoveTree(m_strRoot);
    }

    static char Separator()
    {
#ifdef _WIN32
        return '\\';
#else
        return '/';
#endif
    }

    // The root folder, without a trailing separator.
    const CString& Root() const { return m_strRoot; }

    // Full path of a relative path written with '/' separators.
    CString Path(const char* pszRelative) const
    {
        CString str = m_strRoot;
        str += Separator();
        CString strRelative(pszRelative);
        strRelative.Replace('/', Separator());
        return str + strRelative;
    }

    // Writes the bytes to the relative path, creating the folders on the way.
    CString WriteFile(const char* pszRelative, const std::string& bytes) const
    {
        CString strPath = Path(pszRelative);
        MakeParents(strPath);
        FILE* pFile = fopen(strPath, "wb");
        if (pFile != NULL)
        {
            fwrite(bytes.data(), 1, bytes.size(), pFile);
            fclose(pFile);
        }
        return strPath;
    }

    CString MakeFolder(const char* pszRelative) const
    {
        CString strPath = Path(pszRelative);
        MakeParents(strPath + Separator());
        return strPath;
    }

    static std::string ReadFile(const char* pszPath)
    {
        std::string bytes;
        FILE* pFile = fopen(pszPath, "rb");
        if (pFile == NULL)
            return bytes;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), pFile)) > 0)
            bytes.append(buf, n);
        fclose(pFile);
        return bytes;
    }

    // Makes a symbolic link at the relative path to the target as written ("." , "..", "a/b");
    // FALSE where links cannot be made (a Windows account without the right).
    BOOL MakeLink(const char* pszRelative, const char* pszTarget, BOOL bFolder) const
    {
        CString strPath = Path(pszRelative);
        MakeParents(strPath);
        CString strTarget(pszTarget);
        strTarget.Replace('/', Separator());
#ifdef _WIN32
        // Wine resolves a relative target against the wrong folder: the link gets the full path.
        CString strFull = strPath.Left(strPath.ReverseFind(Separator()) + 1) + strTarget;
        char szFull[MAX_PATH];
        if (::GetFullPathNameA(strFull, MAX_PATH, szFull, NULL) == 0)
            return FALSE;
        return ::CreateSymbolicLinkA(strPath, szFull, bFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) != 0;
#else
        (void)bFolder;
        return symlink(strTarget, strPath) == 0;
#endif
    }

    static BOOL Exists(const char* pszPath)
    {
        return ::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
    }

private:
    void MakeParents(const CString& strPath) const
    {
        for (int i = m_strRoot.GetLength() + 1; i < strPath.GetLength(); ++i)
            if (strPath[i] == Separator())
                ::CreateDirectoryA(strPath.Left(i), NULL);
    }

    static void RemoveTree(const CString& strFolder)
    {
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA(strFolder + Separator() + "*", &data);
        if (hFind != INVALID_HANDLE_VALUE)
        {
            std::vector<CString> folders;
            do
            {
                if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0)
                    continue;
                CString strChild = strFolder + Separator() + data.cFileName;
                // A linked folder goes as a link; what it leads to is not emptied.
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                {
                    if (!::RemoveDirectoryA(strChild))
                        ::DeleteFileA(strChild);
                }
                else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    folders.push_back(strChild);
                else
                    ::DeleteFileA(strChild);
            } while (::FindNextFileA(hFind, &data));
            ::FindClose(hFind);
            for (const CString& strChild : folders)
                RemoveTree(strChild);
        }
        ::RemoveDirectoryA(strFolder);
    }

    CString m_strRoot;
};
