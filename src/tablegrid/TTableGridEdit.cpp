// TTableGrid: editing behaviours: toggles, the list editor (picked, cycled, by hot key, attached), owner edits, keys and double-clicks.
#include "tablegrid/TTableGrid.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/gdi/CDC.h"

namespace {

// Draw, measure and command messages are matched against this id, so the list editor must be
// created with it.
const UINT kListEditorId = 1003;

// The high bit of GetKeyState is the pressed state; the low bit is the toggle state and is masked
// out.
BOOL IsKeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// A hot key matches the typed key; letters arrive as upper-case virtual keys.
BOOL HotKeyMatches(char cKey, int nKey)
{
    if (cKey == 0)
        return FALSE;
    // The cast keeps characters above 127 from turning negative, which would break both this
    // comparison and toupper.
    if (static_cast<unsigned char>(cKey) == nKey)
        return TRUE;
    // An item key of 'y' thus answers the virtual key 'Y', while digits and capitals already
    // matched above.
    return nKey >= 'A' && nKey <= 'Z' && std::toupper(static_cast<unsigned char>(cKey)) == nKey;
}

} // namespace

// ---- Message dispatch ----

BOOL TTableGrid::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // TRUE means the message is answered and *pResult is set. On FALSE *pResult has not been
    // touched and the caller has to go on with the message.
    switch (message) {
    case TCEM_BEGIN:
        *pResult = OnListBegin(static_cast<int>(wParam), static_cast<int>(lParam));
        return TRUE;
    case TCEM_COMMIT:
        *pResult = 1;   // the value was stored when it was picked
        return TRUE;
    case TCEM_END:
        *pResult = OnListEnd();
        return TRUE;
    case TCLM_EDITKEYDOWN:
        *pResult = OnEditorKeyDown(static_cast<UINT>(wParam));
        return TRUE;
    case TCLM_EDITMOUSE:
        *pResult = SendToOwner(message, wParam, lParam);
        return TRUE;
    case WM_KEYDOWN:
        OnGridKeyDown(static_cast<UINT>(wParam), lParam);
        *pResult = 0;
        return TRUE;
    case WM_CHAR:
        OnGridChar(static_cast<UINT>(wParam), lParam);
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONDBLCLK:
        OnGridDblClk(static_cast<UINT>(wParam), CPoint(lParam));
        *pResult = 0;
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != kListEditorId)
            return FALSE;
        DrawListItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        *pResult = OnMeasureItem(static_cast<UINT>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // Id and window handle must both fit, so a different child that happens to use the same id
        // is not mistaken for the list.
        if (LOWORD(wParam) != kListEditorId || ListEditor.m_hWnd == NULL ||
            reinterpret_cast<HWND>(lParam) != ListEditor.m_hWnd)
            return FALSE;
        OnListCommand(HIWORD(wParam));
        *pResult = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Starting an edit ----

BOOL TTableGrid::TryStartEdit(int col, int row, int nKey)
{
    if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount || IsCellReadOnly(col, row))
        return FALSE;
    int t = DataToTable(col);
    int nKind = QueryEditKind(t, row);
    const TColumnDesc* pDesc = Desc(t);
    if (nKind == TGE_READONLY || pDesc == NULL)
        return FALSE;
    if ((pDesc->options & TCO_LISTEDIT) != 0 && (pDesc->options & TCO_VALUELIST) == 0)
        return OpenListEditor(col, row, nKey);
    if (nKind == TGE_TOGGLE && (nKey == 0 || nKey == ' ')) {
        FillChange(t, row, TGCH_VALUE, 0);
        Change.editor = NULL;
        EditColumn = col;
        EditRow = row;
        Busy = 1;
        BOOL bAccepted = RequestEdit(&Change);
        if (Busy) {
            Busy = 0;
            EditState = bAccepted ? TGES_TOGGLE : TGES_IDLE;
        } else {
            EditState = TGES_IDLE;   // the list editor was opened meanwhile
        }
        return EditState != TGES_IDLE;
    }
    return FALSE;
}

BOOL TTableGrid::OpenListEditor(int col, int row, int nKey)
{
    if (col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return FALSE;
    int t = DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL || !pDesc->defined || pDesc->values.empty())
        return FALSE;
    int n = static_cast<int>(pDesc->values.size());
    if (pDesc->values.back().value == TG_FALLBACK)
        n--;
    if (n <= 0)
        return FALSE;

    if (nKey > 2 && nKey != ' ') {
        for (int i = 0; i < n; i++) {
            if (!HotKeyMatches(pDesc->values[i].key, nKey))
                continue;
            int nValue = pDesc->values[i].value;
            BOOL bListEditor = (pDesc->options & TCO_LISTEDITOR) != 0;
            if (GetCellInt(col, row, FALSE) != nValue)
                SetCellValue(col, row, nValue);
            if (bListEditor && ListEditor.m_hWnd != NULL && ListColumn == col)
                ListEditor.SetCurSel(i);
            return TRUE;
        }
        return FALSE;
    }
    // Cycling answers Space and the double-click; attaching or refreshing the list never steps.
    if ((pDesc->options & TCO_CYCLE) != 0 && (nKey == 0 || nKey == ' ')) {
        int v = GetCellInt(col, row, FALSE);
        pDesc = Desc(t);
        if (pDesc == NULL || static_cast<int>(pDesc->values.size()) < n)
            return FALSE;
        int next = 0;
        for (int i = 0; i + 1 < n; i++) {
            if (pDesc->values[i].value == v) {
                next = i + 1;
                break;
            }
        }
        SetCellValue(col, row, pDesc->values[next].value);
        return TRUE;
    }
    if (ListEditor.m_hWnd == NULL)
        return FALSE;

    BOOL bDrop = nKey != 1 && nKey != 2;
    BOOL bReload = col != ListColumn;
    ListColumn = col;
    UINT nOptions = pDesc->options;
    if (!bDrop)
        EditState = TGES_ATTACHED;
    else if ((nOptions & (TCO_LISTEDIT | TCO_LISTIMAGE)) == (TCO_LISTEDIT | TCO_LISTIMAGE))
        EditState = TGES_LISTIMAGE;
    else
        EditState = TGES_LIST;
    int v = GetCellInt(col, row, FALSE);
    if (v == NO_VALUE)
        v = 0;
    ListEdit.openValue = v;
    int nSelect = -1;
    if (bReload) {
        ListEditor.ResetContent();
        CSFont* pFont = Fonts.GetAt(GetCellFont(col, row));
        if (pFont != NULL && pFont->m_hObject != NULL) {
            ListEditor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->m_hObject), TRUE);
            ListEditor.m_pFont = pFont;
        }
        ListEditor.SetItemHeight(0, static_cast<UINT>(RowHeight));
    }
    pDesc = Desc(t);   // the owner may have changed the columns meanwhile
    if (pDesc == NULL)
        return FALSE;
    n = std::min(n, static_cast<int>(pDesc->values.size()));
    for (int i = 0; i < n; i++) {
        const TValueItem& item = pDesc->values[i];
        if (item.value == v && nSelect < 0)
            nSelect = i;
        if (bReload) {
            int index = ListEditor.AddString(static_cast<const char*>(item.text));
            ListEditor.SetItemData(index, static_cast<DWORD_PTR>(static_cast<UINT>(item.value)));
        }
    }
    ListEditor.SetCurSel(nSelect);
    if (nKey != 2) {
        EditRow = row;
        EditColumn = col;
        Busy = 1;
        CRect rc;
        GetEditorRect(&rc);
        ScreenToClient(&rc);
        rc.top -= 2;
        if (bDrop)
            rc.right += ::GetSystemMetrics(SM_CXVSCROLL);
        ListEdit.widthPending = TRUE;
        ListEditor.SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW | SWP_NOZORDER);
        ListEditor.ShowDropDown(bDrop);
        ListEditor.SetFocus();
        Busy = 0;
    }
    return TRUE;
}

void TTableGrid::CloseList()
{
    if (EditState == TGES_ATTACHED) {
        OpenListEditor(State.CurrentColumn, State.CurrentRow, 2);
        return;
    }
    if (ListEditor.m_hWnd == NULL || !ListEditor.IsWindowVisible())
        return;
    if (EditState == TGES_LISTIMAGE || EditState == TGES_LIST)
        EditState = TGES_IDLE;   // the list is gone: no edit is pending any more
    // The focus comes back from the list only: a window the user went to keeps it.
    HWND hFocus = ::GetFocus();
    BOOL bFromList = hFocus == NULL || hFocus == ListEditor.m_hWnd || ::IsChild(ListEditor.m_hWnd, hFocus);
    ListEditor.ShowWindow(SW_HIDE);
    ListEditor.ShowDropDown(FALSE);
    if (bFromList)
        TakeFocus();
}

// ---- The list editor as in-place editor, owner edits ----

LRESULT TTableGrid::OnListBegin(int col, int row)
{
    if (EditState == TGES_ATTACHED || EditState == TGES_OWNER)
        OnListEnd();
    int t = DataToTable(col);
    const TColumnDesc* pDesc = Desc(t);
    if (pDesc == NULL || row < 0 || row >= RowCount)
        return 0;
    if ((pDesc->options & TCO_OWNEREDIT) == 0) {
        OpenListEditor(col, row, 1);
        EditState = TGES_ATTACHED;
        return 0;
    }
    FillChange(t, row, TGCH_BEGINOWNER, 1);
    Change.editor = NULL;
    EditColumn = col;
    EditRow = row;
    EditState = TGES_OWNER;
    RequestEdit(&Change);
    return 0;
}

LRESULT TTableGrid::OnListEnd()
{
    CWnd* pSaved = ActiveEditor;
    ActiveEditor = NULL;
    TTableEditState nOld = EditState;
    EditState = TGES_IDLE;
    if (nOld == TGES_OWNER) {
        FillChange(DataToTable(EditColumn), EditRow, TGCH_ENDOWNER, 0);
        RequestEdit(&Change);
    } else {
        CloseList();
    }
    ActiveEditor = pSaved;
    return 0;
}

void TTableGrid::OnListCommand(UINT nCode)
{
    switch (nCode) {
    case CBN_DROPDOWN: {
        CRect rc;
        ListEditor.GetWindowRect(&rc);
        ListEditor.SetWindowPos(NULL, 0, 0, rc.Width(), rc.Height() + 200,
                                SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE);
        break;
    }
    case CBN_SELENDOK: {
        if (!ListEditor.IsWindowVisible())
            break;
        int nSelect = ListEditor.GetCurSel();
        if (nSelect >= 0) {
            int nValue = static_cast<int>(static_cast<UINT>(ListEditor.GetItemData(nSelect)));
            if (nValue != ListEdit.openValue && SetCellValue(EditColumn, EditRow, nValue))
                ListEdit.openValue = nValue;
        }
        ListEditor.ShowDropDown(FALSE);
        break;
    }
    case CBN_CLOSEUP:
    case CBN_KILLFOCUS:
        CloseList();
        break;
    default:
        break;
    }
}

LRESULT TTableGrid::OnMeasureItem(UINT nId, MEASUREITEMSTRUCT* pItem)
{
    if (RowCount <= 0 || pItem == NULL)
        return TRUE;
    if (nId == kListEditorId) {
        CRect rc;
        GetEditorRect(&rc);
        pItem->itemWidth = static_cast<UINT>(std::max(rc.Width(), 0));
        // The item is two pixels lower than the editor rectangle, and the limits keep width and
        // height from going below 0 and 1.
        pItem->itemHeight = static_cast<UINT>(std::max(rc.Height() - 2, 1));
        return TRUE;
    }
    // In a toggle cell the request may belong to a child window with this id, so it is passed back
    // to that child. Otherwise the base class answers.
    if (QueryEditKind(DataToTable(State.CurrentColumn), State.CurrentRow) == TGE_TOGGLE) {
        HWND hChild = ::GetDlgItem(m_hWnd, static_cast<int>(nId));
        if (hChild != NULL)
            return ::SendMessageA(hChild, WM_MEASUREITEM, nId, reinterpret_cast<LPARAM>(pItem));
    }
    return TCell::WindowProc(WM_MEASUREITEM, nId, reinterpret_cast<LPARAM>(pItem));
}

void TTableGrid::DrawListItem(DRAWITEMSTRUCT* pItem)
{
    if (pItem == NULL || static_cast<int>(pItem->itemID) < 0 || (pItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    const TColumnDesc* pDesc = Desc(DataToTable(EditColumn));
    if (pDesc == NULL || pItem->itemID >= pDesc->values.size())
        return;
    const TValueItem& item = pDesc->values[pItem->itemID];
    BOOL bAttached = EditState == TGES_ATTACHED;
    BOOL bDropped = ListEditor.GetDroppedState();
    BOOL bListFocus = !bDropped && ::GetFocus() == ListEditor.m_hWnd;
    BOOL bSelected = bDropped && (pItem->itemState & ODS_SELECTED) != 0;
    BOOL bField = (pItem->itemState & ODS_COMBOBOXEDIT) != 0;

    if (ListEdit.widthPending && !bField && !bAttached) {
        ListEdit.widthPending = FALSE;
        COMBOBOXINFO info;
        memset(&info, 0, sizeof(info));
        info.cbSize = sizeof(info);
        if (::GetComboBoxInfo(ListEditor.m_hWnd, &info) && info.hwndList != NULL &&
            (::GetWindowLongA(info.hwndList, GWL_STYLE) & WS_VSCROLL) == 0) {
            // A short list has no scroll bar: the room left for one goes again.
            RECT rcList;
            ::GetWindowRect(info.hwndList, &rcList);
            ::SetWindowPos(info.hwndList, NULL, 0, 0, rcList.right - rcList.left - ::GetSystemMetrics(SM_CXVSCROLL),
                           rcList.bottom - rcList.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::InvalidateRect(info.hwndList, NULL, TRUE);
        }
    }

    COLORREF crBk;
    if (!bDropped)
        crBk = bListFocus ? Colors.CurrentBk : Colors.EditorBk;
    else if (bField)
        crBk = Colors.CurrentBk;
    else
        crBk = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    HDC hDC = pItem->hDC;
    crBk = ::GetNearestColor(hDC, crBk);
    CRect rc(pItem->rcItem);
    {
        CPen pen(PS_SOLID, 1, crBk);
        CBrush brush;
        brush.CreateSolidBrush(crBk);
        HGDIOBJ hOldPen = ::SelectObject(hDC, pen.m_hObject);
        HGDIOBJ hOldBrush = ::SelectObject(hDC, brush.m_hObject);
        ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        ::SelectObject(hDC, hOldBrush);
        ::SelectObject(hDC, hOldPen);
    }
    if (bField && (pDesc->options & TCO_LISTEDITOR) != 0)
        rc.right += ::GetSystemMetrics(SM_CXVSCROLL);
    rc.OffsetRect(0, 1);

    const TCellColumn* pColumn = GetColumn(EditColumn);
    if (pColumn != NULL && pColumn->HasImage && item.imageList != NULL) {
        rc.OffsetRect(-2, 0);
        int cx = pColumn->ImageWidth > 0 ? pColumn->ImageWidth : 16;
        int cy = pColumn->ImageHeight > 0 ? pColumn->ImageHeight : 16;
        CRect rcImage(rc.left + 2, rc.top + (rc.Height() - cy) / 2, rc.left + 2 + cx, rc.top + (rc.Height() - cy) / 2 + cy);
        CDC dc;
        dc.Attach(hDC);
        DrawCellImage(item.imageList, item.image, &dc, rcImage);
        dc.Detach();
        rc.left += cx + 8;
    }
    if (!item.text.IsEmpty()) {
        COLORREF crText = bSelected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                          : !bDropped ? (bListFocus ? Colors.CurrentText : Colors.EditorText)
                                      : ::GetSysColor(COLOR_WINDOWTEXT);
        UINT nFormat = pColumn != NULL && pColumn->TextFormat != 0 ? pColumn->TextFormat : DT_SINGLELINE | DT_NOPREFIX;
        COLORREF crOldText = ::SetTextColor(hDC, crText);
        COLORREF crOldBk = ::SetBkColor(hDC, crBk);
        HGDIOBJ hOldFont = ListEditor.m_pFont != NULL && ListEditor.m_pFont->m_hObject != NULL
                               ? ::SelectObject(hDC, ListEditor.m_pFont->m_hObject)
                               : NULL;
        ::DrawTextA(hDC, item.text, -1, &rc, nFormat | DT_VCENTER);
        if (hOldFont != NULL)
            ::SelectObject(hDC, hOldFont);
        ::SetBkColor(hDC, crOldBk);
        ::SetTextColor(hDC, crOldText);
    }
}

// ---- Keys ----

void TTableGrid::OnGridKeyDown(UINT nKey, LPARAM lKeyData)
{
    BOOL bOwnerHandled = FALSE;
    if (nKey == VK_RETURN && (Options & TGO_ENTERKEY) != 0) {
        CommitEditor();
        LRESULT lAnswer = 0;
        if (Options & TGO_ENTERMOVES) {
            lAnswer = ForwardInput();
            if (StateFlags & TGSF_ENTERPOSTED) {
                StateFlags &= ~TGSF_ENTERPOSTED;
                lAnswer = 0;
            }
        } else if (GetParent() != NULL) {
            GetParent()->PostMessage(WM_KEYDOWN, nKey, lKeyData);
        }
        if (lAnswer != 0)
            TCell::WindowProc(WM_KEYDOWN, nKey, lKeyData);
        return;
    }
    if ((Options & TGO_MOVEROWS) != 0 && IsKeyDown(VK_CONTROL) && (nKey == VK_DOWN || nKey == VK_UP)) {
        int row = State.CurrentRow;
        if (nKey == VK_DOWN && row < RowCount - 1)
            SendToOwner(TGN_MOVEROW, static_cast<WPARAM>(row + 2 > RowCount - 1 ? -1 : row + 2), row);
        else if (nKey == VK_UP && row > 0)
            SendToOwner(TGN_MOVEROW, static_cast<WPARAM>(row - 1), row);
        return;
    }
    if (Options & TGO_FORWARDKEYS)
        bOwnerHandled = ForwardInput();
    if (StateFlags & (TGSF_DRAGGING | TGSF_PRESSED)) {
        if (nKey == VK_ESCAPE)
            CancelDrag();
        return;
    }
    if (nKey == VK_SPACE || (nKey >= '0' && nKey <= 'Z') || (nKey >= VK_F1 && nKey <= VK_F12))
        TryStartEdit(State.CurrentColumn, State.CurrentRow, static_cast<int>(nKey));
    if (!bOwnerHandled)
        TCell::WindowProc(WM_KEYDOWN, nKey, lKeyData);
}

void TTableGrid::OnGridChar(UINT nChar, LPARAM lKeyData)
{
    if (nChar == VK_ESCAPE) {
        if (GetParent() != NULL)
            GetParent()->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (nChar == VK_RETURN) {
        if (EditState != TGES_IDLE)
            return;
        if (Options & TGO_ENTERKEY) {
            CommitEditor();
            if ((Options & TGO_ENTERMOVES) == 0) {
                if (GetParent() != NULL)
                    GetParent()->PostMessage(WM_CHAR, nChar, lKeyData);
                return;
            }
            if (!ForwardInput())
                return;
        }
    }
    TCell::WindowProc(WM_CHAR, nChar, lKeyData);
}

LRESULT TTableGrid::OnEditorKeyDown(UINT nKey)
{
    if (nKey == VK_ESCAPE) {
        if (StateFlags & TGSF_DRAGGING)
            CancelDrag();
        else if (GetParent() != NULL)
            GetParent()->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TCL_HANDLED;
    }
    LRESULT lAnswer = 0;
    return ForwardEditorInput(WM_KEYDOWN, nKey, &lAnswer) && lAnswer != 0 ? TCL_HANDLED : 0;
}

BOOL TTableGrid::ForwardEditorInput(UINT message, WPARAM wParam, LRESULT* pAnswer)
{
    BOOL bEnterMoves = (Options & (TGO_ENTERKEY | TGO_ENTERMOVES)) == (TGO_ENTERKEY | TGO_ENTERMOVES);
    // Enter is held back when it moves the cursor, as OnGridKeyDown forwards that case itself. On
    // FALSE *pAnswer is not written, so callers start it at 0.
    if ((Options & TGO_FORWARDKEYS) == 0 || (wParam == VK_RETURN && bEnterMoves) || m_hWnd == NULL)
        return FALSE;
    TGridInput input;
    input.hwndFrom = m_hWnd;
    input.idFrom = ControlId;
    input.message = message;
    input.lParam = 0;
    input.wParam = wParam;
    *pAnswer = SendToOwner(WM_NOTIFY, ControlId, reinterpret_cast<LPARAM>(&input));
    return TRUE;
}

// ---- Double-click on a cell ----

void TTableGrid::OnGridDblClk(UINT nFlags, POINT pt)
{
    TCell::WindowProc(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(pt.x, pt.y));
    int col = -1, row = -1;
    if (!CellFromPoint(pt.x + State.ScrollX, pt.y + State.ScrollY, &col, &row) || col < 0 || col >= ColumnCount ||
        row < 0 || row >= RowCount)
        return;
    SendCommand(TGC_DBLCLK);
    MoveToCell(col, row, TRUE);
    if (TryStartEdit(col, row, 0))
        return;
    if ((Options & (TGO_DBLCLKENTER | TGO_ENTERKEY | TGO_ENTERMOVES)) ==
        (TGO_DBLCLKENTER | TGO_ENTERKEY | TGO_ENTERMOVES)) {
        StateFlags |= TGSF_ENTERPOSTED;
        PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    }
}
