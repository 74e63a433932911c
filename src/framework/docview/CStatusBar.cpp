// CStatusBar: panes of the status-bar control; indicators shown while their command says "on".
#include "framework/docview/CStatusBar.h"

#include <commctrl.h>

#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// Shows an indicator pane's text while it is enabled, nothing while it is not; a pane whose handler
// gives it a text shows that text instead.
class CStatusCmdUI : public CCmdUI
{
public:
    CString m_strOn;
    BOOL m_bTextSet = FALSE;   // the handler gave the pane its text in this update
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        if (bOn && m_bTextSet)
            return;
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        LPCSTR lpszText = bOn ? static_cast<LPCSTR>(m_strOn) : "";
        if (pBar->GetPaneText(m_nIndex) != lpszText)
            pBar->SetPaneText(m_nIndex, lpszText);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR lpszText) override
    {
        m_bTextSet = TRUE;
        CStatusBar* pBar = static_cast<CStatusBar*>(m_pOther);
        if (pBar->GetPaneText(m_nIndex) != (lpszText != NULL ? lpszText : ""))
            pBar->SetPaneText(m_nIndex, lpszText);
    }
};

const int kPaneMargin = 12;   // room around an indicator's text, borders included

} // namespace

CStatusBar::CStatusBar() {}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    ::InitCommonControls();
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD dwWindowStyle = (dwStyle & 0xFFFF0000) | SBARS_SIZEGRIP | CCS_BOTTOM;
    return CreateEx(0, STATUSCLASSNAMEA, NULL, dwWindowStyle, CRect(0, 0, 100, 20), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWnd == NULL || lpIDArray == NULL || nIDCount <= 0 || nIDCount > 255)
        return FALSE;
    m_panes.clear();
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    BOOL bOk = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.nID = lpIDArray[i];
        pane.cx = 0;
        pane.bAnsi = TRUE;
        if (pane.nID != ID_SEPARATOR) {
            char text[64];
            int n = ::LoadStringA(::GetModuleHandleA(NULL), pane.nID, text, sizeof(text));
            if (n <= 0)
                bOk = FALSE;
            pane.strIndicator = CString(text, n > 0 ? n : 0);
            SIZE size = {0, 0};
            ::GetTextExtentPoint32A(hDC, pane.strIndicator, pane.strIndicator.GetLength(), &size);
            pane.cx = size.cx;
        }
        m_panes.push_back(pane);
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    UpdateParts();
    return bOk;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[nIndex];
    pane.strAnsi = lpszNewText != NULL ? lpszNewText : "";
    pane.strText = AnsiToWide(pane.strAnsi, pane.strAnsi.GetLength());
    pane.bAnsi = TRUE;
    return ShowPaneText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCWSTR lpszNewText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[nIndex];
    pane.strText = lpszNewText != NULL ? lpszNewText : L"";
    pane.strAnsi.Empty();
    pane.bAnsi = FALSE;
    return ShowPaneText(nIndex);
}

BOOL CStatusBar::ShowPaneText(int nIndex)
{
    if (nIndex > 0 && GrowToText(nIndex)) {
        UpdateParts();   // sends every pane's text anew
        return TRUE;
    }
    return SendPaneText(nIndex);
}

BOOL CStatusBar::SendPaneText(int nIndex)
{
    // The message pane has no border, as the status text of a Windows program has.
    UINT nType = nIndex == 0 ? SBT_NOBORDERS : 0;
    const Pane& pane = m_panes[nIndex];
    if (pane.bAnsi)
        return SendMessage(SB_SETTEXTA, nIndex | nType, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pane.strAnsi))) != 0;
    return ::SendMessageW(m_hWnd, SB_SETTEXTW, nIndex | nType, reinterpret_cast<LPARAM>(pane.strText.c_str())) != 0;
}

// A pane is as wide as its indicator text, and grows for a longer text it is given (never shrinks,
// so that the panes do not jump about as a count changes).
BOOL CStatusBar::GrowToText(int nIndex)
{
    Pane& pane = m_panes[nIndex];
    if (pane.strText.empty())
        return FALSE;
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(hDC, pane.strText.c_str(), static_cast<int>(pane.strText.size()), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    if (size.cx <= pane.cx)
        return FALSE;
    pane.cx = size.cx;
    return TRUE;
}

int CStatusBar::GetPaneWidth(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].cx : 0;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    const Pane& pane = m_panes[nIndex];
    if (pane.bAnsi)
        return pane.strAnsi;
    CString strText;
    WideToAnsi(pane.strText.c_str(), static_cast<int>(pane.strText.size()), strText);
    return strText;
}

CWideString CStatusBar::GetPaneTextW(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CWideString();
}

// The indicators at the right, each as wide as its text; the message pane takes the rest.
void CStatusBar::UpdateParts()
{
    if (m_hWnd == NULL || m_panes.empty())
        return;
    CRect rc;
    GetClientRect(&rc);
    int nGrip = ::GetSystemMetrics(SM_CXVSCROLL);
    std::vector<int> rights(m_panes.size());
    int x = rc.right - nGrip;
    for (int i = static_cast<int>(m_panes.size()) - 1; i >= 0; --i) {
        rights[i] = (i == static_cast<int>(m_panes.size()) - 1) ? -1 : x;
        if (i > 0)
            x -= m_panes[i].cx + kPaneMargin;
    }
    if (m_panes.size() == 1)
        rights[0] = -1;
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    for (int i = 0; i < GetCount(); ++i)
        SendPaneText(i);
}

int CStatusBar::CalcHeight(int nWidth)
{
    CRect rc;
    GetWindowRect(&rc);
    return rc.Height();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    for (int i = 1; i < GetCount(); ++i) {
        if (m_panes[i].nID == ID_SEPARATOR)
            continue;
        state.m_nID = m_panes[i].nID;
        state.m_nIndex = i;
        state.m_strOn = m_panes[i].strIndicator;
        state.m_bTextSet = FALSE;
        state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        UpdateParts();
        return lResult;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}
