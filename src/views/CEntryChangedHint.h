// CEntryChangedHint: the document update that the translation of one entry changed (a commit, an undo).
#pragma once

#include "framework/base/CObject.h"

#include <windows.h>

// The hint of that update; its CObject is a CEntryChangedHint naming the entry.
const LPARAM HINT_ENTRY_CHANGED = 10;

class CEntryChangedHint : public CObject
{
public:
    explicit CEntryChangedHint(int nEntry) : m_nEntry(nEntry) {}
    int m_nEntry;   // the entry's position in the dictionary
};
