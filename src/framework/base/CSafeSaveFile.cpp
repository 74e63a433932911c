// CSafeSaveFile: the target examined, leftovers of killed saves removed, the temporary file, the replace.
#include "framework/base/CSafeSaveFile.h"

#include "framework/base/CStringArray.h"

#include <atomic>
#include <memory>
#include <new>
#include <string.h>

namespace {

const char kTempMark[] = ".~tv";                           // between the name and the unique part
const int kTempMarkLength = sizeof(kTempMark) - 1;
const int kUniqueLength = 8;                               // hexadecimal digits
const int kTempSuffixLength = kTempMarkLength + kUniqueLength;
const int kMaxNameLength = 255;                            // of one name in a folder
const int kDigestLength = 8;                               // stands for the part of a long name cut off
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const UINT kCopyBlock = 1024 * 1024;
const int kReplaceTries = 20;                              // kReplaceWait milliseconds apart
const DWORD kReplaceWait = 50;

#ifdef _WIN32
inline BOOL IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }
#else
inline BOOL IsSeparator(char c) { return c == '/'; }
#endif

// The part of a target name its temporary names begin with: the name itself, or for a long one its
// beginning, '~' and a digest of the whole name (FNV-1a), so that the temporary name is no longer.
CString TempStem(LPCSTR lpszName)
{
    int nLength = static_cast<int>(strlen(lpszName));
    if (nLength + kTempSuffixLength <= kMaxNameLength)
        return CString(lpszName);
    DWORD dwHash = 2166136261u;
    for (const char* p = lpszName; *p != '\0'; p++)
        dwHash = (dwHash ^ static_cast<unsigned char>(*p)) * 16777619u;
    int nKeep = kMaxNameLength - kTempSuffixLength - 1 - kDigestLength;
    if (nKeep > nLength)
        nKeep = nLength;
    CString strStem;
    strStem.Format("%s~%08lx", (LPCSTR)CString(lpszName, nKeep), static_cast<unsigned long>(dwHash));
    return strStem;
}

BOOL IsHexDigits(const char* p, int n)
{
    for (int i = 0; i < n; i++) {
        char c = p[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return FALSE;
    }
    return TRUE;
}

BOOL StampOf(const BY_HANDLE_FILE_INFORMATION& info, CFileStamp& rStamp)
{
    rStamp.bKnown = TRUE;
    rStamp.nSize = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    rStamp.ftLastWrite = info.ftLastWriteTime;
    return TRUE;
}

DWORD NextUnique()
{
    static std::atomic<unsigned> s_nCounter(0);
    DWORD x = ::GetTickCount() * 2654435761u;
    x ^= static_cast<DWORD>(::GetCurrentProcessId()) * 40503u;
    x ^= (s_nCounter.fetch_add(1) + 1) * 0x9E3779B9u;
    x ^= static_cast<DWORD>(reinterpret_cast<UINT_PTR>(&s_nCounter) >> 4);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    return x;
}

}  // namespace

CSafeSaveFile::CSafeSaveFile()
    : m_bTargetExists(FALSE), m_bSeveralLinks(FALSE), m_bCheckStamp(FALSE), m_bKeepTemp(FALSE),
      m_nProblem(problemNone), m_dwError(0)
{
}

CSafeSaveFile::~CSafeSaveFile() { Abort(); }

BOOL CSafeSaveFile::Fail(Problem nProblem, DWORD dwError)
{
    m_nProblem = nProblem;
    m_dwError = dwError;
    ::SetLastError(dwError != 0 ? dwError : ERROR_ACCESS_DENIED);
    return FALSE;
}

CString CSafeSaveFile::MakeTempName(LPCSTR lpszTargetName, DWORD dwUnique)
{
    CString strName;
    strName.Format("%s%s%08lx", (LPCSTR)TempStem(lpszTargetName), kTempMark, static_cast<unsigned long>(dwUnique));
    return strName;
}

BOOL CSafeSaveFile::IsTempNameOf(LPCSTR lpszName, LPCSTR lpszTargetName)
{
    if (lpszName == NULL || lpszTargetName == NULL)
        return FALSE;
    const int nName = static_cast<int>(strlen(lpszName));
    const CString strStem = TempStem(lpszTargetName);
    const int nStem = strStem.GetLength();
    if (nName == nStem + kTempSuffixLength && strncmp(lpszName, strStem, nStem) == 0 &&
        strncmp(lpszName + nStem, kTempMark, kTempMarkLength) == 0 &&
        IsHexDigits(lpszName + nStem + kTempMarkLength, kUniqueLength))
        return TRUE;
    // NAME.~tv0 ... NAME.~tv999
    const int nTarget = static_cast<int>(strlen(lpszTargetName));
    const int nDigits = nName - nTarget - kTempMarkLength;
    if (nDigits < 1 || nDigits > 3 || strncmp(lpszName, lpszTargetName, nTarget) != 0 ||
        strncmp(lpszName + nTarget, kTempMark, kTempMarkLength) != 0)
        return FALSE;
    for (int i = 0; i < nDigits; i++)
        if (lpszName[nTarget + kTempMarkLength + i] < '0' || lpszName[nTarget + kTempMarkLength + i] > '9')
            return FALSE;
    return TRUE;
}

BOOL CSafeSaveFile::Begin(LPCSTR lpszTarget, const CFileStamp* pExpected)
{
    if (IsOpen() || !m_strTemp.IsEmpty())
        return Fail(problemSystem, ERROR_INVALID_PARAMETER);
    m_bTargetExists = m_bSeveralLinks = m_bCheckStamp = m_bKeepTemp = FALSE;
    m_savedStamp = CFileStamp();
    m_nProblem = problemNone;
    m_dwError = 0;
    if (lpszTarget == NULL || lpszTarget[0] == '\0')
        return Fail(problemSystem, ERROR_INVALID_NAME);
    if (!ExamineTarget(lpszTarget, pExpected))
        return FALSE;

    int nSplit = m_strTarget.GetLength();
    while (nSplit > 0 && !IsSeparator(m_strTarget[nSplit - 1]))
        nSplit--;
    const CString strFolder = m_strTarget.Left(nSplit);
    const CString strName = m_strTarget.Mid(nSplit);
    if (strName.IsEmpty())
        return Fail(problemSystem, ERROR_INVALID_NAME);
    RemoveLeftovers(strFolder, strName);
    return CreateTemp(strFolder, strName);
}

BOOL CSafeSaveFile::ExamineTarget(LPCSTR lpszTarget, const CFileStamp* pExpected)
{
    m_strTarget = lpszTarget;
    // Opened for no access at all: it shows what the name stands for without waiting for or disturbing
    // anyone (a named pipe opened so does not wait for a writer).
    HANDLE hTarget = OpenHandle(lpszTarget, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (hTarget == INVALID_HANDLE_VALUE) {
        DWORD dwError = ::GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND)
            return TRUE;   // a new file
        return Fail(problemSystem, dwError);
    }
    const DWORD dwType = ::GetFileType(hTarget);
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL bInfo = ::GetFileInformationByHandle(hTarget, &info);
    const DWORD dwInfoError = ::GetLastError();
    CString strFinal;
    const BOOL bFinal = dwType == FILE_TYPE_DISK && GetFinalPath(hTarget, strFinal);
    ::CloseHandle(hTarget);

    if (dwType == FILE_TYPE_CHAR)
        return Fail(problemDevice);
    if (dwType == FILE_TYPE_PIPE)
        return Fail(problemPipe);
    if (dwType != FILE_TYPE_DISK)
        return Fail(problemNotRegular);
    if (!bInfo)
        return Fail(problemSystem, dwInfoError);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Fail(problemFolder);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return Fail(problemReadOnly);
    m_bTargetExists = TRUE;
    m_bSeveralLinks = info.nNumberOfLinks > 1;
    if (bFinal)
        m_strTarget = strFinal;
    if (pExpected != NULL && pExpected->bKnown) {
        m_bCheckStamp = TRUE;
        m_expected = *pExpected;
        CFileStamp now;
        StampOf(info, now);
        if (!now.IsSameAs(m_expected))
            return Fail(problemChanged);
    }
    return TRUE;
}

// A temporary file of this target that no running save holds is what a killed save left behind. Opening
// it so that nobody else may have it open at the same time fails for one that a save is writing, and
// removes any other when it is closed.
void CSafeSaveFile::RemoveLeftovers(const CString& strFolder, const CString& strName)
{
    CString astrPatterns[2] = {strFolder + TempStem(strName) + kTempMark + "*", strFolder + strName + kTempMark + "*"};
    const int nPatterns = astrPatterns[0] == astrPatterns[1] ? 1 : 2;
    for (int p = 0; p < nPatterns; p++) {
        CStringArray arrNames;
        if (!FindNames(astrPatterns[p], arrNames))
            continue;
        for (int i = 0; i < arrNames.GetSize(); i++) {
            if (!IsTempNameOf(arrNames[i], strName))
                continue;
            HANDLE h = OpenHandle(strFolder + arrNames[i], GENERIC_READ | DELETE, 0, OPEN_EXISTING,
                                  FILE_FLAG_DELETE_ON_CLOSE);
            if (h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
        }
    }
}

BOOL CSafeSaveFile::CreateTemp(const CString& strFolder, const CString& strName)
{
    DWORD dwError = ERROR_FILE_EXISTS;
    for (int nTry = 0; nTry < 64; nTry++) {
        const CString strTemp = strFolder + MakeTempName(strName, NextUnique());
        // Created, never opened over an existing file; shared with nobody who wants it alone, so that
        // another save's clean-up leaves it be.
        HANDLE h = OpenHandle(strTemp, GENERIC_READ | GENERIC_WRITE, kShareAll, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (h != INVALID_HANDLE_VALUE) {
            m_hFile = h;
            m_bCloseOnDelete = TRUE;
            m_strFileName = strTemp;
            m_strTemp = strTemp;
            return TRUE;
        }
        dwError = ::GetLastError();
        // Taken by now, or (Windows) a file of that name is being deleted: another name.
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS && dwError != ERROR_SHARING_VIOLATION &&
            dwError != ERROR_ACCESS_DENIED)
            break;
    }
    return Fail(problemSystem, dwError);
}

BOOL CSafeSaveFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_dwError != 0 || !IsOpen() || (lpBuf == NULL && nCount > 0)) {
        if (m_dwError == 0)
            m_dwError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // A write that takes only part (Wine on a full disk) is repeated for the rest, so that the one that
    // fails says why.
    const char* p = static_cast<const char*>(lpBuf);
    while (nCount > 0) {
        DWORD nWritten = 0;
        if (!::WriteFile(m_hFile, p, nCount, &nWritten, NULL) || nWritten == 0) {
            m_dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
            return FALSE;
        }
        p += nWritten;
        nCount -= nWritten;
    }
    return TRUE;
}

BOOL CSafeSaveFile::IsUnchanged()
{
    HANDLE hTarget = OpenHandle(m_strTarget, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (hTarget == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    BY_HANDLE_FILE_INFORMATION info;
    CFileStamp now;
    BOOL bSame = ::GetFileInformationByHandle(hTarget, &info) && StampOf(info, now) && now.IsSameAs(m_expected);
    ::CloseHandle(hTarget);
    return bSame;
}

BOOL CSafeSaveFile::Commit()
{
    if (!IsOpen() || m_strTemp.IsEmpty())
        return Fail(problemSystem, ERROR_INVALID_HANDLE);
    DWORD dwError = m_dwError;
    if (dwError == 0 && !CFile::Flush())
        dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
    if (dwError != 0) {
        Abort();
        return Fail(problemSystem, dwError);
    }
    // Looked at again just before, as the writing may have taken a while.
    if (m_bCheckStamp && !IsUnchanged()) {
        Abort();
        return Fail(problemChanged);
    }
    if (m_bSeveralLinks)
        return WriteInPlace();
#ifndef _WIN32
    if (m_bTargetExists) {
        HANDLE hOld = OpenHandle(m_strTarget, 0, kShareAll, OPEN_EXISTING, 0);
        if (hOld != INVALID_HANDLE_VALUE) {
            ::PosixCopyOwnerAndMode(hOld, m_hFile);
            ::CloseHandle(hOld);
        }
    }
#endif
    // The temporary file stays open while it is moved: a save of the same target starting now cannot
    // take it for a leftover. On Windows a target that someone is reading cannot be replaced until the
    // reader is done: a few tries.
    for (int nTry = 0; !CFile::ReplaceFile(m_strTemp, m_strTarget); nTry++) {
        dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_ACCESS_DENIED;
        const BOOL bChanged = m_bCheckStamp && !IsUnchanged();
        if (bChanged || nTry >= kReplaceTries ||
            (dwError != ERROR_ACCESS_DENIED && dwError != ERROR_SHARING_VIOLATION)) {
            Abort();
            return bChanged ? Fail(problemChanged) : Fail(problemSystem, dwError);
        }
        ::Sleep(kReplaceWait);
    }
    m_strTemp.Empty();
    GetStamp(m_savedStamp);
    CFile::Close();
    return TRUE;
}

// The target is written over from the complete temporary file, which is removed only once that is done.
BOOL CSafeSaveFile::WriteInPlace()
{
    HANDLE hTarget = OpenHandle(m_strTarget, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (hTarget == INVALID_HANDLE_VALUE) {
        DWORD dwError = ::GetLastError();
        Abort();
        return Fail(problemSystem, dwError);
    }
    std::unique_ptr<char[]> pBlock(new (std::nothrow) char[kCopyBlock]);
    DWORD dwError = pBlock ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    if (dwError == 0 && Seek(0, begin) != 0)
        dwError = ::GetLastError();
    while (dwError == 0) {
        ::SetLastError(0);
        UINT nRead = CFile::Read(pBlock.get(), kCopyBlock);
        if (nRead == 0) {
            dwError = ::GetLastError();
            break;
        }
        DWORD nWritten = 0;
        if (!::WriteFile(hTarget, pBlock.get(), nRead, &nWritten, NULL) || nWritten != nRead)
            dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
    }
    if (dwError == 0 && !::SetEndOfFile(hTarget))
        dwError = ::GetLastError();
    if (dwError == 0 && !::FlushFileBuffers(hTarget))
        dwError = ::GetLastError();
    BY_HANDLE_FILE_INFORMATION info;
    if (dwError == 0 && ::GetFileInformationByHandle(hTarget, &info))
        StampOf(info, m_savedStamp);
    ::CloseHandle(hTarget);
    if (dwError != 0) {
        m_bKeepTemp = TRUE;   // the target may be half written: this is the complete content
        CFile::Close();
        return Fail(problemSystem, dwError);
    }
    Abort();
    return TRUE;
}

void CSafeSaveFile::Abort()
{
    if (IsOpen())
        CFile::Close();
    if (!m_strTemp.IsEmpty() && !m_bKeepTemp)
        CFile::Remove(m_strTemp);
    if (!m_bKeepTemp)
        m_strTemp.Empty();
}

void CSafeSaveFile::Close() { Abort(); }

CString CSafeSaveFile::DescribeError(DWORD dwError)
{
    switch (dwError) {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return "no such folder on the path";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "the file is in use by another process";
    case ERROR_WRITE_PROTECT: return "the disk is write-protected";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_FILE_TOO_LARGE: return "the file is too large";
    case ERROR_FILENAME_EXCED_RANGE: return "the file name is too long";
    case ERROR_INVALID_NAME: return "invalid file name";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "not enough memory";
    default: return CString();
    }
}

CString CSafeSaveFile::GetReason() const
{
    switch (m_nProblem) {
    case problemNone: return CString();
    case problemFolder: return "it is a folder, not a file";
    case problemDevice: return "it is a device, not a regular file";
    case problemPipe: return "it is a named pipe, not a regular file";
    case problemNotRegular: return "it is not a regular file";
    case problemReadOnly: return "the file is read-only";
    case problemChanged: return "the file has been changed by another program since it was read";
    case problemSystem: break;
    }
    CString strReason = DescribeError(m_dwError);
    if (strReason.IsEmpty())
        strReason.Format("system error %lu", static_cast<unsigned long>(m_dwError));
    if (m_bKeepTemp)
        strReason += "; the complete new content is in " + m_strTemp;
    return strReason;
}
