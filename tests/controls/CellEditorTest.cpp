// Tests of the in-place editor: TCellEdit over a real grid with a recording owner (attaching, moving, committing, key hand-over, masks, focus).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GridTestSupport.h"
#include "controls/TCellEdit.h"

namespace {

typedef ExpectedMessage X;
const int kPos = X::WParam | X::LParam;

int g_nBeeps = 0;
void CountBeep(DWORD, DWORD)
{
    ++g_nBeeps;
}

// A grid that records the editor's reports (0x621 .. 0x629) and can answer them with -2.
class TEditorCell : public TTestCell
{
public:
    struct Report {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Report> Reports;
    std::map<std::pair<UINT, WPARAM>, LRESULT> Answers;   // (message, wParam) -> answer

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= TCLM_EDITERRSPACE && message <= TCLM_EDITMOUSE) {
            Reports.push_back({message, wParam, lParam});
            std::map<std::pair<UINT, WPARAM>, LRESULT>::const_iterator found = Answers.find({message, wParam});
            if (found != Answers.end())
                return found->second;
        }
        return TTestCell::WindowProc(message, wParam, lParam);
    }
    int CountReports(UINT message) const
    {
        int n = 0;
        for (const Report& r : Reports)
            n += r.message == message ? 1 : 0;
        return n;
    }
};

// An owner's editor window: records the grid's editor messages and answers TCEM_COMMIT as told.
class TOwnerEditor : public CWnd
{
public:
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> Received;
    LRESULT CommitAnswer = 0;

    BOOL CreateIn(CWnd* pParent)
    {
        return Create("STATIC", NULL, WS_CHILD, CRect(0, 0, 10, 10), pParent, 77);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= TCEM_BEGIN && message <= TCEM_SETMASK) {
            Received.push_back({message, {wParam, lParam}});
            return message == TCEM_COMMIT ? CommitAnswer : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Five columns of 100 pixels (column 3 centred), 100 rows of 20, a 250 x 210 client area: columns
// 0..2 and rows 0..10 are visible at the start. Cell texts are "r<row>c<col>" unless committed.
class CellEditor : public testing::Test
{
protected:
    TRecordingOwner owner;
    TEditorCell grid;
    std::map<std::pair<int, int>, std::string> texts;   // (col, row) -> a text given by a test

    static void SetUpTestSuite() { TCell::SetEditorClass(RUNTIME_CLASS(TCellEdit)); }
    static void TearDownTestSuite() { TCell::SetEditorClass(NULL); }

    void SetUp() override
    {
        g_nBeeps = 0;
        m_pfnOldBeep = CMaskEdit::SetBeepProc(CountBeep);
        CMaskEdit().SetOverwriteMode(FALSE);
        ASSERT_TRUE(owner.CreateOwner(600, 400));
        owner.RecordQueries = FALSE;
        owner.CellText = [this](int col, int row) {
            std::map<std::pair<int, int>, std::string>::const_iterator found = texts.find({col, row});
            return found != texts.end() ? found->second : "r" + std::to_string(row) + "c" + std::to_string(col);
        };
        Make(0);
    }
    void TearDown() override
    {
        owner.ShowWindow(SW_HIDE);
        CMaskEdit::SetBeepProc(m_pfnOldBeep);
    }

    void Make(DWORD dwExtraStyle)
    {
        ASSERT_TRUE(CreateGrid(grid, owner, WS_VISIBLE | TCLS_EDITABLE | dwExtraStyle, 250, 210));
        std::vector<TCellColumn> columns(5, MakeColumn("Col", 100));
        columns[3].TextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_CENTER;
        ASSERT_TRUE(grid.InsertColumns(-1, columns.data(), 5));
        ASSERT_TRUE(grid.SetRowHeight(-1, 20));
        grid.AddRows(100);
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.UpdateWindow();
        grid.SetFocus();
        owner.Flush();
        grid.Reports.clear();
    }

    // Moves without asking anything of the editor text (the text is not modified).
    void Start(int col, int row)
    {
        grid.SendMessage(TCLM_GOTOCELL, col, row);
        ASSERT_EQ(col, grid.State.CurrentColumn);
        ASSERT_EQ(row, grid.State.CurrentRow);
        owner.Flush();
        grid.Reports.clear();
    }

    CWnd* Editor() { return grid.ActiveEditor; }
    HWND EditorHwnd() { return grid.ActiveEditor != NULL ? grid.ActiveEditor->m_hWnd : NULL; }

    std::string EditorText()
    {
        CString text;
        if (Editor() != NULL)
            Editor()->GetWindowText(text);
        return std::string(text);
    }
    BOOL Modified() { return Editor() != NULL && Editor()->SendMessage(EM_GETMODIFY) != 0; }
    int Caret()
    {
        DWORD dwStart = 0, dwEnd = 0;
        Editor()->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        return static_cast<int>(dwStart);
    }
    void SetCaret(int start, int end = -2)
    {
        Editor()->SendMessage(EM_SETSEL, start, end == -2 ? start : end);
    }

    // A key as the focused editor receives it: key-down, its character (0: none), key-up.
    void Press(UINT nKey, UINT nChar = 0)
    {
        HWND hEditor = ::GetFocus();
        ::SendMessageA(hEditor, WM_KEYDOWN, nKey, 1);
        if (nChar != 0)
            ::SendMessageA(hEditor, WM_CHAR, nChar, 1);
        ::SendMessageA(hEditor, WM_KEYUP, nKey, 0xC0000001);
    }
    void Type(const char* pszText)
    {
        for (const char* p = pszText; *p != '\0'; ++p)
            Press(LOBYTE(::VkKeyScanA(*p)), static_cast<unsigned char>(*p));
    }

    // The editor's rectangle in the grid's client coordinates.
    CRect EditorRect()
    {
        CRect rc;
        Editor()->GetWindowRect(&rc);
        grid.ScreenToClient(&rc);
        return rc;
    }
    // The text rectangle of the current cell in client coordinates.
    CRect CurrentTextRect()
    {
        CRect rc;
        grid.GetCellTextRect(grid.State.CurrentColumn, grid.State.CurrentRow, &rc);
        rc.OffsetRect(-grid.State.ScrollX, -grid.State.ScrollY);
        return rc;
    }
    // Own editor windows that are visible.
    int VisibleEditors()
    {
        int n = 0;
        for (const std::unique_ptr<CWnd>& editor : grid.Editors)
            n += ::IsWindowVisible(editor->m_hWnd) ? 1 : 0;
        return n;
    }

    // What holds after every action on an editable grid: an editable current cell has the editor
    // of its alignment standing over its text rectangle, filled, with the focus; any other cell has
    // none, and the grid keeps the focus.
    testing::AssertionResult EditorInvariants()
    {
        int col = grid.State.CurrentColumn, row = grid.State.CurrentRow;
        const TCellColumn* pColumn = grid.GetColumn(col);
        BOOL bEditable = pColumn != NULL && !grid.IsCellReadOnly(col, row) && !pColumn->NoEditor;
        if (!bEditable) {
            if (grid.ActiveEditor != NULL)
                return testing::AssertionFailure() << "an editor on the read-only cell (" << col << "," << row << ")";
            if (VisibleEditors() != 0)
                return testing::AssertionFailure() << VisibleEditors() << " editors shown over a read-only cell";
            if (::GetFocus() != grid.m_hWnd)
                return testing::AssertionFailure() << "the grid lost the focus";
            return testing::AssertionSuccess();
        }
        if (grid.ActiveEditor != grid.GetDefaultEditor(col, row))
            return testing::AssertionFailure() << "not the editor of the column's alignment at (" << col << "," << row << ")";
        if (!::IsWindowVisible(EditorHwnd()) || VisibleEditors() != 1)
            return testing::AssertionFailure() << VisibleEditors() << " editors shown; the active one visible: "
                                               << ::IsWindowVisible(EditorHwnd());
        if (EditorRect() != CurrentTextRect())
            return testing::AssertionFailure() << "editor at " << EditorRect().left << "," << EditorRect().top << ","
                                               << EditorRect().right << "," << EditorRect().bottom << " over the text rectangle "
                                               << CurrentTextRect().left << "," << CurrentTextRect().top << ","
                                               << CurrentTextRect().right << "," << CurrentTextRect().bottom;
        if (::GetFocus() != EditorHwnd())
            return testing::AssertionFailure() << "the editor does not have the focus";
        return testing::AssertionSuccess();
    }

    CMaskEdit::BeepProc m_pfnOldBeep = NULL;
};

#define EXPECT_EDITOR_INVARIANTS() EXPECT_TRUE(EditorInvariants())

// ---- Following the cursor ----

// The pixels of the whole grid window as it shows them.
std::vector<COLORREF> Shown(CWnd& wnd)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    TBitmap bitmap(rc.Width(), rc.Height());
    HDC hDC = ::GetWindowDC(wnd.m_hWnd);
    ::BitBlt(bitmap.DC().m_hDC, 0, 0, rc.Width(), rc.Height(), hDC, 0, 0, SRCCOPY);
    ::ReleaseDC(wnd.m_hWnd, hDC);
    ::GdiFlush();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x)
            pixels.push_back(bitmap.Pixel(x, y));
    return pixels;
}

// How many pixels of what the grid shows differ from what it shows after a repaint of everything.
int DifferentFromARepaint(CWnd& grid)
{
    std::vector<COLORREF> shown = Shown(grid);
    grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<COLORREF> repainted = Shown(grid);
    if (repainted.size() != shown.size())
        return -1;
    int nDifferent = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        nDifferent += shown[i] != repainted[i] ? 1 : 0;
    return nDifferent;
}

// A move within the page keeps the editor shown and moves it to the next cell: what the grid
// shows afterwards is what a repaint of everything shows, with no editor left on the old cell.
TEST_F(CellEditor, AMoveWithinThePageLeavesNothingBehind)
{
    grid.SetRowReadOnly(4, 1);
    Start(1, 2);
    PumpMessages();
    struct {
        int row;          // reached by Down
        int editors;      // shown there
    } steps[] = {{3, 1}, {4, 0}, {5, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        Press(VK_DOWN);
        PumpMessages();
        ASSERT_EQ(step.row, grid.State.CurrentRow);
        ASSERT_EQ(0, grid.State.ScrollY);
        EXPECT_EDITOR_INVARIANTS();
        EXPECT_EQ(step.editors, VisibleEditors());
        if (step.editors == 1) {
            EXPECT_EQ("r" + std::to_string(step.row) + "c1", EditorText());
            // The caret stands in the moved editor, shown.
            GUITHREADINFO info;
            memset(&info, 0, sizeof(info));
            info.cbSize = sizeof(info);
            ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &info));
            EXPECT_EQ(EditorHwnd(), info.hwndCaret);
            EXPECT_GT(info.rcCaret.bottom - info.rcCaret.top, 0);
            EXPECT_NE(0u, info.flags & GUI_CARETBLINKING);
        }
        if (EditorHwnd() != NULL)
            ::HideCaret(EditorHwnd());   // the blinking caret is no part of the comparison
        EXPECT_EQ(0, DifferentFromARepaint(grid));
        if (EditorHwnd() != NULL)
            ::ShowCaret(EditorHwnd());
    }
}

// A layout (a column made wider) places the shown editor again without hiding it first; the grid
// then shows what a repaint of everything shows.
TEST_F(CellEditor, ALayoutPlacesTheShownEditorAgain)
{
    Start(1, 2);
    PumpMessages();
    for (int nWidth : {130, 70}) {
        SCOPED_TRACE(nWidth);
        grid.SetColumnWidth(0, nWidth);
        PumpMessages();
        EXPECT_EDITOR_INVARIANTS();
        EXPECT_EQ("r2c1", EditorText());
        ::HideCaret(EditorHwnd());
        EXPECT_EQ(0, DifferentFromARepaint(grid));
        ::ShowCaret(EditorHwnd());
    }
}

TEST_F(CellEditor, TheEditorFollowsTheCursor)
{
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ("r0c0", EditorText());
    EXPECT_EQ(1, grid.State.Focus);
    struct Move {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int col, row;
    };
    static const Move moves[] = {
        {TCLM_MOVEDOWN, 1, 0, 0, 1},     {TCLM_MOVERIGHT, 1, 0, 1, 1},   {TCLM_GOTOCELL, 4, 50, 4, 50},
        {TCLM_FIRSTROW, 0, 0, 4, 0},     {TCLM_FIRSTCOLUMN, 0, 0, 0, 0},  {TCLM_LASTROW, 0, 0, 0, 99},
        {TCLM_SETCURRENTCELL, 1, 98, 1, 98},
    };
    for (const Move& m : moves) {
        grid.SendMessage(m.message, m.wParam, m.lParam);
        ASSERT_EQ(m.col, grid.State.CurrentColumn) << GridMessageName(m.message, 0);
        ASSERT_EQ(m.row, grid.State.CurrentRow) << GridMessageName(m.message, 0);
        EXPECT_EDITOR_INVARIANTS() << GridMessageName(m.message, 0);
        EXPECT_EQ("r" + std::to_string(m.row) + "c" + std::to_string(m.col), EditorText());
        EXPECT_FALSE(Modified());
    }
    // Scrolling alone keeps the editor over its cell, even out of view.
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETSCROLLY, 1700, 0));
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ("r98c1", EditorText());
}

TEST_F(CellEditor, AVerticalMoveKeepsTheCaretColumn)
{
    Start(1, 5);
    SetCaret(2);
    Press(VK_DOWN);
    EXPECT_EQ(6, grid.State.CurrentRow);
    EXPECT_EQ("r6c1", EditorText());
    EXPECT_EQ(2, Caret());
    Press(VK_UP);
    Press(VK_UP);
    EXPECT_EQ(4, grid.State.CurrentRow);
    EXPECT_EQ(2, Caret());
    // The grid keeps it as well when it is moved by a command, and past the end of a shorter text
    // the caret stops at that end.
    SetCaret(3);
    grid.SendMessage(TCLM_GOTOCELL, 1, 20);
    EXPECT_EQ(3, Caret());
    texts[{1, 21}] = "ab";
    grid.SendMessage(TCLM_MOVEDOWN, 1);
    EXPECT_EQ(2, Caret());
    // A move to another column starts the new text with the caret at its start.
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    EXPECT_EQ(0, Caret());
    EXPECT_EDITOR_INVARIANTS();
}

// ---- Committing ----

TEST_F(CellEditor, MovingCommitsAModifiedTextAndAsksNothingForAnUnmodifiedOne)
{
    Start(1, 5);
    Press(VK_DOWN);   // not modified: the owner is only asked whether the cursor may move
    static const ExpectedMessage unmodified[] = {{TCLN_STATECHANGING, 0, 0, 0, 0}};
    EXPECT_SEQUENCE(owner, unmodified);

    owner.Flush();
    SetCaret(4);
    Type("xy");
    EXPECT_EQ("r6c1xy", EditorText());
    EXPECT_TRUE(Modified());
    EXPECT_NO_MESSAGES(owner);   // typing tells the owner nothing
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    static const ExpectedMessage committed[] = {
        {TCLN_STATECHANGING, 0, 0, 0, 0},
        {TCLN_VALIDATE, 0, 1, 6, kPos},   // the cell that is left
    };
    EXPECT_SEQUENCE(owner, committed);
    EXPECT_EQ("r6c1xy", owner.ValidatedText);
    EXPECT_EQ(0, owner.LastQuery.type);
    EXPECT_EQ(2, grid.State.CurrentColumn);
    EXPECT_EQ("r6c2", EditorText());
    EXPECT_FALSE(Modified());
}

TEST_F(CellEditor, ARefusedTextKeepsTheCursorTheTextAndTheModifiedFlag)
{
    Start(2, 3);
    Type("!");
    owner.ValidateAnswer = TCL_HANDLED;
    owner.Flush();
    Press(VK_DOWN);
    EXPECT_EQ(3, grid.State.CurrentRow);
    EXPECT_EQ("!r3c2", EditorText());
    EXPECT_TRUE(Modified());
    EXPECT_EDITOR_INVARIANTS();
    static const ExpectedMessage refused[] = {{TCLN_STATECHANGING, 0, 0, 0, 0}, {TCLN_VALIDATE, 0, 2, 3, kPos}};
    EXPECT_SEQUENCE(owner, refused);
    // A click elsewhere and a page move are refused alike; scrolling does not leave the cell.
    grid.SendMessage(TCLM_PAGEDOWN);
    EXPECT_EQ(3, grid.State.CurrentRow);
    EXPECT_EQ(1, grid.SendMessage(TCLM_SETSCROLLX, 40, 0));
    EXPECT_EQ("!r3c2", EditorText());
    EXPECT_TRUE(Modified());

    // Corrected and accepted: the move happens.
    owner.ValidateAnswer = 0;
    Press(VK_HOME);
    Press(VK_DELETE);
    Press(VK_DOWN);
    EXPECT_EQ("r3c2", owner.ValidatedText);
    EXPECT_EQ(4, grid.State.CurrentRow);
    EXPECT_FALSE(Modified());
    EXPECT_EDITOR_INVARIANTS();
}

// ---- Keys handed to the grid ----

struct KeyCase {
    const char* name;
    UINT key;
    BOOL ctrl, shift;
    int selStart, selEnd;   // the selection before the key; the cell text is "r5c1"
    BOOL handed;            // the grid moves as if it had the key itself
    int caret;              // otherwise: the caret afterwards
};

class CellEditorKeys : public CellEditor, public testing::WithParamInterface<KeyCase>
{
};

const KeyCase kKeyCases[] = {
    {"enter", VK_RETURN, FALSE, FALSE, 2, 2, TRUE, 0},
    {"tab", VK_TAB, FALSE, FALSE, 2, 2, TRUE, 0},
    {"right_at_end", VK_RIGHT, FALSE, FALSE, 4, 4, TRUE, 0},
    {"right_inside", VK_RIGHT, FALSE, FALSE, 2, 2, FALSE, 3},
    {"ctrl_right_inside", VK_RIGHT, TRUE, FALSE, 1, 1, TRUE, 0},
    {"shift_right_at_end", VK_RIGHT, FALSE, TRUE, 4, 4, FALSE, 4},
    {"end_at_end", VK_END, FALSE, FALSE, 4, 4, TRUE, 0},
    {"end_inside", VK_END, FALSE, FALSE, 1, 1, FALSE, 4},
    {"left_at_start", VK_LEFT, FALSE, FALSE, 0, 0, TRUE, 0},
    {"left_inside", VK_LEFT, FALSE, FALSE, 3, 3, FALSE, 2},
    {"left_with_selection_at_start", VK_LEFT, FALSE, FALSE, 0, 2, FALSE, 1},
    {"ctrl_left_inside", VK_LEFT, TRUE, FALSE, 3, 3, TRUE, 0},
    {"home_at_start", VK_HOME, FALSE, FALSE, 0, 0, TRUE, 0},
    {"home_inside", VK_HOME, FALSE, FALSE, 2, 2, FALSE, 0},
    {"up", VK_UP, FALSE, FALSE, 2, 2, TRUE, 0},
    {"down_with_selection", VK_DOWN, FALSE, FALSE, 0, 4, TRUE, 0},
    {"page_down", VK_NEXT, FALSE, FALSE, 1, 1, TRUE, 0},
};

TEST_P(CellEditorKeys, HandsTheKeyToTheGridOnlyAtTheEdges)
{
    const KeyCase& c = GetParam();
    // Where the grid goes with the key itself.
    Start(1, 5);
    {
        TModifierKeys modifiers(c.ctrl, c.shift);
        grid.SendMessage(WM_KEYDOWN, c.key, 1);
    }
    int col = grid.State.CurrentColumn, row = grid.State.CurrentRow;
    HWND hFocus = ::GetFocus();
    ::SetFocus(EditorHwnd());

    Start(1, 5);
    SetCaret(c.selStart, c.selEnd);
    {
        TModifierKeys modifiers(c.ctrl, c.shift);
        Press(c.key, c.key == VK_RETURN ? '\r' : c.key == VK_TAB ? '\t' : 0);
    }
    EXPECT_EDITOR_INVARIANTS();
    if (c.handed) {
        EXPECT_EQ(col, grid.State.CurrentColumn);
        EXPECT_EQ(row, grid.State.CurrentRow);
        if (c.key == VK_TAB) {
            static const ExpectedMessage tab[] = {{WM_NEXTDLGCTL, 0, 0, 0, kPos}};
            EXPECT_SEQUENCE(owner, tab);
            EXPECT_EQ(hFocus, ::GetFocus());
        } else {
            EXPECT_TRUE(col != 1 || row != 5) << "the case should move";
        }
        // The editor holds the new cell's text, untouched by the key (Enter's character included).
        EXPECT_EQ("r" + std::to_string(row) + "c" + std::to_string(col), EditorText());
        EXPECT_FALSE(Modified());
    } else {
        EXPECT_EQ(1, grid.State.CurrentColumn);
        EXPECT_EQ(5, grid.State.CurrentRow);
        EXPECT_EQ("r5c1", EditorText());
        EXPECT_EQ(c.caret, Caret());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CellEditorKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A key handed to the grid ends the key before it: after Backspace and Down, a character that
// comes without a key-down of its own (as from an input method) is neither dropped nor turned
// into an insertion in overwrite mode.
TEST_F(CellEditor, AKeyHandedToTheGridEndsTheKeyBeforeIt)
{
    Start(1, 5);
    CMaskEdit().SetOverwriteMode(TRUE);
    SetCaret(2);
    Press(VK_BACK, '\b');
    EXPECT_EQ("rc1", EditorText());
    grid.Reports.clear();
    Press(VK_DOWN);
    ASSERT_EQ(6, grid.State.CurrentRow);
    SetCaret(1);
    ::SendMessageA(EditorHwnd(), WM_CHAR, 'Z', 1);
    EXPECT_EQ("rZc1", EditorText());   // overwritten, not inserted
    CMaskEdit().SetOverwriteMode(FALSE);
}

TEST_F(CellEditor, EnterCommitsFirst)
{
    Start(0, 2);
    Type("z");
    Press(VK_RETURN, '\r');
    EXPECT_EQ("zr2c0", owner.ValidatedText);
    EXPECT_EQ(3, grid.State.CurrentRow);
    EXPECT_EQ("r3c0", EditorText());
}

// ---- No editor ----

TEST_F(CellEditor, EditModeOffAndReadOnlyRowsShowNoEditor)
{
    Start(1, 5);
    grid.SetRowReadOnly(6, 1);
    Press(VK_DOWN);
    EXPECT_EQ(6, grid.State.CurrentRow);
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ(1, grid.State.OwnFocus);
    // Keys now reach the grid itself; back on an editable row the editor takes the focus again.
    ::SendMessageA(grid.m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(7, grid.State.CurrentRow);
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ("r7c1", EditorText());

    // Edit mode off: the editor goes at once, and moves bring none.
    grid.SetEditMode(0);
    EXPECT_EDITOR_INVARIANTS();
    grid.SendMessage(TCLM_MOVEUP, 1);
    grid.SendMessage(TCLM_MOVEUP, 1);
    EXPECT_EQ(5, grid.State.CurrentRow);
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ(0, grid.SendMessage(WM_PASTE));   // no editor to take the clipboard

    grid.SetEditMode(1);
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ("r5c1", EditorText());
}

TEST_F(CellEditor, ColumnsWithoutEditorsOrReadOnlyColumnsShowNone)
{
    TCellColumn columns[2] = {MakeColumn("N", 80), MakeColumn("R", 80)};
    columns[0].NoEditor = 1;
    columns[1].ReadOnly = 1;
    ASSERT_TRUE(grid.InsertColumns(0, columns, 2));
    Start(0, 1);
    EXPECT_EDITOR_INVARIANTS();
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    EXPECT_EDITOR_INVARIANTS();
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    EXPECT_EDITOR_INVARIANTS();
    EXPECT_EQ("r1c2", EditorText());
    // Inserting a column without editor at the current one takes the editor away.
    TCellColumn none = MakeColumn("N2", 80);
    none.NoEditor = 1;
    ASSERT_TRUE(grid.InsertColumns(2, &none, 1));
    EXPECT_EDITOR_INVARIANTS();
}

// A focus flag that is out of date never pulls the focus out of another window.
TEST_F(CellEditor, TheFocusIsOnlyTakenBackFromInsideTheGrid)
{
    Start(1, 5);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 300, 0, 50, 20, owner.m_hWnd, NULL));
    other.SetFocus();
    ASSERT_EQ(0, grid.State.Focus);
    grid.SendMessage(TCLM_SETFOCUSSTATE, 0, 1);   // the grid is told it has the focus
    ASSERT_EQ(1, grid.State.Focus);
    grid.SetRowReadOnly(6, 1);
    grid.SendMessage(TCLM_MOVEDOWN, 1);   // to a read-only cell: no editor
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(other.m_hWnd, ::GetFocus());
    grid.SendMessage(TCLM_MOVEDOWN, 1);   // and back to an editable one
    EXPECT_EQ(other.m_hWnd, ::GetFocus());
    other.DestroyWindow();
}

// ---- Alignment ----

TEST_F(CellEditor, ACentredColumnUsesTheCentredEditor)
{
    Start(2, 4);
    HWND hLeft = EditorHwnd();
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    EXPECT_EQ(3, grid.State.CurrentColumn);
    EXPECT_EQ(grid.Editors[1].get(), Editor());
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongA(EditorHwnd(), GWL_STYLE)) & ES_CENTER);
    EXPECT_EDITOR_INVARIANTS();   // the focus moved over to the centred editor
    EXPECT_FALSE(::IsWindowVisible(hLeft));
    EXPECT_EQ("r4c3", EditorText());
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    EXPECT_EQ(grid.Editors[0].get(), Editor());
    EXPECT_EQ(hLeft, ::GetFocus());
    EXPECT_EDITOR_INVARIANTS();
}

// ---- Relayout ----

TEST_F(CellEditor, ARelayoutKeepsUncommittedTyping)
{
    Start(1, 2);
    Type("ab");
    ASSERT_TRUE(Modified());
    owner.Flush();
    ASSERT_TRUE(grid.SetRowHeight(-1, 26));   // a relayout
    EXPECT_EQ("abr2c1", EditorText());
    EXPECT_TRUE(Modified());
    EXPECT_EDITOR_INVARIANTS();   // placed over the taller cell
    for (const OwnerMessage& m : owner.Messages)
        EXPECT_NE(static_cast<UINT>(TCLN_VALIDATE), m.message);
    // Reloading throws the typing away: the base grid's way to cancel.
    EXPECT_TRUE(grid.BeginEdit(TRUE));
    EXPECT_EQ("r2c1", EditorText());
    EXPECT_FALSE(Modified());
    EXPECT_EDITOR_INVARIANTS();
}

// ---- Masks and limits ----

TEST_F(CellEditor, MasksComeFromTheOwnerAndMaxCharsLimitsPlainText)
{
    texts[{0, 3}] = "1x-3";
    owner.Mask = "DD-D";
    Start(0, 3);
    EXPECT_EQ("10-3", EditorText());   // the cell text shown through the mask
    EXPECT_FALSE(Modified());
    SetCaret(0);
    Type("x");
    EXPECT_EQ(1, g_nBeeps);
    EXPECT_EQ("10-3", EditorText());
    Type("98");
    EXPECT_EQ("98-3", EditorText());
    EXPECT_EQ(3, Caret());   // the literal was skipped
    owner.Mask.clear();
    grid.SendMessage(TCLM_MOVEDOWN, 1);
    EXPECT_EQ("98-3", owner.ValidatedText);
    EXPECT_EQ("r4c0", EditorText());   // no mask any more

    // Without a mask a column's MaxChars caps the typing; a column without one has no cap.
    TCellColumn limited = MakeColumn("L", 100);
    limited.MaxChars = 6;
    ASSERT_TRUE(grid.InsertColumns(1, &limited, 1));
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    ASSERT_EQ(1, grid.State.CurrentColumn);
    SetCaret(4);
    Type("xyz");
    EXPECT_EQ("r4c1xy", EditorText());
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    SetCaret(4);
    Type("xyz");
    EXPECT_EQ("r4c2xyz", EditorText());
}

// ---- The editor's reports ----

TEST_F(CellEditor, TheEditorReportsToTheGridWhichMaySwallowKeysAndCharacters)
{
    Start(1, 1);
    LPARAM hEditor = reinterpret_cast<LPARAM>(EditorHwnd());
    EXPECT_EQ(DLGC_WANTALLKEYS, ::SendMessageA(EditorHwnd(), WM_GETDLGCODE, 0, 0));

    SetCaret(0);
    Type("q");
    ASSERT_EQ(4u, grid.Reports.size());   // key-down, character, change, key-up
    EXPECT_EQ(static_cast<UINT>(TCLM_EDITKEYDOWN), grid.Reports[0].message);
    EXPECT_EQ(static_cast<UINT>(TCLM_EDITCHAR), grid.Reports[1].message);
    EXPECT_EQ(static_cast<WPARAM>('q'), grid.Reports[1].wParam);
    EXPECT_EQ(static_cast<UINT>(TCLM_EDITCHANGE), grid.Reports[2].message);
    EXPECT_EQ(static_cast<UINT>(TCLM_EDITKEYUP), grid.Reports[3].message);
    for (const TEditorCell::Report& r : grid.Reports)
        EXPECT_EQ(hEditor, r.lParam);

    // A key the grid swallows takes its character and key-up with it.
    grid.Reports.clear();
    grid.Answers[{TCLM_EDITKEYDOWN, 'W'}] = TCL_HANDLED;
    Type("w");
    EXPECT_EQ("qr1c1", EditorText());
    ASSERT_EQ(1u, grid.Reports.size());
    // A character the grid drops is dropped.
    grid.Answers[{TCLM_EDITCHAR, 'e'}] = TCL_HANDLED;
    Type("e");
    EXPECT_EQ("qr1c1", EditorText());
    EXPECT_EQ(0, grid.CountReports(TCLM_EDITKEYUP));
    // Clicks are reported with their message number.
    grid.Reports.clear();
    grid.Answers[{TCLM_EDITMOUSE, WM_RBUTTONUP}] = TCL_HANDLED;   // no context menu of the edit control
    ::SendMessageA(EditorHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    ::SendMessageA(EditorHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
    ::SendMessageA(EditorHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    ASSERT_EQ(3u, grid.Reports.size());
    EXPECT_EQ(static_cast<UINT>(TCLM_EDITMOUSE), grid.Reports[0].message);
    EXPECT_EQ(static_cast<WPARAM>(WM_RBUTTONDOWN), grid.Reports[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(WM_RBUTTONUP), grid.Reports[1].wParam);
    EXPECT_EQ(static_cast<UINT>(TCLM_EDITDBLCLK), grid.Reports[2].message);
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), grid.Reports[2].wParam);
}

TEST_F(CellEditor, FocusChangesAreReportedAndFollowedByTheFocusFlag)
{
    Start(1, 1);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 300, 0, 50, 50, owner.m_hWnd, NULL));
    grid.Reports.clear();
    other.SetFocus();
    EXPECT_EQ(0, grid.State.Focus);
    // Both the message and the edit control's notification report the loss.
    EXPECT_EQ(2, grid.CountReports(TCLM_EDITKILLFOCUS));
    grid.Reports.clear();
    grid.SetFocus();   // the grid passes the focus on to its editor at once
    EXPECT_EQ(EditorHwnd(), ::GetFocus());
    EXPECT_EQ(2, grid.CountReports(TCLM_EDITSETFOCUS));
    EXPECT_EQ(1, grid.State.Focus);
    EXPECT_EQ(0, grid.State.OwnFocus);
    other.DestroyWindow();
}

TEST_F(CellEditor, QueuedRepeatsOfAKeyAreDroppedButOtherKeysAreNot)
{
    Start(1, 1);
    // Three queued repeats of Down move once; Down and then Up both count.
    for (int i = 0; i < 3; i++)
        ::PostMessageA(EditorHwnd(), WM_KEYDOWN, VK_DOWN, 1);
    PumpMessages();
    EXPECT_EQ(2, grid.State.CurrentRow);
    ::PostMessageA(EditorHwnd(), WM_KEYDOWN, VK_DOWN, 1);
    ::PostMessageA(EditorHwnd(), WM_KEYDOWN, VK_RIGHT, 1);
    ::PostMessageA(EditorHwnd(), WM_KEYDOWN, VK_DOWN, 1);
    PumpMessages();
    EXPECT_EQ(4, grid.State.CurrentRow);
    EXPECT_EDITOR_INVARIANTS();
}

// ---- Owner editors ----

TEST_F(CellEditor, AnOwnerEditorIsAskedForAndCommitsItself)
{
    TOwnerEditor own;
    ASSERT_TRUE(own.CreateIn(&grid));
    TCellColumn column = MakeColumn("O", 100);
    column.OwnerEditor = 1;
    ASSERT_TRUE(grid.InsertColumns(2, &column, 1));
    Start(1, 2);
    owner.Editor = &own;
    own.Received.clear();

    grid.SendMessage(TCLM_MOVERIGHT, 1);
    ASSERT_EQ(2, grid.State.CurrentColumn);
    EXPECT_EQ(&own, Editor());
    ASSERT_EQ(1u, own.Received.size());
    EXPECT_EQ(static_cast<UINT>(TCEM_BEGIN), own.Received[0].first);
    EXPECT_EQ(std::make_pair(WPARAM(2), LPARAM(2)), own.Received[0].second);
    EXPECT_EQ(0, VisibleEditors());

    // A refused commit keeps the cursor; an accepted one lets the editor go.
    own.Received.clear();
    own.CommitAnswer = TCL_HANDLED;
    EXPECT_EQ(0, grid.SendMessage(TCLM_MOVEDOWN, 1));
    EXPECT_EQ(2, grid.State.CurrentRow);
    ASSERT_EQ(1u, own.Received.size());
    EXPECT_EQ(static_cast<UINT>(TCEM_COMMIT), own.Received[0].first);
    own.CommitAnswer = 0;
    own.Received.clear();
    grid.SendMessage(TCLM_MOVERIGHT, 1);
    ASSERT_EQ(2u, own.Received.size());
    EXPECT_EQ(static_cast<UINT>(TCEM_COMMIT), own.Received[0].first);
    EXPECT_EQ(static_cast<UINT>(TCEM_END), own.Received[1].first);
    EXPECT_EDITOR_INVARIANTS();

    // An owner that does not answer TCQ_EDITOR leaves the column without editor.
    owner.Editor = NULL;
    grid.SendMessage(TCLM_MOVELEFT, 1);
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(0, VisibleEditors());
    own.DestroyWindow();
}

// ---- Colours and the sunken edge ----

TEST_F(CellEditor, TheEditorIsPaintedInTheColoursOfItsCell)
{
    Start(1, 1);
    TBitmap bitmap(10, 10);
    HBRUSH hBrush = reinterpret_cast<HBRUSH>(
        grid.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(bitmap.DC().m_hDC), reinterpret_cast<LPARAM>(EditorHwnd())));
    ASSERT_NE(static_cast<HBRUSH>(NULL), hBrush);
    LOGBRUSH lb;
    ASSERT_EQ(static_cast<int>(sizeof(lb)), ::GetObjectA(hBrush, sizeof(lb), &lb));
    EXPECT_COLOR(grid.GetCellBkColor(1, 1), lb.lbColor);
    EXPECT_COLOR(grid.GetCellBkColor(1, 1), ::GetBkColor(bitmap.DC().m_hDC));
    EXPECT_COLOR(grid.GetCellTextColor(1, 1), ::GetTextColor(bitmap.DC().m_hDC));
}

TEST(CellEditorFrame, WithoutAFocusFrameTheFocusedEditorCoversTheCellWithASunkenEdge)
{
    TCell::SetEditorClass(RUNTIME_CLASS(TCellEdit));
    TRecordingOwner owner;
    TTestCell grid;
    ASSERT_TRUE(owner.CreateOwner(600, 400));
    ASSERT_TRUE(CreateGrid(grid, owner, WS_VISIBLE | TCLS_EDITABLE | TCLS_NOFOCUSRECT, 250, 210));
    TCellColumn column = MakeColumn("A", 100);
    ASSERT_TRUE(grid.InsertColumns(-1, &column, 1));
    ASSERT_TRUE(grid.SetRowHeight(-1, 24));
    grid.AddRows(10);
    owner.ShowWindow(SW_SHOWNOACTIVATE);
    grid.SetFocus();
    grid.SendMessage(TCLM_GOTOCELL, 0, 2);
    HWND hEditor = grid.ActiveEditor->m_hWnd;
    ASSERT_EQ(hEditor, ::GetFocus());
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongA(hEditor, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE);
    CRect rc;
    ::GetWindowRect(hEditor, &rc);
    grid.ScreenToClient(&rc);
    EXPECT_EQ(CRect(0, 2 * 24 + 1, 100, 3 * 24), rc);
    // Without the focus it shrinks back to the text rectangle, without edge.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 300, 0, 50, 50, owner.m_hWnd, NULL));
    other.SetFocus();
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLongA(hEditor, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE);
    CRect rcText;
    grid.GetCellTextRect(0, 2, &rcText);
    ::GetWindowRect(hEditor, &rc);
    grid.ScreenToClient(&rc);
    EXPECT_EQ(rcText, rc);
    other.DestroyWindow();
    owner.ShowWindow(SW_HIDE);
    TCell::SetEditorClass(NULL);
}

} // namespace
