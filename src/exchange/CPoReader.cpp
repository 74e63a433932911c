// CPoReader: keywords, quoted strings with their escapes, flags, the header's fields and its charset.
#include "exchange/CPoReader.h"

#include "exchange/CExchangeText.h"
#include "exchange/ExchangeSinks.h"
#include "exchange/ExchangeThreads.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace
{

// One catalogue entry as it is being read.
struct CPoEntry
{
    // The strings hold the bytes after unescaping, still in the catalogue's charset; Finish and
    // ReadHeader convert them.
    std::string strContext, strId, strPlural, strTranslation;
    std::string strComments; // translator comments, one line each
    // The flags tell a keyword with an empty string from one that is absent: an entry with msgctxt
    // "" and msgid "" is not the header.
    BOOL bContext = FALSE, bId = FALSE, bPlural = FALSE, bTranslation = FALSE, bFuzzy = FALSE;
    int nLine = 0;       // the line of msgid
    int nFirstLine = 0;  // the line of the entry's first keyword
    // Flags and comments do not count, so an entry that has only these is still open for the
    // msgctxt or msgid that follows them.
    BOOL IsEmpty() const { return !bContext && !bId && !bPlural && !bTranslation; }
    // Empty again, keeping the strings' buffers for the next entry.
    void Reset()
    {
        strContext.clear(), strId.clear(), strPlural.clear(), strTranslation.clear(), strComments.clear();
        bContext = bId = bPlural = bTranslation = bFuzzy = FALSE;
        nLine = nFirstLine = 0;
    }
};

// Reads line by line into one CPoEntry and hands each finished entry to the sink. An entry has no
// end mark of its own: it is finished when a comment, the next msgctxt or msgid, or the end of the
// data follows its msgstr.
class CPoParser
{
public:
    // bFileStart: the data is the file's beginning (where a byte order mark may stand).
    CPoParser(const char* pData, size_t nLength, BOOL bFileStart, exchange_detail::CEntrySink& sink, CExchangeReport& report)
        : m_p(pData), m_pEnd(pData + nLength), m_sink(sink), m_report(report)
    {
        // The mark is skipped because its bytes would otherwise be taken as the start of the first
        // keyword.
        if (bFileStart && nLength >= 3 && memcmp(pData, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
    }

    // What a part of a file read alone leaves for the parts after it to know.
    int GetLines() const { return m_nLine; }
    // ReadInParts needs this because a header outside the first part could change how the entries
    // after it are read.
    int GetHeaders() const { return m_nHeaders; }
    BOOL IsLatin1() const { return m_bLatin1; }
    // Flags or comments at the end that belong to an entry still to come.
    BOOL HasPendingNotes() const { return m_bPendingNotes; }

    // Stops at the first error with FALSE, its line and reason in the report; entries added before
    // it stay in the sink.
    BOOL Run()
    {
        CPoEntry entry;
        // Points into entry or at m_strIgnored. NULL after a blank line or a comment, so a string
        // on the next line is an error there.
        std::string* pString = NULL; // where continuation strings go
        BOOL bHeaderSeen = FALSE;
        while (m_p < m_pEnd)
        {
            const char* pEol = static_cast<const char*>(memchr(m_p, '\n', static_cast<size_t>(m_pEnd - m_p)));
            const char* pLineEnd = pEol != NULL ? pEol : m_pEnd;
            // Counted before the line is looked at, so the first line is 1 and Fail can use the
            // number as it stands.
            m_nLine++;
            const char* p = m_p;
            const char* e = pLineEnd;
            // Moved to the next line at once, so that each continue below goes on with a new line.
            m_p = pEol != NULL ? pEol + 1 : m_pEnd;
            if (e > p && e[-1] == '\r')
                e--;
            while (p < e && (*p == ' ' || *p == '\t'))
                p++;
            if (p == e)
            {
                // A blank line ends the string but not the entry: a msgstr after it still belongs
                // to the msgid before it.
                pString = NULL;
                continue;
            }
            if (*p == '#')
            {
                // Comments end the strings of a keyword; they belong to the next entry.
                if (entry.bTranslation)
                {
                    // Finished before the comment is read, or a "#, fuzzy" meant for the next
                    // entry would mark this one. A comment between msgid and msgstr finds no
                    // translation yet and stays with its own entry.
                    if (!Finish(entry, bHeaderSeen))
                        return FALSE;
                    entry.Reset();
                }
                pString = NULL;
                if (e - p >= 2 && p[1] == ',')
                {
                    // The flag is only ever set here, so a second flag line without "fuzzy" does
                    // not take it back; Reset does.
                    if (HasFlag(p + 2, e, "fuzzy"))
                        entry.bFuzzy = TRUE;
                }
                else if (e - p == 1 || p[1] == ' ' || p[1] == '\t')
                {
                    const char* q = p + 1;
                    while (q < e && (*q == ' ' || *q == '\t'))
                        q++;
                    // Comment lines are joined by a blank: "# One" and "# Two" give "One Two".
                    if (!entry.strComments.empty())
                        entry.strComments += ' ';
                    entry.strComments.append(q, static_cast<size_t>(e - q));
                }
                continue; // "#~" obsolete entries, "#." "#:" "#|" and the rest are passed over
            }
            if (*p == '"')
            {
                if (pString == NULL)
                    return Fail("a string that follows no keyword");
                // The string goes through m_strPart first, as it does after a keyword, and is then
                // added to what the keyword's earlier lines gave.
                m_strPart.clear();
                if (!ReadString(p, e, m_strPart))
                    return FALSE;
                pString->append(m_strPart);
                continue;
            }
            // A quote ends the keyword too, so msgid"text" without a blank is read like msgid
            // "text".
            const char* pWord = p;
            while (p < e && *p != ' ' && *p != '\t' && *p != '"')
                p++;
            const std::string strKeyword(pWord, static_cast<size_t>(p - pWord));
            while (p < e && (*p == ' ' || *p == '\t'))
                p++;
            if (p >= e || *p != '"')
            {
                // Both cases fail; the test only picks the reason that fits, a known keyword
                // without its string or a line of another kind.
                if (strKeyword == "msgid" || strKeyword == "msgstr" || strKeyword == "msgctxt" ||
                    strKeyword == "msgid_plural" || strKeyword.compare(0, 7, "msgstr[") == 0)
                    return Fail("the keyword " + strKeyword + " has no string after it");
                return Fail("a line that is no keyword, string or comment: '" + strKeyword + "'");
            }
            // Read into m_strPart, not into the entry, because the entry before may still have to
            // be finished and reset. The branches below then swap the text into place, which
            // copies nothing and passes the buffers round.
            m_strPart.clear();
            if (!ReadString(p, e, m_strPart))
                return FALSE;
            std::string& strPart = m_strPart;

            // msgctxt comes first in an entry, so it opens a new one whenever something was read
            // before it. msgid does so only after another msgid or a msgstr; after a msgctxt it
            // continues that entry.
            if (strKeyword == "msgctxt" || (strKeyword == "msgid" && (entry.bId || entry.bTranslation)))
            {
                // A new entry begins: the one before must be complete.
                if (!entry.IsEmpty())
                {
                    // The error is given the line where the incomplete entry began, since the
                    // current line belongs to the next one.
                    if (!entry.bTranslation)
                        return Fail("the entry before has no msgstr", entry.nFirstLine);
                    if (!Finish(entry, bHeaderSeen))
                        return FALSE;
                    entry.Reset();
                }
            }
            if (strKeyword == "msgctxt")
            {
                entry.bContext = TRUE;
                entry.nFirstLine = m_nLine;
                entry.strContext.swap(strPart);
                pString = &entry.strContext;
            }
            else if (strKeyword == "msgid")
            {
                if (entry.bId)
                    return Fail("msgid given twice in one entry");
                entry.bId = TRUE;
                entry.nLine = m_nLine;
                // Still 0 unless a msgctxt came first, whose line then stays the entry's first.
                if (entry.nFirstLine == 0)
                    entry.nFirstLine = m_nLine;
                entry.strId.swap(strPart);
                pString = &entry.strId;
            }
            else if (strKeyword == "msgid_plural")
            {
                // msgid_plural must stand between msgid and the first msgstr, and only once.
                if (!entry.bId || entry.bPlural || entry.bTranslation)
                    return Fail("msgid_plural that follows no msgid");
                entry.bPlural = TRUE;
                entry.strPlural.swap(strPart);
                pString = &entry.strPlural;
            }
            else if (strKeyword == "msgstr")
            {
                if (!entry.bId || entry.bTranslation)
                    return Fail("msgstr that follows no msgid");
                if (entry.bPlural)
                    return Fail("an entry with msgid_plural needs msgstr[0], not msgstr");
                entry.bTranslation = TRUE;
                entry.strTranslation.swap(strPart);
                pString = &entry.strTranslation;
            }
            else if (strKeyword.compare(0, 7, "msgstr[") == 0 && strKeyword.size() > 8 &&
                     strKeyword[strKeyword.size() - 1] == ']')
            {
                // The text between the brackets: "msgstr[0]" has 9 characters, so one is taken
                // from position 7. "msgstr[]" has only 8 and falls through to the unknown
                // keywords.
                const std::string strIndex = strKeyword.substr(7, strKeyword.size() - 8);
                if (strIndex.find_first_not_of("0123456789") != std::string::npos)
                    return Fail("the keyword " + strKeyword + " has no number in its brackets");
                if (!entry.bPlural)
                    return Fail(strKeyword + " in an entry without msgid_plural");
                const int nIndex = atoi(strIndex.c_str());
                // The forms must count up from 0 without gaps. After msgstr[0] the next number is
                // 1, so a second msgstr[0] or a msgstr[2] fails here.
                if (nIndex != m_nNextPlural && !(nIndex == 0 && !entry.bTranslation))
                    return Fail(strKeyword + " out of order");
                if (nIndex == 0)
                {
                    entry.bTranslation = TRUE;
                    entry.strTranslation.swap(strPart);
                    pString = &entry.strTranslation;
                    m_nNextPlural = 1;
                }
                else
                {
                    // The other plural forms are not taken; their strings go nowhere.
                    m_strIgnored = strPart;
                    // Continuation lines of this form need a target as well, or they would fail as
                    // strings without a keyword.
                    pString = &m_strIgnored;
                    m_nNextPlural++;
                }
            }
            else
                return Fail("unknown keyword '" + strKeyword + "'");
        }
        // No later line finishes the last entry, so it is done here.
        if (!entry.IsEmpty())
        {
            if (!entry.bTranslation)
                return Fail("the file ends in an entry without msgstr (it is cut off)", entry.nFirstLine);
            if (!Finish(entry, bHeaderSeen))
                return FALSE;
        }
        else
            m_bPendingNotes = entry.bFuzzy || !entry.strComments.empty();
        return TRUE;
    }

private:
    // Whether the flags from p to e (", "-separated) hold pszFlag.
    static BOOL HasFlag(const char* p, const char* e, const char* pszFlag)
    {
        // The flag must match as a whole: in " c-format, fuzzy" the second pass compares exactly
        // "fuzzy", while "no-fuzzy" differs in length and is no match.
        const size_t nFlag = strlen(pszFlag);
        while (p < e)
        {
            while (p < e && (*p == ' ' || *p == ',' || *p == '\t'))
                p++;
            if (p == e)
                break;
            const char* pEnd = static_cast<const char*>(memchr(p, ',', static_cast<size_t>(e - p)));
            const char* pNext = pEnd != NULL ? pEnd + 1 : e;
            if (pEnd == NULL)
                pEnd = e;
            // Blanks before the comma or at the line's end are not part of the flag.
            while (pEnd > p && (pEnd[-1] == ' ' || pEnd[-1] == '\t'))
                pEnd--;
            if (static_cast<size_t>(pEnd - p) == nFlag && memcmp(p, pszFlag, nFlag) == 0)
                return TRUE;
            p = pNext;
        }
        return FALSE;
    }

    // Returns FALSE so that callers can return its result directly. Without nLine the error is put
    // on the line being read.
    BOOL Fail(const std::string& strReason, int nLine = -1)
    {
        m_report.nErrorLine = nLine < 0 ? m_nLine : nLine;
        m_report.strErrorReason = strReason.c_str();
        return FALSE;
    }

    // Reads the quoted string at p (up to e) into rOut, its escapes as their characters.
    BOOL ReadString(const char* p, const char* e, std::string& rOut)
    {
        // The caller has checked that p stands on a quote. As e is the end of the line, a string
        // cannot run on into the next line.
        p++; // the opening quote
        for (;;)
        {
            // The characters up to the next quote or backslash go over whole.
            const char* pRun = p;
            while (p < e && *p != '"' && *p != '\\')
                p++;
            rOut.append(pRun, static_cast<size_t>(p - pRun));
            if (p >= e)
                return Fail("a string without its closing quote");
            const char c = *p++;
            if (c == '"')
                break;
            // A backslash as the last character of the line has nothing to escape.
            if (p >= e)
                return Fail("a string without its closing quote");
            const char d = *p++;
            switch (d)
            {
            case 'n': rOut += '\n'; break;
            case 't': rOut += '\t'; break;
            case 'r': rOut += '\r'; break;
            case '\\': rOut += '\\'; break;
            case '"': rOut += '"'; break;
            case '\'': rOut += '\''; break;
            case '?': rOut += '?'; break;
            case 'a': rOut += '\a'; break;
            case 'b': rOut += '\b'; break;
            case 'f': rOut += '\f'; break;
            case 'v': rOut += '\v'; break;
            case 'x':
            {
                unsigned nValue = 0;
                int nDigits = 0;
                while (p < e && isxdigit(static_cast<unsigned char>(*p)))
                {
                    const char h = *p++;
                    // In ASCII the digits come before the letters, and setting 0x20 makes a letter
                    // lower case: in \xE9, 'E' gives 14 and '9' gives 9, so the value is 14 * 16 +
                    // 9 = 233.
                    nValue = nValue * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                    // Further hexadecimal digits are refused, not left as text: "\x41B" fails at
                    // the B.
                    if (++nDigits > 2)
                        return Fail("a hexadecimal escape of more than two digits");
                }
                if (nDigits == 0)
                    return Fail("the escape \\x without digits");
                // The escape gives a byte, not a character: in a UTF-8 catalogue, a character
                // beyond ASCII needs an escape for each of its bytes.
                rOut += static_cast<char>(nValue);
                break;
            }
            default:
                if (d >= '0' && d <= '7')
                {
                    unsigned nValue = static_cast<unsigned>(d - '0');
                    // At most two digits after the first: \351 gives 3 * 64 + 5 * 8 + 1 = 233, and
                    // a fourth digit is plain text.
                    for (int i = 0; i < 2 && p < e && *p >= '0' && *p <= '7'; i++)
                        nValue = nValue * 8 + static_cast<unsigned>(*p++ - '0');
                    // Three octal digits reach 511, and \400 is already 256, more than a byte
                    // holds.
                    if (nValue > 0xFF)
                        return Fail("an octal escape beyond \\377");
                    rOut += static_cast<char>(nValue);
                    break;
                }
                return Fail(std::string("the unknown escape \\") + d + " in a string");
            }
        }
        // Only blanks may follow the closing quote, so two strings on one line are an error.
        while (p < e && (*p == ' ' || *p == '\t'))
            p++;
        if (p < e)
            return Fail("text after the closing quote of a string");
        return TRUE;
    }

    // The text of a string as UTF-8, from the catalogue's charset.
    BOOL ToUtf8(const std::string& strText, std::string& rOut)
    {
        if (!m_bLatin1)
        {
            // ASCII is a part of UTF-8, so both go on unchanged.
            rOut = strText;
            return TRUE;
        }
        rOut.clear();
        // In ISO-8859-1 the value of a byte is its Unicode code point, so each byte is one
        // character: 0xE9 becomes the two bytes C3 A9.
        for (char c : strText)
            AppendUtf8(rOut, static_cast<unsigned char>(c));
        return TRUE;
    }

    BOOL ReadHeader(const CPoEntry& entry)
    {
        // "Name: value" lines.
        const std::string& s = entry.strTranslation;
        std::string strLanguage, strTeam, strTranslator, strCharset;
        size_t i = 0;
        while (i < s.size())
        {
            size_t j = s.find('\n', i);
            // The last line may lack its line feed; i then passes the end and the loop stops.
            if (j == std::string::npos)
                j = s.size();
            const std::string strLine = s.substr(i, j - i);
            i = j + 1;
            const size_t nColon = strLine.find(':');
            if (nColon == std::string::npos)
                continue;
            // Field names are compared with their letter case, and a field given twice keeps its
            // last value.
            const std::string strName = strLine.substr(0, nColon);
            size_t k = nColon + 1;
            while (k < strLine.size() && strLine[k] == ' ')
                k++;
            std::string strValue = strLine.substr(k);
            while (!strValue.empty() && (strValue.back() == ' ' || strValue.back() == '\t'))
                strValue.pop_back();
            if (strName == "Language")
                strLanguage = strValue;
            else if (strName == "Language-Team")
                strTeam = strValue;
            else if (strName == "Last-Translator")
                strTranslator = strValue;
            else if (strName == "Content-Type")
            {
                const size_t nCharset = strValue.find("charset=");
                // 8 is the length of "charset=", so "text/plain; charset=UTF-8" gives "UTF-8".
                if (nCharset != std::string::npos)
                    strCharset = strValue.substr(nCharset + 8);
            }
        }
        std::string strUpper = strCharset;
        for (char& c : strUpper)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // Must come before the ToUtf8 calls below, which go by this flag, as does Finish for the
        // entries after the header. No charset, or the placeholder CHARSET, leaves the text to be
        // read as UTF-8.
        if (strUpper == "ISO-8859-1" || strUpper == "LATIN1" || strUpper == "ISO_8859-1")
            m_bLatin1 = TRUE;
        else if (!strUpper.empty() && strUpper != "UTF-8" && strUpper != "UTF8" && strUpper != "ASCII" &&
                 strUpper != "US-ASCII" && strUpper != "CHARSET")
            return Fail("the charset " + strCharset + " is not read (only UTF-8, ASCII and ISO-8859-1)",
                        entry.nLine);

        // The template's placeholders say nothing.
        if (strTeam.compare(0, 8, "LANGUAGE") == 0 || strTeam == "none")
            strTeam.clear();
        if (strTranslator == "FULL NAME <EMAIL@ADDRESS>")
            strTranslator.clear();
        // A team "French <traduc@traduc.org>" names the language; the e-mail address is left out.
        const size_t nMail = strTeam.find('<');
        // Cutting at the '<' leaves "French " with its blank, which the loop below takes off.
        if (nMail != std::string::npos)
            strTeam.erase(nMail);
        while (!strTeam.empty() && strTeam.back() == ' ')
            strTeam.pop_back();
        std::string strComments = entry.strComments;
        std::string strUtf8;
        CLostCharacters lost;
        // The team is preferred and the Language field used only when no team is left: a
        // placeholder team with "Language: fr" gives "fr". strUtf8 serves all three fields in
        // turn, each converted to ANSI before the next overwrites it.
        if (!ToUtf8(strTeam.empty() ? strLanguage : strTeam, strUtf8) ||
            !Utf8ToAnsi(strUtf8.data(), strUtf8.size(), m_report.strLanguage, lost) ||
            !ToUtf8(strTranslator, strUtf8) || !Utf8ToAnsi(strUtf8.data(), strUtf8.size(), m_report.strAuthor, lost) ||
            !ToUtf8(strComments, strUtf8) || !Utf8ToAnsi(strUtf8.data(), strUtf8.size(), m_report.strNote, lost))
            return Fail("the header is not valid UTF-8", entry.nLine);
        m_report.lostProperties.Add(lost);
        return TRUE;
    }

    // Takes a complete entry, either as the header or into the sink. The caller resets the entry
    // afterwards if it reads on.
    BOOL Finish(const CPoEntry& entry, BOOL& rbHeaderSeen)
    {
        // The next entry's plural forms count from 0 again.
        m_nNextPlural = 0;
        // An empty msgid alone marks the header; with a context or a plural it is an ordinary
        // entry.
        if (entry.strId.empty() && !entry.bContext && !entry.bPlural)
        {
            rbHeaderSeen = TRUE;
            m_nHeaders++;
            return ReadHeader(entry);
        }
        // A fuzzy translation is passed on, but not as final.
        const BOOL bFinal = !entry.bFuzzy;
        // The sink gets neither the context nor the plural forms after the first, and this flag
        // tells it that something was left out.
        const BOOL bSimplified = entry.bContext || entry.bPlural;
        BOOL bAdded;
        if (m_bLatin1)
        {
            std::string strSource, strTranslation;
            ToUtf8(entry.strId, strSource);
            ToUtf8(entry.strTranslation, strTranslation);
            bAdded = m_sink.Add(strSource, strTranslation, entry.nLine, bFinal, bSimplified);
        }
        else
            bAdded = m_sink.Add(entry.strId, entry.strTranslation, entry.nLine, bFinal, bSimplified);
        // The line of msgid is given, because the parser may already be at the next entry.
        if (!bAdded)
            return Fail("a string that is not valid UTF-8", entry.nLine);
        return TRUE;
    }

    // The start of the next line to read.
    const char* m_p;
    const char* m_pEnd;
    // Counts from the start of this parser's data; for a later part, ReadInParts adds the lines
    // before it.
    int m_nLine = 0;
    int m_nHeaders = 0;
    BOOL m_bPendingNotes = FALSE;
    // The number the next msgstr[n] must have; 0 until msgstr[0] was read.
    int m_nNextPlural = 0;
    BOOL m_bLatin1 = FALSE;
    std::string m_strIgnored;
    std::string m_strPart; // the first string after a keyword, its buffer kept from line to line
    exchange_detail::CEntrySink& m_sink;            // not owned
    CExchangeReport& m_report;  // not owned
};

// A large catalogue read in parts on several threads: each part begins after a blank line, is read by a
// parser of its own and its entries converted there; the collector takes them in file order. FALSE, with
// the collector and the report untouched, when the parts do not read as the whole file would (a part
// fails, a header or a charset other than UTF-8 would change how later parts read, flags or comments
// stand before a part's end): the caller then reads the file in one piece, which also finds its errors.
BOOL ReadInParts(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport)
{
    // Parts of 4 MB at least: smaller catalogues are read on the calling thread.
    const unsigned nParts = exchange_detail::ThreadCount(nLength, 4 * 1024 * 1024);
    if (nParts < 2)
        return FALSE;
    // The first part begins at 0, with the header if there is one.
    std::vector<size_t> starts(1, 0);
    for (unsigned k = 1; k < nParts; k++)
    {
        // The first blank line from the part's share of the file on.
        size_t i = nLength / nParts * k;
        // A long stretch without blank lines can carry the last start beyond this share; searching
        // from there keeps the starts rising.
        if (i < starts.back())
            i = starts.back();
        size_t nStart = 0;
        while (i < nLength)
        {
            const char* pEol = static_cast<const char*>(memchr(pData + i, '\n', nLength - i));
            if (pEol == NULL)
                break;
            // The first step only leaves the line that i happened to fall into; from then on i is
            // at a line's start, and a line feed there, or after a '\r', means a blank line.
            i = static_cast<size_t>(pEol - pData) + 1;
            size_t j = i;
            if (j < nLength && pData[j] == '\r')
                j++;
            if (j < nLength && pData[j] == '\n')
            {
                nStart = j + 1;
                break;
            }
        }
        // No blank line, or nothing after it: the parts found so far are enough, and the last one
        // takes the rest.
        if (nStart == 0 || nStart >= nLength)
            break;
        starts.push_back(nStart);
    }
    if (starts.size() < 2)
        return FALSE;
    // Closes the list, so that part k is always starts[k] to starts[k + 1].
    starts.push_back(nLength);

    struct CPart
    {
        // Each part has a report of its own, so threads share none and a failed part leaves
        // nothing in the caller's.
        CExchangeReport report;
        BOOL bRead = FALSE;
        int nLines = 0, nHeaders = 0;
        BOOL bLatin1 = FALSE, bPendingNotes = FALSE;
    };
    const size_t n = starts.size() - 1;
    std::vector<CPart> parts(n);
    std::vector<std::vector<CExchangeCandidate>> candidates(n);
    exchange_detail::RunOnThreads(static_cast<unsigned>(n), [&](unsigned k) {
        CPart& part = parts[k];
        // Room for one entry per 64 bytes; the vector still grows if there are more.
        candidates[k].reserve((starts[k + 1] - starts[k]) / 64);
        exchange_detail::CCandidateEntrySink sink(candidates[k]);
        // Only part 0 may skip a byte order mark.
        CPoParser parser(pData + starts[k], starts[k + 1] - starts[k], k == 0, sink, part.report);
        part.bRead = parser.Run();
        part.nLines = parser.GetLines();
        part.nHeaders = parser.GetHeaders();
        part.bLatin1 = parser.IsLatin1();
        part.bPendingNotes = parser.HasPendingNotes();
    });

    for (size_t k = 0; k < n; k++)
    {
        const CPart& part = parts[k];
        // An entry that was cut at a blank line inside it is caught here too: the part before ends
        // without msgstr, or the part after begins with a keyword that needs a msgid.
        if (!part.bRead || (k > 0 && part.nHeaders > 0) || part.bLatin1 || (k + 1 < n && part.bPendingNotes))
            return FALSE;
    }
    // Only part 0 can have had a header, so the other reports hold no properties.
    rReport.strLanguage = parts[0].report.strLanguage;
    rReport.strAuthor = parts[0].report.strAuthor;
    rReport.strNote = parts[0].report.strNote;
    rReport.lostProperties = parts[0].report.lostProperties;
    // The lines before each part: with 100 and 250 lines in the first two, the offsets are 0, 100
    // and 350. Each part but the last ends with a line feed, so no line is counted twice.
    std::vector<int> lineOffsets(n, 0);
    for (size_t k = 1; k < n; k++)
        lineOffsets[k] = lineOffsets[k - 1] + parts[k - 1].nLines;
    // The collector is first touched here, after every check has passed.
    collector.TakeParts(candidates, lineOffsets);
    return TRUE;
}

} // namespace

BOOL CPoReader::Read(const char* pData, size_t nLength, CExchangeCollector& collector, CExchangeReport& rReport)
{
    // FALSE is no error yet. Nothing was added so far, so the whole data can be read again from
    // the start without entries appearing twice.
    if (ReadInParts(pData, nLength, collector, rReport))
        return TRUE;
    exchange_detail::CCollectorEntrySink sink(collector);
    CPoParser parser(pData, nLength, TRUE, sink, rReport);
    return parser.Run();
}
