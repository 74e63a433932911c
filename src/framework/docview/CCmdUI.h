// CCmdUI: the enabling, check mark and text of one command's menu item, toolbar button or pane.
#pragma once

#include <windows.h>

#include "framework/windows/CCmdTarget.h"

class CWnd;

// The base updates a menu item (m_hMenu, position m_nIndex) when it has one and always records
// the state asked for, so that a test can ask a target without any user interface.
class CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI();

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCSTR lpszText);

    // Asks pTarget's routing; when nobody handles the command and bDisableIfNoHandler is set, it
    // is disabled. TRUE when a handler was found.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    UINT m_nID;
    UINT m_nIndex;      // position in the menu, the toolbar or the status bar
    HMENU m_hMenu;      // the menu holding the item, or NULL
    CWnd* m_pOther;     // the bar holding the button or pane, or NULL; not owned

    // What the handlers asked for.
    BOOL m_bEnabled;
    int m_nCheck;
    BOOL m_bEnableChanged;
    BOOL m_bCheckChanged;
};
