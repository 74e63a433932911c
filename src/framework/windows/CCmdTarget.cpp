// CCmdTarget: the base of command routing; handles no command itself.
#include "framework/windows/CCmdTarget.h"

CCmdTarget::~CCmdTarget() {}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    return FALSE;
}
