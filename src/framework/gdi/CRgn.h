// CRgn: a GDI region owned by its object.
#pragma once

#include "framework/gdi/CGdiObject.h"

class CRgn : public CGdiObject
{
    DECLARE_DYNCREATE(CRgn)

public:
    CRgn();
    ~CRgn() override;

    // FALSE when creation fails or this object holds a region already.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);

    // These need a region: NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const;
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);
    BOOL PtInRegion(int x, int y) const;
    BOOL RectInRegion(LPCRECT lpRect) const;
    BOOL EqualRgn(const CRgn* pRgn) const;

    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    // The object that owns hRgn, else a temporary CRgn borrowing it.
    static CRgn* FromHandle(HRGN hRgn);
};
