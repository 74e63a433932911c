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

// Compares bytes as unsigned, so a byte above 127 sorts after all ASCII letters whatever the
// locale. Returns a negative, zero or positive value: "Beta" against "alpha" gives 98 - 97 = 1, so
// "alpha" comes first.
int CompareFolderNames(const CString& a, const CString& b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(a));
    const unsigned char* q = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(b));
    for (;; ++p, ++q)
    {
        int d = FoldAscii(*p) - FoldAscii(*q);
        // Equal bytes that are zero mean both names ended together. A name that is a prefix of the
        // other ends first: "ab" against "abc" gives 0 - 99, so the shorter one sorts before.
        if (d != 0 || *p == 0)
            return d;
    }
}

inline BOOL IsMaskSeparator(char c)
{
    return c == ' ' || c == ',' || c == ';';
}

} // namespace

CFolderWalker::CFolderWalker()
    : m_hFind(INVALID_HANDLE_VALUE), m_bRecurse(FALSE), m_nStack(0), m_nPushed(0)
{
    memset(&m_findData, 0, sizeof(m_findData));
    m_arrStack.SetSize(0, 25);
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
        // Resetting the handle makes a second call harmless, and it is what tells Next to open a
        // new listing.
        m_hFind = INVALID_HANDLE_VALUE;
    }
}

void CFolderWalker::Start(LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse)
{
    m_strFolder = lpszFolder ? lpszFolder : "";
    int n = m_strFolder.GetLength();
    // The length is tested first, so index n - 1 is not used on an empty text. An empty folder
    // thus becomes the separator alone.
    if (n == 0 || m_strFolder[n - 1] != (char)SEPARATOR)
        m_strFolder += (char)SEPARATOR;

    m_include.m_arrMasks.RemoveAll();
    m_include.m_strText.Empty();
    m_exclude.m_arrMasks.RemoveAll();
    m_exclude.m_strText.Empty();
    CString strMasks = lpszMasks ? lpszMasks : "";
    // The '!' counts only with a blank on both sides; otherwise it stays part of a mask. In "*.cpp
    // ! test*" nBang is 5, so the include text is "*.cpp" and the exclude text starts at index 8.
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
        // The exclude list stays unparsed here: ParseMaskList would turn its empty text into
        // "*.*", and IsWanted would then reject every file.
        m_include.m_strText = strMasks;
        ParseMaskList(m_include);
    }

    m_bRecurse = bRecurse;
    // With a listing still open, Next would go on with the old folder instead of opening the new
    // one.
    CloseFind();
    memset(&m_findData, 0, sizeof(m_findData));
    m_nPushed = 0;
    // A restarted walker must not go on with the folders of its previous walk.
    m_arrStack.SetSize(0, 25);
    m_nStack = 0;
    m_visited.clear();
}

void CFolderWalker::ParseMaskList(CMaskList& list)
{
    // Only an empty text is replaced by "*.*". A text of separators alone, such as ";", yields no
    // masks, and IsWanted takes an empty include list as accepting every name.
    list.m_arrMasks.RemoveAll();
    if (list.m_strText.IsEmpty())
        list.m_strText = "*.*";

    const CString& text = list.m_strText;
    const int nLength = text.GetLength();
    LPCSTR p = text;
    BOOL bInQuotes = FALSE;
    BOOL bInMask = FALSE;
    int nStart = 0;
    // Runs one step past the last character, where the zero ends a mask still open. For "a.c;b.h"
    // the masks are added at i = 3 and i = 7.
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
    // A name without a dot gets one at its end when the mask has a dot, so that "*.*" also matches
    // "Makefile", compared as "makefile.".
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
        // A '*' is let through at the end of the name because it may stand for nothing: "a.*"
        // matches "a.".
        if (*n == '\0' && *m != '*')
            return FALSE;
        if (*m == '*')
        {
            if (m[1] == '\0')
                return TRUE;
            const char* pFound = strchr(n, m[1]);
            if (pFound == NULL)
                return FALSE;
            // Remembers where to retry if this anchor proves wrong. For "aab" and "*ab" the first
            // 'a' is followed by 'a', not 'b'; the retry starts at index 1, finds the second 'a'
            // and matches. Each retry starts further right, so the loop ends.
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
            m = pResumeMask;
            n = pResumeName;
        }
        else
            return FALSE;
    }
}

BOOL CFolderWalker::IsLinkedFolder(const WIN32_FIND_DATA& data)
{
    // dwReserved0 holds a reparse tag only when this attribute is set, so the attribute must be
    // tested first.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FALSE;
    // Wine marks symbolic links without a tag; the tag 0 is never a real one.
    const DWORD dwTag = data.dwReserved0;
    return dwTag == 0 || IsReparseTagNameSurrogate(dwTag);
}

BOOL CFolderWalker::MarkVisited(const CString& strFolder)
{
    // FILE_FLAG_BACKUP_SEMANTICS is required to open a folder rather than a file. The full sharing
    // mode keeps this short look from blocking other programs.
    HANDLE hFolder = ::CreateFile(strFolder, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (hFolder == INVALID_HANDLE_VALUE)
        return TRUE;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL bKnown = ::GetFileInformationByHandle(hFolder, &info);
    ::CloseHandle(hFolder);
    if (!bKnown)
        return TRUE;
    ULONGLONG nIndex = ((ULONGLONG)info.nFileIndexHigh << 32) | info.nFileIndexLow;
    // A file index is unique only within its volume, hence the pair. The insertion reports FALSE
    // when the pair was already in the set.
    return m_visited.insert(std::make_pair(info.dwVolumeSerialNumber, nIndex)).second;
}

// One include mask must match and no exclude mask may, so exclusion wins: with "*.cpp ! test*",
// test1.cpp passes the first loop and is rejected by the second.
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

// Entries below the top m_nPushed are siblings left over from outer folders and keep their places,
// which makes the walk depth-first. Subfolders b, a, c are stored as c, b, a, so a is popped
// first.
void CFolderWalker::SortPushedFolders()
{
    // Insertion sort of the top entries, descending, so that popping visits them ascending.
    CString* pBase = m_arrStack.GetData() + (m_nStack - m_nPushed);
    for (int i = 1; i < m_nPushed; ++i)
    {
        CString strItem = pBase[i];
        int j = i;
        while (j > 0 && CompareFolderNames(pBase[j - 1], strItem) < 0)
        {
            pBase[j] = pBase[j - 1];
            --j;
        }
        pBase[j] = strItem;
    }
}

// Each turn handles one found item or one exhausted folder. Files that match return at once,
// leaving their data in m_findData; folders are only pushed, so all files of a folder come before
// those of its subfolders.
int CFolderWalker::Next()
{
    for (;;)
    {
        BOOL bFound;
        if (m_hFind == INVALID_HANDLE_VALUE)
        {
            // A folder reached a second time (through a bind mount, say) is passed over.
            if (MarkVisited(m_strFolder))
                m_hFind = ::FindFirstFile(m_strFolder + "*.*", &m_findData);
            // A folder already visited and one that cannot be listed both leave the handle invalid
            // and are treated like an exhausted listing.
            bFound = m_hFind != INVALID_HANDLE_VALUE;
        }
        else
            bFound = ::FindNextFile(m_hFind, &m_findData);

        if (bFound)
        {
            LPCSTR pszName = m_findData.cFileName;
            if (m_findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                // A linked folder may lead back to an ancestor: it is not descended into.
                if (m_bRecurse && !IsLinkedFolder(m_findData) &&
                    strcmp(pszName, ".") != 0 && strcmp(pszName, "..") != 0)
                {
                    // m_nStack, not the array's size, tells how many entries are in use; slots of
                    // popped folders are written again.
                    m_arrStack.SetAtGrow(m_nStack++, m_strFolder + pszName);
                    ++m_nPushed;
                }
                continue;
            }
            if (IsWanted(pszName))
                return 1;
            continue;
        }

        // The exhausted listing stays open, so that a further call returns 0 again.
        if (m_nStack == 0)
            return 0;
        // Sorting must wait until the listing is complete and come before the count is reset and
        // the top entry popped.
        SortPushedFolders();
        m_nPushed = 0;
        m_strFolder = m_arrStack[--m_nStack];
        m_arrStack[m_nStack].Empty();
        m_strFolder += (char)SEPARATOR;
        CloseFind();
    }
}
