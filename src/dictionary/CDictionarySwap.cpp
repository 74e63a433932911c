// CDictionary::Swap: every member of two dictionaries exchanged, the texts' buffers with them.
#include "dictionary/CDictionary.h"

#include <utility>

// A member added to CDictionary is exchanged here too (DictionaryModelTest checks what each side
// holds after a swap).
void CDictionary::Swap(CDictionary& other)
{
    if (this == &other)
        return;
    std::swap(m_strLanguage, other.m_strLanguage);
    std::swap(m_strAuthor, other.m_strAuthor);
    std::swap(m_strNote, other.m_strNote);
    m_store.Swap(other.m_store);
    m_table.Swap(other.m_table);
    std::swap(m_nShown, other.m_nShown);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_pOrder, other.m_pOrder);
    std::swap(m_nOrderSize, other.m_nOrderSize);
    std::swap(m_nUntranslated, other.m_nUntranslated);
    std::swap(m_strFilePath, other.m_strFilePath);
    std::swap(m_fileStamp, other.m_fileStamp);
    std::swap(m_bReadIncomplete, other.m_bReadIncomplete);
    std::swap(m_nSaveProblem, other.m_nSaveProblem);
    std::swap(m_dwSaveError, other.m_dwSaveError);
    std::swap(m_strSaveReason, other.m_strSaveReason);
}
