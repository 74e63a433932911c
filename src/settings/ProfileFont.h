// A font description (LOGFONT) stored in a profile section as 14 keys.
#pragma once

#include <windows.h>

#include "framework/base/CString.h"

// Reads "Height" first: 0 or missing means no font is stored, and FALSE comes back with only
// lfHeight set (to 0). Otherwise the other 12 integers (default 0; the byte fields take the low
// byte) and "FaceName" (default "System", cut to 31 characters). file: see ProfileGetInt.
BOOL ReadProfileFont(LPCSTR file, LPCSTR section, LOGFONT* lf);

// Writes the 13 integers in the order Height, Width, Escapement, Orientation, Weight, Italic,
// Underline, StrikeOut, CharSet, OutPrecision, ClipPrecision, Quality, PitchAndFamily, then
// FaceName. Writes nothing when lfHeight is 0.
void WriteProfileFont(LPCSTR file, LPCSTR section, const LOGFONT* lf);
