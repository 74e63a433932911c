// Runtime classes of the array classes.
#include "framework/base/CStringArray.h"
#include "framework/base/CUIntArray.h"
#include "framework/base/CWordArray.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
