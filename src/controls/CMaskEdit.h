// CMaskEdit: a single-line edit control with an input mask, overwrite mode, its own caret, undo and clipboard.
#pragma once

#include "framework/base/CodePage.h"

#include "controls/CEditMask.h"
#include "framework/windows/CEdit.h"

// Without a mask the control edits like a plain edit control, in the process-wide insert or
// overwrite mode. With a mask the text always has the mask's length, input always overwrites,
// the caret skips literal positions and a rejected character beeps.
//
// The window is a Unicode window: typed characters, pasted text and the text itself are UTF-16, so
// that no letter is replaced before its owner sees it. A masked field takes only characters of the
// ANSI code page (any other beeps, and a paste that holds one is refused).
//
// Subclasses (the grid's in-place editor) override the On... handlers and call them back for
// the keys they do not take themselves.
class CMaskEdit : public CEdit
{
    DECLARE_DYNAMIC(CMaskEdit)

public:
    // Both may be NULL: no mask.
    explicit CMaskEdit(LPCSTR lpszMask = NULL, LPCSTR lpszDefault = NULL);
    ~CMaskEdit() override;

    // Rebuilds the mask pair. With a window, the current text is masked again and set anew (the
    // modified flag is cleared) and the text limit becomes the mask length (0: none).
    BOOL SetMask(LPCSTR lpszMask, LPCSTR lpszDefault);
    const CEditMask& GetEditMask() const { return m_mask; }
    int GetMaskLength() const { return m_mask.GetLength(); }

    // Overwrite mode is shared by every CMaskEdit of the process.
    void SetOverwriteMode(BOOL bOverwrite);
    static BOOL GetOverwriteMode();
    // TRUE in overwrite mode and always for a masked control.
    BOOL IsOverwrite() const;

    // Selects nLength characters from the editable position reached from nPos in direction nDir
    // (-1, 0, 1); returns that position, -1 when there is none.
    int MoveCaret(int nPos, int nDir, int nLength);
    int GetFirstEditPos() const;
    // After the last editable position; without a mask the end of the caret's line.
    int GetEditEnd() const;

    char ValidateChar(char ch, int nPos, int* pnResult = NULL) const;
    int NextEditPos(int nPos) const;
    int PrevEditPos(int nPos) const;
    CString ApplyMask(LPCSTR lpszText) const;

    // Masks lpszText and makes it the window text.
    void SetText(LPCSTR lpszText);
    // The window text as it stands.
    CWideString GetText() const;
    // Writes ch at the selection start (a rejected character beeps and changes nothing); with
    // bAdvance the caret moves to the next editable position.
    void PutChar(WCHAR ch, BOOL bAdvance);
    void PutChar(char ch, BOOL bAdvance);
    // Replaces the selection by lpszText (paste, clear) and puts the caret at its start.
    void ReplaceSelection(LPCWSTR lpszText, BOOL bSetModified);
    void ReplaceSelection(LPCSTR lpszText, BOOL bSetModified);

    // The sound of a rejected character; NULL restores the system's Beep. Returns the old one.
    typedef void (*BeepProc)(DWORD dwFreq, DWORD dwDuration);
    static BeepProc SetBeepProc(BeepProc pfnBeep);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual void OnSetFont(HFONT hFont, BOOL bRedraw);
    virtual LRESULT OnSetText(LPCWSTR lpszText);
    virtual LRESULT OnCopy();
    virtual LRESULT OnPaste();
    virtual LRESULT OnCut();
    virtual LRESULT OnClear();
    virtual LRESULT OnUndo();
    virtual LRESULT OnCanUndo();
    virtual LRESULT OnEmptyUndoBuffer();

    // Replaces the system's caret by ours: a block over the character in overwrite mode, else a line.
    void RebuildCaret();
    // Reads the font's metrics and the widths of the 256 characters.
    void MeasureFont();

    CEditMask m_mask;
    BOOL m_bFocus;            // the control has the focus and shows its caret
    BOOL m_bDropChar;         // the next WM_CHAR belongs to a key handled at key-down: drop it
    UINT m_nLastKey;          // virtual key of the last WM_KEYDOWN
    BOOL m_bInternalUpdate;   // the control is setting its own (already masked) text
    CWideString m_strUndo;    // the text the next undo puts back
    TEXTMETRIC m_tm;
    int m_nCharWidths[256];
    BOOL m_bMeasured;         // m_tm and m_nCharWidths belong to the current font
    SIZE m_szCaret;           // the caret this field made last; 0 x 0: none, or the edit control's own

private:
    // Sets an already masked text as the control's own edit.
    void SetInternalText(const CWideString& strText, BOOL bSetModified);
    // The end of the caret's line as a character index.
    int CaretLineEnd() const;
    void Beep();
};
