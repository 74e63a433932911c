// Benchmark of the status bar's dictionary counts under Wine: the idle update that shows
// "N entries, M untranslated" and a committed translation (stored, checked, counted, the status bar
// painted) at 1,000 and at 1,000,000 entries, beside one 60 Hz frame and beside the recount of the
// untranslated entries that a count without bookkeeping would need. Prints figures; asserts nothing.
//   bench-status [N]      N entries for the large dictionary (default 1,000,000)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarvolenApp.h"
#include "app/CTarvolenDoc.h"
#include "dictionary/CDictionary.h"
#include "framework/docview/CDocManager.h"
#include "framework/docview/CDocTemplate.h"
#include "tablegrid/TTableGrid.h"
#include "views/CTarvolenView.h"
#include "../BenchSupport.h"

CTarvolenApp theBenchApp;

namespace {

using bench::Best;
using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowSeconds(); }

struct Figures {
    double idle;      // one idle update with the counts pane painted
    double commit;    // one committed translation, then idle and the status bar painted
    double recount;   // one pass over every translation
};

// Fills the document with n entries, every second one translated, and measures.
Figures Measure(CMainFrame* pFrame, int n)
{
    CTarvolenView* pView = static_cast<CTarvolenView*>(pFrame->GetActiveView());
    CTarvolenDoc* pDoc = static_cast<CTarvolenDoc*>(pView->GetDocument());
    CDictionary& dict = pDoc->m_dictionary;
    dict.Clear();
    char source[64], translation[64];
    for (int i = 0; i < n; ++i) {
        snprintf(source, sizeof(source), "Entry %07d with %%d", i);
        snprintf(translation, sizeof(translation), "Eintrag %07d mit %%d", i);
        dict.StoreEntry(source, i % 2 == 0 ? translation : "");
    }
    dict.RebuildFromTable();
    pDoc->UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    Pump();
    CStatusBar& bar = pFrame->m_wndStatusBar;
    Figures f;

    std::vector<double> idle;
    for (int i = 0; i < 60; ++i) {
        double t0 = Now();
        pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        bar.UpdateWindow();
        ::GdiFlush();
        idle.push_back(Now() - t0);
        Pump();
    }
    f.idle = Median(idle);

    // A row in the middle, given a faulty translation (it lacks the %d) and emptied in turn: the
    // count changes with every commit and the checker has something to say every other time.
    const int row = n / 2;
    std::vector<double> commit;
    for (int i = 0; i < 60; ++i) {
        TGridChange change = {};
        change.column = CTarvolenView::COLUMN_TRANSLATION;
        change.row = row;
        change.value.psz = i % 2 == 0 ? "Eintrag ohne Zahl" : "";
        double t0 = Now();
        pView->SendMessage(TGN_SETDATA, TABLEVIEW_GRID_ID, reinterpret_cast<LPARAM>(&change));
        pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        bar.UpdateWindow();
        ::GdiFlush();
        commit.push_back(Now() - t0);
        Pump();
    }
    f.commit = Median(commit);

    std::vector<double> recount;
    volatile int nSink = 0;
    for (int i = 0; i < 5; ++i) {
        double t0 = Now();
        int nEmpty = 0;
        for (int p = 0; p < dict.GetCount(); ++p)
            nEmpty += dict.GetTranslation(p).IsEmpty() ? 1 : 0;
        recount.push_back(Now() - t0);
        nSink = nEmpty;
    }
    (void)nSink;
    f.recount = Median(recount);
    char shown[128] = "";
    bar.SendMessage(SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(shown));
    printf("  %8d entries: pane \"%s\"\n", n, shown);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    int nLarge = argc > 1 ? atoi(argv[1]) : 1000000;
    const int nSmall = 1000;
    setvbuf(stdout, NULL, _IONBF, 0);
    static std::string line;
    theBenchApp.m_lpCmdLine = &line[0];
    theBenchApp.m_nCmdShow = SW_SHOW;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string profile = std::string(temp) + "bench-status.ini";
    ::DeleteFileA(profile.c_str());
    theBenchApp.SetProfileFile(profile.c_str());
    if (!theBenchApp.InitInstance())
        return 1;
    Pump();
    CMainFrame* pFrame = static_cast<CMainFrame*>(theBenchApp.m_pMainWnd);
    Measure(pFrame, nSmall);   // warm up: the first paints of a new process load and map everything once
    Figures small = Measure(pFrame, nSmall);
    Figures large = Measure(pFrame, nLarge);
    const double frame = 1.0 / 60;
    printf("status bar counts (medians of 60 steps; recount: median of 5)\n");
    printf("  idle update, pane painted    %7.3f ms at %d   %7.3f ms at %d   ratio %.2f   frame ratio %.3f (at most 1)\n",
           large.idle * 1000, nLarge, small.idle * 1000, nSmall, large.idle / small.idle, large.idle / frame);
    printf("  commit + idle, painted       %7.3f ms at %d   %7.3f ms at %d   ratio %.2f   frame ratio %.3f (at most 1)\n",
           large.commit * 1000, nLarge, small.commit * 1000, nSmall, large.commit / small.commit, large.commit / frame);
    printf("  recount of every entry       %7.3f ms at %d   = %.0f commits\n", large.recount * 1000, nLarge,
           large.recount / large.commit);
    theBenchApp.m_pDocHooks->OnExitInstance();
    ::DeleteFileA(profile.c_str());
    ::TerminateProcess(::GetCurrentProcess(), 0);   // no save prompt, no teardown to wait for
    return 0;
}
