// The POSIX stand-ins for the Win32 kernel calls of the core: files, directories, search, code page 1252, time.
#include "framework/base/PosixShim.h"

#include <algorithm>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Holds what GetLastError returns, one value per thread, so a failure on one scanning thread
// cannot overwrite the code another is about to read. Fail writes it for the error paths. Some
// calls, such as ReadFile, leave it as it was on success; others, such as SetFilePointerEx and
// CreateFileA, set it on success too, because their callers may have to consult it even then.
thread_local DWORD t_dwLastError = ERROR_SUCCESS;

// FileHandle and FindHandle both begin with an unsigned tag holding one of these values. AsFile
// and AsFind read that tag through the opaque HANDLE to tell the two kinds apart, so it must stay
// the first member of both structs.
const unsigned kFileMagic = 0x46494C45;   // "FILE"
const unsigned kFindMagic = 0x46494E44;   // "FIND"

// What a file HANDLE points to. CreateFileA allocates it and links it into g_pOpenFiles;
// CloseHandle unlinks it, closes fd and deletes it. The pair dev and ino identifies the file
// itself, so two paths or hard links to one file meet in ShareConflict. Both are 0 when fstat
// failed at the open.
struct FileHandle {
    unsigned magic;
    int fd;
    dev_t dev;
    ino_t ino;
    DWORD access;   // GENERIC_READ / GENERIC_WRITE as granted
    DWORD share;    // FILE_SHARE_* the opener allows others
    std::string deleteOnClose;   // the path to remove at CloseHandle (FILE_FLAG_DELETE_ON_CLOSE), or empty
    FileHandle* pNextOpen;
};

// Every open file handle of this process, so that share modes hold between them as on Win32.
// Files are opened and closed on several threads at once (the scan's readers).
FileHandle* g_pOpenFiles = NULL;
// Guards g_pOpenFiles and the pNextOpen links. It must be held from a ShareConflict check until
// the new handle is linked in, or two conflicting opens could both pass the check before either is
// visible to the other.
std::mutex g_openFilesLock;

// Whether a new open of the file with this access and share mode conflicts with an open handle.
bool ShareConflict(dev_t dev, ino_t ino, DWORD access, DWORD share)
{
    // The caller must hold g_openFilesLock, since the list is walked here without taking it.
    for (FileHandle* p = g_pOpenFiles; p != NULL; p = p->pNextOpen) {
        if (p->dev != dev || p->ino != ino)
            continue;
        // The test runs both ways: what the new open wants must be shared by the older handle, and
        // what the older handle was granted must be shared by the new open. For example, a handle
        // open for writing with FILE_SHARE_READ admits a reader that passes FILE_SHARE_READ and
        // FILE_SHARE_WRITE, but refuses one that passes FILE_SHARE_READ alone. An access of 0 asks
        // for nothing, so it passes the first two tests whatever the older handle shares.
        if (((access & GENERIC_READ) && !(p->share & FILE_SHARE_READ)) ||
            ((access & GENERIC_WRITE) && !(p->share & FILE_SHARE_WRITE)) ||
            ((p->access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
            ((p->access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)))
            return true;
    }
    return false;
}

// The state of one listing. FindFirstFileA reads the whole folder into names at once and
// FindNextFileA only steps through that copy, so files created later do not show up. An empty dir
// means the pattern had no '/', and the current directory is meant.
struct FindHandle {
    unsigned magic;
    std::string dir;                  // directory part of the pattern, with its separator
    std::vector<std::string> names;   // matching names, "." and ".." first, then sorted
    size_t next;
};

// Turns a HANDLE into a file object, or NULL for a null handle, INVALID_HANDLE_VALUE or a search
// handle. The callers report NULL as ERROR_INVALID_HANDLE. The handle must come from this module,
// because its tag is read through the pointer.
FileHandle* AsFile(HANDLE h)
{
    if (h == NULL || h == INVALID_HANDLE_VALUE)
        return NULL;
    FileHandle* p = static_cast<FileHandle*>(h);
    return p->magic == kFileMagic ? p : NULL;
}

FindHandle* AsFind(HANDLE h)
{
    if (h == NULL || h == INVALID_HANDLE_VALUE)
        return NULL;
    FindHandle* p = static_cast<FindHandle*>(h);
    return p->magic == kFindMagic ? p : NULL;
}

// Works on the text alone: "a/b/c" gives "a/b", "/c" gives "/" and "c" gives ".", so the result
// can be handed to open or stat as it is.
std::string ParentOf(const std::string& path)
{
    size_t n = path.find_last_of('/');
    if (n == std::string::npos)
        return ".";
    if (n == 0)
        return "/";
    return path.substr(0, n);
}

// Uses stat, so a symbolic link to a folder counts as a folder.
bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Win32's distinction: a missing file in an existing folder, or a missing folder on the way.
DWORD MissingError(const char* path)
{
    return IsDirectory(ParentOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Maps errno to the nearest Win32 code. The path matters for ENOENT alone, where MissingError
// looks at the parent folder; without a path the answer is ERROR_FILE_NOT_FOUND. The error is
// passed by value because the stat in MissingError may itself change errno. Callers that need
// another code for the same errno, such as CreateDirectoryA, test for it before coming here.
DWORD ErrnoToWin32(int err, const char* path)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return path != NULL ? MissingError(path) : ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EIO: return ERROR_GEN_FAILURE;
    case ESPIPE: return ERROR_SEEK;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    default: return ERROR_GEN_FAILURE;
    }
}

// Returns FALSE so that a BOOL function can record the error and leave in one statement. Functions
// that return a handle, a count or a size call it for its effect and return their own failure
// value.
BOOL Fail(DWORD dwError)
{
    t_dwLastError = dwError;
    return FALSE;
}

// Reads errno, so it must be called before any other library call that could overwrite it. Where
// descriptors have to be closed first, the callers save errno and use ErrnoToWin32 directly.
BOOL FailErrno(const char* path = NULL) { return Fail(ErrnoToWin32(errno, path)); }

// 100-nanosecond intervals since 1601-01-01, as Win32 counts file times.
FILETIME ToFileTime(const struct timespec& ts)
{
    // Seconds are first moved from the 1970 epoch to the 1601 one, then scaled. A time of 0 s and
    // 250 ns gives 116444736000000002, as the remaining 50 ns are dropped. A time before 1970 also
    // works: the negative tv_sec wraps as unsigned and the addition wraps it back.
    ULONGLONG t = ((ULONGLONG)ts.tv_sec + 11644473600ULL) * 10000000ULL + (ULONGLONG)ts.tv_nsec / 100;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)t;
    ft.dwHighDateTime = (DWORD)(t >> 32);
    return ft;
}

// Read-only means that nobody has a write bit: 0444 gets FILE_ATTRIBUTE_READONLY and 0644 does
// not, whoever is asking. FILE_ATTRIBUTE_NORMAL is returned only when no other attribute applies,
// since on Win32 it is valid only by itself.
DWORD AttributesOf(const struct stat& st)
{
    DWORD dw = 0;
    if (S_ISDIR(st.st_mode))
        dw |= FILE_ATTRIBUTE_DIRECTORY;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        dw |= FILE_ATTRIBUTE_READONLY;
    return dw == 0 ? FILE_ATTRIBUTE_NORMAL : dw;
}

// Fills one listing entry from the full path and the bare name. An entry that stat cannot reach,
// perhaps because it was removed after the folder was read, still gets its name, with zero size
// and times and FILE_ATTRIBUTE_NORMAL, so one vanished file does not end the listing.
void FillFindData(const std::string& full, const std::string& name, LPWIN32_FIND_DATAA p)
{
    memset(p, 0, sizeof(*p));
    struct stat st;
    // lstat sees the link itself. The stat that follows overwrites st with the target's data, so
    // the link test has to be kept in bLink first.
    bool bLink = lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (stat(full.c_str(), &st) == 0) {
        // A symbolic link shows what it points to, marked as a reparse point as on NTFS.
        p->dwFileAttributes = AttributesOf(st) | (bLink ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
        p->dwReserved0 = bLink ? IO_REPARSE_TAG_SYMLINK : 0;
        if (!S_ISDIR(st.st_mode)) {
            p->nFileSizeLow = (DWORD)((ULONGLONG)st.st_size);
            p->nFileSizeHigh = (DWORD)((ULONGLONG)st.st_size >> 32);
        }
        // The creation time comes from st_ctim, which is the last status change on POSIX; a chmod
        // moves it too.
        p->ftCreationTime = ToFileTime(st.st_ctim);
        p->ftLastAccessTime = ToFileTime(st.st_atim);
        p->ftLastWriteTime = ToFileTime(st.st_mtim);
    } else {
        p->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    // A longer name is cut to MAX_PATH - 1 bytes, which leaves room for the terminating NUL in
    // cFileName.
    size_t n = name.size() < MAX_PATH - 1 ? name.size() : MAX_PATH - 1;
    memcpy(p->cFileName, name.data(), n);
    p->cFileName[n] = '\0';
}

// '*' matches any run of characters, '?' any one; a pattern ending in ".*" also matches a name
// without an extension there, as "*.*" matches every name on Win32. Case-sensitive.
bool WildMatch(const char* pat, const char* name)
{
    // These remember the place after the latest '*' and where in the name its run began. On a
    // mismatch the '*' swallows one more character and matching resumes there. Going back to the
    // latest '*' is enough, because an earlier one could gain nothing by taking more, and starName
    // only moves forward, so the loop ends.
    const char* starPat = NULL;
    const char* starName = NULL;
    while (*name != '\0') {
        if (*pat == '*') {
            starPat = ++pat;
            starName = name;
        } else if (*pat == '?' || *pat == *name) {
            pat++;
            name++;
        } else if (starPat != NULL) {
            pat = starPat;
            name = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern must be able to match nothing. With "*.*"
    // and "Makefile", the first '*' has swallowed the whole name and ".*" is left, which the last
    // comparison accepts. With "foo.*" the name "foo" passes in the same way.
    while (*pat == '*')
        pat++;
    return *pat == '\0' || strcmp(pat, ".*") == 0;
}

// True for anything stat can reach, folders included; a link that leads nowhere counts as missing.
bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Falls back to "." when getcwd fails, so callers that append "/" and a name still get a usable
// relative path.
std::string CurrentDirectory()
{
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof(buf)) == NULL)
        return ".";
    return buf;
}

// Copies a result into a Win32-style buffer: length without the NUL, or the size needed with it.
DWORD ReturnString(const std::string& s, DWORD nBufferLength, LPSTR lpBuffer)
{
    // For "/tmp/" a buffer of 6 is filled and 5 is returned; a buffer of 5 is left untouched and 6
    // is returned. A result equal to the string's length therefore means it was copied, which
    // SearchPathA and GetFullPathNameA test before they point into the buffer.
    if (lpBuffer == NULL || nBufferLength < s.size() + 1)
        return (DWORD)s.size() + 1;
    memcpy(lpBuffer, s.c_str(), s.size() + 1);
    return (DWORD)s.size();
}

// ---- Code page 1252 ----

// Characters of 0x80-0x9F; the five unassigned bytes map to the C1 controls of the same value.
const WCHAR k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes outside 0x80-0x9F have the same value in UTF-16, so only that range needs the table.
// To1252 is the inverse over the same table, and a text taken through both comes back unchanged.
inline WCHAR From1252(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? k1252High[c - 0x80] : (WCHAR)c; }

// The byte of a character in code page 1252, or -1 when it has none.
int To1252(unsigned w)
{
    // 0x80-0x9F is left out here on purpose and looked up instead: 0x20AC is found at index 0 and
    // gives byte 0x80, and 0x0081 is found at index 1 and gives 0x81. The character 0x0080 is not
    // in the table, so it gives -1 although its value would fit into a byte.
    if (w < 0x80 || (w >= 0xA0 && w <= 0xFF))
        return (int)w;
    for (int i = 0; i < 32; i++) {
        if (k1252High[i] == w)
            return 0x80 + i;
    }
    return -1;
}

// Precomposed letters of code page 1252 as base letter + combining mark (for WC_COMPOSITECHECK).
struct Composition {
    char base;
    unsigned short mark;
    unsigned char result;
};
// The base is the byte of the unaccented letter and the result the byte of the accented one. The
// order does not matter, as Compose1252 compares both fields of each entry until one matches.
const Composition kCompositions[] = {
    {'A', 0x300, 0xC0}, {'A', 0x301, 0xC1}, {'A', 0x302, 0xC2}, {'A', 0x303, 0xC3}, {'A', 0x308, 0xC4},
    {'A', 0x30A, 0xC5}, {'C', 0x327, 0xC7}, {'E', 0x300, 0xC8}, {'E', 0x301, 0xC9}, {'E', 0x302, 0xCA},
    {'E', 0x308, 0xCB}, {'I', 0x300, 0xCC}, {'I', 0x301, 0xCD}, {'I', 0x302, 0xCE}, {'I', 0x308, 0xCF},
    {'N', 0x303, 0xD1}, {'O', 0x300, 0xD2}, {'O', 0x301, 0xD3}, {'O', 0x302, 0xD4}, {'O', 0x303, 0xD5},
    {'O', 0x308, 0xD6}, {'U', 0x300, 0xD9}, {'U', 0x301, 0xDA}, {'U', 0x302, 0xDB}, {'U', 0x308, 0xDC},
    {'Y', 0x301, 0xDD}, {'a', 0x300, 0xE0}, {'a', 0x301, 0xE1}, {'a', 0x302, 0xE2}, {'a', 0x303, 0xE3},
    {'a', 0x308, 0xE4}, {'a', 0x30A, 0xE5}, {'c', 0x327, 0xE7}, {'e', 0x300, 0xE8}, {'e', 0x301, 0xE9},
    {'e', 0x302, 0xEA}, {'e', 0x308, 0xEB}, {'i', 0x300, 0xEC}, {'i', 0x301, 0xED}, {'i', 0x302, 0xEE},
    {'i', 0x308, 0xEF}, {'n', 0x303, 0xF1}, {'o', 0x300, 0xF2}, {'o', 0x301, 0xF3}, {'o', 0x302, 0xF4},
    {'o', 0x303, 0xF5}, {'o', 0x308, 0xF6}, {'u', 0x300, 0xF9}, {'u', 0x301, 0xFA}, {'u', 0x302, 0xFB},
    {'u', 0x308, 0xFC}, {'y', 0x301, 0xFD}, {'y', 0x308, 0xFF}, {'S', 0x30C, 0x8A}, {'s', 0x30C, 0x9A},
    {'Z', 0x30C, 0x8E}, {'z', 0x30C, 0x9E}, {'Y', 0x308, 0x9F},
};

// Returns the composed byte, or -1 when the code page has no such letter: 'e' with 0x301 gives
// 0xE9, while 'z' with 0x301 gives -1. The base is compared as an unsigned byte, in line with what
// To1252 returns.
int Compose1252(int base, unsigned mark)
{
    for (const Composition& c : kCompositions) {
        if ((unsigned char)c.base == base && c.mark == mark)
            return c.result;
    }
    return -1;
}

// Tests just the block U+0300 to U+036F, in which the marks of kCompositions lie.
inline bool IsCombiningMark(unsigned w) { return w >= 0x300 && w <= 0x36F; }

// CP_ACP, CP_THREAD_ACP and 1252 are one and the same here: the conversions test for CP_UTF8 and
// treat any other code page this function lets through as 1252. A new code page needs a branch in
// both conversions, not just an entry here.
bool IsSupportedCodePage(UINT cp) { return cp == CP_ACP || cp == CP_THREAD_ACP || cp == 1252 || cp == CP_UTF8; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Errors

DWORD GetLastError(void) { return t_dwLastError; }

void SetLastError(DWORD dwErrCode) { t_dwLastError = dwErrCode; }

// ---------------------------------------------------------------------------------------------
// Files

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    // The two cases report different errors: NULL is a bad parameter, an empty name a path that
    // does not exist.
    if (lpFileName == NULL || *lpFileName == '\0') {
        Fail(lpFileName == NULL ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Share modes hold between the handles of this process. Between processes, a lock on the file stands
    // for the two cases that matter: an open that shares nothing (an exclusive lock) and an open for
    // writing (a shared one) exclude each other.
    int flags = O_CLOEXEC;
    bool bRead = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool bWrite = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    if (bRead && bWrite)
        flags |= O_RDWR;
    else if (bWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;

    struct stat st;
    // Taken before the open, because afterwards a file just created could not be told from one
    // that was there. The result decides on the folder rules, on O_NONBLOCK, on the early share
    // check and on whether ERROR_ALREADY_EXISTS is reported.
    bool bExisted = stat(lpFileName, &st) == 0;
    if (bExisted && S_ISDIR(st.st_mode)) {
        // A folder opens only for reading its information, as with backup semantics on Win32.
        if (bWrite || !(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) ||
            dwCreationDisposition != OPEN_EXISTING) {
            Fail(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        flags = O_CLOEXEC | O_RDONLY | O_DIRECTORY;
    }
    // Opening a named pipe would wait for a writer; Win32 opens it at once.
    bool bNonBlocking = bExisted && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    if (bNonBlocking)
        flags |= O_NONBLOCK;
    DWORD dwAccess = (bRead ? GENERIC_READ : 0) | (bWrite ? GENERIC_WRITE : 0);
    if (dwDesiredAccess == 0)
        dwAccess = 0;
    // A plain open for reading is checked against the open handles after the open, so that readers on
    // several threads do not wait for each other's opens; one that may change the file, before it.
    bool bCheckFirst = bWrite || dwCreationDisposition != OPEN_EXISTING;
    std::unique_lock<std::mutex> lock(g_openFilesLock, std::defer_lock);
    if (bCheckFirst)
        lock.lock();
    // Checked before open so that a refused call has no effect on the file.
    if (bCheckFirst && bExisted && ShareConflict(st.st_dev, st.st_ino, dwAccess, dwShareMode)) {
        Fail(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    // Truncation waits until the lock is held, so that a file another process holds is left as it is.
    bool bTruncate = false;
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT; bTruncate = true; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        if (!bWrite) {
            Fail(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        bTruncate = true;
        break;
    default:
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The process umask still applies: with a umask of 022, a new file gets 0644, or 0444 when
    // FILE_ATTRIBUTE_READONLY was asked for.
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd = open(lpFileName, flags, mode);
    if (fd < 0) {
        // CREATE_NEW has its own code on Win32, ERROR_FILE_EXISTS, where ErrnoToWin32 would give
        // ERROR_ALREADY_EXISTS.
        if (errno == EEXIST && dwCreationDisposition == CREATE_NEW)
            Fail(ERROR_FILE_EXISTS);
        else
            FailErrno(lpFileName);
        return INVALID_HANDLE_VALUE;
    }
    // The flag was wanted only for the open. If it stayed set, a read from an empty pipe would
    // fail with EAGAIN where ReadFile is meant to wait.
    if (bNonBlocking)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat stOpen;
    bool bIdentified = fstat(fd, &stOpen) == 0;
    if (bIdentified && S_ISREG(stOpen.st_mode)) {
        // An open that shares nothing takes the exclusive lock, a writer that shares takes the
        // shared one, and a reader that shares takes none. Two sharing writers can thus coexist,
        // while either is refused beside an exclusive holder. LOCK_NB makes a conflict fail at
        // once instead of waiting. The lock goes away when the descriptor is closed.
        int nLock = dwShareMode == 0 ? LOCK_EX : (bWrite ? LOCK_SH : 0);
        bool bHeld = nLock == 0 || flock(fd, nLock | LOCK_NB) == 0;
        // A file created or to be deleted here must still be the one its name stands for once it is held:
        // another process may have removed it in between.
        bool bMustBeNamed = dwCreationDisposition == CREATE_NEW || (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE);
        struct stat stNamed;
        if (bHeld && bMustBeNamed &&
            (stat(lpFileName, &stNamed) != 0 || stNamed.st_dev != stOpen.st_dev || stNamed.st_ino != stOpen.st_ino))
            bHeld = false;
        // The order of the test matters: ftruncate runs only once the file is held. errno is saved
        // before close can change it, and it is used only if the truncation failed; a file that
        // could not be held is reported as a sharing violation.
        if (!bHeld || (bTruncate && ftruncate(fd, 0) != 0)) {
            int err = errno;
            close(fd);
            Fail(bHeld ? ErrnoToWin32(err, lpFileName) : ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }
    // The plain read is checked now, against the identity of the file that was really opened. The
    // lock then stays held until the handle is linked in below. On a conflict the lock is given up
    // before close, since closing needs no protection of the list.
    if (!bCheckFirst) {
        lock.lock();
        if (bIdentified && ShareConflict(stOpen.st_dev, stOpen.st_ino, dwAccess, dwShareMode)) {
            lock.unlock();
            close(fd);
            Fail(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }
    // From here on the open cannot be refused. On both paths g_openFilesLock is held at this
    // point, which the insertion at the head of the list relies on.
    FileHandle* p = new FileHandle;
    p->magic = kFileMagic;
    p->fd = fd;
    p->dev = bIdentified ? stOpen.st_dev : 0;
    p->ino = bIdentified ? stOpen.st_ino : 0;
    p->access = dwAccess;
    p->share = dwShareMode;
    if (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE)
        p->deleteOnClose = lpFileName;
    p->pNextOpen = g_pOpenFiles;
    g_pOpenFiles = p;
    // The open has succeeded even when ERROR_ALREADY_EXISTS is set. It tells a caller of
    // CREATE_ALWAYS or OPEN_ALWAYS that the file was there before, and the returned handle is
    // valid.
    bool bReportExisting = bExisted && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    t_dwLastError = bReportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    return p;
}

// Reads until the buffer is full or the input ends, because one read may return less, for instance
// from a pipe. Success with fewer bytes than asked for therefore means the end was reached, and
// success with 0 bytes that nothing was left. After an error, the count still says how many bytes
// arrived before it.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesRead != NULL)
        *lpNumberOfBytesRead = 0;
    FileHandle* p = AsFile(hFile);
    if (p == NULL || lpOverlapped != NULL)
        return Fail(p == NULL ? ERROR_INVALID_HANDLE : ERROR_NOT_SUPPORTED);
    if (lpBuffer == NULL && nNumberOfBytesToRead > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    char* pOut = static_cast<char*>(lpBuffer);
    DWORD nDone = 0;
    while (nDone < nNumberOfBytesToRead) {
        ssize_t n = read(p->fd, pOut + nDone, nNumberOfBytesToRead - nDone);
        if (n < 0) {
            // A signal interrupted the call before any data moved, so the same request is simply
            // made again.
            if (errno == EINTR)
                continue;
            if (lpNumberOfBytesRead != NULL)
                *lpNumberOfBytesRead = nDone;
            return FailErrno();
        }
        if (n == 0)
            break;
        nDone += (DWORD)n;
    }
    if (lpNumberOfBytesRead != NULL)
        *lpNumberOfBytesRead = nDone;
    return TRUE;
}

// The counterpart of ReadFile: it repeats write until the whole buffer has been taken, so success
// means nothing is left over. On an error the count holds what was written before it, and the file
// position has moved on by that much.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != NULL)
        *lpNumberOfBytesWritten = 0;
    FileHandle* p = AsFile(hFile);
    if (p == NULL || lpOverlapped != NULL)
        return Fail(p == NULL ? ERROR_INVALID_HANDLE : ERROR_NOT_SUPPORTED);
    if (lpBuffer == NULL && nNumberOfBytesToWrite > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    const char* pIn = static_cast<const char*>(lpBuffer);
    DWORD nDone = 0;
    while (nDone < nNumberOfBytesToWrite) {
        ssize_t n = write(p->fd, pIn + nDone, nNumberOfBytesToWrite - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (lpNumberOfBytesWritten != NULL)
                *lpNumberOfBytesWritten = nDone;
            return FailErrno();
        }
        nDone += (DWORD)n;
    }
    if (lpNumberOfBytesWritten != NULL)
        *lpNumberOfBytesWritten = nDone;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod)
{
    FileHandle* p = AsFile(hFile);
    if (p == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    int whence;
    switch (dwMoveMethod) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: return Fail(ERROR_INVALID_PARAMETER);
    }
    // The position belongs to the open descriptor and is what ReadFile, WriteFile and SetEndOfFile
    // continue from. A position beyond the end is allowed and does not change the file by itself;
    // one before the start makes lseek fail with EINVAL, reported as ERROR_NEGATIVE_SEEK.
    off_t nNew = lseek(p->fd, (off_t)liDistanceToMove.QuadPart, whence);
    if (nNew < 0)
        return Fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrnoToWin32(errno, NULL));
    if (lpNewFilePointer != NULL)
        lpNewFilePointer->QuadPart = (LONGLONG)nNew;
    // SetFilePointer depends on this reset: its return value can equal INVALID_SET_FILE_POINTER
    // for a real position, and then only the last error tells success from failure.
    t_dwLastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    LARGE_INTEGER li, liNew;
    // With a high part, the two halves form one signed 64-bit distance. The low half goes through
    // DWORD so that its sign does not spread over the upper bits: high 1 and low 0 move by
    // 4294967296, high -1 and low -16 by -16. Without a high part, the low value is itself signed.
    if (lpDistanceToMoveHigh != NULL)
        li.QuadPart = (LONGLONG)(((ULONGLONG)(DWORD)*lpDistanceToMoveHigh << 32) | (DWORD)lDistanceToMove);
    else
        li.QuadPart = lDistanceToMove;
    if (!SetFilePointerEx(hFile, li, &liNew, dwMoveMethod))
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh != NULL)
        *lpDistanceToMoveHigh = (LONG)(liNew.QuadPart >> 32);
    return (DWORD)liNew.QuadPart;
}

// Asks the descriptor, not the path, so the size is right even if the file has been renamed or
// removed since it was opened.
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    FileHandle* p = AsFile(hFile);
    if (p == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    struct stat st;
    if (fstat(p->fd, &st) != 0)
        return FailErrno();
    if (lpFileSize != NULL)
        lpFileSize->QuadPart = (LONGLONG)st.st_size;
    return TRUE;
}

// FILE_TYPE_UNKNOWN is both the failure value and a possible answer, so the last error is cleared
// on success to let the caller tell them apart.
DWORD GetFileType(HANDLE hFile)
{
    FileHandle* p = AsFile(hFile);
    struct stat st;
    if (p == NULL || fstat(p->fd, &st) != 0) {
        Fail(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    t_dwLastError = ERROR_SUCCESS;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return FILE_TYPE_DISK;
    if (S_ISCHR(st.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation)
{
    FileHandle* p = AsFile(hFile);
    if (p == NULL || lpFileInformation == NULL)
        return Fail(p == NULL ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    struct stat st;
    if (fstat(p->fd, &st) != 0)
        return FailErrno();
    LPBY_HANDLE_FILE_INFORMATION q = lpFileInformation;
    memset(q, 0, sizeof(*q));
    q->dwFileAttributes = AttributesOf(st);
    q->ftCreationTime = ToFileTime(st.st_ctim);
    q->ftLastAccessTime = ToFileTime(st.st_atim);
    q->ftLastWriteTime = ToFileTime(st.st_mtim);
    // The volume number with the two index halves lets callers see whether two handles are the
    // same file. They come from st_dev and st_ino, the same pair the share check compares.
    q->dwVolumeSerialNumber = (DWORD)st.st_dev;
    if (!S_ISDIR(st.st_mode)) {
        q->nFileSizeHigh = (DWORD)((ULONGLONG)st.st_size >> 32);
        q->nFileSizeLow = (DWORD)((ULONGLONG)st.st_size);
    }
    q->nNumberOfLinks = (DWORD)st.st_nlink;
    q->nFileIndexHigh = (DWORD)((ULONGLONG)st.st_ino >> 32);
    q->nFileIndexLow = (DWORD)((ULONGLONG)st.st_ino);
    t_dwLastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD GetFinalPathNameByHandleA(HANDLE hFile, LPSTR lpszFilePath, DWORD cchFilePath, DWORD dwFlags)
{
    FileHandle* p = AsFile(hFile);
    if (p == NULL) {
        Fail(ERROR_INVALID_HANDLE);
        return 0;
    }
    char link[64];
    // The kernel keeps a link for each open descriptor that leads to the file's present path, so a
    // rename since the open is reflected. readlink adds no NUL, hence the string is built from the
    // returned length.
    snprintf(link, sizeof(link), "/proc/self/fd/%d", p->fd);
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = readlink(link, buf.data(), buf.size() - 1);
    if (n <= 0) {
        FailErrno();
        return 0;
    }
    // A file that no name stands for any more (the kernel shows its last name with " (deleted)").
    struct stat st;
    // A link count of 0 means that no name is left, so the text just read would be no path that
    // can be opened.
    if (fstat(p->fd, &st) == 0 && st.st_nlink == 0) {
        Fail(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    t_dwLastError = ERROR_SUCCESS;
    return ReturnString(std::string(buf.data(), (size_t)n), cchFilePath, lpszFilePath);
}

BOOL PosixCopyOwnerAndMode(HANDLE hModel, HANDLE hFile)
{
    FileHandle* pModel = AsFile(hModel);
    FileHandle* pFile = AsFile(hFile);
    // Gives hFile the owner, group and permission bits of hModel. A failure to change the owner is
    // tolerated, since an ordinary process may not give files away; a failure to set the mode
    // makes the call fail.
    if (pModel == NULL || pFile == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    struct stat st;
    if (fstat(pModel->fd, &st) != 0)
        return FailErrno();
    // The owner first: changing it may clear the set-id bits, which the mode then puts back.
    if (fchown(pFile->fd, st.st_uid, st.st_gid) != 0)
        (void)!fchown(pFile->fd, (uid_t)-1, st.st_gid);   // not the owner's, perhaps the group
    if (fchmod(pFile->fd, st.st_mode & 07777) != 0)
        return FailErrno();
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LARGE_INTEGER li;
    if (!GetFileSizeEx(hFile, &li))
        return INVALID_FILE_SIZE;
    // The upper half matters from 4 GB on: a size of 4294967297 is returned as 1 with the high
    // part 1. A low half equal to INVALID_FILE_SIZE is a valid size, recognised by the cleared
    // last error.
    if (lpFileSizeHigh != NULL)
        *lpFileSizeHigh = (DWORD)((ULONGLONG)li.QuadPart >> 32);
    t_dwLastError = ERROR_SUCCESS;
    return (DWORD)li.QuadPart;
}

BOOL SetEndOfFile(HANDLE hFile)
{
    FileHandle* p = AsFile(hFile);
    if (p == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    // Moving by 0 from the current position just asks for it. The file is then cut there or, if
    // the position lies beyond the end, extended with zero bytes, so callers seek first.
    off_t nPos = lseek(p->fd, 0, SEEK_CUR);
    if (nPos < 0 || ftruncate(p->fd, nPos) != 0)
        return FailErrno();
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    FileHandle* p = AsFile(hFile);
    if (p == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    // EINVAL and EROFS mean that the descriptor is of a kind that cannot be synchronised, such as
    // a pipe, so there is nothing to wait for and the call succeeds.
    if (fsync(p->fd) != 0 && errno != EINVAL && errno != EROFS)
        return FailErrno();
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject)
{
    FileHandle* p = AsFile(hObject);
    if (p == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    p->magic = 0;
    {
        std::lock_guard<std::mutex> lock(g_openFilesLock);
        // Walks with a pointer to the link instead of the node, so the head of the list and an
        // entry further on are unlinked by the same assignment.
        for (FileHandle** pp = &g_pOpenFiles; *pp != NULL; pp = &(*pp)->pNextOpen) {
            if (*pp == p) {
                *pp = p->pNextOpen;
                break;
            }
        }
    }
    if (!p->deleteOnClose.empty()) {
        // Removed while still held, and only if the name still stands for this file.
        struct stat stOpen, stNamed;
        if (fstat(p->fd, &stOpen) == 0 && stat(p->deleteOnClose.c_str(), &stNamed) == 0 &&
            stOpen.st_dev == stNamed.st_dev && stOpen.st_ino == stNamed.st_ino)
            unlink(p->deleteOnClose.c_str());
    }
    // Comes after the removal above because closing also releases the flock. Linux gives up the
    // descriptor even when close reports EINTR, so that case counts as success and must not be
    // retried: the number may already belong to a file another thread opened.
    int r = close(p->fd);
    delete p;
    if (r != 0 && errno != EINTR)
        return FailErrno();
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    if (lpFileName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    struct stat st;
    // lstat looks at the name itself, so a symbolic link to a folder is deleted as a link, while a
    // real folder is refused with ERROR_ACCESS_DENIED.
    if (lstat(lpFileName, &st) == 0 && S_ISDIR(st.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (unlink(lpFileName) != 0)
        return FailErrno(lpFileName);
    return TRUE;
}

namespace {

// A rename is recorded in the folder, not in the file, so the folder has to be flushed for the new
// name to outlast a crash. FALSE means only that the folder could not be opened.
BOOL SyncDirectoryOf(const char* path)
{
    int fd = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    fsync(fd);
    close(fd);
    return TRUE;
}

BOOL CopyContents(const char* from, const char* to, bool bFailIfExists)
{
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FailErrno(from);
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(in);
        return Fail(ERROR_ACCESS_DENIED);
    }
    // O_EXCL lets the kernel refuse an existing target in the same step that creates it, so no
    // other process can slip one in between. A new file gets the source's permission bits, less
    // the umask.
    int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (bFailIfExists ? O_EXCL : 0), st.st_mode & 0777);
    if (out < 0) {
        int err = errno;
        close(in);
        return Fail(err == EEXIST ? ERROR_FILE_EXISTS : ErrnoToWin32(err, to));
    }
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the input and a read error share this exit. errno is saved before the two
        // close calls can change it, and it is looked at only if n is negative.
        if (n <= 0) {
            int err = errno;
            close(in);
            close(out);
            if (n < 0)
                return Fail(ErrnoToWin32(err, NULL));
            return TRUE;
        }
        // One write may take only part of the block, so the rest is offered again from where it
        // stopped: if 40000 of 65536 bytes were taken, the next call offers the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                int err = errno;
                close(in);
                close(out);
                return Fail(ErrnoToWin32(err, NULL));
            }
            done += w;
        }
    }
}

}  // namespace

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (lpExistingFileName == NULL || lpNewFileName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    struct stat stFrom, stTo;
    // lstat is used on both names because rename acts on a symbolic link itself, not on what it
    // leads to.
    if (lstat(lpExistingFileName, &stFrom) != 0)
        return FailErrno(lpExistingFileName);
    bool bTargetExists = lstat(lpNewFileName, &stTo) == 0;
    if (bTargetExists) {
        if (stFrom.st_dev == stTo.st_dev && stFrom.st_ino == stTo.st_ino)
            return TRUE;   // the same file under another spelling
        // rename would silently replace an existing file, so the Win32 rule that replacing must be
        // asked for is enforced here first.
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(stTo.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
    }
    // The file's data goes to disk before the rename and the folder entry after it, so that the
    // new name does not reach the disk ahead of the contents it stands for.
    if (dwFlags & MOVEFILE_WRITE_THROUGH) {
        int fd = open(lpExistingFileName, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
    if (rename(lpExistingFileName, lpNewFileName) != 0) {
        if (errno != EXDEV)
            return FailErrno(lpNewFileName);
        // rename cannot cross file systems. The move then becomes a copy followed by removing the
        // source, if the caller allows it and the source is not a folder. The source is removed
        // only after CopyContents has succeeded.
        if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(stFrom.st_mode))
            return Fail(ERROR_NOT_SAME_DEVICE);
        if (!CopyContents(lpExistingFileName, lpNewFileName, false))
            return FALSE;
        unlink(lpExistingFileName);
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH)
        SyncDirectoryOf(lpNewFileName);
    return TRUE;
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    // Without MOVEFILE_REPLACE_EXISTING, a different file already under the new name makes this
    // fail with ERROR_ALREADY_EXISTS.
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    if (lpExistingFileName == NULL || lpNewFileName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    return CopyContents(lpExistingFileName, lpNewFileName, bFailIfExists != FALSE);
}

BOOL CreateHardLinkA(LPCSTR lpFileName, LPCSTR lpExistingFileName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    if (lpFileName == NULL || lpExistingFileName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    if (link(lpExistingFileName, lpFileName) != 0)
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrnoToWin32(errno, lpFileName));
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    if (lpPathName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    // mkdir creates only the last component, so ENOENT means a folder on the way is missing. It is
    // mapped here directly, as ErrnoToWin32 could also answer ERROR_FILE_NOT_FOUND.
    if (mkdir(lpPathName, 0777) != 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(errno, lpPathName));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR lpPathName)
{
    if (lpPathName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    // An ENOTDIR is reported as ERROR_DIRECTORY, before the general mapping would turn it into
    // ERROR_PATH_NOT_FOUND. A folder that still has entries is left alone.
    if (rmdir(lpPathName) != 0)
        return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrnoToWin32(errno, lpPathName));
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR lpFileName)
{
    if (lpFileName == NULL || *lpFileName == '\0') {
        Fail(lpFileName == NULL ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st;
    if (stat(lpFileName, &st) != 0) {
        FailErrno(lpFileName);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

// Only the read-only attribute is carried over; it is the one attribute that permission bits can
// express. Setting it turns 0664 into 0444, and clearing it again gives 0644, so the group's write
// bit does not come back.
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    if (lpFileName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    struct stat st;
    if (stat(lpFileName, &st) != 0)
        return FailErrno(lpFileName);
    // Read-only takes every write permission away; without it the owner may write.
    mode_t mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (st.st_mode & ~(mode_t)0222) : (st.st_mode | S_IWUSR);
    if (chmod(lpFileName, mode & 07777) != 0)
        return FailErrno(lpFileName);
    return TRUE;
}

DWORD SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength, LPSTR lpBuffer,
                  LPSTR* lpFilePart)
{
    if (lpFileName == NULL || *lpFileName == '\0') {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = lpFileName;
    // The extension is added only to a name that has none.
    size_t nSlash = name.find_last_of('/');
    // A dot before the last '/' belongs to a folder: "a.d/tool" with ".exe" becomes
    // "a.d/tool.exe", while "tool.sh" stays as it is.
    size_t nDot = name.find_last_of('.');
    if (lpExtension != NULL && *lpExtension != '\0' &&
        (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash)))
        name += lpExtension;

    std::vector<std::string> dirs;
    std::string found;
    // An absolute name is only checked for existence; the search folders play no part.
    if (name[0] == '/') {
        if (FileExists(name))
            found = name;
    } else {
        if (lpPath != NULL) {
            // An explicit search path: folders separated by ';' as on Win32.
            std::string list = lpPath;
            size_t start = 0;
            while (start <= list.size()) {
                size_t end = list.find(';', start);
                if (end == std::string::npos)
                    end = list.size();
                // Empty pieces, as from ";;" or a trailing ';', are skipped. That also guarantees
                // that each entry of dirs has a first character, which the loop over dirs reads.
                if (end > start)
                    dirs.push_back(list.substr(start, end - start));
                start = end + 1;
            }
        } else {
            // With no search path given, the current directory comes before the folders of PATH,
            // so a file there wins over one of the same name further on.
            dirs.push_back(CurrentDirectory());
            const char* env = getenv("PATH");
            std::string list = env != NULL ? env : "";
            size_t start = 0;
            while (start <= list.size() && !list.empty()) {
                size_t end = list.find(':', start);
                if (end == std::string::npos)
                    end = list.size();
                if (end > start)
                    dirs.push_back(list.substr(start, end - start));
                start = end + 1;
            }
        }
        for (const std::string& d : dirs) {
            std::string dir = d;
            if (dir[0] != '/')
                dir = CurrentDirectory() + "/" + dir;
            std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
            if (FileExists(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.empty()) {
        Fail(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    DWORD n = ReturnString(found, nBufferLength, lpBuffer);
    // The lengths are equal only if the name was copied. With a buffer too small, n is one more
    // and lpFilePart is left alone, since there would be nothing to point into.
    if (n == found.size() && lpFilePart != NULL) {
        size_t nLast = found.find_last_of('/');
        *lpFilePart = lpBuffer + (nLast == std::string::npos ? 0 : nLast + 1);
    }
    t_dwLastError = ERROR_SUCCESS;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Directory listing

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (lpFileName == NULL || lpFindFileData == NULL || *lpFileName == '\0') {
        Fail(lpFileName != NULL && *lpFileName == '\0' ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = lpFileName;
    size_t nSlash = path.find_last_of('/');
    std::string dir = nSlash == std::string::npos ? std::string() : path.substr(0, nSlash + 1);
    std::string pattern = nSlash == std::string::npos ? path : path.substr(nSlash + 1);
    std::string dirPath = dir.empty() ? "." : dir;
    if (pattern.empty()) {
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* d = opendir(dirPath.c_str());
    if (d == NULL) {
        Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(errno, NULL));
        return INVALID_HANDLE_VALUE;
    }
    // Listing opens the folder for reading with every sharing allowed: a handle of this process that
    // holds the folder without sharing refuses it, as on Win32.
    struct stat stDir;
    if (fstat(dirfd(d), &stDir) == 0) {
        std::lock_guard<std::mutex> lock(g_openFilesLock);
        if (ShareConflict(stDir.st_dev, stDir.st_ino, GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
            closedir(d);
            Fail(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }
    std::vector<std::string> names;
    bool bDot = false, bDotDot = false;
    while (struct dirent* e = readdir(d)) {
        const char* n = e->d_name;
        if (!WildMatch(pattern.c_str(), n))
            continue;
        // A symbolic link that leads nowhere is not listed (as under Wine).
        struct stat st;
        // Only links, and entries whose type the file system does not tell, cost a stat; the other
        // entries are listed without one. Any error but ENOENT keeps the entry, because its target
        // may exist and merely be out of reach.
        if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && stat((dirPath + "/" + n).c_str(), &st) != 0 &&
            errno == ENOENT)
            continue;
        if (strcmp(n, ".") == 0)
            bDot = true;
        else if (strcmp(n, "..") == 0)
            bDotDot = true;
        else
            names.push_back(n);
    }
    closedir(d);
    // readdir returns names in no set order, so they are sorted by byte value to make listings
    // repeatable. Putting ".." in front and then "." leaves "." first.
    std::sort(names.begin(), names.end());
    if (bDotDot)
        names.insert(names.begin(), "..");
    if (bDot)
        names.insert(names.begin(), ".");
    if (names.empty()) {
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    FindHandle* p = new FindHandle;
    p->magic = kFindMagic;
    p->dir = dir;
    p->names.swap(names);
    // The first name is handed out by this call, so FindNextFileA goes on with the second.
    p->next = 1;
    FillFindData(dirPath + "/" + p->names[0], p->names[0], lpFindFileData);
    t_dwLastError = ERROR_SUCCESS;
    return p;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    FindHandle* p = AsFind(hFindFile);
    if (p == NULL || lpFindFileData == NULL)
        return Fail(p == NULL ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    // The end of the list is reported as a failure with ERROR_NO_MORE_FILES, which lets a caller
    // tell a finished listing from a bad handle. The handle stays valid and still has to go to
    // FindClose.
    if (p->next >= p->names.size())
        return Fail(ERROR_NO_MORE_FILES);
    const std::string& name = p->names[p->next++];
    FillFindData((p->dir.empty() ? std::string("./") : p->dir) + name, name, lpFindFileData);
    return TRUE;
}

// Frees the copied names. A file handle is refused with ERROR_INVALID_HANDLE, just as CloseHandle
// refuses a search handle, so each kind needs its own closing call.
BOOL FindClose(HANDLE hFindFile)
{
    FindHandle* p = AsFind(hFindFile);
    if (p == NULL)
        return Fail(ERROR_INVALID_HANDLE);
    p->magic = 0;
    delete p;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Current directory and paths

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return ReturnString(CurrentDirectory(), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName)
{
    if (lpPathName == NULL)
        return Fail(ERROR_INVALID_PARAMETER);
    // The directory belongs to the whole process, so changing it alters how relative names resolve
    // on the other threads as well.
    if (chdir(lpPathName) != 0)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : (errno == ENOTDIR ? ERROR_DIRECTORY : ErrnoToWin32(errno, NULL)));
    return TRUE;
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    const char* env = getenv("TMPDIR");
    std::string dir = (env != NULL && *env != '\0') ? env : "/tmp";
    // The result ends in exactly the separator a caller needs to append a file name: "/tmp"
    // becomes "/tmp/", and a TMPDIR that already ends in '/' is kept.
    if (dir.back() != '/')
        dir += '/';
    return ReturnString(dir, nBufferLength, lpBuffer);
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (lpFileName == NULL || *lpFileName == '\0') {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string in = lpFileName[0] == '/' ? std::string(lpFileName) : CurrentDirectory() + "/" + lpFileName;
    // Fold "." and ".." components and repeated separators, without touching the file system.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = in.find('/', start);
        if (end == std::string::npos)
            end = in.size();
        std::string part = in.substr(start, end - start);
        // ".." drops the component before it and has no effect at the root. "/a/./b//../c/" leaves
        // the parts a and c and becomes "/a/c/", as a trailing separator is kept. Since links are
        // not followed, the result can differ from where the kernel would arrive.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    if (out.empty() || in.back() == '/')
        out += "/";
    DWORD n = ReturnString(out, nBufferLength, lpBuffer);
    // The file part is set only if the path was copied, and it is NULL when the path ends in '/',
    // because then there is no last name.
    if (n == out.size() && lpFilePart != NULL) {
        size_t nLast = out.find_last_of('/');
        *lpFilePart = (nLast + 1 < out.size()) ? lpBuffer + nLast + 1 : NULL;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Code pages

UINT GetACP(void) { return 1252; }

// Each character of code page 1252 is one byte, so no byte can begin a longer one.
BOOL IsDBCSLeadByte(BYTE TestChar) { return FALSE; }

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo)
{
    if (lpCPInfo == NULL || !IsSupportedCodePage(CodePage)) {
        Fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Clearing the structure also leaves the list of lead bytes empty, which tells callers that
    // there are no double-byte ranges.
    memset(lpCPInfo, 0, sizeof(*lpCPInfo));
    lpCPInfo->MaxCharSize = CodePage == CP_UTF8 ? 4 : 1;
    lpCPInfo->DefaultChar[0] = '?';
    return TRUE;
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    if (lpUsedDefaultChar != NULL)
        *lpUsedDefaultChar = FALSE;
    // A length of 0 is an error and not an empty conversion, so callers have to handle empty text
    // themselves. Converting in place is refused because the output would overwrite units not yet
    // read.
    if (lpWideCharStr == NULL || cbMultiByte < 0 || cchWideChar == 0 || !IsSupportedCodePage(CodePage) ||
        (lpMultiByteStr != NULL && (const void*)lpMultiByteStr == (const void*)lpWideCharStr)) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (cchWideChar < 0) {
        cchWideChar = 0;
        while (lpWideCharStr[cchWideChar] != 0)
            cchWideChar++;
        cchWideChar++;   // the terminating NUL is converted too
    }
    bool bUtf8 = CodePage == CP_UTF8;
    // The caller's substitute applies to code page 1252 only; in UTF-8 each code point has a form,
    // and lone surrogates become U+FFFD.
    char chDefault = (lpDefaultChar != NULL && !bUtf8) ? *lpDefaultChar : '?';
    int nOut = 0;
    char tmp[4];
    for (int i = 0; i < cchWideChar; i++) {
        unsigned w = lpWideCharStr[i];
        int n = 0;
        if (bUtf8) {
            if (w >= 0xD800 && w <= 0xDBFF && i + 1 < cchWideChar && lpWideCharStr[i + 1] >= 0xDC00 &&
                lpWideCharStr[i + 1] <= 0xDFFF) {
                // Each half of a surrogate pair carries ten bits. 0xD83D and 0xDE00 give 0x10000 +
                // 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. The extra i++ consumes the
                // second half.
                unsigned cp = 0x10000 + ((w - 0xD800) << 10) + (lpWideCharStr[i + 1] - 0xDC00);
                i++;
                tmp[0] = (char)(0xF0 | (cp >> 18));
                tmp[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
                tmp[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
                tmp[3] = (char)(0x80 | (cp & 0x3F));
                n = 4;
            } else {
                if (w >= 0xD800 && w <= 0xDFFF)
                    w = 0xFFFD;   // a lone surrogate
                if (w < 0x80) {
                    tmp[0] = (char)w;
                    n = 1;
                } else if (w < 0x800) {
                    tmp[0] = (char)(0xC0 | (w >> 6));
                    tmp[1] = (char)(0x80 | (w & 0x3F));
                    n = 2;
                } else {
                    tmp[0] = (char)(0xE0 | (w >> 12));
                    tmp[1] = (char)(0x80 | ((w >> 6) & 0x3F));
                    tmp[2] = (char)(0x80 | (w & 0x3F));
                    n = 3;
                }
            }
        } else {
            int b = To1252(w);
            // If the letter and its mark have a precomposed byte, both units become that one byte:
            // 'e' and 0x301 give 0xE9. If not, the letter is written as it is and the mark is
            // converted on the next turn, where it has no byte and becomes the default character.
            if ((dwFlags & WC_COMPOSITECHECK) && i + 1 < cchWideChar && IsCombiningMark(lpWideCharStr[i + 1])) {
                int composed = b >= 0 ? Compose1252(b, lpWideCharStr[i + 1]) : -1;
                if (composed >= 0) {
                    b = composed;
                    i++;
                }
            }
            // Each unit is judged by itself here, so a surrogate pair yields two default
            // characters. lpUsedDefaultChar is the caller's sign that something was replaced; a
            // '?' in the source text does not set it.
            if (b < 0) {
                b = (unsigned char)chDefault;
                if (lpUsedDefaultChar != NULL)
                    *lpUsedDefaultChar = TRUE;
            }
            tmp[0] = (char)b;
            n = 1;
        }
        // With no buffer or a size of 0 nothing is written, but nOut still grows, so the call
        // returns the size needed. When the buffer is too small the call returns 0, and what was
        // written up to then stays in the buffer, without a NUL.
        if (lpMultiByteStr != NULL && cbMultiByte > 0) {
            if (nOut + n > cbMultiByte) {
                Fail(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            memcpy(lpMultiByteStr + nOut, tmp, (size_t)n);
        }
        nOut += n;
    }
    t_dwLastError = ERROR_SUCCESS;
    return nOut;
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar)
{
    if (lpMultiByteStr == NULL || cchWideChar < 0 || cbMultiByte == 0 || !IsSupportedCodePage(CodePage)) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The terminating NUL is counted, so it is converted as well and included in the returned
    // length. With an explicit length, the output is terminated only if the input contained a NUL.
    if (cbMultiByte < 0)
        cbMultiByte = (int)strlen(lpMultiByteStr) + 1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    int nOut = 0;
    for (int i = 0; i < cbMultiByte;) {
        WCHAR units[2];
        int n = 1;
        if (CodePage == CP_UTF8) {
            unsigned c = p[i];
            unsigned cp = 0xFFFD;
            // The lead byte's top bits give the length of the sequence; 0 marks a byte that cannot
            // begin one. The bounds check comes before the loop that looks at the following bytes,
            // so a sequence cut off at the end is not read past the input.
            int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            bool bOk = len > 0 && i + len <= cbMultiByte;
            for (int k = 1; bOk && k < len; k++)
                bOk = (p[i + k] & 0xC0) == 0x80;
            if (bOk) {
                cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
                for (int k = 1; k < len; k++)
                    cp = (cp << 6) | (p[i + k] & 0x3F);
                // The smallest value that needs each length, indexed by the length, so that
                // overlong forms are refused. C0 80 decodes to 0, which is below 0x80, so it is
                // invalid; so are values above 0x10FFFF and encoded surrogates.
                static const unsigned kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
                if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    bOk = false;
            }
            if (!bOk) {
                if (dwFlags & MB_ERR_INVALID_CHARS) {
                    Fail(ERROR_NO_UNICODE_TRANSLATION);
                    return 0;
                }
                // One bad byte gives one U+FFFD and decoding resumes at the very next byte, so a
                // valid character right after it is not lost. E2 82 at the end of the input
                // therefore gives two U+FFFD.
                cp = 0xFFFD;
                len = 1;
            }
            i += len;
            // Beyond 0xFFFF a character takes two units: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits give 0xD83D and whose lower ten give 0xDE00. The buffer check below
            // counts both, so a pair is never split.
            if (cp >= 0x10000) {
                units[0] = (WCHAR)(0xD800 + ((cp - 0x10000) >> 10));
                units[1] = (WCHAR)(0xDC00 + ((cp - 0x10000) & 0x3FF));
                n = 2;
            } else {
                units[0] = (WCHAR)cp;
            }
        } else {
            units[0] = From1252(p[i++]);
        }
        if (lpWideCharStr != NULL && cchWideChar > 0) {
            if (nOut + n > cchWideChar) {
                Fail(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            for (int k = 0; k < n; k++)
                lpWideCharStr[nOut + k] = units[k];
        }
        nOut += n;
    }
    t_dwLastError = ERROR_SUCCESS;
    return nOut;
}

// ---------------------------------------------------------------------------------------------
// Time

namespace {
void FillSystemTime(const struct tm& t, long nMicroseconds, LPSYSTEMTIME p)
{
    p->wYear = (WORD)(t.tm_year + 1900);
    p->wMonth = (WORD)(t.tm_mon + 1);
    p->wDayOfWeek = (WORD)t.tm_wday;
    p->wDay = (WORD)t.tm_mday;
    p->wHour = (WORD)t.tm_hour;
    p->wMinute = (WORD)t.tm_min;
    // struct tm allows a second of 60 for a leap second, but SYSTEMTIME ends at 59, so it is held
    // there.
    p->wSecond = (WORD)(t.tm_sec > 59 ? 59 : t.tm_sec);
    p->wMilliseconds = (WORD)(nMicroseconds / 1000);
}
}  // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    if (lpSystemTime == NULL)
        return;
    struct timeval tv;
    gettimeofday(&tv, NULL);
    time_t t = tv.tv_sec;
    struct tm tmLocal;
    // The _r form fills the caller's own struct; the plain localtime shares one buffer between
    // threads.
    localtime_r(&t, &tmLocal);
    FillSystemTime(tmLocal, tv.tv_usec, lpSystemTime);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    if (lpSystemTime == NULL)
        return;
    struct timeval tv;
    gettimeofday(&tv, NULL);
    time_t t = tv.tv_sec;
    struct tm tmUtc;
    gmtime_r(&t, &tmUtc);
    FillSystemTime(tmUtc, tv.tv_usec, lpSystemTime);
}

DWORD GetTickCount(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock does not jump when the system time is set. The value wraps to 0 after
    // 2^32 ms, about 49.7 days, so callers should compare two readings by unsigned subtraction.
    return (DWORD)((ULONGLONG)ts.tv_sec * 1000 + (ULONGLONG)ts.tv_nsec / 1000000);
}

DWORD GetCurrentProcessId(void) { return (DWORD)getpid(); }

void Sleep(DWORD dwMilliseconds)
{
    struct timespec ts;
    ts.tv_sec = dwMilliseconds / 1000;
    ts.tv_nsec = (long)(dwMilliseconds % 1000) * 1000000L;
    // nanosleep writes the time still left into ts when a signal interrupts it, so the loop sleeps
    // only the remainder and the total stays as asked. 1500 ms starts as 1 s and 500000000 ns.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// ---------------------------------------------------------------------------------------------
// Strings

int lstrlenA(LPCSTR lpString) { return lpString == NULL ? 0 : (int)strlen(lpString); }

int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2)
{
    // NULL compares as an empty string. The comparison is by byte value, without regard to locale,
    // and the result is reduced to -1, 0 or 1.
    int r = strcmp(lpString1 != NULL ? lpString1 : "", lpString2 != NULL ? lpString2 : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2)
{
    if (lpString1 == NULL || lpString2 == NULL)
        return NULL;
    // Copies without a limit, so the target must have room for the text and its NUL; lstrcpynA is
    // the bounded form.
    return strcpy(lpString1, lpString2);
}

LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength)
{
    if (lpString1 == NULL || lpString2 == NULL || iMaxLength <= 0)
        return lpString1;
    int n = 0;
    // iMaxLength counts the NUL, so one place is kept for it: "abcdef" with a limit of 4 becomes
    // "abc". The result is terminated even when it is cut, and a limit of 1 gives an empty string.
    while (n < iMaxLength - 1 && lpString2[n] != '\0') {
        lpString1[n] = lpString2[n];
        n++;
    }
    lpString1[n] = '\0';
    return lpString1;
}
