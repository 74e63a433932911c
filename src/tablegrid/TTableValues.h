// The table grid's value conversions: raw cell values to text and typed text back to values (window-free).
#pragma once

#include <cstddef>

// How a column turns its values into text: the type code and the format fields of its descriptor.
struct TValueFormat {
    int Type;        // column type 0..11
    int Radix;       // number base of the integer types (2..36; anything else is read as 10)
    int Digits;      // display width in characters; 0 = natural width
    char Fill;       // character that pads to the width; 0 = no padding
    int Decimals;    // implied decimal places of integer values
    bool Sign;       // numbers always carry a sign
};

// What ParseTableValue made of a text.
struct TParsedValue {
    unsigned char Bytes[8];   // the value, stored as the column type says (char, 16-bit, 32-bit, float, double)
    int Leftover;             // 1 when something was dropped or left over (trailing blanks, extra decimals)
};

// The largest display width and number of decimals the conversions honour; larger ones are clamped.
const int TV_MAXDIGITS = 1024;

// The radix a format's conversions use: 10 for type 6 and for a radix outside 2..36.
int TableValueRadix(const TValueFormat& format);

// The text of a raw value of types 0..8 (NULL for any other type or a NULL pointer). The text lies
// in one static buffer shared by every caller and stays valid until the next call.
const char* FormatTableValue(const TValueFormat& format, const void* pValue);

// Converts typed text for a column of types 0..8; the text FormatTableValue gives reads back as the
// value it came from. An accepted integer text is rewritten in place (implied decimals made into
// digits, fill characters made into '0'), so the buffer must hold Decimals more characters than the
// text. The fill counts as '0' only with a display width, as the format pads only then. FALSE
// refuses the text, leaves it as typed and pOut unspecified: nothing that is a number, a value
// outside the type's range, digits that are not of the radix, other characters after the number,
// more digits than the display width (leading zeros aside), a type 0 text that is not one character.
bool ParseTableValue(const TValueFormat& format, char* pszText, TParsedValue* pOut);

// The raw value of an integral cell (types 0..6) read as its type says; 0 for other types.
int ReadTableInt(int type, const void* pValue);
// Stores value by type into 8 bytes (0/1 byte, 2/3 16-bit, 4/5/6/11 32-bit, 7 float, 8 double;
// type 9 and 10 store nothing).
void StoreTableInt(int type, int value, unsigned char* pBytes);
