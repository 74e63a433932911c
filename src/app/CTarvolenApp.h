// CTarvolenApp: the application object: start-up and the About command.
#pragma once

#include "framework/windows/CWinApp.h"

class CTarvolenDoc;

class CTarvolenApp : public CWinApp
{
public:
    CTarvolenApp();

    // Start-up; once the main window shows, the unsaved changes of a run that ended without saving
    // are offered for restoring.
    BOOL InitInstance() override;
    // The program ends normally: the document's unsaved changes were saved or declined.
    int ExitInstance() override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    void OnAppAbout();
    // The program's one document, or NULL before it is made.
    CTarvolenDoc* GetDocument() const;
};

extern CTarvolenApp theApp;
