// CScanPrompt: texts of the scanner's messages and the default prompt (a message box).
#include "scan/CScanPrompt.h"

namespace
{

CScanPrompt g_messageBoxPrompt;
// Never NULL, since SetCurrent puts the message box in place of NULL; GetCurrent can therefore
// return a reference unchecked.
CScanPrompt* g_pCurrent = &g_messageBoxPrompt; // not owned

// The formats take the path first and the line second, and LOST_FORMAT also a description.
// MakeMessage must pass its arguments in this order and with these types, because Format does not
// check them.
const char LEADING_FORMAT[] =
    "ERROR! Invalid resource in %s, line %d.\nLeading spaces will be deleted.  Continue?\n";
const char TRAILING_FORMAT[] =
    "ERROR! Invalid resource in %s, line %d.\nTraining spaces will be deleted.  Continue?\n";
const char BRACE_FORMAT[] = "Closing brace '}' is not found in %s, line %d\n";
const char LOST_FORMAT[] = "ERROR! Invalid resource in %s, line %d.\n%s; the text is not added.\n";
const char LOST_STATEMENT[] = "ERROR! Invalid resource. %s; the text is not added.";

} // namespace

CScanPrompt::~CScanPrompt()
{
}

int CScanPrompt::Ask(const CScanMessage& msg)
{
    // The result is the identifier of the button pressed, such as IDOK or IDCANCEL, so an override
    // must answer with the same values.
    return AfxMessageBox(msg.strText, msg.nType);
}

// NULL stands for the message box in both directions, so a caller can hand the returned value back
// later to restore the former state. The prompt is not owned: it must be replaced before it is
// destroyed.
CScanPrompt* CScanPrompt::SetCurrent(CScanPrompt* pPrompt)
{
    CScanPrompt* pPrevious = g_pCurrent == &g_messageBoxPrompt ? NULL : g_pCurrent;
    g_pCurrent = pPrompt ? pPrompt : &g_messageBoxPrompt;
    return pPrevious;
}

CScanPrompt& CScanPrompt::GetCurrent()
{
    return *g_pCurrent;
}

// For SCAN_LOST_CHARACTERS, msg.lost must be filled in beforehand, because the text is built from
// it; MakeLostMessage does both steps in order.
void CScanPrompt::MakeMessage(ScanMessageKind nKind, LPCSTR lpszPath, int nLine, CScanMessage& msg)
{
    msg.nKind = nKind;
    msg.lpszPath = lpszPath;
    msg.nLine = nLine;
    // Formatted without a fixed buffer, so that a long path can neither overflow nor cut the question.
    switch (nKind)
    {
    case SCAN_LEADING_BLANKS:
        msg.strText.Format(LEADING_FORMAT, lpszPath, nLine);
        // The text asks whether to continue, so there is a Cancel button. The kinds that only
        // inform use MB_OK.
        msg.nType = MB_OKCANCEL;
        break;
    case SCAN_TRAILING_BLANKS:
        msg.strText.Format(TRAILING_FORMAT, lpszPath, nLine);
        msg.nType = MB_OKCANCEL;
        break;
    case SCAN_LOST_CHARACTERS:
        msg.strText.Format(LOST_FORMAT, lpszPath, nLine, (LPCSTR)DescribeLost(msg.lost));
        msg.nType = MB_OK;
        break;
    case SCAN_NO_CLOSING_BRACE:
    default:
        msg.strText.Format(BRACE_FORMAT, lpszPath, nLine);
        msg.nType = MB_OK;
        break;
    }
}

LPCSTR CScanPrompt::GetStatement(ScanMessageKind nKind)
{
    switch (nKind)
    {
    case SCAN_LEADING_BLANKS:
        return "ERROR! Invalid resource. Leading spaces will be deleted.";
    case SCAN_TRAILING_BLANKS:
        return "ERROR! Invalid resource. Training spaces will be deleted.";
    case SCAN_LOST_CHARACTERS:
        return "ERROR! Invalid resource. Characters the code page lacks; the text is not added.";
    case SCAN_NO_CLOSING_BRACE:
    default:
        return "Closing brace '}' is not found";
    }
}

CString CScanPrompt::GetStatement(const CScanMessage& msg)
{
    // The overload that takes only the kind has no characters to name and gives a general
    // sentence; here msg.lost allows the exact code points.
    if (msg.nKind != SCAN_LOST_CHARACTERS)
        return GetStatement(msg.nKind);
    CString str;
    str.Format(LOST_STATEMENT, (LPCSTR)DescribeLost(msg.lost));
    return str;
}

void CScanPrompt::MakeLostMessage(LPCSTR lpszPath, int nLine, const CLostCharacters& lost, CScanMessage& msg)
{
    // Must come before MakeMessage, which reads msg.lost to build the text.
    msg.lost = lost;
    MakeMessage(SCAN_LOST_CHARACTERS, lpszPath, nLine, msg);
}

// Names at most three code points and counts the rest. Two give "U+017C and U+0142 are not in code
// page 1252"; five give three codes joined by commas, then " and 2 more are not in code page
// 1252".
CString CScanPrompt::DescribeLost(const CLostCharacters& lost)
{
    const int nCount = lost.GetCount();
    const int nNamed = nCount > 3 ? 3 : nCount;
    CString str;
    for (int i = 0; i < nNamed; ++i)
    {
        CString strCode;
        strCode.Format("U+%04X", lost.GetAt(i));
        // " and " goes before the last code only when all are named; otherwise the "and" belongs
        // to the count that follows.
        if (i > 0)
            str += (i == nNamed - 1 && nCount <= 3) ? " and " : ", ";
        str += strCode;
    }
    if (nCount > 3)
    {
        CString strMore;
        strMore.Format(" and %d more", nCount - 3);
        str += strMore;
    }
    CString strTail;
    strTail.Format(nCount == 1 ? " is not in code page %u" : " are not in code page %u", AnsiCodePage());
    return str + strTail;
}
