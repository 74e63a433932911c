// Benchmark of the program under Wine: start to the first painted page (empty and with a large
// dictionary) beside an empty start plus Load, the program's memory beside the dictionary's own,
// F8 beside the filter plus one repaint, Find down to the last row beside Load, and a typed
// character and a one-row move against one 60 Hz frame. Prints figures; asserts nothing.
//   bench-app TARVOLEN.EXE DICTIONARY         the whole benchmark
//   bench-app --load DICTIONARY               (internal) load only, print seconds and peak memory
//   bench-app --ui DICTIONARY                 (internal) the in-program timings
#include <windows.h>

#include <psapi.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarvolenApp.h"
#include "app/CTarvolenDoc.h"
#include "dictionary/CDictionary.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CDocManager.h"
#include "res/resource.h"
#include "tablegrid/TTableGrid.h"
#include "views/CTarvolenView.h"

CTarvolenApp theBenchApp;

namespace {

double Now()
{
    static LARGE_INTEGER freq = {};
    if (freq.QuadPart == 0)
        ::QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double PeakMiB(HANDLE hProcess)
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    if (!::GetProcessMemoryInfo(hProcess, &pmc, sizeof(pmc)))
        return 0;
    return static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

struct Search {
    DWORD dwProcessId;
    HWND hWnd;
};

BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM lParam)
{
    Search* pSearch = reinterpret_cast<Search*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    char title[256] = "";
    ::GetWindowTextA(hWnd, title, sizeof(title));
    size_t n = strlen(title);
    if (dwProcessId == pSearch->dwProcessId && ::IsWindowVisible(hWnd) && n > 11 && strcmp(title + n - 11, " - Tarvolen") == 0) {
        pSearch->hWnd = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Starts the program and waits until its main window is shown and painted (the program idle
// again); the seconds taken, the peak memory in *pPeak. The program is ended.
double TimeStart(const std::string& exe, const std::string& args, double* pPeak)
{
    std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " \"" + args + "\"");
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    double t0 = Now();
    if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    Search search = {pi.dwProcessId, NULL};
    while (search.hWnd == NULL && Now() - t0 < 60) {
        ::EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
        if (search.hWnd == NULL)
            ::Sleep(1);
    }
    // The window's first paint is done once the program answers again.
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(search.hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &dwResult);
    double t = Now() - t0;
    if (pPeak != NULL)
        *pPeak = PeakMiB(pi.hProcess);
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return search.hWnd != NULL ? t : -1;
}

// Runs this program in a mode of its own and reads the numbers it prints.
std::vector<double> RunSelf(const char* mode, const std::string& dict)
{
    char self[MAX_PATH];
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string cmd = std::string("\"") + self + "\" " + mode + " \"" + dict + "\"";
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
    HANDLE hRead, hWrite;
    ::CreatePipe(&hRead, &hWrite, &sa, 0);
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::vector<double> values;
    if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        ::CloseHandle(hRead);
        ::CloseHandle(hWrite);
        return values;
    }
    ::CloseHandle(hWrite);
    std::string out;
    char buffer[512];
    DWORD n;
    while (::ReadFile(hRead, buffer, sizeof(buffer), &n, NULL) && n > 0)
        out.append(buffer, n);
    ::CloseHandle(hRead);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    const char* p = out.c_str();
    char* end;
    for (double v = strtod(p, &end); end != p; v = strtod(p, &end)) {
        values.push_back(v);
        p = end;
    }
    return values;
}

int LoadOnly(const char* dict)
{
    CDictionary d;
    double t0 = Now();
    if (!d.Load(dict))
        return 1;
    double t = Now() - t0;
    printf("%.6f %.3f\n", t, PeakMiB(::GetCurrentProcess()));
    return 0;
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The timings inside the program: its own start-up with the dictionary, then the commands.
int InProgram(const char* dict)
{
    static std::string line;
    line = std::string("\"") + dict + "\"";
    theBenchApp.m_lpCmdLine = &line[0];
    theBenchApp.m_nCmdShow = SW_SHOW;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string profile = std::string(temp) + "bench-app.ini";
    ::DeleteFileA(profile.c_str());
    theBenchApp.SetProfileFile(profile.c_str());
    if (!theBenchApp.InitInstance())
        return 1;
    Pump();
    CMainFrame* pFrame = static_cast<CMainFrame*>(theBenchApp.m_pMainWnd);
    CTarvolenView* pView = static_cast<CTarvolenView*>(pFrame->GetActiveView());
    TTableGrid* pGrid = pView->GetGrid();
    CDictionary* pDict = pView->GetDictionary();
    int nRows = pDict->m_nShown;

    // One repaint of the grid.
    std::vector<double> repaint;
    for (int i = 0; i < 9; ++i) {
        double t0 = Now();
        pGrid->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
        ::GdiFlush();
        repaint.push_back(Now() - t0);
    }
    // The filter alone, on and off.
    std::vector<double> filter;
    for (int i = 0; i < 3; ++i) {
        double t0 = Now();
        pDict->SetNonTranslatedFilter(TRUE);
        filter.push_back(Now() - t0);
        pDict->SetNonTranslatedFilter(FALSE);
    }
    pView->OnUpdate(NULL, 1, NULL);
    Pump();
    // F8 as the user gives it: the command, then the grid painted.
    std::vector<double> f8;
    for (int i = 0; i < 6; ++i) {
        double t0 = Now();
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_NONTRANSLATED, 0);
        pFrame->UpdateWindow();
        pGrid->UpdateWindow();
        ::GdiFlush();
        if (i % 2 == 0)
            f8.push_back(Now() - t0);   // the filter switched on (the slower direction)
        Pump();
    }
    // Find from the first row down to the last row's source text.
    CString last = pDict->m_arrSource[pDict->m_arrOrder[nRows - 1]];
    pView->SetFindText(last);
    std::vector<double> find;
    for (int i = 0; i < 3; ++i) {
        pGrid->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
        Pump();
        double t0 = Now();
        BOOL bFound = pView->FindNext(TRUE);
        pGrid->UpdateWindow();
        find.push_back(Now() - t0);
        if (!bFound || pGrid->GetCurrentRow() != nRows - 1)
            fprintf(stderr, "find did not reach the last row\n");
    }
    // A one-row move with Down, near the middle, painted.
    pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, nRows / 2);
    pGrid->SetFocus();
    Pump();
    std::vector<double> move;
    for (int i = 0; i < 60; ++i) {
        double t0 = Now();
        pGrid->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        pGrid->UpdateWindow();
        ::GdiFlush();
        move.push_back(Now() - t0);
        Pump();
    }
    // A typed character in the editor, shown.
    CWnd* pEditor = pGrid->GetCurrentEditor();
    std::vector<double> typed;
    if (pEditor != NULL && pEditor->m_hWnd != NULL) {
        pEditor->SetFocus();
        for (int i = 0; i < 60; ++i) {
            double t0 = Now();
            pEditor->SendMessage(WM_CHAR, 'a' + i % 26, 1);
            pEditor->UpdateWindow();
            ::GdiFlush();
            typed.push_back(Now() - t0);
            Pump();
        }
    }
    printf("%d %.6f %.6f %.6f %.6f %.6f %.6f\n", nRows, Median(repaint), *std::min_element(filter.begin(), filter.end()),
           *std::min_element(f8.begin(), f8.end()), *std::min_element(find.begin(), find.end()), Median(move),
           typed.empty() ? -1.0 : Median(typed));
    pDict->SetNonTranslatedFilter(FALSE);
    theBenchApp.m_pDocHooks->OnExitInstance();
    ::DeleteFileA(profile.c_str());
    ::TerminateProcess(::GetCurrentProcess(), 0);   // no save prompt, no teardown to wait for
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--load") == 0)
        return LoadOnly(argv[2]);
    if (argc == 3 && strcmp(argv[1], "--ui") == 0)
        return InProgram(argv[2]);
    if (argc != 3) {
        fprintf(stderr, "usage: bench-app TARVOLEN.EXE DICTIONARY\n");
        return 2;
    }
    std::string exe = argv[1], dict = argv[2];
    setvbuf(stdout, NULL, _IONBF, 0);
    // Warm up: the first start of a prefix loads and maps everything once.
    TimeStart(exe, "", NULL);
    TimeStart(exe, dict, NULL);

    std::vector<double> empty, full, load, peakLoad, peakFull;
    for (int i = 0; i < 3; ++i) {
        empty.push_back(TimeStart(exe, "", NULL));
        double peak = 0;
        full.push_back(TimeStart(exe, dict, &peak));
        peakFull.push_back(peak);
        std::vector<double> l = RunSelf("--load", dict);
        if (l.size() == 2) {
            load.push_back(l[0]);
            peakLoad.push_back(l[1]);
        }
    }
    std::vector<double> ui = RunSelf("--ui", dict);
    if (load.empty() || ui.size() != 7) {
        fprintf(stderr, "bench-app: a measurement failed\n");
        return 1;
    }
    double tEmpty = *std::min_element(empty.begin(), empty.end());
    double tFull = *std::min_element(full.begin(), full.end());
    double tLoad = *std::min_element(load.begin(), load.end());
    double mFull = *std::min_element(peakFull.begin(), peakFull.end());
    double mLoad = *std::min_element(peakLoad.begin(), peakLoad.end());
    double repaint = ui[1], filter = ui[2], f8 = ui[3], find = ui[4], move = ui[5], typed = ui[6];
    printf("dictionary: %s, %.0f rows (best of 3 starts, medians of the repeated steps)\n", dict.c_str(), ui[0]);
    printf("  start to first painted page   %8.3f s   empty start %.3f s + Load %.3f s = %.3f s   ratio %.2f (at most 1.5)\n",
           tFull, tEmpty, tLoad, tEmpty + tLoad, tFull / (tEmpty + tLoad));
    printf("  peak memory with dictionary   %8.1f MiB dictionary alone %.1f MiB   ratio %.2f (at most 1.3)\n", mFull,
           mLoad, mFull / mLoad);
    printf("  F8 (filter on, painted)       %8.4f s   filter %.4f s + repaint %.4f s = %.4f s   ratio %.2f (at most 1.5)\n",
           f8, filter, repaint, filter + repaint, f8 / (filter + repaint));
    printf("  Find first row -> last row    %8.4f s   Load %.3f s   ratio %.2f (at most 1)\n", find, tLoad, find / tLoad);
    printf("  one-row move (Down), painted  %8.2f ms  frame 16.7 ms   ratio %.2f (at most 1)\n", move * 1000, move * 1000 / 16.7);
    printf("  typed character, shown        %8.2f ms  frame 16.7 ms   ratio %.2f (at most 1)\n", typed * 1000, typed * 1000 / 16.7);
    return 0;
}
