// CToolBar: buttons from the toolbar resource, images from its bitmap, states from command routing.
#include "framework/docview/CToolBar.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/windows/CWinApp.h"
#include "framework/docview/AfxDocViewIds.h"
#include "framework/docview/CCmdUI.h"
#include "framework/docview/CFrameWnd.h"
#include "framework/docview/CMiniDockFrameWnd.h"

// Wraps the toolbar control: fills it from a resource, lays its buttons out docked or floating,
// and lets the user drag it between the two. A mouse press beside the buttons or the floating
// window's caption starts a drag; moves then shift an outline on the screen, and the bar itself
// stays put until EndDrag hands it to the frame. The drag's state is m_bDragging, m_ptGrab,
// m_dwDragSide and m_rcDrag, where side 0 means floating. LayoutRows works out the floating rows
// for both measuring and applying them. OnUpdateCmdUI carries command states to the buttons.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// Enables and checks one toolbar button.
class CToolCmdUI : public CCmdUI
{
public:
    // The control is asked for its present state first, so that an update which changes nothing
    // sends no change and causes no repaint.
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        HWND hBar = m_pOther->m_hWnd;
        BOOL bWas = ::SendMessageA(hBar, TB_ISBUTTONENABLED, m_nID, 0) != 0;
        if (bWas != (bOn != FALSE))
            ::SendMessageA(hBar, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        HWND hBar = m_pOther->m_hWnd;
        BOOL bWas = ::SendMessageA(hBar, TB_ISBUTTONCHECKED, m_nID, 0) != 0;
        if (bWas != (nCheck != 0))
            ::SendMessageA(hBar, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck != 0 ? TRUE : FALSE, 0));
    }
    void SetText(LPCSTR) override {}
};

// The toolbar resource: version 1, button width and height, count, then one id per item.
struct ToolBarData {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
    // The ids follow the four header words directly, so the struct must stay exactly 8 bytes long
    // to match the resource.
    const WORD* Items() const { return reinterpret_cast<const WORD*>(this + 1); }
};

// The bar's band around its buttons: 3 pixels on each side.
const int kBand = 6;

} // namespace

// A floating width of INT_MAX makes LayoutRows put all buttons in one row until SetFloatingWidth
// sets a limit.
CToolBar::CToolBar() : m_hBitmap(NULL), m_nFloatWidth(INT_MAX), m_bDragging(FALSE), m_dwDragSide(0) {}

CToolBar::~CToolBar()
{
    // The window goes first: the control draws from m_hBitmap as long as it exists.
    DestroyWindow();
    if (m_hBitmap != NULL)
        ::DeleteObject(m_hBitmap);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    ::InitCommonControls();
    m_dwStyle = dwStyle & CBRS_ALL;
    // Just the high word of dwStyle reaches the window, because the low word's CBRS bits would be
    // read as toolbar styles there. CCS_NORESIZE and CCS_NOPARENTALIGN keep the control from
    // sizing and placing itself in its parent.
    DWORD dwWindowStyle = (dwStyle & 0xFFFF0000) | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP |
                          CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    if (!CreateEx(0, TOOLBARCLASSNAMEA, NULL, dwWindowStyle, CRect(0, 0, 100, 30), pParentWnd, nID))
        return FALSE;
    // NULL when the parent is no CFrameWnd; the drag code then measures against GetParent() and
    // can align the bar but not float it.
    m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
    if (m_dwStyle & CBRS_ALIGN_ANY)
        m_dwDockedSide = m_dwStyle & CBRS_ALIGN_ANY;
    // The control needs the structure's size before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE hInst = ::GetModuleHandleA(NULL);
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(RT_TOOLBAR_DATA));
    HGLOBAL hData = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    const ToolBarData* pData = hData != NULL ? static_cast<const ToolBarData*>(::LockResource(hData)) : NULL;
    if (pData == NULL || pData->wVersion != 1 || m_hWnd == NULL)
        return FALSE;
    // The bitmap's black, grays and white become the system's button colours.
    HBITMAP hBitmap = ::CreateMappedBitmap(hInst, nIDResource, 0, NULL, 0);
    if (hBitmap == NULL)
        return FALSE;
    // The bitmap holds images for buttons alone, so separators are left out of the count.
    int nImages = 0;
    for (int i = 0; i < pData->wItemCount; ++i)
        if (pData->Items()[i] != ID_SEPARATOR)
            ++nImages;
    // Both sizes must be set before the bitmap and the buttons are added. Images of 16 by 15 give
    // buttons of 23 by 22, which leaves room for the button's edges.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(pData->wWidth, pData->wHeight));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(pData->wWidth + 7, pData->wHeight + 7));
    // With a NULL instance the second member is a bitmap handle, not a resource id. The control
    // goes on using that handle, so the bar keeps it in m_hBitmap until it is destroyed.
    TBADDBITMAP add = {NULL, reinterpret_cast<UINT_PTR>(hBitmap)};
    if (SendMessage(TB_ADDBITMAP, nImages, reinterpret_cast<LPARAM>(&add)) < 0) {
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    if (m_hBitmap != NULL)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = hBitmap;
    std::vector<TBBUTTON> buttons(pData->wItemCount);
    int nImage = 0;
    for (int i = 0; i < pData->wItemCount; ++i) {
        TBBUTTON& b = buttons[i];
        ZeroMemory(&b, sizeof(b));
        b.idCommand = pData->Items()[i];
        if (b.idCommand == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            // For a separator iBitmap is its width in pixels, not an image index; LayoutRows reads
            // it back as such.
            b.iBitmap = 6;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.fsState = TBSTATE_ENABLED;
            // Image numbers advance on buttons only: the ids 100, 0, 101 get image 0, a gap, and
            // image 1.
            b.iBitmap = nImage++;
        }
    }
    SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return TRUE;
}

int CToolBar::GetButtonCount() const
{
    return m_hWnd != NULL ? static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0)) : 0;
}

// Returns 0 for a separator, an index out of range and a missing window alike, so callers can take
// 0 as "no button here".
UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b;
    ZeroMemory(&b, sizeof(b));
    if (m_hWnd == NULL || !::SendMessageA(m_hWnd, TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(&b)))
        return 0;
    return (b.fsStyle & TBSTYLE_SEP) ? 0 : static_cast<UINT>(b.idCommand);
}

BOOL CToolBar::IsButtonEnabled(UINT nID) const
{
    return m_hWnd != NULL && ::SendMessageA(m_hWnd, TB_ISBUTTONENABLED, nID, 0) != 0;
}

// The height of a single row whatever the width: buttons 22 high give 28. Floating bars with
// several rows are measured by LayoutRows instead.
int CToolBar::CalcHeight(int nWidth)
{
    DWORD dwSize = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0));
    return HIWORD(dwSize) + kBand;
}

int CToolBar::CalcWidth(int nHeight)
{
    DWORD dwSize = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0));
    return LOWORD(dwSize) + kBand;
}

void CToolBar::SetAlignment(DWORD dwAlign)
{
    CControlBar::SetAlignment(dwAlign);
    if (m_hWnd == NULL)
        return;
    BOOL bVertical = IsVertical();
    ModifyStyle(bVertical ? CCS_TOP : CCS_VERT, bVertical ? CCS_VERT : CCS_TOP);
    // A wrap after every item stacks the buttons; a wrapped separator becomes a gap.
    size_t n = static_cast<size_t>(GetButtonCount());
    // The zeros for hidden also bring back separators that a floating layout had left out.
    SetItemStates(std::vector<BYTE>(n, bVertical ? 1 : 0), std::vector<BYTE>(n, 0));
}

// Writes the wrap and hidden bits of the items and keeps their other state bits, so enabled and
// checked buttons stay so. Items beyond the shorter of the two vectors are left alone.
void CToolBar::SetItemStates(const std::vector<BYTE>& wraps, const std::vector<BYTE>& hidden)
{
    int n = GetButtonCount();
    for (int i = 0; i < n && static_cast<size_t>(i) < wraps.size() && static_cast<size_t>(i) < hidden.size(); ++i) {
        TBBUTTON b;
        ZeroMemory(&b, sizeof(b));
        if (!SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)))
            continue;
        BYTE fsState = static_cast<BYTE>((b.fsState & ~(TBSTATE_WRAP | TBSTATE_HIDDEN)) | (wraps[i] ? TBSTATE_WRAP : 0) |
                                         (hidden[i] ? TBSTATE_HIDDEN : 0));
        if (fsState == b.fsState)
            continue;
        TBBUTTONINFOA info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        // Addressed by index, because separators all share the id 0.
        info.dwMask = TBIF_STATE | TBIF_BYINDEX;
        info.fsState = fsState;
        SendMessage(TB_SETBUTTONINFOA, i, reinterpret_cast<LPARAM>(&info));
    }
    SendMessage(TB_AUTOSIZE);
}

// Picks the allowed side nearest to the point, inside or outside the frame's client area. In an
// area of 800 by 600 the point (30, 200) is 30 from the left and 200 from the top, so it gives
// left, or top if just top and bottom are allowed. On a tie the earlier entry of the table wins.
DWORD CToolBar::DockSideAt(POINT ptScreen) const
{
    CWnd* pFrame = m_pDockSite != NULL ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    if (pFrame == NULL)
        return m_dwStyle & CBRS_ALIGN_ANY;
    CRect rc;
    pFrame->GetClientRect(&rc);
    pFrame->ClientToScreen(&rc);
    struct {
        DWORD side;
        int distance;
    } sides[] = {
        {CBRS_ALIGN_TOP, ptScreen.y - rc.top},
        {CBRS_ALIGN_BOTTOM, rc.bottom - ptScreen.y},
        {CBRS_ALIGN_LEFT, ptScreen.x - rc.left},
        {CBRS_ALIGN_RIGHT, rc.right - ptScreen.x},
    };
    // A bar without docking styles may stay at its own side only. A frame whose docking style is 0
    // sets no limit of its own.
    DWORD dwAllowed = m_dwDockStyle != 0 ? m_dwDockStyle : (m_dwStyle & CBRS_ALIGN_ANY);
    CFrameWnd* pFrameWnd = DYNAMIC_DOWNCAST(CFrameWnd, pFrame);
    if (pFrameWnd != NULL && pFrameWnd->GetDockingStyle() != 0)
        dwAllowed &= pFrameWnd->GetDockingStyle();
    // The answer when no side is allowed: the side last docked at, or the present one.
    DWORD dwBest = IsFloating() ? m_dwDockedSide : m_dwStyle & CBRS_ALIGN_ANY;
    int nBest = 0x7FFFFFFF;
    for (const auto& s : sides) {
        int d = s.distance < 0 ? -s.distance : s.distance;
        if ((dwAllowed & s.side) && d < nBest) {
            nBest = d;
            dwBest = s.side;
        }
    }
    return dwBest;
}

// Narrows DockSideAt's answer to a strip along the side, and returns 0 (float) outside it. With a
// bar 28 high the strip reaches 36 pixels to either side of the edge: x = 30 docks at the left, x
// = 50 floats.
DWORD CToolBar::DropSideAt(POINT ptScreen) const
{
    CWnd* pFrame = m_pDockSite != NULL ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    DWORD dwSide = DockSideAt(ptScreen);
    if (pFrame == NULL || dwSide == 0)
        return dwSide;
    CRect rc;
    pFrame->GetClientRect(&rc);
    pFrame->ClientToScreen(&rc);
    CToolBar* pThis = const_cast<CToolBar*>(this);
    int nBand = pThis->CalcHeight(rc.Width()) + 8;
    int nDistance;
    // Without this test a point far below the frame but near the line of its left edge would dock
    // there.
    BOOL bAlong;   // the point lies within the side's extent
    switch (dwSide) {
    case CBRS_ALIGN_BOTTOM:
        nDistance = rc.bottom - ptScreen.y;
        bAlong = ptScreen.x >= rc.left - nBand && ptScreen.x < rc.right + nBand;
        break;
    case CBRS_ALIGN_LEFT:
        nDistance = ptScreen.x - rc.left;
        bAlong = ptScreen.y >= rc.top - nBand && ptScreen.y < rc.bottom + nBand;
        break;
    case CBRS_ALIGN_RIGHT:
        nDistance = rc.right - ptScreen.x;
        bAlong = ptScreen.y >= rc.top - nBand && ptScreen.y < rc.bottom + nBand;
        break;
    default:
        nDistance = ptScreen.y - rc.top;
        bAlong = ptScreen.x >= rc.left - nBand && ptScreen.x < rc.right + nBand;
        break;
    }
    if (nDistance < 0)
        nDistance = -nDistance;
    return bAlong && nDistance <= nBand ? dwSide : 0;
}

// Fills rows from left to right and breaks before a button that no longer fits; it measures
// without changing the control. Take buttons of 23 by 22, a separator of 6 after the second, and a
// row width of 60: two buttons reach 46, the third would need 46 + 6 + 23 = 75, so the second gets
// the wrap and the separator is hidden. The result is 46 + 6 = 52 wide and 2 * 22 + 6 = 50 high.
CToolBar::RowBreaks CToolBar::LayoutRows(int nRowWidth)
{
    RowBreaks r;
    int n = m_hWnd != NULL ? GetButtonCount() : 0;
    r.wraps.assign(n, 0);
    r.hidden.assign(n, 0);
    DWORD dwSize = m_hWnd != NULL ? static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0)) : 0;
    int cxButton = LOWORD(dwSize), cyButton = HIWORD(dwSize);
    int nRows = 1, x = 0, cxWidest = 0, nLastButton = -1, cxPending = 0;
    std::vector<int> pending;   // the separators since the last button
    for (int i = 0; i < n; ++i) {
        TBBUTTON b;
        ZeroMemory(&b, sizeof(b));
        if (!SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)))
            continue;
        if (b.fsStyle & TBSTYLE_SEP) {
            pending.push_back(i);
            cxPending += b.iBitmap > 0 ? b.iBitmap : 8;
            continue;
        }
        // x > 0 lets the first button in however narrow the row is, and ensures that nLastButton
        // is a real index when the wrap is set. The wrap flag belongs to the last item of a row,
        // not to the first of the next.
        if (x > 0 && x + cxPending + cxButton > nRowWidth) {
            // A new row: the separators between the rows are left out.
            r.wraps[nLastButton] = 1;
            for (int j : pending)
                r.hidden[j] = 1;
            x = cxButton;
            ++nRows;
        } else {
            x += cxPending + cxButton;
        }
        pending.clear();
        cxPending = 0;
        nLastButton = i;
        cxWidest = std::max(cxWidest, x);
    }
    cxWidest = std::max(cxWidest, x + cxPending);   // separators after the last button
    r.size = CSize(cxWidest + kBand, nRows * cyButton + kBand);
    return r;
}

CSize CToolBar::CalcFloatingSize()
{
    return LayoutRows(m_nFloatWidth).size;
}

CSize CToolBar::CalcFloatingSizeFor(CSize szWanted, BOOL bByHeight)
{
    if (!(m_dwStyle & CBRS_SIZE_DYNAMIC))
        return CalcFloatingSize();
    // LayoutRows counts the buttons' width without the band, so the band is taken off here and
    // added again in its result.
    if (!bByHeight)
        return LayoutRows(szWanted.cx - kBand).size;
    // From one row to one button a row, each layout narrower than the one before: the one whose
    // height comes nearest to the height wanted (the wider one of two as near).
    CSize best = LayoutRows(INT_MAX).size;
    // One pixel less than the last layout's content forces a further break. Three buttons of 23 by
    // 22 give heights 28, 50 and 72 at widths 69, 46 and 23; for a wanted height of 60 the
    // differences are 32, 10 and 12, so two rows win. At 61 the last two tie, and the strict
    // comparison keeps the wider.
    for (int nRowWidth = best.cx - kBand - 1; nRowWidth > 0;) {
        CSize size = LayoutRows(nRowWidth).size;
        if (size.cx - kBand > nRowWidth)
            break;   // one button a row: no narrower layout
        if (std::abs(size.cy - szWanted.cy) < std::abs(best.cy - szWanted.cy))
            best = size;
        nRowWidth = size.cx - kBand - 1;
    }
    return best;
}

// nWidth includes the band. The new width reaches the control with the next ApplyFloatingLayout; a
// bar without CBRS_SIZE_DYNAMIC ignores it and stays in one row.
void CToolBar::SetFloatingWidth(int nWidth)
{
    if (m_dwStyle & CBRS_SIZE_DYNAMIC)
        m_nFloatWidth = nWidth - kBand;
}

void CToolBar::ApplyFloatingLayout()
{
    if (m_hWnd == NULL)
        return;
    RowBreaks r = LayoutRows(m_nFloatWidth);
    SetItemStates(r.wraps, r.hidden);
}

CRect CToolBar::FloatRectAt(POINT ptScreen) const
{
    // Taking off the grab offset gives the bar's top left corner, not the window's; WindowRectAt
    // then adds the window's border and caption around it.
    POINT ptCorner = {ptScreen.x - m_ptGrab.x, ptScreen.y - m_ptGrab.y};
    if (m_pFloatFrame != NULL && m_pFloatFrame->m_hWnd != NULL)
        return m_pFloatFrame->WindowRectAt(ptCorner);
    CSize size = const_cast<CToolBar*>(this)->CalcFloatingSize();   // no window yet: the bar alone
    return CRect(ptCorner.x, ptCorner.y, ptCorner.x + size.cx, ptCorner.y + size.cy);
}

CRect CToolBar::DragRectFor(DWORD dwSide, POINT ptScreen) const
{
    return dwSide != 0 ? DockRectFor(dwSide) : FloatRectAt(ptScreen);
}

// A strip along the whole side, one bar thick, in screen coordinates; it shows the side and not
// the bar's final length. Without a parent the rectangle is empty.
CRect CToolBar::DockRectFor(DWORD dwSide) const
{
    CRect rc;
    CWnd* pFrame = m_pDockSite != NULL ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    if (pFrame == NULL)
        return rc;
    pFrame->GetClientRect(&rc);
    pFrame->ClientToScreen(&rc);
    CToolBar* pThis = const_cast<CToolBar*>(this);
    int cx = pThis->CalcWidth(rc.Height()), cy = pThis->CalcHeight(rc.Width());
    switch (dwSide) {
    case CBRS_ALIGN_BOTTOM: rc.top = rc.bottom - cy; break;
    case CBRS_ALIGN_LEFT: rc.right = rc.left + cx; break;
    case CBRS_ALIGN_RIGHT: rc.left = rc.right - cx; break;
    default: rc.bottom = rc.top + cy; break;
    }
    return rc;
}

// Calls must come in pairs with m_rcDrag unchanged between them: the first shows the outline, the
// second removes it. Changing m_rcDrag while the outline is shown would leave the old one on the
// screen.
void CToolBar::DrawDragFrame()
{
    HDC hDC = ::GetDC(NULL);
    CRect rc = m_rcDrag;
    for (int i = 0; i < 2; ++i) {   // two pixels wide, so that it shows on any background
        ::DrawFocusRect(hDC, &rc);
        rc.DeflateRect(1, 1);
    }
    ::ReleaseDC(NULL, hDC);
}

// ptGrab is the mouse's offset from the bar's corner, kept for the whole drag. The capture brings
// mouse messages here even when the pointer is outside the bar.
void CToolBar::BeginDrag(POINT ptScreen, POINT ptGrab)
{
    m_ptGrab = ptGrab;
    m_bDragging = TRUE;
    SetCapture();
    m_dwDragSide = DropSideAt(ptScreen);
    m_rcDrag = DragRectFor(m_dwDragSide, ptScreen);
    DrawDragFrame();
}

void CToolBar::BeginFloatingDrag(POINT ptScreen)
{
    if (!IsFloating() || m_dwDockStyle == 0)
        return;
    // Grabbed by the caption: the mouse's place relative to the bar lies above it.
    CRect rcBar;
    GetWindowRect(&rcBar);
    // With the bar's top at 300 and the mouse at 290 the vertical offset is -10. It must not be
    // clamped to the bar, or the window would jump when the drag starts.
    BeginDrag(ptScreen, CPoint(ptScreen.x - rcBar.left, ptScreen.y - rcBar.top));
}

void CToolBar::TrackDrag(POINT ptScreen)
{
    DWORD dwSide = DropSideAt(ptScreen);
    CRect rc = DragRectFor(dwSide, ptScreen);
    // An unchanged outline is left alone, which avoids flicker as the mouse moves along a docking
    // side.
    if (dwSide == m_dwDragSide && rc == m_rcDrag)
        return;
    DrawDragFrame();   // the XOR outline: drawn again it disappears
    m_dwDragSide = dwSide;
    m_rcDrag = rc;
    DrawDragFrame();
}

void CToolBar::EndDrag(BOOL bDrop)
{
    if (!m_bDragging)
        return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // its handler would otherwise end the drag a second time and draw the outline again.
    m_bDragging = FALSE;
    DrawDragFrame();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // A cancelled drag has nothing to undo, as just the outline has moved so far.
    if (!bDrop)
        return;
    BOOL bFloating = IsFloating();
    if (m_dwDragSide != 0 && !bFloating && m_dwDragSide == (m_dwStyle & CBRS_ALIGN_ANY))
        return;   // dropped where it is docked
    CFrameWnd* pFrame = m_pDockSite;
    // Without a frame window the bar can change sides but not float, so a drop away from the sides
    // does nothing.
    if (pFrame == NULL) {
        if (m_dwDragSide != 0)
            SetAlignment(m_dwDragSide);
        return;
    }
    if (m_dwDragSide != 0) {
        pFrame->DockControlBar(this, m_dwDragSide);
        return;
    }
    // Floating: the bar's corner where the outline's client area stood.
    CRect rcFloat = m_rcDrag;
    POINT ptCorner = {rcFloat.left, rcFloat.top};
    // m_rcDrag is then the whole window's rectangle, while FloatControlBar takes the bar's corner.
    // If the client area starts 4 pixels right of the window's edge and 20 below its top, the
    // corner moves by (4, 20). Without a floating window the outline was the bar alone and needs
    // no shift.
    if (m_pFloatFrame != NULL && m_pFloatFrame->m_hWnd != NULL) {
        CRect rcWindow, rcClient;
        m_pFloatFrame->GetWindowRect(&rcWindow);
        m_pFloatFrame->GetClientRect(&rcClient);
        m_pFloatFrame->ClientToScreen(&rcClient);
        ptCorner.x += rcClient.left - rcWindow.left;
        ptCorner.y += rcClient.top - rcWindow.top;
    }
    pFrame->FloatControlBar(this, ptCorner);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (m_dwDockStyle == 0)
            break;
        // The casts to short keep the sign: during a capture the mouse can be left of or above the
        // bar, which gives negative coordinates.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // A press on a button is the button's; one beside the buttons (or on a separator) drags.
        int nHit = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
        if (nHit >= 0 && GetItemID(nHit) != 0)
            break;
        // The mouse keeps its place in the bar when it floats (within the bar's floating size).
        CSize size = CalcFloatingSize();
        // A bar docked at the left may be pressed at y = 150, but floating in one row it is 28
        // high; the offset becomes 27, so the outline stays under the mouse.
        POINT ptGrab = {std::max(0L, std::min(static_cast<LONG>(size.cx - 1), static_cast<LONG>(pt.x))),
                        std::max(0L, std::min(static_cast<LONG>(size.cy - 1), static_cast<LONG>(pt.y)))};
        ClientToScreen(&pt);
        BeginDrag(pt, ptGrab);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(&pt);
            TrackDrag(pt);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_bDragging) {
            EndDrag(TRUE);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (m_bDragging && wParam == VK_ESCAPE) {
            EndDrag(FALSE);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the button's release may not arrive here; the drag
        // is cancelled and the outline erased.
        if (m_bDragging && reinterpret_cast<HWND>(lParam) != m_hWnd)
            EndDrag(FALSE);
        break;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

// One state object serves all buttons in turn: DoUpdate is given the target for each id, and the
// answers come back through CToolCmdUI's overrides, which address the button by m_nID. Separators
// have no command and are passed over.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    int n = GetButtonCount();
    for (int i = 0; i < n; ++i) {
        UINT nID = GetItemID(i);
        if (nID == 0)
            continue;
        state.m_nID = nID;
        state.m_nIndex = i;
        state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}
