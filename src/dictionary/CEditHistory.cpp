// CEditHistory: the steps of Undo and Redo, applied to a dictionary; CMergeChanges: what a merge changed.
#include "dictionary/CEditHistory.h"

#include "dictionary/CDictionary.h"
#include "dictionary/SharedWork.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{

inline UINT HashOf(const CString& str)
{
    return CMapStringToString::HashKey(str, str.GetLength());
}

// Source text -> position, made only when a step's positions no longer hold (an earlier merge or
// removal moved the entries since); one pass over the dictionary, then a search per entry.
class CPositionIndex
{
public:
    explicit CPositionIndex(const CDictionary& dict) : m_dict(dict), m_bBuilt(false) {}

    // The position of the change's entry now, -1 when there is none.
    int Resolve(const CEntryChange& change)
    {
        const int nCount = m_dict.GetCount();
        if (change.nPos >= 0 && change.nPos < nCount && m_dict.GetSource(change.nPos) == change.strSource)
            return change.nPos;
        if (!m_bBuilt)
            Build();
        const UINT nHash = HashOf(change.strSource);
        auto it = std::lower_bound(m_index.begin(), m_index.end(), std::make_pair(nHash, 0));
        for (; it != m_index.end() && it->first == nHash; ++it) {
            if (m_dict.GetSource(it->second) == change.strSource)
                return it->second;
        }
        return -1;
    }

private:
    void Build()
    {
        const int nCount = m_dict.GetCount();
        m_index.resize(static_cast<size_t>(nCount));
        for (int p = 0; p < nCount; p++) {
            const CString strSource(m_dict.GetSource(p));
            m_index[static_cast<size_t>(p)] = std::make_pair(HashOf(strSource), p);
        }
        std::sort(m_index.begin(), m_index.end());
        m_bBuilt = true;
    }

    const CDictionary& m_dict;
    bool m_bBuilt;
    std::vector<std::pair<UINT, int> > m_index;
};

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
    CStep step;
    step.nKind = STEP_TRANSLATION;
    step.strName = NameOf(STEP_TRANSLATION);
    step.changes.push_back(std::move(change));
    Push(std::move(step));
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
    CStep step;
    step.nKind = STEP_PROPERTY;
    step.strName = NameOf(STEP_PROPERTY);
    step.changes.push_back(std::move(change));
    Push(std::move(step));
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

    CPositionIndex index(dict);
    const BOOL bAdded = step.nKind == STEP_NEW_WORDS || step.nKind == STEP_SCAN;
    if (bAdded && bUndo) {
        std::vector<int> arrPositions;
        arrPositions.reserve(step.changes.size());
        for (const CEntryChange& change : step.changes) {
            const int nPos = index.Resolve(change);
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
        const int nPos = index.Resolve(change);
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
    // Get new words needs every source text it might add again; Get Translations only the untranslated.
    const size_t nKeys = static_cast<size_t>(bNewWords ? m_nCountBefore : m_nUntranslatedBefore);
    m_sources.clear();
    m_sources.reserve(nKeys);
    int nBits = 4;
    while ((static_cast<size_t>(1) << nBits) < 2 * nKeys)
        nBits++;
    m_nShift = 32 - nBits;
    m_slots.assign(static_cast<size_t>(1) << nBits, CSlot{0, -1});
    const size_t nMask = m_slots.size() - 1;
    // The hashes read every text: shared out among threads, which only read the dictionary.
    const size_t nCount = static_cast<size_t>(m_nCountBefore);
    std::vector<UINT> hashes(nCount);
    const unsigned nThreads = dictionary_detail::WorkerCount(nCount);
    dictionary_detail::RunShared(nThreads, [&](unsigned t) {
        for (size_t p = nCount * t / nThreads; p < nCount * (t + 1) / nThreads; p++) {
            const int nPos = static_cast<int>(p);
            if (bNewWords || dict.GetTranslation(nPos).IsEmpty())
                hashes[p] = CMapStringToString::HashKey(dict.GetSource(nPos), dict.GetSource(nPos).GetLength());
        }
    });
    for (int p = 0; p < m_nCountBefore; p++) {
        if (!bNewWords && !dict.GetTranslation(p).IsEmpty())
            continue;
        m_sources.push_back(CString(dict.GetSource(p)));
        const UINT nHash = hashes[static_cast<size_t>(p)];
        size_t i = SlotOf(nHash);
        while (m_slots[i].nIndex >= 0)
            i = (i + 1) & nMask;
        m_slots[i] = CSlot{nHash, static_cast<int>(m_sources.size() - 1)};
    }
}

BOOL CMergeChanges::Contains(LPCSTR lpszSource, int nLength, UINT nHash) const
{
    const size_t nMask = m_slots.size() - 1;
    for (size_t i = SlotOf(nHash); m_slots[i].nIndex >= 0; i = (i + 1) & nMask) {
        if (m_slots[i].nHash != nHash)
            continue;
        const CString& strKnown = m_sources[static_cast<size_t>(m_slots[i].nIndex)];
        // The merge's rebuild mostly keeps the very buffer of a text it had.
        if (static_cast<LPCSTR>(strKnown) == lpszSource ||
            (strKnown.GetLength() == nLength && memcmp(static_cast<LPCSTR>(strKnown), lpszSource, nLength) == 0))
            return TRUE;
    }
    return FALSE;
}

std::vector<CEntryChange> CMergeChanges::End(const CDictionary& dict)
{
    std::vector<CEntryChange> changes;
    const int nCount = dict.GetCount();
    // Nothing added, or nothing filled: the comparison is not needed.
    const BOOL bChanged = m_bNewWords ? nCount != m_nCountBefore
                                      : dict.GetUntranslatedCount() != m_nUntranslatedBefore;
    if (bChanged) {
        changes.reserve(static_cast<size_t>(m_bNewWords ? nCount - m_nCountBefore
                                                        : m_nUntranslatedBefore - dict.GetUntranslatedCount()));
        // Which entries changed, looked up on several threads (they only read); then their records.
        std::vector<char> changed(static_cast<size_t>(nCount), 0);
        const size_t n = static_cast<size_t>(nCount);
        const unsigned nThreads = dictionary_detail::WorkerCount(n);
        dictionary_detail::RunShared(nThreads, [&](unsigned t) {
            for (size_t i = n * t / nThreads; i < n * (t + 1) / nThreads; i++) {
                const int p = static_cast<int>(i);
                if (!m_bNewWords && dict.GetTranslation(p).IsEmpty())
                    continue;
                LPCSTR lpszSource = dict.GetSource(p);
                const int nLength = dict.GetSource(p).GetLength();
                const BOOL bKnown = Contains(lpszSource, nLength, CMapStringToString::HashKey(lpszSource, nLength));
                // New words: a source text not there before; translations: an untranslated one now translated.
                changed[i] = m_bNewWords != bKnown;
            }
        });
        for (int p = 0; p < nCount; p++) {
            if (!changed[static_cast<size_t>(p)])
                continue;
            CEntryChange change;
            change.nPos = p;
            change.strSource = CString(dict.GetSource(p));
            if (!m_bNewWords)
                change.strNew = CString(dict.GetTranslation(p));
            changes.push_back(std::move(change));
        }
    }
    std::vector<CString>().swap(m_sources);
    std::vector<CSlot>().swap(m_slots);
    return changes;
}
