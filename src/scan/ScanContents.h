// The marker extractor on contents already read or on a file opened, the paths the scan opens files by,
// and the test of what counts as a file to scan.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

#include <string>

class CDictionary;

// A path as the system's file functions take it: UTF-16 on Windows, so that every name the file system
// holds can be reached, and the name's own bytes elsewhere.
#ifdef _WIN32
typedef CWideString CSystemPath;
#else
typedef std::string CSystemPath;
#endif

// The system form of an ANSI path.
CSystemPath SystemPathOf(LPCSTR lpszPath);
// The path as a system call takes it: on Windows a path too long for the plain form gets the "\\?\"
// form of its full path (which lifts the MAX_PATH limit); a shorter one, and any path elsewhere, stays.
CSystemPath ForSystemCall(const CSystemPath& path);

// Opens a file to scan: reading, others may read and write it, not inherited.
HANDLE OpenFileToScan(const CSystemPath& path);

// Adds the texts marked "${...}" in one text file to dict as new, untranslated entries, through its
// AppendEntry: an existing entry keeps its translation. FALSE, with GetLastError set, when the file
// cannot be opened; a named pipe or a device is opened and left unread.
BOOL ScanFileInto(CDictionary& dict, LPCSTR lpszPath);
// Does what ScanFileInto does with a file of these contents (named lpszPath in the
// messages). The CR LF pairs of the contents are rewritten in place.
void ScanFileContents(CDictionary& dict, LPCSTR lpszPath, char* pData, size_t nLength);
// The same with a file opened for reading, read from where it stands; the handle stays open.
void ScanOpenFile(CDictionary& dict, LPCSTR lpszPath, HANDLE hFile);

// TRUE for an open regular file; FALSE for a named pipe, a socket, a device or an unknown handle.
BOOL IsRegularFile(HANDLE hFile);
