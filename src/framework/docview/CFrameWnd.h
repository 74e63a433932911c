// CFrameWnd: the main window: menu, accelerators, icon and title from one resource id, its bars and view.
#pragma once

#include "framework/windows/CCmdTarget.h"
#include "framework/base/CString.h"
#include "framework/windows/CWnd.h"
#include "framework/base/CodePage.h"

#include <vector>

class CControlBar;
class CDocument;
class CView;
struct CCreateContext;

// The frame lays out its visible bars along the top and bottom and gives the view the rest.
// Commands go to the active view (and so its document) first, then to the frame, then to the
// application. Menu items are enabled from the same routing when their popup opens, the bars'
// buttons and panes on idle.
class CFrameWnd : public CWnd, public CCmdTarget
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Menu, accelerator table, icon and title (the first field of string nIDResource) of
    // resource nIDResource; the view comes from pContext. FALSE when the window was not made.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW,
                           CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;

    // Places the visible bars and the view.
    virtual void RecalcLayout();
    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow);
    // Docking: a bar whose docking is enabled (CControlBar::EnableDocking) can be dragged by a
    // place beside its buttons to another side of the frame the frame allows, or away from the
    // sides, where it floats in a tool window of its own.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockingStyle() const { return m_dwDockStyle; }
    // Docks the bar at a side (CBRS_ALIGN_*; 0: the side it has) and lays the frame out again; a
    // floating bar comes back into the frame.
    void DockControlBar(CControlBar* pBar, DWORD dwSide = 0);
    // Lets the bar float with its top left corner at a screen point, laid out as along the top.
    void FloatControlBar(CControlBar* pBar, POINT ptScreen);

    // The message pane of the status bar; the wide form shows letters the ANSI code page lacks.
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(LPCWSTR lpszText);
    void SetMessageText(UINT nID);   // the prompt of a command (the text of string nID before "\n")
    // The ANSI form has '?' for a letter the code page lacks.
    CString GetMessageText() const;
    CWideString GetMessageTextW() const;
    // "NAME - Title" with the active document, else the title.
    virtual void OnUpdateFrameTitle();
    // The view's initial update after a new or opened document.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Runs the command update of every item of a popup menu (as when it opens).
    void UpdateMenuItems(HMENU hMenu);
    // Buttons, panes and title as on idle.
    void OnIdleUpdateCmdUI();

    const CString& GetTitle() const { return m_strTitle; }
    HACCEL GetAcceleratorTable() const { return m_hAccelTable; }

    // The prompt and the tooltip of a command from the string table ("prompt\ntooltip").
    static CString LoadPrompt(UINT nID);
    static CString LoadTooltip(UINT nID);

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    virtual int OnCreate(LPCREATESTRUCT lpcs);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    virtual void OnClose();
    void PostNcDestroy() override;

    CString m_strTitle;
    HACCEL m_hAccelTable;   // resource: not destroyed
    HICON m_hIconSmall;     // owned
    UINT m_nIDResource;
    DWORD m_dwDockStyle;

private:
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnInitMenuPopup(HMENU hMenu, UINT nIndex, BOOL bSysMenu);

    CView* m_pViewActive;   // not owned: the view belongs to its window
    std::vector<CControlBar*> m_floatingBars;   // not owned: the bars that float now
    UINT m_nIDTracking;     // the command whose prompt is shown, 0 for the idle text
};
