// CXliffWriter: the file element with its languages, the header with author and note, the units.
#include "exchange/CXliffWriter.h"

#include "dictionary/CDictionary.h"
#include "exchange/CExchangeText.h"

#include <stdio.h>

namespace
{
// Appends a dictionary text as element content (strText: a buffer for the text's characters).
void AppendContent(const CEntryText& text, std::string& rOut, std::string& strText, CExportReport& rReport)
{
    // Plain texts skip the detour through strText. Only a text with escape bytes is first turned
    // into its exported characters, then escaped for XML.
    if ((CExchangeText::ClassifyBytes(text, text.GetLength()) & CExchangeText::byteEscape) == 0)
    {
        CExchangeText::AppendPlain(text, text.GetLength(), TRUE, rOut);
        return;
    }
    // The buffer is shared by source and target of all entries in the range, so the last text has
    // to go first.
    strText.clear();
    rReport.nKeptEscapes += CExchangeText::AppendExported(text, text.GetLength(), CExchangeText::targetXml, strText);
    AppendXmlEscaped(strText, FALSE, rOut);
}

// The entries nFrom .. nTo-1 in row order.
void WriteRange(const CExportContext& context, const void*, int nFrom, int nTo, std::string& rOut,
                CExportReport& rReport)
{
    const CDictionary& dict = *context.pDict;
    std::string strText;
    // Room for any int: at most 11 characters with the sign, and the closing zero.
    char szId[32];
    for (int n = nFrom; n < nTo; n++)
    {
        context.PrefetchAhead(n, nTo);
        const int nPos = context.PositionAt(n);
        const CEntryText strSource = dict.GetSource(nPos);
        const CEntryText strTranslation = dict.GetTranslation(nPos);
        // Only a missing source drops an entry. One without a translation is still written, so
        // that it can be translated in the file.
        if (strSource.IsEmpty())
            continue;
        // The id is the row number counted from 1, not a count of units written. Rows 0, 1 and 2
        // with an empty source in row 1 give the ids 1 and 3. As it depends on n alone, the split
        // into ranges does not change it.
        snprintf(szId, sizeof(szId), "%d", n + 1);
        rOut += "      <trans-unit id=\"";
        rOut += szId;
        // Without xml:space="preserve" a tool may collapse leading blanks or line breaks that
        // belong to the text.
        rOut += "\" xml:space=\"preserve\">\n        <source>";
        AppendContent(strSource, rOut, strText, rReport);
        rOut += "</source>\n";
        if (!strTranslation.IsEmpty())
        {
            // CXliffReader counts "translated" as a final state, but not the "needs-translation"
            // written for an empty target below.
            rOut += "        <target state=\"translated\">";
            AppendContent(strTranslation, rOut, strText, rReport);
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

BOOL CXliffWriter::Write(const CExportContext& context, CExportSink& sink, CExportReport& rReport)
{
    std::string strText; // the text before the entries, then the text after them
    strText += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
            "  <file original=\"";
    AppendXmlEscaped(context.strProject, TRUE, strText);
    strText += "\" source-language=\"";
    AppendXmlEscaped(context.strSourceLanguage, TRUE, strText);
    strText += "\"";
    // An unknown target language leaves the attribute out instead of writing an empty one.
    if (!context.strTargetLanguage.empty())
    {
        strText += " target-language=\"";
        AppendXmlEscaped(context.strTargetLanguage, TRUE, strText);
        strText += "\"";
    }
    // The compact date is cut at fixed places: 20240131T093005Z becomes 2024-01-31T09:30:05Z. It
    // must have the date, one separator and the time in this layout; substr throws when a start
    // lies past the end of the string.
    strText += " datatype=\"plaintext\" date=\"" + context.strIsoDate.substr(0, 4) + "-" +
            context.strIsoDate.substr(4, 2) + "-" + context.strIsoDate.substr(6, 2) + "T" +
            context.strIsoDate.substr(9, 2) + ":" + context.strIsoDate.substr(11, 2) + ":" +
            context.strIsoDate.substr(13, 2) + "Z\">\n    <header>\n";
    // The author as the translation phase's contact, the Language property (when it is a name, not the
    // code) and the note as notes of the whole file.
    if (!context.strAuthor.empty())
    {
        // CXliffReader takes the author from the contact-name of a phase inside the header, so
        // both the place and the attribute matter.
        strText += "      <phase-group>\n        <phase phase-name=\"translation\" process-name=\"translation\" "
                "contact-name=\"";
        AppendXmlEscaped(context.strAuthor, TRUE, strText);
        strText += "\"/>\n      </phase-group>\n";
    }
    if (context.strLanguageName != context.strTargetLanguage)
    {
        // On reading, a note from "language" replaces the language taken from target-language,
        // which brings the name back instead of the code.
        strText += "      <note from=\"language\">";
        AppendXmlEscaped(context.strLanguageName, FALSE, strText);
        strText += "</note>\n";
    }
    if (!context.strNote.empty())
    {
        // This note has no "from" attribute, by which CXliffReader tells it from the language
        // note.
        strText += "      <note>";
        AppendXmlEscaped(context.strNote, FALSE, strText);
        strText += "</note>\n";
    }
    strText += "    </header>\n    <body>\n";

    // The entries follow only after the head was put, and any failure ends the export before the
    // closing tags.
    if (!sink.Put(strText) || !WriteEntriesInParts(context, WriteRange, NULL, sink, rReport))
        return FALSE;
    strText.clear();
    strText += "    </body>\n  </file>\n</xliff>\n";
    return sink.Put(strText);
}
