// Benchmark of the suggestions strip in the program under Wine: a one-row move of the table's cursor with
// the strip following it (the memory asked for the new entry, the strip and the grid painted), with a memory
// file of 1,000,000 entries and of 100 entries, beside the same move with an empty memory and beside one
// 60 Hz frame. Also the memory file's reading on the loader's path beside the dictionary's own Load of the
// same file. Prints figures; asserts nothing.
//   bench-suggestions [N]      N entries in the large memory file (default 1,000,000)
#include <windows.h>
#include <psapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTarvolenApp.h"
#include "app/CTarvolenDoc.h"
#include "dictionary/CDictionary.h"
#include "memory/CMemoryFile.h"
#include "tablegrid/TTableGrid.h"
#include "views/CEntryChangedHint.h"
#include "views/CSuggestionStrip.h"
#include "views/CTarvolenView.h"
#include "../BenchSupport.h"

CTarvolenApp theBenchApp;

namespace {

using bench::Median;
using bench::Pump;
using bench::Worst;
double Now() { return bench::NowSeconds(); }

// Texts like a program's user interface: a few words of a vocabulary in which some words are common and
// most are rare, now and then a placeholder or closing punctuation.
class TextMaker
{
public:
    explicit TextMaker(unsigned seed) : m_state(seed)
    {
        static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ro", "sa", "ti", "vu", "pre", "con",
                                                "dis", "ter", "ment", "ing", "al", "er", "ex", "port", "file", "view"};
        const char* const common[] = {"the", "a", "of", "to", "file", "files", "open", "save", "close", "new",
                                      "all", "is", "not", "be", "can", "this", "in", "for", "with", "folder"};
        for (const char* w : common)
            m_words.push_back(w);
        while (m_words.size() < 6000) {
            std::string w;
            int n = 2 + static_cast<int>(Next() % 3);
            for (int i = 0; i < n; ++i)
                w += syllables[Next() % 20];
            m_words.push_back(w);
        }
    }
    unsigned Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return m_state >> 8;
    }
    // A common word a third of the time, else one of the rare ones.
    const std::string& Word() { return Next() % 3 == 0 ? m_words[Next() % 20] : m_words[20 + Next() % (m_words.size() - 20)]; }
    std::string Text()
    {
        int n = 3 + static_cast<int>(Next() % 8);
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                s += ' ';
            s += i == 0 ? Capital(Word()) : Word();
        }
        switch (Next() % 6) {
        case 0: s += " %d"; break;
        case 1: s += '?'; break;
        case 2: s += '.'; break;
        case 3: s += "..."; break;
        }
        return s;
    }
    // The text with one word replaced: a revision the memory should find.
    std::string Revise(const std::string& text)
    {
        std::vector<std::string> words;
        size_t at = 0;
        while (at <= text.size()) {
            size_t space = text.find(' ', at);
            words.push_back(text.substr(at, space == std::string::npos ? std::string::npos : space - at));
            if (space == std::string::npos)
                break;
            at = space + 1;
        }
        words[1 + Next() % (words.size() - 1)] = Word();
        std::string s;
        for (size_t i = 0; i < words.size(); ++i)
            s += (i > 0 ? " " : "") + words[i];
        return s;
    }

private:
    static std::string Capital(std::string w)
    {
        if (!w.empty() && w[0] >= 'a' && w[0] <= 'z')
            w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    }
    unsigned m_state;
    std::vector<std::string> m_words;
};

// A memory file of n entries; rSources gets their source texts in the file's order.
std::string WriteMemory(const char* name, int n, std::vector<std::string>& rSources)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + name;
    TextMaker maker(7);
    CDictionary dict;
    rSources.clear();
    for (int i = 0; i < n; ++i) {
        std::string source = maker.Text();
        std::string translation = "[fr] " + source;
        dict.StoreEntry(source.c_str(), translation.c_str());
        rSources.push_back(source);
    }
    dict.RebuildFromTable();
    if (!dict.Save(path.c_str()))
        fprintf(stderr, "bench-suggestions: cannot write %s\n", path.c_str());
    return path;
}

std::shared_ptr<const CMemorySource> ReadMemory(const std::string& path, double* pSeconds)
{
    std::shared_ptr<CMemorySource> pSource = std::make_shared<CMemorySource>();
    CString strMessage;
    double t0 = Now();
    if (!CMemoryFile::Read(path.c_str(), *pSource, strMessage))
        fprintf(stderr, "bench-suggestions: %s\n", static_cast<LPCSTR>(strMessage));
    if (pSeconds != NULL)
        *pSeconds = Now() - t0;
    return pSource;
}

struct Figures {
    double median;    // one move with the strip following, painted (the UI thread's part: what the keys wait for)
    double worst;
    int nWithRows;    // moves after which the strip showed suggestions
    double answered;  // from the key until the strip shows the new row's answer, painted: median
    double answeredWorst;
};

// Moves the cursor down the rows one at a time, the strip following each move, and times every step:
// the move as far as the program's part of it (a large memory answers later, from its thread), then
// until the strip shows the new row's suggestions.
Figures Moves(CMainFrame* pFrame, int nSteps)
{
    CTarvolenView* pView = static_cast<CTarvolenView*>(pFrame->GetActiveView());
    TTableGrid* pGrid = pView->GetGrid();
    CSuggestionStrip* pStrip = pView->GetSuggestionStrip();
    int nRows = pGrid->GetRowCount();
    std::vector<double> times, answered;
    Figures f = {0, 0, 0, 0, 0};
    for (int i = 0; i < nSteps; ++i) {
        int nRow = (i + 1) % nRows;
        double t0 = Now();
        pGrid->GoToCell(CTarvolenView::COLUMN_TRANSLATION, nRow);
        pView->FollowCurrentRow();
        pGrid->UpdateWindow();
        pStrip->UpdateWindow();
        ::GdiFlush();
        times.push_back(Now() - t0);
        while (pView->CurrentSuggestionsIfReady() == NULL) {
            Pump();   // the answer's message makes the strip take it
            ::Sleep(0);
        }
        pStrip->UpdateWindow();
        ::GdiFlush();
        answered.push_back(Now() - t0);
        if (!pStrip->GetRows().empty())
            ++f.nWithRows;
        Pump();
    }
    f.median = Median(times);
    f.worst = Worst(times);
    f.answered = Median(answered);
    f.answeredWorst = Worst(answered);
    return f;
}

// The memory asked alone for every entry of the dictionary, in turn: median and worst, and the worst text.
Figures Queries(CTarvolenView* pView, CDictionary& dict, std::string* pWorstText)
{
    std::vector<double> times;
    double worst = -1;
    Figures f = {0, 0, 0, 0, 0};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < dict.GetCount(); ++i) {
            double t0 = Now();
            size_t n = pView->GetMemory().SuggestFor(dict.GetSource(i), i).size();
            double t = Now() - t0;
            if (round == 0)
                continue;   // the first round warms the caches
            times.push_back(t);
            if (n > 0)
                ++f.nWithRows;
            if (t > worst) {
                worst = t;
                *pWorstText = static_cast<LPCSTR>(dict.GetSource(i));
            }
        }
    }
    f.median = Median(times);
    f.worst = Worst(times);
    return f;
}

// The bytes the process holds (Wine leaves the private bytes at 0: the working set then).
double HeldBytes()
{
    PROCESS_MEMORY_COUNTERS_EX pmc;
    memset(&pmc, 0, sizeof(pmc));
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc));
    return static_cast<double>(pmc.PrivateUsage != 0 ? pmc.PrivateUsage : pmc.WorkingSetSize);
}

} // namespace

int main(int argc, char** argv)
{
    int nLarge = argc > 1 ? atoi(argv[1]) : 1000000;
    const int nSmall = 100;
    const int nSteps = 300;
    setvbuf(stdout, NULL, _IONBF, 0);

    std::vector<std::string> largeSources, smallSources;
    std::string largePath = WriteMemory("bench-suggestions-large.dic", nLarge, largeSources);
    std::string smallPath = WriteMemory("bench-suggestions-small.dic", nSmall, smallSources);

    static std::string line;
    theBenchApp.m_lpCmdLine = &line[0];
    theBenchApp.m_nCmdShow = SW_SHOW;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string profile = std::string(temp) + "bench-suggestions.ini";
    ::DeleteFileA(profile.c_str());
    theBenchApp.SetProfileFile(profile.c_str());
    if (!theBenchApp.InitInstance())
        return 1;
    Pump();
    CMainFrame* pFrame = static_cast<CMainFrame*>(theBenchApp.m_pMainWnd);
    CTarvolenView* pView = static_cast<CTarvolenView*>(pFrame->GetActiveView());
    CTarvolenDoc* pDoc = static_cast<CTarvolenDoc*>(pView->GetDocument());

    // The open dictionary: 1,000 entries, two of three a revision of a text of both memories (one word
    // changed), the others texts of their own; none translated.
    TextMaker maker(99);
    CDictionary& dict = pDoc->m_dictionary;
    dict.Clear();
    for (int i = 0; i < 1000; ++i) {
        std::string source;
        if (i % 3 == 2)
            source = maker.Text();
        else if (i % 3 == 0)
            source = maker.Revise(largeSources[(static_cast<size_t>(i) * 7919u) % largeSources.size()]);
        else
            source = maker.Revise(smallSources[static_cast<size_t>(i) % smallSources.size()]);
        dict.StoreEntry(source.c_str(), "");
    }
    dict.RebuildFromTable();
    pDoc->UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    Pump();

    double tRead = 0, tLoad = 0;
    std::shared_ptr<const CMemorySource> pLarge = ReadMemory(largePath, &tRead);
    {
        CDictionary loaded;
        double t0 = Now();
        loaded.Load(largePath.c_str());
        tLoad = Now() - t0;
    }
    std::shared_ptr<const CMemorySource> pSmall = ReadMemory(smallPath, NULL);

    pView->GetMemory().SetSources({});
    Moves(pFrame, 60);   // warm up: the first paints of a new process load and map everything once
    Figures none = Moves(pFrame, nSteps);
    pView->GetMemory().SetSources({pSmall});
    Figures small = Moves(pFrame, nSteps);
    pView->GetMemory().SetSources({pLarge});
    Figures large = Moves(pFrame, nSteps);
    std::string strWorstText;
    Figures queries = Queries(pView, dict, &strWorstText);

    // The large memory file opened as the dictionary too: the open dictionary's part taken anew as
    // opening does it (its rows changed as a whole), then the moves over its first rows.
    const int nDictionary = dict.GetCount();
    const double heldBefore = HeldBytes();
    pView->GetMemory().ForgetOpen();   // as the document has it do before its dictionary is loaded again
    dict.Load(largePath.c_str());
    const double heldDict = HeldBytes() - heldBefore;
    double t0 = Now();
    pView->GetMemory().ResetOpen(dict, "large.dic");
    double tReset = Now() - t0;
    std::vector<double> slices;
    for (;;) {
        double tSlice = Now();
        if (!pView->GetMemory().ContinueOpen(dict))
            break;
        slices.push_back(Now() - tSlice);
    }
    pView->GetMemory().WaitOpenBuilt(dict, 600000);
    double tBuilt = Now() - t0;
    const double heldOpen = HeldBytes() - heldBefore - heldDict;
    pDoc->UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    pView->GetMemory().WaitOpenBuilt(dict, 600000);
    Pump();
    Figures open = Moves(pFrame, nSteps);
    // The same moves with every search made at once on the UI thread, as small memories are searched.
    pView->GetMemory().SetAskAtOnce(0x7FFFFFFF);
    Figures openAtOnce = Moves(pFrame, nSteps);
    pView->GetMemory().SetAskAtOnce(CMemorySuggestions::ASK_AT_ONCE);
    // The first commits after opening it, near its end: the whole update of the views (the table, the
    // status, the memory) and the memory's part of it alone, each for entries of their own.
    std::vector<double> commits, memoryCommits;
    for (int k = 0; k < 12; ++k) {
        const int nPos = dict.GetCount() - 1 - k * 7919;
        dict.SetTranslation(nPos, ("committed " + std::to_string(k)).c_str());
        CEntryChangedHint hint(nPos);
        double tCommit = Now();
        pDoc->UpdateAllViews(NULL, HINT_ENTRY_CHANGED, &hint);
        commits.push_back(Now() - tCommit);
        const int nOther = nPos - 3;
        dict.SetTranslation(nOther, ("also committed " + std::to_string(k)).c_str());
        tCommit = Now();
        pView->GetMemory().OnCommitted(dict, nOther);
        memoryCommits.push_back(Now() - tCommit);
        Pump();
    }

    // A dictionary whose translated texts all match one another (one word of five differs: 80 %), open
    // alone: each search finds half a million hits, and the keys must not wait for it.
    std::string alikePath;
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        alikePath = std::string(temp) + "bench-suggestions-alike.dic";
        CDictionary make;
        char source[64], translation[64];
        for (int i = 0; i < nLarge; ++i) {
            snprintf(source, sizeof(source), "Entry %07d of the menu", i);
            snprintf(translation, sizeof(translation), "Eintrag %07d des Menus", i);
            make.StoreEntry(source, i % 2 == 0 ? translation : "");
        }
        make.RebuildFromTable();
        make.Save(alikePath.c_str());
    }
    pView->GetMemory().SetSources({});
    pView->GetMemory().ForgetOpen();
    dict.Load(alikePath.c_str());
    pView->GetMemory().ResetOpen(dict, "alike.dic");
    pView->GetMemory().WaitOpenBuilt(dict, 600000);
    pDoc->UpdateAllViews(NULL, HINT_DICTIONARY_CHANGED, NULL);
    pView->GetMemory().WaitOpenBuilt(dict, 600000);
    Pump();
    Figures alike = Moves(pFrame, 60);
    pView->GetMemory().SetAskAtOnce(0x7FFFFFFF);
    Figures alikeAtOnce = Moves(pFrame, 60);
    pView->GetMemory().SetAskAtOnce(CMemorySuggestions::ASK_AT_ONCE);

    const double frame = 1.0 / 60;
    printf("suggestions strip following a one-row move, painted (medians of %d moves over %d rows)\n", nSteps,
           nDictionary);
    printf("  no memory                %7.3f ms (worst %7.3f)\n", none.median * 1000, none.worst * 1000);
    printf("  memory of %8d       %7.3f ms (worst %7.3f)   suggestions after %d of %d moves\n", nSmall,
           small.median * 1000, small.worst * 1000, small.nWithRows, nSteps);
    printf("  memory of %8d       %7.3f ms (worst %7.3f)   suggestions after %d of %d moves\n", nLarge,
           large.median * 1000, large.worst * 1000, large.nWithRows, nSteps);
    printf("  the strip showing the new row's suggestions after the key: %.3f ms (worst %.3f) at %d, %.3f ms (worst "
           "%.3f) at %d; frame ratio at %d %.3f (worst %.3f)\n", small.answered * 1000, small.answeredWorst * 1000,
           nSmall, large.answered * 1000, large.answeredWorst * 1000, nLarge, nLarge, large.answered / frame,
           large.answeredWorst / frame);
    printf("  ratio %d / %d entries       %.2f (at most 2)\n", nLarge, nSmall, large.median / small.median);
    printf("  ratio %d entries / no memory   %.2f\n", nLarge, large.median / none.median);
    printf("  frame ratio at %d           %.3f (worst %.3f; at most 1)\n", nLarge, large.median / frame,
           large.worst / frame);
    printf("the memory alone, asked for each of the %d entries: median %.3f ms, worst %.3f ms (\"%s\"), "
           "suggestions for %d\n", nDictionary, queries.median * 1000, queries.worst * 1000, strWorstText.c_str(),
           queries.nWithRows);
    printf("the same file open as the dictionary as well (%d + %d entries): a move %.3f ms (worst %.3f), frame "
           "ratio %.3f\n", nLarge, nLarge, open.median * 1000, open.worst * 1000, open.median / frame);
    printf("  the strip showing the new row's suggestions: %.3f ms after the key (worst %.3f), frame ratio %.3f (worst %.3f)\n",
           open.answered * 1000, open.answeredWorst * 1000, open.answered / frame, open.answeredWorst / frame);
    printf("  every search made at once on the UI thread instead: a move %.3f ms (worst %.3f), frame ratio %.3f "
           "(worst %.3f); the search on its thread beside it: %.3f (worst %.3f)\n", openAtOnce.median * 1000,
           openAtOnce.worst * 1000, openAtOnce.median / frame, openAtOnce.worst / frame, open.median / openAtOnce.median,
           open.worst / openAtOnce.worst);
    printf("  its part of the memory on opening: the UI thread %.1f ms, beside its Load %.0f ms: ratio %.3f; then %d "
           "slices of its copy between messages, the longest %.1f ms (frame ratio %.2f); its index built on its "
           "thread after %.0f ms\n", tReset * 1000, tLoad * 1000, tReset / tLoad, static_cast<int>(slices.size()),
           Worst(slices) * 1000, Worst(slices) / frame, tBuilt * 1000);
    printf("  memory: the dictionary %.1f MiB, its part of the memory once built %.1f MiB: ratio %.2f\n",
           heldDict / 1048576.0, heldOpen / 1048576.0, heldOpen / heldDict);
    printf("  the first commits after opening it: the views' update %.3f ms, %.3f ms, then at most %.3f ms (frame "
           "ratio of the first %.3f); the memory's part %.4f ms, %.4f ms, then at most %.4f ms\n", commits[0] * 1000,
           commits[1] * 1000, Worst(std::vector<double>(commits.begin() + 2, commits.end())) * 1000, commits[0] / frame,
           memoryCommits[0] * 1000, memoryCommits[1] * 1000,
           Worst(std::vector<double>(memoryCommits.begin() + 2, memoryCommits.end())) * 1000);
    printf("a dictionary of %d entries whose %d translated texts all match each other: a move %.3f ms (worst %.3f), "
           "frame ratio %.3f (worst %.3f); the strip showing the answer %.3f ms after the key (worst %.3f), frame ratio "
           "%.3f (worst %.3f); every search at once on the UI thread instead: a move %.3f ms (worst %.3f), frame ratio "
           "%.3f (worst %.3f)\n", nLarge, (nLarge + 1) / 2, alike.median * 1000, alike.worst * 1000, alike.median / frame,
           alike.worst / frame, alike.answered * 1000, alike.answeredWorst * 1000, alike.answered / frame,
           alike.answeredWorst / frame, alikeAtOnce.median * 1000, alikeAtOnce.worst * 1000, alikeAtOnce.median / frame,
           alikeAtOnce.worst / frame);
    printf("memory file of %d entries: read and indexed %.0f ms, Load of the same file %.0f ms, ratio %.2f\n",
           nLarge, tRead * 1000, tLoad * 1000, tRead / tLoad);
    theBenchApp.m_pDocHooks->OnExitInstance();
    ::DeleteFileA(profile.c_str());
    ::DeleteFileA(largePath.c_str());
    ::DeleteFileA(smallPath.c_str());
    ::DeleteFileA(alikePath.c_str());
    ::TerminateProcess(::GetCurrentProcess(), 0);   // no save prompt, no teardown to wait for
    return 0;
}
