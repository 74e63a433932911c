// CStepHint: the view hints of the document's steps, and the interface by which a view keeps its place.
#pragma once

#include "dictionary/CEditHistory.h"
#include "framework/base/CObject.h"

// View hint: an Undo or Redo was made; pHint is the CStepHint naming the entry to show.
const LPARAM HINT_STEP_SHOWN = 20;

class CStepHint : public CObject
{
public:
    explicit CStepHint(const CStepResult& result) : m_result(result) {}
    CStepResult m_result;
};

// A view that keeps its current entry through a change of the dictionary as a whole: KeepPlace
// remembers it, and the hint 1 that follows the change makes it current again in its new row.
class CPlaceKeeper
{
public:
    virtual ~CPlaceKeeper() {}
    virtual void KeepPlace() = 0;
};
