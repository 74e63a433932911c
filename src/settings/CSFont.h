// CSFont: a font that remembers its description, its text metrics and the widths of all 256 characters.
#pragma once

#include "framework/base/CArchive.h"
#include "framework/gdi/CFont.h"

// The description of the grid's font 0: "MS Sans Serif", height -13, normal weight.
const LOGFONT& DefaultFontDescription();

class CSFont : public CFont
{
    DECLARE_SERIAL(CSFont)

public:
    // All-zero description: the system picks its default font.
    CSFont();
    explicit CSFont(const LOGFONT* pLogFont);   // NULL: all-zero description, no font
    CSFont(const CSFont& other);
    // The description of the given font (NULL for hFont: the stock SYSTEM_FONT). When it cannot be
    // read the object stays without font.
    explicit CSFont(CFont* pFont);
    explicit CSFont(HFONT hFont);
    ~CSFont() override;

    CSFont& operator=(const CSFont&) = delete;

    // Storing writes the 60 bytes of LogFont as they are; loading reads them and realizes the font
    // (a short read changes nothing).
    void Serialize(CArchive& ar) override;

    // Copies the description (unless it is this object's own) and realizes it.
    virtual BOOL SetLogFont(const LOGFONT* pLogFont);
    // Stores the values (a face name of at most 31 characters; NULL leaves it empty) and realizes.
    virtual BOOL SetFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                         BYTE bItalic, BYTE bUnderline, BYTE bStrikeOut, BYTE nCharSet,
                         BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                         BYTE nPitchAndFamily, LPCSTR lpszFaceName);

    // Take over the description of a font handle (NULL: SYSTEM_FONT) or font object. FALSE and
    // nothing changed when it cannot be read; else the result of Realize.
    BOOL SetFromHandle(HFONT hFont);
    BOOL SetFromFont(CFont* pFont);

    // FALSE for NULL; else the 13 numeric fields are equal and the face names agree in their first
    // 32 characters (case-sensitive).
    BOOL IsEqual(const CSFont* pOther) const;

    // Recreates the GDI font from LogFont and measures it in a memory DC compatible with the
    // screen. FALSE, with zero metrics, when the font cannot be created or measured.
    BOOL Realize();

    int GetTextHeight() const { return Metrics.tmHeight; }
    int GetInternalLeading() const { return Metrics.tmInternalLeading; }
    int GetAveCharWidth() const { return Metrics.tmAveCharWidth; }
    int GetMaxCharWidth() const { return Metrics.tmMaxCharWidth; }

    LOGFONT LogFont;
    TEXTMETRIC Metrics;
    int CharWidths[256];
};
