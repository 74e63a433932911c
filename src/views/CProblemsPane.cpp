// CProblemsPane: the virtual list view of the findings, its texts asked of the problem index row by row.
#include "views/CProblemsPane.h"

#include <commctrl.h>

#include <algorithm>

#include "dictionary/CDictionary.h"

namespace {

struct ColumnInfo
{
    LPCSTR lpszTitle;
    int nWidth;     // in average characters of the list's font
    int nFormat;
};

const ColumnInfo kColumns[CProblemsPane::COLUMN_COUNT] = {
    {"Row", 7, LVCFMT_RIGHT},
    {"Severity", 9, LVCFMT_LEFT},
    {"Code", 12, LVCFMT_LEFT},
    {"Message", 50, LVCFMT_LEFT},
    {"Source", 30, LVCFMT_LEFT},
    {"Translation", 30, LVCFMT_LEFT},
};

} // namespace

CProblemsPane::CProblemsPane()
    : m_hList(NULL), m_pDict(NULL), m_pIndex(NULL), m_nFetched(-1), m_nEntry(-1), m_nRule(CHECK_FORMAT)
{
}

CProblemsPane::~CProblemsPane() {}

BOOL CProblemsPane::Create(CWnd* pParent, UINT nID)
{
    if (!CWnd::Create(NULL, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    m_hList = ::CreateWindowExA(0, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                    LVS_SHOWSELALWAYS,
                                0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(LIST_ID)),
                                ::GetModuleHandleA(NULL), NULL);
    if (m_hList == NULL)
        return FALSE;
    ListView_SetExtendedListViewStyle(m_hList, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetListFont(NULL);
    return TRUE;
}

void CProblemsPane::SetListFont(HFONT hFont)
{
    if (m_hList == NULL)
        return;
    if (hFont != NULL)
        ::SendMessageA(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    // The columns are as wide as their share of characters in the list's font.
    HDC hDC = ::GetDC(m_hList);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hList, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm;
    int nChar = ::GetTextMetricsA(hDC, &tm) ? tm.tmAveCharWidth : 7;
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hList, hDC);
    BOOL bMade = Header_GetItemCount(ListView_GetHeader(m_hList)) == COLUMN_COUNT;
    for (int i = 0; i < COLUMN_COUNT; i++) {
        LVCOLUMNA column;
        ZeroMemory(&column, sizeof(column));
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.pszText = const_cast<LPSTR>(kColumns[i].lpszTitle);
        column.cx = kColumns[i].nWidth * nChar + 12;
        column.fmt = kColumns[i].nFormat;
        column.iSubItem = i;
        ::SendMessageA(m_hList, bMade ? LVM_SETCOLUMNA : LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

void CProblemsPane::SetSource(const CDictionary* pDict, CProblemIndex* pIndex, std::function<void(int nEntry)> fnOpen)
{
    m_pDict = pDict;
    m_pIndex = pIndex;
    m_fnOpen = std::move(fnOpen);
    m_nFetched = -1;
}

void CProblemsPane::Refresh(int nFirstChanged)
{
    m_nFetched = -1;
    if (m_hList == NULL)
        return;
    int nCount = m_pIndex != NULL && m_pIndex->IsBuilt() ? m_pIndex->GetFindingCount() : 0;
    int nOld = GetItemCount();
    if (nCount != nOld)
        ::SendMessageA(m_hList, LVM_SETITEMCOUNT, nCount, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    // The rows above the first changed finding show what they showed; a change below the rows on screen
    // moves only the scroll bar.
    int nTop = static_cast<int>(::SendMessageA(m_hList, LVM_GETTOPINDEX, 0, 0));
    int nPage = static_cast<int>(::SendMessageA(m_hList, LVM_GETCOUNTPERPAGE, 0, 0));
    int nFirst = std::max(nFirstChanged, nTop);
    if (nFirst > nTop + nPage)
        return;
    CRect rcClient, rcItem;
    ::GetClientRect(m_hList, &rcClient);
    int nEdge = std::min(nFirst, std::max(nOld, nCount) - 1);
    rcItem.SetRectEmpty();
    rcItem.left = LVIR_BOUNDS;
    if (nFirst > nTop && nEdge >= 0 && ::SendMessageA(m_hList, LVM_GETITEMRECT, nEdge, reinterpret_cast<LPARAM>(&rcItem)))
        rcClient.top = std::max(rcClient.top, nEdge == nFirst ? rcItem.top : rcItem.bottom);
    ::InvalidateRect(m_hList, &rcClient, TRUE);
}

int CProblemsPane::GetItemCount() const
{
    return m_hList != NULL ? static_cast<int>(::SendMessageA(m_hList, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int CProblemsPane::GetSelectedItem() const
{
    return m_hList != NULL ? static_cast<int>(::SendMessageA(m_hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED)) : -1;
}

void CProblemsPane::SelectAtRow(int nRow)
{
    if (m_hList == NULL || m_pIndex == NULL)
        return;
    int nCount = GetItemCount();
    if (nCount <= 0)
        return;
    int nItem = m_pIndex->GetFirstFindingAt(nRow);
    if (nItem >= nCount)
        nItem = nCount - 1;
    ListView_SetItemState(m_hList, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(m_hList, nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(m_hList, nItem, FALSE);
}

BOOL CProblemsPane::Fetch(int nItem)
{
    if (m_pIndex == NULL || m_pDict == NULL || !m_pIndex->IsBuilt())
        return FALSE;
    if (nItem == m_nFetched)
        return TRUE;
    int nEntry = -1;
    CheckRule nRule = CHECK_FORMAT;
    if (!m_pIndex->GetFinding(nItem, nEntry, nRule) || nEntry >= m_pDict->GetCount())
        return FALSE;
    CCheckProblem problems[CHECK_RULE_COUNT];
    int n = m_pIndex->GetProblems(*m_pDict, nEntry, problems);
    m_strMessage.Empty();
    for (int i = 0; i < n; i++)
        if (problems[i].nRule == nRule)
            m_strMessage = problems[i].strMessage;
    m_nFetched = nItem;
    m_nEntry = nEntry;
    m_nRule = nRule;
    return TRUE;
}

CString CProblemsPane::GetItemText(int nItem, int nColumn)
{
    if (!Fetch(nItem))
        return CString();
    const CCheckRuleInfo& rule = CTranslationCheck::GetRule(m_nRule);
    CString strText;
    switch (nColumn) {
    case COLUMN_ROW: strText.Format("%d", m_pIndex->GetFullRow(m_nEntry) + 1); break;
    case COLUMN_SEVERITY: strText = rule.nSeverity == CHECK_ERROR ? "error" : "warning"; break;
    case COLUMN_CODE: strText = rule.lpszCode; break;
    case COLUMN_MESSAGE: strText = m_strMessage; break;
    case COLUMN_SOURCE: strText = m_pDict->GetSource(m_nEntry).GetString(); break;
    case COLUMN_TRANSLATION: strText = m_pDict->GetTranslation(m_nEntry).GetString(); break;
    default: break;
    }
    return strText;
}

BOOL CProblemsPane::OpenItem(int nItem)
{
    if (!Fetch(nItem) || !m_fnOpen)
        return FALSE;
    m_fnOpen(m_nEntry);
    return TRUE;
}

BOOL CProblemsPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr == NULL || pHdr->hwndFrom != m_hList)
        return CWnd::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    switch (pHdr->code) {
    case LVN_GETDISPINFOA: {
        NMLVDISPINFOA* pInfo = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        if ((pInfo->item.mask & LVIF_TEXT) && pInfo->item.pszText != NULL && pInfo->item.cchTextMax > 0) {
            m_strText = GetItemText(pInfo->item.iItem, pInfo->item.iSubItem);
            ::lstrcpynA(pInfo->item.pszText, m_strText, pInfo->item.cchTextMax);
        }
        return TRUE;
    }
    case NM_DBLCLK: {
        const NMITEMACTIVATE* pActivate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        OpenItem(pActivate->iItem >= 0 ? pActivate->iItem : GetSelectedItem());
        return TRUE;
    }
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_RETURN)
            OpenItem(GetSelectedItem());
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CProblemsPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (m_hList != NULL)
            ::MoveWindow(m_hList, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (m_hList != NULL)
            ::SetFocus(m_hList);
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the list covers the pane
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
