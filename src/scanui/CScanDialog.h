// CScanDialog: "Scan!" (dialog 101): file masks, folder and subfolders, remembered in the profile.
#pragma once

#include "framework/dialogs/CDialog.h"
#include "scanui/CScanSettings.h"

class CScanDialog : public CDialog
{
public:
    // Loads the last settings, so the controls show them.
    explicit CScanDialog(CWnd* pParent = NULL);

    // Check box 1001, folder 1003, masks 1002, in this order.
    void DoDataExchange(CDataExchange* pDX) override;
    // Takes the values and saves them; Cancel saves nothing.
    void OnOK() override;
    // ". . .": the folder picker, starting at the folder typed.
    void OnBrowse();

    CScanSettings m_settings;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
