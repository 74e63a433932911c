// Tests of the dictionary view in the program's frame: cell data, edit kinds and stores of both
// panes, pane switching, the filter, the Edit commands and the font.
#include "ProgramFixture.h"

#include <commctrl.h>

#include "framework/dialogs/CFindReplaceDialog.h"
#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"
#include "settings/ProfileFont.h"

namespace {

const std::vector<std::string> kFive = {"Open|Ouvrir", "Close|", "File open|Ouverture de fichier", "Save|", "Exit|Quitter"};

class ViewTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        std::string path = WriteDictionary("fr.dic", kFive, "French", "Ann", "draft");
        ASSERT_TRUE(Start(path));
    }
    BOOL Store(int row, int column, const char* text)
    {
        TGridChange change = {};
        change.column = column;
        change.row = row;
        change.value.psz = text;
        return View()->SetCellData(&change);
    }
};

TEST_F(ViewTest, DictionaryPaneCellsInDisplayOrder)
{
    static const struct {
        int row, column;
        const char* text;
    } cases[] = {
        {0, 0, "Close"}, {0, 1, ""}, {1, 0, "Exit"}, {1, 1, "Quitter"}, {2, 0, "File open"},
        {4, 0, "Save"}, {4, 1, ""}, {5, 0, "<null>"}, {-1, 0, "<null>"}, {0, 3, "<null>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Cell(c.row, c.column)) << c.row << "," << c.column;
    const int* pNumber = static_cast<const int*>(View()->GetCellData(3, CTarvolenView::COLUMN_NUMBER));
    ASSERT_NE(nullptr, pNumber);
    EXPECT_EQ(4, *pNumber);
    EXPECT_EQ(nullptr, View()->GetCellData(5, CTarvolenView::COLUMN_NUMBER));
    EXPECT_EQ(5, Grid()->GetRowCount());
}

TEST_F(ViewTest, PropertiesPaneCellsAndEditKinds)
{
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    EXPECT_EQ(3, Grid()->GetRowCount());
    EXPECT_EQ(1, View()->GetTabStrip()->GetCurSel());
    static const struct {
        int row;
        const char* name;
        const char* value;
    } rows[] = {{0, "Author", "Ann"}, {1, "Language", "French"}, {2, "Note", "draft"}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.name, Cell(r.row, 0));
        EXPECT_EQ(r.value, Cell(r.row, 1));
        EXPECT_EQ(TGE_READONLY, View()->GetEditKind(r.row, 0));
        EXPECT_EQ(TGE_EDIT, View()->GetEditKind(r.row, 1));
    }
    EXPECT_EQ("<null>", Cell(3, 0));
    View()->SwitchPane(CTarvolenView::PANE_DICTIONARY);
    EXPECT_EQ(TGE_VIEWONLY, View()->GetEditKind(0, 0));   // opens read-only, for copying from
    EXPECT_EQ(TGE_EDIT, View()->GetEditKind(0, 1));
}

TEST_F(ViewTest, StoresTranslationsAndPropertiesAndNothingElse)
{
    static const struct {
        int pane, row, column;
        const char* text;
        BOOL accepted;
        BOOL modifies;
    } cases[] = {
        {0, 0, 1, "Fermer", TRUE, TRUE},     // Close's translation
        {0, 0, 0, "Shut", TRUE, FALSE},      // a source text never changes
        {0, 0, 2, "9", TRUE, FALSE},         // nor the row number
        {0, 5, 1, "x", FALSE, FALSE},        // no such row
        {0, -1, 1, "x", FALSE, FALSE},
        {1, 2, 1, "final", TRUE, TRUE},      // Note
        {1, 0, 0, "Writer", TRUE, FALSE},    // a property name
        {1, 3, 1, "x", TRUE, FALSE},         // beyond the three properties: accepted, nothing stored
    };
    for (const auto& c : cases) {
        View()->SwitchPane(c.pane);
        Doc()->SetModifiedFlag(FALSE);
        EXPECT_EQ(c.accepted, Store(c.row, c.column, c.text)) << c.pane << "," << c.row << "," << c.column;
        EXPECT_EQ(c.modifies, Doc()->IsModified()) << c.pane << "," << c.row << "," << c.column;
    }
    CDictionary& dict = Doc()->m_dictionary;
    EXPECT_STREQ("Fermer", dict.GetTranslation(dict.GetEntryAtRow(0)));
    CString strLookup;
    EXPECT_TRUE(dict.GetTable().Lookup("Close", strLookup));
    EXPECT_STREQ("Fermer", strLookup);
    EXPECT_STREQ("Close", dict.GetSource(dict.GetEntryAtRow(0)));
    EXPECT_STREQ("final", dict.GetNote());
    EXPECT_STREQ("Ann", dict.GetAuthor());
}

TEST_F(ViewTest, SwitchPaneTwiceReturnsAndTheTabShowsProperties)
{
    Command(ID_VIEW_SWITCHPANE);
    EXPECT_EQ(CTarvolenView::PANE_PROPERTIES, View()->GetPane());
    Command(ID_VIEW_SWITCHPANE);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_EQ(5, Grid()->GetRowCount());
    // A click on the "Properties" tab: the tab control selects it and notifies the view.
    View()->GetTabStrip()->SetCurSel(1);
    NMHDR hdr = {View()->GetTabStrip()->m_hWnd, CTarvolenView::TAB_STRIP_ID, static_cast<UINT>(TCN_SELCHANGE)};
    View()->SendMessage(WM_NOTIFY, CTarvolenView::TAB_STRIP_ID, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(CTarvolenView::PANE_PROPERTIES, View()->GetPane());
    EXPECT_EQ(3, Grid()->GetRowCount());
    char text[32] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    View()->GetTabStrip()->SendMessage(TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ("Dictionary", text);
}

// A dictionary of more rows than the window shows: the text columns leave the vertical bar its
// room from the start, so that no horizontal bar comes with it.
TEST_F(ProgramTest, ManyRowsShowAVerticalBarAndNoHorizontalOne)
{
    std::vector<std::string> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back("Entry " + std::to_string(i) + "|Vertaling " + std::to_string(i));
    ASSERT_TRUE(Start(WriteDictionary("many.dic", entries, "Dutch", "", "")));
    TTableGrid* pGrid = Grid();
    EXPECT_NE(0u, pGrid->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(0u, pGrid->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(0, pGrid->GetScrollMaxX());
    CRect rcGrid;
    pGrid->GetWindowRect(&rcGrid);
    int nColumns = pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_SOURCE) +
                   pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_TRANSLATION) +
                   pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_NUMBER);
    EXPECT_EQ(rcGrid.Width() - ::GetSystemMetrics(SM_CXVSCROLL) - 2, nColumns);

    // The three properties need no bar: the columns take the whole width; back in the dictionary
    // they leave the bar its room again.
    auto columnsWidth = [pGrid] {
        return pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_SOURCE) +
               pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_TRANSLATION) +
               pGrid->GetTableColumnWidth(CTarvolenView::COLUMN_NUMBER);
    };
    for (int nPane : {CTarvolenView::PANE_PROPERTIES, CTarvolenView::PANE_DICTIONARY, CTarvolenView::PANE_PROPERTIES}) {
        View()->SwitchPane(nPane);
        BOOL bMany = nPane == CTarvolenView::PANE_DICTIONARY;
        EXPECT_EQ(bMany, (pGrid->GetStyle() & WS_VSCROLL) != 0) << nPane;
        EXPECT_EQ(0u, pGrid->GetStyle() & WS_HSCROLL) << nPane;
        EXPECT_EQ(rcGrid.Width() - (bMany ? ::GetSystemMetrics(SM_CXVSCROLL) : 0) - 2, columnsWidth()) << nPane;
    }
}

// The wheel turned while the in-place editor has the keyboard (as it always has in the Dictionary
// pane): the grid scrolls, three rows a notch.
TEST_F(ProgramTest, TheWheelScrollsTheGridWhileItsEditorHasTheFocus)
{
    std::vector<std::string> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back("Entry " + std::to_string(1000 + i) + "|");
    ASSERT_TRUE(Start(WriteDictionary("wheel.dic", entries, "Dutch", "", "")));
    TTableGrid* pGrid = Grid();
    CWnd* pEditor = pGrid->GetCurrentEditor();
    ASSERT_NE(nullptr, pEditor);
    ASSERT_NE((HWND)NULL, pEditor->m_hWnd);
    auto pump = [] {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    };
    for (const auto& turn : {std::make_pair(-120, 3), std::make_pair(-120, 6), std::make_pair(120, 3)}) {
        pEditor->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, turn.first), 0);
        pump();
        int nCol = -1, nFirstRow = -1;
        ASSERT_TRUE(pGrid->GetFirstVisibleCell(&nCol, &nFirstRow));
        EXPECT_EQ(turn.second, nFirstRow) << turn.first;
    }
}

TEST_F(ViewTest, NonTranslatedFilterWithItsCheckMark)
{
    EXPECT_EQ(0, CheckOf(ID_VIEW_NONTRANSLATED));
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);   // the filter works from either pane
    Command(ID_VIEW_NONTRANSLATED);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    ASSERT_EQ(2, Grid()->GetRowCount());
    EXPECT_EQ("Close", Cell(0, 0));
    EXPECT_EQ("Save", Cell(1, 0));
    EXPECT_EQ("<null>", Cell(2, 0));
    EXPECT_EQ(1, CheckOf(ID_VIEW_NONTRANSLATED));
    HMENU hView = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 2);
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hView), 2);
    EXPECT_TRUE(::GetMenuState(hView, ID_VIEW_NONTRANSLATED, MF_BYCOMMAND) & MF_CHECKED);
    Command(ID_VIEW_NONTRANSLATED);
    EXPECT_EQ(5, Grid()->GetRowCount());
    EXPECT_EQ(0, CheckOf(ID_VIEW_NONTRANSLATED));
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hView), 2);
    EXPECT_FALSE(::GetMenuState(hView, ID_VIEW_NONTRANSLATED, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(Doc()->IsModified());
}

// The row of an entry is found through the problem index's full rows; it must agree with a walk over
// the rows shown in every state of the filter and after entries came in.
TEST_F(ProgramTest, TheRowOfAnEntryAgreesWithTheRowsShown)
{
    std::vector<std::string> entries;
    for (int i = 0; i < 120; ++i)   // every third one translated, in an order other than the sorted one
        entries.push_back("Entry " + std::to_string((i * 37) % 120) + (i % 3 == 0 ? "|Eintrag" : "|"));
    ASSERT_TRUE(Start(WriteDictionary("rows.dic", entries, "German", "", "")));
    CDictionary* pDict = Doc()->GetDictionary();
    auto expectAgreement = [&](const char* state) {
        for (int nEntry = 0; nEntry < pDict->GetCount(); ++nEntry) {
            int nWalk = -1;
            for (int r = 0; r < pDict->GetShownCount() && nWalk < 0; ++r)
                if (pDict->GetEntryAtRow(r) == nEntry)
                    nWalk = r;
            ASSERT_EQ(nWalk, View()->ShownRowOf(nEntry)) << state << ", entry " << nEntry;
        }
        EXPECT_EQ(-1, View()->ShownRowOf(pDict->GetCount()));
    };
    View()->FinishProblemIndex();
    expectAgreement("all rows");
    Command(ID_VIEW_NONTRANSLATED);
    ASSERT_EQ(80, Grid()->GetRowCount());
    expectAgreement("untranslated rows");
    TGridChange change = {};
    change.column = CTarvolenView::COLUMN_TRANSLATION;
    change.row = 5;
    change.value.psz = "Eintrag";   // translated now, and still shown
    ASSERT_TRUE(View()->SetCellData(&change));
    expectAgreement("after a commit");
    std::string other = WriteDictionary("more.dic", {"Entry 500|", "Another|", "Entry 07|"});
    Doc()->GetNewWordsFrom(other.c_str());
    expectAgreement("after new words, the index being made again");
    View()->FinishProblemIndex();
    expectAgreement("after new words");
    Command(ID_VIEW_NONTRANSLATED);
    expectAgreement("all rows again");
}

TEST_F(ViewTest, EditCommandsFollowTheInPlaceEditor)
{
    // A translation cell has the text editor over it.
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 1);   // Exit: Quitter
    CWnd* pEditor = Grid()->GetCurrentEditor();
    ASSERT_NE(nullptr, pEditor);
    ASSERT_NE(nullptr, pEditor->m_hWnd);
    pEditor->SendMessage(EM_SETSEL, 0, 0);
    EXPECT_FALSE(IsEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(IsEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));   // nothing typed and no step of the document to undo
    pEditor->SendMessage(EM_SETSEL, 0, 4);
    EXPECT_TRUE(IsEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(IsEnabled(ID_EDIT_CUT));
    // Copy goes to the editor and so to the clipboard; Paste is offered while it holds text.
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE));
    ASSERT_TRUE(::OpenClipboard(NULL));
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    std::string clip = hData != NULL ? static_cast<const char*>(::GlobalLock(hData)) : "";
    if (hData != NULL)
        ::GlobalUnlock(hData);
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_EQ("Quit", clip);
    EXPECT_FALSE(IsEnabled(ID_EDIT_PASTE));
    // A property name has no editor open (the grid's stays hidden): the view's own hooks say no.
    // They used to act on the hidden editor, and Undo was offered there.
    View()->SwitchPane(CTarvolenView::PANE_PROPERTIES);
    Grid()->GoToCell(0, 0);
    CWnd* pHidden = Grid()->GetCurrentEditor();
    EXPECT_TRUE(pHidden == NULL || !(pHidden->GetStyle() & WS_VISIBLE));
    for (UINT nID : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO})
        EXPECT_FALSE(IsEnabled(nID)) << nID;
}

TEST_F(ViewTest, FontCommandIsUsedAndRememberedInTheProfile)
{
    LOGFONTA chosen = {};
    chosen.lfHeight = -19;
    chosen.lfWeight = FW_BOLD;
    lstrcpyA(chosen.lfFaceName, "Courier New");
    {
        CScopedModalHandler answers([&chosen](CModalRequest& req) -> INT_PTR {
            *static_cast<LOGFONTA*>(req.pData) = chosen;
            return IDOK;
        });
        Command(ID_VIEW_FONT);
        ASSERT_EQ(1u, answers.m_requests.size());
        EXPECT_EQ(CModalRequest::fontDialog, answers.m_requests[0].kind);
        EXPECT_TRUE(answers.m_requests[0].dwFlags & CF_INITTOLOGFONTSTRUCT);
    }
    LOGFONTA now = {};
    View()->GetTableFont()->GetLogFont(&now);
    EXPECT_EQ(-19, now.lfHeight);
    EXPECT_STREQ("Courier New", now.lfFaceName);
    LOGFONTA saved = {};
    ASSERT_TRUE(ReadProfileFont(NULL, "Font", &saved));
    EXPECT_EQ(-19, saved.lfHeight);
    EXPECT_EQ(FW_BOLD, saved.lfWeight);
    EXPECT_STREQ("Courier New", saved.lfFaceName);
    // A cancelled dialog changes nothing.
    {
        CScopedModalHandler cancel([](CModalRequest&) -> INT_PTR { return IDCANCEL; });
        Command(ID_VIEW_FONT);
    }
    View()->GetTableFont()->GetLogFont(&now);
    EXPECT_EQ(-19, now.lfHeight);
    // The next start reads it again.
    TearDown();
    std::string profile = m_profile;
    ProgramTest::SetUp();
    ::CreateDirectoryA(m_dir.c_str(), NULL);
    ::CopyFileA(profile.c_str(), m_profile.c_str(), FALSE);
    WritePrivateProfileStringA("Font", "Height", "-19", m_profile.c_str());
    WritePrivateProfileStringA("Font", "FaceName", "Courier New", m_profile.c_str());
    ASSERT_TRUE(Start());
    View()->GetTableFont()->GetLogFont(&now);
    EXPECT_EQ(-19, now.lfHeight);
    EXPECT_STREQ("Courier New", now.lfFaceName);
}

// The tab strip's band is 30 pixels high; a table font whose tabs need more makes it higher, so that
// the labels are not cut, and the grid starts below it. A small font again gives the 30 pixels.
TEST_F(ViewTest, TheTabStripGrowsForALargeFont)
{
    auto band = [this] {
        CRect tabs, grid, item;
        View()->GetTabStrip()->GetWindowRect(&tabs);
        Grid()->GetWindowRect(&grid);
        View()->GetTabStrip()->SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_LE(item.bottom, tabs.Height()) << "the tab's label fits in the band";
        EXPECT_EQ(tabs.bottom - 1, grid.top) << "the grid starts below the band (its border above the view)";
        return tabs.Height();
    };
    EXPECT_EQ(CTarvolenView::TAB_STRIP_HEIGHT, band());
    for (int nHeight : {-40, -12}) {
        LOGFONTA chosen = {};
        chosen.lfHeight = nHeight;
        lstrcpyA(chosen.lfFaceName, "Tahoma");
        CScopedModalHandler answers([&chosen](CModalRequest& req) -> INT_PTR {
            *static_cast<LOGFONTA*>(req.pData) = chosen;
            return IDOK;
        });
        Command(ID_VIEW_FONT);
        if (nHeight == -40)
            EXPECT_GT(band(), CTarvolenView::TAB_STRIP_HEIGHT);
        else
            EXPECT_EQ(CTarvolenView::TAB_STRIP_HEIGHT, band());
    }
}

TEST_F(ViewTest, FindCommandOpensOneModelessDialog)
{
    View()->SetFindText("open");
    Command(ID_EDIT_FINDTEXT);
    CFindReplaceDialog* pDialog = View()->GetFindDialog();
    ASSERT_NE(nullptr, pDialog);
    ASSERT_NE(nullptr, pDialog->m_hWnd);
    Command(ID_EDIT_FINDTEXT);   // a second Find gives the open one the focus
    EXPECT_EQ(pDialog, View()->GetFindDialog());
    EXPECT_STREQ("open", pDialog->GetFindString());
    // The dialog's Find Next, searching down for "OPEN" from the first row.
    lstrcpyA(pDialog->m_fr.lpstrFindWhat, "OPEN");
    pDialog->m_fr.Flags = FR_DOWN | FR_FINDNEXT;
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    View()->SendMessage(CTarvolenView::GetFindReplaceMessage(), 0, reinterpret_cast<LPARAM>(&pDialog->m_fr));
    EXPECT_STREQ("OPEN", View()->GetFindText());
    EXPECT_EQ(2, Grid()->GetCurrentRow());   // "File open"
    // Cancel closes the dialog, which tells the view it ends.
    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(nullptr, View()->GetFindDialog());
    Command(ID_EDIT_FINDTEXT);   // and Find opens a new one with the last text
    ASSERT_NE(nullptr, View()->GetFindDialog());
    EXPECT_STREQ("OPEN", View()->GetFindDialog()->GetFindString());
}

// A Find dialog over the row that Find Next reaches moves off it, and stays where it is otherwise.
TEST_F(ViewTest, FindMovesItsDialogOffTheFoundRow)
{
    View()->SetFindText("open");
    Command(ID_EDIT_FINDTEXT);
    CFindReplaceDialog* pDialog = View()->GetFindDialog();
    ASSERT_NE(nullptr, pDialog);
    auto rowRect = [this](int row) {
        CRect rc, rcGrid;
        Grid()->GetCellScreenRect(&rc, CTarvolenView::COLUMN_TRANSLATION, row);
        Grid()->GetWindowRect(&rcGrid);
        rc.left = rcGrid.left;
        rc.right = rcGrid.right;
        return rc;
    };
    CRect rcDialog, rcOverlap;
    // Over "File open" (row 2), which a search down from the first row reaches.
    CRect rcTarget = rowRect(2);
    pDialog->SetWindowPos(NULL, rcTarget.left + 20, rcTarget.top - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, 0);
    ASSERT_TRUE(View()->FindNext(TRUE));
    ASSERT_EQ(2, Grid()->GetCurrentRow());
    pDialog->GetWindowRect(&rcDialog);
    EXPECT_FALSE(rcOverlap.IntersectRect(&rcDialog, &rcTarget)) << "the dialog still covers the found row";
    EXPECT_EQ(rcTarget.left + 20, rcDialog.left) << "it moves up or down only";
    // Away from the next match, it stays.
    CRect rcBefore = rcDialog;
    ASSERT_TRUE(View()->FindNext(TRUE));
    ASSERT_EQ(3, Grid()->GetCurrentRow());
    CRect rcNext = rowRect(3);
    if (!rcOverlap.IntersectRect(&rcBefore, &rcNext)) {
        pDialog->GetWindowRect(&rcDialog);
        EXPECT_EQ(rcBefore, rcDialog);
    }
    pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace
