// TTableCombo: the list editor: keys while the list is closed go to the grid; the grid's editor messages are passed on to it.
#include "tablegrid/TTableCombo.h"

#include "grid/TCellProtocol.h"
#include "tablegrid/TTableGrid.h"

// Acts as a go-between for the closed list and the grid: keys are posted to the parent window,
// while editor messages are sent on and their result returned. Once the list is dropped down, keys
// get the normal combo box treatment.
TTableCombo::TTableCombo() : m_pFont(NULL), m_pGrid(NULL)
{
}

TTableCombo::~TTableCombo()
{
}

LRESULT TTableCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCEM_BEGIN:
    case TCEM_COMMIT:
    case TCEM_END:
        return m_pGrid != NULL && m_pGrid->m_hWnd != NULL ? m_pGrid->SendMessage(message, wParam, lParam) : 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (GetDroppedState())
            break;
        // Space is not posted, because the WM_CHAR that follows it opens the list.
        if (wParam != VK_SPACE)
            PostToGrid(message, wParam, lParam);
        return 0;
    case WM_CHAR:
        if (GetDroppedState())
            break;
        if (wParam == VK_SPACE)
            ShowDropDown(TRUE);
        else if (wParam != VK_ESCAPE)
            PostToGrid(message, wParam, lParam);
        return 0;
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

BOOL TTableCombo::PreTranslateMessage(MSG* pMsg)
{
    // Caught before dispatch, since WindowProc would post the Enter of a closed list to the grid.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd && !GetDroppedState()) {
        ShowDropDown(TRUE);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void TTableCombo::PostToGrid(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hParent = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    if (hParent != NULL)
        ::PostMessageA(hParent, message, wParam, lParam);
}
