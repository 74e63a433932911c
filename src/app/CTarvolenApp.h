// CTarvolenApp: the application object: start-up and the About command.
#pragma once

#include "framework/windows/CWinApp.h"

#include <memory>

class CMemoryLoader;
struct CMemoryLoad;

class CTarvolenDoc;

class CTarvolenApp : public CWinApp
{
public:
    CTarvolenApp();
    ~CTarvolenApp() override;

    // Start-up; once the main window shows, the unsaved changes of a run that ended without saving
    // are offered for restoring.
    BOOL InitInstance() override;
    // The program ends normally: the document's unsaved changes were saved or declined.
    int ExitInstance() override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    void OnAppAbout();
    // The program's one document, or NULL before it is made.
    CTarvolenDoc* GetDocument() const;

    // The translation memory (CTarvolenAppMemory.cpp). View > Translation Memory...: the list of
    // files; when it changed, the memory is read again.
    void OnTranslationMemory();
    // Reads the files of the profile's list in the background; the view gets them when all are read.
    void LoadMemory();
    CMemoryLoader* GetMemoryLoader() const { return m_pMemoryLoader.get(); }

private:
    void OnMemoryLoaded(const CMemoryLoad& load);
    std::unique_ptr<CMemoryLoader> m_pMemoryLoader;
};

extern CTarvolenApp theApp;
