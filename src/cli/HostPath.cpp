// HostPath: Unix paths under Wine, converted through the converter Wine's kernel32 provides.
#include "cli/HostPath.h"

#ifdef _WIN32

namespace
{

typedef WCHAR* (CDECL* WineGetDosFileName)(LPCSTR);

// Only Wine's kernel32 exports this function, so on Windows itself the lookup gives NULL and
// HostPath leaves every path alone.
WineGetDosFileName FindConverter()
{
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    if (hKernel == NULL)
        return NULL;
    return reinterpret_cast<WineGetDosFileName>(
        reinterpret_cast<void*>(::GetProcAddress(hKernel, "wine_get_dos_file_name")));
}

} // namespace

CString HostPath(LPCSTR lpszPath)
{
    if (lpszPath == NULL || lpszPath[0] != '/')
        return CString(lpszPath);
    // Looked up once, at the first path that starts with a slash; a NULL result is kept as well.
    static WineGetDosFileName pConvert = FindConverter();
    if (pConvert == NULL)
        return CString(lpszPath);
    WCHAR* pWide = pConvert(lpszPath);
    if (pWide == NULL)
        return CString(lpszPath);

    CString strResult(lpszPath);
    BOOL bLost = FALSE;
    // A character the ANSI code page lacks sets bLost; the path is then returned unconverted,
    // since a substitute character would name another file.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pWide, -1, NULL, 0, NULL, &bLost);
    if (nBytes > 1 && !bLost)
    {
        CString strDos;
        char* pOut = strDos.GetBuffer(nBytes);
        ::WideCharToMultiByte(CP_ACP, 0, pWide, -1, pOut, nBytes, NULL, NULL);
        // The count includes the terminating zero, because the length passed was -1.
        strDos.ReleaseBuffer(nBytes - 1);
        strResult = strDos;
    }
    ::HeapFree(::GetProcessHeap(), 0, pWide);
    return strResult;
}

#else

CString HostPath(LPCSTR lpszPath)
{
    return CString(lpszPath);
}

#endif
