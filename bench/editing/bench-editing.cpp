// Benchmark of editing commands under Wine, each beside its floor measured in the same run: F8 keeping
// the current entry beside the filter and one repaint alone (at most 1.5), Replace All over every
// translation beside loading the dictionary (at most 1), and its Undo and Redo beside the Replace All
// (at most 1). Prints figures; asserts nothing.
//   bench-editing [N]      N entries (default 1,000,000), every second one translated; it ends with the
//                          windows it shows when not done in BENCH_TIME_LIMIT seconds (600)
#include <windows.h>
#include <psapi.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarvolenApp.h"
#include "app/CTarvolenDoc.h"
#include "dictionary/CDictionary.h"
#include "dictionary/CRecoveryFile.h"
#include "tablegrid/TTableGrid.h"
#include "views/CTarvolenView.h"
#include "../BenchSupport.h"

CTarvolenApp theBenchApp;

namespace {

using bench::Median;
using bench::Pump;
double Now() { return bench::NowSeconds(); }

// The process's private bytes now (the page file's share, as Wine counts them), in MiB.
double PrivateMiB()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof(pmc));
    return static_cast<double>(pmc.PagefileUsage) / (1024.0 * 1024.0);
}

// What the user sees once a command is done: the grid painted.
void Painted(CTarvolenView* pView)
{
    pView->GetGrid()->UpdateWindow();
    ::GdiFlush();
}

// Deletes the recovery journals in the folder.
void DeleteJournals(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\Recovery-*.tvr").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do
        ::DeleteFileA((folder + "\\" + data.cFileName).c_str());
    while (::FindNextFileA(h, &data));
    ::FindClose(h);
}

// A window of this process that is shown, with its title and texts, as a prompt would show them.
BOOL CALLBACK PrintWindow(HWND hWnd, LPARAM lParam)
{
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess != ::GetCurrentProcessId() || !::IsWindowVisible(hWnd))
        return TRUE;
    char text[512];
    ::GetWindowTextA(hWnd, text, sizeof(text));
    fprintf(stderr, "%s'%s'\n", lParam != 0 ? "    " : "  window ", text);
    if (lParam == 0)
        ::EnumChildWindows(hWnd, PrintWindow, 1);
    return TRUE;
}

// Ends the benchmark with what it shows when it has not finished in time (a prompt that nobody here
// answers waits for ever), instead of letting it hang.
DWORD WINAPI Watchdog(LPVOID pSeconds)
{
    ::Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pSeconds)) * 1000);
    fprintf(stderr, "bench-editing: not finished after %u s; the windows shown:\n",
            static_cast<unsigned>(reinterpret_cast<UINT_PTR>(pSeconds)));
    ::EnumWindows(PrintWindow, 0);
    ::TerminateProcess(::GetCurrentProcess(), 2);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? atoi(argv[1]) : 1000000;
    setvbuf(stdout, NULL, _IONBF, 0);
    const char* pszLimit = getenv("BENCH_TIME_LIMIT");
    const UINT_PTR nLimit = pszLimit != NULL && atoi(pszLimit) > 0 ? static_cast<UINT_PTR>(atoi(pszLimit)) : 600;
    ::CloseHandle(::CreateThread(NULL, 0, Watchdog, reinterpret_cast<LPVOID>(nLimit), 0, NULL));
    static std::string line;
    theBenchApp.m_lpCmdLine = &line[0];
    theBenchApp.m_nCmdShow = SW_SHOW;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // A folder of its own: the program keeps its recovery journals beside the profile, and at start offers
    // to restore any it finds there (a modal prompt that nobody answers here), so none may be left over
    // from another program or an earlier run.
    const std::string folder = std::string(temp) + "bench-editing";
    ::CreateDirectoryA(folder.c_str(), NULL);
    DeleteJournals(folder);
    const std::string profile = folder + "\\bench-editing.ini";
    const std::string path = folder + "\\bench-editing.dic";
    ::DeleteFileA(profile.c_str());
    theBenchApp.SetProfileFile(profile.c_str());
    if (!theBenchApp.InitInstance())
        return 1;
    Pump();
    CMainFrame* pFrame = static_cast<CMainFrame*>(theBenchApp.m_pMainWnd);
    CTarvolenView* pView = static_cast<CTarvolenView*>(pFrame->GetActiveView());
    CTarvolenDoc* pDoc = static_cast<CTarvolenDoc*>(pView->GetDocument());
    CDictionary& dict = pDoc->m_dictionary;

    // The dictionary, written once so that Load has a file of the same entries to read.
    {
        CDictionary make;
        char source[64], translation[64];
        for (int i = 0; i < n; ++i) {
            snprintf(source, sizeof(source), "Entry %07d of the menu", i);
            snprintf(translation, sizeof(translation), "Eintrag %07d des Men\xFCs", i);
            make.StoreEntry(source, i % 2 == 0 ? translation : "");
        }
        make.RebuildFromTable();
        if (!make.Save(path.c_str()))
            return 1;
    }
    // Load: the floor of Replace All (the first read warms the file cache and the heap).
    std::vector<double> load;
    for (int i = 0; i < 4; ++i) {
        CDictionary read;
        double t0 = Now();
        read.Load(path.c_str());
        double t = Now() - t0;
        if (i > 0)
            load.push_back(t);
    }
    // What holds the memory: the program before the file, the open dictionary with its views, then
    // the problem index and the memory's index of the open dictionary, each made whole.
    const double mEmpty = PrivateMiB();
    if (!theBenchApp.OpenDocumentFile(path.c_str()))
        return 1;
    const double mOpen = PrivateMiB();
    pView->FinishProblemIndex();
    const double mProblems = PrivateMiB();
    pView->GetMemory().WaitOpenBuilt(dict, 60000);
    Pump();
    const double mMemory = PrivateMiB();
    Painted(pView);

    // F8 on and off from a translated entry in the middle: the entry kept (the next untranslated
    // one below when the filter goes on) beside the filter and the repaint alone.
    TTableGrid* pGrid = pView->GetGrid();
    std::vector<double> keep, floor;
    for (int i = 0; i < 12; ++i) {
        pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, dict.IsFiltered() ? n / 4 : n / 2);
        Painted(pView);
        double t0 = Now();
        pView->OnNonTranslated();
        Painted(pView);
        if (i >= 2)
            keep.push_back(Now() - t0);
        Pump();
        // The floor: the filter switched and the grid given its rows and painted, nothing else (a
        // document hint would also find the problems and index the memory again, as after a merge).
        t0 = Now();
        dict.SetNonTranslatedFilter(!dict.IsFiltered());
        pView->SwitchPane(CTarvolenView::PANE_DICTIONARY);
        Painted(pView);
        if (i >= 2)
            floor.push_back(Now() - t0);
        Pump();
        // back as it was for the next round
        dict.SetNonTranslatedFilter(!dict.IsFiltered());
        pView->SwitchPane(CTarvolenView::PANE_DICTIONARY);
        Pump();
    }
    if (dict.IsFiltered()) {
        dict.SetNonTranslatedFilter(FALSE);
        pView->OnUpdate(NULL, HINT_DICTIONARY_CHANGED, NULL);
    }

    // Down within the page as the program does it: the cursor moves one row, the suggestions strip
    // follows it (the memory searched for the new entry's source text) and everything is painted;
    // the strip's part alone beside it.
    std::vector<double> down, follow;
    {
        pView->GetMemory().WaitOpenBuilt(dict, 60000);
        const int nFirst = n / 5;
        pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, nFirst);
        Painted(pView);
        Pump();
        for (int i = 1; i <= 20; ++i) {
            double t0 = Now();
            pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, nFirst + i);
            double t1 = Now();
            pView->FollowCurrentRow();
            double t2 = Now();
            ::UpdateWindow(pFrame->m_hWnd);
            ::RedrawWindow(pFrame->m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
            ::GdiFlush();
            down.push_back(Now() - t0);
            follow.push_back(t2 - t1);
            Pump();
        }
    }

    // A translation committed as the grid stores it: the first change after the file was read (the
    // journal begins) and a later one, each timed until the grid is painted, with the journal's
    // beginning (OnStored of the first change) alone beside them.
    std::vector<double> commitFirst, commitLater, journalBegins;
    {
        const std::string folder2 = folder;
        for (int i = 0; i < 5; ++i) {
            pDoc->m_recovery.OnSaved(path.c_str());   // as after Save: no journal
            const int nRow = n / 3 + i * 2;
            pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, nRow);
            Painted(pView);
            Pump();
            for (int k = 0; k < 2; ++k) {
                TGridChange change = {};
                change.column = CTarvolenView::COLUMN_TRANSLATION;
                change.row = nRow + k;
                change.value.psz = k == 0 ? "Erster Eintrag" : "Zweiter Eintrag";
                double t0 = Now();
                pView->SetCellData(&change);
                Painted(pView);
                (k == 0 ? commitFirst : commitLater).push_back(Now() - t0);
                Pump();
            }
            pDoc->m_recovery.WaitWritten();
            pDoc->m_recovery.OnSaved(path.c_str());
            double t0 = Now();
            pDoc->m_recovery.OnStored(FALSE, nRow);
            journalBegins.push_back(Now() - t0);
            pDoc->m_recovery.WaitWritten();
        }
        pDoc->m_recovery.OnSaved(path.c_str());
        DeleteJournals(folder2);
    }

    // Replace All over every translation (n / 2 texts changed), there and back.
    std::vector<double> replace;
    int nReplaced = 0;
    size_t nFirstStepBytes = pDoc->GetHistory().GetMemoryUsage();
    for (int i = 0; i < 4; ++i) {
        pView->SetFindText(i % 2 == 0 ? "Eintrag" : "Posten");
        pView->SetReplaceText(i % 2 == 0 ? "Posten" : "Eintrag");
        pView->SetFindFlags(FR_DOWN);
        double t0 = Now();
        nReplaced = pView->ReplaceAll();
        Painted(pView);
        replace.push_back(Now() - t0);
        Pump();
        if (i == 0)
            nFirstStepBytes = pDoc->GetHistory().GetMemoryUsage() - nFirstStepBytes;
    }

    // Undo and Redo of the last Replace All, each beside the Replace All itself.
    std::vector<double> undo, redo;
    for (int i = 0; i < 3; ++i) {
        double t0 = Now();
        pDoc->OnUndo();
        Painted(pView);
        undo.push_back(Now() - t0);
        Pump();
        t0 = Now();
        pDoc->OnRedo();
        Painted(pView);
        redo.push_back(Now() - t0);
        Pump();
    }

    // Its parts: the document changing the texts (the step recorded, the journal told) and the views'
    // update that follows (the problems and the memory's open part found again, the grid painted).
    std::vector<double> change, views;
    for (int i = 0; i < 2; ++i) {
        std::vector<std::pair<int, CString>> changes;
        for (int p = 0; p < dict.GetCount(); ++p)
            if (!dict.GetTranslation(p).IsEmpty())
                changes.emplace_back(p, CString(i % 2 == 0 ? "Posten" : "Eintrag"));
        double t0 = Now();
        pDoc->ChangeTranslations(changes, "Replace All");
        change.push_back(Now() - t0);
        t0 = Now();
        pDoc->UpdateAllViews(NULL, HINT_TRANSLATIONS_CHANGED, NULL);
        Painted(pView);
        views.push_back(Now() - t0);
        Pump();
    }
    // Of the document's change: the journal's snapshot of the whole dictionary, made on this thread.
    std::vector<double> snapshot;
    for (int i = 0; i < 3; ++i) {
        double t0 = Now();
        const std::string payload = CRecoveryFile::SnapshotPayload(dict);
        snapshot.push_back(Now() - t0);
    }

    const double frame = 1.0 / 60;
    printf("editing commands at %d entries (medians)\n", n);
    printf("  F8 keeping the entry      %8.2f ms   filter + repaint %8.2f ms   ratio %.2f (at most 1.5)\n",
           Median(keep) * 1000, Median(floor) * 1000, Median(keep) / Median(floor));
    printf("  Down within the page %8.2f ms (worst %.2f), frames %.2f (at most 1); of which the strip following %8.2f ms (worst %.2f)\n",
           Median(down) * 1000, bench::Worst(down) * 1000, bench::Worst(down) / frame, Median(follow) * 1000,
           bench::Worst(follow) * 1000);
    printf("  commit, journal begins %8.2f ms (worst %.2f), commit later %8.2f ms (worst %.2f), frames %.2f / %.2f (at most 1)\n",
           Median(commitFirst) * 1000, bench::Worst(commitFirst) * 1000, Median(commitLater) * 1000,
           bench::Worst(commitLater) * 1000, bench::Worst(commitFirst) / frame, bench::Worst(commitLater) / frame);
    printf("    of which the journal's beginning alone %8.2f ms; each first commit:", Median(journalBegins) * 1000);
    for (double t : commitFirst)
        printf(" %.2f", t * 1000);
    printf(" ms\n");
    printf("  Replace All (%d texts) %8.2f ms   Load %8.2f ms           ratio %.2f (at most 1)\n", nReplaced,
           Median(replace) * 1000, Median(load) * 1000, Median(replace) / Median(load));
    printf("    of which the document's change %8.2f ms (%.2f x Load), the views' update %8.2f ms (%.2f x Load)\n",
           Median(change) * 1000, Median(change) / Median(load), Median(views) * 1000, Median(views) / Median(load));
    printf("    the journal's snapshot alone %8.2f ms (%.2f x Load)\n", Median(snapshot) * 1000,
           Median(snapshot) / Median(load));
    printf("  Undo of it %8.2f ms, Redo %8.2f ms   ratios %.2f and %.2f to the Replace All (at most 1)\n",
           Median(undo) * 1000, Median(redo) * 1000, Median(undo) / Median(replace), Median(redo) / Median(replace));
    printf("  private bytes: the program %.1f MiB, + the open dictionary %.1f, + the problem index %.1f, + the memory's\n"
           "    index of it %.1f; after the commands (their undo history and journal) %.1f MiB\n",
           mEmpty, mOpen - mEmpty, mProblems - mOpen, mMemory - mProblems, PrivateMiB());
    const double mib = 1024.0 * 1024.0;
    printf("  the undo history: %.1f MiB in %d steps, a Replace All's step %.1f bytes per entry it changed;\n"
           "    the dictionary's texts (with those replaced) %.1f MiB\n",
           pDoc->GetHistory().GetMemoryUsage() / mib, pDoc->GetHistory().GetStepCount(),
           nReplaced > 0 ? static_cast<double>(nFirstStepBytes) / nReplaced : 0.0, dict.GetTexts().GetAllocated() / mib);
    printf("  (one 60 Hz frame: %.2f ms)\n", frame * 1000);
    theBenchApp.m_pDocHooks->OnExitInstance();
    pDoc->m_recovery.Discard();   // the changes are thrown away, as the process ends without asking
    DeleteJournals(folder);
    ::DeleteFileA(profile.c_str());
    ::DeleteFileA(path.c_str());
    ::RemoveDirectoryA(folder.c_str());
    ::TerminateProcess(::GetCurrentProcess(), 0);   // no save prompt, no teardown to wait for
    return 0;
}
