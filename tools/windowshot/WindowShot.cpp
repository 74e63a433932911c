// windowshot: starts a program, waits until its first top-level window is shown and the program
// is idle, and prints that window's screen rectangle ("X Y WIDTH HEIGHT"). The program keeps
// running. Used by scripts/run --screenshot to crop a picture of the desktop.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

struct Search {
    DWORD dwProcessId;
    HWND hWnd;
};

BOOL CALLBACK FindVisibleWindow(HWND hWnd, LPARAM lParam)
{
    Search* pSearch = reinterpret_cast<Search*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != pSearch->dwProcessId || !::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER) != NULL)
        return TRUE;
    pSearch->hWnd = hWnd;
    return FALSE;
}

// Quotes one argument the way the C run-time splits it again.
std::string Quote(const char* arg)
{
    if (*arg != '\0' && strpbrk(arg, " \t\"") == NULL)
        return arg;
    std::string out = "\"";
    int nSlashes = 0;
    for (const char* p = arg; *p; ++p) {
        if (*p == '\\') {
            ++nSlashes;
            continue;
        }
        out.append(*p == '"' ? nSlashes * 2 + 1 : nSlashes, '\\');
        nSlashes = 0;
        out += *p;
    }
    out.append(nSlashes * 2, '\\');
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: windowshot TIMEOUT_MS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    DWORD dwTimeout = static_cast<DWORD>(atoi(argv[1]));
    std::string cmd;
    for (int i = 2; i < argc; ++i)
        cmd += (i > 2 ? " " : "") + Quote(argv[i]);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fprintf(stderr, "windowshot: cannot start %s (error %lu)\n", argv[2], ::GetLastError());
        return 1;
    }
    ::WaitForInputIdle(pi.hProcess, dwTimeout);
    DWORD dwStart = ::GetTickCount();
    Search search = {pi.dwProcessId, NULL};
    while (search.hWnd == NULL && ::GetTickCount() - dwStart < dwTimeout) {
        ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.hWnd == NULL)
            ::Sleep(50);
    }
    if (search.hWnd == NULL) {
        fprintf(stderr, "windowshot: no window appeared\n");
        return 1;
    }
    // Idle again after showing the window: it has painted.
    ::WaitForInputIdle(pi.hProcess, dwTimeout);
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(search.hWnd, WM_NULL, 0, 0, SMTO_NORMAL, dwTimeout, &dwResult);
    RECT rc;
    ::GetWindowRect(search.hWnd, &rc);
    printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    fflush(stdout);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return 0;
}
