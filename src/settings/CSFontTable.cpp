// CSFontTable: a growable table of CSFont objects that owns its fonts.
#include "settings/CSFontTable.h"

// Holds its fonts through unique_ptr, so pointers from GetAt are borrowed and die with RemoveAll
// or Copy. Fonts are appended or dropped all together, which keeps an index valid until then.
CSFontTable::CSFontTable()
{
}

CSFontTable::CSFontTable(const CSFontTable& other)
{
    Copy(other);
}

CSFontTable::~CSFontTable()
{
    RemoveAll();
}

INT_PTR CSFontTable::Add(CSFont* pFont)
{
    if (pFont == NULL)
        return -1;
    m_fonts.emplace_back(pFont);
    return GetSize() - 1;
}

void CSFontTable::RemoveAll()
{
    m_fonts.clear();
}

BOOL CSFontTable::Copy(const CSFontTable& other)
{
    if (&other == this)
        return FALSE;
    // The copies are built aside and swapped in at the end, so an exception leaves the old fonts
    // in place; after the swap this vector deletes them.
    std::vector<std::unique_ptr<CSFont>> copies;
    copies.reserve(other.m_fonts.size());
    for (const std::unique_ptr<CSFont>& font : other.m_fonts)
        copies.emplace_back(new CSFont(*font));
    m_fonts.swap(copies);
    return TRUE;
}

BOOL CSFontTable::Compare(const CSFontTable& other) const
{
    if (&other == this)
        return TRUE;
    if (m_fonts.size() != other.m_fonts.size())
        return FALSE;
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (!m_fonts[i]->IsEqual(other.m_fonts[i].get()))
            return FALSE;
    return TRUE;
}

CSFont* CSFontTable::GetAt(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return NULL;
    return m_fonts[static_cast<size_t>(nIndex)].get();
}
