// TCell: the grid state record: capture, the normalising state engine and its application.
#include "grid/TCell.h"

#include <algorithm>
#include <cstring>

void TCell::GetState(TCellState* pState) const
{
    *pState = State;
    pState->Reserved = 0;
    pState->ExtentX = ColumnPositions[ColumnCount + 1];
    pState->ExtentY = RowFillerPos;
}

// Kinds 1 (capture) and 2 (a new view size) are handled here; the cursor and scrolling kinds of
// the command messages change no field yet, but every kind is normalised the same way.
BOOL TCell::ChangeState(int nKind, int a, int b, TCellState* pOld, TCellState* pNew, BOOL bAsk)
{
    TCellState old;
    GetState(&old);
    TCellState now = old;
    BOOL bKeepVisible = TRUE;

    if (nKind == 1) {
        *pOld = old;
        *pNew = now;
        return TRUE;
    }
    if (nKind == 2)
        bAsk = FALSE;

    now.ScrollMaxX = GetScrollMaxX(0);
    now.ScrollMaxY = GetScrollMaxY(0);
    now.ScrollX = std::max(std::min(now.ScrollX, now.ScrollMaxX), 0);
    now.ScrollY = std::max(std::min(now.ScrollY, now.ScrollMaxY), 0);
    now.CurrentColumn = std::max(std::min(now.CurrentColumn, ColumnCount - 1), 0);
    now.CurrentRow = std::max(std::min(now.CurrentRow, RowCount - 1), 0);

    CRect view;
    if (nKind == 2 && (a != 0 || b != 0)) {
        view.SetRect(0, 0, a, b);
    } else {
        int cx, cy;
        GetClientSize(&cx, &cy);
        view.SetRect(0, 0, cx, cy);
    }
    if (bKeepVisible)
        ScrollOffsetsToShow(now.CurrentColumn, now.CurrentRow, &now.ScrollX, &now.ScrollY, &view);
    view.OffsetRect(now.ScrollX, now.ScrollY);

    ColumnPositions[ColumnCount + 1] = std::max(ColumnPositions[ColumnCount + 1], ColumnPositions[ColumnCount]);
    RowFillerPos = std::max(RowFillerPos, RowPosAt(RowCount));
    now.ExtentX = std::max(ColumnPositions[ColumnCount + 1], static_cast<int>(view.right));
    now.ExtentY = std::max(RowFillerPos, static_cast<int>(view.bottom));
    GetVisibleRange(&view, &now.FirstVisibleColumn, &now.FirstVisibleRow, &now.LastVisibleColumn,
                    &now.LastVisibleRow);

    *pOld = old;
    *pNew = now;
    if (memcmp(&now, &old, sizeof(TCellState)) == 0)
        return FALSE;
    if (bAsk) {
        HWND hOwner = GetOwnerHwnd();
        if (hOwner != NULL &&
            ::SendMessageA(hOwner, TCLN_STATECHANGING, ControlId, reinterpret_cast<LPARAM>(pNew)) != 0)
            return FALSE;
        if (!CanLeaveCell(pNew->CurrentColumn, pNew->CurrentRow))
            return FALSE;
    }
    return TRUE;
}

// Stores the new state. The screen is brought up to date by invalidating the whole window when
// the view or the cursor marking changed.
BOOL TCell::ApplyState(const TCellState* pOld, const TCellState* pNew, BOOL bScroll)
{
    int nReserved = State.Reserved;
    State = *pNew;
    State.Reserved = nReserved;
    ColumnPositions[ColumnCount + 1] = pNew->ExtentX;
    RowFillerPos = pNew->ExtentY;
    if (m_hWnd == NULL)
        return FALSE;

    HideEditor();
    if (bScroll) {
        BOOL bViewChanged = pOld->ScrollX != pNew->ScrollX || pOld->ScrollY != pNew->ScrollY;
        BOOL bMarkingChanged = pOld->CurrentRow != pNew->CurrentRow ||
                               pOld->CurrentColumn != pNew->CurrentColumn || pOld->Focus != pNew->Focus;
        if (bViewChanged || bMarkingChanged)
            RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE);
    }
    UpdateScrollBars(bScroll);
    SyncEditor(pOld, pNew);
    PlaceEditor();
    return TRUE;
}

void TCell::OnSize(UINT nType, int cx, int cy)
{
    TCellState old, now;
    if (ChangeState(2, cx, cy, &old, &now, FALSE)) {
        ApplyState(&old, &now, TRUE);
        Notify(TCE_SIZE, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
    }
}
