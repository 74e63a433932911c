// CSuggestionStrip: the bar under the table that shows the translation memory's best matches for the current entry.
#pragma once

#include "framework/base/CString.h"
#include "framework/docview/CControlBar.h"
#include "framework/gdi/CFont.h"

#include <functional>
#include <vector>

class CFrameWnd;

// One suggestion as the strip shows it.
struct CSuggestionRow
{
    int nScore;                  // similarity, 0 .. 100
    CString strSource;           // the memory's source text
    CString strTranslation;      // its translation
    CString strOrigin;           // the file it came from (its name), or the open dictionary's
    // Byte spans of strSource (start, length) that the current source text does not have: drawn
    // marked, so that the user sees at once what the suggestion was made for.
    std::vector<std::pair<int, int> > arrMarked;
};

// Three rows along the bottom of the frame, above the status bar: the key that puts the suggestion
// in ("1" .. "3"), the similarity ("87 %"), the source text with the differing words in bold and a
// colour of their own, the translation and the file. Without suggestions the first row shows a note
// (nothing found, or the memory still being read). The window's text holds the rows, one a line,
// their fields separated by tabs, for tools that read windows.
class CSuggestionStrip : public CControlBar
{
public:
    enum { ROWS = 3 };
    // Posted to the strip when what it shows may have changed outside the message loop's view (the
    // memory finished some work on a thread): it runs the idle handler.
    enum { WM_STRIP_REFRESH = WM_APP + 0x22 };

    static constexpr COLORREF MARK_COLOUR = RGB(176, 0, 0);

    CSuggestionStrip();
    ~CSuggestionStrip() override;

    // Makes the bar along the bottom of pFrame (hidden unless bShown); the object deletes itself
    // with its window. FALSE when the window could not be made.
    BOOL Create(CFrameWnd* pFrame, UINT nID, BOOL bShown);

    // The rows shown (at most ROWS are kept), or, without rows, the note.
    void SetRows(const std::vector<CSuggestionRow>& arrRows, LPCSTR lpszNote);
    const std::vector<CSuggestionRow>& GetRows() const { return m_arrRows; }
    const CString& GetNote() const { return m_strNote; }
    // The text the window gives: "87 %<TAB>SOURCE<TAB>TRANSLATION<TAB>FILE" a row, or the note.
    CString DescribeRows() const;

    // The texts' font (the table's); the marked words take its bold form. NULL: the GUI font.
    void SetTextFont(HFONT hFont);

    // Called when the program is idle, so that the strip follows the current entry without the keys
    // waiting for it.
    void SetIdleHandler(std::function<void()> fnIdle) { m_fnIdle = fnIdle; }

    int CalcHeight(int nWidth) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;

    // The pieces a source text is drawn in: (start, length, marked), covering the text in order.
    static std::vector<std::pair<std::pair<int, int>, bool> > SplitMarked(const CSuggestionRow& row);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void OnPaint();
    int RowHeight();
    // Draws text (or its marked pieces) clipped to rc, from its left edge.
    void DrawPieces(HDC hDC, const RECT& rc, const CSuggestionRow* pRow, LPCSTR lpszText, COLORREF crText);

    std::vector<CSuggestionRow> m_arrRows;
    CString m_strNote;
    HFONT m_hTextFont;           // not owned: the table's font, or the stock GUI font
    CFont m_fontMarked;          // the bold form of the text font
    std::function<void()> m_fnIdle;
};
