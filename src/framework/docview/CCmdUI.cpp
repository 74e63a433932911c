// CCmdUI: enabling and check marks of menu items; the state asked for is recorded.
#include "framework/docview/CCmdUI.h"

// Carries one state query from DoUpdate through a target's routing to a handler, which answers by
// calling Enable or SetCheck on this same object. The answer is kept in the fields and also
// reaches the menu item when m_hMenu is set.
CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_hMenu(NULL), m_pOther(NULL), m_bEnabled(TRUE), m_nCheck(0),
      m_bEnableChanged(FALSE), m_bCheckChanged(FALSE)
{
}

CCmdUI::~CCmdUI() {}

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
    if (m_hMenu != NULL)
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    m_bCheckChanged = TRUE;
    if (m_hMenu != NULL)
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    if (m_hMenu == NULL || lpszText == NULL)
        return;
    // ModifyMenuA sets the item's flags anew, so its grey and check bits are read first and passed
    // back in.
    UINT nState = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ::ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    m_bEnableChanged = FALSE;
    m_bCheckChanged = FALSE;
    BOOL bHandled = pTarget != NULL && pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    // A handler's own Enable call wins: after Enable(FALSE) the flag is set and neither default
    // below applies.
    if (!bHandled && bDisableIfNoHandler && !m_bEnableChanged)
        Enable(FALSE);
    else if (bHandled && !m_bEnableChanged)
        Enable(TRUE);
    return bHandled;
}
