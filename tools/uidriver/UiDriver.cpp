// uidriver: inspects the windows of a program running in the same Wine session and prints what it finds
// as plain text, one item a line, fields separated by tabs (texts with \t, \n, \r and \\ escaped).
// A WINDOW is a top-level window: its handle (0x...), "class:NAME", or its title (* and ? match any
// text and any character). Exit status: 0 found, 1 not found or timed out, 2 wrong usage.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "UiQuery.h"

namespace {

// Runs one command per process: main compares the first argument with the command names, finds the
// window that the second one names, prints the result to stdout and returns the exit status. What
// can be read from outside, such as handles, rectangles, titles and focus, comes from plain
// Windows calls. Menus, status bars, grids, tabs and toolbars go through Query, which fills a
// shared memory block, hooks the window's thread and copies out the answer that the hook wrote
// there. Diagnostics go to stderr, so stdout holds just results.
const char kUsage[] =
    "usage: uidriver COMMAND [ARGS]\n"
    "  windows [--all]            top-level windows: handle, process, visible, class, title\n"
    "  wait WINDOW [SECONDS]      wait until WINDOW exists and is visible; prints its handle\n"
    "  gone WINDOW [SECONDS]      wait until no visible WINDOW is left\n"
    "  children WINDOW            every window below WINDOW: handle, id, class, state, screen rect, text\n"
    "  text WINDOW                the window's text\n"
    "  rect WINDOW                screen rectangle: x y width height\n"
    "  focus WINDOW               the window with the keyboard focus in WINDOW's thread (as children)\n"
    "  active WINDOW              the active window of WINDOW's thread: handle, class, title\n"
    "  foreground                 the foreground window: handle, class, title\n"
    "  idle WINDOW [SECONDS]      wait until WINDOW's process waits for input\n"
    "  pid WINDOW                 the Windows process id of WINDOW\n"
    "  close WINDOW               post WM_CLOSE to WINDOW\n"
    "  menu WINDOW [--update]     menu items: path, id, state (enabled/grayed, checked, popup), text;\n"
    "                             --update first sends WM_INITMENUPOPUP as opening each popup does\n"
    "  status WINDOW              the texts of the status bar panes: pane, text\n"
    "  grid WINDOW                the state of each grid below WINDOW (current cell, visible rows, focus)\n"
    "  rows WINDOW [MAX]          the table grid's rows as its owner answers them: row, number, cells\n"
    "  tabs WINDOW                the items of each tab strip: index, selected or -, text, screen rect\n"
    "  toolbar WINDOW             the toolbar buttons: index, command id, state (enabled/grayed,\n"
    "                             checked, pressed) or separator, screen rect\n"
    "  lock FILE SECONDS          hold FILE open with no sharing (as another program may), then close it;\n"
    "                             prints \"locked\" once it is held\n"
    "  hold                       stay attached to the desktop until ended, so that Wine keeps the\n"
    "                             desktop between the programs of a session; prints \"holding\"\n";

// Keeps one item on one line and its fields apart: a title holding a tab would otherwise read as
// two fields. The backslash is doubled as well, so that a literal \t in a text (printed as \\t)
// stays distinct from an escaped tab.
std::string Escape(const char* psz)
{
    std::string out;
    for (; *psz != '\0'; psz++) {
        switch (*psz) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += *psz; break;
        }
    }
    return out;
}

// '*' matches any run of characters, '?' any one character.
bool Matches(const char* pszPattern, const char* pszText)
{
    if (*pszPattern == '\0')
        return *pszText == '\0';
    // The star first tries to match nothing, then takes one character and tries again. For "a*c"
    // against "abc" it fails with "c" against "bc", takes the b, and succeeds with "c" against
    // "c". The test for the end of the text stops the recursion.
    if (*pszPattern == '*')
        return Matches(pszPattern + 1, pszText) || (*pszText != '\0' && Matches(pszPattern, pszText + 1));
    if (*pszText == '\0')
        return false;
    return (*pszPattern == '?' || *pszPattern == *pszText) && Matches(pszPattern + 1, pszText + 1);
}

// Sends WM_GETTEXT itself because GetWindowText does not fetch the text of a control in another
// process. A hung window, or one that takes longer than 3 seconds, yields an empty string, so a
// listing goes on past it. Texts are cut at 4095 characters.
std::string WindowText(HWND hWnd)
{
    char szText[4096] = "";
    DWORD_PTR nResult = 0;
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText), SMTO_ABORTIFHUNG,
                               3000, &nResult))
        szText[0] = '\0';
    szText[sizeof(szText) - 1] = '\0';
    return szText;
}

std::string ClassName(HWND hWnd)
{
    char szClass[256] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return szClass;
}

// Prints the form that FindTopLevel accepts, so a handle printed by one command can be the WINDOW
// of the next.
std::string Handle(HWND hWnd)
{
    char sz[32];
    snprintf(sz, sizeof(sz), "0x%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hWnd)));
    return sz;
}

// Gathers the handles before anything is done with them, so the callers' slower text requests run
// after the enumeration. A window may be destroyed in between, and its handle is then stale.
std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The visible top-level window a command-line argument names (a handle "0x...", "class:NAME" or a
// title pattern), or NULL.
HWND FindTopLevel(const char* pszWhich)
{
    // A handle is taken as it is if the window exists: the visibility test below applies to
    // classes and titles, not here. Base 16 accepts the 0x prefix, so the string needs no
    // trimming.
    if (strncmp(pszWhich, "0x", 2) == 0) {
        HWND hWnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(strtoull(pszWhich, NULL, 16)));
        return ::IsWindow(hWnd) ? hWnd : NULL;
    }
    bool bClass = strncmp(pszWhich, "class:", 6) == 0;
    for (HWND hWnd : TopLevelWindows()) {
        if (!::IsWindowVisible(hWnd))
            continue;
        // The class name must be equal, case included, and knows no wildcards; the 6 skips
        // "class:". Among several matches the first one enumerated wins.
        if (bClass ? ClassName(hWnd) == pszWhich + 6 : Matches(pszWhich, WindowText(hWnd).c_str()))
            return hWnd;
    }
    return NULL;
}

HWND WaitTopLevel(const char* pszWhich, double seconds)
{
    // The end time may wrap past zero with the tick counter. The signed difference in the loop
    // copes with that: with an end of 0x100 and a current tick of 0xFFFFFF00 it is -512, so the
    // wait goes on.
    DWORD dwEnd = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        // The lookup comes before the time check, so even a wait of 0 seconds looks once, and a
        // window that appears during the last sleep is still found.
        HWND hWnd = FindTopLevel(pszWhich);
        if (hWnd != NULL || static_cast<LONG>(::GetTickCount() - dwEnd) >= 0)
            return hWnd;
        ::Sleep(50);
    }
}

void PrintWindowLine(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    printf("%s\t%d\t%s\t%s,%s\t%ld %ld %ld %ld\t%s\n", Handle(hWnd).c_str(), ::GetDlgCtrlID(hWnd),
           ClassName(hWnd).c_str(), ::IsWindowVisible(hWnd) ? "visible" : "hidden",
           ::IsWindowEnabled(hWnd) ? "enabled" : "disabled", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
           Escape(WindowText(hWnd).c_str()).c_str());
}

// GetFocus and GetActiveWindow see just the calling thread's own input state, so another program's
// focus has to be read this way. GetGUIThreadInfo fails unless cbSize is set beforehand.
bool ThreadInfo(HWND hWnd, GUITHREADINFO* pInfo)
{
    memset(pInfo, 0, sizeof(*pInfo));
    pInfo->cbSize = sizeof(*pInfo);
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, NULL), pInfo) != FALSE;
}

// Asks the hook in WINDOW's thread (uihook.dll beside this program) and prints its answer.
int Query(HWND hWnd, LONG nCommand, LONG nOption)
{
    char szDll[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, szDll, sizeof(szDll));
    char* pSlash = strrchr(szDll, '\\');
    if (n == 0 || pSlash == NULL)
        return 1;
    strcpy(pSlash + 1, "uihook.dll");
    // The library is loaded here too because SetWindowsHookEx needs its module handle and the
    // hook's address; the system then loads it into the target process.
    HMODULE hHook = ::LoadLibraryA(szDll);
    HOOKPROC pProc = hHook != NULL ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(hHook, "UiQueryHook"))) : NULL;
    if (pProc == NULL) {
        fprintf(stderr, "uidriver: cannot load %s\n", szDll);
        return 1;
    }
    // Mapping and event are named so that the hook, running in another process, can open the same
    // objects. If the name already exists, the existing object is opened with its old contents,
    // which is why the fields below are set afresh.
    HANDLE hMapping =
        ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(UiQueryBlock), UIQUERY_MAPPING);
    // A manual-reset event that starts unsignalled; it stays signalled after the hook sets it,
    // until ResetEvent.
    HANDLE hDone = ::CreateEventA(NULL, TRUE, FALSE, UIQUERY_DONE_EVENT);
    UiQueryBlock* pBlock = hMapping != NULL ? static_cast<UiQueryBlock*>(::MapViewOfFile(
                                                  hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(UiQueryBlock)))
                                            : NULL;
    if (pBlock == NULL || hDone == NULL) {
        fprintf(stderr, "uidriver: cannot create the query block\n");
        return 1;
    }
    pBlock->command = nCommand;
    pBlock->option = nOption;
    pBlock->target = reinterpret_cast<UINT_PTR>(hWnd);
    pBlock->done = 0;
    pBlock->length = 0;
    ::ResetEvent(hDone);
    DWORD dwThread = ::GetWindowThreadProcessId(hWnd, NULL);
    // A WH_GETMESSAGE hook runs when the thread takes a message from its queue. The query is
    // therefore posted, not sent: a sent message would go to the window procedure without passing
    // this hook.
    HHOOK hHookHandle = ::SetWindowsHookExA(WH_GETMESSAGE, pProc, hHook, dwThread);
    int rc = 1;
    if (hHookHandle == NULL) {
        fprintf(stderr, "uidriver: cannot hook the window's thread\n");
    } else {
        ::PostMessageA(hWnd, ::RegisterWindowMessageA(UIQUERY_MESSAGE), 0, 0);
        // The event says that the hook has finished and done says that it had the block mapped, so
        // both are needed for a valid answer. A thread that fetches no messages for 10 seconds
        // counts as not answering.
        if (::WaitForSingleObject(hDone, 10000) == WAIT_OBJECT_0 && pBlock->done) {
            // Written by length, with nothing added: the lines in the answer bring their own line
            // ends.
            fwrite(pBlock->answer, 1, static_cast<size_t>(pBlock->length), stdout);
            rc = 0;
        } else {
            fprintf(stderr, "uidriver: the window's thread did not answer\n");
        }
        ::UnhookWindowsHookEx(hHookHandle);
    }
    ::UnmapViewOfFile(pBlock);
    ::CloseHandle(hMapping);
    ::CloseHandle(hDone);
    return rc;
}

// Does not return without a window: it ends the process with status 2 if the argument is absent
// and 1 if nothing matches. Callers can use the result without a NULL test.
HWND RequireWindow(int argc, char** argv)
{
    if (argc < 3) {
        fputs(kUsage, stderr);
        exit(2);
    }
    HWND hWnd = FindTopLevel(argv[2]);
    if (hWnd == NULL) {
        fprintf(stderr, "uidriver: no window \"%s\"\n", argv[2]);
        exit(1);
    }
    return hWnd;
}

// A text that is no number gives 0 through atof, not the fallback, which applies just when the
// argument is absent.
double Seconds(int argc, char** argv, int index, double fallback)
{
    return argc > index ? atof(argv[index]) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs(kUsage, stderr);
        return 2;
    }
    // The commands up to "gone" return before RequireWindow, because they take no window or have
    // to cope with its absence. The ones after it share the window found there.
    std::string command = argv[1];
    if (command == "windows") {
        bool bAll = argc > 2 && strcmp(argv[2], "--all") == 0;
        for (HWND hWnd : TopLevelWindows()) {
            if (!bAll && !::IsWindowVisible(hWnd))
                continue;
            DWORD dwPid = 0;
            ::GetWindowThreadProcessId(hWnd, &dwPid);
            printf("%s\t%lu\t%s\t%s\t%s\n", Handle(hWnd).c_str(), dwPid, ::IsWindowVisible(hWnd) ? "visible" : "hidden",
                   ClassName(hWnd).c_str(), Escape(WindowText(hWnd).c_str()).c_str());
        }
        return 0;
    }
    if (command == "foreground") {
        HWND hWnd = ::GetForegroundWindow();
        if (hWnd == NULL)
            return 1;
        printf("%s\t%s\t%s\n", Handle(hWnd).c_str(), ClassName(hWnd).c_str(), Escape(WindowText(hWnd).c_str()).c_str());
        return 0;
    }
    if (command == "lock") {
        if (argc < 4) {
            fputs(kUsage, stderr);
            return 2;
        }
        // Share mode 0 makes other attempts to open the file fail while this handle is open. The
        // file must already exist and be writable for this user, or the open itself fails.
        HANDLE hFile = ::CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (hFile == INVALID_HANDLE_VALUE) {
            fprintf(stderr, "uidriver: cannot open %s (error %lu)\n", argv[2], ::GetLastError());
            return 1;
        }
        printf("locked\n");
        // Output to a pipe is buffered until the buffer fills or the process ends. Without the
        // flush, a script waiting for "locked" would see it only after the lock was gone.
        fflush(stdout);
        ::Sleep(static_cast<DWORD>(atof(argv[3]) * 1000));
        ::CloseHandle(hFile);
        return 0;
    }
    if (command == "hold") {
        // Wine's desktop process ends about a second after the last program using the desktop has gone;
        // a program started at that moment finds no desktop and fails. A thread that has the desktop
        // open keeps it.
        if (::GetDesktopWindow() == NULL || ::GetThreadDesktop(::GetCurrentThreadId()) == NULL)
            return 1;
        printf("holding\n");
        // The loop below never returns, so no flush at exit would ever deliver this line.
        fflush(stdout);
        for (;;)
            ::Sleep(60000);
    }
    if (command == "wait" || command == "gone") {
        if (argc < 3) {
            fputs(kUsage, stderr);
            return 2;
        }
        double seconds = Seconds(argc, argv, 3, 20);
        if (command == "wait") {
            HWND hWnd = WaitTopLevel(argv[2], seconds);
            if (hWnd == NULL) {
                fprintf(stderr, "uidriver: no window \"%s\" after %g s\n", argv[2], seconds);
                return 1;
            }
            printf("%s\n", Handle(hWnd).c_str());
            return 0;
        }
        DWORD dwEnd = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
        // A window that is already absent ends the loop at once with status 0. Otherwise it is
        // looked up about every 50 ms until the time is over.
        while (FindTopLevel(argv[2]) != NULL) {
            if (static_cast<LONG>(::GetTickCount() - dwEnd) >= 0) {
                fprintf(stderr, "uidriver: window \"%s\" still there after %g s\n", argv[2], seconds);
                return 1;
            }
            ::Sleep(50);
        }
        return 0;
    }

    HWND hWnd = RequireWindow(argc, argv);
    if (command == "children") {
        std::vector<HWND> children;
        ::EnumChildWindows(
            hWnd,
            [](HWND hChild, LPARAM lParam) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hChild);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        for (HWND hChild : children)
            PrintWindowLine(hChild);
        return 0;
    }
    if (command == "text") {
        printf("%s\n", Escape(WindowText(hWnd).c_str()).c_str());
        return 0;
    }
    if (command == "rect") {
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        return 0;
    }
    if (command == "focus" || command == "active") {
        GUITHREADINFO info;
        if (!ThreadInfo(hWnd, &info))
            return 1;
        HWND hFound = command == "focus" ? info.hwndFocus : info.hwndActive;
        // A thread may have no focus or active window, for example while another program is in
        // front; that counts as not found.
        if (hFound == NULL)
            return 1;
        if (command == "focus")
            PrintWindowLine(hFound);
        else
            printf("%s\t%s\t%s\n", Handle(hFound).c_str(), ClassName(hFound).c_str(),
                   Escape(WindowText(hFound).c_str()).c_str());
        return 0;
    }
    if (command == "idle" || command == "pid") {
        DWORD dwPid = 0;
        ::GetWindowThreadProcessId(hWnd, &dwPid);
        if (command == "pid") {
            printf("%lu\n", dwPid);
            return 0;
        }
        HANDLE hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, dwPid);
        if (hProcess == NULL)
            return 1;
        DWORD dwResult = ::WaitForInputIdle(hProcess, static_cast<DWORD>(Seconds(argc, argv, 3, 20) * 1000));
        ::CloseHandle(hProcess);
        // The wait gives 0 when the process is idle, and WAIT_TIMEOUT or WAIT_FAILED otherwise;
        // both become status 1.
        return dwResult == 0 ? 0 : 1;
    }
    // Status 0 means that the message was posted, not that the window closed: the program may ask
    // the user first or refuse. Use "gone" afterwards to wait for the end.
    if (command == "close")
        return ::PostMessageA(hWnd, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "menu")
        return Query(hWnd, UIQ_MENU, argc > 3 && strcmp(argv[3], "--update") == 0);
    if (command == "status")
        return Query(hWnd, UIQ_STATUS, 0);
    if (command == "grid")
        return Query(hWnd, UIQ_GRID, 0);
    // MAX ends up as the row limit in the hook; text that is no number becomes 0 and lists
    // nothing.
    if (command == "rows")
        return Query(hWnd, UIQ_ROWS, argc > 3 ? atoi(argv[3]) : 100000);
    if (command == "tabs")
        return Query(hWnd, UIQ_TABS, 0);
    if (command == "toolbar")
        return Query(hWnd, UIQ_TOOLBAR, 0);
    // Reached by an unknown command whose window was found; without one, RequireWindow has already
    // ended the process.
    fputs(kUsage, stderr);
    return 2;
}
