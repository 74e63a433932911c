// TCell: the messages to the owner: notifications, data queries with their shared buffers, validation, ask-before.
#include "grid/TCell.h"

#include <cstring>

namespace {

// The answer is narrowed to int before the comparison, so the upper half of a 64-bit LRESULT has
// no influence on the result.
BOOL IsHandled(LRESULT lResult)
{
    return static_cast<int>(lResult) == TCL_HANDLED;
}

} // namespace

// An owner set explicitly wins over the window's parent. NULL comes back when there is neither an
// owner nor a window, and the senders below test for that.
HWND TCell::GetOwnerHwnd() const
{
    if (m_hWndOwner != NULL)
        return m_hWndOwner;
    return m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
}

// NotifyTarget redirects only what goes through Notify. Queries, validation and custom draw keep
// going to GetOwnerHwnd.
HWND TCell::GetNotifyTargetHwnd() const
{
    return NotifyTarget != NULL ? NotifyTarget : GetOwnerHwnd();
}

CWnd* TCell::GetNotifyOwner() const
{
    return CWnd::FromHandle(GetOwnerHwnd());
}

CWnd* TCell::SetNotifyTarget(CWnd* pTarget)
{
    CWnd* pOld = CWnd::FromHandle(NotifyTarget);
    NotifyTarget = pTarget != NULL ? pTarget->m_hWnd : NULL;
    return pOld;
}

// Returns the receiver's answer, or 0 without sending when the style lacks TCLS_NOTIFY or there is
// no target. The record lives on this stack frame, so the receiver may use the pointer only while
// it handles the message.
LRESULT TCell::Notify(UINT nCode, WPARAM wParam, LPARAM lParam)
{
    if ((Style & TCLS_NOTIFY) == 0)
        return 0;
    // Refreshes the stored id. InitQuery and SendCustomDraw use the stored value without asking
    // the window again.
    if (m_hWnd != NULL)
        ControlId = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    HWND hTarget = GetNotifyTargetHwnd();
    if (hTarget == NULL)
        return 0;

    TCellNotify record;
    memset(&record, 0, sizeof(record));
    record.hwndFrom = m_hWnd;
    record.idFrom = ControlId;
    record.code = nCode;
    record.wParam = wParam;
    record.lParam = lParam;
    // With TCE_STATECHANGED a nonzero wParam is dereferenced as the address of a TCellState, so
    // callers must not pass a plain number with that code. Other codes report the state at the
    // moment of sending.
    if (nCode == TCE_STATECHANGED && wParam != 0)
        record.state = *reinterpret_cast<const TCellState*>(wParam);
    else
        GetState(&record.state);
    return ::SendMessageA(hTarget, TCLN_NOTIFY, ControlId, reinterpret_cast<LPARAM>(&record));
}

void TCell::InitQuery(TCellQuery* pQuery, int col, int row, int nType, INT_PTR value) const
{
    memset(pQuery, 0, sizeof(*pQuery));
    pQuery->hwndFrom = m_hWnd;
    pQuery->idFrom = ControlId;
    pQuery->column = col;
    pQuery->row = row;
    pQuery->type = nType;
    pQuery->value = value;
}

LRESULT TCell::SendQuery(UINT nCode, TCellQuery* pQuery)
{
    HWND hOwner = GetOwnerHwnd();
    if (hOwner == NULL)
        return 0;
    return ::SendMessageA(hOwner, TCLN_QUERY, nCode, reinterpret_cast<LPARAM>(pQuery));
}

// ---- Cell data ----

int TCell::GetCellFont(int col, int row)
{
    // The font belongs to the column and the row is not consulted. A bad column gives -1 here, but
    // 0 in GetFixedCellFont.
    if (col < 0 || col >= ColumnCount)
        return -1;
    return Columns[col].Font;
}

int TCell::GetFixedCellFont(int fcol, int row)
{
    if (fcol < 0 || fcol >= FixedColumnCount)
        return 0;
    return FixedColumns[fcol].Font;
}

// The result points into CellTextBuffer, which the next call overwrites, so use or copy the text
// before asking for another cell. NULL means there is no text to draw.
const char* TCell::GetCellText(int col, int row)
{
    if (GetOwnerHwnd() == NULL || col < 0 || col >= ColumnCount || row < 0 || row >= RowCount ||
        Columns[col].ImageOnly)
        return NULL;
    // An owner that reports success without writing anything then yields an empty string and not
    // the previous cell's text.
    CellTextBuffer[0] = '\0';
    TCellQuery query;
    InitQuery(&query, col, row, TCQT_TEXT, reinterpret_cast<INT_PTR>(CellTextBuffer));
    if (!IsHandled(SendQuery(TCQ_CELLTEXT, &query)) || query.type != TCQT_TEXT)
        return NULL;
    // Ends the text even if the owner filled the whole buffer, so readers stop inside it.
    CellTextBuffer[TCL_TEXTBUFFER - 1] = '\0';
    return CellTextBuffer;
}

// Works like GetCellText but with a buffer of its own, so a cell text and a fixed text can be held
// at the same time.
const char* TCell::GetFixedCellText(int fcol, int row)
{
    if (GetOwnerHwnd() == NULL || fcol < 0 || fcol >= FixedColumnCount || row < 0 || row >= RowCount ||
        FixedColumns[fcol].ImageOnly)
        return NULL;
    FixedTextBuffer[0] = '\0';
    TCellQuery query;
    InitQuery(&query, fcol, row, TCQT_TEXT, reinterpret_cast<INT_PTR>(FixedTextBuffer));
    if (!IsHandled(SendQuery(TCQ_FIXEDTEXT, &query)) || query.type != TCQT_TEXT)
        return NULL;
    FixedTextBuffer[TCL_TEXTBUFFER - 1] = '\0';
    return FixedTextBuffer;
}

int TCell::GetCellImage(int col, int row)
{
    if (GetOwnerHwnd() == NULL || col < 0 || col >= ColumnCount || row < 0 || row >= RowCount)
        return -1;
    TCellQuery query;
    // The value starts at -1, so an owner that answers without setting it reports no image, and
    // DrawCellImage skips negative indexes.
    InitQuery(&query, col, row, TCQT_IMAGE, -1);
    if (!IsHandled(SendQuery(TCQ_CELLIMAGE, &query)) || query.type != TCQT_IMAGE)
        return -1;
    return static_cast<int>(query.value);
}

int TCell::GetFixedCellImage(int fcol, int row)
{
    if (GetOwnerHwnd() == NULL || fcol < 0 || fcol >= FixedColumnCount || row < 0 || row >= RowCount)
        return -1;
    TCellQuery query;
    InitQuery(&query, fcol, row, TCQT_IMAGE, -1);
    if (!IsHandled(SendQuery(TCQ_FIXEDIMAGE, &query)) || query.type != TCQT_IMAGE)
        return -1;
    return static_cast<int>(query.value);
}

// The meaning is inverted: a handled answer is the owner's veto and gives FALSE. Without an owner
// every text is accepted.
BOOL TCell::ValidateCellText(int col, int row, const char* pszText)
{
    HWND hOwner = GetOwnerHwnd();
    if (hOwner == NULL)
        return TRUE;
    TCellQuery query;
    InitQuery(&query, col, row, TCQT_TEXT, reinterpret_cast<INT_PTR>(pszText));
    return !IsHandled(::SendMessageA(hOwner, TCLN_VALIDATE, 2, reinterpret_cast<LPARAM>(&query)));
}

// ---- Ask-before requests (TCLM_SETCOLUMNWIDTH .. TCLM_SETROWREADONLY) ----

LRESULT TCell::OnAskBefore(UINT message, WPARAM wParam, LPARAM lParam)
{
    UINT nAskCode = 0;
    switch (message) {
    case TCLM_SETCOLUMNWIDTH:
        nAskCode = TCE_COLUMNWIDTHCHANGING;
        break;
    case TCLM_SETFIXEDCOLUMNWIDTH:
        nAskCode = TCE_FIXEDWIDTHCHANGING;
        break;
    case TCLM_SETROWHEIGHT:
        nAskCode = TCE_ROWHEIGHTCHANGING;
        break;
    case TCLM_SELECTROW:
        nAskCode = TCE_SELECTIONCHANGING;
        break;
    case TCLM_SETROWREADONLY:
        nAskCode = TCE_READONLYCHANGING;
        break;
    default:
        return 0;
    }
    // The owner is asked before anything changes, and a handled answer ends the request. For
    // example, TCLM_SETROWHEIGHT with 5 and 20 first sends TCE_ROWHEIGHTCHANGING with 5 and 20,
    // and only then calls SetRowHeight(5, 20).
    if (IsHandled(Notify(nAskCode, wParam, lParam)))
        return TCL_HANDLED;

    int a = static_cast<int>(wParam), b = static_cast<int>(lParam);
    BOOL bResult = FALSE;
    switch (message) {
    case TCLM_SETCOLUMNWIDTH:
        bResult = SetColumnWidth(a, b);
        break;
    case TCLM_SETFIXEDCOLUMNWIDTH:
        bResult = SetFixedColumnWidth(a, b);
        break;
    case TCLM_SETROWHEIGHT:
        bResult = SetRowHeight(a, b);
        break;
    case TCLM_SELECTROW:
        bResult = SelectRow(a, b);
        break;
    case TCLM_SETROWREADONLY:
        bResult = SetRowReadOnly(a, b);
        break;
    }

    TCellState old, now;
    ChangeState(TCK_CAPTURE, 0, 0, &old, &now, FALSE);
    // Sent whether or not the change succeeded. The address of now is what Notify copies into the
    // record, and lParam tells the receiver which request caused it.
    Notify(TCE_STATECHANGED, reinterpret_cast<WPARAM>(&now), static_cast<LPARAM>(message));
    return bResult ? 1 : 0;
}
