// uihook.dll: a message hook that uidriver places in the thread of the program it inspects. It answers
// the questions only that thread can answer (menus and the common controls' texts live in its process)
// and writes the answer into the shared block of UiQuery.h.
#include <windows.h>

#include <commctrl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "UiQuery.h"
#include "grid/TCellProtocol.h"

namespace {

// Runs inside the inspected program, on the thread that owns the window. UiQueryHook recognises
// the query message as the thread fetches it and calls AnswerQuery, which maps the shared block
// and picks a List function by the command stored there. These functions send ordinary control
// messages with pointers to local buffers, which works because sender and control share one
// address space. Each appends its lines through Answer, and AnswerQuery then marks the block done
// and signals the event that uidriver waits for. The block must be filled before the message is
// posted.
const UINT kTableGetData = 0x860;  // TGN_GETDATA: the table grid asks its owner for a cell value
const int kTableGridId = 12345;    // the control id of the table view's grid

// Appends to the answer, never past its end.
class Answer {
public:
    // Starts an empty answer in a block that must stay mapped for as long as this object is used.
    explicit Answer(UiQueryBlock* pBlock)
        : m_pBlock(pBlock)
    {
        m_pBlock->length = 0;
        m_pBlock->answer[0] = '\0';
    }
    void Printf(const char* pszFormat, ...)
    {
        // The room includes the terminating zero, so with 1 byte left nothing more fits and the
        // call does nothing.
        size_t nRoom = sizeof(m_pBlock->answer) - m_pBlock->length;
        if (nRoom <= 1)
            return;
        va_list args;
        va_start(args, pszFormat);
        int n = vsnprintf(m_pBlock->answer + m_pBlock->length, nRoom, pszFormat, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, not what it stored. With 10
        // bytes of room and a text of 25, 9 characters are stored and length grows by 9; adding 25
        // would put it past the buffer. A negative result, an error, adds nothing.
        if (n > 0)
            m_pBlock->length += static_cast<LONG>(static_cast<size_t>(n) < nRoom ? n : nRoom - 1);
    }
    // A text with tabs, line breaks and backslashes written as \t, \n, \r and \\, so that one item stays one line.
    void Text(const char* psz)
    {
        // A null pointer is written as an empty field, which ListRows relies on when the owner has
        // just one of the two texts.
        for (; psz != NULL && *psz != '\0'; psz++) {
            switch (*psz) {
            case '\t': Printf("\\t"); break;
            case '\n': Printf("\\n"); break;
            case '\r': Printf("\\r"); break;
            case '\\': Printf("\\\\"); break;
            default: Printf("%c", *psz); break;
            }
        }
    }

private:
    UiQueryBlock* m_pBlock;  // not owned
};

// Walks the menu depth first and builds each path from zero-based positions: the first item in the
// third top-level popup is "2.0". Separators count as positions too. bTop is TRUE for the menu bar
// alone, so nested popups get no WM_INITMENUPOPUP.
void ListMenu(Answer& answer, HWND hWnd, HMENU hMenu, const char* pszPath, BOOL bUpdate, BOOL bTop)
{
    int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        char szText[512] = "";
        MENUITEMINFOA info;
        memset(&info, 0, sizeof(info));
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hMenu, i, TRUE, &info))
            continue;
        // Sent before the recursion counts the popup's items, so that items the program adds or
        // removes in its handler are listed as they then stand. The low word is the popup's
        // position and FALSE says it is not the window menu.
        if (info.hSubMenu != NULL && bUpdate && bTop) {
            // What opening the popup does: the program brings its items up to date.
            ::SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(info.hSubMenu), MAKELPARAM(i, FALSE));
            // The first call replaced cch with the length of the text it found. Left at 4 after
            // "File", it would make the second call cut a longer text.
            info.cch = sizeof(szText) - 1;
            ::GetMenuItemInfoA(hMenu, i, TRUE, &info);
        }
        char szPath[64];
        snprintf(szPath, sizeof(szPath), "%s%s%d", pszPath, pszPath[0] != '\0' ? "." : "", i);
        answer.Printf("%s\t%u\t", szPath, info.wID);
        if (info.fType & MFT_SEPARATOR)
            answer.Printf("separator");
        else
            answer.Printf("%s", (info.fState & MFS_DISABLED) ? "grayed" : "enabled");
        if (info.fState & MFS_CHECKED)
            answer.Printf(",checked");
        if (info.hSubMenu != NULL)
            answer.Printf(",popup");
        answer.Printf("\t");
        answer.Text(szText);
        answer.Printf("\n");
        if (info.hSubMenu != NULL)
            ListMenu(answer, hWnd, info.hSubMenu, szPath, bUpdate, FALSE);
    }
}

// Carries the request into CollectChild and the matches back out through the enumeration's single
// LPARAM. nFound must start at 0; matches beyond 64 are dropped.
struct ChildSearch {
    const char* pszClass;  // a class name to find, or NULL for the grids
    HWND found[64];
    int nFound;
};

bool IsSystemClass(const char* pszClass)
{
    static const char* const kSystem[] = {"Edit", "Button", "Static", "ComboBox", "ComboLBox", "ListBox",
                                          "ScrollBar", "#32770", "SysTabControl32", "ToolbarWindow32",
                                          "tooltips_class32", "ReBarWindow32", "SysListView32", "SysTreeView32",
                                          "SysHeader32", "RichEdit20A", "RichEdit20W"};
    // The prefix covers a whole family, such as msctls_statusbar32 and msctls_trackbar32. It is
    // compared with case, the names in the table without.
    if (strncmp(pszClass, "msctls_", 7) == 0)
        return true;
    for (const char* pszName : kSystem) {
        if (lstrcmpiA(pszClass, pszName) == 0)
            return true;
    }
    return false;
}

// EnumChildWindows also visits children of children, so a control nested in a panel is found as
// well. Returning TRUE keeps the enumeration going even when the list is full.
BOOL CALLBACK CollectChild(HWND hChild, LPARAM lParam)
{
    ChildSearch* pSearch = reinterpret_cast<ChildSearch*>(lParam);
    char szClass[256];
    ::GetClassNameA(hChild, szClass, sizeof(szClass));
    BOOL bMatch;
    if (pSearch->pszClass != NULL) {
        bMatch = lstrcmpiA(szClass, pSearch->pszClass) == 0;
    } else {
        // The grids are windows of the program's own classes; the system's controls are not asked. A
        // window that answers 1 without writing the state record is no grid.
        TCellState state;
        // With each byte set to 0xA5, a Reserved field that nobody wrote reads 0xA5A5A5A5, and the
        // last test below turns that window down.
        memset(&state, 0xA5, sizeof(state));
        bMatch = !IsSystemClass(szClass) &&
                 ::SendMessageA(hChild, TCLM_GETSTATE, reinterpret_cast<WPARAM>(&state), 0) == 1 &&
                 state.Reserved != static_cast<int>(0xA5A5A5A5);
    }
    if (bMatch && pSearch->nFound < 64)
        pSearch->found[pSearch->nFound++] = hChild;
    return TRUE;
}

void ListStatus(Answer& answer, HWND hWnd)
{
    ChildSearch search = {STATUSCLASSNAMEA, {}, 0};
    ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&search));
    for (int b = 0; b < search.nFound; b++) {
        HWND hBar = search.found[b];
        int nParts = static_cast<int>(::SendMessageA(hBar, SB_GETPARTS, 0, 0));
        for (int i = 0; i < nParts; i++) {
            char szText[1024] = "";
            // The low word is the text's length; the high word holds the drawing style and must be
            // cut off before the comparison.
            LRESULT nLength = LOWORD(::SendMessageA(hBar, SB_GETTEXTLENGTHA, i, 0));
            // SB_GETTEXT takes no buffer size, so the length is checked first. A text of 1024
            // characters or more would not fit with its terminating zero and is listed as empty.
            if (nLength < static_cast<LRESULT>(sizeof(szText)))
                ::SendMessageA(hBar, SB_GETTEXTA, i, reinterpret_cast<LPARAM>(szText));
            answer.Printf("%d\t", i);
            answer.Text(szText);
            answer.Printf("\n");
        }
    }
}

void ListGrids(Answer& answer, HWND hWnd)
{
    ChildSearch search = {NULL, {}, 0};
    ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&search));
    for (int g = 0; g < search.nFound; g++) {
        // The search kept just the handles, so each grid is asked again and its line shows the
        // state at this moment.
        TCellState s;
        ::SendMessageA(search.found[g], TCLM_GETSTATE, reinterpret_cast<WPARAM>(&s), 0);
        answer.Printf("grid=0x%llx id=%d focus=%d ownfocus=%d column=%d row=%d firstcolumn=%d firstrow=%d "
                      "lastcolumn=%d lastrow=%d scrollx=%d scrolly=%d scrollmaxx=%d scrollmaxy=%d\n",
                      static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(search.found[g])),
                      ::GetDlgCtrlID(search.found[g]), s.Focus, s.OwnFocus, s.CurrentColumn, s.CurrentRow,
                      s.FirstVisibleColumn, s.FirstVisibleRow, s.LastVisibleColumn, s.LastVisibleRow, s.ScrollX,
                      s.ScrollY, s.ScrollMaxX, s.ScrollMaxY);
    }
}

// The rows of the table view's grid (else the first grid) as its owner answers TGN_GETDATA: row, row number, column 0, column 1.
// The listing ends at the first row for which the owner has neither text (the grid's state cannot tell
// the row count: with a single row its last visible row reads 0).
void ListRows(Answer& answer, HWND hWnd, int nMax)
{
    ChildSearch search = {NULL, {}, 0};
    ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&search));
    if (search.nFound == 0)
        return;
    // Falls back to the first grid found if none has the table view's id.
    HWND hGrid = search.found[0];
    for (int g = 0; g < search.nFound; g++) {
        if (::GetDlgCtrlID(search.found[g]) == kTableGridId) {
            hGrid = search.found[g];
            break;
        }
    }
    HWND hOwner = ::GetParent(hGrid);
    WPARAM id = static_cast<WPARAM>(::GetDlgCtrlID(hGrid));
    // The row travels in the low 24 bits of the LPARAM and the column above them, so rows stop
    // below 0x1000000 (16,777,216). Row 5 of column 1 is 5 + 16,777,216 = 16,777,221; a larger row
    // would spill into the column.
    for (int r = 0; r < nMax && r < 0x1000000; r++) {
        const char* pszSource = reinterpret_cast<const char*>(::SendMessageA(hOwner, kTableGetData, id, r));
        const char* pszTranslation =
            reinterpret_cast<const char*>(::SendMessageA(hOwner, kTableGetData, id, r | (1 << 24)));
        // Column 2 is answered with a pointer to an int, not to a text. The pointer can be
        // followed here because this code runs in the owner's process.
        const int* pNumber = reinterpret_cast<const int*>(::SendMessageA(hOwner, kTableGetData, id, r | (2 << 24)));
        if (pszSource == NULL && pszTranslation == NULL)
            break;
        // A row without a number shows -1; a missing number does not end the listing, as the test
        // above looks at the texts alone.
        answer.Printf("%d\t%d\t", r, pNumber != NULL ? *pNumber : -1);
        answer.Text(pszSource);
        answer.Printf("\t");
        answer.Text(pszTranslation);
        answer.Printf("\n");
    }
}

void ListTabs(Answer& answer, HWND hWnd)
{
    ChildSearch search = {WC_TABCONTROLA, {}, 0};
    ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&search));
    for (int t = 0; t < search.nFound; t++) {
        HWND hTabs = search.found[t];
        int nSelected = static_cast<int>(::SendMessageA(hTabs, TCM_GETCURSEL, 0, 0));
        int nCount = static_cast<int>(::SendMessageA(hTabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < nCount; i++) {
            char szText[256] = "";
            TCITEMA item;
            memset(&item, 0, sizeof(item));
            item.mask = TCIF_TEXT;
            item.pszText = szText;
            item.cchTextMax = sizeof(szText);
            ::SendMessageA(hTabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            // The strip gives the rectangle in its own client coordinates. MapWindowPoints with a
            // NULL target treats the RECT as two points and moves both corners to screen
            // coordinates.
            RECT rc = {0, 0, 0, 0};
            ::SendMessageA(hTabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
            ::MapWindowPoints(hTabs, NULL, reinterpret_cast<POINT*>(&rc), 2);
            answer.Printf("%d\t%s\t", i, i == nSelected ? "selected" : "-");
            answer.Text(szText);
            answer.Printf("\t%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        }
    }
}

void ListToolbars(Answer& answer, HWND hWnd)
{
    ChildSearch search = {TOOLBARCLASSNAMEA, {}, 0};
    ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&search));
    for (int t = 0; t < search.nFound; t++) {
        HWND hBar = search.found[t];
        int nCount = static_cast<int>(::SendMessageA(hBar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < nCount; i++) {
            TBBUTTON button;
            memset(&button, 0, sizeof(button));
            // A button that cannot be read is left out, but the others keep their own index, so
            // the printed numbers may have gaps.
            if (!::SendMessageA(hBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)))
                continue;
            RECT rc = {0, 0, 0, 0};
            ::SendMessageA(hBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
            ::MapWindowPoints(hBar, NULL, reinterpret_cast<POINT*>(&rc), 2);
            answer.Printf("%d\t%d\t", i, button.idCommand);
            // A separator has no enabled or pressed state to report, but its index, id and
            // rectangle are printed like a button's, so the fields stay in the same columns.
            if (button.fsStyle & BTNS_SEP)
                answer.Printf("separator");
            else
                answer.Printf("%s%s%s", (button.fsState & TBSTATE_ENABLED) ? "enabled" : "grayed",
                              (button.fsState & TBSTATE_CHECKED) ? ",checked" : "",
                              (button.fsState & TBSTATE_PRESSED) ? ",pressed" : "");
            answer.Printf("\t%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        }
    }
}

void AnswerQuery()
{
    HANDLE hMapping = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, UIQUERY_MAPPING);
    // Without the mapping nobody can read an answer, so nothing is signalled either.
    if (hMapping == NULL)
        return;
    UiQueryBlock* pBlock =
        static_cast<UiQueryBlock*>(::MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(UiQueryBlock)));
    if (pBlock != NULL) {
        Answer answer(pBlock);
        HWND hWnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(pBlock->target));
        switch (pBlock->command) {
        case UIQ_MENU:
            if (::GetMenu(hWnd) != NULL)
                ListMenu(answer, hWnd, ::GetMenu(hWnd), "", pBlock->option != 0, TRUE);
            break;
        case UIQ_STATUS: ListStatus(answer, hWnd); break;
        case UIQ_GRID: ListGrids(answer, hWnd); break;
        case UIQ_ROWS: ListRows(answer, hWnd, pBlock->option); break;
        case UIQ_TABS: ListTabs(answer, hWnd); break;
        case UIQ_TOOLBAR: ListToolbars(answer, hWnd); break;
        }
        // Set after the listing and before the event, so that uidriver, once woken, finds a
        // complete answer. An empty one, as for a window without a menu, also counts as done.
        pBlock->done = 1;
        ::UnmapViewOfFile(pBlock);
    }
    ::CloseHandle(hMapping);
    // Signalled even if the view could not be mapped: done is then still 0, and uidriver reports
    // the failure at once instead of waiting out its 10 seconds.
    HANDLE hDone = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, UIQUERY_DONE_EVENT);
    if (hDone != NULL) {
        ::SetEvent(hDone);
        ::CloseHandle(hDone);
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK UiQueryHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Registering the same string gives the same number in both processes, so this matches what
    // uidriver posts. Being static, it is registered once per process.
    static const UINT kQuery = ::RegisterWindowMessageA(UIQUERY_MESSAGE);
    MSG* pMsg = reinterpret_cast<MSG*>(lParam);
    // A program that peeks without removing would pass the same message through the hook again
    // later. Waiting for PM_REMOVE answers each posted query once.
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == kQuery) {
        AnswerQuery();
        pMsg->message = WM_NULL;  // the program itself never sees the query
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}
