// CDC: a device context, deleted by the object when the object created it.
#include "framework/CDC.h"

// Holds a device context handle with a flag telling whether this object deletes it. Creating sets
// the flag, attaching clears it, and both refuse while a handle is held. The selection and text
// calls check their arguments before passing them to GDI.
IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::CDC()
    : m_hDC(NULL), m_bOwned(FALSE)
{
}

CDC::~CDC()
{
    if (m_bOwned)
        DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != NULL)
        return FALSE;
    HDC hDC = ::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL);
    if (hDC == NULL)
        return FALSE;
    m_hDC = hDC;
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL || !m_bOwned)
        return FALSE;
    // Detaching first leaves the object empty even if the deletion fails, so the destructor does
    // not try again.
    HDC hDC = Detach();
    return ::DeleteDC(hDC);
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == NULL || m_hDC != NULL)
        return FALSE;
    m_hDC = hDC;
    m_bOwned = FALSE;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = NULL;
    // Deleting a DC created here is now up to the caller.
    m_bOwned = FALSE;
    return hDC;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont == NULL || pFont->m_hObject == NULL)
        return NULL;
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (m_hDC == NULL || hObject == NULL)
        return NULL;
    HGDIOBJ hOld = ::SelectObject(m_hDC, hObject);
    // Both GDI failure values become NULL, so callers test for one.
    if (hOld == HGDI_ERROR)
        return NULL;
    return hOld;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    if (m_hDC == NULL || lpMetrics == NULL)
        return FALSE;
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    // The buffer needs nLastChar - nFirstChar + 1 entries: 95 for 32 to 126.
    if (m_hDC == NULL || lpBuffer == NULL || nLastChar < nFirstChar)
        return FALSE;
    return ::GetCharWidth(m_hDC, nFirstChar, nLastChar, lpBuffer);
}
