// CTmxWriter: the header with the source language, one tu of two tuvs per translated entry.
#include "exchange/CTmxWriter.h"

#include "dictionary/CDictionary.h"
#include "exchange/CExchangeText.h"

#include "TarvolenVersion.h"

namespace
{
void AppendTuv(const std::string& strLanguage, const std::string& strText, std::string& rOut)
{
    rOut += "      <tuv xml:lang=\"";
    AppendXmlEscaped(strLanguage, TRUE, rOut);
    rOut += "\"><seg>";
    AppendXmlEscaped(strText, FALSE, rOut);
    rOut += "</seg></tuv>\n";
}

// The entries nFrom .. nTo-1 in row order.
void WriteRange(const CExportContext& context, const void*, int nFrom, int nTo, std::string& rOut,
                CExportReport& rReport)
{
    const CDictionary& dict = *context.pDict;
    const std::string& strTarget = context.strTargetLanguage.empty() ? std::string("und") : context.strTargetLanguage;
    std::string strSourceText, strTranslationText;
    for (int n = nFrom; n < nTo; n++)
    {
        const int nPos = context.PositionAt(n);
        const CEntryText strSource = dict.GetSource(nPos);
        const CEntryText strTranslation = dict.GetTranslation(nPos);
        if (strSource.IsEmpty() || strTranslation.IsEmpty())
            continue;
        strSourceText.clear();
        strTranslationText.clear();
        rReport.nKeptEscapes += CExchangeText::AppendExported(strSource, strSource.GetLength(),
                                                              CExchangeText::targetXml, strSourceText);
        rReport.nKeptEscapes += CExchangeText::AppendExported(strTranslation, strTranslation.GetLength(),
                                                              CExchangeText::targetXml, strTranslationText);
        rOut += "    <tu>\n";
        AppendTuv(context.strSourceLanguage, strSourceText, rOut);
        AppendTuv(strTarget, strTranslationText, rOut);
        rOut += "    </tu>\n";
        rReport.nWritten++;
        rReport.nTranslated++;
    }
}
} // namespace

void CTmxWriter::Write(const CExportContext& context, std::string& rOut, CExportReport& rReport)
{
    rOut += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<tmx version=\"1.4\">\n"
            "  <header creationtool=\"Tarvolen\" creationtoolversion=\"" TARVOLEN_VERSION_STRING "\" "
            "segtype=\"sentence\" o-tmf=\"Tarvolen\" adminlang=\"en\" srclang=\"";
    AppendXmlEscaped(context.strSourceLanguage, TRUE, rOut);
    rOut += "\" datatype=\"plaintext\" creationdate=\"" + context.strIsoDate + "\"/>\n  <body>\n";
    WriteEntriesInParts(context, WriteRange, NULL, rOut, rReport);
    rOut += "  </body>\n</tmx>\n";
}
