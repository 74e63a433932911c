// ScanFileInto: adds the texts marked "${...}" in one text file as new, untranslated entries.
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

template <class T>
inline BOOL IsWhiteSpace(T c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline const char* FindUnit(const char* p, const char* pEnd, char c)
{
    return p < pEnd ? static_cast<const char*>(memchr(p, c, pEnd - p)) : NULL;
}

inline const WCHAR* FindUnit(const WCHAR* p, const WCHAR* pEnd, WCHAR c)
{
    for (; p < pEnd; ++p)
        if (*p == c)
            return p;
    return NULL;
}

// The first "${" from p on, NULL when there is none before pEnd.
template <class T>
const T* FindOpening(const T* p, const T* pEnd)
{
    while (p < pEnd && (p = FindUnit(p, pEnd, T('$'))) != NULL)
    {
        if (p + 1 < pEnd && p[1] == T('{'))
            return p;
        ++p;
    }
    return NULL;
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

// Adds the text of a marker of an ANSI file: its bytes as they are.
void AddMarkerText(CDictionary& dict, const char* pBegin, const char* pEnd, LPCSTR, int)
{
    CString strText;
    MakeMarkerText(pBegin, pEnd, strText);
    dict.AppendEntry(strText);
}

// Adds the text of a marker of a Unicode file when the code page holds every character of it; a text
// that would lose one is named with its line and not added.
void AddMarkerText(CDictionary& dict, const WCHAR* pBegin, const WCHAR* pEnd, LPCSTR lpszPath, int nLine)
{
    CWideString text;
    text.reserve(pEnd - pBegin);
    for (const WCHAR* p = pBegin; p < pEnd; ++p)
        if (!(*p == '"' && !text.empty() && text.back() == '"'))
            text.push_back(*p);
    CString strText;
    CLostCharacters lost;
    if (!WideToAnsi(text.data(), (int)text.size(), strText, &lost))
    {
        CScanMessage msg;
        CScanPrompt::MakeLostMessage(lpszPath, nLine, lost, msg);
        CScanPrompt::GetCurrent().Ask(msg);
        return;
    }
    dict.AppendEntry(strText);
}

// Units of a file handed out in order: Read fills up to nMax units (at least 2), 0 at the end.
template <class T>
class CUnitSource
{
public:
    virtual ~CUnitSource() {}
    virtual size_t Read(T* pOut, size_t nMax) = 0;
};

// The bytes of contents in memory, or of an open file after the bytes already read from it.
class CByteSource : public CUnitSource<char>
{
public:
    CByteSource(const char* pData, size_t nLength) : m_pData(pData), m_nLength(nLength), m_hFile(NULL) {}
    CByteSource(HANDLE hFile, const char* pRead, size_t nRead) : m_pData(pRead), m_nLength(nRead), m_hFile(hFile) {}

    size_t Read(char* pOut, size_t nMax) override
    {
        if (m_nLength > 0)
        {
            size_t n = nMax < m_nLength ? nMax : m_nLength;
            memcpy(pOut, m_pData, n);
            m_pData += n;
            m_nLength -= n;
            return n;
        }
        if (m_hFile == NULL)
            return 0;
        DWORD dwRead = 0;
        DWORD dwWant = nMax > 0x40000000u ? 0x40000000u : (DWORD)nMax;
        if (!::ReadFile(m_hFile, pOut, dwWant, &dwRead, NULL))
            return 0;
        return dwRead;
    }

private:
    const char* m_pData; // not owned
    size_t m_nLength;
    HANDLE m_hFile;      // not owned; NULL for contents in memory
};

enum TextEncoding
{
    ENCODING_ANSI,     // the bytes are the code page's
    ENCODING_UTF8,     // after the mark EF BB BF
    ENCODING_UTF16LE,  // after FF FE
    ENCODING_UTF16BE   // after FE FF
};

// The encoding that the byte-order mark at the start of the file names, and the mark's length.
TextEncoding DetectEncoding(const char* pData, size_t nLength, size_t& rnMark)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pData);
    rnMark = 0;
    if (nLength >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return rnMark = 3, ENCODING_UTF8;
    if (nLength >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return rnMark = 2, ENCODING_UTF16LE;
    if (nLength >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return rnMark = 2, ENCODING_UTF16BE;
    return ENCODING_ANSI;
}

// UTF-16 units of a UTF-8 or UTF-16 byte source. A byte sequence that is no character (a byte that
// is not UTF-8, an odd last byte of UTF-16) becomes U+FFFD, which no ANSI code page holds.
class CWideDecoder : public CUnitSource<WCHAR>
{
public:
    enum { BUFFER = 64 * 1024 };

    CWideDecoder(CUnitSource<char>& source, TextEncoding nEncoding)
        : m_source(source), m_nEncoding(nEncoding), m_bytes(new unsigned char[BUFFER]), m_nAvail(0), m_nPos(0),
          m_bEnd(FALSE)
    {
    }

    size_t Read(WCHAR* pOut, size_t nMax) override
    {
        size_t n = 0;
        while (n + 2 <= nMax)
        {
            if (m_nAvail - m_nPos < 4 && !m_bEnd)
                Refill();
            const size_t nLeft = m_nAvail - m_nPos;
            if (nLeft == 0)
                break;
            const unsigned char* p = m_bytes.get() + m_nPos;
            if (m_nEncoding != ENCODING_UTF8)
            {
                if (nLeft < 2)
                {
                    pOut[n++] = 0xFFFD;
                    m_nPos += nLeft;
                }
                else
                {
                    pOut[n++] = m_nEncoding == ENCODING_UTF16LE ? (WCHAR)(p[0] | (p[1] << 8))
                                                                : (WCHAR)((p[0] << 8) | p[1]);
                    m_nPos += 2;
                }
                continue;
            }
            UINT c = p[0];
            if (c < 0x80)
            {
                pOut[n++] = (WCHAR)c;
                ++m_nPos;
                continue;
            }
            size_t nSequence;
            UINT nMin;
            if (c >= 0xC2 && c <= 0xDF)
                nSequence = 2, c &= 0x1F, nMin = 0x80;
            else if (c >= 0xE0 && c <= 0xEF)
                nSequence = 3, c &= 0x0F, nMin = 0x800;
            else if (c >= 0xF0 && c <= 0xF4)
                nSequence = 4, c &= 0x07, nMin = 0x10000;
            else
            {
                pOut[n++] = 0xFFFD;
                ++m_nPos;
                continue;
            }
            size_t i = 1;
            for (; i < nSequence && i < nLeft && (p[i] & 0xC0) == 0x80; ++i)
                c = (c << 6) | (p[i] & 0x3F);
            m_nPos += i;
            if (i < nSequence || c < nMin || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                pOut[n++] = 0xFFFD;
            else if (c >= 0x10000)
            {
                pOut[n++] = (WCHAR)(0xD800 + ((c - 0x10000) >> 10));
                pOut[n++] = (WCHAR)(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            else
                pOut[n++] = (WCHAR)c;
        }
        return n;
    }

private:
    void Refill()
    {
        memmove(m_bytes.get(), m_bytes.get() + m_nPos, m_nAvail - m_nPos);
        m_nAvail -= m_nPos;
        m_nPos = 0;
        while (m_nAvail < 4 && !m_bEnd)
        {
            size_t nRead = m_source.Read(reinterpret_cast<char*>(m_bytes.get()) + m_nAvail, BUFFER - m_nAvail);
            if (nRead == 0)
                m_bEnd = TRUE;
            m_nAvail += nRead;
        }
    }

    CUnitSource<char>& m_source; // not owned
    TextEncoding m_nEncoding;
    std::unique_ptr<unsigned char[]> m_bytes;
    size_t m_nAvail;
    size_t m_nPos;
    BOOL m_bEnd;
};

// Hands out a file as text in the pieces CStdioFile::ReadString(buffer, 2047) returns in text
// mode: up to and with the next '\n' (a CR LF pair read as '\n'), at most 2046 units (bytes of an
// ANSI file, UTF-16 units of a Unicode one). It reads whole blocks from a source, or cuts contents
// already in memory, so that lines without a '$' are passed over without being copied. The pieces
// depend on the units alone, not on where a block ends.
template <class T>
class CPieceReader
{
public:
    enum { MAX_PIECE = 2046, BLOCK = 64 * 1024 };

    explicit CPieceReader(CUnitSource<T>& source)
        : m_pSource(&source), m_block(new T[BLOCK]), m_pBuffer(m_block.get()), m_nLength(0), m_nPos(0),
          m_bEnd(FALSE)
    {
    }
    // Contents in memory: CR LF pairs are rewritten in place.
    CPieceReader(T* pData, size_t nLength)
        : m_pSource(NULL), m_pBuffer(pData), m_nLength(nLength), m_nPos(0), m_bEnd(TRUE)
    {
    }

    // Reads the first block of a source, so that its start can be looked at (Peek).
    void Prime()
    {
        if (m_pSource != NULL && !m_bEnd && m_nLength == 0)
            Fill();
    }
    // The units read but not handed out yet.
    const T* Peek(size_t& rnLength) const
    {
        rnLength = m_nLength - m_nPos;
        return m_pBuffer + m_nPos;
    }
    void Skip(size_t nUnits) { m_nPos += nUnits; }

    // The next piece (not terminated); FALSE at the end of the file.
    BOOL Next(T*& rpPiece, int& rnLength)
    {
        for (;;)
        {
            const size_t nAvail = m_nLength - m_nPos;
            T* pStart = m_pBuffer + m_nPos;
            // 2047 units ending in CR LF are 2046 units of text.
            const size_t nLimit = nAvail < MAX_PIECE + 1 ? nAvail : MAX_PIECE + 1;
            const T* pLF = FindUnit(pStart, pStart + nLimit, T('\n'));
            int nPiece = 0; // units of text handed out
            int nUsed = 0;  // units of the file they take
            if (pLF != NULL)
            {
                const int nLF = (int)(pLF - pStart);
                if (nLF > 0 && pStart[nLF - 1] == T('\r'))
                {
                    pStart[nLF - 1] = T('\n');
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
            else if (m_bEnd || m_pSource == NULL)
                return FALSE;
            if (nPiece > 0)
            {
                rpPiece = pStart;
                rnLength = nPiece;
                m_nPos += nUsed;
                return TRUE;
            }
            Fill();
        }
    }

private:
    void Fill()
    {
        const size_t nAvail = m_nLength - m_nPos;
        memmove(m_pBuffer, m_pBuffer + m_nPos, nAvail * sizeof(T));
        m_nPos = 0;
        m_nLength = nAvail;
        size_t nRead = m_pSource->Read(m_pBuffer + m_nLength, BLOCK - m_nLength);
        if (nRead == 0)
            m_bEnd = TRUE;
        m_nLength += nRead;
    }

    CUnitSource<T>* m_pSource;       // not owned; NULL for contents in memory
    std::unique_ptr<T[]> m_block;    // the read buffer of a source
    T* m_pBuffer;                    // the units being cut: m_block or the contents
    size_t m_nLength;                // units in the buffer
    size_t m_nPos;                   // start of the next piece
    BOOL m_bEnd;
};

// Adds the marked texts of the pieces; FALSE when the user ended the file with Cancel. A NUL ends a
// marker as the end of the line does, and the markers after it on the same line are still found.
template <class T>
BOOL ScanPieces(CDictionary& dict, CPieceReader<T>& reader, LPCSTR lpszPath)
{
    T* pPiece;
    int nPiece;
    for (int nLine = 1; reader.Next(pPiece, nPiece); ++nLine)
    {
        const T* pLineEnd = pPiece + nPiece;
        const T* pOpen = FindOpening<T>(pPiece, pLineEnd);
        if (pOpen == NULL)
            continue;
        const T* pNul = FindUnit(pOpen, pLineEnd, T(0));
        while (pOpen != NULL)
        {
            const T* pRest = pOpen + 2;
            if (pNul != NULL && pNul < pRest)
                pNul = FindUnit(pRest, pLineEnd, T(0));
            const T* pStop = pNul != NULL ? pNul : pLineEnd; // where this marker must close
            for (int nPass = 0; nPass < 2; ++nPass)
            {
                if (pRest < pStop && *pRest == T(' '))
                {
                    ++pRest;
                    if (!AskScanMessage(SCAN_LEADING_BLANKS, lpszPath, nLine))
                        return FALSE;
                    while (pRest < pStop && *pRest == T(' '))
                        ++pRest;
                }
                if (nPass == 0 && pRest < pStop && *pRest == T('^'))
                    ++pRest;
            }

            const T* pClose = FindUnit(pRest, pStop, T('}'));
            if (pClose == NULL)
            {
                AskScanMessage(SCAN_NO_CLOSING_BRACE, lpszPath, nLine);
                // The rest of the line is skipped, up to a NUL only.
                pOpen = pStop < pLineEnd ? FindOpening<T>(pStop + 1, pLineEnd) : NULL;
                continue;
            }
            const T* pEnd = FindUnit(pRest, pClose, T('@'));
            if (pEnd == NULL)
                pEnd = pClose;
            if (pEnd > pRest && pEnd[-1] == T(' '))
            {
                if (!AskScanMessage(SCAN_TRAILING_BLANKS, lpszPath, nLine))
                    return FALSE;
                while (pEnd > pRest && IsWhiteSpace(pEnd[-1]))
                    --pEnd;
            }
            if (pEnd > pRest)
                AddMarkerText(dict, pRest, pEnd, lpszPath, nLine);
            pOpen = FindOpening<T>(pClose + 1, pLineEnd);
        }
    }
    return TRUE;
}

// Scans UTF-16 units decoded from the bytes of a source.
void ScanDecoded(CDictionary& dict, LPCSTR lpszPath, CUnitSource<char>& bytes, TextEncoding nEncoding)
{
    CWideDecoder decoder(bytes, nEncoding);
    CPieceReader<WCHAR> reader(decoder);
    ScanPieces(dict, reader, lpszPath);
}

} // namespace

BOOL ScanFileInto(CDictionary& dict, LPCSTR lpszPath)
{
    HANDLE hFile = OpenFileToScan(SystemPathOf(lpszPath));
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    // Only regular files are read: a named pipe or a device could keep the scan waiting for ever.
    if (IsRegularFile(hFile))
        ScanOpenFile(dict, lpszPath, hFile);
    ::CloseHandle(hFile);
    return TRUE;
}

void ScanOpenFile(CDictionary& dict, LPCSTR lpszPath, HANDLE hFile)
{
    // Read unbuffered: the piece reader does its own buffering and the text mode's CR LF rule.
    CByteSource file(hFile, NULL, 0);
    CPieceReader<char> reader(file);
    reader.Prime();
    size_t nRead;
    const char* pRead = reader.Peek(nRead);
    size_t nMark;
    TextEncoding nEncoding = DetectEncoding(pRead, nRead, nMark);
    if (nEncoding == ENCODING_ANSI)
    {
        ScanPieces(dict, reader, lpszPath);
        return;
    }
    CByteSource rest(hFile, pRead + nMark, nRead - nMark);
    ScanDecoded(dict, lpszPath, rest, nEncoding);
}

void ScanFileContents(CDictionary& dict, LPCSTR lpszPath, char* pData, size_t nLength)
{
    size_t nMark;
    TextEncoding nEncoding = DetectEncoding(pData, nLength, nMark);
    if (nEncoding == ENCODING_ANSI)
    {
        CPieceReader<char> reader(pData, nLength);
        ScanPieces(dict, reader, lpszPath);
        return;
    }
    CByteSource bytes(pData + nMark, nLength - nMark);
    ScanDecoded(dict, lpszPath, bytes, nEncoding);
}

BOOL IsRegularFile(HANDLE hFile)
{
    return ::GetFileType(hFile) == FILE_TYPE_DISK;
}

CSystemPath SystemPathOf(LPCSTR lpszPath)
{
#ifdef _WIN32
    return AnsiToWide(lpszPath);
#else
    return lpszPath;
#endif
}

CSystemPath ForSystemCall(const CSystemPath& path)
{
#ifdef _WIN32
    // The plain form reaches MAX_PATH characters; a folder's listing adds "\*" to it.
    const size_t nPlainLimit = MAX_PATH - 12;
    if (path.size() < nPlainLimit || path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    DWORD nFull = ::GetFullPathNameW(path.c_str(), 0, NULL, NULL);
    if (nFull == 0)
        return path;
    CWideString full(nFull, L'\0');
    nFull = ::GetFullPathNameW(path.c_str(), nFull, &full[0], NULL);
    full.resize(nFull);
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
#else
    return path;
#endif
}

HANDLE OpenFileToScan(const CSystemPath& path)
{
    SECURITY_ATTRIBUTES sa;
    memset(&sa, 0, sizeof(sa));
    sa.nLength = sizeof(sa);
    sa.bInheritHandle = FALSE;
#ifdef _WIN32
    return ::CreateFileW(ForSystemCall(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
#else
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, NULL);
#endif
}
