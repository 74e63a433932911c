// CMemoryText: the memory's tokens, the similarity of two texts and the tokens in which they differ.
#include "memory/CMemoryText.h"

#include "memory/MemoryIndexing.h"

#include <string.h>

using namespace MemoryIndexing;

// The two outputs stay in step: rTokens[i] and (*pKeys)[i] describe the same token. What the
// vectors held before is dropped, so a text without tokens leaves them empty.
void CMemoryText::Tokenize(const char* pText, int nText, std::vector<CMemoryToken>& rTokens,
                           std::vector<std::string>* pKeys)
{
    rTokens.clear();
    if (pKeys != NULL)
        pKeys->clear();
    std::string strScratch;
    ForEachToken(pText, nText, strScratch, [&](const char* pKey, int nKey, int nStart, int nLength) {
        CMemoryToken token;
        token.nStart = nStart;
        token.nLength = nLength;
        rTokens.push_back(token);
        if (pKeys != NULL)
            pKeys->push_back(std::string(pKey, nKey));
    });
}

void CMemoryText::Tokenize(LPCSTR lpszText, std::vector<CMemoryToken>& rTokens, std::vector<std::string>* pKeys)
{
    Tokenize(lpszText, static_cast<int>(strlen(lpszText)), rTokens, pKeys);
}

namespace
{

// The token ids of two texts over one vocabulary of their own.
void IdsOf(LPCSTR lpszA, LPCSTR lpszB, std::vector<UINT>& rA, std::vector<UINT>& rB,
           std::vector<CMemoryToken>* pSpansA = NULL)
{
    // Both texts go through this one vocabulary, so that equal keys get equal ids and the callers
    // can compare numbers instead of strings. The ids mean nothing outside this call.
    CTokenVocabulary vocabulary;
    std::string strScratch;
    ForEachToken(lpszA, static_cast<int>(strlen(lpszA)), strScratch,
                 [&](const char* pKey, int nKey, int nStart, int nLength) {
                     rA.push_back(vocabulary.Intern(pKey, nKey));
                     if (pSpansA != NULL)
                         pSpansA->push_back(CMemoryToken{ nStart, nLength });
                 });
    ForEachToken(lpszB, static_cast<int>(strlen(lpszB)), strScratch,
                 [&](const char* pKey, int nKey, int, int) { rB.push_back(vocabulary.Intern(pKey, nKey)); });
}

} // namespace

int CMemoryText::Similarity(LPCSTR lpszA, LPCSTR lpszB)
{
    std::vector<UINT> arrA, arrB;
    IdsOf(lpszA, lpszB, arrA, arrB);
    const int nLonger = static_cast<int>(std::max(arrA.size(), arrB.size()));
    // The bound cannot cut the distance short: substituting the shorter sequence's tokens and
    // inserting the rest takes at most nLonger edits. For 4 tokens against the same text with one
    // left out, d is 1 and the score 100 * 3 / 4 = 75.
    const int d = BoundedDistance(arrA.data(), static_cast<int>(arrA.size()), arrB.data(),
                                  static_cast<int>(arrB.size()), nLonger);
    return ScoreOf(d, nLonger);
}

BOOL CMemoryText::MayMatch(LPCSTR lpszQuery, LPCSTR lpszEntry)
{
    std::vector<CMemoryToken> arrQuery, arrEntry;
    std::vector<std::string> arrQueryKeys, arrEntryKeys;
    Tokenize(lpszQuery, arrQuery, &arrQueryKeys);
    Tokenize(lpszEntry, arrEntry, &arrEntryKeys);
    if (arrQueryKeys.empty())
        return FALSE;
    BOOL bQueryHasWords = FALSE;
    for (const std::string& strKey : arrQueryKeys)
    {
        if (!IsWordKey(strKey.data(), static_cast<int>(strKey.size())))
            continue;
        bQueryHasWords = TRUE;
        if (std::find(arrEntryKeys.begin(), arrEntryKeys.end(), strKey) != arrEntryKeys.end())
            return TRUE;
    }
    // Reached when no word is shared. A query with words fails here; one without needs the same
    // keys in the same order and number.
    return !bQueryHasWords && arrQueryKeys == arrEntryKeys;
}

void CMemoryText::DifferingTokens(LPCSTR lpszMatch, LPCSTR lpszQuery, std::vector<CMemoryToken>& rSpans)
{
    rSpans.clear();
    std::vector<UINT> arrM, arrQ;
    std::vector<CMemoryToken> arrSpans;
    IdsOf(lpszMatch, lpszQuery, arrM, arrQ, &arrSpans);
    const int nM = static_cast<int>(arrM.size());
    const int nQ = static_cast<int>(arrQ.size());
    // The full table of edit distances, then a walk back along one alignment of least edits that
    // prefers keeping tokens: a match token left unchanged is not marked.
    std::vector<int> arrD(static_cast<size_t>(nM + 1) * (nQ + 1));
    // at(i, j) is the least number of edits between the first i tokens of the match and the first
    // j of the query. Row 0 and column 0 stand for an empty sequence, so token i is arrM[i - 1].
    auto at = [&](int i, int j) -> int& { return arrD[static_cast<size_t>(i) * (nQ + 1) + j]; };
    for (int i = 0; i <= nM; ++i)
        at(i, 0) = i;
    for (int j = 0; j <= nQ; ++j)
        at(0, j) = j;
    for (int i = 1; i <= nM; ++i)
        for (int j = 1; j <= nQ; ++j)
            at(i, j) = std::min(std::min(at(i - 1, j) + 1, at(i, j - 1) + 1),
                                at(i - 1, j - 1) + (arrM[i - 1] != arrQ[j - 1] ? 1 : 0));
    std::vector<BOOL> arrKept(nM, FALSE);
    int i = nM, j = nQ;
    while (i > 0 && j > 0)
    {
        // Equal tokens are tried first, which is what keeps them unmarked. For the match "open the
        // file" and the query "open file" the walk keeps "file", steps over "the" by the i - 1
        // branch and keeps "open", so only "the" is reported.
        if (arrM[i - 1] == arrQ[j - 1] && at(i, j) == at(i - 1, j - 1))
        {
            arrKept[i - 1] = TRUE;
            --i;
            --j;
        }
        else if (at(i, j) == at(i - 1, j - 1) + 1)
        {
            --i;
            --j;
        }
        else if (at(i, j) == at(i - 1, j) + 1)
            --i;
        else
            --j;
    }
    // The walk stops when either side runs out; match tokens still ahead of it were never kept and
    // are reported too. A token only the query has yields no span.
    for (int k = 0; k < nM; ++k)
        if (!arrKept[k])
            rSpans.push_back(arrSpans[k]);
}
