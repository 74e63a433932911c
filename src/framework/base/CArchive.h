// CArchive: a buffered binary stream over a CFile for loading and storing objects; errors set HadError.
#pragma once

#include "framework/base/CObject.h"
#include "framework/base/CString.h"

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    ~CArchive();   // flushes a storing archive unless bNoFlushOnDelete

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    BOOL HadError() const { return m_bError; }

    UINT Read(void* lpBuf, UINT nMax);            // bytes read; a short read sets HadError
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    // Values in little-endian byte order; a CString as its length (BYTE, then WORD, then DWORD
    // escapes for longer texts) followed by its bytes.
    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short n);
    CArchive& operator<<(int i);
    CArchive& operator<<(unsigned int u);
#ifdef _WIN32
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
#endif
    CArchive& operator<<(LONGLONG ll);
    CArchive& operator<<(ULONGLONG ull);
    CArchive& operator<<(const CString& str);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& n);
    CArchive& operator>>(int& i);
    CArchive& operator>>(unsigned int& u);
#ifdef _WIN32
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
#endif
    CArchive& operator>>(LONGLONG& ll);
    CArchive& operator>>(ULONGLONG& ull);
    CArchive& operator>>(CString& str);

private:
    BOOL FillBuffer();

    CFile* m_pFile;      // not owned
    UINT m_nMode;
    BYTE* m_pBuf;
    UINT m_nBufSize;
    UINT m_nBufPos;
    UINT m_nBufLen;
    BOOL m_bError;
    BOOL m_bClosed;

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
};
