// CCmdTarget: an object that takes part in command routing (WM_COMMAND ids and their enabling).
#pragma once

#include <windows.h>

class CCmdUI;

// Codes of OnCmdMsg: carry out the command, or only say whether and how it is enabled.
const int CN_COMMAND = 0;
const int CN_UPDATE_COMMAND_UI = -1;

// Sent by the application's idle processing to the main window: update bars and command states.
const UINT WM_IDLEUPDATECMDUI = 0x0363;

// A command reaches the view, the document, the frame and the application in turn, each through
// OnCmdMsg, until one of them handles it. With CN_UPDATE_COMMAND_UI a handler sets the state of
// pCmdUI (enabled, checked) and returns TRUE; a command nobody handles is shown disabled.
class CCmdTarget
{
public:
    virtual ~CCmdTarget();
    // TRUE when handled. The base handles nothing.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);
};
