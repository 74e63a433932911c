// CCFormat: the printf conversions of a text, as a catalogue's c-format flag and its compiler see them.
#pragma once

#include "framework/base/Afx.h"


class CCFormat
{
public:
    // Parses every '%' of the text (UTF-8 or ANSI: only ASCII matters). FALSE when one starts no valid
    // conversion ("at 100%!"); otherwise pKinds gets one number per argument in argument order: its size
    // ("l", "hh", ...) and its letter folded to its kind (d i; o u x X; e E f F g G a A; c; s; p; a '*'
    // width or precision), at most kMaxArgs of them (more: FALSE); rnArgs is their count.
    enum { kMaxArgs = 64 };
    static BOOL ParseKinds(const char* p, size_t n, unsigned char* pKinds, int& rnArgs);
    // Whether the source is a C format string with at least one conversion.
    static BOOL IsCFormat(const char* p, size_t n);
    // Whether a translation's conversions are those of the source: the same arguments, in kind, in the
    // argument order.
    static BOOL Matches(const char* pSource, size_t nSource, const char* pTranslation, size_t nTranslation);
};
