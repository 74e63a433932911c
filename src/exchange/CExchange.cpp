// The exchange formats' entry points: the format of a file, reading one, exporting a dictionary.
#include "exchange/CExchange.h"

#include "dictionary/CDictionary.h"
#include "exchange/CExchangeCollector.h"
#include "exchange/CExchangeText.h"
#include "exchange/CExportContext.h"
#include "exchange/CLanguageNames.h"
#include "exchange/CPoReader.h"
#include "exchange/CPoWriter.h"
#include "exchange/CTmxReader.h"
#include "exchange/CTmxWriter.h"
#include "exchange/CXliffReader.h"
#include "exchange/CXliffWriter.h"
#include "exchange/ExchangeThreads.h"
#include "framework/base/CSafeSaveFile.h"

#include <memory>
#include <string.h>
#include <time.h>

// Brings translations in from PO, XLIFF and TMX files and writes a dictionary out in the same
// formats. Reading goes from a path through ReadWholeFile to ReadExchangeData, which picks the
// format from the content, turns UTF-16 into UTF-8 and hands the bytes to one reader, with a
// collector bound to the caller's entries and report. Exporting goes through PrepareExport, which
// fills a context, and WriteExport, which passes that context to one writer together with a sink:
// a string for BuildExport, a file for ExportDictionary. Reads and exports that fail return FALSE
// and leave the reason in the report.
void CExchangeReport::Clear()
{
    nFormat = EXCHANGE_UNKNOWN;
    strLanguage.Empty();
    strSourceLanguage.Empty();
    strAuthor.Empty();
    strNote.Empty();
    lostProperties.Clear();
    nEntries = nTaken = nTranslated = nSimplified = nRepeated = nNotFinal = nUnfit = nLossy = 0;
    arrUnfit.clear();
    lost.clear();
    strErrorFile.Empty();
    nErrorLine = 0;
    strErrorReason.Empty();
}

// The reasons are worded to follow the file's name, as in "a.po: is UTF-16 with a broken
// character". A line number of 0 means that the failure has no line to point at, so the number is
// left out.
CString CExchangeReport::DescribeError() const
{
    CString str;
    if (nErrorLine > 0)
        str.Format("%s:%d: %s", (LPCSTR)strErrorFile, nErrorLine, (LPCSTR)strErrorReason);
    else
        str.Format("%s: %s", (LPCSTR)strErrorFile, (LPCSTR)strErrorReason);
    return str;
}

LPCSTR ExchangeFormatName(ExchangeFormat nFormat)
{
    switch (nFormat)
    {
    case EXCHANGE_PO: return "PO";
    case EXCHANGE_XLIFF: return "XLIFF";
    case EXCHANGE_TMX: return "TMX";
    case EXCHANGE_DICTIONARY: return "dictionary";
    default: return "unknown";
    }
}

namespace
{
// The length is compared first, so memcmp stays inside the range; the text needs no terminating
// zero.
BOOL StartsWith(const char* p, const char* pEnd, const char* psz)
{
    const size_t n = strlen(psz);
    return static_cast<size_t>(pEnd - p) >= n && memcmp(p, psz, n) == 0;
}

// A UTF-16 document (with its byte order mark) as UTF-8; FALSE when it holds a lone surrogate.
BOOL Utf16ToUtf8(const char* pData, size_t nLength, BOOL bBigEndian, std::string& rOut)
{
    rOut.clear();
    // Only a starting size: a two-byte unit can become three bytes of UTF-8, so the string may
    // still grow.
    rOut.reserve(nLength);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pData);
    // Starts at 2 to step over the byte order mark. The bound i + 1 < nLength makes sure that both
    // bytes of a unit are there.
    for (size_t i = 2; i + 1 < nLength; i += 2)
    {
        UINT w = bBigEndian ? (p[i] << 8) | p[i + 1] : p[i] | (p[i + 1] << 8);
        if (w >= 0xD800 && w < 0xDC00)
        {
            // The second half of the pair lies at i + 2 and i + 3, so both must be inside the data
            // before they are read.
            if (i + 3 >= nLength)
                return FALSE;
            const UINT w2 = bBigEndian ? (p[i + 2] << 8) | p[i + 3] : p[i + 2] | (p[i + 3] << 8);
            if (w2 < 0xDC00 || w2 >= 0xE000)
                return FALSE;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of
            // i below skips the second half, which would otherwise be refused as a lone surrogate
            // on the next pass.
            w = 0x10000 + ((w - 0xD800) << 10) + (w2 - 0xDC00);
            i += 2;
        }
        else if (w >= 0xDC00 && w < 0xE000)
            return FALSE;
        AppendUtf8(rOut, w);
    }
    // An odd length leaves a byte over and counts as broken. Whatever was converted up to a
    // failure stays in rOut.
    return (nLength & 1) == 0;
}
} // namespace

// The tests run from the narrowest to the loosest: byte order mark, dictionary header, XML root
// element, catalogue keyword. Only content is looked at here; callers fall back on the file's name
// themselves when the answer is EXCHANGE_UNKNOWN.
ExchangeFormat DetectExchangeFormat(const char* pData, size_t nLength)
{
    const char* p = pData;
    const char* pEnd = pData + nLength;
    std::string converted;
    if (nLength >= 2 && ((p[0] == '\xFF' && p[1] == '\xFE') || (p[0] == '\xFE' && p[1] == '\xFF')))
    {
        // UTF-16: the first characters are enough (a cut surrogate at the end does not matter).
        const size_t nHead = nLength < 4096 ? nLength & ~static_cast<size_t>(1) : 4096;
        // The result is not needed, since the text converted before a failure is still there to be
        // tested. nHead is even, so an odd length alone does not cut the head inside a unit.
        Utf16ToUtf8(pData, nHead, p[0] == '\xFE', converted);
        p = converted.data();
        pEnd = p + converted.size();
    }
    else if (StartsWith(p, pEnd, "\xEF\xBB\xBF"))
        p += 3;
    // Tested before any white space is skipped, so the header counts only at the very start of the
    // text or right after the byte order mark.
    if (StartsWith(p, pEnd, "[Vocabra"))
        return EXCHANGE_DICTIONARY;

    // XML: the first element after the declaration, comments and the document type.
    const char* q = p;
    while (q < pEnd && (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n'))
        q++;
    if (q < pEnd && *q == '<')
    {
        while (q < pEnd)
        {
            // Each pass jumps to the next '<'. With "<?xml ...?><xliff ...>" the first pass sees
            // '?' and goes on, and the second reads the name "xliff". The check of pTag + 1 keeps
            // *q readable when the text ends in '<'.
            const char* pTag = static_cast<const char*>(memchr(q, '<', static_cast<size_t>(pEnd - q)));
            if (pTag == NULL || pTag + 1 >= pEnd)
                return EXCHANGE_UNKNOWN;
            q = pTag + 1;
            if (*q == '?' || *q == '!')
                continue;
            const char* pName = q;
            while (q < pEnd && *q != ' ' && *q != '>' && *q != '/' && *q != '\t' && *q != '\r' && *q != '\n')
                q++;
            std::string strName(pName, static_cast<size_t>(q - pName));
            // A namespace prefix is dropped, so "x:tmx" is compared as "tmx". The comparison is
            // case-sensitive, as XML names are.
            const size_t nColon = strName.find(':');
            if (nColon != std::string::npos)
                strName.erase(0, nColon + 1);
            if (strName == "xliff")
                return EXCHANGE_XLIFF;
            if (strName == "tmx")
                return EXCHANGE_TMX;
            // The first real element decides; a known name deeper in the document does not count.
            return EXCHANGE_UNKNOWN;
        }
        return EXCHANGE_UNKNOWN;
    }

    // A catalogue: comments and blank lines, then a keyword.
    while (q < pEnd)
    {
        const char* pEol = static_cast<const char*>(memchr(q, '\n', static_cast<size_t>(pEnd - q)));
        const char* pLineEnd = pEol != NULL ? pEol : pEnd;
        while (q < pLineEnd && (*q == ' ' || *q == '\t' || *q == '\r'))
            q++;
        // The first line that is neither blank nor a comment settles the matter. The test is for a
        // prefix, and it is bounded by the line's end, so a keyword cannot be pieced together
        // across two lines.
        if (q < pLineEnd && *q != '#')
            return StartsWith(q, pLineEnd, "msgid") || StartsWith(q, pLineEnd, "msgctxt") ? EXCHANGE_PO
                                                                                           : EXCHANGE_UNKNOWN;
        if (pEol == NULL)
            break;
        q = pEol + 1;
    }
    // Comments only, or nothing: a catalogue only by its name.
    return EXCHANGE_UNKNOWN;
}

namespace
{
// Reads n bytes from the file's offset into p; FALSE when fewer were there.
BOOL ReadPart(CFile& file, ULONGLONG nOffset, char* p, size_t n)
{
    // The pages are touched first: Wine reads into pages not yet in memory one thread at a time.
    for (size_t i = 0; i < n; i += 4096)
        p[i] = 0;
    // A position other than the one asked for means that the bytes would come from the wrong
    // place, so the part is given up.
    if (file.Seek(static_cast<LONGLONG>(nOffset), CFile::begin) != nOffset)
        return FALSE;
    size_t nRead = 0;
    // A read may return fewer bytes than asked for, hence the loop. Zero bytes means that the file
    // ends before this part is full.
    while (nRead < n)
    {
        const UINT nGot = file.Read(p + nRead, static_cast<UINT>(n - nRead));
        if (nGot == 0)
            return FALSE;
        nRead += nGot;
    }
    return TRUE;
}

// Reads a whole file (a large one in parts on several threads, each through a handle of its own); FALSE
// with the reason when it cannot be read.
BOOL ReadWholeFile(LPCSTR lpszPath, std::unique_ptr<char[]>& rData, size_t& rnLength, CString& rReason)
{
    CFile file;
    CFileException error;
    // Writers are kept out while the file is open, readers are not.
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        DWORD dwError = static_cast<DWORD>(error.m_lOsError);
        CString strWords = CSafeSaveFile::DescribeError(dwError);
        // These two codes get plainer words than the general description; the bare number is used
        // only when there is no description at all.
        if (dwError == ERROR_FILE_NOT_FOUND)
            strWords = "no such file";
        else if (dwError == ERROR_PATH_NOT_FOUND)
            strWords = "no such folder on the path";
        else if (strWords.IsEmpty())
            strWords.Format("system error %lu", static_cast<unsigned long>(dwError));
        rReason = "cannot be read: " + strWords;
        return FALSE;
    }
    const ULONGLONG nLength = file.GetLength();
    // The largest length let through is 2147483647 bytes, which keeps every later cast of a
    // remaining length to UINT free of loss.
    if (nLength > 0x7FFFFFFF)
    {
        rReason = "is too large to be read (2 GB or more)";
        return FALSE;
    }
    const size_t n = static_cast<size_t>(nLength);
    // An empty file still gets a buffer of one byte, while its length stays 0.
    rData.reset(new char[n > 0 ? n : 1]);
    const unsigned nParts = exchange_detail::ThreadCount(n, 8 * 1024 * 1024);
    if (nParts > 1)
    {
        // Each thread writes only its own element, so no lock is needed. The array is sized by
        // kMaxThreads, and nParts must not exceed that.
        BOOL abRead[exchange_detail::kMaxThreads] = {FALSE};
        char* p = rData.get();
        exchange_detail::RunOnThreads(nParts, [&](unsigned k) {
            // The last part takes the remainder: 10 bytes in 3 parts are read as 0-3, 3-6 and
            // 6-10, the end not included.
            const size_t nFrom = n / nParts * k;
            const size_t nTo = k + 1 == nParts ? n : n / nParts * (k + 1);
            if (k == 0)
                abRead[k] = ReadPart(file, nFrom, p + nFrom, nTo - nFrom);
            else
            {
                // A handle has a single file position, so threads sharing one would move it under
                // each other. Part 0 can use the handle that is already open because no other part
                // touches it.
                CFile part;
                abRead[k] = part.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite) &&
                            ReadPart(part, nFrom, p + nFrom, nTo - nFrom);
            }
        });
        BOOL bAll = TRUE;
        for (unsigned k = 0; k < nParts; k++)
            bAll = bAll && abRead[k];
        // All parts or none: one failed part would leave a hole in the buffer, so the whole file
        // is then read again below.
        if (bAll)
        {
            rnLength = n;
            return TRUE;
        }
        // The file changed while it was read, or a second handle was refused: read again as one.
        file.Seek(0, CFile::begin);
    }
    size_t nRead = 0;
    while (nRead < n)
    {
        const UINT nGot = file.Read(rData.get() + nRead, static_cast<UINT>(n - nRead));
        if (nGot == 0)
            break;
        nRead += nGot;
    }
    // Unlike ReadPart, this loop accepts an early end: the length handed back is what was really
    // read, not what GetLength told.
    rnLength = nRead;
    return TRUE;
}
} // namespace

// Looks at no more than the first 4096 bytes. A file that cannot be opened gives EXCHANGE_UNKNOWN,
// the same as one whose format is not recognised.
ExchangeFormat DetectExchangeFile(LPCSTR lpszPath)
{
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone))
        return EXCHANGE_UNKNOWN;
    char buffer[4096];
    const UINT n = file.Read(buffer, sizeof(buffer));
    ExchangeFormat nFormat = DetectExchangeFormat(buffer, n);
    // A catalogue of comments only is known by its name.
    if (nFormat == EXCHANGE_UNKNOWN && ExchangeFormatOfName(lpszPath) == EXCHANGE_PO)
        nFormat = EXCHANGE_PO;
    return nFormat;
}

ExchangeFormat ExchangeFormatOfName(LPCSTR lpszPath)
{
    const char* pDot = strrchr(lpszPath, '.');
    const char* pSlash = strrchr(lpszPath, '/');
    const char* pBackslash = strrchr(lpszPath, '\\');
    // The dot must come after the last separator of either kind, or it belongs to a folder:
    // "a.po/readme" has no extension here, while "x.old.PO" counts as PO.
    if (pDot == NULL || (pSlash != NULL && pSlash > pDot) || (pBackslash != NULL && pBackslash > pDot))
        return EXCHANGE_UNKNOWN;
    CString strExtension(pDot + 1);
    if (strExtension.CompareNoCase("po") == 0 || strExtension.CompareNoCase("pot") == 0)
        return EXCHANGE_PO;
    if (strExtension.CompareNoCase("xlf") == 0 || strExtension.CompareNoCase("xliff") == 0)
        return EXCHANGE_XLIFF;
    if (strExtension.CompareNoCase("tmx") == 0)
        return EXCHANGE_TMX;
    return EXCHANGE_UNKNOWN;
}

// Entries and report are emptied first, so nothing of an earlier read survives. On failure the
// entries are empty and the report holds the file and the reason. The name serves for messages and
// for recognising a catalogue; no file is opened.
BOOL ReadExchangeData(const char* pData, size_t nLength, LPCSTR lpszName, std::vector<CExchangeEntry>& rEntries,
                      CExchangeReport& rReport)
{
    rEntries.clear();
    rReport.Clear();
    rReport.strErrorFile = lpszName;
    std::string converted;
    ExchangeFormat nFormat = DetectExchangeFormat(pData, nLength);
    // The name decides only for data that is not empty; empty data ends in the default branch
    // below as no known file.
    if (nFormat == EXCHANGE_UNKNOWN && nLength > 0 && ExchangeFormatOfName(lpszName) == EXCHANGE_PO)
        nFormat = EXCHANGE_PO;
    rReport.nFormat = nFormat;
    if (nLength >= 2 && ((pData[0] == '\xFF' && pData[1] == '\xFE') || (pData[0] == '\xFE' && pData[1] == '\xFF')))
    {
        if (!Utf16ToUtf8(pData, nLength, pData[0] == '\xFE', converted))
        {
            rReport.strErrorReason = "is UTF-16 with a broken character";
            return FALSE;
        }
        // From here on the data lies in converted, which is declared at function level so that it
        // lives as long as the readers need it.
        pData = converted.data();
        nLength = converted.size();
    }
    BOOL bRead;
    // A guess of one entry per 64 bytes, so 6400 bytes reserve room for 100. It only saves
    // reallocations and sets no limit.
    rEntries.reserve(nLength / 64);
    {
        // The inner block ends the collector's life before the entries are cleared below, so it
        // cannot touch them after that.
        CExchangeCollector collector(rEntries, rReport);
        switch (nFormat)
        {
        case EXCHANGE_PO:
            bRead = CPoReader::Read(pData, nLength, collector, rReport);
            break;
        case EXCHANGE_XLIFF:
            bRead = CXliffReader::Read(pData, nLength, collector, rReport);
            break;
        case EXCHANGE_TMX:
            bRead = CTmxReader::Read(pData, nLength, collector, rReport);
            break;
        case EXCHANGE_DICTIONARY:
            rReport.strErrorReason = "is a dictionary, not a PO, XLIFF or TMX file";
            bRead = FALSE;
            break;
        default:
            rReport.strErrorReason = "is no PO, XLIFF or TMX file";
            bRead = FALSE;
            break;
        }
    }
    if (!bRead)
    {
        rEntries.clear();
        // clear() keeps the capacity, which can be large after the reserve above; this asks for
        // the memory back.
        rEntries.shrink_to_fit();
    }
    return bRead;
}

BOOL ReadExchangeFile(LPCSTR lpszPath, std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport)
{
    std::unique_ptr<char[]> pData;
    size_t nLength = 0;
    CString strReason;
    if (!ReadWholeFile(lpszPath, pData, nLength, strReason))
    {
        // ReadExchangeData is not reached on this path, so its clearing of old results is repeated
        // here.
        rEntries.clear();
        rReport.Clear();
        rReport.strErrorFile = lpszPath;
        rReport.strErrorReason = strReason;
        return FALSE;
    }
    return ReadExchangeData(pData.get(), nLength, lpszPath, rEntries, rReport);
}

// --- Export ---

int CExportContext::GetCount() const
{
    // Without a filter the export follows the rows as shown; with one it runs over the
    // dictionary's own positions instead. PositionAt must branch on the same test, because the
    // indices counted here are the ones given to it.
    return pDict->IsFiltered() ? pDict->GetCount() : pDict->GetShownCount();
}

int CExportContext::PositionAt(int n) const
{
    return pDict->IsFiltered() ? n : pDict->GetEntryAtRow(n);
}

// At row 0 the entry of row 32 and the texts of row 16 are asked for; at row 16 the texts of row
// 32 follow, 16 rows after its entry. Nothing is asked for at or beyond nTo.
void CExportContext::PrefetchAhead(int n, int nTo) const
{
    const int kAhead = 16; // rows: the texts of this far ahead, the store's entries of twice as far
    if (n + 2 * kAhead < nTo)
        pDict->PrefetchEntry(PositionAt(n + 2 * kAhead));
    if (n + kAhead < nTo)
        pDict->PrefetchTexts(PositionAt(n + kAhead));
}

// The check is the caller's and optional: without a callback no entry counts as having an error.
BOOL CExportContext::HasError(int nPos) const
{
    return pOptions->pfnHasError != NULL &&
           pOptions->pfnHasError(pDict->GetSource(nPos), pDict->GetTranslation(nPos), pOptions->pContext);
}

// nRun marks where the text not yet copied begins. For "a<b" the loop appends "a" and "&lt;" and
// sets nRun to 2, and the last append adds "b". Text with nothing to escape is copied by that last
// append alone.
void AppendXmlEscaped(const std::string& strText, BOOL bAttribute, std::string& rOut)
{
    // Runs of characters that need nothing go over whole.
    const char* p = strText.data();
    const size_t n = strText.size();
    size_t nRun = 0;
    for (size_t i = 0; i < n; i++)
    {
        const char c = p[i];
        // Quotes, tabs and line feeds matter only in attributes: a quote could end the value, and
        // an XML parser turns a raw tab or line feed there into a space.
        if (c != '&' && c != '<' && c != '>' && c != '\r' && (!bAttribute || (c != '"' && c != '\t' && c != '\n')))
            continue;
        rOut.append(p + nRun, i - nRun);
        nRun = i + 1;
        switch (c)
        {
        case '&': rOut += "&amp;"; break;
        case '<': rOut += "&lt;"; break;
        case '>': rOut += "&gt;"; break;
        case '\r': rOut += "&#13;"; break; // a real CR would be read as a line feed
        case '"':
            if (bAttribute)
                rOut += "&quot;";
            else
                rOut += c;
            break;
        case '\t':
            if (bAttribute)
                rOut += "&#9;";
            else
                rOut += c;
            break;
        case '\n':
            if (bAttribute)
                rOut += "&#10;";
            else
                rOut += c;
            break;
        default: rOut += c;
        }
    }
    rOut.append(p + nRun, n - nRun);
}

namespace
{
std::string PropertyUtf8(const CString& str)
{
    std::string out;
    AppendAnsiAsUtf8(str, str.GetLength(), out);
    return out;
}

// The file's title without its folder and extension, for the catalogue's project and XLIFF's original.
std::string TitleOf(const CString& strPath)
{
    LPCSTR p = strPath;
    LPCSTR pName = p;
    for (LPCSTR q = p; *q != '\0'; q++)
        if (*q == '/' || *q == '\\')
            pName = q + 1;
    CString strName(pName);
    const int nDot = strName.ReverseFind('.');
    // A dot in first place is kept, so ".po" stays whole rather than becoming empty; "a.b.txt"
    // gives "a.b".
    if (nDot > 0)
        strName = strName.Left(nDot);
    return strName.IsEmpty() ? std::string("dictionary") : PropertyUtf8(strName);
}
// What every writer needs besides the dictionary; FALSE when the format is none of the three.
BOOL PrepareExport(const CDictionary& dict, ExchangeFormat nFormat, const CExportOptions& options,
                   CExportContext& context, CExportReport& rReport)
{
    // Starts from a fresh report, so the language flags and reasons of an earlier export do not
    // linger.
    rReport = CExportReport();
    rReport.nFormat = nFormat;
    if (nFormat != EXCHANGE_PO && nFormat != EXCHANGE_XLIFF && nFormat != EXCHANGE_TMX)
    {
        rReport.strReason = "its name ends in none of .po, .xlf, .xliff and .tmx";
        return FALSE;
    }
    // The context keeps pointers, not copies: the dictionary and the options must outlive it.
    context.pDict = &dict;
    context.pOptions = &options;
    context.strSourceLanguage = options.strSourceLanguage.IsEmpty() ? std::string("en")
                                                                    : PropertyUtf8(options.strSourceLanguage);
    CString strCode;
    // The language set in the options wins. Otherwise the dictionary's own is turned into a code,
    // marked as guessed unless it was a code already; if that fails, it is used as it stands and
    // marked unknown. With neither set, the code stays empty.
    if (!options.strTargetLanguage.IsEmpty())
        strCode = options.strTargetLanguage;
    else if (!dict.GetLanguage().IsEmpty())
    {
        BOOL bWasCode = FALSE;
        if (CLanguageNames::CodeOf(dict.GetLanguage(), strCode, &bWasCode))
            rReport.bLanguageGuessed = !bWasCode;
        else
        {
            strCode = dict.GetLanguage();
            rReport.bLanguageUnknown = TRUE;
        }
    }
    rReport.strLanguageCode = strCode;
    context.strTargetLanguage = PropertyUtf8(strCode);
    context.strLanguageName = PropertyUtf8(dict.GetLanguage());
    context.strAuthor = PropertyUtf8(dict.GetAuthor());
    context.strNote = PropertyUtf8(dict.GetNote());
    context.strProject = TitleOf(dict.GetFilePath());
    const time_t now = time(NULL);
    struct tm utc;
#ifdef _WIN32
    // The Windows function takes the result first and the time second, the POSIX one the other way
    // round. Both fill the caller's structure. UTC is needed because the formats below end in a
    // literal "+0000" and "Z".
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char szDate[64];
    strftime(szDate, sizeof(szDate), "%Y-%m-%d %H:%M+0000", &utc);
    context.strDate = szDate;
    strftime(szDate, sizeof(szDate), "%Y%m%dT%H%M%SZ", &utc);
    context.strIsoDate = szDate;

    return TRUE;
}

BOOL WriteExport(const CExportContext& context, ExchangeFormat nFormat, CExportSink& sink, CExportReport& rReport)
{
    switch (nFormat)
    {
    case EXCHANGE_PO: return CPoWriter::Write(context, sink, rReport);
    case EXCHANGE_XLIFF: return CXliffWriter::Write(context, sink, rReport);
    // TMX takes the default branch, which relies on PrepareExport having refused every format but
    // the three.
    default: return CTmxWriter::Write(context, sink, rReport);
    }
}
} // namespace

BOOL BuildExport(const CDictionary& dict, ExchangeFormat nFormat, const CExportOptions& options, std::string& rOut,
                 CExportReport& rReport)
{
    rOut.clear();
    CExportContext context;
    if (!PrepareExport(dict, nFormat, options, context, rReport))
        return FALSE;
    // A rough size to save reallocations: 1000 entries reserve 49024 bytes for PO and 129024 for
    // the other two.
    rOut.reserve(static_cast<size_t>(dict.GetCount()) * (nFormat == EXCHANGE_PO ? 48 : 128) + 1024);
    CStringSink sink(rOut);
    return WriteExport(context, nFormat, sink, rReport);
}

BOOL ExportDictionary(const CDictionary& dict, LPCSTR lpszPath, const CExportOptions& options,
                      CExportReport& rReport)
{
    // The format comes from the name alone, and PrepareExport refuses an unfit one before Begin is
    // called for the path.
    const ExchangeFormat nFormat = ExchangeFormatOfName(lpszPath);
    CExportContext context;
    if (!PrepareExport(dict, nFormat, options, context, rReport))
        return FALSE;
    CSafeSaveFile file;
    if (!file.Begin(lpszPath))
    {
        rReport.nProblem = file.GetProblem();
        rReport.dwError = file.GetError();
        rReport.strReason = file.GetReason();
        return FALSE;
    }
    {
        // The text goes to the file piece by piece as it is made; a failed write is told by Commit.
        CFileSink sink(file);
        WriteExport(context, nFormat, sink, rReport);
    }
    // The block above has ended the sink, so it no longer uses the file when Commit runs. Only a
    // successful Commit makes the export count as done.
    if (!file.Commit())
    {
        rReport.nProblem = file.GetProblem();
        rReport.dwError = file.GetError();
        rReport.strReason = file.GetReason();
        return FALSE;
    }
    return TRUE;
}
