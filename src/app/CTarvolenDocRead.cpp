// CTarvolenDoc: what reading a dictionary file found, told to the user (letters the code page cannot
// hold, repeated source texts, removed leading blanks), and the Save refusal that lost letters bring.
#include "app/CTarvolenDoc.h"

#include <algorithm>
#include <stdlib.h>
#include <vector>

#include "framework/base/AfxModal.h"
#include "framework/windows/CWinApp.h"
#include "framework/docview/CFrameWnd.h"

namespace {

// Whether two paths name one file (the same full path, letter case ignored as the system does).
BOOL IsSameFile(LPCSTR lpszA, LPCSTR lpszB)
{
    char fullA[MAX_PATH], fullB[MAX_PATH];
    DWORD nA = ::GetFullPathNameA(lpszA, MAX_PATH, fullA, NULL);
    DWORD nB = ::GetFullPathNameA(lpszB, MAX_PATH, fullB, NULL);
    // GetFullPathNameA gives 0 on failure and the size it needs when the buffer is too small. In
    // both cases the buffer is no use, so the paths are compared as they were given.
    if (nA == 0 || nA >= MAX_PATH || nB == 0 || nB >= MAX_PATH)
        return ::lstrcmpiA(lpszA, lpszB) == 0;
    return ::lstrcmpiA(fullA, fullB) == 0;
}

// "3 entries hold letters that code page 1252 cannot hold (\"??????\" at line 10, \"Save\" at line 13
// and 1 more; U+041F, U+0440 and U+017C are not in code page 1252)", the verb as given.
CString DescribeLossy(const CReadReport& report, LPCSTR lpszOne, LPCSTR lpszMany)
{
    CString str;
    str.Format("%d entr%s %s letters that code page %u cannot hold (", report.m_nLossy,
               report.m_nLossy == 1 ? "y" : "ies", report.m_nLossy == 1 ? lpszOne : lpszMany, AnsiCodePage());
    // The loop is bounded by the array as well as by this number, so a count larger than the
    // stored entries does not read past the end.
    const int nNamed = report.m_nLossy < 3 ? report.m_nLossy : 3;
    for (int i = 0; i < nNamed && i < static_cast<int>(report.m_arrLossy.size()); i++) {
        CString strEntry;
        // " and " comes before the last entry only when all are named: three read "a, b and c".
        // With five, commas join the first three and " and 2 more" follows below.
        strEntry.Format("%s\"%s\" at line %d", i == 0 ? "" : i + 1 == nNamed && nNamed == report.m_nLossy ? " and " : ", ",
                        static_cast<LPCSTR>(report.m_arrLossy[static_cast<size_t>(i)].strSource),
                        report.m_arrLossy[static_cast<size_t>(i)].nLine);
        str += strEntry;
    }
    if (report.m_nLossy > nNamed) {
        CString strMore;
        strMore.Format(" and %d more", report.m_nLossy - nNamed);
        str += strMore;
    }
    str += "; ";
    str += report.m_lost.DescribeCodes().c_str();
    str += ")";
    return str;
}

// One line of the message about a repeated source text or one whose leading blanks were removed.
CString DescribeRepeat(const CSourceRepeat& repeat)
{
    // Both forms must begin with "Line " and the number, as TellOpening sorts the finished texts
    // by it.
    CString str;
    if (repeat.bDiffer)
        str.Format("Line %d: \"%s\" is given again (line %d) with another translation; the one of line %d is kept",
                   repeat.nLine, static_cast<LPCSTR>(repeat.strSource), repeat.nEarlierLine, repeat.nKeptLine);
    else
        str.Format("Line %d: \"%s\" is given again (line %d) with the same translation", repeat.nLine,
                   static_cast<LPCSTR>(repeat.strSource), repeat.nEarlierLine);
    return str;
}

// Begins with "Line " and the number for the same sorting. An entry with an empty source text is
// told without the quotes.
CString DescribeBlanks(const CReadReport::CEntryLine& entry)
{
    CString str;
    if (entry.strSource.IsEmpty())
        str.Format("Line %d: leading blanks were removed from the source text", entry.nLine);
    else
        str.Format("Line %d: leading blanks were removed from \"%s\"", entry.nLine, static_cast<LPCSTR>(entry.strSource));
    return str;
}

// NULL when there is no application, when the main window is no CFrameWnd or when its window does
// not exist; TellOpening then uses a message box.
CFrameWnd* MainFrame()
{
    CWnd* pMain = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pMain);
    return pFrame != NULL && pFrame->m_hWnd != NULL ? pFrame : NULL;
}

} // namespace

// Sets m_strSaveRefusal but never empties it, so OnOpenDocument clears it first; otherwise the
// refusal of the file before would stay with a file that lost nothing.
void CTarvolenDoc::TellOpening(LPCSTR lpszPathName, const CReadReport& report)
{
    if (report.m_nLossy > 0) {
        // Kept without a full stop, since DoSave and RefusesSaveOver build it into sentences of
        // their own.
        m_strSaveRefusal = DescribeLossy(report, "holds", "hold");
        AfxMessageBox(FileNameOf(lpszPathName) + ": " + m_strSaveRefusal +
                          ". They are shown as '?'; Save will not write over this file.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    std::vector<CString> lines;
    for (const CSourceRepeat& repeat : report.m_arrRepeats)
        lines.push_back(DescribeRepeat(repeat));
    for (const CReadReport::CEntryLine& entry : report.m_arrBlanks)
        lines.push_back(DescribeBlanks(entry));
    if (lines.empty())
        return;
    std::stable_sort(lines.begin(), lines.end(), [](const CString& a, const CString& b) {
        return atoi(static_cast<LPCSTR>(a) + 5) < atoi(static_cast<LPCSTR>(b) + 5); // after "Line "
    });
    CFrameWnd* pFrame = MainFrame();
    // Without a frame even a single line goes to the message box, which is why the text below has
    // a singular form.
    if (lines.size() <= 3 && pFrame != NULL) {
        CString strText;
        for (const CString& line : lines)
            strText += (strText.IsEmpty() ? "" : "; ") + line;
        pFrame->SetMessageText(strText + ".");
        return;
    }
    // Up to 11 lines are shown in full. From 12 on ten are shown, so the rest is at least two and
    // "and 1 more" cannot come up.
    const size_t nShown = lines.size() < 12 ? lines.size() : 10;
    CString strText = FileNameOf(lpszPathName) + ": ";
    CString strCount;
    strCount.Format("%u source texts are given again or lost leading blanks on reading:\n",
                    static_cast<unsigned>(lines.size()));
    strText += lines.size() == 1 ? CString("one source text is given again or lost leading blanks on reading:\n")
                                 : strCount;
    for (size_t i = 0; i < nShown; i++)
        strText += lines[i] + ".\n";
    if (nShown < lines.size()) {
        CString strMore;
        strMore.Format("and %u more ('tarvol check' lists them all).", static_cast<unsigned>(lines.size() - nShown));
        strText += strMore;
    }
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}

// With a refusal set there are three ways: a path naming another file is saved as usual, the
// document's own path leads to an offer to save elsewhere, and no path (Save As) only warns about
// the lost letters.
BOOL CTarvolenDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (m_strSaveRefusal.IsEmpty())
        return CDocument::DoSave(lpszPathName, bReplace);
    if (!CommitPendingEdits())
        return FALSE;
    const BOOL bOver = lpszPathName != NULL && lpszPathName[0] != '\0' && !m_strPathName.IsEmpty() &&
                       IsSameFile(lpszPathName, m_strPathName);
    if (lpszPathName != NULL && lpszPathName[0] != '\0' && !bOver)
        return CDocument::DoSave(lpszPathName, bReplace); // another file, named by the caller
    CString strName = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    CString strAsk = bOver ? strName + " is not saved over: " + m_strSaveRefusal + ".\n\nSave it as another file?"
                           : m_strSaveRefusal + ".";
    strAsk += " In the new file those letters become '?'.";
    if (!bOver)
        strAsk += " Save it all the same?";
    if (AfxMessageBox(strAsk, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return FALSE;
    // Copied first, because the save below can give the document a new path.
    const CString strOld = m_strPathName;
    // NULL makes the base class ask for a name. If the user picks the file that was read,
    // OnSaveDocument stops it through RefusesSaveOver.
    if (!CDocument::DoSave(NULL, bReplace))
        return FALSE;
    // With bReplace FALSE only a copy was written and the document still belongs to the old file,
    // so the refusal stands.
    if (bReplace && !IsSameFile(m_strPathName, strOld))
        m_strSaveRefusal.Empty(); // the document is now the new file, '?' and all
    return TRUE;
}

// OnSaveDocument asks this before it touches the journal or the file, so a refused save changes
// neither.
BOOL CTarvolenDoc::RefusesSaveOver(LPCSTR lpszPathName)
{
    if (m_strSaveRefusal.IsEmpty() || m_strPathName.IsEmpty() || !IsSameFile(lpszPathName, m_strPathName))
        return FALSE;
    // The file read, chosen again in the Save As dialog: refused all the same.
    AfxMessageBox(FileNameOf(lpszPathName) + " is not saved over: " + m_strSaveRefusal + ".", MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

// Both merges call this last, and only after a merge that succeeded. "with" serves as singular and
// plural, giving "2 entries with letters that code page 1252 cannot hold (...) were not taken."
void CTarvolenDoc::TellMergePassedOver(LPCSTR lpszPathName, const CReadReport& report)
{
    if (report.m_nLossy > 0)
        AfxMessageBox(FileNameOf(lpszPathName) + ": " + DescribeLossy(report, "with", "with") +
                          (report.m_nLossy == 1 ? " was" : " were") + " not taken.",
                      MB_OK | MB_ICONEXCLAMATION);
}
