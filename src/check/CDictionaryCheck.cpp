// CDictionaryCheck: one pass over a dictionary file's lines, checking each entry where it stands.
#include "check/CDictionaryCheck.h"

#include "dictionary/CChunkedRead.h"
#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"
#include "dictionary/SharedWork.h"

#include <algorithm>
#include <atomic>
#include <string.h>
#include <stdint.h>
#include <string>
#include <mutex>
#include <unordered_set>

namespace
{
// A 64-bit hash of a source text: equal hashes make the candidates for repeated source texts, which a
// second walk compares whole. Never 0, which marks an empty slot of CHashSet.
inline uint64_t SourceHash(const char* p, int n)
{
    const uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    uint64_t h = 0x243F6A8885A308D3ULL ^ static_cast<uint64_t>(n);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t v;
        memcpy(&v, p + i, 8);
        h = (h ^ v) * kMul;
        h ^= h >> 29;
    }
    uint64_t v = 0;
    memcpy(&v, p + i, static_cast<size_t>(n - i));
    h = (h ^ v) * kMul;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h != 0 ? h : 1;
}

// The hashes of the source texts seen, to find those that come back. One table of them all would lie
// far beyond the caches, each lookup a miss; instead the hashes go into groups by their top bits, each
// group into buckets by the next bits (each an array written in order), and each bucket is searched on
// its own in a small table that the caches hold (open addressing on the hash's low bits). The groups
// are searched on several threads.
const int kGroupBits = 4;
const int kGroups = 1 << kGroupBits;
const int kBucketBits = 8;

typedef std::vector<uint64_t> CHashGroups[kGroups];

inline void AddHash(CHashGroups& groups, uint64_t h)
{
    groups[static_cast<size_t>(h >> (64 - kGroupBits))].push_back(h);
}

// Adds to rRepeated every hash of group g given more than once in any of the lists.
template <class Lists>
void FindRepeatedInGroup(const Lists& lists, size_t nLists, int g, std::unordered_set<uint64_t>& rRepeated)
{
    std::vector<std::vector<uint64_t>> buckets(static_cast<size_t>(1) << kBucketBits);
    for (size_t k = 0; k < nLists; k++)
    {
        for (uint64_t h : lists(k)[g])
            buckets[static_cast<size_t>(h >> (64 - kGroupBits - kBucketBits)) & ((1u << kBucketBits) - 1)].push_back(h);
    }
    std::vector<uint64_t> table;
    for (std::vector<uint64_t>& bucket : buckets)
    {
        size_t nSize = 16;
        while (nSize < 2 * bucket.size())
            nSize *= 2;
        table.assign(nSize, 0);
        const size_t nMask = nSize - 1;
        for (uint64_t h : bucket)
        {
            size_t i = static_cast<size_t>(h) & nMask;
            while (table[i] != 0 && table[i] != h)
                i = (i + 1) & nMask;
            if (table[i] == h)
                rRepeated.insert(h);
            table[i] = h;
        }
        std::vector<uint64_t>().swap(bucket);
    }
}

// One bit for each line of the file.
class CLineBits
{
public:
    void Set(int nLine)
    {
        const size_t nWord = static_cast<size_t>(nLine) >> 6;
        if (nWord >= m_words.size())
            m_words.resize(std::max(nWord + 1, m_words.size() * 2), 0);
        m_words[nWord] |= 1ULL << (nLine & 63);
    }
    BOOL Test(int nLine) const
    {
        const size_t nWord = static_cast<size_t>(nLine) >> 6;
        return nWord < m_words.size() && (m_words[nWord] >> (nLine & 63) & 1) != 0;
    }

private:
    std::vector<uint64_t> m_words;
};
} // namespace

// What the walk of a stretch of the file found, its lines counted from the stretch's first.
struct CDictionaryCheck::CSlice
{
    // An entry with problems: its line, and its problems' messages.
    struct CFound
    {
        int nLine;
        int nFirst; // index of its first problem in found
        int nCount;
    };

    CSlice() : nLines(0), nBlocks(0), nTranslatedBlocks(0), nLossy(0) {}

    int nLines;
    int nBlocks;
    int nTranslatedBlocks;
    std::vector<CFound> entries; // in file order, superseded blocks among them
    std::vector<CCheckProblem> found;
    std::vector<CEntryProblem> fileProblems; // codepage and source-blanks, never superseded
    CHashGroups hashes;
    CLineBits translated; // the source lines of the blocks with a translation
    // What opening would report of the entries that lost characters.
    int nLossy;
    CLostCharacters lost;
    std::vector<CReadReport::CEntryLine> arrLossy; // the first namedEntries of them
};

namespace
{
typedef CDictionaryCheck::CSlice CSlice;

void FileProblem(CSlice& slice, UINT nRules, int nLine, CheckRule nRule, const CString& strMessage)
{
    if (!(nRules & (1u << nRule)))
        return;
    CEntryProblem problem;
    problem.nLine = nLine;
    problem.nRule = nRule;
    problem.strMessage = strMessage;
    slice.fileProblems.push_back(problem);
}

// Only entries with problems are remembered; a later block of the same source text replaces the earlier
// one, as on opening, which the walk for repeated source texts tells afterwards.
void Entry(CSlice& slice, UINT nRules, CCheckProblem* pScratch, const char* pSource, int nSource,
           const char* pTranslation, int nTranslation, int nLine)
{
    const int n = CTranslationCheck::Check(pSource, nSource, pTranslation, nTranslation, nRules, pScratch);
    if (n == 0)
        return;
    CSlice::CFound found;
    found.nLine = nLine;
    found.nFirst = static_cast<int>(slice.found.size());
    found.nCount = n;
    for (int i = 0; i < n; i++)
        slice.found.push_back(pScratch[i]);
    slice.entries.push_back(found);
}

// The entries of a chunk of an ANSI file (which loses no characters), as the walk of the lines takes them.
void WalkChunk(CSlice& slice, UINT nRules, char* p, size_t n)
{
    CCheckProblem scratch[CHECK_RULE_COUNT];
    CChunkLines lines(p, n);
    CChunkEntryWalker walker(lines);
    while (walker.NextSource())
    {
        // The chunk's lines stay where they are: the source text needs no copy.
        const char* pSource = walker.GetSource();
        const int nSource = walker.GetSourceLength();
        const int nSourceLine = walker.GetSourceLine();
        const int nStart = walker.GetBlanks();
        if (!walker.NextTranslation())
            break; // a source text on the last line is dropped
        const int nTranslation = walker.GetTranslationLength();
        if (nStart > 0)
            FileProblem(slice, nRules, nSourceLine, CHECK_SOURCE_BLANKS, CDictionaryCheck::SourceBlanksMessage());
        AddHash(slice.hashes, SourceHash(pSource, nSource));
        slice.nBlocks++;
        if (nTranslation > 0)
        {
            slice.nTranslatedBlocks++;
            slice.translated.Set(nSourceLine);
        }
        Entry(slice, nRules, scratch, pSource, nSource, walker.GetLine(), nTranslation, nSourceLine);
    }
    slice.nLines = lines.GetLineNumber();
}
} // namespace

CDictionaryCheck::CDictionaryCheck(UINT nRules)
    : m_nRules(nRules), m_nThreads(0), m_nChunkBytes(0), m_nErrors(0), m_nWarnings(0), m_nEntries(0), m_nDistinct(0),
      m_nTranslated(0), m_bReadIncomplete(FALSE)
{
}

void CDictionaryCheck::Reset()
{
    m_problems.clear();
    m_nErrors = 0;
    m_nWarnings = 0;
    m_nEntries = 0;
    m_nDistinct = 0;
    m_nTranslated = 0;
    m_report.Clear();
    m_bReadIncomplete = FALSE;
}

CString CDictionaryCheck::LostMessage(BOOL bSource, BOOL bTranslation, const CLostCharacters& lost)
{
    CString str = bSource && bTranslation ? "source text and translation: " : bSource ? "source text: " : "translation: ";
    str += lost.DescribeCodes().c_str();
    str += " (read as '?')";
    return str;
}

CString CDictionaryCheck::RepeatMessage(const CSourceRepeat& repeat)
{
    CString str;
    if (!repeat.bDiffer)
        str.Format("source text also at line %d, with the same translation", repeat.nEarlierLine);
    else
        str.Format("source text also at line %d, with another translation; the one of line %d is kept",
                   repeat.nEarlierLine, repeat.nKeptLine);
    return str;
}

CString CDictionaryCheck::SourceBlanksMessage()
{
    return "leading blanks of the source text are removed on reading";
}

BOOL CDictionaryCheck::WalkLines(CTextFile& file, CSlice& rSlice)
{
    // The lines as the reader takes them (CDictionary::ReadEntries), counted; the source texts only as
    // hashes, of which a repeated one sends its texts to a second walk.
    CEntryWalker walker(file);
    CCheckProblem scratch[CHECK_RULE_COUNT]; // made once: most entries find nothing
    std::string strSource;
    CLostCharacters lost;
    while (walker.NextSource())
    {
        // The source text stays in the reader's buffer only until the next line is read.
        const int nSourceLine = walker.GetSourceLine();
        const int nStart = walker.GetBlanks();
        strSource.assign(walker.GetSource(), static_cast<size_t>(walker.GetSourceLength()));
        const BOOL bSourceLost = walker.LineLostCharacters();
        if (bSourceLost)
            lost = walker.GetLineLost();
        if (!walker.NextTranslation())
            break; // a source text on the last line is dropped
        const char* pLine = walker.GetLine();
        const int nTranslation = walker.GetTranslationLength();
        // As on opening: a lost letter counts in the source text, and in a translation that is taken.
        const BOOL bTranslationLost = walker.TranslationLost();
        if (bSourceLost || bTranslationLost)
        {
            if (!bSourceLost)
                lost.Clear();
            if (bTranslationLost)
                lost.Add(walker.GetLineLost());
            FileProblem(rSlice, m_nRules, nSourceLine, CHECK_CODEPAGE, LostMessage(bSourceLost, bTranslationLost, lost));
            rSlice.nLossy++;
            rSlice.lost.Add(lost);
            if (rSlice.arrLossy.size() < static_cast<size_t>(CReadReport::namedEntries))
            {
                CReadReport::CEntryLine entry;
                entry.strSource = CString(strSource.data(), static_cast<int>(strSource.size()));
                entry.nLine = nSourceLine;
                entry.lost = lost;
                rSlice.arrLossy.push_back(entry);
            }
        }
        if (nStart > 0)
            FileProblem(rSlice, m_nRules, nSourceLine, CHECK_SOURCE_BLANKS, SourceBlanksMessage());
        AddHash(rSlice.hashes, SourceHash(strSource.data(), static_cast<int>(strSource.size())));
        rSlice.nBlocks++;
        if (nTranslation > 0)
        {
            rSlice.nTranslatedBlocks++;
            rSlice.translated.Set(nSourceLine);
        }
        Entry(rSlice, m_nRules, scratch, strSource.data(), static_cast<int>(strSource.size()), pLine, nTranslation,
              nSourceLine);
    }
    rSlice.nLines = file.GetLineNumber();
    return TRUE;
}

BOOL CDictionaryCheck::WalkChunks(CTextFile& file, std::vector<CSlice>& rSlices)
{
    std::mutex mutex;
    const unsigned nThreads = m_nThreads > 0 ? m_nThreads : dictionary_detail::kMaxWorkers;
    const size_t nReadSize = m_nChunkBytes > 0 ? m_nChunkBytes : static_cast<size_t>(CChunkedRead::kReadSize);
    const UINT nRules = m_nRules;
    BOOL bMemory = TRUE;
    const CChunkedRead::Result result = CChunkedRead::ReadChunks(
        file, nThreads,
        [&](size_t nChunk, char* p, size_t n) {
            CSlice slice;
            WalkChunk(slice, nRules, p, n);
            std::lock_guard<std::mutex> lock(mutex);
            try
            {
                if (rSlices.size() <= nChunk)
                    rSlices.resize(nChunk + 1);
                rSlices[nChunk] = std::move(slice);
            }
            catch (...)
            {
                bMemory = FALSE;
            }
        },
        nReadSize);
    return result == CChunkedRead::readDone && bMemory;
}

BOOL CDictionaryCheck::CheckFile(LPCSTR lpszPath)
{
    Reset();
    CString strLanguage, strAuthor, strNote, strPath;
    if (!CDictionary::ReadHeader(lpszPath, strLanguage, strAuthor, strNote, strPath))
        return FALSE;
    CTextFile file;
    if (!file.Open(strPath))
        return FALSE;
    CFileStamp stampAtOpen;
    file.GetStamp(stampAtOpen);

    // A big file is walked in chunks on threads where it can be; any other the ordinary way.
    std::vector<CSlice> slices;
    const BOOL bChunks = m_nThreads != 1 &&
                         (m_nThreads > 1 || dictionary_detail::WorkerCount(static_cast<size_t>(file.GetLength()) / 64) > 1);
    if (!bChunks || !WalkChunks(file, slices))
    {
        slices.clear();
        if (bChunks)
        {
            file.Close();
            if (!file.Open(strPath))
                return FALSE;
            file.GetStamp(stampAtOpen);
        }
        slices.resize(1);
        WalkLines(file, slices[0]);
    }
    // As on opening: a file truncated or written while it was read fails one test or the other.
    CFileStamp stampNow;
    file.GetStamp(stampNow);
    m_bReadIncomplete = !stampAtOpen.IsSameAs(stampNow) || file.GetPosition() != stampAtOpen.nSize;
    file.Close();

    // The slices' lines after the file's first line, and the counts of them all.
    std::vector<int> bases(slices.size());
    int nBlocks = 0;
    int nTranslatedBlocks = 0;
    for (size_t k = 0, nBase = 0; k < slices.size(); k++)
    {
        bases[k] = static_cast<int>(nBase);
        nBase += static_cast<size_t>(slices[k].nLines);
        nBlocks += slices[k].nBlocks;
        nTranslatedBlocks += slices[k].nTranslatedBlocks;
        m_report.m_nLossy += slices[k].nLossy;
        m_report.m_lost.Add(slices[k].lost);
        for (const CReadReport::CEntryLine& entry : slices[k].arrLossy)
        {
            if (m_report.m_arrLossy.size() < static_cast<size_t>(CReadReport::namedEntries))
            {
                m_report.m_arrLossy.push_back(entry);
                m_report.m_arrLossy.back().nLine += bases[k];
            }
        }
    }
    // The slice a line of the file lies in.
    auto sliceOf = [&bases](int nLine) {
        return static_cast<size_t>(std::upper_bound(bases.begin(), bases.end(), nLine - 1) - bases.begin() - 1);
    };

    // The hashes given more than once, each group of them on a thread of its own.
    std::unordered_set<uint64_t> candidates;
    {
        std::unordered_set<uint64_t> found[kGroups];
        std::atomic<int> next(0);
        auto lists = [&slices](size_t k) -> const CHashGroups& { return slices[k].hashes; };
        dictionary_detail::RunShared(dictionary_detail::WorkerCount(static_cast<size_t>(nBlocks)), [&](unsigned) {
            for (int g = next++; g < kGroups; g = next++)
                FindRepeatedInGroup(lists, slices.size(), g, found[g]);
        });
        for (std::unordered_set<uint64_t>& set : found)
            candidates.insert(set.begin(), set.end());
        for (CSlice& slice : slices)
        {
            for (std::vector<uint64_t>& list : slice.hashes)
                std::vector<uint64_t>().swap(list);
        }
    }

    // Every block but the last of its source text is replaced by the one after it: the earlier line of
    // a repeat. Only a file with a repeated hash is walked again, for the texts behind it.
    CLineBits superseded;
    std::vector<CEntryProblem> fileProblems;
    if (!candidates.empty())
        CDictionary::FindRepeats(strPath,
                                 [&candidates](const char* pSource, int nSource) {
                                     return candidates.count(SourceHash(pSource, nSource)) != 0;
                                 },
                                 m_report.m_arrRepeats);
    m_nDistinct = nBlocks - static_cast<int>(m_report.m_arrRepeats.size());
    m_nTranslated = nTranslatedBlocks;
    for (const CSourceRepeat& repeat : m_report.m_arrRepeats)
    {
        superseded.Set(repeat.nEarlierLine);
        const size_t k = sliceOf(repeat.nEarlierLine);
        if (slices[k].translated.Test(repeat.nEarlierLine - bases[k]))
            m_nTranslated--;
        if (m_nRules & (1u << CHECK_DUPLICATE))
        {
            CEntryProblem problem;
            problem.nLine = repeat.nLine;
            problem.nRule = CHECK_DUPLICATE;
            problem.strMessage = RepeatMessage(repeat);
            fileProblems.push_back(problem);
        }
    }

    BOOL bSort = !fileProblems.empty();
    for (size_t k = 0; k < slices.size(); k++)
    {
        CSlice& slice = slices[k];
        const int nBase = bases[k];
        for (const CSlice::CFound& found : slice.entries)
        {
            const int nLine = found.nLine + nBase;
            if (superseded.Test(nLine))
                continue;
            for (int i = 0; i < found.nCount; i++)
            {
                CCheckProblem& problem = slice.found[static_cast<size_t>(found.nFirst + i)];
                CEntryProblem entry;
                entry.nLine = nLine;
                entry.nRule = problem.nRule;
                entry.strMessage = problem.strMessage;
                m_problems.push_back(entry);
            }
        }
        bSort = bSort || !slice.fileProblems.empty();
        for (CEntryProblem& problem : slice.fileProblems)
        {
            problem.nLine += nBase;
            fileProblems.push_back(problem);
        }
        slice = CSlice(); // merged: its memory goes at once
    }
    if (bSort)
    {
        // In file order, and the problems of one entry in rule order.
        m_problems.insert(m_problems.end(), fileProblems.begin(), fileProblems.end());
        std::stable_sort(m_problems.begin(), m_problems.end(), [](const CEntryProblem& a, const CEntryProblem& b) {
            return a.nLine != b.nLine ? a.nLine < b.nLine : a.nRule < b.nRule;
        });
    }
    for (size_t i = 0; i < m_problems.size(); i++)
    {
        if (i == 0 || m_problems[i].nLine != m_problems[i - 1].nLine)
            m_nEntries++;
        if (CTranslationCheck::GetRule(m_problems[i].nRule).nSeverity == CHECK_ERROR)
            m_nErrors++;
        else
            m_nWarnings++;
    }
    return TRUE;
}

int CDictionaryCheck::CountProblems(const CReadReport& report, UINT nRules)
{
    int n = 0;
    if (nRules & (1u << CHECK_CODEPAGE))
        n += report.m_nLossy;
    if (nRules & (1u << CHECK_DUPLICATE))
        n += static_cast<int>(report.m_arrRepeats.size());
    if (nRules & (1u << CHECK_SOURCE_BLANKS))
        n += static_cast<int>(report.m_arrBlanks.size());
    return n;
}

int CDictionaryCheck::CountProblems(const CDictionary& dict, UINT nRules)
{
    int nProblems = 0;
    CCheckProblem problems[CHECK_RULE_COUNT];
    for (int i = 0; i < dict.GetCount(); i++)
    {
        const CEntryText strSource = dict.GetSource(i);
        const CEntryText strTranslation = dict.GetTranslation(i);
        if (strTranslation.IsEmpty())
            continue;
        nProblems += CTranslationCheck::Check(strSource.GetString(), strSource.GetLength(),
                                              strTranslation.GetString(), strTranslation.GetLength(), nRules,
                                              problems);
    }
    return nProblems;
}
