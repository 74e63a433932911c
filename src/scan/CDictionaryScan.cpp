// CDictionary::ScanFile: adds the texts marked "${...}" in one text file as new, untranslated entries.
#include "dictionary/CDictionary.h"
#include "scan/CScanPrompt.h"
#include "scan/ScanContents.h"

#include <memory>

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
// blocks of an open file, or cuts contents already in memory, so that lines without a '$' are passed
// over without being copied. The pieces depend on the bytes alone, not on where a block ends.
class CPieceReader
{
public:
    enum { MAX_PIECE = 2046, BLOCK = 64 * 1024 };

    explicit CPieceReader(CFile& file)
        : m_pFile(&file), m_block(new char[BLOCK]), m_pBuffer(m_block.get()), m_nLength(0), m_nPos(0),
          m_bEnd(FALSE)
    {
    }
    // Contents in memory: CR LF pairs are rewritten in place.
    CPieceReader(char* pData, size_t nLength)
        : m_pFile(NULL), m_pBuffer(pData), m_nLength(nLength), m_nPos(0), m_bEnd(TRUE)
    {
    }

    // The next piece (not terminated); FALSE at the end of the file.
    BOOL Next(char*& rpPiece, int& rnLength)
    {
        for (;;)
        {
            const size_t nAvail = m_nLength - m_nPos;
            char* pStart = m_pBuffer + m_nPos;
            // 2047 bytes ending in CR LF are 2046 bytes of text.
            const size_t nLimit = nAvail < MAX_PIECE + 1 ? nAvail : MAX_PIECE + 1;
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
                nPiece = nUsed = nAvail < MAX_PIECE ? (int)nAvail : MAX_PIECE;
            else if (m_bEnd || m_pFile == NULL)
                return FALSE;
            if (nPiece > 0)
            {
                rpPiece = pStart;
                rnLength = nPiece;
                m_nPos += nUsed;
                return TRUE;
            }
            memmove(m_pBuffer, pStart, nAvail);
            m_nPos = 0;
            m_nLength = nAvail;
            UINT nRead = m_pFile->Read(m_pBuffer + m_nLength, (UINT)(BLOCK - m_nLength));
            if (nRead == 0)
                m_bEnd = TRUE;
            m_nLength += nRead;
        }
    }

private:
    CFile* m_pFile;                  // not owned; NULL for contents in memory
    std::unique_ptr<char[]> m_block; // the read buffer of a file
    char* m_pBuffer;                 // the bytes being cut: m_block or the contents
    size_t m_nLength;                // bytes in the buffer
    size_t m_nPos;                   // start of the next piece
    BOOL m_bEnd;
};

// Adds the marked texts of the pieces; FALSE when the user ended the file with Cancel.
BOOL ScanPieces(CDictionary& dict, CPieceReader& reader, LPCSTR lpszPath)
{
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
                        return FALSE;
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
                    return FALSE;
                while (pEnd > pRest && IsWhiteSpace(pEnd[-1]))
                    --pEnd;
            }
            if (pEnd > pRest)
            {
                MakeMarkerText(pRest, pEnd, strText);
                dict.AppendEntry(strText);
            }
            pOpen = strstr(pClose + 1, "${");
        }
    }
    return TRUE;
}

} // namespace

BOOL CDictionary::ScanFile(LPCSTR lpszPath)
{
    // Read unbuffered: the piece reader does its own buffering and the text mode's CR LF rule.
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::modeNoInherit))
        return FALSE;
    // Only regular files are read: a named pipe or a device could keep the scan waiting for ever.
    if (!IsRegularFile(file.m_hFile))
        return TRUE;

    CPieceReader reader(file);
    ScanPieces(*this, reader, lpszPath);
    return TRUE;
}

void ScanFileContents(CDictionary& dict, LPCSTR lpszPath, char* pData, size_t nLength)
{
    CPieceReader reader(pData, nLength);
    ScanPieces(dict, reader, lpszPath);
}

BOOL IsRegularFile(HANDLE hFile)
{
    return ::GetFileType(hFile) == FILE_TYPE_DISK;
}
