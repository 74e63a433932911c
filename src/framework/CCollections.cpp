// Runtime classes of the array classes.
#include "framework/CStringArray.h"
#include "framework/CUIntArray.h"
#include "framework/CWordArray.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
