// CTarvolenView: the dictionary view: the Dictionary and Properties panes in the table, Find, filter and font.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/gdi/CFont.h"
#include "framework/base/CString.h"
#include "framework/base/CodePage.h"
#include "framework/windows/CTabCtrl.h"
#include "views/CStepHint.h"
#include "views/CTableView.h"
#include "views/CTranslationStatus.h"

class CDictionary;
class CFindReplaceDialog;

class CTarvolenView : public CTableView, public CPlaceKeeper
{
    DECLARE_DYNCREATE(CTarvolenView)

public:
    enum { PANE_DICTIONARY = 0, PANE_PROPERTIES = 1 };
    // Table columns.
    enum { COLUMN_SOURCE = 0, COLUMN_TRANSLATION = 1, COLUMN_NUMBER = 2 };
    static constexpr UINT TAB_STRIP_ID = 100;
    static constexpr int TAB_STRIP_HEIGHT = 30;

    CTarvolenView();
    ~CTarvolenView() override;

    // The document's dictionary, or NULL without a document.
    CDictionary* GetDictionary() const;

    void InitTable() override;
    const void* GetCellData(int nRow, int nColumn) override;
    BOOL SetCellData(TGridChange* pChange) override;
    void OnTextNotStored(const TGridTextNotStored* pNotStored) override;
    int GetEditKind(int nRow, int nColumn) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // Shows pane 0 (Dictionary) or 1 (Properties).
    void SwitchPane(int nPane);
    int GetPane() const { return m_nPane; }
    // Places the tab strip and the grid and splits the width between the two text columns.
    void LayoutChildren();
    // The height of the tab strip's band: TAB_STRIP_HEIGHT, or what the tabs need in a larger font.
    int TabBandHeight() const;
    // The entry (Dictionary pane) or property (Properties pane) of a row; -1 for none.
    int RowToEntry(int nRow) const;

    // Searches from the row after (down) or before (up) the current one for the find text in
    // either text column, letter case ignored; the match's translation cell becomes current.
    // FALSE, and nothing moves, when no row matches before the end.
    BOOL FindNext(BOOL bDown);
    // The search behind FindNext on the Properties pane (the Dictionary pane uses CDictionary::FindRow):
    // the first row after (before) nStart whose column 0 or 1 holds lpszText, letter case ignored
    // (CTextFinder); -1 when none. fnCell gives a cell's text or NULL.
    static int FindRow(const std::function<LPCSTR(int nRow, int nColumn)>& fnCell, int nRows, int nStart,
                       BOOL bDown, LPCSTR lpszText);
    void SetFindText(LPCSTR lpszText) { m_strFind = lpszText; }
    const CString& GetFindText() const { return m_strFind; }

    // The commands.
    void OnSwitchPane();
    void OnNonTranslated();
    void OnFind();
    void OnFont();

    CFont* GetTableFont() { return &m_font; }
    CTranslationStatus* GetTranslationStatus() { return &m_translationStatus; }
    CTabCtrl* GetTabStrip() { return &m_wndTabs; }
    // The open Find dialog, or NULL.
    CFindReplaceDialog* GetFindDialog() const;

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The message the Find dialog sends ("commdlg_FindReplace").
    static UINT GetFindReplaceMessage();

    // Undo and Redo (CTarvolenViewUndo.cpp): while the in-place editor's text differs from the stored
    // text they act on the typing, else the command goes on to the document.
    BOOL OnUndoRedoCommand(UINT nID, int nCode, CCmdUI* pCmdUI);
    BOOL EditorDiffers();
    // Remembers the current entry; the next hint 1 makes it current in its new row.
    void KeepPlace() override;
    // An Undo or Redo: the pane and the row of the entry it changed.
    void ShowStep(const CStepResult& result);

private:
    // Commits the in-place editor's text; FALSE when it was not stored and the editor keeps it, so
    // that what would replace the editor's cell (another pane, the filter) does not happen.
    BOOL CommitOrKeep();
    // Moves an open Find dialog off the found row when it stands over it.
    void MoveFindDialogOffRow(int nRow);
    LRESULT OnFindReplace(LPARAM lParam);
    // The table font becomes the grid's cell font and the tab strip's font.
    void ApplyTableFont();
    void FitNumberColumn(int nRows);
    void RestorePlace();
    int CurrentTableColumn() const;
    // The in-place editor open over a translation or property value, or NULL.
    CWnd* OpenEditor() const;
    static CWideString EditorText(CWnd* pEditor);
    void UndoTyping();
    BOOL CanRedoTyping();
    void RedoTyping();

    int m_nPane;
    CFont m_font;
    CFindReplaceDialog* m_pFindDialog;   // not owned: the modeless dialog deletes itself
    CString m_strFind;
    CTabCtrl m_wndTabs;
    int m_nNumber;                       // the row number handed out by GetCellData
    HWND m_hFindDialog;                  // the Find dialog's window, to tell whether it still lives
    CTranslationStatus m_translationStatus;   // the counts pane and the check of committed translations
    BOOL m_bKeepPlace = FALSE;           // KeepPlace was asked: the next hint 1 restores the entry
    CString m_strKeepSource;             // the source text of the entry kept
    int m_nKeepColumn = COLUMN_TRANSLATION;
    // Typing undone in the editor: the text before each Undo and the text it left, for Redo.
    std::vector<std::pair<CWideString, CWideString>> m_typingRedo;
};
