// CNoteEditor: the table demo's own editor for its Note column, handed to the grid for the cells of edit kind TGE_OWNER.
#pragma once

#include <windows.h>

#include "controls/TCellEdit.h"
#include "tablegrid/TTableGrid.h"

// A bordered edit field over the whole cell, made by the frame as a child of the grid so that it
// reports its keys, focus and typing to the grid like the grid's own editors. The grid loads the
// cell's text into it and commits what was typed when the cell is left; it places only its own
// editors, though, so this one places itself: it covers the current cell from TCEM_BEGIN until
// TCEM_END, and a hide that the grid asks for meanwhile (at every move or scroll) becomes a move
// over the cell where it now lies.
class CNoteEditor : public TCellEdit
{
public:
    CNoteEditor();

    BOOL CreateEditor(TTableGrid* pGrid, UINT nId, int nMaxChars);
    BOOL IsEditing() const { return m_bEditing; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnBegin(int col, int row);
    void OnEnd();
    void OnPosChanging(WINDOWPOS* pPos);
    // The rectangle of the current cell in the grid's client area; off the client area, one
    // just outside it, so that the field stays shown but unseen until the cell scrolls back.
    CRect CellRect() const;

    TTableGrid* m_pGrid;   // not owned: the grid this editor serves
    BOOL m_bEditing;       // between TCEM_BEGIN and TCEM_END
    int m_nColumn;         // the data column and row of the last TCEM_BEGIN
    int m_nRow;
};
