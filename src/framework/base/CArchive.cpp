// CArchive: buffered little-endian loading and storing of values and strings over a CFile.
#include "framework/base/CArchive.h"
#include "framework/base/CFile.h"

#include <stdlib.h>
#include <string.h>

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_pBuf(NULL), m_nBufSize(0), m_nBufPos(0), m_nBufLen(0), m_bError(FALSE),
      m_bClosed(FALSE)
{
    if (nBufSize < 128)
        nBufSize = 128;
    m_pBuf = static_cast<BYTE*>(malloc((size_t)nBufSize));
    m_nBufSize = m_pBuf != NULL ? (UINT)nBufSize : 0;
    if (m_pFile == NULL || m_pBuf == NULL)
        m_bError = TRUE;
}

CArchive::~CArchive()
{
    if (!m_bClosed) {
        if (IsStoring() && !(m_nMode & bNoFlushOnDelete))
            Flush();
        m_bClosed = TRUE;
    }
    free(m_pBuf);
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    Flush();
    m_bClosed = TRUE;
}

void CArchive::Abort()
{
    m_nBufPos = m_nBufLen = 0;
    m_bClosed = TRUE;
}

void CArchive::Flush()
{
    if (m_bClosed || m_pFile == NULL || m_pBuf == NULL)
        return;
    if (IsStoring()) {
        if (m_nBufPos > 0 && !m_pFile->Write(m_pBuf, m_nBufPos))
            m_bError = TRUE;
        m_nBufPos = 0;
    } else if (m_nBufLen > m_nBufPos) {
        // Give the read-ahead back to the file, so that it stands after what was loaded.
        if (m_pFile->Seek(-(LONGLONG)(m_nBufLen - m_nBufPos), CFile::current) == (ULONGLONG)-1)
            m_bError = TRUE;
        m_nBufPos = m_nBufLen = 0;
    }
}

BOOL CArchive::FillBuffer()
{
    if (m_pFile == NULL || m_pBuf == NULL)
        return FALSE;
    m_nBufPos = 0;
    m_nBufLen = m_pFile->Read(m_pBuf, m_nBufSize);
    return m_nBufLen > 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading() || m_bClosed || lpBuf == NULL) {
        if (nMax > 0)
            m_bError = TRUE;
        return 0;
    }
    BYTE* pOut = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax) {
        if (m_nBufPos == m_nBufLen) {
            if (nMax - nDone >= m_nBufSize) {
                // Large reads go straight to the file.
                UINT n = m_pFile != NULL ? m_pFile->Read(pOut + nDone, nMax - nDone) : 0;
                nDone += n;
                break;
            }
            if (!FillBuffer())
                break;
        }
        UINT nTake = m_nBufLen - m_nBufPos;
        if (nTake > nMax - nDone)
            nTake = nMax - nDone;
        memcpy(pOut + nDone, m_pBuf + m_nBufPos, nTake);
        m_nBufPos += nTake;
        nDone += nTake;
    }
    if (nDone < nMax)
        m_bError = TRUE;
    return nDone;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring() || m_bClosed || m_pBuf == NULL || m_pFile == NULL || (lpBuf == NULL && nMax > 0)) {
        m_bError = TRUE;
        return;
    }
    const BYTE* pIn = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_nBufPos == m_nBufSize) {
            if (!m_pFile->Write(m_pBuf, m_nBufPos))
                m_bError = TRUE;
            m_nBufPos = 0;
        }
        UINT nTake = m_nBufSize - m_nBufPos;
        if (nTake > nMax)
            nTake = nMax;
        memcpy(m_pBuf + m_nBufPos, pIn, nTake);
        m_nBufPos += nTake;
        pIn += nTake;
        nMax -= nTake;
    }
}

namespace {

template <class T>
void PutLE(CArchive& ar, T value, int nBytes)
{
    BYTE b[8];
    ULONGLONG v = (ULONGLONG)value;
    for (int i = 0; i < nBytes; i++)
        b[i] = (BYTE)(v >> (8 * i));
    ar.Write(b, (UINT)nBytes);
}

ULONGLONG GetLE(CArchive& ar, int nBytes)
{
    BYTE b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    ar.Read(b, (UINT)nBytes);
    ULONGLONG v = 0;
    for (int i = 0; i < nBytes; i++)
        v |= (ULONGLONG)b[i] << (8 * i);
    return v;
}

}  // namespace

CArchive& CArchive::operator<<(BYTE by) { PutLE(*this, by, 1); return *this; }
CArchive& CArchive::operator<<(char ch) { PutLE(*this, (BYTE)ch, 1); return *this; }
CArchive& CArchive::operator<<(WORD w) { PutLE(*this, w, 2); return *this; }
CArchive& CArchive::operator<<(short n) { PutLE(*this, (WORD)n, 2); return *this; }
CArchive& CArchive::operator<<(int i) { PutLE(*this, (unsigned int)i, 4); return *this; }
CArchive& CArchive::operator<<(unsigned int u) { PutLE(*this, u, 4); return *this; }
#ifdef _WIN32
CArchive& CArchive::operator<<(LONG l) { PutLE(*this, (DWORD)l, 4); return *this; }
CArchive& CArchive::operator<<(DWORD dw) { PutLE(*this, dw, 4); return *this; }
#endif
CArchive& CArchive::operator<<(LONGLONG ll) { PutLE(*this, (ULONGLONG)ll, 8); return *this; }
CArchive& CArchive::operator<<(ULONGLONG ull) { PutLE(*this, ull, 8); return *this; }

CArchive& CArchive::operator<<(const CString& str)
{
    UINT nLen = (UINT)str.GetLength();
    if (nLen < 0xFF) {
        PutLE(*this, nLen, 1);
    } else if (nLen < 0xFFFF) {
        PutLE(*this, 0xFF, 1);
        PutLE(*this, nLen, 2);
    } else {
        PutLE(*this, 0xFF, 1);
        PutLE(*this, 0xFFFF, 2);
        PutLE(*this, nLen, 4);
    }
    Write(str.GetString(), nLen);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by) { by = (BYTE)GetLE(*this, 1); return *this; }
CArchive& CArchive::operator>>(char& ch) { ch = (char)GetLE(*this, 1); return *this; }
CArchive& CArchive::operator>>(WORD& w) { w = (WORD)GetLE(*this, 2); return *this; }
CArchive& CArchive::operator>>(short& n) { n = (short)(WORD)GetLE(*this, 2); return *this; }
CArchive& CArchive::operator>>(int& i) { i = (int)(unsigned int)GetLE(*this, 4); return *this; }
CArchive& CArchive::operator>>(unsigned int& u) { u = (unsigned int)GetLE(*this, 4); return *this; }
#ifdef _WIN32
CArchive& CArchive::operator>>(LONG& l) { l = (LONG)(DWORD)GetLE(*this, 4); return *this; }
CArchive& CArchive::operator>>(DWORD& dw) { dw = (DWORD)GetLE(*this, 4); return *this; }
#endif
CArchive& CArchive::operator>>(LONGLONG& ll) { ll = (LONGLONG)GetLE(*this, 8); return *this; }
CArchive& CArchive::operator>>(ULONGLONG& ull) { ull = GetLE(*this, 8); return *this; }

CArchive& CArchive::operator>>(CString& str)
{
    str.Empty();
    ULONGLONG nLen = GetLE(*this, 1);
    if (nLen == 0xFF) {
        nLen = GetLE(*this, 2);
        if (nLen == 0xFFFF)
            nLen = GetLE(*this, 4);
    }
    if (m_bError || nLen == 0)
        return *this;
    if (nLen > 0x7FFFFFF0) {
        m_bError = TRUE;
        return *this;
    }
    // Read in pieces so that a damaged length cannot make us allocate more than the data holds.
    char piece[4096];
    while (nLen > 0) {
        UINT nWant = nLen < sizeof(piece) ? (UINT)nLen : (UINT)sizeof(piece);
        UINT nGot = Read(piece, nWant);
        str.Append(piece, (int)nGot);
        if (nGot < nWant)
            break;
        nLen -= nGot;
    }
    return *this;
}
