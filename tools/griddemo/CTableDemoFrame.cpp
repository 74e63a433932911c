// CTableDemoFrame: the table demo's window: the columns of every kind, values from arrays, edits stored back.
#include "CTableDemoFrame.h"

#include <stdio.h>
#include <string.h>

#include "DemoWindow.h"

namespace {

// Serves a table grid from one array or map per column. OnCreate builds the columns, their value
// items and the Note editor; after that the grid drives everything through messages, which
// WindowProc hands to the handlers for values, edits, row moves and tooltips. The grid speaks of
// shown rows, while the data stays in its original order, so handlers translate through m_order
// with DataRow. DataRow does not check its index, so OnGetData, OnSetData and OnEditRequest test
// the range first.
const UINT kGridId = 100;
const UINT kNoteEditorId = 101;
const int kNoteMaxChars = 60;

// These are the grid's column indexes, so the order must match the AddTableColumn calls in
// OnCreate and the titles in kTitles.
enum { colNumber, colText, colNote, colCount, colHex, colPrice, colColor, colState, colDone, colPriority, colLevel };

const char* const kTitles[] = {"#", "Text", "Note", "Count", "Flags (hex)", "Price", "Colour", "State", "Done", "Priority", "Level"};
const int kTitleCount = static_cast<int>(sizeof(kTitles) / sizeof(kTitles[0]));
const char* const kPriorities[] = {"low", "medium", "high"};
const char* const kLevels[] = {"one", "two", "three", "four"};

const char* const kStateNames[] = {"open", "pending", "done"};
// Runs parallel to kStateNames: entry i colours image i, which OnCreate attaches to state value i.
const COLORREF kStateColors[] = {RGB(220, 40, 40), RGB(230, 180, 0), RGB(40, 170, 60)};

} // namespace

// With nRows 0 the arrays stay empty and OnGetData answers NULL for any row.
CTableDemoFrame::CTableDemoFrame(int nRows)
    : m_nRows(nRows), m_hImages(NULL), m_nNumber(0), m_crColor(0)
{
    m_szText[0] = '\0';
    m_szTip[0] = '\0';
    m_counts.resize(nRows);
    m_done.resize(nRows);
    m_priority.resize(nRows);
    m_level.resize(nRows);
    m_order.resize(nRows);
    m_flags.resize(nRows);
    m_prices.resize(nRows);
    m_states.resize(nRows);
    for (int r = 0; r < nRows; r++) {
        m_counts[r] = (r * 37) % 100000;
        // The product is unsigned and wraps at 32 bits: row 1 gives 9E3779B1 and row 2 gives
        // 3C6EF362.
        m_flags[r] = static_cast<DWORD>(r) * 2654435761u;
        m_prices[r] = (r * 113) % 1000000 - 5000;
        m_states[r] = static_cast<BYTE>(r % 4);   // 3 has no entry: the fallback shows
        m_done[r] = static_cast<BYTE>(r % 3 == 0);
        m_priority[r] = static_cast<BYTE>(r % 3);
        m_level[r] = static_cast<BYTE>(r % 4);
        // Starts as the identity: shown row r is data row r until OnMoveRow changes it.
        m_order[r] = r;
    }
}

CTableDemoFrame::~CTableDemoFrame()
{
    // The frame owns the image list; it is NULL if OnCreate never got as far as making it or if
    // making it failed.
    if (m_hImages != NULL)
        ImageList_Destroy(m_hImages);
}

BOOL CTableDemoFrame::CreateFrame()
{
    return CreateDemoWindow(*this, "Table grid demo", m_nRows, 900);
}

LRESULT CTableDemoFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        m_grid.SetFocus();
        return 0;
    case TGN_GETDATA:
        // The answer is an address, not a value, so it must point at something that outlives the
        // handler.
        return reinterpret_cast<LRESULT>(OnGetData(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam)));
    case TGN_SETDATA:
        return OnSetData(reinterpret_cast<const TGridChange*>(lParam));
    case TGN_GETEDITKIND:
        return OnGetEditKind(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam));
    case TGN_EDITREQUEST:
        return OnEditRequest(reinterpret_cast<const TGridChange*>(lParam));
    case TGN_MOVEROW:
        OnMoveRow(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case TGN_GETTOOLTIP:
        return reinterpret_cast<LRESULT>(OnToolTip(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam)));
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Draws one filled circle per state colour. The list has no mask, so the white around the circle
// belongs to the image.
HIMAGELIST CTableDemoFrame::MakeStateImages()
{
    HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
    if (hList == NULL)
        return NULL;
    HDC hScreen = ::GetDC(NULL);
    for (COLORREF c : kStateColors) {
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        RECT rc = {0, 0, 16, 16};
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HBRUSH hBrush = ::CreateSolidBrush(c);
        HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        ::Ellipse(hDC, 2, 2, 14, 14);
        ::SelectObject(hDC, hOldBrush);
        ::DeleteObject(hBrush);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        // The bitmap must be out of its DC before it is added. The list copies the pixels, so the
        // bitmap can be deleted straight away.
        ImageList_Add(hList, hBitmap, NULL);
        ::DeleteObject(hBitmap);
    }
    ::ReleaseDC(NULL, hScreen);
    return hList;
}

LRESULT CTableDemoFrame::OnCreate()
{
    // Returning -1 from WM_CREATE makes the window creation fail, here and at the later exits.
    if (Default() == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_grid.Create(0, rc, this, kGridId))
        return -1;
    m_grid.AddTableColumn("#", TGT_INT, FALSE, 9, FALSE, NULL, TCO_FIXED | TCO_ALIGNRIGHT);
    m_grid.AddTableColumn("Text", TGT_TEXT, TRUE, 18, FALSE, NULL, TCO_ALIGNLEFT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Note", TGT_TEXT, TRUE, 16, FALSE, NULL, TCO_ALIGNLEFT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Count", TGT_INT, TRUE, 8, FALSE, NULL, TCO_ALIGNRIGHT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Flags (hex)", TGT_DWORD, TRUE, 10, FALSE, NULL, TCO_ALIGNRIGHT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Price", TGT_INT, TRUE, 10, FALSE, NULL, TCO_ALIGNRIGHT | TCO_TITLECENTER | TCO_SIGN);
    m_grid.AddTableColumn("Colour", TGT_COLOR, FALSE, 60, TRUE, NULL, TCO_ALIGNCENTER | TCO_TITLECENTER | TCO_FIXEDWIDTH);
    m_grid.AddTableColumn("State", TGT_BYTE, TRUE, 10, FALSE, NULL,
                          TCO_ALIGNLEFT | TCO_TITLECENTER | TCO_LISTEDIT | TCO_LISTIMAGE | TCO_LOOKUP);
    m_grid.AddTableColumn("Done", TGT_TEXT, TRUE, 5, FALSE, NULL, TCO_ALIGNCENTER | TCO_TITLECENTER);
    m_grid.AddTableColumn("Priority", TGT_BYTE, TRUE, 8, FALSE, NULL,
                          TCO_ALIGNLEFT | TCO_TITLECENTER | TCO_LISTEDIT | TCO_LOOKUP | TCO_LISTEDITOR);
    m_grid.AddTableColumn("Level", TGT_BYTE, TRUE, 6, FALSE, NULL,
                          TCO_ALIGNLEFT | TCO_TITLECENTER | TCO_LISTEDIT | TCO_LOOKUP | TCO_CYCLE);
    m_grid.SetColumnFormat(colCount, 10, 6, '0', 0);
    // Eight hexadecimal digits with zero fill show a whole DWORD, so a value of 1 reads 00000001.
    m_grid.SetColumnFormat(colHex, 16, 8, '0', 0);
    // The price is stored as a whole number with two implied decimals: row 0 holds -5000, which
    // stands for -50.00.
    m_grid.SetColumnFormat(colPrice, 10, 0, '0', 2);
    m_hImages = MakeStateImages();
    for (int i = 0; i < 3; i++) {
        TValueItem item;
        item.value = i;
        item.text = kStateNames[i];
        item.imageList = m_hImages;
        item.image = i;
        m_grid.AddValueItem(colState, item);
    }
    // Covers stored states without an item of their own, such as the 3 that the constructor gives
    // every fourth row.
    TValueItem fallback;
    fallback.value = TG_FALLBACK;
    fallback.text = "(unknown)";
    m_grid.AddValueItem(colState, fallback);
    for (int i = 0; i < 3; i++) {
        TValueItem item;
        item.value = i;
        // The hot key is the first letter of the text, so the priority names need different
        // initials.
        item.key = kPriorities[i][0];
        item.text = kPriorities[i];
        m_grid.AddValueItem(colPriority, item);
    }
    for (int i = 0; i < 4; i++) {
        TValueItem item;
        item.value = i;
        item.text = kLevels[i];
        m_grid.AddValueItem(colLevel, item);
    }
    // The caption spans Count to Price, so the hexadecimal column between them falls under it too.
    m_grid.SetColumnGroup(colCount, "Numbers", colPrice);
    m_grid.SetOption(TGO_MOVEROWS, TRUE);
    m_grid.SetOption(TGO_CMD_TOOLTIPS, TRUE);
    // The widths the user left are kept beside the program; without them the columns are fitted.
    char szIni[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, szIni, MAX_PATH);
    // A length of 0 means failure and MAX_PATH a cut-off path; in both cases the file in the
    // current directory is used.
    char* pSlash = n > 0 && n < MAX_PATH ? strrchr(szIni, '\\') : NULL;
    if (pSlash != NULL)
        strcpy(pSlash + 1, "tabledemo.ini");
    else
        strcpy(szIni, ".\\tabledemo.ini");
    // Must be set before SetupColumns, which is given the address of this store.
    m_widths = TProfileWidthStore(NULL, szIni);
    m_grid.SetupColumns(m_nRows, 4, "tabledemo", &m_widths);
    // Comes after the grid's creation because the editor is a child window of the grid.
    if (!m_noteEditor.CreateEditor(&m_grid, kNoteEditorId, kNoteMaxChars))
        return -1;
    m_grid.ShowWindow(SW_SHOW);
    return 0;
}

void CTableDemoFrame::OnSize(int cx, int cy)
{
    if (m_grid.m_hWnd != NULL)
        m_grid.MoveWindow(0, 0, cx, cy);
}

// Returns the address of a value in the column's own type: int, DWORD, BYTE, COLORREF or a string.
// Values made on request sit in a single member per column, so the next request for that column
// overwrites the last one.
const void* CTableDemoFrame::OnGetData(int col, int row)
{
    if (row < 0 || row >= m_nRows)
        return NULL;
    switch (col) {
    case colNumber:
        // Uses the shown row, not the data row, so the numbers stay in sequence after rows are
        // moved.
        m_nNumber = row + 1;
        return &m_nNumber;
    case colText: {
        std::map<int, std::string>::const_iterator found = m_texts.find(DataRow(row));
        if (found != m_texts.end())
            return found->second.c_str();
        snprintf(m_szText, sizeof(m_szText), "Item %d", DataRow(row) + 1);
        return m_szText;
    }
    case colNote: {
        std::map<int, std::string>::const_iterator found = m_notes.find(DataRow(row));
        return found != m_notes.end() ? found->second.c_str() : "";
    }
    case colCount:
        return &m_counts[DataRow(row)];
    case colHex:
        return &m_flags[DataRow(row)];
    case colPrice:
        return &m_prices[DataRow(row)];
    case colColor: {
        int r = DataRow(row);
        std::map<int, COLORREF>::const_iterator found = m_colors.find(r);
        // Computed from the data row, so a moved row keeps its colour: data row 7 gives RGB(24,
        // 178, 146).
        m_crColor = found != m_colors.end() ? found->second
                                            : RGB((r * 40) % 256, (r * 90 + 60) % 256, (r * 150 + 120) % 256);
        return &m_crColor;
    }
    case colState:
        return &m_states[DataRow(row)];
    case colDone:
        return m_done[DataRow(row)] ? "yes" : "no";
    case colPriority:
        return &m_priority[DataRow(row)];
    case colLevel:
        return &m_level[DataRow(row)];
    default:
        return NULL;
    }
}

// Returns 1 when the edit is stored and 0 when it is refused. Storing by data row keeps an edit
// with its row when that row is moved later.
LRESULT CTableDemoFrame::OnSetData(const TGridChange* pChange)
{
    if (pChange->row < 0 || pChange->row >= m_nRows)
        return 0;
    int row = DataRow(pChange->row);
    switch (pChange->column) {
    case colText:
        // A text starting with '!' is refused, to show a refused edit.
        if (pChange->value.psz == NULL || pChange->value.psz[0] == '!')
            return 0;
        // An empty text is stored as well, and OnGetData then shows it instead of falling back to
        // "Item N".
        m_texts[row] = pChange->value.psz;
        return 1;
    case colNote:
        if (pChange->value.psz == NULL)
            return 0;
        // An empty note needs no entry, since OnGetData answers "" for a row without one.
        if (pChange->value.psz[0] == '\0')
            m_notes.erase(row);
        else
            m_notes[row] = pChange->value.psz;
        return 1;
    case colCount:
        m_counts[row] = pChange->value.i;
        return 1;
    case colHex:
        // The 32 bits travel in a signed field: FFFFFFFF arrives as -1 and the cast restores it.
        m_flags[row] = static_cast<DWORD>(pChange->value.i);
        return 1;
    case colPrice:
        m_prices[row] = pChange->value.i;
        return 1;
    case colState:
        m_states[row] = static_cast<BYTE>(pChange->value.c);
        return 1;
    case colPriority:
        m_priority[row] = static_cast<BYTE>(pChange->value.c);
        return 1;
    case colLevel:
        m_level[row] = static_cast<BYTE>(pChange->value.c);
        return 1;
    case colDone:
        return 1;   // the end of a toggle: the flag changed when it was asked
    default:
        return 0;
    }
}

// The kind depends on the column alone. TGE_OWNER and TGE_TOGGLE are the two kinds whose requests
// OnEditRequest then answers.
int CTableDemoFrame::OnGetEditKind(int col, int row)
{
    if (col == colDone)
        return TGE_TOGGLE;
    if (col == colNote)
        return TGE_OWNER;
    return col == colNumber || col == colColor ? TGE_READONLY : TGE_EDIT;
}

// The low word of text says what is asked. The result is the editor's address for a Note cell, 1
// for an accepted toggle and 0 for anything else.
LRESULT CTableDemoFrame::OnEditRequest(const TGridChange* pChange)
{
    // The Note cells are edited in the frame's own editor.
    if (pChange->column == colNote && (pChange->text & 0xFFFF) == TGCH_EDITOR)
        return reinterpret_cast<LRESULT>(&m_noteEditor);
    // A toggle of the Done flag: accepted, the cell shows the new value at once.
    if (pChange->column != colDone || (pChange->text & 0xFFFF) != TGCH_VALUE || pChange->row < 0 ||
        pChange->row >= m_nRows)
        return 0;
    BYTE& done = m_done[static_cast<size_t>(DataRow(pChange->row))];
    // Flipped before the redraw, which has to find the new value. OnSetData must not flip it
    // again, or the toggle would be undone.
    done = done ? 0 : 1;
    m_grid.RedrawTableCell(pChange->row, colDone);
    return 1;
}

// Moves a shown row to just before target, or to the end when target is -1. Only m_order changes;
// the arrays and the maps keyed by data row stay as they are.
void CTableDemoFrame::OnMoveRow(int target, int row)
{
    if (row < 0 || row >= m_nRows || target < -1 || target >= m_nRows)
        return;
    int moved = m_order[static_cast<size_t>(row)];
    m_order.erase(m_order.begin() + row);
    // Erasing the row shifts later ones up by one, so a target below it drops by one. With five
    // rows, moving row 1 to target 4 gives at = 3 and the order 0 2 3 1 4; moving row 3 to target
    // 1 needs no correction.
    int at = target == -1 ? m_nRows - 1 : (target > row ? target - 1 : target);
    m_order.insert(m_order.begin() + at, moved);
    // The current row follows the moved row to its new place.
    m_grid.SetCurrentRow(at);
    m_grid.RefreshGrid(FALSE);
}

// The text lives in m_szTip and lasts until the next request. The item number is the one in the #
// column, so after a move it can differ from the "Item N" in the Text column.
const char* CTableDemoFrame::OnToolTip(int col, int row)
{
    if (row == 0xFFFFFF || row == 0xFFFFFE)
        snprintf(m_szTip, sizeof(m_szTip), "%s: double-click the edge to fit", col < kTitleCount ? kTitles[col] : "");
    else
        snprintf(m_szTip, sizeof(m_szTip), "%s of item %d", col < kTitleCount ? kTitles[col] : "", row + 1);
    return m_szTip;
}

// Deletes nothing: the frame is a local variable of WinMain.
void CTableDemoFrame::PostNcDestroy()
{
}
