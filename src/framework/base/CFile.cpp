// CFile: opening, reading, writing and seeking a file through the system's handles, and replacing files.
#include "framework/base/CFile.h"
#include "framework/base/CFileException.h"
#include "framework/base/CStringArray.h"
#include "framework/base/CodePage.h"

#include <string.h>
#include <vector>

// A thin layer over the system's file handles. Open translates its flag bits into the arguments of
// the create call and keeps the handle, the name and whether the destructor must close it; the
// reading, writing and seeking methods then work on that handle and report failure through their
// results. Nothing is buffered here, so the position is the system's own. The static helpers that
// take paths switch to the wide calls when a path is too long for the ANSI ones.
IMPLEMENT_DYNAMIC(CFile, CObject)

#ifdef _WIN32
namespace {

// The ANSI calls fail with ERROR_FILENAME_EXCED_RANGE from MAX_PATH characters on; a folder's limit is a
// little lower. Shorter paths keep the ANSI calls, which also know the device names ("NUL").
BOOL NeedsLongForm(LPCSTR lpszPath) { return strlen(lpszPath) >= MAX_PATH - 12; }

// "\\?\C:\folder\name" or "\\?\UNC\server\share\name" for a path of any form.
CWideString LongForm(LPCSTR lpszPath)
{
    // The "\\?\" prefix turns off the system's own path resolution, so relative parts and forward
    // slashes must be resolved before it is added.
    CWideString wide = AnsiToWide(lpszPath);
    // With no buffer the call returns the size needed including the NUL; the second call returns
    // the length without it, which is why the result is built from the new n.
    DWORD n = ::GetFullPathNameW(wide.c_str(), 0, NULL, NULL);
    // The unresolved path is handed on, so the file call that follows reports the error.
    if (n == 0)
        return wide;
    std::vector<WCHAR> full(n + 1);
    n = ::GetFullPathNameW(wide.c_str(), n + 1, full.data(), NULL);
    CWideString result(full.data(), n);
    // This test must come before the next one, because a prefixed path also begins with two
    // backslashes and would be taken for a network path.
    if (result.compare(0, 4, L"\\\\?\\") == 0)
        return result;
    // "\\server\share\a" becomes "\\?\UNC\server\share\a": substr(2) drops the two leading
    // backslashes.
    if (result.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + result.substr(2);
    return L"\\\\?\\" + result;
}

}  // namespace
#endif

HANDLE CFile::OpenHandle(LPCSTR lpszFileName, DWORD dwAccess, DWORD dwShare, DWORD dwCreate, DWORD dwFlags)
{
    SECURITY_ATTRIBUTES sa;
    memset(&sa, 0, sizeof(sa));
    sa.nLength = sizeof(sa);
    // Child processes never inherit handles opened here, whereas Open lets them unless
    // modeNoInherit is given.
    sa.bInheritHandle = FALSE;
#ifdef _WIN32
    if (NeedsLongForm(lpszFileName))
        return ::CreateFileW(LongForm(lpszFileName).c_str(), dwAccess, dwShare, &sa, dwCreate, dwFlags, NULL);
#endif
    return ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreate, dwFlags, NULL);
}

DWORD CFile::GetAttributes(LPCSTR lpszFileName)
{
    if (lpszFileName == NULL) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        // The last error is set by hand because no system call has run that could explain the
        // failure.
        return INVALID_FILE_ATTRIBUTES;
    }
#ifdef _WIN32
    if (NeedsLongForm(lpszFileName))
        return ::GetFileAttributesW(LongForm(lpszFileName).c_str());
#endif
    return ::GetFileAttributesA(lpszFileName);
}

BOOL CFile::FindNames(LPCSTR lpszPattern, CStringArray& rNames)
{
    // Emptied before the search, so a failure does not leave names from an earlier call.
    rNames.RemoveAll();
#ifdef _WIN32
    WIN32_FIND_DATAW fd;
    // The temporary strings live until the end of this whole statement, so their c_str pointers
    // hold for the duration of the call.
    HANDLE hFind = ::FindFirstFileW(NeedsLongForm(lpszPattern) ? LongForm(lpszPattern).c_str()
                                                                : AnsiToWide(lpszPattern).c_str(), &fd);
    // A pattern that matches nothing is a success with an empty list; other errors, such as a
    // missing folder, return FALSE.
    if (hFind == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        CString strName;
        // A name the code page cannot hold cannot be reached by the ANSI paths of the program at all.
        if (WideToAnsi(fd.cFileName, -1, strName) && strName != "." && strName != "..")
            rNames.Add(strName);
    } while (::FindNextFileW(hFind, &fd));
#else
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(lpszPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0)
            rNames.Add(fd.cFileName);
    } while (::FindNextFileA(hFind, &fd));
#endif
    ::FindClose(hFind);
    return TRUE;
}

BOOL CFile::GetFinalPath(HANDLE hFile, CString& rPath)
{
#ifdef _WIN32
    // As in LongForm, the first call gives the size and the second the length.
    DWORD n = ::GetFinalPathNameByHandleW(hFile, NULL, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0)
        return FALSE;
    std::vector<WCHAR> buf(n + 1);
    n = ::GetFinalPathNameByHandleW(hFile, buf.data(), n + 1, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // A result larger than the buffer means that the path grew between the two calls, so the
    // buffer holds no usable text.
    if (n == 0 || n > buf.size())
        return FALSE;
    CWideString path(buf.data(), n);
    // The longer prefix is tested first because it also starts with "\\?\".
    // "\\?\UNC\server\share\f" becomes "\\server\share\f".
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        path = L"\\\\" + path.substr(8);
    else if (path.compare(0, 4, L"\\\\?\\") == 0)
        path = path.substr(4);
    return WideToAnsi(path.c_str(), static_cast<int>(path.size()), rPath);
#else
    char buf[4096];
    DWORD n = ::GetFinalPathNameByHandleA(hFile, buf, sizeof(buf), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= sizeof(buf))
        return FALSE;
    rPath = CString(buf, static_cast<int>(n));
    return TRUE;
#endif
}

CFileStamp CFileStamp::Of(LPCSTR lpszPath)
{
    CFileStamp stamp;
    // Sharing reads, writes and deletion lets a file be stamped while another handle is writing to
    // it, and keeps this short opening from blocking others.
    HANDLE hFile = CFile::OpenHandle(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    // An unknown stamp equals nothing, not even another unknown one, so two failed stamps never
    // pass for an unchanged file.
    if (hFile == INVALID_HANDLE_VALUE)
        return stamp;
    CFile(hFile).GetStamp(stamp); // borrowed: closed here
    ::CloseHandle(hFile);
    return stamp;
}

BOOL CFile::GetStamp(CFileStamp& rStamp) const
{
    rStamp = CFileStamp();
    BY_HANDLE_FILE_INFORMATION info;
    if (!IsOpen() || !::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStamp.bKnown = TRUE;
    // The cast must come before the shift, since a 32-bit value cannot be shifted by 32. A high
    // part of 1 and a low part of 5 give 4294967301.
    rStamp.nSize = ((ULONGLONG)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    rStamp.ftLastWrite = info.ftLastWriteTime;
    return TRUE;
}

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// NULL is turned into INVALID_HANDLE_VALUE so that IsOpen needs to test for one value only.
CFile::CFile(HANDLE hFile) : m_hFile(hFile == NULL ? INVALID_HANDLE_VALUE : hFile), m_bCloseOnDelete(FALSE) {}

CFile::~CFile()
{
    // A borrowed handle is left open. The qualified call is the one a destructor would reach
    // anyway, so a derived class must finish its own work in its own destructor.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        CFile::Close();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Filled in before any check, so each failure below carries the file name and a success leaves
    // the cause at none.
    if (pError != NULL) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
        pError->m_strFileName = lpszFileName;
    }
    // An object that is already open is refused, because storing a second handle would lose the
    // first one unclosed.
    if (IsOpen() || lpszFileName == NULL) {
        if (pError != NULL) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }

    DWORD dwAccess;
    // modeRead is 0 and so applies when no mode is given; both low bits together (3) match no mode
    // and are refused.
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (pError != NULL) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }

    DWORD dwShare;
    // The share modes are values, not single bits: shareDenyRead (0x30) contains the bits of
    // shareExclusive and shareDenyWrite, so the masked field is compared as a whole. The system's
    // flags state what others may do, the reverse of what is denied.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: dwShare = 0; break;   // shareCompat and shareExclusive
    }

    SECURITY_ATTRIBUTES sa;
    memset(&sa, 0, sizeof(sa));
    sa.nLength = sizeof(sa);
    sa.bInheritHandle = (nOpenFlags & modeNoInherit) == 0;

    DWORD dwCreate;
    // modeCreate alone empties an existing file; with modeNoTruncate its contents are kept.
    // Without modeCreate the file must exist and modeNoTruncate has no effect.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreate = OPEN_EXISTING;

    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
    // With this flag the system expects offsets, counts and buffer addresses that fit the sector
    // size, and callers of Read and Write must supply them.
    if (nOpenFlags & osNoBuffer)
        dwFlags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        dwFlags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        dwFlags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE hFile;
#ifdef _WIN32
    if (NeedsLongForm(lpszFileName))
        hFile = ::CreateFileW(LongForm(lpszFileName).c_str(), dwAccess, dwShare, &sa, dwCreate, dwFlags, NULL);
    else
#endif
        hFile = ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreate, dwFlags, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError != NULL) {
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
        }
        return FALSE;
    }
    // The members change only after success, so a failed Open leaves the object closed and ready
    // for another try.
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (!IsOpen() || lpBuf == NULL || nCount == 0)
        return 0;
    // One ReadFile may hand out fewer bytes than asked before the end (a pipe, a network or FUSE file
    // system, Wine's single read of a regular file); reading on until 0 keeps "fewer bytes" meaning
    // "the end", which the text readers rely on. What arrived before an error is still handed out.
    char* p = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount)
    {
        DWORD dwRead = 0;
        if (!::ReadFile(m_hFile, p + nDone, nCount - nDone, &dwRead, NULL) || dwRead == 0)
            break;
        nDone += (UINT)dwRead;
    }
    return nDone;
}

BOOL CFile::Write(const void* lpBuf, UINT nCount)
{
    if (!IsOpen())
        return FALSE;
    // Tested before the pointer, so writing zero bytes from NULL succeeds on an open file.
    if (nCount == 0)
        return TRUE;
    if (lpBuf == NULL)
        return FALSE;
    // A partial write is carried on with the rest; no progress at all is a failure.
    const char* p = static_cast<const char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount)
    {
        DWORD dwWritten = 0;
        // On FALSE the first nDone bytes may already be in the file, with the position moved past
        // them.
        if (!::WriteFile(m_hFile, p + nDone, nCount - nDone, &dwWritten, NULL) || dwWritten == 0)
            return FALSE;
        nDone += (UINT)dwWritten;
    }
    return TRUE;
}

BOOL CFile::Flush()
{
    if (!IsOpen())
        return FALSE;
    return ::FlushFileBuffers(m_hFile);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // nFrom also serves as the index into the three methods below, so larger values must stop
    // here.
    if (!IsOpen() || nFrom > end)
        return (ULONGLONG)-1;
    LARGE_INTEGER li, liNew;
    li.QuadPart = lOff;
    liNew.QuadPart = 0;
    static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (!::SetFilePointerEx(m_hFile, li, &liNew, methods[nFrom]))
        return (ULONGLONG)-1;
    return (ULONGLONG)liNew.QuadPart;
}

void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }

ULONGLONG CFile::GetLength() const
{
    if (!IsOpen())
        return 0;
    LARGE_INTEGER li;
    // A result of 0 can mean an empty file, a closed one or a failed query.
    if (!::GetFileSizeEx(m_hFile, &li))
        return 0;
    return (ULONGLONG)li.QuadPart;
}

BOOL CFile::SetLength(ULONGLONG dwNewLen)
{
    if (!IsOpen())
        return FALSE;
    // The system cuts or extends a file at its current position, so the position is saved, moved
    // and put back, but never beyond the new end. From position 100, a new length of 40 leaves it
    // at 40 and a length of 500 leaves it at 100. The qualified calls bypass overrides in derived
    // classes.
    ULONGLONG nPos = CFile::GetPosition();
    if (CFile::Seek((LONGLONG)dwNewLen, begin) == (ULONGLONG)-1)
        return FALSE;
    BOOL bOk = ::SetEndOfFile(m_hFile);
    CFile::Seek((LONGLONG)(nPos < dwNewLen ? nPos : dwNewLen), begin);
    return bOk;
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen())
        return 0;
    LARGE_INTEGER li, liNew;
    li.QuadPart = 0;
    // Moving by zero from the current place reports the position without changing it.
    if (!::SetFilePointerEx(m_hFile, li, &liNew, FILE_CURRENT))
        return 0;
    return (ULONGLONG)liNew.QuadPart;
}

void CFile::Close()
{
    // An explicit Close also closes a borrowed handle. The reset below makes a second Close do
    // nothing and allows a new Open.
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::Abort() { CFile::Close(); }

CString CFile::GetFileName() const
{
    int n = m_strFileName.GetLength();
    // Scans back to the last separator: "C:\a\b.txt" gives "b.txt", "C:x" gives "x", and a path
    // ending in a separator gives an empty string.
    while (n > 0 && m_strFileName[n - 1] != '\\' && m_strFileName[n - 1] != '/' && m_strFileName[n - 1] != ':')
        n--;
    return m_strFileName.Mid(n);
}

BOOL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (lpszOldName == NULL || lpszNewName == NULL)
        return FALSE;
#ifdef _WIN32
    // One long path sends both names through the wide call, which takes no ANSI names. With flags
    // of 0 an existing target makes the move fail.
    if (NeedsLongForm(lpszOldName) || NeedsLongForm(lpszNewName))
        return ::MoveFileExW(LongForm(lpszOldName).c_str(), LongForm(lpszNewName).c_str(), 0);
#endif
    return ::MoveFileExA(lpszOldName, lpszNewName, 0);
}

BOOL CFile::Remove(LPCSTR lpszFileName)
{
    if (lpszFileName == NULL)
        return FALSE;
#ifdef _WIN32
    if (NeedsLongForm(lpszFileName))
        return ::DeleteFileW(LongForm(lpszFileName).c_str());
#endif
    return ::DeleteFileA(lpszFileName);
}

BOOL CFile::ReplaceFile(LPCSTR lpszReplacement, LPCSTR lpszTarget)
{
    if (lpszReplacement == NULL || lpszTarget == NULL)
        return FALSE;
    // A directory is never replaced, and the replacement must be a file.
    DWORD dwTarget = GetAttributes(lpszTarget);
    // A missing target passes this test, so the call can also create the target.
    if (dwTarget != INVALID_FILE_ATTRIBUTES && (dwTarget & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD dwSource = GetAttributes(lpszReplacement);
    if (dwSource == INVALID_FILE_ATTRIBUTES || (dwSource & FILE_ATTRIBUTE_DIRECTORY)) {
        // When the query itself failed, its own last error is left for the caller.
        if (dwSource != INVALID_FILE_ATTRIBUTES)
            ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
#ifdef _WIN32
    if (NeedsLongForm(lpszReplacement) || NeedsLongForm(lpszTarget))
        return ::MoveFileExW(LongForm(lpszReplacement).c_str(), LongForm(lpszTarget).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#endif
    // Copying is not allowed by these flags, so a move to another volume fails; the replacement
    // has to be written on the target's volume.
    return ::MoveFileExA(lpszReplacement, lpszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
