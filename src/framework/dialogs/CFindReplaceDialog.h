// CFindReplaceDialog: the modeless common find (or replace) dialog, bound to its object.
#pragma once

#include "framework/dialogs/CDialog.h"

#include <commdlg.h>

// Made with new and Create; the object deletes itself when its window is destroyed (the user
// closed it, or its owner went). The owner hears of every action through the registered message
// GetFindReplaceMessage() ("commdlg_FindReplace"), lParam naming m_fr; GetNotifier gives the
// object back from it. Tab, Enter and Escape work in it through PreTranslateMessage.
class CFindReplaceDialog : public CDialog
{
    DECLARE_DYNAMIC(CFindReplaceDialog)

public:
    CFindReplaceDialog();
    ~CFindReplaceDialog() override;

    // Shows the dialog, owned by pParentWnd (NULL: the main window). FALSE when it has a window
    // already, has no owner or the system refuses; the object is then still the caller's.
    BOOL Create(BOOL bFindDialogOnly, LPCSTR lpszFindWhat, LPCSTR lpszReplaceWith = NULL,
                DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = NULL);

    // The dialog that sent the registered message with this lParam; NULL for NULL.
    static CFindReplaceDialog* GetNotifier(LPARAM lParam);
    // RegisterWindowMessage(FINDMSGSTRING).
    static UINT GetFindReplaceMessage();

    CString GetFindString() const { return CString(m_fr.lpstrFindWhat); }
    CString GetReplaceString() const { return CString(m_fr.lpstrReplaceWith); }
    BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
    BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
    BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
    BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
    BOOL ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
    BOOL ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
    BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

    FINDREPLACEA m_fr;

protected:
    // The common dialog's own procedure does all the work: no data exchange, no OnOK.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    BOOL m_bAutoDelete;   // set once Create succeeded: from then on the window owns the object
    enum { TEXT_BUFFER = 128 };
    char m_szFindWhat[TEXT_BUFFER];
    char m_szReplaceWith[TEXT_BUFFER];
};
