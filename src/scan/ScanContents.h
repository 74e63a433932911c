// The marker extractor on contents already read, and the test of what counts as a file to scan.
#pragma once

#include "framework/Afx.h"

class CDictionary;

// Does what CDictionary::ScanFile does with a file of these contents (named lpszPath in the
// messages). The CR LF pairs of the contents are rewritten in place.
void ScanFileContents(CDictionary& dict, LPCSTR lpszPath, char* pData, size_t nLength);

// TRUE for an open regular file; FALSE for a named pipe, a socket, a device or an unknown handle.
BOOL IsRegularFile(HANDLE hFile);
