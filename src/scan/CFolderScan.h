// CFolderScan: the work of the Scan command: every file of a walk scanned into a dictionary, with progress.
#pragma once

#include "framework/Afx.h"

class CDictionary;

// Told how far a scan has come: after the first file, then at most every PROGRESS_INTERVAL
// milliseconds, so a window can show it without slowing the scan.
class CScanProgress
{
public:
    virtual ~CScanProgress();
    // nFiles files have been scanned; strFolder is the folder of the last one.
    virtual void OnProgress(int nFiles, const CString& strFolder) = 0;
    // A millisecond clock; the default is the system's steady clock.
    virtual DWORD Now();
};

class CFolderScan
{
public:
    enum { PROGRESS_INTERVAL = 100 };

    // nReaders: the worker threads that read the next files ahead (-1: as suits the machine, 0:
    // none, each file read when it is scanned).
    explicit CFolderScan(int nReaders = -1) : m_nReaders(nReaders) {}

    // Walks lpszFolder as CFolderWalker does (masks "include ! exclude", with or without
    // subfolders) and scans every file found into dict, in walk order, with the messages of
    // ScanFile. Returns the number of files scanned.
    int Run(CDictionary& dict, LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse,
            CScanProgress* pProgress = NULL);

private:
    int m_nReaders;
};
