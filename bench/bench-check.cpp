// Benchmark of the translation checks: every rule over every entry of a loaded dictionary, beside Load of
// the same file in the same run (the program checks the whole dictionary once after Load).
#include "check/CTranslationCheck.h"
#include "dictionary/CDictionary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct CCounts
{
    long long nProblems = 0;
    long long nErrors = 0;
    long long nByRule[CHECK_RULE_COUNT] = {};
};

// The checks as the program runs them: every entry of the dictionary, through its accessors; with
// bClean each translated entry's source text stands for its translation, so that (but for unchanged)
// nothing is found and no message is made.
CCounts CheckAll(const CDictionary& dict, UINT nRules, bool bClean = false)
{
    CCounts counts;
    CCheckProblem problems[CHECK_RULE_COUNT];
    const int nCount = dict.GetCount();
    for (int i = 0; i < nCount; i++)
    {
        const CEntryText strTranslation = dict.GetTranslation(i);
        if (strTranslation.IsEmpty())
            continue;
        const CEntryText strSource = dict.GetSource(i);
        const CString& strChecked = bClean ? strSource : strTranslation;
        const int n = CTranslationCheck::Check((LPCSTR)strSource, strSource.GetLength(), (LPCSTR)strChecked,
                                               strChecked.GetLength(), nRules, problems);
        counts.nProblems += n;
        for (int k = 0; k < n; k++)
        {
            counts.nByRule[problems[k].nRule]++;
            if (CTranslationCheck::GetRule(problems[k].nRule).nSeverity == CHECK_ERROR)
                counts.nErrors++;
        }
    }
    return counts;
}
// The floor of any check: every byte of every translated entry's two texts read once.
unsigned ReadAll(const CDictionary& dict)
{
    unsigned nSum = 0;
    const int nCount = dict.GetCount();
    for (int i = 0; i < nCount; i++)
    {
        const CEntryText strTranslation = dict.GetTranslation(i);
        if (strTranslation.IsEmpty())
            continue;
        const CEntryText strSource = dict.GetSource(i);
        for (const CEntryText* p : {&strSource, &strTranslation})
        {
            LPCSTR psz = *p;
            for (int k = 0; k < p->GetLength(); k++)
                nSum += static_cast<unsigned char>(psz[k]);
        }
    }
    return nSum;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: bench-check DICT\n");
        return 2;
    }
    const char* pszPath = argv[1];
#ifdef _WIN32
    const char* pszBuild = "win";
#else
    const char* pszBuild = "native";
#endif
    const int nRounds = 5;
    CDictionary dict;
    // The first Load brings the file into the system's cache; the rounds after it are timed.
    if (!dict.Load(pszPath))
    {
        fprintf(stderr, "cannot load %s\n", pszPath);
        return 1;
    }
    std::vector<double> loads, checks, cleans, reads;
    CCounts counts;
    unsigned nSum = 0;
    for (int r = 0; r < nRounds; r++)
    {
        Clock::time_point t = Clock::now();
        dict.Load(pszPath);
        loads.push_back(Seconds(t));
        t = Clock::now();
        counts = CheckAll(dict, CTranslationCheck::allRules & ~CTranslationCheck::fileRules);
        checks.push_back(Seconds(t));
        t = Clock::now();
        nSum += static_cast<unsigned>(
            CheckAll(dict, CTranslationCheck::allRules & ~CTranslationCheck::fileRules & ~(1u << CHECK_UNCHANGED), true)
                .nProblems);
        cleans.push_back(Seconds(t));
        t = Clock::now();
        nSum += ReadAll(dict);
        reads.push_back(Seconds(t));
    }
    const double load = *std::min_element(loads.begin(), loads.end());
    const double check = *std::min_element(checks.begin(), checks.end());
    const double read = *std::min_element(reads.begin(), reads.end());
    const double clean = *std::min_element(cleans.begin(), cleans.end());
    int nTranslated = 0;
    for (int i = 0; i < dict.GetCount(); i++)
        nTranslated += dict.GetTranslation(i).IsEmpty() ? 0 : 1;

    printf("%s build, %s: %d entries, %d translated; best of %d rounds\n", pszBuild, pszPath, dict.GetCount(),
           nTranslated, nRounds);
    printf("  %-36s %8.3f s   1.00 (the floor)\n", "Load", load);
    printf("  %-36s %8.3f s   %.2f of Load (target 0.50 at most)   %lld problems, %lld errors\n",
           "Check, every rule, every entry", check, check / load, counts.nProblems, counts.nErrors);
    printf("  %-36s %8.3f s   %.2f of Load\n", "The same, no problem to find", clean, clean / load);
    printf("  %-36s %8.3f s   %.2f of Load   (checksum %u)\n", "Reading every text once (floor)", read, read / load,
           nSum);
    // Each rule alone, to see where the time goes.
    for (int nRule = 0; nRule < CHECK_RULE_COUNT; nRule++)
    {
        if (CTranslationCheck::fileRules & (1u << nRule))
            continue;
        double best = 0;
        CCounts one;
        for (int r = 0; r < 3; r++)
        {
            Clock::time_point t = Clock::now();
            one = CheckAll(dict, 1u << nRule);
            const double s = Seconds(t);
            best = r == 0 ? s : std::min(best, s);
        }
        char szWhat[64];
        snprintf(szWhat, sizeof(szWhat), "  %s alone", CTranslationCheck::GetRule(static_cast<CheckRule>(nRule)).lpszCode);
        printf("  %-36s %8.3f s   %.2f of Load   %lld found\n", szWhat, best, best / load, one.nProblems);
    }
    fflush(stdout);
    return 0;
}
