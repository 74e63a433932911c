// CSafeSaveFile: a file written beside its target that takes the target's place only once it is complete.
#pragma once

#include "framework/base/CFile.h"

// The one way a file is saved over another: Begin looks at the target and opens a new temporary file
// beside it, the caller writes the content with Write, and Commit puts it in the target's place. The
// target is never touched before the complete content is flushed to the temporary file; a save that
// fails or is abandoned leaves the target as it was and removes the temporary file.
//
// What the target is decides how: a symbolic link is followed and the file it names is saved; a regular
// file with one name is replaced by the temporary file (natively with the old file's permission bits and,
// as far as this process may, its owner); a file with several hard links is written over in place from
// the temporary file, so that every name sees the new content. A folder, a device, a named pipe and a
// read-only file are refused. Under Wine no call keeps a Unix file's permission bits or owner (a security
// descriptor carried over comes back with other bits): a replaced file has those of a new file.
class CSafeSaveFile : public CFile {
public:
    // Why Begin or Commit failed.
    enum Problem {
        problemNone,
        problemFolder,       // the target is a folder
        problemDevice,       // the target is a device
        problemPipe,         // the target is a named pipe or a socket
        problemNotRegular,   // the target is some other kind of file that is not a regular one
        problemReadOnly,     // the target is read-only
        problemChanged,      // the target is not as it was when it was read (Begin's pExpected)
        problemSystem        // a call of the system failed: GetError tells which error
    };

    CSafeSaveFile();
    ~CSafeSaveFile() override;   // a save not committed is abandoned

    // Looks at the target, refuses what may not be saved over, removes the temporary files that saves of
    // the same target left behind when they were killed (only those), and creates a new temporary file
    // beside it, opened for writing. With pExpected (of a file read earlier), a target whose size or last
    // write time differ from it is refused as changed (one that is gone is not).
    BOOL Begin(LPCSTR lpszTarget, const CFileStamp* pExpected = NULL);
    // Writes into the temporary file; the first failure is kept for GetError.
    BOOL Write(const void* lpBuf, UINT nCount) override;
    // Flushes the temporary file and puts its content in the target's place. FALSE: the target is as it
    // was, except after a failed write in place, which keeps the temporary file (see GetReason).
    BOOL Commit();
    // Closes and removes the temporary file without touching the target.
    void Abort() override;
    void Close() override;   // the same as Abort before Commit

    Problem GetProblem() const { return m_nProblem; }
    DWORD GetError() const { return m_dwError; }
    // Why, in words that follow "could not be saved: " ("it is a named pipe, not a regular file",
    // "the disk is full"); an error without words of its own gives "system error N".
    CString GetReason() const;
    // The file saved: the target after its symbolic links.
    const CString& GetTargetPath() const { return m_strTarget; }
    const CString& GetTempPath() const { return m_strTemp; }
    // The saved file as Commit left it (to compare with at the next save).
    const CFileStamp& GetSavedStamp() const { return m_savedStamp; }

    // Words for the system errors a save meets; empty for one that has none here.
    static CString DescribeError(DWORD dwError);
    // The name of a temporary file of the target name: NAME.~tvXXXXXXXX, with the unique part as 8
    // hexadecimal digits; a name so long that this would pass 255 characters is cut, and a digest of the
    // whole name takes the place of the part cut off, so that the temporary name is never longer.
    static CString MakeTempName(LPCSTR lpszTargetName, DWORD dwUnique);
    // Whether a name is one of MakeTempName's for the target name, or one of NAME.~tv0 to NAME.~tv999 that
    // earlier versions used.
    static BOOL IsTempNameOf(LPCSTR lpszName, LPCSTR lpszTargetName);

private:
    BOOL Fail(Problem nProblem, DWORD dwError = 0);
    BOOL ExamineTarget(LPCSTR lpszTarget, const CFileStamp* pExpected);
    BOOL IsUnchanged();
    void RemoveLeftovers(const CString& strFolder, const CString& strName);
    BOOL CreateTemp(const CString& strFolder, const CString& strName);
    BOOL WriteInPlace();

    CString m_strTarget;     // the file saved, after its links
    CString m_strTemp;       // the temporary file, empty when there is none
    BOOL m_bTargetExists;
    BOOL m_bSeveralLinks;    // the target has other hard links: it is written in place
    BOOL m_bCheckStamp;
    CFileStamp m_expected;
    CFileStamp m_savedStamp;
    BOOL m_bKeepTemp;        // a write in place failed: the temporary file holds the only complete content
    Problem m_nProblem;
    DWORD m_dwError;
};
