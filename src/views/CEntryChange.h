// CEntryChange: the document update that the translation of one entry changed (a commit, an undo).
#pragma once

#include "framework/base/CObject.h"

#include <windows.h>

// The hint of that update; its CObject is a CEntryChange naming the entry.
const LPARAM HINT_ENTRY_CHANGED = 10;

class CEntryChange : public CObject
{
public:
    explicit CEntryChange(int nEntry) : m_nEntry(nEntry) {}
    int m_nEntry;   // the entry's position in the dictionary
};
