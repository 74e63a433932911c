// Fuzz target: a source text and a translation (split at the first newline) for CTranslationCheck.
#include "check/CTranslationCheck.h"

#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* pData, size_t nSize)
{
    const char* pBegin = reinterpret_cast<const char*>(pData);
    const char* pNewline = static_cast<const char*>(memchr(pBegin, '\n', nSize));
    const int nSource = pNewline ? static_cast<int>(pNewline - pBegin) : static_cast<int>(nSize);
    const char* pTranslation = pNewline ? pNewline + 1 : pBegin;
    const int nTranslation = pNewline ? static_cast<int>(nSize) - nSource - 1 : static_cast<int>(nSize);

    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = CTranslationCheck::Check(pBegin, nSource, pTranslation, nTranslation, CTranslationCheck::allRules,
                                     problems);
    if (n < 0 || n > CHECK_RULE_COUNT)
        abort();
    for (int i = 0; i < n; i++)
        if (problems[i].strMessage.IsEmpty() || (i > 0 && problems[i].nRule <= problems[i - 1].nRule))
            abort();
    // A text checked against itself has nothing to differ in; that it is unchanged is all there is.
    n = CTranslationCheck::Check(pBegin, nSource, pBegin, nSource, CTranslationCheck::allRules, problems);
    if (n > 1 || (n == 1 && problems[0].nRule != CHECK_UNCHANGED))
        abort();
    return 0;
}
