// TTableCombo: the list editor; the grid's editor messages are passed on to the owning grid.
#include "tablegrid/TTableCombo.h"

#include "grid/TCellProtocol.h"
#include "tablegrid/TTableGrid.h"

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
    default:
        return CComboBox::WindowProc(message, wParam, lParam);
    }
}
