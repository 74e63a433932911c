// CStatusBar: the status bar with the message pane and the indicator panes.
#pragma once

#include <vector>

#include "framework/base/CString.h"
#include "framework/base/CodePage.h"
#include "framework/docview/CControlBar.h"

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = 0xE801 /* AFX_IDW_STATUS_BAR */);
    // One pane per id: ID_SEPARATOR (0) for the message pane, which takes the spare width, or
    // the id of a string (the indicator text, shown while the indicator is on).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // A pane's text in the ANSI code page or in UTF-16 (shown with every letter); the ANSI form of a
    // text with letters the code page lacks has '?' in their place.
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText);
    BOOL SetPaneText(int nIndex, LPCWSTR lpszNewText);
    CString GetPaneText(int nIndex) const;
    CWideString GetPaneTextW(int nIndex) const;
    // The width of a pane's text (indicators); the message pane takes what is left.
    int GetPaneWidth(int nIndex) const;

    int CalcHeight(int nWidth) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Pane {
        UINT nID;
        CString strIndicator;   // the indicator's text
        CWideString strText;    // what the pane shows
        CString strAnsi;        // the same as given in the ANSI code page, when bAnsi
        BOOL bAnsi;             // given as ANSI text: set with the ANSI message, as it came
        int cx;                 // width of the text (indicators)
    };
    void UpdateParts();
    // Sends the pane's new text, after widening an indicator pane for it.
    BOOL ShowPaneText(int nIndex);
    BOOL SendPaneText(int nIndex);
    BOOL GrowToText(int nIndex);

    std::vector<Pane> m_panes;
};
