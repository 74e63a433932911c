// CRecentFileList: add, remove, profile and the File menu's recent-file items.
#include "framework/docview/CRecentFileList.h"

#include <stdio.h>

#include "framework/windows/CWinApp.h"
#include "framework/docview/CCmdUI.h"

namespace {

// Keeps a most-recent-first list of paths, loads and stores it through the application profile,
// and writes it into a menu as numbered items. ReadList replaces the list in memory and WriteList
// stores it; Add and Remove change memory alone, so a change lasts once WriteList has run. A
// path's index fixes both its profile number (index + 1) and its command id (m_nStart + index).
const int kMaxDisplay = 40;   // longer paths are shortened in the menu

} // namespace

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize)
    : m_nStart(nStart), m_strSection(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nSize(nSize)
{
}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    if (lpszPathName == NULL || lpszPathName[0] == '\0' || m_nSize <= 0)
        return;
    // Copied before the erase below, since the caller may pass the text of an entry of this very
    // list.
    CString strPath(lpszPathName);
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].CompareNoCase(strPath) == 0) {
            m_files.erase(m_files.begin() + i);
            break;
        }
    }
    m_files.insert(m_files.begin(), strPath);
    // The oldest paths stand at the end, so those are the ones cut off.
    if (static_cast<int>(m_files.size()) > m_nSize)
        m_files.resize(m_nSize);
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_files.erase(m_files.begin() + nIndex);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        char entry[64];
        snprintf(entry, sizeof(entry), m_strEntryFormat, i + 1);
        CString strPath = pApp->GetProfileString(m_strSection, entry, "");
        // Empty slots are skipped, so later paths move up and an index may differ from the number
        // it was read under.
        if (!strPath.IsEmpty())
            m_files.push_back(strPath);
    }
}

void CRecentFileList::WriteList() const
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || m_nSize <= 0)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        char entry[64];
        snprintf(entry, sizeof(entry), m_strEntryFormat, i + 1);
        if (i < GetCount())
            pApp->WriteProfileString(m_strSection, entry, m_files[i]);
        else
            pApp->WriteProfileString(m_strSection, entry, NULL);
    }
}

// A path of 48 characters such as C:\Projects\Reports\Annual\Quarterly\summary.txt becomes
// C:\...\summary.txt, 18 characters. When the short form would save nothing, or the path has no
// backslash, it comes back whole.
CString CRecentFileList::GetDisplayName(const CString& strPath)
{
    if (strPath.GetLength() <= kMaxDisplay)
        return strPath;
    int nName = strPath.ReverseFind('\\');
    CString strName = nName >= 0 ? strPath.Mid(nName + 1) : strPath;
    int nRoot = strPath.Find('\\');
    CString strRoot = nRoot >= 0 ? strPath.Left(nRoot + 1) : CString();
    if (strRoot.GetLength() + 4 + strName.GetLength() >= strPath.GetLength())
        return strPath;
    return strRoot + "...\\" + strName;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) const
{
    HMENU hMenu = pCmdUI->m_hMenu;
    if (hMenu == NULL) {
        pCmdUI->Enable(GetCount() > 0);
        return;
    }
    // Remove the items the list wrote last time, then write the current ones at the same place.
    UINT nIndex = pCmdUI->m_nIndex;
    // Covers m_nSize ids, not the present count, because the list may have been longer at the last
    // update.
    for (int i = 0; i < m_nSize; ++i)
        ::DeleteMenu(hMenu, m_nStart + i, MF_BYCOMMAND);
    if (m_files.empty()) {
        ::InsertMenuA(hMenu, nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, m_nStart, "Recent File");
        pCmdUI->m_nIndex = nIndex;
        pCmdUI->m_bEnableChanged = TRUE;
        pCmdUI->m_bEnabled = FALSE;
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        // "&&" keeps an ampersand of the path from becoming a mnemonic.
        CString strName = GetDisplayName(m_files[i]);
        CString strItem;
        strItem.Format("&%d ", i + 1);
        for (int c = 0; c < strName.GetLength(); ++c) {
            if (strName[c] == '&')
                strItem += '&';
            strItem += strName[c];
        }
        ::InsertMenuA(hMenu, nIndex + i, MF_BYPOSITION | MF_STRING, m_nStart + i, strItem);
    }
    // With three files from position 5 the items stand at 5, 6 and 7, and the index is left at 7.
    pCmdUI->m_nIndex = nIndex + GetCount() - 1;
    pCmdUI->m_bEnableChanged = TRUE;
    pCmdUI->m_bEnabled = TRUE;
}
