// Resource ids of the Scan dialog, the about box and their strings.
#pragma once

#define IDD_ABOUTBOX 100           // the about box
#define IDD_SCAN 101               // "Scan!"
#define IDD_MEMORYLIST 130         // "Translation Memory"

#define IDC_SCAN_SUBFOLDERS 1001   // "Include subfolders"
#define IDC_SCAN_MASKS 1002        // file masks
#define IDC_SCAN_FOLDER 1003       // folder
#define IDC_SCAN_BROWSE 1004       // ". . ." opens the folder picker

#define IDC_ABOUT_TEXT 1005        // the directions for translators
#define IDC_ABOUT_HOMEPAGE 1006    // "Home page" link
#define IDC_ABOUT_MAIL 1007        // "Author's e-mail" link

#define IDC_MEMORY_FILES 1300      // the memory files, one a line
#define IDC_MEMORY_ADD 1301        // "Add..."
#define IDC_MEMORY_REMOVE 1302     // "Remove"

#define IDS_ABOUT_HOMEPAGE 1106    // target of the home page link
#define IDS_ABOUT_MAIL 1107        // target of the e-mail link
