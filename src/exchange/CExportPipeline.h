// CExportSink and the writing of an export's entries in pieces, on several threads, in row order.
#pragma once

#include "framework/base/Afx.h"

#include <memory>
#include <string>

class CFile;

// Where an export's text goes: a string or a file, in the order it is given.
class CExportSink
{
public:
    virtual ~CExportSink() {}
    // FALSE when the text could not be taken (the file could not be written): the export stops.
    virtual BOOL Put(const char* p, size_t n) = 0;
    BOOL Put(const std::string& str) { return Put(str.data(), str.size()); }
};

// Appends the text to a string.
class CStringSink : public CExportSink
{
public:
    explicit CStringSink(std::string& rOut) : m_rOut(rOut) {}
    BOOL Put(const char* p, size_t n) override
    {
        m_rOut.append(p, n);
        return TRUE;
    }

private:
    std::string& m_rOut; // not owned
};

class CEarlyFlush;

// Writes the text to a file, and flushes what was written on a thread of its own every few megabytes
// while the writing goes on, so that the flush of the file's commit finds little left to do.
class CFileSink : public CExportSink
{
public:
    explicit CFileSink(CFile& file);
    ~CFileSink() override;
    BOOL Put(const char* p, size_t n) override;

private:
    CFileSink(const CFileSink&) = delete;
    CFileSink& operator=(const CFileSink&) = delete;

    CFile& m_file; // not owned
    std::unique_ptr<CEarlyFlush> m_pFlush;
    size_t m_nUnflushed;
};
