// HostPath: turns a path given on the command line into one the file functions of this system accept.
#pragma once

#include "framework/base/Afx.h"

// Under Wine a Unix path ("/home/x/a.dict") becomes its DOS form ("Z:\home\x\a.dict"); every other
// path, and every path on Windows itself or natively, is returned as it is.
CString HostPath(LPCSTR lpszPath);
