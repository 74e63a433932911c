// CTarvolenView: the dictionary view: the Dictionary and Properties panes in the table, Find, filter and font.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/gdi/CFont.h"
#include "framework/base/CString.h"
#include "framework/base/CodePage.h"
#include "framework/windows/CTabCtrl.h"
#include "check/CProblemIndex.h"
#include "views/CProblemsPane.h"
#include "views/CMemorySuggestions.h"
#include "views/CStepHint.h"
#include "views/CTableView.h"
#include "views/CTranslationStatus.h"

class CDictionary;
class CFindReplaceDialog;
class CSuggestionStrip;

class CTarvolenView : public CTableView, public CPlaceKeeper
{
    DECLARE_DYNCREATE(CTarvolenView)

public:
    enum { PANE_DICTIONARY = 0, PANE_PROPERTIES = 1, PANE_PROBLEMS = 2 };
    // Table columns.
    enum { COLUMN_SOURCE = 0, COLUMN_TRANSLATION = 1, COLUMN_NUMBER = 2 };
    static constexpr UINT TAB_STRIP_ID = 100;
    static constexpr int TAB_STRIP_HEIGHT = 30;
    static constexpr UINT_PTR PROBLEM_BUILD_TIMER = 0x5052;   // the problem index's build, a slice a tick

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
    // Places the tab strip and the grid and splits the width between the two text columns: always
    // with bSplitEvenly (the window was resized), else only while the user has not set their widths.
    void LayoutChildren(BOOL bSplitEvenly = FALSE);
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

    // How Find matches (FR_MATCHCASE, FR_WHOLEWORD) and, for Replace, the new text.
    void SetFindFlags(DWORD dwFlags) { m_dwFindFlags = dwFlags; }
    DWORD GetFindFlags() const { return m_dwFindFlags; }
    void SetReplaceText(LPCSTR lpszText) { m_strReplace = lpszText; }
    // FindNext, and at the end "No more matches for 'TEXT'" in the message pane with the offer to go
    // on from the other end (CTarvolenViewFind.cpp).
    BOOL FindNextAndTell(BOOL bDown);
    // Replace of the first match in the current row's translation (then on to the next match), and
    // of every match in the translations of the rows shown: as written, '&' included; the count goes
    // to the message pane. Replace All returns the number of texts replaced.
    void ReplaceNext();
    int ReplaceAll();
    // The Find or the Replace dialog (one at a time).
    void OpenFindDialog(BOOL bReplace);
    // F3 / Shift+F3: the last search again, down or up (the Find dialog when there was none).
    void OnFindAgain(BOOL bDown);

    // A key that the grid or its editor offers first (TGO_FORWARDKEYS): TRUE when the view took it
    // (CTarvolenViewKeys.cpp).
    BOOL OnGridKey(const TGridInput* pInput);
    // Esc: the in-place editor shows the stored text again; nothing is committed.
    void CancelEdit();
    // Before F8: the entry to stay on once the filter is bFilterOn: the current one when it is shown
    // then, else the nearest after it that is (before it when none is); -1 for none (CTarvolenViewPlace.cpp).
    int EntryToKeep(BOOL bFilterOn) const;
    // The cursor goes to the row showing the entry, in the current column; nothing for -1.
    void ShowEntryInColumn(int nEntry);
    // The row that shows the entry, -1 when none does.
    int ShownRowOf(int nEntry) const;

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

    // ---- Problems: the marks, the Problems pane and the keys that move between problems ----

    CProblemIndex* GetProblemIndex() { return &m_problems; }
    CProblemsPane* GetProblemsPane() { return &m_wndProblems; }
    // Builds what is left of the problem index at once (the build otherwise runs in slices on a timer).
    void FinishProblemIndex();
    // The row number the row-number column shows for an entry: its row in the full list, from 1.
    int GetRowNumber(int nEntry) const;
    // The Dictionary pane shows the entry, its translation cell current with the editor open; the filter
    // is left when it hides the entry. FALSE when there is no such entry.
    BOOL GoToEntry(int nEntry);
    // Next Untranslated, Previous Untranslated, Next Problem, Previous Problem: FALSE when none is found.
    BOOL MoveToProblem(BOOL bDown, BOOL bUntranslated);
    // The problem filter: errors only, or errors and the warnings of the rules in nWarnings (rule bits);
    // remembered in the profile.
    void SetProblemFilter(BOOL bWarnings, UINT nWarnings);
    BOOL ShowsWarnings() const { return m_bProblemWarnings; }
    UINT GetShownWarnings() const { return m_nProblemWarnings; }
    // The tab's label: "Problems (12)" with the findings shown, "Problems" while the index is built.
    CString ProblemsTabLabel() const;

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The message the Find dialog sends ("commdlg_FindReplace").
    static UINT GetFindReplaceMessage();

    // ---- The translation memory and its suggestions strip (CTarvolenViewMemory.cpp) ----
    enum { SUGGESTION_STRIP_ID = 1340 };
    CMemorySuggestions& GetMemory() { return m_memory; }
    // The strip under the table, or NULL before the first initial update.
    CSuggestionStrip* GetSuggestionStrip() const;
    // Shows or hides the strip and remembers it in the profile.
    void ShowSuggestions(BOOL bShow);
    BOOL IsShowingSuggestions() const;
    // Brings the strip up to date with the current entry and the memory (the program calls it when
    // idle); TRUE when the rows were replaced.
    BOOL FollowCurrentRow();
    // The suggestions for the current entry (none outside the Dictionary pane).
    const std::vector<CSuggestionRow>& CurrentSuggestions();
    // The same if known now; NULL while a large memory is searched for them (the strip hears when they are there).
    const std::vector<CSuggestionRow>* CurrentSuggestionsIfReady();
    // Puts the translation of suggestion nIndex (0 .. 2) into the current entry's translation editor
    // as typed text: stored when the cursor moves on. FALSE when there is no such suggestion.
    BOOL PutSuggestion(int nIndex);
    // View > Suggestions and Ctrl+1 .. Ctrl+3; FALSE for other commands.
    BOOL OnMemoryCommand(UINT nID, int nCode, CCmdUI* pCmdUI);
    // Undo and Redo (CTarvolenViewUndo.cpp): while the in-place editor's text differs from the stored
    // text they act on the typing, else the command goes on to the document.
    BOOL OnUndoRedoCommand(UINT nID, int nCode, CCmdUI* pCmdUI);
    BOOL EditorDiffers();
    // Remembers the current entry; the next hint 1 makes it current in its new row.
    void KeepPlace() override;
    // An Undo or Redo: the pane and the row of the entry it changed.
    void ShowStep(const CStepResult& result);

private:
    void InitProblems();
    // Entries renumbered (bRowsOnly: only the order or the filter changed) or one entry changed.
    void OnRowsRenumbered(BOOL bRowsOnly);
    void OnEntryChanged(int nEntry);
    // One slice of the index's build; TRUE once it is built.
    BOOL BuildProblemSlice(double dBudgetMs = 8.0);   // at most this long, less when input waits
    // The counts changed: the tab label and the Problems pane follow.
    void OnProblemsChanged(int nFirstChanged = 0);
    void ShowProblemsPane(BOOL bShow);
    BOOL OnProblemCommand(UINT nID, int nCode, CCmdUI* pCmdUI);
    LRESULT OnGetRowColor(WPARAM wAddress, TGridColorRequest* pRequest);
    LPCSTR OnGetToolTip(LPARAM lAddress);
    void LoadProblemFilter();
    void AddWarningMenuItems();
    // Commits the in-place editor's text; FALSE when it was not stored and the editor keeps it, so
    // that what would replace the editor's cell (another pane, the filter) does not happen.
    BOOL CommitOrKeep();
    // Moves an open Find dialog off the found row when it stands over it.
    void MoveFindDialogOffRow(int nRow);
    LRESULT OnFindReplace(LPARAM lParam);
    // Replace..., F3 and Shift+F3 (CTarvolenViewKeys.cpp); FALSE for other commands.
    BOOL OnEditingCommand(UINT nID, int nCode, CCmdUI* pCmdUI);
    // Find Next, Replace or Replace All pressed in the dialog (CTarvolenViewFind.cpp).
    void OnFindDialogAction(CFindReplaceDialog* pDialog);
    // The first row after (before) nStart that the last search matches; -1 when none.
    int FindRowFrom(int nStart, BOOL bDown);
    // Find, Replace and F3 search the Dictionary pane's rows: from the Problems pane they switch to it
    // first (as F5 does). FALSE when the editor's text could not be stored.
    BOOL ShowPaneToSearch();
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
    CProblemIndex m_problems;            // the findings of every entry
    CProblemsPane m_wndProblems;         // the Problems pane
    BOOL m_bProblemWarnings;             // the filter: warnings shown
    UINT m_nProblemWarnings;             // the warning rules shown (rule bits)
    BOOL m_bRowsOnly;                    // the next renumbering changes no entry (the filter)
    CString m_strToolTip;                // the tooltip text handed out last

    void CreateSuggestionStrip();
    // The dictionary changed as a whole (bEntries) or only its rows: the memory and the strip follow.
    void OnMemoryRowsChanged(BOOL bEntries);
    CMemorySuggestions m_memory;
    HWND m_hStrip;                       // the strip's window: its object deletes itself with it
    static const std::vector<CSuggestionRow> s_noSuggestions;
    BOOL m_bKeepPlace = FALSE;           // KeepPlace was asked: the next hint 1 restores the entry
    CString m_strKeepSource;             // the source text of the entry kept
    int m_nKeepColumn = COLUMN_TRANSLATION;
    // Typing undone in the editor: the text before each Undo and the text it left, for Redo.
    std::vector<std::pair<CWideString, CWideString>> m_typingRedo;
    DWORD m_dwFindFlags;                 // FR_DOWN, FR_MATCHCASE, FR_WHOLEWORD of the last search
    CString m_strReplace;                // the Replace dialog's new text
    BOOL m_bReplaceSearch;               // the last search was Replace's: translations only, as written
    BOOL m_bReplaceDialog;               // the open dialog is the Replace dialog
    int m_nLaidWidths[2];                // the text columns' widths as LayoutChildren set them last
};
