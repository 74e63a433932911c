// CProblemMarks: marks from an entry's state, their colours, the tooltip of a row number and the message of a commit.
#include "views/CProblemMarks.h"

#include "check/CProblemIndex.h"
#include "dictionary/CDictionary.h"

// The order of the tests is the rank of the marks: untranslated hides every finding, and an error
// hides a warning.
CProblemMarks::Mark CProblemMarks::MarkOf(UINT nState, UINT nShownRules)
{
    if (!(nState & CProblemIndex::stateChecked))
        return MARK_NONE;
    if (nState & CProblemIndex::stateUntranslated)
        return MARK_UNTRANSLATED;
    // Findings of rules that are not shown drop out here, so an entry with an error under a hidden
    // rule and a warning under a shown one is marked as a warning, and one with hidden findings
    // alone as fine.
    UINT nShown = nState & nShownRules & CProblemIndex::entryRules;
    if (nShown & CTranslationCheck::errorRules)
        return MARK_ERROR;
    return nShown != 0 ? MARK_WARNING : MARK_FINE;
}

// Light tints that black digits stand out on, and that differ in lightness as well as in hue.
COLORREF CProblemMarks::ColorOf(Mark nMark)
{
    switch (nMark) {
    case MARK_FINE: return RGB(176, 224, 168);          // green
    case MARK_UNTRANSLATED: return RGB(172, 200, 255);  // blue
    case MARK_WARNING: return RGB(255, 214, 80);        // amber
    case MARK_ERROR: return RGB(250, 128, 114);         // red
    // MARK_NONE ends here; CLR_INVALID is no colour to paint with, so a caller has to test for it.
    default: return CLR_INVALID;
    }
}

LPCSTR CProblemMarks::NameOf(Mark nMark)
{
    switch (nMark) {
    case MARK_FINE: return "No problems";
    case MARK_UNTRANSLATED: return "Untranslated";
    case MARK_WARNING: return "Warning";
    case MARK_ERROR: return "Error";
    default: return "";
    }
}

CString CProblemMarks::QuoteSource(const CString& strSource)
{
    const int kMost = 40;
    // A text of exactly 40 characters is quoted whole; one of 41 loses its last character and
    // gains the dots.
    if (strSource.GetLength() <= kMost)
        return "\"" + strSource + "\"";
    return "\"" + strSource.Mid(0, kMost) + "...\"";
}

CString CProblemMarks::DescribeEntry(const CDictionary& dict, CProblemIndex& index, int nEntry)
{
    Mark nMark = MarkOf(index.GetState(dict, nEntry), index.GetShownRules());
    // For these marks the name is the whole tooltip, empty for MARK_NONE, and the problems are not
    // asked for.
    if (nMark != MARK_ERROR && nMark != MARK_WARNING)
        return NameOf(nMark);
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = index.GetProblems(dict, nEntry, problems);
    CString strText;
    for (int i = 0; i < n; i++) {
        const CCheckRuleInfo& rule = CTranslationCheck::GetRule(problems[i].nRule);
        CString strLine;
        strLine.Format("%s (%s): %s", rule.nSeverity == CHECK_ERROR ? "Error" : "Warning", rule.lpszCode,
                       static_cast<LPCSTR>(problems[i].strMessage));
        // The break goes in front of each line but the first, so the tooltip does not end in an
        // empty line.
        if (!strText.IsEmpty())
            strText += "\r\n";
        strText += strLine;
    }
    return strText;
}

CString CProblemMarks::DescribeProblems(const CDictionary& dict, const CProblemIndex& index, int nEntry, int nRowNumber)
{
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = index.GetProblems(dict, nEntry, problems);
    if (n == 0)
        return CString();
    CString strMessage;
    // The temporary quoted string lives until the end of this statement, so its pointer stays
    // valid throughout Format.
    strMessage.Format("Row %d %s: ", nRowNumber, static_cast<LPCSTR>(QuoteSource(CString(dict.GetSource(nEntry)))));
    for (int i = 0; i < n; i++) {
        if (i > 0)
            strMessage += "; ";
        // Errors stay bare: an error A followed by a warning B reads "A; warning: B".
        if (CTranslationCheck::GetRule(problems[i].nRule).nSeverity != CHECK_ERROR)
            strMessage += "warning: ";
        strMessage += problems[i].strMessage;
    }
    return strMessage;
}
