// Benchmark of the exchange formats: export and import of PO, XLIFF and TMX beside Save and Load of the
// same dictionary, best of three rounds each, as ratios measured in the same run.
#include "dictionary/CDictionary.h"
#include "exchange/CExchange.h"
#include "framework/base/CSafeSaveFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace
{
typedef std::chrono::steady_clock Clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The floor of an export: as many bytes written as the export wrote, the way an export and Save write
// (beside the file, flushed, put in its place), in pieces of 1 MB.
BOOL WriteBytes(LPCSTR lpszPath, ULONGLONG nBytes, const std::string& piece)
{
    CSafeSaveFile file;
    if (!file.Begin(lpszPath))
        return FALSE;
    for (ULONGLONG n = 0; n < nBytes; n += piece.size())
        if (!file.Write(piece.data(), static_cast<UINT>(std::min<ULONGLONG>(piece.size(), nBytes - n))))
            return FALSE;
    return file.Commit();
}

ULONGLONG FileSize(LPCSTR lpszPath)
{
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    return file.GetLength();
}

// Reads an exchange file into a new dictionary, as tarvol import does before it saves.
BOOL Import(LPCSTR lpszPath, CDictionary& dict)
{
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
    if (!ReadExchangeFile(lpszPath, entries, report))
    {
        fprintf(stderr, "%s\n", (LPCSTR)report.DescribeError());
        return FALSE;
    }
    dict.Clear();
    return dict.MergeDistinctEntries(entries, DRF_ADD | DRF_REPLACE, NULL);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: bench-exchange DICT OUT-PREFIX\n");
        return 2;
    }
    const std::string dictPath = argv[1], prefix = argv[2];
    const std::string saved = prefix + ".dic";
    const ExchangeFormat formats[] = { EXCHANGE_PO, EXCHANGE_XLIFF, EXCHANGE_TMX };
    const char* const extensions[] = { ".po", ".xlf", ".tmx" };
    double load = 1e9, save = 1e9, exported[3] = { 1e9, 1e9, 1e9 }, imported[3] = { 1e9, 1e9, 1e9 };
    double written[3] = { 1e9, 1e9, 1e9 };
    const std::string piece(1 << 20, 'x');
    const std::string floorPath = prefix + ".bytes";
    int nEntries = 0, nImported = 0;
    for (int round = 0; round < 3; round++)
    {
        CDictionary dict;
        Clock::time_point t = Clock::now();
        if (!dict.Load(dictPath.c_str()))
        {
            fprintf(stderr, "cannot load %s\n", dictPath.c_str());
            return 1;
        }
        load = std::min(load, Seconds(t));
        nEntries = dict.GetCount();
        t = Clock::now();
        dict.Save(saved.c_str());
        save = std::min(save, Seconds(t));

        for (int f = 0; f < 3; f++)
        {
            const std::string path = prefix + extensions[f];
            CExportReport report;
            t = Clock::now();
            if (!ExportDictionary(dict, path.c_str(), CExportOptions(), report))
                return 1;
            exported[f] = std::min(exported[f], Seconds(t));
            const ULONGLONG nBytes = FileSize(path.c_str());
            t = Clock::now();
            if (!WriteBytes(floorPath.c_str(), nBytes, piece))
                return 1;
            written[f] = std::min(written[f], Seconds(t));
            CDictionary back;
            t = Clock::now();
            if (!Import(path.c_str(), back))
                return 1;
            imported[f] = std::min(imported[f], Seconds(t));
            if (formats[f] == EXCHANGE_PO)
                nImported = back.GetCount();
        }
    }
    printf("  %d entries (%d back from the PO)\n", nEntries, nImported);
    printf("  %-22s %8.3f s\n", "Load", load);
    printf("  %-22s %8.3f s\n", "Save", save);
    for (int f = 0; f < 3; f++)
    {
        const std::string name = ExchangeFormatName(formats[f]);
        printf("  %-22s %8.3f s   %.2f x Save, %.2f x writing as many bytes\n", ("export " + name).c_str(),
               exported[f], exported[f] / save, exported[f] / written[f]);
        printf("  %-22s %8.3f s   %.2f x Load\n", ("import " + name).c_str(), imported[f], imported[f] / load);
    }
    remove(floorPath.c_str());
    // For the script: the seconds of a PO's reading and writing, to set beside msgcat's.
    printf("PO-READ-WRITE %.6f\n", imported[0] + exported[0]);
    return 0;
}
