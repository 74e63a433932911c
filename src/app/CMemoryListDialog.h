// CMemoryListDialog: "Translation Memory" (dialog 130): the memory's files, Add... and Remove.
#pragma once

#include "framework/dialogs/CDialog.h"

#include <vector>

// Shows m_arrFiles and changes it as the user adds and removes files; the caller keeps the list
// when the dialog ends with IDOK. A file already in the list is not added again.
class CMemoryListDialog : public CDialog
{
public:
    explicit CMemoryListDialog(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    // "Add...": a dictionary chosen in the file dialog goes to the end of the list and is selected.
    void OnAdd();
    // "Remove": the selected file leaves the list; the one after it (or before, at the end) is selected.
    void OnRemove();
    // Adds a path as Add... does; FALSE when it is in the list already (it is selected then).
    BOOL AddFile(LPCSTR lpszPath);

    std::vector<CString> m_arrFiles;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Fills the list box from m_arrFiles, nSelect selected (-1 none), and sets what Remove can do.
    void ShowFiles(int nSelect);
    void UpdateRemove();
};
