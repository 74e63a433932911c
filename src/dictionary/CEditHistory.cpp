// CEditHistory: the steps of Undo and Redo, applied to a dictionary; CMergeChanges: what a merge changed.
#include "dictionary/CEditHistory.h"

#include "dictionary/CDictionary.h"

#include <algorithm>
#include <utility>

namespace
{

// The position of the marked entry that comes first in the display order; when none is shown, the first
// marked one; -1 when none is marked.
int FirstShown(const CDictionary& dict, const std::vector<char>& arrMarked)
{
    // Rows come first because positions follow storage, not the display; the loop over positions
    // below is reached only when no marked entry has a row.
    const int nShown = dict.GetShownCount();
    for (int r = 0; r < nShown; r++) {
        const int nPos = dict.GetEntryAtRow(r);
        // The size check lets arrMarked be shorter than the dictionary: a position past its end
        // counts as unmarked.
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

// A copy's reference: its offset in the step's texts plus one (0 stays the empty text) and its length,
// laid out as the arena lays out its own.
const int kOffsetShift = CTextArena::kLengthBits;
// All length bits set. With 8 bits, for example, this would be 255: a text of 254 stores its own
// length, one of 255 or more stores 255, and the length must then come from the text itself, so
// TextOf hands GetLength the text's address too.
const CTextArena::Ref kLongLength = (CTextArena::Ref(1) << CTextArena::kLengthBits) - 1;

} // namespace

// Takes references only, no text. The new translation is read from the dictionary as it is now, so
// this is called after the change; the old one can no longer be read there and comes from the
// caller, 0 standing for empty.
CEntryChange CEntryChange::OfEntry(const CDictionary& dict, int nPos, CTextArena::Ref refOld)
{
    CEntryChange change;
    change.nPos = nPos;
    change.nArena = dict.GetTexts().GetId();
    change.refSource = dict.GetSourceRef(nPos);
    change.refOld = refOld;
    change.refNew = dict.GetTranslationRef(nPos);
    return change;
}

// A nonzero nArena means that the three references count and the strings do not. They can be read
// only through the dictionary whose arena they were taken from, so dict must be that one; with
// nArena 0 dict is not used.
CEntryText CEntryChange::GetSource(const CDictionary& dict) const
{
    return nArena != 0 ? dict.GetTexts().GetText(refSource) : CEntryText(strSource, strSource.GetLength());
}

CEntryText CEntryChange::GetOld(const CDictionary& dict) const
{
    return nArena != 0 ? dict.GetTexts().GetText(refOld) : CEntryText(strOld, strOld.GetLength());
}

CEntryText CEntryChange::GetNew(const CDictionary& dict) const
{
    return nArena != 0 ? dict.GetTexts().GetText(refNew) : CEntryText(strNew, strNew.GetLength());
}

// m_nDone splits m_steps: the steps before it can be undone, those from it on redone. m_nSaved is
// the value of m_nDone at which the dictionary equals its saved state, or -1 when no such point is
// left.
CEditHistory::CEditHistory() : m_nDone(0), m_nSaved(0) {}

void CEditHistory::Clear()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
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

// A new step ends the chance to redo. With 5 steps of which 2 are undone, m_nDone is 3: steps 3
// and 4 are erased, the new one gets index 3 and m_nDone becomes 4. Had m_nSaved been 5 it turns
// to -1, while 3 or less stays reachable by Undo. The test must come before m_nDone changes.
void CEditHistory::Push(CStep&& step)
{
    if (m_nSaved > m_nDone)
        m_nSaved = -1; // the saved state was among the steps undone: no step leads back to it now
    m_steps.erase(m_steps.begin() + m_nDone, m_steps.end());
    m_steps.push_back(std::move(step));
    m_nDone = static_cast<int>(m_steps.size());
}

// Called after the dictionary has taken the new translation, which is read from it; lpszOld is the
// text before, NULL counting as empty.
void CEditHistory::RecordTranslation(const CDictionary& dict, int nPos, LPCSTR lpszOld)
{
    if (nPos < 0 || nPos >= dict.GetCount())
        return;
    // The text before was given by the caller (the entry no longer names it): it is copied.
    CEntryChange change = CEntryChange::OfEntry(dict, nPos, 0);
    CStep step;
    step.nKind = STEP_TRANSLATION;
    step.strName = NameOf(STEP_TRANSLATION);
    step.nArena = change.nArena;
    const char* pOld = lpszOld != NULL ? lpszOld : "";
    const int nOld = static_cast<int>(strlen(pOld));
    // An unchanged text makes no step, so the steps waiting for Redo are kept too.
    if (dict.GetTranslation(nPos).Equals(pOld, nOld))
        return;
    // A mixed record: only the text before lies in the step, source and new text are arena
    // references. That is why step.nArena has to be set although a copy is held.
    step.records.push_back(CRecord{nPos, OWN_BEFORE, change.refSource, Copy(step, pOld, nOld), change.refNew});
    Push(std::move(step));
}

namespace
{
// The reference is to the dictionary's own string, so it shows a later change of the property.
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
    // Relies on PROPERTY_AUTHOR being the lowest and PROPERTY_NOTE the highest value. Without the
    // check, another number would be taken for the note by the default cases above.
    if (nProperty < PROPERTY_AUTHOR || nProperty > PROPERTY_NOTE)
        return;
    const CString strOld = lpszOld != NULL ? lpszOld : "";
    const CString& strNew = PropertyText(dict, nProperty);
    if (strOld == strNew)
        return;
    CStep step;
    step.nKind = STEP_PROPERTY;
    step.strName = NameOf(STEP_PROPERTY);
    // For a property, nPos holds the property's number instead of an entry's position. Every text
    // is marked as the step's own, so nArena stays 0 and the step remains usable after the
    // dictionary's texts are cleared.
    step.records.push_back(CRecord{nProperty, OWN_SOURCE | OWN_BEFORE | OWN_AFTER, 0, 0, 0});
    step.records.back().before = Copy(step, strOld, strOld.GetLength());
    step.records.back().after = Copy(step, strNew, strNew.GetLength());
    Push(std::move(step));
}

// Takes over arrChanges and leaves it empty once a step is made. Each change arrives either as
// arena references or, with nArena 0, as strings of its own, and one step may hold both kinds.
void CEditHistory::RecordChanges(StepKind nKind, std::vector<CEntryChange>&& arrChanges, LPCSTR lpszName)
{
    if (arrChanges.empty())
        return;
    CStep step;
    step.nKind = nKind;
    step.strName = lpszName != NULL && lpszName[0] != '\0' ? CString(lpszName) : NameOf(nKind);
    step.records.reserve(arrChanges.size());
    for (const CEntryChange& change : arrChanges) {
        if (change.nArena != 0) {
            // The references of one dictionary, taken as they are.
            ASSERT(step.nArena == 0 || step.nArena == change.nArena);
            // A step has room for one arena id only, so all its references must come from the same
            // dictionary.
            step.nArena = change.nArena;
            step.records.push_back(CRecord{change.nPos, 0, change.refSource, change.refOld, change.refNew});
            continue;
        }
        // The strings go into step.texts and nArena is left alone: a step made only of such
        // records fits any dictionary, its entries being found by source text.
        CRecord record{change.nPos, OWN_SOURCE | OWN_BEFORE | OWN_AFTER, 0, 0, 0};
        record.source = Copy(step, change.strSource, change.strSource.GetLength());
        record.before = Copy(step, change.strOld, change.strOld.GetLength());
        record.after = Copy(step, change.strNew, change.strNew.GetLength());
        step.records.push_back(record);
    }
    std::vector<CEntryChange>().swap(arrChanges);
    // A step may stay in the history for long and no longer grows in number of records, so spare
    // capacity is given back here.
    step.records.shrink_to_fit();
    step.texts.shrink_to_fit();
    Push(std::move(step));
}

// Each pair is a position and the translation reference it had before. The new reference is read
// from the dictionary, so the replacing must be finished when this is called. No text is copied,
// however many entries were replaced.
void CEditHistory::RecordReplaced(const CDictionary& dict, const std::vector<std::pair<int, CTextArena::Ref>>& arrReplaced,
                                  LPCSTR lpszName)
{
    CStep step;
    step.nKind = STEP_BULK;
    step.strName = lpszName != NULL && lpszName[0] != '\0' ? CString(lpszName) : NameOf(STEP_BULK);
    step.nArena = dict.GetTexts().GetId();
    step.records.reserve(arrReplaced.size());
    for (const std::pair<int, CTextArena::Ref>& replaced : arrReplaced) {
        const int nPos = replaced.first;
        if (nPos < 0 || nPos >= dict.GetCount())
            continue;
        step.records.push_back(CRecord{nPos, 0, dict.GetSourceRef(nPos), replaced.second, dict.GetTranslationRef(nPos)});
    }
    if (step.records.empty())
        return;
    Push(std::move(step));
}

// Appends the text and its terminator to step.texts. The first text "abc" has nAt 0 and gets
// offset part 1 and length 3; it fills 4 bytes, so the next gets offset part 5. Without the plus
// one, the offset part of the first text would be 0, as in the empty reference. Offsets are used
// because the buffer moves as it grows; for the same reason p must not point into step.texts.
CTextArena::Ref CEditHistory::Copy(CStep& step, const char* p, int n)
{
    if (n <= 0)
        return 0;
    const size_t nAt = step.texts.size();
    step.texts.insert(step.texts.end(), p, p + n);
    // Needed because Apply passes the text to SetTranslation by its pointer alone, without a
    // length.
    step.texts.push_back('\0');
    const CTextArena::Ref nLength = static_cast<CTextArena::Ref>(n) < kLongLength ? static_cast<CTextArena::Ref>(n) : kLongLength;
    return (static_cast<CTextArena::Ref>(nAt + 1) << kOffsetShift) | nLength;
}

// nBit must be exactly one of the three OWN_ bits: it both picks the reference and tells, through
// nOwn, whether that reference leads into step.texts or the dictionary's arena. Reading it in the
// wrong one would give an unrelated text.
CEntryText CEditHistory::TextOf(const CStep& step, const CDictionary& dict, const CRecord& record, unsigned nBit)
{
    const CTextArena::Ref ref = nBit == OWN_SOURCE ? record.source : nBit == OWN_BEFORE ? record.before : record.after;
    if ((record.nOwn & nBit) == 0)
        return dict.GetTexts().GetText(ref);
    if (ref == 0)
        return CEntryText();
    const char* p = step.texts.data() + static_cast<size_t>((ref >> kOffsetShift) - 1);
    return CEntryText(p, CTextArena::GetLength(ref, p));
}

// Zero means that no record refers to an arena. Otherwise the references have a meaning only in
// the arena with this id.
BOOL CEditHistory::IsValidFor(const CStep& step, const CDictionary& dict)
{
    return step.nArena == 0 || step.nArena == dict.GetTexts().GetId();
}

// The position of the record's entry now, -1 when there is none: where it was when the step was made,
// done or undone last, or else found by its source text.
int CEditHistory::Resolve(const CDictionary& dict, const CStep& step, const CRecord& record)
{
    const BOOL bInRange = record.nPos >= 0 && record.nPos < dict.GetCount();
    // The OWN_SOURCE test must come first: such a source is an offset in step.texts and could
    // equal an arena reference by mere chance.
    if (bInRange && (record.nOwn & OWN_SOURCE) == 0 && dict.GetSourceRef(record.nPos) == record.source)
        return record.nPos; // the same text of the same arena: the same entry
    const CEntryText source = TextOf(step, dict, record, OWN_SOURCE);
    if (bInRange && dict.GetSource(record.nPos) == source)
        return record.nPos;
    // Reached when the entry has moved, for instance after RemoveEntries closed the gaps before
    // it.
    return dict.FindEntry(source.GetString(), source.GetLength());
}

CString CEditHistory::GetUndoName() const
{
    return CanUndo() ? m_steps[static_cast<size_t>(m_nDone - 1)].strName : CString();
}

CString CEditHistory::GetRedoName() const
{
    return CanRedo() ? m_steps[static_cast<size_t>(m_nDone)].strName : CString();
}

// On FALSE rResult is left untouched.
BOOL CEditHistory::Undo(CDictionary& dict, CStepResult& rResult)
{
    if (!CanUndo())
        return FALSE;
    if (!IsValidFor(m_steps[static_cast<size_t>(m_nDone - 1)], dict)) {
        // The dictionary's texts were cleared under the history: none of its steps can be taken.
        Clear();
        // Has to follow Clear, which sets m_nSaved to 0 and so would make the emptied history look
        // like the saved state.
        ForgetSaved();
        return FALSE;
    }
    // Moved first, so that m_nDone is now the index of the step being undone; Redo below moves it
    // first as well and therefore uses m_nDone - 1.
    m_nDone--;
    return Apply(dict, m_steps[static_cast<size_t>(m_nDone)], TRUE, rResult);
}

BOOL CEditHistory::Redo(CDictionary& dict, CStepResult& rResult)
{
    if (!CanRedo())
        return FALSE;
    if (!IsValidFor(m_steps[static_cast<size_t>(m_nDone)], dict)) {
        Clear();
        ForgetSaved();
        return FALSE;
    }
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
    const unsigned nTo = bUndo ? OWN_BEFORE : OWN_AFTER;

    if (step.nKind == STEP_PROPERTY) {
        const CRecord& record = step.records.front();
        SetPropertyText(dict, record.nPos, CString(TextOf(step, dict, record, nTo)));
        rResult.nEntry = record.nPos;
        rResult.nCount = 1;
        return TRUE;
    }

    // These two kinds added entries, so undoing removes them and redoing appends them again. The
    // other kinds left below only exchange translations.
    const BOOL bAdded = step.nKind == STEP_NEW_WORDS || step.nKind == STEP_SCAN;
    if (bAdded && bUndo) {
        // All positions are resolved before anything is removed, since RemoveEntries shifts the
        // entries behind each gap.
        std::vector<int> arrPositions;
        arrPositions.reserve(step.records.size());
        for (const CRecord& record : step.records) {
            const int nPos = Resolve(dict, step, record);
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
        // The removed entries' texts stay in the arena, where the records still name them.
        rResult.nCount = dict.RemoveEntries(arrPositions);
        // With 10 rows of which 4 and 6 go, nFirstRow is 4 and row 4 now shows the former row 5.
        // When rows 8 and 9 go, 8 rows are left, row 8 no longer exists and the last row, 7, is
        // taken. The last row also serves when no removed entry had a row.
        const int nShown = dict.GetShownCount();
        if (nShown > 0)
            rResult.nEntry = dict.GetEntryAtRow(nFirstRow >= 0 && nFirstRow < nShown ? nFirstRow : nShown - 1);
        return TRUE;
    }
    if (bAdded) {
        for (CRecord& record : step.records) {
            if (dict.AppendEntry(CString(TextOf(step, dict, record, OWN_SOURCE)))) {
                // An appended entry stands last until the next one is added, so its position is
                // read at once.
                record.nPos = dict.GetCount() - 1;
                // From now on the record names the entry's own source text.
                record.source = dict.GetSourceRef(record.nPos);
                // Reference, flag and arena id change together: a flag left set would make TextOf
                // look for an arena reference in step.texts.
                record.nOwn &= ~static_cast<unsigned>(OWN_SOURCE);
                step.nArena = dict.GetTexts().GetId();
                rResult.nCount++;
            } else {
                // Keeps the entry out of the marks below; a later Resolve fails its range check
                // and searches by text.
                record.nPos = -1;
            }
        }
        // Sorted once after all the appends. The marks below use positions taken before it, so
        // they count on Sort changing the rows and not the positions.
        dict.Sort(); // the entries come back in their sorted places
        std::vector<char> arrMarked(static_cast<size_t>(dict.GetCount()), 0);
        for (const CRecord& record : step.records) {
            if (record.nPos >= 0)
                arrMarked[static_cast<size_t>(record.nPos)] = 1;
        }
        rResult.nEntry = FirstShown(dict, arrMarked);
        return TRUE;
    }

    std::vector<char> arrMarked;
    // A single record needs no marks: its position is the entry to show, whether it has a row or
    // not.
    if (step.records.size() > 1)
        arrMarked.assign(static_cast<size_t>(dict.GetCount()), 0);
    for (CRecord& record : step.records) {
        const int nPos = Resolve(dict, step, record);
        // The position found is kept, so the next Undo or Redo can match it directly; -1 makes
        // that one search by text again.
        record.nPos = nPos;
        if (nPos < 0)
            continue;
        if ((record.nOwn & nTo) == 0) {
            // The text is already in this dictionary's arena, so only the reference is exchanged
            // and nothing is added.
            dict.SetTranslationRef(nPos, nTo == OWN_BEFORE ? record.before : record.after);
        } else if (dict.SetTranslation(nPos, TextOf(step, dict, record, nTo).GetString())) {
            // The copy now lies in the arena too: later Undos and Redos name it there, adding nothing.
            (nTo == OWN_BEFORE ? record.before : record.after) = dict.GetTranslationRef(nPos);
            // Only the side just applied becomes a reference; the other side stays a copy until it
            // is applied in its turn.
            record.nOwn &= ~nTo;
            step.nArena = dict.GetTexts().GetId();
        }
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

// Counts capacity, not size, as that is what is allocated. Texts which records name in the
// dictionary's arena are not included.
size_t CEditHistory::GetMemoryUsage() const
{
    size_t nBytes = m_steps.capacity() * sizeof(CStep);
    for (const CStep& step : m_steps)
        nBytes += TextBytes(step.strName) + step.records.capacity() * sizeof(CRecord) + step.texts.capacity();
    return nBytes;
}

// ---- CMergeChanges ----

void CMergeChanges::Begin(const CDictionary& dict, BOOL bNewWords)
{
    // Begin and End enclose a merge. For new words the count is enough, as they are appended
    // behind the entries already there; for translations the positions of the untranslated entries
    // are kept, to see afterwards which were filled. In between no entry may change its position.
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
            changes.push_back(CEntryChange::OfEntry(dict, p, 0));
    } else if (dict.GetUntranslatedCount() != m_nUntranslatedBefore) {
        // The difference is negative when more entries are untranslated than before; cast to
        // size_t it would become a huge number and reserve would throw. It is only a first size,
        // the vector can still grow.
        changes.reserve(static_cast<size_t>(std::max(0, m_nUntranslatedBefore - dict.GetUntranslatedCount())));
        for (int p : m_untranslated) {
            if (p >= nCount || dict.GetTranslation(p).IsEmpty())
                continue;
            changes.push_back(CEntryChange::OfEntry(dict, p, 0)); // filled: empty before
        }
    }
    std::vector<int>().swap(m_untranslated);
    return changes;
}
