// CLanguageNames: the language codes of common language names, and the names of codes, for the exchange files.
#pragma once

#include "framework/base/Afx.h"

class CLanguageNames
{
public:
    // The code of a language name ("French", "fran\xE7" "ais" -> "fr"), letter case ignored; a text that
    // already has the form of a code ("fr", "pt-BR", "zh_Hant") is its own code. FALSE (rCode empty) when
    // it is neither.
    static BOOL CodeOf(LPCSTR lpszName, CString& rCode, BOOL* pbWasCode = NULL);
    // Whether a text has the form of a language code: 2 or 3 letters, then parts of letters and digits
    // after '-' or '_'.
    static BOOL IsCode(LPCSTR lpszText);
};
