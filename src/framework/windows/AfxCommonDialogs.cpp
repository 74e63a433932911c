// The common file and font dialogs for the real modal handler, loaded from their library when first shown.
#include "framework/windows/AfxCommonDialogs.h"

#include "framework/base/AfxModal.h"

#include <commdlg.h>

namespace {

// The common dialogs' library is loaded when a dialog is first shown, not with the program: loading
// it brings up the window system's desktop, which a console tool linked with this layer never needs
// (under Wine that starts a desktop process, which keeps the tool's error output open after it ended).
HMODULE CommonDialogLibrary()
{
    static const HMODULE s_hLibrary = ::LoadLibraryA("comdlg32.dll");
    return s_hLibrary;
}

template <typename Proc>
Proc CommonDialogProc(const char* pszName)
{
    HMODULE hLibrary = CommonDialogLibrary();
    return hLibrary != NULL ? reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(hLibrary, pszName)))
                            : NULL;
}

typedef BOOL(WINAPI* FileDialogProc)(OPENFILENAMEA*);
typedef BOOL(WINAPI* FontDialogProc)(CHOOSEFONTA*);

// The filter list of a request in the dialog's form: '|' separates the texts, every pair is a
// description and its patterns; without a filter all files are listed.
CString MakeFilterList(const CString& strFilter)
{
    CString list = strFilter.IsEmpty() ? CString("All Files (*.*)|*.*||") : strFilter;
    if (list.Right(1) != "|")
        list += '|';
    if (list.Right(2) != "||")
        list += '|';
    return list;
}

// The common open or save dialog for the request. TRUE with strPath the chosen file.
INT_PTR ShowFileDialog(CModalRequest& req)
{
    OPENFILENAMEA* pOfn = static_cast<OPENFILENAMEA*>(req.pData);
    OPENFILENAMEA ofn;
    char szFile[2048];
    CString strFilter;
    if (pOfn == NULL) {
        ZeroMemory(&ofn, sizeof(ofn));
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = req.hOwner;
        lstrcpynA(szFile, req.strPath, sizeof(szFile));
        ofn.lpstrFile = szFile;
        ofn.nMaxFile = sizeof(szFile);
        strFilter = MakeFilterList(req.strFilter);
        char* p = strFilter.GetBuffer(strFilter.GetLength());
        for (int i = 0; p[i] != '\0'; ++i)
            if (p[i] == '|')
                p[i] = '\0';
        ofn.lpstrFilter = p;   // the buffer keeps its length: the zeros stay in it
        ofn.lpstrDefExt = req.strDefExt.IsEmpty() ? NULL : (LPCSTR)req.strDefExt;
        ofn.lpstrTitle = req.strCaption.IsEmpty() ? NULL : (LPCSTR)req.strCaption;
        ofn.Flags = req.dwFlags | OFN_EXPLORER;
        pOfn = &ofn;
    }
    FileDialogProc pfnShow = CommonDialogProc<FileDialogProc>(req.bOpen ? "GetOpenFileNameA" : "GetSaveFileNameA");
    BOOL bChosen = pfnShow != NULL && pfnShow(pOfn);
    if (pOfn == &ofn)
        strFilter.ReleaseBuffer(0);
    if (!bChosen)
        return IDCANCEL;
    req.strPath = pOfn->lpstrFile;
    return IDOK;
}

// The common font dialog, started from the LOGFONT in pData and filling it.
INT_PTR ShowFontDialog(CModalRequest& req)
{
    if (req.pData == NULL)
        return IDCANCEL;
    CHOOSEFONTA cf;
    ZeroMemory(&cf, sizeof(cf));
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = req.hOwner;
    cf.lpLogFont = static_cast<LOGFONTA*>(req.pData);
    cf.Flags = req.dwFlags | CF_INITTOLOGFONTSTRUCT;
    FontDialogProc pfnShow = CommonDialogProc<FontDialogProc>("ChooseFontA");
    return pfnShow != NULL && pfnShow(&cf) ? IDOK : IDCANCEL;
}

}  // namespace

void AfxInstallCommonDialogs()
{
    AfxSetModalShowProc(CModalRequest::fileDialog, &ShowFileDialog);
    AfxSetModalShowProc(CModalRequest::fontDialog, &ShowFontDialog);
}
