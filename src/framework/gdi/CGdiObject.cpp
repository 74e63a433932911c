// CGdiObject: the owner of one GDI object handle, with the handle maps behind FromHandle.
#include "framework/gdi/CGdiObject.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

// Keeps each GDI handle under at most one owning object and finds objects again from bare handles.
// Attach and Detach keep the permanent map in step with m_hObject, while FromHandleOf looks there
// first and otherwise makes a borrowing wrapper in the temporary map. DeleteObject, also run by
// the destructor, frees only owned handles.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

// The maps are never destroyed, so that objects with static storage may still use them while the
// program ends.

// Handle -> the object that owns it.
std::unordered_map<HGDIOBJ, CGdiObject*>& PermanentMap()
{
    static std::unordered_map<HGDIOBJ, CGdiObject*>* map = new std::unordered_map<HGDIOBJ, CGdiObject*>;
    return *map;
}

// (handle, class) -> the temporary wrapper that borrows it.
typedef std::map<std::pair<HGDIOBJ, CRuntimeClass*>, std::unique_ptr<CGdiObject>> TempMap;
// The class is part of the key because one handle may be wrapped as different classes, say as
// CGdiObject and as CFont.
TempMap& TemporaryMap()
{
    static TempMap* map = new TempMap;
    return *map;
}

} // namespace

CGdiObject::CGdiObject()
    : m_hObject(NULL), m_bBorrowed(FALSE)
{
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == NULL || m_hObject != NULL)
        return FALSE;
    std::unordered_map<HGDIOBJ, CGdiObject*>& map = PermanentMap();
    // A second owner would delete the same handle twice.
    if (map.find(hObject) != map.end())
        return FALSE;
    map[hObject] = this;
    m_hObject = hObject;
    m_bBorrowed = FALSE;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    // Borrowing wrappers were not entered in the map; erasing for one would remove the real
    // owner's entry.
    if (hObject != NULL && !m_bBorrowed)
        PermanentMap().erase(hObject);
    m_hObject = NULL;
    m_bBorrowed = FALSE;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Read before Detach, which resets the flag.
    BOOL bBorrowed = m_bBorrowed;
    HGDIOBJ hObject = Detach();
    if (bBorrowed)
        return FALSE;
    return ::DeleteObject(hObject);
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    if (m_hObject == NULL || lpObject == NULL || nCount <= 0)
        return 0;
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    if (m_hObject == NULL)
        return 0;
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return FromHandleOf(hObject, RUNTIME_CLASS(CGdiObject));
}

CGdiObject* CGdiObject::FromHandleOf(HGDIOBJ hObject, CRuntimeClass* pClass)
{
    if (hObject == NULL || pClass == NULL)
        return NULL;
    std::unordered_map<HGDIOBJ, CGdiObject*>& permanent = PermanentMap();
    std::unordered_map<HGDIOBJ, CGdiObject*>::iterator owner = permanent.find(hObject);
    // An owner of another class is passed over, so the static_cast in a derived FromHandle stays
    // valid.
    if (owner != permanent.end() && owner->second->IsKindOf(pClass))
        return owner->second;

    TempMap& temporary = TemporaryMap();
    std::pair<HGDIOBJ, CRuntimeClass*> key(hObject, pClass);
    TempMap::iterator found = temporary.find(key);
    if (found != temporary.end())
        return found->second.get();

    CObject* pNew = pClass->CreateObject();
    if (pNew == NULL)
        return NULL;
    if (!pNew->IsKindOf(RUNTIME_CLASS(CGdiObject))) {
        delete pNew;
        return NULL;
    }
    CGdiObject* pWrapper = static_cast<CGdiObject*>(pNew);
    // Set directly instead of through Attach, which would register the wrapper as the owner.
    pWrapper->m_hObject = hObject;
    pWrapper->m_bBorrowed = TRUE;
    // The map now owns the wrapper, so callers must not delete it.
    temporary[key].reset(pWrapper);
    return pWrapper;
}

void CGdiObject::DeleteTempMap()
{
    // Clearing destroys the wrappers; being borrowers, they leave their GDI handles alive.
    TemporaryMap().clear();
}
