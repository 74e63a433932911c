// TProfileWidthStore: column widths kept in the profile, under a section and the key + "_Widths".
#include "tablegrid/TProfileWidthStore.h"

#include "settings/Profile.h"

namespace {

// An INI file gives the profile functions at most 511 characters; widths of many columns are longer.
const int kWidthTextSize = 4000;

CString WidthEntry(const char* pszKey)
{
    return CString(pszKey != NULL ? pszKey : "") + "_Widths";
}

} // namespace

TProfileWidthStore::TProfileWidthStore(const char* pszSection, const char* pszFile)
    : m_strSection(pszSection != NULL && pszSection[0] != '\0' ? pszSection : "Desktop"),
      m_strFile(pszFile != NULL ? pszFile : "")
{
}

CString TProfileWidthStore::Load(const char* pszKey)
{
    if (m_strFile.IsEmpty())
        return ProfileGetString(m_strSection, WidthEntry(pszKey), "");
    char szText[kWidthTextSize];
    ::GetPrivateProfileStringA(m_strSection, WidthEntry(pszKey), "", szText, kWidthTextSize, m_strFile);
    return CString(szText);
}

void TProfileWidthStore::Save(const char* pszKey, const char* pszText)
{
    ProfileWriteString(m_strSection, WidthEntry(pszKey), pszText, m_strFile);
}
