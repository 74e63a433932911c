// ITableWidthStore: where a table grid keeps its column widths between runs; its owner hands it one.
#pragma once

#include "framework/base/CString.h"

// The grid reads a key's widths when its columns are set up and writes them when its window is
// destroyed, as the text of TColumnWidthList ("120,240,30"). The store outlives the grid's window.
class ITableWidthStore
{
public:
    virtual ~ITableWidthStore() {}
    // The widths text saved under the key; empty when there is none.
    virtual CString Load(const char* pszKey) = 0;
    virtual void Save(const char* pszKey, const char* pszText) = 0;
};
