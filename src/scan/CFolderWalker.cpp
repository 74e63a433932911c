// CFolderWalker: depth-first folder walk, the mask-list parser and the wildcard matcher.
#include "scan/CFolderWalker.h"

#include <string.h>

namespace
{

// Lower-cases ASCII letters only; other bytes compare by value.
inline int FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Orders names byte by byte as unsigned values, so bytes above 127 come after ASCII. The
// terminator counts as 0, which puts "ab" before "abc". Names that differ only in ASCII case
// compare equal.
int CompareFolderNames(const CString& a, const CString& b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(a));
    const unsigned char* q = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(b));
    for (;; ++p, ++q)
    {
        int d = FoldAscii(*p) - FoldAscii(*q);
        if (d != 0 || *p == 0)
            return d;
    }
}

inline BOOL IsMaskSeparator(char c)
{
    return c == ' ' || c == ',' || c == ';';
}

} // namespace

// A finished folder and an empty stack make Next return WALK_DONE when it is called before Start.
CFolderWalker::CFolderWalker()
    : m_dwAttributes(0), m_dwReparseTag(0), m_hFind(INVALID_HANDLE_VALUE), m_bFolderDone(TRUE),
      m_bNotListed(FALSE), m_dwError(ERROR_SUCCESS), m_bRecurse(FALSE), m_nPushed(0)
{
    // Only saves early reallocations; the stack may grow past 25.
    m_arrStack.reserve(25);
}

CFolderWalker::~CFolderWalker()
{
    CloseFind();
}

void CFolderWalker::CloseFind()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
    {
        ::FindClose(m_hFind);
        // Next takes an invalid handle to mean that the current folder's listing is not open yet.
        // The reset also makes a second CloseFind do nothing.
        m_hFind = INVALID_HANDLE_VALUE;
    }
}

void CFolderWalker::Start(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse)
{
    m_strFolder = lpszFolder ? lpszFolder : "";
    int n = m_strFolder.GetLength();
    // Names are appended directly to the folder, and GetFilePath cuts off one character to name a
    // folder, so the separator must be there. The system form is made afterwards, from the
    // completed text.
    if (n == 0 || m_strFolder[n - 1] != (char)SEPARATOR)
        m_strFolder += (char)SEPARATOR;
    m_folder = SystemPathOf(m_strFolder);

    m_include.m_arrMasks.RemoveAll();
    m_include.m_strText.Empty();
    m_exclude.m_arrMasks.RemoveAll();
    m_exclude.m_strText.Empty();
    CString strMasks = lpszMasks ? lpszMasks : "";
    // Only a '!' with a blank on both sides splits the text, and the first such place counts. In
    // "*.rc ! old*" it is found at 4: Left(4) gives "*.rc" and Mid(7) gives "old*".
    int nBang = strMasks.Find(" ! ");
    if (nBang >= 0)
    {
        m_include.m_strText = strMasks.Left(nBang);
        m_exclude.m_strText = strMasks.Mid(nBang + 3);
        ParseMaskList(m_include);
        ParseMaskList(m_exclude);
    }
    else
    {
        // The exclude list is left unparsed on purpose. ParseMaskList would turn its empty text
        // into "*.*", which matches every name, and the walk would find no files.
        m_include.m_strText = strMasks;
        ParseMaskList(m_include);
    }

    m_bRecurse = bRecurse;
    // An earlier walk may have been left halfway with its listing open; Next would go on reading
    // that listing instead of opening the new folder.
    CloseFind();
    m_strName.Empty();
    m_name.clear();
    m_dwAttributes = 0;
    m_bFolderDone = FALSE;
    m_bNotListed = FALSE;
    m_dwError = ERROR_SUCCESS;
    m_nPushed = 0;
    // A restarted walker must not go on with the folders of its previous walk.
    m_arrStack.clear();
    m_visited.clear();
}

CString CFolderWalker::GetFilePath() const
{
    // m_strName may still hold an item from an earlier listing, so it is left out here. The folder
    // is shown without its trailing separator.
    if (m_bNotListed)
        return m_strFolder.Left(m_strFolder.GetLength() - 1);
    return m_strFolder + m_strName;
}

CSystemPath CFolderWalker::GetSystemPath() const
{
    if (m_bNotListed)
        return m_folder.substr(0, m_folder.size() - 1);
    return m_folder + m_name;
}

void CFolderWalker::ParseMaskList(CMaskList& list)
{
    list.m_arrMasks.RemoveAll();
    // No masks means all files. The replacement stays in m_strText, so the text and the parsed
    // masks agree.
    if (list.m_strText.IsEmpty())
        list.m_strText = "*.*";

    const CString& text = list.m_strText;
    const int nLength = text.GetLength();
    LPCSTR p = text;
    BOOL bInQuotes = FALSE;
    BOOL bInMask = FALSE;
    int nStart = 0;
    // Runs one step past the end, where c is '\0', so that the last mask is closed too. For the
    // text *.rc;"my dialog.dlg" the ';' at 4 adds *.rc, the quote at 5 sets nStart to 6, the blank
    // inside the quotes is kept, and the closing quote adds my dialog.dlg.
    for (int i = 0; i <= nLength; ++i)
    {
        char c = i < nLength ? p[i] : '\0';
        if (bInQuotes)
        {
            // An unclosed quote runs to the end of the text.
            if (c == '"' || i == nLength)
            {
                if (list.m_arrMasks.GetSize() < CMaskList::MAX_MASKS)
                    list.m_arrMasks.Add(CString(p + nStart, i - nStart));
                bInQuotes = FALSE;
            }
        }
        else if (c == '"')
        {
            // A quote inside an unquoted mask ends that mask and opens a quoted one.
            if (bInMask && list.m_arrMasks.GetSize() < CMaskList::MAX_MASKS)
                list.m_arrMasks.Add(CString(p + nStart, i - nStart));
            bInMask = FALSE;
            bInQuotes = TRUE;
            nStart = i + 1;
        }
        else if (c == '\0' || IsMaskSeparator(c))
        {
            // bInMask is set only once a mask character has been seen, so a run of separators, as
            // in "*.rc, *.h", adds no empty mask between the two.
            if (bInMask && list.m_arrMasks.GetSize() < CMaskList::MAX_MASKS)
                list.m_arrMasks.Add(CString(p + nStart, i - nStart));
            bInMask = FALSE;
        }
        else if (!bInMask)
        {
            bInMask = TRUE;
            nStart = i;
        }
    }
}

BOOL CFolderWalker::MatchMask(LPCSTR lpszName, LPCSTR lpszMask)
{
    if (lpszName == NULL || *lpszName == '\0')
        return FALSE;
    if (lpszMask == NULL || *lpszMask == '\0' || strcmp(lpszMask, "*") == 0)
        return TRUE;

    CString strName(lpszName);
    CString strMask(lpszMask);
    strName.MakeLower();
    strMask.MakeLower();
    // Lets a name without a dot match masks that have one: "Makefile" is compared as "makefile.",
    // which fits both "*.*" and "*.".
    if (strMask.Find('.') >= 0 && strName.Find('.') < 0)
        strName += '.';

    const char* m = strMask;
    const char* n = strName;
    const char* pResumeMask = NULL; // the '*' to handle again after a mismatch
    const char* pResumeName = NULL; // where its anchor is searched then
    for (;;)
    {
        if (*m == '\0')
            return *n == '\0';
        if (*n == '\0' && *m != '*')
            return FALSE;
        if (*m == '*')
        {
            if (m[1] == '\0')
                return TRUE;
            // '*' skips to the next place where the character after it occurs. That character is
            // then used up in both strings, hence the step of 2 in the mask.
            const char* pFound = strchr(n, m[1]);
            if (pFound == NULL)
                return FALSE;
            pResumeMask = m;
            pResumeName = pFound + 1;
            n = pFound + 1;
            m += 2;
        }
        else if (*m == '?' || *m == *n)
        {
            ++m;
            ++n;
        }
        else if (pResumeMask != NULL)
        {
            // The last '*' tries again behind its previous anchor. For "*.rc" and "a.b.rc", the
            // first dot is followed by 'b', which is not 'r'; the search resumes at 2, finds the
            // dot at 3, and "rc" matches. Each retry starts further right, so the loop ends.
            m = pResumeMask;
            n = pResumeName;
        }
        else
            return FALSE;
    }
}

BOOL CFolderWalker::IsLinkedFolder(const WIN32_FIND_DATA& data)
{
    // dwReserved0 holds the reparse tag only when the reparse point attribute is set, which is why
    // the other overload tests the attribute first.
    return IsLinkedFolder(data.dwFileAttributes, data.dwReserved0);
}

BOOL CFolderWalker::IsLinkedFolder(DWORD dwAttributes, DWORD dwReparseTag)
{
    if (!(dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FALSE;
    // Wine marks symbolic links without a tag; the tag 0 is never a real one.
    return dwReparseTag == 0 || IsReparseTagNameSurrogate(dwReparseTag);
}

// Identifies a folder by its volume serial number and file index rather than its path, so two
// paths to the same folder count as one.
BOOL CFolderWalker::MarkVisited(const CSystemPath& folder)
{
#ifdef _WIN32
    // FILE_FLAG_BACKUP_SEMANTICS is required to open a folder with CreateFile. Full sharing keeps
    // this short-lived handle from blocking other programs.
    HANDLE hFolder = ::CreateFileW(ForSystemCall(folder).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, NULL);
#else
    HANDLE hFolder = ::CreateFileA(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
#endif
    // A folder that cannot be opened here is treated as new, so that FindFirst still tries to list
    // it and can fail with its own error.
    if (hFolder == INVALID_HANDLE_VALUE)
        return TRUE;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL bKnown = ::GetFileInformationByHandle(hFolder, &info);
    ::CloseHandle(hFolder);
    if (!bKnown)
        return TRUE;
    // Joins the two halves into one 64-bit number: high 2 and low 5 give 0x200000005. insert
    // reports FALSE in second when the pair is already in the set.
    ULONGLONG nIndex = ((ULONGLONG)info.nFileIndexHigh << 32) | info.nFileIndexLow;
    return m_visited.insert(std::make_pair(info.dwVolumeSerialNumber, nIndex)).second;
}

// The parameter is untyped because the find structure differs by platform; FindFirst and FindNext
// must pass the type that the same #ifdef branch casts to here.
void CFolderWalker::TakeFound(const void* pFindData)
{
#ifdef _WIN32
    const WIN32_FIND_DATAW& data = *static_cast<const WIN32_FIND_DATAW*>(pFindData);
    m_name = data.cFileName;
    m_strName.Empty();
    // The ANSI name serves masks and display and may have lost characters. m_name keeps the exact
    // name for opening the file.
    WideToAnsi(m_name.data(), (int)m_name.size(), m_strName);
#else
    const WIN32_FIND_DATA& data = *static_cast<const WIN32_FIND_DATA*>(pFindData);
    m_strName = data.cFileName;
    m_name = data.cFileName;
#endif
    m_dwAttributes = data.dwFileAttributes;
    m_dwReparseTag = data.dwReserved0;
}

// Lists everything with "*" instead of the user's masks, since subfolders must be seen even when
// their names match no mask. IsWanted filters the files later.
BOOL CFolderWalker::FindFirst()
{
#ifdef _WIN32
    WIN32_FIND_DATAW data;
    m_hFind = ::FindFirstFileW(ForSystemCall(m_folder + L"*").c_str(), &data);
#else
    WIN32_FIND_DATA data;
    m_hFind = ::FindFirstFileA((m_folder + "*").c_str(), &data);
#endif
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    TakeFound(&data);
    return TRUE;
}

BOOL CFolderWalker::FindNext()
{
#ifdef _WIN32
    WIN32_FIND_DATAW data;
    if (!::FindNextFileW(m_hFind, &data))
        return FALSE;
#else
    WIN32_FIND_DATA data;
    if (!::FindNextFileA(m_hFind, &data))
        return FALSE;
#endif
    TakeFound(&data);
    return TRUE;
}

// Exclusion wins over inclusion: with "*.rc ! old*", "new.rc" is wanted and "old.rc" is not. An
// include list without masks, as from a text of blanks only, accepts every name not excluded.
BOOL CFolderWalker::IsWanted(LPCSTR lpszName) const
{
    const INT_PTR nInclude = m_include.m_arrMasks.GetSize();
    if (nInclude > 0)
    {
        INT_PTR i = 0;
        while (i < nInclude && !MatchMask(lpszName, m_include.m_arrMasks[i]))
            ++i;
        if (i == nInclude)
            return FALSE;
    }
    for (INT_PTR i = 0; i < m_exclude.m_arrMasks.GetSize(); ++i)
        if (MatchMask(lpszName, m_exclude.m_arrMasks[i]))
            return FALSE;
    return TRUE;
}

// Sorts only the m_nPushed entries added by the folder just listed. Those below belong to folders
// further up and must stay put for the walk to remain depth-first. Pushed as b, A, c, they become
// c, b, A and are popped as A, b, c.
void CFolderWalker::SortPushedFolders()
{
    // Insertion sort of the top entries, descending, so that popping visits them ascending.
    CPendingFolder* pBase = m_arrStack.data() + (m_arrStack.size() - m_nPushed);
    for (int i = 1; i < m_nPushed; ++i)
    {
        CPendingFolder item = std::move(pBase[i]);
        int j = i;
        while (j > 0 && CompareFolderNames(pBase[j - 1].strShown, item.strShown) < 0)
        {
            pBase[j] = std::move(pBase[j - 1]);
            --j;
        }
        pBase[j] = std::move(item);
    }
}

// Resumes where the last call stopped, with the position held in m_hFind and the stack. The
// matching files of a folder come first, in the order the system lists them, then its subfolders
// by name, each with its whole subtree before the next.
int CFolderWalker::Next()
{
    // Cleared on every call, so that GetFilePath names a file again after a folder that could not
    // be listed.
    m_bNotListed = FALSE;
    for (;;)
    {
        if (!m_bFolderDone)
        {
            BOOL bFound;
            DWORD dwError = ERROR_SUCCESS;
            if (m_hFind == INVALID_HANDLE_VALUE)
            {
                // A folder reached a second time (through a bind mount, say) is passed over.
                bFound = MarkVisited(m_folder) && FindFirst();
                if (!bFound && m_hFind == INVALID_HANDLE_VALUE)
                    dwError = ::GetLastError();
            }
            else
            {
                bFound = FindNext();
                // Must be read before CloseFind below, whose system call may replace the error.
                if (!bFound)
                    dwError = ::GetLastError();
            }

            if (bFound)
            {
                LPCSTR pszName = m_strName;
                if (m_dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
                {
                    // A linked folder may lead back to an ancestor: it is not descended into.
                    if (m_bRecurse && !IsLinkedFolder(m_dwAttributes, m_dwReparseTag) &&
                        strcmp(pszName, ".") != 0 && strcmp(pszName, "..") != 0)
                    {
                        // Both forms are kept because the system path cannot be rebuilt from an
                        // ANSI name that lost characters. The trailing separator is added when the
                        // folder is popped.
                        CPendingFolder folder;
                        folder.strShown = m_strFolder + m_strName;
                        folder.path = m_folder + m_name;
                        m_arrStack.push_back(std::move(folder));
                        ++m_nPushed;
                    }
                    // Folders are not returned to the caller, and the masks are not applied to
                    // them.
                    continue;
                }
                if (IsWanted(pszName))
                    return WALK_FILE;
                continue;
            }

            // Set before the possible return below, so that the next call goes on with the stack
            // instead of trying the failed folder again.
            m_bFolderDone = TRUE;
            CloseFind();
            // An empty listing ends with one of these; any other error leaves files unseen.
            if (dwError != ERROR_SUCCESS && dwError != ERROR_NO_MORE_FILES && dwError != ERROR_FILE_NOT_FOUND)
            {
                m_dwError = dwError;
                m_bNotListed = TRUE;
                return WALK_NOT_LISTED;
            }
        }

        if (m_arrStack.empty())
            return WALK_DONE;
        // Sorting waits until the listing has ended and all its subfolders are on the stack. The
        // count then goes back to 0, so that the next folder counts only its own.
        SortPushedFolders();
        m_nPushed = 0;
        // Both paths are copied out before pop_back destroys the entry.
        m_strFolder = m_arrStack.back().strShown;
        m_folder = m_arrStack.back().path;
        m_arrStack.pop_back();
        m_strFolder += (char)SEPARATOR;
        m_folder += (CSystemPath::value_type)SEPARATOR;
        // Together with the closed handle, this makes the next turn of the loop open the new
        // folder's listing.
        m_bFolderDone = FALSE;
    }
}
