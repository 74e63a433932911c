// CTarvolenDoc: the history of its steps: recording the cells stored, Undo and Redo, and bulk changes.
#include "app/CTarvolenDoc.h"

#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CView.h"
#include "framework/windows/CWinApp.h"
#include "res/resource.h"
#include "views/CStepHint.h"

namespace {

// Each number other than the author's and the language's gives the note, so the caller checks the
// range first, as OnCellChanging does. The reference is the dictionary's own text: copy it before
// that property changes.
const CString& PropertyText(const CDictionary& dict, int nProperty)
{
    switch (nProperty) {
    case CEditHistory::PROPERTY_AUTHOR: return dict.GetAuthor();
    case CEditHistory::PROPERTY_LANGUAGE: return dict.GetLanguage();
    default: return dict.GetNote();
    }
}

CString CountOf(int n, LPCSTR lpszOne, LPCSTR lpszMany)
{
    CString str;
    str.Format("%d %s", n, n == 1 ? lpszOne : lpszMany);
    return str;
}

// "Undo Get Translations: 2 translations removed", for the steps that change many entries.
CString DescribeStep(const CStepResult& result)
{
    CString strWhat;
    // Undo turns the verb round: a scan that found 3 texts reads "3 entries added" on Redo and "3
    // entries removed" on Undo. A kind without a case gives an empty string, which AfterStep takes
    // as nothing to tell.
    switch (result.nKind) {
    case CEditHistory::STEP_NEW_WORDS:
    case CEditHistory::STEP_SCAN:
        strWhat = CountOf(result.nCount, "entry", "entries") + (result.bUndo ? " removed" : " added");
        break;
    case CEditHistory::STEP_TRANSLATIONS:
        strWhat = CountOf(result.nCount, "translation", "translations") + (result.bUndo ? " removed" : " filled");
        break;
    case CEditHistory::STEP_BULK:
        strWhat = CountOf(result.nCount, "translation", "translations") + (result.bUndo ? " restored" : " changed");
        break;
    default:
        return CString();
    }
    return CString(result.bUndo ? "Undo " : "Redo ") + result.strName + ": " + strWhat;
}

} // namespace

// Runs before a cell is stored, while the dictionary still has the old text, and keeps that text
// for OnCellStored to record.
void CTarvolenDoc::OnCellChanging(bool bProperty, int nIndex)
{
    // Emptied first, so that an index out of range leaves no text of an earlier cell behind.
    m_strChangingOld.Empty();
    if (bProperty && nIndex >= 0 && nIndex <= CEditHistory::PROPERTY_NOTE)
        m_strChangingOld = PropertyText(m_dictionary, nIndex);
    else if (!bProperty && nIndex >= 0 && nIndex < m_dictionary.GetCount())
        m_strChangingOld = CString(m_dictionary.GetTranslation(nIndex));
}

// Needs the OnCellChanging of the same cell before it: the history gets the old text from
// m_strChangingOld, and the dictionary is passed along with the new text already in it.
void CTarvolenDoc::OnCellStored(bool bProperty, int nIndex)
{
    m_recovery.OnStored(bProperty, nIndex);
    if (bProperty)
        m_history.RecordProperty(m_dictionary, nIndex, m_strChangingOld);
    else
        m_history.RecordTranslation(m_dictionary, nIndex, m_strChangingOld);
    m_strChangingOld.Empty();
    m_bChangeTold = TRUE;
}

BOOL CTarvolenDoc::OnUndo()
{
    // With nothing to undo, an open edit is left alone. An edit that cannot be stored stops the
    // step before the history moves.
    if (!m_history.CanUndo() || !CommitPendingEdits())
        return FALSE;
    CStepResult result;
    if (!m_history.Undo(m_dictionary, result))
        return FALSE;
    AfterStep(result);
    return TRUE;
}

BOOL CTarvolenDoc::OnRedo()
{
    if (!m_history.CanRedo() || !CommitPendingEdits())
        return FALSE;
    CStepResult result;
    // Tested although CanRedo said yes, as the commit of pending edits came in between.
    if (!m_history.Redo(m_dictionary, result))
        return FALSE;
    AfterStep(result);
    return TRUE;
}

void CTarvolenDoc::AfterStep(const CStepResult& result)
{
    if (m_history.IsAtSaved()) {
        // Back where the file is: nothing is left to save, and the journal has nothing to keep.
        SetModifiedFlag(FALSE);
        // A document without a path has no file to name, so the journal starts as for a new one.
        if (GetPathName().IsEmpty())
            m_recovery.OnNew();
        else
            m_recovery.OnSaved(GetPathName());
    } else {
        // Only a step of one cell has an entry to name to the journal; a negative nEntry names
        // none.
        if ((result.nKind == CEditHistory::STEP_TRANSLATION || result.nKind == CEditHistory::STEP_PROPERTY) &&
            result.nEntry >= 0)
            m_recovery.OnStored(result.bProperty, result.nEntry);
        m_bChangeTold = TRUE;
        SetModifiedFlag(TRUE);   // a step of many entries goes into the journal whole
    }
    // The hint is a local object, so a view must not keep its pointer after the update.
    CStepHint hint(result);
    UpdateAllViews(NULL, HINT_STEP_SHOWN, &hint);
    CString strText = DescribeStep(result);
    if (!strText.IsEmpty())
        TellInMessagePane(strText);
}

// Returns TRUE if at least one text changed. The views are not updated here; SetTranslations does
// that after a TRUE.
BOOL CTarvolenDoc::ChangeTranslations(const std::vector<std::pair<int, CString>>& arrChanges, LPCSTR lpszStep)
{
    // The history names the texts where the dictionary keeps them: the text replaced stays in its arena.
    std::vector<std::pair<int, CTextArena::Ref>> replaced;
    replaced.reserve(arrChanges.size());
    for (const std::pair<int, CString>& change : arrChanges) {
        const int nPos = change.first;
        if (nPos < 0 || nPos >= m_dictionary.GetCount() || m_dictionary.GetTranslation(nPos) == change.second)
            continue;
        // Taken before SetTranslation, after which the entry's reference would be that of the new
        // text.
        const CTextArena::Ref refOld = m_dictionary.GetTranslationRef(nPos);
        if (!m_dictionary.SetTranslation(nPos, change.second))
            continue; // no memory for the text: the entry keeps its translation
        replaced.emplace_back(nPos, refOld);
    }
    // If each change was out of range, equal to the present text or not storable, no empty step is
    // recorded and the modified flag stays as it is.
    if (replaced.empty())
        return FALSE;
    // A few changes go into the journal one by one; many, as the whole dictionary (SetModifiedFlag).
    if (replaced.size() <= 1000)
        for (const std::pair<int, CTextArena::Ref>& change : replaced)
            m_recovery.OnStored(FALSE, change.first);
    // Recorded after the loop, so that all the changes are undone as one step. At 1000 entries the
    // journal has been told of each one, at 1001 of none.
    m_history.RecordReplaced(m_dictionary, replaced, lpszStep);
    m_bChangeTold = TRUE;
    SetModifiedFlag(TRUE);
    return TRUE;
}

// To be called before rows are added or sorted, as ScanFolder does. Views that are no CPlaceKeeper
// are passed over.
void CTarvolenDoc::KeepPlaceInViews()
{
    for (int i = 0; i < GetViewCount(); i++) {
        CPlaceKeeper* pKeeper = dynamic_cast<CPlaceKeeper*>(GetView(i));
        if (pKeeper != NULL)
            pKeeper->KeepPlace();
    }
}

void CTarvolenDoc::TellInMessagePane(LPCSTR lpszText)
{
    CWnd* pMain = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    // Without an application, a main window or a frame already created, the text is dropped
    // silently.
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pMain);
    if (pFrame != NULL && pFrame->m_hWnd != NULL)
        pFrame->SetMessageText(lpszText);
}

BOOL CTarvolenDoc::UpdateStepCommand(UINT nID, CCmdUI* pCmdUI)
{
    // Any command other than ID_EDIT_UNDO is treated as Redo.
    const BOOL bUndo = nID == ID_EDIT_UNDO;
    const CString strName = bUndo ? m_history.GetUndoName() : m_history.GetRedoName();
    pCmdUI->Enable(!strName.IsEmpty());
    CString strText = bUndo ? "&Undo" : "&Redo";
    if (!strName.IsEmpty())
        strText += " " + strName;
    // The shortcut goes last, as a menu sets what follows the tab in a column of its own: a step
    // named "Scan" gives "&Undo Scan", the tab, then "Ctrl+Z".
    strText += bUndo ? "\tCtrl+Z" : "\tCtrl+Y";
    pCmdUI->SetText(strText);
    return TRUE;
}
