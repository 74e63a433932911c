// CMaskEdit: key, character, clipboard, text and undo handling of the masked edit control, and its caret.
#include "controls/CMaskEdit.h"

#include <cstring>

#include "framework/gdi/CRect.h"
#include "framework/windows/CWindowDC.h"

// Handles the messages of an edit control so that the mask and the overwrite mode decide what gets
// written. WindowProc hands messages to the On... handlers, which call Default() where the edit
// control's own behaviour is wanted. An edit made here reads the selection, lets m_mask work out
// the new text and stores it through SetInternalText, whose m_bInternalUpdate flag tells OnSetText
// not to mask it again. OnKeyDown and OnChar work as a pair through m_bDropChar and m_nLastKey.
// RebuildCaret reads selection and mode afresh, so handlers call it after the text or selection
// has changed.
IMPLEMENT_DYNAMIC(CMaskEdit, CEdit)

namespace {

BOOL g_bOverwrite = FALSE;   // the overwrite mode of every CMaskEdit
CMaskEdit::BeepProc g_pfnBeep = NULL;

// GetKeyState sets the high bit of a SHORT while the key is down, which makes the value negative.
// It reports the state as of the message being handled, so Shift and Ctrl match the key press even
// when messages are handled late.
BOOL IsKeyDown(int nVirtKey)
{
    return ::GetKeyState(nVirtKey) < 0;
}

} // namespace

CMaskEdit::CMaskEdit(LPCSTR lpszMask, LPCSTR lpszDefault)
    : m_bFocus(FALSE), m_bDropChar(FALSE), m_nLastKey(0), m_bInternalUpdate(FALSE), m_bMeasured(FALSE)
{
    std::memset(&m_tm, 0, sizeof(m_tm));
    std::memset(m_nCharWidths, 0, sizeof(m_nCharWidths));
    m_szCaret.cx = m_szCaret.cy = 0;
    m_mask.SetMask(lpszMask, lpszDefault);
    m_bUnicode = TRUE;
}

CMaskEdit::~CMaskEdit()
{
}

BOOL CMaskEdit::SetMask(LPCSTR lpszMask, LPCSTR lpszDefault)
{
    CEditMask mask;
    mask.SetMask(lpszMask, lpszDefault);
    // The grid sets the mask on every move to another cell: the same mask again leaves the text
    // and the caret as they are (setting the text anew costs more than the move).
    if (IsWindow() && mask.GetMask() == m_mask.GetMask() && mask.GetTemplate() == m_mask.GetTemplate()) {
        LimitText(m_mask.GetLength());
        return TRUE;
    }
    m_mask = mask;
    if (IsWindow()) {
        CWideString strText = GetText();
        LimitText(m_mask.GetLength());
        SetWindowText(strText.c_str());
        RebuildCaret();
    }
    return TRUE;
}

void CMaskEdit::SetOverwriteMode(BOOL bOverwrite)
{
    g_bOverwrite = bOverwrite ? TRUE : FALSE;
    // Only a focused control has a caret to reshape; another control picks up the shared mode at
    // its next RebuildCaret, at the latest when it gets the focus.
    if (m_bFocus)
        RebuildCaret();
}

BOOL CMaskEdit::GetOverwriteMode()
{
    return g_bOverwrite;
}

BOOL CMaskEdit::IsOverwrite() const
{
    return g_bOverwrite || m_mask.HasMask();
}

int CMaskEdit::MoveCaret(int nPos, int nDir, int nLength)
{
    CCaretMove move = m_mask.PlanMoveCaret(nPos, nDir, nLength);
    if (move.bSelect)
        SetSel(move.nStart, move.nEnd);
    return move.nResult;
}

int CMaskEdit::GetFirstEditPos() const
{
    return m_mask.GetFirstEditPos();
}

int CMaskEdit::GetEditEnd() const
{
    // With a mask the line length plays no part in the answer, so 0 is passed and the window is
    // not asked.
    return m_mask.GetEditEnd(m_mask.HasMask() ? 0 : CaretLineEnd());
}

char CMaskEdit::ValidateChar(char ch, int nPos, int* pnResult) const
{
    return m_mask.ValidateChar(ch, nPos, pnResult);
}

int CMaskEdit::NextEditPos(int nPos) const
{
    return m_mask.NextEditPos(nPos);
}

int CMaskEdit::PrevEditPos(int nPos) const
{
    return m_mask.PrevEditPos(nPos);
}

CString CMaskEdit::ApplyMask(LPCSTR lpszText) const
{
    return m_mask.ApplyMask(lpszText);
}

void CMaskEdit::SetText(LPCSTR lpszText)
{
    // With a mask this goes through OnSetText as a text from outside, so the text limit is set and
    // the modified flag cleared as well.
    SetWindowText(ApplyMask(lpszText));
}

CWideString CMaskEdit::GetText() const
{
    CWideString strText;
    GetWindowText(strText);
    return strText;
}

void CMaskEdit::PutChar(char ch, BOOL bAdvance)
{
    CWideString strChar = AnsiToWide(&ch, 1);
    PutChar(strChar.empty() ? L'\0' : strChar[0], bAdvance);
}

void CMaskEdit::PutChar(WCHAR ch, BOOL bAdvance)
{
    if (!IsWindow() || IsReadOnly())
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    WCHAR chValid = ch;
    if (m_mask.HasMask()) {
        CString strChar;
        int nResult = MASK_REJECTED;
        if (WideToAnsi(&ch, 1, strChar) && strChar.GetLength() == 1) {
            char chAnsi = ValidateChar(strChar[0], nStart, &nResult);
            CWideString strValid = AnsiToWide(&chAnsi, 1);
            chValid = strValid.empty() ? L'\0' : strValid[0];
        }
        if (nResult == MASK_REJECTED) {
            Beep();
            return;
        }
    }
    CWideString strText = GetText();
    CWideString strNew;
    if ((nStart != nEnd || nStart >= static_cast<int>(strText.size()) || strText[static_cast<size_t>(nStart)] != chValid) &&
        m_mask.PutCharText(strText, nStart, nEnd, chValid, strNew))
        SetInternalText(strNew, TRUE);
    if (bAdvance)
        MoveCaret(nStart, 1, 0);
    else
        SetSel(nStart, nStart);
}

void CMaskEdit::ReplaceSelection(LPCSTR lpszText, BOOL bSetModified)
{
    ReplaceSelection(AnsiToWide(lpszText != NULL ? lpszText : "").c_str(), bSetModified);
}

void CMaskEdit::ReplaceSelection(LPCWSTR lpszText, BOOL bSetModified)
{
    if (!IsWindow() || IsReadOnly())
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    int nLimit = m_mask.HasMask() ? 0 : static_cast<int>(GetLimitText());
    CWideString strNew;
    if (!m_mask.ReplaceSelectionText(GetText(), nStart, nEnd, lpszText != NULL ? lpszText : L"", IsOverwrite(), nLimit,
                                     strNew)) {
        Beep();   // a masked field holds no character outside the code page
        return;
    }
    SetInternalText(strNew, bSetModified);
    MoveCaret(nStart, 0, 0);
}

CMaskEdit::BeepProc CMaskEdit::SetBeepProc(BeepProc pfnBeep)
{
    BeepProc pfnOld = g_pfnBeep;
    g_pfnBeep = pfnBeep;
    return pfnOld;
}

// Called when the mask rejects input. The system call needs its "::", or this method would call
// itself; it sounds 500 Hz for 500 ms and returns only when the tone has ended.
void CMaskEdit::Beep()
{
    if (g_pfnBeep != NULL)
        g_pfnBeep(500, 500);
    else
        ::Beep(500, 500);
}

void CMaskEdit::SetInternalText(const CWideString& strText, BOOL bSetModified)
{
    m_bInternalUpdate = TRUE;
    SetWindowText(strText.c_str());
    if (bSetModified)
        SetModify(TRUE);
    m_bInternalUpdate = FALSE;
}

// LineIndex(-1) gives the start of the caret's line, and LineLength takes a character index, not a
// line number. In a single line of 12 characters the result is 0 + 12 = 12.
int CMaskEdit::CaretLineEnd() const
{
    int nLineStart = LineIndex(-1);
    if (nLineStart < 0)
        nLineStart = 0;
    return nLineStart + LineLength(nLineStart);
}

LRESULT CMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    UINT nRepCnt = LOWORD(lParam);
    UINT nFlags = HIWORD(lParam);
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), nRepCnt, nFlags);
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), nRepCnt, nFlags);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), nRepCnt, nFlags);
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(LOWORD(lParam)));
        return 0;
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<LPCWSTR>(lParam));   // a Unicode window: always UTF-16
    case WM_COPY:
        return OnCopy();
    case WM_PASTE:
        return OnPaste();
    case WM_CUT:
        return OnCut();
    case WM_CLEAR:
        return OnClear();
    case EM_UNDO:
        return OnUndo();
    case EM_CANUNDO:
        return OnCanUndo();
    case EM_EMPTYUNDOBUFFER:
        return OnEmptyUndoBuffer();
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

int CMaskEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    LRESULT lResult = Default();
    if (lResult == -1)
        return -1;
    MeasureFont();
    // A masked field shows its template from the start, and typing at its end is limited.
    if (m_mask.HasMask())
        SetWindowText(GetText().c_str());
    RebuildCaret();
    return static_cast<int>(lResult);
}

void CMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The flag is cleared at each key-down because keys such as Left or Home set it without
    // producing a WM_CHAR that would use it up; left standing, it would swallow the next typed
    // character.
    m_bDropChar = FALSE;
    m_nLastKey = nChar;
    BOOL bMask = m_mask.HasMask();
    BOOL bShift = IsKeyDown(VK_SHIFT);
    BOOL bCtrl = IsKeyDown(VK_CONTROL);
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);

    switch (nChar) {
    case VK_BACK:
        m_bDropChar = TRUE;
        if (!bMask) {
            Default();   // the WM_CHAR that follows deletes
            break;
        }
        // Without a selection, Backspace first steps to the editable position before the caret,
        // then puts the template character there. With editable positions 0, 1, 3 and 4 and the
        // caret at 3, position 1 is reset and the caret stays at 1. A selection is reset as a
        // whole, from its start.
        if (nStart == nEnd)
            MoveCaret(nStart, -1, 0);
        GetSel(nStart, nEnd);
        PutChar(m_mask.TemplateAt(nStart), FALSE);
        break;
    case VK_TAB:
        m_bDropChar = TRUE;
        Default();
        return;
    case VK_RETURN:
        // Ctrl+Return keeps its WM_CHAR, which OnChar then treats as a control character.
        if (!bCtrl)
            m_bDropChar = TRUE;
        Default();
        return;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_UP:
    case VK_DOWN:
        Default();
        break;
    case VK_END:
        m_bDropChar = TRUE;
        if (!bMask)
            Default();
        else if (bShift)
            SetSel(nStart, m_mask.GetLength());
        else
            MoveCaret(m_mask.GetLength(), -1, 0);
        break;
    case VK_HOME:
        m_bDropChar = TRUE;
        // Shift+Home selects from 0 to the old selection start: 3..6 becomes 0..3. Without Shift
        // the search starts at -1, so that position 0 itself can be found; without a mask that is
        // -1 + 1 = 0.
        if (bShift)
            SetSel(0, nStart);
        else
            MoveCaret(-1, 1, 0);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        m_bDropChar = TRUE;
        // Both arrows start from the end of a selection, not from the side they point to: without
        // a mask, Left on 2..5 leads to 4 and Right to 6.
        if (bShift)
            Default();
        else
            MoveCaret(nEnd, nChar == VK_LEFT ? -1 : 1, 0);
        break;
    case VK_INSERT:
        m_bDropChar = TRUE;
        if (bShift)
            SendMessage(WM_PASTE);
        else if (bCtrl)
            SendMessage(WM_COPY);
        else
            SetOverwriteMode(!g_bOverwrite);
        break;
    case VK_DELETE:
        // A masked Delete puts the template character at the selection start and moves on, so
        // holding the key empties the field forwards, whereas Backspace stays where it wrote.
        if (bShift)
            SendMessage(WM_CUT);
        else if (bCtrl)
            SendMessage(WM_CLEAR);
        else if (!bMask)
            Default();
        else
            PutChar(m_mask.TemplateAt(nStart), TRUE);
        break;
    default:
        // Characters arrive as WM_CHAR; other keys do nothing here.
        break;
    }
    RebuildCaret();
}

void CMaskEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_TAB:
    case VK_RETURN:
        Default();
        return;
    case VK_SHIFT:
    case VK_CONTROL:
        Default();
        break;
    }
    RebuildCaret();
}

void CMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_mask.HasMask() && m_nLastKey == VK_BACK) {
        Default();
        return;
    }
    if (m_bDropChar) {
        m_bDropChar = FALSE;
        return;
    }
    // Ctrl+A selects the whole text; Ctrl+H is no backspace (Backspace itself came above), so that
    // it is free for a command of the program.
    if (nChar == 0x01) {
        SetSel(0, -1);
        RebuildCaret();
        return;
    }
    if (nChar == 0x08)
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart == nEnd && nStart == CaretLineEnd()) {
        Default();
        RebuildCaret();
        return;
    }
    if (!IsOverwrite()) {
        Default();
        return;
    }
    // The second half of a surrogate pair joins the first one, which has just overwritten a character.
    if (!m_mask.HasMask() && IS_LOW_SURROGATE(nChar)) {
        Default();
        return;
    }
    if (nChar < 0x20) {
        // A control character is never written into the text. Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z
        // reach the clipboard and undo handling through the system's own handling.
        if (!m_mask.HasMask() || nChar == 0x03 || nChar == 0x16 || nChar == 0x18 || nChar == 0x1A)
            Default();
        else
            Beep();
        return;
    }
    PutChar(static_cast<WCHAR>(nChar), TRUE);
}

void CMaskEdit::OnSetFocus(CWnd* pOldWnd)
{
    Default();   // the edit control makes its own caret
    // The size is zeroed so that RebuildCaret does not take the edit control's new caret for its
    // own and merely move it.
    m_szCaret.cx = m_szCaret.cy = 0;
    m_bFocus = TRUE;
    RebuildCaret();
}

void CMaskEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    // Once the flag is cleared RebuildCaret does nothing; a window without the focus must not
    // create a caret, as all windows of a thread's input queue share one.
    m_bFocus = FALSE;
    m_szCaret.cx = m_szCaret.cy = 0;
    ::DestroyCaret();
}

// In this and the other mouse handlers Default() comes first: it moves the selection, and a click
// can bring the focus, and RebuildCaret then fits the caret's width to the character now under it.
void CMaskEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
    RebuildCaret();
}

void CMaskEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    Default();
    RebuildCaret();
}

void CMaskEdit::OnRButtonDown(UINT nFlags, CPoint point)
{
    Default();
    RebuildCaret();
}

void CMaskEdit::OnRButtonUp(UINT nFlags, CPoint point)
{
    Default();
    RebuildCaret();
}

void CMaskEdit::OnMButtonDown(UINT nFlags, CPoint point)
{
    Default();
    RebuildCaret();
}

void CMaskEdit::OnMButtonUp(UINT nFlags, CPoint point)
{
    Default();
    RebuildCaret();
}

void CMaskEdit::OnSetFont(HFONT hFont, BOOL bRedraw)
{
    // The edit control must have the font before MeasureFont, which asks for it with WM_GETFONT,
    // and the measures must be new before RebuildCaret uses them.
    DefWindowProc(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
    m_szCaret.cx = m_szCaret.cy = 0;   // a focused edit control makes its caret anew
    MeasureFont();
    RebuildCaret();
}

LRESULT CMaskEdit::OnSetText(LPCWSTR lpszText)
{
    if (!m_mask.HasMask() || m_bInternalUpdate) {
        m_bInternalUpdate = FALSE;
        LRESULT lResult = DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
        m_strUndo = GetText();
        return lResult;
    }
    // A text from outside: masked to the field's length and set as the field's own.
    m_bInternalUpdate = TRUE;
    CWideString strMasked = m_mask.ApplyMask(CWideString(lpszText != NULL ? lpszText : L""));
    LRESULT lResult = ::SendMessageW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strMasked.c_str()));
    LimitText(m_mask.GetLength());
    SetModify(FALSE);
    m_bInternalUpdate = FALSE;
    return lResult;
}

LRESULT CMaskEdit::OnCopy()
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    CWideString strText = GetText();
    if (nEnd > static_cast<int>(strText.size()))
        nEnd = static_cast<int>(strText.size());
    if (nStart < 0 || nStart >= nEnd)
        return 0;

    // As Unicode text: the system gives it to ANSI readers in their code page.
    size_t nLength = static_cast<size_t>(nEnd - nStart);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (nLength + 1) * sizeof(WCHAR));
    if (hMem == NULL)
        return 0;
    WCHAR* pMem = static_cast<WCHAR*>(::GlobalLock(hMem));
    if (pMem == NULL) {
        ::GlobalFree(hMem);
        return 0;
    }
    std::memcpy(pMem, strText.data() + nStart, nLength * sizeof(WCHAR));
    ::GlobalUnlock(hMem);

    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(hMem);
        return 0;
    }
    BOOL bSet = ::EmptyClipboard() && ::SetClipboardData(CF_UNICODETEXT, hMem) != NULL;
    ::CloseClipboard();
    if (!bSet) {
        ::GlobalFree(hMem);   // the clipboard did not take it
        return 0;
    }
    return 1;
}

LRESULT CMaskEdit::OnPaste()
{
    // The Unicode text when there is one (the system makes it from ANSI text too); plain text else.
    BOOL bUnicode = ::IsClipboardFormatAvailable(CF_UNICODETEXT);
    if (IsReadOnly() || !(bUnicode || ::IsClipboardFormatAvailable(CF_TEXT)) || !::OpenClipboard(m_hWnd))
        return 0;
    CWideString strText;
    BOOL bGot = FALSE;
    HANDLE hData = ::GetClipboardData(bUnicode ? CF_UNICODETEXT : CF_TEXT);
    if (hData != NULL) {
        const void* pData = ::GlobalLock(hData);
        if (pData != NULL) {
            // The block need not end with a NUL: never read past it.
            SIZE_T nSize = ::GlobalSize(hData);
            SIZE_T nLength = 0;
            if (bUnicode) {
                const WCHAR* pText = static_cast<const WCHAR*>(pData);
                while (nLength < nSize / sizeof(WCHAR) && pText[nLength] != L'\0')
                    ++nLength;
                strText.assign(pText, nLength);
            } else {
                LPCSTR pText = static_cast<LPCSTR>(pData);
                while (nLength < nSize && pText[nLength] != '\0')
                    ++nLength;
                strText = AnsiToWide(pText, static_cast<int>(nLength));
            }
            bGot = TRUE;
            ::GlobalUnlock(hData);
        }
    }
    ::CloseClipboard();
    if (!bGot)
        return 0;
    ReplaceSelection(strText.c_str(), TRUE);
    return 1;
}

LRESULT CMaskEdit::OnCut()
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart >= nEnd || IsReadOnly())
        return 0;
    if (!OnCopy())
        return 0;
    ReplaceSelection(L"", TRUE);
    return 1;
}

LRESULT CMaskEdit::OnClear()
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart >= nEnd || IsReadOnly())
        return 0;
    ReplaceSelection(L"", TRUE);
    return 1;
}

LRESULT CMaskEdit::OnUndo()
{
    if (m_strUndo.empty() || IsReadOnly())
        return 0;
    CWideString strCurrent = GetText();
    SetInternalText(m_mask.ApplyMask(m_strUndo), TRUE);
    m_strUndo = strCurrent;   // a second undo swaps back
    SetSel(0, -1);
    return 1;
}

LRESULT CMaskEdit::OnCanUndo()
{
    return m_strUndo.empty() ? FALSE : TRUE;
}

LRESULT CMaskEdit::OnEmptyUndoBuffer()
{
    m_strUndo.clear();
    return 0;
}

void CMaskEdit::RebuildCaret()
{
    if (!m_bFocus || !IsWindow())
        return;
    if (!m_bMeasured)
        MeasureFont();

    CRect rcClient;
    GetClientRect(&rcClient);
    int nHeight = m_tm.tmHeight;
    if (rcClient.Height() > 0 && nHeight > rcClient.Height())
        nHeight = rcClient.Height();

    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    int nWidth = ::GetSystemMetrics(SM_CXBORDER);
    if (IsOverwrite() && nStart == nEnd && nStart <= GetEditEnd()) {
        CWideString strText = GetText();
        if (nStart >= 0 && nStart < static_cast<int>(strText.size())) {
            WCHAR ch = strText[static_cast<size_t>(nStart)];
            if (ch < 0x80)
                nWidth = m_nCharWidths[ch];   // a block over the character
        }
    }

    POINT pt;
    if (!::GetCaretPos(&pt)) {
        int nLineEnd = CaretLineEnd();
        CPoint ptChar = PosFromChar(static_cast<UINT>(nStart >= 0 && nStart < nLineEnd ? nStart : 0));
        pt.x = ptChar.x;
        pt.y = ptChar.y;
    }
    if (pt.x < rcClient.left)
        pt.x = rcClient.left;
    if (pt.x > rcClient.right)
        pt.x = rcClient.right;
    if (pt.y < rcClient.top)
        pt.y = rcClient.top;
    if (pt.y > rcClient.bottom)
        pt.y = rcClient.bottom;

    // Every key ends here: a caret of the right shape is only moved (making one anew costs about
    // a millisecond of window-system calls).
    if (m_szCaret.cx == nWidth && m_szCaret.cy == nHeight) {
        POINT ptNow;
        if (!::GetCaretPos(&ptNow) || ptNow.x != pt.x || ptNow.y != pt.y)
            ::SetCaretPos(pt.x, pt.y);
        return;
    }
    ::HideCaret(m_hWnd);
    ::DestroyCaret();
    ::CreateCaret(m_hWnd, NULL, nWidth, nHeight);
    ::SetCaretPos(pt.x, pt.y);
    ::ShowCaret(m_hWnd);
    m_szCaret.cx = nWidth;
    m_szCaret.cy = nHeight;
}

void CMaskEdit::MeasureFont()
{
    m_bMeasured = TRUE;
    CWindowDC dc(this);
    if (dc.m_hDC == NULL)
        return;
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The field's font is selected for measuring, as the DC starts with another one, and the old
    // font goes back before dc is destroyed.
    HGDIOBJ hOldFont = hFont != NULL ? ::SelectObject(dc.m_hDC, hFont) : NULL;
    std::memset(&m_tm, 0, sizeof(m_tm));
    ::GetTextMetrics(dc.m_hDC, &m_tm);

    // -1 marks a width as not filled in. If the call for the whole range fails, entries still
    // negative or above 2000 are measured one by one, with the font's average width as the last
    // resort.
    for (int i = 0; i < 256; ++i)
        m_nCharWidths[i] = -1;
    if (!::GetCharWidth32(dc.m_hDC, 0, 255, m_nCharWidths)) {
        for (int i = 0; i < 256; ++i) {
            if (m_nCharWidths[i] < 0 || m_nCharWidths[i] > 2000) {
                INT nWidth = 0;
                m_nCharWidths[i] = ::GetCharWidth32(dc.m_hDC, static_cast<UINT>(i), static_cast<UINT>(i), &nWidth)
                                       ? nWidth : m_tm.tmAveCharWidth;
            }
        }
    }
    if (hOldFont != NULL)
        ::SelectObject(dc.m_hDC, hOldFont);

    // Characters the font lacks are drawn as its default character.
    int nDefault = static_cast<BYTE>(m_tm.tmDefaultChar);
    // The cast to BYTE above keeps a default character of 0x80 or more from becoming a negative
    // index. For 255 the width of the blank is used instead.
    if (nDefault == 255)
        nDefault = ' ';
    int nDefaultWidth = m_nCharWidths[nDefault];
    // Codes outside the font's range take the default character's width: with a first character of
    // 32, entries 0 to 31 are replaced.
    for (int i = 0; i < 256; ++i) {
        if (i < static_cast<BYTE>(m_tm.tmFirstChar) || i > static_cast<BYTE>(m_tm.tmLastChar))
            m_nCharWidths[i] = nDefaultWidth;
    }
}
