// CMemoryFile: the readers of memory files, and our dictionary format's own reader.
#include "memory/CMemoryFile.h"

#include "dictionary/CDictionary.h"
#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"
#include "framework/base/CSafeSaveFile.h"
#include "memory/CMemorySource.h"

#include <vector>

namespace
{

BOOL ProbeDictionary(LPCSTR lpszPath, const char*, int)
{
    CString strLanguage, strAuthor, strNote, strPath;
    return CDictionary::ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath);
}

// The entries as the dictionary's reader takes them on opening, but for the memory: an entry without
// translation, or whose texts lost letters the code page cannot hold, is passed over.
BOOL ReadDictionary(LPCSTR lpszPath, CMemorySource& rSource, CString& rReason)
{
    CString strLanguage, strAuthor, strNote, strPath;
    if (!CDictionary::ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
    {
        rReason = "not a dictionary";
        return FALSE;
    }
    CTextFile file;
    if (!file.Open(strPath))
    {
        rReason = CSafeSaveFile::DescribeError(::GetLastError());
        if (rReason.IsEmpty())
            rReason = "cannot be read";
        return FALSE;
    }
    CEntryWalker walker(file);
    while (walker.NextSource())
    {
        const CString strSource(walker.GetSource(), walker.GetSourceLength());
        const int nLine = walker.GetSourceLine();
        const BOOL bSourceLost = walker.LineLostCharacters();
        if (!walker.NextTranslation())
            break;
        if (bSourceLost || walker.TranslationLost())
            continue;
        rSource.AddEntry(strSource, strSource.GetLength(), walker.GetLine(), walker.GetTranslationLength(), nLine);
    }
    return TRUE;
}

const CMemoryReader g_dictionaryReader = { "dictionary", ProbeDictionary, ReadDictionary };

std::vector<CMemoryReader>& Readers()
{
    static std::vector<CMemoryReader> s_readers(1, g_dictionaryReader);
    return s_readers;
}

} // namespace

const CMemoryReader& CMemoryFile::GetDictionaryReader() { return g_dictionaryReader; }

void CMemoryFile::AddReader(const CMemoryReader& reader) { Readers().push_back(reader); }

BOOL CMemoryFile::Read(LPCSTR lpszPath, CMemorySource& rSource, CString& rMessage, LPCSTR lpszName)
{
    rMessage.Empty();
    const CString strName(lpszName != NULL ? lpszName : lpszPath);
    auto fail = [&](const CString& strReason) {
        rMessage = strName + ": " + strReason;
        return FALSE;
    };
    if (rSource.GetCount() > 0 || rSource.IsBuilt())
        return fail("the memory source was not empty");
    CFile file;
    CFileException error;
    const DWORD dwAttributes = CFile::GetAttributes(lpszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
    {
        const CString strReason = CSafeSaveFile::DescribeError(::GetLastError());
        return fail(strReason.IsEmpty() ? CString("no such file") : strReason);
    }
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail("is a folder, not a file");
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone, &error))
    {
        const CString strReason = CSafeSaveFile::DescribeError(::GetLastError());
        return fail(strReason.IsEmpty() ? CString("cannot be read") : strReason);
    }
    char aHead[probeBytes];
    const int nHead = static_cast<int>(file.Read(aHead, sizeof(aHead)));
    file.Close();

    CString strFormats;
    const std::vector<CMemoryReader>& readers = Readers();
    for (size_t i = 0; i < readers.size(); ++i)
    {
        const CMemoryReader& reader = readers[i];
        if (reader.pfnProbe(lpszPath, aHead, nHead))
        {
            CString strReason;
            if (!reader.pfnRead(lpszPath, rSource, strReason))
            {
                rSource.Clear(); // whatever the reader took before it failed
                return fail(strReason.IsEmpty() ? CString("cannot be read") : strReason);
            }
            rSource.SetName(strName);
            rSource.Build();
            return TRUE;
        }
        if (i > 0)
            strFormats += i + 1 == readers.size() ? " or " : ", ";
        strFormats += reader.lpszFormat;
    }
    return fail("not a " + strFormats);
}
