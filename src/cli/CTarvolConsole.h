// CTarvolConsole: where tarvol writes its output and its messages (the standard streams by default).
#pragma once

#include "framework/Afx.h"

class CTarvolConsole
{
public:
    virtual ~CTarvolConsole();
    // Standard output: what a command produces.
    virtual void Out(LPCSTR lpszText);
    // Standard error: usage, errors and the scanner's messages.
    virtual void Err(LPCSTR lpszText);
};
