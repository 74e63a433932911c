// CDictionary::ScanFile: adds the texts marked "${...}" in one text file as new, untranslated entries.
#include "dictionary/CDictionary.h"
#include "scan/CScanPrompt.h"

#include <string.h>

namespace
{

// Asks one scanner message; TRUE when the user chose OK.
BOOL AskScanMessage(ScanMessageKind nKind, LPCSTR lpszPath, int nLine)
{
    CScanMessage msg;
    CScanPrompt::MakeMessage(nKind, lpszPath, nLine, msg);
    return CScanPrompt::GetCurrent().Ask(msg) == IDOK;
}

inline BOOL IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The marker text from pBegin to pEnd, every run of quote characters collapsed to one.
void MakeMarkerText(const char* pBegin, const char* pEnd, CString& rText)
{
    const char* pQuotes = static_cast<const char*>(memchr(pBegin, '"', pEnd - pBegin));
    if (pQuotes == NULL || pQuotes + 1 >= pEnd)
    {
        rText = CString(pBegin, (int)(pEnd - pBegin));
        return;
    }
    char* pOut = rText.GetBuffer((int)(pEnd - pBegin));
    int nOut = 0;
    for (const char* p = pBegin; p < pEnd; ++p)
    {
        if (*p == '"' && nOut > 0 && pOut[nOut - 1] == '"')
            continue;
        pOut[nOut++] = *p;
    }
    rText.ReleaseBuffer(nOut);
}

// Hands out a file as text in the pieces CStdioFile::ReadString(buffer, 2047) returns in text
// mode: up to and with the next '\n' (a CR LF pair read as '\n'), at most 2046 bytes. It reads whole
// blocks, so that lines without a '$' are passed over without being copied.
class CPieceReader
{
public:
    enum { MAX_PIECE = 2046 };

    explicit CPieceReader(CFile& file) : m_file(file), m_nLength(0), m_nPos(0), m_bEnd(FALSE) {}

    // The next piece (not terminated); FALSE at the end of the file.
    BOOL Next(char*& rpPiece, int& rnLength)
    {
        for (;;)
        {
            const int nAvail = m_nLength - m_nPos;
            char* pStart = m_buffer + m_nPos;
            // 2047 bytes ending in CR LF are 2046 bytes of text.
            const int nLimit = nAvail < MAX_PIECE + 1 ? nAvail : MAX_PIECE + 1;
            const char* pLF = static_cast<const char*>(memchr(pStart, '\n', nLimit));
            int nPiece = 0; // bytes of text handed out
            int nUsed = 0;  // bytes of the file they take
            if (pLF != NULL)
            {
                const int nLF = (int)(pLF - pStart);
                if (nLF > 0 && pStart[nLF - 1] == '\r')
                {
                    pStart[nLF - 1] = '\n';
                    nPiece = nLF;
                    nUsed = nLF + 1;
                }
                else if (nLF < MAX_PIECE)
                    nPiece = nUsed = nLF + 1;
                else
                    nPiece = nUsed = MAX_PIECE;
            }
            else if (nAvail > MAX_PIECE || (m_bEnd && nAvail > 0))
                nPiece = nUsed = nAvail < MAX_PIECE ? nAvail : MAX_PIECE;
            else if (m_bEnd)
                return FALSE;
            if (nPiece > 0)
            {
                rpPiece = pStart;
                rnLength = nPiece;
                m_nPos += nUsed;
                return TRUE;
            }
            memmove(m_buffer, pStart, nAvail);
            m_nPos = 0;
            m_nLength = nAvail;
            UINT nRead = m_file.Read(m_buffer + m_nLength, (UINT)(sizeof(m_buffer) - m_nLength));
            if (nRead == 0)
                m_bEnd = TRUE;
            m_nLength += (int)nRead;
        }
    }

private:
    CFile& m_file;      // not owned
    int m_nLength;      // bytes in the buffer
    int m_nPos;         // start of the next piece
    BOOL m_bEnd;
    char m_buffer[64 * 1024];
};

} // namespace

BOOL CDictionary::ScanFile(LPCSTR lpszPath)
{
    // Read unbuffered: the piece reader does its own buffering and the text mode's CR LF rule.
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::modeNoInherit))
        return FALSE;

    CPieceReader reader(file);
    char szLine[2048];
    CString strText;
    char* pPiece;
    int nPiece;
    for (int nLine = 1; reader.Next(pPiece, nPiece); ++nLine)
    {
        if (memchr(pPiece, '$', nPiece) == NULL)
            continue;
        memcpy(szLine, pPiece, nPiece);
        szLine[nPiece] = '\0';
        const char* pOpen = strstr(szLine, "${");
        while (pOpen != NULL)
        {
            const char* pRest = pOpen + 2;
            for (int nPass = 0; nPass < 2; ++nPass)
            {
                if (*pRest == ' ')
                {
                    ++pRest;
                    if (!AskScanMessage(SCAN_LEADING_BLANKS, lpszPath, nLine))
                        return TRUE;
                    while (*pRest == ' ')
                        ++pRest;
                }
                if (nPass == 0 && *pRest == '^')
                    ++pRest;
            }

            const char* pClose = strchr(pRest, '}');
            if (pClose == NULL)
            {
                AskScanMessage(SCAN_NO_CLOSING_BRACE, lpszPath, nLine);
                break;
            }
            const char* pEnd = static_cast<const char*>(memchr(pRest, '@', pClose - pRest));
            if (pEnd == NULL)
                pEnd = pClose;
            if (pEnd > pRest && pEnd[-1] == ' ')
            {
                if (!AskScanMessage(SCAN_TRAILING_BLANKS, lpszPath, nLine))
                    return TRUE;
                while (pEnd > pRest && IsWhiteSpace(pEnd[-1]))
                    --pEnd;
            }
            if (pEnd > pRest)
            {
                MakeMarkerText(pRest, pEnd, strText);
                AppendEntry(strText);
            }
            pOpen = strstr(pClose + 1, "${");
        }
    }
    return TRUE;
}
