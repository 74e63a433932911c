// CTarvol::Suggest: the best match in the memories for each untranslated entry of a dictionary, printed.
#include "cli/CTarvol.h"

#include "cli/CTarvolConsole.h"
#include "cli/HostPath.h"
#include "dictionary/CDictionary.h"
#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"
#include "memory/CMemoryFile.h"
#include "memory/CTranslationMemory.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{

// An untranslated entry of DICT: its source text and the line of its last block.
struct CUntranslated
{
    CString strSource;
    int nLine;
};

// The entries of DICT that end up without translation, in file order, as opening the file takes them
// (leading blanks removed, the last block of a repeated source text winning).
BOOL ReadUntranslated(LPCSTR lpszPath, std::vector<CUntranslated>& rEntries)
{
    // ReadHeader also fills strPath, and that path, not lpszPath, is the one opened below. The
    // other three strings are only there for the call. A file without a readable header fails
    // here, before rEntries is touched.
    CString strLanguage, strAuthor, strNote, strPath;
    if (!CDictionary::ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
        return FALSE;
    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;
    struct CEntry
    {
        CString strSource;
        int nLine;
        BOOL bTranslated;
    };
    std::vector<CEntry> arrEntries;
    // Maps a source text to its index in arrEntries. An index stays valid when the vector grows,
    // which a pointer to an element would not.
    std::unordered_map<std::string, size_t> mapPlace;
    CEntryWalker walker(file);
    while (walker.NextSource())
    {
        // Source text and line are taken before NextTranslation moves the walker on.
        const CString strSource(walker.GetSource(), walker.GetSourceLength());
        const int nLine = walker.GetSourceLine();
        // A source text with no translation block after it ends the reading and is not recorded;
        // the entries before it stand.
        if (!walker.NextTranslation())
            break;
        const BOOL bTranslated = walker.GetTranslationLength() > 0;
        auto inserted = mapPlace.insert(std::make_pair(std::string(strSource), arrEntries.size()));
        if (inserted.second)
            arrEntries.push_back(CEntry{ strSource, nLine, bTranslated });
        else
        {
            arrEntries[inserted.first->second].nLine = nLine;
            arrEntries[inserted.first->second].bTranslated = bTranslated;
        }
    }
    // Filtering waits until the whole file is read, since a later block can turn a translated
    // entry into an untranslated one or the reverse.
    for (const CEntry& entry : arrEntries)
        if (!entry.bTranslated)
            rEntries.push_back(CUntranslated{ entry.strSource, entry.nLine });
    return TRUE;
}

// A text of the code page as a JSON string (UTF-8).
void AppendJson(std::string& rOut, LPCSTR lpszText)
{
    rOut += '"';
    const CWideString wide = AnsiToWide(lpszText);
    for (size_t i = 0; i < wide.size(); ++i)
    {
        const UINT c = wide[i];
        if (c == '"' || c == '\\')
        {
            rOut += '\\';
            rOut += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char szEscape[8];
            snprintf(szEscape, sizeof(szEscape), "\\u%04x", c);
            rOut += szEscape;
        }
        else
            AppendUtf8(rOut, c);
    }
    rOut += '"';
}

} // namespace

// Works in stages: parse the arguments, read the dictionary, load the memories, rank all entries,
// then print in file order. Finding no suggestion is still EXIT_OK; only bad usage and unreadable
// input give another status.
int CTarvol::Suggest(const CCommand& command, int argc, const char* const* argv)
{
    const CCommand* pCommand = &command;
    std::vector<CString> arrGiven;
    int nThreshold = MEMORY_DEFAULT_THRESHOLD;
    BOOL bJson = FALSE;
    BOOL bOptionsEnded = FALSE;
    BOOL bMin = FALSE, bFormat = FALSE;
    for (int i = 2; i < argc; ++i)
    {
        LPCSTR lpszArg = argv[i];
        // A lone "-" counts as a file name, and so does everything after "--", even when it starts
        // with a dash.
        if (bOptionsEnded || lpszArg[0] != '-' || lpszArg[1] == '\0')
        {
            arrGiven.push_back(lpszArg);
            continue;
        }
        if (strcmp(lpszArg, "--") == 0)
            bOptionsEnded = TRUE;
        else if (strcmp(lpszArg, "--help") == 0 || strcmp(lpszArg, "-h") == 0)
        {
            m_console.Out(GetCommandHelp("suggest"));
            return EXIT_OK;
        }
        else if (strcmp(lpszArg, "--min") == 0 || strncmp(lpszArg, "--min=", 6) == 0)
        {
            if (bMin)
                return UsageError("--min given twice", pCommand);
            // "--min" has five characters, so index 5 holds either '=' or the terminator. Without
            // '=' the next argument is consumed as the value; if there is none, the empty string
            // fails the digit test below.
            LPCSTR lpszValue = lpszArg[5] == '=' ? lpszArg + 6 : (i + 1 < argc ? argv[++i] : "");
            char* pEnd = NULL;
            const long nValue = strtol(lpszValue, &pEnd, 10);
            // Testing the first character refuses the blanks and signs strtol would accept, such
            // as "+5" or "-1". The *pEnd test refuses trailing characters, as in "80%", and a
            // number too large for long is returned as LONG_MAX and so fails the upper bound.
            if (lpszValue[0] < '0' || lpszValue[0] > '9' || *pEnd != '\0' || nValue > 100)
                return UsageError("--min needs a similarity from 0 to 100", pCommand);
            nThreshold = static_cast<int>(nValue);
            bMin = TRUE;
        }
        else if (strcmp(lpszArg, "--format") == 0 || strncmp(lpszArg, "--format=", 9) == 0)
        {
            if (bFormat)
                return UsageError("--format given twice", pCommand);
            // Same scheme as --min, with '=' at index 8. A missing value becomes an empty string,
            // which is neither json nor text and so is a usage error.
            LPCSTR lpszValue = lpszArg[8] == '=' ? lpszArg + 9 : (i + 1 < argc ? argv[++i] : "");
            if (strcmp(lpszValue, "json") == 0)
                bJson = TRUE;
            else if (strcmp(lpszValue, "text") != 0)
                return UsageError("--format is json or text", pCommand);
            bFormat = TRUE;
        }
        else
            return UsageError(CString("unknown option '") + lpszArg + "'", pCommand);
    }
    // At least one memory and the dictionary are needed; the code below relies on this when it
    // takes the last name.
    if (arrGiven.size() < 2)
        return UsageError("missing arguments", pCommand);
    for (const CString& strGiven : arrGiven)
        if (strGiven.IsEmpty())
            return UsageError("an empty file name was given", pCommand);

    // DICT, then the memories: any file that cannot be read ends the command before it prints anything.
    const CString& strDictShown = arrGiven.back();
    const CString strDictPath = HostPath(strDictShown);
    if (!CheckReadable(strDictShown, strDictPath))
        return EXIT_ERROR;
    std::vector<CUntranslated> arrEntries;
    if (!ReadUntranslated(strDictPath, arrEntries))
    {
        Error(strDictShown, "not a dictionary (its first line is no \"[Vocabra ...]\" tag line, or the property lines are missing)");
        return EXIT_ERROR;
    }
    CTranslationMemory memory;
    // The bound leaves out the last name, which is the dictionary: of three names, 0 and 1 are
    // read as memories.
    for (size_t i = 0; i + 1 < arrGiven.size(); ++i)
    {
        std::shared_ptr<CMemorySource> pSource(new CMemorySource);
        CString strMessage;
        if (!CMemoryFile::Read(HostPath(arrGiven[i]), *pSource, strMessage, arrGiven[i]))
        {
            m_console.Err("tarvol: " + strMessage + "\n");
            return EXIT_ERROR;
        }
        memory.AddSource(pSource);
    }

    // The queries run on a few threads (the memory is only read, and Rank makes no CString), each
    // entry's answer in its own slot; the texts are fetched here.
    std::vector<CMemoryRankedHit> arrBest(arrEntries.size(), CMemoryRankedHit{ -1, 0, 0 });
    // These pointers refer to the strings inside arrEntries, so that vector must not change until
    // the threads are joined.
    std::vector<LPCSTR> arrQueries;
    for (const CUntranslated& entry : arrEntries)
        arrQueries.push_back(entry.strSource);
    // fetch_add hands each index to exactly one thread, so no two threads write the same slot of
    // arrBest and no lock is needed.
    std::atomic<size_t> nNext(0);
    auto work = [&]() {
        std::vector<CMemoryRankedHit> hits;
        for (size_t i; (i = nNext.fetch_add(1)) < arrQueries.size();)
        {
            CMemoryQuery query(arrQueries[i], 1);
            query.nThreshold = nThreshold;
            // An entry without a hit keeps its initial score of -1, by which the print loop skips
            // it.
            if (memory.Rank(query, hits) > 0)
                arrBest[i] = hits[0];
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, so the result is held between 1
    // and 8: 0 gives 1, and 16 gives 8.
    const unsigned nThreads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> arrThreads;
    // Below 64 entries no thread is started. The calling thread works too, so the count starts at
    // 1: with four threads, three are started here.
    if (arrEntries.size() >= 64)
        for (unsigned t = 1; t < nThreads; ++t)
            arrThreads.emplace_back(work);
    work();
    // arrBest may be read only after every worker has finished.
    for (std::thread& thread : arrThreads)
        thread.join();

    int nFound = 0;
    std::string strJson = "{\"suggestions\": [";
    CString strOut, strLine;
    for (size_t i = 0; i < arrEntries.size(); ++i)
    {
        if (arrBest[i].nScore < 0)
            continue;
        // Only the winning hits are turned into full matches, here on the calling thread after the
        // join, since a match holds CStrings.
        const CMemoryMatch match = memory.MatchOf(arrBest[i]);
        const LPCSTR lpszMemory = memory.GetOriginName(match.nOrigin);
        if (bJson)
        {
            // The separator depends on nFound and not on i, because entries without a suggestion
            // are skipped and the first object may belong to a later entry.
            strJson += nFound > 0 ? ",\n  {" : "\n  {";
            strJson += "\"dict\": ";
            AppendJson(strJson, strDictShown);
            strJson += ", \"line\": " + std::to_string(arrEntries[i].nLine) + ", \"score\": " +
                       std::to_string(match.nScore) + ", \"source\": ";
            AppendJson(strJson, arrEntries[i].strSource);
            strJson += ", \"memorySource\": ";
            AppendJson(strJson, match.strSource);
            strJson += ", \"translation\": ";
            AppendJson(strJson, match.strTranslation);
            strJson += ", \"memory\": ";
            AppendJson(strJson, lpszMemory);
            strJson += ", \"memoryLine\": " + std::to_string(match.nLine) + "}";
        }
        else
        {
            strLine.Format("%s:%d: %d%%: %s => %s (%s:%d)\n", (LPCSTR)strDictShown, arrEntries[i].nLine, match.nScore,
                           (LPCSTR)m_console.Text(match.strSource), (LPCSTR)m_console.Text(match.strTranslation),
                           lpszMemory, match.nLine);
            strOut += strLine;
            // Text output goes out in portions of about 64 KB so that strOut stays small; the JSON
            // document is collected whole and written once.
            if (strOut.GetLength() >= 65536)
            {
                m_console.Out(strOut);
                strOut.Empty();
            }
        }
        nFound++;
    }
    const int nUntranslated = static_cast<int>(arrEntries.size());
    if (bJson)
    {
        // With no suggestion the array closes on the same line as "[]"; otherwise the bracket gets
        // a line of its own.
        strJson += nFound > 0 ? "\n], " : "], ";
        strJson += "\"count\": " + std::to_string(nFound) + ", \"untranslated\": " + std::to_string(nUntranslated) +
                   "}\n";
        m_console.Out(strJson.c_str());
        return EXIT_OK;
    }
    strLine.Format("%d suggestion%s for %d untranslated entr%s\n", nFound, nFound == 1 ? "" : "s", nUntranslated,
                   nUntranslated == 1 ? "y" : "ies");
    // The summary is joined to whatever the last portion left over, so both go out in one call.
    strOut += strLine;
    m_console.Out(strOut);
    return EXIT_OK;
}
