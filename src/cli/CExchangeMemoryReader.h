// The exchange formats (PO, XLIFF, TMX) as translation memories: a reader for CMemoryFile.
#pragma once

#include "framework/base/Afx.h"

struct CMemoryReader;

// The reader of PO, XLIFF and TMX files: takes a file whose first bytes show one of them, and gives
// the memory the entries with a final translation (a fuzzy entry, a target not in a final state or
// an entry without translation is left out, as on import), each with the line it starts on.
const CMemoryReader& GetExchangeMemoryReader();

// Adds that reader to CMemoryFile's readers, once however often it is called. Called where the program
// and tarvol start, before any memory is read.
void RegisterExchangeMemoryReader();
