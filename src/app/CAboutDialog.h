// CAboutDialog: the about box (dialog 100) with the directions for translators and two links.
#pragma once

#include "framework/dialogs/CDialog.h"

class CAboutDialog : public CDialog
{
public:
    explicit CAboutDialog(CWnd* pParent = NULL);

    // The directions, then the e-mail and home page links with the up-arrow cursor.
    BOOL OnInitDialog() override;

    // The text of the directions field: its lines joined by CR LF.
    static CString Directions();
};
