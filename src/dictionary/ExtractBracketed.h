// ExtractBracketed: the text between a line's leading '[' and its last ']'.
#pragma once

#include "framework/base/CString.h"

// Returns the text between the '[' that starts the line and the last ']' of the line.
// Empty when the line is NULL, does not start with '[' or has no ']' after it.
CString ExtractBracketed(LPCSTR line);
