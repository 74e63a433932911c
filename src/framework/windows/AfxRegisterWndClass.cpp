// AfxRegisterWndClass: window classes named after their class style, cursor, brush and icon.
#include "framework/windows/AfxRegisterWndClass.h"

#include <stdio.h>

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static char szName[96];
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    snprintf(szName, sizeof(szName), "Tarvolen:%p:%x:%p:%p:%p", static_cast<void*>(hInstance), nClassStyle,
             static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));

    WNDCLASSA wc;
    if (::GetClassInfoA(hInstance, szName, &wc))
        return szName;

    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszMenuName = NULL;
    wc.lpszClassName = szName;
    if (!::RegisterClassA(&wc))
        return NULL;
    return szName;
}
