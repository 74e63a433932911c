// CStringArray: a growable array of CString elements.
#pragma once

#include "framework/base/CArrayCore.h"
#include "framework/base/CString.h"

// A CString is one pointer to its shared buffer, so arrays may move it bytewise.
template <>
struct CArrayRelocatable<CString> : std::true_type {};

class CStringArray : public CArrayCore<CString> {
    DECLARE_DYNAMIC(CStringArray)
public:
    CStringArray() {}
    INT_PTR Add(const CString& newElement) { return CArrayCore<CString>::Add(newElement); }
    INT_PTR Add(CString&& newElement) { return CArrayCore<CString>::Add(std::move(newElement)); }
    INT_PTR Add(LPCSTR newElement) { return CArrayCore<CString>::Add(CString(newElement)); }
};
