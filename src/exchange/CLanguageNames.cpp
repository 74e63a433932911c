// CLanguageNames: a table of common language names (in English and in their own language) and their codes.
#include "exchange/CLanguageNames.h"

#include <ctype.h>
#include <string.h>

namespace
{
// One spelling of a name with its code; a language known by several spellings has a row for each
// of them, all with the same code.
struct CLanguageName
{
    LPCSTR lpszName; // ANSI (code page 1252 letters where a name has them)
    LPCSTR lpszCode;
};

// A hexadecimal escape takes in every hexadecimal digit after it, so a literal is split where such
// a letter follows: "Fran\xE7" "ais", because \xE7a would be read as one escape.
const CLanguageName kNames[] = {
    { "Arabic", "ar" },      { "Basque", "eu" },       { "Bulgarian", "bg" },   { "Catalan", "ca" },
    { "Catal\xE0", "ca" },   { "Chinese", "zh" },      { "Croatian", "hr" },    { "Hrvatski", "hr" },
    { "Czech", "cs" },       { "Danish", "da" },       { "Dansk", "da" },       { "Dutch", "nl" },
    { "Nederlands", "nl" },  { "English", "en" },      { "Estonian", "et" },    { "Eesti", "et" },
    { "Finnish", "fi" },     { "Suomi", "fi" },        { "French", "fr" },      { "Fran\xE7" "ais", "fr" },
    { "Francais", "fr" },    { "Galician", "gl" },     { "Galego", "gl" },      { "German", "de" },
    { "Deutsch", "de" },     { "Greek", "el" },        { "Hebrew", "he" },      { "Hindi", "hi" },
    { "Hungarian", "hu" },   { "Magyar", "hu" },       { "Icelandic", "is" },   { "\xCDslenska", "is" },
    { "Indonesian", "id" },  { "Irish", "ga" },        { "Italian", "it" },     { "Italiano", "it" },
    { "Japanese", "ja" },    { "Korean", "ko" },       { "Latvian", "lv" },     { "Lithuanian", "lt" },
    { "Malay", "ms" },       { "Norwegian", "nb" },    { "Norsk", "nb" },       { "Polish", "pl" },
    { "Polski", "pl" },      { "Portuguese", "pt" },   { "Portugu\xEAs", "pt" }, { "Romanian", "ro" },
    { "Rom\xE2n\xE3", "ro" }, { "Russian", "ru" },     { "Serbian", "sr" },     { "Slovak", "sk" },
    { "Slovenian", "sl" },   { "Spanish", "es" },      { "Espa\xF1ol", "es" },  { "Swedish", "sv" },
    { "Svenska", "sv" },     { "Thai", "th" },         { "Turkish", "tr" },     { "T\xFCrk\xE7" "e", "tr" },
    { "Ukrainian", "uk" },   { "Vietnamese", "vi" },   { "Welsh", "cy" },       { "Cymraeg", "cy" },
};

// Unlike isalpha, this does not depend on the locale, and a byte of 0x80 or above is no letter.
BOOL IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

// For "pt-BR", i stops at 2 on the '-', j runs from 3 to 5, and the text ends there, so it is a
// code. An empty text fails at the first length check.
BOOL CLanguageNames::IsCode(LPCSTR lpszText)
{
    int i = 0;
    while (IsAsciiLetter(lpszText[i]))
        i++;
    if (i < 2 || i > 3)
        return FALSE;
    while (lpszText[i] == '-' || lpszText[i] == '_')
    {
        int j = i + 1;
        while (IsAsciiLetter(lpszText[j]) || (lpszText[j] >= '0' && lpszText[j] <= '9'))
            j++;
        // A part has 1 to 8 characters: "pt-" and "pt--BR" are no codes.
        if (j == i + 1 || j - i - 1 > 8)
            return FALSE;
        i = j;
    }
    return lpszText[i] == '\0';
}

BOOL CLanguageNames::CodeOf(LPCSTR lpszName, CString& rCode, BOOL* pbWasCode)
{
    rCode.Empty();
    if (pbWasCode != NULL)
        *pbWasCode = FALSE;
    CString strName(lpszName);
    strName.Trim();
    // This test goes by form alone, so any two or three letters pass, whether or not the table has
    // them. The names in the table have at least four characters and fail it, so they still reach
    // the search below.
    if (IsCode(strName))
    {
        rCode = strName;
        if (pbWasCode != NULL)
            *pbWasCode = TRUE;
        return TRUE;
    }
    for (const CLanguageName& name : kNames)
        if (strName.CompareNoCase(name.lpszName) == 0)
        {
            rCode = name.lpszCode;
            return TRUE;
        }
    return FALSE;
}
