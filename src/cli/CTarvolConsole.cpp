// CTarvolConsole: writes to the standard streams; dictionary texts reach a terminal in its encoding.
#include "cli/CTarvolConsole.h"

#include <string.h>

#ifndef _WIN32
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <unistd.h>
#endif

namespace
{

#ifdef _WIN32
// Writes to the console window with its own Unicode call when the stream is one (the console's code page
// would garble the ANSI bytes); FALSE when it is a file or a pipe.
BOOL WriteToConsole(FILE* pStream, LPCSTR lpszText, UINT nCodePage)
{
    DWORD nStd = pStream == stdout ? STD_OUTPUT_HANDLE : pStream == stderr ? STD_ERROR_HANDLE : 0;
    if (nStd == 0)
        return FALSE;
    HANDLE hConsole = ::GetStdHandle(nStd);
    DWORD dwMode;
    if (hConsole == NULL || hConsole == INVALID_HANDLE_VALUE || !::GetConsoleMode(hConsole, &dwMode))
        return FALSE;
    int nLength = static_cast<int>(strlen(lpszText));
    if (nLength == 0)
        return TRUE;
    int nWide = ::MultiByteToWideChar(nCodePage, 0, lpszText, nLength, NULL, 0);
    if (nWide <= 0)
        return FALSE;
    WCHAR* pWide = new WCHAR[nWide];
    ::MultiByteToWideChar(nCodePage, 0, lpszText, nLength, pWide, nWide);
    fflush(pStream);
    DWORD dwWritten = 0;
    BOOL bOk = TRUE;
    for (int nDone = 0; bOk && nDone < nWide; nDone += static_cast<int>(dwWritten))
        bOk = ::WriteConsoleW(hConsole, pWide + nDone, static_cast<DWORD>(nWide - nDone), &dwWritten, NULL) &&
              dwWritten > 0;
    delete[] pWide;
    return bOk;
}
#endif

} // namespace

CTarvolConsole::CTarvolConsole(FILE* pOut, FILE* pErr)
    : m_pOut(pOut), m_pErr(pErr)
#ifndef _WIN32
      ,
      m_nOutTerminal(-1)
#endif
{
}

CTarvolConsole::~CTarvolConsole()
{
}

void CTarvolConsole::Write(FILE* pStream, LPCSTR lpszText, UINT nCodePage)
{
#ifdef _WIN32
    if (WriteToConsole(pStream, lpszText, nCodePage))
        return;
#else
    (void)nCodePage;
#endif
    fputs(lpszText, pStream);
}

void CTarvolConsole::Out(LPCSTR lpszText)
{
    Write(m_pOut, lpszText);
}

void CTarvolConsole::OutUtf8(LPCSTR lpszText)
{
    Write(m_pOut, lpszText, CP_UTF8);
}

void CTarvolConsole::Err(LPCSTR lpszText)
{
    // Keep the order of the two streams when both go to one terminal or file.
    fflush(m_pOut);
    Write(m_pErr, lpszText);
    fflush(m_pErr);
}

#ifdef _WIN32

CString CTarvolConsole::Text(LPCSTR lpszAnsi)
{
    return CString(lpszAnsi); // a console gets Unicode from Out
}

#else

CString CTarvolConsole::Text(LPCSTR lpszAnsi)
{
    if (m_nOutTerminal < 0)
    {
        m_nOutTerminal = isatty(fileno(m_pOut)) ? 1 : 0;
        if (m_nOutTerminal)
        {
            // The user's charset, without changing this program's own locale.
            locale_t hLocale = newlocale(LC_CTYPE_MASK, "", (locale_t)0);
            if (hLocale != (locale_t)0)
            {
                m_strCharset = nl_langinfo_l(CODESET, hLocale);
                freelocale(hLocale);
            }
            if (m_strCharset.CompareNoCase("CP1252") == 0 || m_strCharset.CompareNoCase("WINDOWS-1252") == 0)
                m_strCharset.Empty();
        }
    }
    if (!m_nOutTerminal || m_strCharset.IsEmpty())
        return CString(lpszAnsi);
    return ConvertAnsi(lpszAnsi, m_strCharset);
}

CString CTarvolConsole::ConvertAnsi(LPCSTR lpszAnsi, LPCSTR lpszCharset)
{
    const int nLength = lpszAnsi != NULL ? static_cast<int>(strlen(lpszAnsi)) : 0;
    BOOL bAscii = TRUE;
    for (int i = 0; i < nLength && bAscii; i++)
        bAscii = static_cast<unsigned char>(lpszAnsi[i]) < 0x80;
    if (bAscii)
        return CString(lpszAnsi, nLength);

    CString strOut;
    if (strcasecmp(lpszCharset, "UTF-8") == 0 || strcasecmp(lpszCharset, "UTF8") == 0)
    {
        int nWide = MultiByteToWideChar(1252, 0, lpszAnsi, nLength, NULL, 0);
        WCHAR* pWide = new WCHAR[nWide];
        MultiByteToWideChar(1252, 0, lpszAnsi, nLength, pWide, nWide);
        int nBytes = WideCharToMultiByte(CP_UTF8, 0, pWide, nWide, NULL, 0, NULL, NULL);
        char* pOut = strOut.GetBuffer(nBytes);
        WideCharToMultiByte(CP_UTF8, 0, pWide, nWide, pOut, nBytes, NULL, NULL);
        strOut.ReleaseBuffer(nBytes);
        delete[] pWide;
        return strOut;
    }

    CString strTo = CString(lpszCharset) + "//TRANSLIT";
    iconv_t hConvert = iconv_open(strTo, "CP1252");
    if (hConvert == (iconv_t)-1)
    {
        // No converter: what is not ASCII is unknown.
        for (int i = 0; i < nLength; i++)
            strOut += static_cast<unsigned char>(lpszAnsi[i]) < 0x80 ? lpszAnsi[i] : '?';
        return strOut;
    }
    char* pIn = const_cast<char*>(lpszAnsi);
    size_t nIn = static_cast<size_t>(nLength);
    char buffer[256];
    while (nIn > 0)
    {
        char* pOut = buffer;
        size_t nRoom = sizeof(buffer);
        size_t nResult = iconv(hConvert, &pIn, &nIn, &pOut, &nRoom);
        strOut.Append(buffer, static_cast<int>(pOut - buffer));
        if (nResult == (size_t)-1 && errno != E2BIG)
        {
            // A character with no likeness in the charset.
            strOut += '?';
            pIn++;
            nIn--;
        }
    }
    iconv_close(hConvert);
    return strOut;
}

#endif
