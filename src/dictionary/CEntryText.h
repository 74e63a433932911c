// CEntryText: an entry's text where the dictionary keeps it, as a pointer and a length (NUL-terminated).
#pragma once

#include "framework/base/Afx.h"

#include <cstring>

// Valid while the dictionary is not cleared or loaded again; edits add texts and never move the old ones.
class CEntryText
{
public:
    CEntryText() : m_p(""), m_n(0) {}
    CEntryText(const char* p, int n) : m_p(p), m_n(n) {}

    int GetLength() const { return m_n; }
    BOOL IsEmpty() const { return m_n == 0; }
    LPCSTR GetString() const { return m_p; }
    operator LPCSTR() const { return m_p; }
    // A copy, for code that wants a string of its own.
    operator CString() const { return CString(m_p, m_n); }

    // Bytes compare as unsigned values, as CString::Compare does.
    int Compare(const char* p, int n) const
    {
        const int m = m_n < n ? m_n : n;
        const int d = m > 0 ? memcmp(m_p, p, static_cast<size_t>(m)) : 0;
        return d != 0 ? d : (m_n < n ? -1 : m_n > n ? 1 : 0);
    }
    BOOL Equals(const char* p, int n) const { return m_n == n && (n == 0 || memcmp(m_p, p, static_cast<size_t>(n)) == 0); }

private:
    const char* m_p;
    int m_n;
};

inline int CompareTexts(const CEntryText& a, const CEntryText& b) { return a.Compare(b.GetString(), b.GetLength()); }
inline int CompareTexts(const CEntryText& a, const CString& b) { return a.Compare(b.GetString(), b.GetLength()); }
inline int CompareTexts(const CEntryText& a, LPCSTR b)
{
    return a.Compare(b != NULL ? b : "", b != NULL ? static_cast<int>(strlen(b)) : 0);
}

#define ENTRY_TEXT_COMPARISON(op)                                                                                   \
    inline bool operator op(const CEntryText& a, const CEntryText& b) { return CompareTexts(a, b) op 0; }          \
    inline bool operator op(const CEntryText& a, const CString& b) { return CompareTexts(a, b) op 0; }             \
    inline bool operator op(const CString& a, const CEntryText& b) { return 0 op CompareTexts(b, a); }             \
    inline bool operator op(const CEntryText& a, LPCSTR b) { return CompareTexts(a, b) op 0; }                     \
    inline bool operator op(LPCSTR a, const CEntryText& b) { return 0 op CompareTexts(b, a); }
ENTRY_TEXT_COMPARISON(==)
ENTRY_TEXT_COMPARISON(!=)
ENTRY_TEXT_COMPARISON(<)
ENTRY_TEXT_COMPARISON(>)
ENTRY_TEXT_COMPARISON(<=)
ENTRY_TEXT_COMPARISON(>=)
#undef ENTRY_TEXT_COMPARISON
