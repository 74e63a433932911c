// CStdioFile: one buffer for read-ahead or pending output, with CR LF translation in text mode.
#include "framework/base/CStdioFile.h"

#include <stdlib.h>
#include <string.h>

// Puts one heap buffer between callers and CFile, holding either read-ahead or pending output,
// with m_bWriting telling which. PrepareRead and PrepareWrite change direction by flushing the
// output or seeking back over unread bytes, so the handle stands at the caller's position first.
// While output is pending m_nBufLen stays 0, so after a flush the buffer already counts as empty
// read-ahead. Positions and lengths count bytes in the file, CRs included.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile()
    : m_pBuf(NULL), m_nBufSize(0), m_nBufLen(0), m_nBufPos(0), m_bWriting(FALSE), m_bText(TRUE), m_bEOF(FALSE),
      m_bWriteError(FALSE)
{
}

CStdioFile::~CStdioFile()
{
    // Closing must come before the free, because it flushes pending output from m_pBuf.
    if (IsOpen())
        CStdioFile::Close();
    free(m_pBuf);
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (IsOpen())
        return CFile::Open(lpszFileName, nOpenFlags, pError);   // fails and fills pError
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError))
        return FALSE;
    m_bText = (nOpenFlags & typeBinary) == 0;
    UINT nSize = (nOpenFlags & 3) == modeRead ? (UINT)readBufferSize : (UINT)writeBufferSize;
    // The buffer outlives Close, so reopening with the same size reuses it.
    if (m_pBuf == NULL || m_nBufSize != nSize) {
        free(m_pBuf);
        m_pBuf = static_cast<char*>(malloc(nSize));
        m_nBufSize = m_pBuf != NULL ? nSize : 0;
    }
    m_nBufLen = m_nBufPos = 0;
    m_bWriting = FALSE;
    m_bEOF = FALSE;
    m_bWriteError = FALSE;
    if (m_pBuf == NULL) {
        CFile::Close();
        return FALSE;
    }
    return TRUE;
}

// ---- buffer management ----

BOOL CStdioFile::FlushWrite()
{
    if (!m_bWriting)
        return TRUE;
    UINT n = m_nBufPos;
    // The pending state is cleared before the write, so a failed block is dropped and not retried
    // by the next flush; m_bWriteError keeps the failure on record.
    m_nBufPos = 0;
    m_bWriting = FALSE;
    if (n == 0)
        return TRUE;
    if (!CFile::Write(m_pBuf, n)) {
        m_bWriteError = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CStdioFile::DropRead()
{
    if (m_bWriting)
        return TRUE;
    // With 65536 bytes read from the start of the file and 100 handed out, nAhead is 65436 and the
    // handle moves back to offset 100.
    UINT nAhead = m_nBufLen - m_nBufPos;
    m_nBufLen = m_nBufPos = 0;
    m_bEOF = FALSE;
    if (nAhead == 0)
        return TRUE;
    return CFile::Seek(-(LONGLONG)nAhead, current) != (ULONGLONG)-1;
}

BOOL CStdioFile::PrepareRead()
{
    if (!IsOpen() || m_pBuf == NULL)
        return FALSE;
    if (m_bWriting && !FlushWrite())
        return FALSE;
    return TRUE;
}

BOOL CStdioFile::PrepareWrite()
{
    if (!IsOpen() || m_pBuf == NULL)
        return FALSE;
    if (!m_bWriting) {
        if (!DropRead())
            return FALSE;
        m_bWriting = TRUE;
        m_nBufPos = 0;
    }
    return TRUE;
}

BOOL CStdioFile::FillRead()
{
    // After a read that returned nothing, the file is not asked again until a seek or a switch to
    // writing, for example, clears m_bEOF.
    if (m_bEOF)
        return FALSE;
    m_nBufPos = 0;
    m_nBufLen = CFile::Read(m_pBuf, m_nBufSize);
    if (m_nBufLen == 0) {
        m_bEOF = TRUE;
        return FALSE;
    }
    return TRUE;
}

int CStdioFile::GetByte()
{
    if (m_nBufPos == m_nBufLen && !FillRead())
        return -1;
    unsigned char c = (unsigned char)m_pBuf[m_nBufPos++];
    if (c == '\r' && m_bText) {
        // The CR may be the last buffered byte, so a refill may be needed to see what follows; c
        // already holds the CR. At the end of the file the lone CR is returned.
        if (m_nBufPos == m_nBufLen && !FillRead())
            return c;
        if (m_pBuf[m_nBufPos] == '\n') {
            m_nBufPos++;
            return '\n';
        }
    }
    return c;
}

BOOL CStdioFile::PutBytes(const char* p, UINT n)
{
    while (n > 0) {
        if (m_nBufPos == m_nBufSize && !FlushWrite())
            return FALSE;
        // Set on every round because FlushWrite above clears it, and the bytes stored below must
        // count as pending.
        m_bWriting = TRUE;
        // Bypassing the buffer while it holds bytes would put the output out of order. With 100
        // bytes pending in a 262144-byte buffer, a 307200-byte block first fills the 262044 free
        // bytes; the 45156 left after the flush are less than a buffer, so they are copied too.
        if (m_nBufPos == 0 && n >= m_nBufSize) {
            // A block bigger than the buffer goes straight to the file.
            if (!CFile::Write(p, n)) {
                m_bWriteError = TRUE;
                return FALSE;
            }
            return TRUE;
        }
        UINT nRoom = m_nBufSize - m_nBufPos;
        UINT nCopy = n < nRoom ? n : nRoom;
        memcpy(m_pBuf + m_nBufPos, p, nCopy);
        m_nBufPos += nCopy;
        p += nCopy;
        n -= nCopy;
    }
    return TRUE;
}

BOOL CStdioFile::PutText(const char* p, UINT n)
{
    if (!m_bText)
        return PutBytes(p, n);
    while (n > 0) {
        const char* pLF = static_cast<const char*>(memchr(p, '\n', n));
        UINT nPart = pLF == NULL ? n : (UINT)(pLF - p);
        if (nPart > 0 && !PutBytes(p, nPart))
            return FALSE;
        if (pLF == NULL)
            break;
        if (!PutBytes("\r\n", 2))
            return FALSE;
        p += nPart + 1;
        n -= nPart + 1;
    }
    return TRUE;
}

// ---- reading ----

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (lpBuf == NULL || nCount == 0 || !PrepareRead())
        return 0;
    char* pOut = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        if (m_nBufPos == m_nBufLen && !FillRead())
            break;
        UINT nAvail = m_nBufLen - m_nBufPos;
        UINT nWant = nCount - nDone;
        UINT nTake = nAvail < nWant ? nAvail : nWant;
        const char* pSrc = m_pBuf + m_nBufPos;
        if (m_bText) {
            // Bytes before a CR are copied in bulk and GetByte settles the CR itself. For
            // "ab\r\ncd" and nCount 3, "ab" is copied and the pair gives the third byte. The CR
            // lies within nTake, so its byte fits.
            const char* pCR = static_cast<const char*>(memchr(pSrc, '\r', nTake));
            if (pCR != NULL) {
                UINT nPart = (UINT)(pCR - pSrc);
                memcpy(pOut + nDone, pSrc, nPart);
                nDone += nPart;
                m_nBufPos += nPart;
                pOut[nDone++] = (char)GetByte();   // CR, or the LF of a CR LF pair
                continue;
            }
        }
        memcpy(pOut + nDone, pSrc, nTake);
        nDone += nTake;
        m_nBufPos += nTake;
    }
    return nDone;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    if (!PrepareRead())
        return FALSE;
    BOOL bAny = FALSE;
    for (;;) {
        if (m_nBufPos == m_nBufLen && !FillRead())
            break;
        bAny = TRUE;
        const char* pSrc = m_pBuf + m_nBufPos;
        UINT nAvail = m_nBufLen - m_nBufPos;
        const char* pLF = static_cast<const char*>(memchr(pSrc, '\n', nAvail));
        if (pLF == NULL) {
            rString.Append(pSrc, (int)nAvail);
            m_nBufPos = m_nBufLen;
            continue;
        }
        UINT nPart = (UINT)(pLF - pSrc);
        m_nBufPos += nPart + 1;
        // In text mode the CR of a CR LF pair is dropped; it is the byte right before the LF.
        if (m_bText && nPart > 0 && pSrc[nPart - 1] == '\r') {
            nPart--;
        } else if (m_bText && nPart == 0 && rString.GetLength() > 0 &&
                   rString[rString.GetLength() - 1] == '\r') {
            // The CR ended the previous buffer and was already appended, so it comes off the
            // string here.
            rString.Delete(rString.GetLength() - 1);
        }
        if (rString.IsEmpty())
            rString = CString(pSrc, (int)nPart);
        else
            rString.Append(pSrc, (int)nPart);
        return TRUE;
    }
    // A last line without an LF still counts as a line.
    return bAny;
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (lpsz == NULL || nMax == 0 || !PrepareRead())
        return NULL;
    UINT n = 0;
    while (n + 1 < nMax) {
        int c = GetByte();
        if (c < 0)
            break;
        lpsz[n++] = (char)c;
        if (c == '\n')
            break;
    }
    lpsz[n] = '\0';
    // With nMax 1 there is room only for the NUL, so an empty string does not mean the end.
    if (n == 0 && nMax > 1)
        return NULL;
    return lpsz;
}

// ---- writing ----

BOOL CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return IsOpen();
    if (lpBuf == NULL || !PrepareWrite())
        return FALSE;
    return PutText(static_cast<const char*>(lpBuf), nCount);
}

BOOL CStdioFile::WriteString(LPCSTR lpsz)
{
    if (lpsz == NULL || !PrepareWrite())
        return FALSE;
    return PutText(lpsz, (UINT)strlen(lpsz));
}

BOOL CStdioFile::Flush()
{
    if (!IsOpen())
        return FALSE;
    // The result is kept so that CFile::Flush runs even after a failed write. An earlier failure
    // also makes this return FALSE, until the next Open resets m_bWriteError.
    BOOL bOk = FlushWrite();
    return CFile::Flush() && bOk && !m_bWriteError;
}

// ---- positioning ----

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (!IsOpen() || nFrom > end)
        return (ULONGLONG)-1;
    if (m_bWriting) {
        if (!FlushWrite())
            return (ULONGLONG)-1;
    } else if (nFrom == current) {
        // With the handle at 65536 and 65436 bytes unread, moving by 10 becomes -65426, which
        // lands on 110.
        lOff -= (LONGLONG)(m_nBufLen - m_nBufPos);   // the handle stands after the read-ahead
    }
    m_nBufLen = m_nBufPos = 0;
    m_bEOF = FALSE;
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    ULONGLONG nPos = CFile::GetPosition();
    if (m_bWriting)
        return nPos + m_nBufPos;
    return nPos - (m_nBufLen - m_nBufPos);
}

ULONGLONG CStdioFile::GetLength() const
{
    ULONGLONG nLen = CFile::GetLength();
    if (m_bWriting) {
        // Pending output can reach past the end: with 1000 bytes in the file, the handle at 990
        // and 50 pending, the length is 1040.
        ULONGLONG nEnd = CFile::GetPosition() + m_nBufPos;
        if (nEnd > nLen)
            nLen = nEnd;
    }
    return nLen;
}

BOOL CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    if (!IsOpen())
        return FALSE;
    if (m_bWriting ? !FlushWrite() : !DropRead())
        return FALSE;
    return CFile::SetLength(dwNewLen);
}

void CStdioFile::Close()
{
    // A failure here shows only through HadWriteError, which still answers after the close.
    if (IsOpen())
        FlushWrite();
    m_nBufLen = m_nBufPos = 0;
    m_bWriting = FALSE;
    m_bEOF = FALSE;
    CFile::Close();
}

void CStdioFile::Abort()
{
    // Pending output is discarded, not flushed.
    m_nBufLen = m_nBufPos = 0;
    m_bWriting = FALSE;
    m_bEOF = FALSE;
    CFile::Abort();
}
