// bench-grid-navigation: time of the grid's moves and scrolls with their repaint, by key and by scroll bar,
// on 1,000 and 10,000,000 rows: to the last row, a page down, a one-row scroll, and Down held over 1,000 rows.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "framework/windows/AfxRegisterWndClass.h"
#include "grid/TCell.h"
#include "../BenchSupport.h"

namespace {

using bench::Best;
using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowMs(); }

// The grid's parent: answers the text queries from the row number.
class CBenchOwner : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TCLN_QUERY) {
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

// The modifier state the grid's key handler reads.
void SetModifiers(BOOL bCtrl, BOOL bShift)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = bCtrl ? 0x80 : 0;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = bShift ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// A key as the grid gets it from the message loop: the command runs, repaints (UpdateWindow
// inside the command) and notifies before the call returns.
void Key(TCell& grid, UINT nKey, BOOL bCtrl = FALSE, BOOL bShift = FALSE)
{
    SetModifiers(bCtrl, bShift);
    grid.SendMessage(WM_KEYDOWN, nKey, 1);
    SetModifiers(FALSE, FALSE);
}

struct Figures {
    double median, best, worst;
};

// Times action after setup (untimed) nRepeats times.
Figures Measure(int nRepeats, const std::function<void()>& setup, const std::function<void()>& action)
{
    setup();
    action();   // warm up
    std::vector<double> times;
    for (int i = 0; i < nRepeats; i++) {
        setup();
        Pump();
        double start = Now();
        action();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return Figures{times[times.size() / 2], times.front(), times.back()};
}

void Print(const char* pszWhat, int nRows, const Figures& f, double target)
{
    printf("%-44s %10d %9.3f %9.3f %9.3f", pszWhat, nRows, f.median, f.best, f.worst);
    if (target > 0)
        printf("   target <= %.0f ms: %s", target, f.median <= target ? "met" : "MISSED");
    printf("\n");
}

// Runs every action on a grid of the given style with 1,000 and 10,000,000 rows.
void RunConfiguration(CWnd& owner, const char* pszWhat, DWORD dwStyle, int nRepeats, double repeatMs)
{
    TCell grid;
    RECT rcGrid = {0, 0, 1024, 768};
    if (!grid.Create(WS_VISIBLE | dwStyle, rcGrid, &owner, 1, NULL, WS_EX_CLIENTEDGE)) {
        fprintf(stderr, "cannot create the grid\n");
        return;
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
        columns[i].Width = 400;   // wider than the window together, so that End pages sideways
    }
    grid.InsertColumns(-1, columns, 3);

    printf("\n%s\n", pszWhat);
    printf("%-44s %10s %9s %9s %9s\n", "action", "rows", "median", "best", "worst");
    const int rowCounts[] = {1000, 10000000};
    for (int nRows : rowCounts) {
        grid.SetRowCount(nRows);
        Pump();
        auto top = [&grid]() {
            grid.SendMessage(TCLM_GOTOCELL, 0, 0);
            grid.UpdateWindow();
        };
        auto middle = [&grid, nRows]() {
            grid.SendMessage(TCLM_GOTOCELL, 0, nRows / 2);
            grid.UpdateWindow();
        };
        Print("Ctrl+Page Down: to the last row", nRows,
              Measure(nRepeats, top, [&grid]() { Key(grid, VK_NEXT, TRUE); }), 5);
        Print("Ctrl+End: to the last column", nRows,
              Measure(nRepeats, top, [&grid]() { Key(grid, VK_END, TRUE); }), 5);
        Print("Page Down in the middle", nRows,
              Measure(nRepeats, middle, [&grid]() { Key(grid, VK_NEXT); }), 0);
        Print("scroll bar line down: one row", nRows,
              Measure(nRepeats, middle, [&grid]() { grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); }), 3);
        // Down on the last fully visible row moves the cursor and scrolls by one row.
        auto bottom = [&grid, nRows]() {
            grid.SendMessage(TCLM_GOTOCELL, 0, nRows / 2);
            grid.SendMessage(TCLM_BOTTOMROW);   // the partly visible row, scrolled into view
            grid.UpdateWindow();
        };
        Print("Down at the bottom edge: one-row scroll", nRows,
              Measure(nRepeats, bottom, [&grid]() { Key(grid, VK_DOWN); }), 3);

        // The same one-row scrolls in a row, the flush to the display at the closing idle check
        // included once: shows that the figures above carry no fixed cost of the measurement.
        middle();
        Pump();
        double rowStart = Now();
        for (int i = 0; i < nRepeats; i++)
            grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        Pump();
        printf("%-44s %10d %9.3f   mean of %d in a row\n", "scroll bar line down, in a row", nRows,
               (Now() - rowStart) / nRepeats, nRepeats);

        // Down held over 1,000 rows: every repeat carried out, one after the other.
        top();
        Pump();
        std::vector<double> times;
        double start = Now();
        for (int i = 0; i < 1000; i++) {
            double t = Now();
            Key(grid, VK_DOWN);
            times.push_back(Now() - t);
        }
        double total = Now() - start;
        std::sort(times.begin(), times.end());
        int row, col;
        grid.GetCurrentCell(&col, &row);
        printf("%-44s %10d %9.3f %9.3f %9.3f   %.0f ms in all (row %d); a repeat every %.1f ms: %s\n",
               "Down held over 1,000 rows", nRows, times[times.size() / 2], times.front(), times.back(), total, row,
               repeatMs, times.back() < repeatMs ? "keeps up" : "falls behind at times");

        // Repeats that piled up in the queue: only the last of them is carried out.
        top();
        Pump();
        for (int i = 0; i < 50; i++)
            grid.PostMessage(WM_KEYDOWN, VK_DOWN, 0x40000001);
        start = Now();
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        double queued = Now() - start;
        grid.GetCurrentCell(&col, &row);
        printf("%-44s %10d %9.3f   50 queued repeats carried out as %d move(s)\n",
               "Down repeats piled up in the queue", nRows, queued, row);
    }
    grid.DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    int nRepeats = argc > 1 ? atoi(argv[1]) : 100;
    if (nRepeats < 1)
        nRepeats = 1;

    CBenchOwner owner;
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!owner.CreateEx(0, lpszClass, "bench-grid-navigation", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024,
                        768, NULL, NULL)) {
        fprintf(stderr, "cannot create the owner window\n");
        return 1;
    }
    UINT nSpeed = 31;
    ::SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &nSpeed, 0);
    double repeatMs = 1000.0 / (2.5 + nSpeed * 27.5 / 31.0);   // 2.5 to 30 repeats a second

    printf("a 1024x768 grid, three 400-pixel text columns and a row-number column; %d repeats each;\n"
           "milliseconds per action, the repaint included (median, best, worst)\n",
           nRepeats);
    const DWORD dwGrid = TCLS_COLHEADER | TCLS_ROWHEADER | TCLS_HORZLINES | TCLS_VERTLINES | TCLS_NOTIFY;
    RunConfiguration(owner, "with scroll bars and the in-place editor (as the application's table)",
                     dwGrid | WS_HSCROLL | WS_VSCROLL | TCLS_EDITABLE, nRepeats, repeatMs);
    RunConfiguration(owner, "without scroll bars and editor: the grid's own work", dwGrid, nRepeats, repeatMs);

    // The window system's share: redrawing a vertical scroll bar whose thumb moved.
    CWnd plain;
    LPCSTR lpszPlainClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), NULL);
    if (plain.CreateEx(WS_EX_CLIENTEDGE, lpszPlainClass, NULL, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 1024, 768,
                       owner.m_hWnd, reinterpret_cast<HMENU>(2))) {
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 199999999, 700, 0, 0};
        plain.SetScrollInfo(SB_VERT, &si, TRUE);
        int nPos = 0;
        Figures bar = Measure(nRepeats, []() {}, [&]() {
            si.fMask = SIF_POS;
            si.nPos = (nPos += 20);
            plain.SetScrollInfo(SB_VERT, &si, TRUE);
        });
        printf("\nthe system redrawing a vertical scroll bar after its thumb moved: %.3f ms (best %.3f)\n", bar.median,
               bar.best);
        plain.DestroyWindow();
    }
    owner.DestroyWindow();
    return 0;
}
