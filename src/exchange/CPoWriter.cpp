// CPoWriter: the catalogue's header, flags and quoted strings.
#include "exchange/CPoWriter.h"

#include "dictionary/CDictionary.h"
#include "exchange/CCFormat.h"
#include "exchange/CExchangeText.h"

#include <string.h>
#include <unordered_map>

namespace
{
void AppendQuoted(const char* p, size_t n, std::string& rOut)
{
    static const char kOctal[] = "01234567";
    rOut += '"';
    size_t nRun = 0; // characters from here on need no escape and go over whole
    for (size_t i = 0; i < n; i++)
    {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c != '\\' && c != '"')
            continue;
        rOut.append(p + nRun, i - nRun);
        nRun = i + 1;
        switch (c)
        {
        case '\\': rOut += "\\\\"; break;
        case '"': rOut += "\\\""; break;
        case '\n': rOut += "\\n"; break;
        case '\t': rOut += "\\t"; break;
        case '\r': rOut += "\\r"; break;
        case 0x07: rOut += "\\a"; break;
        case 0x08: rOut += "\\b"; break;
        case 0x0C: rOut += "\\f"; break;
        case 0x0B: rOut += "\\v"; break;
        default:
            if (c < 0x20)
            {
                rOut += '\\';
                rOut += kOctal[(c >> 6) & 7];
                rOut += kOctal[(c >> 3) & 7];
                rOut += kOctal[c & 7];
            }
            else
                rOut += static_cast<char>(c);
        }
    }
    rOut.append(p + nRun, n - nRun);
    rOut += '"';
}

BOOL StartsWithLineFeed(const std::string& s)
{
    return !s.empty() && s[0] == '\n';
}
BOOL EndsWithLineFeed(const std::string& s)
{
    return !s.empty() && s[s.size() - 1] == '\n';
}

// The entries nFrom .. nTo-1 in row order; pSkip: the positions not written (std::vector<bool>).
void WriteRange(const CExportContext& context, const void* pSkip, int nFrom, int nTo, std::string& rOut,
                CExportReport& rReport)
{
    const CDictionary& dict = *context.pDict;
    const std::vector<bool>& skip = *static_cast<const std::vector<bool>*>(pSkip);
    std::string strSourceText, strTranslationText;
    for (int n = nFrom; n < nTo; n++)
    {
        context.PrefetchAhead(n, nTo);
        const int nPos = context.PositionAt(n);
        const CEntryText strSource = dict.GetSource(nPos);
        const CEntryText strTranslation = dict.GetTranslation(nPos);
        if (strSource.IsEmpty())
            continue;
        if (!skip.empty() && skip[static_cast<size_t>(nPos)])
        {
            rReport.nSameText++;
            continue;
        }
        const unsigned nSourceBytes = CExchangeText::ClassifyBytes(strSource, strSource.GetLength());
        const unsigned nTranslationBytes =
            CExchangeText::ClassifyBytes(strTranslation, strTranslation.GetLength());
        if (((nSourceBytes | nTranslationBytes) & (CExchangeText::byteEscape | CExchangeText::byteQuote)) == 0)
        {
            // No escape, quote or control character: the texts go into their strings as they stand
            // (only ASCII matters to the conversions, so the dictionary's bytes serve for them).
            const BOOL bCFormat = (nSourceBytes & CExchangeText::bytePercent) != 0 &&
                                  CCFormat::IsCFormat(strSource, static_cast<size_t>(strSource.GetLength()));
            BOOL bFuzzy = FALSE;
            if (!strTranslation.IsEmpty())
            {
                bFuzzy = context.HasError(nPos) ||
                         (bCFormat && !CCFormat::Matches(strSource, static_cast<size_t>(strSource.GetLength()),
                                                         strTranslation,
                                                         static_cast<size_t>(strTranslation.GetLength())));
                rReport.nTranslated++;
                rReport.nFuzzy += bFuzzy;
            }
            rOut += bCFormat && bFuzzy ? "\n#, fuzzy, c-format\nmsgid \""
                    : bFuzzy           ? "\n#, fuzzy\nmsgid \""
                    : bCFormat         ? "\n#, c-format\nmsgid \""
                                       : "\nmsgid \"";
            CExchangeText::AppendPlain(strSource, strSource.GetLength(), FALSE, rOut);
            rOut += "\"\nmsgstr \"";
            CExchangeText::AppendPlain(strTranslation, strTranslation.GetLength(), FALSE, rOut);
            rOut += "\"\n";
            rReport.nWritten++;
            continue;
        }
        strSourceText.clear();
        strTranslationText.clear();
        rReport.nKeptEscapes +=
            CExchangeText::AppendExported(strSource, strSource.GetLength(), CExchangeText::targetPo, strSourceText);
        rReport.nKeptEscapes += CExchangeText::AppendExported(strTranslation, strTranslation.GetLength(),
                                                              CExchangeText::targetPo, strTranslationText);
        const BOOL bCFormat = CCFormat::IsCFormat(strSourceText.data(), strSourceText.size());
        BOOL bFuzzy = FALSE;
        if (!strTranslation.IsEmpty())
        {
            // Fuzzy: what the check calls an error, and what the catalogue compiler would refuse (the
            // conversions of a c-format entry, a line feed at one text's start or end but not the other's).
            bFuzzy = context.HasError(nPos) ||
                     (bCFormat && !CCFormat::Matches(strSourceText.data(), strSourceText.size(),
                                                     strTranslationText.data(), strTranslationText.size())) ||
                     StartsWithLineFeed(strSourceText) != StartsWithLineFeed(strTranslationText) ||
                     EndsWithLineFeed(strSourceText) != EndsWithLineFeed(strTranslationText);
            rReport.nTranslated++;
            rReport.nFuzzy += bFuzzy;
        }
        rOut += '\n';
        if (bCFormat || bFuzzy)
            rOut += bCFormat && bFuzzy ? "#, fuzzy, c-format\n" : bFuzzy ? "#, fuzzy\n" : "#, c-format\n";
        CPoWriter::AppendString("msgid", strSourceText, rOut);
        CPoWriter::AppendString("msgstr", strTranslationText, rOut);
        rReport.nWritten++;
    }
}
} // namespace

void CPoWriter::AppendString(LPCSTR lpszKeyword, const std::string& strText, std::string& rOut)
{
    rOut += lpszKeyword;
    rOut += ' ';
    const char* p = strText.data();
    const size_t n = strText.size();
    const void* pBreak = n > 0 ? memchr(p, '\n', n - 1) : NULL;
    if (pBreak == NULL)
    {
        AppendQuoted(p, n, rOut);
        rOut += '\n';
        return;
    }
    // Several lines: an empty first string, then one string per line, as the gettext tools write them.
    rOut += "\"\"\n";
    size_t i = 0;
    while (i < n)
    {
        const char* pEnd = static_cast<const char*>(memchr(p + i, '\n', n - i));
        const size_t nLine = pEnd != NULL ? static_cast<size_t>(pEnd - p) + 1 - i : n - i;
        AppendQuoted(p + i, nLine, rOut);
        rOut += '\n';
        i += nLine;
    }
}

BOOL CPoWriter::Write(const CExportContext& context, CExportSink& sink, CExportReport& rReport)
{
    const CDictionary& dict = *context.pDict;
    const int nCount = context.GetCount();

    // Two texts that stand for the same characters ("A" and "\x41") cannot both be catalogue entries:
    // the one without escapes is written, else the first in row order. Escapes are rare, so the sources
    // are looked through in the store's order (the memory's), and only those with a backslash in row order.
    const int nEntries = dict.GetCount();
    std::vector<unsigned char> backslash; // per position: the source holds a backslash
    for (int nPos = 0; nPos < nEntries; nPos++)
    {
        const CEntryText strSource = dict.GetSource(nPos);
        if (memchr((LPCSTR)strSource, '\\', static_cast<size_t>(strSource.GetLength())) == NULL)
            continue;
        if (backslash.empty())
            backslash.resize(static_cast<size_t>(nEntries), 0);
        backslash[static_cast<size_t>(nPos)] = 1;
    }
    std::vector<bool> skip;
    if (!backslash.empty())
    {
        skip.resize(static_cast<size_t>(nEntries), false);
        std::unordered_map<std::string, int> escaped; // the characters of the escaped sources taken
        std::string strText, strBytes;
        for (int n = 0; n < nCount; n++)
        {
            const int nPos = context.PositionAt(n);
            if (!backslash[static_cast<size_t>(nPos)])
                continue;
            const CEntryText strSource = dict.GetSource(nPos);
            strText.clear();
            CExchangeText::AppendExported(strSource, strSource.GetLength(), CExchangeText::targetPo, strText);
            if (!escaped.emplace(strText, nPos).second)
                skip[static_cast<size_t>(nPos)] = true;
            else if (CExchangeText::Unescape(strSource, strSource.GetLength(), strBytes))
            {
                // A source without a backslash that is those characters has the bytes the escapes stand for.
                const int nPlain = dict.FindEntry(strBytes.data(), static_cast<int>(strBytes.size()));
                if (nPlain >= 0 && !backslash[static_cast<size_t>(nPlain)])
                    skip[static_cast<size_t>(nPos)] = true;
            }
        }
    }

    // The header entry.
    std::string strHead;
    if (!context.strNote.empty())
        strHead += "# " + context.strNote + "\n";
    std::string strHeader;
    strHeader += "Project-Id-Version: " + context.strProject + "\n";
    strHeader += "PO-Revision-Date: " + context.strDate + "\n";
    strHeader += "Last-Translator: " + context.strAuthor + "\n";
    strHeader += "Language-Team: " + context.strLanguageName + "\n";
    strHeader += "Language: " + context.strTargetLanguage + "\n";
    strHeader += "MIME-Version: 1.0\n";
    strHeader += "Content-Type: text/plain; charset=UTF-8\n";
    strHeader += "Content-Transfer-Encoding: 8bit\n";
    AppendString("msgid", std::string(), strHead);
    AppendString("msgstr", strHeader, strHead);

    return sink.Put(strHead) && WriteEntriesInParts(context, WriteRange, &skip, sink, rReport);
}
