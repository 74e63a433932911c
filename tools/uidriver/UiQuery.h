// The request block shared between uidriver and the hook it places in the program it inspects.
#pragma once

#include <windows.h>

// Name of the shared memory block, of the event set when an answer is ready and of the message that
// makes the hook answer inside the inspected program's thread.
#define UIQUERY_MAPPING "uidriver.query.block"
#define UIQUERY_DONE_EVENT "uidriver.query.done"
#define UIQUERY_MESSAGE "uidriver.query"

enum UiQueryCommand {
    UIQ_MENU = 1,    // the window's menu: path, id, state and text of every item
    UIQ_STATUS = 2,  // the texts of the window's status bar panes
    UIQ_GRID = 3,    // the state of every grid (TCell) below the window
    UIQ_ROWS = 4,    // the rows of the table grid as its owner answers them
    UIQ_TABS = 5,    // the items of every tab strip below the window, the selected one marked
    UIQ_TOOLBAR = 6, // the buttons of every toolbar below the window with their states
};

struct UiQueryBlock {
    LONG command;          // UiQueryCommand
    LONG option;           // UIQ_MENU: nonzero = send WM_INITMENUPOPUP first; UIQ_ROWS: the most rows
    UINT64 target;         // the window asked about
    LONG done;             // set by the hook when the answer is complete
    LONG length;           // bytes of text in answer
    char answer[1 << 25];  // plain text, one line per item (32 MiB: room for a big table's rows)
};
