// CEditMask: the per-position input mask of a masked edit field and the text rules built on it.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

// What ValidateChar makes of a character.
#define MASK_ACCEPTED  0   // taken as typed
#define MASK_CHANGED   1   // taken in another form (case converted, literal or placeholder put in)
#define MASK_REJECTED  2   // not allowed here; the placeholder is returned

// Where MoveCaret puts the selection, worked out without a window.
struct CCaretMove
{
    BOOL bSelect;   // FALSE: the selection stays as it is
    int nStart;     // the selection to set when bSelect
    int nEnd;
    int nResult;    // the position MoveCaret answers (-1: none)
};

// A mask is a pair of equal-length strings: the mask (one class character per position, a blank
// for a literal position) and the template (what each position shows when empty). A mask of
// length 0 is no mask: every rule then lets the text through unchanged.
//
// SetMask builds the pair from a pattern: A a C L S make editable positions shown as a blank,
// B D H O h editable positions shown as "0"; "/" makes the next character a literal; anything
// else is a literal. A default text of exactly the template's length supplies the template's
// editable positions.
class CEditMask
{
public:
    CEditMask();

    // Rebuilds the pair from the pattern lpszMask; NULL or "": no mask. Always succeeds.
    BOOL SetMask(LPCSTR lpszMask, LPCSTR lpszDefault);
    void RemoveMask();

    BOOL HasMask() const { return !m_strMask.IsEmpty(); }
    int GetLength() const { return m_strMask.GetLength(); }
    const CString& GetMask() const { return m_strMask; }
    const CString& GetTemplate() const { return m_strTemplate; }
    // The template character at nPos; '\0' outside the mask.
    char TemplateAt(int nPos) const;
    // TRUE when nPos lies inside the mask and is not a literal.
    BOOL IsEditPos(int nPos) const;

    // What ch typed at nPos becomes; *pnResult (when given) receives MASK_ACCEPTED, MASK_CHANGED
    // or MASK_REJECTED. Outside the mask ch is rejected and returned unchanged.
    char ValidateChar(char ch, int nPos, int* pnResult = NULL) const;

    // The next editable position after nPos (no mask: nPos + 1; at or past the end: nPos; none: -1).
    int NextEditPos(int nPos) const;
    // The last editable position before nPos (no mask: nPos - 1; none: -1).
    int PrevEditPos(int nPos) const;
    // The first editable position (no mask: 0; all literals: the mask length).
    int GetFirstEditPos() const;
    // After the last editable position; no mask: nLineLength.
    int GetEditEnd(int nLineLength) const;

    // The text as the field shows it: always the mask's length, every position validated.
    CString ApplyMask(LPCSTR lpszText) const;

    // Where MoveCaret(pos, dir, len) puts the selection; dir is -1, 0 or 1.
    CCaretMove PlanMoveCaret(int nPos, int nDir, int nLength) const;

    // The text after writing the validated character ch at nStart over the selection
    // nStart..nEnd: with a mask the other selected positions return to the template, without one
    // they are removed. The caller has made sure ch is not rejected.
    CString PutCharText(const CString& strText, int nStart, int nEnd, char ch) const;

    // The text after replacing the selection nStart..nEnd by lpszNew. With a mask the selected
    // positions return to the template and lpszNew overwrites from nStart; without one, in
    // overwrite mode lpszNew overwrites a selection, or as many characters after the caret;
    // otherwise it is inserted. Without a mask and with nLimit > 0, lpszNew is cut so that the
    // text grows no longer than nLimit.
    CString ReplaceSelectionText(const CString& strText, int nStart, int nEnd, LPCSTR lpszNew,
                                 BOOL bOverwrite, int nLimit) const;

    // The same rules for the UTF-16 text of a Unicode field. A masked field holds only characters of
    // the ANSI code page: these answer FALSE, and leave rResult as it was, when the character or the
    // new text holds one the code page lacks. Without a mask every character is taken.
    BOOL PutCharText(const CWideString& strText, int nStart, int nEnd, WCHAR ch, CWideString& rResult) const;
    BOOL ReplaceSelectionText(const CWideString& strText, int nStart, int nEnd, const CWideString& strNew,
                              BOOL bOverwrite, int nLimit, CWideString& rResult) const;
    // ApplyMask of a UTF-16 text; a character the code page lacks counts as '?'.
    CWideString ApplyMask(const CWideString& strText) const;

private:
    CString m_strMask;
    CString m_strTemplate;
};
