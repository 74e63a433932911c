// CSuggestionStrip: the rows of suggestions, their painting with the differing words marked, and the bar's layout.
#include "views/CSuggestionStrip.h"

#include <stdio.h>

#include <algorithm>

#include "framework/docview/CFrameWnd.h"

namespace {

// Holds up to ROWS suggestion rows, or a note, and paints them as columns in a bar docked at the
// frame's bottom. SetRows replaces the data, mirrors it in the window's text and invalidates; the
// next WM_PAINT draws from the stored rows. There SplitMarked cuts a source text into plain and
// marked runs, which DrawPieces sets one after another. SetTextFont must have run before anything
// is measured or painted, since RowHeight and OnPaint both use its font and bold copy.
const char kClassName[] = "TarvolenSuggestions";
const int kRowPadding = 4;      // pixels above and below a row's text
const int kGap = 8;             // pixels between the fields of a row

// A class of this name that is already registered counts as success, because registering it again
// would fail. A failed attempt leaves the flag FALSE, so the next Create tries again.
BOOL RegisterStripClass()
{
    static BOOL s_bRegistered = FALSE;
    if (s_bRegistered)
        return TRUE;
    WNDCLASSA wc;
    memset(&wc, 0, sizeof(wc));
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    if (::GetClassInfoA(hInstance, kClassName, &wc)) {
        s_bRegistered = TRUE;
        return TRUE;
    }
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = NULL;   // painted whole
    wc.lpszClassName = kClassName;
    s_bRegistered = ::RegisterClassA(&wc) != 0;
    return s_bRegistered;
}

CString ScoreText(int nScore)
{
    // The longest int, "-2147483648 %", takes 14 bytes with its end, so 16 hold every score.
    char text[16];
    snprintf(text, sizeof(text), "%d %%", nScore);
    return text;
}

} // namespace

CSuggestionStrip::CSuggestionStrip() : m_hTextFont(NULL)
{
    m_dwStyle = CBRS_BOTTOM;
}

CSuggestionStrip::~CSuggestionStrip() {}

BOOL CSuggestionStrip::Create(CFrameWnd* pFrame, UINT nID, BOOL bShown)
{
    if (pFrame == NULL || !RegisterStripClass())
        return FALSE;
    DWORD dwStyle = WS_CHILD | WS_CLIPSIBLINGS | (bShown ? WS_VISIBLE : 0);
    if (!CreateEx(0, kClassName, "", dwStyle, CRect(0, 0, 100, 60), pFrame, nID))
        return FALSE;
    // Chooses the GUI font before docking, so that a height asked for from then on is measured
    // with a real font.
    SetTextFont(NULL);
    pFrame->DockControlBar(this, CBRS_BOTTOM);
    return TRUE;
}

void CSuggestionStrip::PostNcDestroy()
{
    // The object must therefore come from new, and no pointer to it may be used once the window is
    // gone.
    delete this;
}

void CSuggestionStrip::SetRows(const std::vector<CSuggestionRow>& arrRows, LPCSTR lpszNote)
{
    // Only the first ROWS are kept, in the caller's order: of five rows the last two are dropped.
    m_arrRows.assign(arrRows.begin(), arrRows.begin() + std::min<size_t>(arrRows.size(), ROWS));
    m_strNote = lpszNote != NULL ? lpszNote : "";
    // Before Create only the data is stored; there is no window to label or repaint yet.
    if (m_hWnd == NULL)
        return;
    SetWindowText(DescribeRows());
    Invalidate(FALSE);
}

CString CSuggestionStrip::DescribeRows() const
{
    if (m_arrRows.empty())
        return m_strNote;
    CString strText;
    for (size_t i = 0; i < m_arrRows.size(); ++i) {
        const CSuggestionRow& row = m_arrRows[i];
        // The line break goes between rows, so the text does not end with one.
        if (i > 0)
            strText += "\n";
        strText += ScoreText(row.nScore) + "\t" + row.strSource + "\t" + row.strTranslation + "\t" + row.strOrigin;
    }
    return strText;
}

void CSuggestionStrip::SetTextFont(HFONT hFont)
{
    // The caller keeps ownership of hFont and must keep it alive while the strip uses it; the
    // stock font needs no deleting.
    m_hTextFont = hFont != NULL ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONT lf;
    // The old bold font goes first, as the object holds one handle. If the new font can't be read,
    // none replaces it, and RowHeight and DrawPieces do without.
    m_fontMarked.DeleteObject();
    if (::GetObjectA(m_hTextFont, sizeof(lf), &lf) != 0) {
        lf.lfWeight = FW_BOLD;
        m_fontMarked.CreateFontIndirect(&lf);
    }
    if (m_hWnd == NULL)
        return;
    CFrameWnd* pFrame = GetDockSite();
    if (pFrame != NULL)
        pFrame->RecalcLayout();   // a larger font makes the rows higher
    Invalidate(FALSE);
}

int CSuggestionStrip::RowHeight()
{
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, m_hTextFont);
    TEXTMETRICA tm;
    ZeroMemory(&tm, sizeof(tm));
    ::GetTextMetricsA(hDC, &tm);
    // A bold form can be taller than the plain one; the row takes the larger height so that marked
    // words are not cut off.
    if (m_fontMarked.m_hObject != NULL) {
        TEXTMETRICA tmBold;
        ::SelectObject(hDC, m_fontMarked.m_hObject);
        if (::GetTextMetricsA(hDC, &tmBold) && tmBold.tmHeight > tm.tmHeight)
            tm.tmHeight = tmBold.tmHeight;
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    // The floor of 8 covers metrics that stayed zero. The padding is added once: a 16 pixel font
    // gives rows of 20, with 2 pixels left above and below by the centring in DrawPieces.
    return std::max(static_cast<int>(tm.tmHeight), 8) + kRowPadding;
}

int CSuggestionStrip::CalcHeight(int nWidth)
{
    // With rows of 20 pixels this is 3 * 20 + 3 = 63. Without a window there is nothing to
    // measure, so the height is the one Create starts with.
    return m_hWnd != NULL ? ROWS * RowHeight() + 3 : 60;   // a line along the top, a pixel each side
}

void CSuggestionStrip::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    // The test is needed because calling an empty std::function throws.
    if (m_fnIdle)
        m_fnIdle();
}

// nAt is the end of the text already covered, so spans should come in rising order. For 10 bytes
// with spans (2,3) and (4,4), the second is cut to start at 5, giving plain 0-2, marked 2-5,
// marked 5-8 and plain 8-10 (ends exclusive). A span that is empty, already covered or past the
// end adds nothing; an empty text gives no pieces.
std::vector<std::pair<std::pair<int, int>, bool> > CSuggestionStrip::SplitMarked(const CSuggestionRow& row)
{
    std::vector<std::pair<std::pair<int, int>, bool> > arrPieces;
    int nLength = row.strSource.GetLength();
    int nAt = 0;
    for (const std::pair<int, int>& span : row.arrMarked) {
        int nStart = std::max(span.first, nAt);
        int nEnd = std::min(span.first + span.second, nLength);
        if (nEnd <= nStart)
            continue;
        if (nStart > nAt)
            arrPieces.push_back(std::make_pair(std::make_pair(nAt, nStart - nAt), false));
        arrPieces.push_back(std::make_pair(std::make_pair(nStart, nEnd - nStart), true));
        nAt = nEnd;
    }
    if (nAt < nLength)
        arrPieces.push_back(std::make_pair(std::make_pair(nAt, nLength - nAt), false));
    return arrPieces;
}

// With pRow given, lpszText must be that row's strSource, because the pieces are byte offsets into
// it. With NULL the text is one unmarked piece.
void CSuggestionStrip::DrawPieces(HDC hDC, const RECT& rc, const CSuggestionRow* pRow, LPCSTR lpszText, COLORREF crText)
{
    int nTextLength = lstrlenA(lpszText);
    std::vector<std::pair<std::pair<int, int>, bool> > arrPieces;
    if (pRow != NULL)
        arrPieces = SplitMarked(*pRow);
    else
        arrPieces.push_back(std::make_pair(std::make_pair(0, nTextLength), false));
    TEXTMETRICA tm;
    ::GetTextMetricsA(hDC, &tm);
    int x = rc.left;
    int y = rc.top + (rc.bottom - rc.top - tm.tmHeight) / 2;
    for (const auto& piece : arrPieces) {
        // Pieces run left to right, so once one starts past the right edge, none after it can
        // show.
        if (x >= rc.right)
            break;
        // Without a bold font the marked words still get their colour.
        bool bMarked = piece.second && m_fontMarked.m_hObject != NULL;
        HGDIOBJ hOld = bMarked ? ::SelectObject(hDC, m_fontMarked.m_hObject) : NULL;
        ::SetTextColor(hDC, piece.second ? MARK_COLOUR : crText);
        const char* pText = lpszText + piece.first.first;
        int nText = piece.first.second;
        // Measured with the font the piece is drawn in, so the next one starts exactly where this
        // one ends.
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hDC, pText, nText, &size);
        ::ExtTextOutA(hDC, x, y, ETO_CLIPPED, &rc, pText, static_cast<UINT>(nText), NULL);
        x += size.cx;
        if (hOld != NULL)
            ::SelectObject(hDC, hOld);
    }
}

void CSuggestionStrip::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    ::FillRect(hDC, &rcClient, ::GetSysColorBrush(COLOR_WINDOW));
    RECT rcLine = rcClient;
    rcLine.bottom = rcLine.top + 1;
    ::FillRect(hDC, &rcLine, ::GetSysColorBrush(COLOR_BTNSHADOW));

    HGDIOBJ hOld = ::SelectObject(hDC, m_hTextFont);
    ::SetBkMode(hDC, TRANSPARENT);
    int nRowHeight = RowHeight();
    // The widest key and score together, 8 characters, set the first column, so the texts start at
    // the same x in every row.
    SIZE sizeScore = {0, 0};
    ::GetTextExtentPoint32A(hDC, "3  100 %", 8, &sizeScore);
    int nWidth = rcClient.right - rcClient.left;
    int xScore = rcClient.left + 4;
    int xSource = xScore + sizeScore.cx + kGap;
    // For a width of 800 and a score column of 50: xSource is 62, the origin takes 100 and the
    // texts share 622. The source then spans 62 to 373, the translation 381 to 692, and the origin
    // starts at 700. The lower bound of 0 on nTexts keeps a narrow window from giving a negative
    // width.
    int nOriginWidth = std::max(60, nWidth / 8);
    int nTexts = std::max(0, nWidth - xSource - nOriginWidth - 2 * kGap);
    int xTranslation = xSource + nTexts / 2 + kGap;
    int xOrigin = rcClient.right - nOriginWidth;
    COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
    COLORREF crDim = ::GetSysColor(COLOR_GRAYTEXT);

    for (int i = 0; i < ROWS; ++i) {
        // The 2 pixels on top are the line and a blank one; CalcHeight's third extra pixel lies
        // below the last row.
        RECT rcRow = {rcClient.left, rcClient.top + 2 + i * nRowHeight, rcClient.right, rcClient.top + 2 + (i + 1) * nRowHeight};
        // Unused rows stay blank, except that the first shows the note.
        if (i >= static_cast<int>(m_arrRows.size())) {
            if (i == 0 && !m_strNote.IsEmpty()) {
                RECT rcNote = {xSource, rcRow.top, rcClient.right - 4, rcRow.bottom};
                DrawPieces(hDC, rcNote, NULL, m_strNote, crDim);
            }
            continue;
        }
        const CSuggestionRow& row = m_arrRows[i];
        char key[4];
        snprintf(key, sizeof(key), "%d", i + 1);
        RECT rcKey = {xScore, rcRow.top, xSource - kGap, rcRow.bottom};
        DrawPieces(hDC, rcKey, NULL, key, crDim);
        CString strScore = ScoreText(row.nScore);
        SIZE sizeText = {0, 0};
        ::GetTextExtentPoint32A(hDC, strScore, strScore.GetLength(), &sizeText);
        // Right-aligned: the left edge is worked back from the column's right edge, so "7 %" ends
        // where "100 %" does.
        RECT rcScore = {xSource - kGap - sizeText.cx, rcRow.top, xSource - kGap, rcRow.bottom};
        DrawPieces(hDC, rcScore, NULL, strScore, crText);
        RECT rcSource = {xSource, rcRow.top, xTranslation - kGap, rcRow.bottom};
        DrawPieces(hDC, rcSource, &row, row.strSource, crText);
        RECT rcTranslation = {xTranslation, rcRow.top, xOrigin - kGap, rcRow.bottom};
        DrawPieces(hDC, rcTranslation, NULL, row.strTranslation, crText);
        RECT rcOrigin = {xOrigin, rcRow.top, rcClient.right - 4, rcRow.bottom};
        DrawPieces(hDC, rcOrigin, NULL, row.strOrigin, crDim);
    }
    ::SelectObject(hDC, hOld);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CSuggestionStrip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;   // painted whole in WM_PAINT
    // Arrives through the message queue, so the handler runs on the window's own thread even if
    // another thread posted it.
    case WM_STRIP_REFRESH:
        if (m_fnIdle)
            m_fnIdle();
        return 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}
