// CMemoryTextFile: the file read with the kernel's calls, decoded, and split into lines.
#include "memory/CMemoryTextFile.h"

#include "framework/base/CodePage.h"

#include <algorithm>

namespace
{

// The next line of units from rnPos; FALSE when no line is left.
template <class Unit>
BOOL SplitLine(const Unit* p, size_t n, size_t& rnPos, std::basic_string<Unit>& rLine, Unit nulReplacement)
{
    // What the last consumed unit was. A break or a NUL is not acted on at once, because the unit
    // after it decides: it may complete a pair, or show whether the NUL ends the line.
    enum
    {
        prevNone,
        prevOther,
        prevCR,
        prevLF,
        prevNUL
    } nPrevious = prevNone;
    rLine.clear();
    while (rnPos < n)
    {
        const Unit c = p[rnPos];
        if (nPrevious == prevNone || nPrevious == prevOther)
        {
            rnPos++;
            if (c == '\r')
                nPrevious = prevCR;
            else if (c == '\n')
                nPrevious = prevLF;
            else if (c == 0)
                nPrevious = prevNUL;
            else
            {
                rLine.push_back(c);
                nPrevious = prevOther;
            }
            continue;
        }
        if ((nPrevious == prevLF && c == '\r') || (nPrevious == prevCR && c == '\n'))
        {
            rnPos++; // a pair of breaks: both dropped
            return TRUE;
        }
        // The unit at rnPos is not consumed, so it begins the next line. Two LF in a row thus give
        // an empty line, where CR LF counts as one break.
        if (nPrevious == prevLF || nPrevious == prevCR)
            return TRUE;
        // After a NUL: with more than 50 characters pending (the NUL and this one counted) it ends the line.
        if (rLine.size() + 2 > 50)
            return TRUE;
        // The NUL stays in the line as the replacement. The unit after it is still unread and goes
        // through the loop again as an ordinary one, so a break or a second NUL there keeps its
        // meaning. 48 characters before the NUL still come here; 49 end the line.
        rLine.push_back(nulReplacement);
        nPrevious = prevOther;
    }
    if (nPrevious == prevNUL)
        rLine.push_back(nulReplacement);
    // FALSE only when nothing was consumed. Data that ends in a break has no further line, but
    // data that is a single break gives one empty line.
    return !(rLine.empty() && nPrevious == prevNone);
}

// UTF-8 to UTF-16; a byte that begins no valid sequence becomes U+FFFD (which no ANSI code page holds).
void DecodeUtf8(const unsigned char* p, size_t n, std::vector<WCHAR>& rOut)
{
    // Enough for any input: each unit written uses up at least one byte, and a surrogate pair uses
    // four.
    rOut.reserve(n);
    for (size_t i = 0; i < n;)
    {
        const unsigned c = p[i];
        unsigned nCode = 0xFFFD;
        // A bad byte is skipped alone, so that decoding picks up again at the very next byte.
        size_t nTake = 1;
        if (c < 0x80)
            nCode = c;
        else if (c >= 0xC2 && c < 0xE0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80)
        {
            nCode = ((c & 0x1F) << 6) | (p[i + 1] & 0x3F);
            nTake = 2;
        }
        else if (c >= 0xE0 && c < 0xF0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80)
        {
            nCode = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
            // Values that a shorter sequence could hold, and surrogates, are not valid here; the
            // three bytes together become one U+FFFD.
            if (nCode < 0x800 || (nCode >= 0xD800 && nCode < 0xE000))
                nCode = 0xFFFD;
            nTake = 3;
        }
        else if (c >= 0xF0 && c < 0xF5 && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
                 (p[i + 3] & 0xC0) == 0x80)
        {
            nCode = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            nTake = 4;
        }
        if (nCode >= 0x10000 && nCode <= 0x10FFFF)
        {
            // For U+1F600 this leaves 0xF600, whose upper bits give 0xD83D and whose lower ten
            // give 0xDE00.
            nCode -= 0x10000;
            rOut.push_back(static_cast<WCHAR>(0xD800 + (nCode >> 10)));
            rOut.push_back(static_cast<WCHAR>(0xDC00 + (nCode & 0x3FF)));
        }
        else
            rOut.push_back(static_cast<WCHAR>(nCode > 0xFFFF ? 0xFFFD : nCode));
        i += nTake;
    }
}

} // namespace

BOOL CMemoryTextFile::Open(LPCSTR lpszPath, DWORD& rdwError)
{
    rdwError = 0;
    m_bytes.clear();
    m_wide.clear();
    m_nPos = 0;
    m_nLine = 0;
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        rdwError = ::GetLastError();
        return FALSE;
    }
    LARGE_INTEGER size;
    // The size is only a hint for the reservation. The file may be written to while it is open
    // here, so the loop below reads until a read returns nothing.
    if (::GetFileSizeEx(hFile, &size) && size.QuadPart > 0)
        m_bytes.reserve(static_cast<size_t>(size.QuadPart) + 1); // one more: the read that finds the end
    const size_t nStep = 1 << 20;
    for (;;)
    {
        const size_t nHave = m_bytes.size();
        // Never 0: a request for no bytes would return none and look like the end of the file.
        // Once the reserved room is used up, the buffer grows by nStep.
        const size_t nRoom = m_bytes.capacity() > nHave ? m_bytes.capacity() - nHave : nStep;
        m_bytes.resize(nHave + std::min(nRoom, nStep));
        DWORD dwRead = 0;
        if (!::ReadFile(hFile, m_bytes.data() + nHave, static_cast<DWORD>(m_bytes.size() - nHave), &dwRead, NULL))
        {
            // Taken before CloseHandle, which may change the last error.
            rdwError = ::GetLastError();
            ::CloseHandle(hFile);
            return FALSE;
        }
        m_bytes.resize(nHave + dwRead);
        if (dwRead == 0)
            break;
    }
    ::CloseHandle(hFile);

    const unsigned char* b = reinterpret_cast<const unsigned char*>(m_bytes.data());
    const size_t n = m_bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    {
        DecodeUtf8(b + 3, n - 3, m_wide);
        m_bWide = TRUE;
    }
    else if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
    {
        const BOOL bLittle = b[0] == 0xFF;
        m_wide.reserve(n / 2);
        // Starts behind the byte order mark. The bytes 41 00 after FF FE, or 00 41 after FE FF,
        // both give 0x0041.
        for (size_t i = 2; i + 1 < n; i += 2)
            m_wide.push_back(static_cast<WCHAR>(bLittle ? (b[i] | (b[i + 1] << 8)) : ((b[i] << 8) | b[i + 1])));
        if (n % 2 != 0)
            m_wide.push_back(0xFFFD); // an odd last byte
        m_bWide = TRUE;
    }
    // From here on the lines come from m_wide. Swapping with an empty vector gives the memory
    // back, which clear() need not do.
    if (m_bWide)
        std::vector<char>().swap(m_bytes);
    return TRUE;
}

BOOL CMemoryTextFile::NextLine(const char*& rpLine, int& rnLength)
{
    m_bLineLost = FALSE;
    if (m_bWide)
    {
        // m_nPos counts characters of m_wide here and bytes of m_bytes in the other branch.
        if (!SplitLine<WCHAR>(m_wide.data(), m_wide.size(), m_nPos, m_strWideLine, 0xB7))
            return FALSE;
        m_strLine.clear();
        m_bLineLost = !WideToAnsi(m_strWideLine.data(), static_cast<int>(m_strWideLine.size()), m_strLine);
    }
    else if (!SplitLine<char>(m_bytes.data(), m_bytes.size(), m_nPos, m_strLine, static_cast<char>(0xB7)))
        return FALSE;
    // Counted only once a line was found, so the call that meets the end leaves the last line's
    // number in place.
    m_nLine++;
    rpLine = m_strLine.c_str();
    rnLength = static_cast<int>(m_strLine.size());
    return TRUE;
}
