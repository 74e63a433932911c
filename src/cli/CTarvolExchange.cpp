// CTarvol's export and import, and its merges of PO, XLIFF and TMX files: what is written and said.
#include "cli/CTarvol.h"

#include "check/CTranslationCheck.h"
#include "cli/CTarvolConsole.h"
#include "dictionary/CDictionary.h"
#include "exchange/CExchange.h"

#include <string.h>

namespace
{
// Passed to ExportDictionary as options.pfnHasError. It keeps no state and ignores the last
// argument; TRUE means the check found at least one problem.
BOOL HasFormatError(LPCSTR lpszSource, LPCSTR lpszTranslation, void*)
{
    // Sized for the full number of rules, although the mask below asks for one.
    CCheckProblem problems[CHECK_RULE_COUNT];
    // The mask has the single bit of CHECK_FORMAT set, so problems under other rules do not make a
    // translation count as faulty here.
    return CTranslationCheck::Check(lpszSource, lpszTranslation, 1u << CHECK_FORMAT, problems) > 0;
}

// Only exactly 1 takes the singular: 1 gives "1 entry", 0 gives "0 entries" and 2 gives "2
// entries".
CString Plural(int n, LPCSTR lpszOne, LPCSTR lpszMany)
{
    CString str;
    str.Format("%d %s", n, n == 1 ? lpszOne : lpszMany);
    return str;
}
} // namespace

// What reading an exchange file gave, beside the entries themselves, on standard error.
static CString DescribeExchangeReading(LPCSTR lpszShown, const CExchangeReport& report)
{
    // Only builds the text, so that a caller can join it with other messages before writing. It
    // stays empty when the report has nothing to tell.
    CString str;
    CString strLine;
    for (const CExchangeNote& note : report.arrUnfit)
    {
        strLine.Format("tarvol: %s:%d: warning: not taken: %s\n", lpszShown, note.nLine, (LPCSTR)note.strReason);
        str += strLine;
    }
    if (report.nUnfit > 0)
    {
        // The total comes from nUnfit, not from the length of the list above. The CString from
        // Plural is a temporary that lives until the end of this statement, long enough for Format
        // to read it.
        strLine.Format("tarvol: %s: %s not taken: a dictionary file cannot hold %s texts\n", lpszShown,
                       (LPCSTR)Plural(report.nUnfit, "entry", "entries"), report.nUnfit == 1 ? "its" : "their");
        str += strLine;
    }
    if (report.nSimplified > 0)
    {
        strLine.Format("tarvol: %s: %s with plural forms or a context taken with the singular text\n", lpszShown,
                       (LPCSTR)Plural(report.nSimplified, "entry", "entries"));
        str += strLine;
    }
    if (report.nRepeated > 0)
    {
        strLine.Format("tarvol: %s: %s giving a source text again passed over (the first one stands)\n",
                       lpszShown, (LPCSTR)Plural(report.nRepeated, "entry", "entries"));
        str += strLine;
    }
    if (report.nNotFinal > 0)
    {
        // The reason depends on the format read: "fuzzy" for PO, "not in a final state" for the
        // others.
        strLine.Format("tarvol: %s: %s not taken: %s\n", lpszShown,
                       (LPCSTR)Plural(report.nNotFinal, "translation", "translations"),
                       report.nFormat == EXCHANGE_PO ? "fuzzy" : "not in a final state");
        str += strLine;
    }
    if (!report.lostProperties.IsEmpty())
    {
        strLine.Format("tarvol: %s: warning: codepage: the properties lost letters (read as '?'): %s\n", lpszShown,
                       report.lostProperties.DescribeCodes().c_str());
        str += strLine;
    }
    return str;
}

// Letters the code page cannot hold: the entries are passed over, named as the merges name them.
static CString DescribeLossy(LPCSTR lpszShown, const CReadReport& other)
{
    CString str;
    // Without this return the summary below would be written for zero entries too.
    if (other.m_nLossy == 0)
        return str;
    CString strLine;
    for (const CReadReport::CEntryLine& entry : other.m_arrLossy)
    {
        strLine.Format("tarvol: %s:%d: warning: codepage: passed over: %s\n", lpszShown, entry.nLine,
                       entry.lost.DescribeCodes().c_str());
        str += strLine;
    }
    // The total follows the single lines; the noun and the verb both go by m_nLossy, as in "1
    // entry ... was" and "2 entries ... were".
    strLine.Format("tarvol: %s: %s with letters that code page %u cannot hold %s passed over\n", lpszShown,
                   (LPCSTR)Plural(other.m_nLossy, "entry", "entries"), AnsiCodePage(),
                   other.m_nLossy == 1 ? "was" : "were");
    return str + strLine;
}

BOOL CTarvol::IsExchangeFile(LPCSTR lpszPath)
{
    // A format added to the detection counts as an exchange file only once it is listed here too.
    const ExchangeFormat nFormat = DetectExchangeFile(lpszPath);
    return nFormat == EXCHANGE_PO || nFormat == EXCHANGE_XLIFF || nFormat == EXCHANGE_TMX;
}

BOOL CTarvol::MergeExchange(CDictionary& dict, const CExchangeArguments& args, UINT nFlags, CReadReport& rOther)
{
    // The whole file is read into this list first, so a failed read returns before the dictionary
    // is touched.
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    if (!ReadExchangeFile(args.strPath, entries, report))
    {
        // Must be set before DescribeError is called, so that the message can name the file as the
        // user gave it and not by the path that was opened.
        report.strErrorFile = args.strGiven;
        m_console.Err("tarvol: " + report.DescribeError() + "; nothing was written\n");
        return FALSE;
    }
    // The caller's flags decide how entries are merged; what the merge finds goes into rOther,
    // apart from the reading report told below.
    dict.MergeEntries(entries, nFlags, &rOther);
    m_console.Err(DescribeExchangeReading(args.strGiven, report));
    // The lossy entries are told by the caller, as for a dictionary file.
    return TRUE;
}

// Both usage errors come before any file is read. Success is told on standard output only after
// the export has been written.
int CTarvol::Export(const CExchangeArguments& args)
{
    if (!args.bOutput)
        return UsageError("-o OUT is needed: the file to write", args.pCommand);
    // The format follows from the output name alone, so a name ending in .po gives PO.
    const ExchangeFormat nFormat = ExchangeFormatOfName(args.strOutputPath);
    if (nFormat == EXCHANGE_UNKNOWN)
        return UsageError("the name of OUT must end in .po, .xlf, .xliff or .tmx", args.pCommand);
    CDictionary& dict = NewDictionary();
    // The order matters: TellReading uses m_report, which describes the dictionary just loaded.
    // With TRUE it refuses a dictionary with lossy entries, so such a one is never exported.
    if (!CheckReadable(args.strGiven, args.strPath) ||
        !LoadDictionary(dict, args.strGiven, args.strPath) || !TellReading(args.strGiven, m_report, TRUE))
        return EXIT_ERROR;

    CExportOptions options;
    options.strSourceLanguage = args.strSourceLanguage;
    options.strTargetLanguage = args.strTargetLanguage;
    options.pfnHasError = HasFormatError;
    CExportReport report;
    if (!ExportDictionary(dict, args.strOutputPath, options, report))
    {
        Error(args.strOutputGiven, "cannot be written: " + report.strReason);
        return EXIT_ERROR;
    }

    CString str;
    CString strLine;
    // TMX gets a line without an untranslated count, as only translated entries are written. For
    // the others it is the difference: 10 written and 7 translated give 3 untranslated.
    if (nFormat == EXCHANGE_TMX)
        strLine.Format("%s: %s written as TMX (the translated ones)\n", (LPCSTR)args.strOutputGiven,
                       (LPCSTR)Plural(report.nWritten, "entry", "entries"));
    else
        strLine.Format("%s: %s written as %s, %d translated, %d untranslated\n", (LPCSTR)args.strOutputGiven,
                       (LPCSTR)Plural(report.nWritten, "entry", "entries"), ExchangeFormatName(nFormat),
                       report.nTranslated, report.nWritten - report.nTranslated);
    str += strLine;
    if (report.nFuzzy > 0)
    {
        strLine.Format("%s: %s written fuzzy: %s a format error\n", (LPCSTR)args.strOutputGiven,
                       (LPCSTR)Plural(report.nFuzzy, "translation", "translations"),
                       report.nFuzzy == 1 ? "it has" : "they have");
        str += strLine;
    }
    // At most one of these three lines is written. A guessed code comes first, and an empty code
    // is tested before an unknown one, so a missing language is not reported as an unknown name.
    if (report.bLanguageGuessed)
    {
        // The language name is dictionary text, so it goes through Text to suit the terminal that
        // Out may write to.
        strLine.Format("%s: the language '%s' written as the code '%s'\n", (LPCSTR)args.strOutputGiven,
                       (LPCSTR)m_console.Text(dict.GetLanguage()), (LPCSTR)report.strLanguageCode);
        str += strLine;
    }
    else if (report.strLanguageCode.IsEmpty())
    {
        strLine.Format("%s: no language written: the dictionary's Language is empty (--target-language CODE "
                       "gives one)\n",
                       (LPCSTR)args.strOutputGiven);
        str += strLine;
    }
    else if (report.bLanguageUnknown)
    {
        strLine.Format("%s: the language '%s' is no language name known here: written as it stands "
                       "(--target-language CODE gives the code)\n",
                       (LPCSTR)args.strOutputGiven, (LPCSTR)m_console.Text(dict.GetLanguage()));
        str += strLine;
    }
    if (report.nSameText > 0)
    {
        strLine.Format("%s: %s not written: %s the same text as another entry's\n", (LPCSTR)args.strOutputGiven,
                       (LPCSTR)Plural(report.nSameText, "entry", "entries"),
                       report.nSameText == 1 ? "its source text stands for" : "their source texts stand for");
        str += strLine;
    }
    if (report.nKeptEscapes > 0)
    {
        // The plural ending goes by the number of escapes: 1 gives "the character", 2 gives "the
        // characters".
        strLine.Format("%s: %s kept as written: the format cannot hold the character%s\n",
                       (LPCSTR)args.strOutputGiven, (LPCSTR)Plural(report.nKeptEscapes, "escape", "escapes"),
                       report.nKeptEscapes == 1 ? "" : "s");
        str += strLine;
    }
    m_console.Out(str);
    return EXIT_OK;
}

// The exchange file is read completely before a dictionary is made, and the output is written
// last, so a failed read leaves an existing OUT as it was.
int CTarvol::Import(const CExchangeArguments& args)
{
    if (!args.bOutput)
        return UsageError("-o DICT is needed: the dictionary to write", args.pCommand);
    if (!CheckReadable(args.strGiven, args.strPath))
        return EXIT_ERROR;
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    if (!ReadExchangeFile(args.strPath, entries, report))
    {
        report.strErrorFile = args.strGiven;
        m_console.Err("tarvol: " + report.DescribeError() + "; nothing was written\n");
        return EXIT_ERROR;
    }
    CDictionary& dict = NewDictionary();
    dict.SetLanguage(report.strLanguage);
    dict.SetAuthor(report.strAuthor);
    dict.SetNote(report.strNote);
    CReadReport lossy;
    // Entries that lose letters in the code page are collected in lossy and told below.
    dict.MergeDistinctEntries(entries, DRF_ADD | DRF_REPLACE, &lossy);
    // Told before the output is tried, so these warnings appear even when saving fails.
    m_console.Err(DescribeExchangeReading(args.strGiven, report) + DescribeLossy(args.strGiven, lossy));
    DWORD dwAttributes = CFile::GetAttributes(args.strOutputPath);
    // A missing output file is fine here. The first test is needed because INVALID_FILE_ATTRIBUTES
    // has all bits set, so the folder bit alone would make a missing file look like a folder.
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        Error(args.strOutputGiven, "is a folder, not a file");
        return EXIT_ERROR;
    }
    if (!dict.Save(args.strOutputPath))
    {
        Error(args.strOutputGiven, "cannot be written: " + dict.GetSaveReason());
        return EXIT_ERROR;
    }
    CString str;
    // The counts come from the dictionary after the merge, not from the list read: 12 entries with
    // 5 untranslated give 7 translated.
    str.Format("%s: %s imported from %s, %d translated, %d untranslated\n", (LPCSTR)args.strOutputGiven,
               (LPCSTR)Plural(dict.GetCount(), "entry", "entries"), ExchangeFormatName(report.nFormat),
               dict.GetCount() - dict.GetUntranslatedCount(), dict.GetUntranslatedCount());
    m_console.Out(str);
    return EXIT_OK;
}
