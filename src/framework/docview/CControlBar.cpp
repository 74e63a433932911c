// CControlBar: bar styles of the frame's bars.
#include "framework/docview/CControlBar.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::CControlBar() : m_dwStyle(0), m_dwDockStyle(0) {}
