// TTableGrid: the TCell with typed table columns whose values come from its parent by message.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <vector>

#include "framework/base/CString.h"
#include "framework/base/CUIntArray.h"
#include "grid/TCell.h"
#include "tablegrid/ITableWidthStore.h"
#include "tablegrid/TTableCombo.h"
#include "tablegrid/TTableProtocol.h"
#include "tablegrid/TTableValues.h"
#include "tablegrid/ZTitleTip.h"

class CFont;

// One entry of a column's value list.
struct TValueItem {
    int value;               // the value the entry stands for; TG_FALLBACK: the fallback entry (last only)
    char key;                // hot key that picks the entry
    CString text;            // text shown for the value
    HIMAGELIST imageList;    // image list of the entry's image; not owned
    int image;               // image index
    COLORREF background;     // cell background for this value; (COLORREF)-1 = none
    COLORREF textColor;      // cell text colour for this value; (COLORREF)-1 = none

    TValueItem()
        : value(0), key(0), imageList(NULL), image(0), background(static_cast<COLORREF>(-1)),
          textColor(static_cast<COLORREF>(-1))
    {
    }
};

// The descriptor of one table column.
struct TColumnDesc {
    BYTE defined;            // 1 once SetColumnOptions has run for the column
    int radix;               // number base of the integer types; 0 is read as 10 and stored back
    int digits;              // display width in characters; 0 = natural width
    char fill;               // character that pads to the digits width
    int decimals;            // implied decimal places of integer values
    char editMask[40];       // mask specification handed to the in-place editor
    char maskTemplate[40];   // default text handed with the mask
    UINT options;            // TCO_ bits
    int type;                // column type (TGT_)
    CString groupCaption;    // caption above this and the following columns (TCO_GROUP)
    short groupLink;         // TCO_GROUP: last column under the caption; TCO_INGROUP: the caption's column
    short captionHeight;     // height of the group caption in pixels
    std::vector<TValueItem> values;   // the value list

    TColumnDesc();
    // The value format of the conversions.
    TValueFormat Format() const;
};

// The row drag, Alt marking or row-header press of one grid.
struct TTableDrag {
    POINT start;             // where the press was (screen)
    POINT last;              // the mouse position last seen (screen)
    int row;                 // the row dragged
    int target;              // a row, TGDT_AFTERLAST or TGDT_NONE; Alt marking: the marked cell, row << 16 | column
    int scrollStep;          // rows per auto-scroll tick, negative upwards; 0 none
    INT_PTR timer;           // the auto-scroll timer; -1 none
    HCURSOR dropCursor;      // shown while a drop is possible (a system cursor, loaded at the first drag)
    HCURSOR noDropCursor;    // shown while it is not
    HCURSOR savedCursor;     // the cursor before the drag, put back at its end
    int pressedRow;          // the row pressed in the row header; -1 none
    POINT anchor;            // the cell Alt marking started from (column, row)

    TTableDrag();
};

// The list edit open in one grid.
struct TTableListEdit {
    int openValue;           // the cell's value when the list opened (changes as picks are stored)
    BOOL widthPending;       // the drop-down list still has to be narrowed to its items

    TTableListEdit() : openValue(0), widthPending(FALSE) {}
};

// The owner numbers columns 0..n-1 in the order of AddTableColumn (table columns). A table column
// is shown as one of TCell's data columns or, with TCO_FIXED, as a fixed column of the row header;
// three maps translate between the numberings. TCell's virtual operations keep TCell's numbering.
class TTableGrid : public TCell
{
public:
    TTableGrid();
    ~TTableGrid() override;

    // Creates the TCell window (style bits 0x000F and 0x0800 cleared) and applies the style
    // composition.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Columns and set-up ----

    void ApplyStyle(DWORD dwStyle, BOOL bCompose);
    // Appends a table column; returns its number, -1 when the grid holds TG_MAXCOLUMNS already.
    int AddTableColumn(const char* pszTitle, int nType, BOOL bEditable, int nWidth, BOOL bWidthInPixels,
                       CFont* pFont, UINT nOptions);
    // Ends column set-up: title tip, list editor, placeholder fixed column (mode 2), rows. With a
    // key and a store the widths saved under the key are applied (else the columns are fitted),
    // and saved there when the window is destroyed; the store must outlive the window.
    void SetupColumns(int nRowCount, int nMode, const char* pszKey = NULL, ITableWidthStore* pStore = NULL);
    int GetTableColumnCount() const;
    // At most TG_MAXROWS rows: the cell address holds 24 bits of row.
    void SetTableRowCount(int nCount);
    int GetTableColumnWidth(int col);
    void SetTableColumnWidth(int col, int nWidth, BOOL bPixels, BOOL bOnlyIfChanged);
    void SetColumnAlignment(int col, int nTextFormat, int nTitleLayout);
    void SetColumnOptions(int col, UINT nOptions);
    UINT GetColumnOptions(int col) const;

    // The format fields and value lists of a column (table column; FALSE for an invalid one).
    BOOL SetColumnFormat(int col, int nRadix, int nDigits, char cFill, int nDecimals);
    BOOL SetColumnEditMask(int col, const char* pszMask, const char* pszTemplate);
    BOOL AddValueItem(int col, const TValueItem& item);
    BOOL RemoveValueItems(int col);
    const TColumnDesc* GetColumnDesc(int col) const;
    // Item colours: the value-list entry of a cell's value gives its colours (TCO_ITEMCOLORS columns).
    void SetItemColors(BOOL bOn) { ItemColors = bOn ? 1 : 0; }

    // ---- Fonts, options, current cell ----

    CFont* SetGridFont(CFont* pFont, int nWhich, BOOL bRedraw);
    void RecalcRowHeight();
    void SetOption(UINT nBits, BOOL bOn);
    UINT GetOptions() const { return Options; }
    int GetCurrentRow() const;
    void SetCurrentRow(int row);
    void SetCurrentColumn(int col);
    void GoToCell(int col, int row);
    void ReloadEditor();
    CWnd* GetCurrentEditor();
    void RedrawTableCell(int row, int col);
    BOOL HitTest(int x, int y, int* pCol, int* pRow);
    int RowFromPoint(int x, int y);
    void GetCellScreenRect(RECT* pRect, int col, int row);
    void GetEditorRect(RECT* pRect);
    BOOL CommitEditor();

    // ---- Editing (list editor, toggles, owner edits) ----

    // key: a character typed on the cell, 0 for a double-click.
    BOOL TryStartEdit(int col, int row, int nKey);
    // key 1 attaches the list without dropping it down, 2 only refreshes its content, other keys up
    // to 2 and Space drop it down, other keys pick the entry with that hot key.
    BOOL OpenListEditor(int col, int row, int nKey);
    void CloseList();
    void DrawListItem(DRAWITEMSTRUCT* pItem);
    TTableEditState GetEditState() const { return EditState; }

    // ---- Column fitting and group captions ----

    // rows: rows measured from the first visible one (-1: 30); flags 0x01 title, 0x08 visible rows,
    // 0x20 contents width when nothing changes. Returns the new width.
    int AutoFitColumn(int col, UINT nFlags, int nRows = -1);
    // flags as above, and 0x02 nothing after restored widths, 0x04 no sharing of spare width.
    void AutoFitColumns(UINT nFlags, int nRows = -1);
    // Puts the caption over the data columns col..last (table columns); FALSE for invalid ones.
    BOOL SetColumnGroup(int col, const char* pszCaption, int nLast);

    // ---- Saved column widths ----

    // TRUE when the saved widths covered every column and were applied.
    BOOL LoadColumnWidths();
    void SaveColumnWidths();

    // ---- Mouse behaviours ----

    void MouseMove(POINT ptClient, UINT nFlags);
    void EndDrag();
    void CancelDrag();
    void DrawDropIndicator(int row);
    // The tool under a client point (cell or header); -1 for none. pInfo may be NULL.
    virtual INT_PTR OnToolHitTest(POINT point, TOOLINFOA* pInfo);

    // ---- Cell values ----

    // col: a data column (bFixed FALSE) or fixed column (bFixed TRUE).
    int GetCellInt(int col, int row, BOOL bFixed);
    BOOL SetCellValue(int col, int row, int nValue);
    const char* FormatCell(int col, int row, BOOL bFixed);
    // The text may be rewritten in place; it needs room for the column's decimals.
    BOOL ParseCell(int col, int row, char* pszText);
    const char* GetCellTextAt(int col, int row);
    void SetHighlight(BOOL bOn, const RECT* pRange);
    BOOL NextColumn(int* pCol);
    void RefreshGrid(BOOL bFull);

    // ---- The maps ----

    // Table column of a data column (-1 outside the map), of a fixed column (-1 for the placeholder).
    int DataToTable(int col) const;
    int FixedToTable(int fcol) const;
    // Grid index of a table column: a data column (>= 0) or the one's complement of a fixed column;
    // 0x7FFFFFFF for an invalid table column.
    int TableToGrid(int col) const;

    // ---- TCell's virtual operations ----

    HIMAGELIST GetCellImageList(int col, int row, int* pImage, BOOL bFixed) override;      // 1
    void DrawCellImage(HIMAGELIST hList, int nImage, CDC* pDC, const RECT& rect) override;  // 2
    COLORREF GetCellBkColor(int col, int row) override;                                     // 3
    COLORREF GetCellTextColor(int col, int row) override;                                   // 4
    int GetCellFont(int col, int row) override;                                             // 5
    const char* GetCellText(int col, int row) override;                                     // 7
    BOOL ValidateCellText(int col, int row, const char* pszText) override;                  // 8
    void DrawOwnerCell(int col, int row, CDC* pDC, UINT nParts) override;                   // 9
    int BeginRowHeaderPaint(CDC* pDC) override;                                             // 13
    const char* GetFixedCellText(int fcol, int row) override;                               // 18
    COLORREF GetFixedCellBkColor(int fcol, int row) override;                               // 19
    COLORREF GetFixedCellTextColor(int fcol, int row) override;                             // 20
    void DrawOwnerFixedCell(int fcol, int row, CDC* pDC, UINT nParts) override;             // 24
    int BeginCornerPaint(CDC* pDC) override;                                                // 32
    int BeginColumnHeaderPaint(CDC* pDC) override;                                          // 46
    int CalcColumnHeaderHeight() override;                                                  // 42
    void DrawColumnTitle(int col, CDC* pDC, UINT nParts) override;                          // 49
    void InitColors() override;                                                             // 57
    int BeginCellPaint(CDC* pDC) override;                                                  // 60
    void PaintCells(CDC* pDC, CRgn* pUpdateRgn) override;                                   // 62
    int BeginNcPaint(CDC* pDC) override;                                                    // 63
    void PaintNonClient(CDC* pDC, CRgn* pRgn) override;                                     // 65
    CWnd* GetCellEditor(int col, int row) override;                                         // 71
    void SyncEditor(const TCellState* pOld, const TCellState* pNew) override;               // 74
    BOOL HideEditor() override;                                                             // 75
    void PlaceEditor() override;                                                            // 76
    void GetEditMask(CString* pMask, CString* pText) override;                              // 79
    // TCell's commit reads at most 4095 characters; the table grid stores the editor's whole text.
    BOOL CommitEdit() override;                                                             // 80
    // A Unicode editor gets the cell's ANSI text converted exactly.
    void SetEditText(const char* pszText) override;                                         // 87
    LRESULT OnEditChange(WPARAM wParam, LPARAM lParam) override;                            // 92
    LRESULT OnEditKillFocus(WPARAM wParam, LPARAM lParam) override;                         // 93
    LRESULT OnEditDblClk(WPARAM wParam, LPARAM lParam) override;                            // 95
    LRESULT OnEditChar(WPARAM wParam, LPARAM lParam) override;                              // 96

    // ---- The table grid's own virtual operations ----

    virtual void RefreshScrollBars(BOOL bRedraw);
    virtual LRESULT SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);
    virtual const void* QueryCellData(int col, int row);
    virtual LRESULT StoreCellData(TGridChange* pChange);
    virtual int QueryEditKind(int col, int row);
    virtual BOOL RequestEdit(TGridChange* pChange);
    virtual const char* QueryToolTip(LPARAM lAddress);
    virtual void PrepareDC(CDC* pDC);
    virtual BOOL QueryCellColor(int col, int row, TGridColorRequest* pRequest);
    virtual BOOL ForwardInput();

    TTableCombo& GetListEditor() { return ListEditor; }
    ZTitleTip& GetTitleTip() { return TitleTip; }
    UINT GetStateFlags() const { return StateFlags; }
    const TTableDrag& GetDrag() const { return Drag; }

protected:
    // Reads the active editor's whole text and stores it through ValidateCellText; on success the
    // modify flag is cleared. A Unicode editor's text that the ANSI code page cannot hold is not
    // stored: the owner gets TGN_TEXTNOTSTORED and the editor keeps the text, modified.
    BOOL StoreEditorText();
    // Fills the change record: table column, row, the active editor's window, code, leftover, value 0.
    void FillChange(int tcol, int row, INT_PTR text, int leftover);
    // The descriptor of a table column, or of a data / fixed column; NULL when it has none.
    TColumnDesc* Desc(int tcol);
    const TColumnDesc* Desc(int tcol) const;
    TColumnDesc* DescOf(int col, BOOL bFixed);
    // The value-list entry for a value (the fallback entry when nothing matches and it is last).
    static const TValueItem* FindValueItem(const TColumnDesc& desc, int nValue);
    void SendCommand(UINT nCode);
    // One step of the colour precedence; FALSE: the next step decides.
    BOOL PickCellColor(int col, int row, BOOL bText, COLORREF* pColor);
    // The owner's colour for a row-header cell (with TGO_CMD_ROWHEADERCOLORS); FALSE: the fixed colours.
    BOOL PickFixedCellColor(int fcol, int row, BOOL bText, COLORREF* pColor);
    void DrawOwnerContent(int col, int row, BOOL bFixed, CDC* pDC, const RECT& rc);
    LRESULT OnSetColumnFont(HFONT hFont, LPARAM lParam);
    // Mouse movement without a drag: the title tip over a cell whose text does not fit.
    void ShowTitleTipAt(int x, int y);
    // The message handlers of the editing and mouse behaviours: TRUE when the message was handled,
    // with its result.
    BOOL OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    void OnGridKeyDown(UINT nKey, LPARAM lKeyData);
    void OnGridChar(UINT nChar, LPARAM lKeyData);
    LRESULT OnEditorKeyDown(UINT nKey);
    // With TGO_FORWARDKEYS, an editor's key-down or character goes to the owner as WM_NOTIFY with a
    // TGridInput (not Enter when Enter moves); FALSE when it was not sent, else the owner's answer.
    BOOL ForwardEditorInput(UINT message, WPARAM wParam, LRESULT* pAnswer);
    void OnGridDblClk(UINT nFlags, POINT pt);
    LRESULT OnListBegin(int col, int row);
    LRESULT OnListEnd();
    void OnListCommand(UINT nCode);
    LRESULT OnMeasureItem(UINT nId, MEASUREITEMSTRUCT* pItem);
    void OnPressCells(UINT nFlags, LPARAM lPoint);
    void OnPressHeaders(UINT nHitCode, POINT ptScreen);
    LRESULT OnReleaseHeaders(UINT nHitCode, POINT ptScreen, BOOL bForward);
    void OnHeaderDblClk(UINT nHitCode, POINT ptScreen);
    void OnRightPress(UINT nFlags, LPARAM lPoint);
    void OnAutoScroll(UINT_PTR nId);
    LRESULT OnNeedToolText(NMHDR* pHeader);
    void EnableToolTips(BOOL bOn);
    void RelayToolTip(const MSG& msg);
    // The width AutoFitColumn gives, without applying it (0 for an invalid column).
    int FitColumnWidth(int col, UINT nFlags, int nRows);
    void DrawTitleBlock(CDC* pDC, const RECT& rc, const TCellColumnTitle& title, UINT nParts);
    // The descriptor of the group leader over a table column (itself with TCO_GROUP), or NULL.
    const TColumnDesc* GroupLeaderOf(int col) const;
    void MoveColumnToFixed(int tcol);
    void MoveColumnToData(int tcol);

    BYTE OwnerColors;                 // nonzero: colours are first asked of the owner
    BYTE RowHeaderColors;             // nonzero: the row header's cells ask the owner for their colours
    int ItemColors;                   // nonzero: colours from the value-list entries
    ZTitleTip TitleTip;
    TGridChange Change;
    int StyleApplied;
    TTableEditState EditState;
    int EditRow;
    int EditColumn;
    int MaskColumn;
    int Busy;
    CString WidthKey;
    ITableWidthStore* WidthStore;     // not owned; NULL: no widths are kept
    UINT Options;                     // TGO_ bits
    std::vector<TColumnDesc> Descriptors;
    TTableCombo ListEditor;
    UINT StateFlags;                  // TGSF_ bits
    int ListColumn;
    CUIntArray DataToTableMap;
    CUIntArray FixedToTableMap;
    CUIntArray TableToGridMap;
    RECT Highlight;
    HWND ToolTip;                     // the tooltip control while tooltips are on; destroyed with the grid
    INT_PTR LastTool;                 // the tool the tooltip shows (-1 none)
    TTableDrag Drag;
    TTableListEdit ListEdit;
};
