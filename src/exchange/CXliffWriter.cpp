// CXliffWriter: the file element with its languages, the header with author and note, the units.
#include "exchange/CXliffWriter.h"

#include "dictionary/CDictionary.h"
#include "exchange/CExchangeText.h"

#include <stdio.h>

namespace
{
// The entries nFrom .. nTo-1 in row order.
void WriteRange(const CExportContext& context, const void*, int nFrom, int nTo, std::string& rOut,
                CExportReport& rReport)
{
    const CDictionary& dict = *context.pDict;
    std::string strText;
    char szId[32];
        for (int n = nFrom; n < nTo; n++)
    {
        const int nPos = context.PositionAt(n);
        const CEntryText strSource = dict.GetSource(nPos);
        const CEntryText strTranslation = dict.GetTranslation(nPos);
        if (strSource.IsEmpty())
            continue;
        snprintf(szId, sizeof(szId), "%d", n + 1);
        rOut += "      <trans-unit id=\"";
        rOut += szId;
        rOut += "\" xml:space=\"preserve\">\n        <source>";
        strText.clear();
        rReport.nKeptEscapes +=
            CExchangeText::AppendExported(strSource, strSource.GetLength(), CExchangeText::targetXml, strText);
        AppendXmlEscaped(strText, FALSE, rOut);
        rOut += "</source>\n";
        if (!strTranslation.IsEmpty())
        {
            rOut += "        <target state=\"translated\">";
            strText.clear();
            rReport.nKeptEscapes += CExchangeText::AppendExported(strTranslation, strTranslation.GetLength(),
                                                                  CExchangeText::targetXml, strText);
            AppendXmlEscaped(strText, FALSE, rOut);
            rOut += "</target>\n";
            rReport.nTranslated++;
        }
        else
            rOut += "        <target state=\"needs-translation\"/>\n";
        rOut += "      </trans-unit>\n";
        rReport.nWritten++;
    }
}
} // namespace

void CXliffWriter::Write(const CExportContext& context, std::string& rOut, CExportReport& rReport)
{
    rOut += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
            "  <file original=\"";
    AppendXmlEscaped(context.strProject, TRUE, rOut);
    rOut += "\" source-language=\"";
    AppendXmlEscaped(context.strSourceLanguage, TRUE, rOut);
    rOut += "\"";
    if (!context.strTargetLanguage.empty())
    {
        rOut += " target-language=\"";
        AppendXmlEscaped(context.strTargetLanguage, TRUE, rOut);
        rOut += "\"";
    }
    rOut += " datatype=\"plaintext\" date=\"" + context.strIsoDate.substr(0, 4) + "-" +
            context.strIsoDate.substr(4, 2) + "-" + context.strIsoDate.substr(6, 2) + "T" +
            context.strIsoDate.substr(9, 2) + ":" + context.strIsoDate.substr(11, 2) + ":" +
            context.strIsoDate.substr(13, 2) + "Z\">\n    <header>\n";
    // The author as the translation phase's contact, the Language property (when it is a name, not the
    // code) and the note as notes of the whole file.
    if (!context.strAuthor.empty())
    {
        rOut += "      <phase-group>\n        <phase phase-name=\"translation\" process-name=\"translation\" "
                "contact-name=\"";
        AppendXmlEscaped(context.strAuthor, TRUE, rOut);
        rOut += "\"/>\n      </phase-group>\n";
    }
    if (context.strLanguageName != context.strTargetLanguage)
    {
        rOut += "      <note from=\"language\">";
        AppendXmlEscaped(context.strLanguageName, FALSE, rOut);
        rOut += "</note>\n";
    }
    if (!context.strNote.empty())
    {
        rOut += "      <note>";
        AppendXmlEscaped(context.strNote, FALSE, rOut);
        rOut += "</note>\n";
    }
    rOut += "    </header>\n    <body>\n";

    WriteEntriesInParts(context, WriteRange, NULL, rOut, rReport);
    rOut += "    </body>\n  </file>\n</xliff>\n";
}
