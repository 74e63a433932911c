// COpenMemory: the open dictionary's part of the translation memory, following its commits.
#pragma once

#include "framework/base/Afx.h"
#include "memory/CMemoryMatch.h"

#include <atomic>
#include <memory>
#include <vector>

class CDictionary;

// The open dictionary's entries by position, with a small index of their source texts that changes
// with them: a committed translation is set, changed or cleared in constant time (an entry without
// translation is never offered), an appended entry is added.
//
// The entries taken from the dictionary (Reset, Build) are not copied: the part keeps pointers to the
// texts where the dictionary keeps them, which stay in place and unchanged until it is cleared or
// loaded again (an edit writes its new text elsewhere). The part must be cleared or built anew before
// that. Only texts given by SetEntry and SetTranslation are copied (into blocks of its own).
//
// Threads: Build may run on any thread, reading only the texts the views point to (never the
// dictionary itself); the views are taken on the dictionary's thread (TakeViews). A part once built is
// not changed by Find, so any number of threads may query it while nothing changes it. It makes and
// holds no CString.
class COpenMemory
{
public:
    // A translated entry's texts where the dictionary keeps them, and its position.
    struct CTextView
    {
        const char* pSource;
        const char* pTranslation;
        int nPos;
    };

    COpenMemory();
    ~COpenMemory();

    // Takes every entry of the dictionary (after opening it, or after its entries were rebuilt):
    // TakeViews of all and Build on this thread.
    void Reset(const CDictionary& dict);
    // Appends the views of the entries at positions nFrom .. nTo-1 (no text is copied): the translated
    // ones, or (bAll) every one, so that a translation set later finds its source text.
    static void TakeViews(const CDictionary& dict, int nFrom, int nTo, std::vector<CTextView>& rViews, BOOL bAll = FALSE);
    // Forgets everything and takes these entries (by rising position) of a dictionary of nCount entries.
    // Gives up, leaving the part empty, and returns FALSE as soon as it sees *pbStop set.
    BOOL Build(std::vector<CTextView>&& arrViews, int nCount, const std::atomic<bool>* pbStop = NULL);
    // Forgets every entry.
    void Clear();
    // The entry at nPos gets this source text and translation (an empty translation: not offered).
    // A position beyond the last one extends the part with empty entries up to it. This is how a new
    // entry is added; a changed source text is taken too.
    void SetEntry(int nPos, LPCSTR lpszSource, LPCSTR lpszTranslation);
    // A commit: the entry's translation is set, changed or cleared (empty). FALSE for a position that is
    // not an entry.
    BOOL SetTranslation(int nPos, LPCSTR lpszTranslation);

    // One more than the last position known (held or not).
    int GetCount() const;
    // The entry's texts ("" for a position it does not hold).
    LPCSTR GetSource(int nPos) const;
    LPCSTR GetTranslation(int nPos) const;

    // As CMemorySource::Find, over the entries with a translation, leaving out the one at nExcludePos;
    // a hit's entry is its position.
    void Find(LPCSTR lpszText, int nThreshold, int nExcludePos, std::vector<CMemoryHit>& rHits) const;

    // The bytes the part holds (its index, the views and the texts it copied), for the benchmarks.
    size_t GetMemoryBytes() const;

    class CImpl;

private:
    COpenMemory(const COpenMemory&) = delete;
    COpenMemory& operator=(const COpenMemory&) = delete;

    std::unique_ptr<CImpl> m_pImpl;
};
