// Test support for the grid: recording owner, invariant checker, sequence comparison, bitmaps.
#include "GridTestSupport.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "framework/windows/AfxRegisterWndClass.h"
#include "framework/gdi/CRgn.h"

// ---- Invariants ----

testing::AssertionResult GridInvariants(TTestCell& grid)
{
    // Problems are collected instead of returned at the first one, so a single failure lists every
    // broken rule.
    std::ostringstream problems;
    int nColumns = grid.GetColumnCount(), nRows = grid.GetRowCount();

    int nMarked = 0;
    for (int r = 0; r < nRows; r++)
        nMarked += grid.IsRowSelected(r) ? 1 : 0;
    if (nMarked != grid.GetSelectedCount())
        problems << "SelectedCount " << grid.GetSelectedCount() << " but " << nMarked << " marked rows; ";
    // The flag table has one entry more than there are rows, so a grid without rows still holds
    // one.
    if (grid.RowFlags.size() != static_cast<size_t>(nRows) + 1)
        problems << "row flags hold " << grid.RowFlags.size() << " entries for " << nRows << " rows; ";

    int col, row;
    grid.GetCurrentCell(&col, &row);
    // The max calls let an empty grid keep its current cell at (0,0), where nColumns - 1 would
    // otherwise give an upper bound of -1.
    if (col < 0 || col > std::max(nColumns - 1, 0) || row < 0 || row > std::max(nRows - 1, 0))
        problems << "current cell (" << col << "," << row << ") outside the grid; ";

    // The size is checked before the entries are indexed, because the loop and the filler check
    // below read up to index nColumns + 1.
    if (grid.ColumnPositions.size() != static_cast<size_t>(nColumns) + 2)
        problems << "column positions hold " << grid.ColumnPositions.size() << " entries; ";
    else {
        int sum = 0;
        for (int i = 0; i < nColumns; i++) {
            // Each position must be the sum of the widths before it. Five columns of 100 give 0,
            // 100, 200, 300 and 400, with a total of 500, and the filler entry at index 6 must be
            // at least 500.
            if (grid.ColumnPositions[i] != sum)
                problems << "column position " << i << " is " << grid.ColumnPositions[i] << ", not " << sum << "; ";
            sum += grid.GetColumnWidth(i);
        }
        if (grid.GetTotalWidth() != sum)
            problems << "total width " << grid.GetTotalWidth() << ", widths add up to " << sum << "; ";
        if (grid.ColumnPositions[nColumns + 1] < sum)
            problems << "column filler " << grid.ColumnPositions[nColumns + 1] << " below the total; ";
    }
    // The height of row 0 stands for all rows, so 100 rows of 20 must give 2000. A grid without
    // rows is exempt from this check.
    if (grid.GetTotalHeight() != nRows * grid.GetRowHeight(0) && nRows > 0)
        problems << "total height " << grid.GetTotalHeight() << " for " << nRows << " rows; ";
    if (grid.RowFillerPos < grid.GetTotalHeight())
        problems << "row filler " << grid.RowFillerPos << " below the total; ";
    int fixedSum = 0;
    for (int f = 0; f < grid.GetFixedColumnCount(); f++)
        fixedSum += grid.GetFixedColumnWidth(f);
    if (fixedSum != grid.GetRowHeaderWidth())
        problems << "row header width " << grid.GetRowHeaderWidth() << ", fixed widths add up to " << fixedSum
                 << "; ";

    const TCellState& s = grid.State;
    // Without a window the rectangle stays empty, so the last visible column and row are then
    // looked up at the scroll offsets themselves.
    CRect rc(0, 0, 0, 0);
    if (grid.m_hWnd != NULL)
        grid.GetClientRect(&rc);
    // The expected range is recomputed from the scroll offsets and the client size, so a scroll or
    // resize that leaves the stored range stale shows up here.
    if (s.FirstVisibleColumn != grid.ColumnFromPos(s.ScrollX) ||
        s.LastVisibleColumn != grid.ColumnFromPos(s.ScrollX + rc.right) ||
        s.FirstVisibleRow != grid.RowFromPos(s.ScrollY) || s.LastVisibleRow != grid.RowFromPos(s.ScrollY + rc.bottom))
        problems << "visible range " << s.FirstVisibleColumn << ".." << s.LastVisibleColumn << " x "
                 << s.FirstVisibleRow << ".." << s.LastVisibleRow << " does not match the scroll offsets ("
                 << s.ScrollX << "," << s.ScrollY << "); ";

    std::string text = problems.str();
    if (text.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << text;
}

// ---- Message names and sequences ----

std::string GridMessageName(UINT message, UINT code)
{
    static const struct {
        UINT value;
        const char* name;
    } messages[] = {
        {TCLN_NOTIFY, "TCLN_NOTIFY"},       {TCLN_STATECHANGING, "TCLN_STATECHANGING"},
        {TCLN_QUERY, "TCLN_QUERY"},         {TCLN_VALIDATE, "TCLN_VALIDATE"},
        {TCLN_CUSTOMDRAW, "TCLN_CUSTOMDRAW"},   {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    };
    static const struct {
        UINT value;
        const char* name;
    } codes[] = {
        {TCE_SETFOCUS, "TCE_SETFOCUS"},
        {TCE_KILLFOCUS, "TCE_KILLFOCUS"},
        {TCE_STATECHANGED, "TCE_STATECHANGED"},
        {TCE_SIZE, "TCE_SIZE"},
        {TCE_CHAR, "TCE_CHAR"},
        {TCE_KEYDOWN, "TCE_KEYDOWN"},
        {TCE_KEYUP, "TCE_KEYUP"},
        {TCE_LBUTTONDBLCLK, "TCE_LBUTTONDBLCLK"},
        {TCE_LBUTTONDOWN, "TCE_LBUTTONDOWN"},
        {TCE_LBUTTONUP, "TCE_LBUTTONUP"},
        {TCE_RBUTTONDBLCLK, "TCE_RBUTTONDBLCLK"},
        {TCE_RBUTTONDOWN, "TCE_RBUTTONDOWN"},
        {TCE_RBUTTONUP, "TCE_RBUTTONUP"},
        {TCE_HSCROLL, "TCE_HSCROLL"},
        {TCE_VSCROLL, "TCE_VSCROLL"},
        {TCE_NCLBUTTONDOWN, "TCE_NCLBUTTONDOWN"},
        {TCE_NCRBUTTONDOWN, "TCE_NCRBUTTONDOWN"},
        {TCE_EDITERRSPACE, "TCE_EDITERRSPACE"},
        {TCE_EDITCHANGE, "TCE_EDITCHANGE"},
        {TCE_EDITKILLFOCUS, "TCE_EDITKILLFOCUS"},
        {TCE_EDITSETFOCUS, "TCE_EDITSETFOCUS"},
        {TCE_EDITDBLCLK, "TCE_EDITDBLCLK"},
        {TCE_EDITCHAR, "TCE_EDITCHAR"},
        {TCE_COLUMNWIDTHCHANGING, "TCE_COLUMNWIDTHCHANGING"},
        {TCE_FIXEDWIDTHCHANGING, "TCE_FIXEDWIDTHCHANGING"},
        {TCE_ROWHEIGHTCHANGING, "TCE_ROWHEIGHTCHANGING"},
        {TCE_SELECTIONCHANGING, "TCE_SELECTIONCHANGING"},
        {TCE_READONLYCHANGING, "TCE_READONLYCHANGING"},
    };
    // Indexed directly by the query code, so the order must follow the values of the TCQ_
    // constants, and the bound of 8 in the lookup below must grow with the table.
    static const char* const queries[] = {"", "TCQ_EDITOR", "TCQ_CELLTEXT", "TCQ_EDITMASK", "TCQ_EDITTEXT",
                                          "TCQ_CELLIMAGE", "TCQ_FIXEDTEXT", "TCQ_FIXEDIMAGE"};
    std::string name;
    for (const auto& m : messages)
        if (m.value == message)
            name = m.name;
    if (name.empty()) {
        // Sixteen bytes are enough: "0x", eight hex digits and the terminator take 11, and the
        // notification variant below adds one blank.
        char buffer[16];
        snprintf(buffer, sizeof(buffer), "0x%X", message);
        name = buffer;
    }
    // Only notifications and queries get a second part. A notification code missing from the table
    // is shown in hex, so an unknown code is still readable in a failure.
    if (message == TCLN_NOTIFY) {
        for (const auto& c : codes)
            if (c.value == code)
                return name + " " + c.name;
        char buffer[16];
        snprintf(buffer, sizeof(buffer), " 0x%X", code);
        return name + buffer;
    }
    if (message == TCLN_QUERY && code < 8)
        return name + " " + queries[code];
    return name;
}

static std::string Describe(UINT message, UINT code, INT_PTR wParam, INT_PTR lParam)
{
    std::ostringstream os;
    os << GridMessageName(message, code) << " (" << wParam << ", " << lParam << ")";
    return os.str();
}

// Walks both lists once: a match consumes one recorded message, and an unmatched optional entry is
// passed over. There is no backtracking, so an optional entry takes the first message that fits.
// With an optional X followed by a required X, a single recorded X goes to the optional one and
// the comparison fails.
testing::AssertionResult SequenceMatches(const std::vector<OwnerMessage>& actual,
                                         const ExpectedMessage* pExpected, size_t nExpected)
{
    size_t a = 0;
    BOOL bOk = TRUE;
    for (size_t e = 0; e < nExpected && bOk; e++) {
        const ExpectedMessage& x = pExpected[e];
        // The bounds test comes first so that entries left after the last recorded message do not
        // read past the vector. The message number is always compared; the other fields count only
        // when their flag is set.
        BOOL bMatch = a < actual.size() && actual[a].message == x.message &&
                      (!(x.flags & ExpectedMessage::Code) || actual[a].code == x.code) &&
                      (!(x.flags & ExpectedMessage::WParam) || actual[a].wParam == x.wParam) &&
                      (!(x.flags & ExpectedMessage::LParam) || actual[a].lParam == x.lParam);
        if (bMatch)
            a++;
        else if (!(x.flags & ExpectedMessage::Optional))
            bOk = FALSE;
    }
    // Recorded messages left over after the last expected entry are a mismatch too, which is how
    // an empty table asserts silence.
    if (bOk && a == actual.size())
        return testing::AssertionSuccess();

    std::ostringstream os;
    os << "message sequences differ\n  expected:\n";
    if (nExpected == 0)
        os << "    (nothing)\n";
    for (size_t e = 0; e < nExpected; e++) {
        const ExpectedMessage& x = pExpected[e];
        // All fields are printed, including those whose flag is not set, so a difference seen
        // between the two lists need not be the one that failed.
        os << "    " << Describe(x.message, x.code, x.wParam, x.lParam)
           << ((x.flags & ExpectedMessage::Optional) ? " [optional]" : "") << "\n";
    }
    os << "  actual:\n";
    if (actual.empty())
        os << "    (nothing)\n";
    for (const OwnerMessage& m : actual)
        os << "    " << Describe(m.message, m.code, m.wParam, m.lParam) << "\n";
    return testing::AssertionFailure() << os.str();
}

// ---- The recording owner ----

TRecordingOwner::TRecordingOwner()
    : RecordQueries(TRUE), StateChangingAnswer(0), ValidateAnswer(0), AnswerTexts(TRUE), TextType(0),
      ImageIndex(-1), ImageType(5), Editor(NULL)
{
    // Zeroed so that a test reading these records before any message arrived sees zeros, not
    // leftover memory.
    memset(&LastQuery, 0, sizeof(LastQuery));
    memset(&LastNotify, 0, sizeof(LastNotify));
}

// The window is destroyed here, while the recording members still exist, because messages sent
// during destruction still come through WindowProc.
TRecordingOwner::~TRecordingOwner()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL TRecordingOwner::CreateOwner(int cx, int cy)
{
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return CreateEx(0, lpszClass, "owner", WS_POPUP | WS_CLIPCHILDREN, 0, 0, cx, cy, NULL, NULL);
}

// Copies each grid message into an OwnerMessage, stores it and then answers from the steering
// members. Messages without a case of their own go on to CWnd unrecorded.
LRESULT TRecordingOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    OwnerMessage m;
    // Fields that a case does not fill stay 0, which expected tables can rely on.
    memset(&m, 0, sizeof(m));
    m.message = message;
    switch (message) {
    case TCLN_NOTIFY: {
        const TCellNotify* pNotify = reinterpret_cast<const TCellNotify*>(lParam);
        m.code = pNotify->code;
        m.wParam = static_cast<INT_PTR>(pNotify->wParam);
        m.lParam = pNotify->lParam;
        m.state = pNotify->state;
        // Taken before wParam is cleared below, so LastNotify keeps the address that the recorded
        // message drops.
        LastNotify = *pNotify;
        // TCE_STATECHANGED carries the address of a state record: not worth comparing.
        if (m.code == TCE_STATECHANGED)
            m.wParam = 0;
        // Recorded before the hook runs, so messages the grid sends because of the hook appear
        // after the notification that caused them.
        Messages.push_back(m);
        if (NotifyHook)
            NotifyHook(*pNotify);
        // Looked up after the hook, which may therefore still set or change the answer to this
        // very notification.
        std::map<UINT, LRESULT>::const_iterator found = NotifyAnswers.find(m.code);
        return found != NotifyAnswers.end() ? found->second : 0;
    }
    case TCLN_STATECHANGING:
        m.wParam = static_cast<INT_PTR>(wParam);
        m.state = *reinterpret_cast<const TCellState*>(lParam);
        Messages.push_back(m);
        return StateChangingAnswer;
    case TCLN_QUERY: {
        TCellQuery* pQuery = reinterpret_cast<TCellQuery*>(lParam);
        m.code = static_cast<UINT>(wParam);
        m.wParam = pQuery->column;
        m.lParam = pQuery->row;
        // Counted even when RecordQueries is off, so a test can check how often the grid asks
        // without queries filling its sequences.
        QueryCounts[m.code]++;
        // Copied before an answer is written into the record, so type and value are those the grid
        // sent.
        LastQuery = *pQuery;
        if (RecordQueries)
            Messages.push_back(m);
        if (m.code == TCQ_CELLTEXT || m.code == TCQ_FIXEDTEXT) {
            if (!AnswerTexts)
                return 0;
            std::string text;
            if (m.code == TCQ_CELLTEXT)
                text = CellText ? CellText(pQuery->column, pQuery->row)
                                : "r" + std::to_string(pQuery->row) + "c" + std::to_string(pQuery->column);
            else
                text = FixedText ? FixedText(pQuery->column, pQuery->row) : std::to_string(pQuery->row + 1);
            // In a text query the value field holds the address of the caller's buffer, which must
            // have room for TCL_TEXTBUFFER bytes: strncpy pads short texts with zeros up to the
            // limit. It does not terminate a text that fills the limit, hence the explicit last
            // byte.
            char* pBuffer = reinterpret_cast<char*>(pQuery->value);
            strncpy(pBuffer, text.c_str(), TCL_TEXTBUFFER - 1);
            pBuffer[TCL_TEXTBUFFER - 1] = '\0';
            pQuery->type = TextType;
            return TCL_HANDLED;
        }
        if (m.code == TCQ_EDITOR) {
            if (Editor == NULL)
                return 0;
            pQuery->type = 9;
            pQuery->value = reinterpret_cast<INT_PTR>(Editor);
            return TCL_HANDLED;
        }
        if (m.code == TCQ_EDITMASK || m.code == TCQ_EDITTEXT) {
            // An empty Mask leaves both queries unanswered, so MaskText has no effect on its own.
            // Otherwise value is the address of a CString that receives the text.
            if (Mask.empty())
                return 0;
            *reinterpret_cast<CString*>(pQuery->value) = m.code == TCQ_EDITMASK ? Mask.c_str() : MaskText.c_str();
            return TCL_HANDLED;
        }
        if (m.code == TCQ_CELLIMAGE || m.code == TCQ_FIXEDIMAGE) {
            // Index 0 is a real image; only a negative index leaves the query unanswered.
            if (ImageIndex < 0)
                return 0;
            pQuery->value = ImageIndex;
            pQuery->type = ImageType;
            return TCL_HANDLED;
        }
        return 0;
    }
    case TCLN_VALIDATE: {
        const TCellQuery* pQuery = reinterpret_cast<const TCellQuery*>(lParam);
        LastQuery = *pQuery;
        m.wParam = pQuery->column;
        m.lParam = pQuery->row;
        // The text is copied, so tests can look at it after the grid's buffer is gone or reused.
        ValidatedText = reinterpret_cast<const char*>(pQuery->value);
        Messages.push_back(m);
        return ValidateAnswer;
    }
    case WM_NEXTDLGCTL:
        m.wParam = static_cast<INT_PTR>(wParam);
        m.lParam = lParam;
        Messages.push_back(m);
        // Returning here keeps the focus request from reaching CWnd, so it is only recorded.
        return 0;
    case TCLN_CUSTOMDRAW: {
        const TCellCustomDraw* pDraw = reinterpret_cast<const TCellCustomDraw*>(lParam);
        m.wParam = pDraw->Column;
        m.lParam = pDraw->Row;
        CustomDraws.push_back(*pDraw);
        Messages.push_back(m);
        return 0;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Bitmaps ----

TBitmap::TBitmap(int cx, int cy, COLORREF crFill)
    : m_cx(cx), m_cy(cy), m_hBitmap(NULL), m_hOld(NULL), m_pBits(NULL)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    // A negative height makes the bitmap top-down, so row 0 comes first in memory and Pixel can
    // index with y * m_cx.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel is exactly one DWORD and rows need no padding.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Stays NULL if the bitmap cannot be created, and Pixel then returns CLR_INVALID.
    void* pBits = NULL;
    m_hBitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &pBits, NULL, 0);
    m_pBits = static_cast<DWORD*>(pBits);
    m_dc.CreateCompatibleDC(NULL);
    m_hOld = m_dc.SelectObject(m_hBitmap);
    m_dc.FillSolidRect(0, 0, cx, cy, crFill);
}

TBitmap::~TBitmap()
{
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    if (m_hOld != NULL)
        m_dc.SelectObject(m_hOld);
    m_dc.DeleteDC();
    if (m_hBitmap != NULL)
        ::DeleteObject(m_hBitmap);
}

COLORREF TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy || m_pBits == NULL)
        return CLR_INVALID;
    ::GdiFlush();
    // The flush above is needed because GDI batches drawing calls; without it the memory could
    // still hold older pixels.
    DWORD v = m_pBits[y * m_cx + x];
    // The bitmap stores red in the high colour byte while COLORREF keeps it in the low one. The
    // default fill RGB(1, 2, 3) lies in memory as 0x00010203 and is returned as 0x00030201.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void PaintClient(TCell& grid, TBitmap& bitmap)
{
    // The region covers the whole bitmap, so the grid is asked to paint everything and not just an
    // invalid part.
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, bitmap.Width(), bitmap.Height());
    grid.PaintClientArea(&bitmap.DC(), &rgn);
}

void PaintWindow(TCell& grid, TBitmap& bitmap)
{
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, bitmap.Width(), bitmap.Height());
    grid.PaintWindowArea(&bitmap.DC(), &rgn);
}

std::ostream& operator<<(std::ostream& os, const ColorOf& c)
{
    // The casts make the stream print numbers; the BYTE components would come out as characters.
    return os << "RGB(" << static_cast<int>(GetRValue(c.value)) << "," << static_cast<int>(GetGValue(c.value))
              << "," << static_cast<int>(GetBValue(c.value)) << ")";
}

bool operator==(const ColorOf& a, const ColorOf& b)
{
    return a.value == b.value;
}

TCellColumn MakeColumn(const char* pszTitle, int nWidth)
{
    // Starting from the grid's own defaults leaves every field other than title and width as a
    // normal column has it.
    TCellColumn column = TCell::DefaultColumn();
    strncpy(column.TitleBlock.Title, pszTitle, sizeof(column.TitleBlock.Title) - 1);
    column.Width = nWidth;
    return column;
}

BOOL CreateGrid(TCell& grid, TRecordingOwner& owner, DWORD dwStyle, int cx, int cy, DWORD dwExStyle)
{
    CRect rc(0, 0, cx, cy);
    return grid.Create(dwStyle, rc, &owner, 100, NULL, dwExStyle);
}

// ---- Keyboard state, message loop, regions ----

TModifierKeys::TModifierKeys(BOOL bCtrl, BOOL bShift)
{
    ::GetKeyboardState(m_saved);
    BYTE keys[256];
    // The changes go into a copy, so m_saved keeps the state that the destructor restores.
    memcpy(keys, m_saved, sizeof(keys));
    // The high bit, 0x80, marks a key as down.
    BYTE ctrl = bCtrl ? 0x80 : 0, shift = bShift ? 0x80 : 0;
    // The general and the left key are set together so that handlers asking for either see the
    // same state. The right keys are cleared below, so one that is really held down does not
    // count.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift;
    keys[VK_RCONTROL] = keys[VK_RSHIFT] = 0;
    ::SetKeyboardState(keys);
}

// Restores the whole table, so nested objects must end in reverse order of creation, as scopes do.
TModifierKeys::~TModifierKeys()
{
    ::SetKeyboardState(m_saved);
}

void PumpMessages()
{
    MSG msg;
    // Runs until the queue is empty, including messages that handlers post meanwhile; a handler
    // that reposts its own message on every call would keep it from returning.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        // A message taken by a PreTranslateMessage is finished and must not be dispatched as well.
        if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

std::string DescribeRegion(HRGN hRgn)
{
    // The first call only asks for the size of the data, which varies with the number of
    // rectangles; 0 means failure, for example a bad handle.
    DWORD nSize = ::GetRegionData(hRgn, 0, NULL);
    if (nSize == 0)
        return "(no region)";
    std::vector<char> buffer(nSize);
    RGNDATA* pData = reinterpret_cast<RGNDATA*>(buffer.data());
    if (::GetRegionData(hRgn, nSize, pData) == 0)
        return "(no region)";
    const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
    std::ostringstream os;
    for (DWORD i = 0; i < pData->rdh.nCount; i++)
        os << (i ? " " : "") << "{" << pRects[i].left << "," << pRects[i].top << "," << pRects[i].right << ","
           << pRects[i].bottom << "}";
    // A valid region without rectangles gets its own text, so it cannot be confused with a failed
    // query or an empty string.
    return pData->rdh.nCount == 0 ? "(empty)" : os.str();
}

void TFiveColumnGrid::MakeGrid(DWORD dwStyle)
{
    // The owner window must exist by now, as it becomes the parent. A failed ASSERT_TRUE leaves
    // only this function, so the calling test goes on unless it checks for a fatal failure.
    ASSERT_TRUE(CreateGrid(grid, owner, dwStyle, 250, 210));
    // 500 pixels of columns in a window 250 wide, and 2000 pixels of rows in one 210 high, leave
    // room to scroll both ways.
    TCellColumn columns[5] = {MakeColumn("A", 100), MakeColumn("B", 100), MakeColumn("C", 100),
                              MakeColumn("D", 100), MakeColumn("E", 100)};
    ASSERT_TRUE(grid.InsertColumns(-1, columns, 5));
    ASSERT_TRUE(grid.SetRowHeight(-1, 20));
    grid.AddRows(100);
    // Drops only the recorded messages of the setup; QueryCounts, CustomDraws and the last records
    // keep what it left in them.
    owner.Flush();
}
