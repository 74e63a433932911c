// Test support for the grid: a recording owner window, a grid that exposes its tables, the invariant checker, bitmaps, the five-column fixture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/gdi/CDC.h"
#include "framework/windows/CWnd.h"
#include "grid/TCell.h"

// A grid whose protected tables the tests may read.
class TTestCell : public TCell
{
public:
    using TCell::ActiveEditor;
    using TCell::ColumnPositions;
    using TCell::Editors;
    using TCell::Colors;
    using TCell::HeaderHeight;
    using TCell::RowFillerPos;
    using TCell::RowFlags;
    using TCell::State;
    using TCell::Style;
};

// The checks that hold after every mutation: SelectedCount equals the marked rows, the current
// cell lies inside the grid, the visible range matches the scroll offsets, the tables add up.
testing::AssertionResult GridInvariants(TTestCell& grid);
#define EXPECT_GRID_INVARIANTS(grid) EXPECT_TRUE(GridInvariants(grid))

// One message the owner received.
struct OwnerMessage {
    UINT message;      // TCLN_NOTIFY, TCLN_QUERY, ...
    UINT code;         // TCE_ code of a notification, TCQ_ code of a query, else 0
    INT_PTR wParam;    // the notification's wParam field, the query's column, else the message's wParam
    INT_PTR lParam;    // the notification's lParam field, the query's row, else the message's lParam
    TCellState state;  // the state record of a notification
};

// An expected message: which fields matter, and whether the entry may be missing.
struct ExpectedMessage {
    enum { Code = 1, WParam = 2, LParam = 4, Optional = 8 };
    UINT message;
    UINT code;
    INT_PTR wParam;
    INT_PTR lParam;
    int flags;
};

// The name of a grid message or code, for failure output.
std::string GridMessageName(UINT message, UINT code);

// Compares the recorded sequence with the expected one; on a mismatch the failure shows both
// sequences side by side with message names.
testing::AssertionResult SequenceMatches(const std::vector<OwnerMessage>& actual,
                                         const ExpectedMessage* pExpected, size_t nExpected);
#define EXPECT_SEQUENCE(owner, table) \
    EXPECT_TRUE(SequenceMatches((owner).Messages, (table), sizeof(table) / sizeof((table)[0])))
#define EXPECT_NO_MESSAGES(owner) EXPECT_TRUE(SequenceMatches((owner).Messages, nullptr, 0))

// The grid's parent and owner: records what the grid sends and answers as steered.
class TRecordingOwner : public CWnd
{
public:
    TRecordingOwner();
    ~TRecordingOwner() override;

    // A hidden top-level window.
    BOOL CreateOwner(int cx = 600, int cy = 400);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<OwnerMessage> Messages;
    void Flush() { Messages.clear(); }
    // Only these messages are recorded (default: the notify, state-changing, query, validate and
    // custom-draw messages).
    BOOL RecordQueries;     // TCLN_QUERY is recorded (default TRUE)

    // Answers: by notification code, for TCLN_STATECHANGING, for TCLN_VALIDATE.
    std::map<UINT, LRESULT> NotifyAnswers;
    LRESULT StateChangingAnswer;
    LRESULT ValidateAnswer;
    // Text queries: the text for a cell (empty function: "r<row>c<col>" / "<row+1>"); answered
    // with -2 unless AnswerTexts is FALSE; the type field is set to TextType afterwards.
    BOOL AnswerTexts;
    int TextType;
    std::function<std::string(int col, int row)> CellText;
    std::function<std::string(int fcol, int row)> FixedText;
    // Image queries: answered with this index when >= 0; the type field is set to ImageType.
    int ImageIndex;
    int ImageType;
    // Counts of the queries, by code.
    std::map<UINT, int> QueryCounts;
    // Custom-draw records received.
    std::vector<TCellCustomDraw> CustomDraws;
    // The last validated text; the last query and notification records as received.
    std::string ValidatedText;
    TCellQuery LastQuery;
    TCellNotify LastNotify;
    // The answer to TCQ_EDITOR (NULL: not answered) and the texts given for TCQ_EDITMASK/TCQ_EDITTEXT
    // (answered only when the mask is not empty).
    CWnd* Editor;
    std::string Mask, MaskText;
    // Runs inside every TCLN_NOTIFY, before it is answered (the grid may be called back from here).
    std::function<void(const TCellNotify&)> NotifyHook;
};

// Sets the Ctrl and Shift state that the key handlers read (GetKeyState), for its lifetime.
class TModifierKeys
{
public:
    TModifierKeys(BOOL bCtrl, BOOL bShift);
    ~TModifierKeys();
    TModifierKeys(const TModifierKeys&) = delete;
    TModifierKeys& operator=(const TModifierKeys&) = delete;

private:
    BYTE m_saved[256];
};

// Dispatches the queued messages of the thread as the program's message loop does, each one first
// offered to PreTranslateMessage of its window and the window's parents.
void PumpMessages();

// The rectangles of a region, for failure output: "{l,t,r,b} {l,t,r,b}".
std::string DescribeRegion(HRGN hRgn);

// A 32-bit top-down DIB selected into a memory DC.
class TBitmap
{
public:
    TBitmap(int cx, int cy, COLORREF crFill = RGB(1, 2, 3));
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    CDC& DC() { return m_dc; }
    COLORREF Pixel(int x, int y) const;
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx, m_cy;
    CDC m_dc;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    DWORD* m_pBits;
};

// Paints the grid's client area (as WM_PAINT would, the whole area) into a client-sized bitmap.
void PaintClient(TCell& grid, TBitmap& bitmap);
// Paints the grid's non-client bands (as WM_NCPAINT would) into a window-sized bitmap.
void PaintWindow(TCell& grid, TBitmap& bitmap);

// Prints a colour as "RGB(r,g,b)" in failure messages.
struct ColorOf {
    COLORREF value;
};
std::ostream& operator<<(std::ostream& os, const ColorOf& c);
bool operator==(const ColorOf& a, const ColorOf& b);
#define EXPECT_COLOR(expected, actual) EXPECT_EQ(ColorOf{(expected)}, ColorOf{(actual)})

// A column descriptor with a title and an explicit width (0: automatic).
TCellColumn MakeColumn(const char* pszTitle, int nWidth = 0);

// Makes a grid window as a child of the owner filling a cx x cy rectangle.
BOOL CreateGrid(TCell& grid, TRecordingOwner& owner, DWORD dwStyle, int cx, int cy, DWORD dwExStyle = 0);

// The grid of the state and command tests: five columns of 100 pixels (A to E), 100 rows of 20 and
// a 250 x 210 window, with its recording owner (made by the test's SetUp).
class TFiveColumnGrid : public testing::Test
{
protected:
    TRecordingOwner owner;
    TTestCell grid;

    // Makes the grid with this style; the owner's messages so far are flushed.
    void MakeGrid(DWORD dwStyle);
};
