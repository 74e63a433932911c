// CTarvolenDoc: File > Export... and the merges' reading of PO, XLIFF and TMX files.
#include "app/CTarvolenDoc.h"

#include "check/CTranslationCheck.h"
#include "exchange/CExchange.h"
#include "framework/base/AfxModal.h"
#include "framework/dialogs/CFileDialog.h"
#include "framework/windows/CWinApp.h"

namespace {

// Handed to ExportDictionary through CExportOptions::pfnHasError. The mask 1u << CHECK_FORMAT
// switches on that one rule, so what other rules would report does not count here.
BOOL HasFormatError(LPCSTR lpszSource, LPCSTR lpszTranslation, void*)
{
    CCheckProblem problems[CHECK_RULE_COUNT];
    return CTranslationCheck::Check(lpszSource, lpszTranslation, 1u << CHECK_FORMAT, problems) > 0;
}

// Zero takes the plural form: 0 gives "0 entries", 1 gives "1 entry". Callers cast the result to
// LPCSTR because it goes through Format's variable arguments; the temporary lives until that call
// has finished.
CString Counted(int n, LPCSTR lpszOne, LPCSTR lpszMany)
{
    CString str;
    str.Format("%d %s", n, n == 1 ? lpszOne : lpszMany);
    return str;
}

// The entries an exchange file gave that were not taken as they stand, in a few lines; empty when none.
CString DescribeLeftOut(const CExchangeReport& report)
{
    CString str;
    CString strLine;
    if (report.nUnfit > 0) {
        strLine.Format("%s not taken: a dictionary file cannot hold %s texts", (LPCSTR)Counted(report.nUnfit, "entry", "entries"),
                       report.nUnfit == 1 ? "its" : "their");
        str += strLine;
        // At most three entries are named, and fewer when arrUnfit holds fewer; nUnfit stays the
        // full count.
        const size_t nNamed = report.arrUnfit.size() < 3 ? report.arrUnfit.size() : 3;
        for (size_t i = 0; i < nNamed; i++) {
            strLine.Format("%s line %d: %s", i == 0 ? " (" : "; ", report.arrUnfit[i].nLine,
                           (LPCSTR)report.arrUnfit[i].strReason);
            str += strLine;
        }
        // The bracket is opened by the first named entry, so it is closed only if there was one.
        // With nUnfit 5 and three named the list ends in "; ...)", with 2 and both named in ")".
        if (nNamed > 0)
            str += report.nUnfit > static_cast<int>(nNamed) ? "; ...)" : ")";
        str += ".\n";
    }
    if (report.nSimplified > 0) {
        strLine.Format("%s with plural forms or a context gave the singular text.\n",
                       (LPCSTR)Counted(report.nSimplified, "entry", "entries"));
        str += strLine;
    }
    if (report.nRepeated > 0) {
        strLine.Format("%s giving a source text again passed over (the first one stands).\n",
                       (LPCSTR)Counted(report.nRepeated, "entry", "entries"));
        str += strLine;
    }
    if (report.nNotFinal > 0) {
        strLine.Format("%s not taken: %s.\n", (LPCSTR)Counted(report.nNotFinal, "translation", "translations"),
                       report.nFormat == EXCHANGE_PO ? "fuzzy" : "not in a final state");
        str += strLine;
    }
    return str;
}

} // namespace

BOOL CTarvolenDoc::MergeOtherFile(LPCSTR lpszPathName, UINT nFlags, CReadReport& rReport)
{
    // Emptied before anything can fail: after FALSE the merges show this text if there is one and
    // otherwise ask DescribeOpenFailure, so a reason left from an earlier merge would be told of
    // the wrong file.
    m_strOtherError.Empty();
    const ExchangeFormat nFormat = DetectExchangeFile(lpszPathName);
    // Whatever is not detected as one of the three formats is tried as a dictionary file.
    if (nFormat != EXCHANGE_PO && nFormat != EXCHANGE_XLIFF && nFormat != EXCHANGE_TMX)
        return m_dictionary.MergeFile(lpszPathName, nFlags, rReport);

    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    if (!ReadExchangeFile(lpszPathName, entries, report)) {
        m_strOtherError = "could not be read";
        if (report.nErrorLine > 0)
            m_strOtherError.AppendFormat(": line %d", report.nErrorLine);
        m_strOtherError += ": " + report.strErrorReason;
        return FALSE;
    }
    // Two reports are in play: rReport goes back to the caller for TellMergePassedOver, while the
    // local one holds what the exchange reader left out and is told here.
    m_dictionary.MergeEntries(entries, nFlags, &rReport);
    const CString strLeftOut = DescribeLeftOut(report);
    // Each line of the text ends in a line break; the last one is cut off for the message box.
    if (!strLeftOut.IsEmpty())
        AfxMessageBox(FileNameOf(lpszPathName) + ":\n" + strLeftOut.Left(strLeftOut.GetLength() - 1),
                      MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CTarvolenDoc::OnExport()
{
    // Done here because ExportTo does not store a text still being edited; called directly, it
    // writes the dictionary as it stands.
    if (!CommitPendingEdits())
        return; // the editor keeps a text it could not store
    CString strName = FileNameOf(GetPathName());
    const int nDot = strName.ReverseFind('.');
    // Above 0, not from 0: "main.dic" is offered as "main", but ".dic" keeps its name instead of
    // becoming empty.
    if (nDot > 0)
        strName = strName.Left(nDot);
    CWnd* pOwner = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    CFileDialog dlg(FALSE, "po", strName.IsEmpty() ? NULL : (LPCSTR)strName,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    "PO catalogue (*.po)|*.po|XLIFF 1.2 (*.xlf;*.xliff)|*.xlf;*.xliff|TMX 1.4 memory (*.tmx)|*.tmx||",
                    pOwner);
    if (dlg.DoModal() != IDOK)
        return;
    CString strPath = dlg.GetPathName();
    // A name typed without one of the three extensions gets the one of the type chosen.
    if (ExchangeFormatOfName(strPath) == EXCHANGE_UNKNOWN) {
        // The order must follow the filter list given to the dialog. nFilterIndex counts from 1,
        // so 2 gives ".xlf"; an index outside 1 to 3 falls back to ".po".
        static const char* const kExtensions[] = { ".po", ".xlf", ".tmx" };
        const DWORD nIndex = dlg.m_ofn.nFilterIndex;
        strPath += kExtensions[nIndex >= 1 && nIndex <= 3 ? nIndex - 1 : 0];
    }
    ExportTo(strPath);
}

BOOL CTarvolenDoc::ExportTo(LPCSTR lpszPathName)
{
    CExportOptions options;
    options.pfnHasError = HasFormatError;
    CExportReport report;
    if (!ExportDictionary(m_dictionary, lpszPathName, options, report)) {
        AfxMessageBox(FileNameOf(lpszPathName) + " could not be written: " + report.strReason + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Said only when the file is not all the user might think it is.
    CString str;
    CString strLine;
    if (report.nFuzzy > 0) {
        strLine.Format("%s written fuzzy: %s a format error.\n",
                       (LPCSTR)Counted(report.nFuzzy, "translation", "translations"),
                       report.nFuzzy == 1 ? "it has" : "they have");
        str += strLine;
    }
    if (report.bLanguageUnknown)
        str += "The language '" + m_dictionary.GetLanguage() + "' is no language name known here: written as it stands.\n";
    if (report.nSameText > 0) {
        strLine.Format("%s not written: the same text as another entry's.\n",
                       (LPCSTR)Counted(report.nSameText, "entry", "entries"));
        str += strLine;
    }
    if (report.nKeptEscapes > 0) {
        strLine.Format("%s kept as written: the format cannot hold the character.\n",
                       (LPCSTR)Counted(report.nKeptEscapes, "escape", "escapes"));
        str += strLine;
    }
    // These notes do not make the export a failure: TRUE comes back with or without them.
    if (!str.IsEmpty())
        AfxMessageBox(FileNameOf(lpszPathName) + ":\n" + str.Left(str.GetLength() - 1), MB_OK | MB_ICONINFORMATION);
    return TRUE;
}
