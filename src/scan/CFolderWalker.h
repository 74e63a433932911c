// CFolderWalker: a pull iterator over the files of a folder tree, chosen by include and exclude masks.
#pragma once

#include "framework/base/Afx.h"
#include "scan/ScanContents.h"

#include <set>
#include <utility>
#include <vector>

// The masks of one part of a mask text, with the text they were parsed from.
struct CMaskList
{
    enum { MAX_MASKS = 50 }; // masks past this number are ignored
    CStringArray m_arrMasks;
    CString m_strText;
};

// A walk does not descend into linked folders (symbolic links, junctions and other reparse points)
// and lists no folder twice, however it is reached. A folder that cannot be listed is not passed over
// in silence: Next names it. On Windows the walk uses the wide calls, so that it reaches every name
// the file system holds and paths longer than MAX_PATH.
class CFolderWalker
{
public:
    enum
    {
        WALK_DONE = 0,       // the walk is over
        WALK_FILE = 1,       // a matching file: GetFilePath
        WALK_NOT_LISTED = -1 // a folder that cannot be listed: GetFilePath names it, GetError says why
    };

    CFolderWalker();
    ~CFolderWalker();

    // Prepares a walk of lpszFolder with the mask text ("include ! exclude"); lists nothing yet.
    void Start(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse);
    // WALK_FILE, WALK_NOT_LISTED or WALK_DONE; after WALK_NOT_LISTED the walk goes on with the next folder.
    int Next();

    // Folder being listed, always ending in the platform's separator.
    const CString& GetCurrentFolder() const { return m_strFolder; }
    // Name of the file Next found last (on Windows its ANSI form, '?' for a character the code page lacks).
    LPCSTR GetFileName() const { return m_strName; }
    // Full path of the file Next found last, or of the folder it could not list, as it is shown.
    CString GetFilePath() const;
    // The same path as the system's file functions take it (every character of the name kept).
    CSystemPath GetSystemPath() const;
    // Why the folder of WALK_NOT_LISTED could not be listed (a system error code).
    DWORD GetError() const { return m_dwError; }

    // Wildcard match of a file name against one mask: case-insensitive, '*' anchored on the
    // character after it, '?' one character.
    static BOOL MatchMask(LPCSTR lpszName, LPCSTR lpszMask);
    // Fills the list's masks from its text (blanks, ',' and ';' separate; quotes group).
    static void ParseMaskList(CMaskList& list);
    // Whether a folder found is a link to another one (a symbolic link, a junction or a mount point)
    // rather than a folder of its own that the system keeps as a reparse point (as cloud storage does).
    static BOOL IsLinkedFolder(const WIN32_FIND_DATA& data);
    static BOOL IsLinkedFolder(DWORD dwAttributes, DWORD dwReparseTag);

#ifdef _WIN32
    enum { SEPARATOR = '\\' };
#else
    enum { SEPARATOR = '/' };
#endif

private:
    CFolderWalker(const CFolderWalker&) = delete;
    CFolderWalker& operator=(const CFolderWalker&) = delete;

    // A folder still to visit: as it is shown and as the system takes it.
    struct CPendingFolder
    {
        CString strShown;
        CSystemPath path;
    };

    BOOL IsWanted(LPCSTR lpszName) const;
    // FALSE when the folder was listed before in this walk; TRUE for a new one or one whose
    // identity cannot be read.
    BOOL MarkVisited(const CSystemPath& folder);
    // The first or next item of the current folder's listing into m_strName, m_name and m_dwAttributes.
    BOOL FindFirst();
    BOOL FindNext();
    void TakeFound(const void* pFindData);
    void SortPushedFolders();
    void CloseFind();

    CString m_strFolder;          // folder being listed, with a trailing separator, as shown
    CSystemPath m_folder;         // the same as the system takes it
    CString m_strName;            // name of the last item found, as shown
    CSystemPath m_name;           // the same as the system takes it
    DWORD m_dwAttributes;         // its attributes
    DWORD m_dwReparseTag;         // its reparse tag when it is a reparse point
    HANDLE m_hFind;               // INVALID_HANDLE_VALUE while no listing is open
    BOOL m_bFolderDone;           // the current folder's listing has ended (or could not begin)
    BOOL m_bNotListed;            // Next returned WALK_NOT_LISTED last
    DWORD m_dwError;
    CMaskList m_include;
    BOOL m_bRecurse;
    std::vector<CPendingFolder> m_arrStack; // folders still to visit, the next one on top
    int m_nPushed;                // subfolders pushed while listing the current folder
    CMaskList m_exclude;
    std::set<std::pair<DWORD, ULONGLONG> > m_visited; // volume and file index of each folder listed
};
