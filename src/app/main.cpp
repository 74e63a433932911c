// The program's entry point: the one application object, its start-up and message loop.
#include <windows.h>

#include "app/CTarvolenApp.h"

CTarvolenApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    theApp.m_hInstance = hInstance;
    theApp.m_lpCmdLine = lpCmdLine;
    theApp.m_nCmdShow = nCmdShow;
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 1;
    }
    return theApp.Run();
}
