// CRecentFileList: the most recently used files, kept in the application profile and shown in the File menu.
#pragma once

#include <vector>

#include "framework/base/CString.h"

class CCmdUI;

class CRecentFileList
{
public:
    // The entries are kept under lpszSection as lpszEntryFormat with the number 1..nSize
    // ("File%d").
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const CString& operator[](int nIndex) const { return m_files[nIndex]; }

    // Puts the file first; an entry for the same file (letter case ignored) moves up.
    void Add(LPCSTR lpszPathName);
    void Remove(int nIndex);
    void ReadList();
    void WriteList() const;

    // Replaces the menu items of the list (from pCmdUI's position on) by the current entries,
    // "&1 name" ..., or by the grayed placeholder "Recent File" when the list is empty; leaves
    // pCmdUI at the last item it wrote.
    void UpdateMenu(CCmdUI* pCmdUI) const;
    // How an entry is shown in the menu: the path, shortened to the folder's start and the name
    // when it is long.
    static CString GetDisplayName(const CString& strPath);

private:
    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_files;
};
