// CCFormat: the printf conversions of a text, as a catalogue's c-format flag and its compiler see them.
#pragma once

#include "framework/base/Afx.h"

#include <string>
#include <vector>

class CCFormat
{
public:
    // Parses every '%' of the text (UTF-8 or ANSI: only ASCII matters). FALSE when one starts no valid
    // conversion ("100% sure"); otherwise rArgs gets one letter per argument in argument order (a '*'
    // width or precision is an 'i'), the conversion letters folded to their kind ('d' for d i, 'u' for
    // o u x X, 'f' for e E f F g G a A, 'c', 's', 'p'), the size prefixed ("ld", "hhd").
    static BOOL Parse(const char* p, size_t n, std::vector<std::string>& rArgs);
    // Whether the source is a C format string with at least one conversion.
    static BOOL IsCFormat(const char* p, size_t n);
    // Whether a translation's conversions are those of the source: the same arguments, in kind, in the
    // argument order.
    static BOOL Matches(const char* pSource, size_t nSource, const char* pTranslation, size_t nTranslation);
};
