// CTableDemoFrame: the table demo's window: the columns of every kind, values from arrays, edits stored back.
#include "CTableDemoFrame.h"

#include <stdio.h>
#include <string.h>

#include "framework/AfxRegisterWndClass.h"

namespace {

const UINT kGridId = 100;

enum { colNumber, colText, colCount, colHex, colPrice, colColor, colState };

const char* const kStateNames[] = {"open", "pending", "done"};
const COLORREF kStateColors[] = {RGB(220, 40, 40), RGB(230, 180, 0), RGB(40, 170, 60)};

} // namespace

CTableDemoFrame::CTableDemoFrame(int nRows)
    : m_nRows(nRows), m_hImages(NULL), m_nNumber(0), m_crColor(0)
{
    m_szText[0] = '\0';
    m_counts.resize(nRows);
    m_flags.resize(nRows);
    m_prices.resize(nRows);
    m_states.resize(nRows);
    for (int r = 0; r < nRows; r++) {
        m_counts[r] = (r * 37) % 100000;
        m_flags[r] = static_cast<DWORD>(r) * 2654435761u;
        m_prices[r] = (r * 113) % 1000000 - 5000;
        m_states[r] = static_cast<BYTE>(r % 4);   // 3 has no entry: the fallback shows
    }
}

CTableDemoFrame::~CTableDemoFrame()
{
    if (m_hImages != NULL)
        ImageList_Destroy(m_hImages);
}

BOOL CTableDemoFrame::CreateFrame()
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                           ::LoadIcon(NULL, IDI_APPLICATION));
    char szTitle[80];
    snprintf(szTitle, sizeof(szTitle), "Table grid demo - %d rows", m_nRows);
    return CreateEx(0, lpszClass, szTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 900,
                    600, NULL, NULL);
}

LRESULT CTableDemoFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        m_grid.SetFocus();
        return 0;
    case TGN_GETDATA:
        return reinterpret_cast<LRESULT>(OnGetData(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam)));
    case TGN_SETDATA:
        return OnSetData(reinterpret_cast<const TGridChange*>(lParam));
    case TGN_GETEDITKIND:
        return OnGetEditKind(TG_ADDRESS_COLUMN(lParam), TG_ADDRESS_ROW(lParam));
    case WM_MOUSEWHEEL:
        OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

HIMAGELIST CTableDemoFrame::MakeStateImages()
{
    HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
    if (hList == NULL)
        return NULL;
    HDC hScreen = ::GetDC(NULL);
    for (COLORREF c : kStateColors) {
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        RECT rc = {0, 0, 16, 16};
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HBRUSH hBrush = ::CreateSolidBrush(c);
        HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        ::Ellipse(hDC, 2, 2, 14, 14);
        ::SelectObject(hDC, hOldBrush);
        ::DeleteObject(hBrush);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ImageList_Add(hList, hBitmap, NULL);
        ::DeleteObject(hBitmap);
    }
    ::ReleaseDC(NULL, hScreen);
    return hList;
}

LRESULT CTableDemoFrame::OnCreate()
{
    if (Default() == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_grid.Create(0, rc, this, kGridId))
        return -1;
    m_grid.AddTableColumn("#", TGT_INT, FALSE, 9, FALSE, NULL, TCO_FIXED | TCO_ALIGNRIGHT);
    m_grid.AddTableColumn("Text", TGT_TEXT, TRUE, 18, FALSE, NULL, TCO_ALIGNLEFT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Count", TGT_INT, TRUE, 8, FALSE, NULL, TCO_ALIGNRIGHT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Flags (hex)", TGT_DWORD, TRUE, 10, FALSE, NULL, TCO_ALIGNRIGHT | TCO_TITLECENTER);
    m_grid.AddTableColumn("Price", TGT_INT, TRUE, 10, FALSE, NULL, TCO_ALIGNRIGHT | TCO_TITLECENTER | TCO_SIGN);
    m_grid.AddTableColumn("Colour", TGT_COLOR, FALSE, 6, FALSE, NULL, TCO_ALIGNCENTER | TCO_TITLECENTER);
    m_grid.AddTableColumn("State", TGT_BYTE, TRUE, 10, FALSE, NULL,
                          TCO_ALIGNLEFT | TCO_TITLECENTER | TCO_VALUELIST | TCO_LISTEDIT | TCO_LISTIMAGE | TCO_LOOKUP);
    m_grid.SetColumnFormat(colCount, 10, 6, '0', 0);
    m_grid.SetColumnFormat(colHex, 16, 8, '0', 0);
    m_grid.SetColumnFormat(colPrice, 10, 0, '0', 2);
    m_hImages = MakeStateImages();
    for (int i = 0; i < 3; i++) {
        TValueItem item;
        item.value = i;
        item.text = kStateNames[i];
        item.imageList = m_hImages;
        item.image = i;
        m_grid.AddValueItem(colState, item);
    }
    TValueItem fallback;
    fallback.value = TG_FALLBACK;
    fallback.text = "(unknown)";
    m_grid.AddValueItem(colState, fallback);
    m_grid.SetupColumns(m_nRows, 0);
    // Widths in average characters (a negative character count) rather than the widest glyph.
    const int kChars[] = {9, 20, 8, 10, 11, 0, 12};
    for (int col = 0; col < 7; col++) {
        if (kChars[col] > 0)
            m_grid.SetTableColumnWidth(col, -kChars[col], FALSE, FALSE);
    }
    m_grid.SetTableColumnWidth(colColor, 60, TRUE, FALSE);
    m_grid.ShowWindow(SW_SHOW);
    return 0;
}

void CTableDemoFrame::OnSize(int cx, int cy)
{
    if (m_grid.m_hWnd != NULL)
        m_grid.MoveWindow(0, 0, cx, cy);
}

const void* CTableDemoFrame::OnGetData(int col, int row)
{
    if (row < 0 || row >= m_nRows)
        return NULL;
    switch (col) {
    case colNumber:
        m_nNumber = row + 1;
        return &m_nNumber;
    case colText: {
        std::map<int, std::string>::const_iterator found = m_texts.find(row);
        if (found != m_texts.end())
            return found->second.c_str();
        snprintf(m_szText, sizeof(m_szText), "Item %d", row + 1);
        return m_szText;
    }
    case colCount:
        return &m_counts[row];
    case colHex:
        return &m_flags[row];
    case colPrice:
        return &m_prices[row];
    case colColor: {
        std::map<int, COLORREF>::const_iterator found = m_colors.find(row);
        m_crColor = found != m_colors.end() ? found->second
                                            : RGB((row * 40) % 256, (row * 90 + 60) % 256, (row * 150 + 120) % 256);
        return &m_crColor;
    }
    case colState:
        return &m_states[row];
    default:
        return NULL;
    }
}

LRESULT CTableDemoFrame::OnSetData(const TGridChange* pChange)
{
    int row = pChange->row;
    if (row < 0 || row >= m_nRows)
        return 0;
    switch (pChange->column) {
    case colText:
        // A text starting with '!' is refused, to show a refused edit.
        if (pChange->value.psz == NULL || pChange->value.psz[0] == '!')
            return 0;
        m_texts[row] = pChange->value.psz;
        return 1;
    case colCount:
        m_counts[row] = pChange->value.i;
        return 1;
    case colHex:
        m_flags[row] = static_cast<DWORD>(pChange->value.i);
        return 1;
    case colPrice:
        m_prices[row] = pChange->value.i;
        return 1;
    case colState:
        m_states[row] = static_cast<BYTE>(pChange->value.c);
        return 1;
    default:
        return 0;
    }
}

int CTableDemoFrame::OnGetEditKind(int col, int row)
{
    return col == colNumber || col == colColor ? TGE_READONLY : TGE_EDIT;
}

void CTableDemoFrame::OnMouseWheel(int nDelta)
{
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    int nRows = nLines == WHEEL_PAGESCROLL ? 1 : static_cast<int>(nLines);
    int nSteps = nDelta / WHEEL_DELTA;
    for (int i = 0; i < (nSteps < 0 ? -nSteps : nSteps) * nRows; i++)
        m_grid.SendMessage(WM_VSCROLL, nSteps < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

void CTableDemoFrame::PostNcDestroy()
{
}
