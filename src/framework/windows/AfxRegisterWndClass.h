// AfxRegisterWndClass: registers (once) a window class for the given class style, cursor, brush and icon.
#pragma once

#include <windows.h>

// Returns the class name, made from the four values, so equal arguments give the same class. The
// class's window procedure is ::DefWindowProc; a CWnd that creates a window of it binds the window
// to itself. The name lives in a static buffer that the next call overwrites (copy it to keep it);
// NULL when the class cannot be registered.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL,
                           HICON hIcon = NULL);
