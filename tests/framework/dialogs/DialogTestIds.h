// Ids of the test dialog templates and their controls.
#pragma once

#define IDD_TEST_VALUES 200   // one text, one int, one unsigned edit and a check box
#define IDC_TEST_TEXT 1001
#define IDC_TEST_INT 1002
#define IDC_TEST_UINT 1003
#define IDC_TEST_CHECK 1004
#define IDD_TEST_MISSING 299  // no such template
