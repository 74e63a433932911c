// CTextFile: a read-only file of ANSI, UTF-16 or marked UTF-8 text, decoded to ANSI, read line by line.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

#include <memory>
#include <stdint.h>
#include <string>
#include <vector>

class CTextFile : public CFile
{
public:
    enum Encoding
    {
        encodingUnknown, // not yet detected (before the first Read)
        encodingAnsi,
        encodingUtf16LE,
        encodingUtf16BE,
        encodingUtf8 // marked with the byte order mark EF BB BF; decoded like UTF-16
    };

    enum
    {
        readBufferSize = 65536,
        lineBufferInitial = 5000,
        lineBufferMinGrowth = 1024,
        maxLineLength = 0x40000000 // longer lines are cut
    };

    CTextFile();
    ~CTextFile() override;

    // Opens the file for reading (other readers allowed).
    BOOL Open(LPCSTR lpszPath);
    BOOL Open(LPCSTR lpszPath, UINT nOpenFlags, CFileException* pError = NULL) override;
    void Close() override;

    // Reads n bytes of ANSI text: the file's bytes, or its UTF-16 or UTF-8 characters converted to the
    // ANSI code page without best fit: a character the code page cannot hold becomes '?' and is counted
    // (HasLostCharacters). Never writes more than n bytes. A short read sets the end-of-data flag.
    UINT Read(void* lpBuf, UINT nCount) override;

    // Fills rLine with the next line (without its line break) and returns its text;
    // NULL and an empty string at the end of the file.
    LPCSTR ReadLine(CString& rLine);
    // The same without a copy: the line (NUL-terminated, no NUL inside) stays valid until the next read.
    BOOL NextLine(const char*& rpLine, int& rnLength);

    Encoding GetEncoding() const { return m_nEncoding; }
    BOOL IsEndOfData() const { return m_bEndOfData; }

    // The number of the line NextLine or ReadLine gave last, from 1 (0 before the first).
    int GetLineNumber() const { return m_nLine; }
    // Whether that line lost characters the code page cannot hold ('?' stands in their place), and which.
    BOOL LineLostCharacters() const { return m_bLineLost; }
    const CLostCharacters& GetLineLost() const { return m_lineLost; }
    // Whether any character read so far was lost.
    BOOL HasLostCharacters() const { return m_bAnyLost; }

    // Lets a benchmark convert each decoded step its own way (NULL: the exact conversion). The function
    // converts nLength units into pOut, which has room for nLength * AnsiMaxBytesPerUnit() bytes, and
    // returns the bytes written; nothing is counted as lost.
    typedef int (*Converter)(const WCHAR* pText, int nLength, char* pOut);
    static void SetConverter(Converter pfnConvert);

    // Lets a test act on the path just before each open of a CTextFile (NULL removes the hook).
    typedef void (*OpenHook)(LPCSTR lpszPath, void* pContext);
    static void SetOpenHook(OpenHook pfnHook, void* pContext);
    // Lets a test act on the file after each Read of a CTextFile (NULL removes the hook).
    typedef void (*ReadHook)(void* pContext);
    static void SetReadHook(ReadHook pfnHook, void* pContext);

private:
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;

    enum Previous
    {
        prevNone,
        prevOther,
        prevCR,
        prevLF,
        prevNUL
    };

    void ResetState();
    void DetectEncoding();
    UINT ReadWide(char* pOut, UINT nCount);
    UINT DecodeUtf8(UINT nRaw);
    UINT ConvertWide(UINT nWhole, char* pOut, UINT nRoom);
    BOOL FillReadBuffer();
    BOOL GrowLineBuffer(size_t nNeeded);
    void AppendToLine(const char* p, size_t n);
    BOOL EmitLine(const char*& rpLine, int& rnLength);
    void NoteLine();
    void CollectLineLosses();
    void KeepLossesOfPendingLine();

    Encoding m_nEncoding;
    BOOL m_bEndOfData;

    std::unique_ptr<char[]> m_pReadBuffer; // readBufferSize bytes of decoded text
    UINT m_nReadFill;                      // bytes in the read buffer
    UINT m_nReadPos;                       // next byte to take from the read buffer
    std::unique_ptr<char[]> m_pLineBuffer; // the pending line
    size_t m_nLineCapacity;
    size_t m_nLineLength; // length of the pending line
    Previous m_nPrevious; // kind of the previous character of the pending line

    // UTF-16 and UTF-8 decoding state.
    std::unique_ptr<unsigned char[]> m_pRaw; // raw bytes of one decoding step
    UINT m_nRawCapacity;
    unsigned char m_abPending[4]; // bytes held back: an odd byte, a high surrogate, an unfinished sequence
    UINT m_nPending;
    BOOL m_bRawEnd;                           // the file's bytes are exhausted
    std::unique_ptr<WCHAR[]> m_pWide;         // the characters of one decoding step
    UINT m_nWideCapacity;
    std::unique_ptr<char[]> m_pCarry;         // converted bytes that did not fit the last Read
    UINT m_nCarryLength;
    UINT m_nCarryPos;
    UINT m_nCarryCapacity;

    // Where the lost characters stand, as offsets into the decoded text (every byte Read gave so far and
    // the carry), so that the line reader can tell which line each belongs to.
    std::vector<CLostAt> m_lost;     // in offset order; those before m_nLostFirst belong to lines given
    size_t m_nLostFirst;
    uint64_t m_nProduced;            // decoded bytes made so far
    uint64_t m_nHandedOut;           // decoded bytes Read gave so far
    uint64_t m_nReadBase;            // offset of the read buffer's first byte in the decoded text
    BOOL m_bAnyLost;
    BOOL m_bLineMode;                // the line reader is in use: lost characters are placed
    int m_nLine;
    BOOL m_bLineLost;
    CLostCharacters m_lineLost;
    BOOL m_bPendingLost;             // the pending line lost characters of a read buffer used up
    CLostCharacters m_pendingLost;
};
