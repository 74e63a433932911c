// bench-tablevalues: formatting speed of the table grid's integer and decimal columns, as values per
// second beside snprintf("%d") of the same values measured in the same run (the peer).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "tablegrid/TTableValues.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

volatile size_t g_sink;   // keeps the results alive

TValueFormat Fmt(int type, int radix, int digits, char fill, int decimals, bool sign)
{
    TValueFormat f;
    f.Type = type;
    f.Radix = radix;
    f.Digits = digits;
    f.Fill = fill;
    f.Decimals = decimals;
    f.Sign = sign;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    int nValues = argc > 1 ? atoi(argv[1]) : 10000000;
    // atoi gives 0 for text that is not a number; raising that and negatives to 1 keeps the cast
    // to size_t below from turning a negative into a huge vector size.
    if (nValues < 1)
        nValues = 1;
    std::vector<int> values(static_cast<size_t>(nValues));
    // The fixed seed makes every run format the same sequence of values.
    unsigned x = 12345;
    for (int& v : values) {
        x = x * 1103515245u + 12345u;
        // The shift clears the top bit, so the cast is never negative and the remainder lies in 0
        // to 1999999; v therefore runs from -1000000 to 999999, mixing signs and lengths.
        v = static_cast<int>(x >> 1) % 2000000 - 1000000;
    }

    char buffer[64];
    auto start = std::chrono::steady_clock::now();
    size_t n = 0;
    for (int v : values)
        n += static_cast<size_t>(snprintf(buffer, sizeof(buffer), "%d", v));
    double peer = Seconds(start);
    g_sink = n;
    printf("%d values; peer snprintf(\"%%d\"): %.1f million values/s\n", nValues, nValues / peer / 1e6);

    struct {
        const char* what;
        TValueFormat format;
    } cases[] = {
        {"integer (type 5)", Fmt(5, 10, 0, '0', 0, false)},
        {"integer, 8 digits, fill 0", Fmt(5, 10, 8, '0', 0, false)},
        {"decimal (2 implied decimals)", Fmt(5, 10, 0, '0', 2, false)},
        {"decimal, 9 digits, sign", Fmt(5, 10, 9, '0', 2, true)},
        {"hexadecimal, 8 digits", Fmt(4, 16, 8, '0', 0, false)},
    };
    for (const auto& c : cases) {
        start = std::chrono::steady_clock::now();
        n = 0;
        for (int& v : values)
            n += strlen(FormatTableValue(c.format, &v));
        // This time includes a strlen per value, which the peer loop does not need because
        // snprintf returns the length.
        double t = Seconds(start);
        g_sink = n;
        // Above 1 means faster than snprintf: a peer of 0.8 s against 0.4 s here prints 2.00x.
        printf("  %-30s %7.1f million values/s   %.2fx the peer\n", c.what, nValues / t / 1e6, peer / t);
    }
    return 0;
}
