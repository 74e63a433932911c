// The demos' top-level window: an overlapped frame titled "WHAT - N rows".
#pragma once

#include <stdio.h>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/windows/CWnd.h"

// Registers a window class that accepts double-clicks and creates wnd as a top-level window of it;
// WS_CLIPCHILDREN keeps the frame from painting over its child windows.
inline BOOL CreateDemoWindow(CWnd& wnd, const char* pszWhat, int nRows, int cx)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                           ::LoadIcon(NULL, IDI_APPLICATION));
    char szTitle[80];
    // A title too long for the buffer is cut to 79 characters.
    snprintf(szTitle, sizeof(szTitle), "%s - %d rows", pszWhat, nRows);
    return wnd.CreateEx(0, lpszClass, szTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, cx,
                        600, NULL, NULL);
}
