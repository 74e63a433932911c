// CFolderWalker: a pull iterator over the files of a folder tree, chosen by include and exclude masks.
#pragma once

#include "framework/Afx.h"

#include <set>
#include <utility>

// The masks of one part of a mask text, with the text they were parsed from.
struct CMaskList
{
    enum { MAX_MASKS = 50 }; // masks past this number are ignored
    CStringArray m_arrMasks;
    CString m_strText;
};

// A walk does not descend into linked folders (symbolic links, junctions and other reparse points)
// and lists no folder twice, however it is reached.
class CFolderWalker
{
public:
    CFolderWalker();
    ~CFolderWalker();

    // Prepares a walk of lpszFolder with the mask text ("include ! exclude"); lists nothing yet.
    void Start(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse);
    // 1 when a matching file was found (GetFilePath), 0 when the walk is over.
    int Next();

    // Folder being listed, always ending in the platform's separator.
    const CString& GetCurrentFolder() const { return m_strFolder; }
    // Name of the file Next found last.
    LPCSTR GetFileName() const { return m_findData.cFileName; }
    // Full path of the file Next found last.
    CString GetFilePath() const { return m_strFolder + m_findData.cFileName; }

    // Wildcard match of a file name against one mask: case-insensitive, '*' anchored on the
    // character after it, '?' one character.
    static BOOL MatchMask(LPCSTR lpszName, LPCSTR lpszMask);
    // Fills the list's masks from its text (blanks, ',' and ';' separate; quotes group).
    static void ParseMaskList(CMaskList& list);
    // Whether a folder found is a link to another one (a symbolic link, a junction or a mount point)
    // rather than a folder of its own that the system keeps as a reparse point (as cloud storage does).
    static BOOL IsLinkedFolder(const WIN32_FIND_DATA& data);

#ifdef _WIN32
    enum { SEPARATOR = '\\' };
#else
    enum { SEPARATOR = '/' };
#endif

private:
    CFolderWalker(const CFolderWalker&) = delete;
    CFolderWalker& operator=(const CFolderWalker&) = delete;

    BOOL IsWanted(LPCSTR lpszName) const;
    // FALSE when the folder was listed before in this walk; TRUE for a new one or one whose
    // identity cannot be read.
    BOOL MarkVisited(const CString& strFolder);
    void SortPushedFolders();
    void CloseFind();

    CString m_strFolder;          // folder being listed, with a trailing separator
    WIN32_FIND_DATA m_findData;   // last item found
    HANDLE m_hFind;               // INVALID_HANDLE_VALUE while no listing is open
    CMaskList m_include;
    BOOL m_bRecurse;
    CStringArray m_arrStack;      // folders still to visit, the next one on top
    int m_nStack;
    int m_nPushed;                // subfolders pushed while listing the current folder
    CMaskList m_exclude;
    std::set<std::pair<DWORD, ULONGLONG> > m_visited; // volume and file index of each folder listed
};
