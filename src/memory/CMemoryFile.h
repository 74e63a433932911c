// CMemoryFile: reads a memory file into a CMemorySource, with the reader its content calls for.
#pragma once

#include "framework/base/Afx.h"

#include <string>

class CMemorySource;

// A reader of one file format. Probe says from the file's first bytes (up to probeBytes, fewer when the
// file is shorter; it may also look at the file itself) whether the file is of its format; Read hands
// every entry of the file to rSource.AddEntry (without calling Build) and, on failure, returns FALSE
// with the reason in words in rReason. Both run on the thread that calls CMemoryFile::Read, which may
// be a background thread: the strings (CString) and objects they make must be theirs alone, not shared
// with the UI thread while they read.
struct CMemoryReader
{
    LPCSTR lpszFormat; // its name in messages: "dictionary"
    BOOL (*pfnProbe)(LPCSTR lpszPath, const char* pHead, int nHead);
    BOOL (*pfnRead)(LPCSTR lpszPath, CMemorySource& rSource, std::string& rReason);
};

class CMemoryFile
{
public:
    enum
    {
        probeBytes = 512
    };

    // Reads the file at lpszPath with the first reader whose Probe takes it, names the source
    // lpszName (the path when NULL) and builds it. FALSE when the file is missing, cannot be read, no
    // reader takes it or its reader fails: rMessage then names the file (lpszName, or the path) and
    // says why ("old.dic: no such file", "notes.txt: not a dictionary"), and rSource is left empty.
    // Any thread; the readers must not be added to meanwhile.
    static BOOL Read(LPCSTR lpszPath, CMemorySource& rSource, std::string& rMessage, LPCSTR lpszName = NULL);
    // The same with the message as a CString, for the UI thread.
    static BOOL Read(LPCSTR lpszPath, CMemorySource& rSource, CString& rMessage, LPCSTR lpszName = NULL);

    // Adds a reader, tried after those before it. The program adds its readers at start, before any
    // Read. Our dictionary format is always there, tried first.
    static void AddReader(const CMemoryReader& reader);

    // The dictionary format's reader.
    static const CMemoryReader& GetDictionaryReader();
};
