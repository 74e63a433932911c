// CTableView: creates and places the grid, answers its data messages and routes the Edit commands.
#include "views/CTableView.h"

#include "framework/gdi/CDC.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "tablegrid/TTableGrid.h"

// Hosts a table grid inside a document view and turns the grid's messages into virtual calls for a
// derived view to override. WM_CREATE makes the grid, and size and move messages fit it to the
// view again. WindowProc unpacks the cell address from the grid's questions and returns the
// override's answer. Edit commands go to the cell editor while it is visible, otherwise to the
// view's own Copy, Cut, Paste and Undo. The defaults here describe an empty table that stores
// nothing.
IMPLEMENT_DYNCREATE(CTableView, CView)

namespace {

// The cell address of the data messages: row in bits 0..23, table column in bits 24..31.
inline int RowOf(LPARAM lParam) { return static_cast<int>(lParam & 0xFFFFFF); }
// 0x02000005 is column 2, row 5. The mask also drops the sign bits that the shift brings in for
// columns from 128 on. Rows can go up to 16777215 and columns up to 255.
inline int ColumnOf(LPARAM lParam) { return static_cast<int>((lParam >> 24) & 0xFF); }

} // namespace

CTableView::CTableView() : m_pGrid(NULL) {}

CTableView::~CTableView()
{
    delete m_pGrid;
}

void CTableView::InitTable() {}

BOOL CTableView::CreateTable()
{
    // A second call keeps the existing grid.
    if (m_pGrid != NULL)
        return TRUE;
    m_pGrid = new TTableGrid;
    // Made with an empty rectangle; PlaceGrid gives it its size.
    if (!m_pGrid->Create(0, CRect(0, 0, 0, 0), this, TABLEVIEW_GRID_ID)) {
        // Back to NULL, which the other methods test for before they use the grid.
        delete m_pGrid;
        m_pGrid = NULL;
        return FALSE;
    }
    return TRUE;
}

// The pointer goes back to the grid as the message's result, after this call has ended. An
// override must return text that outlives the call, not a local buffer.
const void* CTableView::GetCellData(int nRow, int nColumn)
{
    return "";
}

BOOL CTableView::SetCellData(TGridChange* pChange)
{
    return FALSE;
}

LRESULT CTableView::OnEditRequest(TGridChange* pChange)
{
    return 0;
}

void CTableView::OnTextNotStored(const TGridTextNotStored* pNotStored) {}

int CTableView::GetEditKind(int nRow, int nColumn)
{
    return TGE_EDIT;
}

LRESULT CTableView::OnDrawCell(TGridDraw* pDraw)
{
    return 1;
}

HBRUSH CTableView::OnCtlColorDlg(CDC* pDC, CWnd* pWnd)
{
    return reinterpret_cast<HBRUSH>(Default());
}

HBRUSH CTableView::OnCtlColorListBox(CDC* pDC, CWnd* pWnd)
{
    return reinterpret_cast<HBRUSH>(Default());
}

// With these answers the Edit commands are disabled unless a cell editor is visible.
BOOL CTableView::CanCopy() { return FALSE; }
BOOL CTableView::CanPaste() { return FALSE; }
BOOL CTableView::CanCut() { return FALSE; }
BOOL CTableView::CanUndo() { return FALSE; }
void CTableView::Copy() {}
void CTableView::Paste() {}
void CTableView::Cut() {}
void CTableView::Undo() {}

void CTableView::OnInitialUpdate()
{
    // Runs before the base class's initial update, so the table is already set up when that
    // starts.
    InitTable();
    CView::OnInitialUpdate();
}

void CTableView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (!bActivate || m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return;
    HWND hFocus = ::GetFocus();
    // Focus inside the grid, such as in an open cell editor, stays where it is; moving it to the
    // grid would take it from the user's typing.
    if (hFocus != m_pGrid->m_hWnd && !::IsChild(m_pGrid->m_hWnd, hFocus))
        m_pGrid->SetFocus();
}

void CTableView::OnDraw(CDC* pDC) {}

BOOL CTableView::CommitPendingEdit()
{
    // Without a grid window nothing can be pending, which counts as success.
    return m_pGrid == NULL || m_pGrid->m_hWnd == NULL || m_pGrid->CommitEditor();
}

void CTableView::PlaceGrid()
{
    if (m_pGrid == NULL || m_pGrid->m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    // One pixel more on each side puts the grid's outermost pixels outside the view, where they
    // are clipped: a 400 by 300 client area gives -1, -1, 401, 301.
    rc.InflateRect(1, 1);
    m_pGrid->MoveWindow(&rc);
}

// Serves two calls: CN_COMMAND carries the command out, and any other code is taken as a question
// about its state, for which pCmdUI must not be NULL.
BOOL CTableView::OnEditCommand(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // An editor counts while it is open over the cell: a read-only cell's editor stays hidden,
    // and the commands then must not act on its leftover text.
    CWnd* pEditor = m_pGrid != NULL ? m_pGrid->GetCurrentEditor() : NULL;
    HWND hEditor = pEditor != NULL ? pEditor->m_hWnd : NULL;
    if (hEditor != NULL && !(::GetWindowLongPtrA(hEditor, GWL_STYLE) & WS_VISIBLE))
        hEditor = NULL;
    if (nCode == CN_COMMAND) {
        if (hEditor != NULL) {
            // OnCmdMsg lets only four ids through, so what is neither copy, cut nor paste is undo.
            UINT nMessage = nID == ID_EDIT_COPY ? WM_COPY : nID == ID_EDIT_CUT ? WM_CUT
                            : nID == ID_EDIT_PASTE ? WM_PASTE : WM_UNDO;
            ::SendMessageA(hEditor, nMessage, 0, 0);
        } else if (nID == ID_EDIT_COPY) {
            Copy();
        } else if (nID == ID_EDIT_CUT) {
            Cut();
        } else if (nID == ID_EDIT_PASTE) {
            Paste();
        } else {
            Undo();
        }
        // Handled even if nothing was done, so the command is not offered to the base class.
        return TRUE;
    }
    BOOL bEnable;
    if (hEditor != NULL && (nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE) &&
        (::GetWindowLongPtrA(hEditor, GWL_STYLE) & ES_READONLY)) {
        bEnable = FALSE;   // a read-only editor's text is there to be copied only
    } else if (hEditor != NULL) {
        if (nID == ID_EDIT_COPY || nID == ID_EDIT_CUT) {
            DWORD dwStart = 0, dwEnd = 0;
            ::SendMessageA(hEditor, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
            // Equal ends mean an empty selection, with nothing to copy or cut.
            bEnable = dwStart != dwEnd;
        } else if (nID == ID_EDIT_PASTE) {
            bEnable = ::IsClipboardFormatAvailable(CF_TEXT);
        } else {
            bEnable = TRUE;
        }
    } else {
        bEnable = nID == ID_EDIT_COPY ? CanCopy() : nID == ID_EDIT_CUT ? CanCut()
                  : nID == ID_EDIT_PASTE ? CanPaste() : CanUndo();
    }
    pCmdUI->Enable(bEnable);
    return TRUE;
}

BOOL CTableView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    switch (nID) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_EDIT_UNDO:
        return OnEditCommand(nID, nCode, pCmdUI);
    }
    return CView::OnCmdMsg(nID, nCode, pCmdUI);
}

LRESULT CTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        LRESULT lResult = CView::WindowProc(message, wParam, lParam);
        // The base class goes first; -1 from here makes the creation of the view's window fail.
        if (lResult == -1 || !CreateTable())
            return -1;
        PlaceGrid();
        return 0;
    }
    case WM_SIZE:
    case WM_MOVE: {
        LRESULT lResult = CView::WindowProc(message, wParam, lParam);
        PlaceGrid();
        return lResult;
    }
    case WM_SETFOCUS:
        CView::WindowProc(message, wParam, lParam);
        // Reuses the activation path to hand the focus on to the grid, as the view itself has
        // nothing to type into.
        OnActivateView(TRUE, this, NULL);
        return 0;
    case WM_ERASEBKGND:
        return 0;   // the grid covers the whole view
    case TGN_GETDATA:
        return reinterpret_cast<LRESULT>(GetCellData(RowOf(lParam), ColumnOf(lParam)));
    case TGN_GETEDITKIND:
        return GetEditKind(RowOf(lParam), ColumnOf(lParam));
    case TGN_SETDATA:
        return SetCellData(reinterpret_cast<TGridChange*>(lParam));
    case TGN_TEXTNOTSTORED:
        if (lParam != 0)
            OnTextNotStored(reinterpret_cast<const TGridTextNotStored*>(lParam));
        return 0;
    case TGN_EDITREQUEST: {
        TGridChange* pChange = reinterpret_cast<TGridChange*>(lParam);
        // The cell is repainted before the request is passed on. A NULL change is passed on too,
        // so an override of OnEditRequest has to expect it.
        if (pChange != NULL && m_pGrid != NULL)
            m_pGrid->RedrawTableCell(pChange->row, pChange->column);
        return OnEditRequest(pChange);
    }
    case TGN_DRAWCELL:
        if (lParam == 0)
            return 1;
        return OnDrawCell(reinterpret_cast<TGridDraw*>(lParam));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX: {
        // A temporary wrapper around a device context that belongs to the sender. It must be
        // detached before dc goes out of scope, or its destructor would delete the sender's
        // context.
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        CWnd* pWnd = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        HBRUSH hBrush = message == WM_CTLCOLORDLG ? OnCtlColorDlg(&dc, pWnd) : OnCtlColorListBox(&dc, pWnd);
        dc.Detach();
        return reinterpret_cast<LRESULT>(hBrush);
    }
    }
    return CView::WindowProc(message, wParam, lParam);
}
