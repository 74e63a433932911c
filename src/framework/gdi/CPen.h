// CPen: a GDI pen owned by its object.
#pragma once

#include "framework/gdi/CGdiObject.h"

class CPen : public CGdiObject
{
    DECLARE_DYNCREATE(CPen)

public:
    CPen();
    // Creates the pen at once; check m_hObject for failure.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    ~CPen() override;

    // FALSE when creation fails or this object holds a pen already.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);

    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    // The object that owns hPen, else a temporary CPen borrowing it.
    static CPen* FromHandle(HPEN hPen);
};
