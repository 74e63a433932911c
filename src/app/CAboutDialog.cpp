// CAboutDialog: fills the directions and makes the two links of the about box.
#include "app/CAboutDialog.h"

#include "app/CLinkStatic.h"
#include "res/DialogIds.h"

// Builds the about box from the IDD_ABOUTBOX template. Once its controls exist, OnInitDialog puts
// the joined directions into the text field and turns two static controls into links whose targets
// come from the string table.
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
        // The separator goes before each line except the first, so the text does not end in CR LF;
        // the empty entries become blank lines.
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
    CString strMail, strHomepage;
    strMail.LoadString(IDS_ABOUT_MAIL);
    strHomepage.LoadString(IDS_ABOUT_HOMEPAGE);
    // No pointer is kept: each link object deletes itself after its control is destroyed.
    MakeLinkStatic(this, IDC_ABOUT_MAIL, strMail, hCursor);
    MakeLinkStatic(this, IDC_ABOUT_HOMEPAGE, strHomepage, hCursor);
    return TRUE;
}
