// Benchmark of the problems in the program under Wine: the build of the problem index over every entry
// beside Load of the same file, the longest slice of that build in the running program, a committed
// translation (stored, checked, marks, counts, tab and Problems pane painted) and the Next Problem key,
// each beside one 60 Hz frame. Prints figures; asserts nothing.
//   bench-problems [N]      N entries made here (default 1,000,000), every one with a %d: the checks' worst case
//   bench-problems FILE     a dictionary file (bench/gen-dictionary's UI-like texts)
#include <windows.h>

#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarvolenApp.h"
#include "app/CTarvolenDoc.h"
#include "check/CProblemIndex.h"
#include "dictionary/CDictionary.h"
#include "res/resource.h"
#include "tablegrid/TTableGrid.h"
#include "views/CEntryChangedHint.h"
#include "views/CTarvolenView.h"
#include "../BenchSupport.h"

CTarvolenApp theBenchApp;

namespace {

using bench::Best;
using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowSeconds(); }
const double kFrame = 1.0 / 60;

// n entries: every seventh untranslated, every tenth lacking its %d, every thirteenth far too long.
void WriteDictionary(const std::string& path, int n)
{
    CDictionary dict;
    char source[64], translation[96];
    for (int i = 0; i < n; ++i) {
        snprintf(source, sizeof(source), "Entry %07d with %%d", i);
        if (i % 10 == 3)
            snprintf(translation, sizeof(translation), "Eintrag %07d ohne Zahl", i);
        else if (i % 13 == 5)
            snprintf(translation, sizeof(translation), "Eintrag %07d mit %%d und einem sehr langen Anhang dazu", i);
        else
            snprintf(translation, sizeof(translation), "Eintrag %07d mit %%d", i);
        dict.StoreEntry(source, i % 7 == 0 ? "" : translation);
    }
    dict.RebuildFromTable();
    dict.Save(path.c_str());
}

void Report(const char* what, const std::vector<double>& v)
{
    printf("  %-44s median %8.3f ms  worst %8.3f ms  frame ratio %.3f / %.3f (at most 1)\n", what, Median(v) * 1000,
           Worst(v) * 1000, Median(v) / kFrame, Worst(v) / kFrame);
}

} // namespace

int main(int argc, char** argv)
{
    std::string arg = argc > 1 ? argv[1] : "1000000";
    BOOL bFile = arg.find_first_not_of("0123456789") != std::string::npos;
    int n = bFile ? 0 : atoi(arg.c_str());
    setvbuf(stdout, NULL, _IONBF, 0);
    static std::string line;
    theBenchApp.m_lpCmdLine = &line[0];
    theBenchApp.m_nCmdShow = SW_SHOW;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string profile = std::string(temp) + "bench-problems.ini";
    std::string path = bFile ? arg : std::string(temp) + "bench-problems.dic";
    ::DeleteFileA(profile.c_str());
    theBenchApp.SetProfileFile(profile.c_str());
    if (!theBenchApp.InitInstance())
        return 1;
    Pump();
    CMainFrame* pFrame = static_cast<CMainFrame*>(theBenchApp.m_pMainWnd);
    CTarvolenView* pView = static_cast<CTarvolenView*>(pFrame->GetActiveView());
    CTarvolenDoc* pDoc = static_cast<CTarvolenDoc*>(pView->GetDocument());
    if (!bFile)
        WriteDictionary(path, n);

    // Load against the build of the index over the same entries, each the best of three (warm): on the
    // threads the program uses, and on the calling thread alone.
    std::vector<double> load, build, buildOne;
    for (int i = 0; i < 4; ++i) {
        CDictionary dict;
        double t0 = Now();
        dict.Load(path.c_str());
        double t1 = Now();
        CProblemIndex index;
        index.Reset(dict);
        index.Build(dict);
        double t2 = Now();
        CProblemIndex one;
        one.SetThreadCount(1);
        one.Reset(dict);
        one.Build(dict);
        double t3 = Now();
        if (i == 0)
            continue;   // the first round reads the file into the cache
        load.push_back(t1 - t0);
        build.push_back(t2 - t1);
        buildOne.push_back(t3 - t2);
        n = dict.GetCount();
        if (i == 3)
            printf("%s, %d entries: %d errors, %d warnings, %d untranslated\n", bFile ? arg.c_str() : "every entry with a %d",
                   n, index.GetErrorCount(), index.GetWarningCount(), index.GetUntranslatedCount());
    }
    printf("problem index build beside Load (best of 3)\n");
    printf("  Load %8.1f ms   build %8.1f ms   ratio %.3f (at most 0.5)\n", Best(load) * 1000, Best(build) * 1000,
           Best(build) / Best(load));
    printf("  on the calling thread alone: build %8.1f ms   ratio %.3f\n", Best(buildOne) * 1000,
           Best(buildOne) / Best(load));

    // In the program: the file opened, then the build's slices one timer tick each, as the message loop
    // runs them; the longest keeps the window from input and painting.
    double t0 = Now();
    pDoc->OnOpenDocument(path.c_str());
    double tOpened = Now();
    std::vector<double> slices;
    while (!pView->GetProblemIndex()->IsBuilt()) {
        double s0 = Now();
        pView->SendMessage(WM_TIMER, CTarvolenView::PROBLEM_BUILD_TIMER, 0);
        slices.push_back(Now() - s0);
    }
    double tBuilt = Now();
    pFrame->UpdateWindow();
    Pump();
    printf("in the program: open %.1f ms, then the build in %zu slices over %.1f ms\n", (tOpened - t0) * 1000,
           slices.size() + 1, (tBuilt - tOpened) * 1000);
    Report("one slice of the build", slices);

    // A committed translation at the middle row, faulty and mended in turn, with the Problems tab and the
    // grid painted.
    TTableGrid* pGrid = pView->GetGrid();
    const int row = n / 2 + 3;
    std::vector<double> commit;
    for (int i = 0; i < 60; ++i) {
        pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row);
        Pump();
        TGridChange change = {};
        change.column = CTarvolenView::COLUMN_TRANSLATION;
        change.row = row;
        change.value.psz = i % 2 == 0 ? "Eintrag ohne Zahl" : "Eintrag mit %d";
        double c0 = Now();
        pView->SendMessage(TGN_SETDATA, TABLEVIEW_GRID_ID, reinterpret_cast<LPARAM>(&change));
        pView->UpdateWindow();
        pGrid->UpdateWindow();
        ::GdiFlush();
        commit.push_back(Now() - c0);
        Pump();
    }
    // The same with the Problems pane shown: it takes the new count and paints its rows.
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_PROBLEMS, 0);
    Pump();
    TTableGrid* pTable = pView->GetProblemsPane()->GetGrid();
    std::vector<double> commitPane;
    int nEntry = pView->GetProblemIndex()->GetEntryAtFullRow(row);
    for (int i = 0; i < 60; ++i) {
        pDoc->m_dictionary.SetTranslation(nEntry, i % 2 == 0 ? "Eintrag ohne Zahl" : "Eintrag mit %d");
        CEntryChangedHint change(nEntry);
        double c0 = Now();
        pDoc->UpdateAllViews(NULL, HINT_ENTRY_CHANGED, &change);
        pView->GetProblemsPane()->UpdateWindow();
        pTable->UpdateWindow();
        ::GdiFlush();
        commitPane.push_back(Now() - c0);
        Pump();
    }
    // The floor: the pane's table painted whole, nothing asked of the index; and two peers: the grid's own
    // insert and delete of a row at the end (which lays out its frame again), and the system's list
    // control (the pane's table before) in the same place told of one item more or less.
    std::vector<double> tableCount, tablePaint, listCount;
    int nItems = pTable->GetRowCount();
    for (int i = 0; i < 60; ++i) {
        double c0 = Now();
        if (i % 2 == 0)
            pTable->AddRows(1);
        else
            pTable->DeleteRows(nItems, 1);
        pTable->UpdateWindow();
        ::GdiFlush();
        double c1 = Now();
        pTable->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        ::GdiFlush();
        tableCount.push_back(c1 - c0);
        tablePaint.push_back(Now() - c1);
        Pump();
    }
    {
        CRect rcPane;
        pView->GetProblemsPane()->GetClientRect(&rcPane);
        HWND hList = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA |
                                       LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, rcPane.Width(), rcPane.Height(),
                                       pView->GetProblemsPane()->m_hWnd, NULL, ::GetModuleHandleA(NULL), NULL);
        ListView_SetExtendedListViewStyle(hList, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (int c = 0; c < CProblemsPane::COLUMN_COUNT; ++c) {
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<LPSTR>("Column");
            column.cx = rcPane.Width() / CProblemsPane::COLUMN_COUNT;
            ::SendMessageA(hList, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
        }
        ::SendMessageA(hList, LVM_SETITEMCOUNT, nItems, 0);
        ::UpdateWindow(hList);
        Pump();
        for (int i = 0; i < 60; ++i) {
            double c0 = Now();
            ::SendMessageA(hList, LVM_SETITEMCOUNT, nItems + (i % 2 == 0 ? 1 : 0), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
            ::UpdateWindow(hList);
            ::GdiFlush();
            listCount.push_back(Now() - c0);
            Pump();
        }
        ::DestroyWindow(hList);
        Pump();
    }

    // And with the changed finding on screen: the rows from it down are painted again.
    pView->GetProblemsPane()->SelectAtRow(row);
    pFrame->UpdateWindow();
    Pump();
    std::vector<double> commitInView;
    for (int i = 0; i < 60; ++i) {
        pDoc->m_dictionary.SetTranslation(nEntry, i % 2 == 0 ? "Eintrag ohne Zahl" : "Eintrag mit %d");
        CEntryChangedHint change(nEntry);
        double c0 = Now();
        pDoc->UpdateAllViews(NULL, HINT_ENTRY_CHANGED, &change);
        pTable->UpdateWindow();
        ::GdiFlush();
        commitInView.push_back(Now() - c0);
        Pump();
    }
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_SWITCHPANE, 0);
    Pump();

    // Next Problem from the top: each press moves one problem on, the grid scrolled and painted.
    std::vector<double> next;
    pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 0);
    for (int i = 0; i < 60; ++i) {
        double k0 = Now();
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_NEXTPROBLEM, 0);
        pGrid->UpdateWindow();
        ::GdiFlush();
        next.push_back(Now() - k0);
        Pump();
    }
    // Previous Problem from the first row: it wraps to the last problem, a million rows away.
    std::vector<double> wrap;
    for (int i = 0; i < 20; ++i) {
        pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 0);
        Pump();
        double k0 = Now();
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_PREVPROBLEM, 0);
        pGrid->UpdateWindow();
        ::GdiFlush();
        wrap.push_back(Now() - k0);
        Pump();
    }
    printf("against one 60 Hz frame (%.1f ms), at %d entries\n", kFrame * 1000, n);
    Report("commit: index, marks, tab, grid painted", commit);
    Report("commit, Problems pane shown, finding below", commitPane);
    Report("commit, Problems pane shown, finding on screen", commitInView);
    Report("peer: the grid's own row insert/delete", tableCount);
    Report("floor: the table painted whole", tablePaint);
    Report("peer: the system list's item count changed", listCount);
    printf("  commit with the Problems pane shown beside the system list's count change: ratio %.2f / %.2f on screen\n",
           Median(commitPane) / Median(listCount), Median(commitInView) / Median(listCount));
    Report("Next Problem, grid painted", next);
    Report("Previous Problem wrapping to the end", wrap);

    pDoc->SetModifiedFlag(FALSE);
    pDoc->OnNewDocument();   // takes the recovery journal of the changes away, so the next run is not asked
    theBenchApp.m_pDocHooks->OnExitInstance();
    ::DeleteFileA(profile.c_str());
    if (!bFile)
        ::DeleteFileA(path.c_str());
    ::TerminateProcess(::GetCurrentProcess(), 0);   // no save prompt, no teardown to wait for
    return 0;
}
