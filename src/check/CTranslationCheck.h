// CTranslationCheck: the rules a translation is checked by against its source text, one table of them.
#pragma once

#include "framework/base/Afx.h"

// The rules, in the order in which the problems of one entry are reported. The last three are about
// the entry as the file holds it and are found by the check of a file (CDictionaryCheck), not by Check.
enum CheckRule
{
    CHECK_FORMAT,   // printf conversions and positional arguments
    CHECK_NEWLINE,  // the count of \n
    CHECK_ACCEL,    // the '&' key letter
    CHECK_SHORTCUT, // the shortcut part after a tab
    CHECK_BLANKS,   // leading and trailing blanks
    CHECK_LENGTH,   // a translation much longer than its source
    CHECK_UNCHANGED,    // a translation that is its source text again
    CHECK_PUNCTUATION,  // the ':', '...', '?' or '!' that ends the source
    CHECK_DOUBLE_SPACE, // two blanks in a row that the source lacks
    CHECK_CODEPAGE, // letters of the file that the ANSI code page cannot hold
    CHECK_DUPLICATE,     // a source text given again in a later block
    CHECK_SOURCE_BLANKS, // leading blanks removed from a source text on reading
    CHECK_RULE_COUNT
};

enum CheckSeverity
{
    CHECK_ERROR,
    CHECK_WARNING
};

struct CCheckRuleInfo
{
    LPCSTR lpszCode;        // the short code shown and given to --only
    CheckSeverity nSeverity;
    LPCSTR lpszDescription; // one line for the help
};

struct CCheckProblem
{
    CheckRule nRule;
    CString strMessage; // names what differs, e.g. "translation lacks %d"
};

class CTranslationCheck
{
public:
    enum
    {
        allRules = (1u << CHECK_RULE_COUNT) - 1,
        errorRules = (1u << CHECK_FORMAT) | (1u << CHECK_NEWLINE) | (1u << CHECK_ACCEL) | (1u << CHECK_SHORTCUT) |
                     (1u << CHECK_CODEPAGE),
        fileRules = (1u << CHECK_CODEPAGE) | (1u << CHECK_DUPLICATE) | (1u << CHECK_SOURCE_BLANKS)
    };

    static const CCheckRuleInfo& GetRule(CheckRule nRule);
    // The rule of a code; -1 when there is none.
    static int FindRule(const char* pCode, int nLength);
    // Reads codes separated by commas or blanks ("format,accel") into a mask of rule bits; FALSE, with the
    // first unknown code in rBad, when one is not a rule's code or none is given.
    static BOOL ParseCodes(LPCSTR lpszCodes, UINT& rnRules, CString& rBad);

    // Checks a translation against its source under the rules whose bits (1 << CheckRule) are set in
    // nRules. At most one problem per rule goes to pProblems, which has room for CHECK_RULE_COUNT, in
    // rule order; returns their number. An empty translation (not translated) has no problems.
    static int Check(const char* pSource, int nSource, const char* pTranslation, int nTranslation, UINT nRules,
                     CCheckProblem* pProblems);
    static int Check(LPCSTR lpszSource, LPCSTR lpszTranslation, UINT nRules, CCheckProblem* pProblems);
    // The same rules as Check, giving only the bits of those broken, no message: nothing is formatted and
    // no string made, so that it costs less and may run on any thread.
    static UINT CheckBits(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                          UINT nRules);

    // For a translation just committed: TRUE when it has an error, with the first error's message.
    static BOOL FindError(LPCSTR lpszSource, LPCSTR lpszTranslation, CString& rMessage);
};
