// CMemoryListDialog: the list box of memory files with its two buttons.
#include "app/CMemoryListDialog.h"

#include <algorithm>

#include "framework/dialogs/CFileDialog.h"
#include "res/DialogIds.h"

namespace {

// Keeps a list box in step with m_arrFiles. Adding and removing change the vector first, then
// ShowFiles rebuilds the box from it, so an index in the box is used as an index in the vector;
// this holds only while the box keeps its strings unsorted. Button clicks and selection changes
// arrive through OnCommand, and a refill ends in UpdateRemove, which decides whether Remove is
// enabled.
const char kFilter[] = "Memories (*.dic;*.po;*.xlf;*.xliff;*.tmx)|*.dic;*.po;*.pot;*.xlf;*.xliff;*.tmx|"
                       "Dictionaries (*.dic)|*.dic|PO catalogue (*.po)|*.po|XLIFF 1.2 (*.xlf;*.xliff)|*.xlf;*.xliff|"
                       "TMX 1.4 memory (*.tmx)|*.tmx|All files (*.*)|*.*||";

} // namespace

CMemoryListDialog::CMemoryListDialog(CWnd* pParent) : CDialog(IDD_MEMORYLIST, pParent) {}

BOOL CMemoryListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowFiles(m_arrFiles.empty() ? -1 : 0);
    return TRUE;
}

void CMemoryListDialog::ShowFiles(int nSelect)
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_MEMORY_FILES);
    if (hList == NULL)
        return;
    ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
    // Long paths get a horizontal scroll bar rather than being cut.
    HDC hDC = ::GetDC(hList);
    // Text is measured in the box's own font. When none was set WM_GETFONT gives NULL, the
    // selection fails and the DC keeps its default system font.
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageA(hList, WM_GETFONT, 0, 0)));
    int nWidest = 0;
    for (const CString& strFile : m_arrFiles) {
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strFile)));
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hDC, strFile, strFile.GetLength(), &size);
        nWidest = std::max(nWidest, static_cast<int>(size.cx));
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hList, hDC);
    ::SendMessageA(hList, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(nWidest + 8), 0);
    ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the button must be updated by hand here.
    UpdateRemove();
}

void CMemoryListDialog::UpdateRemove()
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_MEMORY_FILES);
    BOOL bSelected = hList != NULL && ::SendMessageA(hList, LB_GETCURSEL, 0, 0) != LB_ERR;
    HWND hRemove = ::GetDlgItem(m_hWnd, IDC_MEMORY_REMOVE);
    if (hRemove == NULL)
        return;
    // The focus moves to the list before the button is disabled: a disabled control that kept it
    // would leave the dialog deaf to the keyboard.
    if (!bSelected && ::GetFocus() == hRemove)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hList), TRUE);
    ::EnableWindow(hRemove, bSelected);
}

BOOL CMemoryListDialog::AddFile(LPCSTR lpszPath)
{
    for (size_t i = 0; i < m_arrFiles.size(); ++i) {
        if (m_arrFiles[i].CompareNoCase(lpszPath) == 0) {
            ShowFiles(static_cast<int>(i));
            return FALSE;
        }
    }
    m_arrFiles.push_back(lpszPath);
    ShowFiles(static_cast<int>(m_arrFiles.size()) - 1);
    return TRUE;
}

void CMemoryListDialog::OnAdd()
{
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    CString strPath = dlg.GetPathName();
    if (!strPath.IsEmpty())
        AddFile(strPath);
}

void CMemoryListDialog::OnRemove()
{
    int nSelected = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_MEMORY_FILES, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected.
    if (nSelected < 0 || nSelected >= static_cast<int>(m_arrFiles.size()))
        return;
    m_arrFiles.erase(m_arrFiles.begin() + nSelected);
    int nCount = static_cast<int>(m_arrFiles.size());
    // The old index now names the file that followed. Of three files, removing index 1 leaves
    // nCount 2 and selects min(1, 1) = 1; removing index 2 selects min(2, 1) = 1, the new last
    // one.
    ShowFiles(nCount == 0 ? -1 : std::min(nSelected, nCount - 1));
}

BOOL CMemoryListDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_MEMORY_ADD:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        OnAdd();
        return TRUE;
    case IDC_MEMORY_REMOVE:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        OnRemove();
        return TRUE;
    case IDC_MEMORY_FILES:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            UpdateRemove();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
