// CTableView: a view filled by one table grid; the grid's owner messages become virtual operations.
#pragma once

#include "framework/docview/CView.h"
#include "tablegrid/TTableProtocol.h"

class CDC;
class TTableGrid;

// Control id of the table grid inside the view.
const UINT TABLEVIEW_GRID_ID = 12345;

class CTableView : public CView
{
    DECLARE_DYNCREATE(CTableView)

public:
    CTableView();
    ~CTableView() override;

    // Set-up of columns, rows and fonts; runs at every initial update (the base does nothing).
    virtual void InitTable();
    // Makes the grid (control id 12345, an empty rectangle); FALSE when it could not be made.
    virtual BOOL CreateTable();
    // The raw value of a cell (type per column); the base gives an empty text.
    virtual const void* GetCellData(int nRow, int nColumn);
    // Stores an edited value; TRUE when accepted. The base accepts nothing.
    virtual BOOL SetCellData(TGridChange* pChange);
    virtual LRESULT OnEditRequest(TGridChange* pChange);
    // A committed text was not stored (the ANSI code page lacks some of its characters); the editor
    // keeps it. The base does nothing.
    virtual void OnTextNotStored(const TGridTextNotStored* pNotStored);
    // TGE_EDIT, TGE_READONLY, ...; the base makes every cell editable.
    virtual int GetEditKind(int nRow, int nColumn);
    virtual LRESULT OnDrawCell(TGridDraw* pDraw);
    virtual HBRUSH OnCtlColorDlg(CDC* pDC, CWnd* pWnd);
    virtual HBRUSH OnCtlColorListBox(CDC* pDC, CWnd* pWnd);
    // The Edit commands when no in-place editor is open: nothing to do in the base.
    virtual BOOL CanCopy();
    virtual BOOL CanPaste();
    virtual BOOL CanCut();
    virtual BOOL CanUndo();
    virtual void Copy();
    virtual void Paste();
    virtual void Cut();
    virtual void Undo();

    TTableGrid* GetGrid() const { return m_pGrid; }

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;
    // The in-place editor's text, when it was changed, is stored into its cell.
    BOOL CommitPendingEdit() override;
    // Copy, Cut, Paste and Undo: to the grid's in-place editor when one is open.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The grid fills the client area with its own border one pixel outside it.
    void PlaceGrid();
    BOOL OnEditCommand(UINT nID, int nCode, CCmdUI* pCmdUI);

    TTableGrid* m_pGrid;   // owned; NULL until the view's window is made
};
