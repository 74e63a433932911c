// CTarvolenView: the problems: the index's build in slices, the marks and tooltips of the row numbers, the
// Problems pane, the keys that move to the next problem or untranslated entry, and the problem filter.
#include "views/CTarvolenView.h"

#include <commctrl.h>

#include "dictionary/CDictionary.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/windows/CWinApp.h"
#include "res/resource.h"
#include "tablegrid/TTableGrid.h"
#include "views/CProblemMarks.h"

namespace {

const UINT kBuildInterval = 1;       // the system makes it its shortest
const double kSliceMs = 8.0;         // of one frame, leaving the rest to input and painting
const double kFirstSliceMs = 2.0;    // the slices made within the change itself
const UINT kProblemsPaneId = 101;
const char kProblemsSection[] = "Problems";
const char kWarningsEntry[] = "Warnings";
const char kHiddenEntry[] = "Hidden warnings";

// Only differences between two readings are used. The product is formed in double, so a large
// counter value cannot overflow an integer.
double NowMs()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        ::QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The warning rules the filter offers, from the rule table: the k-th of them, -1 past the last.
int WarningRule(int k)
{
    // k is counted down only on rules that pass both tests. If the warning rules were bits 2, 5
    // and 7, k = 1 would skip 2 and return 5, and k = 3 would return -1.
    for (int i = 0; i < CHECK_RULE_COUNT; i++) {
        if (!(CProblemIndex::entryRules & (1u << i)) ||
            CTranslationCheck::GetRule(static_cast<CheckRule>(i)).nSeverity != CHECK_WARNING)
            continue;
        if (k-- == 0)
            return i;
    }
    return -1;
}

// The mask has bit i set for warning rule i, the same numbering as the masks of the problem index.
UINT AllWarnings()
{
    UINT nRules = 0;
    for (int k = 0; WarningRule(k) >= 0; k++)
        nRules |= 1u << WarningRule(k);
    return nRules;
}

// The popup of the menu that holds the command nID, searched through every submenu.
HMENU FindPopupOf(HMENU hMenu, UINT nID)
{
    // GetSubMenu gives NULL for a plain command, which counts as a menu of 0 items, so the
    // recursion ends there.
    int nItems = hMenu != NULL ? ::GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < nItems; i++) {
        if (::GetMenuItemID(hMenu, i) == nID)
            return hMenu;
        HMENU hFound = FindPopupOf(::GetSubMenu(hMenu, i), nID);
        if (hFound != NULL)
            return hFound;
    }
    return NULL;
}

// Stands in when the view has no dictionary, so that the index can be reset and built to an empty
// state by the same calls.
CDictionary& EmptyDictionary()
{
    static CDictionary empty;
    return empty;
}

} // namespace

// Needs the grid to exist already, as its options are set without a check. The filter is loaded
// here so that the index has its shown rules before the problems are displayed.
void CTarvolenView::InitProblems()
{
    m_wndTabs.InsertItem(PANE_PROBLEMS, "Problems");
    if (m_wndProblems.Create(this, kProblemsPaneId)) {
        m_wndProblems.SetSource(GetDictionary(), &m_problems, [this](int nEntry) { GoToEntry(nEntry); });
        if (m_font.m_hObject != NULL)
            m_wndProblems.SetListFont(static_cast<HFONT>(m_font.m_hObject));
    }
    // These options make the grid ask for the colors and tooltips that OnGetRowColor and
    // OnGetToolTip answer.
    m_pGrid->SetOption(TGO_CMD_ROWHEADERCOLORS, TRUE);
    m_pGrid->SetOption(TGO_CMD_TOOLTIPS, TRUE);
    m_translationStatus.SetProblemIndex(&m_problems);
    LoadProblemFilter();
    AddWarningMenuItems();
}

void CTarvolenView::LoadProblemFilter()
{
    CWinApp* pApp = AfxGetApp();
    UINT nWarnings = AllWarnings();
    BOOL bWarnings = TRUE;
    if (pApp != NULL) {
        bWarnings = pApp->GetProfileInt(kProblemsSection, kWarningsEntry, 1) != 0;
        // The hidden rules are kept by their codes, so that a rule added later is shown.
        CString strHidden = pApp->GetProfileString(kProblemsSection, kHiddenEntry, "");
        // The stored codes are turned back into a mask. If they cannot be parsed, nothing is taken
        // away and all the warnings stay shown.
        UINT nHidden = 0;
        CString strBad;
        if (!strHidden.IsEmpty() && CTranslationCheck::ParseCodes(strHidden, nHidden, strBad))
            nWarnings &= ~nHidden;
    }
    // The switch and the choice of single warnings are kept apart, so that turning warnings off
    // and on again brings back the same choice. Errors are in the shown rules either way.
    m_bProblemWarnings = bWarnings;
    m_nProblemWarnings = nWarnings;
    m_problems.SetShownRules(CTranslationCheck::errorRules | (bWarnings ? nWarnings : 0));
}

// The one place where the filter changes after loading: it stores the choice, passes it to the
// index and repaints what depends on it.
void CTarvolenView::SetProblemFilter(BOOL bWarnings, UINT nWarnings)
{
    // Keeps out bits that are not warning rules, so that an error rule cannot get into the stored
    // choice.
    nWarnings &= AllWarnings();
    m_bProblemWarnings = bWarnings;
    m_nProblemWarnings = nWarnings;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL) {
        CString strHidden;
        // Only cleared rules are written, separated by commas, in the form LoadProblemFilter
        // parses. With every warning shown the string is empty.
        for (int k = 0; WarningRule(k) >= 0; k++) {
            if (nWarnings & (1u << WarningRule(k)))
                continue;
            if (!strHidden.IsEmpty())
                strHidden += ",";
            strHidden += CTranslationCheck::GetRule(static_cast<CheckRule>(WarningRule(k))).lpszCode;
        }
        pApp->WriteProfileInt(kProblemsSection, kWarningsEntry, bWarnings ? 1 : 0);
        pApp->WriteProfileString(kProblemsSection, kHiddenEntry, strHidden);
    }
    m_problems.SetShownRules(CTranslationCheck::errorRules | (bWarnings ? nWarnings : 0));
    if (m_pGrid != NULL && m_pGrid->m_hWnd != NULL)
        m_pGrid->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);   // the row numbers lie in the frame
    OnProblemsChanged();
}

// One item per warning rule of the rule table, after the fixed items of the "Problems Shown" menu.
void CTarvolenView::AddWarningMenuItems()
{
    CFrameWnd* pFrame = GetParentFrame();
    HMENU hPopup = pFrame != NULL && pFrame->m_hWnd != NULL
                       ? FindPopupOf(::GetMenu(pFrame->m_hWnd), ID_PROBLEMS_ERRORSONLY)
                       : NULL;
    // GetMenuState returns -1 for a command that is not in the menu. Any other answer means the
    // items were added before, and a second call must not add them twice.
    if (hPopup == NULL || ::GetMenuState(hPopup, ID_PROBLEMS_RULE_FIRST, MF_BYCOMMAND) != static_cast<UINT>(-1))
        return;
    // Item k gets the ID ID_PROBLEMS_RULE_FIRST + k, and OnProblemCommand turns it back into a
    // rule with WarningRule(k). Both must count the rules in the same order.
    for (int k = 0; WarningRule(k) >= 0 && ID_PROBLEMS_RULE_FIRST + k <= ID_PROBLEMS_RULE_LAST; k++) {
        CString strItem = CString(CTranslationCheck::GetRule(static_cast<CheckRule>(WarningRule(k))).lpszCode) + " warnings";
        ::AppendMenuA(hPopup, MF_STRING, ID_PROBLEMS_RULE_FIRST + k, strItem);
    }
}

// Counts from 1 in the full list, so the number does not change with the filter: full row 0 is
// number 1. The result 0 means that the index has no row for the entry.
int CTarvolenView::GetRowNumber(int nEntry) const
{
    int nRow = m_problems.GetFullRow(nEntry);
    return nRow >= 0 ? nRow + 1 : 0;
}

// When only the rows changed, the index tries to take the new order and keep its findings; if
// TakeOrder refuses, or entries changed too, it starts afresh and is built in slices.
void CTarvolenView::OnRowsRenumbered(BOOL bRowsOnly)
{
    // GoToEntry raises this flag just before its update; it is cleared here so that it does not
    // reach a later one.
    m_bRowsOnly = FALSE;
    CDictionary* pDict = GetDictionary();
    const CDictionary& dict = pDict != NULL ? *pDict : EmptyDictionary();
    m_wndProblems.SetSource(pDict, &m_problems, [this](int nEntry) { GoToEntry(nEntry); });
    if (!bRowsOnly || !m_problems.TakeOrder(dict)) {
        m_problems.Reset(dict);
        // Short slices at once, so that a small dictionary's index is whole before the change is
        // painted and a large one's change (Replace All, a merge) is not kept from its frame.
        if (!BuildProblemSlice(kFirstSliceMs) && !BuildProblemSlice(kFirstSliceMs) && m_hWnd != NULL)
            SetTimer(PROBLEM_BUILD_TIMER, kBuildInterval);
    }
    // Also runs while the build is unfinished, so that the tab drops a count that no longer holds.
    OnProblemsChanged();
}

// Returns TRUE once the index is whole, also when it was so already. After FALSE the next call
// goes on with the work, which is why the timer may simply call again.
BOOL CTarvolenView::BuildProblemSlice(double dBudgetMs)
{
    CDictionary* pDict = GetDictionary();
    const CDictionary& dict = pDict != NULL ? *pDict : EmptyDictionary();
    if (m_problems.IsBuilt())
        return TRUE;
    double dStart = NowMs();
    // The high word of GetQueueStatus tells which input is waiting now. A key press or mouse move
    // thus ends the slice before its time is used up.
    BOOL bDone = m_problems.BuildFor(dict, [dStart, dBudgetMs] {
        return NowMs() - dStart < dBudgetMs && HIWORD(::GetQueueStatus(QS_INPUT)) == 0;
    });
    if (!bDone)
        return FALSE;
    if (m_hWnd != NULL)
        KillTimer(PROBLEM_BUILD_TIMER);
    OnProblemsChanged();
    return TRUE;
}

// Builds the rest in one go, without a time limit, for callers that cannot work with a partial
// index, such as MoveToProblem.
void CTarvolenView::FinishProblemIndex()
{
    if (m_problems.IsBuilt())
        return;
    CDictionary* pDict = GetDictionary();
    m_problems.Build(pDict != NULL ? *pDict : EmptyDictionary());
    if (m_hWnd != NULL)
        KillTimer(PROBLEM_BUILD_TIMER);
    OnProblemsChanged();
}

// Brings the index up to date for a single entry, without a new build, and repaints just its row
// number.
void CTarvolenView::OnEntryChanged(int nEntry)
{
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL)
        return;
    // Has to be read before Update, which may add or remove findings of this entry. The Problems
    // pane is then refreshed from this finding on.
    int nFirstBefore = m_problems.GetFirstFindingAt(m_problems.GetFullRow(nEntry));
    m_problems.Update(*pDict, nEntry);
    if (m_pGrid != NULL && m_pGrid->m_hWnd != NULL && m_nPane == PANE_DICTIONARY) {
        // The row is -1 when the filter hides the entry, and then there is no cell to paint.
        const int nRow = ShownRowOf(nEntry);
        if (nRow >= 0)
            m_pGrid->RedrawTableCell(nRow, COLUMN_NUMBER);
    }
    OnProblemsChanged(nFirstBefore);
}

// The count appears only when the index is whole, for example "Problems (12)"; a partial count
// would be misleading.
CString CTarvolenView::ProblemsTabLabel() const
{
    if (!m_problems.IsBuilt())
        return "Problems";
    CString strLabel;
    strLabel.Format("Problems (%d)", m_problems.GetFindingCount());
    return strLabel;
}

void CTarvolenView::OnProblemsChanged(int nFirstChanged)
{
    // The tab may not have been inserted yet, and an index past the last tab could not be set.
    if (m_wndTabs.m_hWnd != NULL && m_wndTabs.GetItemCount() > PANE_PROBLEMS) {
        CString strLabel = ProblemsTabLabel();
        TCITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.mask = TCIF_TEXT;
        // The structure wants a writable pointer, but setting an item only reads the text.
        // strLabel outlives the call because SendMessage returns after the control has handled it.
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strLabel));
        m_wndTabs.SendMessage(TCM_SETITEMA, PANE_PROBLEMS, reinterpret_cast<LPARAM>(&item));
    }
    // A hidden pane is left stale on purpose; ShowProblemsPane refreshes it before showing it.
    if (m_wndProblems.m_hWnd != NULL && (m_wndProblems.GetStyle() & WS_VISIBLE))
        m_wndProblems.Refresh(nFirstChanged);
}

void CTarvolenView::ShowProblemsPane(BOOL bShow)
{
    if (m_wndProblems.m_hWnd == NULL || m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return;
    // The style tells whether the pane itself is shown, even while the frame around it is hidden.
    BOOL bShown = (m_wndProblems.GetStyle() & WS_VISIBLE) != 0;
    if (!bShow) {
        if (bShown) {
            m_wndProblems.ShowWindow(SW_HIDE);
            m_pGrid->ShowWindow(SW_SHOW);
            m_pGrid->SetFocus();
        }
        return;
    }
    // The finding of the entry the Dictionary pane stands on is selected.
    int nEntry = m_nPane == PANE_DICTIONARY ? RowToEntry(m_pGrid->GetCurrentRow()) : -1;
    // The pane takes the grid's rectangle each time it is shown, converted from screen to client
    // coordinates because MoveWindow on a child expects the parent's.
    CRect rcGrid;
    m_pGrid->GetWindowRect(&rcGrid);
    ScreenToClient(&rcGrid);
    m_wndProblems.MoveWindow(&rcGrid);
    m_wndProblems.Refresh();
    // Without a current entry or a whole index the earlier selection stays, and the first finding
    // is selected only if there is none.
    if (nEntry >= 0 && m_problems.IsBuilt())
        m_wndProblems.SelectAtRow(m_problems.GetFullRow(nEntry));
    else if (m_wndProblems.GetSelectedItem() < 0)
        m_wndProblems.SelectAtRow(0);
    m_pGrid->ShowWindow(SW_HIDE);
    m_wndProblems.ShowWindow(SW_SHOW);
    m_wndProblems.SetFocus();
}

// Takes a position in the dictionary, not a row, and returns TRUE only when the cursor was sent to
// it. Lifting the filter and changing the pane are part of the way there.
BOOL CTarvolenView::GoToEntry(int nEntry)
{
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || m_pGrid == NULL || nEntry < 0 || nEntry >= pDict->GetCount())
        return FALSE;
    // Comes before the filter and the pane are touched, so that an edit that cannot be committed
    // leaves both as they are.
    if (!CommitOrKeep())
        return FALSE;
    auto rowOf = [nEntry, this]() { return ShownRowOf(nEntry); };
    int nRow = rowOf();
    if (nRow < 0 && pDict->IsFiltered()) {
        // The filter hides the entry: it is left.
        pDict->SetNonTranslatedFilter(FALSE);
        m_bRowsOnly = TRUE;
        // The update renumbers the rows for the lifted filter, so the row has to be looked up
        // again afterwards.
        OnUpdate(NULL, 1, NULL);
        nRow = rowOf();
    }
    if (m_nPane != PANE_DICTIONARY)
        SwitchPane(PANE_DICTIONARY);
    if (nRow < 0)
        return FALSE;
    m_pGrid->GoToCell(COLUMN_TRANSLATION, nRow);
    m_pGrid->SetFocus();
    return TRUE;
}

BOOL CTarvolenView::MoveToProblem(BOOL bDown, BOOL bUntranslated)
{
    CDictionary* pDict = GetDictionary();
    CFrameWnd* pFrame = GetParentFrame();
    if (pDict == NULL || m_pGrid == NULL || !CommitOrKeep())
        return FALSE;
    // A partial index could miss the nearest problem or report none at all.
    FinishProblemIndex();
    // Outside the Dictionary pane there is no current entry, and -1 starts the search from no row.
    int nFrom = -1;
    if (m_nPane == PANE_DICTIONARY) {
        int nEntry = RowToEntry(m_pGrid->GetCurrentRow());
        if (nEntry >= 0)
            nFrom = m_problems.GetFullRow(nEntry);
    }
    BOOL bWrapped = FALSE;
    // Searches the rows of the full list, so it may stop at an entry the filter hides; GoToEntry
    // then lifts the filter.
    int nRow = m_problems.FindRow(nFrom, bDown, bUntranslated, bWrapped);
    if (nRow < 0) {
        if (pFrame != NULL)
            pFrame->SetMessageText(bUntranslated ? "No untranslated entries" : "No problems");
        return FALSE;
    }
    int nEntry = m_problems.GetEntryAtFullRow(nRow);
    if (!GoToEntry(nEntry))
        return FALSE;
    if (pFrame == NULL)
        return TRUE;
    // A wrap is told in preference to the description of the problem, as the cursor has jumped
    // against the direction asked for.
    if (bWrapped)
        pFrame->SetMessageText(bDown ? "Wrapped to the first entry" : "Wrapped to the last entry");
    else if (!bUntranslated)
        pFrame->SetMessageText(CProblemMarks::DescribeProblems(*pDict, m_problems, nEntry, GetRowNumber(nEntry)));
    else
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

BOOL CTarvolenView::OnProblemCommand(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    BOOL bCommand = nCode == CN_COMMAND;
    if (!bCommand && nCode != CN_UPDATE_COMMAND_UI)
        return FALSE;
    switch (nID) {
    case ID_VIEW_PROBLEMS:
        if (bCommand) {
            if (CommitOrKeep())
                SwitchPane(PANE_PROBLEMS);
        } else {
            pCmdUI->SetCheck(m_nPane == PANE_PROBLEMS ? 1 : 0);
        }
        return TRUE;
    case ID_VIEW_NEXTUNTRANSLATED:
    case ID_VIEW_PREVUNTRANSLATED:
    case ID_VIEW_NEXTPROBLEM:
    case ID_VIEW_PREVPROBLEM:
        if (bCommand)
            MoveToProblem(nID == ID_VIEW_NEXTUNTRANSLATED || nID == ID_VIEW_NEXTPROBLEM,
                          nID == ID_VIEW_NEXTUNTRANSLATED || nID == ID_VIEW_PREVUNTRANSLATED);
        else
            pCmdUI->Enable(GetDictionary() != NULL);
        return TRUE;
    // The two items act as a pair: "errors only" is checked while warnings are off, the other
    // while they are on. The choice of single warnings is passed on unchanged.
    case ID_PROBLEMS_ERRORSONLY:
    case ID_PROBLEMS_WARNINGS:
        if (bCommand)
            SetProblemFilter(nID == ID_PROBLEMS_WARNINGS, m_nProblemWarnings);
        else
            pCmdUI->SetCheck((nID == ID_PROBLEMS_WARNINGS) == (m_bProblemWarnings != FALSE) ? 1 : 0);
        return TRUE;
    }
    if (nID < ID_PROBLEMS_RULE_FIRST || nID > ID_PROBLEMS_RULE_LAST)
        return FALSE;
    int nRule = WarningRule(static_cast<int>(nID - ID_PROBLEMS_RULE_FIRST));
    // The ID range may be wider than the rule table; an ID without a rule is left to other
    // handlers.
    if (nRule < 0)
        return FALSE;
    if (bCommand) {
        // The exclusive or flips just this rule: a mask of 0x24 with rule 2 becomes 0x20, and the
        // next click gives 0x24 again.
        SetProblemFilter(m_bProblemWarnings, m_nProblemWarnings ^ (1u << nRule));
    } else {
        // While only errors are shown the items are disabled, but their checks still show the kept
        // choice.
        pCmdUI->Enable(m_bProblemWarnings);
        pCmdUI->SetCheck((m_nProblemWarnings & (1u << nRule)) != 0 ? 1 : 0);
    }
    return TRUE;
}

LRESULT CTarvolenView::OnGetRowColor(WPARAM wAddress, TGridColorRequest* pRequest)
{
    CDictionary* pDict = GetDictionary();
    // The address holds the column in its top 8 bits and the row in the lower 24: 0x02000005 is
    // column 2, row 5.
    int nColumn = static_cast<int>((wAddress >> 24) & 0xFF);
    if (pRequest == NULL || pDict == NULL || nColumn != COLUMN_NUMBER || m_nPane != PANE_DICTIONARY)
        return 0;
    int nEntry = RowToEntry(static_cast<int>(wAddress & 0xFFFFFF));
    CProblemMarks::Mark nMark = CProblemMarks::MarkOf(m_problems.GetState(*pDict, nEntry), m_problems.GetShownRules());
    if (nMark == CProblemMarks::MARK_NONE)
        return 0;
    // Request 0 gets the color of the mark and any other request black, so that the number stays
    // readable on it.
    pRequest->color = pRequest->what == 0 ? CProblemMarks::ColorOf(nMark) : RGB(0, 0, 0);
    return 1;
}

LPCSTR CTarvolenView::OnGetToolTip(LPARAM lAddress)
{
    CDictionary* pDict = GetDictionary();
    if (pDict == NULL || TG_ADDRESS_COLUMN(lAddress) != COLUMN_NUMBER || m_nPane != PANE_DICTIONARY)
        return NULL;
    int nEntry = RowToEntry(TG_ADDRESS_ROW(lAddress));
    if (nEntry < 0)
        return NULL;
    // The text is kept in a member because the caller gets a bare pointer, which a local string
    // would leave dangling. It holds until the next tooltip is made.
    m_strToolTip = CProblemMarks::DescribeEntry(*pDict, m_problems, nEntry);
    return m_strToolTip;
}
