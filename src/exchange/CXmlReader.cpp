// CXmlReader: the tokens of a document, each checked as XML 1.0 requires.
#include "exchange/CXmlReader.h"

#include "exchange/CExchangeText.h"
#include "framework/base/CodePage.h"

#include <string.h>

namespace
{
// Only the four blanks XML knows, whatever the locale; form feed and vertical tab are not among
// them.
BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every byte from 0x80 up passes, so a name in any script is taken whole. This is wider than XML's
// own name rules; ReadName checks afterwards that the bytes form valid UTF-8.
BOOL IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

BOOL IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The bytes of character data that need no look of their own: 1, and 2 for a line feed; 0 for a control
// character, a byte of a longer UTF-8 sequence, '<', '&', '>', and (in attribute values) the quotes.
struct CPlainBytes
{
    // One table for element text and one for attribute values, indexed by the byte. A carriage
    // return is 0 in both, because AppendChar must turn it into a line feed.
    unsigned char text[256];
    unsigned char value[256];
    CPlainBytes()
    {
        for (int c = 0; c < 256; c++)
        {
            text[c] = (c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != '>') ? 1 : 0;
            // Unlike in text, '>' is plain in a value. Tab and line feed stay 0 here, since
            // ReadStartTag has to turn them into spaces.
            value[c] = (c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != '"' && c != '\'') ? 1 : 0;
        }
        text['\t'] = 1;
        // The 2 lets Next count lines without a branch: kind >> 1 is 1 for a line feed and 0 for
        // other plain bytes.
        text['\n'] = 2;
    }
};
// Filled once at start-up and only read afterwards, so readers in several threads can share it.
const CPlainBytes kPlain;

// The characters XML 1.0 allows. Surrogates (0xD800 to 0xDFFF), 0xFFFE, 0xFFFF and most control
// characters are out, also when written as a reference.
BOOL IsXmlChar(UINT c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

// The data is not copied: the reader walks through the caller's buffer, which must outlive it. It
// needs no closing zero, as reads are bounded by m_pEnd.
CXmlReader::CXmlReader(const char* pData, size_t nLength)
    : m_p(pData), m_pEnd(pData + nLength), m_nLine(1), m_nTokenLine(1), m_nAttributes(0), m_bRootSeen(FALSE),
      m_bPendingEnd(FALSE), m_bFailed(FALSE), m_bPartEnd(FALSE), m_nErrorLine(0)
{
    // A UTF-8 byte order mark is no character of the document; left in, it would count as text
    // before the root element.
    if (nLength >= 3 && memcmp(pData, "\xEF\xBB\xBF", 3) == 0)
        m_p += 3;
}

// Makes the reader behave as if the start tags of these elements had been read, so that their end
// tags match. With the root marked as seen, a part can bring neither a document type nor a second
// root. Call it before the first Next.
void CXmlReader::SetPartStart(const std::vector<std::string>& openElements)
{
    m_stack = openElements;
    m_bRootSeen = TRUE;
}

// Lets the data end while exactly these elements are open, for instance xliff, file and body; Next
// then returns tokenDone instead of reporting a cut-off file. The flag is needed because an empty
// list alone would look the same as no part end at all.
void CXmlReader::SetPartEnd(const std::vector<std::string>& openElements)
{
    m_partEnd = openElements;
    m_bPartEnd = TRUE;
}

CXmlReader::Token CXmlReader::Fail(const std::string& strReason)
{
    return Fail(strReason, m_nLine);
}

CXmlReader::Token CXmlReader::Fail(const std::string& strReason, int nLine)
{
    // The first error stays. A caller may therefore call Fail again on its way out without hiding
    // the more exact reason and line found further in.
    if (!m_bFailed)
    {
        m_bFailed = TRUE;
        m_strError = strReason;
        m_nErrorLine = nLine;
    }
    return tokenError;
}

// The part after the first colon, so "x:seg" gives "seg". The prefix is dropped without looking up
// its namespace.
std::string CXmlReader::GetLocalName() const
{
    const size_t nColon = m_strName.find(':');
    return nColon == std::string::npos ? m_strName : m_strName.substr(nColon + 1);
}

// The same comparison as with GetLocalName, but in place, without building a string for each
// element asked about.
BOOL CXmlReader::IsLocalName(const char* pszName) const
{
    const char* pszFull = m_strName.c_str();
    const char* pColon = strchr(pszFull, ':');
    return strcmp(pColon != NULL ? pColon + 1 : pszFull, pszName) == 0;
}

// The name must match as written, prefix included ("xml:lang"). Only the first m_nAttributes items
// belong to the current tag; later ones are left from earlier tags. The pointer holds only until
// the next start tag is read, which uses the strings again, so ask before moving on.
const std::string* CXmlReader::GetAttribute(const char* pszName) const
{
    for (size_t i = 0; i < m_nAttributes; i++)
        if (m_attributes[i].first == pszName)
            return &m_attributes[i].second;
    return NULL;
}

BOOL CXmlReader::StartsWith(const char* psz) const
{
    // The length is compared first, so memcmp never reads past the end of the data.
    const size_t n = strlen(psz);
    return static_cast<size_t>(m_pEnd - m_p) >= n && memcmp(m_p, psz, n) == 0;
}

void CXmlReader::SkipBlanks()
{
    while (m_p < m_pEnd && IsBlank(*m_p))
    {
        // Only the line feed counts, so CR LF is one line.
        if (*m_p == '\n')
            m_nLine++;
        m_p++;
    }
}

// Sets no error itself, so that each caller can word its own. FALSE means either no name at m_p or
// a name with broken UTF-8; in the second case m_p already stands behind it.
BOOL CXmlReader::ReadName(std::string& rName)
{
    const char* pStart = m_p;
    if (m_p >= m_pEnd || !IsNameStart(static_cast<unsigned char>(*m_p)))
        return FALSE;
    unsigned char nHigh = 0; // the high bits of the name's bytes: only a name with some needs the UTF-8 check
    while (m_p < m_pEnd && IsNameChar(static_cast<unsigned char>(*m_p)))
        nHigh |= static_cast<unsigned char>(*m_p++) & 0x80;
    rName.assign(pStart, static_cast<size_t>(m_p - pStart));
    return nHigh == 0 || CExchangeText::IsValidUtf8(rName.data(), rName.size());
}

// Takes one character from m_p, which must be before m_pEnd, checks it and keeps the line count.
// Comments, CDATA sections, instructions and whatever the plain-byte runs leave over pass through
// here, so the character rules hold in all of them. After FALSE the error is already set.
BOOL CXmlReader::AppendChar(std::string& rOut)
{
    const unsigned char c = static_cast<unsigned char>(*m_p);
    if (c == '\r')
    {
        // CR LF and a lone CR are both one line feed.
        m_p++;
        if (m_p < m_pEnd && *m_p == '\n')
            m_p++;
        m_nLine++;
        rOut += '\n';
        return TRUE;
    }
    if (c < 0x80)
    {
        if (c < 0x20 && c != '\t' && c != '\n')
        {
            Fail("a control character (code " + std::to_string(c) + ") is not allowed in XML");
            return FALSE;
        }
        if (c == '\n')
            m_nLine++;
        rOut += static_cast<char>(c);
        m_p++;
        return TRUE;
    }
    // Bytes from 0x80 up are decoded only to be checked; the original bytes are what is appended.
    UINT nCode;
    const int nLength = CExchangeText::DecodeUtf8(reinterpret_cast<const unsigned char*>(m_p),
                                                  static_cast<size_t>(m_pEnd - m_p), nCode);
    if (nLength == 0)
    {
        Fail("the bytes are not UTF-8");
        return FALSE;
    }
    if (!IsXmlChar(nCode))
    {
        Fail("a character XML does not allow");
        return FALSE;
    }
    rOut.append(m_p, static_cast<size_t>(nLength));
    m_p += nLength;
    return TRUE;
}

BOOL CXmlReader::AppendReference(std::string& rOut)
{
    // m_p is at '&'.
    const char* pSemicolon = static_cast<const char*>(memchr(m_p, ';', static_cast<size_t>(m_pEnd - m_p)));
    // The limit keeps a stray '&' from taking a semicolon far behind it. The highest character,
    // &#x10FFFF;, has its ';' 9 bytes after the '&', so a few leading zeros still fit; anything
    // beyond 12 is refused.
    if (pSemicolon == NULL || pSemicolon - m_p > 12)
    {
        Fail("an '&' that starts no reference (write it as &amp;)");
        return FALSE;
    }
    const std::string strRef(m_p + 1, static_cast<size_t>(pSemicolon - m_p - 1));
    m_p = pSemicolon + 1;
    if (strRef == "lt")
        rOut += '<';
    else if (strRef == "gt")
        rOut += '>';
    else if (strRef == "amp")
        rOut += '&';
    else if (strRef == "quot")
        rOut += '"';
    else if (strRef == "apos")
        rOut += '\'';
    else if (strRef.size() >= 2 && strRef[0] == '#')
    {
        // Only a small x starts a hexadecimal number, as XML has it. In &#X41; the X is taken for
        // a decimal digit and fails below.
        const BOOL bHex = strRef[1] == 'x';
        size_t i = bHex ? 2 : 1;
        if (i >= strRef.size())
        {
            Fail("the character reference &" + strRef + "; has no number");
            return FALSE;
        }
        UINT nCode = 0;
        for (; i < strRef.size(); i++)
        {
            const char c = strRef[i];
            int nDigit = -1;
            if (c >= '0' && c <= '9')
                nDigit = c - '0';
            else if (bHex && c >= 'a' && c <= 'f')
                nDigit = c - 'a' + 10;
            else if (bHex && c >= 'A' && c <= 'F')
                nDigit = c - 'A' + 10;
            // Testing nCode before each step keeps it from overflowing: at most 0x10FFFF goes into
            // the multiplication, giving no more than 0x10FFFFF. A value that grows too large with
            // its last digit is caught by IsXmlChar.
            if (nDigit < 0 || nCode > 0x10FFFF)
            {
                Fail("the character reference &" + strRef + "; is not a number");
                return FALSE;
            }
            // For &#x41; this gives 4, then 4 * 16 + 1 = 65, the letter A.
            nCode = nCode * (bHex ? 16 : 10) + static_cast<UINT>(nDigit);
        }
        if (!IsXmlChar(nCode))
        {
            Fail("the character reference &" + strRef + "; names a character XML does not allow");
            return FALSE;
        }
        // The character goes in as it is: &#13; stays a carriage return, while a bare one in the
        // data becomes a line feed.
        AppendUtf8(rOut, nCode);
    }
    else
    {
        // Only XML's five predefined names are known. SkipDoctype refuses declarations, so a
        // document cannot add its own.
        Fail("the entity &" + strRef + "; is not defined");
        return FALSE;
    }
    return TRUE;
}

BOOL CXmlReader::SkipComment()
{
    // m_p is after "<!--".
    while (m_p < m_pEnd)
    {
        // XML allows "--" in a comment only as part of its end, so "--->" is refused too.
        if (StartsWith("--"))
        {
            if (!StartsWith("-->"))
            {
                Fail("'--' inside a comment");
                return FALSE;
            }
            m_p += 3;
            return TRUE;
        }
        // The comment is thrown away, but still goes through AppendChar so that bad bytes are
        // found and lines counted.
        std::string ignored;
        if (!AppendChar(ignored))
            return FALSE;
    }
    Fail("the file ends inside a comment");
    return FALSE;
}

BOOL CXmlReader::SkipProcessingInstruction()
{
    // m_p is after "<?".
    std::string strTarget;
    if (!ReadName(strTarget))
    {
        Fail("a processing instruction without a name");
        return FALSE;
    }
    // The body is kept because the XML declaration is examined below; that of other instructions
    // is dropped.
    std::string strBody;
    while (m_p < m_pEnd && !StartsWith("?>"))
        if (!AppendChar(strBody))
            return FALSE;
    if (m_p >= m_pEnd)
    {
        Fail("the file ends inside a processing instruction");
        return FALSE;
    }
    m_p += 2;
    if (strTarget == "xml")
    {
        // The declaration: only UTF-8 is read (a UTF-16 file was converted before).
        const size_t nEncoding = strBody.find("encoding");
        if (nEncoding != std::string::npos)
        {
            size_t i = strBody.find_first_of("\"'", nEncoding);
            // The value ends at the same kind of quote that opened it. A missing opening quote
            // passes npos on to j, so one test covers both. In encoding="utf-8" the text between i
            // and j is utf-8.
            const size_t j = i == std::string::npos ? i : strBody.find(strBody[i], i + 1);
            if (j == std::string::npos)
            {
                Fail("the XML declaration's encoding has no value in quotes");
                return FALSE;
            }
            std::string strEncoding = strBody.substr(i + 1, j - i - 1);
            // Encoding names ignore case, so they are compared in capitals; the message below
            // still shows the spelling of the document.
            for (char& c : strEncoding)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            if (strEncoding != "UTF-8" && strEncoding != "UTF8" && strEncoding != "UTF-16" &&
                strEncoding != "US-ASCII" && strEncoding != "ASCII")
            {
                Fail("the encoding " + strBody.substr(i + 1, j - i - 1) + " is not read (only UTF-8 and UTF-16)");
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CXmlReader::SkipDoctype()
{
    // m_p is after "<!DOCTYPE".
    char cQuote = 0;
    // The quotes are tracked because a '>' or '[' inside a quoted identifier neither ends the
    // declaration nor opens a list of declarations.
    while (m_p < m_pEnd)
    {
        const char c = *m_p;
        if (cQuote != 0)
        {
            if (c == cQuote)
                cQuote = 0;
        }
        else if (c == '"' || c == '\'')
            cQuote = c;
        else if (c == '[')
        {
            Fail("a document type with declarations is not read");
            return FALSE;
        }
        else if (c == '>')
        {
            m_p++;
            return TRUE;
        }
        std::string ignored;
        if (!AppendChar(ignored))
            return FALSE;
    }
    Fail("the file ends inside the document type declaration");
    return FALSE;
}

// Nothing is decoded here: '<' and '&' stand for themselves. Line ends still become line feeds
// through AppendChar, and the text is added behind what rOut already holds.
BOOL CXmlReader::ReadCData(std::string& rOut)
{
    // m_p is after "<![CDATA[".
    while (m_p < m_pEnd)
    {
        if (StartsWith("]]>"))
        {
            m_p += 3;
            return TRUE;
        }
        if (!AppendChar(rOut))
            return FALSE;
    }
    Fail("the file ends inside a CDATA section");
    return FALSE;
}

CXmlReader::Token CXmlReader::ReadStartTag()
{
    // m_p is after '<'.
    if (!ReadName(m_strName))
        return Fail("a '<' that starts no tag (write it as &lt;)");
    // Once the root is closed the stack is empty again, and only m_bRootSeen tells this from the
    // start of the document.
    if (m_stack.empty() && m_bRootSeen)
        return Fail("a second root element <" + m_strName + ">");
    // The attributes' strings are kept from tag to tag: most values then need no block of memory of
    // their own (threads reading parts of a document would wait on each other where the heap has one lock).
    m_nAttributes = 0;
    for (;;)
    {
        // Remembered to see whether SkipBlanks moved: in a="1"b="2" it does not before b, which is
        // an error.
        const char* pBefore = m_p;
        SkipBlanks();
        if (m_p >= m_pEnd)
            return Fail("the file ends inside the tag <" + m_strName + ">");
        // Tested before the missing blank, since neither <a> nor <a/> needs one in front of its
        // end.
        if (*m_p == '>' || StartsWith("/>"))
            break;
        if (m_p == pBefore)
            return Fail("the tag <" + m_strName + "> needs a blank before each attribute");
        // The vector only grows, and before the references below are taken, because growing may
        // move its items.
        if (m_nAttributes == m_attributes.size())
            m_attributes.emplace_back();
        std::string& strAttribute = m_attributes[m_nAttributes].first;
        std::string& strValue = m_attributes[m_nAttributes].second;
        // The string may still hold the value of an earlier tag, and the loop below only appends.
        strValue.clear();
        if (!ReadName(strAttribute))
            return Fail("the tag <" + m_strName + "> holds something that is no attribute");
        SkipBlanks();
        if (m_p >= m_pEnd)
            return Fail("the file ends inside the tag <" + m_strName + ">");
        if (*m_p != '=')
            return Fail("the attribute " + strAttribute + " has no value");
        m_p++;
        SkipBlanks();
        if (m_p >= m_pEnd)
            return Fail("the file ends inside the tag <" + m_strName + ">");
        if (*m_p != '"' && *m_p != '\'')
            return Fail("the value of the attribute " + strAttribute + " is not in quotes");
        const char cQuote = *m_p++;
        for (;;)
        {
            if (m_p >= m_pEnd)
                return Fail("the file ends inside the value of the attribute " + strAttribute);
            const char c = *m_p;
            if (c == cQuote)
            {
                m_p++;
                break;
            }
            if (c == '<')
                return Fail("a '<' inside the value of the attribute " + strAttribute);
            if (c == '&')
            {
                if (!AppendReference(strValue))
                    return tokenError;
                continue;
            }
            // A run of printable ASCII goes over whole.
            const char* q = m_p;
            while (q < m_pEnd && kPlain.value[static_cast<unsigned char>(*q)] != 0)
                q++;
            if (q > m_p)
            {
                strValue.append(m_p, static_cast<size_t>(q - m_p));
                m_p = q;
                continue;
            }
            // The old size shows whether one byte was added. A line end written as CR LF arrives
            // as one line feed and so becomes one space.
            const size_t nBefore = strValue.size();
            if (!AppendChar(strValue))
                return tokenError;
            // Blanks of a value read as spaces; a reference keeps its character.
            if (strValue.size() == nBefore + 1 && (strValue[nBefore] == '\t' || strValue[nBefore] == '\n'))
                strValue[nBefore] = ' ';
        }
        // The new attribute is not counted yet, so it is compared only with those before it.
        for (size_t i = 0; i < m_nAttributes; i++)
            if (m_attributes[i].first == strAttribute)
                return Fail("the attribute " + strAttribute + " is given twice");
        m_nAttributes++;
    }
    m_bRootSeen = TRUE;
    // An empty element is not put on the stack. Its end is owed instead: the following Next
    // returns tokenEnd, so callers treat <a/> like <a></a>. The loop stopped at '>' or "/>", hence
    // the two bytes.
    if (*m_p == '/')
    {
        m_p += 2;
        m_bPendingEnd = TRUE;
    }
    else
    {
        m_p++;
        m_stack.push_back(m_strName);
    }
    return tokenStart;
}

CXmlReader::Token CXmlReader::ReadEndTag()
{
    // m_p is after "</".
    std::string strName;
    if (!ReadName(strName))
        return Fail("an end tag without a name");
    SkipBlanks();
    if (m_p >= m_pEnd)
        return Fail("the file ends inside the end tag </" + strName + ">");
    if (*m_p != '>')
        return Fail("the end tag </" + strName + "> is not closed by '>'");
    m_p++;
    if (m_stack.empty())
        return Fail("the end tag </" + strName + "> closes no element");
    // Full names are compared, prefix included, although callers usually ask for the local name
    // only.
    if (m_stack.back() != strName)
        return Fail("the end tag </" + strName + "> does not match <" + m_stack.back() + ">");
    // When tokenEnd is returned, the element is already off the stack and its parent is the
    // innermost open one.
    m_stack.pop_back();
    // Gives callers the name of the element that ended; until here m_strName is that of the last
    // tag read, perhaps a child.
    m_strName = strName;
    return tokenEnd;
}

// Collects text until a tag, a processing instruction or a document type, and returns it with m_p
// still at that '<', so the following call goes on from there. References and CDATA sections are
// joined and comments dropped: a<!--x-->b&amp;c gives the one text "ab&c".
CXmlReader::Token CXmlReader::Next()
{
    // An error is final: no later call reads on from a half-read place.
    if (m_bFailed)
        return tokenError;
    // The end owed for an empty element. Nothing was read since its start tag, so m_strName still
    // names it.
    if (m_bPendingEnd)
    {
        m_bPendingEnd = FALSE;
        return tokenEnd;
    }
    m_strText.clear();
    m_nTokenLine = m_nLine;
    BOOL bText = FALSE;
    while (m_p < m_pEnd)
    {
        // Most markup is a tag: only "<!" and "<?" need the longer looks.
        if (*m_p == '<' && m_pEnd - m_p >= 2 && m_p[1] != '!' && m_p[1] != '?')
        {
            // A text that came out empty, as from an empty CDATA section, gives no token.
            if (bText && !m_strText.empty())
                return tokenText;
            // Blanks outside the root may have moved the line on, so the tag gets the line where
            // it begins.
            m_nTokenLine = m_nLine;
            if (m_p[1] == '/')
            {
                m_p += 2;
                return ReadEndTag();
            }
            m_p++;
            return ReadStartTag();
        }
        if (*m_p == '<')
        {
            if (StartsWith("<![CDATA["))
            {
                if (m_stack.empty())
                    return Fail("a CDATA section outside the root element");
                m_p += 9;
                if (!ReadCData(m_strText))
                    return tokenError;
                bText = TRUE;
                continue;
            }
            if (StartsWith("<!--"))
            {
                m_p += 4;
                if (!SkipComment())
                    return tokenError;
                continue;
            }
            // Unlike a comment, an instruction ends the text before it: a<?x?>b comes as two
            // texts, which ReadElementText joins again.
            if (bText && !m_strText.empty())
                return tokenText;
            m_nTokenLine = m_nLine;
            if (StartsWith("<?"))
            {
                m_p += 2;
                if (!SkipProcessingInstruction())
                    return tokenError;
                continue;
            }
            if (StartsWith("<!DOCTYPE"))
            {
                if (m_bRootSeen)
                    return Fail("a document type declaration after the root element");
                m_p += 9;
                if (!SkipDoctype())
                    return tokenError;
                continue;
            }
            if (StartsWith("</"))
            {
                m_p += 2;
                return ReadEndTag();
            }
            // What gets here is a lone '<' at the end of the data or an unknown "<!". No name
            // follows in either case, so ReadStartTag reports it.
            m_p++;
            return ReadStartTag();
        }
        if (m_stack.empty())
        {
            // Outside the root only blanks.
            if (!IsBlank(*m_p))
                return Fail(m_bRootSeen ? "text after the root element" : "text before the root element");
            SkipBlanks();
            continue;
        }
        if (*m_p == '&')
        {
            if (!AppendReference(m_strText))
                return tokenError;
        }
        else
        {
            // A run of ASCII that needs no look of its own goes over whole.
            const char* q = m_p;
            int nLines = 0;
            for (unsigned char nKind; q < m_pEnd && (nKind = kPlain.text[static_cast<unsigned char>(*q)]) != 0; q++)
                nLines += nKind >> 1;
            // Without a plain run, the byte at m_p needs AppendChar, or is a '<' or '&' for the
            // next turn of the loop; an empty run must not continue, or the loop would not move.
            if (q > m_p)
            {
                m_strText.append(m_p, static_cast<size_t>(q - m_p));
                m_nLine += nLines;
                m_p = q;
                bText = TRUE;
                continue;
            }
            // '>' is not in the plain table just so that it stops here, where the two characters
            // before it can be seen. Any other '>' is ordinary text.
            if (*m_p == '>' && m_strText.size() >= 2 && m_strText.compare(m_strText.size() - 2, 2, "]]") == 0)
                return Fail("']]>' in text");
            if (!AppendChar(m_strText))
                return tokenError;
        }
        bText = TRUE;
    }
    // The data of a part may end in text, such as the blanks between two units. It is returned
    // first; the following call finds nothing left and decides how the data ended.
    if (bText && !m_strText.empty() && !m_stack.empty())
        return tokenText;
    // Must come before the cut-off test, as a part ends with elements still open.
    if (m_bPartEnd && m_stack == m_partEnd)
        return tokenDone;
    if (!m_stack.empty())
        return Fail("the file ends inside the element <" + m_stack.back() + "> (it is cut off)");
    if (!m_bRootSeen)
        return Fail("the file holds no element");
    return tokenDone;
}

// To be called right after the element's tokenStart; nOpen counts that element already. Text is
// added behind what rText holds, so callers clear it when needed. Inner tags are dropped and their
// text kept: a<b>c</b> gives "ac". An empty element adds nothing, as its owed end comes at once.
// Afterwards the element's end is consumed, and inner elements may have replaced the attributes.
BOOL CXmlReader::ReadElementText(std::string& rText)
{
    const size_t nDepth = m_stack.size() + (m_bPendingEnd ? 1 : 0);
    int nOpen = 1;
    for (;;)
    {
        const Token token = Next();
        // FALSE in both cases: an error is already recorded, and for tokenDone the call of Fail
        // records one and returns tokenError.
        if (token == tokenError || token == tokenDone)
            return token != tokenError && Fail("the file ends inside an element") != tokenError;
        if (token == tokenText)
            rText += m_strText;
        else if (token == tokenStart)
            nOpen++;
        else if (token == tokenEnd && --nOpen == 0)
            return TRUE;
        (void)nDepth;
    }
}

// Reads through the element's own end tag, so the following Next returns what comes after it. The
// content is still checked, and an error inside a skipped element makes the whole document fail.
BOOL CXmlReader::SkipElement()
{
    std::string ignored;
    return ReadElementText(ignored);
}
