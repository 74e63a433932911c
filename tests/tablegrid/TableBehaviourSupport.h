// Test support for the table grid's behaviours: a steerable owner that records every message of the protocol, and the fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../grid/GridTestSupport.h"
#include "TableCellStore.h"
#include "framework/windows/AfxRegisterWndClass.h"
#include "controls/CMaskEdit.h"
#include "framework/windows/CWindowDC.h"
#include "tablegrid/TTableGrid.h"

// A grid whose protected members the tests may read.
class TBehaviourGrid : public TTableGrid
{
public:
    using TTableGrid::ActiveEditor;
    using TTableGrid::Colors;
    using TTableGrid::HeaderHeight;
    using TTableGrid::Highlight;
    using TTableGrid::RowHeight;
    using TTableGrid::State;
    using TTableGrid::StateFlags;
    using TTableGrid::Style;
};

// One message the owner received; records are copied while they are valid.
struct BehaviourMessage {
    UINT message;
    WPARAM wParam;
    // May be the address of a record that was valid only during the message, so it serves for
    // comparing and printing, not for reading through.
    LPARAM lParam;
    // Set for TGN_SETDATA and TGN_EDITREQUEST, otherwise zero. A text in it is only a pointer that
    // may have expired; check a stored text in the owner's Texts instead.
    TGridChange change;
    // Set for recorded WM_NOTIFY messages, otherwise zero.
    TGridInput input;
};

// The table grid's parent: values from per-column arrays, answers steerable, the protocol recorded
// (the data and edit-kind queries only on request).
class TBehaviourOwner : public CWnd, public TTableCellStore
{
public:
    std::vector<BehaviourMessage> Messages;
    // The TGN_TEXTNOTSTORED records, copied.
    struct NotStored {
        int column;
        int row;
        HWND editor;
        CWideString text;
        CWideString reason;
    };
    // Holds the fields of the record; the matching entry in Messages has only wParam and lParam.
    std::vector<NotStored> NotStoredTexts;
    // When set, TGN_GETDATA and TGN_GETEDITKIND are recorded too. The answers are the same either
    // way.
    BOOL RecordQueries = FALSE;
    // The values: TTableCellStore's Ints and Texts, by table column.
    std::function<int(int col, int row)> EditKind = [](int, int) { return TGE_EDIT; };
    // Runs for every TGN_EDITREQUEST, after the request is recorded. Its return value goes back to
    // the grid unchanged.
    std::function<LRESULT(const TGridChange&)> EditRequest = [](const TGridChange&) { return LRESULT(0); };
    // Any nonzero answer also puts the value into the cell store; 0 leaves the store as it was.
    LRESULT SetDataAnswer = 1;
    LRESULT SelChangingAnswer = 0;
    LRESULT BeginDragAnswer = 0;
    LRESULT DragOverAnswer = 0;
    LRESULT NotifyAnswer = 0;
    std::string ToolTipText = "tip";

    // Creates a hidden popup with no parent of its own; the fixture's Show makes it visible.
    BOOL CreateOwner(int cx = 640, int cy = 480)
    {
        LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return CreateEx(0, lpszClass, "behaviour owner", WS_POPUP | WS_CLIPCHILDREN, 0, 0, cx, cy, NULL, NULL);
    }
    void Flush()
    {
        Messages.clear();
        NotStoredTexts.clear();
    }
    // Gives copies in the order received, so they outlast a later Flush.
    std::vector<BehaviourMessage> Only(UINT message) const
    {
        std::vector<BehaviourMessage> out;
        for (const BehaviourMessage& m : Messages) {
            if (m.message == message)
                out.push_back(m);
        }
        return out;
    }
    // The WM_COMMAND codes from the grid, in order.
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> out;
        for (const BehaviourMessage& m : Messages) {
            // A nonzero lParam is the sending control's window handle, and the high word of wParam
            // is then its code. Commands without a control have 0 there and are skipped.
            if (m.message == WM_COMMAND && m.lParam != 0)
                out.push_back(HIWORD(m.wParam));
        }
        return out;
    }
    BOOL HasCommand(UINT nCode) const
    {
        for (UINT c : Commands()) {
            if (c == nCode)
                return TRUE;
        }
        return FALSE;
    }
    std::string Describe() const
    {
        std::ostringstream os;
        // Message, wParam and lParam are all printed in hex, so a wParam of 77 shows as 4d.
        for (const BehaviourMessage& m : Messages)
            os << "0x" << std::hex << m.message << "(" << m.wParam << ", " << m.lParam << ") " << std::dec;
        return os.str();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        BehaviourMessage m;
        // Clearing the whole struct at once works only while its members are plain data. A
        // std::string or other class member added to it would be corrupted here.
        memset(&m, 0, sizeof(m));
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        LRESULT result = 0;
        switch (message) {
        case TGN_GETDATA:
            // Hands out a pointer into the store's vectors, valid until the column is changed; 0
            // when the cell has no value.
            result = reinterpret_cast<LRESULT>(Value(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam)));
            if (!RecordQueries)
                return result;
            break;
        case TGN_GETEDITKIND:
            result = EditKind(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam));
            if (!RecordQueries)
                return result;
            break;
        case TGN_SETDATA:
            m.change = *reinterpret_cast<const TGridChange*>(lParam);
            result = SetDataAnswer;
            // The record is stored while the text it may point to is still valid. A refused change
            // skips this but is recorded below all the same.
            if (result != 0)
                Store(m.change);
            break;
        case TGN_EDITREQUEST:
            m.change = *reinterpret_cast<const TGridChange*>(lParam);
            // Recorded first, so the callback finds its own request in Messages; returning
            // directly avoids a second entry.
            Messages.push_back(m);
            return EditRequest(m.change);
        case TGN_SELCHANGING:
            result = SelChangingAnswer;
            break;
        case TGN_TEXTNOTSTORED: {
            const TGridTextNotStored* p = reinterpret_cast<const TGridTextNotStored*>(lParam);
            // The fields are copied because the grid's record need not outlive this message.
            NotStoredTexts.push_back({p->column, p->row, p->editor, p->text, p->reason});
            break;
        }
        case TGN_BEGINDRAG:
            result = BeginDragAnswer;
            break;
        case TGN_DRAGOVER:
            result = DragOverAnswer;
            break;
        case TGN_GETTOOLTIP:
            // The grid gets a pointer to ToolTipText's own buffer, so the string must not be
            // changed while a tip may still read it.
            result = reinterpret_cast<LRESULT>(ToolTipText.c_str());
            break;
        case TGN_DROP:
        case TGN_MOVEROW:
        case TGN_GETTITLETIP:
        case TCLM_EDITDBLCLK:
        // These five are recorded and answered with 0.
        case WM_COMMAND:
            break;
        case WM_NOTIFY:
            // This notification comes from a tool tip control with its own record type, so it must
            // not be copied as a TGridInput.
            if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_NEEDTEXTA)
                return CWnd::WindowProc(message, wParam, lParam);
            m.input = *reinterpret_cast<const TGridInput*>(lParam);
            result = NotifyAnswer;
            break;
        default:
            // Everything outside the protocol gets its usual window handling and leaves no entry.
            return CWnd::WindowProc(message, wParam, lParam);
        }
        Messages.push_back(m);
        return result;
    }
};

class TableBehaviour : public testing::Test
{
protected:
    // Members are destroyed in reverse order, so the grid goes before the owner it was created in.
    TBehaviourOwner owner;
    TBehaviourGrid grid;

    void SetUp() override
    {
        // If either window cannot be created, the assertion ends SetUp and the test body is
        // skipped.
        ASSERT_TRUE(owner.CreateOwner());
        ASSERT_TRUE(grid.Create(0, CRect(0, 0, 500, 300), &owner, 77));
    }
    void TearDown() override { owner.ShowWindow(SW_HIDE); }
    void Show()
    {
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.UpdateWindow();
        // Focus is set after the window is shown, and the pump then handles what was posted.
        // Messages recorded on the way are not cleared.
        grid.SetFocus();
        PumpMessages();
    }
    // Table column col as text values "prefix row".
    void FillTexts(int col, int nRows, const std::string& prefix)
    {
        // Resizing sets the exact row count, cutting off rows from an earlier, longer fill. The
        // grid is not told; its row count is set separately.
        owner.Texts[col].resize(nRows);
        for (int r = 0; r < nRows; r++)
            owner.Texts[col][r] = prefix + std::to_string(r);
    }
    // The client point in the middle of a data cell (table column).
    CPoint CellPoint(int col, int row)
    {
        RECT rc;
        grid.GetCellScreenRect(&rc, col, row);
        // A cell from 100 to 179 across gives x = 139, as the division drops the half. The point
        // is still in screen coordinates until the next call.
        CPoint pt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        grid.ScreenToClient(&pt);
        return pt;
    }
    // Text width in a font of the grid's table.
    int TextWidth(int nFont, const char* pszText)
    {
        // The measuring DC is released at the end of the scope, by which time the previous font is
        // selected again.
        CWindowDC dc(&grid);
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, grid.GetFont(nFont)->m_hObject);
        SIZE size;
        ::GetTextExtentPoint32A(dc.m_hDC, pszText, static_cast<int>(strlen(pszText)), &size);
        ::SelectObject(dc.m_hDC, hOld);
        return size.cx;
    }
};
