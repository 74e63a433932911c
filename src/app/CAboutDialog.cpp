// CAboutDialog: fills the directions and makes the two links of the about box.
#include "app/CAboutDialog.h"

#include "app/CLinkStatic.h"
#include "res/DialogIds.h"

namespace {

CString LoadText(UINT nID)
{
    char text[512];
    int n = ::LoadStringA(::GetModuleHandleA(NULL), nID, text, sizeof(text));
    return n > 0 ? CString(text, n) : CString();
}

}  // namespace

CAboutDialog::CAboutDialog(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

CString CAboutDialog::Directions()
{
    static const char* const lines[] = {
        "Directions:",
        "1. Try to keep same text length, especially for short words;",
        "2. %s, %d will be replaced by file name and other information, so keep logical place;",
        "3. \\n is a line break;",
        "4. Please, enter your name in Author field in Properties;",
        "",
        "If you have any ideas on improving this editor, feel free to contact author",
        "",
        "Thank you!",
    };
    CString text;
    for (size_t i = 0; i < sizeof(lines) / sizeof(lines[0]); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

BOOL CAboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_TEXT, Directions());
    HCURSOR hCursor = ::LoadCursor(NULL, IDC_UPARROW);
    MakeLinkStatic(this, IDC_ABOUT_MAIL, LoadText(IDS_ABOUT_MAIL), hCursor);
    MakeLinkStatic(this, IDC_ABOUT_HOMEPAGE, LoadText(IDS_ABOUT_HOMEPAGE), hCursor);
    return TRUE;
}
