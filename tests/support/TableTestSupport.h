// Test support for the table grid: a grid that exposes its members, a steerable owner that records the protocol, the fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "TableCellStore.h"
#include "framework/windows/AfxRegisterWndClass.h"
#include "controls/CMaskEdit.h"
#include "framework/windows/CWindowDC.h"
#include "tablegrid/TTableGrid.h"

// A grid whose protected members the tests may read.
class TTestTableGrid : public TTableGrid
{
public:
    using TTableGrid::ActiveEditor;
    using TTableGrid::Change;
    using TTableGrid::Colors;
    using TTableGrid::HeaderHeight;
    using TTableGrid::Highlight;
    using TTableGrid::RowHeight;
    using TTableGrid::State;
    using TTableGrid::StateFlags;
    using TTableGrid::Style;
    using TTableGrid::ToolTip;
};

// One message the owner received; the records it points to are copied while they are valid.
struct TableMessage {
    UINT message;
    WPARAM wParam;
    // For a message that carries a record this is the record's address, good only while the
    // message was handled. Compare or print it later, but read the copies below.
    LPARAM lParam;
    // Filled for TGN_SETDATA and TGN_EDITREQUEST, zero for other messages. The copy is shallow:
    // change.text can still be a pointer into the sender's memory, which is why the characters are
    // copied separately.
    TGridChange change;
    std::string text;     // the change record's text, when TGN_SETDATA carries one
    // Filled for TGN_DRAWCELL, zero otherwise. Its hDC is only for use during the message.
    TGridDraw draw;
    // Filled for the WM_NOTIFY messages that are recorded, zero otherwise.
    TGridInput input;
};

// The name of a table grid message, for failure output.
inline std::string TableMessageName(UINT message)
{
    switch (message) {
    case TGN_GETDATA: return "TGN_GETDATA";
    case TGN_SETDATA: return "TGN_SETDATA";
    case TGN_GETEDITKIND: return "TGN_GETEDITKIND";
    case TGN_EDITREQUEST: return "TGN_EDITREQUEST";
    case TGN_DRAWCELL: return "TGN_DRAWCELL";
    case TGN_GETCOLOR: return "TGN_GETCOLOR";
    case TGN_SELCHANGING: return "TGN_SELCHANGING";
    case TGN_TEXTNOTSTORED: return "TGN_TEXTNOTSTORED";
    case TGN_BEGINDRAG: return "TGN_BEGINDRAG";
    case TGN_DRAGOVER: return "TGN_DRAGOVER";
    case TGN_DROP: return "TGN_DROP";
    case TGN_MOVEROW: return "TGN_MOVEROW";
    case TGN_GETTOOLTIP: return "TGN_GETTOOLTIP";
    case TGN_GETTITLETIP: return "TGN_GETTITLETIP";
    case TCLM_EDITDBLCLK: return "TCLM_EDITDBLCLK";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_NOTIFY: return "WM_NOTIFY";
    default: {
        // A stream of its own keeps the hex setting away from the stream Describe writes to.
        // Message 0x0401 comes out as "0x401".
        std::ostringstream os;
        os << "0x" << std::hex << message;
        return os.str();
    }
    }
}

// The table grid's parent: values from per-column arrays, answers steerable, the protocol recorded
// (the data, edit-kind and colour queries only on request).
class TTableOwner : public CWnd, public TTableCellStore
{
public:
    // Grows until Flush, so a test flushes just before the step whose messages it counts.
    std::vector<TableMessage> Messages;
    // The TGN_TEXTNOTSTORED records, copied.
    struct NotStored {
        int column;
        int row;
        HWND editor;
        CWideString text;
        CWideString reason;
    };
    // Each of these notifications also gets an entry in Messages, but that entry holds only the
    // raw parameters.
    std::vector<NotStored> NotStoredTexts;
    BOOL RecordQueries = FALSE;   // TGN_GETDATA, TGN_GETEDITKIND and TGN_GETCOLOR are recorded
    // The values: TTableCellStore's Ints and Texts, by table column.
    std::function<int(int col, int row)> EditKind = [](int, int) { return TGE_EDIT; };
    // The answer's meaning depends on the request: for a toggle, 0 refuses and 1 leaves the toggle
    // pending; for TGCH_EDITOR it is the CWnd pointer of the owner's editor, cast to LRESULT.
    std::function<LRESULT(const TGridChange&)> EditRequest = [](const TGridChange&) { return LRESULT(0); };
    // 0 refuses the value: nothing is stored, and the grid keeps its cursor and the typed text.
    // The refused message is still recorded.
    LRESULT SetDataAnswer = 1;
    LRESULT SelChangingAnswer = 0;
    LRESULT BeginDragAnswer = 0;
    LRESULT DragOverAnswer = 0;
    // For an Enter offered to the owner, 0 means the owner took it and 1 lets the grid go on with
    // its own Enter.
    LRESULT NotifyAnswer = 0;
    LRESULT TitleTipAnswer = 0;   // -1: the cell's text
    std::string ToolTipText = "tip";
    // Owner colours: nonzero answer with the colour.
    std::function<BOOL(int col, int row, int what, COLORREF* pColor)> CellColor;
    // Owner-drawn cells: the colour the owner fills them with.
    COLORREF DrawFill = RGB(10, 200, 30);

    // The window is created without WS_VISIBLE, so it stays hidden until the fixture's Show.
    // CS_DBLCLKS lets windows of this class receive double-click messages.
    BOOL CreateOwner(int cx = 640, int cy = 480)
    {
        LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return CreateEx(0, lpszClass, "table owner", WS_POPUP | WS_CLIPCHILDREN, 0, 0, cx, cy, NULL, NULL);
    }
    void Flush()
    {
        Messages.clear();
        NotStoredTexts.clear();
    }
    // Returns copies, so a result taken before Flush stays usable after it.
    std::vector<TableMessage> Only(UINT message) const
    {
        std::vector<TableMessage> out;
        for (const TableMessage& m : Messages) {
            if (m.message == message)
                out.push_back(m);
        }
        return out;
    }
    // The WM_COMMAND codes from the grid, in order.
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> out;
        for (const TableMessage& m : Messages) {
            // A control puts its window handle in lParam and its code in the high word of wParam.
            // The IDCANCEL command that Escape sends has lParam 0 and is left out here; look for
            // it with Only(WM_COMMAND).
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
        // wParam is printed in decimal and lParam in hex; std::dec switches back for the next
        // entry. A cancel command reads "WM_COMMAND(2, 0x0) ".
        for (const TableMessage& m : Messages)
            os << TableMessageName(m.message) << "(" << m.wParam << ", 0x" << std::hex << m.lParam << std::dec << ") ";
        return os.str();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        TableMessage m;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        // The records are cleared one by one because the struct also holds a std::string, which
        // memset would corrupt.
        memset(&m.change, 0, sizeof(m.change));
        memset(&m.draw, 0, sizeof(m.draw));
        memset(&m.input, 0, sizeof(m.input));
        LRESULT result = 0;
        switch (message) {
        case TGN_GETDATA:
            // The answer points into the owner's own vectors, so it holds only until that column's
            // values are changed or resized. A row out of range answers 0.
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
            // A change code fits in the low 16 bits, while a text pointer has bits above them.
            // Code 0x0001 masks to 0; pointer 0x00520010 leaves 0x00520000 and is read as a text.
            // It must be copied now, before the sender's buffer goes.
            if ((m.change.text & ~static_cast<INT_PTR>(0xFFFF)) != 0)
                m.text = reinterpret_cast<const char*>(m.change.text);
            result = SetDataAnswer;
            if (result != 0)
                Store(m.change);
            break;
        case TGN_EDITREQUEST:
            m.change = *reinterpret_cast<const TGridChange*>(lParam);
            // Recorded before the callback runs, so the request is listed ahead of anything the
            // callback sets off. The direct return keeps it from being recorded a second time at
            // the end.
            Messages.push_back(m);
            return EditRequest(m.change);
        case TGN_DRAWCELL: {
            m.draw = *reinterpret_cast<const TGridDraw*>(lParam);
            RECT rc = m.draw.rect;
            // FillRect leaves out the right and bottom edges. One more pixel each way covers them:
            // a rect from 0 to 79 fills 80 pixels.
            rc.right += 1;
            rc.bottom += 1;
            HBRUSH hBrush = ::CreateSolidBrush(DrawFill);
            ::FillRect(m.draw.hDC, &rc, hBrush);
            ::DeleteObject(hBrush);
            break;
        }
        case TGN_GETCOLOR: {
            TGridColorRequest* pRequest = reinterpret_cast<TGridColorRequest*>(lParam);
            // The cell address is in wParam here, unlike the data and edit-kind queries, because
            // lParam carries the request record.
            int col = TG_ADDRESS_COLUMN(wParam), row = TG_ADDRESS_ROW(wParam);
            // CellColor is empty unless a test sets it, and calling an empty std::function throws,
            // so it is tested first. The callback writes the colour straight into the grid's
            // request.
            result = CellColor && CellColor(col, row, pRequest->what, &pRequest->color);
            if (!RecordQueries)
                return result;
            break;
        }
        case TGN_SELCHANGING:
            result = SelChangingAnswer;
            break;
        case TGN_TEXTNOTSTORED: {
            const TGridTextNotStored* p = reinterpret_cast<const TGridTextNotStored*>(lParam);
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
            result = reinterpret_cast<LRESULT>(ToolTipText.c_str());
            break;
        case TGN_GETTITLETIP:
            result = TitleTipAnswer;
            break;
        case TGN_DROP:
        case TGN_MOVEROW:
        case TCLM_EDITDBLCLK:
        case WM_COMMAND:
            break;
        case WM_NOTIFY:
            // The tool tip control's text request carries a different record, so it goes to CWnd
            // before lParam is read as a TGridInput.
            if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_NEEDTEXTA)
                return CWnd::WindowProc(message, wParam, lParam);
            m.input = *reinterpret_cast<const TGridInput*>(lParam);
            result = NotifyAnswer;
            break;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
        // Reached by the protocol messages that broke out of the switch; unrequested queries and
        // ordinary window messages have returned already.
        Messages.push_back(m);
        return result;
    }
};

// A table grid (control id 77) in its recording owner, both made for each test.
class TableBehaviour : public testing::Test
{
protected:
    // The owner is declared before the grid, so the grid is destroyed first, while its parent
    // object still exists.
    TTableOwner owner;
    TTestTableGrid grid;

    void SetUp() override
    {
        // A failed assertion here keeps the test body from running. The owner comes first because
        // the grid is created as its child.
        ASSERT_TRUE(owner.CreateOwner());
        ASSERT_TRUE(grid.Create(0, CRect(0, 0, 500, 300), &owner, 77));
    }
    void TearDown() override { owner.ShowWindow(SW_HIDE); }
    void Show()
    {
        // Showing, painting and focusing can all send protocol messages. They stay recorded, so
        // tests usually call Flush afterwards.
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        owner.UpdateWindow();
        grid.SetFocus();
        PumpMessages();
    }
    // Table column col as text values "prefix row".
    void FillTexts(int col, int nRows, const std::string& prefix)
    {
        // Giving a column an entry in Texts makes it a text column for the store, ahead of any
        // Ints under the same number. FillTexts(0, 10, "text ") gives "text 0" to "text 9".
        owner.Texts[col].resize(nRows);
        for (int r = 0; r < nRows; r++)
            owner.Texts[col][r] = prefix + std::to_string(r);
    }
    // The client point in the middle of a data cell (table column).
    CPoint CellPoint(int col, int row)
    {
        RECT rc;
        // The rectangle is in screen coordinates, while the mouse messages the tests send take
        // client coordinates, hence the conversion below.
        grid.GetCellScreenRect(&rc, col, row);
        CPoint pt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        grid.ScreenToClient(&pt);
        return pt;
    }
    // Text width in a font of the grid's table.
    int TextWidth(int nFont, const char* pszText)
    {
        // The old font is selected back before dc goes out of scope, so the grid's font is not
        // left selected in a released DC.
        CWindowDC dc(&grid);
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, grid.GetFont(nFont)->m_hObject);
        SIZE size;
        ::GetTextExtentPoint32A(dc.m_hDC, pszText, static_cast<int>(strlen(pszText)), &size);
        ::SelectObject(dc.m_hDC, hOld);
        return size.cx;
    }
};
