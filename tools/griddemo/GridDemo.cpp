// griddemo: shows a TCell grid of N rows (the first command-line argument, default 1,000,000).
// "griddemo --table [N]" shows a TTableGrid instead (default 10,000,000 rows): typed columns whose
// values the window answers from arrays.
// With "--snapshot FILE" after the row count, the painted window is saved as a BMP file and the
// program ends: a way to look at the grid where no screen can be watched. "--keys LIST" before it
// presses keys first: a comma-separated list of up, down, left, right, enter, pgup, pgdn, home and
// end, each optionally prefixed with ctrl+ and shift+ (for example --keys ctrl+pgdn,up,shift+up);
// an item type:TEXT types TEXT into the cell's editor (--keys type:!no,down shows a refused text).
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CDemoFrame.h"
#include "CTableDemoFrame.h"
#include "controls/TCellEdit.h"

// Writes the pixels of a window, frame included, as a 24-bit BMP file.
static BOOL SaveSnapshot(HWND hWnd, const char* pszPath)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hBitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (hBitmap == NULL)
        return FALSE;
    HDC hWindowDC = ::GetWindowDC(hWnd);
    HDC hMemDC = ::CreateCompatibleDC(hWindowDC);
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::BitBlt(hMemDC, 0, 0, cx, cy, hWindowDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
    ::ReleaseDC(hWnd, hWindowDC);
    ::GdiFlush();

    int stride = (cx * 3 + 3) & ~3;
    BITMAPFILEHEADER file;
    memset(&file, 0, sizeof(file));
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + stride * cy;
    info.bmiHeader.biSizeImage = stride * cy;
    FILE* fp = fopen(pszPath, "wb");
    BOOL bOk = fp != NULL && fwrite(&file, sizeof(file), 1, fp) == 1 &&
               fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, fp) == 1 &&
               fwrite(pBits, stride * cy, 1, fp) == 1;
    if (fp != NULL)
        fclose(fp);
    ::DeleteObject(hBitmap);
    return bOk;
}

// Sends the keys of the list to the grid as key-down messages with the modifiers they name.
static void PressKeys(HWND hGrid, const char* pszList)
{
    static const struct {
        const char* name;
        UINT key;
    } keys[] = {{"up", VK_UP},     {"down", VK_DOWN}, {"left", VK_LEFT}, {"right", VK_RIGHT}, {"enter", VK_RETURN},
                {"pgup", VK_PRIOR}, {"pgdn", VK_NEXT}, {"home", VK_HOME}, {"end", VK_END}};
    while (pszList != NULL && *pszList != '\0' && *pszList != ' ') {
        size_t nLength = strcspn(pszList, ", ");
        BOOL bCtrl = FALSE, bShift = FALSE;
        const char* p = pszList;
        for (;;) {
            if (strncmp(p, "ctrl+", 5) == 0) {
                bCtrl = TRUE;
                p += 5;
            } else if (strncmp(p, "shift+", 6) == 0) {
                bShift = TRUE;
                p += 6;
            } else {
                break;
            }
        }
        size_t nName = nLength - static_cast<size_t>(p - pszList);
        // "type:TEXT" types into the window with the focus, the in-place editor of an editable cell.
        if (nName > 5 && strncmp(p, "type:", 5) == 0) {
            for (size_t i = 5; i < nName; i++)
                ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(p[i]), 1);
        }
        for (const auto& k : keys) {
            if (strlen(k.name) == nName && strncmp(p, k.name, nName) == 0) {
                BYTE state[256];
                ::GetKeyboardState(state);
                state[VK_CONTROL] = bCtrl ? 0x80 : 0;
                state[VK_SHIFT] = bShift ? 0x80 : 0;
                ::SetKeyboardState(state);
                ::SendMessageA(hGrid, WM_KEYDOWN, k.key, 1);
                state[VK_CONTROL] = state[VK_SHIFT] = 0;
                ::SetKeyboardState(state);
            }
        }
        pszList += nLength;
        if (*pszList == ',')
            pszList++;
    }
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    BOOL bTable = FALSE;
    if (lpCmdLine != NULL && strncmp(lpCmdLine, "--table", 7) == 0 && (lpCmdLine[7] == '\0' || lpCmdLine[7] == ' ')) {
        bTable = TRUE;
        lpCmdLine += lpCmdLine[7] == ' ' ? 8 : 7;
    }
    int nRows = bTable ? 10000000 : 1000000;
    const char* pszSnapshot = NULL;
    const char* pszKeys = NULL;
    if (lpCmdLine != NULL && lpCmdLine[0] != '\0') {
        char* pEnd = NULL;
        long n = strtol(lpCmdLine, &pEnd, 10);
        if (pEnd != lpCmdLine && n >= 0 && n <= 50000000)
            nRows = static_cast<int>(n);
        const char* pszOption = strstr(lpCmdLine, "--snapshot ");
        if (pszOption != NULL)
            pszSnapshot = pszOption + strlen("--snapshot ");
        pszOption = strstr(lpCmdLine, "--keys ");
        if (pszOption != NULL)
            pszKeys = pszOption + strlen("--keys ");
    }

    // The grid's own editors are the in-place editors of the controls library.
    TCell::SetEditorClass(RUNTIME_CLASS(TCellEdit));
    CDemoFrame gridFrame(bTable ? 0 : nRows);
    CTableDemoFrame tableFrame(bTable ? nRows : 0);
    CWnd& frame = bTable ? static_cast<CWnd&>(tableFrame) : static_cast<CWnd&>(gridFrame);
    if (!(bTable ? tableFrame.CreateFrame() : gridFrame.CreateFrame()))
        return 1;
    frame.ShowWindow(nCmdShow);
    frame.UpdateWindow();
    if (pszKeys != NULL)
        PressKeys(::GetDlgItem(frame.m_hWnd, 100), pszKeys);
    if (pszSnapshot != NULL) {
        ::RedrawWindow(frame.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        BOOL bSaved = SaveSnapshot(frame.m_hWnd, pszSnapshot);
        frame.DestroyWindow();
        return bSaved ? 0 : 1;
    }

    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
