// TTableCombo: the table grid's list editor, a drop-down list of a column's value-list entries.
#pragma once

#include "framework/windows/CComboBox.h"

class CFont;
class TTableGrid;

// Made by the grid (control id 1003) as an owner-drawn drop-down list without strings: item i is
// entry i of one column's value list, its item data the entry's value. The grid's begin, commit and
// end messages reach it when it is a cell's in-place editor; it passes them on to the grid.
class TTableCombo : public CComboBox
{
public:
    TTableCombo();
    ~TTableCombo() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter on the closed list drops it down.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CFont* m_pFont;          // the font the grid set into the list, or NULL; not owned
    TTableGrid* m_pGrid;     // the owning grid; not owned

protected:
    // Keys of the closed list are posted unchanged to the grid.
    void PostToGrid(UINT message, WPARAM wParam, LPARAM lParam);
};
