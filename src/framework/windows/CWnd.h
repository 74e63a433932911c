// CWnd: a window bound to its C++ object, with the virtual WindowProc dispatch and the usual wrappers.
#pragma once

#include <windows.h>

#include "framework/base/CObject.h"
#include "framework/gdi/CRect.h"
#include "framework/base/CString.h"
#include "framework/base/CodePage.h"

class CFont;
class CRgn;
class CScrollBar;
struct CCreateContext;   // defined by the document/view classes

// Binding: an object is bound to its HWND once, when CreateEx makes the window (from its very
// first message on, WM_NCCREATE included) or when SubclassWindow takes over an existing one, and
// is unbound when the window receives WM_NCDESTROY; PostNcDestroy runs after that. Every message
// of a bound window goes through the virtual WindowProc: a derived class switches over the
// messages it handles and passes the rest to its base class, down to DefWindowProc, which calls
// the window procedure the window had before it was bound.
//
// A class that sets m_bUnicode in its constructor binds its windows as Unicode windows (the wide
// window procedure calls): its messages then carry UTF-16 text (WM_CHAR, WM_SETTEXT, WM_GETTEXT),
// and ANSI callers of such a window get their text converted by the system.
//
// FromHandle of a window that no object is bound to gives a temporary wrapper that is not bound
// (it sees no messages); such pointers stay valid until DeleteTempMap.
class CWnd : public CObject
{
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    // A window still bound to the object is destroyed; its last messages reach CWnd's handling only.
    ~CWnd() override;

    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;
    HWND m_hWndOwner;   // explicit owner for notifications (GetOwner); NULL: the parent

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to hWnd, else a temporary unbound wrapper; NULL for NULL.
    static CWnd* FromHandle(HWND hWnd);
    // The object bound to hWnd, else NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Frees the temporary wrappers handed out by FromHandle.
    static void DeleteTempMap();

    // --- creation and destruction ---

    // A child window: WS_CHILD is added to dwStyle. pContext travels as the creation parameter.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    // Makes the window and binds it to this object. FALSE when the object has a window already,
    // PreCreateWindow refuses or the system fails. A NULL class name uses a default class.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    // Last chance to change the creation parameters; FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    // Binds an existing window to this object by replacing its window procedure. FALSE when this
    // object has a window or hWnd is bound to another object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its old procedure back and unbinds it; returns the window.
    HWND UnsubclassWindow();

    virtual BOOL DestroyWindow();
    // Runs after the window is gone and the object unbound; the default does nothing. A class whose
    // objects live on the heap and belong to their window deletes itself here.
    virtual void PostNcDestroy();

    // --- messages ---

    // The dispatch of every message of a bound window. CWnd's own handling reflects WM_COMMAND
    // and WM_NOTIFY of child controls to the control objects (OnChildNotify), then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window procedure the window had before it was bound (DefWindowProc for our classes).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the message being processed.
    LRESULT Default();
    // The message being processed (the innermost one when handlers nest).
    static const MSG* GetCurrentMessage();

    // Called by the message loop before a message is dispatched; TRUE: the message was handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers pMsg to PreTranslateMessage of its window and each parent up to hWndStop.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // WM_COMMAND: TRUE when handled. The base reflects a control's notification to the control.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: TRUE when handled, the answer in *pResult. The base reflects to the control.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification of this control, reflected by its parent: TRUE when handled (then the parent
    // does nothing more and returns *pResult). The default handles nothing.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // An external scroll bar that stands for the window's own bar nBar (SB_HORZ, SB_VERT); NULL.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // --- the usual wrappers (no-ops or 0/NULL/FALSE without a window) ---

    BOOL IsWindow() const { return m_hWnd != NULL && ::IsWindow(m_hWnd); }
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes and adds style bits; with nFlags the frame is recalculated (SetWindowPos with nFlags).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);

    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    // The explicit owner when one is set, else the parent.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    BOOL IsChild(const CWnd* pWnd) const;

    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // A top-level window: centred over pAlternateOwner, else over its owner when that is shown and
    // not minimised, else on its monitor; kept within the monitor's work area.
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL BringWindowToTop();
    BOOL SetForegroundWindow();

    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The update region in client coordinates; the region's type (NULLREGION ...), ERROR on failure.
    int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void SetRedraw(BOOL bRedraw = TRUE);

    void SetWindowText(LPCSTR lpszString);
    void SetWindowText(LPCWSTR lpszString);
    // The ANSI forms give a Unicode window's characters that the code page lacks as '?', never as
    // a look-alike.
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    void GetWindowText(CWideString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetCapture();
    CWnd* SetCapture();
    static CWnd* GetDesktopWindow();
    static CWnd* WindowFromPoint(POINT point);

    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = NULL, LPCRECT lpClipRect = NULL);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // TRUE when the window is bound with the wide window procedure calls.
    BOOL IsUnicode() const { return m_bUnicode; }

protected:
    WNDPROC m_pfnSuper;   // the window procedure before binding; NULL: ::DefWindowProc
    BOOL m_bUnicode;      // bind as a Unicode window; set by the constructor of a derived class

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtFilterHook(int, WPARAM, LPARAM);

    void BindAndSubclass(HWND hWnd);
    void UnbindOnNcDestroy();
    // Passes a control's notification to the object bound to the control.
    static BOOL ReflectChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT* pResult);
};

// The procedure of every bound window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
