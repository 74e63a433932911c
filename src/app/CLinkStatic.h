// CLinkStatic: a static text that looks and acts like a link and opens its target with the shell.
#pragma once

#include "framework/gdi/CFont.h"
#include "framework/windows/CStatic.h"

// Bound to a centred static of a dialog (MakeLinkStatic); drawn blue and underlined (purple once
// opened), shows its cursor, and opens its target (or its own text when it has none) on a click.
// The object deletes itself after its window is destroyed.
class CLinkStatic : public CStatic
{
public:
    enum : COLORREF {
        LINK_COLOUR = RGB(0, 0, 255),
        VISITED_COLOUR = RGB(128, 0, 128)
    };

    // hCursor NULL: the cursor of the window class.
    CLinkStatic(LPCSTR lpszTarget, HCURSOR hCursor);
    ~CLinkStatic() override;

    const CString& GetTarget() const { return m_strTarget; }
    HCURSOR GetLinkCursor() const { return m_hCursor; }
    COLORREF GetLinkColour() const { return m_crText; }

    // Opens the target as a click does.
    void OnClick();

    // The shell call a click makes: ShellExecuteA unless a test put another in its place.
    typedef HINSTANCE (WINAPI* SHELLEXECUTEPROC)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    // Returns the previous one; NULL restores ShellExecuteA.
    static SHELLEXECUTEPROC SetShellExecuteProc(SHELLEXECUTEPROC pfn);

    // The dialog's colour message reflected to the control: the link look for a centred static.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    BOOL OnSetCursor();
    HBRUSH OnLinkColour(HDC hDC);

    CString m_strTarget;
    HCURSOR m_hCursor;      // shared system cursor, not destroyed
    COLORREF m_crText;
    CFont m_fontUnderline;  // made from the control's font on first use
};

// Makes control nID of pDialog a link to lpszTarget with hCursor. FALSE without a dialog or
// without such a control (then nothing is made).
BOOL MakeLinkStatic(CWnd* pDialog, UINT nID, LPCSTR lpszTarget, HCURSOR hCursor);
