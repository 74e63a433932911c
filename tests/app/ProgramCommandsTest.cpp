// Tests of the program's command table: menu, toolbar, accelerators, who handles which command,
// and the frame's layout.
#include "ProgramFixture.h"

#include <commctrl.h>

#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"
#include "views/CSuggestionStrip.h"

namespace {

// Compares the running program's menu, accelerators, toolbar, status bar, command states and
// window layout with values written out in the tests. Command ids tie these together: the same id
// is looked for in the menu, behind a key, on a button and in the enabled state. Each test calls
// Start first, because the windows and tables it asks for belong to the frame. MenuText reads a
// caption by position, which also works for popups, as they have no command id; the text keeps its
// "&" and the tab before the shortcut, and stays empty if nothing can be read.
std::string MenuText(HMENU hMenu, UINT nPos)
{
    char text[128] = "";
    ::GetMenuStringA(hMenu, nPos, text, sizeof(text), MF_BYPOSITION);
    return text;
}

TEST_F(ProgramTest, MenuHasTheProgramsItemsInOrder)
{
    ASSERT_TRUE(Start());
    HMENU hMenu = ::GetMenu(Frame()->m_hWnd);
    ASSERT_EQ(4, ::GetMenuItemCount(hMenu));
    const char* popups[] = {"&File", "&Edit", "&View", "&Help"};
    for (UINT i = 0; i < 4; ++i)
        EXPECT_EQ(popups[i], MenuText(hMenu, i));
    // Positions count from 0 within each popup and include separators, so inserting an item shifts
    // the rows after it. Positions left out, such as 4 and 8 of the first popup, are not checked.
    static const struct {
        int popup;
        UINT pos;
        UINT id;
        const char* text;
    } items[] = {
        {0, 0, ID_FILE_NEW, "&New\tCtrl+N"},
        {0, 1, ID_FILE_OPEN, "&Open...\tCtrl+O"},
        {0, 2, ID_FILE_SAVE, "&Save\tCtrl+S"},
        {0, 3, ID_FILE_SAVE_AS, "Save &As..."},
        {0, 5, ID_FILE_GETNEWWORDS, "Get new words..."},
        {0, 6, ID_FILE_GETTRANSLATIONS, "Get Translations"},
        {0, 7, ID_FILE_EXPORT, "Export..."},
        {0, 9, ID_FILE_MRU_FILE1, "Recent File"},
        {0, 11, ID_APP_EXIT, "E&xit"},
        {1, 0, ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
        {1, 1, ID_EDIT_REDO, "&Redo\tCtrl+Y"},
        {1, 3, ID_EDIT_CUT, "Cu&t\tCtrl+X"},
        {1, 4, ID_EDIT_COPY, "&Copy\tCtrl+C"},
        {1, 5, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
        {1, 7, ID_EDIT_SCAN, "Scan files"},
        {1, 9, ID_EDIT_FINDTEXT, "Find...\tCtrl+F"},
        {1, 10, ID_EDIT_REPLACETEXT, "Replace...\tCtrl+H"},
        {2, 0, ID_VIEW_TOOLBAR, "&Toolbar"},
        {2, 1, ID_VIEW_STATUS_BAR, "&Status Bar"},
        {2, 2, ID_VIEW_SWITCHPANE, "Switch Pane\tF5"},
        {2, 3, ID_VIEW_NONTRANSLATED, "Non-translated\tF8"},
        {2, 5, ID_VIEW_PROBLEMS, "Problems\tF7"},
        {2, 6, ID_VIEW_NEXTUNTRANSLATED, "Next Untranslated\tCtrl+U"},
        {2, 7, ID_VIEW_PREVUNTRANSLATED, "Previous Untranslated\tCtrl+Shift+U"},
        {2, 8, ID_VIEW_NEXTPROBLEM, "Next Problem\tF4"},
        {2, 9, ID_VIEW_PREVPROBLEM, "Previous Problem\tShift+F4"},
        {2, 12, ID_VIEW_TRANSLATIONMEMORY, "Translation Memory..."},
        {2, 13, ID_VIEW_SUGGESTIONS, "Suggestions"},
        {2, 15, ID_VIEW_FONT, "Font"},
        {3, 0, ID_APP_ABOUT, "&About Tarvolen..."},
    };
    for (const auto& item : items) {
        HMENU hPopup = ::GetSubMenu(hMenu, item.popup);
        // GetMenuItemID gives -1 for a submenu or a position that does not exist, so a shifted or
        // missing item fails here, with its expected caption in the message.
        EXPECT_EQ(item.id, ::GetMenuItemID(hPopup, item.pos)) << item.text;
        EXPECT_EQ(item.text, MenuText(hPopup, item.pos));
    }
}

TEST_F(ProgramTest, AcceleratorTableMapsTheKeys)
{
    ASSERT_TRUE(Start());
    // Room for more than the 27 entries expected, so that an added accelerator raises the count
    // and is noticed instead of being cut off.
    ACCEL accels[32];
    int n = ::CopyAcceleratorTableA(Frame()->GetAcceleratorTable(), accels, 32);
    ASSERT_EQ(27, n);
    // The rows are 27 different ones, as many as the table has entries. Finding each of them
    // therefore proves that the table holds nothing else; a new key needs a row here and a higher
    // count above.
    static const struct {
        WORD key;
        BYTE mods;
        WORD cmd;
    } expected[] = {
        {'F', FCONTROL, ID_EDIT_FINDTEXT}, {'N', FCONTROL, ID_FILE_NEW}, {'O', FCONTROL, ID_FILE_OPEN},
        {'S', FCONTROL, ID_FILE_SAVE}, {'V', FCONTROL, ID_EDIT_PASTE}, {VK_BACK, FALT, ID_EDIT_UNDO},
        {VK_DELETE, FSHIFT, ID_EDIT_CUT}, {VK_F5, 0, ID_VIEW_SWITCHPANE}, {VK_F6, 0, ID_NEXT_PANE},
        {VK_F6, FSHIFT, ID_PREV_PANE}, {VK_F8, 0, ID_VIEW_NONTRANSLATED}, {VK_INSERT, FCONTROL, ID_EDIT_COPY},
        {VK_INSERT, FSHIFT, ID_EDIT_PASTE}, {'X', FCONTROL, ID_EDIT_CUT}, {'Z', FCONTROL, ID_EDIT_UNDO},
        {VK_F7, 0, ID_VIEW_PROBLEMS}, {'U', FCONTROL, ID_VIEW_NEXTUNTRANSLATED},
        {'U', FCONTROL | FSHIFT, ID_VIEW_PREVUNTRANSLATED}, {VK_F4, 0, ID_VIEW_NEXTPROBLEM},
        {VK_F4, FSHIFT, ID_VIEW_PREVPROBLEM},
        {'1', FCONTROL, ID_SUGGESTION_1}, {'2', FCONTROL, ID_SUGGESTION_2}, {'3', FCONTROL, ID_SUGGESTION_3},
        {'Y', FCONTROL, ID_EDIT_REDO},
        {'H', FCONTROL, ID_EDIT_REPLACETEXT}, {VK_F3, 0, ID_EDIT_FINDNEXTMATCH}, {VK_F3, FSHIFT, ID_EDIT_FINDPREVMATCH},
    };
    for (const auto& e : expected) {
        bool found = false;
        // The order of the table does not matter. fVirt also carries flags such as FVIRTKEY, so
        // the modifiers are masked out before comparing: Ctrl+Shift+U has 1 + 4 + 8 = 13, the mask
        // leaves 12, and that matches its own row but not the one for Ctrl+U with 8.
        for (int i = 0; i < n; ++i)
            if (accels[i].key == e.key && (accels[i].fVirt & (FCONTROL | FALT | FSHIFT)) == e.mods && accels[i].cmd == e.cmd)
                found = true;
        EXPECT_TRUE(found) << e.cmd;
    }
    // An accelerator is turned into a command before the focused window sees the key, so an entry
    // for Ctrl+C would take the key away from an edit control. Ctrl+Insert is the table's own key
    // for Copy.
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(accels[i].key == 'C' && (accels[i].fVirt & FCONTROL)) << "Ctrl+C reaches the focused control";
}

TEST_F(ProgramTest, ToolbarButtonsAndTheirStates)
{
    ASSERT_TRUE(Start());
    // Button states are refreshed when the program is idle, and the test runs no idle loop, so the
    // message is sent by hand. TRUE asks for buttons without a handler to be disabled, which the
    // check of Print below depends on.
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CToolBar& bar = Frame()->m_wndToolBar;
    // A 0 stands for a separator. Separators count as items of the bar, so nine buttons and three
    // separators make the twelve expected below.
    const UINT ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                        ID_VIEW_NONTRANSLATED, 0, ID_FILE_PRINT, ID_APP_ABOUT};
    ASSERT_EQ(12, bar.GetButtonCount());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ids[i], bar.GetItemID(i)) << i;
    EXPECT_FALSE(bar.IsButtonEnabled(ID_FILE_PRINT));   // nothing prints
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FILE_NEW));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_VIEW_NONTRANSLATED));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_APP_ABOUT));
    EXPECT_STREQ("Non-translated (F8)", CFrameWnd::LoadTooltip(ID_VIEW_NONTRANSLATED));
    EXPECT_STREQ("Show non-translated entries only", CFrameWnd::LoadPrompt(ID_VIEW_NONTRANSLATED));
    EXPECT_STREQ("Ready", Frame()->GetMessageText());
    CStatusBar& status = Frame()->m_wndStatusBar;
    // Pane 0 is the message pane, whose text was checked just above; the ids are compared from
    // pane 1 on.
    ASSERT_EQ(5, status.GetCount());
    EXPECT_EQ(ID_INDICATOR_ENTRIES, status.GetItemID(1));
    EXPECT_EQ(ID_INDICATOR_CAPS, status.GetItemID(2));
    EXPECT_EQ(ID_INDICATOR_NUM, status.GetItemID(3));
    EXPECT_EQ(ID_INDICATOR_SCRL, status.GetItemID(4));
}

// Which commands are offered: everything of the menu but Print and Scan files (not part of this
// program yet); the Edit commands depend on the in-place editor (see the view tests).
TEST_F(ProgramTest, CommandsAreEnabledWhereSomebodyHandlesThem)
{
    ASSERT_TRUE(Start());
    static const struct {
        UINT id;
        BOOL enabled;
    } cases[] = {
        {ID_FILE_NEW, TRUE}, {ID_FILE_OPEN, TRUE}, {ID_FILE_SAVE, TRUE}, {ID_FILE_SAVE_AS, TRUE},
        {ID_FILE_GETNEWWORDS, TRUE}, {ID_FILE_GETTRANSLATIONS, TRUE}, {ID_APP_EXIT, TRUE},
        {ID_EDIT_FINDTEXT, TRUE}, {ID_VIEW_TOOLBAR, TRUE}, {ID_VIEW_STATUS_BAR, TRUE},
        {ID_VIEW_SWITCHPANE, TRUE}, {ID_VIEW_NONTRANSLATED, TRUE}, {ID_VIEW_FONT, TRUE}, {ID_APP_ABOUT, TRUE},
        {ID_NEXT_PANE, TRUE}, {ID_PREV_PANE, TRUE}, {ID_FILE_PRINT, FALSE},
        {ID_VIEW_TRANSLATIONMEMORY, TRUE}, {ID_VIEW_SUGGESTIONS, TRUE}, {ID_SUGGESTION_1, FALSE},   // nothing to suggest
    };
    // The id is printed on a failure, as the loop would not otherwise show which case went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(c.enabled, IsEnabled(c.id)) << c.id;
    // Both bars are visible after the start, so their menu items carry a check mark.
    EXPECT_EQ(1, CheckOf(ID_VIEW_TOOLBAR));
    EXPECT_EQ(1, CheckOf(ID_VIEW_STATUS_BAR));
}

TEST_F(ProgramTest, AboutShowsDialog100)
{
    ASSERT_TRUE(Start());
    // Has to exist before the command is sent: it answers the modal request and records it, where
    // a real dialog would wait for a user.
    CScopedModalHandler answers;
    Command(ID_APP_ABOUT);
    ASSERT_EQ(1u, answers.m_requests.size());
    EXPECT_EQ(CModalRequest::dialog, answers.m_requests[0].kind);
    // The cast gives both sides an unsigned type, as the resource id is a plain signed constant.
    EXPECT_EQ(static_cast<UINT>(IDD_ABOUTBOX), answers.m_requests[0].nID);
}

TEST_F(ProgramTest, FrameLayoutAfterResizing)
{
    ASSERT_TRUE(Start());
    // The frame is made smaller and then larger again, so the children must follow in both
    // directions and not merely fit the first size.
    for (const SIZE& size : {SIZE{800, 600}, SIZE{420, 300}, SIZE{1200, 900}}) {
        // Size messages are sent before SetWindowPos returns, so the rectangles can be read right
        // after it.
        Frame()->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client, toolbar, status, view;
        Frame()->GetClientRect(&client);
        Frame()->m_wndToolBar.GetWindowRect(&toolbar);
        Frame()->m_wndStatusBar.GetWindowRect(&status);
        View()->GetWindowRect(&view);
        // GetWindowRect gives screen coordinates. All rectangles are brought into the frame's
        // client area before their edges are compared with each other and with the client
        // rectangle.
        Frame()->ScreenToClient(&toolbar);
        Frame()->ScreenToClient(&status);
        Frame()->ScreenToClient(&view);
        // From here the edges are followed from top to bottom: toolbar, view, strip and status bar
        // must touch without a gap or an overlap and fill the client area.
        EXPECT_EQ(0, toolbar.top);
        EXPECT_EQ(toolbar.bottom, view.top);
        // The suggestions strip between the view and the status bar.
        CRect strip;
        View()->GetSuggestionStrip()->GetWindowRect(&strip);
        Frame()->ScreenToClient(&strip);
        EXPECT_EQ(strip.top, view.bottom);
        EXPECT_EQ(status.top, strip.bottom);
        EXPECT_EQ(client.Width(), strip.Width());
        EXPECT_EQ(client.bottom, status.bottom);
        EXPECT_EQ(client.Width(), view.Width());
        // In the view: the tab strip's band on top, the grid below with its border outside the view.
        CRect tabs, grid;
        View()->GetTabStrip()->GetWindowRect(&tabs);
        Grid()->GetWindowRect(&grid);
        // The view's own children are measured against the view, so their expected places do not
        // depend on the toolbar's height.
        View()->ScreenToClient(&tabs);
        View()->ScreenToClient(&grid);
        EXPECT_EQ(0, tabs.top);
        EXPECT_EQ(CTarvolenView::TAB_STRIP_HEIGHT, tabs.Height());
        // The grid reaches one pixel past the view on each side, where its border is clipped: in a
        // view 800 wide it runs from -1 to 801. Its top edge lies one pixel under the tab strip's
        // band.
        EXPECT_EQ(-1, grid.left);
        EXPECT_EQ(CTarvolenView::TAB_STRIP_HEIGHT - 1, grid.top);
        EXPECT_EQ(view.Width() + 1, grid.right);
        EXPECT_EQ(view.Height() + 1, grid.bottom);
        // The two text columns share the width beside the row numbers.
        int available = grid.Width() - Grid()->GetTableColumnWidth(CTarvolenView::COLUMN_NUMBER);
        // The scroll bar takes its width from the columns when it is shown, which depends on the
        // grid's height and so on the size being tried.
        if (Grid()->GetStyle() & WS_VSCROLL)
            available -= ::GetSystemMetrics(SM_CXVSCROLL);
        // The source column gets half less two pixels and the translation column the other half
        // with any odd pixel. For 751 available that is 373 and 376, two short of the full width.
        EXPECT_EQ(available / 2 - 2, Grid()->GetTableColumnWidth(CTarvolenView::COLUMN_SOURCE));
        EXPECT_EQ(available - available / 2, Grid()->GetTableColumnWidth(CTarvolenView::COLUMN_TRANSLATION));
    }
}

} // namespace
