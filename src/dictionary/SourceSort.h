// The sort of positions by their source texts under the dictionary's rule (the dictionary's own sources only).
#pragma once

#include "dictionary/CEntryStore.h"

#include <stddef.h>
#include <stdint.h>

namespace dictionary_detail
{
// Sorts n positions by CompareSource of their source texts, positions that compare equal in their own
// order. pKeys holds room for n 64-bit keys; pOrder gives the positions, or NULL for 0 .. n-1. The
// sorted positions are left in the keys' low nPosBits bits (KeyPosition), the keys in row order.
void SortSourcePositions(const CEntryStore& store, const UINT* pOrder, size_t n, uint64_t* pKeys, int nPosBits);

inline UINT KeyPosition(uint64_t nKey, int nPosBits)
{
    return static_cast<UINT>(nKey & ((uint64_t(1) << nPosBits) - 1));
}

// The bits a position below nPositions needs.
inline int PositionBits(UINT nPositions)
{
    int n = 1;
    while (n < 32 && (uint64_t(1) << n) < nPositions)
        n++;
    return n;
}
} // namespace dictionary_detail
