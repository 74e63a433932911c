// CUIntArray: a growable array of UINT elements.
#pragma once

#include "framework/base/CArrayCore.h"

class CUIntArray : public CArrayCore<UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() {}
};
