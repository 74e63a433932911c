// TColumnWidthList: the saved column widths of a table grid as the profile holds them ("120,240,30").
#pragma once

#include "framework/base/CString.h"
#include "framework/base/CWordArray.h"

// One unsigned 16-bit width per table column, and the text they are read from or written to.
class TColumnWidthList : public CWordArray
{
public:
    // Reads the widths from a comma-separated text. The list ends at the first empty item; an
    // item that is not a width (no leading digits, 0, or above 65535) makes the whole text count
    // as damaged: FALSE, and the list is left empty.
    BOOL Parse(const char* pszText);
    // The widths as "%d," one after the other, without the last comma.
    const CString& Format();

    CString m_strText;
};
