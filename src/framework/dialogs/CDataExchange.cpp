// CDataExchange and the DDX_ functions for texts, numbers and check boxes.
#include "framework/dialogs/CDataExchange.h"

#include "framework/base/AfxModal.h"

#include <stdlib.h>

// bSaveAndValidate TRUE moves values from the controls to the variables, FALSE the other way. An
// object serves one pass, as nothing here clears m_bFailed again.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL),
      m_bEditLastControl(FALSE), m_bFailed(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // After the first failure the DDX_ functions get NULL and leave their variables alone, so the
    // user sees one message and the focus stays on the first refused control.
    if (m_bFailed)
        return NULL;
    HWND hWndCtrl = m_pDlgWnd != NULL && m_pDlgWnd->m_hWnd != NULL ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : NULL;
    if (hWndCtrl == NULL) {
        m_bFailed = TRUE;
        return NULL;
    }
    m_hWndLastControl = hWndCtrl;
    // Cleared for each control and set again only by PrepareEditCtrl; otherwise a check box after
    // a text field would be sent EM_SETSEL.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    if (hWndCtrl != NULL)
        m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Set before the early return, so the pass counts as failed even with no control to go back
    // to.
    m_bFailed = TRUE;
    if (m_hWndLastControl == NULL || m_pDlgWnd == NULL || m_pDlgWnd->m_hWnd == NULL)
        return;
    // WM_NEXTDLGCTL lets the dialog manager move the default button along with the focus.
    ::SendMessageA(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    if (m_bEditLastControl)
        ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
}

namespace {

CString ControlText(HWND hWndCtrl)
{
    CString text;
    int nLength = ::GetWindowTextLengthA(hWndCtrl);
    if (nLength > 0) {
        // The size passed includes the null, hence nLength + 1. The text is cut to nGot, which can
        // be smaller than the length reported before.
        int nGot = ::GetWindowTextA(hWndCtrl, text.GetBuffer(nLength), nLength + 1);
        text.ReleaseBuffer(nGot);
    }
    return text;
}

// A whole number between nMin and nMax, with blanks around it; FALSE for anything else.
BOOL ParseWholeNumber(const CString& text, long long nMin, long long nMax, long long& rValue)
{
    CString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    LPCSTR p = trimmed;
    BOOL bNegative = FALSE;
    // Takes one sign at most: "+-5" stops at the digit check, and a sign alone is refused below.
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    if (*p == '\0')
        return FALSE;
    long long nValue = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return FALSE;
        nValue = nValue * 10 + (*p - '0');
        // One step past nMax is let through for the negative end: "-2147483648" reaches 2147483648
        // before its sign is applied. Without a sign the same digits fail the range check after
        // the loop.
        if (nValue > nMax + 1)   // past every range we parse: stop before it can overflow
            return FALSE;
    }
    if (bNegative)
        nValue = -nValue;
    if (nValue < nMin || nValue > nMax)
        return FALSE;
    rValue = nValue;
    return TRUE;
}

// rValue changes only after a successful read, so callers can copy it back in every case.
void ExchangeNumber(CDataExchange* pDX, int nIDC, long long& rValue, long long nMin, long long nMax,
                    LPCSTR lpszRefusal)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (hWndCtrl == NULL)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // The lower limit tells the two number types apart; 4294967295 printed with %d would show
        // as -1.
        if (nMin < 0)
            text.Format("%d", static_cast<int>(rValue));
        else
            text.Format("%u", static_cast<unsigned>(rValue));
        ::SetWindowTextA(hWndCtrl, text);
        return;
    }
    long long nValue;
    if (!ParseWholeNumber(ControlText(hWndCtrl), nMin, nMax, nValue)) {
        // The message comes first, so that Fail sets the focus after the box has closed.
        AfxMessageBox(lpszRefusal, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
        return;
    }
    rValue = nValue;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (hWndCtrl == NULL)
        return;
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWndCtrl);
    else
        ::SetWindowTextA(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    // long long holds the full range of both int and UINT. If the exchange fails, n still has the
    // old value and the assignment below changes nothing.
    long long n = value;
    ExchangeNumber(pDX, nIDC, n, -2147483647LL - 1, 2147483647LL,
                   "Please enter a whole number from -2147483648 to 2147483647.");
    value = static_cast<int>(n);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    long long n = value;
    ExchangeNumber(pDX, nIDC, n, 0, 4294967295LL, "Please enter a whole number from 0 to 4294967295.");
    value = static_cast<UINT>(n);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl == NULL)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
        return;
    }
    // Any value other than 0 and 2 checks the box, so 5 is shown as checked and reads back as 1.
    WPARAM nState = value == 0 ? BST_UNCHECKED : value == 2 ? BST_INDETERMINATE : BST_CHECKED;
    ::SendMessageA(hWndCtrl, BM_SETCHECK, nState, 0);
}
