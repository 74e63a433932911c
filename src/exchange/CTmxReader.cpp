// CTmxReader: the header's source language, each tu's variants by their language, the segments' text.
#include "exchange/CTmxReader.h"

#include "exchange/CExchangeText.h"
#include "exchange/CXmlReader.h"
#include "exchange/XmlRefusal.h"

#include <strings.h>

namespace
{
using exchange_detail::Fail;
} // namespace

BOOL CTmxReader::Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport)
{
    CXmlReader xml(pData, nLength);
    CXmlReader::Token token = xml.Next();
    if (token == CXmlReader::tokenError)
        return Fail(xml, rReport);
    if (token != CXmlReader::tokenStart || xml.GetLocalName() != "tmx")
        return Fail(xml.GetLine(), "the root element is not <tmx>", rReport);

    std::string strSourceLanguage;
    BOOL bHeader = FALSE;
    BOOL bTargetNamed = FALSE;
    for (;;)
    {
        token = xml.Next();
        if (token == CXmlReader::tokenError)
            return Fail(xml, rReport);
        if (token == CXmlReader::tokenDone)
            break;
        if (token != CXmlReader::tokenStart)
            continue;
        const std::string strName = xml.GetLocalName();
        if (strName == "header")
        {
            const std::string* pSource = xml.GetAttribute("srclang");
            if (pSource == NULL)
                return Fail(xml.GetLine(), "the header has no srclang", rReport);
            strSourceLanguage = *pSource;
            Utf8ToAnsi(pSource->data(), pSource->size(), rReport.strSourceLanguage, rReport.lostProperties);
            bHeader = TRUE;
            if (!xml.SkipElement())
                return Fail(xml, rReport);
        }
        else if (strName == "tu")
        {
            if (!bHeader)
                return Fail(xml.GetLine(), "a tu before the header", rReport);
            const int nLine = xml.GetLine();
            std::string strSource, strTarget, strTargetLanguage;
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
                if (xml.GetLocalName() != "tuv")
                {
                    if (!xml.SkipElement())
                        return Fail(xml, rReport);
                    continue;
                }
                const std::string* pLanguage = xml.GetAttribute("xml:lang");
                if (pLanguage == NULL)
                    pLanguage = xml.GetAttribute("lang");
                const std::string strLanguage = pLanguage != NULL ? *pLanguage : std::string();
                const BOOL bIsSource = !bSource && (strcasecmp(strLanguage.c_str(), strSourceLanguage.c_str()) == 0 ||
                                                    (strSourceLanguage == "*all*" && !bTarget));
                std::string strText;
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
                    if (xml.GetLocalName() == "seg")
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
                rReport.nEntries++;
                rReport.nUnfit++;
                if (rReport.arrUnfit.size() < static_cast<size_t>(CExchangeReport::namedNotes))
                    rReport.arrUnfit.push_back(CExchangeNote{ nLine, "no variant in the source language" });
                continue;
            }
            if (bTarget && !bTargetNamed)
            {
                Utf8ToAnsi(strTargetLanguage.data(), strTargetLanguage.size(), rReport.strLanguage,
                           rReport.lostProperties);
                bTargetNamed = TRUE;
            }
            if (!collector.Add(strSource, strTarget, nLine, TRUE, FALSE))
                return Fail(nLine, "a text that is not valid UTF-8", rReport);
        }
    }
    return TRUE;
}
