// CFont: a GDI font owned by its object.
#pragma once

#include "framework/gdi/CGdiObject.h"

// Adds no virtual operations, so that a derived font class's own virtuals follow those of CObject.
class CFont : public CGdiObject
{
    DECLARE_DYNCREATE(CFont)

public:
    CFont();
    ~CFont() override;

    // The object that owns hFont, else a temporary CFont borrowing it (see CGdiObject::FromHandle).
    static CFont* FromHandle(HFONT hFont);

    // Create the font; FALSE when creation fails or this object already holds a font.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                    BYTE nPitchAndFamily, LPCSTR lpszFacename);

    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    // The font's description: bytes stored (sizeof(LOGFONT)), 0 without a font.
    int GetLogFont(LOGFONT* pLogFont) const;
};
