// The profile functions: read and write one key of the application profile or of a named INI file.
#include "settings/Profile.h"

#include <cstdio>

#include "framework/windows/CWinApp.h"

namespace {

// Routes a read or write to one of two stores, the application object or the private profile API.
// This one test makes the choice for all four functions, so a key is read from the store it was
// written to as long as the caller passes the same file name.
BOOL IsApplicationProfile(LPCSTR file)
{
    return file == NULL || file[0] == '\0';
}

} // namespace

int ProfileGetInt(LPCSTR section, LPCSTR key, int nDefault, LPCSTR file)
{
    if (IsApplicationProfile(file)) {
        CWinApp* pApp = AfxGetApp();
        return pApp != NULL ? static_cast<int>(pApp->GetProfileInt(section, key, nDefault)) : nDefault;
    }
    return static_cast<int>(::GetPrivateProfileIntA(section, key, nDefault, file));
}

CString ProfileGetString(LPCSTR section, LPCSTR key, LPCSTR lpszDefault, LPCSTR file)
{
    if (IsApplicationProfile(file)) {
        CWinApp* pApp = AfxGetApp();
        return pApp != NULL ? pApp->GetProfileString(section, key, lpszDefault)
                            : CString(lpszDefault != NULL ? lpszDefault : "");
    }
    char buffer[512];
    DWORD n = ::GetPrivateProfileStringA(section, key, lpszDefault != NULL ? lpszDefault : "",
                                         buffer, sizeof(buffer), file);
    // The count excludes the terminating zero, so a cut text gives 511; the clamp keeps the length
    // inside the buffer in any case.
    if (n >= sizeof(buffer))
        n = sizeof(buffer) - 1;
    return CString(buffer, static_cast<int>(n));
}

BOOL ProfileWriteInt(LPCSTR section, LPCSTR key, int nValue, LPCSTR file)
{
    if (IsApplicationProfile(file)) {
        CWinApp* pApp = AfxGetApp();
        return pApp != NULL ? pApp->WriteProfileInt(section, key, nValue) : FALSE;
    }
    // The longest int, -2147483648, needs 11 characters and the terminating zero, which fits.
    char text[16];
    snprintf(text, sizeof(text), "%d", nValue);
    return AfxWritePrivateProfileString(section, key, text, file);
}

BOOL ProfileWriteString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file)
{
    if (IsApplicationProfile(file)) {
        CWinApp* pApp = AfxGetApp();
        return pApp != NULL ? pApp->WriteProfileString(section, key, text) : FALSE;
    }
    return AfxWritePrivateProfileString(section, key, text, file);
}
