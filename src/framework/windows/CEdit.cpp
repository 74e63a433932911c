// CEdit: creation as a system EDIT control and the message wrappers.
#include "framework/windows/CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::CEdit()
{
}

CEdit::~CEdit()
{
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

LRESULT CEdit::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd != NULL ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(Send(EM_GETSEL));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStartChar = static_cast<int>(dwStart);
    nEndChar = static_cast<int>(dwEnd);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    Send(EM_SETSEL, static_cast<WPARAM>(nStartChar), static_cast<LPARAM>(nEndChar));
    if (!bNoScroll)
        Send(EM_SCROLLCARET);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    SetSel(static_cast<int>(LOWORD(dwSelection)), static_cast<int>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    Send(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText != NULL ? lpszNewText : ""));
}

void CEdit::LimitText(int nChars)
{
    Send(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}

void CEdit::SetLimitText(UINT nMax)
{
    Send(EM_SETLIMITTEXT, nMax);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(Send(EM_GETLIMITTEXT));
}

BOOL CEdit::GetModify() const
{
    return Send(EM_GETMODIFY) != 0;
}

void CEdit::SetModify(BOOL bModified)
{
    Send(EM_SETMODIFY, bModified);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return Send(EM_SETREADONLY, bReadOnly) != 0;
}

BOOL CEdit::IsReadOnly() const
{
    return (GetStyle() & ES_READONLY) != 0;
}

int CEdit::GetLineCount() const
{
    return static_cast<int>(Send(EM_GETLINECOUNT));
}

int CEdit::LineIndex(int nLine) const
{
    return m_hWnd != NULL ? static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(nLine))) : -1;
}

int CEdit::LineLength(int nChar) const
{
    return static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(nChar)));
}

int CEdit::LineFromChar(int nIndex) const
{
    return static_cast<int>(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)));
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    if (m_hWnd == NULL)
        return CPoint(-1, -1);
    LRESULT lResult = Send(EM_POSFROMCHAR, nChar);
    if (lResult == -1)
        return CPoint(-1, -1);
    return CPoint(static_cast<LPARAM>(lResult));
}

int CEdit::CharFromPos(CPoint point) const
{
    return static_cast<int>(Send(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
}

void CEdit::GetRect(LPRECT lpRect) const
{
    if (lpRect == NULL)
        return;
    ::SetRectEmpty(lpRect);
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

void CEdit::SetRect(LPCRECT lpRect)
{
    Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

void CEdit::SetRectNP(LPCRECT lpRect)
{
    Send(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect));
}

void CEdit::SetMargins(UINT nLeft, UINT nRight)
{
    Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
}

BOOL CEdit::CanUndo() const
{
    return Send(EM_CANUNDO) != 0;
}

BOOL CEdit::Undo()
{
    return Send(EM_UNDO) != 0;
}

void CEdit::EmptyUndoBuffer()
{
    Send(EM_EMPTYUNDOBUFFER);
}

void CEdit::Copy()
{
    Send(WM_COPY);
}

void CEdit::Cut()
{
    Send(WM_CUT);
}

void CEdit::Paste()
{
    Send(WM_PASTE);
}

void CEdit::Clear()
{
    Send(WM_CLEAR);
}
