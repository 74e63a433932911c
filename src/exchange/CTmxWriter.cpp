// CTmxWriter: the header with the source language, one tu of two tuvs per translated entry.
#include "exchange/CTmxWriter.h"

#include "dictionary/CDictionary.h"
#include "exchange/CExchangeText.h"

#include "TarvolenVersion.h"

namespace
{
// One tuv of a dictionary text (strText: a buffer for the text's characters).
void AppendTuv(const std::string& strLanguage, const CEntryText& text, std::string& strText, std::string& rOut,
               CExportReport& rReport)
{
    // The language goes into a quoted attribute, hence TRUE for AppendXmlEscaped; the element text
    // below is escaped with FALSE.
    rOut += "      <tuv xml:lang=\"";
    AppendXmlEscaped(strLanguage, TRUE, rOut);
    rOut += "\"><seg>";
    // A text without escape bytes goes straight into rOut. The others take two steps, since
    // AppendExported may leave characters that still have to be escaped for XML.
    if ((CExchangeText::ClassifyBytes(text, text.GetLength()) & CExchangeText::byteEscape) == 0)
        CExchangeText::AppendPlain(text, text.GetLength(), TRUE, rOut);
    else
    {
        // WriteRange hands in the same buffer for each text, so it may still hold the previous
        // one.
        strText.clear();
        rReport.nKeptEscapes +=
            CExchangeText::AppendExported(text, text.GetLength(), CExchangeText::targetXml, strText);
        AppendXmlEscaped(strText, FALSE, rOut);
    }
    rOut += "</seg></tuv>\n";
}

// The entries nFrom .. nTo-1 in row order.
void WriteRange(const CExportContext& context, const void*, int nFrom, int nTo, std::string& rOut,
                CExportReport& rReport)
{
    const CDictionary& dict = *context.pDict;
    // The language "und" (undetermined) keeps xml:lang filled when no target language is known.
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function.
    const std::string& strTarget = context.strTargetLanguage.empty() ? std::string("und") : context.strTargetLanguage;
    std::string strText;
    for (int n = nFrom; n < nTo; n++)
    {
        context.PrefetchAhead(n, nTo);
        const int nPos = context.PositionAt(n);
        const CEntryText strSource = dict.GetSource(nPos);
        const CEntryText strTranslation = dict.GetTranslation(nPos);
        // A tu needs both sides, so an entry lacking either is left out and not counted; nWritten
        // and nTranslated therefore rise together here.
        if (strSource.IsEmpty() || strTranslation.IsEmpty())
            continue;
        rOut += "    <tu>\n";
        AppendTuv(context.strSourceLanguage, strSource, strText, rOut, rReport);
        AppendTuv(strTarget, strTranslation, strText, rOut, rReport);
        rOut += "    </tu>\n";
        rReport.nWritten++;
        rReport.nTranslated++;
    }
}
} // namespace

BOOL CTmxWriter::Write(const CExportContext& context, CExportSink& sink, CExportReport& rReport)
{
    std::string strText; // the text before the entries, then the text after them
    strText += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<tmx version=\"1.4\">\n"
            "  <header creationtool=\"Tarvolen\" creationtoolversion=\"" TARVOLEN_VERSION_STRING "\" "
            "segtype=\"sentence\" o-tmf=\"Tarvolen\" adminlang=\"en\" srclang=\"";
    AppendXmlEscaped(context.strSourceLanguage, TRUE, strText);
    strText += "\" datatype=\"plaintext\" creationdate=\"" + context.strIsoDate + "\"/>\n  <body>\n";
    // The || keeps the order: no entry is written unless the header went out, and the closing tags
    // follow only when the entries succeeded. After FALSE the output may be incomplete.
    if (!sink.Put(strText) || !WriteEntriesInParts(context, WriteRange, NULL, sink, rReport))
        return FALSE;
    // The header has been put already, so the buffer must be emptied or it would go out again
    // before the closing tags.
    strText.clear();
    strText += "  </body>\n</tmx>\n";
    return sink.Put(strText);
}
