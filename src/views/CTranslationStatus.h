// CTranslationStatus: what the status bar tells about the dictionary: its counts, and the error of a translation just committed.
#pragma once

#include "framework/base/CString.h"
#include "framework/base/CodePage.h"

class CCmdUI;
class CDictionary;
class CFrameWnd;
class CProblemIndex;

class CTranslationStatus
{
public:
    CTranslationStatus();

    // "N entries, M untranslated", from the counts the dictionary keeps (no pass over the entries).
    static CString FormatCounts(const CDictionary& dict);
    // The text of the counts pane; empty without a dictionary.
    static void UpdateCountsPane(CCmdUI* pCmdUI, const CDictionary* pDict);
    // The message for the translation of entry nEntry, shown on row nRow (from 0), when the checker
    // finds an error in it ("Row 12: translation lacks %d", the row as its number column shows it);
    // empty when it has none or is empty.
    static CString DescribeError(const CDictionary& dict, int nEntry, int nRow);

    // The problem index the messages take the shown rules and the row numbers from (not owned); without
    // one, a message names the first error and the row it was committed on.
    void SetProblemIndex(const CProblemIndex* pIndex) { m_pIndex = pIndex; }
    // The message for the translation of entry nEntry, shown on row nRow: every shown problem, the entry
    // named by the number of its row in the full list and by its source text; empty when it has none.
    CString Describe(const CDictionary& dict, int nEntry, int nRow) const;

    // After the translation of an entry was stored: its error goes to the message pane, where it stays
    // until a prompt replaces it. A later commit of the same entry without an error takes the message
    // back, so that a mended translation is not reported still faulty. Nothing is refused.
    void OnCommitted(CFrameWnd* pFrame, const CDictionary& dict, int nEntry, int nRow);
    // The rows were renumbered (new, open, filter, merge, scan): a message still shown follows its entry
    // (found by its source text) to the row that shows it now, and is taken back when no row shows it
    // or its translation has no error any more, so that it never names a row of another entry.
    void OnRowsChanged(CFrameWnd* pFrame, const CDictionary* pDict);

    // The message for a committed text that was not stored because the ANSI code page lacks some of
    // its characters (strReason names them): "Row 7: 'x' is not in code page 1252; the translation was
    // not stored" for nRow 6 of the Dictionary pane, "Author: ...; the property was not stored" for a
    // property (lpszProperty its name).
    static CWideString DescribeNotStored(int nRow, LPCSTR lpszProperty, const CWideString& strReason);
    // Shows that message in the message pane, where it stays until a prompt replaces it, a later
    // commit is stored or the rows are renumbered.
    void OnNotStored(CFrameWnd* pFrame, const CWideString& strMessage);
    // A commit was stored: a not-stored message still shown is taken back.
    void OnStored(CFrameWnd* pFrame);
    const CWideString& GetNotStoredMessage() const { return m_strNotStored; }

    // The message shown last, empty when none is shown.
    const CString& GetShownMessage() const { return m_strShown; }

private:
    // Puts the idle text back if the message pane still shows our message.
    void TakeBack(CFrameWnd* pFrame);

    CString m_strShown;  // the message put into the message pane, empty for none
    int m_nEntry;        // the entry it is about
    CString m_strSource; // that entry's source text, which outlives a rebuild of the positions
    CWideString m_strNotStored;   // the not-stored message put into the message pane, empty for none
    const CProblemIndex* m_pIndex;   // not owned; NULL: errors only
};
