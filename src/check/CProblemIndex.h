// CProblemIndex: the check findings and the untranslated state of every entry of a dictionary in memory.
#pragma once

#include "check/CTranslationCheck.h"

#include <functional>
#include <memory>
#include <vector>

class CDictionary;

// The entries are kept in the rows of the full list (every entry, in the order the dictionary shows them
// without the filter). The index is built once, a slice at a time (BuildSome), and kept up to date one
// entry at a time (Update) as translations change; counts and the next row with a problem come from two
// prefix-sum trees over the full rows, so that neither walks the entries.
class CProblemIndex
{
public:
    enum : UINT
    {
        // The rules the check of one translation against its source applies (not those of a file).
        entryRules = CTranslationCheck::allRules & ~CTranslationCheck::fileRules,
        // State bits beside the rule bits (1 << CheckRule).
        stateUntranslated = 1u << 30,
        stateChecked = 1u << 31
    };

    CProblemIndex();
    ~CProblemIndex();

    // Starts over for the dictionary's entries as they are now: takes the full list's order, and
    // nothing is checked yet.
    void Reset(const CDictionary& dict);
    // The rows were put in another order, or the filter changed, the entries staying the same: the
    // states are kept, the full order is taken again where it can be (the dictionary is not filtered).
    // FALSE when the entries are not the same any more (their count changed): Reset is needed.
    BOOL TakeOrder(const CDictionary& dict);
    // Walks on over the next nEntries entries, checking those not yet checked; TRUE once every entry is
    // checked and counted (the counts and the searches are then valid).
    BOOL BuildSome(const CDictionary& dict, int nEntries);
    // Walks on until fnGoOn, asked between pieces of work, says to stop; the call that ends the walk
    // leaves the counting to the next call, so that neither takes long. TRUE once built. Over many
    // entries, helper threads check pieces beside the calling thread until it stops; they only read the
    // dictionary, and are done when the call returns, so the dictionary may change between calls.
    // fnGoOn is asked on the calling thread only.
    BOOL BuildFor(const CDictionary& dict, const std::function<BOOL()>& fnGoOn);
    // All of it.
    void Build(const CDictionary& dict);
    BOOL IsBuilt() const { return m_bBuilt; }
    // Entries checked so far.
    int GetCheckedCount() const { return m_nChecked; }
    int GetCount() const { return static_cast<int>(m_states.size()); }
    // At most nThreads threads build, the calling one included (1: the calling thread alone); 0, the
    // default, takes the processors' count (at most kMaxThreads).
    void SetThreadCount(unsigned nThreads) { m_nThreads = nThreads; }
    enum : unsigned { kMaxThreads = 8 };

    // The translation of entry nEntry changed (a commit, an undo): it is checked again, alone.
    void Update(const CDictionary& dict, int nEntry);

    // Which rules count for the counts, the findings and the searches (the errors shown, the warnings
    // chosen); the states keep every rule's bit.
    void SetShownRules(UINT nRules);
    UINT GetShownRules() const { return m_nShown; }

    // The state of an entry: the bits of the rules it breaks (all of them), stateUntranslated, and
    // stateChecked once it was checked. An entry not yet checked is checked now (the marks of the rows
    // on screen are right before the build is over).
    UINT GetState(const CDictionary& dict, int nEntry);
    // The state as it stands, without checking (0 for an entry not yet checked).
    UINT PeekState(int nEntry) const;

    // Full rows.
    int GetFullRow(int nEntry) const;
    int GetEntryAtFullRow(int nRow) const;

    // Counts under the shown rules, over every entry; 0 until built.
    int GetErrorCount() const { return m_bBuilt ? m_nErrors : 0; }
    int GetWarningCount() const { return m_bBuilt ? m_nWarnings : 0; }
    int GetFindingCount() const { return GetErrorCount() + GetWarningCount(); }
    int GetUntranslatedCount() const { return m_bBuilt ? m_nUntranslated : 0; }

    // Finding k (0 .. GetFindingCount()-1) in the order of the full rows, and of the rules within a row:
    // its entry and rule; FALSE for a k outside.
    BOOL GetFinding(int k, int& rnEntry, CheckRule& rnRule) const;
    // The number of the first finding at or after full row nRow (GetFindingCount() when none).
    int GetFirstFindingAt(int nRow) const;

    // The next full row after nRow (bDown) or before it whose entry has a shown problem (bUntranslated
    // FALSE) or is untranslated, wrapping past the end; rbWrapped tells whether it wrapped. nRow -1 starts
    // before the first row (down) or after the last (up). -1 when there is none (not even nRow itself).
    int FindRow(int nRow, BOOL bDown, BOOL bUntranslated, BOOL& rbWrapped) const;

    // The problems of an entry under the shown rules, in rule order, with their messages; their number.
    // pProblems has room for CHECK_RULE_COUNT.
    int GetProblems(const CDictionary& dict, int nEntry, CCheckProblem* pProblems) const;

private:
    class CWorkers;
    // What one thread's pieces of the build added up to.
    struct CTally
    {
        int nChecked = 0;
        int nErrors = 0;
        int nWarnings = 0;
        int nUntranslated = 0;
    };

    CProblemIndex(const CProblemIndex&) = delete;
    CProblemIndex& operator=(const CProblemIndex&) = delete;

    // A prefix-sum (Fenwick) tree over the full rows.
    class CCounts
    {
    public:
        void Assign(std::vector<int> values);
        void Add(int i, int nDelta);
        int Total() const { return m_nTotal; }
        // The sum of the values of rows 0 .. i-1.
        int Prefix(int i) const;
        // The row holding unit k (0-based) of the sum: the least i with Prefix(i + 1) > k; -1 when k is
        // not below the total.
        int Find(int k) const;
        int Size() const { return static_cast<int>(m_tree.size()); }

    private:
        std::vector<int> m_tree;
        int m_nTotal = 0;
    };

    UINT CheckEntry(const CDictionary& dict, int nEntry) const;
    void Store(int nEntry, UINT nState);
    // The share of a state in the counts: its shown findings.
    int Findings(UINT nState) const;
    void Recount();
    // Checks the entries of [nBegin, nEnd) not yet checked. Safe beside other threads checking other
    // ranges: it writes only the states and pending counts of its own entries, and adds to rTally.
    void CheckRange(const CDictionary& dict, int nBegin, int nEnd, CTally& rTally);
    // The threads a build over nEntries more entries uses, the calling one included.
    unsigned ThreadsFor(int nEntries) const;
    // The build's last step: the trees made of the counts gathered on the way.
    void FinishBuild();
    void TakeFullOrder(const CDictionary& dict);
    int RowAfter(const CCounts& counts, int nRow, BOOL bDown, BOOL& rbWrapped) const;

    std::vector<UINT> m_states;   // by entry
    std::vector<int> m_order;     // full row -> entry
    std::vector<int> m_rows;      // entry -> full row
    CCounts m_findings;           // shown findings by full row
    CCounts m_untranslated;       // 1 for an untranslated entry, by full row
    std::vector<int> m_pendingFindings;      // until built: what the trees will hold, by full row
    std::vector<int> m_pendingUntranslated;
    UINT m_nErrorRules;           // the rule bits of errors
    UINT m_nShown;
    int m_nNext;                  // the next full row the build checks
    int m_nChecked;
    BOOL m_bBuilt;
    int m_nErrors;
    int m_nWarnings;
    int m_nUntranslated;
    unsigned m_nThreads;          // 0: as many as the processors
    std::unique_ptr<CWorkers> m_pWorkers;   // the helpers while a build runs over many entries
};
