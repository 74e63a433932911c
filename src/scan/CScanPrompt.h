// CScanPrompt: the scanner's three messages and the replaceable hook through which they are asked.
#pragma once

#include "framework/base/Afx.h"
#include "framework/base/CodePage.h"

enum ScanMessageKind
{
    SCAN_LEADING_BLANKS,    // blanks after "${" (OK repairs, Cancel ends the file)
    SCAN_NO_CLOSING_BRACE,  // a marker without '}' (OK only; the rest of the line is skipped)
    SCAN_TRAILING_BLANKS,   // blanks before '}' or '@' (OK repairs, Cancel ends the file)
    SCAN_LOST_CHARACTERS    // a text of a Unicode file that the code page cannot hold (OK only; not added)
};

// One message of the scanner, as it is asked.
struct CScanMessage
{
    ScanMessageKind nKind;
    LPCSTR lpszPath;   // the scanned file, as passed to ScanFileInto
    int nLine;         // line number, from 1
    CString strText;   // the full text of the message box
    UINT nType;        // MB_OKCANCEL or MB_OK
    CLostCharacters lost; // SCAN_LOST_CHARACTERS: the characters the code page lacks
};

class CScanPrompt
{
public:
    virtual ~CScanPrompt();

    // Returns IDOK or IDCANCEL. This one shows the text with AfxMessageBox.
    virtual int Ask(const CScanMessage& msg);

    // Installs the prompt the scanner uses; NULL restores the message box. Returns the previous one.
    static CScanPrompt* SetCurrent(CScanPrompt* pPrompt);
    static CScanPrompt& GetCurrent();

    // Builds the message of that kind, ready to be asked.
    static void MakeMessage(ScanMessageKind nKind, LPCSTR lpszPath, int nLine, CScanMessage& msg);
    // The message about a text that lost these characters.
    static void MakeLostMessage(LPCSTR lpszPath, int nLine, const CLostCharacters& lost, CScanMessage& msg);
    // What the message states, without the file, the line and the question, on one line.
    static LPCSTR GetStatement(ScanMessageKind nKind);
    // The same for this message, with the characters a lost text lacks.
    static CString GetStatement(const CScanMessage& msg);
    // "U+017C, U+0142, U+0107 and 6 more are not in code page 1252": the characters by their code
    // points, which any code page can show.
    static CString DescribeLost(const CLostCharacters& lost);
};
