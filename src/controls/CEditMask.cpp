// CEditMask: building the mask pair, validating characters, editable positions and masked texts.
#include "controls/CEditMask.h"

#include <algorithm>
#include <cctype>

namespace {

// Marks a fixed position in m_strMask; the character shown there is in m_strTemplate. A blank
// cannot be confused with a placeholder, as those are all letters.
const char LITERAL = ' ';

BOOL IsLetter(char ch)
{
    // The cast matters here and in the two functions below: a negative char is undefined input for
    // the cctype functions.
    return std::isalpha(static_cast<unsigned char>(ch)) != 0;
}

char ToUpper(char ch)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

char ToLower(char ch)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

BOOL IsDigitIn(char ch, char chLast)
{
    return ch >= '0' && ch <= chLast;
}

} // namespace

CEditMask::CEditMask()
{
}

// Builds two strings of equal length, one with the kind of each position and one with its initial
// character. The mask "DD/-AA" gives the kinds "DD AA" and the template "00-  ". A NULL or empty
// mask leaves both empty.
BOOL CEditMask::SetMask(LPCSTR lpszMask, LPCSTR lpszDefault)
{
    CString strMask;
    CString strTemplate;
    if (lpszMask != NULL) {
        for (LPCSTR p = lpszMask; *p != '\0'; ++p) {
            char ch = *p;
            switch (ch) {
            case 'A': case 'a': case 'C': case 'L': case 'S':
                strMask += ch;
                strTemplate += ' ';
                break;
            case 'B': case 'D': case 'H': case 'O': case 'h':
                strMask += ch;
                strTemplate += '0';
                break;
            case '/':
                // A trailing "/" has nothing to make literal.
                if (p[1] == '\0')
                    break;
                // The character after "/" becomes literal even if it is a placeholder letter: "/D"
                // shows a fixed D, and "//" a fixed slash.
                ++p;
                strMask += LITERAL;
                strTemplate += *p;
                break;
            default:
                strMask += LITERAL;
                strTemplate += ch;
                break;
            }
        }
    }
    // The default must be as long as the template, not as the mask text with its "/" escapes;
    // otherwise it is ignored. It replaces editable positions only, so literals stay as the mask
    // gives them.
    if (lpszDefault != NULL && static_cast<int>(strlen(lpszDefault)) == strTemplate.GetLength()) {
        for (int i = 0; i < strTemplate.GetLength(); ++i) {
            if (strMask[i] != LITERAL)
                strTemplate.SetAt(i, lpszDefault[i]);
        }
    }
    m_strMask = strMask;
    m_strTemplate = strTemplate;
    return TRUE;
}

void CEditMask::RemoveMask()
{
    m_strMask.Empty();
    m_strTemplate.Empty();
}

char CEditMask::TemplateAt(int nPos) const
{
    return nPos >= 0 && nPos < GetLength() ? m_strTemplate[nPos] : '\0';
}

BOOL CEditMask::IsEditPos(int nPos) const
{
    return nPos >= 0 && nPos < GetLength() && m_strMask[nPos] != LITERAL;
}

// Returns the character to store at nPos and reports through pnResult, which may be NULL, whether
// it was accepted, changed or rejected. Without a mask every character passes.
char CEditMask::ValidateChar(char ch, int nPos, int* pnResult) const
{
    int nDummy;
    int& nResult = pnResult != NULL ? *pnResult : nDummy;
    nResult = MASK_ACCEPTED;
    if (!HasMask())
        return ch;
    if (nPos < 0 || nPos >= GetLength()) {
        nResult = MASK_REJECTED;
        return ch;
    }
    char chTemplate = m_strTemplate[nPos];
    // The template's own character is accepted before its class is looked at. This keeps an
    // unfilled position valid, such as the blank under an 'A', when ApplyMask runs over the text
    // again.
    if (ch == chTemplate)
        return ch;

    char chOut = ch;
    BOOL bAccepted = TRUE;
    switch (m_strMask[nPos]) {
    case LITERAL:
        nResult = MASK_CHANGED;
        return chTemplate;
    case 'A':
        bAccepted = IsLetter(ch);
        if (bAccepted)
            chOut = ToUpper(ch);
        break;
    case 'a':
        bAccepted = IsLetter(ch);
        if (bAccepted)
            chOut = ToLower(ch);
        break;
    case 'C':
        bAccepted = IsLetter(ch);
        break;
    case 'L':
        break;
    case 'S':
        // Anything but a sign falls back to the template character, but is reported as changed and
        // not as rejected.
        if (ch != '+' && ch != '-') {
            nResult = MASK_CHANGED;
            return chTemplate;
        }
        break;
    case 'B':
        bAccepted = IsDigitIn(ch, '1');
        break;
    case 'D':
        bAccepted = IsDigitIn(ch, '9');
        break;
    case 'O':
        bAccepted = IsDigitIn(ch, '7');
        break;
    case 'H':
        // The case is converted before the range test, so 'b' is stored as 'B', while 'g' becomes
        // 'G' and is rejected.
        if (IsLetter(ch))
            chOut = ToUpper(ch);
        bAccepted = IsDigitIn(chOut, '9') || (chOut >= 'A' && chOut <= 'F');
        break;
    case 'h':
        if (IsLetter(ch))
            chOut = ToLower(ch);
        bAccepted = IsDigitIn(chOut, '9') || (chOut >= 'a' && chOut <= 'f');
        break;
    }
    // A rejected character still yields the template character, which is what lets ApplyMask use
    // the return value without looking at the result code.
    if (!bAccepted) {
        nResult = MASK_REJECTED;
        return chTemplate;
    }
    if (chOut != ch)
        nResult = MASK_CHANGED;
    return chOut;
}

// Searches strictly after nPos; any negative nPos starts at 0. With the kinds "DD AA", 1 gives 3
// and 4 gives -1. A position at or past the end comes back unchanged, so callers must check the
// range as well as -1.
int CEditMask::NextEditPos(int nPos) const
{
    if (!HasMask())
        return nPos + 1;
    if (nPos >= GetLength())
        return nPos;
    for (int i = nPos < 0 ? 0 : nPos + 1; i < GetLength(); ++i) {
        if (m_strMask[i] != LITERAL)
            return i;
    }
    return -1;
}

int CEditMask::PrevEditPos(int nPos) const
{
    if (!HasMask())
        return nPos - 1;
    // Searches strictly before nPos, after limiting it to the length, so passing GetLength() finds
    // the last editable position.
    for (int i = (nPos > GetLength() ? GetLength() : nPos) - 1; i >= 0; --i) {
        if (m_strMask[i] != LITERAL)
            return i;
    }
    return -1;
}

int CEditMask::GetFirstEditPos() const
{
    if (!HasMask())
        return 0;
    int nPos = NextEditPos(-1);
    // A mask made only of literals has no editable position and yields its length.
    return nPos >= 0 ? nPos : GetLength();
}

int CEditMask::GetEditEnd(int nLineLength) const
{
    if (!HasMask())
        return nLineLength;
    // The end lies just behind the last editable position, so trailing literals are left out: the
    // mask "DD%" gives 2. With literals only, PrevEditPos returns -1 and the end is 0.
    int nLast = PrevEditPos(GetLength());
    return nLast + 1;
}

CString CEditMask::ApplyMask(LPCSTR lpszText) const
{
    if (!HasMask())
        return CString(lpszText != NULL ? lpszText : "");
    // Starting from the template fixes the length: missing characters keep their template value
    // and surplus ones are dropped. For the mask "DD/-AA" the text "1x-b" becomes "10-B ", as x is
    // rejected and b is raised to upper case.
    CString strResult = m_strTemplate;
    if (lpszText != NULL) {
        for (int i = 0; i < GetLength() && lpszText[i] != '\0'; ++i)
            strResult.SetAt(i, ValidateChar(lpszText[i], i));
    }
    return strResult;
}

// Only computes the move; applying it is left to the caller. nResult is the position reached, or
// -1 when no editable one was found.
CCaretMove CEditMask::PlanMoveCaret(int nPos, int nDir, int nLength) const
{
    CCaretMove move = {TRUE, 0, 0, -1};
    int nTarget;
    if (!HasMask()) {
        nTarget = nDir < 0 ? nPos - 1 : nDir > 0 ? nPos + 1 : nPos;
        // A negative start would tell the control to drop the selection instead.
        move.nStart = nTarget < 0 ? 0 : nTarget;
        move.nEnd = nTarget + nLength < 0 ? 0 : nTarget + nLength;
        // The result is not limited like the selection: a step left from 0 selects at 0 but
        // reports -1.
        move.nResult = nTarget;
        return move;
    }
    if (nDir < 0) {
        nTarget = PrevEditPos(nPos);
        if (nTarget == -1) {
            // No editable position lies to the left, so the selection is to stay as it is.
            move.bSelect = FALSE;
            return move;
        }
    } else if (nDir == 0 && IsEditPos(nPos)) {
        // Direction 0 keeps an editable position; on a literal it falls through to the forward
        // search.
        nTarget = nPos;
    } else {
        nTarget = NextEditPos(nPos);
        if (nTarget == -1) {
            // With nothing editable ahead, the caret goes just behind the current editable
            // position, or stays if it is on a literal. With the kinds "DD AA", position 4 gives
            // 5.
            int nFrom = nPos == -1 ? 0 : IsEditPos(nPos) ? nPos + 1 : nPos;
            move.nStart = nFrom;
            move.nEnd = nPos == -1 ? 0 : nFrom + nLength;
            return move;
        }
    }
    move.nStart = nTarget;
    move.nEnd = nTarget + nLength;
    // NextEditPos returns positions past the end unchanged, so those are turned into -1 here.
    move.nResult = nTarget >= 0 && nTarget < GetLength() ? nTarget : -1;
    return move;
}

CString CEditMask::PutCharText(const CString& strText, int nStart, int nEnd, char ch) const
{
    if (nStart < 0)
        return strText;
    int nLength = strText.GetLength();
    if (HasMask()) {
        CString strResult = strText;
        if (nStart < nLength) {
            strResult.SetAt(nStart, ch);
        } else {
            // The text ends before nStart, so it is first filled up from the template to make the
            // position exist. A position beyond the mask drops the character.
            strResult = ApplyMask(strText);
            if (nStart < strResult.GetLength())
                strResult.SetAt(nStart, ch);
        }
        // The rest of the selection is reset to the template instead of removed, so later
        // characters keep their positions. The closing ApplyMask then validates the character set
        // above.
        for (int i = nStart + 1; i < nEnd && i < strResult.GetLength(); ++i)
            strResult.SetAt(i, TemplateAt(i));
        return ApplyMask(strResult);
    }
    if (nStart >= nLength)
        return strText + ch;
    // At least one character is overtyped, even without a selection: X at 1 in "abcd" gives
    // "aXcd", and with nEnd 3 "aXd".
    int nAfter = nEnd > nStart + 1 ? nEnd : nStart + 1;
    return strText.Left(nStart) + ch + (nAfter < nLength ? strText.Mid(nAfter) : CString());
}

CString CEditMask::ReplaceSelectionText(const CString& strText, int nStart, int nEnd, LPCSTR lpszNew,
                                        BOOL bOverwrite, int nLimit) const
{
    CString strNew = lpszNew != NULL ? lpszNew : "";
    int nLength = strText.GetLength();
    if (nStart < 0)
        nStart = 0;
    if (nStart > nLength)
        nStart = nLength;
    if (nEnd < nStart)
        nEnd = nStart;
    if (nEnd > nLength)
        nEnd = nLength;

    if (HasMask()) {
        // The field keeps its positions: the selection is reset in place, then overwritten.
        CString s = strText;
        for (int i = nStart; i < nEnd; ++i)
            s.SetAt(i, TemplateAt(i));
        // The new text overlays the old one position by position. With the mask "DD/-DD", putting
        // "567" at 0 of "12-34" gives "56-34": the 7 falls on the literal and is lost. Text
        // running past the end is cut by ApplyMask.
        int nRest = s.GetLength() - nStart - strNew.GetLength();
        s = s.Left(nStart) + strNew + (nRest >= 1 ? s.Right(nRest) : CString());
        return ApplyMask(s);
    }

    // Overwriting applies only without a selection; a selection is replaced as in insert mode.
    BOOL bOverwriteAfter = bOverwrite && nEnd == nStart;
    int nNew = strNew.GetLength();
    // A limit of 0 or less means none. Inserting may fill what the kept text leaves free: limit
    // 10, length 9 and 3 selected give 10 - 6 = 4. Overwriting may reach the limit, or the end of
    // a text already longer than it, but never lengthens such a text.
    if (nLimit > 0) {
        int nMax;
        if (bOverwriteAfter)
            nMax = nLength >= nLimit ? nLength - nStart : nLimit - nStart;
        else
            nMax = nLimit - (nLength - (nEnd - nStart));
        if (nMax < 0)
            nMax = 0;
        if (nNew > nMax)
            strNew = strNew.Left(nMax);
        nNew = strNew.GetLength();
    }
    if (bOverwriteAfter) {
        int nRest = nLength - nStart - nNew;
        return strText.Left(nStart) + strNew + (nRest >= 1 ? strText.Right(nRest) : CString());
    }
    return strText.Left(nStart) + strNew + strText.Mid(nEnd);
}

namespace {

// The ANSI text of a masked field; FALSE when a character has no byte in the code page.
BOOL ToAnsi(const CWideString& strText, CString& rOut)
{
    return WideToAnsi(strText.data(), static_cast<int>(strText.size()), rOut);
}

CWideString ToWide(const CString& strText)
{
    return AnsiToWide(strText, strText.GetLength());
}

} // namespace

BOOL CEditMask::PutCharText(const CWideString& strText, int nStart, int nEnd, WCHAR ch, CWideString& rResult) const
{
    if (HasMask()) {
        // The mask works on single bytes, so a masked text goes through the code page and back.
        // The call returns FALSE, with rResult untouched, if the text cannot be converted or the
        // character does not give exactly one byte.
        CString strAnsi, strChar;
        if (!ToAnsi(strText, strAnsi) || !WideToAnsi(&ch, 1, strChar) || strChar.GetLength() != 1)
            return FALSE;
        rResult = ToWide(PutCharText(strAnsi, nStart, nEnd, strChar[0]));
        return TRUE;
    }
    // Without a mask no conversion takes place, so every character is kept and the call cannot
    // fail.
    if (nStart < 0) {
        rResult = strText;
        return TRUE;
    }
    size_t nAt = static_cast<size_t>(nStart);
    if (nAt >= strText.size()) {
        rResult = strText + ch;
        return TRUE;
    }
    size_t nAfter = static_cast<size_t>(nEnd > nStart + 1 ? nEnd : nStart + 1);
    rResult = strText.substr(0, nAt) + ch + (nAfter < strText.size() ? strText.substr(nAfter) : CWideString());
    return TRUE;
}

BOOL CEditMask::ReplaceSelectionText(const CWideString& strText, int nStart, int nEnd, const CWideString& strNew,
                                     BOOL bOverwrite, int nLimit, CWideString& rResult) const
{
    if (HasMask()) {
        CString strAnsi, strNewAnsi;
        if (!ToAnsi(strText, strAnsi) || !ToAnsi(strNew, strNewAnsi))
            return FALSE;
        rResult = ToWide(ReplaceSelectionText(strAnsi, nStart, nEnd, strNewAnsi, bOverwrite, nLimit));
        return TRUE;
    }
    int nLength = static_cast<int>(strText.size());
    // nStart is limited first because the lower bound of nEnd depends on it.
    nStart = std::max(0, std::min(nStart, nLength));
    nEnd = std::max(nStart, std::min(nEnd, nLength));
    CWideString strInsert = strNew;
    BOOL bOverwriteAfter = bOverwrite && nEnd == nStart;
    if (nLimit > 0) {
        // The same limits as in the ANSI version, counted in wide characters; a change to one
        // belongs in the other too.
        int nMax = bOverwriteAfter ? (nLength >= nLimit ? nLength - nStart : nLimit - nStart)
                                   : nLimit - (nLength - (nEnd - nStart));
        if (nMax < 0)
            nMax = 0;
        if (static_cast<int>(strInsert.size()) > nMax)
            strInsert.resize(static_cast<size_t>(nMax));
    }
    int nNew = static_cast<int>(strInsert.size());
    // Moving the end over the overwritten characters lets one expression serve both modes: "XY" at
    // 1 in "abcd" moves it to 3 and gives "aXYd".
    if (bOverwriteAfter)
        nEnd = std::min(nLength, nStart + nNew);
    rResult = strText.substr(0, static_cast<size_t>(nStart)) + strInsert + strText.substr(static_cast<size_t>(nEnd));
    return TRUE;
}

CWideString CEditMask::ApplyMask(const CWideString& strText) const
{
    if (!HasMask())
        return strText;
    CString strAnsi;
    ToAnsi(strText, strAnsi);
    // The cast selects the LPCSTR overload, which does the validation.
    return ToWide(ApplyMask(static_cast<LPCSTR>(strAnsi)));
}
