// CTmxReader: the header's source language, each tu's variants by their language, the segments' text.
#include "exchange/CTmxReader.h"

#include "exchange/CExchangeText.h"
#include "exchange/CXmlReader.h"
#include "exchange/XmlParts.h"
#include "exchange/XmlRefusal.h"

#include <strings.h>

namespace
{
using exchange_detail::Fail;
// What a part of the document is, when it is read in parts.
enum PartKind
{
    wholeDocument, // the document in one piece
    firstPart,     // its beginning, ending between two tus directly in <body>
    laterPart      // beginning at a tu directly in <body>, after the first part
};

struct CTmxPart
{
    PartKind kind = wholeDocument;
    std::string strSourceLanguage; // the header's, for a later part
    // A part's first target language, named by the caller in file order.
    std::string strTargetLanguage;
    BOOL bTargetNamed = FALSE;
};

// The header and the tus of one piece of the document. For a part: FALSE also when the part would not read
// as it does inside the whole document (a second header, a tu without a source variant).
BOOL ReadUnits(CXmlReader& xml, CTmxPart& part, exchange_detail::CEntrySink& sink, CExchangeReport& rReport)
{
    CXmlReader::Token token;
    if (part.kind != laterPart)
    {
        token = xml.Next();
        if (token == CXmlReader::tokenError)
            return Fail(xml, rReport);
        if (token != CXmlReader::tokenStart || !xml.IsLocalName("tmx"))
            return Fail(xml.GetLine(), "the root element is not <tmx>", rReport);
    }
    std::string strSourceLanguage = part.strSourceLanguage;
    BOOL bHeader = part.kind == laterPart;
    BOOL bTargetNamed = FALSE;
    // A tu's texts, their buffers kept from tu to tu (a block of memory for each would make the threads
    // reading parts wait on each other where the heap has one lock).
    std::string strSource, strTarget, strTargetLanguage, strLanguage, strText;
    for (;;)
    {
        token = xml.Next();
        if (token == CXmlReader::tokenError)
            return Fail(xml, rReport);
        if (token == CXmlReader::tokenDone)
            break;
        if (token != CXmlReader::tokenStart)
            continue;
        if (xml.IsLocalName("header"))
        {
            if (part.kind == laterPart)
                return FALSE;
            const std::string* pSource = xml.GetAttribute("srclang");
            if (pSource == NULL)
                return Fail(xml.GetLine(), "the header has no srclang", rReport);
            strSourceLanguage = *pSource;
            Utf8ToAnsi(pSource->data(), pSource->size(), rReport.strSourceLanguage, rReport.lostProperties);
            bHeader = TRUE;
            if (!xml.SkipElement())
                return Fail(xml, rReport);
        }
        else if (xml.IsLocalName("tu"))
        {
            if (!bHeader)
                return Fail(xml.GetLine(), "a tu before the header", rReport);
            const int nLine = xml.GetLine();
            strSource.clear();
            strTarget.clear();
            strTargetLanguage.clear();
            BOOL bSource = FALSE, bTarget = FALSE;
            for (;;)
            {
                token = xml.Next();
                if (token == CXmlReader::tokenError)
                    return Fail(xml, rReport);
                if (token == CXmlReader::tokenEnd)
                    break;
                if (token != CXmlReader::tokenStart)
                    continue;
                if (!xml.IsLocalName("tuv"))
                {
                    if (!xml.SkipElement())
                        return Fail(xml, rReport);
                    continue;
                }
                const std::string* pLanguage = xml.GetAttribute("xml:lang");
                if (pLanguage == NULL)
                    pLanguage = xml.GetAttribute("lang");
                if (pLanguage != NULL)
                    strLanguage = *pLanguage;
                else
                    strLanguage.clear();
                const BOOL bIsSource = !bSource && (strcasecmp(strLanguage.c_str(), strSourceLanguage.c_str()) == 0 ||
                                                    (strSourceLanguage == "*all*" && !bTarget));
                strText.clear();
                BOOL bSeg = FALSE;
                for (;;)
                {
                    token = xml.Next();
                    if (token == CXmlReader::tokenError)
                        return Fail(xml, rReport);
                    if (token == CXmlReader::tokenEnd)
                        break;
                    if (token != CXmlReader::tokenStart)
                        continue;
                    if (xml.IsLocalName("seg"))
                    {
                        bSeg = TRUE;
                        if (!xml.ReadElementText(strText))
                            return Fail(xml, rReport);
                    }
                    else if (!xml.SkipElement())
                        return Fail(xml, rReport);
                }
                if (!bSeg)
                    return Fail(xml.GetLine(), "a tuv without a seg", rReport);
                if (bIsSource)
                {
                    strSource = strText;
                    bSource = TRUE;
                }
                else if (!bTarget)
                {
                    strTarget = strText;
                    strTargetLanguage = strLanguage;
                    bTarget = TRUE;
                }
            }
            if (!bSource)
            {
                // Its note would stand among the collector's in the whole document's order.
                if (part.kind != wholeDocument)
                    return FALSE;
                rReport.nEntries++;
                rReport.nUnfit++;
                if (rReport.arrUnfit.size() < static_cast<size_t>(CExchangeReport::namedNotes))
                    rReport.arrUnfit.push_back(CExchangeNote{ nLine, "no variant in the source language" });
                continue;
            }
            if (bTarget && !bTargetNamed && part.kind != wholeDocument)
            {
                part.strTargetLanguage = strTargetLanguage;
                part.bTargetNamed = TRUE;
                bTargetNamed = TRUE;
            }
            if (bTarget && !bTargetNamed)
            {
                Utf8ToAnsi(strTargetLanguage.data(), strTargetLanguage.size(), rReport.strLanguage,
                           rReport.lostProperties);
                bTargetNamed = TRUE;
            }
            if (!sink.Add(strSource, strTarget, nLine, TRUE, FALSE))
                return Fail(nLine, "a text that is not valid UTF-8", rReport);
        }
    }
    if (part.kind == firstPart)
        part.strSourceLanguage = strSourceLanguage;
    return TRUE;
}
} // namespace

BOOL CTmxReader::Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport)
{
    using namespace exchange_detail;
    // A large document is read in parts split at tus directly in <body>, when the elements open there (found
    // before the first tu) are tmx and body; else, or when a part does not read as it would inside the
    // whole, in one piece, which also finds the exact place of an error.
    const std::vector<size_t> starts = FindPartStarts(pData, nLength, "tu");
    if (starts.size() > 2)
    {
        CXmlReader head(pData, nLength);
        CXmlReader::Token token;
        std::string strSourceLanguage;
        BOOL bHeader = FALSE;
        while ((token = head.Next()) != CXmlReader::tokenError && token != CXmlReader::tokenDone)
        {
            if (token != CXmlReader::tokenStart)
                continue;
            const std::string strName = head.GetLocalName();
            if (strName == "tu")
                break;
            const std::string* pSource = head.GetAttribute("srclang");
            if (strName == "header" && !bHeader && pSource != NULL)
            {
                strSourceLanguage = *pSource;
                bHeader = TRUE;
            }
        }
        std::vector<std::string> open;
        if (token == CXmlReader::tokenStart && bHeader)
        {
            open = head.GetOpenElements();
            if (!head.IsEmptyElement())
                open.pop_back();
        }
        std::vector<CTmxPart> parts(starts.size() - 1);
        parts[0].kind = firstPart;
        for (size_t k = 1; k < parts.size(); k++)
        {
            parts[k].kind = laterPart;
            parts[k].strSourceLanguage = strSourceLanguage;
        }
        std::vector<CExchangeReport> reports;
        if (OpenElementsAre(open, { "tmx", "body" }) &&
            ReadXmlParts(pData, starts, open, collector, reports,
                         [&](unsigned k, CXmlReader& xml, CEntrySink& sink, CExchangeReport& report) {
                             // The first part's header must be the one the later parts were given.
                             return ReadUnits(xml, parts[k], sink, report) &&
                                    parts[k].strSourceLanguage == strSourceLanguage;
                         }))
        {
            rReport.strSourceLanguage = reports[0].strSourceLanguage;
            rReport.lostProperties = reports[0].lostProperties;
            for (const CTmxPart& part : parts)
                if (part.bTargetNamed)
                {
                    Utf8ToAnsi(part.strTargetLanguage.data(), part.strTargetLanguage.size(), rReport.strLanguage,
                               rReport.lostProperties);
                    break;
                }
            return TRUE;
        }
    }
    CCollectorEntrySink sink(collector);
    CXmlReader xml(pData, nLength);
    CTmxPart whole;
    return ReadUnits(xml, whole, sink, rReport);
}
