// CPen: a GDI pen owned by its object.
#include "framework/gdi/CPen.h"

IMPLEMENT_DYNCREATE(CPen, CGdiObject)

CPen::CPen()
{
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen::~CPen()
{
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (m_hObject != NULL)
        return FALSE;
    HPEN hPen = ::CreatePen(nPenStyle, nWidth, crColor);
    if (hPen == NULL)
        return FALSE;
    if (!Attach(hPen)) {
        ::DeleteObject(hPen);
        return FALSE;
    }
    return TRUE;
}

CPen* CPen::FromHandle(HPEN hPen)
{
    return static_cast<CPen*>(FromHandleOf(hPen, RUNTIME_CLASS(CPen)));
}
