// Benchmark of Undo and Redo: a Get Translations and a Get new words on a large dictionary, recorded as the
// program records them, then undone and redone; each figure beside the merge's own time in the same run.
#include "dictionary/CDictionary.h"
#include "dictionary/CEditHistory.h"

#include <algorithm>
#include <chrono>
#include <stdio.h>

namespace
{
typedef std::chrono::steady_clock Clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void Report(const char* what, double seconds, double peer, const char* peerName, const char* note = "")
{
    printf("  %-36s %8.3f s   %6.3f x %s%s%s\n", what, seconds, seconds / peer, peerName, *note ? "   " : "", note);
}

struct Figures
{
    double bare = 1e9;      // MergeFile alone
    double recorded = 1e9;  // MergeFile with the comparison that records its step
    double undo = 1e9;
    double redo = 1e9;
    int nChanged = 0;
    size_t nHistoryBytes = 0;
    size_t nComparisonBytes = 0; // what the comparison held while the merge ran
};

// Best of the rounds: each round loads the dictionary, merges bare, loads again, merges recorded, then
// undoes and redoes twice.
BOOL Measure(const char* mainPath, const char* otherPath, BOOL bNewWords, int nRounds, Figures& f)
{
    const UINT nFlags = bNewWords ? DRF_GET_NEW_WORDS : DRF_GET_TRANSLATIONS;
    for (int round = 0; round < nRounds; round++)
    {
        CDictionary d;
        if (!d.Load(mainPath))
            return FALSE;
        Clock::time_point t = Clock::now();
        d.MergeFile(otherPath, nFlags);
        f.bare = std::min(f.bare, Seconds(t));

        if (!d.Load(mainPath))
            return FALSE;
        CEditHistory history;
        t = Clock::now();
        CMergeChanges changes;
        changes.Begin(d, bNewWords);
        d.MergeFile(otherPath, nFlags);
        f.nComparisonBytes = changes.GetMemoryUsage();
        std::vector<CEntryChange> records = changes.End(d);
        f.nChanged = static_cast<int>(records.size());
        history.RecordChanges(bNewWords ? CEditHistory::STEP_NEW_WORDS : CEditHistory::STEP_TRANSLATIONS,
                              std::move(records));
        f.recorded = std::min(f.recorded, Seconds(t));
        f.nHistoryBytes = history.GetMemoryUsage();
        for (int i = 0; i < 2; i++)
        {
            CStepResult result;
            t = Clock::now();
            history.Undo(d, result);
            f.undo = std::min(f.undo, Seconds(t));
            t = Clock::now();
            history.Redo(d, result);
            f.redo = std::min(f.redo, Seconds(t));
        }
    }
    return TRUE;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: bench-undo main.dic other.dic [ROUNDS]\n");
        return 2;
    }
    const int nRounds = argc > 3 ? atoi(argv[3]) : 3;
#ifdef _WIN32
    const char* build = "win";
#else
    const char* build = "native";
#endif
    {
        CDictionary warm; // the file in the cache, the heap grown, before any figure
        if (!warm.Load(argv[1]) || !warm.MergeFile(argv[2], DRF_GET_TRANSLATIONS))
        {
            fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
            return 1;
        }
        printf("%s build, %s: %d entries, best of %d rounds\n", build, argv[1], warm.GetCount(), nRounds);
    }
    long long nFileBytes = 1;
    if (FILE* pFile = fopen(argv[1], "rb"))
    {
        if (fseek(pFile, 0, SEEK_END) == 0 && ftell(pFile) > 0)
            nFileBytes = ftell(pFile);
        fclose(pFile);
    }
    const struct
    {
        const char* name;
        BOOL bNewWords;
    } merges[] = {{"Get Translations", FALSE}, {"Get new words", TRUE}};
    for (const auto& m : merges)
    {
        Figures f;
        if (!Measure(argv[1], argv[2], m.bNewWords, nRounds, f))
            return 1;
        char note[96];
        snprintf(note, sizeof(note), "%d entries %s", f.nChanged, m.bNewWords ? "added" : "filled");
        printf("%s\n", m.name);
        Report("merge", f.bare, f.bare, "the merge", note);
        Report("merge, recorded for Undo", f.recorded, f.bare, "the merge");
        Report("Undo", f.undo, f.bare, "the merge");
        Report("Redo", f.redo, f.bare, "the merge");
        // Memory beside the dictionary file's size: the step kept, and what the comparison held meanwhile.
        const double mib = 1024.0 * 1024.0;
        printf("  %-36s %8.1f MiB %6.3f x the file\n", "history", static_cast<double>(f.nHistoryBytes) / mib,
               static_cast<double>(f.nHistoryBytes) / static_cast<double>(nFileBytes));
        printf("  %-36s %8.1f MiB %6.3f x the file\n", "comparison during the merge",
               static_cast<double>(f.nComparisonBytes) / mib,
               static_cast<double>(f.nComparisonBytes) / static_cast<double>(nFileBytes));
    }
    return 0;
}
