// CDC: a device context, deleted by the object when the object created it.
#pragma once

#include "framework/CFont.h"

// A DC made by CreateCompatibleDC belongs to the object and is deleted with it; an attached DC is
// borrowed (the code that got it, or a derived class, releases it) and is never deleted here.
class CDC : public CObject
{
    DECLARE_DYNCREATE(CDC)

public:
    CDC();
    ~CDC() override;

    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // A memory DC compatible with pDC, or with the screen for NULL. FALSE on failure or when this
    // object holds a DC already.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the DC this object created. FALSE when there is none or the DC is borrowed.
    BOOL DeleteDC();

    // Borrows hDC; FALSE for NULL or when this object holds a DC already.
    BOOL Attach(HDC hDC);
    // Lets go of the DC without deleting it and returns it.
    HDC Detach();

    // Selects the font and returns the one it replaced (its owner, or a temporary wrapper);
    // NULL for a NULL font, without a DC, or on failure.
    CFont* SelectObject(CFont* pFont);
    // Selects any GDI object; returns the one it replaced, NULL on failure.
    HGDIOBJ SelectObject(HGDIOBJ hObject);

    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    // Widths of the characters nFirstChar..nLastChar into lpBuffer.
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;

private:
    BOOL m_bOwned;   // m_hDC was created here and is deleted here
};
