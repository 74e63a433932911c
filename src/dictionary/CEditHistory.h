// CEditHistory: the Undo and Redo of a dictionary's changes, each change one step that keeps only what it changed.
#pragma once

#include "framework/base/Afx.h"
#include "dictionary/CEntryStore.h"

#include <stdint.h>
#include <utility>
#include <vector>

class CDictionary;

// One entry a step changed: its source text (which finds it again), where it was, and its translation
// before and after. An entry the step added has both translations empty. The texts are given either as
// strings, which the history copies, or (nArena not 0) as the references of the dictionary's arena whose
// id nArena is: a replaced translation stays in the arena, so the history keeps the reference alone.
struct CEntryChange
{
    int nPos;          // its position when the step was made, done or undone last; checked before use
    CString strSource;
    CString strOld;
    CString strNew;
    uint64_t nArena = 0;
    CTextArena::Ref refSource = 0;
    CTextArena::Ref refOld = 0;
    CTextArena::Ref refNew = 0;

    // The change of the entry at nPos whose translation was the text refOld names and is now the entry's:
    // references only.
    static CEntryChange OfEntry(const CDictionary& dict, int nPos, CTextArena::Ref refOld);
    // The texts, whichever way they are given (references are read in dict, which must hold them).
    CEntryText GetSource(const CDictionary& dict) const;
    CEntryText GetOld(const CDictionary& dict) const;
    CEntryText GetNew(const CDictionary& dict) const;
};

// What taking a step back or making it again did, for the view to show.
struct CStepResult
{
    int nKind;          // CEditHistory::StepKind
    BOOL bUndo;
    BOOL bProperty;     // a property changed: nEntry is its number (CEditHistory::PROPERTY_*)
    int nEntry;         // the position of the first changed entry, in display order; -1 when none is left
    int nCount;         // entries changed, added or removed
    CString strName;    // the step's name, "Get Translations"
};

class CEditHistory
{
public:
    enum StepKind
    {
        STEP_TRANSLATION,   // one committed translation
        STEP_PROPERTY,      // one property
        STEP_NEW_WORDS,     // "Get new words...": entries added
        STEP_TRANSLATIONS,  // "Get Translations": empty translations filled
        STEP_SCAN,          // a Scan: entries added
        STEP_BULK           // translations changed together (Replace All), named by the caller
    };
    // The properties, in the order of the Properties pane.
    enum { PROPERTY_AUTHOR = 0, PROPERTY_LANGUAGE = 1, PROPERTY_NOTE = 2 };

    CEditHistory();

    // Forgets every step; the dictionary as it is now counts as saved (New, Open).
    void Clear();
    // The dictionary as it is now is the one on disk.
    void MarkSaved() { m_nSaved = m_nDone; }
    // The dictionary was changed outside the history (a journal restored): no step leads back to the
    // saved state.
    void ForgetSaved() { m_nSaved = -1; }
    // Whether undoing and redoing have brought the dictionary back to its saved state.
    BOOL IsAtSaved() const { return m_nSaved == m_nDone; }

    // Recording, each after the change was made to the dictionary. A new step drops the steps undone
    // before it. A step that changed nothing is not kept.
    void RecordTranslation(const CDictionary& dict, int nPos, LPCSTR lpszOld);
    void RecordProperty(const CDictionary& dict, int nProperty, LPCSTR lpszOld);
    // Entries added (STEP_NEW_WORDS, STEP_SCAN) or translations changed (STEP_TRANSLATIONS, STEP_BULK);
    // lpszName names a STEP_BULK step ("Replace All").
    void RecordChanges(StepKind nKind, std::vector<CEntryChange>&& arrChanges, LPCSTR lpszName = NULL);
    // Translations replaced together (STEP_BULK, named lpszName): each position with the reference its
    // translation had before; the source text and the translation now are read from dict. Copies nothing.
    void RecordReplaced(const CDictionary& dict, const std::vector<std::pair<int, CTextArena::Ref>>& arrReplaced,
                        LPCSTR lpszName);

    BOOL CanUndo() const { return m_nDone > 0; }
    BOOL CanRedo() const { return m_nDone < static_cast<int>(m_steps.size()); }
    // The name of the step Undo or Redo would take: "Translation", "Get Translations"; empty when none.
    CString GetUndoName() const;
    CString GetRedoName() const;
    // Takes the last step back / makes the last undone step again, on dict. FALSE when there is none.
    BOOL Undo(CDictionary& dict, CStepResult& rResult);
    BOOL Redo(CDictionary& dict, CStepResult& rResult);

    int GetStepCount() const { return static_cast<int>(m_steps.size()); }
    // The bytes the steps hold: their records and the texts they copied (the texts they name in the
    // dictionary's arena are the dictionary's).
    size_t GetMemoryUsage() const;

    // The name a kind of step is shown under.
    static CString NameOf(StepKind nKind);

private:
    // An entry's change as a step keeps it: each text a reference, into the dictionary's arena or (its bit
    // in nOwn set) into the step's own copies.
    struct CRecord
    {
        int nPos;
        unsigned nOwn;          // OWN_*
        CTextArena::Ref source; // STEP_PROPERTY: unused, nPos the property
        CTextArena::Ref before;
        CTextArena::Ref after;
    };
    enum { OWN_SOURCE = 1, OWN_BEFORE = 2, OWN_AFTER = 4 };
    struct CStep
    {
        StepKind nKind;
        CString strName;
        uint64_t nArena = 0;           // the dictionary arena the references not owned point into; 0: none
        std::vector<CRecord> records;
        std::vector<char> texts;       // the copies: each text with a NUL after it
    };

    void Push(CStep&& step);
    BOOL Apply(CDictionary& dict, CStep& step, BOOL bUndo, CStepResult& rResult);
    // Whether the step's references still name texts of dict (not after its arena was cleared or swapped).
    static BOOL IsValidFor(const CStep& step, const CDictionary& dict);
    static CTextArena::Ref Copy(CStep& step, const char* p, int n);
    static CEntryText TextOf(const CStep& step, const CDictionary& dict, const CRecord& record, unsigned nBit);
    static int Resolve(const CDictionary& dict, const CStep& step, const CRecord& record);

    std::vector<CStep> m_steps;
    int m_nDone;   // steps done: m_steps[0 .. m_nDone-1]; the rest were undone
    int m_nSaved;  // m_nDone at the saved state; -1 when no step count reaches it any more
};

// The changes of a merge, found by comparing the dictionary before and after it: Begin before the merge,
// End after it. A merge leaves every entry at its position and appends the entries it adds, so the count
// before tells the entries added, and the positions untranslated before tell the translations filled.
class CMergeChanges
{
public:
    // bNewWords: the merge adds entries (Get new words); else it fills empty translations.
    void Begin(const CDictionary& dict, BOOL bNewWords);
    // The entries added (with their positions now), or the translations filled (old text empty).
    std::vector<CEntryChange> End(const CDictionary& dict);
    // The bytes held from Begin until End.
    size_t GetMemoryUsage() const { return m_untranslated.capacity() * sizeof(int); }

private:
    BOOL m_bNewWords = FALSE;
    int m_nCountBefore = 0;
    int m_nUntranslatedBefore = 0;
    std::vector<int> m_untranslated; // Get Translations: the positions whose translation was empty
};
