// CFolderScan: the walk read ahead by CScanReader, each file scanned, progress at most ten times a second.
#include "scan/CFolderScan.h"

#include <chrono>
#include <memory>

#include "dictionary/CDictionary.h"
#include "framework/base/CSafeSaveFile.h"
#include "scan/CScanPrompt.h"
#include "scan/CScanReader.h"

namespace
{

// Takes the texts the code page cannot hold into the report and asks every other message as before.
class CReportingPrompt : public CScanPrompt
{
public:
    // While the object lives, it is the current prompt. The destructor puts back the one it
    // replaced, so nested instances must end in reverse order of their creation.
    explicit CReportingPrompt(CScanReport& report) : m_report(report) { m_pPrevious = CScanPrompt::SetCurrent(this); }
    ~CReportingPrompt() override { CScanPrompt::SetCurrent(m_pPrevious); }

    int Ask(const CScanMessage& msg) override
    {
        // IDOK lets the scanner go on without a question. Add copies the path and the lost
        // characters into the report, so the entry does not depend on msg afterwards.
        if (msg.nKind == SCAN_LOST_CHARACTERS)
        {
            m_report.Add(CScanProblem::TEXT_NOT_HELD, msg.lpszPath, ERROR_SUCCESS, msg.nLine, &msg.lost);
            return IDOK;
        }
        // SetCurrent returns NULL when the message box was in force, so NULL leads to the base
        // class here. The qualified call is needed: a plain Ask would call this override again
        // without end.
        return m_pPrevious != NULL ? m_pPrevious->Ask(msg) : CScanPrompt::Ask(msg);
    }

private:
    CScanReport& m_report;     // not owned
    CScanPrompt* m_pPrevious;  // not owned; NULL for the message box
};

} // namespace

void CScanReport::Add(CScanProblem::Kind nKind, LPCSTR lpszPath, DWORD dwError, int nLine, const CLostCharacters* pLost)
{
    CScanProblem problem;
    problem.nKind = nKind;
    problem.strPath = lpszPath;
    problem.nLine = nLine;
    problem.dwError = dwError;
    // The other kinds pass no pLost; their lost member stays as constructed and nLine takes the
    // default 0.
    if (pLost != NULL)
        problem.lost = *pLost;
    m_problems.push_back(problem);
}

CScanProblem::Kind CScanReport::KindOf(BOOL bFolder, DWORD dwError)
{
    // Tested before bFolder, since an unusable name is reported the same way for a file and a
    // folder.
    if (dwError == ERROR_INVALID_NAME)
        return CScanProblem::NAME_NOT_USABLE;
    return bFolder ? CScanProblem::FOLDER_NOT_LISTED : CScanProblem::FILE_NOT_READ;
}

CString CScanReport::DescribeError(DWORD dwError)
{
    switch (dwError)
    {
    case ERROR_FILE_NOT_FOUND:
        return "no such file";
    case ERROR_PATH_NOT_FOUND:
        return "no such folder";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "in use by another process";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the path is too long";
    case ERROR_INVALID_NAME:
        return "invalid file name";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "too many open files";
    default:
    {
        // The file layer's words for the rest (a full disk, a file too large, no memory), else the code.
        CString str = CSafeSaveFile::DescribeError(dwError);
        // An error that the file layer has no words for still gets a reason: code 1234 becomes
        // "system error 1234".
        if (str.IsEmpty())
            str.Format("system error %lu", (unsigned long)dwError);
        return str;
    }
    }
}

CString CScanReport::DescribeProblem(const CScanProblem& problem)
{
    CString str;
    switch (problem.nKind)
    {
    case CScanProblem::FILE_NOT_READ:
        // Format takes variable arguments, so each CString is cast to LPCSTR. The temporary from
        // DescribeError lives until the end of the statement, long enough to be copied into str.
        str.Format("%s: cannot be read: %s", (LPCSTR)problem.strPath, (LPCSTR)DescribeError(problem.dwError));
        break;
    case CScanProblem::FOLDER_NOT_LISTED:
        str.Format("%s: folder cannot be read: %s", (LPCSTR)problem.strPath,
                   (LPCSTR)DescribeError(problem.dwError));
        break;
    case CScanProblem::NAME_NOT_USABLE:
        str.Format("%s: the name cannot be used on this system; not scanned", (LPCSTR)problem.strPath);
        break;
    case CScanProblem::TEXT_NOT_HELD:
    default:
        str.Format("%s, line %d: %s; the text is not added", (LPCSTR)problem.strPath, problem.nLine,
                   (LPCSTR)CScanPrompt::DescribeLost(problem.lost));
        break;
    }
    return str;
}

CString CScanReport::Describe() const
{
    // With no problems the result is an empty string rather than a heading with nothing below it.
    if (m_problems.empty())
        return CString();
    CString str = "Not everything could be scanned:\n\n";
    // Limits the list to LISTED lines so that the message stays readable. With 12 problems, the
    // first 10 are named and the last line says "... and 2 more."; with exactly 10 there is no
    // such line.
    const size_t nListed = m_problems.size() < (size_t)LISTED ? m_problems.size() : (size_t)LISTED;
    for (size_t i = 0; i < nListed; ++i)
        str += DescribeProblem(m_problems[i]) + "\n";
    if (m_problems.size() > nListed)
    {
        CString strMore;
        strMore.Format("... and %d more.\n", (int)(m_problems.size() - nListed));
        str += strMore;
    }
    return str;
}

CScanProgress::~CScanProgress() {}

DWORD CScanProgress::Now()
{
    using namespace std::chrono;
    // The cast keeps only the low 32 bits, so the value wraps about every 49.7 days. It is fit for
    // differences between two readings, not for comparing which one is larger.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int CFolderScan::Run(CDictionary& dict, LPCSTR lpszFolder, LPCSTR lpszMasks, BOOL bRecurse,
                     CScanProgress* pProgress, CScanReport* pReport)
{
    // Declared before the reader, so it is destroyed after it and the reporting prompt stays in
    // force for the reader's whole life. With no report nothing is installed, and messages go to
    // whatever prompt is current.
    std::unique_ptr<CReportingPrompt> pPrompt(pReport != NULL ? new CReportingPrompt(*pReport) : NULL);
    CScanReader reader(m_nReaders);
    reader.Start(lpszFolder, lpszMasks, bRecurse);
    BOOL bReported = FALSE;
    DWORD nLastReport = 0;
    while (reader.Next()) {
        // Asked before ScanInto, so the item just delivered is not scanned after a cancel. Nothing
        // already put into dict is taken back.
        if (pProgress != NULL && pProgress->IsCancelled())
            break;
        if (!reader.ScanInto(dict) && pReport != NULL) {
            // Read at once, because the calls that follow, such as building the strings in Add,
            // may change the thread's last error. A failed item does not end the walk.
            DWORD dwError = ::GetLastError();
            pReport->Add(CScanReport::KindOf(reader.IsFolder(), dwError), reader.GetFilePath(), dwError);
        }
        // A folder in this loop is one that could not be listed; it goes into the report but does
        // not count as progress.
        if (reader.IsFolder() || pProgress == NULL)
            continue;
        DWORD nNow = pProgress->Now();
        // bReported lets the first file through whatever the clock reads. After a report at 1000,
        // a file at 1060 is passed over and one at 1100 is reported. The unsigned subtraction
        // survives the clock's wrap: from 0xFFFFFFF0 to 0x54 it gives 100.
        if (!bReported || nNow - nLastReport >= PROGRESS_INTERVAL) {
            bReported = TRUE;
            nLastReport = nNow;
            pProgress->OnProgress(reader.GetFileCount(), reader.GetFolder());
        }
    }
    return reader.GetFileCount();
}
