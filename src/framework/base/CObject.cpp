// CObject and CRuntimeClass: the class registry, dynamic creation and kind tests.
#include "framework/base/CObject.h"

#include <string.h>

namespace {
// Constant-initialized, so it is already NULL before the constructor of any static AFX_CLASSINIT
// runs, whatever order the source files initialize in.
CRuntimeClass* g_pFirstClass = NULL;   // registry of every class with a runtime class
}

// Written out by hand because the macros need a base class; the NULL base here ends the walk in
// IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL, NULL};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    // Pushes at the head. Link each description only once: linking the head again would make it
    // its own successor, and a failed FromName search would never end.
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this class itself, so a class counts as derived from itself; a NULL pBaseClass
    // matches nothing.
    for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    for (CRuntimeClass* p = g_pFirstClass; p != NULL; p = p->m_pNextClass) {
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    }
    return NULL;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

CObject::~CObject() {}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    // The virtual call starts the walk at the object's own class, or at its nearest base that
    // overrides GetRuntimeClass.
    return pClass != NULL && GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject != NULL && pObject->IsKindOf(pClass)) ? pObject : NULL;
}

const CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* pObject)
{
    return (pObject != NULL && pObject->IsKindOf(pClass)) ? pObject : NULL;
}
