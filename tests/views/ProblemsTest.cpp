// Tests of the problems in the program: the marks and tooltips of the row numbers, the Problems pane and its
// tab, the keys that move to the next problem or untranslated entry, and the filter of what is shown.
#include "ProgramFixture.h"

#include <commctrl.h>

#include "GridTestSupport.h"
#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"
#include "dictionary/CDictionary.h"
#include "tablegrid/TTableGrid.h"
#include "views/CEntryChangedHint.h"
#include "views/CProblemMarks.h"

namespace {

// Sorted as written: rows 1 to 5.
const std::vector<std::string> kFive = {"Apple|Pomme", "Banana|", "Cherry %d|Cerise", "Date|Datte datte datte datte",
                                        "Elder %s|Sureau"};

class ProblemsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        m_path = WriteDictionary("fr.dic", kFive);
        ASSERT_TRUE(Start(m_path));
        ASSERT_TRUE(View()->GetProblemIndex()->IsBuilt());
    }
    std::string MessagePane() { return static_cast<LPCSTR>(Frame()->GetMessageText()); }
    BOOL Commit(int row, const char* text)
    {
        TGridChange change = {};
        change.column = CTarvolenView::COLUMN_TRANSLATION;
        change.row = row;
        change.value.psz = text;
        return View()->SendMessage(TGN_SETDATA, TABLEVIEW_GRID_ID, reinterpret_cast<LPARAM>(&change)) != 0;
    }
    int Number(int row)
    {
        const int* pNumber = static_cast<const int*>(View()->GetCellData(row, CTarvolenView::COLUMN_NUMBER));
        return pNumber != NULL ? *pNumber : -1;
    }
    std::string ToolTip(int row)
    {
        LPCSTR psz = reinterpret_cast<LPCSTR>(
            View()->SendMessage(TGN_GETTOOLTIP, TABLEVIEW_GRID_ID, TG_ADDRESS(CTarvolenView::COLUMN_NUMBER, row)));
        return psz != NULL ? psz : "(none)";
    }
    // The row-number cell's colour as the grid paints it, left of the digits.
    COLORREF MarkPixel(int row)
    {
        CRect rcWindow, rcCell;
        Grid()->GetWindowRect(&rcWindow);
        Grid()->GetCellScreenRect(&rcCell, CTarvolenView::COLUMN_NUMBER, row);
        TBitmap bitmap(rcWindow.Width(), rcWindow.Height(), RGB(1, 2, 3));
        PaintWindow(*Grid(), bitmap);
        return bitmap.Pixel(rcCell.left - rcWindow.left + 3, (rcCell.top + rcCell.bottom) / 2 - rcWindow.top);
    }
    std::string TabLabel(int nTab)
    {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        View()->GetTabStrip()->SendMessage(TCM_GETITEMA, nTab, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    CProblemsPane* Pane() { return View()->GetProblemsPane(); }
    TTableGrid* PaneGrid() { return Pane()->GetGrid(); }
    // The Problems pane's rows as its table asks for them: "row|severity|code|message|source|translation".
    std::vector<std::string> PaneRows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < PaneGrid()->GetRowCount(); i++) {
            std::string row;
            for (int c = 0; c < CProblemsPane::COLUMN_COUNT; c++) {
                LPCSTR psz = reinterpret_cast<LPCSTR>(
                    Pane()->SendMessage(TGN_GETDATA, CProblemsPane::GRID_ID, TG_ADDRESS(c, i)));
                row += (c > 0 ? "|" : "") + std::string(psz != NULL ? psz : "(none)");
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The centre of the part on screen of a cell of the pane's table, in the table's client coordinates.
    CPoint PaneCellCentre(int nRow, int nColumn)
    {
        CRect rcCell, rcClient;
        PaneGrid()->GetCellScreenRect(&rcCell, nColumn, nRow);
        PaneGrid()->ScreenToClient(&rcCell);
        PaneGrid()->GetClientRect(&rcClient);
        rcCell.IntersectRect(&rcCell, &rcClient);
        return rcCell.CenterPoint();
    }
    // Whether the table will paint the cell again (it lies in the table's update region).
    BOOL PaneCellInvalid(int nRow, int nColumn)
    {
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(PaneGrid()->m_hWnd, hRgn, FALSE);
        CPoint pt = PaneCellCentre(nRow, nColumn);
        BOOL bIn = ::PtInRegion(hRgn, pt.x, pt.y);
        ::DeleteObject(hRgn);
        return bIn;
    }
    // A translation changed by the document (as Undo or a merge change it), the views told.
    void ChangeTranslation(int nRow, const char* pszText)
    {
        const int nEntry = Doc()->m_dictionary.GetEntryAtRow(nRow);
        Doc()->m_dictionary.SetTranslation(nEntry, pszText);
        CEntryChangedHint hint(nEntry);
        Doc()->UpdateAllViews(NULL, HINT_ENTRY_CHANGED, &hint);
    }
    int CurrentColumn()
    {
        TCellState state;
        Grid()->GetState(&state);
        return Grid()->DataToTable(state.CurrentColumn);
    }
    BOOL PaneShown() { return (View()->GetProblemsPane()->GetStyle() & WS_VISIBLE) != 0; }
    BOOL GridShown() { return (Grid()->GetStyle() & WS_VISIBLE) != 0; }
    BOOL EditorOpen()
    {
        CWnd* pEditor = Grid()->GetCurrentEditor();
        return pEditor != NULL && pEditor->m_hWnd != NULL && (pEditor->GetStyle() & WS_VISIBLE) != 0;
    }

    std::string m_path;
};

const std::string kCherry = "3|error|format|translation lacks %d|Cherry %d|Cerise";
const std::string kDate = "4|warning|length|translation has 23 characters, more than twice the 4 of the source|Date|"
                          "Datte datte datte datte";
const std::string kElder = "5|error|format|translation lacks %s|Elder %s|Sureau";

// Each row's state, read once from the pixels of its row number and from its tooltip, at the default and
// at a large table font.
TEST_F(ProblemsTest, EachRowsMarkAndTooltipShowItsState)
{
    static const struct {
        int row;
        CProblemMarks::Mark mark;
        const char* tooltip;
    } rows[] = {
        {0, CProblemMarks::MARK_FINE, "No problems"},
        {1, CProblemMarks::MARK_UNTRANSLATED, "Untranslated"},
        {2, CProblemMarks::MARK_ERROR, "Error (format): translation lacks %d"},
        {3, CProblemMarks::MARK_WARNING, "Warning (length): translation has 23 characters, more than twice the 4 of the source"},
        {4, CProblemMarks::MARK_ERROR, "Error (format): translation lacks %s"},
    };
    for (int nHeight : {0, -40}) {
        if (nHeight != 0) {
            LOGFONTA chosen = {};
            chosen.lfHeight = nHeight;
            lstrcpyA(chosen.lfFaceName, "Tahoma");
            CScopedModalHandler answers([&chosen](CModalRequest& req) -> INT_PTR {
                *static_cast<LOGFONTA*>(req.pData) = chosen;
                return IDOK;
            });
            Command(ID_VIEW_FONT);
        }
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << "row " << r.row << ", font height " << nHeight);
            EXPECT_EQ(r.row + 1, Number(r.row));
            EXPECT_COLOR(CProblemMarks::ColorOf(r.mark), MarkPixel(r.row));
            EXPECT_EQ(r.tooltip, ToolTip(r.row));
        }
    }
    // Four marks, four colours; the data cells and the Properties pane ask for none.
    EXPECT_NE(CProblemMarks::ColorOf(CProblemMarks::MARK_FINE), CProblemMarks::ColorOf(CProblemMarks::MARK_WARNING));
    EXPECT_NE(CProblemMarks::ColorOf(CProblemMarks::MARK_ERROR), CProblemMarks::ColorOf(CProblemMarks::MARK_UNTRANSLATED));
    EXPECT_EQ(0, View()->SendMessage(TGN_GETTOOLTIP, TABLEVIEW_GRID_ID, TG_ADDRESS(CTarvolenView::COLUMN_SOURCE, 2)));
    Command(ID_VIEW_SWITCHPANE);
    EXPECT_EQ("(none)", ToolTip(0));
}

// Marks follow a commit, the filter (which keeps the numbers of the full list) and a merge.
TEST_F(ProblemsTest, MarksAndNumbersFollowCommitsTheFilterAndAMerge)
{
    ASSERT_TRUE(Commit(2, "Cerise %d"));
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_FINE), MarkPixel(2));
    ASSERT_TRUE(Commit(0, "Pomme %d"));
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_ERROR), MarkPixel(0));
    Command(ID_VIEW_NONTRANSLATED);
    ASSERT_EQ(1, Grid()->GetRowCount());
    EXPECT_EQ(2, Number(0));   // Banana keeps the number of its row in the full list
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_UNTRANSLATED), MarkPixel(0));
    // Translated under the filter, with an error: its row stays, marked, named by that number.
    ASSERT_TRUE(Commit(0, "Banane\\n"));
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_ERROR), MarkPixel(0));
    // What used to go wrong: under the filter the message named the filtered row ("Row 1").
    EXPECT_EQ("Row 2 \"Banana\": 0 \\n in the source, 1 in the translation", MessagePane());
    Command(ID_VIEW_NONTRANSLATED);
    std::string other = WriteDictionary("other.dic", {"Abc|", "Apple|Pomme"});
    {
        CScopedModalHandler answers([&other](CModalRequest& req) -> INT_PTR {
            req.strPath = other.c_str();
            return IDOK;
        });
        Command(ID_FILE_GETNEWWORDS);
    }
    ASSERT_TRUE(View()->GetProblemIndex()->IsBuilt());
    ASSERT_EQ(6, Grid()->GetRowCount());
    EXPECT_EQ("Abc", Cell(0, CTarvolenView::COLUMN_SOURCE));
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_UNTRANSLATED), MarkPixel(0));
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_ERROR), MarkPixel(1));   // Apple, still "Pomme %d"
    EXPECT_EQ(6, Number(5));
}

// The Problems pane lists every finding in row order, the count in its tab; it follows a commit, stays
// shown across a merge, and F8 and F5 go back to the Dictionary pane.
TEST_F(ProblemsTest, TheProblemsPaneListsEveryFindingAndFollowsChanges)
{
    EXPECT_EQ("Problems (3)", TabLabel(CTarvolenView::PANE_PROBLEMS));
    Command(ID_VIEW_PROBLEMS);
    EXPECT_EQ(CTarvolenView::PANE_PROBLEMS, View()->GetPane());
    EXPECT_EQ(CTarvolenView::PANE_PROBLEMS, View()->GetTabStrip()->GetCurSel());
    EXPECT_TRUE(PaneShown());
    EXPECT_FALSE(GridShown());
    EXPECT_EQ(1, CheckOf(ID_VIEW_PROBLEMS));
    EXPECT_EQ((std::vector<std::string>{kCherry, kDate, kElder}), PaneRows());

    // A commit (made in the Dictionary pane) is in the list when it comes back.
    Command(ID_VIEW_SWITCHPANE);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_TRUE(GridShown());
    ASSERT_TRUE(Commit(0, "Pomme\\n"));
    EXPECT_EQ("Problems (4)", TabLabel(CTarvolenView::PANE_PROBLEMS));
    Command(ID_VIEW_PROBLEMS);
    EXPECT_EQ((std::vector<std::string>{"1|error|newline|0 \\n in the source, 1 in the translation|Apple|Pomme\\n",
                                        kCherry, kDate, kElder}),
              PaneRows());

    // A merge while the pane is shown: it stays, with the rows numbered anew.
    std::string other = WriteDictionary("other.dic", {"Aardvark|", "Banana|Banane %d"});
    {
        CScopedModalHandler answers([&other](CModalRequest& req) -> INT_PTR {
            req.strPath = other.c_str();
            return IDOK;
        });
        Command(ID_FILE_GETNEWWORDS);
    }
    EXPECT_EQ(CTarvolenView::PANE_PROBLEMS, View()->GetPane());
    EXPECT_TRUE(PaneShown());
    EXPECT_EQ("Problems (4)", TabLabel(CTarvolenView::PANE_PROBLEMS));
    EXPECT_EQ("2|error|newline|0 \\n in the source, 1 in the translation|Apple|Pomme\\n", PaneRows()[0]);
    EXPECT_EQ("6|error|format|translation lacks %s|Elder %s|Sureau", PaneRows()[3]);

    // F8 from the pane shows the Dictionary pane filtered; the list keeps the numbers of the full list.
    Command(ID_VIEW_NONTRANSLATED);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_TRUE(GridShown());
    EXPECT_FALSE(PaneShown());
    Command(ID_VIEW_PROBLEMS);
    EXPECT_EQ("2|error|newline|0 \\n in the source, 1 in the translation|Apple|Pomme\\n", PaneRows()[0]);
    EXPECT_EQ(4u, PaneRows().size());
}

// Enter on a finding goes to its entry's translation with the editor open; the filter is left when it
// hides the entry.
TEST_F(ProblemsTest, EnterOnAFindingOpensItsEntry)
{
    Command(ID_VIEW_PROBLEMS);
    EXPECT_EQ(::GetFocus(), PaneGrid()->m_hWnd);
    ASSERT_TRUE(Pane()->SelectItem(1));
    ::SendMessageA(PaneGrid()->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_TRUE(GridShown());
    EXPECT_EQ(3, Grid()->GetCurrentRow());   // Date
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ("Datte datte datte datte", Cell(Grid()->GetCurrentRow(), CTarvolenView::COLUMN_TRANSLATION));

    Command(ID_VIEW_NONTRANSLATED);
    ASSERT_EQ(1, Grid()->GetRowCount());
    Command(ID_VIEW_PROBLEMS);
    EXPECT_TRUE(View()->GetProblemsPane()->OpenItem(2));   // Elder, hidden by the filter
    EXPECT_EQ(0, CheckOf(ID_VIEW_NONTRANSLATED));
    EXPECT_EQ(5, Grid()->GetRowCount());
    EXPECT_EQ(4, Grid()->GetCurrentRow());
    EXPECT_EQ(CTarvolenView::COLUMN_TRANSLATION, CurrentColumn());
    EXPECT_FALSE(View()->GetProblemsPane()->OpenItem(3));   // no such finding

    // A double-click on a finding's cell opens its entry too (on screen, where the table takes clicks).
    Frame()->ShowWindow(SW_SHOWNA);
    Command(ID_VIEW_PROBLEMS);
    Frame()->UpdateWindow();
    const CPoint pt = PaneCellCentre(0, CProblemsPane::COLUMN_MESSAGE);
    ::SendMessageA(PaneGrid()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(PaneGrid()->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(PaneGrid()->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(PaneGrid()->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_EQ(2, Grid()->GetCurrentRow());   // Cherry
    EXPECT_TRUE(EditorOpen());
}

// Changes while the pane is shown: the table takes the new number of findings, its rows show the findings
// they stand for, and only the rows from the changed finding down are painted again. The table is read-only.
TEST_F(ProblemsTest, ThePaneFollowsChangesWhileItIsShown)
{
    Frame()->ShowWindow(SW_SHOWNA);   // a hidden window has nothing to paint again
    Command(ID_VIEW_PROBLEMS);
    ASSERT_EQ((std::vector<std::string>{kCherry, kDate, kElder}), PaneRows());
    Frame()->UpdateWindow();
    for (int c = 0; c < CProblemsPane::COLUMN_COUNT; c++)
        EXPECT_EQ(TGE_READONLY, Pane()->SendMessage(TGN_GETEDITKIND, CProblemsPane::GRID_ID, TG_ADDRESS(c, 0)));

    ChangeTranslation(3, "Datte");   // Date is fine now: one finding less, from the second on
    EXPECT_EQ(CTarvolenView::PANE_PROBLEMS, View()->GetPane());
    EXPECT_EQ("Problems (2)", TabLabel(CTarvolenView::PANE_PROBLEMS));
    EXPECT_EQ((std::vector<std::string>{kCherry, kElder}), PaneRows());
    EXPECT_FALSE(PaneCellInvalid(0, CProblemsPane::COLUMN_MESSAGE));
    EXPECT_TRUE(PaneCellInvalid(1, CProblemsPane::COLUMN_MESSAGE));
    PaneGrid()->UpdateWindow();

    ChangeTranslation(1, "Banane %d");   // a finding comes in before the others
    EXPECT_EQ((std::vector<std::string>{"2|error|format|translation has an extra %d|Banana|Banane %d", kCherry, kElder}),
              PaneRows());
    EXPECT_TRUE(PaneCellInvalid(0, CProblemsPane::COLUMN_SOURCE));
    EXPECT_TRUE(PaneCellInvalid(2, CProblemsPane::COLUMN_SOURCE));

    // The last finding selected goes: the selection stays inside the table.
    ASSERT_TRUE(Pane()->SelectItem(2));
    ChangeTranslation(4, "Sureau %s");
    EXPECT_EQ(2, PaneGrid()->GetRowCount());
    EXPECT_EQ(1, Pane()->GetSelectedItem());
    ChangeTranslation(1, "Banane");
    ChangeTranslation(2, "Cerise %d");
    EXPECT_EQ(0, PaneGrid()->GetRowCount());
    EXPECT_EQ(-1, Pane()->GetSelectedItem());
    EXPECT_FALSE(Pane()->OpenItem(0));
    ChangeTranslation(2, "Cerise");
    EXPECT_EQ((std::vector<std::string>{kCherry}), PaneRows());
}

// The four keys from a row, with wrapping at both ends, and what they say.
TEST_F(ProblemsTest, TheKeysMoveToTheNextProblemOrUntranslatedEntryAndWrap)
{
    static const struct {
        int from;
        UINT command;
        int to;
        const char* message;
    } moves[] = {
        {0, ID_VIEW_NEXTPROBLEM, 2, "Row 3 \"Cherry %d\": translation lacks %d"},
        {2, ID_VIEW_NEXTPROBLEM, 3, "Row 4 \"Date\": warning: translation has 23 characters, more than twice the 4 of the source"},
        {4, ID_VIEW_NEXTPROBLEM, 2, "Wrapped to the first entry"},
        {4, ID_VIEW_PREVPROBLEM, 3, NULL},
        {1, ID_VIEW_PREVPROBLEM, 4, "Wrapped to the last entry"},
        {0, ID_VIEW_NEXTUNTRANSLATED, 1, "Ready"},
        {1, ID_VIEW_NEXTUNTRANSLATED, 1, "Wrapped to the first entry"},   // the only one
        {3, ID_VIEW_PREVUNTRANSLATED, 1, "Ready"},
        {0, ID_VIEW_PREVUNTRANSLATED, 1, "Wrapped to the last entry"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "from row " << m.from << ", command " << m.command);
        Grid()->GoToCell(CTarvolenView::COLUMN_SOURCE, m.from);
        Command(m.command);
        EXPECT_EQ(m.to, Grid()->GetCurrentRow());
        EXPECT_EQ(CTarvolenView::COLUMN_TRANSLATION, CurrentColumn());
        if (m.message != NULL)
        {
            EXPECT_EQ(m.message, MessagePane());
        }
    }
    // From the Problems pane a key goes to the Dictionary pane.
    Command(ID_VIEW_PROBLEMS);
    Command(ID_VIEW_NEXTPROBLEM);
    EXPECT_EQ(CTarvolenView::PANE_DICTIONARY, View()->GetPane());
    EXPECT_EQ(2, Grid()->GetCurrentRow());

    // None left: they say so and stay.
    Commit(1, "Banane");
    Commit(2, "Cerise %d");
    Commit(3, "Datte");
    Commit(4, "Sureau %s");
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 2);
    for (UINT nCommand : {ID_VIEW_NEXTPROBLEM, ID_VIEW_PREVPROBLEM}) {
        Command(nCommand);
        EXPECT_EQ("No problems", MessagePane());
        EXPECT_EQ(2, Grid()->GetCurrentRow());
    }
    for (UINT nCommand : {ID_VIEW_NEXTUNTRANSLATED, ID_VIEW_PREVUNTRANSLATED}) {
        Command(nCommand);
        EXPECT_EQ("No untranslated entries", MessagePane());
        EXPECT_EQ(2, Grid()->GetCurrentRow());
    }
    EXPECT_EQ("Problems (0)", TabLabel(CTarvolenView::PANE_PROBLEMS));
}

// Errors only, or errors and the warnings chosen: the marks, the list, the keys and the tab follow, and
// the choice is kept in the profile by the rules' codes.
TEST_F(ProblemsTest, TheFilterChoosesWhatIsMarkedListedAndReached)
{
    // One menu item per warning rule of the rule table.
    HMENU hPopup = NULL;
    HMENU hMenu = ::GetMenu(Frame()->m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(hMenu) && hPopup == NULL; i++) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        for (int j = 0; j < ::GetMenuItemCount(hSub); j++)
            if (::GetSubMenu(hSub, j) != NULL && ::GetMenuItemID(::GetSubMenu(hSub, j), 0) == ID_PROBLEMS_ERRORSONLY)
                hPopup = ::GetSubMenu(hSub, j);
    }
    ASSERT_NE(static_cast<HMENU>(NULL), hPopup);
    int nWarningRules = 0, nLengthItem = -1;
    for (int i = 0; i < CHECK_RULE_COUNT; i++) {
        const CCheckRuleInfo& rule = CTranslationCheck::GetRule(static_cast<CheckRule>(i));
        if (rule.nSeverity != CHECK_WARNING || !(CProblemIndex::entryRules & (1u << i)))
            continue;
        char text[64] = "";
        ::GetMenuStringA(hPopup, ID_PROBLEMS_RULE_FIRST + nWarningRules, text, sizeof(text), MF_BYCOMMAND);
        EXPECT_EQ(std::string(rule.lpszCode) + " warnings", text);
        if (i == CHECK_LENGTH)
            nLengthItem = nWarningRules;
        nWarningRules++;
    }
    EXPECT_EQ(3 + nWarningRules, ::GetMenuItemCount(hPopup));
    ASSERT_GE(nLengthItem, 0);
    EXPECT_EQ(1, CheckOf(ID_PROBLEMS_WARNINGS));
    EXPECT_EQ(1, CheckOf(ID_PROBLEMS_RULE_FIRST + nLengthItem));

    Command(ID_PROBLEMS_RULE_FIRST + nLengthItem);   // length warnings off
    EXPECT_EQ(0, CheckOf(ID_PROBLEMS_RULE_FIRST + nLengthItem));
    EXPECT_EQ("Problems (2)", TabLabel(CTarvolenView::PANE_PROBLEMS));
    EXPECT_COLOR(CProblemMarks::ColorOf(CProblemMarks::MARK_FINE), MarkPixel(3));
    EXPECT_EQ("No problems", ToolTip(3));
    Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, 2);
    Command(ID_VIEW_NEXTPROBLEM);
    EXPECT_EQ(4, Grid()->GetCurrentRow());   // past Date
    EXPECT_EQ("length", std::string(static_cast<LPCSTR>(g_testApp.GetProfileString("Problems", "Hidden warnings", ""))));

    Command(ID_PROBLEMS_RULE_FIRST + nLengthItem);   // on again
    Command(ID_PROBLEMS_ERRORSONLY);
    EXPECT_EQ(1, CheckOf(ID_PROBLEMS_ERRORSONLY));
    EXPECT_FALSE(IsEnabled(ID_PROBLEMS_RULE_FIRST + nLengthItem));
    EXPECT_EQ("Problems (2)", TabLabel(CTarvolenView::PANE_PROBLEMS));
    Command(ID_VIEW_PROBLEMS);
    EXPECT_EQ((std::vector<std::string>{kCherry, kElder}), PaneRows());
    EXPECT_EQ(0u, g_testApp.GetProfileInt("Problems", "Warnings", 1));
    // A commit names its warnings only when they are shown.
    Command(ID_VIEW_SWITCHPANE);
    Commit(0, "Pomme pomme pomme pomme %d");
    EXPECT_EQ("Row 1 \"Apple\": translation has an extra %d", MessagePane());
    Command(ID_PROBLEMS_WARNINGS);
    EXPECT_EQ("Problems (5)", TabLabel(CTarvolenView::PANE_PROBLEMS));
}

} // namespace
