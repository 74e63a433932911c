// CScanSettings: the keys of the profile section "Scan".
#include "scanui/CScanSettings.h"

CScanSettings::CScanSettings() : CProfileSettings("Scan"), m_bSubfolders(FALSE) {}

void CScanSettings::Exchange(BOOL save)
{
    ExchangeString("Path", m_strFolder, save);
    ExchangeString("Mask", m_strMasks, save);
    ExchangeInt("Rec", m_bSubfolders, save);
}
