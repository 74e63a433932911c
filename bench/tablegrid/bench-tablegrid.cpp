// bench-tablegrid: a full repaint of a 1024x768 TTableGrid with the dictionary view's three columns
// against a TCell with the same three columns whose owner answers the text queries directly, both
// measured in the same run, alternately, for 100 and 10,000,000 rows. Prints the times and their ratio.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CRgn.h"
#include "grid/TCell.h"
#include "tablegrid/TTableGrid.h"
#include "../BenchSupport.h"

namespace {

using bench::Best;
using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowMs(); }

// The texts both owners hand out: a pool the rows cycle through, as a dictionary's arrays would.
std::vector<std::string> g_sources, g_translations;

const char* Source(int row)
{
    return g_sources[static_cast<size_t>(row) % g_sources.size()].c_str();
}

const char* Translation(int row)
{
    return g_translations[static_cast<size_t>(row) % g_translations.size()].c_str();
}

// The parent of both grids: the TCell's text queries are answered into the grid's buffer, the
// table grid's value requests with a pointer to the value.
class CBenchOwner : public CWnd
{
public:
    int m_nNumber = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case TCLN_QUERY: {
            TCellQuery* pQuery = reinterpret_cast<TCellQuery*>(lParam);
            char* pBuffer = reinterpret_cast<char*>(pQuery->value);
            if (wParam == TCQ_FIXEDTEXT)
                snprintf(pBuffer, TCL_TEXTBUFFER, "%d", pQuery->row + 1);
            else if (wParam == TCQ_CELLTEXT) {
                // Copied without padding the rest of the buffer (strncpy would write all 4096 bytes).
                const char* psz = pQuery->column == 0 ? Source(pQuery->row) : Translation(pQuery->row);
                memcpy(pBuffer, psz, std::min(strlen(psz) + 1, static_cast<size_t>(TCL_TEXTBUFFER)));
            }
            else
                return 0;
            return TCL_HANDLED;
        }
        case TGN_GETDATA: {
            int col = TG_ADDRESS_COLUMN(lParam), row = TG_ADDRESS_ROW(lParam);
            if (col == 2) {
                m_nNumber = row + 1;
                return reinterpret_cast<LRESULT>(&m_nNumber);
            }
            return reinterpret_cast<LRESULT>(col == 0 ? Source(row) : Translation(row));
        }
        case TGN_GETEDITKIND:
            return TGE_EDIT;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// One kind of repaint of both grids, alternately, nRepeats times: the medians in milliseconds.
template <class Repaint>
void Compare(const char* pszWhat, int nRepeats, Repaint repaint, TCell& cell, TTableGrid& table)
{
    repaint(cell);
    repaint(table);
    std::vector<double> a, b;
    for (int i = 0; i < nRepeats; i++) {
        double t0 = Now();
        repaint(cell);
        double t1 = Now();
        repaint(table);
        double t2 = Now();
        a.push_back(t1 - t0);
        b.push_back(t2 - t1);
    }
    double ma = Median(a), mb = Median(b);
    printf("  %-28s TCell %8.3f ms   TTableGrid %8.3f ms   ratio %5.2f\n", pszWhat, ma, mb, mb / ma);
}

} // namespace

int main(int argc, char** argv)
{
    int nRepeats = argc > 1 ? atoi(argv[1]) : 200;
    if (nRepeats < 1)
        nRepeats = 1;
    for (int i = 0; i < 1000; i++) {
        g_sources.push_back("Source text number " + std::to_string(i) + " of the program being translated");
        g_translations.push_back(i % 3 == 0 ? std::string() : "Translation " + std::to_string(i) + " of that text");
    }

    CBenchOwner owner;
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    RECT rcFrame = {0, 0, 1024, 768};
    if (!owner.CreateEx(0, lpszClass, "bench-tablegrid", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768,
                        NULL, NULL)) {
        fprintf(stderr, "cannot create the owner window\n");
        return 1;
    }

    // TCell: the row-number fixed column and the two text columns, styled as the table grid styles itself.
    TCell cell;
    DWORD dwStyle = WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | TCLS_COLHEADER | TCLS_ROWHEADER |
                    TCLS_HORZLINES | TCLS_VERTLINES | TCLS_EDITABLE | TCLS_COLSIZE | TCLS_SHIFTSELECT;
    if (!cell.Create(dwStyle, rcFrame, &owner, 1)) {
        fprintf(stderr, "cannot create the grid\n");
        return 1;
    }
    TCellColumn number = TCell::DefaultColumn();
    strcpy(number.TitleBlock.Title, "#");
    number.WidthChars = 3;
    number.ReadOnly = 1;
    number.TextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT;
    cell.InsertFixedColumns(-1, &number, 1);
    TCellColumn texts[2] = {TCell::DefaultColumn(), TCell::DefaultColumn()};
    strcpy(texts[0].TitleBlock.Title, "Source text");
    strcpy(texts[1].TitleBlock.Title, "Translation");
    for (TCellColumn& c : texts)
        c.TextFormat = DT_SINGLELINE | DT_NOPREFIX;
    cell.InsertColumns(-1, texts, 2);

    // TTableGrid: the dictionary view's three table columns.
    TTableGrid table;
    if (!table.Create(0, rcFrame, &owner, 2)) {
        fprintf(stderr, "cannot create the table grid\n");
        return 1;
    }
    table.AddTableColumn("Source text", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
    table.AddTableColumn("Translation", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
    table.AddTableColumn("#", TGT_INT, FALSE, 3, FALSE, NULL, 0x802);
    table.SetupColumns(0, 0);
    table.ShowWindow(SW_SHOW);
    for (int i = 0; i < 2; i++) {
        cell.SetColumnWidth(i, 440);
        table.SetTableColumnWidth(i, 440, TRUE, FALSE);
    }

    printf("full repaint of a 1024x768 grid: row numbers and two text columns; medians of %d alternating repaints\n",
           nRepeats);
    const int rowCounts[] = {100, 10000000};
    for (int nRows : rowCounts) {
        cell.SetRowCount(nRows);
        table.SetTableRowCount(nRows);
        // Both grids on the same cell, so that the same rows and editors are shown.
        cell.SendMessage(TCLM_GOTOCELL, 1, nRows / 2);
        table.GoToCell(1, nRows / 2);
        Pump();
        printf("%d rows\n", nRows);

        CRect rcClient;
        cell.GetClientRect(&rcClient);
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        HDC hScreen = ::GetDC(NULL);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcClient.Width(), rcClient.Height());
        HGDIOBJ hOld = dc.SelectObject(hBitmap);
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&rcClient);
        Compare("cells (memory bitmap)", nRepeats, [&](TCell& g) { g.PaintClientArea(&dc, &rgn); }, cell, table);
        dc.SelectObject(hOld);
        ::DeleteObject(hBitmap);

        CRect rcWindow;
        cell.GetWindowRect(&rcWindow);
        rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
        hBitmap = ::CreateCompatibleBitmap(hScreen, rcWindow.Width(), rcWindow.Height());
        hOld = dc.SelectObject(hBitmap);
        CRgn rgnWindow;
        rgnWindow.CreateRectRgnIndirect(&rcWindow);
        Compare("headers (memory bitmap)", nRepeats, [&](TCell& g) { g.PaintWindowArea(&dc, &rgnWindow); }, cell, table);
        dc.SelectObject(hOld);
        ::DeleteObject(hBitmap);
        ::ReleaseDC(NULL, hScreen);

        Compare("whole window (on screen)", nRepeats,
                [](TCell& g) { g.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW); }, cell, table);
    }
    table.DestroyWindow();
    cell.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
