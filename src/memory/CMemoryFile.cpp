// CMemoryFile: the readers of memory files, and our dictionary format's own reader.
#include "memory/CMemoryFile.h"

#include "dictionary/CEntryWalker.h"
#include "memory/CMemorySource.h"
#include "memory/CMemoryTextFile.h"

#include <string.h>

#include <string>
#include <vector>

namespace
{

// What a system error code means beside a file's name.
std::string DescribeError(DWORD dwError)
{
    switch (dwError)
    {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return "no such folder on the path";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "the file is in use by another process";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "not enough memory";
    case ERROR_INVALID_NAME: return "invalid file name";
    default: return "cannot be read (system error " + std::to_string(dwError) + ")";
    }
}

// The dictionary's header: a tag line whose bracketed text begins with the format's word, then the
// Language and Author lines (the Note line may be missing). The file's first lines, as its reader
// takes them.
const char kTagWord[] = "Vocabra ";

BOOL IsDictionaryHeader(CMemoryTextFile& file)
{
    const char* pLine;
    int nLength;
    if (!file.NextLine(pLine, nLength) || nLength < 1 || pLine[0] != '[')
        return FALSE;
    const char* pClose = strrchr(pLine + 1, ']');
    if (pClose == NULL || pClose - (pLine + 1) < static_cast<int>(sizeof(kTagWord) - 1) ||
        strncmp(pLine + 1, kTagWord, sizeof(kTagWord) - 1) != 0)
        return FALSE;
    return file.NextLine(pLine, nLength) && file.NextLine(pLine, nLength);
}

BOOL ProbeDictionary(LPCSTR lpszPath, const char* pHead, int nHead)
{
    CMemoryTextFile file;
    DWORD dwError;
    return file.Open(lpszPath, dwError) && IsDictionaryHeader(file);
}

// The entries as the dictionary's reader takes them on opening (the walk of CEntryWalker), but for the
// memory: an entry without translation, or whose texts lost letters the code page cannot hold, is
// passed over; of a source text given twice the last block wins.
BOOL ReadDictionary(LPCSTR lpszPath, CMemorySource& rSource, std::string& rReason)
{
    CMemoryTextFile file;
    DWORD dwError;
    if (!file.Open(lpszPath, dwError))
    {
        rReason = DescribeError(dwError);
        return FALSE;
    }
    if (!IsDictionaryHeader(file))
    {
        rReason = "not a dictionary";
        return FALSE;
    }
    // The texts and their ends take less room than the file's lines and breaks.
    rSource.Reserve(file.GetTextSize());
    // The header's lines begin with '[' and hold no source text: the walk can go on from here.
    std::string strSource;
    const char* pLine;
    int nLength;
    while (file.NextLine(pLine, nLength))
    {
        int nStart;
        if (!CEntryWalker::FindSourceText(pLine, nLength, nStart))
            continue;
        strSource.assign(pLine + nStart, nLength - nStart);
        const int nLine = file.GetLineNumber();
        const BOOL bSourceLost = file.LineLost();
        if (!file.NextLine(pLine, nLength))
            break; // a source text on the last line has no translation line: dropped
        const int nTranslation = CEntryWalker::TranslationLength(pLine, nLength);
        if (bSourceLost || CEntryWalker::TranslationLost(file.LineLost(), pLine, nLength))
            continue;
        rSource.AddEntry(strSource.data(), static_cast<int>(strSource.size()), pLine, nTranslation, nLine);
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

BOOL CMemoryFile::Read(LPCSTR lpszPath, CMemorySource& rSource, std::string& rMessage, LPCSTR lpszName)
{
    rMessage.clear();
    const std::string strName(lpszName != NULL ? lpszName : lpszPath);
    auto fail = [&](const std::string& strReason) {
        rMessage = strName + ": " + strReason;
        return FALSE;
    };
    if (rSource.GetCount() > 0 || rSource.IsBuilt())
        return fail("the memory source was not empty");
    const DWORD dwAttributes = ::GetFileAttributesA(lpszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return fail(DescribeError(::GetLastError()));
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail("is a folder, not a file");
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return fail(DescribeError(::GetLastError()));
    char aHead[probeBytes];
    DWORD dwHead = 0;
    const BOOL bRead = ::ReadFile(hFile, aHead, sizeof(aHead), &dwHead, NULL);
    const DWORD dwError = ::GetLastError();
    ::CloseHandle(hFile);
    if (!bRead)
        return fail(DescribeError(dwError));

    std::string strFormats;
    const std::vector<CMemoryReader>& readers = Readers();
    for (size_t i = 0; i < readers.size(); ++i)
    {
        const CMemoryReader& reader = readers[i];
        if (reader.pfnProbe(lpszPath, aHead, static_cast<int>(dwHead)))
        {
            std::string strReason;
            if (!reader.pfnRead(lpszPath, rSource, strReason))
            {
                rSource.Clear(); // whatever the reader took before it failed
                return fail(strReason.empty() ? std::string("cannot be read") : strReason);
            }
            rSource.SetName(strName.c_str());
            rSource.Build();
            return TRUE;
        }
        if (i > 0)
            strFormats += i + 1 == readers.size() ? " or " : ", ";
        strFormats += reader.lpszFormat;
    }
    return fail("not a " + strFormats);
}

BOOL CMemoryFile::Read(LPCSTR lpszPath, CMemorySource& rSource, CString& rMessage, LPCSTR lpszName)
{
    std::string strMessage;
    const BOOL bRead = Read(lpszPath, rSource, strMessage, lpszName);
    rMessage = strMessage.c_str();
    return bRead;
}
