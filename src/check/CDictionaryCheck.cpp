// CDictionaryCheck: one pass over a dictionary file's lines, checking each entry where it stands.
#include "check/CDictionaryCheck.h"

#include "dictionary/CEntryWalker.h"
#include "dictionary/CTextFile.h"

#include <algorithm>
#include <string.h>
#include <stdint.h>
#include <string>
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
// far beyond the caches, each lookup a miss; instead the hashes go into buckets by their top bits (each
// an array written in order) and each bucket is searched on its own in a small table that the caches
// hold (open addressing on the hash's low bits).
class CHashBuckets
{
public:
    CHashBuckets() : m_buckets(kBuckets) {}

    void Add(uint64_t h) { m_buckets[static_cast<size_t>(h >> kShift)].push_back(h); }

    // Adds to rRepeated every hash given more than once, and empties the buckets.
    void FindRepeated(std::unordered_set<uint64_t>& rRepeated)
    {
        std::vector<uint64_t> table;
        for (std::vector<uint64_t>& bucket : m_buckets)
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

private:
    enum
    {
        kBits = 8,
        kBuckets = 1 << kBits,
        kShift = 64 - kBits
    };
    std::vector<std::vector<uint64_t>> m_buckets;
};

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

CDictionaryCheck::CDictionaryCheck(UINT nRules)
    : m_nRules(nRules), m_nErrors(0), m_nWarnings(0), m_nEntries(0), m_nDistinct(0), m_nTranslated(0),
      m_bReadIncomplete(FALSE)
{
}

void CDictionaryCheck::Reset()
{
    m_entries.clear();
    m_found.clear();
    m_problems.clear();
    m_fileProblems.clear();
    m_nErrors = 0;
    m_nWarnings = 0;
    m_nEntries = 0;
    m_nDistinct = 0;
    m_nTranslated = 0;
    m_report.Clear();
    m_bReadIncomplete = FALSE;
}

// Only entries with problems are remembered; a later block of the same source text replaces the earlier
// one, as on opening, which the walk for repeated source texts tells afterwards.
void CDictionaryCheck::Entry(const char* pSource, int nSource, const char* pTranslation, int nTranslation,
                             int nLine)
{
    CCheckProblem* problems = m_scratch; // made once: most entries find nothing
    const int n = CTranslationCheck::Check(pSource, nSource, pTranslation, nTranslation, m_nRules, problems);
    if (n == 0)
        return;
    CFound found;
    found.nLine = nLine;
    found.nFirst = static_cast<int>(m_found.size());
    found.nCount = n;
    for (int i = 0; i < n; i++)
        m_found.push_back(problems[i]);
    m_entries.push_back(found);
}

void CDictionaryCheck::FileProblem(int nLine, CheckRule nRule, const CString& strMessage)
{
    if (!(m_nRules & (1u << nRule)))
        return;
    CEntryProblem problem;
    problem.nLine = nLine;
    problem.nRule = nRule;
    problem.strMessage = strMessage;
    m_fileProblems.push_back(problem);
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

    // The lines as the reader takes them (CDictionary::ReadEntries), counted; the source texts only as
    // hashes, of which a repeated one sends its texts to a second walk.
    CEntryWalker walker(file);
    CHashBuckets seen;
    std::unordered_set<uint64_t> candidates;
    CLineBits translated; // the source lines of the blocks with a translation
    int nBlocks = 0;
    int nTranslatedBlocks = 0;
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
            FileProblem(nSourceLine, CHECK_CODEPAGE, LostMessage(bSourceLost, bTranslationLost, lost));
            m_report.m_nLossy++;
            m_report.m_lost.Add(lost);
            if (m_report.m_arrLossy.size() < static_cast<size_t>(CReadReport::namedEntries))
            {
                CReadReport::CEntryLine entry;
                entry.strSource = CString(strSource.data(), static_cast<int>(strSource.size()));
                entry.nLine = nSourceLine;
                entry.lost = lost;
                m_report.m_arrLossy.push_back(entry);
            }
        }
        if (nStart > 0)
            FileProblem(nSourceLine, CHECK_SOURCE_BLANKS, SourceBlanksMessage());
        const uint64_t h = SourceHash(strSource.data(), static_cast<int>(strSource.size()));
        seen.Add(h);
        nBlocks++;
        if (nTranslation > 0)
        {
            nTranslatedBlocks++;
            translated.Set(nSourceLine);
        }
        Entry(strSource.data(), static_cast<int>(strSource.size()), pLine, nTranslation, nSourceLine);
    }
    seen.FindRepeated(candidates);
    // As on opening: a file truncated or written while it was read fails one test or the other.
    CFileStamp stampNow;
    file.GetStamp(stampNow);
    m_bReadIncomplete = !stampAtOpen.IsSameAs(stampNow) || file.GetPosition() != stampAtOpen.nSize;
    file.Close();

    // Every block but the last of its source text is replaced by the one after it: the earlier line of
    // a repeat. Only a file with a repeated hash is walked again, for the texts behind it.
    CLineBits superseded;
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
        if (translated.Test(repeat.nEarlierLine))
            m_nTranslated--;
        FileProblem(repeat.nLine, CHECK_DUPLICATE, RepeatMessage(repeat));
    }

    for (const CFound& found : m_entries)
    {
        if (superseded.Test(found.nLine))
            continue;
        for (int i = 0; i < found.nCount; i++)
        {
            const CCheckProblem& problem = m_found[found.nFirst + i];
            CEntryProblem entry;
            entry.nLine = found.nLine;
            entry.nRule = problem.nRule;
            entry.strMessage = problem.strMessage;
            m_problems.push_back(entry);
        }
    }
    if (!m_fileProblems.empty())
    {
        // In file order, and the problems of one entry in rule order.
        m_problems.insert(m_problems.end(), m_fileProblems.begin(), m_fileProblems.end());
        std::stable_sort(m_problems.begin(), m_problems.end(), [](const CEntryProblem& a, const CEntryProblem& b) {
            return a.nLine != b.nLine ? a.nLine < b.nLine : a.nRule < b.nRule;
        });
        m_fileProblems.clear();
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
    m_entries.clear();
    m_found.clear();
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
