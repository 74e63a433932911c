// CSFont: a font that remembers its description, its text metrics and the widths of all 256 characters.
#include "settings/CSFont.h"

#include <cstring>

#include "framework/gdi/CDC.h"

// Keeps a GDI font in step with a LOGFONT: constructors and setters put a description into LogFont
// and go through Realize, which replaces the GDI object and refills Metrics and CharWidths from
// it. Code that writes LogFont directly must call Realize afterwards, or handle and measurements
// still belong to the former description. The setters return Realize's result, so FALSE can also
// mean that LogFont has changed but its font could not be made or measured.
IMPLEMENT_SERIAL(CSFont, CFont, 0)

static_assert(sizeof(LOGFONT) == 60, "the stored font description is 60 bytes");

const LOGFONT& DefaultFontDescription()
{
    static const LOGFONT description = {
        -13,    // lfHeight
        0,      // lfWidth
        0,      // lfEscapement
        0,      // lfOrientation
        400,    // lfWeight
        0,      // lfItalic
        0,      // lfUnderline
        0,      // lfStrikeOut
        0,      // lfCharSet
        1,      // lfOutPrecision
        2,      // lfClipPrecision
        1,      // lfQuality
        0x22,   // lfPitchAndFamily
        "MS Sans Serif",
    };
    return description;
}

namespace {

// The description of a font handle into lf; FALSE when it cannot be read.
BOOL ReadDescription(HGDIOBJ hFont, LOGFONT* lf)
{
    if (hFont == NULL)
        return FALSE;
    LOGFONT read;
    memset(&read, 0, sizeof(read));
    // GetObject returns the number of bytes it stored, so 0 for a dead handle fails here, and *lf
    // keeps its former content.
    if (::GetObject(hFont, sizeof(read), &read) != sizeof(read))
        return FALSE;
    *lf = read;
    return TRUE;
}

} // namespace

CSFont::CSFont()
{
    memset(&LogFont, 0, sizeof(LogFont));
    Realize();
}

CSFont::CSFont(const LOGFONT* pLogFont)
{
    memset(&LogFont, 0, sizeof(LogFont));
    // Cleared here because Realize, which otherwise does it, does not run for a NULL description;
    // the metric getters then return 0.
    memset(&Metrics, 0, sizeof(Metrics));
    memset(CharWidths, 0, sizeof(CharWidths));
    if (pLogFont != NULL)
        SetLogFont(pLogFont);
}

// Only the description is copied, and Realize makes a second GDI font from it. With a shared
// handle, DeleteObject in one object would destroy the font of the other.
CSFont::CSFont(const CSFont& other)
    : CFont()
{
    LogFont = other.LogFont;
    Realize();
}

CSFont::CSFont(CFont* pFont)
{
    memset(&LogFont, 0, sizeof(LogFont));
    memset(&Metrics, 0, sizeof(Metrics));
    memset(CharWidths, 0, sizeof(CharWidths));
    SetFromFont(pFont);
}

CSFont::CSFont(HFONT hFont)
{
    memset(&LogFont, 0, sizeof(LogFont));
    memset(&Metrics, 0, sizeof(Metrics));
    memset(CharWidths, 0, sizeof(CharWidths));
    SetFromHandle(hFont);
}

CSFont::~CSFont()
{
}

void CSFont::Serialize(CArchive& ar)
{
    CFont::Serialize(ar);
    if (ar.IsStoring()) {
        // The archive holds the raw structure, so the static_assert on 60 bytes guards the stored
        // format too.
        ar.Write(&LogFont, sizeof(LogFont));
        return;
    }
    LOGFONT read;
    if (ar.Read(&read, sizeof(read)) != sizeof(read))
        return;
    LogFont = read;
    Realize();
}

BOOL CSFont::SetLogFont(const LOGFONT* pLogFont)
{
    if (pLogFont == NULL)
        return FALSE;
    // A caller may edit LogFont in place and pass its address; only the realizing is left to do
    // then.
    if (pLogFont != &LogFont)
        LogFont = *pLogFont;
    return Realize();
}

BOOL CSFont::SetFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                     BYTE bItalic, BYTE bUnderline, BYTE bStrikeOut, BYTE nCharSet,
                     BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                     BYTE nPitchAndFamily, LPCSTR lpszFaceName)
{
    LogFont.lfHeight = nHeight;
    LogFont.lfWidth = nWidth;
    LogFont.lfEscapement = nEscapement;
    LogFont.lfOrientation = nOrientation;
    LogFont.lfWeight = nWeight;
    LogFont.lfItalic = bItalic;
    LogFont.lfUnderline = bUnderline;
    LogFont.lfStrikeOut = bStrikeOut;
    LogFont.lfCharSet = nCharSet;
    LogFont.lfOutPrecision = nOutPrecision;
    LogFont.lfClipPrecision = nClipPrecision;
    LogFont.lfQuality = nQuality;
    LogFont.lfPitchAndFamily = nPitchAndFamily;
    // Keep the terminating zero inside the 32 bytes: a longer name is cut to 31 characters.
    memset(LogFont.lfFaceName, 0, sizeof(LogFont.lfFaceName));
    if (lpszFaceName != NULL)
        strncpy(LogFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return Realize();
}

BOOL CSFont::SetFromHandle(HFONT hFont)
{
    if (hFont == NULL)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONT lf;
    if (!ReadDescription(hFont, &lf))
        return FALSE;
    return SetLogFont(&lf);
}

BOOL CSFont::SetFromFont(CFont* pFont)
{
    if (pFont == NULL)
        return FALSE;
    LOGFONT lf;
    if (!ReadDescription(pFont->m_hObject, &lf))
        return FALSE;
    return SetLogFont(&lf);
}

BOOL CSFont::IsEqual(const CSFont* pOther) const
{
    if (pOther == NULL)
        return FALSE;
    const LOGFONT& a = LogFont;
    const LOGFONT& b = pOther->LogFont;
    // strncmp stops at the terminating zero, so leftover bytes behind a shorter name do not make
    // two fonts differ, as memcmp would.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
           a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation &&
           a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily &&
           strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

BOOL CSFont::Realize()
{
    // The old font goes before the new one is attached, and the measurements are zeroed so that an
    // early return leaves no stale values.
    DeleteObject();
    memset(&Metrics, 0, sizeof(Metrics));
    memset(CharWidths, 0, sizeof(CharWidths));
    if (!CreateFontIndirect(&LogFont))
        return FALSE;

    CDC dc;
    // The new font stays attached on this path; it is merely unmeasured.
    if (!dc.CreateCompatibleDC(NULL))
        return FALSE;
    HGDIOBJ hOld = dc.SelectObject(m_hObject);
    BOOL measured = dc.GetTextMetrics(&Metrics);
    if (!measured)
        memset(&Metrics, 0, sizeof(Metrics));
    if (!dc.GetCharWidth(0, 255, CharWidths))
        memset(CharWidths, 0, sizeof(CharWidths));
    // GDI does not delete a font that is selected into a DC, so it must be taken out before a
    // later DeleteObject.
    if (hOld != NULL)
        dc.SelectObject(hOld);
    return measured;
}
