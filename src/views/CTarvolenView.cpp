// CTarvolenView: cell data of both panes, storing edits, pane switching, the filter, Find and the font.
#include "views/CTarvolenView.h"

#include <commctrl.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "dictionary/CDictionary.h"
#include "dictionary/CTextFinder.h"
#include "framework/windows/CWinApp.h"
#include "framework/dialogs/CFindReplaceDialog.h"
#include "framework/dialogs/CFontDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CDocument.h"
#include "res/resource.h"
#include "settings/ProfileFont.h"
#include "tablegrid/TTableGrid.h"
#include "views/CDictionaryHolder.h"
#include "views/CEntryChangedHint.h"
#include "views/CSuggestionStrip.h"

IMPLEMENT_DYNCREATE(CTarvolenView, CTableView)

namespace {

const char* const kPropertyNames[3] = {"Author", "Language", "Note"};
const char kFontSection[] = "Font";
// Below the tabs of a large font: room for the strip's line under them and a gap above the grid.
const int kTabBandBelow = 4;

// The dictionary's three properties in the order of the Properties pane.
const CString* PropertyOf(const CDictionary* pDict, int nRow)
{
    switch (nRow) {
    case 0: return &pDict->GetAuthor();
    case 1: return &pDict->GetLanguage();
    case 2: return &pDict->GetNote();
    default: return NULL;
    }
}

// Sets a property by its row of the Properties pane; FALSE for a row that holds none.
BOOL SetPropertyOf(CDictionary* pDict, int nRow, LPCSTR lpszText)
{
    switch (nRow) {
    case 0: pDict->SetAuthor(lpszText); return TRUE;
    case 1: pDict->SetLanguage(lpszText); return TRUE;
    case 2: pDict->SetNote(lpszText); return TRUE;
    default: return FALSE;
    }
}

} // namespace

UINT CTarvolenView::GetFindReplaceMessage()
{
    static const UINT nMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);
    return nMessage;
}

CTarvolenView::CTarvolenView()
    : m_nPane(PANE_DICTIONARY), m_pFindDialog(NULL), m_nNumber(0), m_hFindDialog(NULL), m_bProblemWarnings(TRUE),
      m_nProblemWarnings(0), m_bRowsOnly(FALSE), m_hStrip(NULL), m_dwFindFlags(FR_DOWN), m_bReplaceSearch(FALSE),
      m_bReplaceDialog(FALSE)
{
    m_nLaidWidths[0] = m_nLaidWidths[1] = -1;
    GetFindReplaceMessage();
}

CTarvolenView::~CTarvolenView()
{
    m_memory.SetNotifyWindow(NULL, 0);
    if (GetSuggestionStrip() != NULL)
        GetSuggestionStrip()->SetIdleHandler(nullptr);   // the strip outlives the view in the frame's teardown
    CFindReplaceDialog* pDialog = GetFindDialog();
    if (pDialog != NULL)
        pDialog->DestroyWindow();
}

CFindReplaceDialog* CTarvolenView::GetFindDialog() const
{
    // The dialog deletes itself with its window, also when its owner goes first: the pointer is
    // good only while its window is still bound to it.
    if (m_pFindDialog == NULL || !::IsWindow(m_hFindDialog) ||
        CWnd::FromHandlePermanent(m_hFindDialog) != m_pFindDialog)
        return NULL;
    return m_pFindDialog;
}

CDictionary* CTarvolenView::GetDictionary() const
{
    CDictionaryHolder* pHolder = dynamic_cast<CDictionaryHolder*>(GetDocument());
    return pHolder != NULL ? pHolder->GetDictionary() : NULL;
}

void CTarvolenView::InitTable()
{
    if (m_wndTabs.m_hWnd != NULL || m_pGrid == NULL)
        return;
    if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER, CRect(0, 0, 100, TAB_STRIP_HEIGHT), this, TAB_STRIP_ID))
        return;
    m_wndTabs.InsertItem(0, "Dictionary");
    m_wndTabs.InsertItem(1, "Properties");

    m_pGrid->AddTableColumn(NULL, TGT_TEXT, TRUE, 0, FALSE, NULL, TCO_ALIGNLEFT | TCO_TITLECENTER);
    m_pGrid->AddTableColumn(NULL, TGT_TEXT, TRUE, 0, FALSE, NULL, TCO_ALIGNLEFT | TCO_TITLECENTER);
    m_pGrid->AddTableColumn(NULL, TGT_INT, FALSE, 3, FALSE, NULL, TCO_FIXED | TCO_ALIGNRIGHT);
    m_pGrid->SetupColumns(0, 0);   // no key: no widths are kept
    m_pGrid->SetOption(TGO_FORWARDKEYS, TRUE);   // the editing keys are the view's (OnGridKey)

    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    if (!(ReadProfileFont(NULL, kFontSection, &lf) && m_font.CreateFontIndirect(&lf))) {
        CFont* pCellFont = m_pGrid->SetGridFont(NULL, 0x200, FALSE);
        LOGFONT current;
        if (pCellFont != NULL && ::GetObjectA(static_cast<HFONT>(pCellFont->m_hObject), sizeof(current), &current) != 0)
            m_font.CreateFontIndirect(&current);
    } else {
        m_pGrid->SetGridFont(&m_font, 0x200, TRUE);
    }
    m_pGrid->RecalcRowHeight();
    if (m_font.m_hObject != NULL)
        m_wndTabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
    InitProblems();
    OnRowsRenumbered(FALSE);
    CreateSuggestionStrip();
    SwitchPane(PANE_DICTIONARY);
}

void CTarvolenView::ApplyTableFont()
{
    m_pGrid->SetGridFont(&m_font, 0x200, TRUE);
    m_pGrid->RecalcRowHeight();
    FitNumberColumn(m_pGrid->GetRowCount());
    if (m_wndTabs.m_hWnd != NULL)
        m_wndTabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
    m_wndProblems.SetListFont(static_cast<HFONT>(m_font.m_hObject));
    if (GetSuggestionStrip() != NULL)
        GetSuggestionStrip()->SetTextFont(m_font);
    LayoutChildren();
}

void CTarvolenView::LayoutChildren(BOOL bSplitEvenly)
{
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    rc.InflateRect(1, 1);
    int nBand = TabBandHeight();
    CRect rcGrid = rc;
    rcGrid.top += nBand;
    m_pGrid->MoveWindow(&rcGrid);
    if (m_wndProblems.m_hWnd != NULL)
        m_wndProblems.MoveWindow(&rcGrid);
    if (m_wndTabs.m_hWnd != NULL)
        m_wndTabs.MoveWindow(rc.left, 0, rc.Width(), nBand);
    if (m_pGrid->GetTableColumnCount() <= COLUMN_NUMBER)
        return;
    int nAvailable = rcGrid.Width();
    // The vertical bar takes its room from the columns when the rows need it, whether the grid
    // shows it yet or not: while the grid's drawing is held (a pane switch) the bar is shown, or
    // hidden, only when drawing resumes. Columns that filled its room would bring a horizontal bar
    // along; columns that left room for a bar that goes would leave a strip.
    if (m_pGrid->GetScrollMaxY() > 0)
        nAvailable -= ::GetSystemMetrics(SM_CXVSCROLL);
    nAvailable -= m_pGrid->GetTableColumnWidth(COLUMN_NUMBER);
    int nHalf = nAvailable / 2;
    // Widths the user dragged stay until the window is resized.
    if (!bSplitEvenly && m_nLaidWidths[0] >= 0 &&
        (m_pGrid->GetTableColumnWidth(COLUMN_SOURCE) != m_nLaidWidths[0] ||
         m_pGrid->GetTableColumnWidth(COLUMN_TRANSLATION) != m_nLaidWidths[1]))
        return;
    m_pGrid->SetTableColumnWidth(COLUMN_SOURCE, nHalf - 2, TRUE, TRUE);
    m_pGrid->SetTableColumnWidth(COLUMN_TRANSLATION, nAvailable - nHalf, TRUE, TRUE);
    m_nLaidWidths[0] = m_pGrid->GetTableColumnWidth(COLUMN_SOURCE);
    m_nLaidWidths[1] = m_pGrid->GetTableColumnWidth(COLUMN_TRANSLATION);
}

// The tabs take the table font: one of a large size needs a higher band than the 30 pixels, or the
// labels are cut at the bottom.
int CTarvolenView::TabBandHeight() const
{
    RECT rcItem = {0, 0, 0, 0};
    if (m_wndTabs.m_hWnd == NULL ||
        !::SendMessageA(m_wndTabs.m_hWnd, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem)))
        return TAB_STRIP_HEIGHT;
    return std::max(static_cast<int>(TAB_STRIP_HEIGHT), static_cast<int>(rcItem.bottom) + kTabBandBelow);
}

void CTarvolenView::SwitchPane(int nPane)
{
    if (m_wndTabs.m_hWnd == NULL || m_pGrid == NULL)
        return;
    if (m_wndTabs.GetCurSel() != nPane)
        m_wndTabs.SetCurSel(nPane);
    ShowProblemsPane(nPane == PANE_PROBLEMS);
    if (nPane == PANE_PROBLEMS) {
        m_nPane = nPane;
        return;   // the grid keeps its rows behind the pane
    }
    m_nPane = nPane;
    CDictionary* pDict = GetDictionary();
    int nRows = nPane == PANE_PROPERTIES ? 3 : (pDict != NULL ? pDict->GetShownCount() : 0);
    // The row count, the number column and the text columns each lay the grid out again; its
    // drawing waits until all are done, then every cell and the row numbers are painted once.
    BOOL bVisible = (m_pGrid->GetStyle() & WS_VISIBLE) != 0;
    if (bVisible)
        m_pGrid->SetRedraw(FALSE);
    m_pGrid->SetTableRowCount(nRows);
    FitNumberColumn(nRows);
    LayoutChildren();
    if (bVisible)
        m_pGrid->SetRedraw(TRUE);
    m_pGrid->ReloadEditor();   // the editor shows the new pane's text of its cell
    m_pGrid->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

// The row numbers get room for the digits of the last one (at least three) in their font:
// three of the font's widest characters are far too wide under some fonts, and too narrow for
// a dictionary of a million entries.
void CTarvolenView::FitNumberColumn(int nRows)
{
    if (m_pGrid == NULL || m_pGrid->GetTableColumnCount() <= COLUMN_NUMBER)
        return;
    CFont* pFont = m_pGrid->SetGridFont(NULL, 0x400, FALSE);   // the fixed cells' font
    HGDIOBJ hFont = pFont != NULL && pFont->m_hObject != NULL ? pFont->m_hObject : m_font.m_hObject;
    if (hFont == NULL)
        return;
    CDictionary* pDict = GetDictionary();
    if (m_nPane != PANE_PROPERTIES && pDict != NULL && pDict->GetCount() > nRows)
        nRows = pDict->GetCount();   // the rows are numbered as in the full list
    int nDigits = 1;
    for (int n = nRows; n >= 10; n /= 10)
        ++nDigits;
    if (nDigits < 3)
        nDigits = 3;
    HDC hDC = ::GetDC(m_pGrid->m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, "0000000000", nDigits, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_pGrid->m_hWnd, hDC);
    m_pGrid->SetTableColumnWidth(COLUMN_NUMBER, size.cx + 8, TRUE, TRUE);
}

int CTarvolenView::RowToEntry(int nRow) const
{
    if (m_nPane == PANE_PROPERTIES)
        return nRow;
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || nRow < 0 || nRow >= pDict->GetShownCount())
        return -1;
    return static_cast<int>(pDict->GetEntryAtRow(nRow));
}

const void* CTarvolenView::GetCellData(int nRow, int nColumn)
{
    int nEntry = RowToEntry(nRow);
    if (nEntry < 0)
        return NULL;
    if (nColumn == COLUMN_NUMBER) {
        m_nNumber = m_nPane == PANE_PROPERTIES ? nRow + 1 : GetRowNumber(nEntry);
        return &m_nNumber;
    }
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL)
        return NULL;
    if (m_nPane == PANE_PROPERTIES) {
        if (nEntry > 2)
            return NULL;
        if (nColumn == COLUMN_SOURCE)
            return kPropertyNames[nEntry];
        return nColumn == COLUMN_TRANSLATION ? static_cast<LPCSTR>(*PropertyOf(pDict, nEntry)) : NULL;
    }
    if (nEntry >= pDict->GetCount())
        return NULL;
    if (nColumn == COLUMN_SOURCE)
        return static_cast<LPCSTR>(pDict->GetSource(nEntry));
    return nColumn == COLUMN_TRANSLATION ? static_cast<LPCSTR>(pDict->GetTranslation(nEntry)) : NULL;
}

int CTarvolenView::GetEditKind(int nRow, int nColumn)
{
    if (m_nPane == PANE_PROPERTIES && nColumn == COLUMN_SOURCE)
        return TGE_READONLY;
    // A source text's editor is there for selecting and copying parts of it: nothing is typed into it.
    return nColumn == COLUMN_SOURCE ? TGE_VIEWONLY : TGE_EDIT;
}

BOOL CTarvolenView::SetCellData(TGridChange* pChange)
{
    if (pChange == NULL)
        return FALSE;
    if (pChange->column != COLUMN_TRANSLATION)
        return TRUE;   // the source texts are shown for copying from, never changed
    int nEntry = RowToEntry(pChange->row);
    CDictionary* pDict = GetDictionary();
    if (nEntry < 0 || pDict == NULL)
        return FALSE;
    LPCSTR lpszText = pChange->value.psz;
    if (lpszText == NULL)
        lpszText = "";
    m_translationStatus.OnStored(GetParentFrame());
    dynamic_cast<CDictionaryHolder*>(GetDocument())->OnCellChanging(m_nPane == PANE_PROPERTIES, nEntry);
    if (m_nPane == PANE_PROPERTIES) {
        if (!SetPropertyOf(pDict, nEntry, lpszText))
            return TRUE;
    } else {
        if (nEntry >= pDict->GetCount())
            return TRUE;
        pDict->SetTranslation(nEntry, lpszText);
        CEntryChangedHint change(nEntry);
        GetDocument()->UpdateAllViews(NULL, HINT_ENTRY_CHANGED, &change);
        m_translationStatus.OnCommitted(GetParentFrame(), *pDict, nEntry, pChange->row);
    }
    dynamic_cast<CDictionaryHolder*>(GetDocument())->OnCellStored(m_nPane == PANE_PROPERTIES, nEntry);
    GetDocument()->SetModifiedFlag(TRUE);
    return TRUE;
}

void CTarvolenView::OnTextNotStored(const TGridTextNotStored* pNotStored)
{
    if (pNotStored->column != COLUMN_TRANSLATION)
        return;   // the source column stores nothing anyway
    int nEntry = RowToEntry(pNotStored->row);
    if (nEntry < 0)
        return;
    LPCSTR lpszProperty = m_nPane == PANE_PROPERTIES && nEntry <= 2 ? kPropertyNames[nEntry] : NULL;
    m_translationStatus.OnNotStored(
        GetParentFrame(), CTranslationStatus::DescribeNotStored(m_nPane == PANE_PROPERTIES ? pNotStored->row : GetRowNumber(nEntry) - 1, lpszProperty,
                                                                pNotStored->reason != NULL ? pNotStored->reason : L""));
}

BOOL CTarvolenView::CommitOrKeep()
{
    return m_pGrid == NULL || m_pGrid->m_hWnd == NULL || m_pGrid->CommitEditor();
}

void CTarvolenView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (lHint == HINT_DICTIONARY_CLEARING)
        m_memory.ForgetOpen();   // the memory's open part holds the texts about to go
    if (lHint == 1) {
        BOOL bRowsOnly = m_bRowsOnly;
        BOOL bStay = m_nPane == PANE_PROBLEMS && !bRowsOnly;   // a merge or scan keeps the Problems pane
        OnRowsRenumbered(m_bRowsOnly);
        OnMemoryRowsChanged(!bRowsOnly);   // the filter leaves the entries as they are
        m_translationStatus.OnRowsChanged(GetParentFrame(), GetDictionary());
        SwitchPane(PANE_DICTIONARY);
        RestorePlace();
        if (bStay)
            SwitchPane(PANE_PROBLEMS);
    } else if (lHint == HINT_ENTRY_CHANGED && pHint != NULL) {
        OnEntryChanged(static_cast<CEntryChangedHint*>(pHint)->m_nEntry);
        if (GetDictionary() != NULL)   // the memory's open part follows every changed entry, commits and undo alike
            m_memory.OnCommitted(*GetDictionary(), static_cast<CEntryChangedHint*>(pHint)->m_nEntry);
    } else if (lHint == HINT_STEP_SHOWN && pHint != NULL) {
        ShowStep(static_cast<CStepHint*>(pHint)->m_result);
    } else if (lHint == HINT_TRANSLATIONS_CHANGED && m_pGrid != NULL && m_pGrid->m_hWnd != NULL) {
        OnRowsRenumbered(FALSE);     // the problems of the entries changed are found again
        OnMemoryRowsChanged(TRUE);   // and the memory takes their new translations
        m_translationStatus.OnRowsChanged(GetParentFrame(), GetDictionary());
        m_pGrid->RefreshGrid(FALSE);
        m_pGrid->BeginEdit(TRUE);   // the editor shows its cell's new text
    }
}

void CTarvolenView::OnSwitchPane()
{
    if (!CommitOrKeep())
        return;
    SwitchPane(m_nPane == PANE_PROBLEMS ? PANE_DICTIONARY : 1 - m_nPane);
}

void CTarvolenView::OnNonTranslated()
{
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL)
        return;
    if (!CommitOrKeep())
        return;
    int nEntry = EntryToKeep(!pDict->IsFiltered());
    pDict->SetNonTranslatedFilter(!pDict->IsFiltered());
    m_bRowsOnly = TRUE;   // the entries stay as they are
    OnUpdate(this, 1, NULL);
    ShowEntryInColumn(nEntry);
}

int CTarvolenView::FindRow(const std::function<LPCSTR(int nRow, int nColumn)>& fnCell, int nRows, int nStart,
                           BOOL bDown, LPCSTR lpszText)
{
    return CTextFinder(lpszText).FindRow(fnCell, nRows, nStart, bDown);
}

BOOL CTarvolenView::FindNext(BOOL bDown)
{
    if (m_pGrid == NULL)
        return FALSE;
    int nFound = FindRowFrom(m_pGrid->GetCurrentRow(), bDown);
    if (nFound < 0)
        return FALSE;
    m_pGrid->GoToCell(COLUMN_TRANSLATION, nFound);
    MoveFindDialogOffRow(nFound);
    return TRUE;
}

// A Find dialog that stands over the found row moves out of its way: below the row where the
// screen has room for it, else above.
void CTarvolenView::MoveFindDialogOffRow(int nRow)
{
    CFindReplaceDialog* pDialog = GetFindDialog();
    if (pDialog == NULL || pDialog->m_hWnd == NULL || !(pDialog->GetStyle() & WS_VISIBLE) || m_pGrid == NULL)
        return;
    CRect rcRow, rcGrid, rcDialog, rcOverlap;
    m_pGrid->GetCellScreenRect(&rcRow, COLUMN_TRANSLATION, nRow);
    m_pGrid->GetWindowRect(&rcGrid);
    rcRow.left = rcGrid.left;
    rcRow.right = rcGrid.right;
    pDialog->GetWindowRect(&rcDialog);
    if (!rcOverlap.IntersectRect(&rcDialog, &rcRow))
        return;
    MONITORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoA(::MonitorFromWindow(pDialog->m_hWnd, MONITOR_DEFAULTTONEAREST), &info))
        return;
    const int kGap = 4;
    int nHeight = rcDialog.Height();
    int y;
    if (rcRow.bottom + kGap + nHeight <= info.rcWork.bottom)
        y = rcRow.bottom + kGap;
    else if (rcRow.top - kGap - nHeight >= info.rcWork.top)
        y = rcRow.top - kGap - nHeight;
    else
        return;   // no room on either side: it stays
    pDialog->SetWindowPos(NULL, rcDialog.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTarvolenView::OnFind()
{
    OpenFindDialog(FALSE);
}

LRESULT CTarvolenView::OnFindReplace(LPARAM lParam)
{
    CFindReplaceDialog* pDialog = CFindReplaceDialog::GetNotifier(lParam);
    if (pDialog == NULL)
        return 1;
    OnFindDialogAction(pDialog);
    if (pDialog->IsTerminating() && pDialog == m_pFindDialog) {
        m_pFindDialog = NULL;
        m_hFindDialog = NULL;
    }
    return 1;
}

void CTarvolenView::OnFont()
{
    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    if (m_font.m_hObject != NULL) {
        m_font.GetLogFont(&lf);
        // A logical face such as "MS Shell Dlg" is in no font list: the dialog shows the face
        // the system really draws with.
        HDC hDC = ::GetDC(m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hDC, m_font.m_hObject);
        char face[LF_FACESIZE] = "";
        if (::GetTextFaceA(hDC, LF_FACESIZE, face) > 0 && face[0] != '\0')
            lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(m_hWnd, hDC);
    }
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, NULL, this);
    if (dlg.DoModal() != IDOK)
        return;
    LOGFONT chosen = dlg.m_lf;
    CFont font;
    if (!font.CreateFontIndirect(&chosen))
        return;   // the old font stays
    m_font.DeleteObject();
    if (!m_font.CreateFontIndirect(&chosen))
        return;
    WriteProfileFont(NULL, kFontSection, &chosen);
    ApplyTableFont();
}

BOOL CTarvolenView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (OnProblemCommand(nID, nCode, pCmdUI))
        return TRUE;
    if (OnEditingCommand(nID, nCode, pCmdUI))
        return TRUE;
    switch (nID) {
    case ID_VIEW_SWITCHPANE:
        if (nCode == CN_COMMAND)
            OnSwitchPane();
        return TRUE;
    case ID_VIEW_NONTRANSLATED:
        if (nCode == CN_COMMAND) {
            OnNonTranslated();
        } else {
            CDictionary* pDict = GetDictionary();
            pCmdUI->SetCheck(pDict != NULL && pDict->IsFiltered() ? 1 : 0);
        }
        return TRUE;
    case ID_EDIT_FINDTEXT:
        if (nCode == CN_COMMAND)
            OnFind();
        return TRUE;
    case ID_VIEW_FONT:
        if (nCode == CN_COMMAND)
            OnFont();
        return TRUE;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
        return OnUndoRedoCommand(nID, nCode, pCmdUI);
    case ID_INDICATOR_ENTRIES:
        if (nCode == CN_UPDATE_COMMAND_UI)
            CTranslationStatus::UpdateCountsPane(pCmdUI, GetDictionary());
        return nCode == CN_UPDATE_COMMAND_UI;
    }
    if (OnMemoryCommand(nID, nCode, pCmdUI))
        return TRUE;
    return CTableView::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CTarvolenView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr != NULL && pHdr->idFrom == TAB_STRIP_ID && pHdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
        if (CommitOrKeep())
            SwitchPane(m_wndTabs.GetCurSel());
        else
            m_wndTabs.SetCurSel(m_nPane);   // the tab goes back: the editor keeps the text it could not store
        *pResult = 0;
        return TRUE;
    }
    if (pHdr != NULL && m_pGrid != NULL && pHdr->hwndFrom == m_pGrid->m_hWnd &&
        OnGridKey(reinterpret_cast<const TGridInput*>(lParam))) {
        *pResult = 1;
        return TRUE;
    }
    return CTableView::OnNotify(wParam, lParam, pResult);
}

LRESULT CTarvolenView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GetFindReplaceMessage())
        return OnFindReplace(lParam);
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL && lParam == 0) {   // posted by the grid for Esc
            CancelEdit();
            return 0;
        }
        break;
    case WM_SIZE:
    case WM_MOVE: {
        LRESULT lResult = CTableView::WindowProc(message, wParam, lParam);
        LayoutChildren(message == WM_SIZE);
        return lResult;
    }
    case TGN_GETCOLOR:
        return OnGetRowColor(wParam, reinterpret_cast<TGridColorRequest*>(lParam));
    case TGN_GETTOOLTIP:
        return reinterpret_cast<LRESULT>(OnGetToolTip(lParam));
    case WM_TIMER:
        if (wParam == PROBLEM_BUILD_TIMER) {
            BuildProblemSlice();
            return 0;
        }
        break;
    }
    return CTableView::WindowProc(message, wParam, lParam);
}
