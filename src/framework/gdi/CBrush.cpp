// CBrush: a GDI brush owned by its object.
#include "framework/gdi/CBrush.h"

// Creates solid or hatched GDI brushes and hands each to CGdiObject::Attach, which makes this
// object its owner.
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)

namespace {

BOOL AttachNew(CGdiObject& object, HGDIOBJ hObject)
{
    if (hObject == NULL)
        return FALSE;
    // A refused handle has no owner to free it, so it is deleted here.
    if (!object.Attach(hObject)) {
        ::DeleteObject(hObject);
        return FALSE;
    }
    return TRUE;
}

} // namespace

CBrush::CBrush()
{
}

CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}

CBrush::~CBrush()
{
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    // The test comes first, so an object already holding a brush creates no second one.
    return m_hObject == NULL && AttachNew(*this, ::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return m_hObject == NULL && AttachNew(*this, ::CreateHatchBrush(nIndex, crColor));
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(FromHandleOf(hBrush, RUNTIME_CLASS(CBrush)));
}
