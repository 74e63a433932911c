// Texts a translator types or pastes with the exact bytes a code page 1252 dictionary stores (or the letters it lacks).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

struct TTypedText {
    const char* what;
    const WCHAR* text;     // as typed (UTF-16)
    const char* stored;    // the bytes stored; NULL: not stored
    const WCHAR* reason;   // for a text not stored: the characters the code page lacks
};

// Code page 1252 under the tests' locale.
static const TTypedText kTypedTexts[] = {
    {"letters of the code page", L"Déjà vu: 5 € œuvre – Ÿ", "D\xE9j\xE0 vu: 5 \x80 \x9Cuvre \x96 \x9F", NULL},
    {"a letter and its combining mark become the code page's letter", L"Cafe\u0301", "Caf\xE9", NULL},
    {"Polish and Cyrillic", L"Zażółć Привет", NULL, L"'ż', 'ł', 'ć' and 6 more are not in code page 1252"},
    {"Cyrillic alone", L"Привет", NULL, L"'П', 'р', 'и' and 3 more are not in code page 1252"},
    {"CJK", L"翻訳 OK", NULL, L"'翻' and '訳' are not in code page 1252"},
    {"a character outside the basic plane", L"Smile \U0001F600", NULL, L"'\U0001F600' is not in code page 1252"},
    {"a lone surrogate", L"a\xD800z", NULL, L"U+D800 is not in code page 1252"},
};

// UTF-16 as \uXXXX escapes, for a readable failure.
inline std::string Escaped(const std::basic_string<WCHAR>& text)
{
    std::string out;
    for (WCHAR w : text) {
        char unit[8];
        snprintf(unit, sizeof(unit), w >= 0x20 && w < 0x7F ? "%c" : "\\u%04X", static_cast<unsigned>(w));
        out += unit;
    }
    return out;
}
