// CDemoFrame: the demo's top-level window; hosts a TCell, answers its text queries and keeps the texts edited in it.
#include "CDemoFrame.h"

#include <stdio.h>
#include <string.h>

#include "DemoWindow.h"

namespace {

const UINT kGridId = 100;

struct DemoColumn {
    const char* title;
    int widthChars;
    UINT format;
};
const DemoColumn kColumns[] = {
    {"Source text", 24, 0},
    {"Translation", 24, 0},
    {"Length", 6, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT},
};

} // namespace

CDemoFrame::CDemoFrame(int nRows)
    : m_nRows(nRows)
{
}

BOOL CDemoFrame::CreateFrame()
{
    return CreateDemoWindow(*this, "Grid demo", m_nRows, 800);
}

LRESULT CDemoFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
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
    case TCLN_QUERY:
        return OnQuery(static_cast<UINT>(wParam), reinterpret_cast<TCellQuery*>(lParam));
    case TCLN_VALIDATE:
        return OnValidate(reinterpret_cast<const TCellQuery*>(lParam));
    case TCLN_NOTIFY:
        OnGridNotify(reinterpret_cast<const TCellNotify*>(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDemoFrame::OnCreate()
{
    if (Default() == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    // Keys and clicks move the cursor, Shift+Up/Down mark rows, the header edges size columns and
    // rows, a double click on a title (or a right click on the header) chooses a font. Every cell
    // is edited in place; moving away stores the text.
    DWORD dwStyle = WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | TCLS_COLHEADER | TCLS_ROWHEADER |
                    TCLS_HORZLINES | TCLS_VERTLINES | TCLS_EDITABLE | TCLS_COLSIZE | TCLS_ROWSIZE |
                    TCLS_FONTPICK | TCLS_MULTISELECT | TCLS_SHIFTSELECT | TCLS_NOTIFY;
    if (!m_grid.Create(dwStyle, rc, this, kGridId, NULL, WS_EX_CLIENTEDGE))
        return -1;

    TCellColumn number = TCell::DefaultColumn();
    strcpy(number.TitleBlock.Title, "#");
    char szDigits[16];
    number.WidthChars = snprintf(szDigits, sizeof(szDigits), "%d", m_nRows) + 1;
    number.Width = -1;
    number.TextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT;
    m_grid.InsertFixedColumns(-1, &number, 1);

    TCellColumn columns[sizeof(kColumns) / sizeof(kColumns[0])];
    for (size_t i = 0; i < sizeof(kColumns) / sizeof(kColumns[0]); i++) {
        columns[i] = TCell::DefaultColumn();
        strcpy(columns[i].TitleBlock.Title, kColumns[i].title);
        columns[i].WidthChars = kColumns[i].widthChars;
        columns[i].Width = -1;
        columns[i].TextFormat = kColumns[i].format;
    }
    m_grid.InsertColumns(-1, columns, static_cast<int>(sizeof(kColumns) / sizeof(kColumns[0])));
    m_grid.SetRowCount(m_nRows);
    return 0;
}

void CDemoFrame::OnSize(int cx, int cy)
{
    if (m_grid.m_hWnd != NULL)
        m_grid.MoveWindow(0, 0, cx, cy);
}

// The contents of the demo's rows: made up from the row number, so any number of rows costs nothing.
LRESULT CDemoFrame::OnQuery(UINT nCode, TCellQuery* pQuery)
{
    char* pBuffer = reinterpret_cast<char*>(pQuery->value);
    int row = pQuery->row;
    switch (nCode) {
    case TCQ_FIXEDTEXT:
        snprintf(pBuffer, TCL_TEXTBUFFER, "%d", row + 1);
        return TCL_HANDLED;
    case TCQ_CELLTEXT: {
        std::map<std::pair<int, int>, std::string>::const_iterator found = m_texts.find({pQuery->column, row});
        if (found != m_texts.end()) {
            snprintf(pBuffer, TCL_TEXTBUFFER, "%s", found->second.c_str());
            return TCL_HANDLED;
        }
        switch (pQuery->column) {
        case 0:
            snprintf(pBuffer, TCL_TEXTBUFFER, "Source text number %d", row + 1);
            break;
        case 1:
            if (row % 3 == 2)
                pBuffer[0] = '\0';   // an untranslated entry
            else
                snprintf(pBuffer, TCL_TEXTBUFFER, "Translation of text %d", row + 1);
            break;
        default:
            snprintf(pBuffer, TCL_TEXTBUFFER, "%d", 18 + (row % 7));
            break;
        }
        return TCL_HANDLED;
    }
    }
    return 0;
}

// An edited text arrives when the cursor leaves its cell. One that starts with '!' is refused, to
// show what a refusal does: the cursor stays, the editor keeps the text for correcting.
LRESULT CDemoFrame::OnValidate(const TCellQuery* pQuery)
{
    const char* pszText = reinterpret_cast<const char*>(pQuery->value);
    if (pszText == NULL)
        return 0;
    if (pszText[0] == '!') {
        char szTitle[120];
        snprintf(szTitle, sizeof(szTitle), "Grid demo - row %d, column %d - refused: a text may not start with '!'",
                 pQuery->row + 1, pQuery->column + 1);
        SetWindowText(szTitle);
        ::MessageBeep(MB_ICONEXCLAMATION);
        return TCL_HANDLED;
    }
    m_texts[{pQuery->column, pQuery->row}] = pszText;
    return 0;
}

// The caption follows the cursor.
void CDemoFrame::OnGridNotify(const TCellNotify* pNotify)
{
    if (pNotify->code != TCE_STATECHANGED)
        return;
    char szTitle[120];
    snprintf(szTitle, sizeof(szTitle), "Grid demo - %d rows - row %d, column %d%s", m_nRows,
             pNotify->state.CurrentRow + 1, pNotify->state.CurrentColumn + 1,
             m_grid.GetSelectedCount() > 0 ? " - rows marked" : "");
    SetWindowText(szTitle);
}

// The wheel scrolls three rows a notch, as a line step of the vertical bar with a row count.
void CDemoFrame::OnMouseWheel(int nDelta)
{
    if (m_grid.m_hWnd != NULL && nDelta != 0)
        m_grid.SendMessage(WM_VSCROLL, MAKEWPARAM(nDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 3), 0);
}

void CDemoFrame::PostNcDestroy()
{
}
