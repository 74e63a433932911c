// TTableGrid: the column widths kept in the profile under the set-up's section and key + "_Widths".
#include "tablegrid/TTableGrid.h"

#include "framework/windows/CWinApp.h"
#include "tablegrid/TColumnWidthList.h"

namespace {

// Counts the terminating null, so an entry read from WidthFile is cut to 3999 characters; the
// application profile route does not use this limit.
const int kWidthTextSize = 4000;

} // namespace

CString TTableGrid::WidthEntry() const
{
    return WidthKey + "_Widths";
}

// Loading and saving both take the section from here, so an empty WidthSection leads both to
// "Desktop".
CString TTableGrid::WidthSectionName() const
{
    return WidthSection.IsEmpty() ? CString("Desktop") : WidthSection;
}

// Nothing in the grid changes before the whole list has passed the checks, so FALSE leaves widths
// and StateFlags as they were.
BOOL TTableGrid::LoadColumnWidths()
{
    int n = GetTableColumnCount();
    if (WidthKey.IsEmpty() || n == 0)
        return FALSE;
    CString strText;
    if (!WidthFile.IsEmpty()) {
        char szText[kWidthTextSize];
        ::GetPrivateProfileStringA(WidthSectionName(), WidthEntry(), "", szText, kWidthTextSize, WidthFile);
        strText = szText;
    } else if (AfxGetApp() != NULL) {
        strText = AfxGetApp()->GetProfileString(WidthSectionName(), WidthEntry());
    }
    TColumnWidthList widths;
    // A longer list passes: with n = 4 and five saved widths, the fifth is ignored.
    if (!widths.Parse(strText) || widths.GetSize() < n)
        return FALSE;   // missing, damaged or made for other columns: the caller fits them
    StateFlags |= 0x20;
    for (int t = 0; t < n; t++)
        SetTableColumnWidth(t, widths[t], TRUE, TRUE);
    return TRUE;
}

void TTableGrid::SaveColumnWidths()
{
    // Without columns an empty list would replace the stored widths.
    if (WidthKey.IsEmpty() || ColumnCount <= 0)
        return;
    TColumnWidthList widths;
    // Widths are stored by position, not by column identity, and the cast keeps 16 bits.
    for (int t = 0; t < GetTableColumnCount(); t++)
        widths.Add(static_cast<WORD>(GetTableColumnWidth(t)));
    const CString& strText = widths.Format();
    if (!WidthFile.IsEmpty())
        ::WritePrivateProfileStringA(WidthSectionName(), WidthEntry(), strText, WidthFile);
    else if (AfxGetApp() != NULL)
        AfxGetApp()->WriteProfileString(WidthSectionName(), WidthEntry(), strText);
}
