// CSFontTable: a growable table of CSFont objects that owns its fonts.
#pragma once

#include <memory>
#include <vector>

#include "settings/CSFont.h"

class CSFontTable
{
public:
    CSFontTable();
    CSFontTable(const CSFontTable& other);   // copies every font
    ~CSFontTable();                           // deletes every font

    CSFontTable& operator=(const CSFontTable& other) { Copy(other); return *this; }

    // Appends pFont and takes ownership of it; returns its index, -1 for NULL.
    INT_PTR Add(CSFont* pFont);
    // Deletes every font and empties the table.
    void RemoveAll();
    // Replaces the content with new copies of other's fonts. Copying a table onto itself does
    // nothing and returns FALSE.
    BOOL Copy(const CSFontTable& other);
    // TRUE for the same table, or the same count and every pair of fonts IsEqual.
    BOOL Compare(const CSFontTable& other) const;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_fonts.size()); }
    BOOL IsEmpty() const { return m_fonts.empty(); }
    // The font at nIndex (still owned by the table), NULL for an invalid index.
    CSFont* GetAt(INT_PTR nIndex) const;
    CSFont* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }

private:
    std::vector<std::unique_ptr<CSFont>> m_fonts;
};
