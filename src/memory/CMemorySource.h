// CMemorySource: one file's part of the translation memory, its entries and the index that finds them.
#pragma once

#include "framework/base/Afx.h"
#include "memory/CMemoryMatch.h"

#include <memory>
#include <vector>

// The entries of one memory file (source text, translation, line), read once and then kept as they
// are. It is filled on one thread (AddEntry for each entry, then Build) and may then be handed to
// another whole, for example as a std::shared_ptr<const CMemorySource>: a built source is never
// changed, so any number of threads may query it at the same time. It holds and makes no CString (a
// CString's buffer may be shared by copies): building, querying and deleting it are safe on any thread.
class CMemorySource
{
public:
    CMemorySource();
    ~CMemorySource();

    // The name its matches show (the file as the user named it).
    void SetName(LPCSTR lpszName);
    LPCSTR GetName() const;

    // Adds an entry. One without source text or without translation is not taken, nor any after Build.
    // An entry whose source text is already an entry gives that one its translation and line (the later
    // block of a file wins) and keeps its place.
    void AddEntry(const char* pSource, int nSource, const char* pTranslation, int nTranslation, int nLine);
    // Room for what a reader expects to add: the bytes of the texts (each with its NUL) and the entries.
    void Reserve(size_t nTextBytes, int nEntries = 0);
    // Makes the index; from then on the source can be queried and takes no more entries.
    void Build();
    BOOL IsBuilt() const;
    // Forgets the entries and the index; the source takes entries again.
    void Clear();

    // The entries, in the order they were first added.
    int GetCount() const;
    LPCSTR GetSource(int nEntry) const;
    LPCSTR GetTranslation(int nEntry) const;
    int GetLine(int nEntry) const;

    // Appends to rHits every entry whose source text is at least nThreshold alike to lpszText (0 .. 100),
    // with its score: every entry a scan of all entries would find, and no other, in no defined order.
    // Nothing for a text without tokens. Only after Build. With nBest > 0 the hits are only sure to hold
    // the nBest best (by score, then by place) and may leave out entries that cannot be among them.
    void Find(LPCSTR lpszText, int nThreshold, std::vector<CMemoryHit>& rHits, int nBest = 0) const;

    // Bytes the entries' texts and the index hold, and the index alone (token ids, postings, the
    // vocabulary, each entry's place and line), for the benchmarks.
    size_t GetMemoryBytes() const;
    size_t GetIndexBytes() const;

    class CImpl;

private:
    CMemorySource(const CMemorySource&) = delete;
    CMemorySource& operator=(const CMemorySource&) = delete;

    std::unique_ptr<CImpl> m_pImpl;
};
