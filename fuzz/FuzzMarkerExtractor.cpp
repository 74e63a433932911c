// Fuzz target: any bytes as a resource file for ScanFileInto (ANSI, or UTF-16 or UTF-8 after a byte order
// mark); the first byte chooses the answers. The contents scanned as read ahead give the same entries.
#include "dictionary/CDictionary.h"
#include "scan/CScanPrompt.h"
#include "scan/ScanContents.h"
#include "FuzzFile.h"

#include <vector>

#include <stdlib.h>
#include <string.h>

namespace
{

class CPatternPrompt : public CScanPrompt
{
public:
    unsigned m_nPattern = 0;
    int Ask(const CScanMessage& msg) override
    {
        if (msg.nLine < 1 || msg.strText.IsEmpty())
            abort();
        int nAnswer = (m_nPattern & 1) ? IDCANCEL : IDOK;
        m_nPattern = (m_nPattern >> 1) | ((m_nPattern & 1) << 7);
        return msg.nType == MB_OK ? IDOK : nAnswer;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* pData, size_t nSize)
{
    CPatternPrompt prompt;
    prompt.m_nPattern = nSize > 0 ? pData[0] : 0;
    std::string path = WriteFuzzFile("scan", pData, nSize);

    CDictionary dict;
    dict.AppendEntry("Open");
    CScanPrompt* pPrevious = CScanPrompt::SetCurrent(&prompt);
    BOOL bRead = ScanFileInto(dict, path.c_str());
    CScanPrompt::SetCurrent(pPrevious);
    if (!bRead || dict.GetCount() != dict.GetTable().GetCount() || dict.GetShownCount() != dict.GetCount())
        abort();
    for (int i = 0; i < dict.GetCount(); ++i)
    {
        const CString& strSource = dict.GetSource(i);
        // Every text is non-empty, on one line, without its closing brace or a NUL, and not yet translated.
        if (strSource.IsEmpty() || strSource.Find('}') >= 0 || strSource.Find('\n') >= 0 ||
            !dict.GetTranslation(i).IsEmpty() || strSource.Find("\"\"") >= 0 ||
            (int)strlen(strSource) != strSource.GetLength())
            abort();
    }

    std::vector<char> contents(pData, pData + nSize);
    CDictionary ahead;
    ahead.AppendEntry("Open");
    prompt.m_nPattern = nSize > 0 ? pData[0] : 0;
    pPrevious = CScanPrompt::SetCurrent(&prompt);
    ScanFileContents(ahead, path.c_str(), contents.data(), contents.size());
    CScanPrompt::SetCurrent(pPrevious);
    if (ahead.GetCount() != dict.GetCount())
        abort();
    for (int i = 0; i < dict.GetCount(); ++i)
        if (ahead.GetSource(i) != dict.GetSource(i))
            abort();
    return 0;
}
