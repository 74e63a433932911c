// Benchmark of the dictionary core: Load, Save, the filter and both merges, with times and peak memory.
#include "dictionary/CDictionary.h"
#include "dictionary/CTextFile.h"
#include "framework/base/CodePage.h"
#include "dictionary/CRecoveryFile.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace
{
// A monotonic clock, so a change of the system time during a run cannot distort a measurement.
typedef std::chrono::steady_clock Clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Peak memory of the process so far, in MiB.
double PeakMiB()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS pmc;
    memset(&pmc, 0, sizeof(pmc));
    // The structure has to carry its own size in cb before the call. The peak comes back in bytes,
    // hence the two divisions by 1024.
    pmc.cb = sizeof(pmc);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)))
        return -1;
    return static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
#else
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // On Linux ru_maxrss is in KiB, so one division by 1024 gives MiB.
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
#endif
}

// The time arrives already measured, so reading the peak and printing do not count towards it. The
// peak belongs to the whole process and never falls, so a line shows the highest use up to that
// step, not the step's own use.
void Report(const char* what, double seconds, const char* note = "")
{
    printf("  %-34s %8.3f s   peak %7.1f MiB%s%s\n", what, seconds, PeakMiB(), *note ? "   " : "", note);
    // Flushed line by line, so that finished steps stay visible in redirected output if a later
    // one crashes.
    fflush(stdout);
}

// The conversion the reader made before it checked the code page: the system's, with best fit.
int BestFitConversion(const WCHAR* pText, int nLength, char* pOut)
{
    return WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, pText, nLength, pOut, nLength * AnsiMaxBytesPerUnit(), NULL,
                               NULL);
}

// Writes the ANSI file at lpszFrom again as UTF-16 LE with its mark.
BOOL WriteUtf16Twin(const char* lpszFrom, const char* lpszTo)
{
    FILE* pIn = fopen(lpszFrom, "rb");
    if (pIn == NULL)
        return FALSE;
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pIn)) > 0)
        bytes.append(buffer, n);
    fclose(pIn);
    CWideString wide = AnsiToWide(bytes.data(), static_cast<int>(bytes.size()));
    FILE* pOut = fopen(lpszTo, "wb");
    if (pOut == NULL)
        return FALSE;
    const unsigned char mark[2] = {0xFF, 0xFE};
    std::string out(reinterpret_cast<const char*>(mark), 2);
    for (WCHAR w : wide)
    {
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8);
    }
    BOOL bOk = fwrite(out.data(), 1, out.size(), pOut) == out.size();
    return fclose(pOut) == 0 && bOk;
}

// Load of the UTF-16 twin with the old conversion and with the exact one (and its report), taking the
// best of a few alternating rounds, so that both meet the same caches and the same disk.
void CompareUtf16Load(const char* lpszMain)
{
    const std::string twin = std::string(lpszMain) + ".utf16";
    if (!WriteUtf16Twin(lpszMain, twin.c_str()))
    {
        fprintf(stderr, "cannot write %s\n", twin.c_str());
        return;
    }
    double before = 1e9, after = 1e9, reported = 1e9;
    int nCount = 0;
    for (int round = 0; round < 3; round++)
    {
        CDictionary d;
        CTextFile::SetConverter(BestFitConversion);
        Clock::time_point t = Clock::now();
        d.Load(twin.c_str());
        before = std::min(before, Seconds(t));
        d.Clear();
        CTextFile::SetConverter(NULL);
        t = Clock::now();
        d.Load(twin.c_str());
        after = std::min(after, Seconds(t));
        d.Clear();
        CReadReport report;
        t = Clock::now();
        d.Load(twin.c_str(), report);
        reported = std::min(reported, Seconds(t));
        nCount = d.GetCount();
    }
    char note[128];
    snprintf(note, sizeof(note), "%d entries", nCount);
    Report("Load UTF-16, best-fit conversion", before, note);
    snprintf(note, sizeof(note), "%.3f x the best-fit load", after / before);
    Report("Load UTF-16, exact conversion", after, note);
    snprintf(note, sizeof(note), "%.3f x the best-fit load", reported / before);
    Report("Load UTF-16, exact, with its report", reported, note);
    remove(twin.c_str());
}

int UntranslatedCount(const CDictionary& d)
{
    int n = 0;
    for (int p = 0; p < d.GetCount(); p++)
        n += d.GetTranslation(p).IsEmpty() ? 1 : 0;
    return n;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        fprintf(stderr, "usage: bench-dictionary main.dic other.dic saved.dic\n");
        return 2;
    }
    const char* mainPath = argv[1];
    const char* otherPath = argv[2];
    const char* savePath = argv[3];
#ifdef _WIN32
    const char* build = "win";
#else
    const char* build = "native";
#endif
    printf("%s build, %s\n", build, mainPath);
    printf("  %-34s %8.3f s   peak %7.1f MiB\n", "start", 0.0, PeakMiB());

    CDictionary d;
    Clock::time_point t = Clock::now();
    if (!d.Load(mainPath))
    {
        fprintf(stderr, "cannot load %s\n", mainPath);
        return 1;
    }
    double load = Seconds(t);
    char note[128];
    snprintf(note, sizeof(note), "%d entries, %d untranslated", d.GetCount(), UntranslatedCount(d));
    Report("Load (read, rebuild, sort)", load, note);
    // The memory Load may take: the file's size, 32 bytes an entry and 20 MiB (the program's own included).
    std::error_code ec;
    const double fileMiB = static_cast<double>(std::filesystem::file_size(mainPath, ec)) / (1024.0 * 1024.0);
    const double budgetMiB = fileMiB + 32.0 * d.GetCount() / (1024.0 * 1024.0) + 20.0;
    const double peakMiB = PeakMiB();
    printf("  %-34s %8.1f MiB of %.1f MiB (file %.1f MiB + 32 B x %d + 20 MiB): %.2f x\n",
           "Load peak against file + 32 B/entry", peakMiB, budgetMiB, fileMiB, d.GetCount(), peakMiB / budgetMiB);
    printf("  %-34s %8.1f B an entry beyond the file\n", "", (peakMiB - fileMiB) * 1024.0 * 1024.0 / d.GetCount());
    // For bench/run-dictionary's summary over the sizes.
    printf("RESULT entries=%d load=%.4f peak=%.1f budget=%.1f file=%.1f\n", d.GetCount(), load, peakMiB, budgetMiB,
           fileMiB);

    // The parts of a load, measured on their own.
    d.Clear();
    t = Clock::now();
    d.ReadEntries(mainPath, DRF_OPEN);
    Report("  ReadEntries", Seconds(t));
    t = Clock::now();
    d.RebuildFromTable();
    Report("  RebuildFromTable (with sort)", Seconds(t));
    t = Clock::now();
    d.Sort();
    Report("  Sort (sorted input)", Seconds(t));

    t = Clock::now();
    BOOL saved = d.Save(savePath);
    Report("Save", Seconds(t), saved ? "" : "FAILED");

    t = Clock::now();
    d.SetNonTranslatedFilter(TRUE);
    double on = Seconds(t);
    snprintf(note, sizeof(note), "%d rows", d.GetShownCount());
    Report("Filter on", on, note);
    t = Clock::now();
    d.SetNonTranslatedFilter(FALSE);
    double off = Seconds(t);
    snprintf(note, sizeof(note), "%d rows", d.GetShownCount());
    Report("Filter off", off, note);

    t = Clock::now();
    BOOL merged = d.MergeFile(otherPath, DRF_GET_NEW_WORDS);
    double mergeNew = Seconds(t);
    snprintf(note, sizeof(note), "%s%d entries", merged ? "" : "FAILED ", d.GetCount());
    Report("MergeFile 0x06 (Get new words)", mergeNew, note);
    printf("RESULT newwords=%.4f\n", mergeNew);

    // The parts of a merge, measured on their own.
    d.Load(mainPath);
    t = Clock::now();
    d.ReadEntries(otherPath, DRF_GET_NEW_WORDS);
    Report("  ReadEntries 0x06", Seconds(t));
    t = Clock::now();
    d.RebuildFromTable();
    Report("  RebuildFromTable after 0x06", Seconds(t));
    d.Load(mainPath);
    t = Clock::now();
    d.ReadEntries(otherPath, DRF_GET_TRANSLATIONS);
    Report("  ReadEntries 0x09", Seconds(t));

    d.Load(mainPath);
    int before = UntranslatedCount(d);
    t = Clock::now();
    merged = d.MergeFile(otherPath, DRF_GET_TRANSLATIONS);
    double mergeTr = Seconds(t);
    snprintf(note, sizeof(note), "%s%d translations filled", merged ? "" : "FAILED ",
             before - UntranslatedCount(d));
    Report("MergeFile 0x09 (Get Translations)", mergeTr, note);
    // The program records a merge in its recovery journal as the whole dictionary, copied on its thread
    // (the journal's writer adds the checksum and writes it on a thread of its own).
    t = Clock::now();
    std::string journal = CRecoveryFile::SnapshotPayload(d);
    double snapshot = Seconds(t);
    snprintf(note, sizeof(note), "%.2f of the merge; %.1f MiB", snapshot / mergeTr,
             static_cast<double>(journal.size()) / (1024.0 * 1024.0));
    Report("  recovery snapshot after it", snapshot, note);

    d.Clear();
    CompareUtf16Load(mainPath);
    printf("  %-34s %8s     peak %7.1f MiB\n", "end", "", PeakMiB());
    return 0;
}
