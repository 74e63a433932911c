// CTextFile: encoding detection, UTF-16 and UTF-8 decoding and the line reader.
#include "dictionary/CTextFile.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
CTextFile::OpenHook g_pfnOpenHook = NULL;
void* g_pOpenHookContext = NULL;
CTextFile::ReadHook g_pfnReadHook = NULL;
void* g_pReadHookContext = NULL;
CTextFile::Converter g_pfnConverter = NULL;

const UINT kMaxWideStep = 65536; // UTF-16 characters decoded in one step
const char kNulReplacement = static_cast<char>(0xB7); // a NUL byte is read as a middle dot

inline BOOL IsHighSurrogate(unsigned int w)
{
    return w >= 0xD800 && w <= 0xDBFF;
}

// Whether all n units are ASCII (the common case, which needs no table).
inline BOOL IsAscii(const WCHAR* p, UINT n)
{
    unsigned int bits = 0;
    for (UINT i = 0; i < n; i++)
        bits |= p[i];
    return bits < 0x80;
}

inline BOOL IsBreakOrNul(unsigned char c)
{
    return c <= '\r' && (c == '\r' || c == '\n' || c == 0);
}

// The index of the first CR, LF or NUL in p[i..n), or n.
inline UINT FindBreakOrNul(const char* p, UINT i, UINT n)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                         _mm_cmpeq_epi8(v, nul));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0)
            return i + static_cast<UINT>(__builtin_ctz(mask));
    }
#endif
    while (i < n && !IsBreakOrNul(static_cast<unsigned char>(p[i])))
        i++;
    return i;
}
} // namespace

CTextFile::CTextFile()
    : m_nEncoding(encodingUnknown), m_bEndOfData(FALSE), m_nReadFill(0), m_nReadPos(0),
      m_nLineCapacity(0), m_nLineLength(0), m_nPrevious(prevNone), m_nRawCapacity(0), m_nPending(0),
      m_bRawEnd(FALSE), m_nWideCapacity(0), m_nCarryLength(0), m_nCarryPos(0), m_nCarryCapacity(0),
      m_nLostFirst(0), m_nProduced(0), m_nHandedOut(0), m_nReadBase(0), m_bAnyLost(FALSE), m_bLineMode(FALSE),
      m_nLine(0), m_bLineLost(FALSE), m_bPendingLost(FALSE)
{
}

CTextFile::~CTextFile()
{
    Close();
}

void CTextFile::SetOpenHook(OpenHook pfnHook, void* pContext)
{
    g_pfnOpenHook = pfnHook;
    g_pOpenHookContext = pContext;
}

void CTextFile::SetReadHook(ReadHook pfnHook, void* pContext)
{
    g_pfnReadHook = pfnHook;
    g_pReadHookContext = pContext;
}

void CTextFile::SetConverter(Converter pfnConvert)
{
    g_pfnConverter = pfnConvert;
}

void CTextFile::ResetState()
{
    m_lost.clear();
    m_nLostFirst = 0;
    m_nProduced = 0;
    m_nHandedOut = 0;
    m_nReadBase = 0;
    m_bAnyLost = FALSE;
    m_bLineMode = FALSE;
    m_nLine = 0;
    m_bLineLost = FALSE;
    m_lineLost.Clear();
    m_bPendingLost = FALSE;
    m_pendingLost.Clear();
    m_nEncoding = encodingUnknown;
    m_bEndOfData = FALSE;
    m_nReadFill = 0;
    m_nReadPos = 0;
    m_nLineLength = 0;
    m_nPrevious = prevNone;
    m_nPending = 0;
    m_bRawEnd = FALSE;
    m_nCarryLength = 0;
    m_nCarryPos = 0;
}

BOOL CTextFile::Open(LPCSTR lpszPath)
{
    return Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, NULL);
}

BOOL CTextFile::Open(LPCSTR lpszPath, UINT nOpenFlags, CFileException* pError)
{
    if (nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite | CFile::modeCreate))
        return FALSE; // a text file is read only
    if (IsOpen())
        Close();
    ResetState();
    if (g_pfnOpenHook != NULL)
        g_pfnOpenHook(lpszPath, g_pOpenHookContext);
    return CFile::Open(lpszPath, nOpenFlags, pError);
}

void CTextFile::Close()
{
    if (IsOpen())
        CFile::Close();
    ResetState();
}

void CTextFile::DetectEncoding()
{
    m_nEncoding = encodingAnsi;
    UINT nSkip = 0;
    if (GetLength() > 4)
    {
        unsigned char b[4] = {0, 0, 0, 0};
        if (CFile::Read(b, 4) == 4)
        {
            if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            {
                m_nEncoding = encodingUtf8;
                nSkip = 3;
            }
            else if (b[0] == 0xFF && b[1] == 0xFE)
            {
                m_nEncoding = encodingUtf16LE;
                nSkip = 2;
            }
            else if (b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0)
                m_nEncoding = encodingUtf16LE;
            else if (b[1] == 0xFF && b[0] == 0xFE)
            {
                m_nEncoding = encodingUtf16BE;
                nSkip = 2;
            }
            else if (b[0] == 0 && b[2] == 0 && b[1] != 0 && b[3] != 0)
                m_nEncoding = encodingUtf16BE;
        }
        Seek(nSkip, CFile::begin);
    }
}

UINT CTextFile::Read(void* lpBuf, UINT nCount)
{
    if (!IsOpen() || lpBuf == NULL)
    {
        m_bEndOfData = TRUE;
        return 0;
    }
    if (m_nEncoding == encodingUnknown)
        DetectEncoding();
    UINT nDone;
    if (m_nEncoding == encodingAnsi)
        nDone = CFile::Read(lpBuf, nCount);
    else
        nDone = ReadWide(static_cast<char*>(lpBuf), nCount);
    m_nHandedOut += nDone;
    if (nDone < nCount)
        m_bEndOfData = TRUE;
    if (g_pfnReadHook != NULL)
        g_pfnReadHook(g_pReadHookContext);
    return nDone;
}

// Decodes UTF-16 or UTF-8 into at most nCount bytes. Converted bytes that do not fit (a multi-byte code
// page) are carried over to the next call; an odd byte or a high surrogate (UTF-16), or the start of a
// sequence (UTF-8), at the end of one step is held back for the next step, and dropped at the end of
// the file.
UINT CTextFile::ReadWide(char* pOut, UINT nCount)
{
    UINT nDone = 0;
    if (m_nCarryPos < m_nCarryLength)
    {
        UINT n = m_nCarryLength - m_nCarryPos;
        if (n > nCount)
            n = nCount;
        memcpy(pOut, m_pCarry.get() + m_nCarryPos, n);
        m_nCarryPos += n;
        nDone = n;
    }
    while (nDone < nCount && !m_bRawEnd)
    {
        UINT nChars = nCount - nDone;
        if (nChars > kMaxWideStep)
            nChars = kMaxWideStep;
        const BOOL bUtf8 = (m_nEncoding == encodingUtf8);
        UINT nRawWanted = bUtf8 ? nChars : 2 * nChars;
        if (nRawWanted < m_nPending + 4)
            nRawWanted = m_nPending + 4;
        if (m_nRawCapacity < nRawWanted)
        {
            m_pRaw.reset(new unsigned char[nRawWanted]);
            m_nRawCapacity = nRawWanted;
        }
        unsigned char* pRaw = m_pRaw.get();
        memcpy(pRaw, m_abPending, m_nPending);
        UINT nAsk = nRawWanted - m_nPending;
        UINT nGot = CFile::Read(pRaw + m_nPending, nAsk);
        if (nGot < nAsk)
            m_bRawEnd = TRUE;
        UINT nRaw = m_nPending + nGot;
        m_nPending = 0;

        if (bUtf8)
        {
            UINT nWhole = DecodeUtf8(nRaw);
            if (nWhole > 0)
                nDone += ConvertWide(nWhole, pOut + nDone, nCount - nDone);
            continue;
        }

        const BOOL bBig = (m_nEncoding == encodingUtf16BE);
        UINT nWhole = nRaw / 2;
        if (!m_bRawEnd)
        {
            // Hold back an odd byte and a trailing high surrogate for the next step.
            if (nWhole > 0)
            {
                const unsigned char* q = pRaw + 2 * (nWhole - 1);
                unsigned int w = bBig ? (q[0] << 8) | q[1] : q[0] | (q[1] << 8);
                if (IsHighSurrogate(w))
                    nWhole--;
            }
            m_nPending = nRaw - 2 * nWhole;
            memcpy(m_abPending, pRaw + 2 * nWhole, m_nPending);
        }
        if (nWhole == 0)
            continue;

        if (m_nWideCapacity < nWhole)
        {
            m_pWide.reset(new WCHAR[nWhole]);
            m_nWideCapacity = nWhole;
        }
        WCHAR* pWide = m_pWide.get();
        if (bBig)
            for (UINT i = 0; i < nWhole; i++)
                pWide[i] = static_cast<WCHAR>((pRaw[2 * i] << 8) | pRaw[2 * i + 1]);
        else
            for (UINT i = 0; i < nWhole; i++)
                pWide[i] = static_cast<WCHAR>(pRaw[2 * i] | (pRaw[2 * i + 1] << 8));
        nDone += ConvertWide(nWhole, pOut + nDone, nCount - nDone);
    }
    return nDone;
}

// Decodes the nRaw bytes of the raw buffer as UTF-8 into the wide buffer and returns the characters made;
// an unfinished sequence at the end is held back unless the file's bytes are exhausted.
UINT CTextFile::DecodeUtf8(UINT nRaw)
{
    const unsigned char* pRaw = m_pRaw.get();
    UINT nComplete = nRaw;
    if (!m_bRawEnd)
    {
        // Step back over continuation bytes to the last sequence's start; keep it if it is not whole.
        UINT nBack = 0;
        while (nBack < 3 && nBack < nRaw && (pRaw[nRaw - 1 - nBack] & 0xC0) == 0x80)
            nBack++;
        if (nBack < nRaw)
        {
            const unsigned char c = pRaw[nRaw - 1 - nBack];
            const UINT nLength = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (nLength > nBack + 1)
                nComplete = nRaw - 1 - nBack;
        }
        m_nPending = nRaw - nComplete;
        memcpy(m_abPending, pRaw + nComplete, m_nPending);
    }
    if (nComplete == 0)
        return 0;
    if (m_nWideCapacity < nComplete)
    {
        m_pWide.reset(new WCHAR[nComplete]);
        m_nWideCapacity = nComplete;
    }
    // Bytes that are no UTF-8 become U+FFFD, and so the code page's default character.
    int nWide = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(pRaw), static_cast<int>(nComplete),
                                    m_pWide.get(), static_cast<int>(m_nWideCapacity));
    return nWide > 0 ? static_cast<UINT>(nWide) : 0;
}

// Converts nWhole characters of the wide buffer to the ANSI code page into at most nRoom bytes at pOut;
// what does not fit goes to the carry buffer. Returns the bytes written to pOut. The lost characters are
// noted with their place in the decoded text while the line reader needs it.
UINT CTextFile::ConvertWide(UINT nWhole, char* pOut, UINT nRoom)
{
    const WCHAR* pWide = m_pWide.get();
    const UINT nMost = nWhole * static_cast<UINT>(AnsiMaxBytesPerUnit());
    const BOOL bCarry = nMost > nRoom; // only a multi-byte code page
    char* pTarget = pOut;
    if (bCarry)
    {
        if (m_nCarryCapacity < nMost)
        {
            m_pCarry.reset(new char[nMost]);
            m_nCarryCapacity = nMost;
        }
        pTarget = m_pCarry.get();
    }
    UINT nOut;
    if (g_pfnConverter != NULL)
        nOut = static_cast<UINT>(g_pfnConverter(pWide, static_cast<int>(nWhole), pTarget));
    else if (IsAscii(pWide, nWhole))
    {
        for (UINT i = 0; i < nWhole; i++)
            pTarget[i] = static_cast<char>(pWide[i]);
        nOut = nWhole;
    }
    else
    {
        const size_t nBefore = m_lost.size();
        nOut = static_cast<UINT>(WideToAnsiBuffer(pWide, static_cast<int>(nWhole), pTarget, m_lost));
        if (m_lost.size() > nBefore)
        {
            m_bAnyLost = TRUE;
            if (!m_bLineMode)
                m_lost.resize(nBefore); // no line asks for them
            for (size_t i = nBefore; i < m_lost.size(); i++)
                m_lost[i].nOffset += static_cast<size_t>(m_nProduced);
        }
    }
    m_nProduced += nOut;
    if (!bCarry)
        return nOut;
    const UINT n = nOut < nRoom ? nOut : nRoom;
    memcpy(pOut, m_pCarry.get(), n);
    m_nCarryPos = n;
    m_nCarryLength = nOut;
    return n;
}

BOOL CTextFile::FillReadBuffer()
{
    if (m_nLostFirst < m_lost.size())
        KeepLossesOfPendingLine();
    m_nReadPos = 0;
    m_nReadFill = 0;
    // A UTF-16 step may hand out nothing (a held-back surrogate); read on until data or the end.
    while (m_nReadFill == 0 && !m_bEndOfData)
    {
        m_nReadBase = m_nHandedOut;
        m_nReadFill = Read(m_pReadBuffer.get(), readBufferSize);
    }
    return m_nReadFill > 0;
}

BOOL CTextFile::GrowLineBuffer(size_t nNeeded)
{
    if (nNeeded > maxLineLength)
        return FALSE;
    // Grows by half at least, so that a very long line is built in linear time.
    size_t nStep = m_nLineCapacity / 2;
    if (nStep < lineBufferMinGrowth)
        nStep = lineBufferMinGrowth;
    size_t nNew = m_nLineCapacity + nStep;
    if (nNew < nNeeded)
        nNew = nNeeded;
    if (nNew > maxLineLength)
        nNew = maxLineLength;
    std::unique_ptr<char[]> p(new (std::nothrow) char[nNew + 1]); // and a terminating NUL
    if (!p)
        return FALSE;
    memcpy(p.get(), m_pLineBuffer.get(), m_nLineLength);
    m_pLineBuffer = std::move(p);
    m_nLineCapacity = nNew;
    return TRUE;
}

// Characters beyond what the line buffer can hold are dropped.
inline void CTextFile::AppendToLine(const char* p, size_t n)
{
    if (m_nLineLength + n > m_nLineCapacity && !GrowLineBuffer(m_nLineLength + n))
    {
        n = m_nLineCapacity - m_nLineLength;
        if (n == 0)
            return;
    }
    memcpy(m_pLineBuffer.get() + m_nLineLength, p, n);
    m_nLineLength += n;
}

BOOL CTextFile::EmitLine(const char*& rpLine, int& rnLength)
{
    m_pLineBuffer[m_nLineLength] = '\0';
    rpLine = m_pLineBuffer.get();
    rnLength = static_cast<int>(m_nLineLength);
    m_nLineLength = 0;
    m_nPrevious = prevNone;
    NoteLine();
    return TRUE;
}

// Counts the line just given and finds the lost characters that stand in it: those before the first
// decoded byte not yet taken.
inline void CTextFile::NoteLine()
{
    m_nLine++;
    if (m_nLostFirst < m_lost.size() || m_bLineLost || m_bPendingLost)
        CollectLineLosses();
}

// The read buffer is used up: what was lost in it and not yet given with a line belongs to the pending
// line, so that a line of many buffers holds no more than a buffer's worth of places.
void CTextFile::KeepLossesOfPendingLine()
{
    while (m_nLostFirst < m_lost.size() && m_lost[m_nLostFirst].nOffset < m_nHandedOut)
    {
        m_pendingLost.Add(m_lost[m_nLostFirst].nCodePoint);
        m_nLostFirst++;
        m_bPendingLost = TRUE;
    }
    m_lost.erase(m_lost.begin(), m_lost.begin() + static_cast<std::ptrdiff_t>(m_nLostFirst));
    m_nLostFirst = 0;
}

void CTextFile::CollectLineLosses()
{
    m_lineLost.Clear();
    m_bLineLost = m_bPendingLost;
    if (m_bPendingLost)
    {
        std::swap(m_lineLost, m_pendingLost); // the cleared set becomes the pending one
        m_bPendingLost = FALSE;
    }
    const uint64_t nEnd = m_nReadBase + m_nReadPos;
    while (m_nLostFirst < m_lost.size() && m_lost[m_nLostFirst].nOffset < nEnd)
    {
        m_lineLost.Add(m_lost[m_nLostFirst].nCodePoint);
        m_nLostFirst++;
        m_bLineLost = TRUE;
    }
    if (m_nLostFirst == m_lost.size())
    {
        m_lost.clear();
        m_nLostFirst = 0;
    }
}

LPCSTR CTextFile::ReadLine(CString& rLine)
{
    const char* p;
    int n;
    if (!NextLine(p, n))
    {
        rLine.Empty();
        return NULL;
    }
    rLine = CString(p, n);
    return rLine.GetString();
}

// The pending line is the line buffer plus, while m_nPrevious is a break or a NUL, that character:
// it is kept out of the buffer until the next character decides whether it ends the line.
BOOL CTextFile::NextLine(const char*& rpLine, int& rnLength)
{
    if (!m_pReadBuffer || !m_bLineMode)
    {
        m_bLineMode = TRUE;
        if (!m_pReadBuffer)
            m_pReadBuffer.reset(new char[readBufferSize]);
        m_pLineBuffer.reset(new char[lineBufferInitial + 1]);
        m_nLineCapacity = lineBufferInitial;
        m_nLineLength = 0;
        m_nPrevious = prevNone;
        FillReadBuffer();
    }

    // A line that lies in the read buffer whole, with its break and the character after it, is handed
    // out where it lies, its break overwritten by the terminating NUL.
    if (m_nPrevious == prevNone && m_nLineLength == 0 && m_nReadPos < m_nReadFill)
    {
        char* pBuf = m_pReadBuffer.get();
        const UINT nStart = m_nReadPos;
        const UINT i = FindBreakOrNul(pBuf, nStart, m_nReadFill);
        if (i + 1 < m_nReadFill && pBuf[i] != 0)
        {
            const char c = pBuf[i];
            const char cNext = pBuf[i + 1];
            const BOOL bPair = (c == '\r' && cNext == '\n') || (c == '\n' && cNext == '\r');
            pBuf[i] = '\0';
            m_nReadPos = i + (bPair ? 2 : 1);
            rpLine = pBuf + nStart;
            rnLength = static_cast<int>(i - nStart);
            NoteLine();
            return TRUE;
        }
    }

    for (;;)
    {
        if (m_nReadPos >= m_nReadFill && (m_bEndOfData || !FillReadBuffer()))
            break;
        const char* pBuf = m_pReadBuffer.get();

        if (m_nPrevious == prevNone || m_nPrevious == prevOther)
        {
            // Take the run of ordinary characters in one piece.
            const UINT nStart = m_nReadPos;
            const UINT nFill = m_nReadFill;
            const UINT i = FindBreakOrNul(pBuf, nStart, nFill);
            if (i > nStart)
            {
                AppendToLine(pBuf + nStart, i - nStart);
                m_nPrevious = prevOther;
            }
            m_nReadPos = i;
            if (i < nFill)
            {
                char c = pBuf[m_nReadPos++];
                m_nPrevious = (c == '\r') ? prevCR : (c == '\n') ? prevLF : prevNUL;
            }
            continue;
        }

        char c = pBuf[m_nReadPos];
        if ((m_nPrevious == prevLF && c == '\r') || (m_nPrevious == prevCR && c == '\n'))
        {
            m_nReadPos++; // a pair of breaks: both dropped
            return EmitLine(rpLine, rnLength);
        }
        if (m_nPrevious == prevLF || m_nPrevious == prevCR)
            return EmitLine(rpLine, rnLength); // a single break; the new character begins the next line
        // The previous character was a NUL: with more than 50 characters pending (counting the NUL
        // and the new one) it ends the line; otherwise it stays, as a middle dot.
        if (m_nLineLength + 2 > 50)
            return EmitLine(rpLine, rnLength);
        AppendToLine(&kNulReplacement, 1);
        m_nPrevious = prevOther;
    }

    // End of the data: what is pending is the last line, less a final single break.
    if (m_nPrevious == prevNUL)
        AppendToLine(&kNulReplacement, 1);
    if (m_nLineLength == 0 && m_nPrevious == prevNone)
    {
        rpLine = NULL;
        rnLength = 0;
        return FALSE;
    }
    return EmitLine(rpLine, rnLength);
}
