// The profile functions: read and write one key of the application profile or of a named INI file.
#pragma once

#include "framework/base/CString.h"

// Every function takes the INI file last: NULL or "" means the application profile (CWinApp's
// profile functions); any other name is that INI file, through the private profile functions (a
// bare file name lies in the Windows folder). A missing key gives the default. Without an
// application object the application profile reads the default and writes nothing.

int ProfileGetInt(LPCSTR section, LPCSTR key, int nDefault, LPCSTR file = NULL);
// From an INI file at most 511 characters come back; from the application profile the whole text.
CString ProfileGetString(LPCSTR section, LPCSTR key, LPCSTR lpszDefault, LPCSTR file = NULL);
// The value is written as decimal text. FALSE when the write failed.
BOOL ProfileWriteInt(LPCSTR section, LPCSTR key, int nValue, LPCSTR file = NULL);
BOOL ProfileWriteString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file = NULL);
