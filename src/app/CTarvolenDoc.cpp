// CTarvolenDoc: new, open and save of the dictionary with their messages, and the two merges.
#include "app/CTarvolenDoc.h"

#include <algorithm>
#include <stdlib.h>
#include <vector>

#include "framework/AfxModal.h"
#include "framework/CWinApp.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CTarvolenDoc, CDocument)

namespace {

CString FileNameOf(LPCSTR lpszPath)
{
    CString path(lpszPath);
    int nSlash = path.ReverseFind('\\');
    int nForward = path.ReverseFind('/');
    if (nForward > nSlash)
        nSlash = nForward;
    return nSlash >= 0 ? path.Mid(nSlash + 1) : path;
}

// Why a file that the dictionary could not load failed: it cannot be opened for reading (the
// system's reason), or it can and so is no dictionary.
CString DescribeOpenFailure(LPCSTR lpszPathName)
{
    HANDLE hFile = ::CreateFileA(lpszPathName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return "cannot be read: " + DescribeSystemError(::GetLastError());
    char probe[1];
    DWORD nRead = 0;
    BOOL bRead = ::ReadFile(hFile, probe, sizeof(probe), &nRead, NULL);
    DWORD dwError = ::GetLastError();
    ::CloseHandle(hFile);
    if (!bRead)
        return "cannot be read: " + DescribeSystemError(dwError);
    return "is not a Tarvolen dictionary";
}

// Whether two paths name one file (the same full path, letter case ignored as the system does).
BOOL IsSameFile(LPCSTR lpszA, LPCSTR lpszB)
{
    char fullA[MAX_PATH], fullB[MAX_PATH];
    DWORD nA = ::GetFullPathNameA(lpszA, MAX_PATH, fullA, NULL);
    DWORD nB = ::GetFullPathNameA(lpszB, MAX_PATH, fullB, NULL);
    if (nA == 0 || nA >= MAX_PATH || nB == 0 || nB >= MAX_PATH)
        return ::lstrcmpiA(lpszA, lpszB) == 0;
    return ::lstrcmpiA(fullA, fullB) == 0;
}

// "3 entries hold letters that code page 1252 cannot hold, shown as '?' (\"??????\" at line 10,
// \"Save\" at line 13 and 1 more; U+041F, U+0440 and U+017C are not in code page 1252)".
CString DescribeLossy(const CReadReport& report, LPCSTR lpszOne, LPCSTR lpszMany)
{
    CString str;
    str.Format("%d entr%s %s letters that code page %u cannot hold (", report.m_nLossy,
               report.m_nLossy == 1 ? "y" : "ies", report.m_nLossy == 1 ? lpszOne : lpszMany, AnsiCodePage());
    const int nNamed = report.m_nLossy < 3 ? report.m_nLossy : 3;
    for (int i = 0; i < nNamed && i < static_cast<int>(report.m_arrLossy.size()); i++) {
        CString strEntry;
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
    CString str;
    if (repeat.bDiffer)
        str.Format("Line %d: \"%s\" is given again (line %d) with another translation; the one of line %d is kept",
                   repeat.nLine, static_cast<LPCSTR>(repeat.strSource), repeat.nEarlierLine, repeat.nKeptLine);
    else
        str.Format("Line %d: \"%s\" is given again (line %d) with the same translation", repeat.nLine,
                   static_cast<LPCSTR>(repeat.strSource), repeat.nEarlierLine);
    return str;
}

CString DescribeBlanks(const CReadReport::CEntryLine& entry)
{
    CString str;
    if (entry.strSource.IsEmpty())
        str.Format("Line %d: leading blanks were removed from the source text", entry.nLine);
    else
        str.Format("Line %d: leading blanks were removed from \"%s\"", entry.nLine, static_cast<LPCSTR>(entry.strSource));
    return str;
}

CFrameWnd* MainFrame()
{
    CWnd* pMain = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pMain);
    return pFrame != NULL && pFrame->m_hWnd != NULL ? pFrame : NULL;
}

} // namespace

CString DescribeSystemError(DWORD dwError)
{
    char text[512];
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwError, 0, text,
                               sizeof(text), NULL);
    CString result = n > 0 ? CString(text, static_cast<int>(n)) : CString();
    result.TrimRight();
    while (!result.IsEmpty() && result[result.GetLength() - 1] == '.')
        result = result.Left(result.GetLength() - 1);
    if (result.IsEmpty())
        result.Format("error %lu", static_cast<unsigned long>(dwError));
    return result;
}

CTarvolenDoc::CTarvolenDoc() {}

CTarvolenDoc::~CTarvolenDoc() {}

BOOL CTarvolenDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_strSaveRefusal.Empty(); // about the file read before, which this document is not
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    return TRUE;
}

BOOL CTarvolenDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    CReadReport report;
    m_strSaveRefusal.Empty();
    if (!m_dictionary.Load(lpszPathName, report)) {
        CString strReason = DescribeOpenFailure(lpszPathName);
        AfxMessageBox(CString(lpszPathName) + " " + strReason + ".", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    TellOpening(lpszPathName, report);
    return TRUE;
}

void CTarvolenDoc::TellOpening(LPCSTR lpszPathName, const CReadReport& report)
{
    if (report.m_nLossy > 0) {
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
    if (lines.size() <= 3 && pFrame != NULL) {
        CString strText;
        for (const CString& line : lines)
            strText += (strText.IsEmpty() ? "" : "; ") + line;
        pFrame->SetMessageText(strText + ".");
        return;
    }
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

BOOL CTarvolenDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (m_strSaveRefusal.IsEmpty())
        return CDocument::DoSave(lpszPathName, bReplace);
    CommitPendingEdits();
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
    const CString strOld = m_strPathName;
    if (!CDocument::DoSave(NULL, bReplace))
        return FALSE;
    if (bReplace && !IsSameFile(m_strPathName, strOld))
        m_strSaveRefusal.Empty(); // the document is now the new file, '?' and all
    return TRUE;
}

BOOL CTarvolenDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    if (!m_strSaveRefusal.IsEmpty() && !m_strPathName.IsEmpty() && IsSameFile(lpszPathName, m_strPathName)) {
        // Chosen again in the Save As dialog: refused all the same.
        AfxMessageBox(FileNameOf(lpszPathName) + " is not saved over: " + m_strSaveRefusal + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    DWORD dwAttributes = ::GetFileAttributesA(lpszPathName);
    BOOL bReadOnly = dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY);
    ::SetLastError(ERROR_SUCCESS);
    if (!m_dictionary.Save(lpszPathName)) {
        DWORD dwError = ::GetLastError();
        CString strReason = bReadOnly ? CString("the file is read-only")
                            : dwError != ERROR_SUCCESS ? DescribeSystemError(dwError)
                                                       : CString("the file could not be written");
        AfxMessageBox(FileNameOf(lpszPathName) + " could not be saved: " + strReason + ".", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CTarvolenDoc::DeleteContents()
{
    m_dictionary.Clear();
    CDocument::DeleteContents();
}

BOOL CTarvolenDoc::IsModified()
{
    return m_bModified;
}

void CTarvolenDoc::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

CString CTarvolenDoc::AskForOtherDictionary()
{
    CWnd* pOwner = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, NULL, pOwner);
    if (dlg.DoModal() != IDOK)
        return CString();
    return dlg.GetPathName();
}

void CTarvolenDoc::OnGetNewWords()
{
    CString strPath = AskForOtherDictionary();
    if (!strPath.IsEmpty())
        GetNewWordsFrom(strPath);
}

void CTarvolenDoc::OnGetTranslations()
{
    CString strPath = AskForOtherDictionary();
    if (!strPath.IsEmpty())
        GetTranslationsFrom(strPath);
}

// A file that gives nothing to merge is named with the reason, so that the user does not take
// the unchanged dictionary for a merge that found nothing new; the dictionary is then as it was.
void CTarvolenDoc::GetNewWordsFrom(LPCSTR lpszPathName)
{
    CommitPendingEdits();
    int nShown = m_dictionary.m_nShown;
    CReadReport report;
    BOOL bMerged = m_dictionary.MergeFile(lpszPathName, DRF_GET_NEW_WORDS, report);
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    if (m_dictionary.m_nShown != nShown)
        SetModifiedFlag(TRUE);
    if (!bMerged)
        AfxMessageBox(CString(lpszPathName) + " " + DescribeOpenFailure(lpszPathName) + ".", MB_OK | MB_ICONEXCLAMATION);
    else
        TellMergePassedOver(lpszPathName, report);
}

void CTarvolenDoc::TellMergePassedOver(LPCSTR lpszPathName, const CReadReport& report)
{
    if (report.m_nLossy > 0)
        AfxMessageBox(FileNameOf(lpszPathName) + ": " + DescribeLossy(report, "with", "with") +
                          (report.m_nLossy == 1 ? " was" : " were") + " not taken.",
                      MB_OK | MB_ICONEXCLAMATION);
}

void CTarvolenDoc::GetTranslationsFrom(LPCSTR lpszPathName)
{
    CommitPendingEdits();
    CReadReport report;
    BOOL bMerged = m_dictionary.MergeFile(lpszPathName, DRF_GET_TRANSLATIONS, report);
    UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    if (bMerged) {
        SetModifiedFlag(TRUE);
        TellMergePassedOver(lpszPathName, report);
    } else
        AfxMessageBox(CString(lpszPathName) + " " + DescribeOpenFailure(lpszPathName) + ".", MB_OK | MB_ICONEXCLAMATION);
}

BOOL CTarvolenDoc::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    switch (nID) {
    case ID_FILE_GETNEWWORDS:
        if (nCode == CN_COMMAND)
            OnGetNewWords();
        return TRUE;
    case ID_FILE_GETTRANSLATIONS:
        if (nCode == CN_COMMAND)
            OnGetTranslations();
        return TRUE;
    case ID_EDIT_SCAN:
        if (nCode == CN_COMMAND)
            OnScanFiles();
        return TRUE;
    }
    return CDocument::OnCmdMsg(nID, nCode, pCmdUI);
}
