// CTarvolenView: Find with its options and its end, F3 and Shift+F3, and Replace in the translations.
#include "views/CTarvolenView.h"

#include <string>
#include <utility>
#include <vector>

#include "dictionary/CDictionary.h"
#include "dictionary/CTextFinder.h"
#include "framework/base/AfxModal.h"
#include "framework/dialogs/CFindReplaceDialog.h"
#include "framework/docview/CDocument.h"
#include "framework/docview/CFrameWnd.h"
#include "tablegrid/TTableGrid.h"
#include "views/CDictionaryHolder.h"

namespace {

// Find leaves the '&' key markers out of the texts; Replace takes the texts as written.
UINT FinderFlags(DWORD dwFindFlags, BOOL bReplace)
{
    // A Find for "Open" also meets "O&pen", because the markers are left out of the comparison. A
    // Replace search starts from 0 instead, since the characters it matches are the ones it
    // overwrites.
    UINT nFlags = bReplace ? 0 : TFF_MARKERS;
    if (dwFindFlags & FR_MATCHCASE)
        nFlags |= TFF_MATCHCASE;
    if (dwFindFlags & FR_WHOLEWORD)
        nFlags |= TFF_WHOLEWORD;
    return nFlags;
}

// Only a count of 1 takes the singular: 1 gives "1 entry", 0 gives "0 entries".
CString Plural(int n, LPCSTR lpszOne, LPCSTR lpszMany)
{
    CString str;
    str.Format("%d %s", n, n == 1 ? lpszOne : lpszMany);
    return str;
}

} // namespace

// FALSE means that the pending edit could not be committed; the callers then give up the search
// and the Problems pane stays. The other panes are searched where they stand, so no commit is
// asked for there.
BOOL CTarvolenView::ShowPaneToSearch()
{
    if (m_nPane != PANE_PROBLEMS)
        return TRUE;
    if (!CommitOrKeep())
        return FALSE;
    SwitchPane(PANE_DICTIONARY);
    return TRUE;
}

// Returns the row of the next match from nStart, or -1. The mode comes from m_bReplaceSearch, not
// from a parameter, so a search repeated after a Replace still keeps to the translations.
int CTarvolenView::FindRowFrom(int nStart, BOOL bDown)
{
    if (m_pGrid == NULL)
        return -1;
    const int nRows = m_pGrid->GetRowCount();
    const CTextFinder finder(m_strFind, FinderFlags(m_dwFindFlags, m_bReplaceSearch));
    CDictionary* pDict = GetDictionary();
    // In the Dictionary pane the dictionary does the search; other panes have their cells read one
    // by one through the finder below.
    if (m_nPane == PANE_DICTIONARY && pDict != NULL)
        return pDict->FindRow(finder, nStart, bDown, nRows, !m_bReplaceSearch);
    if (m_bReplaceSearch)
        return -1;   // Replace is about translations, which the Properties pane does not show
    return finder.FindRow([this](int nRow, int nColumn) { return static_cast<LPCSTR>(GetCellData(nRow, nColumn)); },
                          nRows, nStart, bDown);
}

// Tries the rest of the table first, then offers one pass from the opposite end. TRUE means the
// cursor stands on a match; FALSE covers an empty table, a declined question and a text found
// nowhere.
BOOL CTarvolenView::FindNextAndTell(BOOL bDown)
{
    if (FindNext(bDown))
        return TRUE;
    CFrameWnd* pFrame = GetParentFrame();
    CString strEnd;
    strEnd.Format("No more matches for '%s'", static_cast<LPCSTR>(m_strFind));
    if (pFrame != NULL)
        pFrame->SetMessageText(strEnd);
    // Without rows there is nothing to go round, so the question is not asked.
    if (m_pGrid == NULL || m_pGrid->GetRowCount() <= 0)
        return FALSE;
    if (AfxMessageBox(strEnd + (bDown ? ". Continue from the beginning?" : ". Continue from the end?"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // The start lies one step outside the table, so that the row at the edge is searched too: with
    // 10 rows a search down starts from -1 and one up from 10.
    int nFound = FindRowFrom(bDown ? -1 : m_pGrid->GetRowCount(), bDown);
    if (nFound < 0) {
        CString strNone;
        strNone.Format("No matches for '%s'", static_cast<LPCSTR>(m_strFind));
        if (pFrame != NULL)
            pFrame->SetMessageText(strNone);
        return FALSE;
    }
    m_pGrid->GoToCell(COLUMN_TRANSLATION, nFound);
    MoveFindDialogOffRow(nFound);
    return TRUE;
}

void CTarvolenView::OnFindAgain(BOOL bDown)
{
    if (!ShowPaneToSearch())
        return;
    // Nothing has been searched for yet, so there is nothing to repeat and the dialog asks for the
    // text.
    if (m_strFind.IsEmpty()) {
        OpenFindDialog(FALSE);
        return;
    }
    FindNextAndTell(bDown);
}

void CTarvolenView::OpenFindDialog(BOOL bReplace)
{
    if (!ShowPaneToSearch())
        return;
    CFindReplaceDialog* pOpen = GetFindDialog();
    if (pOpen != NULL) {
        // The kind is compared only while a dialog is open; m_bReplaceDialog means nothing when
        // m_pFindDialog is NULL.
        if (m_bReplaceDialog == bReplace) {
            pOpen->SetFocus();
            return;
        }
        // The other dialog gives way: one search dialog at a time. Destroyed from here it sends no
        // FR_DIALOGTERM, and deletes itself.
        m_pFindDialog = NULL;
        m_hFindDialog = NULL;
        pOpen->DestroyWindow();
    }
    // The direction is handed on to the Find dialog only, as a Replace search goes down
    // regardless.
    DWORD dwFlags = m_dwFindFlags & (FR_MATCHCASE | FR_WHOLEWORD);
    if (!bReplace)
        dwFlags |= m_dwFindFlags & FR_DOWN;
    m_pFindDialog = new CFindReplaceDialog;
    if (!m_pFindDialog->Create(!bReplace, m_strFind, m_strReplace, dwFlags, this)) {
        delete m_pFindDialog;   // without a window the object is still ours
        m_pFindDialog = NULL;
    }
    m_hFindDialog = m_pFindDialog != NULL ? m_pFindDialog->m_hWnd : NULL;
    m_bReplaceDialog = bReplace;
}

// Copies the dialog's texts and options into the view before searching, so that F3 and the next
// dialog opened carry on with them. Notifications other than the three actions change nothing.
void CTarvolenView::OnFindDialogAction(CFindReplaceDialog* pDialog)
{
    if (!pDialog->FindNext() && !pDialog->ReplaceCurrent() && !pDialog->ReplaceAll())
        return;
    const BOOL bReplaceDialog = pDialog == m_pFindDialog && m_bReplaceDialog;
    m_strFind = pDialog->GetFindString();
    m_dwFindFlags = pDialog->m_fr.Flags & (FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD);
    m_bReplaceSearch = bReplaceDialog;
    if (bReplaceDialog) {
        m_dwFindFlags |= FR_DOWN;   // the Replace dialog searches down
        m_strReplace = pDialog->GetReplaceString();
        // Replace works on translations alone, so it leaves any other pane, not just the Problems
        // pane as Find does.
        if (m_nPane != PANE_DICTIONARY) {
            if (!CommitOrKeep())
                return;
            SwitchPane(PANE_DICTIONARY);
        }
    } else if (!ShowPaneToSearch()) {
        return;
    }
    if (pDialog->ReplaceAll())
        ReplaceAll();
    else if (pDialog->ReplaceCurrent())
        ReplaceNext();
    else
        FindNextAndTell((m_dwFindFlags & FR_DOWN) != 0);
}

void CTarvolenView::ReplaceNext()
{
    CDictionary* pDict = GetDictionary();
    CDictionaryHolder* pHolder = dynamic_cast<CDictionaryHolder*>(GetDocument());
    // CommitOrKeep stands last, so the edit is committed only once everything else is in place. It
    // has to come before the translation is read, or the text typed in the cell would be missing
    // from it.
    if (pDict == NULL || pHolder == NULL || m_pGrid == NULL || m_nPane != PANE_DICTIONARY || !CommitOrKeep())
        return;
    m_bReplaceSearch = TRUE;
    const CTextFinder finder(m_strFind, FinderFlags(m_dwFindFlags, TRUE));
    const int nEntry = RowToEntry(m_pGrid->GetCurrentRow());
    if (!finder.IsEmpty() && nEntry >= 0 && nEntry < pDict->GetCount()) {
        const CString strText(pDict->GetTranslation(nEntry));
        int nEnd = 0;
        const int nAt = finder.Find(strText, 0, &nEnd);
        if (nAt >= 0) {
            // nEnd is the position just past the match: in "red car" a match of "car" has nAt 4
            // and nEnd 7, so "bus" gives "red bus".
            const CString strNew = strText.Left(nAt) + m_strReplace + strText.Mid(nEnd);
            pHolder->SetTranslations({{nEntry, strNew}}, "Replace");
            // The cursor stays while the rest of this translation holds another match.
            if (finder.Find(strNew, nAt + m_strReplace.GetLength(), &nEnd) >= 0)
                return;
        }
    }
    // Reached when the current translation has no match or no further one. The first press on a
    // row without a match therefore only moves the cursor, and the next press replaces.
    FindNextAndTell(TRUE);
}

// Returns the number of entries changed, not of replacements; 0 also stands for a search that
// could not start.
int CTarvolenView::ReplaceAll()
{
    CDictionary* pDict = GetDictionary();
    CDictionaryHolder* pHolder = dynamic_cast<CDictionaryHolder*>(GetDocument());
    if (pDict == NULL || pHolder == NULL || m_nPane != PANE_DICTIONARY || !CommitOrKeep())
        return 0;
    m_bReplaceSearch = TRUE;
    const CTextFinder finder(m_strFind, FinderFlags(m_dwFindFlags, TRUE));
    if (finder.IsEmpty())
        return 0;
    std::vector<std::pair<int, CString>> arrChanges;
    arrChanges.reserve(static_cast<size_t>(pDict->GetCount() - pDict->GetUntranslatedCount()));   // at most one a translation
    std::string strResult;
    int nTimes = 0;
    // The entries are visited in position order, where their texts lie one after another in memory
    // (the rows' sorted order would jump about the texts); a filter leaves out the entries not shown.
    const int nCount = pDict->GetCount();
    std::vector<char> arrShown;
    if (pDict->IsFiltered()) {
        // One flag for each entry, set for those with a row. Without a filter the array stays
        // empty, which the loop below reads as everything shown.
        arrShown.assign(static_cast<size_t>(nCount), 0);
        for (int nRow = 0; nRow < pDict->GetShownCount(); ++nRow)
            arrShown[static_cast<size_t>(pDict->GetEntryAtRow(nRow))] = 1;
    }
    for (int nEntry = 0; nEntry < nCount; ++nEntry) {
        if (!arrShown.empty() && !arrShown[static_cast<size_t>(nEntry)])
            continue;
        const CEntryText strText = pDict->GetTranslation(nEntry);
        if (strText.IsEmpty())
            continue;
        const int n = finder.Replace(strText, m_strReplace, strResult);
        if (n > 0) {
            nTimes += n;
            arrChanges.emplace_back(nEntry, CString(strResult.c_str(), static_cast<int>(strResult.size())));
        }
    }
    // The changes are gathered first and handed over in one call, so the loop never reads a
    // dictionary that is changing under it, and the whole replacement is a single "Replace All"
    // change.
    if (!arrChanges.empty())
        pHolder->SetTranslations(arrChanges, "Replace All");
    CString strMessage;
    // Five replacements spread over three translations read "Replaced 5 times in 3 entries".
    if (arrChanges.empty())
        strMessage.Format("No matches for '%s' in the translations", static_cast<LPCSTR>(m_strFind));
    else
        strMessage = "Replaced " + Plural(nTimes, "time", "times") + " in " +
                     Plural(static_cast<int>(arrChanges.size()), "entry", "entries");
    if (GetParentFrame() != NULL)
        GetParentFrame()->SetMessageText(strMessage);
    return static_cast<int>(arrChanges.size());
}
