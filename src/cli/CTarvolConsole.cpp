// CTarvolConsole: writes to the standard streams.
#include "cli/CTarvolConsole.h"

#include <stdio.h>

CTarvolConsole::~CTarvolConsole()
{
}

void CTarvolConsole::Out(LPCSTR lpszText)
{
    fputs(lpszText, stdout);
}

void CTarvolConsole::Err(LPCSTR lpszText)
{
    // Keep the order of the two streams when both go to one terminal or file.
    fflush(stdout);
    fputs(lpszText, stderr);
    fflush(stderr);
}
