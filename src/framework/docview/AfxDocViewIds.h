/* Ids of the document/view layer: standard commands, bars, indicators and strings. Read by the
   resource compiler too, so it holds only #define lines. */
#pragma once

/* Strings */
#define AFX_IDS_APP_TITLE        0xE000   /* the application's title */
#define AFX_IDS_IDLEMESSAGE      0xE001   /* the status text when nothing else is shown */

/* File commands */
#define ID_FILE_NEW              0xE100
#define ID_FILE_OPEN             0xE101
#define ID_FILE_CLOSE            0xE102
#define ID_FILE_SAVE             0xE103
#define ID_FILE_SAVE_AS          0xE104
#define ID_FILE_PRINT            0xE107
#define ID_FILE_MRU_FILE1        0xE110   /* the recent files: ID_FILE_MRU_FILE1 .. +15 */
#define ID_FILE_MRU_FIRST        0xE110
#define ID_FILE_MRU_LAST         0xE11F

/* Edit commands */
#define ID_EDIT_CLEAR            0xE120
#define ID_EDIT_CLEAR_ALL        0xE121
#define ID_EDIT_COPY             0xE122
#define ID_EDIT_CUT              0xE123
#define ID_EDIT_FIND             0xE124
#define ID_EDIT_PASTE            0xE125
#define ID_EDIT_REPEAT           0xE128
#define ID_EDIT_REPLACE          0xE129
#define ID_EDIT_SELECT_ALL       0xE12A
#define ID_EDIT_UNDO             0xE12B
#define ID_EDIT_REDO             0xE12C
#define ID_WINDOW_SPLIT          0xE135

/* Application and panes */
#define ID_APP_ABOUT             0xE140
#define ID_APP_EXIT              0xE141
#define ID_NEXT_PANE             0xE150
#define ID_PREV_PANE             0xE151

/* Bars: the toggle commands have the ids of the bars they toggle */
#define ID_VIEW_TOOLBAR          0xE800
#define ID_VIEW_STATUS_BAR       0xE801
#define AFX_IDW_TOOLBAR          0xE800
#define AFX_IDW_STATUS_BAR       0xE801
#define AFX_IDW_PANE_FIRST       0xE900   /* the view's child id in its frame */

/* Status-bar indicators (their strings are the texts shown) */
#define ID_SEPARATOR             0
#define ID_INDICATOR_EXT         0xE700
#define ID_INDICATOR_CAPS        0xE701
#define ID_INDICATOR_NUM         0xE702
#define ID_INDICATOR_SCRL        0xE703
#define ID_INDICATOR_OVR         0xE704
#define ID_INDICATOR_REC         0xE705

/* Toolbar resources: a custom resource type holding version, button size, count and the ids */
#define RT_TOOLBAR_DATA          241
