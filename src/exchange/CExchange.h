// The exchange formats (PO, XLIFF 1.2, TMX 1.4): one entry point for reading them, one for writing.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"
#include "dictionary/CMergeEntry.h"

#include <deque>
#include <string>
#include <vector>

class CDictionary;

enum ExchangeFormat
{
    EXCHANGE_UNKNOWN,    // none of the formats below
    EXCHANGE_DICTIONARY, // our own dictionary file ("[Vocabra ...]" first)
    EXCHANGE_PO,         // a gettext catalogue
    EXCHANGE_XLIFF,      // XLIFF 1.2 (an "xliff" root element)
    EXCHANGE_TMX         // TMX 1.4 (a "tmx" root element)
};

// An entry read from an exchange file, in the dictionary's text form (see CMergeEntry).
typedef CMergeEntry CExchangeEntry;

// One entry of the file that was not taken as it stands, with why.
struct CExchangeNote
{
    int nLine;            // where the entry starts in the file
    CString strReason;    // e.g. "the source text starts with '['"
};

// What reading an exchange file found: its properties, its counts and, when it was refused, why.
struct CExchangeReport
{
    enum
    {
        namedNotes = 20 // entries of each list named with their line; the rest only counted
    };

    CExchangeReport() { Clear(); }
    void Clear();

    ExchangeFormat nFormat;
    // The properties the file gives (empty when it gives none).
    CString strLanguage;       // the target language: its name as the dictionary had it, else the code
    CString strSourceLanguage; // the code of the source language
    CString strAuthor;
    CString strNote;
    CLostCharacters lostProperties; // letters of those the code page cannot hold ('?' in their place)

    int nEntries;      // entries in the file (a catalogue's header not counted)
    int nTaken;        // entries handed out
    int nTranslated;   // of those, with a translation
    // Entries with plural forms or a context, taken with their singular text.
    int nSimplified;
    // Entries that gave a source text an earlier entry already gave: the first one is taken.
    int nRepeated;
    // Fuzzy catalogue entries and XLIFF targets not in a final state: taken without their translation.
    int nNotFinal;
    // Entries whose texts a dictionary file cannot hold: not taken.
    int nUnfit;
    std::vector<CExchangeNote> arrUnfit; // the first namedNotes of them
    // Entries whose texts hold letters the ANSI code page cannot hold ('?' in their place); they are
    // handed out with those letters in pSourceLost / pTranslationLost (pointing into this report, valid
    // while it lives), and the merge decides.
    int nLossy;
    std::deque<CLostCharacters> lost; // what the entries' pointers point to

    // Why the file was refused (FALSE from the reader): the file, the line (0: none) and the reason.
    CString strErrorFile;
    int nErrorLine;
    CString strErrorReason;
    // "FILE:LINE: REASON" (without the line when there is none).
    CString DescribeError() const;
};

// The format of a file by its content: the first bytes of it (a byte order mark, an XML root element,
// the dictionary's tag line, a catalogue's keywords).
ExchangeFormat DetectExchangeFormat(const char* pData, size_t nLength);
// The same for a file, reading its first bytes; EXCHANGE_UNKNOWN when it cannot be read.
ExchangeFormat DetectExchangeFile(LPCSTR lpszPath);
// The format named by a file name's extension (.po, .pot, .xlf, .xliff, .tmx); EXCHANGE_UNKNOWN otherwise.
ExchangeFormat ExchangeFormatOfName(LPCSTR lpszPath);
// "PO", "XLIFF", "TMX".
LPCSTR ExchangeFormatName(ExchangeFormat nFormat);

// Reads a PO, XLIFF or TMX file, its format found by its content, into rEntries (in file order, each
// source text once). FALSE when it cannot be read or is not well-formed: rEntries is empty then and the
// report names the file, the line and the reason.
BOOL ReadExchangeFile(LPCSTR lpszPath, std::vector<CExchangeEntry>& rEntries, CExchangeReport& rReport);
// The same for a file's content held in memory; lpszName is the name used in the report.
BOOL ReadExchangeData(const char* pData, size_t nLength, LPCSTR lpszName, std::vector<CExchangeEntry>& rEntries,
                      CExchangeReport& rReport);

// How a dictionary is exported.
struct CExportOptions
{
    CString strSourceLanguage; // the code of the source texts' language ("en" when empty)
    CString strTargetLanguage; // the code of the translations' language; empty: from the Language property
    // Called for every translated entry: TRUE when its translation has an error that makes it unfit to
    // be used as it is (a catalogue then marks it fuzzy). NULL: none has.
    BOOL (*pfnHasError)(LPCSTR lpszSource, LPCSTR lpszTranslation, void* pContext);
    void* pContext;

    CExportOptions() : pfnHasError(NULL), pContext(NULL) {}
};

// What an export wrote and what its reader should be told.
struct CExportReport
{
    CExportReport() : nFormat(EXCHANGE_UNKNOWN), nWritten(0), nTranslated(0), nFuzzy(0), nKeptEscapes(0), nSameText(0),
                      bLanguageGuessed(FALSE), bLanguageUnknown(FALSE), nProblem(0), dwError(0) {}
    ExchangeFormat nFormat;
    int nWritten;      // entries written (units, or a memory's translated entries)
    int nTranslated;   // of those, with a translation
    int nFuzzy;        // translations written fuzzy
    int nKeptEscapes;  // escapes kept as text, their character being one the format cannot hold
    int nSameText;     // entries not written: their source stands for the same text as another's
    CString strLanguageCode; // the target language written
    BOOL bLanguageGuessed;   // the code came from the Language property's name
    BOOL bLanguageUnknown;   // the Language property is no name known: written as it stands
    // Why writing failed.
    int nProblem;       // CSafeSaveFile::Problem
    DWORD dwError;
    CString strReason;
};

// Builds the export of a dictionary in a format into rOut (UTF-8).
BOOL BuildExport(const CDictionary& dict, ExchangeFormat nFormat, const CExportOptions& options, std::string& rOut,
                 CExportReport& rReport);
// Exports a dictionary to a file, the format by the file's extension; written beside the file and put
// in its place once complete. FALSE with the reason in rReport.
BOOL ExportDictionary(const CDictionary& dict, LPCSTR lpszPath, const CExportOptions& options,
                      CExportReport& rReport);
