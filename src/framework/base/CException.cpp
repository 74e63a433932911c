// CException and CFileException: error records with a cause, the system's code and a message.
#include "framework/base/CException.h"
#include "framework/base/CFileException.h"

#include <stdio.h>
#include <string.h>

// These are error records that a caller passes in to be filled, as CFile::Open does. The base
// class holds the flag that decides whether Delete frees the object; the file variant adds a
// cause, the system's code and a file name. Open turns the system's code into a cause through
// OsErrorToException, and GetErrorMessage later picks its sentence by that cause. The order of the
// causes and the order of the sentences must therefore stay in step.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)

CException::CException() : m_bAutoDelete(FALSE) {}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() {}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError > 0)
        *lpszError = '\0';
    // The base has no text to offer, but a caller that ignores the result still finds a
    // terminated, empty string.
    return FALSE;
}

void CException::Delete()
{
    // After this call a heap record's pointer is dead, while a record on the stack stays usable.
    if (m_bAutoDelete)
        delete this;
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

CFileException::~CFileException() {}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several codes share one cause, so detail is lost here: a bad drive and a bad name both
    // become badPath. m_lOsError keeps the exact code.
    switch (lOsError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_DIR_NOT_EMPTY: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // Indexed by cause, from none (0) to endOfFile (14). Each text needs exactly one %s, since one
    // string is passed.
    static const char* const texts[] = {
        "No error occurred with %s.",
        "An unknown error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an invalid path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An invalid file handle was associated with %s.",
        "%s could not be removed because it is the current directory.",
        "%s could not be created because the directory is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "Disk full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    // m_cause is public and may hold any int; 99, for instance, becomes genericException instead
    // of indexing past the table.
    int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    snprintf(lpszError, nMaxError, texts[cause], m_strFileName.IsEmpty() ? "an unnamed file" : (LPCSTR)m_strFileName);
    return TRUE;
}
