// CFolderScan: the work of the Scan command: every file of a walk scanned into a dictionary, with progress.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

#include <vector>

class CDictionary;

// One thing a scan could not take, for its user to hear about.
struct CScanProblem
{
    enum Kind
    {
        FILE_NOT_READ,     // a file that cannot be opened (dwError)
        FOLDER_NOT_LISTED, // a folder whose files cannot be listed (dwError)
        NAME_NOT_USABLE,   // a file or folder whose name this system cannot use: it is never scanned
        TEXT_NOT_HELD      // a text of a Unicode file that the code page cannot hold (nLine, lost)
    };
    Kind nKind;
    CString strPath;
    int nLine;       // TEXT_NOT_HELD: its line
    DWORD dwError;   // the system's error code
    CLostCharacters lost;
};

// What a scan could not take, in the order met.
class CScanReport
{
public:
    enum { LISTED = 10 }; // problems that Describe names one by one

    void Add(CScanProblem::Kind nKind, LPCSTR lpszPath, DWORD dwError, int nLine = 0,
             const CLostCharacters* pLost = NULL);
    // The kind of a file or folder that could not be read, from the error.
    static CScanProblem::Kind KindOf(BOOL bFolder, DWORD dwError);

    BOOL IsEmpty() const { return m_problems.empty(); }
    const std::vector<CScanProblem>& GetProblems() const { return m_problems; }

    // One problem on one line: "PATH: cannot be read: access denied",
    // "PATH, line 3: U+017C is not in code page 1252; the text is not added".
    static CString DescribeProblem(const CScanProblem& problem);
    // The message for the user: a heading, the first LISTED problems, how many more.
    CString Describe() const;
    // Words for a system error code, as the reason beside a path.
    static CString DescribeError(DWORD dwError);

private:
    std::vector<CScanProblem> m_problems;
};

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
    // Asked after every file: TRUE ends the scan there, keeping what it found. The default never does.
    virtual BOOL IsCancelled() { return FALSE; }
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
    // ScanFileInto. Returns the number of files scanned. With pReport, the files and folders that could
    // not be read and the texts the code page cannot hold go into it (those texts are not asked
    // one by one); without it they are passed over.
    int Run(CDictionary& dict, LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse,
            CScanProgress* pProgress = NULL, CScanReport* pReport = NULL);

private:
    int m_nReaders;
};
