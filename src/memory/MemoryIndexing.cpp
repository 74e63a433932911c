// The token scanner's byte table and placeholders, and the bounded edit distance.
#include "memory/MemoryIndexing.h"

#include "framework/base/CodePage.h"

#include <string.h>

namespace MemoryIndexing
{

namespace
{

// Sorts bytes into classes with their lower-case forms, measures placeholders in a text and
// compares number sequences by a capped edit distance. Bytes builds the table once through
// MakeTable and hands out that same one afterwards. PlaceholderLength tries the numbered forms
// first and leaves printf syntax to ConversionLength. BoundedDistance uses neither and keeps just
// two rows of its matrix.
CByteTable MakeTable()
{
    CByteTable t;
    for (int c = 0; c < 256; ++c)
    {
        t.fold[c] = static_cast<unsigned char>(c);
        if (c <= 0x20 || c == 0x7F)
            t.cls[c] = byteBlank;
        else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            t.cls[c] = byteWord;
        else if (c >= 'A' && c <= 'Z')
        {
            t.cls[c] = byteWord;
            t.fold[c] = static_cast<unsigned char>(c + 0x20);
        }
        else if (c < 0x80)
            t.cls[c] = bytePunct;
        else
            t.cls[c] = byteWord;
    }
    // Must follow the loop, which classed the tab as blank and the other three as punctuation.
    t.cls[static_cast<unsigned char>('&')] = byteSpecial;
    t.cls[static_cast<unsigned char>('%')] = byteSpecial;
    t.cls[static_cast<unsigned char>('\\')] = byteSpecial;
    t.cls[static_cast<unsigned char>('\t')] = byteSpecial;
    // Under other code pages the bytes from 0x80 up stay word bytes that fold to themselves, so
    // their upper and lower case remain distinct.
    if (AnsiCodePage() == 1252)
    {
        // Code page 1252: the letters among 0x80 .. 0xFF and their lower-case forms.
        for (int c = 0x80; c < 0x100; ++c)
            t.cls[c] = bytePunct;
        static const unsigned char s_letters[] = { 0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB2, 0xB3,
                                                   0xB5, 0xB9, 0xBA };
        for (unsigned char c : s_letters)
            t.cls[c] = byteWord;
        for (int c = 0xC0; c < 0x100; ++c)
            if (c != 0xD7 && c != 0xF7)
                t.cls[c] = byteWord;
        // Stops at 0xDE because 0xDF is already lower case; adding 0x20 would turn it into 0xFF,
        // another letter. 0xC4 becomes 0xE4.
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7)
                t.fold[c] = static_cast<unsigned char>(c + 0x20);
        // These four pairs do not lie 0x20 apart, so each is set by hand.
        t.fold[0x8A] = 0x9A;
        t.fold[0x8C] = 0x9C;
        t.fold[0x8E] = 0x9E;
        t.fold[0x9F] = 0xFF;
        t.cls[0xA0] = byteBlank; // no-break space
        t.cls[0x81] = t.cls[0x8D] = t.cls[0x8F] = t.cls[0x90] = t.cls[0x9D] = byteBlank; // unassigned
    }
    return t;
}

// strchr also finds the terminating zero, hence the separate test for it.
BOOL IsConversion(char c) { return c != '\0' && strchr("diouxXeEfFgGaAcCsSpn", c) != NULL; }

} // namespace

const CByteTable& Bytes()
{
    // The code page in force at the first call decides the table for the rest of the run.
    static const CByteTable s_table = MakeTable();
    return s_table;
}

namespace
{

// The length of a printf conversion's tail at r (flags, width, precision, size, conversion), 0 for none.
int ConversionLength(const char* r, const char* pEnd)
{
    const char* const pStart = r;
    // A space is not accepted as a flag, so the percent sign in "100% done" starts no conversion.
    while (r < pEnd && *r != '\0' && strchr("-+#0", *r) != NULL)
        ++r;
    while (r < pEnd && (IsDigit(*r) || *r == '*'))
        ++r;
    if (r < pEnd && *r == '.')
    {
        ++r;
        while (r < pEnd && (IsDigit(*r) || *r == '*'))
            ++r;
    }
    if (r + 2 < pEnd && r[0] == 'I' && ((r[1] == '6' && r[2] == '4') || (r[1] == '3' && r[2] == '2')))
        r += 3;
    else
    {
        while (r < pEnd && *r != '\0' && strchr("hlLqjzt", *r) != NULL)
            ++r;
        if (r < pEnd && *r == 'I' && r + 1 < pEnd && IsConversion(r[1]))
            ++r;
    }
    // For "-10.2lf" the result is 7, the percent sign not included.
    return r < pEnd && IsConversion(*r) ? static_cast<int>(r + 1 - pStart) : 0;
}

} // namespace

int PlaceholderLength(const char* p, const char* pEnd)
{
    // The caller must pass p at the percent sign, which is not checked here but is counted in the
    // result.
    const char* q = p + 1;
    if (q >= pEnd)
        return 0;
    if (*q == '%')
        return 2;
    if (*q >= '1' && *q <= '9')
    {
        const char* r = q;
        while (r < pEnd && IsDigit(*r))
            ++r;
        // %N$... : a positional printf conversion.
        if (r < pEnd && *r == '$')
        {
            const int n = ConversionLength(r + 1, pEnd);
            // "%1$s" gives 3 + 1 = 4. Without a conversion after the dollar sign the result is 0,
            // not the length of "%1".
            return n > 0 ? static_cast<int>(r + 1 - p) + n : 0;
        }
        // %N!...! : a numbered insert with its format.
        if (r < pEnd && *r == '!')
        {
            const char* t = r + 1;
            // A format holds 1 to 16 characters and no space, so "%1! Now!" falls through and
            // counts as "%1".
            while (t < pEnd && *t != '!' && *t != ' ' && t - r <= 16)
                ++t;
            if (t < pEnd && *t == '!' && t > r + 1)
                return static_cast<int>(t + 1 - p);
        }
    }
    // A printf conversion, its width included ("%10d"); else %1 .. %99.
    const int n = ConversionLength(q, pEnd);
    // Tried before the plain number, or "%10d" would end after "%10" and leave the d as text.
    if (n > 0)
        return 1 + n;
    // At most two digits belong to the number: "%123" gives 3 and the last digit stays text.
    if (*q >= '1' && *q <= '9')
        return (q + 1 < pEnd && IsDigit(q[1])) ? 3 : 2;
    return 0;
}

int BoundedDistance(const UINT* pA, int nA, const UINT* pB, int nB, int nMax)
{
    // The distance is symmetric, so the shorter sequence can set the row width.
    if (nA < nB)
    {
        std::swap(pA, pB);
        std::swap(nA, nB);
    }
    // Each surplus element costs at least one edit, so the length difference alone can exceed the
    // limit.
    if (nA - nB > nMax)
        return nMax + 1;
    if (nB == 0)
        return nA;
    const int kBig = nMax + 1;
    int aRow[2][130];
    std::vector<int> arrRows;
    int* pPrev = aRow[0];
    int* pCur = aRow[1];
    // A shorter sequence of up to 128 elements fits the stack rows and needs no allocation.
    if (nB + 2 > 130)
    {
        arrRows.resize(2 * (nB + 2));
        pPrev = arrRows.data();
        pCur = arrRows.data() + nB + 2;
    }
    // Rows over A, columns over B; only the band |i - j| <= nMax can hold a value within nMax.
    for (int j = 0; j <= nB; ++j)
        pPrev[j] = j <= nMax ? j : kBig;
    pPrev[nB + 1] = kBig;
    for (int i = 1; i <= nA; ++i)
    {
        const int jLo = std::max(1, i - nMax);
        const int jHi = std::min(nB, i + nMax);
        // The cell left of the band is read by the first step; outside the limit it must be kBig,
        // not a value left from two rows earlier.
        pCur[jLo - 1] = (jLo == 1 && i <= nMax) ? i : kBig;
        int nRowMin = pCur[jLo - 1];
        const UINT a = pA[i - 1];
        for (int j = jLo; j <= jHi; ++j)
        {
            int v = pPrev[j - 1] + (a != pB[j - 1] ? 1 : 0);
            const int nUp = pPrev[j] + 1;
            const int nLeft = pCur[j - 1] + 1;
            if (nUp < v)
                v = nUp;
            if (nLeft < v)
                v = nLeft;
            // Values past the limit are all held at kBig, since only "too far" matters. With a
            // limit of 1, {5,7,9} against {5,8,9} gives 1.
            if (v > kBig)
                v = kBig;
            pCur[j] = v;
            if (v < nRowMin)
                nRowMin = v;
        }
        // The next row's band reaches one column further and reads this cell as its upper
        // neighbour.
        if (jHi < nB)
            pCur[jHi + 1] = kBig;
        // Row minimums never fall from one row to the next, so the final value cannot come back
        // within the limit.
        if (nRowMin > nMax)
            return kBig;
        std::swap(pPrev, pCur);
    }
    // After the last swap pPrev is the finished row.
    return pPrev[nB] <= nMax ? pPrev[nB] : kBig;
}

} // namespace MemoryIndexing
