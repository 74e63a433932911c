// CMemoryText: the tokens of a text and the similarity of two texts, as the translation memory counts them.
#pragma once

#include "framework/base/Afx.h"

#include <string>
#include <vector>

// One token of a text: where it stands in the text as written (bytes), and its key, the form two
// tokens are compared by.
struct CMemoryToken
{
    int nStart;  // offset of its first byte in the text
    int nLength; // bytes it covers in the text ('&' markers inside a word included)
};

// The texts are split into tokens:
//   - a run of letters and digits, letter case folded and '&' markers ("&File", "Fi&le") left out;
//     "&&" stands for one '&', which is a punctuation token;
//   - a placeholder: a printf conversion (%d, %5.2f, %ls, %1$s), %1 .. %99 with or without a
//     format (%1!d!), "%%", the escapes \n, \t and \r as written, and a real tab;
//   - any other character that is not blank, one token each (punctuation).
// Blanks (space, the other control characters, no-break space) separate tokens and are no tokens.
// Letters are those of code page 1252 (its accented letters fold as their ASCII cousins do); under
// another ANSI code page every byte from 0x80 is taken as a letter and not folded.
//
// The similarity of two texts is 100 * (1 - d / n) rounded down, where d is the edit distance
// (insertions, deletions and substitutions of whole tokens) between their token sequences and n is
// the longer sequence's length; two texts without tokens are 100 alike.
class CMemoryText
{
public:
    // The tokens of a text, in order; pKeys (when given) receives each token's key, one per token.
    static void Tokenize(const char* pText, int nText, std::vector<CMemoryToken>& rTokens,
                         std::vector<std::string>* pKeys = NULL);
    static void Tokenize(LPCSTR lpszText, std::vector<CMemoryToken>& rTokens,
                         std::vector<std::string>* pKeys = NULL);

    // The similarity of two texts, 0 .. 100.
    static int Similarity(LPCSTR lpszA, LPCSTR lpszB);
    // Whether a memory entry's source text may be offered for a query at all, whatever its similarity:
    // the two share a word token (a run of letters and digits), so that "&About..." never gets "Open..."
    // for its dots alone. A query without any word token (all punctuation and placeholders, such as
    // "%d %%" or "...") has nothing to judge the likeness of its words by: it gets only an entry of the
    // very same tokens. A query without tokens gets nothing.
    static BOOL MayMatch(LPCSTR lpszQuery, LPCSTR lpszEntry);
    // The score for an edit distance d between sequences whose longer one has n tokens.
    static int ScoreOf(int nDistance, int nLonger)
    {
        return nLonger == 0 ? 100 : (100 * (nLonger - nDistance)) / nLonger;
    }
    // The largest edit distance that still reaches nThreshold between sequences whose longer one has
    // nLonger tokens.
    static int MaxDistance(int nLonger, int nThreshold) { return (nLonger * (100 - nThreshold)) / 100; }

    // The tokens of lpszMatch that an alignment of least edits with lpszQuery does not keep unchanged:
    // the words a suggestion's source text has where the current source text differs (substituted or
    // inserted). Spans are in lpszMatch, in order, one per token.
    static void DifferingTokens(LPCSTR lpszMatch, LPCSTR lpszQuery, std::vector<CMemoryToken>& rSpans);
};
