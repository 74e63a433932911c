// Tests of the table grid's editing: editors by edit kind, toggles, the list editor, owner edits, and the keys.
#include "TableTestSupport.h"
#include "TypedTexts.h"

namespace {

// Table columns: 0 text, 1 a state picked from a list (hot keys a, b, c and a fallback), 2 a
// toggled flag, 3 a state edited in the attached list editor.
class TableEdit : public TableBehaviour
{
protected:
    void MakeColumns(UINT nListOptions = TCO_LISTEDIT | TCO_LOOKUP, UINT nAttachedOptions = TCO_LISTEDITOR)
    {
        const int nRows = 10;
        FillTexts(0, nRows, "text ");
        owner.Ints[1].assign(nRows, 1);
        owner.Ints[2].assign(nRows, 0);
        owner.Ints[3].assign(nRows, 0);
        ASSERT_EQ(0, grid.AddTableColumn("Text", TGT_TEXT, TRUE, 80, TRUE, NULL, 0x4001));
        ASSERT_EQ(1, grid.AddTableColumn("State", TGT_INT, TRUE, 80, TRUE, NULL, 0x4001 | nListOptions));
        ASSERT_EQ(2, grid.AddTableColumn("Flag", TGT_INT, TRUE, 60, TRUE, NULL, 0x4001));
        ASSERT_EQ(3, grid.AddTableColumn("Pick", TGT_INT, TRUE, 80, TRUE, NULL, 0x4001 | nAttachedOptions));
        const char* const kNames[] = {"alpha", "beta", "gamma"};
        for (int col : {1, 3}) {
            for (int i = 0; i < 3; i++) {
                TValueItem item;
                item.value = i;
                item.key = static_cast<char>('a' + i);
                item.text = kNames[i];
                ASSERT_TRUE(grid.AddValueItem(col, item));
            }
            TValueItem fallback;
            fallback.value = TG_FALLBACK;
            fallback.text = "?";
            grid.AddValueItem(col, fallback);
        }
        owner.EditKind = [](int col, int) { return col == 2 ? TGE_TOGGLE : TGE_EDIT; };
        grid.SetupColumns(nRows, 0);
    }
    std::vector<TableMessage> Sets() const { return owner.Only(TGN_SETDATA); }
    std::vector<TableMessage> Requests() const { return owner.Only(TGN_EDITREQUEST); }
};

TEST_F(TableEdit, EditorByEditKindAndOptions)
{
    MakeColumns();
    CWnd ownerEditor;
    ASSERT_TRUE(ownerEditor.Create("EDIT", NULL, WS_CHILD, CRect(0, 0, 5, 5), &owner, 9));
    struct {
        const char* what;
        int col;
        int kind;
        const char* expected;   // "text", "list", "owner", "none"
    } cases[] = {
        {"text column", 0, TGE_EDIT, "text"},
        {"read-only kind", 0, TGE_READONLY, "none"},
        {"owner kind", 0, TGE_OWNER, "owner"},
        {"toggle kind", 0, TGE_TOGGLE, "none"},
        {"flagged kind", 0, TGE_FLAGGED, "none"},
        {"picked from a list", 1, TGE_EDIT, "none"},
        {"attached list editor", 3, TGE_EDIT, "list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int nKind = c.kind;
        owner.EditKind = [nKind](int, int) { return nKind; };
        owner.EditRequest = [&ownerEditor](const TGridChange&) { return reinterpret_cast<LRESULT>(&ownerEditor); };
        CWnd* pEditor = grid.GetCellEditor(grid.TableToGrid(c.col), 2);
        std::string got = pEditor == NULL ? "none" : pEditor == &grid.GetListEditor() ? "list"
                          : pEditor == &ownerEditor ? "owner" : "text";
        EXPECT_EQ(c.expected, got);
    }
}

TEST_F(TableEdit, OverwriteModeFollowsTheColumn)
{
    MakeColumns();
    Show();
    grid.GoToCell(0, 1);
    // New options apply to the next editor of the column.
    grid.SetColumnOptions(0, 0x4001 | TCO_OVERWRITE);
    grid.GoToCell(0, 2);
    CMaskEdit* pEdit = dynamic_cast<CMaskEdit*>(grid.ActiveEditor);
    ASSERT_TRUE(pEdit != NULL);
    EXPECT_TRUE(pEdit->GetOverwriteMode());
    grid.SetColumnOptions(0, 0x4001);
    grid.GoToCell(0, 3);
    EXPECT_FALSE(pEdit->GetOverwriteMode());
}

TEST_F(TableEdit, SpaceTogglesAndLeavingEndsTheToggle)
{
    MakeColumns();
    Show();
    grid.GoToCell(2, 4);
    owner.EditRequest = [](const TGridChange&) { return LRESULT(1); };
    owner.Flush();
    grid.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    ASSERT_EQ(1u, Requests().size()) << owner.Describe();
    EXPECT_EQ(TGCH_VALUE, Requests()[0].change.text);
    EXPECT_EQ(2, Requests()[0].change.column);
    EXPECT_EQ(4, Requests()[0].change.row);
    EXPECT_EQ(TGES_TOGGLE, grid.GetEditState());
    EXPECT_TRUE(Sets().empty());

    // Leaving the cell ends the toggle without a new value.
    owner.Flush();
    grid.SendMessage(TCLM_MOVEDOWN, TRUE);
    ASSERT_EQ(1u, Sets().size()) << owner.Describe();
    EXPECT_EQ(TGCH_NOVALUE, Sets()[0].change.text);
    EXPECT_EQ(2, Sets()[0].change.column);
    EXPECT_EQ(4, Sets()[0].change.row);
    EXPECT_EQ(0, Sets()[0].change.value.i);
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());

    // A refused toggle leaves nothing pending; a double-click toggles too.
    owner.EditRequest = [](const TGridChange&) { return LRESULT(0); };
    owner.Flush();
    CPoint pt = CellPoint(2, 6);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(1u, Requests().size());
    EXPECT_TRUE(owner.HasCommand(TGC_DBLCLK));
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
    owner.Flush();
    grid.SendMessage(TCLM_MOVEDOWN, TRUE);
    EXPECT_TRUE(Sets().empty()) << owner.Describe();
}

TEST_F(TableEdit, HotKeysPickWithoutOpeningTheList)
{
    MakeColumns();
    Show();
    grid.GoToCell(1, 3);
    owner.Flush();
    grid.SendMessage(WM_KEYDOWN, 'C', 0);
    ASSERT_EQ(1u, Sets().size()) << owner.Describe();
    EXPECT_EQ(TGCH_VALUE, Sets()[0].change.text);
    EXPECT_EQ(2, Sets()[0].change.value.i);
    EXPECT_EQ(2, owner.Ints[1][3]);
    EXPECT_FALSE(grid.GetListEditor().IsWindowVisible());
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
    // The value the cell has already, and a key without an entry, send nothing.
    owner.Flush();
    grid.SendMessage(WM_KEYDOWN, 'C', 0);
    grid.SendMessage(WM_KEYDOWN, 'X', 0);
    EXPECT_TRUE(Sets().empty()) << owner.Describe();
}

TEST_F(TableEdit, CyclingStepsThroughTheListAndWrapsAround)
{
    MakeColumns(TCO_LISTEDIT | TCO_LOOKUP | TCO_CYCLE);
    Show();
    grid.GoToCell(1, 2);
    // 1 -> 2 -> 0 (the fallback entry is no step) -> 1; an unknown value steps to the first entry.
    const int kExpected[] = {2, 0, 1};
    for (int v : kExpected) {
        grid.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_EQ(v, owner.Ints[1][2]);
    }
    owner.Ints[1][2] = 42;
    CPoint pt = CellPoint(1, 2);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(0, owner.Ints[1][2]);
    EXPECT_FALSE(grid.GetListEditor().IsWindowVisible());
}

TEST_F(TableEdit, DoubleClickDropsTheListOverTheCell)
{
    MakeColumns();
    Show();
    CPoint pt = CellPoint(1, 5);
    RECT rcCell;
    grid.GetCellScreenRect(&rcCell, 1, 5);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    TTableCombo& list = grid.GetListEditor();
    ASSERT_TRUE(list.IsWindowVisible());
    EXPECT_EQ(TGES_LIST, grid.GetEditState());
    EXPECT_TRUE(list.GetDroppedState());
    CRect rcList;
    list.GetWindowRect(&rcList);
    EXPECT_EQ(rcCell.left, rcList.left);
    EXPECT_EQ(rcCell.top - 2, rcList.top);
    EXPECT_EQ(rcCell.right - rcCell.left + ::GetSystemMetrics(SM_CXVSCROLL), rcList.Width());
    EXPECT_EQ(3, list.GetCount());   // the fallback entry is no item
    EXPECT_EQ(1, list.GetCurSel());  // the cell's value

    // Picking the value already there sends nothing; another one sends it with code 0.
    owner.Flush();
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(1003, CBN_SELENDOK), reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_TRUE(Sets().empty()) << owner.Describe();
    EXPECT_FALSE(list.IsWindowVisible());   // the pick closed the list
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(list.IsWindowVisible());
    list.SetCurSel(2);
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(1003, CBN_SELENDOK), reinterpret_cast<LPARAM>(list.m_hWnd));
    ASSERT_EQ(1u, Sets().size()) << owner.Describe();
    EXPECT_EQ(TGCH_VALUE, Sets()[0].change.text);
    EXPECT_EQ(1, Sets()[0].change.column);
    EXPECT_EQ(5, Sets()[0].change.row);
    EXPECT_EQ(2, Sets()[0].change.value.i);
    // Closing the list hid it and gave the grid the focus back.
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());
    // A window the user goes to while the list is open keeps the focus (the grid used to take it
    // back when the list closed).
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(list.m_hWnd, ::GetFocus());
    owner.SetFocus();
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_EQ(owner.m_hWnd, ::GetFocus());
}

TEST_F(TableEdit, ListItemsAreDrawnInTheGridColours)
{
    MakeColumns();
    Show();
    grid.GoToCell(3, 2);   // attached: the selection field shows the cell's entry
    ASSERT_EQ(TGES_ATTACHED, grid.GetEditState());
    TBitmap bitmap(120, 30, RGB(1, 2, 3));
    DRAWITEMSTRUCT item;
    memset(&item, 0, sizeof(item));
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = 1003;
    item.itemID = 1;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_COMBOBOXEDIT;
    item.hwndItem = grid.GetListEditor().m_hWnd;
    item.hDC = bitmap.DC().m_hDC;
    ::SetRect(&item.rcItem, 0, 0, 100, 20);
    grid.GetListEditor().SetFocus();
    grid.SendMessage(WM_DRAWITEM, 1003, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(grid.Colors.CurrentBk, bitmap.Pixel(50, 18)) << ColorOf{bitmap.Pixel(50, 18)};
    EXPECT_EQ(RGB(1, 2, 3), bitmap.Pixel(110, 25));   // nothing outside the item
    // Some pixel of the text "beta" is in the text colour.
    BOOL bText = FALSE;
    for (int x = 0; x < 60 && !bText; x++) {
        for (int y = 2; y < 19 && !bText; y++)
            bText = bitmap.Pixel(x, y) != grid.Colors.CurrentBk;
    }
    EXPECT_TRUE(bText);
    // Without the focus the field is in the editor colours; an invalid item draws nothing.
    owner.SetFocus();
    EXPECT_TRUE(grid.GetListEditor().IsWindowVisible());   // attached lists stay
    grid.SendMessage(WM_DRAWITEM, 1003, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(grid.Colors.EditorBk, bitmap.Pixel(50, 18)) << ColorOf{bitmap.Pixel(50, 18)};
    TBitmap untouched(120, 30, RGB(1, 2, 3));
    item.hDC = untouched.DC().m_hDC;
    item.itemID = static_cast<UINT>(-1);
    grid.SendMessage(WM_DRAWITEM, 1003, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(RGB(1, 2, 3), untouched.Pixel(50, 10));
}

TEST_F(TableEdit, ImageColumnsCountAsStateTwo)
{
    MakeColumns(TCO_LISTEDIT | TCO_LISTIMAGE);
    Show();
    grid.GoToCell(1, 0);
    grid.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(TGES_LISTIMAGE, grid.GetEditState());
    EXPECT_TRUE(grid.GetListEditor().GetDroppedState());
    // Leaving the cell closes the list.
    grid.SendMessage(TCLM_MOVEDOWN, TRUE);
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
    EXPECT_FALSE(grid.GetListEditor().IsWindowVisible());
}

TEST_F(TableEdit, EmptyListsAndReadOnlyCellsStartNothing)
{
    MakeColumns();
    grid.RemoveValueItems(1);
    EXPECT_FALSE(grid.TryStartEdit(grid.TableToGrid(1), 1, ' '));
    EXPECT_FALSE(grid.OpenListEditor(grid.TableToGrid(1), 1, 0));
    owner.EditKind = [](int, int) { return TGE_READONLY; };
    EXPECT_FALSE(grid.TryStartEdit(grid.TableToGrid(2), 1, ' '));
    EXPECT_FALSE(grid.TryStartEdit(grid.TableToGrid(2), 99, ' '));
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
}

// Scrolling leaves the hidden list where it is; it is placed over its cell when it opens.
TEST_F(TableEdit, AfterScrollingTheListStillDropsOverItsCell)
{
    MakeColumns();
    grid.SetTableRowCount(200);
    Show();
    for (int i = 0; i < 40; ++i)
        grid.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    PumpMessages();
    TCellState state;
    grid.GetState(&state);
    ASSERT_GT(state.FirstVisibleRow, 0);
    int row = grid.GetCurrentRow();
    RECT rcCell;
    grid.GetCellScreenRect(&rcCell, 1, row);
    CPoint pt = CellPoint(1, row);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    TTableCombo& list = grid.GetListEditor();
    ASSERT_TRUE(list.IsWindowVisible());
    CRect rcList;
    list.GetWindowRect(&rcList);
    EXPECT_EQ(rcCell.left, rcList.left);
    EXPECT_EQ(rcCell.top - 2, rcList.top);
    list.ShowDropDown(FALSE);
}

TEST_F(TableEdit, AttachedListEditorFollowsTheCurrentCell)
{
    MakeColumns();
    Show();
    grid.GoToCell(3, 2);
    TTableCombo& list = grid.GetListEditor();
    EXPECT_EQ(TGES_ATTACHED, grid.GetEditState());
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_FALSE(list.GetDroppedState());
    EXPECT_TRUE(grid.ActiveEditor == &list);
    // The list editor commits nothing itself: a pick stored the value already.
    EXPECT_EQ(1, list.SendMessage(TCEM_COMMIT, 0, 0));
    // Keys of the closed list go to the grid; Space drops it down.
    list.SendMessage(WM_CHAR, VK_SPACE, 0);
    EXPECT_TRUE(list.GetDroppedState());
    list.ShowDropDown(FALSE);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    PumpMessages();
    EXPECT_EQ(3, grid.GetCurrentRow());
    EXPECT_EQ(TGES_ATTACHED, grid.GetEditState());   // attached again on the new row
    EXPECT_TRUE(grid.GetListEditor().IsWindowVisible());
    grid.GoToCell(3, 2);
    // Moving to another column ends the attached edit and hides the list.
    grid.GoToCell(0, 2);
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
    EXPECT_FALSE(list.IsWindowVisible());
}

TEST_F(TableEdit, OwnerEditsReportBeginAndEnd)
{
    MakeColumns(TCO_LISTEDIT | TCO_LOOKUP, TCO_LISTEDITOR | TCO_OWNEREDIT);
    Show();
    owner.Flush();
    grid.GoToCell(3, 6);
    std::vector<TableMessage> requests = Requests();
    ASSERT_FALSE(requests.empty()) << owner.Describe();
    EXPECT_EQ(TGCH_BEGINOWNER, requests[0].change.text);
    EXPECT_EQ(3, requests[0].change.column);
    EXPECT_EQ(6, requests[0].change.row);
    EXPECT_EQ(1, requests[0].change.leftover);
    EXPECT_EQ(TGES_OWNER, grid.GetEditState());
    EXPECT_FALSE(grid.GetListEditor().IsWindowVisible());
    owner.Flush();
    grid.GoToCell(0, 6);
    requests = Requests();
    ASSERT_EQ(1u, requests.size()) << owner.Describe();
    EXPECT_EQ(TGCH_ENDOWNER, requests[0].change.text);
    EXPECT_EQ(3, requests[0].change.column);
    EXPECT_EQ(6, requests[0].change.row);
    EXPECT_EQ(TGES_IDLE, grid.GetEditState());
}

// An owner's editor window: an edit field that records the grid's editor messages.
class TRecordingEditor : public CWnd
{
public:
    struct Call {
        UINT message;
        int col;
        int row;
    };
    std::vector<Call> Calls;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TCEM_BEGIN || message == TCEM_END || message == TCEM_COMMIT) {
            Calls.push_back({message, static_cast<int>(wParam), static_cast<int>(lParam)});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::string Text()
    {
        char sz[256];
        GetWindowText(sz, sizeof(sz));
        return sz;
    }
};

TEST_F(TableEdit, OwnerEditorIsLoadedAndCommittedLikeTheTextEditor)
{
    MakeColumns();
    TRecordingEditor editor;
    ASSERT_TRUE(editor.Create("EDIT", NULL, WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 5, 5), &grid, 40));
    owner.EditKind = [](int col, int) { return col == 0 ? TGE_OWNER : col == 2 ? TGE_TOGGLE : TGE_EDIT; };
    owner.EditRequest = [&editor](const TGridChange& change) {
        return (change.text & 0xFFFF) == TGCH_EDITOR ? reinterpret_cast<LRESULT>(&editor) : LRESULT(0);
    };
    Show();
    grid.GoToCell(0, 2);
    ASSERT_FALSE(editor.Calls.empty());
    EXPECT_EQ(static_cast<UINT>(TCEM_BEGIN), editor.Calls.back().message);
    EXPECT_EQ(2, editor.Calls.back().row);
    EXPECT_EQ("text 2", editor.Text());
    std::vector<TableMessage> requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(TGCH_EDITOR, requests.back().change.text);
    EXPECT_EQ(0, requests.back().change.column);

    // What was typed reaches the owner when the cell is left; the editor is loaded anew.
    editor.SetWindowText("a note");
    editor.SendMessage(EM_SETMODIFY, TRUE);
    owner.Flush();
    editor.Calls.clear();
    grid.GoToCell(0, 3);
    std::vector<TableMessage> sets = Sets();
    ASSERT_EQ(1u, sets.size()) << owner.Describe();
    EXPECT_EQ(2, sets[0].change.row);
    EXPECT_EQ("a note", owner.Texts[0][2]);
    ASSERT_EQ(1u, editor.Calls.size());
    EXPECT_EQ(static_cast<UINT>(TCEM_BEGIN), editor.Calls[0].message);
    EXPECT_EQ(3, editor.Calls[0].row);
    EXPECT_EQ("text 3", editor.Text());
    EXPECT_FALSE(editor.SendMessage(EM_GETMODIFY));

    // A refused text keeps the cursor and the text; a cell of another kind ends the owner's editor.
    editor.SetWindowText("refused");
    editor.SendMessage(EM_SETMODIFY, TRUE);
    owner.SetDataAnswer = 0;
    grid.GoToCell(0, 4);
    EXPECT_EQ(3, grid.GetCurrentRow());
    EXPECT_EQ("refused", editor.Text());
    owner.SetDataAnswer = 1;
    editor.Calls.clear();
    grid.GoToCell(2, 3);
    EXPECT_EQ("refused", owner.Texts[0][3]);
    ASSERT_EQ(1u, editor.Calls.size());
    EXPECT_EQ(static_cast<UINT>(TCEM_END), editor.Calls[0].message);
}

TEST_F(TableEdit, KeepEditorOptionKeepsTheTextWhenTheFocusLeaves)
{
    MakeColumns();
    CWnd outside;   // another control of the owner's
    ASSERT_TRUE(outside.Create("EDIT", NULL, WS_CHILD | WS_VISIBLE, CRect(0, 400, 100, 420), &owner, 41));
    CWnd inside;    // a child window of the grid's that is no editor
    ASSERT_TRUE(inside.Create("EDIT", NULL, WS_CHILD | WS_VISIBLE, CRect(400, 250, 480, 270), &grid, 42));
    struct {
        const char* what;
        BOOL keep;
        CWnd* target;
        bool committed;
    } cases[] = {
        {"focus to another window", FALSE, &outside, true},
        {"focus to another window, editor kept", TRUE, &outside, false},
        {"focus to a child of the grid", FALSE, &inside, false},
    };
    Show();
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid.SetOption(TGO_KEEPEDITOR, c.keep);
        grid.GoToCell(0, row);
        grid.SetFocus();
        ASSERT_TRUE(grid.ActiveEditor != NULL);
        ASSERT_EQ(grid.ActiveEditor->m_hWnd, ::GetFocus());
        grid.ActiveEditor->SetWindowText("typed");
        grid.ActiveEditor->SendMessage(EM_SETMODIFY, TRUE);
        owner.Flush();
        c.target->SetFocus();
        ASSERT_EQ(c.target->m_hWnd, ::GetFocus());
        EXPECT_EQ(c.committed ? 1u : 0u, Sets().size()) << owner.Describe();
        EXPECT_EQ(c.committed ? "typed" : "text " + std::to_string(row), owner.Texts[0][row]);
        EXPECT_EQ(!c.committed, grid.ActiveEditor->SendMessage(EM_GETMODIFY) != 0);
        // A kept text is stored when the cell is left.
        grid.GoToCell(0, row + 1);
        EXPECT_EQ("typed", owner.Texts[0][row]);
        row += 2;
    }
}

// ---- Keys ----

TEST_F(TableEdit, EscapeGoesToTheParentAsCancel)
{
    MakeColumns();
    Show();
    owner.Flush();
    grid.SendMessage(WM_CHAR, VK_ESCAPE, 0);
    grid.GoToCell(0, 1);
    ASSERT_TRUE(grid.ActiveEditor != NULL);
    EXPECT_EQ(TCL_HANDLED, grid.SendMessage(TCLM_EDITKEYDOWN, VK_ESCAPE, 0));
    PumpMessages();
    int nCancels = 0;
    for (const TableMessage& m : owner.Only(WM_COMMAND))
        nCancels += m.wParam == IDCANCEL && m.lParam == 0;
    EXPECT_EQ(2, nCancels) << owner.Describe();
    // Other editor keys stay with the editor unless keys are forwarded.
    EXPECT_EQ(0, grid.SendMessage(TCLM_EDITKEYDOWN, 'A', 0));
    grid.SetOption(TGO_FORWARDKEYS, TRUE);
    owner.NotifyAnswer = 1;
    owner.Flush();
    EXPECT_EQ(TCL_HANDLED, grid.SendMessage(TCLM_EDITKEYDOWN, 'A', 0));
    std::vector<TableMessage> notes = owner.Only(WM_NOTIFY);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), notes[0].input.message);
    EXPECT_EQ(static_cast<WPARAM>('A'), notes[0].input.wParam);
    EXPECT_EQ(0, notes[0].input.lParam);
}

TEST_F(TableEdit, CtrlUpAndDownMoveRows)
{
    MakeColumns();
    grid.SetOption(TGO_MOVEROWS, TRUE);
    struct {
        int row;
        UINT key;
        bool sent;
        int target;
    } cases[] = {
        {7, VK_DOWN, true, 9}, {8, VK_DOWN, true, -1}, {9, VK_DOWN, false, 0}, {3, VK_UP, true, 2}, {0, VK_UP, false, 0},
    };
    TModifierKeys keys(TRUE, FALSE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        grid.SetCurrentRow(c.row);
        owner.Flush();
        grid.SendMessage(WM_KEYDOWN, c.key, 0);
        std::vector<TableMessage> moves = owner.Only(TGN_MOVEROW);
        ASSERT_EQ(c.sent ? 1u : 0u, moves.size());
        if (c.sent) {
            EXPECT_EQ(c.target, static_cast<int>(moves[0].wParam));
            EXPECT_EQ(c.row, static_cast<int>(moves[0].lParam));
        }
        EXPECT_EQ(c.row, grid.GetCurrentRow());   // the key ends there
    }
}

TEST_F(TableEdit, EnterCommitsWithTheEnterOption)
{
    MakeColumns();
    Show();
    grid.SetOption(TGO_ENTERKEY | TGO_ENTERMOVES, TRUE);
    grid.GoToCell(0, 3);
    grid.ActiveEditor->SetWindowText("typed");
    grid.ActiveEditor->SendMessage(EM_SETMODIFY, TRUE);
    owner.Flush();
    // The owner takes the Enter: the text is stored and the cell stays.
    owner.NotifyAnswer = 0;
    grid.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(1u, Sets().size()) << owner.Describe();
    EXPECT_EQ("typed", owner.Texts[0][3]);
    EXPECT_EQ(1u, owner.Only(WM_NOTIFY).size());
    EXPECT_EQ(3, grid.GetCurrentRow());
    // The owner lets it go on: the grid's own Enter moves down.
    owner.NotifyAnswer = 1;
    grid.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(4, grid.GetCurrentRow());
}

TEST_F(TableEdit, DoubleClickActsAsEnterWhenItStartsNoEdit)
{
    MakeColumns();
    Show();
    grid.SetOption(TGO_ENTERKEY | TGO_ENTERMOVES | TGO_DBLCLKENTER, TRUE);
    owner.NotifyAnswer = 1;   // the owner would let an Enter go on to the grid
    grid.GoToCell(0, 4);
    owner.Flush();
    CPoint pt = CellPoint(0, 4);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    PumpMessages();
    // The Enter was offered to the owner, but one that a double-click posted moves nothing.
    std::vector<TableMessage> notes = owner.Only(WM_NOTIFY);
    ASSERT_FALSE(notes.empty()) << owner.Describe();
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), notes[0].input.message);
    EXPECT_EQ(static_cast<WPARAM>(VK_RETURN), notes[0].input.wParam);
    EXPECT_EQ(4, grid.GetCurrentRow());
    EXPECT_EQ(0u, grid.StateFlags & TGSF_ENTERPOSTED);
    // A double-click that starts an edit posts no Enter.
    owner.EditRequest = [](const TGridChange&) { return LRESULT(1); };
    pt = CellPoint(2, 4);
    owner.Flush();
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    PumpMessages();
    EXPECT_EQ(TGES_TOGGLE, grid.GetEditState());
    EXPECT_TRUE(owner.Only(WM_NOTIFY).empty()) << owner.Describe();
    // Enter typed while an edit is pending is ignored.
    grid.SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(owner.Only(WM_NOTIFY).empty());
}

// ---- Texts the code page cannot hold ----

// How a text gets into the in-place editor: typed (each UTF-16 unit a WM_CHAR, as the wide message loop
// delivers them) or pasted from Unicode text on the clipboard.
void TypeInto(HWND hEditor, const CWideString& text)
{
    for (WCHAR w : text)
        ::SendMessageW(hEditor, WM_CHAR, w, 1);
}

void PasteInto(HWND hEditor, const CWideString& text)
{
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    size_t nBytes = (text.size() + 1) * sizeof(WCHAR);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    memcpy(::GlobalLock(hMem), text.c_str(), nBytes);
    ::GlobalUnlock(hMem);
    ::SetClipboardData(CF_UNICODETEXT, hMem);
    ::CloseClipboard();
    ::SendMessageW(hEditor, WM_PASTE, 0, 0);
}

CWideString WindowText(HWND hWnd)
{
    WCHAR buffer[256] = L"";
    ::GetWindowTextW(hWnd, buffer, 256);
    return buffer;
}

// Typed into the editor, 'ż' was stored as 'z' and 'П' as '?'. Now a text the code page holds is stored
// exactly and any other is not stored at all: the owner is told which characters, the editor keeps the
// text, modified, and the move that would have committed it does not happen.
TEST_F(TableEdit, TypedAndPastedTextsAreStoredExactlyOrNotAtAll)
{
    MakeColumns();
    Show();
    const struct {
        const char* how;
        void (*put)(HWND, const CWideString&);
    } ways[] = {{"typed", TypeInto}, {"pasted", PasteInto}};
    for (const auto& way : ways) {
        for (const TTypedText& c : kTypedTexts) {
            SCOPED_TRACE(std::string(way.how) + ": " + c.what);
            grid.GoToCell(0, 2);
            ASSERT_TRUE(grid.ActiveEditor != NULL);
            HWND hEditor = grid.ActiveEditor->m_hWnd;
            ASSERT_TRUE(::IsWindowUnicode(hEditor));
            ::SendMessageW(hEditor, EM_SETSEL, 0, -1);
            way.put(hEditor, c.text);
            ASSERT_TRUE(grid.ActiveEditor->SendMessage(EM_GETMODIFY) != 0);
            owner.Flush();
            grid.GoToCell(0, 3);
            if (c.stored != NULL) {
                EXPECT_EQ(c.stored, owner.Texts[0][2]);
                EXPECT_EQ(1u, Sets().size()) << owner.Describe();
                EXPECT_TRUE(owner.NotStoredTexts.empty());
                EXPECT_EQ(3, grid.GetCurrentRow());
            } else {
                EXPECT_EQ("text 2", owner.Texts[0][2]) << "nothing is stored";
                EXPECT_TRUE(Sets().empty()) << owner.Describe();
                ASSERT_EQ(1u, owner.NotStoredTexts.size());
                const TTableOwner::NotStored& n = owner.NotStoredTexts[0];
                EXPECT_EQ(0, n.column);
                EXPECT_EQ(2, n.row);
                EXPECT_EQ(hEditor, n.editor);
                EXPECT_TRUE(n.text == c.text);
                EXPECT_TRUE(n.reason == c.reason) << "the reason is not the expected one";
                EXPECT_EQ(2, grid.GetCurrentRow()) << "the cursor stays on the cell";
                ASSERT_TRUE(grid.ActiveEditor != NULL);
                EXPECT_EQ(hEditor, grid.ActiveEditor->m_hWnd);
                EXPECT_TRUE(WindowText(hEditor) == c.text) << "the editor keeps the text";
                EXPECT_TRUE(grid.ActiveEditor->SendMessage(EM_GETMODIFY) != 0);
                // The translator mends it: then it is stored and the move goes ahead.
                ::SendMessageW(hEditor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"mended \u00E9"));
                ::SendMessageW(hEditor, EM_SETMODIFY, TRUE, 0);
                owner.Flush();
                grid.GoToCell(0, 3);
                EXPECT_EQ("mended \xE9", owner.Texts[0][2]);
                EXPECT_EQ(3, grid.GetCurrentRow());
            }
            owner.Texts[0][2] = "text 2";
        }
    }
}

// The editor shows a cell's text with the code page's letters, and an unchanged text is not stored.
TEST_F(TableEdit, EditorShowsTheCellTextInUnicode)
{
    MakeColumns();
    owner.Texts[0][4] = "\x80 \x9C\xE9";
    Show();
    grid.GoToCell(0, 4);
    ASSERT_TRUE(grid.ActiveEditor != NULL);
    EXPECT_TRUE(WindowText(grid.ActiveEditor->m_hWnd) == L"\u20AC \u0153\u00E9");
    owner.Flush();
    grid.GoToCell(0, 5);
    EXPECT_TRUE(Sets().empty());
}

} // namespace
