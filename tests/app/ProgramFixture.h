// A fixture that starts the program's document, frame and view as the program does, with a
// private profile and temporary files; shared by the application and view tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "app/CMainFrame.h"
#include "app/CTarvolenApp.h"
#include "app/CTarvolenDoc.h"
#include "framework/base/AfxModal.h"
#include "framework/docview/CDocTemplate.h"
#include "tablegrid/TTableGrid.h"
#include "views/CTarvolenView.h"

extern CTarvolenApp g_testApp;

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start-up of InitInstance with this command line (the window stays hidden).
    BOOL Start(const std::string& commandLine = "");
    // Writes a dictionary file: entries "source|translation", with the properties given.
    std::string WriteDictionary(const char* name, const std::vector<std::string>& entries,
                                const char* language = "French", const char* author = "", const char* note = "");
    std::string WriteFile(const char* name, const std::string& bytes);
    std::string ReadFile(const std::string& path) const;
    std::string PathOf(const char* name) const { return m_dir + "\\" + name; }

    CTarvolenDoc* Doc() const;
    CMainFrame* Frame() const;
    CTarvolenView* View() const;
    TTableGrid* Grid() const { return View()->GetGrid(); }
    CString Title() const;
    // Sends a command to the frame as a menu choice does.
    void Command(UINT nID);
    // The enabled state (and check mark) the frame's routing gives a command.
    BOOL IsEnabled(UINT nID);
    int CheckOf(UINT nID);
    // Text of a table cell as the view gives it.
    std::string Cell(int row, int column);

    std::unique_ptr<CTestFolder> m_folder;   // made by SetUp, removed by TearDown
    std::string m_dir;
    std::string m_profile;
};
