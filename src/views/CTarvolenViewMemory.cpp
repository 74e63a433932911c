// CTarvolenView: the translation memory's part of the view: the suggestions strip, following the current entry, Ctrl+1 .. Ctrl+3.
#include "views/CTarvolenView.h"

#include "dictionary/CDictionary.h"
#include "framework/base/CodePage.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "res/resource.h"
#include "settings/Profile.h"
#include "tablegrid/TTableGrid.h"
#include "views/CSuggestionStrip.h"

namespace {

const char kMemorySection[] = "Memory";
const char kShownKey[] = "Suggestions";

} // namespace

const std::vector<CSuggestionRow> CTarvolenView::s_noSuggestions;

CSuggestionStrip* CTarvolenView::GetSuggestionStrip() const
{
    if (m_hStrip == NULL || !::IsWindow(m_hStrip))
        return NULL;
    return dynamic_cast<CSuggestionStrip*>(CWnd::FromHandlePermanent(m_hStrip));
}

void CTarvolenView::CreateSuggestionStrip()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == NULL || GetSuggestionStrip() != NULL)
        return;
    CSuggestionStrip* pStrip = new CSuggestionStrip;
    BOOL bShown = ProfileGetInt(kMemorySection, kShownKey, 1) != 0;
    if (!pStrip->Create(pFrame, SUGGESTION_STRIP_ID, bShown)) {
        delete pStrip;   // without a window the object is still ours
        return;
    }
    m_hStrip = pStrip->m_hWnd;
    pStrip->SetTextFont(m_font);
    pStrip->SetIdleHandler([this]() { FollowCurrentRow(); });
    m_memory.SetNotifyWindow(m_hStrip, CSuggestionStrip::WM_STRIP_REFRESH);
    // A dictionary opened before the view's first update comes into the memory now.
    OnMemoryRowsChanged(TRUE);
}

void CTarvolenView::OnMemoryRowsChanged(BOOL bEntries)
{
    CDictionary* pDict = GetDictionary();
    if (bEntries && pDict != NULL) {
        CString strName = CMemorySuggestions::FileNameOf(pDict->GetFilePath());
        m_memory.ResetOpen(*pDict, strName.IsEmpty() ? "this dictionary" : static_cast<LPCSTR>(strName));
    }
    FollowCurrentRow();
}

BOOL CTarvolenView::IsShowingSuggestions() const
{
    CSuggestionStrip* pStrip = GetSuggestionStrip();
    return pStrip != NULL && (pStrip->GetStyle() & WS_VISIBLE) != 0;
}

void CTarvolenView::ShowSuggestions(BOOL bShow)
{
    CSuggestionStrip* pStrip = GetSuggestionStrip();
    CFrameWnd* pFrame = GetParentFrame();
    if (pStrip == NULL || pFrame == NULL)
        return;
    pFrame->ShowControlBar(pStrip, bShow);
    ProfileWriteInt(kMemorySection, kShownKey, bShow ? 1 : 0);
    if (bShow)
        FollowCurrentRow();
}

const std::vector<CSuggestionRow>& CTarvolenView::CurrentSuggestions()
{
    CDictionary* pDict = GetDictionary();
    if (m_nPane != PANE_DICTIONARY || pDict == NULL || m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return s_noSuggestions;
    m_memory.TakeBuiltOpen();
    int nEntry = RowToEntry(m_pGrid->GetCurrentRow());
    if (nEntry < 0 || nEntry >= pDict->GetCount())
        return s_noSuggestions;
    return m_memory.SuggestFor(pDict->GetSource(nEntry), nEntry);
}

const std::vector<CSuggestionRow>* CTarvolenView::CurrentSuggestionsIfReady()
{
    CDictionary* pDict = GetDictionary();
    if (m_nPane != PANE_DICTIONARY || pDict == NULL || m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return &s_noSuggestions;
    m_memory.TakeBuiltOpen();
    int nEntry = RowToEntry(m_pGrid->GetCurrentRow());
    if (nEntry < 0 || nEntry >= pDict->GetCount())
        return &s_noSuggestions;
    return m_memory.SuggestionsIfReady(pDict->GetSource(nEntry), nEntry);
}

BOOL CTarvolenView::FollowCurrentRow()
{
    CDictionary* pDict = GetDictionary();
    if (pDict != NULL)
        m_memory.ContinueOpen(*pDict);   // a slice of a large dictionary's views, hidden strip or not
    CSuggestionStrip* pStrip = GetSuggestionStrip();
    // A hidden strip asks nothing of the memory: Ctrl+1 .. 3 ask it themselves.
    if (pStrip == NULL || !(pStrip->GetStyle() & WS_VISIBLE))
        return FALSE;
    // A large memory answers later, on the strip's refresh message: meanwhile it shows what it showed.
    const std::vector<CSuggestionRow>* pRows = CurrentSuggestionsIfReady();
    if (pRows == NULL)
        return FALSE;
    const std::vector<CSuggestionRow>& arrRows = *pRows;
    CString strNote = m_nPane == PANE_DICTIONARY ? m_memory.DescribeNone() : CString();
    // Unchanged rows are not drawn again: the idle handler runs after every message.
    if (arrRows.size() == pStrip->GetRows().size() && strNote == pStrip->GetNote()) {
        BOOL bSame = TRUE;
        for (size_t i = 0; i < arrRows.size() && bSame; ++i) {
            const CSuggestionRow& a = arrRows[i];
            const CSuggestionRow& b = pStrip->GetRows()[i];
            bSame = a.nScore == b.nScore && a.strSource == b.strSource && a.strTranslation == b.strTranslation &&
                    a.strOrigin == b.strOrigin && a.arrMarked == b.arrMarked;
        }
        if (bSame)
            return FALSE;
    }
    pStrip->SetRows(arrRows, strNote);
    return TRUE;
}

BOOL CTarvolenView::PutSuggestion(int nIndex)
{
    // The suggestions of the current row: an answer still being searched for is waited for.
    const std::vector<CSuggestionRow>& arrRows = CurrentSuggestions();
    if (nIndex < 0 || nIndex >= static_cast<int>(arrRows.size()))
        return FALSE;
    CWideString strText = AnsiToWide(arrRows[nIndex].strTranslation);
    int nRow = m_pGrid->GetCurrentRow();
    // The translation cell becomes current (its editor stands over it), as a click on it would.
    m_pGrid->GoToCell(COLUMN_TRANSLATION, nRow);
    if (m_pGrid->GetCurrentRow() != nRow)
        return FALSE;
    CWnd* pEdit = m_pGrid->GetCurrentEditor();
    // (The style, not IsWindowVisible: the frame itself may be hidden.)
    if (pEdit == NULL || pEdit->m_hWnd == NULL || !(pEdit->GetStyle() & WS_VISIBLE))
        return FALSE;
    HWND hEdit = pEdit->m_hWnd;
    ::SetFocus(hEdit);
    // The whole text is replaced as a paste over a selection of it would: it can be undone, the
    // grid hears of the change, and it is stored when the cursor leaves the cell.
    ::SendMessageW(hEdit, EM_SETSEL, 0, -1);
    ::SendMessageW(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(strText.c_str()));
    ::SendMessageW(hEdit, EM_SETMODIFY, TRUE, 0);
    int nLength = ::GetWindowTextLengthW(hEdit);
    ::SendMessageW(hEdit, EM_SETSEL, static_cast<WPARAM>(nLength), nLength);
    return TRUE;
}

BOOL CTarvolenView::OnMemoryCommand(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    switch (nID) {
    case ID_VIEW_SUGGESTIONS:
        if (nCode == CN_COMMAND)
            ShowSuggestions(!IsShowingSuggestions());
        else if (pCmdUI != NULL)
            pCmdUI->SetCheck(IsShowingSuggestions() ? 1 : 0);
        return TRUE;
    case ID_SUGGESTION_1:
    case ID_SUGGESTION_2:
    case ID_SUGGESTION_3: {
        int nIndex = static_cast<int>(nID - ID_SUGGESTION_1);
        if (nCode == CN_COMMAND)
            PutSuggestion(nIndex);
        else if (pCmdUI != NULL)
            pCmdUI->Enable(nIndex < static_cast<int>(CurrentSuggestions().size()));
        return TRUE;
    }
    }
    return FALSE;
}
