// TCell: the virtual grid control; owns the table's structure and asks its owner for every cell's contents.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <memory>
#include <vector>

#include "framework/gdi/CBrush.h"
#include "framework/gdi/CPen.h"
#include "framework/gdi/CRect.h"
#include "framework/windows/CWnd.h"
#include "grid/TCellProtocol.h"
#include "settings/CSFontTable.h"

class CDC;
class CRgn;
class CScrollBar;

// The 23 colours of a grid, loaded from the system colours by InitColors.
struct TCellColors {
    COLORREF GridLine;       // grid-line pen; line colour of flat fixed cells
    COLORREF FocusFrame;     // frame around the current cell
    COLORREF CellBk;         // ordinary data cells; flat titles
    COLORREF CellText;
    COLORREF SelectedBk;     // marked rows
    COLORREF SelectedText;
    COLORREF CursorBk;       // the current row while the focus flag is off
    COLORREF CursorText;
    COLORREF EditorBk;       // the in-place editor
    COLORREF EditorText;
    COLORREF CursorRowBk;    // the other cells of the current row while the focus flag is on
    COLORREF CursorRowText;
    COLORREF CurrentBk;      // the editable current cell while the focus flag is on
    COLORREF CurrentText;
    COLORREF ReadOnlyBk;     // read-only rows; a read-only current cell
    COLORREF ReadOnlyText;
    COLORREF HeaderBk;       // titles, the title band
    COLORREF HeaderText;
    COLORREF FixedBk;        // fixed cells, the size box
    COLORREF FixedText;
    COLORREF Face3D;         // raised frames
    COLORREF Shadow3D;
    COLORREF Light3D;
};
static_assert(sizeof(TCellColors) == 23 * sizeof(COLORREF), "23 colour entries");

// A background colour and its text colour in the colour table, named by their members.
struct TCellColorPair {
    COLORREF TCellColors::*Bk;
    COLORREF TCellColors::*Text;
};

// A TCell exists before its window: the structure operations work without one (they skip the
// repainting and the editor work). Columns and rows are zero-based; an invalid index makes an
// operation return 0, FALSE, -1 or NULL and change nothing. The positions of cells are kept in
// grid space: (0,0) is the top-left corner of cell (0,0) before scrolling; the client area shows
// grid space shifted by (ScrollX, ScrollY). Column and row headers lie in the non-client area.
class TCell : public CWnd
{
    DECLARE_DYNCREATE(TCell)

public:
    TCell();
    ~TCell() override;

    // The window: WS_CHILD is always added. With an extended style and a parent it is made with
    // CreateEx, else with CWnd::Create. The window class is registered once per process.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CCreateContext* pContext = NULL, DWORD dwExStyle = 0);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The class of the three own in-place editors of grids constructed (or given windows) from now
    // on: a dynamically creatable CWnd class whose windows are made of the system EDIT class, such
    // as the controls library's TCellEdit. NULL (the start): plain CWnd objects, so that a grid
    // works without that library. Returns the previous class; one that is not a creatable CWnd
    // class is refused (NULL, no change).
    static CRuntimeClass* SetEditorClass(CRuntimeClass* pClass);
    static CRuntimeClass* GetEditorClass();

    // ---- Virtual operations, in slot order (#1 .. #96) ----

    // Cell contents and data-cell painting
    virtual HIMAGELIST GetCellImageList(int col, int row, int* pImage, BOOL bFixed);          // 1
    virtual void DrawCellImage(HIMAGELIST hList, int nImage, CDC* pDC, const RECT& rect);     // 2
    virtual COLORREF GetCellBkColor(int col, int row);                                       // 3
    virtual COLORREF GetCellTextColor(int col, int row);                                     // 4
    virtual int GetCellFont(int col, int row);                                               // 5
    virtual int GetCellImage(int col, int row);                                              // 6
    virtual const char* GetCellText(int col, int row);                                       // 7
    virtual BOOL ValidateCellText(int col, int row, const char* pszText);                    // 8
    virtual void DrawOwnerCell(int col, int row, CDC* pDC, UINT nParts);                     // 9
    virtual void DrawCell(int col, int row, CDC* pDC, UINT nParts);                          // 10

    // Row header and fixed cells
    virtual void RecalcFixedColumns();                                                       // 11
    virtual void GetRowHeaderRect(RECT* pRect);                                              // 12
    virtual int BeginRowHeaderPaint(CDC* pDC);                                               // 13
    virtual void EndPartPaint(CDC* pDC, int nSavedDC);                                       // 14
    virtual void PaintRowHeader(CDC* pDC);                                                   // 15
    virtual int GetFixedCellFont(int fcol, int row);                                         // 16
    virtual int GetFixedCellImage(int fcol, int row);                                        // 17
    virtual const char* GetFixedCellText(int fcol, int row);                                 // 18
    virtual COLORREF GetFixedCellBkColor(int fcol, int row);                                 // 19
    virtual COLORREF GetFixedCellTextColor(int fcol, int row);                               // 20
    virtual void GetFixedCellRect(int fcol, int row, RECT* pRect);                           // 21
    virtual void GetFixedCellPaintRect(int fcol, int row, RECT* pRect);                      // 22
    virtual void GetFixedCellTextRect(int fcol, int row, RECT* pRect);                       // 23
    virtual void DrawOwnerFixedCell(int fcol, int row, CDC* pDC, UINT nParts);               // 24
    virtual void DrawFixedCell(int fcol, int row, CDC* pDC, UINT nParts);                    // 25
    virtual int CalcFixedTitleHeight();                                                      // 26
    virtual int GetFixedColumnWidth(int fcol);                                               // 27
    virtual BOOL SetFixedColumnWidth(int fcol, int nWidth);                                  // 28

    // Corner and title band
    virtual void GetCornerRect(RECT* pRect);                                                 // 29
    virtual void PaintCorner(CDC* pDC);                                                      // 30
    // Ends the corner's paint; the same as EndPartPaint (#14) unless a subclass says otherwise.
    virtual void EndCornerPaint(CDC* pDC, int nSavedDC);                                     // 31
    virtual int BeginCornerPaint(CDC* pDC);                                                  // 32
    virtual void GetFixedTitleRect(int fcol, RECT* pRect);                                   // 33
    virtual void GetFixedTitlePaintRect(int fcol, RECT* pRect);                              // 34
    virtual void DrawFixedTitle(int fcol, CDC* pDC, UINT nParts);                            // 35
    virtual void SetTitleBandHeight(int nHeight, BOOL bRelayout);                            // 36
    virtual int GetTitleBandHeight();                                                        // 37
    virtual void GetCornerTitleBandRect(RECT* pRect);                                        // 38
    virtual void PaintCornerTitleBand(CDC* pDC);                                             // 39
    virtual void PaintTitleBand(CDC* pDC);                                                   // 40
    virtual void GetTitleBandRect(RECT* pRect);                                              // 41

    // Column header and titles
    virtual int CalcColumnHeaderHeight();                                                    // 42
    virtual void GetColumnHeaderRect(RECT* pRect);                                           // 43
    virtual void PaintColumnHeader(CDC* pDC);                                                // 44
    // Ends the column header's paint; the same as EndPartPaint (#14) unless a subclass says otherwise.
    virtual void EndColumnHeaderPaint(CDC* pDC, int nSavedDC);                               // 45
    virtual int BeginColumnHeaderPaint(CDC* pDC);                                            // 46
    virtual void GetColumnTitleRect(int col, RECT* pRect);                                   // 47
    virtual void GetColumnTitlePaintRect(int col, RECT* pRect);                              // 48
    virtual void DrawColumnTitle(int col, CDC* pDC, UINT nParts);                            // 49
    virtual int MeasureTitleText(CDC* pDC, RECT* pRect, const char* pszText, UINT nFormat);  // 50
    virtual int MeasureTitle(const TCellColumnTitle* pTitle, RECT* pRect);                   // 51
    virtual BOOL GetTitleImageSize(SIZE* pSize, int nImage);                                 // 52
    virtual void GetTitleRects(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rcCell,
                               RECT* pImageRect, RECT* pTextRect);                           // 53
    virtual void DrawTitleImage(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rect);  // 54
    virtual void DrawTitleText(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rect);   // 55
    virtual void DrawTitle(const TCellColumnTitle* pTitle, CDC* pDC, const RECT& rect,
                           COLORREF crBk, COLORREF crText, UINT nParts);                     // 56

    // Colours, fonts and the client and non-client painting
    virtual void InitColors();                                                               // 57
    virtual void CreateDefaultFont();                                                        // 58
    virtual int CalcDefaultRowHeight();                                                      // 59
    virtual int BeginCellPaint(CDC* pDC);                                                    // 60
    virtual void EndCellPaint(CDC* pDC, int nSavedDC);                                       // 61
    virtual void PaintCells(CDC* pDC, CRgn* pUpdateRgn);                                     // 62
    virtual int BeginNcPaint(CDC* pDC);                                                      // 63
    virtual void EndNcPaint(CDC* pDC, int nSavedDC);                                         // 64
    virtual void PaintNonClient(CDC* pDC, CRgn* pRgn);                                       // 65

    // In-place editors
    virtual BOOL CreateEditors();                                                            // 66
    virtual BOOL IsOwnEditor(CWnd* pWnd);                                                    // 67
    virtual HBRUSH RefreshEditorBrush();                                                     // 68
    virtual HBRUSH CreateEditorBrush(BOOL bSolid);                                           // 69
    virtual void DeleteEditorBrush();                                                        // 70
    virtual CWnd* GetCellEditor(int col, int row);                                           // 71
    virtual CWnd* GetDefaultEditor(int col, int row);                                        // 72
    virtual void RestoreEditorFocus();                                                       // 73
    virtual void SyncEditor(const TCellState* pOld, const TCellState* pNew);                 // 74
    virtual BOOL HideEditor();                                                               // 75
    virtual void PlaceEditor();                                                              // 76
    virtual void DestroyEditor();                                                            // 77
    virtual void PrepareEditor();                                                            // 78
    virtual void GetEditMask(CString* pMask, CString* pText);                                // 79
    virtual BOOL CommitEdit();                                                               // 80
    virtual BOOL BeginEdit(BOOL bReload);                                                    // 81
    virtual BOOL CanLeaveCell(int col, int row);                                             // 82
    virtual BOOL GetEditModify();                                                            // 83
    virtual void SetEditModify(BOOL bModified);                                              // 84
    virtual void SetEditFont(CFont* pFont, BOOL bRedraw);                                    // 85
    virtual CFont* GetEditFont();                                                            // 86
    virtual void SetEditText(const char* pszText);                                           // 87
    virtual int GetEditText(char* pszBuffer, int nSize);                                     // 88
    virtual void MoveEditor(const RECT& rcCell, const RECT& rcText);                         // 89
    virtual void SelectEditor();                                                             // 90
    virtual LRESULT OnEditErrSpace(WPARAM wParam, LPARAM lParam);                            // 91
    virtual LRESULT OnEditChange(WPARAM wParam, LPARAM lParam);                              // 92
    virtual LRESULT OnEditKillFocus(WPARAM wParam, LPARAM lParam);                           // 93
    virtual LRESULT OnEditSetFocus(WPARAM wParam, LPARAM lParam);                            // 94
    virtual LRESULT OnEditDblClk(WPARAM wParam, LPARAM lParam);                              // 95
    virtual LRESULT OnEditChar(WPARAM wParam, LPARAM lParam);                                // 96

    // ---- Structure ----

    int GetColumnCount() const { return ColumnCount; }
    int GetFixedColumnCount() const { return FixedColumnCount; }
    int GetRowCount() const { return RowCount; }
    // The descriptor (NULL for an invalid index); the grid keeps it.
    const TCellColumn* GetColumn(int col) const;
    const TCellColumn* GetFixedColumn(int fcol) const;
    // The descriptor used when a caller gives none: title "NoName", 10 characters wide.
    static TCellColumn DefaultColumn();

    // Inserts count copies of the records at position at (< 0: append; > ColumnCount fails); no
    // records: one default column. Widths of 0 or less are computed, titles included.
    BOOL InsertColumns(int at, const TCellColumn* pColumns = NULL, int nCount = 1);
    int AddColumn(const TCellColumn* pColumns = NULL, int nCount = 1);       // first index or -1
    // at < 0: the last column; deletes min(count, ColumnCount - at) columns.
    BOOL DeleteColumns(int at, int nCount);
    // width <= 0: the descriptor's positive Width, else the automatic width.
    BOOL SetColumnWidth(int col, int nWidth);
    int GetColumnWidth(int col) const;
    // As for data columns; needs TCLS_ROWHEADER.
    BOOL InsertFixedColumns(int at, const TCellColumn* pColumns = NULL, int nCount = 1);
    int AddFixedColumn(const TCellColumn* pColumns = NULL, int nCount = 1);
    BOOL DeleteFixedColumns(int at, int nCount);

    BOOL InsertRows(int at, int nCount);       // at < 0: append; new rows have no flags
    int AddRows(int nCount);                   // first new index or -1
    BOOL SetRowCount(int nCount);
    BOOL DeleteRows(int at, int nCount);       // at < 0: the last row
    // height -1: CalcDefaultRowHeight; row -1 or a valid row.
    BOOL SetRowHeight(int row, int nHeight);
    int GetRowHeight(int row) const;

    // how: 0 clear, 1 set, 2 toggle; row -1: every row.
    BOOL SelectRow(int row, int nHow);
    BOOL SetRowReadOnly(int row, int nHow);
    BOOL IsRowSelected(int row) const;
    BOOL IsRowReadOnly(int row) const;
    int GetSelectedCount() const { return SelectedCount; }
    int GetNextSelectedRow(int from) const;

    // how: 0 off, 1 on, 2 toggle; edit mode needs TCLS_EDITABLE.
    BOOL SetEditMode(int nHow);
    BOOL IsEditModeOn() const { return EditModeAvailable && EditModeOn; }
    BOOL IsCellReadOnly(int col, int row) const;
    // Returns the previous style. The low word holds the TCLS_ options.
    DWORD SetGridStyle(DWORD dwStyle, BOOL bRelayout);
    DWORD GetGridStyle() const { return Style; }

    // ---- Fonts, colours and images ----

    // Common font dialog: index -1 reuses an equal entry or appends one; a valid index takes the
    // chosen font. -1 on cancel or for another index.
    int ChooseFont(int nIndex);
    int AddFont(const LOGFONT* pLogFont);     // -1 for NULL
    int AddFont(const CSFont* pFont);         // -1 for NULL
    BOOL SetFontFrom(int nIndex, CFont* pSource, BOOL bRelayout);
    BOOL SetColumnFont(int col, int nFont, BOOL bRelayout);
    int GetColumnFont(int col) const;
    int GetFontCount() const { return static_cast<int>(Fonts.GetSize()); }
    CSFont* GetFont(int nIndex) const;
    // Font indexes of the titles and of the fixed cells (any value; an invalid one means none).
    void SetHeaderFont(int nFont) { HeaderFont = nFont; }
    int GetHeaderFont() const { return HeaderFont; }
    void SetFixedFont(int nFont) { FixedFont = nFont; }
    int GetFixedFont() const { return FixedFont; }
    // Text metrics of a font of the table; 18 for the height of an invalid index.
    int GetFontHeight(int nFont) const;

    const TCellColors& GetColors() const { return Colors; }

    // Image lists are not owned. An index of the table is a column's ImageList.
    void SetImageList(int nIndex, HIMAGELIST hList);
    HIMAGELIST GetImageList(int nIndex) const;
    void SetTitleImageList(HIMAGELIST hList) { TitleImageList = hList; }

    // ---- Owner messages ----

    // Sends TCLN_NOTIFY with the code to the notification target when the style has TCLS_NOTIFY
    // (else 0). For TCE_STATECHANGED wParam is the address of the state to report.
    LRESULT Notify(UINT nCode, WPARAM wParam, LPARAM lParam);
    // NULL clears; returns the previous target.
    CWnd* SetNotifyTarget(CWnd* pTarget);
    // The explicit owner, else the parent; NULL when there is none.
    CWnd* GetNotifyOwner() const;

    // ---- State ----

    void GetState(TCellState* pState) const;
    // Copies the current state to old and the proposed one to new; TRUE when new differs and may
    // be applied (always for TCK_CAPTURE).
    BOOL ChangeState(TCellChangeKind nKind, int a, int b, TCellState* pOld, TCellState* pNew, BOOL bAsk);
    BOOL ApplyState(const TCellState* pOld, const TCellState* pNew, BOOL bScroll);

    // ---- Input ----

    // With a window: TCLM_GOTOCELL (bScroll) or TCLM_SETCURRENTCELL and its result; without one a
    // valid cell becomes current directly.
    BOOL MoveToCell(int col, int row, BOOL bScroll);
    // TCLM_SETSCROLLX and TCLM_SETSCROLLY to the cell's position; TRUE when either changed anything.
    BOOL ScrollToCell(int col, int row, BOOL bKeepVisible);
    // Gives the grid the focus unless the grid or one of its children has it.
    void TakeFocus();
    // Drops a WM_KEYDOWN of the grid while another one for the same key waits in the queue.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- Layout and hit testing ----

    void RecalcNcMetrics();
    void RecalcLayout();
    void UpdateLayout(BOOL bFrameChanged);
    // The end of a layout: the update, the editor placed again and TCE_STATECHANGED.
    void FinishLayout();
    void UpdateVisibleRange();
    // External bars stand in for the window's own; NULL: the window's own (or GetScrollBarCtrl).
    void UpdateScrollBars(BOOL bRedraw, CScrollBar* pVertBar = NULL, CScrollBar* pHorzBar = NULL);
    // Sets one bar's range, page and position (pBar NULL: the window's own).
    void SetBarInfo(CScrollBar* pBar, BOOL bVert, SCROLLINFO* pInfo, BOOL bRedraw);
    // The excess of the total over the available size (0: measure the window).
    int GetScrollMaxX(int nAvailable = 0);
    int GetScrollMaxY(int nAvailable = 0);
    int GetColumnPos(int col) const;
    int GetRowPos(int row) const;
    int ColumnFromPos(int x) const;
    int RowFromPos(int y) const;
    int GetTotalWidth() const;
    int GetTotalHeight() const;
    void GetCellRect(int col, int row, RECT* pRect) const;
    void GetCellClientRect(int col, int row, RECT* pRect) const;
    void GetCellWindowRect(int col, int row, RECT* pRect) const;
    void GetCellTextRect(int col, int row, RECT* pRect);
    BOOL GetRowClientRect(int row, RECT* pRect);
    BOOL GetColumnClientRect(int col, RECT* pRect);
    BOOL CellFromPoint(int x, int y, int* pCol, int* pRow) const;
    BOOL CellFromPointAll(int x, int y, int* pCol, int* pRow) const;
    BOOL GetVisibleRange(const RECT* pView, int* pCol1, int* pRow1, int* pCol2, int* pRow2);
    void ScrollOffsetsToShow(int col, int row, int* pX, int* pY, const RECT* pView);
    BOOL GetCurrentCell(int* pCol, int* pRow) const;
    BOOL GetFirstVisibleCell(int* pCol, int* pRow) const;
    BOOL GetLastVisibleCell(int* pCol, int* pRow) const;
    BOOL HitTestNc(int nHitCode, POINT ptScreen, int* pIndex, int* pRow);
    int GetGridExtentX();

    // Layout values in window coordinates (relative to the window rectangle's top-left corner).
    int GetHeaderTop() const;
    int GetClientTop() const;
    int GetCellsLeft() const;
    int GetCellsRight() const;
    int GetCellsBottom() const;
    int GetBorderX() const { return BorderX; }
    int GetBorderY() const { return BorderY; }
    int GetCaptionHeight() const { return CaptionHeight; }
    int GetHeaderHeight() const { return HeaderHeight; }
    int GetRowHeaderWidth() const { return RowHeaderWidth; }

    // ---- Repainting ----

    // nParts 0 invalidates for a later paint; any other value paints at once with that mask.
    BOOL RedrawCell(int col, int row, UINT nParts);
    BOOL RedrawColumn(int col, UINT nParts);
    BOOL RedrawRow(int row, UINT nParts);
    BOOL RedrawFixedCell(int fcol, int row, UINT nParts);
    BOOL RedrawFixedColumn(int fcol, UINT nParts);
    BOOL RedrawFixedRow(int row, UINT nParts);
    BOOL RedrawAll(UINT nParts, BOOL bWithFixed);

    // The body of WM_PAINT: paints the cells of pUpdateRgn (client coordinates) into pDC, whose
    // origin is the client area's top-left corner.
    void PaintClientArea(CDC* pDC, CRgn* pUpdateRgn);
    // The body of WM_NCPAINT: paints the bands of pRgn (window coordinates) into pDC, whose origin
    // is the window's top-left corner.
    void PaintWindowArea(CDC* pDC, CRgn* pRgn);

protected:
    // The colour pair a data cell is painted in: its row's marks, the cursor and the focus decide.
    const TCellColorPair& DataCellColors(int col, int row);

    // Message handlers
    LRESULT OnNcCreate(CREATESTRUCT* pcs);
    LRESULT OnCreate(CREATESTRUCT* pcs);
    LRESULT OnNcCalcSize(BOOL bCalcValidRects, LPARAM lParam);
    LRESULT OnNcHitTest(POINT ptScreen);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnNcPaint(HRGN hRgn);
    LRESULT OnCtlColorEdit(HDC hDC, HWND hWndCtl);
    void OnSysColorChange();
    void OnSetFont(HFONT hFont, BOOL bRedraw);
    LRESULT OnSetRedraw(BOOL bRedraw);
    LRESULT OnAskBefore(UINT message, WPARAM wParam, LPARAM lParam);

    // Command and editor messages
    LRESULT OnStateCommand(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnClipboardMessage(UINT message);
    LRESULT OnEditorMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Keyboard, mouse, scroll bars and focus
    void OnKeyDown(UINT nKey, LPARAM lKeyData);
    void OnCharOrKeyUp(UINT nCode, WPARAM wParam, LPARAM lKeyData);
    void OnLButtonDown(UINT nFlags, LPARAM lPoint);
    void OnNcLButtonDown(UINT nHitCode, POINT ptScreen);
    void OnNcLButtonDblClk(UINT nHitCode, POINT ptScreen);
    void OnNcRButtonDown(UINT nHitCode, POINT ptScreen);
    BOOL OnSetCursor(HWND hWnd, UINT nHitCode, UINT message);
    void OnScroll(BOOL bVertical, UINT nCode, int nPos, HWND hBar);
    void OnSetFocus(HWND hLost);
    void OnKillFocus(HWND hGaining);
    // Header drags: the sizing tracker from a client point; the new size goes out as a command.
    void TrackColumnSize(int index, POINT ptClient, BOOL bFixed);
    void TrackRowSize(int row, POINT ptClient);

    // State engine helpers: kinds 11 and 12 (FALSE: the code changes nothing and ends the
    // engine at once), paging by the distance between the first and last visible positions, and
    // the repaint of ApplyState.
    BOOL ApplyHScrollCode(TCellState* pState, int nCode, int nPos, BOOL* pKeepVisible);
    BOOL ApplyVScrollCode(TCellState* pState, int nCode, int nPos, BOOL* pKeepVisible);
    void PageRows(TCellState* pState, BOOL bDown);
    void PageColumns(TCellState* pState, BOOL bRight);
    void RepaintForState(const TCellState& old, const TCellState& now);
    // ScrollWindow, leaving the grid's own hidden editors (and a hidden PlacedChild) where they are.
    void ScrollCells(int dx, int dy);
    // Puts off hiding the editor until EndEditorHideDeferral, which hides it unless it was shown
    // again meanwhile; FALSE (and nothing to end) inside another deferral.
    BOOL DeferEditorHide();
    void EndEditorHideDeferral();

    // Structure helpers
    int CalcAutoWidth(TCellColumn& column, BOOL bWithTitle, BOOL bFixed);
    BOOL InsertColumnRecords(std::vector<TCellColumn>& columns, std::vector<int>& widths, int at,
                             const TCellColumn* pColumns, int nCount, BOOL bFixed);
    BOOL ChangeRowFlag(int row, int nHow, BYTE flag);
    // Invalidates the cells from a grid x (or y) to the right (bottom), with the header above
    // (to the left of) them.
    void InvalidateFromColumn(int xGrid);
    void InvalidateFromRow(int yGrid);
    void ResetFillers();

    // Layout helpers
    int ColumnPosAt(int i) const;            // table entry, filler included (0..ColumnCount+1)
    int RowPosAt(int i) const;               // likewise for rows (0..RowCount+1)
    int FixedPosAt(int i) const;             // 0..FixedColumnCount
    int PaintColumnFromPos(int x) const;     // search over the entries 0..ColumnCount+1
    int PaintRowFromPos(int y) const;        // search over the entries 0..RowCount+1
    void GetClientSize(int* pcx, int* pcy) const;
    void ApplyTextInset(RECT* pRect, int nFont) const;
    int HitColumnHeader(int x) const;
    int HitRowHeader(int y) const;
    int HitCorner(int x) const;

    // Painting helpers
    void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2);
    void DrawLine(CDC* pDC, COLORREF crColor, int x1, int y1, int x2, int y2);
    void DrawCellFrame(CDC* pDC, const RECT& rc, int col, int row, COLORREF crBk, COLORREF crRowBk,
                       UINT nParts);
    void DrawFixedFrame(CDC* pDC, const RECT& rc, int fcol, int row, COLORREF crBk, UINT nParts);
    void DrawTitleBox(CDC* pDC, const RECT& rc, COLORREF crBk, BOOL bRaised, UINT nParts);
    void DrawCellContents(CDC* pDC, const RECT& rcCell, const TCellColumn& column, int col, int row,
                          BOOL bFixed, COLORREF crBk, COLORREF crText, UINT nParts);
    void SendCustomDraw(int col, int row, CDC* pDC, const RECT& rcCell, UINT nParts, BOOL bFixed);
    BOOL IsEditorCovering(int col, int row) const;
    void IntersectClipDevice(CDC* pDC, const RECT& rcDevice);

    // Editor helpers: a new object of the editor class; a cell that gets an editor (editable and
    // not NoEditor); a message to an editor window (0 without one).
    static CWnd* NewEditorObject();
    BOOL IsCellEditable(int col, int row) const;
    static LRESULT SendToEditor(CWnd* pEditor, UINT message, WPARAM wParam, LPARAM lParam);

    // Owner messages helpers
    HWND GetOwnerHwnd() const;
    HWND GetNotifyTargetHwnd() const;
    LRESULT SendQuery(UINT nCode, TCellQuery* pQuery);
    void InitQuery(TCellQuery* pQuery, int col, int row, int nType, INT_PTR value) const;

    // ---- Data ----

    int ColumnCount;
    int FixedColumnCount;
    int RowCount;
    std::vector<TCellColumn> Columns;        // descriptors of the data columns
    std::vector<TCellColumn> FixedColumns;   // descriptors of the fixed columns
    std::vector<int> ColumnWidths;           // width table of the data columns
    std::vector<int> FixedWidths;            // width table of the fixed columns
    std::vector<int> ColumnPositions;        // ColumnCount + 2 entries, the last one the filler
    std::vector<int> FixedPositions;         // FixedColumnCount + 1 entries
    // Rows share one height, so row position i is i * RowHeight; only the filler entry (the one
    // after RowCount) is stored.
    int RowFillerPos;
    std::vector<BYTE> RowFlags;              // RowCount + 1 entries
    int SelectedCount;
    int RowHeight;
    int DefaultRowHeight;

    CSFontTable Fonts;                       // entry 0: the default font
    int HeaderFont;
    int FixedFont;
    TCellColors Colors;
    std::vector<HIMAGELIST> ImageLists;      // not owned
    HIMAGELIST TitleImageList;               // not owned

    DWORD Style;                             // cached window style
    DWORD ExStyle;                           // cached extended style
    BOOL HasHScroll;
    BOOL HasVScroll;
    BOOL EditModeAvailable;
    BOOL EditModeOn;
    UINT ControlId;
    HWND NotifyTarget;                       // explicit notification target; NULL: the owner

    int BorderX;
    int BorderY;
    int CaptionHeight;
    int TitleBandHeight;
    int HeaderHeight;
    int RowHeaderWidth;
    BOOL DrawHeld;                           // WM_SETREDRAW FALSE is in force
    BOOL LayoutPending;                      // a layout ran while drawing was held; it ends at the release
    BOOL FramePending;                       // and one of them changed the frame

    TCellState State;                        // ExtentX and ExtentY live in the filler entries

    std::unique_ptr<CWnd> Editors[3];        // left, centred and right-aligned own editors
    CWnd* ActiveEditor;                      // not owned: an own editor or the owner's
    HWND PlacedChild;                        // another child that is placed anew whenever it is shown
    BOOL EditorHideDeferred;                 // a move within the page: the editor is hidden only if not shown again
    HWND DeferredHide;                       // the editor whose hiding was put off
    int ScrollBarDepth;                      // UpdateScrollBars entered again from the WM_SIZE it causes
    // The text buffers of the data queries: a text GetCellText (GetFixedCellText) returns stays
    // valid until this grid's next query of the same kind.
    char CellTextBuffer[TCL_TEXTBUFFER];
    char FixedTextBuffer[TCL_TEXTBUFFER];
    CPen GridPen;                            // the grid-line pen while cells are painted
    CBrush EditorBrush;
};
