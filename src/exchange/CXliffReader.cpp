// CXliffReader: file, header (phase contact, notes), groups of plural forms, units and their states.
#include "exchange/CXliffReader.h"

#include "exchange/CExchangeText.h"
#include "exchange/CXmlReader.h"
#include "exchange/XmlParts.h"
#include "exchange/XmlRefusal.h"

namespace
{
using exchange_detail::Fail;
// A target in one of these states (or with none) is a translation to take.
BOOL IsFinalState(const std::string* pState)
{
    return pState == NULL || *pState == "translated" || *pState == "final" || *pState == "signed-off";
}

BOOL SetProperty(const std::string& strUtf8, CString& rProperty, CExchangeReport& rReport)
{
    return Utf8ToAnsi(strUtf8.data(), strUtf8.size(), rProperty, rReport.lostProperties);
}

// What a part of the document is, when it is read in parts.
enum PartKind
{
    wholeDocument, // the document in one piece
    firstPart,     // its beginning, ending between two trans-units directly in <body>
    laterPart      // beginning at a trans-unit directly in <body>, after the first part
};

// The elements and units of one piece of the document. For a part: FALSE also when the part would not read
// as it does inside the whole document (a second <file>, or a header or group open at its end).
BOOL ReadUnits(CXmlReader& xml, PartKind kind, exchange_detail::CEntrySink& sink, CExchangeReport& rReport)
{
    CXmlReader::Token token;
    if (kind != laterPart)
    {
        token = xml.Next();
        if (token == CXmlReader::tokenError)
            return Fail(xml, rReport);
        if (token != CXmlReader::tokenStart || !xml.IsLocalName("xliff"))
            return Fail(xml.GetLine(), "the root element is not <xliff>", rReport);
    }
    BOOL bInHeader = FALSE;
    int nPluralGroupDepth = -1; // the depth of a group of plural forms; -1: not in one
    BOOL bPluralTaken = FALSE;
    BOOL bLanguageNamed = FALSE;
    std::string strNote;
    // A unit's texts, their buffers kept from unit to unit (a block of memory for each would make the
    // threads reading parts wait on each other where the heap has one lock).
    std::string strSource, strTarget;
    for (;;)
    {
        token = xml.Next();
        if (token == CXmlReader::tokenError)
            return Fail(xml, rReport);
        if (token == CXmlReader::tokenDone)
            break;
        if (token == CXmlReader::tokenEnd)
        {
            if (xml.IsLocalName("header"))
                bInHeader = FALSE;
            if (xml.IsLocalName("group") && xml.GetDepth() < nPluralGroupDepth)
                nPluralGroupDepth = -1;
            continue;
        }
        if (token != CXmlReader::tokenStart)
            continue;
        if (xml.IsLocalName("file"))
        {
            if (kind == laterPart)
                return FALSE;
            const std::string* pSource = xml.GetAttribute("source-language");
            const std::string* pTarget = xml.GetAttribute("target-language");
            if (pSource != NULL && !SetProperty(*pSource, rReport.strSourceLanguage, rReport))
                return Fail(xml.GetLine(), "the source-language is not valid UTF-8", rReport);
            if (pTarget != NULL && !bLanguageNamed && !SetProperty(*pTarget, rReport.strLanguage, rReport))
                return Fail(xml.GetLine(), "the target-language is not valid UTF-8", rReport);
        }
        else if (xml.IsLocalName("header"))
        {
            if (kind == laterPart)
                return FALSE;
            bInHeader = TRUE;
        }
        else if (bInHeader && xml.IsLocalName("phase"))
        {
            const std::string* pContact = xml.GetAttribute("contact-name");
            if (pContact != NULL && rReport.strAuthor.IsEmpty())
                SetProperty(*pContact, rReport.strAuthor, rReport);
        }
        else if (bInHeader && xml.IsLocalName("note"))
        {
            // Asked before the text is read: the elements inside the note replace the attributes.
            const std::string* pFrom = xml.GetAttribute("from");
            const BOOL bLanguage = pFrom != NULL && *pFrom == "language";
            std::string strText;
            if (!xml.ReadElementText(strText))
                return Fail(xml, rReport);
            if (bLanguage)
            {
                SetProperty(strText, rReport.strLanguage, rReport);
                bLanguageNamed = TRUE;
            }
            else
                strNote += (strNote.empty() ? "" : " ") + strText;
        }
        else if (xml.IsLocalName("group"))
        {
            const std::string* pType = xml.GetAttribute("restype");
            if (pType != NULL && *pType == "x-gettext-plurals" && nPluralGroupDepth < 0)
            {
                nPluralGroupDepth = xml.GetDepth();
                bPluralTaken = FALSE;
            }
        }
        else if (xml.IsLocalName("bin-unit"))
        {
            if (!xml.SkipElement())
                return Fail(xml, rReport);
        }
        else if (xml.IsLocalName("trans-unit"))
        {
            const int nLine = xml.GetLine();
            // A catalogue's header carried over by converters is no entry.
            const std::string* pType = xml.GetAttribute("restype");
            if (pType != NULL && *pType == "x-gettext-domain-header")
            {
                if (!xml.SkipElement())
                    return Fail(xml, rReport);
                continue;
            }
            const std::string* pApproved = xml.GetAttribute("approved");
            const BOOL bUnapproved = pApproved != NULL && *pApproved == "no";
            strSource.clear();
            strTarget.clear();
            BOOL bSource = FALSE, bFinal = TRUE, bContext = FALSE;
            for (;;)
            {
                token = xml.Next();
                if (token == CXmlReader::tokenError)
                    return Fail(xml, rReport);
                if (token == CXmlReader::tokenEnd)
                    break; // the unit's own end: its children are read whole below
                if (token != CXmlReader::tokenStart)
                    continue;
                if (xml.IsLocalName("source"))
                {
                    if (bSource)
                        return Fail(xml.GetLine(), "a trans-unit with two sources", rReport);
                    bSource = TRUE;
                    if (!xml.ReadElementText(strSource))
                        return Fail(xml, rReport);
                }
                else if (xml.IsLocalName("target"))
                {
                    // Converters mark a fuzzy translation as not approved.
                    bFinal = IsFinalState(xml.GetAttribute("state")) && !bUnapproved;
                    strTarget.clear();
                    if (!xml.ReadElementText(strTarget))
                        return Fail(xml, rReport);
                }
                else
                {
                    if (xml.IsLocalName("context-group"))
                        bContext = TRUE;
                    if (!xml.SkipElement())
                        return Fail(xml, rReport);
                }
            }
            if (!bSource)
                return Fail(nLine, "a trans-unit without a source", rReport);
            if (nPluralGroupDepth >= 0)
            {
                // Only the first form of a group of plural forms is the entry; the rest say nothing new.
                if (bPluralTaken)
                {
                    rReport.nSimplified++;
                    continue;
                }
                bPluralTaken = TRUE;
            }
            if (!sink.Add(strSource, strTarget, nLine, bFinal, bContext || nPluralGroupDepth >= 0))
                return Fail(nLine, "a text that is not valid UTF-8", rReport);
        }
    }
    if (kind == firstPart && (bInHeader || nPluralGroupDepth >= 0))
        return FALSE;
    if (!strNote.empty())
        SetProperty(strNote, rReport.strNote, rReport);
    return TRUE;
}
} // namespace


BOOL CXliffReader::Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport)
{
    using namespace exchange_detail;
    // A large document is read in parts split at trans-units directly in <body>, when the elements open there
    // (found before the first unit) are xliff, file and body; else, or when a part does not read as it would
    // inside the whole, in one piece, which also finds the exact place of an error.
    const std::vector<size_t> starts = FindPartStarts(pData, nLength, "trans-unit");
    if (starts.size() > 2)
    {
        CXmlReader head(pData, nLength);
        CXmlReader::Token token;
        while ((token = head.Next()) != CXmlReader::tokenError && token != CXmlReader::tokenDone)
            if (token == CXmlReader::tokenStart && head.GetLocalName() == "trans-unit")
                break;
        std::vector<std::string> open;
        if (token == CXmlReader::tokenStart)
        {
            open = head.GetOpenElements();
            if (!head.IsEmptyElement())
                open.pop_back();
        }
        std::vector<CExchangeReport> reports;
        if (OpenElementsAre(open, { "xliff", "file", "body" }) &&
            ReadXmlParts(pData, starts, open, collector, reports,
                         [](unsigned k, CXmlReader& xml, CEntrySink& sink, CExchangeReport& report) {
                             return ReadUnits(xml, k == 0 ? firstPart : laterPart, sink, report);
                         }))
        {
            const CExchangeReport& first = reports[0];
            rReport.strSourceLanguage = first.strSourceLanguage;
            rReport.strLanguage = first.strLanguage;
            rReport.strAuthor = first.strAuthor;
            rReport.strNote = first.strNote;
            rReport.lostProperties = first.lostProperties;
            for (const CExchangeReport& report : reports)
                rReport.nSimplified += report.nSimplified;
            return TRUE;
        }
    }
    CCollectorEntrySink sink(collector);
    CXmlReader xml(pData, nLength);
    return ReadUnits(xml, wholeDocument, sink, rReport);
}
