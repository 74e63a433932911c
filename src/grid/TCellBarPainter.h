// TCellBarPainter: redraws the track and thumb of a window's themed scroll bar after a move of the
// position alone, with the theme parts the system draws there.
#pragma once

#include <windows.h>

namespace TCellBarPainter {

// Under Wine a themed scroll bar costs several milliseconds to redraw, most of it in the two arrow
// buttons, which a move of the thumb leaves as they are. When the bar of hWnd (SB_VERT or SB_HORZ)
// can be drawn here exactly as the system draws it (Wine, themes on, the bar enabled, nothing of it
// pressed or under the pointer), paints the part between the arrows for the thumb that info gives
// and returns TRUE; otherwise draws nothing and returns FALSE, and the caller lets the system
// redraw the bar.
BOOL PaintTrack(HWND hWnd, int nBar, const SCROLLBARINFO& info);

// TRUE when the fast path can be used at all in this process: under Wine with themes active.
BOOL IsAvailable();

} // namespace TCellBarPainter
