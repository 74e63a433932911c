// CDataExchange and the DDX_ functions: values moved between a dialog's controls and its members.
#pragma once

#include "framework/base/CString.h"
#include "framework/windows/CWnd.h"

// One run of a dialog's DoDataExchange. A control that refuses its value calls Fail: the user has
// been told why, the control gets the focus, and every later DDX_ call of the run does nothing, so
// no member is changed past the faulty control.
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    // The control nIDC of the dialog, remembered as the one a failure focuses. NULL, and the run
    // failed, when the dialog has no such control.
    HWND PrepareCtrl(int nIDC);
    // The same for an edit control: a failure also selects its text.
    HWND PrepareEditCtrl(int nIDC);
    // Marks the run failed and moves the focus to the control prepared last.
    void Fail();
    BOOL HasFailed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;   // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;           // the dialog, not owned

private:
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
    BOOL m_bFailed;
};

// Edit text and a CString.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Edit text and a number: the text must be a whole number in the type's range (blanks around it
// allowed); anything else is refused with a message.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// A check box and 0 (clear), 1 (ticked) or 2 (indeterminate, for three-state boxes).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
