// CTarvolenView: Undo and Redo (the editor's typing first, then the document's steps), the entry a step
// changed shown, and the current entry kept through a merge or scan.
#include "views/CTarvolenView.h"

#include "dictionary/CDictionary.h"
#include "framework/base/CodePage.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CDocument.h"
#include "tablegrid/TTableGrid.h"
#include "views/CStepHint.h"

namespace {

// The source text's row: a binary search in the sorted rows, and the rows that compare equal searched
// for the exact text; a row order that is not sorted is searched through. -1 when no row shows it.
int FindSourceRow(const CDictionary& dict, const CString& strSource)
{
    int nLow = 0, nHigh = dict.GetShownCount();
    while (nLow < nHigh) {
        const int nMid = nLow + (nHigh - nLow) / 2;
        const CString strMid(dict.GetSource(dict.GetEntryAtRow(nMid)));
        if (CDictionary::CompareSource(strMid, strMid.GetLength(), strSource, strSource.GetLength()) < 0)
            nLow = nMid + 1;
        else
            nHigh = nMid;
    }
    for (int r = nLow; r < dict.GetShownCount(); r++) {
        const CString strRow(dict.GetSource(dict.GetEntryAtRow(r)));
        if (CDictionary::CompareSource(strRow, strRow.GetLength(), strSource, strSource.GetLength()) != 0)
            break;
        if (strRow == strSource)
            return r;
    }
    for (int r = 0; r < dict.GetShownCount(); r++) {
        if (dict.GetSource(dict.GetEntryAtRow(r)) == strSource)
            return r;
    }
    return -1;
}

int RowOfEntry(const CDictionary& dict, int nEntry)
{
    for (int r = 0; r < dict.GetShownCount(); r++) {
        if (dict.GetEntryAtRow(r) == nEntry)
            return r;
    }
    return -1;
}

} // namespace

int CTarvolenView::CurrentTableColumn() const
{
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return -1;
    TCellState state;
    m_pGrid->GetState(&state);
    return m_pGrid->DataToTable(state.CurrentColumn);
}

CWnd* CTarvolenView::OpenEditor() const
{
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL || CurrentTableColumn() != COLUMN_TRANSLATION)
        return NULL;
    CWnd* pEditor = m_pGrid->GetCurrentEditor();
    if (pEditor == NULL || pEditor->m_hWnd == NULL || !(pEditor->GetStyle() & WS_VISIBLE))
        return NULL;
    return pEditor;
}

CWideString CTarvolenView::EditorText(CWnd* pEditor)
{
    CWideString strText;
    if (::IsWindowUnicode(pEditor->m_hWnd)) {
        pEditor->GetWindowText(strText);
    } else {
        CString strAnsi;
        pEditor->GetWindowText(strAnsi);
        strText = AnsiToWide(strAnsi, strAnsi.GetLength());
    }
    return strText;
}

BOOL CTarvolenView::EditorDiffers()
{
    CWnd* pEditor = OpenEditor();
    if (pEditor == NULL || !m_pGrid->GetEditModify())
        return FALSE;   // nothing typed since the cell was entered
    LPCSTR lpszStored = static_cast<LPCSTR>(GetCellData(m_pGrid->GetCurrentRow(), COLUMN_TRANSLATION));
    return EditorText(pEditor) != AnsiToWide(lpszStored != NULL ? lpszStored : "");
}

// The editor's own undo takes back its last edit; it swaps two texts, so once used its buffer is
// emptied, and a further Undo puts back the stored text. Each text undone is kept for Redo.
void CTarvolenView::UndoTyping()
{
    CWnd* pEditor = OpenEditor();
    if (pEditor == NULL)
        return;
    const CWideString strBefore = EditorText(pEditor);
    if (pEditor->SendMessage(EM_CANUNDO) != 0) {
        pEditor->SendMessage(WM_UNDO);
        pEditor->SendMessage(EM_EMPTYUNDOBUFFER);
    }
    if (EditorText(pEditor) == strBefore)
        m_pGrid->ReloadEditor();
    if (!EditorDiffers())
        m_pGrid->SetEditModify(FALSE);   // nothing to commit any more
    m_typingRedo.push_back(std::make_pair(strBefore, EditorText(pEditor)));
}

BOOL CTarvolenView::CanRedoTyping()
{
    CWnd* pEditor = OpenEditor();
    if (pEditor == NULL || m_typingRedo.empty())
        return FALSE;
    if (EditorText(pEditor) != m_typingRedo.back().second) {
        m_typingRedo.clear();   // typed since: the texts undone are gone
        return FALSE;
    }
    return TRUE;
}

void CTarvolenView::RedoTyping()
{
    if (!CanRedoTyping())
        return;
    CWnd* pEditor = OpenEditor();
    const CWideString strText = m_typingRedo.back().first;
    m_typingRedo.pop_back();
    if (::IsWindowUnicode(pEditor->m_hWnd)) {
        ::SetWindowTextW(pEditor->m_hWnd, strText.c_str());
    } else {
        CString strAnsi;
        WideToAnsi(strText.data(), static_cast<int>(strText.size()), strAnsi);
        pEditor->SetWindowText(strAnsi);
    }
    pEditor->SendMessage(EM_SETSEL, strText.size(), strText.size());
    m_pGrid->SetEditModify(TRUE);
}

BOOL CTarvolenView::OnUndoRedoCommand(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    const BOOL bUndo = nID == ID_EDIT_UNDO;
    // The editor's typing first; a cell entered and not typed into, or whose typing was undone, leaves
    // Undo to the document.
    const BOOL bTyping = bUndo ? EditorDiffers() : CanRedoTyping();
    if (nCode == CN_COMMAND) {
        if (!bTyping)
            return CView::OnCmdMsg(nID, nCode, pCmdUI);
        if (bUndo)
            UndoTyping();
        else
            RedoTyping();
        return TRUE;
    }
    if (!bTyping) {
        if (!bUndo && EditorDiffers()) {
            pCmdUI->Enable(FALSE);   // typed text would be lost under a step made again
            pCmdUI->SetText("&Redo\tCtrl+Y");
            return TRUE;
        }
        if (CView::OnCmdMsg(nID, nCode, pCmdUI))
            return TRUE;
        pCmdUI->Enable(FALSE);
        return TRUE;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(bUndo ? "&Undo Typing\tCtrl+Z" : "&Redo Typing\tCtrl+Y");
    return TRUE;
}

void CTarvolenView::KeepPlace()
{
    m_bKeepPlace = FALSE;
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || m_pGrid == NULL || m_pGrid->m_hWnd == NULL || m_nPane != PANE_DICTIONARY)
        return;
    const int nEntry = RowToEntry(m_pGrid->GetCurrentRow());
    if (nEntry < 0 || nEntry >= pDict->GetCount())
        return;
    m_strKeepSource = CString(pDict->GetSource(nEntry));
    m_nKeepColumn = CurrentTableColumn();
    m_bKeepPlace = TRUE;
}

void CTarvolenView::RestorePlace()
{
    if (!m_bKeepPlace)
        return;
    m_bKeepPlace = FALSE;
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return;
    const int nRow = FindSourceRow(*pDict, m_strKeepSource);
    if (nRow >= 0)
        m_pGrid->GoToCell(m_nKeepColumn == COLUMN_SOURCE ? COLUMN_SOURCE : COLUMN_TRANSLATION, nRow);
    m_strKeepSource.Empty();
}

void CTarvolenView::ShowStep(const CStepResult& result)
{
    m_typingRedo.clear();
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || m_pGrid == NULL)
        return;
    if (result.bProperty) {
        SwitchPane(PANE_PROPERTIES);
        m_pGrid->GoToCell(COLUMN_TRANSLATION, result.nEntry);
        return;
    }
    int nRow = result.nEntry >= 0 ? RowOfEntry(*pDict, result.nEntry) : -1;
    if (result.nEntry >= 0 && nRow < 0) {
        // The filter hides it: every entry is shown, so that it can be.
        pDict->SetNonTranslatedFilter(FALSE);
        nRow = RowOfEntry(*pDict, result.nEntry);
    }
    if (result.nKind == CEditHistory::STEP_TRANSLATION && result.nEntry >= 0) {
        // The entry's marks, its problems and the memory's open part follow it as they follow a commit.
        OnEntryChanged(result.nEntry);
        m_memory.OnCommitted(*pDict, result.nEntry);
    } else {
        OnRowsRenumbered(FALSE);
        OnMemoryRowsChanged(TRUE);
    }
    if (result.nKind == CEditHistory::STEP_TRANSLATION && nRow >= 0 && m_nPane == PANE_DICTIONARY &&
        m_pGrid->GetRowCount() == pDict->GetShownCount()) {
        // One cell changed and every row stands where it stood: that row is painted again, no more.
        m_pGrid->RedrawTableCell(nRow, -1);
        m_pGrid->GoToCell(COLUMN_TRANSLATION, nRow);
        return;
    }
    m_translationStatus.OnRowsChanged(GetParentFrame(), pDict);
    SwitchPane(PANE_DICTIONARY);
    if (nRow >= 0)
        m_pGrid->GoToCell(COLUMN_TRANSLATION, nRow);
    else
        m_pGrid->ReloadEditor();
}
