// Umbrella header of the framework core: every core class and the platform's base types.
#pragma once

#include "framework/AfxBase.h"
#include "framework/CString.h"
#include "framework/CObject.h"
#include "framework/CStringArray.h"
#include "framework/CUIntArray.h"
#include "framework/CWordArray.h"
#include "framework/CMapStringToString.h"
#include "framework/CException.h"
#include "framework/CFileException.h"
#include "framework/CFile.h"
#include "framework/CStdioFile.h"
#include "framework/CArchive.h"
#include "framework/AfxModal.h"
