// The translation memory's benchmark: reading and indexing a memory file beside loading it as a
// dictionary (time and memory), and queries against memories of 100 entries and of the whole file.
#include "dictionary/CDictionary.h"
#include "memory/CMemoryFile.h"
#include "memory/CTranslationMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace
{

typedef std::chrono::steady_clock Clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Bytes the process holds for its data: the resident pages natively, the private bytes on Windows.
double HeldBytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS_EX pmc;
    memset(&pmc, 0, sizeof(pmc));
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc));
    // Wine leaves the private bytes at 0: the working set then.
    return static_cast<double>(pmc.PrivateUsage != 0 ? pmc.PrivateUsage : pmc.WorkingSetSize);
#else
    // Resident pages: the string pools of the dictionary do not come from malloc.
    long nPages = 0, nResident = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (f != NULL)
    {
        if (fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        fclose(f);
    }
    return static_cast<double>(nResident) * 4096.0;
#endif
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

struct Timings
{
    double median, p99, worst;
    int nMatched;
};

Timings TimeQueries(const CTranslationMemory& memory, const std::vector<CString>& queries)
{
    std::vector<double> times;
    std::vector<CMemoryMatch> matches;
    int nMatched = 0;
    for (const CString& text : queries)
    {
        const Clock::time_point t = Clock::now();
        if (memory.Query(CMemoryQuery(text, 3), matches) > 0)
            nMatched++;
        times.push_back(Ms(t));
    }
    return Timings{ Percentile(times, 0.5), Percentile(times, 0.99), Percentile(times, 1.0), nMatched };
}

// Each query's own cost: the least of nRounds timings (a query is timed alone, so the least is the one
// least disturbed by the other programs of the machine).
std::vector<double> TimeEach(const CTranslationMemory& memory, const std::vector<CString>& queries, int nRounds)
{
    std::vector<double> times(queries.size(), 1e9);
    std::vector<CMemoryMatch> matches;
    for (int r = 0; r < nRounds; ++r)
        for (size_t i = 0; i < queries.size(); ++i)
        {
            const Clock::time_point t = Clock::now();
            memory.Query(CMemoryQuery(queries[i], 3), matches);
            times[i] = std::min(times[i], Ms(t));
        }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: bench-memory MEMORY.dic QUERIES.dic\n");
        return 2;
    }
    // The memory file read once before timing, so that both readings find it in the system's cache.
    // (Not as a dictionary: its string pool would keep the chunks and hide what the timed Load takes.)
    {
        FILE* f = fopen(argv[1], "rb");
        std::vector<char> buffer(1 << 20);
        while (f != NULL && fread(buffer.data(), 1, buffer.size(), f) > 0)
        {
        }
        if (f != NULL)
            fclose(f);
    }
    const double heldStart = HeldBytes();
    Clock::time_point t = Clock::now();
    // What CMemoryFile::Read does, in its two steps: the reader takes the entries, Build indexes them.
    std::shared_ptr<CMemorySource> pSource(new CMemorySource);
    std::string strReason;
    if (!CMemoryFile::GetDictionaryReader().pfnRead(argv[1], *pSource, strReason))
    {
        fprintf(stderr, "bench-memory: %s: %s\n", argv[1], strReason.c_str());
        return 1;
    }
    const double msEntries = Ms(t);
    t = Clock::now();
    pSource->Build();
    const double msBuild = Ms(t);
    const double msRead = msEntries + msBuild;
    const double heldSource = HeldBytes() - heldStart;

    const double heldBefore = HeldBytes();
    t = Clock::now();
    std::unique_ptr<CDictionary> pDict(new CDictionary);
    pDict->Load(argv[1]);
    const double msLoad = Ms(t);
    const double heldDict = HeldBytes() - heldBefore;

    printf("memory of %d entries (%s)\n", pSource->GetCount(), argv[1]);
    printf("  reading the entries                  %9.1f ms\n", msEntries);
    printf("  building the index (Build)           %9.1f ms\n", msBuild);
    printf("  Load as a dictionary (CDictionary)   %9.1f ms\n", msLoad);
    printf("  index build / Load                   %9.2f x\n", msBuild / msLoad);
    printf("  reading and index build / Load       %9.2f x\n", msRead / msLoad);
    printf("  memory held by the memory source     %9.1f MiB (its own count: texts %.1f MiB, index %.1f MiB)\n",
           heldSource / 1048576.0, (pSource->GetMemoryBytes() - pSource->GetIndexBytes()) / 1048576.0,
           pSource->GetIndexBytes() / 1048576.0);
    printf("  memory held by the dictionary        %9.1f MiB\n", heldDict / 1048576.0);
    printf("  index / dictionary                   %9.2f x\n", pSource->GetIndexBytes() / heldDict);
    printf("  whole memory source / dictionary     %9.2f x\n", heldSource / heldDict);

    CDictionary queriesDict;
    if (!queriesDict.Load(argv[2]))
    {
        fprintf(stderr, "bench-memory: %s: not a dictionary\n", argv[2]);
        return 1;
    }
    std::vector<CString> queries;
    for (int i = 0; i < queriesDict.GetCount() && i < 5000; ++i)
        queries.push_back(CString(queriesDict.GetSource(i)));

    std::shared_ptr<CMemorySource> pSmall(new CMemorySource);
    for (int e = 0; e < 100 && e < pSource->GetCount(); ++e)
    {
        const LPCSTR lpszSource = pSource->GetSource(e);
        const LPCSTR lpszTranslation = pSource->GetTranslation(e);
        pSmall->AddEntry(lpszSource, static_cast<int>(strlen(lpszSource)), lpszTranslation,
                         static_cast<int>(strlen(lpszTranslation)), pSource->GetLine(e));
    }
    pSmall->Build();
    CTranslationMemory small, large;
    small.AddSource(pSmall);
    large.AddSource(pSource);
    TimeQueries(large, std::vector<CString>(queries.begin(), queries.begin() + std::min<size_t>(200, queries.size())));
    const Timings tSmall = TimeQueries(small, queries);
    const Timings tLarge = TimeQueries(large, queries);
    printf("%zu queries (3 best matches, threshold 70)\n", queries.size());
    printf("  against %8d entries: median %.4f ms, 99%% %.4f ms, worst %.4f ms (%d with matches)\n",
           pSmall->GetCount(), tSmall.median, tSmall.p99, tSmall.worst, tSmall.nMatched);
    printf("  against %8d entries: median %.4f ms, 99%% %.4f ms, worst %.4f ms (%d with matches)\n",
           pSource->GetCount(), tLarge.median, tLarge.p99, tLarge.worst, tLarge.nMatched);
    printf("  large / small, median                %9.2f x\n", tLarge.median / tSmall.median);
    printf("  large / small, 99%%                   %9.2f x\n", tLarge.p99 / tSmall.p99);
    printf("  large worst / 5 ms                   %9.3f x\n", tLarge.worst / 5.0);
    printf("  large worst / 16.7 ms (one frame)    %9.3f x\n", tLarge.worst / 16.7);

    // The same queries against both sizes, each finding its best match in both: the first 100 queries
    // with a match in the whole memory, and a memory of 100 entries made of their best matches (then
    // the memory's first entries up to 100). What differs is the size of the memory alone.
    {
        std::vector<CString> fixed;
        std::shared_ptr<CMemorySource> pAnswers(new CMemorySource);
        std::vector<CMemoryMatch> matches;
        auto add = [&](int e) {
            const LPCSTR lpszSource = pSource->GetSource(e);
            const LPCSTR lpszTranslation = pSource->GetTranslation(e);
            pAnswers->AddEntry(lpszSource, static_cast<int>(strlen(lpszSource)), lpszTranslation,
                               static_cast<int>(strlen(lpszTranslation)), pSource->GetLine(e));
        };
        for (size_t i = 0; i < queries.size() && fixed.size() < 100; ++i)
            if (large.Query(CMemoryQuery(queries[i], 1), matches) > 0)
            {
                fixed.push_back(queries[i]);
                add(matches[0].nEntry);
            }
        for (int e = 0; pAnswers->GetCount() < 100 && e < pSource->GetCount(); ++e)
            add(e);
        pAnswers->Build();
        CTranslationMemory answers;
        answers.AddSource(pAnswers);
        int nFound = 0;
        for (const CString& text : fixed)
            nFound += answers.Query(CMemoryQuery(text, 1), matches) > 0 ? 1 : 0;
        TimeEach(large, fixed, 3);
        TimeEach(answers, fixed, 3);
        const std::vector<double> tAnswers = TimeEach(answers, fixed, 15);
        const std::vector<double> tWhole = TimeEach(large, fixed, 15);
        std::vector<double> ratios;
        for (size_t i = 0; i < fixed.size(); ++i)
            ratios.push_back(tWhole[i] / tAnswers[i]);
        printf("%zu queries, each with its best match in both memories (%d found it among the 100)\n", fixed.size(),
               nFound);
        printf("  against %8d entries: median %.4f ms, worst %.4f ms\n", pAnswers->GetCount(),
               Percentile(tAnswers, 0.5), Percentile(tAnswers, 1.0));
        printf("  against %8d entries: median %.4f ms, worst %.4f ms\n", pSource->GetCount(), Percentile(tWhole, 0.5),
               Percentile(tWhole, 1.0));
        printf("  large / small, median                %9.2f x\n", Percentile(tWhole, 0.5) / Percentile(tAnswers, 0.5));
        printf("  large / small, worst                 %9.2f x\n", Percentile(tWhole, 1.0) / Percentile(tAnswers, 1.0));
        printf("  large / small per query: median      %9.2f x, worst %.2f x\n", Percentile(ratios, 0.5),
               Percentile(ratios, 1.0));
    }

    // The open dictionary's part: the whole memory file opened as the dictionary being edited.
    CTranslationMemory open;
    const double heldBeforeOpen = HeldBytes();
    t = Clock::now();
    open.GetOpen().Reset(*pDict);
    const double msReset = Ms(t);
    const double heldOpen = HeldBytes() - heldBeforeOpen;
    const Timings tOpen = TimeQueries(open, queries);
    printf("the open dictionary's part of %d entries\n", open.GetOpen().GetCount());
    printf("  taking the dictionary (Reset)        %9.1f ms (%.2f x its Load)\n", msReset, msReset / msLoad);
    printf("  memory held by the open part         %9.1f MiB (its own count %.1f MiB): %.2f x the dictionary's\n",
           heldOpen / 1048576.0, open.GetOpen().GetMemoryBytes() / 1048576.0, heldOpen / heldDict);
    printf("  queries: median %.4f ms, 99%% %.4f ms, worst %.4f ms (%d with matches)\n", tOpen.median, tOpen.p99,
           tOpen.worst, tOpen.nMatched);
    printf("  worst / 16.7 ms (one frame)          %9.3f x\n", tOpen.worst / 16.7);
    // The open dictionary's own texts as queries (as the program asks them, leaving out the entry itself),
    // against the open part and against the memory source of the same file.
    {
        std::vector<double> tOwnOpen, tOwnSource;
        std::vector<CMemoryHit> hits;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 2000; ++i)
            {
                const int nPos = static_cast<int>((static_cast<long long>(i) * 7919) % pDict->GetCount());
                const CString strText(pDict->GetSource(nPos));
                hits.clear();
                t = Clock::now();
                open.GetOpen().Find(strText, MEMORY_DEFAULT_THRESHOLD, nPos, hits);
                if (round == 1)
                    tOwnOpen.push_back(Ms(t));
                hits.clear();
                t = Clock::now();
                pSource->Find(strText, MEMORY_DEFAULT_THRESHOLD, hits);
                if (round == 1)
                    tOwnSource.push_back(Ms(t));
            }
        printf("  its own texts as queries: median %.4f ms, worst %.4f ms; the memory source of the same file: "
               "median %.4f ms, worst %.4f ms; ratio of the medians %.2f\n", Percentile(tOwnOpen, 0.5),
               Percentile(tOwnOpen, 1.0), Percentile(tOwnSource, 0.5), Percentile(tOwnSource, 1.0),
               Percentile(tOwnOpen, 0.5) / Percentile(tOwnSource, 0.5));
    }
    t = Clock::now();
    for (int i = 0; i < 1000; ++i)
        open.GetOpen().SetTranslation(i * 997 % open.GetOpen().GetCount(), i % 2 ? "changed" : "");
    printf("  a commit (SetTranslation)            %9.4f ms\n", Ms(t) / 1000);
    return 0;
}
