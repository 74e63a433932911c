// Benchmark of Tarvolen.exe under Wine, driven from outside with real input: start to the first painted
// page beside an empty start plus Load, the program's memory beside the dictionary's own peak, F8 beside
// the filter plus one repaint, Find from the first row to the last beside Load, and a one-row move and a
// typed character against one 60 Hz frame at a small and a large row count, and a typed character while the
// program writes the recovery journal of the large dictionary (its first change after a save: the journal's
// base, a copy of the whole file, and the change). Prints figures; asserts nothing.
//   bench-app TARVOLEN.EXE LARGE.DIC SMALL.DIC   the whole benchmark, in one run
//   bench-app --load DICTIONARY                  (internal) Load and the filter alone, in a process of their own
//   bench-app --keys TARVOLEN.EXE DICT ROUNDS    the key figures alone, for profiling (bench/app/run-app --keys)
//
// The program runs as the user runs it: its own process, its real windows, keys and clicks given with
// SendInput to the foreground window. A step is over when the program has handled the input (its grid
// reports the new state) and every window of its frame has painted: no update region is left and the
// program's thread has answered a message sent after the last paint began.
#include <windows.h>

#include <psapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/CDictionary.h"
#include "grid/TCellProtocol.h"
#include "../BenchSupport.h"

namespace {

using bench::Best;
using bench::Median;
using bench::Worst;
double Now() { return bench::NowSeconds(); }

const int kGridId = 12345;               // the table grid inside the view
const UINT kNonTranslatedId = 32775;     // the Non-translated command (F8)
const double kFrameMs = 1000.0 / 60.0;   // one 60 Hz frame

double MiB(SIZE_T n) { return static_cast<double>(n) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS Memory(HANDLE hProcess)
{
    PROCESS_MEMORY_COUNTERS pmc;
    ZeroMemory(&pmc, sizeof(pmc));
    pmc.cb = sizeof(pmc);
    ::GetProcessMemoryInfo(hProcess, &pmc, sizeof(pmc));
    return pmc;
}

// ---------------------------------------------------------------------------------------------
// The peer process: Load, the filter on and off, and the text that only the last row contains.
// ---------------------------------------------------------------------------------------------

void LowerInPlace(std::string& s)
{
    if (!s.empty())
        ::CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
}

int LoadOnly(const char* path)
{
    CDictionary d;
    double t0 = Now();
    if (!d.Load(path)) {
        fprintf(stderr, "bench-app: cannot load %s\n", path);
        return 1;
    }
    double tLoad = Now() - t0;
    PROCESS_MEMORY_COUNTERS pmc = Memory(::GetCurrentProcess());
    t0 = Now();
    d.SetNonTranslatedFilter(TRUE);
    double tOn = Now() - t0;
    int nFiltered = d.GetShownCount();
    t0 = Now();
    d.SetNonTranslatedFilter(FALSE);
    double tOff = Now() - t0;

    // The needle: the last row's source text; the row Find reaches first from row 0 (it starts
    // below the current row, in both columns, letter case ignored).
    int nRows = d.GetShownCount();
    std::string needle = nRows > 0 ? static_cast<const char*>(d.GetSource(d.GetEntryAtRow(nRows - 1))) : "";
    std::string lowNeedle = needle, text;
    LowerInPlace(lowNeedle);
    int nFound = -1;
    for (int r = 1; r < nRows && nFound < 0; ++r) {
        int e = static_cast<int>(d.GetEntryAtRow(r));
        for (int c = 0; c < 2 && nFound < 0; ++c) {
            text = c == 0 ? static_cast<const char*>(d.GetSource(e)) : static_cast<const char*>(d.GetTranslation(e));
            LowerInPlace(text);
            if (text.find(lowNeedle) != std::string::npos)
                nFound = r;
        }
    }
    printf("%.6f %.6f %.6f %.0f %.0f %d %d %d\n%s\n", tLoad, tOn, tOff, static_cast<double>(pmc.PeakWorkingSetSize),
           static_cast<double>(pmc.PagefileUsage), nRows, nFiltered, nFound, needle.c_str());
    fflush(stdout);
    return 0;
}

struct LoadFigures {
    double load, filterOn, filterOff, peak, privateBytes;
    int rows, filteredRows, findRow;
    std::string needle;
};

bool RunLoad(const std::string& dict, LoadFigures* pOut)
{
    char self[MAX_PATH];
    ::GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string cmd = std::string("\"") + self + "\" --load \"" + dict + "\"";
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
    HANDLE hRead, hWrite;
    if (!::CreatePipe(&hRead, &hWrite, &sa, 0))
        return false;
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        ::CloseHandle(hRead);
        ::CloseHandle(hWrite);
        return false;
    }
    ::CloseHandle(hWrite);
    std::string out;
    char buffer[4096];
    DWORD n;
    while (::ReadFile(hRead, buffer, sizeof(buffer), &n, NULL) && n > 0)
        out.append(buffer, n);
    ::CloseHandle(hRead);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    size_t eol = out.find('\n');
    if (eol == std::string::npos)
        return false;
    if (sscanf(out.c_str(), "%lf %lf %lf %lf %lf %d %d %d", &pOut->load, &pOut->filterOn, &pOut->filterOff,
               &pOut->peak, &pOut->privateBytes, &pOut->rows, &pOut->filteredRows, &pOut->findRow) != 8)
        return false;
    pOut->needle = out.substr(eol + 1);
    while (!pOut->needle.empty() && (pOut->needle.back() == '\n' || pOut->needle.back() == '\r'))
        pOut->needle.pop_back();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The program under test
// ---------------------------------------------------------------------------------------------

struct Program {
    PROCESS_INFORMATION pi;
    HWND hFrame;
    HWND hGrid;
    void* pRemote;   // a TCellState buffer inside the program's address space
};

struct WindowSearch {
    DWORD dwProcessId;
    const char* pszTitleEnd;
    HWND hFound;
};

bool EndsWith(const char* s, const char* end)
{
    size_t n = strlen(s), m = strlen(end);
    return n >= m && strcmp(s + n - m, end) == 0;
}

BOOL CALLBACK FindTopWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* p = reinterpret_cast<WindowSearch*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != p->dwProcessId || !::IsWindowVisible(hWnd))
        return TRUE;
    char title[512] = "";
    ::GetWindowTextA(hWnd, title, sizeof(title));
    if (!EndsWith(title, p->pszTitleEnd))
        return TRUE;
    p->hFound = hWnd;
    return FALSE;
}

HWND FindWindowOf(DWORD dwProcessId, const char* pszTitleEnd)
{
    WindowSearch search = {dwProcessId, pszTitleEnd, NULL};
    ::EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

BOOL CALLBACK FindGrid(HWND hWnd, LPARAM lParam)
{
    if (::GetDlgCtrlID(hWnd) != kGridId)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// A window with something left to paint; visibility (which costs another call to the window
// server) is asked only of a window that has an update region.
BOOL CALLBACK AnyPending(HWND hWnd, LPARAM lParam)
{
    if (::GetUpdateRect(hWnd, NULL, FALSE) && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<BOOL*>(lParam) = TRUE;
        return FALSE;
    }
    return TRUE;
}

bool Pending(HWND hTop)
{
    BOOL bPending = ::GetUpdateRect(hTop, NULL, FALSE);
    if (!bPending)
        ::EnumChildWindows(hTop, AnyPending, reinterpret_cast<LPARAM>(&bPending));
    return bPending != FALSE;
}

// Returns once the program's thread has finished what it was doing: a sent message is handled only
// between two dispatched messages.
void RoundTrip(HWND hWnd)
{
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &dwResult);
}

// Waits until every window below hTop (and the extra window, if any) has painted.
void Settle(HWND hTop, HWND hExtra = NULL)
{
    for (;;) {
        RoundTrip(hTop);
        if (Pending(hTop) || (hExtra != NULL && Pending(hExtra)))
            continue;
        RoundTrip(hTop);   // a paint that began just before the check has ended now
        if (!Pending(hTop) && !(hExtra != NULL && Pending(hExtra)))
            return;
    }
}

bool GridState(const Program& p, TCellState* pState)
{
    DWORD_PTR dwResult = 0;
    if (!::SendMessageTimeoutA(p.hGrid, TCLM_GETSTATE, reinterpret_cast<WPARAM>(p.pRemote), 0, SMTO_NORMAL, 120000,
                               &dwResult))
        return false;
    SIZE_T nRead = 0;
    return ::ReadProcessMemory(p.pi.hProcess, p.pRemote, pState, sizeof(*pState), &nRead) && nRead == sizeof(*pState);
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Starts the program and waits for its first painted page; the seconds taken, or -1.
double Start(const std::string& exe, const std::string& dict, Program* pOut)
{
    std::string cmd = Quote(exe) + (dict.empty() ? "" : " " + Quote(dict));
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    ZeroMemory(pOut, sizeof(*pOut));
    double t0 = Now();
    if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pOut->pi))
        return -1;
    while (pOut->hFrame == NULL && Now() - t0 < 300) {
        pOut->hFrame = FindWindowOf(pOut->pi.dwProcessId, " - Tarvolen");
        if (pOut->hFrame == NULL)
            ::Sleep(1);
    }
    if (pOut->hFrame == NULL)
        return -1;
    Settle(pOut->hFrame);
    double t = Now() - t0;
    ::EnumChildWindows(pOut->hFrame, FindGrid, reinterpret_cast<LPARAM>(&pOut->hGrid));
    pOut->pRemote = ::VirtualAllocEx(pOut->pi.hProcess, NULL, 4096, MEM_COMMIT, PAGE_READWRITE);
    return t;
}

void End(Program& p)
{
    if (p.pi.hProcess == NULL)
        return;
    ::TerminateProcess(p.pi.hProcess, 0);   // no save prompt, nothing written
    ::WaitForSingleObject(p.pi.hProcess, 30000);
    ::CloseHandle(p.pi.hThread);
    ::CloseHandle(p.pi.hProcess);
    ZeroMemory(&p, sizeof(p));
}

double StartAndEnd(const std::string& exe, const std::string& dict)
{
    Program p;
    double t = Start(exe, dict, &p);
    End(p);
    return t;
}

// ---------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------

bool IsExtended(WORD vk)
{
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: case VK_PRIOR:
    case VK_NEXT: case VK_INSERT: case VK_DELETE:
        return true;
    }
    return false;
}

void SendKey(WORD vk, bool bDown)
{
    INPUT in;
    ZeroMemory(&in, sizeof(in));
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (bDown ? 0 : KEYEVENTF_KEYUP) | (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    ::SendInput(1, &in, sizeof(in));
}

void SendChar(wchar_t ch)
{
    INPUT in[2];
    ZeroMemory(in, sizeof(in));
    for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wScan = ch;
        in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    ::SendInput(2, in, sizeof(INPUT));
}

void Press(const Program& p, WORD vk, WORD modifier = 0)
{
    if (modifier != 0)
        SendKey(modifier, true);
    SendKey(vk, true);
    SendKey(vk, false);
    if (modifier != 0)
        SendKey(modifier, false);
    Settle(p.hFrame);
}

bool Activate(const Program& p)
{
    // The pointer rests outside the window, so that no title tip follows the cells under it.
    RECT rcFrame;
    ::GetWindowRect(p.hFrame, &rcFrame);
    int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    ::SetCursorPos(rcFrame.right + 1 < cx ? cx - 1 : 0, rcFrame.bottom + 1 < cy ? cy - 1 : 0);
    POINT pt;
    ::GetCursorPos(&pt);
    fprintf(stderr, "  window (%ld,%ld)-(%ld,%ld) on a %dx%d desktop, pointer at (%ld,%ld)\n", rcFrame.left, rcFrame.top,
            rcFrame.right, rcFrame.bottom, cx, cy, pt.x, pt.y);
    for (int i = 0; i < 50; ++i) {
        ::SetForegroundWindow(p.hFrame);
        RoundTrip(p.hFrame);
        if (::GetForegroundWindow() == p.hFrame)
            return true;
        ::Sleep(20);
    }
    return false;
}

HWND FocusOf(const Program& p)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(p.pi.dwThreadId, &info))
        return NULL;
    return info.hwndFocus;
}

std::string TextOf(HWND hWnd)
{
    char text[4096] = "";
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 120000, &dwResult);
    return text;
}

// ---------------------------------------------------------------------------------------------
// The timed steps
// ---------------------------------------------------------------------------------------------

// Nothing to do: what Settle itself costs (the floor under every interactive figure).
std::vector<double> TimeIdle(const Program& p, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        double t0 = Now();
        Settle(p.hFrame);
        v.push_back(Now() - t0);
    }
    return v;
}

// A full repaint of the grid (headers and scroll bars included) and its editor.
std::vector<double> TimeRepaint(const Program& p, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        double t0 = Now();
        ::RedrawWindow(p.hGrid, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
        Settle(p.hFrame);
        v.push_back(Now() - t0);
    }
    return v;
}

// F8 pressed n times: the row count changes (the grid's extent) and everything is painted.
void TimeFilter(const Program& p, int n, std::vector<double>* pOn, std::vector<double>* pOff)
{
    for (int i = 0; i < n; ++i) {
        TCellState s0, s;
        GridState(p, &s0);
        double t0 = Now();
        SendKey(VK_F8, true);
        do {
            GridState(p, &s);
        } while (s.ExtentY == s0.ExtentY && Now() - t0 < 120);
        Settle(p.hFrame);
        double t = Now() - t0;
        SendKey(VK_F8, false);
        Settle(p.hFrame);
        (s.ExtentY < s0.ExtentY ? pOn : pOff)->push_back(t);
    }
}

// n presses of Down: the current row moves by one and the grid (scrolled when the row left the page)
// is painted. Moves that scrolled and moves within the page are kept apart.
void TimeDown(const Program& p, int n, std::vector<double>* pInPage, std::vector<double>* pScrolled)
{
    for (int i = 0; i < n; ++i) {
        TCellState s0, s;
        GridState(p, &s0);
        double t0 = Now();
        SendKey(VK_DOWN, true);
        do {
            GridState(p, &s);
        } while (s.CurrentRow == s0.CurrentRow && Now() - t0 < 10);
        Settle(p.hFrame);
        double t = Now() - t0;
        SendKey(VK_DOWN, false);
        Settle(p.hFrame);
        if (s.CurrentRow != s0.CurrentRow + 1) {
            fprintf(stderr, "bench-app: Down moved from row %d to %d\n", s0.CurrentRow, s.CurrentRow);
            continue;
        }
        (s.FirstVisibleRow != s0.FirstVisibleRow ? pScrolled : pInPage)->push_back(t);
    }
}

// One letter typed into the focused in-place editor, timed until its text has changed and it is
// painted; rAfter is the editor's text then.
double TimeTypedLetter(const Program& p, char ch, std::string& rAfter)
{
    HWND hEditor = FocusOf(p);
    std::string before = TextOf(hEditor);
    WORD vk = static_cast<WORD>(LOBYTE(::VkKeyScanA(ch)));
    double t0 = Now();
    SendKey(vk, true);
    HWND hNow;
    do {
        hNow = FocusOf(p);
        rAfter = TextOf(hNow);
    } while (rAfter == before && hNow == hEditor && Now() - t0 < 10);
    Settle(p.hFrame);
    double t = Now() - t0;
    SendKey(vk, false);
    Settle(p.hFrame);
    return t;
}

// n characters typed into the focused in-place editor: its text grows and it is painted.
std::vector<double> TimeTyping(const Program& p, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        char ch = static_cast<char>('a' + i % 26);
        std::string after;
        double t = TimeTypedLetter(p, ch, after);
        if (after.find(ch) == std::string::npos) {
            fprintf(stderr, "bench-app: the typed '%c' did not show (\"%s\")\n", ch, after.c_str());
            continue;
        }
        v.push_back(t);
    }
    return v;
}

// Ctrl+PgUp, Ctrl+F, the needle typed into the Find dialog, then Enter (Find Next, searching down from row 0):
// the seconds until the grid's current row is the expected one and everything is painted.
double TimeFind(const Program& p, const std::string& needle, int nExpectedRow, int* pReached)
{
    TCellState s;
    Press(p, VK_PRIOR, VK_CONTROL);   // the first row
    if (!GridState(p, &s) || s.CurrentRow != 0) {
        fprintf(stderr, "bench-app: Ctrl+PgUp left the cursor on row %d\n", s.CurrentRow);
        return -1;
    }
    Press(p, 'F', VK_CONTROL);
    HWND hDialog = NULL;
    for (int i = 0; i < 500 && hDialog == NULL; ++i) {
        hDialog = FindWindowOf(p.pi.dwProcessId, "Find");
        if (hDialog == NULL)
            ::Sleep(10);
    }
    if (hDialog == NULL) {
        fprintf(stderr, "bench-app: no Find dialog\n");
        return -1;
    }
    Settle(p.hFrame, hDialog);
    HWND hEdit = FocusOf(p);
    Press(p, 'A', VK_CONTROL);   // replaces any text left from before
    std::vector<wchar_t> wide(needle.size() + 1);
    int nWide = ::MultiByteToWideChar(CP_ACP, 0, needle.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    for (int i = 0; i + 1 < nWide; ++i)
        SendChar(wide[i]);
    Settle(p.hFrame, hDialog);
    if (TextOf(hEdit) != needle)
        fprintf(stderr, "bench-app: the Find dialog holds \"%s\"\n", TextOf(hEdit).c_str());
    double t0 = Now();
    SendKey(VK_RETURN, true);
    do {
        GridState(p, &s);
    } while (s.CurrentRow == 0 && Now() - t0 < 300);   // the search starts below row 0
    Settle(p.hFrame, hDialog);
    double t = Now() - t0;
    SendKey(VK_RETURN, false);
    Settle(p.hFrame, hDialog);
    *pReached = s.CurrentRow;
    if (s.CurrentRow != nExpectedRow)
        fprintf(stderr, "bench-app: Find reached row %d, not %d\n", s.CurrentRow, nExpectedRow);
    Press(p, VK_ESCAPE);   // closes the dialog
    return t;
}

// The program's recovery journals beside its profile ("<application data>\Tarvolen\Recovery-*.tvr").
std::string RecoveryFolder()
{
    char folder[MAX_PATH] = "";
    ::SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, folder);
    return std::string(folder) + "\\Tarvolen";
}

// The size of the one journal in the folder, or -1 when there is none.
LONGLONG JournalSize(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\Recovery-*.tvr").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    ::FindClose(h);
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

struct RecoveryRound {
    double commit;                     // the Down that commits the change and so begins the journal
    std::vector<double> typedDuring;   // characters typed while the journal was still being written
    double write;                      // from the commit to the journal holding the whole file
};

// Rounds of: a translation committed (the first change since the last save, so the program begins a
// journal whose base is a copy of the whole dictionary file), then characters typed at once into the next
// row's editor, each timed, until the journal holds the file; then Esc and Save (which ends the journal).
std::vector<RecoveryRound> TimeTypingDuringRecovery(const Program& p, LONGLONG nDictBytes, int nRounds)
{
    const std::string folder = RecoveryFolder();
    std::vector<RecoveryRound> rounds;
    for (int r = 0; r < nRounds; ++r) {
        RecoveryRound round;
        Press(p, 'X');   // into the current row's translation editor
        double t0 = Now();
        Press(p, VK_DOWN);   // commits it
        round.commit = Now() - t0;
        for (int i = 0; i < 400; ++i) {
            char ch = static_cast<char>('a' + i % 26);
            bool bWriting = JournalSize(folder) < nDictBytes;
            std::string after;
            double t = TimeTypedLetter(p, ch, after);
            if (!bWriting)
                break;
            if (after.find(ch) != std::string::npos)
                round.typedDuring.push_back(t);
        }
        round.write = -1;
        while (Now() - t0 < 60) {
            LONGLONG n = JournalSize(folder);
            if (n >= nDictBytes) {
                round.write = Now() - t0;
                break;
            }
            ::Sleep(1);
        }
        Press(p, VK_ESCAPE);        // the typed text is not stored
        Press(p, 'S', VK_CONTROL);  // Save: the journal goes
        for (double ts = Now(); JournalSize(folder) >= 0 && Now() - ts < 60;)
            ::Sleep(10);
        rounds.push_back(round);
    }
    return rounds;
}

struct Keys {
    std::vector<double> inPage, scrolled, typed;
};

void TimeKeys(const Program& p, Keys* pKeys)
{
    for (int i = 0; i < 3; ++i) {   // the first key of a session maps code and fonts once: not timed
        Press(p, VK_DOWN);
        Press(p, VK_UP);
    }
    TimeDown(p, 60, &pKeys->inPage, &pKeys->scrolled);
    Press(p, VK_RIGHT, VK_CONTROL);   // the translation column: a source cell's editor takes no typing
    pKeys->typed = TimeTyping(p, 30);
    Press(p, VK_ESCAPE);   // the typed text is not stored
}

// ---------------------------------------------------------------------------------------------
// Report
// ---------------------------------------------------------------------------------------------

void Line(const char* what, const char* measured, const char* peer, double ratio, const char* target, bool bMet)
{
    printf("  %-52s %-11s %-42s %6.2f   %-8s %s\n", what, measured, peer, ratio, target, bMet ? "met" : "MISSED");
}

void KeyLines(const char* rows, const Keys& k)
{
    char what[128], measured[64], peer[128];
    struct {
        const char* name;
        const std::vector<double>* v;
    } sets[] = {{"Down within the page", &k.inPage}, {"Down that scrolls", &k.scrolled}, {"typed character", &k.typed}};
    for (auto& set : sets) {
        if (set.v->empty())
            continue;
        double med = Median(*set.v) * 1000, worst = Worst(*set.v) * 1000;
        snprintf(what, sizeof(what), "%s, %s rows (median)", set.name, rows);
        snprintf(measured, sizeof(measured), "%.2f ms", med);
        snprintf(peer, sizeof(peer), "one 60 Hz frame %.1f ms", kFrameMs);
        Line(what, measured, peer, med / kFrameMs, "<= 1", med <= kFrameMs);
        snprintf(what, sizeof(what), "%s, %s rows (worst of %zu)", set.name, rows, set.v->size());
        snprintf(measured, sizeof(measured), "%.2f ms", worst);
        Line(what, measured, peer, worst / kFrameMs, "<= 1", worst <= kFrameMs);
    }
}

std::string WithCommas(int n)
{
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), ",");
    return s;
}

// Only the keys, ROUNDS times over, on one dictionary: a run short enough to profile the program under.
int KeysOnly(const std::string& exe, const std::string& dict, int nRounds)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    StartAndEnd(exe, dict);   // warm-up
    Program p;
    if (Start(exe, dict, &p) < 0 || p.hGrid == NULL) {
        fprintf(stderr, "bench-app: the program did not start as expected\n");
        End(p);
        return 1;
    }
    Activate(p);
    Keys k;
    for (int i = 0; i < nRounds; ++i) {
        Keys round;
        TimeKeys(p, &round);
        k.inPage.insert(k.inPage.end(), round.inPage.begin(), round.inPage.end());
        k.scrolled.insert(k.scrolled.end(), round.scrolled.begin(), round.scrolled.end());
        k.typed.insert(k.typed.end(), round.typed.begin(), round.typed.end());
        Press(p, VK_PRIOR, VK_CONTROL);   // back to the first row
    }
    End(p);
    printf("Tarvolen.exe under Wine, %s\n", dict.c_str());
    KeyLines("these", k);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--load") == 0)
        return LoadOnly(argv[2]);
    if (argc == 5 && strcmp(argv[1], "--keys") == 0)
        return KeysOnly(argv[2], argv[3], atoi(argv[4]));
    if (argc != 4) {
        fprintf(stderr, "usage: bench-app TARVOLEN.EXE LARGE.DIC SMALL.DIC\n");
        return 2;
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    const std::string exe = argv[1], large = argv[2], small = argv[3];
    const int kRuns = 3;
    const int kLoadRuns = 5;   // the filter's peer figures are medians

    // Warm-up: the prefix's first starts map and initialise everything once; the file is cached.
    fprintf(stderr, "warming up\n");
    LoadFigures lf;
    RunLoad(large, &lf);
    StartAndEnd(exe, "");
    StartAndEnd(exe, large);

    fprintf(stderr, "Load alone, %d runs\n", kLoadRuns);
    std::vector<double> load, on, off, peakLoad, privLoad;
    for (int i = 0; i < kLoadRuns; ++i) {
        if (!RunLoad(large, &lf)) {
            fprintf(stderr, "bench-app: the load process failed\n");
            return 1;
        }
        load.push_back(lf.load);
        on.push_back(lf.filterOn);
        off.push_back(lf.filterOff);
        peakLoad.push_back(lf.peak);
        privLoad.push_back(lf.privateBytes);
    }
    fprintf(stderr, "empty starts\n");
    std::vector<double> empty;
    Program p;
    double emptyPeak = 0;
    for (int i = 0; i < kRuns; ++i) {
        empty.push_back(Start(exe, "", &p));
        emptyPeak = MiB(Memory(p.pi.hProcess).PeakWorkingSetSize);
        End(p);
    }
    fprintf(stderr, "starts with %d entries\n", lf.rows);
    std::vector<double> full;
    for (int i = 0; i < kRuns; ++i) {
        full.push_back(Start(exe, large, &p));
        if (i + 1 < kRuns)
            End(p);
    }
    if (Best(empty) < 0 || Best(full) < 0 || p.hGrid == NULL || p.pRemote == NULL) {
        fprintf(stderr, "bench-app: the program did not start as expected\n");
        End(p);
        return 1;
    }
    PROCESS_MEMORY_COUNTERS mem = Memory(p.pi.hProcess);
    if (!Activate(p))
        fprintf(stderr, "bench-app: the main window did not become the foreground window\n");
    fprintf(stderr, "interaction with %d entries\n", lf.rows);
    std::vector<double> idle = TimeIdle(p, 20);
    std::vector<double> repaint = TimeRepaint(p, 9);
    std::vector<double> f8On, f8Off;
    TimeFilter(p, 10, &f8On, &f8Off);
    Keys keysLarge;
    TimeKeys(p, &keysLarge);
    std::vector<double> find;
    int nReached = -1;
    for (int i = 0; i < 2; ++i) {
        double t = TimeFind(p, lf.needle, lf.findRow, &nReached);
        if (t >= 0 && nReached == lf.findRow)
            find.push_back(t);   // a search that failed or stopped elsewhere is no figure
    }
    PROCESS_MEMORY_COUNTERS memEnd = Memory(p.pi.hProcess);
    End(p);

    // The recovery journal of the large dictionary, on a copy that the program's Save may write.
    fprintf(stderr, "typing while the recovery journal is written, %d entries\n", lf.rows);
    const std::string copy = large + ".recovery-bench.dic";
    std::vector<RecoveryRound> recovery;
    LONGLONG nDictBytes = 0;
    if (::CopyFileA(large.c_str(), copy.c_str(), FALSE) && Start(exe, copy, &p) >= 0 && p.hGrid != NULL) {
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        if (::GetFileAttributesExA(copy.c_str(), GetFileExInfoStandard, &attributes))
            nDictBytes = (static_cast<LONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
        Activate(p);
        for (int i = 0; i < 3; ++i) {   // not timed: the first keys map code and fonts
            Press(p, VK_DOWN);
            Press(p, VK_UP);
        }
        Press(p, VK_RIGHT, VK_CONTROL);   // the translation column
        recovery = TimeTypingDuringRecovery(p, nDictBytes, 10);
    }
    End(p);
    ::DeleteFileA(copy.c_str());

    fprintf(stderr, "interaction with the small dictionary\n");
    Keys keysSmall;
    int nSmallRows = 0;
    if (Start(exe, small, &p) >= 0 && p.hGrid != NULL) {
        Activate(p);
        TimeKeys(p, &keysSmall);
        LoadFigures sf;
        if (RunLoad(small, &sf))
            nSmallRows = sf.rows;
    }
    End(p);

    // The figures, each as a ratio to its peer measured above.
    const double tLoad = Best(load), tEmpty = Best(empty), tFull = Best(full);
    char measured[64], peer[160];
    printf("Tarvolen.exe under Wine, %s (%s entries, %s untranslated); best of %d starts and loads\n", large.c_str(),
           WithCommas(lf.rows).c_str(), WithCommas(lf.filteredRows).c_str(), kRuns);
    printf("  %-52s %-11s %-42s %6s   %-8s\n", "figure", "measured", "peer", "ratio", "target");
    snprintf(measured, sizeof(measured), "%.3f s", tFull);
    snprintf(peer, sizeof(peer), "empty start %.3f s + Load %.3f s", tEmpty, tLoad);
    Line("start to the first painted page", measured, peer, tFull / (tEmpty + tLoad), "<= 1.5",
         tFull <= 1.5 * (tEmpty + tLoad));
    const double mProgram = MiB(mem.PeakWorkingSetSize), mDict = MiB(static_cast<SIZE_T>(Best(peakLoad)));
    snprintf(measured, sizeof(measured), "%.1f MiB", mProgram);
    snprintf(peer, sizeof(peer), "the dictionary's own peak %.1f MiB", mDict);
    Line("memory (peak working set)", measured, peer, mProgram / mDict, "<= 1.3", mProgram <= 1.3 * mDict);
    const double mPriv = MiB(mem.PagefileUsage), mDictPriv = MiB(static_cast<SIZE_T>(Best(privLoad)));
    snprintf(measured, sizeof(measured), "%.1f MiB", mPriv);
    snprintf(peer, sizeof(peer), "the dictionary's own %.1f MiB", mDictPriv);
    Line("memory (private bytes)", measured, peer, mPriv / mDictPriv, "<= 1.3", mPriv <= 1.3 * mDictPriv);
    const double tRepaint = Median(repaint);
    // F8's median beside the medians of its parts: the filter, run in processes of its own, and the repaint.
    const double tOn = Median(on), tOff = Median(off);
    snprintf(measured, sizeof(measured), "%.1f ms", Median(f8On) * 1000);
    snprintf(peer, sizeof(peer), "filter on %.1f ms + repaint %.1f ms", tOn * 1000, tRepaint * 1000);
    Line("F8, filter on (median)", measured, peer, Median(f8On) / (tOn + tRepaint), "<= 1.5",
         Median(f8On) <= 1.5 * (tOn + tRepaint));
    snprintf(measured, sizeof(measured), "%.1f ms", Median(f8Off) * 1000);
    snprintf(peer, sizeof(peer), "filter off %.1f ms + repaint %.1f ms", tOff * 1000, tRepaint * 1000);
    Line("F8, filter off (median)", measured, peer, Median(f8Off) / (tOff + tRepaint), "<= 1.5",
         Median(f8Off) <= 1.5 * (tOff + tRepaint));
    snprintf(measured, sizeof(measured), "%.3f s", Best(find));
    snprintf(peer, sizeof(peer), "Load %.3f s", tLoad);
    if (find.empty())
        printf("  %-52s failed\n", "Find, row 1 to the last row");
    else
        Line("Find, row 1 to the last row (best)", measured, peer, Best(find) / tLoad, "<= 1", Best(find) <= tLoad);
    KeyLines(WithCommas(lf.rows).c_str(), keysLarge);
    KeyLines(WithCommas(nSmallRows).c_str(), keysSmall);
    {
        std::vector<double> during, writes, commits;
        for (const RecoveryRound& r : recovery) {
            commits.push_back(r.commit);
            during.insert(during.end(), r.typedDuring.begin(), r.typedDuring.end());
            if (r.write >= 0)
                writes.push_back(r.write);
        }
        char what[128];
        if (!commits.empty()) {
            snprintf(what, sizeof(what), "Down that commits, journal begins (worst of %zu)", commits.size());
            snprintf(measured, sizeof(measured), "%.2f ms", Worst(commits) * 1000);
            snprintf(peer, sizeof(peer), "one 60 Hz frame %.1f ms", kFrameMs);
            Line(what, measured, peer, Worst(commits) * 1000 / kFrameMs, "<= 1", Worst(commits) * 1000 <= kFrameMs);
        }
        snprintf(what, sizeof(what), "typed character, recovery writing (median)");
        if (during.empty()) {
            printf("  %-52s none: the journal was written before the first key (%zu rounds)\n", what, recovery.size());
        } else {
            snprintf(measured, sizeof(measured), "%.2f ms", Median(during) * 1000);
            snprintf(peer, sizeof(peer), "one 60 Hz frame %.1f ms", kFrameMs);
            Line(what, measured, peer, Median(during) * 1000 / kFrameMs, "<= 1", Median(during) * 1000 <= kFrameMs);
            snprintf(what, sizeof(what), "typed character, recovery writing (worst of %zu)", during.size());
            snprintf(measured, sizeof(measured), "%.2f ms", Worst(during) * 1000);
            Line(what, measured, peer, Worst(during) * 1000 / kFrameMs, "<= 1", Worst(during) * 1000 <= kFrameMs);
        }
        if (!writes.empty())
            printf("  (the recovery write: a change committed in a document of %s entries, the journal then holding\n"
                   "   the whole %.1f MiB file after %.0f ms, median of %zu rounds)\n",
                   WithCommas(lf.rows).c_str(), MiB(static_cast<SIZE_T>(nDictBytes)), Median(writes) * 1000,
                   writes.size());
    }
    printf("  (under every interactive figure: waiting for the painted state costs %.2f ms when nothing is to do;\n"
           "   one full repaint of the grid %.1f ms; the empty program's peak working set %.1f MiB; after all the\n"
           "   steps the program's peak working set is %.1f MiB; Find reached row %d of %d)\n",
           Median(idle) * 1000, tRepaint * 1000, emptyPeak, MiB(memEnd.PeakWorkingSetSize), nReached, lf.rows);
    return 0;
}
