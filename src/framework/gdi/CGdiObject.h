// CGdiObject: the owner of one GDI object handle, base of CFont (and later pens, brushes, bitmaps).
#pragma once

#include <windows.h>

#include "framework/base/CObject.h"

// Owns the handle it created or attached: the destructor deletes it. The temporary wrappers that
// FromHandle hands out for handles no object owns (a stock font, a font selected by someone else)
// only borrow theirs and never delete it. Adds no virtual operations to those of CObject.
class CGdiObject : public CObject
{
    DECLARE_DYNCREATE(CGdiObject)

public:
    CGdiObject();
    ~CGdiObject() override;

    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Takes ownership of hObject. FALSE for NULL, when this object holds a handle already, or
    // when another object owns that handle.
    BOOL Attach(HGDIOBJ hObject);
    // Gives up the handle without deleting it and returns it.
    HGDIOBJ Detach();
    // Deletes the owned GDI object (a borrowed handle is only let go). FALSE when there is none.
    BOOL DeleteObject();

    // Copies the object's description (a LOGFONT for a font ...): bytes stored, 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const;
    // OBJ_FONT, OBJ_PEN ...; 0 without a handle.
    UINT GetObjectType() const;

    // The object that owns hObject, else a temporary borrowing wrapper; NULL for NULL.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Frees every temporary wrapper; pointers from FromHandle are invalid afterwards.
    static void DeleteTempMap();

protected:
    // The owner of hObject when it is a pClass, else a temporary pClass object borrowing hObject,
    // kept until DeleteTempMap. NULL for a NULL handle.
    static CGdiObject* FromHandleOf(HGDIOBJ hObject, CRuntimeClass* pClass);

private:
    BOOL m_bBorrowed;   // m_hObject belongs to someone else: never deleted here
};
