// TTableGrid: the column widths, read from and written to the width store its owner gave it.
#include "tablegrid/TTableGrid.h"

#include "tablegrid/TColumnWidthList.h"

BOOL TTableGrid::LoadColumnWidths()
{
    int n = GetTableColumnCount();
    if (WidthKey.IsEmpty() || WidthStore == NULL || n == 0)
        return FALSE;
    TColumnWidthList widths;
    if (!widths.Parse(WidthStore->Load(WidthKey)) || widths.GetSize() < n)
        return FALSE;   // missing, damaged or made for other columns: the caller fits them
    StateFlags |= TGSF_WIDTHSRESTORED;
    for (int t = 0; t < n; t++)
        SetTableColumnWidth(t, widths[t], TRUE, TRUE);
    return TRUE;
}

void TTableGrid::SaveColumnWidths()
{
    if (WidthKey.IsEmpty() || WidthStore == NULL || ColumnCount <= 0)
        return;
    TColumnWidthList widths;
    for (int t = 0; t < GetTableColumnCount(); t++)
        widths.Add(static_cast<WORD>(GetTableColumnWidth(t)));
    WidthStore->Save(WidthKey, widths.Format());
}
