// CStdioFile: a buffered file; in text mode "\n" is written as CR LF and CR LF is read as "\n".
#pragma once

#include "framework/base/CFile.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    ~CStdioFile() override;

    // Text mode unless typeBinary is given.
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    BOOL WriteString(LPCSTR lpsz);
    BOOL ReadString(CString& rString);            // the line without its "\n"; FALSE at the end
    LPSTR ReadString(LPSTR lpsz, UINT nMax);      // at most nMax-1 bytes, keeps the "\n"; NULL at the end

    UINT Read(void* lpBuf, UINT nCount) override;
    BOOL Write(const void* lpBuf, UINT nCount) override;
    BOOL Flush() override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    BOOL SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override;
    void Close() override;
    void Abort() override;

    BOOL IsTextMode() const { return m_bText; }
    BOOL HadWriteError() const { return m_bWriteError; }

    enum { readBufferSize = 64 * 1024, writeBufferSize = 256 * 1024 };

private:
    BOOL FlushWrite();              // writes the pending output to the handle
    BOOL DropRead();                // gives back read-ahead bytes by seeking the handle
    BOOL FillRead();                // refills the read buffer; FALSE at the end or on error
    BOOL PrepareRead();             // ends a pending write before reading
    BOOL PrepareWrite();            // gives back read-ahead before writing
    BOOL PutBytes(const char* p, UINT n);
    BOOL PutText(const char* p, UINT n);
    int GetByte();                  // next byte after text translation, -1 at the end

    char* m_pBuf;
    UINT m_nBufSize;
    UINT m_nBufLen;                 // bytes of read-ahead in the buffer
    UINT m_nBufPos;                 // next byte to hand out (reading) or to fill (writing)
    BOOL m_bWriting;                // the buffer holds pending output
    BOOL m_bText;
    BOOL m_bEOF;
    BOOL m_bWriteError;
};
