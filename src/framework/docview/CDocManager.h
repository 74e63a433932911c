// CDocManager: the application's document side: its templates, the recent files and their commands.
#pragma once

#include <memory>
#include <vector>

#include "framework/windows/CWinApp.h"
#include "framework/docview/CDocTemplate.h"
#include "framework/docview/CRecentFileList.h"

// Made when the first template is registered; CWinApp's document operations act through it.
class CDocManager : public CAppDocHooks
{
public:
    CDocManager();
    ~CDocManager() override;

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetTemplate(int nIndex) const;
    int GetTemplateCount() const { return static_cast<int>(m_templates.size()); }

    void LoadRecentFileList(int nMaxMRU);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void AddToRecentFileList(LPCSTR lpszPathName);

    CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    void OnFileNew();
    void OnFileOpen();
    // Opens entry nIndex of the recent files; an entry whose file is gone is removed from the
    // list once the failed open has said so.
    void OnOpenRecentFile(int nIndex);

    BOOL SaveAllModified() override;
    void OnExitInstance() override;
    // New, Open, the recent files.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
};
