// CCheckJson: the problems of tarvol check as a JSON array, one object per problem, in UTF-8.
#pragma once

#include "check/CDictionaryCheck.h"

#include <string>
#include <vector>

class CCheckJson
{
public:
    // The texts of one entry as the check of its file took them.
    struct CEntryTexts
    {
        int nLine; // the line of its source text
        CString strSource;
        CString strTranslation; // empty for an untranslated entry
    };

    // Appends a JSON string, quotes included: ANSI text (of the code page) converted to UTF-8, with
    // '"', '\' and the control characters escaped.
    static void AppendAnsiString(std::string& rOut, const char* pText, int nLength);
    // The same for a file name as typed: ANSI on Windows; elsewhere UTF-8, where a byte that is no part
    // of a UTF-8 character is taken as an ANSI one.
    static void AppendFileName(std::string& rOut, LPCSTR lpszName);

    // Reads from the dictionary file the texts of the entries whose source texts stand at the lines of
    // rEntries (ascending, each given once). FALSE when the file cannot be read, or a line holds no
    // source text any more (the file changed since it was checked).
    static BOOL ReadTexts(LPCSTR lpszPath, std::vector<CEntryTexts>& rEntries);

    // One object of the array (no separator, no line break): the problem i of the check, of the file
    // named lpszShown, with its entry's texts.
    static void AppendProblem(std::string& rOut, LPCSTR lpszShown, const CEntryProblem& problem,
                              const CEntryTexts& texts);
};
