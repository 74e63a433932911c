// CFile: an unbuffered binary file over the system's file handles; failures return FALSE, never throw.
#pragma once

#include "framework/base/CObject.h"
#include "framework/base/CString.h"

class CFileException;
class CStringArray;

// What a file was at one moment, enough to tell whether it has been written since: its size and the time
// of its last write.
struct CFileStamp {
    BOOL bKnown;            // FALSE: nothing was recorded
    ULONGLONG nSize;
    FILETIME ftLastWrite;

    CFileStamp() : bKnown(FALSE), nSize(0) { ftLastWrite.dwLowDateTime = ftLastWrite.dwHighDateTime = 0; }
    BOOL IsSameAs(const CFileStamp& other) const
    {
        return bKnown && other.bKnown && nSize == other.nSize &&
               ftLastWrite.dwLowDateTime == other.ftLastWrite.dwLowDateTime &&
               ftLastWrite.dwHighDateTime == other.ftLastWrite.dwHighDateTime;
    }
    BOOL operator==(const CFileStamp& other) const { return IsSameAs(other); }
    // The stamp of the file at lpszPath now; not known when it cannot be opened.
    static CFileStamp Of(LPCSTR lpszPath);
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    CFile();
    explicit CFile(HANDLE hFile);   // wraps a borrowed handle: Close closes it, the destructor does not
    ~CFile() override;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual UINT Read(void* lpBuf, UINT nCount);          // bytes read; 0 at the end or on error
    virtual BOOL Write(const void* lpBuf, UINT nCount);   // FALSE unless every byte was written
    virtual BOOL Flush();                                 // our buffers and the system's
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);    // new position, (ULONGLONG)-1 on error
    void SeekToBegin();
    ULONGLONG SeekToEnd();
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Close();
    virtual void Abort();                                 // closes without flushing, ignoring errors

    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;                          // the last component of the path
    BOOL GetStamp(CFileStamp& rStamp) const;              // the size and last write time of the open file

    static BOOL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static BOOL Remove(LPCSTR lpszFileName);
    // Moves a fully written file over the target in one step; FALSE and the target untouched on failure.
    static BOOL ReplaceFile(LPCSTR lpszReplacement, LPCSTR lpszTarget);

    // The kernel's file calls for a path of any length: on Windows a path the ANSI calls cannot take
    // (MAX_PATH) goes to the wide ones in the "\\?\" form.
    static HANDLE OpenHandle(LPCSTR lpszFileName, DWORD dwAccess, DWORD dwShare, DWORD dwCreate, DWORD dwFlags);
    static DWORD GetAttributes(LPCSTR lpszFileName);      // INVALID_FILE_ATTRIBUTES and the last error on failure
    // The names in a folder that match a pattern (the folder and a name with '*' or '?'), "." and ".." left out.
    static BOOL FindNames(LPCSTR lpszPattern, CStringArray& rNames);
    // The path an open handle's file has after every symbolic link, in the form the path calls take.
    static BOOL GetFinalPath(HANDLE hFile, CString& rPath);

    HANDLE m_hFile;

protected:
    CString m_strFileName;
    BOOL m_bCloseOnDelete;

private:
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
};
