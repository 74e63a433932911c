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
#define ID_FILE_EXPORT             32870

/* The problems: their pane, the keys that move between them, what is shown */
#define ID_VIEW_PROBLEMS           32800
#define ID_VIEW_NEXTUNTRANSLATED   32801
#define ID_VIEW_PREVUNTRANSLATED   32802
#define ID_VIEW_NEXTPROBLEM        32803
#define ID_VIEW_PREVPROBLEM        32804
#define ID_PROBLEMS_ERRORSONLY     32805
#define ID_PROBLEMS_WARNINGS       32806
#define ID_PROBLEMS_RULE_FIRST     32807   /* one per warning rule, in the order of the rule table */
#define ID_PROBLEMS_RULE_LAST      32819

/* The translation memory: its list of files, the suggestions strip and putting a suggestion in */
#define ID_VIEW_TRANSLATIONMEMORY  32850
#define ID_VIEW_SUGGESTIONS        32851
#define ID_SUGGESTION_1            32852
#define ID_SUGGESTION_2            32853
#define ID_SUGGESTION_3            32854

/* Find and Replace */
#define ID_EDIT_REPLACETEXT        32830
#define ID_EDIT_FINDNEXTMATCH      32831
#define ID_EDIT_FINDPREVMATCH      32832

/* Status-bar panes of the program (their strings give the pane's least width) */
#define ID_INDICATOR_ENTRIES       32778

/* Controls of the about box */
#define IDC_ABOUT_TEXT             1005
#define IDC_ABOUT_HOMEPAGE         1006
#define IDC_ABOUT_MAIL             1007
