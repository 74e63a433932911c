// CCheckJson: JSON strings from ANSI and from file names, the entries' texts from a second walk of the
// file, and the objects of the array.
#include "cli/CCheckJson.h"

#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"
#include "framework/base/CodePage.h"

#include <stdio.h>
#include <string.h>

namespace
{

// Appends one character of a JSON string's inside, escaped when it must be.
void AppendEscaped(std::string& rOut, UINT c)
{
    switch (c)
    {
    case '"':
        rOut += "\\\"";
        return;
    case '\\':
        rOut += "\\\\";
        return;
    case '\n':
        rOut += "\\n";
        return;
    case '\r':
        rOut += "\\r";
        return;
    case '\t':
        rOut += "\\t";
        return;
    }
    if (c < 0x20 || c == 0x7F)
    {
        char buffer[16];
        snprintf(buffer, sizeof(buffer), "\\u%04x", c);
        rOut += buffer;
        return;
    }
    AppendUtf8(rOut, c);
}

// Appends UTF-16 text, a surrogate pair as its one character (a lone surrogate becomes U+FFFD).
void AppendWide(std::string& rOut, const CWideString& wide)
{
    for (size_t i = 0; i < wide.size(); i++)
    {
        UINT c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        AppendEscaped(rOut, c);
    }
}

#ifndef _WIN32
// The length of the UTF-8 character at p (at most n bytes), or 0 when the bytes are none.
int Utf8Length(const unsigned char* p, int n)
{
    const unsigned c = p[0];
    int nLength;
    unsigned nMin;
    if (c >= 0xC2 && c <= 0xDF)
        nLength = 2, nMin = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        nLength = 3, nMin = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        nLength = 4, nMin = 0x10000;
    else
        return 0;
    if (nLength > n)
        return 0;
    unsigned nCode = c & (0x3F >> (nLength - 1));
    for (int i = 1; i < nLength; i++)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return 0;
    return nLength;
}
#endif

} // namespace

void CCheckJson::AppendAnsiString(std::string& rOut, const char* pText, int nLength)
{
    rOut += '"';
    for (int i = 0; i < nLength; i++)
    {
        if (static_cast<unsigned char>(pText[i]) >= 0x80)
        {
            // The rest converted as a whole, so that a character of two bytes stays one.
            AppendWide(rOut, AnsiToWide(pText + i, nLength - i));
            break;
        }
        AppendEscaped(rOut, static_cast<unsigned char>(pText[i]));
    }
    rOut += '"';
}

void CCheckJson::AppendFileName(std::string& rOut, LPCSTR lpszName)
{
    const int nLength = static_cast<int>(strlen(lpszName));
#ifdef _WIN32
    AppendAnsiString(rOut, lpszName, nLength);
#else
    rOut += '"';
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszName);
    for (int i = 0; i < nLength;)
    {
        if (p[i] < 0x80)
        {
            AppendEscaped(rOut, p[i++]);
            continue;
        }
        const int nUtf8 = Utf8Length(p + i, nLength - i);
        if (nUtf8 > 0)
        {
            rOut.append(lpszName + i, static_cast<size_t>(nUtf8));
            i += nUtf8;
        }
        else
            AppendWide(rOut, AnsiToWide(lpszName + i++, 1));
    }
    rOut += '"';
#endif
}

BOOL CCheckJson::ReadTexts(LPCSTR lpszPath, std::vector<CEntryTexts>& rEntries)
{
    if (rEntries.empty())
        return TRUE;
    CString strLanguage, strAuthor, strNote, strPath;
    if (!CDictionary::ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
        return FALSE;
    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;
    // The walk of the check: source texts without their leading blanks, a comment line no translation.
    CEntryWalker walker(file);
    size_t nNext = 0;
    while (nNext < rEntries.size() && walker.NextSource())
    {
        const int nLine = walker.GetSourceLine();
        if (nLine > rEntries[nNext].nLine)
            break;
        const BOOL bWanted = nLine == rEntries[nNext].nLine;
        CString strSource; // the walker's buffer holds it only until the next line
        if (bWanted)
            strSource = CString(walker.GetSource(), walker.GetSourceLength());
        // The line after a source text is its translation, whatever it holds.
        if (!walker.NextTranslation())
            break;
        if (!bWanted)
            continue;
        CEntryTexts& entry = rEntries[nNext++];
        entry.strSource = strSource;
        entry.strTranslation = CString(walker.GetLine(), walker.GetTranslationLength());
    }
    file.Close();
    return nNext == rEntries.size();
}

void CCheckJson::AppendProblem(std::string& rOut, LPCSTR lpszShown, const CEntryProblem& problem,
                               const CEntryTexts& texts)
{
    const CCheckRuleInfo& rule = CTranslationCheck::GetRule(problem.nRule);
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "%d", problem.nLine);
    rOut += "{\"file\": ";
    AppendFileName(rOut, lpszShown);
    rOut += ", \"line\": ";
    rOut += buffer;
    rOut += rule.nSeverity == CHECK_ERROR ? ", \"severity\": \"error\"" : ", \"severity\": \"warning\"";
    rOut += ", \"code\": ";
    AppendAnsiString(rOut, rule.lpszCode, static_cast<int>(strlen(rule.lpszCode)));
    rOut += ", \"message\": ";
    AppendAnsiString(rOut, problem.strMessage, problem.strMessage.GetLength());
    rOut += ", \"source\": ";
    AppendAnsiString(rOut, texts.strSource, texts.strSource.GetLength());
    rOut += ", \"translation\": ";
    AppendAnsiString(rOut, texts.strTranslation, texts.strTranslation.GetLength());
    rOut += '}';
}
