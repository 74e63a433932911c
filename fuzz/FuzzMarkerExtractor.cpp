// Fuzz target: any bytes as a resource file for ScanFile; the first byte chooses the answers.
#include "dictionary/CDictionary.h"
#include "scan/CScanPrompt.h"
#include "FuzzFile.h"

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
    BOOL bRead = dict.ScanFile(path.c_str());
    CScanPrompt::SetCurrent(pPrevious);
    if (!bRead || dict.m_nCount != dict.m_mapTranslations.GetCount() || dict.m_nShown != dict.m_nCount)
        abort();
    for (int i = 0; i < dict.m_nCount; ++i)
    {
        const CString& strSource = dict.m_arrSource[i];
        // Every text is non-empty, on one line, without its closing brace, and not yet translated.
        if (strSource.IsEmpty() || strSource.Find('}') >= 0 || strSource.Find('\n') >= 0 ||
            !dict.m_arrTranslation[i].IsEmpty() || strSource.Find("\"\"") >= 0)
            abort();
    }
    return 0;
}
