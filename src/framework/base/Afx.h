// Umbrella header of the framework's base: every window-free class and the platform's base types.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/base/CString.h"
#include "framework/base/CObject.h"
#include "framework/base/CStringArray.h"
#include "framework/base/CUIntArray.h"
#include "framework/base/CWordArray.h"
#include "framework/base/CMapStringToString.h"
#include "framework/base/CException.h"
#include "framework/base/CFileException.h"
#include "framework/base/CFile.h"
#include "framework/base/CStdioFile.h"
#include "framework/base/CArchive.h"
#include "framework/base/AfxModal.h"
