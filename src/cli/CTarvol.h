// CTarvol: the console tool's commands (stats, check, sort, new-words, translations, scan, suggest).
#pragma once

#include "framework/base/Afx.h"
#include "dictionary/CDictionary.h"

#include <memory>

class CTarvolConsole;

class CTarvol
{
public:
    enum ExitStatus
    {
        EXIT_OK = 0,     // the command did its work
        EXIT_ERROR = 1,  // a file could not be read or written, or is not a dictionary; nothing written
        EXIT_USAGE = 2   // wrong command line; the usage was printed
    };

    explicit CTarvol(CTarvolConsole& console) : m_console(console) {}

    // The dictionary of the last command stays until this object goes, so that a program about to
    // end can leave a large one to the system instead of freeing it entry by entry.

    // Runs one command line (argv[0] is the program) and returns the exit status.
    int Run(int argc, const char* const* argv);

    // The general usage text, and the help of one command (NULL when there is no such command).
    static LPCSTR GetUsage();
    static LPCSTR GetCommandHelp(LPCSTR lpszCommand);

    struct CCommand;   // one entry of the command table
    struct CArguments; // one command line, parsed

private:

    CDictionary& NewDictionary();
    int Stats(const CArguments& args);
    int Check(const CArguments& args);
    int Sort(const CArguments& args);
    int Merge(const CArguments& args, UINT nFlags);
    int Scan(const CArguments& args);
    // Takes its own arguments: any number of memories before DICT.
    int Suggest(const CCommand& command, int argc, const char* const* argv);

    int UsageError(LPCSTR lpszProblem, const CCommand* pCommand);
    void Error(LPCSTR lpszPath, LPCSTR lpszReason);
    // Checks that the path names a readable file; names it with the reason otherwise.
    BOOL CheckReadable(LPCSTR lpszShown, LPCSTR lpszPath);
    BOOL LoadDictionary(CDictionary& dict, LPCSTR lpszShown, LPCSTR lpszPath);
    // Tells on standard error what reading DICT found (lossy entries, repeats, removed blanks) as lines
    // in check's form; with bWriting a dictionary with lossy entries is refused: FALSE then.
    BOOL TellReading(LPCSTR lpszShown, const CReadReport& report, BOOL bWriting);
    BOOL CheckReadWhole(const CDictionary& dict, LPCSTR lpszShown);
    // Writes to -o OUT, or replaces the dictionary named by argument nDict.
    int SaveDictionary(CDictionary& dict, const CArguments& args, int nDict);

    CTarvolConsole& m_console; // not owned
    std::unique_ptr<CDictionary> m_pDictionary;
    CReadReport m_report; // what reading the last dictionary found
};
