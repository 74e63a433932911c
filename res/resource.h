/* Resource numbers of the program, shared by its resource script and its code. The standard
   commands, bars and strings are in framework/docview/AfxDocViewIds.h. */
#pragma once

#define IDR_MAINFRAME              128   /* menu, accelerators, toolbar, icon, template string */
#define IDD_ABOUTBOX               100
#define IDD_SCAN                   101

/* Commands of the program */
#define ID_VIEW_SWITCHPANE         32771
#define ID_EDIT_SCAN               32772
#define ID_VIEW_FONT               32773
#define ID_EDIT_FINDTEXT           32774
#define ID_VIEW_NONTRANSLATED      32775
#define ID_FILE_GETNEWWORDS        32776
#define ID_FILE_GETTRANSLATIONS    32777
#define ID_EDIT_REPLACETEXT        32830
#define ID_EDIT_FINDNEXTMATCH      32831
#define ID_EDIT_FINDPREVMATCH      32832

/* Status-bar panes of the program (their strings give the pane's least width) */
#define ID_INDICATOR_ENTRIES       32778

/* Controls of the about box */
#define IDC_ABOUT_TEXT             1005
#define IDC_ABOUT_HOMEPAGE         1006
#define IDC_ABOUT_MAIL             1007
