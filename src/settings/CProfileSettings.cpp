// CProfileSettings: the keys of one profile section, loaded and saved together.
#include "settings/CProfileSettings.h"

#include "settings/Profile.h"

// Lets one Exchange override serve both directions: the save flag picks writing or reading for
// each key, so loading and saving go through the same keys in the same order, under one Section
// and one FileName.
CProfileSettings::CProfileSettings(LPCSTR section)
    : Section(section != NULL ? section : ""), FileName(NULL)
{
}

CProfileSettings::~CProfileSettings()
{
}

void CProfileSettings::Exchange(BOOL save)
{
}

void CProfileSettings::ExchangeInt(LPCSTR key, int& value, BOOL save)
{
    if (save)
        ProfileWriteInt(Section, key, value, FileName);
    else
        value = ProfileGetInt(Section, key, value, FileName);
}

void CProfileSettings::ExchangeString(LPCSTR key, CString& value, BOOL save)
{
    if (save)
        ProfileWriteString(Section, key, value, FileName);
    else
        value = ProfileGetString(Section, key, value, FileName);
}
