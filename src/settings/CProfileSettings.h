// CProfileSettings: the keys of one profile section, loaded and saved together.
#pragma once

#include "framework/base/CString.h"

// A derived class lists its keys in Exchange with ExchangeInt and ExchangeString; the values its
// constructor sets are the defaults of Load.
class CProfileSettings
{
public:
    explicit CProfileSettings(LPCSTR section);
    virtual ~CProfileSettings();

    // Saves (TRUE) or loads (FALSE) every key; the base class has none.
    virtual void Exchange(BOOL save);

    void Load() { Exchange(FALSE); }
    void Save() { Exchange(TRUE); }

    // save: writes value under key; load: reads it, the current value being the default.
    void ExchangeInt(LPCSTR key, int& value, BOOL save);
    void ExchangeString(LPCSTR key, CString& value, BOOL save);

    CString Section;
    LPCSTR FileName;   // INI file (not owned); NULL: the application profile
};
