// CEditHistory: the steps of Undo and Redo, applied to a dictionary; CMergeChanges: what a merge changed.
#include "dictionary/CEditHistory.h"

#include "dictionary/CDictionary.h"

#include <algorithm>
#include <utility>

namespace
{

// The position of the change's entry now, -1 when there is none: where it was when the step was made,
// done or undone last, or else found by its source text.
int Resolve(const CDictionary& dict, const CEntryChange& change)
{
    if (change.nPos >= 0 && change.nPos < dict.GetCount() && dict.GetSource(change.nPos) == change.strSource)
        return change.nPos;
    return dict.FindEntry(change.strSource.GetString(), change.strSource.GetLength());
}

// The position of the marked entry that comes first in the display order; when none is shown, the first
// marked one; -1 when none is marked.
int FirstShown(const CDictionary& dict, const std::vector<char>& arrMarked)
{
    const int nShown = dict.GetShownCount();
    for (int r = 0; r < nShown; r++) {
        const int nPos = dict.GetEntryAtRow(r);
        if (nPos >= 0 && static_cast<size_t>(nPos) < arrMarked.size() && arrMarked[static_cast<size_t>(nPos)])
            return nPos;
    }
    for (size_t p = 0; p < arrMarked.size(); p++) {
        if (arrMarked[p])
            return static_cast<int>(p);
    }
    return -1;
}

size_t TextBytes(const CString& str)
{
    // The buffer with its header; the shared empty text costs nothing.
    return str.IsEmpty() ? 0 : sizeof(CStringData) + static_cast<size_t>(str.GetAllocLength()) + 1;
}

} // namespace

CEditHistory::CEditHistory() : m_nDone(0), m_nSaved(0) {}

void CEditHistory::Clear()
{
    std::vector<CStep>().swap(m_steps);
    m_nDone = 0;
    m_nSaved = 0;
}

CString CEditHistory::NameOf(StepKind nKind)
{
    switch (nKind) {
    case STEP_TRANSLATION: return "Translation";
    case STEP_PROPERTY: return "Property";
    case STEP_NEW_WORDS: return "Get new words";
    case STEP_TRANSLATIONS: return "Get Translations";
    case STEP_SCAN: return "Scan";
    case STEP_BULK: default: return "Change";
    }
}

void CEditHistory::Push(CStep&& step)
{
    if (m_nSaved > m_nDone)
        m_nSaved = -1; // the saved state was among the steps undone: no step leads back to it now
    m_steps.erase(m_steps.begin() + m_nDone, m_steps.end());
    m_steps.push_back(std::move(step));
    m_nDone = static_cast<int>(m_steps.size());
}

void CEditHistory::RecordTranslation(const CDictionary& dict, int nPos, LPCSTR lpszOld)
{
    if (nPos < 0 || nPos >= dict.GetCount())
        return;
    CEntryChange change;
    change.nPos = nPos;
    change.strSource = CString(dict.GetSource(nPos));
    change.strOld = lpszOld != NULL ? lpszOld : "";
    change.strNew = CString(dict.GetTranslation(nPos));
    if (change.strOld == change.strNew)
        return;
    std::vector<CEntryChange> changes;
    changes.push_back(std::move(change));
    RecordChanges(STEP_TRANSLATION, std::move(changes));
}

namespace
{
const CString& PropertyText(const CDictionary& dict, int nProperty)
{
    switch (nProperty) {
    case CEditHistory::PROPERTY_AUTHOR: return dict.GetAuthor();
    case CEditHistory::PROPERTY_LANGUAGE: return dict.GetLanguage();
    default: return dict.GetNote();
    }
}

void SetPropertyText(CDictionary& dict, int nProperty, const CString& strText)
{
    switch (nProperty) {
    case CEditHistory::PROPERTY_AUTHOR: dict.SetAuthor(strText); break;
    case CEditHistory::PROPERTY_LANGUAGE: dict.SetLanguage(strText); break;
    default: dict.SetNote(strText); break;
    }
}
} // namespace

void CEditHistory::RecordProperty(const CDictionary& dict, int nProperty, LPCSTR lpszOld)
{
    if (nProperty < PROPERTY_AUTHOR || nProperty > PROPERTY_NOTE)
        return;
    CEntryChange change;
    change.nPos = nProperty;
    change.strOld = lpszOld != NULL ? lpszOld : "";
    change.strNew = PropertyText(dict, nProperty);
    if (change.strOld == change.strNew)
        return;
    std::vector<CEntryChange> changes;
    changes.push_back(std::move(change));
    RecordChanges(STEP_PROPERTY, std::move(changes));
}

void CEditHistory::RecordChanges(StepKind nKind, std::vector<CEntryChange>&& arrChanges, LPCSTR lpszName)
{
    if (arrChanges.empty())
        return;
    CStep step;
    step.nKind = nKind;
    step.strName = lpszName != NULL && lpszName[0] != '\0' ? CString(lpszName) : NameOf(nKind);
    step.changes = std::move(arrChanges);
    step.changes.shrink_to_fit();
    Push(std::move(step));
}

CString CEditHistory::GetUndoName() const
{
    return CanUndo() ? m_steps[static_cast<size_t>(m_nDone - 1)].strName : CString();
}

CString CEditHistory::GetRedoName() const
{
    return CanRedo() ? m_steps[static_cast<size_t>(m_nDone)].strName : CString();
}

BOOL CEditHistory::Undo(CDictionary& dict, CStepResult& rResult)
{
    if (!CanUndo())
        return FALSE;
    m_nDone--;
    return Apply(dict, m_steps[static_cast<size_t>(m_nDone)], TRUE, rResult);
}

BOOL CEditHistory::Redo(CDictionary& dict, CStepResult& rResult)
{
    if (!CanRedo())
        return FALSE;
    m_nDone++;
    return Apply(dict, m_steps[static_cast<size_t>(m_nDone - 1)], FALSE, rResult);
}

BOOL CEditHistory::Apply(CDictionary& dict, CStep& step, BOOL bUndo, CStepResult& rResult)
{
    rResult.nKind = step.nKind;
    rResult.bUndo = bUndo;
    rResult.bProperty = step.nKind == STEP_PROPERTY;
    rResult.nEntry = -1;
    rResult.nCount = 0;
    rResult.strName = step.strName;

    if (step.nKind == STEP_PROPERTY) {
        const CEntryChange& change = step.changes.front();
        SetPropertyText(dict, change.nPos, bUndo ? change.strOld : change.strNew);
        rResult.nEntry = change.nPos;
        rResult.nCount = 1;
        return TRUE;
    }

    const BOOL bAdded = step.nKind == STEP_NEW_WORDS || step.nKind == STEP_SCAN;
    if (bAdded && bUndo) {
        std::vector<int> arrPositions;
        arrPositions.reserve(step.changes.size());
        for (const CEntryChange& change : step.changes) {
            const int nPos = Resolve(dict, change);
            if (nPos >= 0)
                arrPositions.push_back(nPos);
        }
        // The row of the first entry that goes: the entry that comes to stand there is shown.
        std::vector<char> arrMarked(static_cast<size_t>(dict.GetCount()), 0);
        for (int nPos : arrPositions)
            arrMarked[static_cast<size_t>(nPos)] = 1;
        int nFirstRow = -1;
        for (int r = 0; r < dict.GetShownCount() && nFirstRow < 0; r++) {
            if (arrMarked[static_cast<size_t>(dict.GetEntryAtRow(r))])
                nFirstRow = r;
        }
        rResult.nCount = dict.RemoveEntries(arrPositions);
        const int nShown = dict.GetShownCount();
        if (nShown > 0)
            rResult.nEntry = dict.GetEntryAtRow(nFirstRow >= 0 && nFirstRow < nShown ? nFirstRow : nShown - 1);
        return TRUE;
    }
    if (bAdded) {
        for (CEntryChange& change : step.changes) {
            if (dict.AppendEntry(change.strSource)) {
                change.nPos = dict.GetCount() - 1;
                rResult.nCount++;
            } else {
                change.nPos = -1;
            }
        }
        dict.Sort(); // the entries come back in their sorted places
        std::vector<char> arrMarked(static_cast<size_t>(dict.GetCount()), 0);
        for (const CEntryChange& change : step.changes) {
            if (change.nPos >= 0)
                arrMarked[static_cast<size_t>(change.nPos)] = 1;
        }
        rResult.nEntry = FirstShown(dict, arrMarked);
        return TRUE;
    }

    std::vector<char> arrMarked;
    if (step.changes.size() > 1)
        arrMarked.assign(static_cast<size_t>(dict.GetCount()), 0);
    for (CEntryChange& change : step.changes) {
        const int nPos = Resolve(dict, change);
        change.nPos = nPos;
        if (nPos < 0)
            continue;
        dict.SetTranslation(nPos, bUndo ? change.strOld : change.strNew);
        rResult.nCount++;
        if (!arrMarked.empty())
            arrMarked[static_cast<size_t>(nPos)] = 1;
        else
            rResult.nEntry = nPos;
    }
    if (!arrMarked.empty())
        rResult.nEntry = FirstShown(dict, arrMarked);
    return TRUE;
}

size_t CEditHistory::GetMemoryUsage() const
{
    size_t nBytes = m_steps.capacity() * sizeof(CStep);
    for (const CStep& step : m_steps) {
        nBytes += TextBytes(step.strName) + step.changes.capacity() * sizeof(CEntryChange);
        for (const CEntryChange& change : step.changes)
            nBytes += TextBytes(change.strSource) + TextBytes(change.strOld) + TextBytes(change.strNew);
    }
    return nBytes;
}

// ---- CMergeChanges ----

void CMergeChanges::Begin(const CDictionary& dict, BOOL bNewWords)
{
    m_bNewWords = bNewWords;
    m_nCountBefore = dict.GetCount();
    m_nUntranslatedBefore = dict.GetUntranslatedCount();
    std::vector<int>().swap(m_untranslated);
    if (bNewWords)
        return;
    m_untranslated.reserve(static_cast<size_t>(m_nUntranslatedBefore));
    for (int p = 0; p < m_nCountBefore; p++) {
        if (dict.GetTranslation(p).IsEmpty())
            m_untranslated.push_back(p);
    }
}

std::vector<CEntryChange> CMergeChanges::End(const CDictionary& dict)
{
    std::vector<CEntryChange> changes;
    const int nCount = dict.GetCount();
    if (m_bNewWords) {
        if (nCount > m_nCountBefore)
            changes.reserve(static_cast<size_t>(nCount - m_nCountBefore));
        for (int p = m_nCountBefore; p < nCount; p++)
            changes.push_back(CEntryChange{p, CString(dict.GetSource(p)), CString(), CString()});
    } else if (dict.GetUntranslatedCount() != m_nUntranslatedBefore) {
        changes.reserve(static_cast<size_t>(std::max(0, m_nUntranslatedBefore - dict.GetUntranslatedCount())));
        for (int p : m_untranslated) {
            if (p >= nCount || dict.GetTranslation(p).IsEmpty())
                continue;
            changes.push_back(CEntryChange{p, CString(dict.GetSource(p)), CString(), CString(dict.GetTranslation(p))});
        }
    }
    std::vector<int>().swap(m_untranslated);
    return changes;
}
