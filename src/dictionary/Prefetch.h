// Prefetch hints for loops that visit texts scattered in memory (the dictionary's own sources only).
#pragma once

namespace dictionary_detail
{
// How many elements ahead a loop asks for the memory of a later element.
const int kPrefetchDistance = 16;

inline void Prefetch(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}
} // namespace dictionary_detail
