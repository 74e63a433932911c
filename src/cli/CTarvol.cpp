// CTarvol: command-line parsing, the commands and their error reporting.
#include "cli/CTarvol.h"
#include "cli/CExchangeMemoryReader.h"

#include "check/CDictionaryCheck.h"
#include "cli/CCheckJson.h"
#include "cli/CTarvolConsole.h"
#include "cli/HostPath.h"
#include "dictionary/CDictionary.h"
#include "scan/CFolderScan.h"
#include "scan/CFolderWalker.h"
#include "scan/CScanReader.h"
#include "scan/CScanPrompt.h"

#include "TarvolenVersion.h"

#include <stdlib.h>
#include <string.h>

namespace
{

// Bits for CCommand::nOptions. Each option branch in Run tests its bit as well as the name, so an
// option that belongs to another command ends as "unknown option". "--" and --help have no bit
// because Run's loop takes them for any command. The suggest row has 0 because Run hands that
// command over before this parsing starts.
enum
{
    OPT_OUTPUT = 0x01,  // -o OUT
    OPT_MASKS = 0x02,   // --masks TEXT
    OPT_RECURSE = 0x04, // --recurse
    OPT_STRICT = 0x08,  // --strict
    OPT_WARNINGS = 0x10, // --warnings
    OPT_ONLY = 0x20,    // --only CODES
    OPT_FORMAT = 0x40,  // --format text|json
    OPT_LANGUAGES = 0x80, // --source-language CODE, --target-language CODE
    // Run does not test this bit; it passes bOutput on to Export and Import through
    // ExchangeArgumentsOf. Here the bit keeps CommandHelpText from adding OUTPUT_HELP, whose
    // promise that DICT is replaced without -o does not fit such a command.
    OPT_OUTPUT_REQUIRED = 0x100 // -o OUT must be given
};

// Printed to the normal output for --help, and to the error output by UsageError when the mistake
// can't be tied to a command. The exit statuses named at its end are a promise to scripts, so a
// change to what a command returns must be matched here.
const char USAGE[] =
    "usage: tarvol COMMAND ARGUMENTS...\n"
    "\n"
    "Commands:\n"
    "  stats DICT                        print the properties and entry counts of DICT\n"
    "  check DICT [--warnings] [--only CODES] [--format json]\n"
    "                                    check every translation against its source text\n"
    "  sort DICT [-o OUT]                read DICT and write it back sorted\n"
    "  new-words OTHER DICT [-o OUT]     add the source texts of OTHER that DICT lacks\n"
    "  translations OTHER DICT [-o OUT]  fill DICT's empty translations from OTHER\n"
    "  scan DICT FOLDER [--masks TEXT] [--recurse] [--strict] [-o OUT]\n"
    "                                    add the texts marked ${...} in the files of FOLDER\n"
    "  export DICT -o OUT [--source-language CODE] [--target-language CODE]\n"
    "                                    write DICT as a PO, XLIFF or TMX file (by OUT's name)\n"
    "  import IN -o DICT                 make a dictionary of a PO, XLIFF or TMX file\n"
    "  suggest MEMORY... DICT [--min N] [--format json]\n"
    "                                    the best match in the memories for each untranslated entry\n"
    "\n"
    "new-words and translations take OTHER as a PO, XLIFF or TMX file too.\n"
    "\n"
    "Without -o the result replaces DICT; the old file stays intact if writing fails.\n"
    "Exit status: 0 success, 1 a file could not be read or written, is not a dictionary or\n"
    "holds letters the code page cannot hold (nothing is written then), or check found\n"
    "errors, 2 wrong usage.\n"
    "'tarvol COMMAND --help' describes one command; 'tarvol --version' prints the version.\n";

// Given as the reason only after CheckReadable has passed. By then a missing or locked file has
// already been named with its system reason, so a failed load is put down to the content.
const char NOT_A_DICTIONARY[] =
    "not a dictionary (its first line is no \"[Vocabra ...]\" tag line, or the property lines are missing)";

// Worded to follow "tarvol: PATH: ", with the file as its subject. stats and check use it too,
// although they write nothing in any case.
const char READ_INCOMPLETE[] = "was changed by another program while it was being read; nothing was written";

const char OUTPUT_HELP[] =
    "  -o OUT        write the result to OUT; without it DICT is replaced (the old file\n"
    "                stays intact if writing fails)\n"
    "A DICT read from UTF-16 or UTF-8 whose letters the code page cannot hold is not\n"
    "written, neither back nor to OUT: those letters would become '?' (exit status 1;\n"
    "'tarvol check DICT' lists them). Entries of OTHER with such letters are passed over.\n";

} // namespace

// One row of g_commands. The rows are brace-initialised by position, so a field added or moved
// here means changing each row, including those that come from EXCHANGE_COMMANDS.
struct CTarvol::CCommand
{
    LPCSTR lpszName;
    // An exact number: Run refuses one argument more as well as one fewer. It must not exceed 2,
    // the size of arrGiven and arrPath in CArguments. suggest takes a varying number and never
    // gets to that count.
    int nPositional;   // number of file and folder arguments
    UINT nOptions;     // OPT_* accepted
    LPCSTR lpszUsage;  // the usage line
    // NULL makes CommandHelpText build the text with CheckHelpText instead.
    LPCSTR lpszHelp;   // what it does, and its options
};

// The parsed command line. Run fills it completely and validates it before it calls a command, and
// the commands take it as const.
struct CTarvol::CArguments
{
    const CCommand* pCommand;
    // arrGiven[i] and arrPath[i] are the same argument: the first goes into messages, so that
    // users see what they typed, the second into file calls. The meaning of an index depends on
    // the command: DICT is 0 for sort and scan but 1 for new-words and translations, where 0 is
    // OTHER.
    CString arrGiven[2];  // the file and folder arguments as typed
    CString arrPath[2];   // the same, as this system's file functions take them
    int nPositional;
    // Decides in SaveDictionary whether the result goes to strOutputPath or back over DICT; the
    // two output strings mean something only when it is TRUE.
    BOOL bOutput;
    CString strOutputGiven;
    CString strOutputPath;
    // Kept apart from strMasks because "--masks=" is a legal empty text: an empty string could not
    // tell "given empty" from "not given", and a repeat would go unnoticed.
    BOOL bMasks;
    CString strMasks;
    BOOL bRecurse;
    BOOL bStrict;
    BOOL bWarnings;
    // A mask of bits 1 << CheckRule. The constructor sets all of them, so without --only the check
    // runs under each rule; ParseCodes overwrites it.
    UINT nRules; // the rules of --only, or all of them
    BOOL bOnly;
    BOOL bHelp;
    // Separate from bJson, since "--format text" leaves bJson FALSE and must still count as given
    // when a second --format follows.
    BOOL bFormat; // --format given
    BOOL bJson;   // --format json
    CString strSourceLanguage; // --source-language
    CString strTargetLanguage; // --target-language

    CArguments()
        : pCommand(NULL), nPositional(0), bOutput(FALSE), bMasks(FALSE), bRecurse(FALSE),
          bStrict(FALSE), bWarnings(FALSE), nRules(CTranslationCheck::allRules), bOnly(FALSE), bHelp(FALSE),
          bFormat(FALSE), bJson(FALSE)
    {
    }
};

namespace
{

const CTarvol::CCommand* FindCommand(LPCSTR lpszName);

// Words for a system error code, as the reason shown beside a file name.
CString DescribeError(DWORD dwError)
{
    // Codes that mean the same to a user share one phrase. The phrases have no capital and no full
    // stop because callers place them after "PATH: " or "cannot be read: ".
    switch (dwError)
    {
    case ERROR_FILE_NOT_FOUND:
        return "no such file";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return "no such folder on the path";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "in use by another process";
    case ERROR_WRITE_PROTECT:
        return "write-protected";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "disk full";
    case ERROR_INVALID_NAME:
        return "invalid file name";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "too many open files";
    default:
    {
        // Codes without a phrase above are first offered to the save code's own descriptions. An
        // empty answer means it has none either, and then the bare number is shown, so the reason
        // is not left blank.
        CString str = CSafeSaveFile::DescribeError(dwError);
        if (str.IsEmpty())
            str.Format("system error %lu", (unsigned long)dwError);
        return str;
    }
    }
}

// Reports each scanner message as "PATH:LINE: TEXT" and answers it without asking anyone.
class CConsoleScanPrompt : public CScanPrompt
{
public:
    // Makes itself the current prompt for as long as it lives and remembers the one before. Such
    // objects must be destroyed in the reverse order of their creation, or an older prompt would
    // be put back at the wrong time; a local variable in a block, as in Scan, ensures that.
    CConsoleScanPrompt(CTarvolConsole& console, BOOL bStrict) : m_console(console), m_bStrict(bStrict)
    {
        m_pPrevious = CScanPrompt::SetCurrent(this);
    }
    ~CConsoleScanPrompt() override
    {
        // Without this the scanner would go on holding a pointer to a destroyed object.
        CScanPrompt::SetCurrent(m_pPrevious);
    }

    // Called by the scanner in place of a dialog. It must return a button's id at once, since
    // nobody is there to press one.
    int Ask(const CScanMessage& msg) override
    {
        CString strLine;
        strLine.Format("%s:%d: %s\n", msg.lpszPath, msg.nLine, (LPCSTR)CScanPrompt::GetStatement(msg));
        m_console.Err(strLine);
        // Strict mode cancels only where the message offers a Cancel button, which ends the scan
        // of that file. A message with other buttons gets IDOK even under --strict, and without
        // --strict so does every message.
        return (m_bStrict && msg.nType == MB_OKCANCEL) ? IDCANCEL : IDOK;
    }

private:
    CTarvolConsole& m_console; // not owned
    BOOL m_bStrict;
    CScanPrompt* m_pPrevious;  // not owned
};

// Answers every other modal request without a window: tarvol never shows one.
class CConsoleModalHandler : public CModalHandler
{
public:
    // Works like CConsoleScanPrompt: installed on construction, with the previous handler put back
    // on destruction. The console is held by reference and must outlive this object.
    explicit CConsoleModalHandler(CTarvolConsole& console) : m_console(console)
    {
        m_pPrevious = AfxSetModalHandler(this);
    }
    ~CConsoleModalHandler() override
    {
        AfxSetModalHandler(m_pPrevious);
    }

    INT_PTR Handle(CModalRequest& req) override
    {
        // A message box carries text the user should see, so it goes to the error output. A
        // newline is added only when the text lacks one: "Disk full" gets one, "Disk full\n" stays
        // as it is.
        if (req.kind == CModalRequest::messageBox)
        {
            m_console.Err("tarvol: " + req.strText + (req.strText.Right(1) == "\n" ? "" : "\n"));
            return AfxDefaultModalAnswer(req);
        }
        // Any other kind of request is answered as if the user had dismissed it, so the code that
        // asked must be able to cope with a cancel.
        return IDCANCEL;
    }

private:
    CTarvolConsole& m_console;  // not owned
    CModalHandler* m_pPrevious; // not owned
};

} // namespace

#include "cli/CTarvolExchangeHelp.h"

// Run finds the command here but dispatches by comparing the name again. A new row therefore needs
// its own branch at the end of Run, because a name without one falls through to Scan.
// EXCHANGE_COMMANDS stands without a comma after it and so has to bring its own trailing comma.
static const CTarvol::CCommand g_commands[] = {
    { "stats", 1, 0, "usage: tarvol stats DICT\n",
      "Prints the properties, the entry counts and the problems of the dictionary DICT, as seven lines:\n"
      "  Language: TEXT\n"
      "  Author: TEXT\n"
      "  Note: TEXT\n"
      "  Entries: N\n"
      "  Translated: N\n"
      "  Untranslated: N\n"
      "  Problems: N       what 'tarvol check DICT' finds, errors and warnings\n"
      "Entries of a UTF-16 or UTF-8 DICT whose letters the code page cannot hold are named\n"
      "on standard error as DICT:LINE: error: codepage: ..., and the exit status is 1.\n" },
    { "check", 1, OPT_WARNINGS | OPT_ONLY | OPT_FORMAT,
      "usage: tarvol check DICT [--warnings] [--only CODES] [--format json]\n",
      NULL }, // the help is made from the rule table
    { "sort", 1, OPT_OUTPUT, "usage: tarvol sort DICT [-o OUT]\n",
      "Reads the dictionary DICT and writes it back sorted, with the time of saving.\n" },
    { "new-words", 2, OPT_OUTPUT, "usage: tarvol new-words OTHER DICT [-o OUT]\n",
      "Adds to DICT, untranslated, every source text of the dictionary OTHER that DICT lacks\n"
      "(\"Get new words...\"). DICT's entries and properties stay as they are.\n" EXCHANGE_OTHER_HELP },
    { "translations", 2, OPT_OUTPUT, "usage: tarvol translations OTHER DICT [-o OUT]\n",
      "Fills in DICT's empty translations from the dictionary OTHER (\"Get Translations\").\n"
      "A translation DICT already has is never overwritten, and no entry is added.\n" EXCHANGE_OTHER_HELP },
    { "scan", 2, OPT_OUTPUT | OPT_MASKS | OPT_RECURSE | OPT_STRICT,
      "usage: tarvol scan DICT FOLDER [--masks TEXT] [--recurse] [--strict] [-o OUT]\n",
      "Adds every text marked ${...} in the files of FOLDER that DICT lacks, untranslated, after\n"
      "DICT's entries in the order found. A DICT that does not exist yet starts empty.\n"
      "  --masks TEXT  the files to scan: masks separated by blanks, ',' or ';', optionally\n"
      "                followed by \" ! \" and the masks of files to leave out, for example\n"
      "                \"*.rc *.h ! test*\"; a mask in double quotes may hold the separators.\n"
      "                Without it every file is scanned.\n"
      "  --recurse     scan the subfolders too\n"
      "  --strict      a marker with leading or trailing blanks ends the scan of its file\n"
      "                (without it the blanks are removed and the scan goes on)\n"
      "Every problem in a marker is reported on standard error as PATH:LINE: TEXT; a marker\n"
      "without its closing brace is passed over with the rest of its line. Files saved as\n"
      "UTF-16 or UTF-8 with a byte order mark are read as text; a text of theirs that the code\n"
      "page cannot hold is reported and not added. A file or folder that cannot be read is\n"
      "named, and then nothing is written (exit status 1); a name this system cannot use is\n"
      "named and passed over.\n" },
    EXCHANGE_COMMANDS
    { "suggest", 2, 0, "usage: tarvol suggest MEMORY... DICT [--min N] [--format json]\n",
      "Prints for each untranslated entry of DICT the best match among the translated entries of\n"
      "the MEMORY dictionaries, then a count line; it writes nothing:\n"
      "  DICT:LINE: 87%: SOURCE => TRANSLATION (MEMORY:LINE)\n"
      "  N suggestions for M untranslated entries\n"
      "LINE is the line of DICT's source text, SOURCE and TRANSLATION are the memory entry's\n"
      "texts, found at its LINE in MEMORY. The similarity counts the words, placeholders and\n"
      "punctuation marks that must change (letter case and '&' markers aside); of equal matches\n"
      "the first in the order of the memories wins. Exit status 1 when a file cannot be read or\n"
      "is not a dictionary (nothing is printed then), 0 otherwise.\n"
      "  --min N          offer only matches at least N % alike (0 to 100, default 70)\n"
      "  --format json    one JSON object: \"suggestions\" (dict, line, score, source,\n"
      "                   memorySource, translation, memory, memoryLine), \"count\", \"untranslated\"\n" },
};

namespace
{

// Matches the whole name, letter case included; abbreviations are not accepted. Returns NULL for
// an unknown name. The pointer goes into the static table, so it stays valid and is not to be
// freed.
const CTarvol::CCommand* FindCommand(LPCSTR lpszName)
{
    for (const CTarvol::CCommand& command : g_commands)
        if (strcmp(command.lpszName, lpszName) == 0)
            return &command;
    return NULL;
}

// The help of the check command: what it prints, and the rules with their codes.
CString CheckHelpText()
{
    CString str =
        "Checks every translation of the dictionary DICT against its source text and prints one line\n"
        "per problem, in file order, then a summary:\n"
        "  DICT:LINE: error|warning: CODE: MESSAGE\n"
        "  N errors, M warnings in K entries\n"
        "LINE is the line of the entry's source text. Untranslated entries are not checked; a source\n"
        "text given twice is checked where its last block stands (the one opening the file keeps),\n"
        "and each later block is a duplicate. codepage, duplicate and source-blanks are about the\n"
        "file's texts as read: letters of a UTF-16 or UTF-8 file that the code page cannot hold\n"
        "(which tarvol refuses to write back), and source texts that opening changes or drops.\n"
        "Exit status 1 when there are errors, 0 otherwise.\n"
        "  --warnings    warnings make the exit status 1 too\n"
        "  --only CODES  only these checks, codes separated by commas (\"format,accel\")\n"
        "  --format json the problems as a JSON array in UTF-8 instead of the lines, one object\n"
        "                per problem: {\"file\", \"line\", \"severity\", \"code\", \"message\",\n"
        "                \"source\", \"translation\"} (--format text: the lines)\n"
        "The checks:\n";
    // Walks the rules in enum order and takes code, severity and description from the rule table,
    // so a rule added before CHECK_RULE_COUNT shows up in this help by itself.
    for (int i = 0; i < CHECK_RULE_COUNT; i++)
    {
        const CCheckRuleInfo& rule = CTranslationCheck::GetRule(static_cast<CheckRule>(i));
        CString strLine;
        // The first column is 13 wide, just enough for "source-blanks"; a longer code would push
        // its severity out of line with the others.
        strLine.Format("  %-13s %-8s %s\n", rule.lpszCode, rule.nSeverity == CHECK_ERROR ? "error" : "warning",
                       rule.lpszDescription);
        str += strLine;
    }
    return str;
}

// Puts together the usage line, a blank line and the description. Run prints the result for
// --help, and GetCommandHelp hands out the same text.
CString CommandHelpText(const CTarvol::CCommand& command)
{
    CString str = command.lpszUsage;
    str += "\n";
    str += command.lpszHelp != NULL ? CString(command.lpszHelp) : CheckHelpText();
    // Only commands whose -o is optional, such as sort and scan, get this part, since it explains
    // what happens when -o is left out.
    if ((command.nOptions & OPT_OUTPUT) && !(command.nOptions & OPT_OUTPUT_REQUIRED))
        str += OUTPUT_HELP;
    return str;
}

} // namespace

LPCSTR CTarvol::GetUsage()
{
    return USAGE;
}

// Returns NULL for a null or unknown name. Otherwise the text lives in a static string that the
// next successful call overwrites, so a caller who needs it longer must copy it, and two threads
// must not call this at once.
LPCSTR CTarvol::GetCommandHelp(LPCSTR lpszCommand)
{
    static CString s_strHelp;
    const CCommand* pCommand = lpszCommand ? FindCommand(lpszCommand) : NULL;
    if (pCommand == NULL)
        return NULL;
    s_strHelp = CommandHelpText(*pCommand);
    return s_strHelp;
}

// Destroys the dictionary of the previous call and returns a fresh, empty one that this object
// owns. A reference from an earlier call is dangling afterwards, so a command should call this
// once and keep the result.
CDictionary& CTarvol::NewDictionary()
{
    m_pDictionary.reset(new CDictionary);
    return *m_pDictionary;
}

// Returns EXIT_USAGE so that a caller can report and leave in one statement. With a command it
// shows only that command's usage line and where to find more; with NULL it shows the whole usage
// text.
int CTarvol::UsageError(LPCSTR lpszProblem, const CCommand* pCommand)
{
    CString str = "tarvol: ";
    str += lpszProblem;
    str += "\n";
    if (pCommand != NULL)
    {
        str += pCommand->lpszUsage;
        str += "Run 'tarvol ";
        str += pCommand->lpszName;
        str += " --help' for more.\n";
    }
    else
        str += USAGE;
    m_console.Err(str);
    return EXIT_USAGE;
}

// Only prints; the caller still has to return its own exit status. Pass the path as typed, not the
// converted one, so that the message matches the command line.
void CTarvol::Error(LPCSTR lpszPath, LPCSTR lpszReason)
{
    CString str;
    str.Format("tarvol: %s: %s\n", lpszPath, lpszReason);
    m_console.Err(str);
}

// Works in stages: global options, command lookup, parsing of the remaining words, checks on what
// was collected, then dispatch. Apart from suggest, no command starts until the whole line has
// been accepted, so a mistake in the last word leaves the files untouched.
int CTarvol::Run(int argc, const char* const* argv)
{
    // Created before everything else and destroyed on each return, so that a message box raised by
    // any code called from here ends up on the console.
    CConsoleModalHandler modal(m_console);
    RegisterExchangeMemoryReader();   // PO, XLIFF and TMX files as memories beside dictionaries
    if (argc < 2)
        return UsageError("no command given", NULL);
    LPCSTR lpszFirst = argv[1];
    if (strcmp(lpszFirst, "--help") == 0 || strcmp(lpszFirst, "-h") == 0)
    {
        m_console.Out(USAGE);
        return EXIT_OK;
    }
    if (strcmp(lpszFirst, "--version") == 0)
    {
        m_console.Out("tarvol " TARVOLEN_VERSION_STRING "\n");
        return EXIT_OK;
    }

    CArguments args;
    args.pCommand = FindCommand(lpszFirst);
    if (args.pCommand == NULL)
        return UsageError(CString("unknown command '") + lpszFirst + "'", NULL);
    const CCommand& command = *args.pCommand;
    // suggest takes any number of MEMORY files and has options of its own, which the fixed
    // two-element arrays and the loop below cannot hold. It gets the raw argv instead.
    if (strcmp(command.lpszName, "suggest") == 0)
        return Suggest(command, argc, argv);

    BOOL bOptionsEnded = FALSE;
    for (int i = 2; i < argc; ++i)
    {
        LPCSTR lpszArg = argv[i];
        // A lone "-" counts as a file name because nothing follows the dash. An empty word is also
        // treated as a file name and is refused further down. After "--" everything is a file
        // name, so "-- -x.dic" names the file "-x.dic".
        BOOL bOption = !bOptionsEnded && lpszArg[0] == '-' && lpszArg[1] != '\0';
        if (!bOption)
        {
            // Tested before the word is stored, which keeps the index inside arrGiven. It also
            // means that a surplus word is an error even when --help is on the line.
            if (args.nPositional == command.nPositional)
                return UsageError(CString("unexpected argument '") + lpszArg + "'", &command);
            args.arrGiven[args.nPositional++] = lpszArg;
            continue;
        }
        if (strcmp(lpszArg, "--") == 0)
            bOptionsEnded = TRUE;
        else if (strcmp(lpszArg, "--help") == 0 || strcmp(lpszArg, "-h") == 0)
            args.bHelp = TRUE;
        else if (strcmp(lpszArg, "-o") == 0 && (command.nOptions & OPT_OUTPUT))
        {
            // A repeat is refused instead of letting the last one win, so that a result does not
            // silently go to a different file than the first -o named.
            if (args.bOutput)
                return UsageError("-o given twice", &command);
            if (i + 1 >= argc)
                return UsageError("-o needs a file name", &command);
            args.bOutput = TRUE;
            // Steps past the value, so the loop does not look at it again. The next word is taken
            // whatever it looks like, even when it begins with a dash.
            args.strOutputGiven = argv[++i];
        }
        else if ((strcmp(lpszArg, "--masks") == 0 || strncmp(lpszArg, "--masks=", 8) == 0) &&
                 (command.nOptions & OPT_MASKS))
        {
            if (args.bMasks)
                return UsageError("--masks given twice", &command);
            // "--masks" has 7 letters, so index 7 holds '=' in the joined form and the terminating
            // zero in the plain one; either way it can be read. For "--masks=*.rc" the value
            // starts at index 8 and is "*.rc". The plain form takes the next word.
            if (lpszArg[7] == '=')
                args.strMasks = lpszArg + 8;
            else if (i + 1 >= argc)
                return UsageError("--masks needs a mask text", &command);
            else
                args.strMasks = argv[++i];
            args.bMasks = TRUE;
        }
        else if (strcmp(lpszArg, "--recurse") == 0 && (command.nOptions & OPT_RECURSE))
            args.bRecurse = TRUE;
        else if (strcmp(lpszArg, "--strict") == 0 && (command.nOptions & OPT_STRICT))
            args.bStrict = TRUE;
        else if (strcmp(lpszArg, "--warnings") == 0 && (command.nOptions & OPT_WARNINGS))
            args.bWarnings = TRUE;
        else if ((strcmp(lpszArg, "--only") == 0 || strncmp(lpszArg, "--only=", 7) == 0) &&
                 (command.nOptions & OPT_ONLY))
        {
            if (args.bOnly)
                return UsageError("--only given twice", &command);
            LPCSTR lpszCodes;
            // The same test as for --masks, with a name of 6 letters: "--only=format" has '=' at
            // index 6 and its codes from index 7.
            if (lpszArg[6] == '=')
                lpszCodes = lpszArg + 7;
            else if (i + 1 >= argc)
                return UsageError("--only needs the codes of the checks", &command);
            else
                lpszCodes = argv[++i];
            CString strBad;
            // Writes the mask straight into args.nRules. What a failed call leaves there does not
            // matter, since this branch then always returns.
            if (!CTranslationCheck::ParseCodes(lpszCodes, args.nRules, strBad))
            {
                // An empty strBad means that no code was given at all, as with "--only=", so there
                // is no wrong word to quote. In both cases the valid codes are listed after the
                // message.
                CString strProblem = strBad.IsEmpty() ? CString("--only needs the codes of the checks")
                                                      : "unknown check '" + strBad + "'";
                strProblem += " (checks:";
                for (int nRule = 0; nRule < CHECK_RULE_COUNT; nRule++)
                    strProblem += CString(" ") + CTranslationCheck::GetRule(static_cast<CheckRule>(nRule)).lpszCode;
                strProblem += ")";
                return UsageError(strProblem, &command);
            }
            args.bOnly = TRUE;
        }
        else if ((strcmp(lpszArg, "--format") == 0 || strncmp(lpszArg, "--format=", 9) == 0) &&
                 (command.nOptions & OPT_FORMAT))
        {
            if (args.bFormat)
                return UsageError("--format given twice", &command);
            LPCSTR lpszFormat;
            // "--format" has 8 letters, so the joined value starts at index 9. The comparison that
            // follows is exact: "JSON" in capitals is an unknown format.
            if (lpszArg[8] == '=')
                lpszFormat = lpszArg + 9;
            else if (i + 1 >= argc)
                return UsageError("--format needs text or json", &command);
            else
                lpszFormat = argv[++i];
            // "text" is accepted but changes nothing, as lines are the default; anything besides
            // the two words is refused.
            if (strcmp(lpszFormat, "json") == 0)
                args.bJson = TRUE;
            else if (strcmp(lpszFormat, "text") != 0)
                return UsageError(CString("unknown format '") + lpszFormat + "' (formats: text json)", &command);
            args.bFormat = TRUE;
        }
        else if ((strcmp(lpszArg, "--source-language") == 0 || strcmp(lpszArg, "--target-language") == 0) &&
                 (command.nOptions & OPT_LANGUAGES))
        {
            // These two options take their value only as a separate word, and an empty one is
            // refused. The letter at index 2 tells them apart: 's' in "--source-language", 't' in
            // "--target-language". When one is repeated, the last value stands.
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return UsageError(CString(lpszArg) + " needs a language code", &command);
            (lpszArg[2] == 's' ? args.strSourceLanguage : args.strTargetLanguage) = argv[++i];
        }
        else
            return UsageError(CString("unknown option '") + lpszArg + "'", &command);
    }
    // Comes before the count of arguments is checked, so that "tarvol sort --help" works without a
    // DICT.
    if (args.bHelp)
    {
        m_console.Out(CommandHelpText(command));
        return EXIT_OK;
    }
    // Only too few can be found here, since the loop has already refused too many.
    if (args.nPositional < command.nPositional)
        return UsageError("missing arguments", &command);
    // Empty names, as an unset shell variable in quotes gives, are stopped here before they reach
    // a file function. From here on arrPath is filled for each argument that was given.
    for (int i = 0; i < args.nPositional; ++i)
    {
        if (args.arrGiven[i].IsEmpty())
            return UsageError("an empty file name was given", &command);
        args.arrPath[i] = HostPath(args.arrGiven[i]);
    }
    if (args.bOutput)
    {
        // The loop made sure that a word follows -o, but that word may be empty.
        if (args.strOutputGiven.IsEmpty())
            return UsageError("-o needs a file name", &command);
        args.strOutputPath = HostPath(args.strOutputGiven);
    }

    if (strcmp(command.lpszName, "stats") == 0)
        return Stats(args);
    if (strcmp(command.lpszName, "check") == 0)
        return Check(args);
    if (strcmp(command.lpszName, "sort") == 0)
        return Sort(args);
    // new-words and translations run the same method and differ only in these flags, which Merge
    // passes on to whichever reader OTHER needs.
    if (strcmp(command.lpszName, "new-words") == 0)
        return Merge(args, DRF_ADD | DRF_NEW_UNTRANSLATED);
    if (strcmp(command.lpszName, "translations") == 0)
        return Merge(args, DRF_REPLACE | DRF_FILL_EMPTY_ONLY);
    if (strcmp(command.lpszName, "export") == 0)
        return Export(ExchangeArgumentsOf(args));
    if (strcmp(command.lpszName, "import") == 0)
        return Import(ExchangeArgumentsOf(args));
    // Reached by elimination: scan is the row of the table that is left when no name above
    // matched.
    return Scan(args);
}

CTarvol::CExchangeArguments CTarvol::ExchangeArgumentsOf(const CArguments& args)
{
    // The initialiser is positional, so its order must follow the fields of CExchangeArguments.
    // Only argument 0 is passed on: DICT for export, IN for import and, when called from Merge,
    // OTHER.
    CExchangeArguments exchange{ args.pCommand, args.arrGiven[0], args.arrPath[0], args.bOutput,
                                 args.strOutputGiven, args.strOutputPath, args.strSourceLanguage,
                                 args.strTargetLanguage };
    return exchange;
}

// Finds out why a file cannot be read before the real reading starts, because the loaders used
// after it only say that they failed. It opens the file merely to try and closes it again on
// return, so a later read can still fail or meet changed content.
BOOL CTarvol::CheckReadable(LPCSTR lpszShown, LPCSTR lpszPath)
{
    DWORD dwAttributes = CFile::GetAttributes(lpszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
    {
        // The error code has to be fetched before another system call can replace it, so it is
        // read directly in the argument.
        Error(lpszShown, DescribeError(::GetLastError()));
        return FALSE;
    }
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        Error(lpszShown, "is a folder, not a file");
        return FALSE;
    }
    CFile file;
    CFileException error;
    // Denies other programs nothing, so this trial does not get in the way of one that has the
    // file open. The price is that the file may change during the later reading, which the
    // WasReadIncomplete tests look for.
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone, &error))
    {
        Error(lpszShown, CString("cannot be read: ") + DescribeError((DWORD)error.m_lOsError));
        return FALSE;
    }
    return TRUE;
}

// Call CheckReadable first, or a missing file would be reported as not being a dictionary. What
// the reading found is left in m_report, for the caller to pass to TellReading.
BOOL CTarvol::LoadDictionary(CDictionary& dict, LPCSTR lpszShown, LPCSTR lpszPath)
{
    if (!dict.Load(lpszPath, m_report))
    {
        Error(lpszShown, NOT_A_DICTIONARY);
        return FALSE;
    }
    return CheckReadWhole(dict, lpszShown);
}

// A file that changed while it was read (truncated, or written by another program) gave only part of it.
BOOL CTarvol::CheckReadWhole(const CDictionary& dict, LPCSTR lpszShown)
{
    // The answer concerns a reading that is already over, so this is of use only after Load or
    // ReadEntries.
    if (!dict.WasReadIncomplete())
        return TRUE;
    Error(lpszShown, READ_INCOMPLETE);
    return FALSE;
}

// Prints what a reading found and decides whether a writing command may go on: FALSE only when
// bWriting is set and the file has lossy entries. With bWriting FALSE the result is TRUE in every
// case, which is why Stats ignores it. The messages are gathered into one string and go out in one
// call.
BOOL CTarvol::TellReading(LPCSTR lpszShown, const CReadReport& report, BOOL bWriting)
{
    CString str;
    CString strLine;
    for (const CReadReport::CEntryLine& entry : report.m_arrLossy)
    {
        strLine.Format("tarvol: %s:%d: error: codepage: %s\n", lpszShown, entry.nLine, entry.lost.DescribeCodes().c_str());
        str += strLine;
    }
    // m_nLossy is the full count, while m_arrLossy may hold only the first of those entries. With
    // 1 the text reads "1 entry with letters", with 3 "3 entries with letters".
    if (report.m_nLossy > 0)
    {
        strLine.Format("tarvol: %s: %d entr%s with letters that code page %u cannot hold (read as '?')", lpszShown,
                       report.m_nLossy, report.m_nLossy == 1 ? "y" : "ies", AnsiCodePage());
        str += strLine;
        if (bWriting)
            str += "; written they would become '?', so nothing was written";
        // Points to 'tarvol check' only when the lines above left some out, that is when the count
        // exceeds the number of lines stored.
        str += report.m_nLossy > static_cast<int>(report.m_arrLossy.size()) ? CString("; 'tarvol check' lists them all\n")
                                                                            : CString("\n");
    }
    // Repeats and removed blanks are only warnings and do not affect the result.
    if (bWriting)
    {
        // The writing commands also say what opening changed, since the file written keeps that.
        for (const CSourceRepeat& repeat : report.m_arrRepeats)
        {
            strLine.Format("tarvol: %s:%d: warning: duplicate: %s\n", lpszShown, repeat.nLine,
                           (LPCSTR)CDictionaryCheck::RepeatMessage(repeat));
            str += strLine;
        }
        for (const CReadReport::CEntryLine& entry : report.m_arrBlanks)
        {
            strLine.Format("tarvol: %s:%d: warning: source-blanks: %s\n", lpszShown, entry.nLine,
                           (LPCSTR)CDictionaryCheck::SourceBlanksMessage());
            str += strLine;
        }
    }
    if (!str.IsEmpty())
        m_console.Err(str);
    return !(bWriting && report.m_nLossy > 0);
}

// nDict is the index of DICT among the arguments, used when there is no -o: 0 for sort and scan, 1
// for the merges. Returns the exit status, so that a command can end with this call.
int CTarvol::SaveDictionary(CDictionary& dict, const CArguments& args, int nDict)
{
    const CString& strShown = args.bOutput ? args.strOutputGiven : args.arrGiven[nDict];
    const CString& strPath = args.bOutput ? args.strOutputPath : args.arrPath[nDict];
    DWORD dwAttributes = CFile::GetAttributes(strPath);
    // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit among them, so it must be ruled out
    // first; otherwise an output file that does not exist yet would be taken for a folder. A
    // missing file is fine here, as Save creates it.
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        Error(strShown, "is a folder, not a file");
        return EXIT_ERROR;
    }
    if (!dict.Save(strPath))
    {
        // For this problem the reason stands as a sentence of its own about the file, so only the
        // outcome is added. The other reasons need "cannot be written: " in front.
        if (dict.GetSaveProblem() == CSafeSaveFile::problemChanged)
            Error(strShown, dict.GetSaveReason() + "; nothing was written");
        else
            Error(strShown, "cannot be written: " + dict.GetSaveReason());
        return EXIT_ERROR;
    }
    return EXIT_OK;
}

int CTarvol::Stats(const CArguments& args)
{
    // Nothing is kept: one walk of the file counts what opening it would hold and what check finds.
    const CString& strShown = args.arrGiven[0];
    if (!CheckReadable(strShown, args.arrPath[0]))
        return EXIT_ERROR;
    CString strLanguage, strAuthor, strNote, strPath;
    CDictionaryCheck check;
    // Two passes over the same path: ReadHeader yields the property texts, CheckFile the counts.
    // strPath is filled by ReadHeader but not needed here.
    if (!CDictionary::ReadHeader(args.arrPath[0], strLanguage, strAuthor, strNote, strPath) ||
        !check.CheckFile(args.arrPath[0]))
    {
        Error(strShown, NOT_A_DICTIONARY);
        return EXIT_ERROR;
    }
    // Counts of half a file would look like real ones, so nothing is printed to the normal output
    // in this case.
    if (check.WasReadIncomplete())
    {
        Error(strShown, READ_INCOMPLETE);
        return EXIT_ERROR;
    }

    const CReadReport& report = check.GetReadReport();
    TellReading(strShown, report, FALSE);
    const int nEntries = check.GetDictionaryCount();
    const int nTranslated = check.GetTranslatedCount();
    CString str;
    // Untranslated is not counted but derived: 10 entries with 7 translated give 3. It is right
    // only as long as both counts cover the same set of entries.
    str.Format("Language: %s\nAuthor: %s\nNote: %s\nEntries: %d\nTranslated: %d\nUntranslated: %d\nProblems: %d\n",
               (LPCSTR)m_console.Text(strLanguage), (LPCSTR)m_console.Text(strAuthor),
               (LPCSTR)m_console.Text(strNote), nEntries, nTranslated, nEntries - nTranslated,
               check.GetProblemCount());
    m_console.Out(str);
    // Lossy letters alone make the status 1. Other problems are merely counted in the last line
    // and leave it 0, unlike in check.
    return report.m_nLossy > 0 ? EXIT_ERROR : EXIT_OK;
}

int CTarvol::Check(const CArguments& args)
{
    const CString& strShown = args.arrGiven[0];
    if (!CheckReadable(strShown, args.arrPath[0]))
        return EXIT_ERROR;
    CDictionaryCheck check(args.nRules);
    if (!check.CheckFile(args.arrPath[0]))
    {
        Error(strShown, NOT_A_DICTIONARY);
        return EXIT_ERROR;
    }
    // Findings of part of a file would pass for the whole file's.
    if (check.WasReadIncomplete())
    {
        Error(strShown, READ_INCOMPLETE);
        return EXIT_ERROR;
    }

    // The JSON form branches off only after the tests above, so both forms refuse the same files.
    if (args.bJson)
        return CheckJson(args, check);

    // The lines ("PATH:LINE: error: CODE: MESSAGE") go out in pieces, so that many problems make no one
    // huge text; each is put together piece by piece, which costs a fraction of a formatted print.
    std::string strOut;
    // The buffer is sent once it reaches 65536 bytes, which is tested after a line has been added.
    // The extra 4096 give that last line room, so that the string rarely has to grow.
    strOut.reserve(65536 + 4096);
    const std::string strPrefix = std::string(strShown) + ":";
    for (int i = 0; i < check.GetProblemCount(); i++)
    {
        const CEntryProblem& problem = check.GetProblem(i);
        const CCheckRuleInfo& rule = CTranslationCheck::GetRule(problem.nRule);
        char szNumber[16];
        char* pNumber = szNumber + sizeof(szNumber);
        // Writes the digits from the end of the buffer towards its front, as the last digit comes
        // out first: 407 gives '7', '0', '4' and reads "407". The test for zero follows the first
        // digit, so 0 still prints as "0". A 32-bit number has at most 10 digits, which fits in
        // 16. There is no terminating zero, hence the length in the append below.
        for (unsigned n = static_cast<unsigned>(problem.nLine);;)
        {
            *--pNumber = static_cast<char>('0' + n % 10);
            n /= 10;
            if (n == 0)
                break;
        }
        strOut += strPrefix;
        strOut.append(pNumber, static_cast<size_t>(szNumber + sizeof(szNumber) - pNumber));
        strOut += rule.nSeverity == CHECK_ERROR ? ": error: " : ": warning: ";
        strOut += rule.lpszCode;
        strOut += ": ";
        const CString strMessage = m_console.Text(problem.strMessage);
        strOut.append(strMessage.GetString(), static_cast<size_t>(strMessage.GetLength()));
        strOut += '\n';
        // Cleared after sending, so that what remains after the loop is just the unsent tail, to
        // which the summary is added.
        if (strOut.size() >= 65536)
        {
            m_console.Out(strOut.c_str());
            strOut.clear();
        }
    }
    CString strLine;
    const int nErrors = check.GetErrorCount();
    const int nWarnings = check.GetWarningCount();
    const int nEntries = check.GetEntryCount();
    strLine.Format("%d error%s, %d warning%s in %d entr%s\n", nErrors, nErrors == 1 ? "" : "s", nWarnings,
                   nWarnings == 1 ? "" : "s", nEntries, nEntries == 1 ? "y" : "ies");
    strOut += strLine.GetString();
    m_console.Out(strOut.c_str());
    // The same condition ends CheckJson; change both together, so that the exit status does not
    // depend on the output format.
    if (nErrors > 0 || (args.bWarnings && nWarnings > 0))
        return EXIT_ERROR;
    return EXIT_OK;
}

// Prints the problems of a finished check as one JSON array. The check keeps only line numbers and
// messages, so the texts are read again and compared with the findings. All of that happens before
// the first byte goes out, so a file that changed yields an error and no half array.
int CTarvol::CheckJson(const CArguments& args, const CDictionaryCheck& check)
{
    const CString& strShown = args.arrGiven[0];
    std::vector<CCheckJson::CEntryTexts> entries;
    for (int i = 0; i < check.GetProblemCount(); i++)
    {
        const int nLine = check.GetProblem(i).nLine;
        if (entries.empty() || entries.back().nLine != nLine)
        {
            entries.push_back(CCheckJson::CEntryTexts());
            entries.back().nLine = nLine;
        }
    }
    // The texts come from a second walk of the file, for the entries with problems only; texts that no
    // longer give the problem found in them belong to a file changed in between.
    BOOL bSame = CCheckJson::ReadTexts(args.arrPath[0], entries);
    // Check needs room for CHECK_RULE_COUNT problems, however few rules it is asked for.
    CCheckProblem found[CHECK_RULE_COUNT];
    // Two cursors move forward together: i over the problems, nEntry over the entries, which stand
    // in the same order. The inner while ends because each problem's line was put into entries
    // above. bSame in the condition stops the loop at the first difference.
    for (int i = 0, nEntry = 0; bSame && i < check.GetProblemCount(); i++)
    {
        const CEntryProblem& problem = check.GetProblem(i);
        while (entries[nEntry].nLine != problem.nLine)
            nEntry++;
        // The rules about the file as read cannot be found again from the two texts alone, so
        // Check would return 0 for them and wrongly signal a change.
        if (CTranslationCheck::fileRules & (1u << problem.nRule))
            continue;
        const CCheckJson::CEntryTexts& texts = entries[nEntry];
        // With a single rule bit set, Check returns at most one problem, in found[0]. Comparing
        // the message too catches a text that still breaks the rule but in another way, for
        // instance by lacking a different conversion.
        bSame = CTranslationCheck::Check(texts.strSource, texts.strTranslation, 1u << problem.nRule, found) == 1 &&
                found[0].strMessage == problem.strMessage;
    }
    if (!bSame)
    {
        Error(strShown, "was changed by another program while it was being checked");
        return EXIT_ERROR;
    }
    // The brackets and separators are written here, as AppendProblem adds only the object. No
    // problems give "[]", and one gives "[", the object on an indented line of its own, then "]".
    std::string strOut = "[";
    size_t nEntry = 0;
    for (int i = 0; i < check.GetProblemCount(); i++)
    {
        const CEntryProblem& problem = check.GetProblem(i);
        while (entries[nEntry].nLine != problem.nLine)
            nEntry++;
        // The comma goes in front of each object but the first, so no trailing comma can arise,
        // not even when the buffer is sent between two objects.
        strOut += i == 0 ? "\n  " : ",\n  ";
        CCheckJson::AppendProblem(strOut, strShown, problem, entries[nEntry]);
        if (strOut.size() >= 65536)
        {
            // The text is UTF-8 already, built so by AppendProblem, so it takes this call and not
            // Out, which the ANSI lines of the other form use.
            m_console.OutUtf8(strOut.c_str());
            strOut.clear();
        }
    }
    strOut += check.GetProblemCount() > 0 ? "\n]\n" : "]\n";
    m_console.OutUtf8(strOut.c_str());
    if (check.GetErrorCount() > 0 || (args.bWarnings && check.GetWarningCount() > 0))
        return EXIT_ERROR;
    return EXIT_OK;
}

int CTarvol::Sort(const CArguments& args)
{
    CDictionary& dict = NewDictionary();
    // The order counts: CheckReadable names system errors, LoadDictionary fills m_report and
    // TellReading judges it. The first failure skips the rest, and the file stays as it was
    // because saving comes last.
    if (!CheckReadable(args.arrGiven[0], args.arrPath[0]) ||
        !LoadDictionary(dict, args.arrGiven[0], args.arrPath[0]) || !TellReading(args.arrGiven[0], m_report, TRUE))
        return EXIT_ERROR;
    return SaveDictionary(dict, args, 0);
}

int CTarvol::Merge(const CArguments& args, UINT nFlags)
{
    // OTHER is argument 0, DICT argument 1; both are checked so that every problem is named.
    BOOL bOtherReadable = CheckReadable(args.arrGiven[0], args.arrPath[0]);
    // Called in a statement of its own, not joined to the first call by ||, which would skip it
    // when OTHER fails.
    BOOL bDictReadable = CheckReadable(args.arrGiven[1], args.arrPath[1]);
    if (!bOtherReadable || !bDictReadable)
        return EXIT_ERROR;

    // Open followed by the merge: the merge rebuilds and sorts the arrays from the lookup table
    // anyway, so filling the table (and the properties) is all of the opening that shows.
    CDictionary& dict = NewDictionary();
    // m_report is a member and may still hold the findings of an earlier reading, which would be
    // told as if they were DICT's.
    m_report.Clear();
    if (!dict.ReadEntries(args.arrPath[1], DRF_OPEN, &m_report))
    {
        Error(args.arrGiven[1], NOT_A_DICTIONARY);
        return EXIT_ERROR;
    }
    // A lossy DICT ends the command here, before OTHER is read, since its result could not be
    // written anyway.
    if (!TellReading(args.arrGiven[1], m_report, TRUE))
        return EXIT_ERROR;
    if (!CheckReadWhole(dict, args.arrGiven[1]))
        return EXIT_ERROR;
    // OTHER gets a report of its own because its lossy entries are treated differently: those of
    // DICT stop the command, these are just passed over.
    CReadReport other;
    if (IsExchangeFile(args.arrPath[0]))
    {
        // No message is printed on failure here, unlike for MergeFile below: MergeExchange is left
        // to report its own errors.
        if (!MergeExchange(dict, ExchangeArgumentsOf(args), nFlags, other))
            return EXIT_ERROR;
    }
    else if (!dict.MergeFile(args.arrPath[0], nFlags, other))
    {
        Error(args.arrGiven[0], NOT_A_DICTIONARY);
        return EXIT_ERROR;
    }
    // Only a warning: the merge goes on to save and the exit status is not touched. The lines name
    // the stored entries, the last line gives the full count.
    if (other.m_nLossy > 0)
    {
        // Nothing lossy was taken; the file is named with the first entries passed over.
        CString str;
        for (const CReadReport::CEntryLine& entry : other.m_arrLossy)
        {
            CString strLine;
            strLine.Format("tarvol: %s:%d: warning: codepage: passed over: %s\n", (LPCSTR)args.arrGiven[0],
                           entry.nLine, entry.lost.DescribeCodes().c_str());
            str += strLine;
        }
        CString strLine;
        strLine.Format("tarvol: %s: %d entr%s with letters that code page %u cannot hold %s passed over\n",
                       (LPCSTR)args.arrGiven[0], other.m_nLossy, other.m_nLossy == 1 ? "y" : "ies", AnsiCodePage(),
                       other.m_nLossy == 1 ? "was" : "were");
        m_console.Err(str + strLine);
    }
    return SaveDictionary(dict, args, 1);
}

int CTarvol::Scan(const CArguments& args)
{
    const CString& strDictPath = args.arrPath[0];
    const CString& strFolderPath = args.arrPath[1];

    CDictionary& dict = NewDictionary();
    DWORD dwAttributes = CFile::GetAttributes(strDictPath);
    // Fetched straight after the call, before another one can overwrite it. It means something
    // only if the attributes are invalid, which the next line tests first.
    DWORD dwError = ::GetLastError();
    // Only a missing file starts an empty dictionary. A missing folder on the path or a denied
    // access gives another code and goes on to CheckReadable, which reports it; otherwise a
    // mistyped path would look like a new dictionary.
    BOOL bDictMissing = dwAttributes == INVALID_FILE_ATTRIBUTES && dwError == ERROR_FILE_NOT_FOUND;
    if (!bDictMissing)
    {
        if (!CheckReadable(args.arrGiven[0], strDictPath) ||
            !LoadDictionary(dict, args.arrGiven[0], strDictPath) || !TellReading(args.arrGiven[0], m_report, TRUE))
            return EXIT_ERROR;
    }

    // Tested before the scan starts, so that a wrong folder is one clear error and does not pass
    // for a folder without marked texts.
    DWORD dwFolder = ::GetFileAttributes(strFolderPath);
    if (dwFolder == INVALID_FILE_ATTRIBUTES)
    {
        Error(args.arrGiven[1], "no such folder");
        return EXIT_ERROR;
    }
    if (!(dwFolder & FILE_ATTRIBUTE_DIRECTORY))
    {
        Error(args.arrGiven[1], "is a file, not a folder");
        return EXIT_ERROR;
    }

    BOOL bUnreadable = FALSE;
    {
        // The braces limit the prompt's life to the scan: the previous prompt is back before
        // anything is saved.
        CConsoleScanPrompt prompt(m_console, args.bStrict);
        // TARVOL_SCAN_READERS=0 reads each file when it is scanned (the benchmark's one-thread figure).
        const char* pszReaders = getenv("TARVOL_SCAN_READERS");
        // An unset or empty variable passes -1, leaving the choice to CScanReader. atoi turns a
        // text without digits into 0, so such a value acts like "0".
        CScanReader reader(pszReaders != NULL && *pszReaders != '\0' ? atoi(pszReaders) : -1);
        // Without --masks the mask text is empty, which stands for all files, so "--masks=" has
        // the same effect as leaving the option out.
        reader.Start(strFolderPath, args.bMasks ? (LPCSTR)args.strMasks : "", args.bRecurse);
        while (reader.Next())
        {
            if (!reader.ScanInto(dict))
            {
                // Named with the reason; the walk goes on so that every such file or folder is named.
                // A name this system cannot use is never readable: it is named and the rest is written.
                CScanProblem problem;
                // Read first, before the calls below can change it. KindOf needs it to tell the
                // kinds of problem apart, and DescribeProblem to word the reason.
                problem.dwError = ::GetLastError();
                problem.nKind = CScanReport::KindOf(reader.IsFolder(), problem.dwError);
                problem.strPath = reader.GetFilePath();
                problem.nLine = 0;
                m_console.Err("tarvol: " + CScanReport::DescribeProblem(problem) + "\n");
                // Other problems may go away on a later run, so they block the writing; an
                // unusable name would block it for good.
                if (problem.nKind != CScanProblem::NAME_NOT_USABLE)
                    bUnreadable = TRUE;
            }
        }
    }
    // Texts found so far are already in dict, but they are dropped with it: the file on disk is
    // either complete for this folder or left unchanged.
    if (bUnreadable)
    {
        m_console.Err("tarvol: some files or folders could not be read; nothing was written\n");
        return EXIT_ERROR;
    }
    // DICT is argument 0 here. If it did not exist, this call creates it.
    return SaveDictionary(dict, args, 0);
}
