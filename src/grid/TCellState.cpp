// TCell: the grid state record: its capture, and WM_SIZE through the state engine.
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

void TCell::OnSize(UINT nType, int cx, int cy)
{
    TCellState old, now;
    if (ChangeState(TCK_RESIZE, cx, cy, &old, &now, FALSE)) {
        ApplyState(&old, &now, TRUE);
        Notify(TCE_SIZE, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
    }
}
