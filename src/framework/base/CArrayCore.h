// CArrayCore: the growable array behind CStringArray, CUIntArray and CWordArray.
#pragma once

#include "framework/base/CObject.h"

#include <new>
#include <stdlib.h>
#include <string.h>
#include <type_traits>
#include <utility>

// Whether elements may be moved in memory bytewise (realloc) instead of element by element.
template <class TYPE>
struct CArrayRelocatable : std::is_trivially_copyable<TYPE> {};

template <class TYPE>
class CArrayCore : public CObject {
public:
    typedef TYPE ELEMENT;

    CArrayCore() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArrayCore() override { Free(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Elements the allocation holds; grows by the step SetSize fixed, or size/8 within 4..1024.
    INT_PTR GetAllocSize() const { return m_nMaxSize; }
    INT_PTR GetGrowBy() const { return m_nGrowBy; }

    // Sets the size (new elements are empty/zero). nGrowBy > 0 fixes the growth step,
    // 0 restores the default rule, -1 keeps the present one. Shrinking keeps the allocation.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

    TYPE GetAt(INT_PTR nIndex) const { ASSERT(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    void SetAt(INT_PTR nIndex, const TYPE& newElement) { ASSERT(nIndex >= 0 && nIndex < m_nSize); m_pData[nIndex] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { ASSERT(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { ASSERT(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return ElementAt(nIndex); }
    TYPE* GetData() { return m_pData; }
    const TYPE* GetData() const { return m_pData; }

    INT_PTR Add(const TYPE& newElement);
    INT_PTR Add(TYPE&& newElement);
    INT_PTR Append(const CArrayCore& src);      // returns the index of the first appended element
    void Copy(const CArrayCore& src);
    void SetAtGrow(INT_PTR nIndex, const TYPE& newElement);
    void InsertAt(INT_PTR nIndex, const TYPE& newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArrayCore* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    void RemoveAll();                           // empties the array and frees its allocation
    void FreeExtra();                           // shrinks the allocation to the size
    // Exchanges the elements and allocations of the two arrays.
    void Swap(CArrayCore& other)
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nMaxSize, other.m_nMaxSize);
        std::swap(m_nGrowBy, other.m_nGrowBy);
    }

protected:
    void Free();
    BOOL GrowTo(INT_PTR nNewSize);              // ensures room for nNewSize elements
    BOOL Reallocate(INT_PTR nNewMax);

    TYPE* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    INT_PTR m_nGrowBy;

private:
    CArrayCore(const CArrayCore&) = delete;
    CArrayCore& operator=(const CArrayCore&) = delete;
};

// ---- implementation ----

template <class TYPE>
void CArrayCore<TYPE>::Free()
{
    for (INT_PTR i = 0; i < m_nSize; i++)
        m_pData[i].~TYPE();
    free(m_pData);
    m_pData = NULL;
    m_nSize = m_nMaxSize = 0;
}

template <class TYPE>
BOOL CArrayCore<TYPE>::Reallocate(INT_PTR nNewMax)
{
    if (nNewMax < m_nSize || nNewMax > (INT_PTR)(((size_t)-1 >> 1) / sizeof(TYPE)))
        return FALSE;
    if (nNewMax == 0) {
        free(m_pData);
        m_pData = NULL;
        m_nMaxSize = 0;
        return TRUE;
    }
    TYPE* pNew;
    if (CArrayRelocatable<TYPE>::value) {
        pNew = static_cast<TYPE*>(realloc(static_cast<void*>(m_pData), (size_t)nNewMax * sizeof(TYPE)));
        if (pNew == NULL)
            return FALSE;
    } else {
        pNew = static_cast<TYPE*>(malloc((size_t)nNewMax * sizeof(TYPE)));
        if (pNew == NULL)
            return FALSE;
        for (INT_PTR i = 0; i < m_nSize; i++) {
            ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        free(m_pData);
    }
    m_pData = pNew;
    m_nMaxSize = nNewMax;
    return TRUE;
}

template <class TYPE>
BOOL CArrayCore<TYPE>::GrowTo(INT_PTR nNewSize)
{
    if (nNewSize <= m_nMaxSize)
        return TRUE;
    INT_PTR nNewMax;
    if (m_pData == NULL) {
        nNewMax = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
    } else {
        INT_PTR nGrowBy = m_nGrowBy;
        if (nGrowBy <= 0) {
            nGrowBy = m_nSize / 8;
            nGrowBy = nGrowBy < 4 ? 4 : (nGrowBy > 1024 ? 1024 : nGrowBy);
        }
        nNewMax = m_nMaxSize + nGrowBy;
        if (nNewMax < nNewSize)
            nNewMax = nNewSize;
    }
    return Reallocate(nNewMax);
}

template <class TYPE>
void CArrayCore<TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    if (nNewSize < 0)
        return;
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize > m_nSize) {
        if (!GrowTo(nNewSize))
            return;
        for (INT_PTR i = m_nSize; i < nNewSize; i++)
            ::new (static_cast<void*>(m_pData + i)) TYPE();
    } else {
        for (INT_PTR i = nNewSize; i < m_nSize; i++)
            m_pData[i].~TYPE();
    }
    m_nSize = nNewSize;
}

template <class TYPE>
INT_PTR CArrayCore<TYPE>::Add(const TYPE& newElement)
{
    if (m_nSize == m_nMaxSize) {
        TYPE copy(newElement);   // the element may live in this array
        return Add(std::move(copy));
    }
    ::new (static_cast<void*>(m_pData + m_nSize)) TYPE(newElement);
    return m_nSize++;
}

template <class TYPE>
INT_PTR CArrayCore<TYPE>::Add(TYPE&& newElement)
{
    if (m_nSize == m_nMaxSize && !GrowTo(m_nSize + 1))
        return -1;
    ::new (static_cast<void*>(m_pData + m_nSize)) TYPE(std::move(newElement));
    return m_nSize++;
}

template <class TYPE>
INT_PTR CArrayCore<TYPE>::Append(const CArrayCore& src)
{
    INT_PTR nOldSize = m_nSize;
    if (&src == this) {
        for (INT_PTR i = 0; i < nOldSize; i++)
            Add(TYPE(m_pData[i]));
        return nOldSize;
    }
    if (!GrowTo(m_nSize + src.m_nSize))
        return -1;
    for (INT_PTR i = 0; i < src.m_nSize; i++)
        ::new (static_cast<void*>(m_pData + m_nSize + i)) TYPE(src.m_pData[i]);
    m_nSize += src.m_nSize;
    return nOldSize;
}

template <class TYPE>
void CArrayCore<TYPE>::Copy(const CArrayCore& src)
{
    if (&src == this)
        return;
    SetSize(0);
    if (!GrowTo(src.m_nSize))
        return;
    for (INT_PTR i = 0; i < src.m_nSize; i++)
        ::new (static_cast<void*>(m_pData + i)) TYPE(src.m_pData[i]);
    m_nSize = src.m_nSize;
}

template <class TYPE>
void CArrayCore<TYPE>::SetAtGrow(INT_PTR nIndex, const TYPE& newElement)
{
    if (nIndex < 0)
        return;
    if (nIndex >= m_nSize) {
        TYPE copy(newElement);
        SetSize(nIndex + 1);
        if (nIndex < m_nSize)
            m_pData[nIndex] = std::move(copy);
        return;
    }
    m_pData[nIndex] = newElement;
}

template <class TYPE>
void CArrayCore<TYPE>::InsertAt(INT_PTR nIndex, const TYPE& newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount <= 0)
        return;
    TYPE copy(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount);
        if (m_nSize != nIndex + nCount)
            return;
    } else {
        if (!GrowTo(m_nSize + nCount))
            return;
        // Open a gap of nCount elements at nIndex, moving the tail up from the end.
        INT_PTR nOldSize = m_nSize;
        for (INT_PTR i = nOldSize - 1; i >= nIndex; i--) {
            ::new (static_cast<void*>(m_pData + i + nCount)) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        for (INT_PTR i = nIndex; i < nIndex + nCount; i++)
            ::new (static_cast<void*>(m_pData + i)) TYPE();
        m_nSize = nOldSize + nCount;
    }
    for (INT_PTR i = nIndex; i < nIndex + nCount; i++)
        m_pData[i] = copy;
}

template <class TYPE>
void CArrayCore<TYPE>::InsertAt(INT_PTR nStartIndex, const CArrayCore* pNewArray)
{
    if (pNewArray == NULL || nStartIndex < 0 || pNewArray->m_nSize == 0)
        return;
    if (pNewArray == this) {
        CArrayCore copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->m_nSize);
    if (m_nSize < nStartIndex + pNewArray->m_nSize)
        return;
    for (INT_PTR i = 0; i < pNewArray->m_nSize; i++)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE>
void CArrayCore<TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize || nCount > m_nSize - nIndex)
        return;
    for (INT_PTR i = nIndex; i + nCount < m_nSize; i++)
        m_pData[i] = std::move(m_pData[i + nCount]);
    for (INT_PTR i = m_nSize - nCount; i < m_nSize; i++)
        m_pData[i].~TYPE();
    m_nSize -= nCount;
}

template <class TYPE>
void CArrayCore<TYPE>::RemoveAll()
{
    Free();
}

template <class TYPE>
void CArrayCore<TYPE>::FreeExtra()
{
    if (m_nSize != m_nMaxSize)
        Reallocate(m_nSize);
}
