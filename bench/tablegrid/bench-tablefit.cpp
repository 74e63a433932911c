// bench-tablefit: fitting a column of a 1024x768 TTableGrid by a double-click on its title edge (the
// visible rows and the title measured) and fitting all columns with the Ctrl double-click, on grids
// of 100 and 10,000,000 rows measured alternately in the same run. Also one auto-scroll step of a row
// drag against a one-row scroll of the same grid. Prints medians and the ratios.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/windows/AfxRegisterWndClass.h"
#include "tablegrid/TTableGrid.h"
#include "../BenchSupport.h"

namespace {

using bench::Best;
using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowSeconds(); }

std::vector<std::string> g_texts;

class CFitOwner : public CWnd
{
public:
    int m_nNumber = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case TGN_GETDATA: {
            int col = TG_ADDRESS_COLUMN(lParam), row = TG_ADDRESS_ROW(lParam);
            if (col == 2) {
                m_nNumber = row + 1;
                return reinterpret_cast<LRESULT>(&m_nNumber);
            }
            return reinterpret_cast<LRESULT>(g_texts[static_cast<size_t>(row * 7 + col) % g_texts.size()].c_str());
        }
        case TGN_GETEDITKIND:
            return TGE_EDIT;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

struct Setup {
    CFitOwner owner;
    TTableGrid grid;
    int nRows;
};

void Make(Setup& s, int nRows)
{
    s.nRows = nRows;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    s.owner.CreateEx(0, lpszClass, "fit", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1024, 768, NULL, NULL);
    s.grid.Create(0, CRect(0, 0, 1024, 768), &s.owner, 12345);
    s.grid.AddTableColumn("Source", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
    s.grid.AddTableColumn("Translation", TGT_TEXT, TRUE, 10, FALSE, NULL, 0x4001);
    s.grid.AddTableColumn("#", TGT_INT, FALSE, 3, FALSE, NULL, 0x802);
    s.grid.SetupColumns(nRows, 0);
    s.grid.ShowWindow(SW_SHOW);
    s.grid.UpdateWindow();
}

// One double-click on the right edge of the first column's title; the width alternates so that
// every fit changes something.
double EdgeDoubleClick(Setup& s, int i, BOOL bCtrl)
{
    s.grid.SetTableColumnWidth(0, 60 + (i % 2) * 40, TRUE, FALSE);
    s.grid.UpdateWindow();
    RECT rc;
    s.grid.GetCellScreenRect(&rc, 0, -1);
    POINT pt = {rc.right - 2, (rc.top + rc.bottom) / 2};
    LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
    LRESULT nHit = s.grid.SendMessage(WM_NCHITTEST, 0, lPoint);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = bCtrl ? 0x80 : 0;
    ::SetKeyboardState(keys);
    double t0 = Now();
    s.grid.SendMessage(WM_NCLBUTTONDBLCLK, nHit, lPoint);
    s.grid.UpdateWindow();
    double t = Now() - t0;
    keys[VK_CONTROL] = saved;
    ::SetKeyboardState(keys);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    int nRepeats = argc > 1 ? std::max(1, atoi(argv[1])) : 41;
    for (int i = 0; i < 500; i++)
        g_texts.push_back("Text number " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x'));
    Setup small, large;
    Make(small, 100);
    Make(large, 10000000);
    Pump();
    const char* kNames[] = {"edge double-click (visible rows + title)", "Ctrl edge double-click (all columns)"};
    for (int kind = 0; kind < 2; kind++) {
        std::vector<double> a, b;
        for (int i = 0; i < nRepeats; i++) {
            a.push_back(EdgeDoubleClick(small, i, kind == 1));
            b.push_back(EdgeDoubleClick(large, i, kind == 1));
            Pump();
        }
        double ma = Median(a), mb = Median(b);
        printf("%-44s 100 rows %7.3f ms   10,000,000 rows %7.3f ms   ratio %.2f\n", kNames[kind], ma * 1000,
               mb * 1000, mb / ma);
    }
    // A drag's auto-scroll tick (timer 1) against a plain one-row scroll of the same grid.
    {
        std::vector<double> tick, line;
        for (int i = 0; i < nRepeats; i++) {
            large.grid.SendMessage(TCLM_SETSCROLLY, static_cast<WPARAM>(large.grid.GetRowPos(1000 + i * 10)), 0);
            large.grid.UpdateWindow();
            double t0 = Now();
            large.grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            large.grid.UpdateWindow();
            line.push_back(Now() - t0);
        }
        // A press on a row and a move beyond the grid's bottom start the drag with a step of 1.
        large.grid.SetOption(TGO_MOVEROWS, TRUE);
        RECT rc;
        large.grid.GetCellScreenRect(&rc, 0, large.grid.GetCurrentRow());
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        large.grid.ScreenToClient(&pt);
        large.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        CRect rcClient;
        large.grid.GetClientRect(&rcClient);
        large.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, rcClient.bottom + 5));
        for (int i = 0; i < nRepeats; i++) {
            double t0 = Now();
            large.grid.SendMessage(WM_TIMER, 1, 0);
            large.grid.UpdateWindow();
            tick.push_back(Now() - t0);
        }
        large.grid.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        double mt = Median(tick), ml = Median(line);
        printf("%-44s %7.3f ms against a one-row scroll %7.3f ms   ratio %.2f\n", "auto-scroll tick of a row drag",
               mt * 1000, ml * 1000, mt / ml);
    }
    large.grid.DestroyWindow();
    small.grid.DestroyWindow();
    return 0;
}
