// CScanDialog: data exchange with the settings, saving on OK, and the folder button.
#include "scanui/CScanDialog.h"

#include "framework/dialogs/CDataExchange.h"
#include "res/DialogIds.h"
#include "scanui/CFolderPicker.h"

CScanDialog::CScanDialog(CWnd* pParent) : CDialog(IDD_SCAN, pParent)
{
    // Loaded here so that the members hold the stored values before any exchange copies them into
    // the controls.
    m_settings.Load();
}

void CScanDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SCAN_SUBFOLDERS, m_settings.m_bSubfolders);
    DDX_Text(pDX, IDC_SCAN_FOLDER, m_settings.m_strFolder);
    DDX_Text(pDX, IDC_SCAN_MASKS, m_settings.m_strMasks);
}

void CScanDialog::OnOK()
{
    // A failed exchange leaves the dialog open and nothing saved.
    if (!UpdateData(TRUE))
        return;
    m_settings.Save();
    CDialog::OnOK();
}

void CScanDialog::OnBrowse()
{
    // Takes in all three controls first: the picker starts at the folder as typed, and the
    // UpdateData(FALSE) below does not overwrite unsaved edits with older values.
    if (!UpdateData(TRUE))
        return;
    CFolderPicker picker(m_settings.m_strFolder, 0, this);
    if (picker.Browse() == IDOK) {
        // Changes only the member and the control; Save runs in OnOK.
        m_settings.m_strFolder = picker.GetChosenFolder();
        UpdateData(FALSE);
    }
}

BOOL CScanDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SCAN_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        OnBrowse();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
