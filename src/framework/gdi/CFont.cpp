// CFont: a GDI font owned by its object.
#include "framework/gdi/CFont.h"

// Creates GDI fonts, either from a LOGFONT or from separate parameters, and passes them to
// CGdiObject::Attach, which takes ownership. An object takes one font at a time; DeleteObject or
// Detach must empty it before another is created.
IMPLEMENT_DYNCREATE(CFont, CGdiObject)

CFont::CFont()
{
}

CFont::~CFont()
{
}

CFont* CFont::FromHandle(HFONT hFont)
{
    return static_cast<CFont*>(FromHandleOf(hFont, RUNTIME_CLASS(CFont)));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (lpLogFont == NULL || m_hObject != NULL)
        return FALSE;
    HFONT hFont = ::CreateFontIndirect(lpLogFont);
    if (hFont == NULL)
        return FALSE;
    // With m_hObject known to be NULL, Attach can refuse only a handle already listed for another
    // owner. The font is then deleted rather than left without an owner.
    if (!Attach(hFont)) {
        ::DeleteObject(hFont);
        return FALSE;
    }
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    if (m_hObject != NULL)
        return FALSE;
    HFONT hFont = ::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                               bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                               nQuality, nPitchAndFamily, lpszFacename);
    if (hFont == NULL)
        return FALSE;
    if (!Attach(hFont)) {
        ::DeleteObject(hFont);
        return FALSE;
    }
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    // GetObject returns 0 for a NULL pLogFont as well as for a missing font.
    return GetObject(sizeof(LOGFONT), pLogFont);
}
