// CScanSettings: the Scan dialog's three values, kept in the profile section "Scan".
#pragma once

#include "settings/CProfileSettings.h"

class CScanSettings : public CProfileSettings
{
public:
    CScanSettings();

    // "Path", "Mask", "Rec", in this order.
    void Exchange(BOOL save) override;

    CString m_strFolder;   // "Path": the folder to scan
    CString m_strMasks;    // "Mask": include masks, optionally " ! " and exclude masks
    int m_bSubfolders;     // "Rec": TRUE to walk the subfolders too
};
