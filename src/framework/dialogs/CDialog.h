// CDialog: a dialog from a resource template of the program, modal through the modal seam or modeless.
#pragma once

#include "framework/base/AfxModal.h"
#include "framework/windows/CWnd.h"

class CDataExchange;

// The object is bound to its dialog window before the window's first message, so WM_INITDIALOG
// reaches OnInitDialog. IDOK and IDCANCEL (buttons, Enter, Escape, the close box) reach OnOK and
// OnCancel. The colour messages of its controls (WM_CTLCOLOR...) are offered to the control's own
// object first (OnChildNotify), so a control can choose its look. The dialog's values live in the
// members of a derived class, which DoDataExchange moves to and from the controls.
class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Runs the dialog through the modal seam (request kind `dialog`, nID the template, pData this
    // dialog); the real handler shows it from the template with DialogBoxParam. The answer: the
    // value given to EndDialog, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();

    // A modeless dialog from template nIDTemplate; FALSE when the object has a window already or
    // the template is missing. The message loop gives it its keys through PreTranslateMessage.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    // Ends a modal dialog with nResult as DoModal's answer; a modeless one is destroyed.
    void EndDialog(int nResult);

    // WM_INITDIALOG: the controls are filled (UpdateData(FALSE)); TRUE lets the system focus the
    // first control.
    virtual BOOL OnInitDialog();
    // IDOK: the controls' values are taken (UpdateData(TRUE)); only when that succeeds the dialog
    // ends with IDOK.
    virtual void OnOK();
    // IDCANCEL: ends with IDCANCEL, taking nothing.
    virtual void OnCancel();
    // Lists the exchange of every control with DDX_ calls; the base exchanges nothing.
    virtual void DoDataExchange(CDataExchange* pDX);
    // TRUE: controls to members (validated); FALSE: members to controls. FALSE when a control
    // refused its value (the user was told, that control has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Modeless dialogs: Tab, Enter, Escape and the mnemonics of their controls.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT GetTemplateID() const { return m_nIDTemplate; }
    // TRUE while DoModal shows the dialog for real.
    BOOL IsModal() const { return m_bModal; }
    // TRUE without a window, and once a modal dialog was ended (before its loop closes it).
    BOOL IsEnded() const { return m_hWnd == NULL || m_bEnded; }
    // Moves the focus to a control (and selects the text of an edit control).
    void GotoDlgCtrl(HWND hWndCtrl);

    // The real handler's procedure for requests of kind `dialog`.
    static INT_PTR ShowModalRequest(CModalRequest& req);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;   // owner of the dialog, not owned; NULL: the main window

private:
    INT_PTR RunModal(HWND hWndOwner);

    BOOL m_bModal;
    BOOL m_bEnded;
};
