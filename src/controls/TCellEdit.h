// TCellEdit: the grid's in-place editor, a CMaskEdit that reports keys, clicks and focus to the grid and hands it the keys that move the cursor.
#pragma once

#include "controls/CMaskEdit.h"

// Made by the grid (TCell::SetEditorClass(RUNTIME_CLASS(TCellEdit)) lets every grid make its three
// own editors of this class) as a child of the grid. Everything it reports goes to its parent with
// SendMessage(parent, TCLM_EDIT..., wParam, the editor's own window handle); an answer of -2 makes
// it skip its own handling of the message.
class TCellEdit : public CMaskEdit
{
    DECLARE_DYNCREATE(TCellEdit)

public:
    TCellEdit();
    ~TCellEdit() override;

    // Drops a WM_KEYDOWN while another one for the same key waits in the editor's queue, so that
    // auto-repeat does not pile up behind a slow move of the grid.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The edit control's own notifications, reflected by the grid: focus, change and out-of-space
    // become editor messages to the grid and count as handled; the rest is left to the grid.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;

    // Sends an editor message to the grid; 0 without a parent.
    LRESULT ReportToGrid(UINT message, WPARAM wParam);
    // Sends the key message being processed, unchanged, to the grid, which moves its cursor as if
    // it had the focus (committing this editor first).
    void HandKeyToGrid();

    BOOL m_bDropNext;   // the rest of a key the grid swallowed or took: its WM_CHAR and WM_KEYUP
};
