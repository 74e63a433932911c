// TProfileWidthStore: column widths kept in the profile, under a section and the key + "_Widths".
#pragma once

#include "framework/base/CString.h"
#include "tablegrid/ITableWidthStore.h"

// The section is "Desktop" unless one is given; the file is the application profile unless an
// INI file is named (the profile functions' rule).
class TProfileWidthStore : public ITableWidthStore
{
public:
    explicit TProfileWidthStore(const char* pszSection = NULL, const char* pszFile = NULL);

    CString Load(const char* pszKey) override;
    void Save(const char* pszKey, const char* pszText) override;

private:
    CString m_strSection;
    CString m_strFile;
};
