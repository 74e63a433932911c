// CBrush: a GDI brush owned by its object.
#pragma once

#include "framework/gdi/CGdiObject.h"

class CBrush : public CGdiObject
{
    DECLARE_DYNCREATE(CBrush)

public:
    CBrush();
    // A solid brush created at once; check m_hObject for failure.
    explicit CBrush(COLORREF crColor);
    ~CBrush() override;

    // FALSE when creation fails or this object holds a brush already.
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);

    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    // The object that owns hBrush, else a temporary CBrush borrowing it.
    static CBrush* FromHandle(HBRUSH hBrush);
};
