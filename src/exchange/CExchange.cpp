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
#include "framework/base/CSafeSaveFile.h"

#include <string.h>
#include <thread>
#include <time.h>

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
BOOL StartsWith(const char* p, const char* pEnd, const char* psz)
{
    const size_t n = strlen(psz);
    return static_cast<size_t>(pEnd - p) >= n && memcmp(p, psz, n) == 0;
}

// A UTF-16 document (with its byte order mark) as UTF-8; FALSE when it holds a lone surrogate.
BOOL Utf16ToUtf8(const char* pData, size_t nLength, BOOL bBigEndian, std::string& rOut)
{
    rOut.clear();
    rOut.reserve(nLength);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pData);
    for (size_t i = 2; i + 1 < nLength; i += 2)
    {
        UINT w = bBigEndian ? (p[i] << 8) | p[i + 1] : p[i] | (p[i + 1] << 8);
        if (w >= 0xD800 && w < 0xDC00)
        {
            if (i + 3 >= nLength)
                return FALSE;
            const UINT w2 = bBigEndian ? (p[i + 2] << 8) | p[i + 3] : p[i + 2] | (p[i + 3] << 8);
            if (w2 < 0xDC00 || w2 >= 0xE000)
                return FALSE;
            w = 0x10000 + ((w - 0xD800) << 10) + (w2 - 0xDC00);
            i += 2;
        }
        else if (w >= 0xDC00 && w < 0xE000)
            return FALSE;
        AppendUtf8(rOut, w);
    }
    return (nLength & 1) == 0;
}
} // namespace

ExchangeFormat DetectExchangeFormat(const char* pData, size_t nLength)
{
    const char* p = pData;
    const char* pEnd = pData + nLength;
    std::string converted;
    if (nLength >= 2 && ((p[0] == '\xFF' && p[1] == '\xFE') || (p[0] == '\xFE' && p[1] == '\xFF')))
    {
        // UTF-16: the first characters are enough (a cut surrogate at the end does not matter).
        const size_t nHead = nLength < 4096 ? nLength & ~static_cast<size_t>(1) : 4096;
        Utf16ToUtf8(pData, nHead, p[0] == '\xFE', converted);
        p = converted.data();
        pEnd = p + converted.size();
    }
    else if (StartsWith(p, pEnd, "\xEF\xBB\xBF"))
        p += 3;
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
            const size_t nColon = strName.find(':');
            if (nColon != std::string::npos)
                strName.erase(0, nColon + 1);
            if (strName == "xliff")
                return EXCHANGE_XLIFF;
            if (strName == "tmx")
                return EXCHANGE_TMX;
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
// Reads a whole file; FALSE with the reason when it cannot be read.
BOOL ReadWholeFile(LPCSTR lpszPath, std::string& rData, CString& rReason)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        DWORD dwError = static_cast<DWORD>(error.m_lOsError);
        CString strWords = CSafeSaveFile::DescribeError(dwError);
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
    if (nLength > 0x7FFFFFFF)
    {
        rReason = "is too large to be read (2 GB or more)";
        return FALSE;
    }
    rData.resize(static_cast<size_t>(nLength));
    size_t nRead = 0;
    while (nRead < rData.size())
    {
        const UINT n = file.Read(&rData[nRead], static_cast<UINT>(rData.size() - nRead));
        if (n == 0)
            break;
        nRead += n;
    }
    rData.resize(nRead);
    return TRUE;
}
} // namespace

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

BOOL ReadExchangeData(const char* pData, size_t nLength, LPCSTR lpszName, std::vector<CExchangeEntry>& rEntries,
                      CExchangeReport& rReport)
{
    rEntries.clear();
    rReport.Clear();
    rReport.strErrorFile = lpszName;
    std::string converted;
    ExchangeFormat nFormat = DetectExchangeFormat(pData, nLength);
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
        pData = converted.data();
        nLength = converted.size();
    }
    BOOL bRead;
    rEntries.reserve(nLength / 64);
    {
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
        rEntries.shrink_to_fit();
    }
    return bRead;
}

BOOL ReadExchangeFile(LPCSTR lpszPath, std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport)
{
    std::string data;
    CString strReason;
    if (!ReadWholeFile(lpszPath, data, strReason))
    {
        rEntries.clear();
        rReport.Clear();
        rReport.strErrorFile = lpszPath;
        rReport.strErrorReason = strReason;
        return FALSE;
    }
    return ReadExchangeData(data.data(), data.size(), lpszPath, rEntries, rReport);
}

// --- Export ---

int CExportContext::GetCount() const
{
    return pDict->IsFiltered() ? pDict->GetCount() : pDict->GetShownCount();
}

int CExportContext::PositionAt(int n) const
{
    return pDict->IsFiltered() ? n : pDict->GetEntryAtRow(n);
}

BOOL CExportContext::HasError(int nPos) const
{
    return pOptions->pfnHasError != NULL &&
           pOptions->pfnHasError(pDict->GetSource(nPos), pDict->GetTranslation(nPos), pOptions->pContext);
}

void WriteEntriesInParts(const CExportContext& context, ExportRangeWriter pfnWrite, const void* pExtra,
                         std::string& rOut, CExportReport& rReport)
{
    const int nCount = context.GetCount();
    int nParts = static_cast<int>(std::thread::hardware_concurrency());
    if (nParts > 8)
        nParts = 8;
    if (nCount < 50000 || nParts < 2)
    {
        pfnWrite(context, pExtra, 0, nCount, rOut, rReport);
        return;
    }
    std::vector<std::string> parts(static_cast<size_t>(nParts));
    std::vector<CExportReport> counts(static_cast<size_t>(nParts));
    std::vector<std::thread> threads;
    for (int i = 0; i < nParts; i++)
    {
        const int nFrom = static_cast<int>(static_cast<long long>(nCount) * i / nParts);
        const int nTo = static_cast<int>(static_cast<long long>(nCount) * (i + 1) / nParts);
        std::string* pOut = &parts[static_cast<size_t>(i)];
        CExportReport* pCounts = &counts[static_cast<size_t>(i)];
        pOut->reserve(rOut.capacity() / static_cast<size_t>(nParts));
        threads.emplace_back([=, &context] { pfnWrite(context, pExtra, nFrom, nTo, *pOut, *pCounts); });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < nParts; i++)
    {
        rOut += parts[static_cast<size_t>(i)];
        std::string().swap(parts[static_cast<size_t>(i)]);
        const CExportReport& c = counts[static_cast<size_t>(i)];
        rReport.nWritten += c.nWritten;
        rReport.nTranslated += c.nTranslated;
        rReport.nFuzzy += c.nFuzzy;
        rReport.nKeptEscapes += c.nKeptEscapes;
        rReport.nSameText += c.nSameText;
    }
}

void AppendXmlEscaped(const std::string& strText, BOOL bAttribute, std::string& rOut)
{
    // Runs of characters that need nothing go over whole.
    const char* p = strText.data();
    const size_t n = strText.size();
    size_t nRun = 0;
    for (size_t i = 0; i < n; i++)
    {
        const char c = p[i];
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
    if (nDot > 0)
        strName = strName.Left(nDot);
    return strName.IsEmpty() ? std::string("dictionary") : PropertyUtf8(strName);
}
} // namespace

BOOL BuildExport(const CDictionary& dict, ExchangeFormat nFormat, const CExportOptions& options, std::string& rOut,
                 CExportReport& rReport)
{
    rReport = CExportReport();
    rReport.nFormat = nFormat;
    CExportContext context;
    context.pDict = &dict;
    context.pOptions = &options;
    context.strSourceLanguage = options.strSourceLanguage.IsEmpty() ? std::string("en")
                                                                    : PropertyUtf8(options.strSourceLanguage);
    CString strCode;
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
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char szDate[64];
    strftime(szDate, sizeof(szDate), "%Y-%m-%d %H:%M+0000", &utc);
    context.strDate = szDate;
    strftime(szDate, sizeof(szDate), "%Y%m%dT%H%M%SZ", &utc);
    context.strIsoDate = szDate;

    rOut.clear();
    rOut.reserve(static_cast<size_t>(dict.GetCount()) * (nFormat == EXCHANGE_PO ? 48 : 128) + 1024);
    switch (nFormat)
    {
    case EXCHANGE_PO:
        CPoWriter::Write(context, rOut, rReport);
        return TRUE;
    case EXCHANGE_XLIFF:
        CXliffWriter::Write(context, rOut, rReport);
        return TRUE;
    case EXCHANGE_TMX:
        CTmxWriter::Write(context, rOut, rReport);
        return TRUE;
    default:
        rReport.strReason = "its name ends in none of .po, .xlf, .xliff and .tmx";
        return FALSE;
    }
}

BOOL ExportDictionary(const CDictionary& dict, LPCSTR lpszPath, const CExportOptions& options,
                      CExportReport& rReport)
{
    const ExchangeFormat nFormat = ExchangeFormatOfName(lpszPath);
    std::string out;
    if (!BuildExport(dict, nFormat, options, out, rReport))
        return FALSE;
    CSafeSaveFile file;
    if (!file.Begin(lpszPath))
    {
        rReport.nProblem = file.GetProblem();
        rReport.dwError = file.GetError();
        rReport.strReason = file.GetReason();
        return FALSE;
    }
    const size_t kChunk = 1 << 20;
    for (size_t i = 0; i < out.size(); i += kChunk)
    {
        const size_t n = out.size() - i < kChunk ? out.size() - i : kChunk;
        if (!file.Write(out.data() + i, static_cast<UINT>(n)))
            break;
    }
    if (!file.Commit())
    {
        rReport.nProblem = file.GetProblem();
        rReport.dwError = file.GetError();
        rReport.strReason = file.GetReason();
        return FALSE;
    }
    return TRUE;
}
