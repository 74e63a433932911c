// TCellEdit: the in-place editor's reports to the grid, its key hand-over, the reflected notifications and the key-repeat throttle.
#include "controls/TCellEdit.h"

#include "grid/TCellProtocol.h"

IMPLEMENT_DYNCREATE(TCellEdit, CMaskEdit)

namespace {

BOOL IsHandled(LRESULT lResult)
{
    return static_cast<int>(lResult) == TCL_HANDLED;
}

BOOL IsKeyDown(int nVirtKey)
{
    return ::GetKeyState(nVirtKey) < 0;
}

} // namespace

TCellEdit::TCellEdit()
    : CMaskEdit(NULL, NULL), m_bDropNext(FALSE)
{
}

TCellEdit::~TCellEdit()
{
}

LRESULT TCellEdit::ReportToGrid(UINT message, WPARAM wParam)
{
    HWND hParent = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    if (hParent == NULL)
        return 0;
    return ::SendMessageA(hParent, message, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

void TCellEdit::HandKeyToGrid()
{
    const MSG* pMsg = GetCurrentMessage();
    HWND hParent = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    if (hParent != NULL)
        ::SendMessageA(hParent, pMsg->message, pMsg->wParam, pMsg->lParam);
}

LRESULT TCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_LBUTTONDBLCLK:
        if (IsHandled(ReportToGrid(TCLM_EDITDBLCLK, wParam)))
            return 0;
        return Default();
    case WM_RBUTTONDBLCLK:
        if (IsHandled(ReportToGrid(TCLM_EDITMOUSE, WM_RBUTTONDBLCLK)))
            return 0;
        return Default();
    case WM_MOUSEWHEEL:
        // The editor is one line high: the wheel scrolls the grid it stands in (the edit control
        // would keep it, having no lines to scroll).
        if (m_hWnd != NULL && ::GetParent(m_hWnd) != NULL)
            return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
        return Default();
    case TCEM_SETMASK:
        return SetMask(reinterpret_cast<LPCSTR>(wParam), reinterpret_cast<LPCSTR>(lParam));
    }
    return CMaskEdit::WindowProc(message, wParam, lParam);
}

// ---- Keys ----

void TCellEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_bDropNext = FALSE;
    if (IsHandled(ReportToGrid(TCLM_EDITKEYDOWN, nChar))) {
        m_bDropNext = TRUE;   // the key, its character and its key-up are swallowed
        return;
    }
    // What CMaskEdit's key-down does first, done here for the keys handed to the grid as well:
    // no character of an earlier key is pending any more, and this is the last key.
    m_bDropChar = FALSE;
    m_nLastKey = nChar;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    int nCaret = nStart;
    BOOL bSelection = nStart != nEnd;
    BOOL bCtrl = IsKeyDown(VK_CONTROL);
    BOOL bShift = IsKeyDown(VK_SHIFT);

    switch (nChar) {
    case VK_TAB:
        m_bDropNext = TRUE;
        HandKeyToGrid();
        return;
    case VK_RETURN:
        m_bDropNext = TRUE;
        MoveCaret(GetFirstEditPos(), 0, 0);
        HandKeyToGrid();
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // A move to the next row of the same column puts the caret back where it was.
        HandKeyToGrid();
        MoveCaret(nCaret, 0, 0);
        return;
    case VK_HOME:
    case VK_LEFT:
        if (!bSelection && !bShift && (nCaret <= GetFirstEditPos() || bCtrl)) {
            HandKeyToGrid();
            return;
        }
        break;
    case VK_END:
    case VK_RIGHT:
        if (!bSelection && !bShift && (nCaret >= GetEditEnd() || bCtrl)) {
            HandKeyToGrid();
            return;
        }
        break;
    }
    CMaskEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void TCellEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bDropNext)
        return;
    if (IsHandled(ReportToGrid(TCLM_EDITCHAR, nChar))) {
        m_bDropNext = TRUE;
        return;
    }
    CMaskEdit::OnChar(nChar, nRepCnt, nFlags);
}

void TCellEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bDropNext && !IsHandled(ReportToGrid(TCLM_EDITKEYUP, nChar)))
        CMaskEdit::OnKeyUp(nChar, nRepCnt, nFlags);
    m_bDropNext = FALSE;
}

BOOL TCellEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != NULL && pMsg->message == WM_KEYDOWN && m_hWnd != NULL && pMsg->hwnd == m_hWnd) {
        MSG next;
        if (::PeekMessageW(&next, m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && next.wParam == pMsg->wParam)
            return TRUE;
    }
    return CMaskEdit::PreTranslateMessage(pMsg);
}

// ---- Mouse ----

void TCellEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!IsHandled(ReportToGrid(TCLM_EDITMOUSE, WM_LBUTTONDOWN)))
        CMaskEdit::OnLButtonDown(nFlags, point);
}

void TCellEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!IsHandled(ReportToGrid(TCLM_EDITMOUSE, WM_LBUTTONUP)))
        CMaskEdit::OnLButtonUp(nFlags, point);
}

void TCellEdit::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!IsHandled(ReportToGrid(TCLM_EDITMOUSE, WM_RBUTTONDOWN)))
        CMaskEdit::OnRButtonDown(nFlags, point);
}

void TCellEdit::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!IsHandled(ReportToGrid(TCLM_EDITMOUSE, WM_RBUTTONUP)))
        CMaskEdit::OnRButtonUp(nFlags, point);
}

// ---- Focus and notifications ----

void TCellEdit::OnSetFocus(CWnd* pOldWnd)
{
    CMaskEdit::OnSetFocus(pOldWnd);
    ReportToGrid(TCLM_EDITSETFOCUS, 0);
}

void TCellEdit::OnKillFocus(CWnd* pNewWnd)
{
    CMaskEdit::OnKillFocus(pNewWnd);
    ReportToGrid(TCLM_EDITKILLFOCUS, 0);
}

// Focus changes thus reach the grid twice, from the message and from the notification; the
// grid's handling of them is idempotent.
BOOL TCellEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        UINT nReport = 0;
        switch (HIWORD(wParam)) {
        case EN_SETFOCUS:
            nReport = TCLM_EDITSETFOCUS;
            break;
        case EN_KILLFOCUS:
            nReport = TCLM_EDITKILLFOCUS;
            break;
        case EN_CHANGE:
            nReport = TCLM_EDITCHANGE;
            break;
        case EN_ERRSPACE:
            nReport = TCLM_EDITERRSPACE;
            break;
        }
        if (nReport != 0) {
            LRESULT lResult = ReportToGrid(nReport, 0);
            if (pResult != NULL)
                *pResult = lResult;
            return TRUE;
        }
    }
    return CMaskEdit::OnChildNotify(message, wParam, lParam, pResult);
}
