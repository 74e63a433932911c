// CWordArray: a growable array of WORD elements.
#pragma once

#include "framework/base/CArrayCore.h"

class CWordArray : public CArrayCore<WORD> {
    DECLARE_DYNAMIC(CWordArray)
public:
    CWordArray() {}
};
