// CEdit: the system EDIT control as a CWnd, with wrappers of its EM_* and clipboard messages.
#pragma once

#include "framework/windows/CWnd.h"

// Made by Create as a window of the system EDIT class, or bound to an existing edit window with
// SubclassWindow / SubclassDlgItem. Every wrapper sends its message to the window; without a
// window it does nothing and answers 0 / FALSE.
class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit();
    ~CEdit() override;

    using CWnd::Create;
    // A child edit window (WS_CHILD is added) with the control id nID.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // --- selection and text ---

    // The selection as start in the low word and end in the high word.
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Selects nStartChar..nEndChar (-1 as end: to the end of the text) and, unless bNoScroll,
    // scrolls the caret into view.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);

    // 0 = the system's largest size.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;

    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL IsReadOnly() const;

    // --- lines and positions ---

    int GetLineCount() const;
    // The first character of line nLine (-1: the caret's line), -1 when there is no such line.
    int LineIndex(int nLine = -1) const;
    // The length of the line that holds character nChar; -1: the unselected characters of the
    // lines the selection touches.
    int LineLength(int nChar = -1) const;
    int LineFromChar(int nIndex = -1) const;
    // The client position of character nChar; (-1, -1) when the control cannot tell.
    CPoint PosFromChar(UINT nChar) const;
    // The character nearest to point in the low word, its line in the high word.
    int CharFromPos(CPoint point) const;

    // The formatting rectangle; SetRectNP does not redraw.
    void GetRect(LPRECT lpRect) const;
    void SetRect(LPCRECT lpRect);
    void SetRectNP(LPCRECT lpRect);
    void SetMargins(UINT nLeft, UINT nRight);

    // --- undo and clipboard ---

    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Copy();
    void Cut();
    void Paste();
    void Clear();

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};
