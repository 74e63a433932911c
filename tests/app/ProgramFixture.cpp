// The program fixture: the application object of the tests, start-up, temporary files, helpers.
#include "ProgramFixture.h"

#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CDocManager.h"

// Runs one application object, which outlives the single tests, through a fresh start for each of
// them. SetUp gives it a new folder and profile and clears its pointers, Start hands a command
// line to InitInstance, and TearDown destroys the frame and the document again. The document is
// reached through m_pDocHooks, the frame through m_pMainWnd and the view through the frame, so
// whatever reads or commands them needs a Start that succeeded.
CTarvolenApp g_testApp;

void ProgramTest::SetUp()
{
    m_folder.reset(new CTestFolder);
    m_dir = m_folder->Root();
    m_profile = m_dir + "\\Tarvolen.ini";
    g_testApp.SetProfileFile(m_profile.c_str());
    // Deleting NULL does nothing, so a test that follows a full TearDown passes here unchanged.
    delete g_testApp.m_pDocHooks;
    g_testApp.m_pDocHooks = NULL;
    g_testApp.m_pMainWnd = NULL;
    g_testApp.m_nCmdShow = SW_HIDE;   // a shown window takes Wine two seconds to hide without a window manager
}

void ProgramTest::TearDown()
{
    delete g_testApp.m_pDocHooks;   // destroys the frame and the document
    g_testApp.m_pDocHooks = NULL;
    g_testApp.m_pMainWnd = NULL;
    MSG msg;
    // Takes undelivered messages, WM_QUIT included, off the thread's queue, or the next test would
    // meet them.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {}
    m_folder.reset();
}

BOOL ProgramTest::Start(const std::string& commandLine)
{
    // m_lpCmdLine only points at the text, so the buffer must outlive this call; the next Start
    // overwrites it.
    static std::string s_line;
    s_line = commandLine;
    g_testApp.m_lpCmdLine = &s_line[0];
    BOOL bOk = g_testApp.InitInstance();
    if (bOk)
        g_testApp.m_pMainWnd->ShowWindow(SW_HIDE);
    return bOk;
}

std::string ProgramTest::WriteDictionary(const char* name, const std::vector<std::string>& entries,
                                         const char* language, const char* author, const char* note)
{
    std::string text = std::string("[Vocabra 1.0]\r\n[") + language + "]\r\n[" + author + "]\r\n[" + note +
                       "]\r\n;01.01.2026 00:00.00\r\n\r\n";
    for (const std::string& e : entries) {
        // "Open|Ouvrir" is cut at 4 into Open and Ouvrir; "Close|" and an entry without a bar get
        // an empty translation line.
        size_t bar = e.find('|');
        text += e.substr(0, bar) + "\r\n" + (bar == std::string::npos ? "" : e.substr(bar + 1)) + "\r\n\r\n";
    }
    return WriteFile(name, text);
}

std::string ProgramTest::WriteFile(const char* name, const std::string& bytes)
{
    std::string path = PathOf(name);
    WriteFileBytes(path, bytes);
    return path;
}

std::string ProgramTest::ReadFile(const std::string& path) const
{
    return ReadFileBytes(path);
}

CTarvolenDoc* ProgramTest::Doc() const
{
    CDocManager* pManager = static_cast<CDocManager*>(g_testApp.m_pDocHooks);
    CSingleDocTemplate* pTemplate = static_cast<CSingleDocTemplate*>(pManager->GetTemplate(0));
    return static_cast<CTarvolenDoc*>(pTemplate->GetDocument());
}

CMainFrame* ProgramTest::Frame() const
{
    return static_cast<CMainFrame*>(g_testApp.m_pMainWnd);
}

CTarvolenView* ProgramTest::View() const
{
    return static_cast<CTarvolenView*>(Frame()->GetActiveView());
}

CString ProgramTest::Title() const
{
    CString s;
    Frame()->GetWindowText(s);
    return s;
}

void ProgramTest::Command(UINT nID)
{
    Frame()->SendMessage(WM_COMMAND, nID, 0);
}

BOOL ProgramTest::IsEnabled(UINT nID)
{
    CCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(Frame(), TRUE);
    return state.m_bEnabled;
}

int ProgramTest::CheckOf(UINT nID)
{
    CCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(Frame(), TRUE);
    return state.m_nCheck;
}

std::string ProgramTest::Cell(int row, int column)
{
    const char* p = static_cast<const char*>(View()->GetCellData(row, column));
    // A std::string must not be built from NULL, and the marker keeps a null cell apart from an
    // empty one.
    return p != NULL ? p : "<null>";
}
