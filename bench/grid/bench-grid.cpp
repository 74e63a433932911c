// bench-grid: time per full repaint of a 1024x768 grid of three text columns, 100 rows against
// 10,000,000 rows, and the number of owner queries per repaint. Prints its figures.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CRgn.h"
#include "grid/TCell.h"
#include "../BenchSupport.h"

namespace {

using bench::Best;
using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowMs(); }

// The grid's parent: answers every text query from the row number and counts the queries.
class CBenchOwner : public CWnd
{
public:
    long m_nQueries = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TCLN_QUERY) {
            m_nQueries++;
            TCellQuery* pQuery = reinterpret_cast<TCellQuery*>(lParam);
            char* pBuffer = reinterpret_cast<char*>(pQuery->value);
            if (wParam == TCQ_FIXEDTEXT)
                snprintf(pBuffer, TCL_TEXTBUFFER, "%d", pQuery->row + 1);
            else if (wParam == TCQ_CELLTEXT)
                snprintf(pBuffer, TCL_TEXTBUFFER, "Text of column %d in row %d", pQuery->column, pQuery->row + 1);
            else
                return 0;
            return TCL_HANDLED;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Figures {
    double median, best;
    double queries;
};

// Repeats a repaint and returns the median and best time in milliseconds.
template <class Repaint>
Figures Measure(CBenchOwner& owner, int nRepeats, Repaint repaint)
{
    repaint();   // warm up: fonts, caches, surfaces
    std::vector<double> times;
    long nQueriesBefore = owner.m_nQueries;
    for (int i = 0; i < nRepeats; i++) {
        double start = Now();
        repaint();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    Figures f;
    f.median = times[times.size() / 2];
    f.best = times.front();
    f.queries = static_cast<double>(owner.m_nQueries - nQueriesBefore) / nRepeats;
    return f;
}

// Repeats a repaint nRepeats times in a row and answers the mean time in milliseconds, the
// window system's flush of the drawing to the display (at the closing idle message check) included
// once: no fixed per-repaint cost of the measurement itself.
template <class Repaint>
double MeasureInARow(int nRepeats, Repaint repaint)
{
    repaint();
    Pump();
    double start = Now();
    for (int i = 0; i < nRepeats; i++)
        repaint();
    Pump();
    return (Now() - start) / nRepeats;
}

} // namespace

int main(int argc, char** argv)
{
    int nRepeats = argc > 1 ? atoi(argv[1]) : 200;
    if (nRepeats < 1)
        nRepeats = 1;

    CBenchOwner owner;
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    RECT rcFrame = {0, 0, 1024, 768};
    if (!owner.CreateEx(0, lpszClass, "bench-grid", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768, NULL,
                        NULL)) {
        fprintf(stderr, "cannot create the owner window\n");
        return 1;
    }
    TCell grid;
    DWORD dwStyle = WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_HORZLINES |
                    TCLS_VERTLINES | TCLS_EDITABLE;
    if (!grid.Create(dwStyle, rcFrame, &owner, 1, NULL, WS_EX_CLIENTEDGE)) {
        fprintf(stderr, "cannot create the grid\n");
        return 1;
    }
    TCellColumn number = TCell::DefaultColumn();
    strcpy(number.TitleBlock.Title, "#");
    number.WidthChars = 9;
    number.Width = -1;
    grid.InsertFixedColumns(-1, &number, 1);
    TCellColumn columns[3];
    const char* titles[3] = {"Source text", "Translation", "Note"};
    for (int i = 0; i < 3; i++) {
        columns[i] = TCell::DefaultColumn();
        strcpy(columns[i].TitleBlock.Title, titles[i]);
        columns[i].Width = 300;
    }
    grid.InsertColumns(-1, columns, 3);

    printf("full repaint of a 1024x768 grid, three text columns and a row-number column; %d repaints each\n",
           nRepeats);
    printf("%10s %10s %10s %10s %10s %10s %12s %14s\n", "rows", "set rows", "window ms", "(best)", "in a row",
           "cells ms", "headers ms", "queries/paint");
    const int rowCounts[] = {100, 10000000};
    for (int nRows : rowCounts) {
        double start = Now();
        grid.SetRowCount(nRows);
        double setRows = Now() - start;
        Pump();

        // The whole window, headers included, as the system repaints it.
        Figures window = Measure(owner, nRepeats, [&grid]() {
            grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        });
        double inARow = MeasureInARow(nRepeats, [&grid]() {
            grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        });
        // The cells alone, painted into a memory bitmap of the client size.
        CRect rcClient;
        grid.GetClientRect(&rcClient);
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(::GetDC(NULL), rcClient.Width(), rcClient.Height());
        HGDIOBJ hOld = dc.SelectObject(hBitmap);
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&rcClient);
        Figures cells = Measure(owner, nRepeats, [&]() { grid.PaintClientArea(&dc, &rgn); });
        dc.SelectObject(hOld);
        ::DeleteObject(hBitmap);
        // The header bands alone, painted into a memory bitmap of the window size.
        CRect rcWindow;
        grid.GetWindowRect(&rcWindow);
        rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
        hBitmap = ::CreateCompatibleBitmap(::GetDC(NULL), rcWindow.Width(), rcWindow.Height());
        hOld = dc.SelectObject(hBitmap);
        CRgn rgnWindow;
        rgnWindow.CreateRectRgnIndirect(&rcWindow);
        Figures headers = Measure(owner, nRepeats, [&]() { grid.PaintWindowArea(&dc, &rgnWindow); });
        dc.SelectObject(hOld);
        ::DeleteObject(hBitmap);

        printf("%10d %8.1fms %10.3f %10.3f %10.3f %10.3f %12.3f %14.1f\n", nRows, setRows, window.median, window.best,
               inARow, cells.median, headers.median, window.queries);
    }
    grid.DestroyWindow();

    // What the window system itself spends on a window of the same size and frame that paints nothing,
    // with and without the two scroll bars.
    LPCSTR lpszPlainClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), NULL);
    for (int bBars = 1; bBars >= 0; bBars--) {
        CWnd plain;
        DWORD dwBars = bBars ? WS_HSCROLL | WS_VSCROLL : 0;
        if (!plain.CreateEx(WS_EX_CLIENTEDGE, lpszPlainClass, NULL, WS_CHILD | WS_VISIBLE | dwBars, 0, 0, 1024, 768,
                            owner.m_hWnd, reinterpret_cast<HMENU>(2)))
            continue;
        if (bBars) {
            plain.SetScrollRange(SB_VERT, 0, 1000, FALSE);
            plain.SetScrollRange(SB_HORZ, 0, 1000, FALSE);
        }
        auto repaint = [&plain]() { plain.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW); };
        Figures baseline = Measure(owner, nRepeats, repaint);
        double inARow = MeasureInARow(nRepeats, repaint);
        printf("a window of the same size and frame %s that paints nothing: %.3f ms per repaint (best %.3f, "
               "in a row %.3f)\n",
               bBars ? "with both scroll bars" : "without scroll bars", baseline.median, baseline.best, inARow);
        plain.DestroyWindow();
    }
    owner.DestroyWindow();
    return 0;
}
