// CTarvolenApp: the application object: start-up and the About command.
#pragma once

#include "framework/CWinApp.h"

class CTarvolenApp : public CWinApp
{
public:
    CTarvolenApp();

    BOOL InitInstance() override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    void OnAppAbout();
};

extern CTarvolenApp theApp;
